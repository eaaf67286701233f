/*
 * Builds the widgets that list windows share and runs the read that refreshes a list, including
 * one cut short by a lost connection. LeerLista notes the current row, runs the read with the
 * dataset's controls disabled, then goes back to the row or, on ErrorConexionPerdida, leaves the
 * refresh with the single LecturasPendientes object. That object learns that the server is back
 * from the session listener or from a check on a worker thread, and runs the refresh again on its
 * own thread. The progress indicators share the cycle Mostrar, Avanzar, Ocultar, which
 * ProgresoEnCurso ties to a scope; TiraProgreso needs Crear first, because its widgets are null
 * until then.
 */
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QCoreApplication>
#include "plataforma/ui/Aplicacion.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

CursorEspera::CursorEspera()
{
    // A plain QCoreApplication has no cursor to set. m_activo records that this object pushed one,
    // so that exactly that one is taken off later.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_activo = true;
    }
}

CursorEspera::~CursorEspera()
{
    Restaurar();
}

void CursorEspera::Restaurar()
{
    // Override cursors form a stack. Clearing the flag keeps the destructor, after an early
    // Restaurar, from popping a cursor that someone else pushed.
    if (m_activo)
        QApplication::restoreOverrideCursor();
    m_activo = false;
}

QAction *CrearAccionVentana(QWidget *ventana, const QString &nombre, const QString &texto, const QKeySequence &atajo)
{
    auto *a = new QAction(texto, ventana);
    a->setObjectName(nombre);
    if (!atajo.isEmpty())
        a->setShortcut(atajo);
    // The key works only inside the widget the action is added to below, so several windows within
    // one main window can each have F5 without Qt finding the shortcut ambiguous.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ventana->addAction(a);
    return a;
}

QAction *CrearAccionActualizar(QWidget *ventana, const std::function<void()> &actualizar)
{
    QAction *a = CrearAccionVentana(ventana, QStringLiteral("AActualizar"), QStringLiteral("Actualizar Grilla"),
                                    QKeySequence(Qt::Key_F5));
    // The window is the context object, so the connection goes when it does. The errors are caught
    // inside the slot because an exception must not travel through Qt's event dispatch.
    QObject::connect(a, &QAction::triggered, ventana, [actualizar] { EjecutarMostrandoErrores(actualizar); });
    return a;
}

QAction *NuevaAccion(QObject *padre, const QString &texto, const char *nombre)
{
    auto *a = new QAction(texto, padre);
    a->setObjectName(QLatin1String(nombre));
    return a;
}

QToolButton *BotonDeAccion(QWidget *padre, QAction *accion)
{
    auto *b = new QToolButton(padre);
    // This also adds the action to the button, which is how MostrarAccion later finds the button
    // among the action's associated objects.
    b->setDefaultAction(accion);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QToolButton *AgregarBotonDeAccion(QWidget *padre, QAction *accion, QBoxLayout *destino)
{
    auto *b = BotonDeAccion(padre, accion);
    destino->addWidget(b);
    return b;
}

QToolButton *BotonDeTexto(QWidget *padre, const QString &nombre, const QString &texto, int anchoMinimo)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (anchoMinimo > 0)
        b->setMinimumWidth(anchoMinimo);
    return b;
}

QComboBox *ComboMeses(QWidget *padre, const QString &nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    for (int m = 1; m <= 12; ++m)
        c->addItem(NombreMes(m));
    return c;
}

