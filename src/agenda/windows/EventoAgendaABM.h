#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "agenda/engine/AgendaEventos.h"
#include "plataforma/GrabacionUnica.h"
#include "agenda/interface/RegistroAgenda.h"

class Conexion;
class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TPanelEvento;

// The event and task editor of the commercial agenda and of the start
// screen's "new event". Modes:
//   'A' "Nuevo evento": a new event, dated today at the current time unless
//       SetFecha; the assignee may be any user of the agency;
//   'C' "Nueva tarea": a pending copy, in the current user's agenda, of an
//       event delegated to him (description, persons, property, details);
//   'D' "Detalle del evento": read only;
//   'M' "Modificación del evento";
//   'X' "Derivar tarea": the page "Derivar" chooses the users the event is
//       delegated to ("Delegar tarea"); leaving with users chosen and not
//       delegated asks first.
// "Aceptar" saves through the agenda engine in one transaction and closes
// with OK; a refused save shows why and keeps everything typed.
class TFEventoAgendaABM : public TFDialogoBaseMDI, public ITFEventoAgendaABM
{
    Q_OBJECT
public:
    explicit TFEventoAgendaABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion);
    Conexion &ConexionDatos() const;

    // ITFEventoAgendaABM
    void Inicializar(const QString &modo, int idEvento) override;
    void SetFecha(const QDate &fecha) override;

    QString Modo() const { return m_modo; }
    // The key of the event saved (after OK).
    int IdGuardado() const { return m_idGuardado; }

    // --- design
    QTabWidget *PCEvento = nullptr;
    TPanelEvento *PDetalles = nullptr;   // "Detalles del evento"
    QWidget *TSDerivar = nullptr;        // "Derivar"
    QDateEdit *DTPFechaDerivacion = nullptr;
    QCheckBox *CBRecibirRespuesta = nullptr;
    QListWidget *LBUsuarios = nullptr;   // the agency's other users
    QListWidget *LBDerivarA = nullptr;   // "Delegar tarea a:"
    QPushButton *Button1 = nullptr;      // ">"
    QPushButton *Button2 = nullptr;      // ">>"
    QPushButton *Button4 = nullptr;      // "<<"
    QAction *ADelegar = nullptr;         // "Delegar tarea"

    // The users chosen to delegate to, in the order of choice.
    QList<int> UsuariosElegidos() const { return m_elegidos; }

public slots:
    void AAceptarExecute() override;
    void ADelegarExecute();
    void Button1Click();
    void Button2Click();
    void Button4Click();

protected:
    // The states offered and whether the assignee may change; the list
    // agenda's editor differs here.
    virtual bool ConDerivada() const { return true; }
    virtual bool AsignadoLibre() const { return m_modo == QLatin1String("A"); }
    virtual QString Titulo(const QString &modo) const;
    void FormCreate() override;

    void AgregarUsuarioDerivacion(int idUsuario, const QString &nombre);
    bool UsuarioYaAgregado(int idUsuario) const;
    void ModoDetalle();
    void MostrarDerivacion();

    Conexion *m_conexion = nullptr;
    QString m_modo;
    int m_idEvento = -1;
    int m_idGuardado = 0;
    // Kept while a save's outcome is unknown: the event is not stored twice.
    GrabacionUnica m_grabacion;
    GrabacionUnica m_grabacionDerivacion;
    DatosEvento m_original; // as read (modes 'M' and 'X')
    QList<int> m_elegidos;
    bool m_preparado = false;
    void preparar();
};
