#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "agenda/interface/RegistroAgenda.h"
#include "plataforma/Dataset.h"

class Conexion;
class QLabel;
class TDBSortGrid;

// The follow-up reminders of client requests that are due today for the
// logged-in user (the rule of SolicitudesSeguimientos): the main window shows
// it at start when there is any, and its menu entry always. From here the
// user opens a follow-up's request, turns a reminder off or prints the list.
class TFAlarmasActivasSeguimientos : public TFDialogoBaseMDI, public ITFAlarmasActivasSeguimientos
{
    Q_OBJECT
public:
    explicit TFAlarmasActivasSeguimientos(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // ITFAlarmasActivasSeguimientos: loads the user's due reminders as of
    // the program's today; true when there is at least one.
    void Inicializar() override;
    bool HayAlarmas() const override { return qAlarmas.Abierto() && !qAlarmas.Vacio(); }

    Dataset qAlarmas;

    // Design
    QLabel *LAviso = nullptr;             // "Se activaron las siguientes alarmas de seguimientos"
    QLabel *PContenedorGrilla = nullptr;  // "No se registran alarmas de seguimientos de solicitudes activas"
    TDBSortGrid *DBSG = nullptr;
    QAction *AVerDetalles = nullptr;      // "Ver Detalles"
    QAction *ADesactivarAlarma = nullptr; // "Desactivar alarma"
    QAction *AImprimir = nullptr;         // "Imprimir"

public slots:
    void AVerDetallesExecute();
    void ADesactivarAlarmaExecute();
    void AImprimirExecute();

private:
    void cargar();
    void actualizar();

    Conexion *m_conexion = nullptr;
};