QDateEdit *SelectorFecha(QWidget *padre, const QString &nombre, const QDate &fecha)
{
    auto *d = new TEdicionFecha(padre);
    d->setObjectName(nombre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // An invalid date is not passed on; the editor then keeps the value it was built with.
    if (fecha.isValid())
        d->setDate(fecha);
    return d;
}

void MostrarAccion(QAction *accion, bool visible)
{
    accion->setVisible(visible);
    // Menus and tool bars that hold the action are passed over, since they follow its visibility
    // by themselves.
    for (QObject *o : accion->associatedObjects())
        if (auto *b = qobject_cast<QToolButton *>(o))
            b->setVisible(visible);
}

void EjecutarMostrandoErrores(const std::function<void()> &accion)
{
    // An ErrorVardelia is shown with its full text, another standard exception with its what()
    // text. Anything thrown that is neither goes on to the caller.
    try {
        accion();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    } catch (const std::exception &e) {
        MostrarError(QString::fromLocal8Bit(e.what()));
    }
}

QString TextoListaSinImpresion()
{
    return QStringLiteral("Esta lista no tiene impresión.");
}

void ListaSinImpresion()
{
    throw ErrorDeProgramacion(TextoListaSinImpresion());
}

QToolButton *NombrarBoton(QToolBar *barra, QAction *accion, const QString &nombre)
{
    // The cast also gives null when the action is shown by a widget that is not a QToolButton, so
    // callers must accept a null result in both cases.
    auto *b = qobject_cast<QToolButton *>(barra->widgetForAction(accion));
    if (b)
        b->setObjectName(nombre);
    return b;
}

QToolBar *CrearBarraCerrar(QWidget *padre, QAction *cerrar, QToolButton *&boton)
{
    QToolBar *barra = CrearBarraBotones(padre, QStringLiteral("ToolBar1"));
    // The bar makes the button while adding the action, so this has to come before NombrarBoton
    // looks for it.
    barra->addAction(cerrar);
    boton = NombrarBoton(barra, cerrar, QStringLiteral("TB_Cerrar"));
    barra->hide();
    return barra;
}

ResultadoAyuda MostrarAyudaEn(Conexion *conexion, const QString &codigo)
{
    if (conexion)
        return MostrarAyudaPorCodigo(*conexion, codigo);
    return MostrarAyudaPorCodigo(codigo);
}

void AplicarCondicion(Dataset &datos, const QString &sqlOriginal, const CondicionSql &filtro)
{
    datos.SetSQL(ReemplazarMarcador(sqlOriginal, filtro.texto));
    for (const QString &nombre : filtro.parametros.Nombres())
        datos.SetParametro(nombre, filtro.parametros.Valor(nombre));
}

FilaDeLista RecordarFila(const Dataset &datos)
{
    FilaDeLista fila;
    if (!datos.Abierto() || datos.FilaActual() < 0)
        return fila;
    // The position is stored before the key is examined, so a list whose key cannot be used can
    // still be put back by position.
    fila.posicion = datos.FilaActual();
    const QStringList campos = datos.CampoClave().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // All the key's fields are checked before the first is stored, so that campos never holds part
    // of a key. With a key "a, b" and no column b, the result carries the position alone; half a
    // key could match the wrong record.
    for (const QString &campo : campos)
        if (datos.IndiceCampo(campo.trimmed()) < 0)
            return fila;
    for (const QString &campo : campos) {
        fila.campos << campo.trimmed();
        fila.valores << datos.Valor(campo.trimmed());
    }
    return fila;
}

void VolverAFila(Dataset &datos, const FilaDeLista &fila)
{
    // A list with an edit open is left where it is, and an empty one has no row to go to. Past
    // this test there is at least one row, which the clamp at the end relies on.
    if (fila.posicion < 0 || !datos.Abierto() || datos.Vacio() || datos.EnEdicion())
        return;
    // The columns may have changed with the new read, so the key is used only if every one of its
    // fields still exists.
    bool conClave = !fila.campos.isEmpty();
    for (const QString &campo : fila.campos)
        conClave = conClave && datos.IndiceCampo(campo) >= 0;
    if (conClave && datos.Localizar(fila.campos, fila.valores))
        return;
    // Position 7 in a list that now has 5 rows becomes min(7, 4) = 4, the last row.
    datos.IrA(std::min(fila.posicion, datos.CantidadFilas() - 1));
}

namespace {

// The reads a lost connection stopped, done again once the server lets the
// desk in. One object for the program, on the windows' thread.
class LecturasPendientes : public QObject
{
public:
    static LecturasPendientes &Instancia()
    {
        // The application object owns the instance and deletes it. The QPointer turns null at that
        // moment, so a later call builds a new object instead of returning a dangling reference.
        static QPointer<LecturasPendientes> instancia;
        if (!instancia)
            instancia = new LecturasPendientes(QCoreApplication::instance());
        return *instancia;
    }
    ~LecturasPendientes() override
    {
        // The worker posts its answer to this object, so the object must outlive it. Closing the
        // program can therefore be held up for as long as the running check takes.
        if (m_prueba)
            m_prueba->wait();
    }

    // True while a read is being done again by itself.
    static bool EnLecturaAutomatica() { return s_automaticas > 0; }

    void Anotar(Dataset &datos, Conexion &con, const Relectura &relectura)
    {
        auto p = std::make_unique<Pendiente>();
        p->datos = &datos;
        // Without a window the dataset itself serves as the sign of life, so the test in releer
        // works the same in both cases.
        p->ventana = relectura.ventana ? relectura.ventana : &datos;
        p->releer = relectura.releer;
        p->prueba = con.PruebaDeAdmision();
        Pendiente *crudo = p.get();
        // The listener keeps the raw address because the unique_ptr is moved into the map below;
        // moving the pointer leaves the Pendiente where it is. The handle returned is stored in
        // that same Pendiente, so the two are released together.
        p->escucha = con.EscucharSesion([this, crudo](EstadoSesion estado) {
            if (estado != EstadoSesion::Restablecida)
                return;
            // Told in the middle of another operation's statement: the read
            // waits for its own turn of the event loop.
            crudo->servidorVolvio = true;
            programar();
        });
        Dataset *clave = &datos;
        // Connected only for a dataset not yet waiting: replacing an entry keeps its earlier
        // connection, and a second one would pile up. The slot uses the address only as a key and
        // does not touch the dying dataset.
        if (!m_pendientes.contains(clave))
            connect(&datos, &QObject::destroyed, this, [this, clave] { m_pendientes.erase(clave); });
        // There is one entry per dataset. A second lost read replaces the first, so the latest
        // refresh is the one that runs.
        m_pendientes[clave] = std::move(p);
        if (!m_reloj.isActive())
            m_reloj.start();
    }

    void Quitar(const Dataset &datos)
    {
        const auto it = m_pendientes.find(const_cast<Dataset *>(&datos));
        if (it == m_pendientes.end())
            return;
        // Entry and connection are removed together; otherwise the next Anotar, finding no entry,
        // would connect a second time.
        disconnect(&datos, &QObject::destroyed, this, nullptr);
        m_pendientes.erase(it);
    }

    bool Tiene(const Dataset &datos) const { return m_pendientes.contains(const_cast<Dataset *>(&datos)); }

private:
    // A read that waits. The dataset and the window are held weakly because the user can close the
    // window meanwhile. `prueba` takes its time limit in milliseconds and is called on the worker
    // thread; servidorVolvio is read and written on this object's thread.
    struct Pendiente {
        QPointer<Dataset> datos;
        QPointer<QObject> ventana;
        std::function<void()> releer;
        std::function<bool(int)> prueba;
        Conexion::Escucha escucha;
        bool servidorVolvio = false;
    };

    // How often the server is checked while a list waits, and how long one
    // check may wait for its answer.
    static constexpr int IntervaloMs = 2000;
    static constexpr int EsperaPruebaMs = 5000;

    explicit LecturasPendientes(QObject *padre) : QObject(padre)
    {
        m_reloj.setInterval(IntervaloMs);
        connect(&m_reloj, &QTimer::timeout, this, [this] { procesar(); });
    }

    void programar()
    {
        // Several lists told at the same time lead to a single pass.
        if (m_programado)
            return;
        m_programado = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the pass starts, so that news arriving while it runs queues
                // another pass instead of being dropped.
                m_programado = false;
                procesar();
            },
            Qt::QueuedConnection);
    }

    // The reads whose server is back are done (a list with an edit open
    // waits); for the others the server is checked, one check at a time.
    void procesar()
    {
        // The ready lists are gathered first because a refresh runs window code that can add or
        // remove entries, which would upset a loop over the map itself. A list held back by an
        // edit or by unsaved changes keeps its flag and is looked at again on the next tick.
        std::vector<Dataset *> listos;
        for (auto &[datos, p] : m_pendientes)
            if (p->servidorVolvio && p->datos && !p->datos->EnEdicion() && !p->datos->HayCambios())
                listos.push_back(datos);
        for (Dataset *datos : listos) {
            // An earlier refresh in this loop may have read this list too or destroyed it, so its
            // entry is looked up again before the pointer is used.
            const auto it = m_pendientes.find(datos);
            if (it == m_pendientes.end())
                continue;
            // The entry leaves the map before its refresh runs. The refresh can then record a new
            // loss for the same list, and a pass that starts in the meantime, while an error
            // message is open for instance, does not run it twice.
            std::unique_ptr<Pendiente> p = std::move(it->second);
            disconnect(datos, &QObject::destroyed, this, nullptr);
            m_pendientes.erase(it);
            releer(std::move(p));
        }
        if (m_pendientes.empty()) {
            m_reloj.stop();
            return;
        }
        if (m_prueba)
            return;
        // The function is copied out of the entry, so the worker does not depend on an entry that
        // may be erased while it runs. It stays empty when every waiting list already has its
        // server back and is only held by an edit; no check is made then.
        std::function<bool(int)> prueba;
        for (auto &[datos, p] : m_pendientes)
            if (!p->servidorVolvio) {
                prueba = p->prueba;
                break;
            }
        if (!prueba)
            return;
        // The check runs on a thread of its own (a server that does not
        // answer makes it wait); this object waits for it before it goes.
        m_prueba = QThread::create([this, prueba] {
            // Only the answer crosses threads: the call is queued so that the map is touched on
            // this object's thread alone. A refusal does nothing, and a later tick checks again.
            if (prueba(EsperaPruebaMs))
                QMetaObject::invokeMethod(this, [this] { servidorAdmite(); }, Qt::QueuedConnection);
        });
        // This runs on the object's own thread, so m_prueba stays set, and blocks a second check,
        // until the finished thread has been handled here.
        connect(m_prueba, &QThread::finished, this, [this] {
            m_prueba->deleteLater();
            m_prueba = nullptr;
        });
        m_prueba->start();
    }

    void servidorAdmite()
    {
        // One favourable answer releases every waiting list, whichever connection it reads on. A
        // list whose own read still fails goes back to waiting with its flag cleared.
        for (auto &[datos, p] : m_pendientes)
            p->servidorVolvio = true;
        programar();
    }

    void releer(std::unique_ptr<Pendiente> p)
    {
        // The entry is dropped when the window or the dataset has gone or when there is nothing to
        // run. `p` is owned here for the whole call, so the Pendiente its listener points to stays
        // alive during the refresh.
        if (!p->ventana || !p->datos || !p->releer)
            return;
        Dataset *datos = p->datos;
        bool perdida = false;
        {
            // While this count is above zero, LeerLista returns false for a lost connection
            // instead of throwing it. A count, not a flag, keeps the state right if one automatic
            // refresh runs inside another.
            const QScopedValueRollback<int> automatica(s_automaticas, s_automaticas + 1);
            try {
                p->releer();
            } catch (const ErrorConexionPerdida &) {
                // Reached when some other step of the refresh meets the loss, because LeerLista
                // itself records its loss and does not throw it here.
                perdida = true;
            } catch (const ErrorVardelia &e) {
                MostrarError(e.TextoCompleto());
            } catch (const std::exception &e) {
                MostrarError(QString::fromLocal8Bit(e.what()));
            }
        }
        // Lost again before the list's own read waited by itself: it waits
        // for the server as before.
        if (perdida && p->ventana && p->datos && !m_pendientes.contains(datos)) {
            // Without this the next pass would take the server as back and repeat the read at
            // once, with no new check.
            p->servidorVolvio = false;
            connect(datos, &QObject::destroyed, this, [this, datos] { m_pendientes.erase(datos); });
            m_pendientes[datos] = std::move(p);
            if (!m_reloj.isActive())
                m_reloj.start();
        }
    }

    static inline int s_automaticas = 0;
    // Keyed by address. An entry is erased when its dataset is destroyed, so the keys refer to
    // living datasets.
    std::map<Dataset *, std::unique_ptr<Pendiente>> m_pendientes;
    QTimer m_reloj;
    QThread *m_prueba = nullptr;
    bool m_programado = false;
};

} // namespace

