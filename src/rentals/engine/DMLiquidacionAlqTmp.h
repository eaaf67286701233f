#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/ModoEdicion.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>

class Conexion;
class GrabacionUnica;

// One owner settlement of short-stay collections as its window works on it:
// the settlement's row, its lines (one per payment line handed over) and its
// extra concepts in cached datasets, the chosen owner, the totals and the
// save. It runs without a window.
//
// Modes: "A" a new settlement, "D" a stored one, read only (settlements are
// never modified; deleting one frees its payment lines).
//
// The save stamps every payment line it takes with the settlement "and not
// yet settled, with the amount and commission it had when loaded", each
// stamp changing exactly one row; a line another desk settled or changed
// meanwhile rolls the whole settlement back.
class TDMLiquidacionAlqTmp : public QObject
{
    Q_OBJECT
public:
    // Works for the agency and user of the work context it is given (the
    // editor passes the session's, ContextoDeTrabajo::Actual()).
    explicit TDMLiquidacionAlqTmp(const ContextoDeTrabajo &contexto, Conexion *conexion = nullptr,
                                  QObject *parent = nullptr);
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }
    ~TDMLiquidacionAlqTmp() override;

    Conexion &ConexionDatos() const;
    void SetConexion(Conexion *conexion);

    // Opens the settlement of the current agency (a new one in mode "A",
    // dated today). False when a stored settlement is not found.
    bool Abrir(ModoEdicion modo, int idLiquidacion);
    ModoEdicion Modo() const { return m_modo; }
    bool EsNuevo() const { return m_modo == ModoEdicion::Alta; }
    bool Encontrado() const { return m_encontrado; }
    // The settlement's id: the stored one, or the new one after a save.
    int IdLiquidacion() const { return m_idLiquidacion; }

    // ---- owner
    bool HayPropietario() const { return Propietario.idPersona > 0; }
    void SetPropietario(const TPersona &propietario);
    void LimpiarPropietario();

    // ---- header values (mode "A")
    void SetFecha(const QDate &fecha);
    void SetDepositadoEnBanco(bool depositado);
    void SetObs(const QString &obs);
    QDate Fecha() const;
    bool DepositadoEnBanco() const;

    // ---- lines
    // Replaces the lines with every payment line not yet settled of the
    // owner's stays (the owner stored on each stay), whatever the stay's
    // state and whether the line is handed over; returns how many.
    int CargarPagosPendientes();
    // Leaves the current line out of this settlement (it stays pending).
    void ExcluirLinea();
    bool HayLineaActual() const;

    // ---- extra concepts (the current row of qExtras)
    void AgregarExtra(const QString &concepto, const Importe &importe);
    void ModificarExtra(const QString &concepto, const Importe &importe);
    void BorrarExtra();
    bool HayExtraActual() const;

    struct Totales {
        // Each a sum of the rows as shown (in cents).
        Importe ingresos;   // sum of the lines' amounts
        Importe honorarios; // sum of the agency's fees
        Importe extras;     // sum of the extra concepts (may be negative)
        Importe total;      // ingresos - honorarios + extras
    };
    Totales CalcularTotales() const;

    // The lines of every failed rule ("- ..."); empty when it can be saved.
    QStringList Validar() const;
    // Asks the add right, writes the settlement and stamps its payment lines
    // in one transaction; throws on any failure (nothing is kept).
    // `grabacion`'s key is recorded with it: a save whose key an earlier
    // attempt recorded writes nothing (where the lines that attempt took
    // would refuse it as taken by another), takes the settlement written then
    // and grabacion.YaHecha() tells it (GrabacionUnica). A change made after
    // an attempt of unknown outcome that had been stored goes over the
    // settlement it wrote (grabacion.CambioAplicado()): the payments it took
    // and that are no longer among the lines are pending again.
    void Grabar(GrabacionUnica &grabacion);
    // What the save would store, as a text that tells two contents apart
    // (GrabacionUnica::Preparar): the settlement's row with the values the
    // save writes into it itself (valoresDeLaGrabacion, as it writes them;
    // not the hour), the datasets the save writes after it (hijosAGrabar)
    // and the commissions it checks each line against.
    QString ContenidoParaLaClave() const;

    // ---- deleting a stored settlement
    // Why it cannot be deleted (it belongs to a cash closing); empty when it can.
    static QString MotivoNoEliminable(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);
    // Asks the delete right and, in one transaction, deletes the settlement
    // with its lines and extras and frees its payment lines.
    static void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);

    Dataset qLiquidacion;
    Dataset qLineas; // with the property's codigo and Direccion
    Dataset qExtras;

    TPersona Propietario;

private:
    // The datasets written after the settlement's row, in order.
    QList<Dataset *> hijosAGrabar() const;
    // What the save writes itself into the settlement's row: the hour now,
    // the owner and the total.
    ValoresDeLaGrabacion valoresDeLaGrabacion() const;
    ContextoDeTrabajo m_ctx;
    QVariant campo(const QString &nombre) const;
    void setCampo(const QString &nombre, const QVariant &valor);

    Conexion *m_conexion = nullptr;
    ModoEdicion m_modo = ModoEdicion::Consulta;
    int m_idLiquidacion = 0;
    bool m_encontrado = false;
    // The commission each loaded payment line had (by its id), for the stamp.
    QHash<int, Importe> m_comisiones;
};
