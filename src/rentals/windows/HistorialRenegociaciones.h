#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

class Conexion;
class TFRenegociacionABM;
class QGroupBox;
class QLabel;
class TDBSortGrid;

// "Historial de Renegociaciones económicas": a contract's current terms and
// the terms earlier renegotiations replaced; a new negotiation is recorded
// here. Opened from the contract list and from the payments console.
class TFHistorialRenegociaciones : public TFDialogoBaseMDI, public ITFHistorialRenegociaciones
{
    Q_OBJECT
public:
    explicit TFHistorialRenegociaciones(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion);
    // Loads the contract, shows its terms, parties and history. An ended
    // contract shows its last terms only ("Ultima negociación"), without
    // new negotiations or deletions.
    void Inicializar(int idAlquiler) override;
    // Also after a renegotiation whose answer was lost: it may have been
    // stored, and the contract's terms changed.
    bool HuboCambios() const override { return m_cambios; }

    Dataset qRenegociaciones;
    QGroupBox *GBActual = nullptr; // "Negociación Actual" / "Ultima negociación"
    QLabel *LMontoAlquiler = nullptr;
    QLabel *LComision = nullptr;
    QLabel *LMontoComision = nullptr;
    QLabel *LTituloTope = nullptr;
    QLabel *LTope = nullptr;
    QLabel *LInmueble = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LInquilino = nullptr;
    TDBSortGrid *DBGRenegociaciones = nullptr;
    QAction *ANuevaNegociacion = nullptr;
    QAction *AEliminarNegociacion = nullptr;

public slots:
    void ANuevaNegociacionExecute();
    void AEliminarNegociacionExecute();

private:
    void MostrarNegociacionActual();
    void MostrarPartes();
    void abrirHistorial();
    // Saves the terms typed in `dialogo` under the window's key; true once
    // stored, now or by an earlier attempt.
    bool grabarNegociacion(const TFRenegociacionABM &dialogo);
    // The current terms and the history as stored now.
    void leerDeNuevo();

    Conexion *m_conexion = nullptr;
    TAlquiler m_alquiler{nullptr, EmpresaDeTrabajo()};
    bool m_aplicaTope = false;
    bool m_cambios = false;
    // Kept while the dialog of a renegotiation whose outcome is unknown stays
    // open: saved again from it, it is not recorded twice.
    GrabacionUnica m_grabacion;
};