bool LeerLista(Dataset &datos, Conexion &con, const Relectura &relectura)
{
    return LeerLista(datos, con, [&datos, &con] { datos.Abrir(con); }, relectura);
}

bool LeerLista(Dataset &datos, Conexion &con, const std::function<void()> &leer, const Relectura &relectura)
{
    // Asked before the read, since a loss met by this very read has not been told to the user yet
    // and must still be thrown.
    const bool perdidaYaDicha = LaOperacionEnCursoPerdioLaConexion();
    // The same list read again stays on its row; another filter or period
    // starts on its first one.
    const FilaDeLista fila = datos.MismaConsultaQueLaLeida() ? RecordarFila(datos) : FilaDeLista{};
    // From here the attached controls are held silent, so each way out has to enable them again,
    // the failing ones included.
    datos.DeshabilitarControles();
    try {
        leer();
    } catch (const ErrorConexionPerdida &) {
        datos.HabilitarControles();
        // Without a refresh to run there would be nothing to repeat, so the loss is only reported
        // and the list does not wait.
        if (relectura.releer)
            LecturasPendientes::Instancia().Anotar(datos, con, relectura);
        // The user hears of a loss once: it is thrown only if the current operation had not met
        // one before this read and the read was not started automatically. Otherwise the caller
        // sees just the false result.
        if (!perdidaYaDicha && !LecturasPendientes::EnLecturaAutomatica())
            throw;
        return false;
    } catch (...) {
        datos.HabilitarControles();
        throw;
    }
    // A read that succeeds, a manual F5 for example, cancels the automatic one still waiting for
    // this list.
    LecturasPendientes::Instancia().Quitar(datos);
    // The row is set while the controls are still disabled, so they do not show the first row and
    // then jump.
    VolverAFila(datos, fila);
    datos.HabilitarControles();
    return true;
}

