#pragma once
#include "FrameWork/windows/FormBaseMDI.h"
#include "plataforma/Dataset.h"

#include <QDate>
#include <QMap>

class Conexion;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class TDBSortGrid;

// "Agenda de eventos": the agenda a user works in every day. A month grid
// with the number of pending events per day (past days red, today and later
// money green) chooses the date; five views list the day with the overdue
// events under it, the week from Sunday to Saturday, the general list of a
// user, the tasks the user delegated and those delegated to him, each with
// its actions. Every write goes through the agenda engine, which refuses
// everything in read-only mode and a colleague's events without the
// agenda's modify right; the actions that write are disabled accordingly.
// After each refresh of the day the main window recounts its agenda labels.
class TFAgendaComercial : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFAgendaComercial(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // --- data
    Dataset qEventos;              // the day
    Dataset qEventosVencidos;      // overdue
    Dataset CDSSemana;             // the week, placeholders included
    Dataset qAgendaGeneral;        // general
    Dataset qTareasDerivadas;      // delegated by the user
    Dataset qTareasQueMeDerivaron; // delegated to the user
    QMap<QDate, int> CDSEventosMes; // pending events per day of the shown month

    // --- design
    QComboBox *CBMes = nullptr;
    QSpinBox *SEAnio = nullptr;
    QLabel *LFecha = nullptr;
    QTableWidget *SG_Calendario = nullptr; // 7 × 7, row 0 the day names
    QPushButton *LbCantTareasDerivadas = nullptr;
    QPushButton *LbCantTareasQueMeDerivaron = nullptr;
    QLabel *LTareasDerivadas = nullptr;        // "Tareas derivadas"
    QLabel *LTareasQueMeDerivaron = nullptr;   // "Tareas que te derivaron"
    QTabWidget *PCVistas = nullptr;
    QWidget *TS_VistaDiaria = nullptr;
    QWidget *TS_VistaSemanal = nullptr;
    QWidget *TS_VistaGeneral = nullptr;
    QWidget *TS_TareasDerivadas = nullptr;
    QWidget *TS_TareasQueMeDerivaron = nullptr;
    QCheckBox *CBSoloPendientesDia = nullptr;    // "Mostrar solo eventos pendientes"
    QCheckBox *CBSoloPendientesSemana = nullptr;
    QCheckBox *CBFinalizados = nullptr;          // "Mostrar eventos finalizados"
    QCheckBox *CBCancelados = nullptr;           // "Mostrar eventos cancelados"
    QCheckBox *CBTDFinalizadas = nullptr;        // "Mostrar tareas finalizadas"
    QCheckBox *CBTQMDFinalizadas = nullptr;
    QComboBox *CBUsuarioGeneral = nullptr;       // "Usuario:"
    QLabel *LInicioSemana = nullptr;
    QLabel *LFinSemana = nullptr;
    QLabel *LVencidos = nullptr;                 // "Eventos vencidos al ..."
    QStackedWidget *PDia = nullptr, *PVencidos = nullptr, *PSemana = nullptr, *PGeneral = nullptr,
                   *PTareasDerivadas = nullptr, *PTareasQueMeDerivaron = nullptr;
    QLabel *LSinEventosDia = nullptr;
    TDBSortGrid *DBSGEventosDia = nullptr;
    TDBSortGrid *DBSGEventosVencidos = nullptr;
    TDBSortGrid *DBSGVistaSemanal = nullptr;
    TDBSortGrid *DBSGVistaGeneral = nullptr;
    TDBSortGrid *DBSGTareasDerivadas = nullptr;
    TDBSortGrid *DBSGTareasQueMeDerivaron = nullptr;
    QMenu *PM_AgendaDiaria = nullptr;
    QMenu *PM_EventosVencidos = nullptr;
    QMenu *PM_TareasDerivadas = nullptr;
    QMenu *PM_tareasQueMeDerivaron = nullptr;

    // --- actions
    QAction *AActualizar = nullptr;
    QAction *AirAhoy = nullptr;
    QAction *AAgregarEventoVistaDiaria = nullptr, *AModificarEventoVistaDiaria = nullptr,
            *AEliminarEventoVistaDiaria = nullptr, *AVerDetallesEventos = nullptr, *ADerivarTareaAD = nullptr,
            *AFinalizarEvento = nullptr;
    QAction *AModificarEventoVencido = nullptr, *ADerivarTareaVencida = nullptr, *AEliminarEventoVencido = nullptr,
            *AFinalizarEventoVencido = nullptr, *AFinalizarTodosLosEventos = nullptr;
    QAction *AAgregarEventoSemanal = nullptr, *AModificarEventoSemanal = nullptr, *AEliminarEventoSEmanal = nullptr;
    QAction *AAgregarEventoGeneral = nullptr, *AModificarEventoGeneral = nullptr, *AEliminarEventoGeneral = nullptr;
    QAction *AVerDetallesDerivacion = nullptr, *AFinalizarDerivacion = nullptr, *AReAbrirTarea = nullptr,
            *AEliminarTQMD = nullptr, *ADetallesDerivacion = nullptr;
    QAction *AVerDetallesTQMD = nullptr, *AIngresarEnAgendaTQMD = nullptr, *ADevolverTareaTQMD = nullptr,
            *ADetallesDerivacionTQTD = nullptr;

    QDate FechaSeleccionada() const { return m_fecha; }
    void IrAFecha(const QDate &fecha);
    // The count of pending events of a day of the shown month (0 when none).
    int CantidadEventosDelDia(const QDate &fecha) const;
    // The day of a cell of the month grid (rows 1 to 6), invalid when none.
    QDate FechaDeCelda(int fila, int columna) const;
    bool VerTareasDerivadas() const { return m_verDerivadas; }

public slots:
    void ACambioFechaExecute();
    void AirAhoyExecute();
    void AActualizarExecute();
    void ActualizarVistaDiaria();
    void ActualizarVistaSemanal();
    void ActualizarVistaGeneral();
    void ActualizarTareasDerivadas();
    void ActualizarTareasQueMeDerivaron();
    void SG_CalendarioSelectCell(int fila, int columna);
    void LbCantTareasDerivadasClick();
    void LbCantTareasQueMeDerivaronClick();

    void AAgregarEventoVistaDiariaExecute();
    void AModificarEventoVistaDiariaExecute();
    void AEliminarEventoVistaDiariaExecute();
    void AVerDetallesEventosExecute();
    void AFinalizarEventoExecute();
    void ADerivarTareaADExecute();
    void AModificarEventoVencidoExecute();
    void ADerivarTareaVencidaExecute();
    void AEliminarEventoVencidoExecute();
    void AFinalizarEventoVencidoExecute();
    void AFinalizarTodosLosEventosExecute();
    void AAgregarEventoSemanalExecute();
    void AModificarEventoSemanalExecute();
    void AEliminarEventoSEmanalExecute();
    void AAgregarEventoGeneralExecute();
    void AModificarEventoGeneralExecute();
    void AEliminarEventoGeneralExecute();
    void AVerDetallesDerivacionExecute();
    void AFinalizarDerivacionExecute();
    void AReAbrirTareaExecute();
    void AEliminarTQMDExecute();
    void ADetallesDerivacionExecute();
    void AVerDetallesTQMDExecute();
    void AIngresarEnAgendaTQMDExecute();
    void ADevolverTareaTQMDExecute();
    void ADetallesDerivacionTQTDExecute();
    void PM_AgendaDiariaPopup();
    void PM_TareasDerivadasPopup();
    void PM_tareasQueMeDerivaronPopup();

protected:
    void FormCreate() override;

private:
    void ConfigurarAgenda();
    void ArmarCalendario(int mes, int anio);
    void CargarEventosDelMes();
    void pintarCalendario();
    void aplicarPermisos();
    void cargarUsuarios();
    // The editor on an event of a list; true after OK.
    bool abrirEditor(const QString &modo, int idEvento, const QDate &fecha = QDate());
    int idEventoDe(const Dataset &q) const;
    // Modify, view or delegate from a list (with the list's empty message).
    bool editarDesde(Dataset &q, const QString &modo);
    // Asks, deletes and refreshes; false when nothing was deleted.
    bool eliminarEvento(int idEvento, const QString &pregunta);
    bool finalizarEvento(Dataset &q);
    void actualizarContador(QPushButton *contador, int cantidad);
    int idDerivacionDe(const Dataset &q) const;
    void historial(Dataset &q);
    void responder(Dataset &q, int estado, bool obligatoria);

    Conexion *m_conexion = nullptr;
    QDate m_fecha;
    int m_mesMostrado = 0;
    int m_anioMostrado = 0;
    bool m_cambiando = false;
    bool m_verDerivadas = false;
};
