#pragma once
#include "FrameWork/windows/FormBaseMDI.h"
#include "plataforma/Dataset.h"

#include <QDate>

class Conexion;
class QAction;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSpinBox;
class QStackedWidget;
class TDBSortGrid;

// "Agenda de Eventos": the list agenda. A calendar (weeks from Sunday) with
// the month and year beside it chooses the date; "Opciones" chooses the view
// (the day's events, the month's, the overdue ones or the upcoming ones) and
// the user combo whose events are listed (" -- TODOS -- " for every user of
// the agency). Events are added, changed, finished and deleted through the
// agenda engine; read-only mode disables adding, changing and deleting.
// The main window opens it with the view in ModoAgenda.
class TFAgenda : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFAgenda(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    Dataset qEventos;

    // --- design
    QCalendarWidget *Calendario = nullptr;
    QComboBox *CBMes = nullptr;      // "Enero" .. "Diciembre"
    QSpinBox *SEAnio = nullptr;      // 1900 .. 9999
    QLabel *LFecha = nullptr;        // the selected date
    QLabel *LTitulo = nullptr;       // the view's heading
    QFrame *PDia = nullptr;          // the day panel (view 0)
    QComboBox *CBUsuarios = nullptr;
    QFrame *POpciones = nullptr;     // "Opciones"
    QComboBox *CBVista = nullptr;    // "Eventos:"
    QStackedWidget *PContenedor = nullptr;
    QLabel *LSinRegistros = nullptr; // "No se encontraron registros"
    TDBSortGrid *DBSGEventos = nullptr;
    QMenu *PopupMenu1 = nullptr;

    QAction *AAgregar = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AFinalizar = nullptr;   // "Finalizar evento"
    QAction *AIrAHoy = nullptr;
    QAction *AOpciones = nullptr;
    QAction *AAceptarOpciones = nullptr;
    QAction *ACancelarOpciones = nullptr;
    QAction *AProcesar = nullptr;

    int Vista() const { return m_vista; }
    QDate FechaSeleccionada() const;
    void IrAFecha(const QDate &fecha);
    void AplicarVista(int opcion);
    void AplicarModoSoloLectura();
    int UsuarioElegido() const;

public slots:
    void AProcesarExecute();
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void AFinalizarExecute();
    void ACambioFechaExecute();
    void AIrAHoyExecute();
    void AOpcionesExecute();
    void AAceptarOpcinesExecute();
    void ACancelarOpcionesExecute();
    void PopupMenu1Popup();

protected:
    void FormCreate() override;

private:
    void cargarUsuarios();
    bool editar(const QString &modo);

    Conexion *m_conexion = nullptr;
    int m_vista = 0;
    bool m_cambiando = false;
};