bool LecturaPendiente(const Dataset &datos)
{
    return LecturasPendientes::Instancia().Tiene(datos);
}

// ------------------------------------------------------------------ grid frame

MarcoGrilla CrearMarcoGrilla(QWidget *padre, Dataset *datos, const QString &nombreGrilla, const QString &ayudaGrilla,
                             bool conImagen)
{
    MarcoGrilla m;
    m.panel = new QFrame(padre);
    m.panel->setObjectName(QStringLiteral("Panel6"));
    m.panel->setProperty(PropiedadesSkin::Tag, 99);
    // The selector names the panel so that the border does not spread to the widgets inside it; it
    // depends on the object name set above. The layout margins of 2 keep the contents off the
    // 2-pixel border.
    m.panel->setStyleSheet(QStringLiteral("#Panel6 { border: 2px solid black; }"));
    auto *l6 = new QVBoxLayout(m.panel);
    l6->setContentsMargins(2, 2, 2, 2);

    m.contenedor = new QLabel(QStringLiteral("No se encontraron registros"), m.panel);
    m.contenedor->setObjectName(QStringLiteral("PContenedorGrilla"));
    m.contenedor->setAlignment(Qt::AlignCenter);
    // A label does not paint its background by itself; without this the white set in the palette
    // below would not show.
    m.contenedor->setAutoFillBackground(true);
    QPalette blanco = m.contenedor->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    m.contenedor->setPalette(blanco);
    QFont grande = m.contenedor->font();
    grande.setPixelSize(16);
    grande.setBold(true);
    m.contenedor->setFont(grande);

    // The grid is a child of the caption label and fills it through the layout, so showing the
    // grid covers the text and hiding it uncovers the text.
    m.grilla = new TDBSortGrid(m.contenedor);
    m.grilla->setObjectName(nombreGrilla);
    m.grilla->setFrameShape(QFrame::NoFrame);
    m.grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m.grilla->SetShortActivate(true);
    m.grilla->setToolTip(ayudaGrilla);
    m.grilla->SetDataset(datos);
    m.grilla->hide();

    if (conImagen) {
        // The grid lies over the decoration, which shows while the grid is hidden.
        auto *capa = new QGridLayout(m.contenedor);
        capa->setContentsMargins(0, 0, 0, 0);
        m.imagen = new QLabel(m.contenedor);
        m.imagen->setObjectName(QStringLiteral("Image1"));
        capa->addWidget(m.imagen, 0, 0, Qt::AlignRight | Qt::AlignBottom);
        capa->addWidget(m.grilla, 0, 0);
    } else {
        auto *capa = new QVBoxLayout(m.contenedor);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(m.grilla);
    }
    l6->addWidget(m.contenedor);
    return m;
}

