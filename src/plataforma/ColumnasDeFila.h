#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/GrabacionUnica.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// One list of the columns of one row of a table, for the insert that adds it
// and the update that changes it: a keyed save writes its row with it to
// wherever GrabacionUnica::Grabar points it (a new row, the one edited, or
// the one an earlier attempt of unknown outcome added), and no column is
// spelled twice.
//
//   ColumnasDeFila f(QStringLiteral("Barrios"), QStringLiteral("idBarrio"));
//   f.Valor("nombre", nombre).AlAgregar("fechaAlta", hoy).Donde("idEmpresa = :idEmpresa", {{"idEmpresa", e}});
//   const qint64 id = f.Escribir(c, destino);
//
// An update of a first save checks the values the editor read
// (ComoSeLeyo); the change of what an earlier attempt wrote does not, as
// that attempt changed them itself: Escribir chooses as `destino` says.
//
// Each column is bound under its own name. Table, key and column names are
// the code's own (checked as identifiers); values are always bound.
class ColumnasDeFila
{
public:
    ColumnasDeFila(const QString &tabla, const QString &campoClave);
    // A column written when the row is added and when it is changed.
    ColumnasDeFila &Valor(const QString &columna, const QVariant &valor);
    // A column written only when the row is added (its registration: the
    // date and user of the registration, the agency, what it belongs to). A
    // value for the key itself (a key taken beforehand) is the id the row
    // gets.
    ColumnasDeFila &AlAgregar(const QString &columna, const QVariant &valor);
    // A column written only when the row is changed (the date of the
    // change, its state).
    ColumnasDeFila &AlModificar(const QString &columna, const QVariant &valor);
    // The marks of a row's registration and of its last change, as the
    // agency's tables keep them: fechaAlta, idEmpresa and estado 'A' when it
    // is added; fechaMod and estado 'M' when it is changed.
    ColumnasDeFila &Registro(int idEmpresa, const QDate &hoy);
    // The update's condition besides the key ("idEmpresa = :idEmpresa AND
    // idCierre IS NULL"), with the values it binds.
    ColumnasDeFila &Donde(const QString &condicion, const Parametros &valores = {});
    // The values the editor read, as a further condition of the update
    // ("nombre = :nombreLeido"), with the values it binds: another desk's
    // change since is not overwritten. Left out of the change of the row an
    // earlier attempt of unknown outcome wrote (Destino::cambio).
    ColumnasDeFila &ComoSeLeyo(const QString &condicion, const Parametros &valores = {});

    // The statements and their values; the update's with the values the
    // editor read, or without them (`comoSeLeyo` false).
    QString TextoInsertar() const;
    Parametros ValoresInsertar() const;
    QString TextoModificar(bool comoSeLeyo = true) const;
    Parametros ValoresModificar(qint64 id, bool comoSeLeyo = true) const;

    // Adds the row, answering its id (the key given, or the one the table
    // gave it).
    qint64 Agregar(Conexion &c) const;
    // Changes the row `id`, checking the values the editor read: exactly one
    // row, or ErrorConcurrencia with `mensaje` (Conexion::ModificarUna).
    void Modificar(Conexion &c, qint64 id, const QString &mensaje = {}) const;
    // Adds or changes, as `destino` says (the change of what an earlier
    // attempt wrote without the values the editor read); answers the row
    // written.
    qint64 Escribir(Conexion &c, const GrabacionUnica::Destino &destino, const QString &mensaje = {}) const;

private:
    enum class Cuando { Siempre, AlAgregar, AlModificar };
    struct Columna {
        QString nombre;
        QVariant valor;
        Cuando cuando;
    };
    ColumnasDeFila &agregar(const QString &columna, const QVariant &valor, Cuando cuando);
    QString m_tabla;
    QString m_clave;
    QList<Columna> m_columnas;
    QString m_condicion;
    Parametros m_valoresCondicion;
    QString m_condicionLeida;
    Parametros m_valoresLeidos;
};
