#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/GrabacionUnica.h"
#include "properties/engine/AccionesInmuebles.h"

#include <QDateTime>

class Conexion;
class QCheckBox;
class QDateEdit;
class QLabel;
class QToolButton;
class TTarvoEdit;
class TTarvoMemo;

// The re-entry window ("Re ingreso de inmueble"): the date, the property by
// its code (typed, or chosen with the property search, archived properties
// included), whether to delete its operations and remarks. OK means the
// property was re-entered.
class TFReIngresoInmueble : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFReIngresoInmueble(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // After OK: the re-entry had been recorded by an earlier attempt whose
    // answer was lost, as it was or changed since; the window said so, and
    // its caller says nothing more.
    bool GrabadoAntes() const { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    // Puts the code in the code field and looks it up as on leaving it.
    void SetCodigo(const QString &codigo);
    // The property found (0 when none).
    int GetIdInmueble() const { return m_idInmueble; }

    // Design
    QDateEdit *DTPFecha = nullptr;                 // "Fecha:"
    TTarvoEdit *ECodigo = nullptr;                 // "Inmueble:"
    QToolButton *BBuscar = nullptr;                // "(F4)"
    QAction *ABuscar = nullptr;
    QLabel *LDescripcion = nullptr;                // the property's full description
    QCheckBox *CBEliminarOperaciones = nullptr;    // "Eliminar las operaciones actuales del inmueble"
    TTarvoMemo *MObservaciones = nullptr;          // "Observaciones:"

public slots:
    void ABuscarExecute();
    void ECodigoExit();
    void AAceptarExecute() override;

private:
    Conexion &conexion() const;
    void limpiar();
    // Sets the search up (any operation, any state, archived included).
    template <class F> bool conBusqueda(F &&usar);

    Conexion *m_conexion = nullptr;
    int m_idInmueble = 0;
    // Kept while a save's outcome is unknown: the re-entry is not recorded twice.
    GrabacionUnica m_grabacion;
    QString m_codigoHallado;
};