// ------------------------------------------------------------------ hidden columns

ColumnasOcultas::ColumnasOcultas(TDBSortGrid *grilla) : QObject(grilla), m_grilla(grilla)
{
    // A reset of the grid's model forgets hidden sections: they are hidden again.
    connect(grilla->Modelo(), &QAbstractItemModel::modelReset, this, [this] {
        // Ocultar finds each of these names already in m_campos and appends nothing, so the list
        // is not changed while it is being walked.
        for (const QString &campo : m_campos)
            Ocultar(campo, true);
    });
}

void ColumnasOcultas::Ocultar(const QString &campo, bool oculta)
{
    // The name is kept even when the model has no such column now; the column is then hidden at
    // the first reset that brings it.
    if (oculta && !m_campos.contains(campo, Qt::CaseInsensitive))
        m_campos << campo;
    if (!oculta)
        m_campos.removeIf([&](const QString &c) { return c.compare(campo, Qt::CaseInsensitive) == 0; });
    const int c = m_grilla->Modelo()->ColumnaDeCampo(campo);
    if (c >= 0)
        m_grilla->setColumnHidden(c, oculta);
}

// ------------------------------------------------------------------ progress

namespace {
// The panel is seen at once while the work that reports to it goes on in the
// same turn of the event loop: its layout is done and it is painted now
// (without running the event loop).
void pintarAhora(QWidget *panel)
{
    if (!panel->isVisible())
        return;
    // Only pending layout requests are delivered, so no click or close event gets in. repaint then
    // draws immediately, where update would wait for an event loop that the running work is
    // holding.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    panel->repaint();
}
}

