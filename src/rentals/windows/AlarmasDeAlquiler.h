#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "rentals/engine/AlarmasDeAlquiler.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

class Conexion;
class QFrame;
class QLabel;
class QMenu;
class TAlquiler;
class TDBSortGrid;

// The alarms of a contract: list, add, modify, delete, switch off; or the
// notice of the active alarms shown when a payment is started.
class TFAlarmasDeAlquiler : public TFDialogoBaseMDI, public ITFAlarmasDeAlquiler
{
    Q_OBJECT
public:
    explicit TFAlarmasDeAlquiler(QWidget *parent = nullptr);

    // --- ITFAlarmasDeAlquiler
    void SetConexion(Conexion *conexion) override { m_conexion = conexion; }
    void Inicializar(TAlquiler &alquiler, bool soloActivas) override;
    bool HayAlarmas() const override;
    void ModoAlarmasActivadas() override;

    Dataset qAlarmas;
    QLabel *LInmueble = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LInquilino = nullptr;
    QFrame *PAlarmasActivadas = nullptr; // "ALARMAS ACTIVADAS"
    TDBSortGrid *DBGAlarmas = nullptr;
    QMenu *PMAlarmas = nullptr;
    QAction *AAgregar = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *ADesactivar = nullptr; // "Desactivar Alarma"
    QAction *ADetalle = nullptr;    // double click

public slots:
    void AAceptarExecute() override;
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void ADesactivarExecute();
    void ADetalleExecute();

protected:
    void reject() override;

private:
    void abrir();
    void actualizarAcciones();
    void mostrarBotones(bool visibles);
    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    bool m_soloActivas = false;
    bool m_editable = false;
    bool m_aviso = false;
    // Kept while a save's outcome is unknown: new alarms are not added twice.
    GrabacionUnica m_grabacion;
};