ProgresoEnCurso::ProgresoEnCurso(IndicadorProgreso &indicador, int pasos) : m_indicador(indicador)
{
    m_indicador.Mostrar(pasos);
}

ProgresoEnCurso::~ProgresoEnCurso()
{
    Terminar();
}

void ProgresoEnCurso::Avanzar()
{
    if (m_visible)
        m_indicador.Avanzar();
}

void ProgresoEnCurso::Terminar()
{
    // Makes a second call harmless, so the destructor after an early Terminar does not hide an
    // indicator that another piece of work may have shown since.
    if (!m_visible)
        return;
    m_visible = false;
    m_indicador.Ocultar();
}

void TiraProgreso::Crear(QWidget *padre, const QString &nombreBarra)
{
    m_panel = new QFrame(padre);
    m_panel->setObjectName(QStringLiteral("PProcesando"));
    auto *l = new QHBoxLayout(m_panel);
    l->setContentsMargins(4, 2, 4, 2);
    m_barra = new QProgressBar(m_panel);
    m_barra->setObjectName(nombreBarra);
    m_barra->setRange(0, 100);
    m_barra->setValue(0);
    m_barra->setToolTip(QStringLiteral("Aguarde por favor ..."));
    m_barra->setMaximumWidth(300);
    l->addWidget(m_barra);
    l->addStretch(1);
    m_panel->hide();
}

void TiraProgreso::Mostrar(int total)
{
    m_total = total;
    m_actual = 0;
    m_barra->setRange(0, 100);
    m_barra->setValue(0);
    m_panel->show();
    pintarAhora(m_panel);
}

void TiraProgreso::Avanzar()
{
    ++m_actual;
    // A total of 0 leaves the bar at 0 and avoids the division. Step 3 of 8 gives 37.5, shown as
    // 38; steps beyond the announced total stay at 100.
    if (m_total > 0)
        m_barra->setValue(std::clamp(int(std::lround(double(m_actual) / m_total * 100.0)), 0, 100));
    pintarAhora(m_panel);
}

void TiraProgreso::Ocultar()
{
    m_panel->hide();
    m_barra->setValue(0);
    m_actual = 0;
}

TPanelProcesando::TPanelProcesando(QWidget *padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("pnProgres"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    l->addWidget(new QLabel(QStringLiteral("Procesando, aguarde por favor ..."), this), 0, Qt::AlignCenter);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("bProgres"));
    m_barra->setMinimumWidth(280);
    l->addWidget(m_barra);
    hide();
}

void TPanelProcesando::Mostrar(int total)
{
    m_actual = 0;
    // An empty export gets the range 1 to 1. A range of 0 to 0 would turn the bar into Qt's
    // endless busy indicator.
    m_barra->setRange(1, std::max(1, total));
    // The size has to be settled before the centring below uses it. In a parent 800 wide, a panel
    // 320 wide goes to x = 240. The place is worked out at each Mostrar and does not follow a
    // later resize.
    adjustSize();
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    // The panel lies outside its parent's layout, so it must be lifted above the sibling widgets
    // it overlaps.
    raise();
    show();
    m_barra->setValue(1);
    pintarAhora(this);
}

void TPanelProcesando::Avanzar()
{
    ++m_actual;
    // The bar paints itself when what it shows changes.
    m_barra->setValue(std::clamp(m_actual, m_barra->minimum(), m_barra->maximum()));
}

void TPanelProcesando::Ocultar()
{
    hide();
    m_actual = 0;
}

// ------------------------------------------------------------------ search panel

TPanelBusqueda::TPanelBusqueda(QWidget *padre, const QString &nombrePatron) : QFrame(padre)
{
    setObjectName(QStringLiteral("PanelBusqueda"));
    setAutoFillBackground(true);
    QPalette gris = palette();
    gris.setColor(QPalette::Window, QColor(211, 211, 211));
    setPalette(gris);

    m_lista = new Dataset(this);
    m_lista->setObjectName(QStringLiteral("CDSCamposDeBusqueda"));
    m_lista->DefinirCampos({QStringLiteral("campo"), QStringLiteral("Descripcion")});

    m_capa = new QHBoxLayout(this);
    m_capa->setContentsMargins(8, 8, 8, 8);
    m_capa->addWidget(new QLabel(QStringLiteral("Buscar en:"), this));
    m_combo = new TDBTarvoLookupComboBox(this);
    m_combo->setObjectName(QStringLiteral("DBMLCamposDeBusqueda"));
    m_combo->SetPermiteNulo(true);
    m_combo->SetLista(m_lista, QStringLiteral("campo"), QStringLiteral("Descripcion"));
    m_combo->setMinimumWidth(160);
    m_capa->addWidget(m_combo);
    m_capa->addWidget(new QLabel(QStringLiteral("Texto a Buscar:"), this));
    m_patron = new TTarvoEdit(this);
    m_patron->setObjectName(nombrePatron);
    m_patron->SetPermiteNulo(true);
    // Enter searches or chooses here; it does not move to the next field.
    m_patron->setProperty(PropiedadesSkin::TeclasPropias, true);
}

void TPanelBusqueda::AgregarCampo(const QString &campo, const QString &descripcion)
{
    // The whole list is loaded again for each added column, so the choice is taken before the load
    // and set again after it.
    const QVariant elegido = m_combo->KeyValue();
    m_campos.append(QVariantList{campo, descripcion});
    m_lista->CargarFilas(m_campos);
    m_combo->SetKeyValue(elegido);
}

void TPanelBusqueda::VaciarCampos()
{
    m_campos.clear();
    m_lista->CargarFilas(m_campos);
    // The chosen key would otherwise name a column that is no longer in the list.
    m_combo->SetKeyValue(QVariant());
}

void TPanelBusqueda::ElegirCampo(const QString &campo)
{
    // An empty name becomes a null key, the value that CampoElegido turns back into an empty
    // string.
    m_combo->SetKeyValue(campo.isEmpty() ? QVariant() : QVariant(campo));
}

QString TPanelBusqueda::CampoElegido() const
{
    const QVariant v = m_combo->KeyValue();
    return v.isNull() ? QString() : v.toString();
}

QStringList TPanelBusqueda::NombresCampos() const
{
    QStringList r;
    for (const QVariantList &fila : m_campos)
        r << fila.value(0).toString();
    return r;
}
