#include "FrameWork/windows/FormBase.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/EdicionNumerica.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/windows/ReglasDeEntrada.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace {

constexpr const char *PropiedadFiltro = "filtroTeclas";
constexpr ushort Enter = 13;
constexpr ushort Retroceso = 8;
constexpr ushort Escape = 27;

// The message window is created by name by the message service.
const bool g_mensajesRegistrados = [] {
    RegistroVentanas::Registrar(QStringLiteral("TFMensajes"),
                                [](QWidget *padre) -> QWidget * { return new TFMensajes(padre); });
    return true;
}();

// The character a key press types, as the key filters see it: Enter,
// Backspace and Esc as their control characters, any other printable
// character as typed; a null QChar for keys that type nothing (arrows,
// function keys, combinations with Ctrl or Alt).
QChar caracterDeTecla(const QKeyEvent *ke)
{
    const Qt::KeyboardModifiers otros =
        ke->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier);
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return otros == Qt::NoModifier ? QChar(Enter) : QChar();
    case Qt::Key_Backspace:
        return otros == Qt::NoModifier ? QChar(Retroceso) : QChar();
    case Qt::Key_Escape:
        return QChar(Escape);
    default:
        break;
    }
    if (otros & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString texto = ke->text();
    if (texto.size() != 1)
        return {};
    const QChar c = texto.at(0);
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return {};
    return c;
}

// The line edit that holds a control's text: the control itself, or the edit
// inside a spin box, date edit or editable combo box.
QLineEdit *editDe(QWidget *control)
{
    if (auto *le = qobject_cast<QLineEdit *>(control))
        return le;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(control))
        return control->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A whole-number spin box takes digits and its sign only: anything else it
// would drop without a word.
bool rechazaLetras(const QWidget *control)
{
    const auto *spin = qobject_cast<const QSpinBox *>(control);
    return spin && !spin->isReadOnly();
}

// Whether the user may change the control's text: it is enabled and neither
// it nor the edit that holds its text is read only.
bool admiteEscritura(QWidget *control)
{
    if (!control->isEnabled())
        return false;
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return !spin->isReadOnly();
    const QLineEdit *le = editDe(control);
    return !le || !le->isReadOnly();
}

bool dentroDeFormBase(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<TFFormBase *>(w))
            return true;
    return false;
}

int g_formulariosVivos = 0;
int g_ruedaAcumulada = 0;
}

// ---------------------------------------------------------------------------

IVentanaPrincipal *VentanaPrincipal()
{
    return dynamic_cast<IVentanaPrincipal *>(GetFormMenuPrincipal());
}

namespace {
// Opens a help address, or says the topic has no help.
ResultadoAyuda abrirAyuda(const QString &link)
{
    if (link.isEmpty()) {
        MostrarInformacion(TextoAyudaNoDisponible);
        return ResultadoAyuda::SinDireccion;
    }
    if (!DireccionPermitida(link, EsquemasWeb).isValid()) {
        MostrarInformacion(TextoAyudaNoDisponible);
        return ResultadoAyuda::DireccionRechazada;
    }
    return AbrirDireccion(link, EsquemasWeb) ? ResultadoAyuda::Abierta : ResultadoAyuda::NoSePudoAbrir;
}
}

QString DireccionDeAyudaInstalada(const QString &codigo)
{
    const QString clave = codigo.trimmed();
    return clave.isEmpty() ? QString() : LeerIniInstalacion(SeccionAyuda, clave, QString()).trimmed();
}

ResultadoAyuda MostrarAyudaPorCodigo(Conexion &con, const QString &codigo)
{
    // The installation's own address for the topic wins; then the table's.
    QString link = DireccionDeAyudaInstalada(codigo);
    if (link.isEmpty()) {
        try {
            if (!con.Conectada())
                throw ErrorBaseDatos(QStringLiteral("No hay conexión con la base de datos."));
            QSqlQuery q = con.Ejecutar(QStringLiteral("SELECT link FROM Ayuda WHERE TRIM(codigo) = :codigo"),
                                       {{QStringLiteral("codigo"), codigo.trimmed()}});
            if (q.next())
                link = q.value(0).toString().trimmed();
        } catch (const ErrorVardelia &) {
            MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder a la ayuda")));
            return ResultadoAyuda::ErrorBaseDatos;
        }
    }
    return abrirAyuda(link);
}

ResultadoAyuda MostrarAyudaPorCodigo(const QString &codigo)
{
    Conexion *c = ConexionPrincipal();
    if (!c && !DireccionDeAyudaInstalada(codigo).isEmpty())
        return abrirAyuda(DireccionDeAyudaInstalada(codigo));
    if (!c) {
        MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder a la ayuda")));
        return ResultadoAyuda::ErrorBaseDatos;
    }
    return MostrarAyudaPorCodigo(*c, codigo);
}

// ---------------------------------------------------------------------------

TFFormBase::TFFormBase(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);
    QFont fuente = font();
    fuente.setPointSize(8);
    setFont(fuente);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setProperty(PropiedadesSkin::Tag, 99);
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { border: 1px solid black; }"));
    auto *lTitulo = new QVBoxLayout(Panel2);
    lTitulo->setContentsMargins(1, 1, 1, 1);
    Panel3 = new QLabel(QStringLiteral("Título Ventana"), Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);
    QPalette gris = Panel3->palette();
    gris.setColor(QPalette::Window, QColor(211, 211, 211));
    gris.setColor(QPalette::WindowText, Qt::black);
    Panel3->setPalette(gris);
    QFont negrita = Panel3->font();
    negrita.setBold(true);
    Panel3->setFont(negrita);
    Panel3->setMinimumHeight(22);
    lTitulo->addWidget(Panel3);
    m_layout->addWidget(Panel2);

    m_areaCliente = new QWidget(this);
    m_areaCliente->setObjectName(QStringLiteral("AreaCliente"));
    m_layout->addWidget(m_areaCliente, 1);

    ACerrrar = new QAction(QStringLiteral("&Cerrar"), this);
    ACerrrar->setObjectName(QStringLiteral("ACerrrar"));
    ACerrrar->setShortcut(QKeySequence(Qt::Key_Escape));
    ACerrrar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ACerrrar);
    connect(ACerrrar, &QAction::triggered, this, &TFFormBase::ACerrrarExecute);

    ++g_formulariosVivos;
    ReglasDeEntrada::Instalar();
}

TFFormBase::~TFFormBase()
{
    ReglasDeEntrada::Quitar();
    if (--g_formulariosVivos == 0)
        g_ruedaAcumulada = 0;
}

void TFFormBase::FormCreate()
{
    AplicarSkin(this);
}

bool TFFormBase::event(QEvent *e)
{
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::Polish && !m_creado) {
        m_creado = true;
        FormCreate();
    }
    return r;
}

void TFFormBase::showEvent(QShowEvent *e)
{
    m_descarteConfirmado = false;
    if (!m_creado) {
        m_creado = true;
        FormCreate();
    } else {
        AplicarSkin(this);
    }
    QDialog::showEvent(e);
    EncajarEnPantalla();
}

void TFFormBase::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (!isWindow() && m_creado && isVisible())
        EncajarEnPantalla();
}

namespace {
// A control that takes Enter itself (or whose key filter does): a field,
// a memo that can be written in, a list or grid (which may open its row on
// Enter). A read-only memo (a message's text) does not.
bool tomaEnter(const QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *memo = qobject_cast<const QTextEdit *>(w))
            return !memo->isReadOnly();
        if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
            return !memo->isReadOnly();
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
            return true;
    }
    return false;
}
}

void TFFormBase::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool sinModificadores =
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
    if (enter && sinModificadores && !tomaEnter(QApplication::focusWidget()) && EjecutarAccionPorDefecto()) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFFormBase::EjecutarAccionPorDefecto()
{
    QAction *accion = AccionPorDefecto();
    if (!accion)
        return false;
    accion->trigger();
    return true;
}

void TFFormBase::pasarAlSiguiente(QWidget *control)
{
    if (esUltimoCampo(control) && EjecutarAccionPorDefecto())
        return;
    // Enter goes from field to field: the buttons of the bars, which Tab
    // reaches, are passed over (Enter on one would press it).
    const qsizetype controles = findChildren<QWidget *>().size();
    for (qsizetype i = 0; i <= controles; ++i) {
        focusNextPrevChild(true);
        if (!EsBotonDeBarra(QApplication::focusWidget()))
            break;
    }
}

bool TFFormBase::esUltimoCampo(QWidget *control) const
{
    // Tab would wrap round to the first field: no other field follows this
    // one in the tab order before the chain comes back to the window (the
    // buttons of the window's bars, which Tab also reaches, are no field).
    if (!control || !isAncestorOf(control))
        return false;
    for (QWidget *w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if (w == this)
            return true;
        if (isAncestorOf(w) && !EsBotonDeBarra(w) && !w->isAncestorOf(control) && !control->isAncestorOf(w)
            && !w->focusProxy()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(this))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Fitting the screen

namespace {
// A scroll area that asks for the whole size of what it holds, so that a
// window that fits is not made smaller by it.
class AreaClienteDesplazable : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int marco = 2 * frameWidth();
        return widget()->sizeHint() + QSize(marco, marco);
    }
};

// A bar of buttons below the client area (a list's "Agregar", "Modificar"
// and its own actions) in a window or document narrower than the bar:
// scrolled sideways, its height and the scroll bar's kept, so that every
// button stays within reach instead of being cut at the window's edge.
class BarraDesplazable : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override { return QSize(QScrollArea::minimumSizeHint().width(), alto()); }
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        return QSize(widget()->sizeHint().width() + 2 * frameWidth(), alto());
    }

private:
    int alto() const
    {
        const int barra = horizontalScrollBar()->sizeHint().height();
        return (widget() ? widget()->minimumSizeHint().height() : 0) + barra + 2 * frameWidth();
    }
};

// The room a window's frame takes around it: the supposed frame, or the
// platform's where it is larger on a side. Before the desktop framed the
// window the platform tells no frame at all, and a frame told once is not
// taken for smaller than the usual one.
QMargins margenesDeMarco(const QWidget *ventana)
{
    const QMargins supuesto = TFFormBase::MarcoSupuesto();
    const QWindow *w = ventana->windowHandle();
    if (!w)
        return supuesto;
    const QMargins m = w->frameMargins();
    return QMargins(std::max(m.left(), supuesto.left()), std::max(m.top(), supuesto.top()),
                    std::max(m.right(), supuesto.right()), std::max(m.bottom(), supuesto.bottom()));
}

bool excede(const QSize &tamano, const QSize &limite)
{
    return tamano.width() > limite.width() || tamano.height() > limite.height();
}
}

void TFFormBase::desplazarAreaCliente()
{
    if (m_desplazamiento)
        return;
    const int indice = m_layout->indexOf(m_areaCliente);
    if (indice < 0)
        return;
    const int estiramiento = m_layout->stretch(indice);
    m_layout->removeWidget(m_areaCliente);
    auto *area = new AreaClienteDesplazable(this);
    area->setObjectName(QStringLiteral("DesplazamientoAreaCliente"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(m_areaCliente);
    m_layout->insertWidget(indice, area, estiramiento);
    area->show();
    m_desplazamiento = area;
}

void TFFormBase::desplazarBarrasAnchas(int ancho)
{
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget *barra = m_layout->itemAt(i)->widget();
        if (!barra || barra == m_areaCliente || barra == m_desplazamiento || barra->isHidden()
            || qobject_cast<QScrollArea *>(barra) || barra->minimumSizeHint().width() <= ancho)
            continue;
        const int estiramiento = m_layout->stretch(i);
        m_layout->removeWidget(barra);
        auto *desplazable = new BarraDesplazable(this);
        desplazable->setObjectName(QStringLiteral("Desplazamiento") + barra->objectName());
        desplazable->setFrameShape(QFrame::NoFrame);
        desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        desplazable->setWidgetResizable(true);
        desplazable->setWidget(barra);
        m_layout->insertWidget(i, desplazable, estiramiento);
        desplazable->show();
    }
}

void TFFormBase::EncajarEnPantalla()
{
    if (isWindow()) {
        const QScreen *pantalla = screen();
        if (!pantalla)
            return;
        const QRect disponible = pantalla->availableGeometry();
        const QMargins marco = margenesDeMarco(this);
        const QSize maximo = disponible.size().shrunkBy(marco);
        if (excede(minimumSize(), maximo) || excede(size(), maximo)) {
            QSize tamano = size();
            if (excede(minimumSize(), maximo)) {
                desplazarAreaCliente();
                // The bars below it whose buttons do not fit the screen's width.
                const QMargins margenes = m_layout->contentsMargins();
                desplazarBarrasAnchas(maximo.width() - margenes.left() - margenes.right());
                m_layout->activate();
                // Room for the scroll bar beside (or below) what is scrolled.
                const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
                if (tamano.height() > maximo.height())
                    tamano.rwidth() += barra;
                if (tamano.width() > maximo.width())
                    tamano.rheight() += barra;
                if (excede(minimumSize(), maximo))
                    setMinimumSize(minimumSize().boundedTo(maximo));
            }
            resize(tamano.boundedTo(maximo).expandedTo(minimumSize()));
        }
        // The frame inside the available area.
        const QRect cliente = geometry();
        const QRect conMarco = cliente.marginsAdded(marco);
        QPoint desplazamiento;
        if (conMarco.right() > disponible.right())
            desplazamiento.rx() = disponible.right() - conMarco.right();
        if (conMarco.left() + desplazamiento.x() < disponible.left())
            desplazamiento.rx() = disponible.left() - conMarco.left();
        if (conMarco.bottom() > disponible.bottom())
            desplazamiento.ry() = disponible.bottom() - conMarco.bottom();
        if (conMarco.top() + desplazamiento.y() < disponible.top())
            desplazamiento.ry() = disponible.top() - conMarco.top();
        if (!desplazamiento.isNull())
            setGeometry(cliente.translated(desplazamiento));
        return;
    }
    // A document window: its work area.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    if (excede(minimumSizeHint().expandedTo(minimumSize()), area->viewport()->size())) {
        desplazarAreaCliente();
        // The bars below it whose buttons do not fit the width it has.
        const QMargins marco = sub->contentsMargins();
        const QMargins margenes = m_layout->contentsMargins();
        desplazarBarrasAnchas(area->viewport()->width() - marco.left() - marco.right() - margenes.left()
                              - margenes.right());
        m_layout->activate();
        if (excede(minimumSize(), area->viewport()->size()))
            setMinimumSize(minimumSize().boundedTo(area->viewport()->size()));
        sub->updateGeometry();
    }
    // A window the work area narrowed under (the side panel shown) stayed as
    // wide as it needed then; now that it needs less, it is brought back
    // inside the work area once the resize under way is over: the whole area
    // when maximised, else its width.
    if (sub->width() > area->viewport()->width())
        QMetaObject::invokeMethod(
            sub,
            [sub] {
                QMdiArea *a = sub->mdiArea();
                if (!a)
                    return;
                const QRect vista = a->viewport()->rect();
                if (sub->isMaximized())
                    sub->setGeometry(vista);
                else if (sub->width() > vista.width())
                    sub->setGeometry(QRect(vista.left(), sub->y(), vista.width(), sub->height()));
            },
            Qt::QueuedConnection);
}

void TFFormBase::EncajarTrasCambioDe(QWidget *cambiado)
{
    for (QWidget *w = cambiado; w && w != this; w = w->parentWidget()) {
        if (w->layout())
            w->layout()->activate();
        w->updateGeometry();
    }
    m_layout->activate();
    EncajarEnPantalla();
}

bool TFFormBase::ConfirmarDescarte()
{
    if (!m_descarteConfirmado)
        m_descarteConfirmado = MensajeConfirmacion(TextoDescartarCambios) == ServicioMensajes::Si;
    return m_descarteConfirmado;
}

void TFFormBase::ACerrrarExecute()
{
    if (HayCambiosSinGuardar() && !ConfirmarDescarte())
        return;
    setResult(ResultadoModal::Cancelar);
    QWidget *ventana = this;
    if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
        ventana = parentWidget();
    if (isVisible())
        ventana->close();
    else
        reject();
}

int TFFormBase::MensajeInformacion(const QString &texto)
{
    return ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Informacion, texto,
                                              QStringLiteral("Información"));
}

int TFFormBase::MensajeConfirmacion(const QString &texto)
{
    return ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Pregunta, texto,
                                              QStringLiteral("Confirmación"))
                   == ServicioMensajes::Si
               ? ServicioMensajes::Si
               : ServicioMensajes::No;
}

int TFFormBase::MensajeAdvertencia(const QString &texto)
{
    return ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Advertencia, texto,
                                              QStringLiteral("Atención"));
}

bool TFFormBase::RealizarOAvisar(const std::function<void()> &operacion)
{
    try {
        operacion();
        return true;
    } catch (const std::exception &e) {
        AvisarFallo(e);
        return false;
    }
}

void TFFormBase::AvisarFallo(const std::exception &e, const QString &queNoSeHizo)
{
    if (AvisarConexionPerdida(e, queNoSeHizo))
        return;
    MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
}

// ---------------------------------------------------------------------------
// Key filters

QChar TFFormBase::SeparadorDecimal()
{
    const QString s = LocaleArgentina().decimalPoint();
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

namespace {
// The text without its selected part and the place where typed text goes:
// typing replaces the selection.
void sinSeleccion(const QString &texto, int cursor, int selInicio, int selLargo, QString &resto, int &inicio)
{
    resto = texto;
    inicio = std::clamp(cursor, 0, int(texto.size()));
    if (selLargo > 0 && selInicio >= 0 && selInicio < texto.size()) {
        resto.remove(selInicio, selLargo);
        inicio = selInicio;
    }
}

bool filtroConSigno(FiltroTeclas filtro)
{
    return filtro == FiltroTeclas::EnterComoTabNumNeg || filtro == FiltroTeclas::EnterComoTabDecNeg;
}

bool filtroDecimal(FiltroTeclas filtro)
{
    return filtro == FiltroTeclas::EnterComoTabDec || filtro == FiltroTeclas::EnterComoTabDecNeg;
}
}

QChar TFFormBase::FiltrarTecla(FiltroTeclas filtro, QChar tecla, const QString &texto, int cursor, int selInicio,
                               int selLargo, QChar separador, QString *motivo)
{
    if (filtro == FiltroTeclas::Ninguno)
        return tecla;
    if (tecla == QChar(Enter))
        return {};
    if (filtro == FiltroTeclas::EnterComoTab)
        return tecla;

    const bool conSigno = filtroConSigno(filtro);
    const bool decimal = filtroDecimal(filtro);
    QString resto;
    int inicio = 0;
    sinSeleccion(texto, cursor, selInicio, selLargo, resto, inicio);
    auto rechazar = [motivo](const QString &porque) {
        if (motivo)
            *motivo = porque;
        return QChar();
    };

    if (tecla == QChar(Retroceso) || tecla == QChar(Escape))
        return tecla;
    if (tecla == QLatin1Char('-')) {
        if (conSigno && inicio == 0 && !resto.contains(QLatin1Char('-')))
            return tecla;
        if (!conSigno)
            return rechazar(decimal ? TextoNoAdmiteNegativos : MotivosDeTecla::SoloNumeros);
        return rechazar(resto.contains(QLatin1Char('-')) ? MotivosDeTecla::YaEsNegativo
                                                         : MotivosDeTecla::SignoAlComienzo);
    }
    if (decimal && (tecla == QLatin1Char('.') || tecla == QLatin1Char(','))) {
        if (resto.contains(separador))
            return rechazar(MotivosDeTecla::YaTieneComa);
        if (resto.size() - inicio > 2)
            return rechazar(MotivosDeTecla::HastaDecimales(2));
        return separador;
    }
    if (esDigito(tecla)) {
        if (!decimal)
            return tecla;
        const int posicion = resto.indexOf(separador) + 1; // counted from 1; 0 when absent
        if (posicion == 0 || inicio < posicion)
            return tecla;
        if (resto.size() - posicion < 2)
            return tecla;
        return rechazar(MotivosDeTecla::HastaDecimales(2));
    }
    return rechazar(decimal ? MotivosDeTecla::SoloNumerosYComa : MotivosDeTecla::SoloNumeros);
}

void TFFormBase::aplicarFiltro(FiltroTeclas filtro, QWidget *control, QChar &key)
{
    const bool enter = key == QChar(Enter);
    QString texto;
    int cursor = 0, selInicio = -1, selLargo = 0;
    if (QLineEdit *le = editDe(control)) {
        texto = le->text();
        cursor = le->cursorPosition();
        if (le->hasSelectedText()) {
            selInicio = le->selectionStart();
            selLargo = int(le->selectedText().size());
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        texto = combo->currentText();
    }
    const QChar tecla = key;
    QString motivo;
    key = FiltrarTecla(filtro, key, texto, cursor, selInicio, selLargo, SeparadorDecimal(), &motivo);
    if (enter)
        pasarAlSiguiente(control);
    else if (key.isNull() && !tecla.isNull() && tecla.unicode() >= 0x20)
        AvisarTeclaRechazada(control, motivo);
}

bool TFFormBase::tratarSeparador(FiltroTeclas filtro, QWidget *control)
{
    // A plain edit of amounts takes its decimal separator by the rules of the
    // numeric edits: typed into the digits, the decimals past the second
    // that are zeros go; typed before a ",00" the field wrote, it moves there.
    auto *le = qobject_cast<QLineEdit *>(control);
    if (!le || le->isReadOnly() || !filtroDecimal(filtro))
        return false;
    const ResultadoTecla r = TEdicionNumerica::ReglaTecla(
        le->text(), le->cursorPosition(), le->hasSelectedText() ? le->selectionStart() : -1,
        int(le->selectedText().size()), SeparadorDecimal(), 2, filtroConSigno(filtro) ? -1 : 0, SeparadorDecimal());
    switch (r.accion) {
    case ResultadoTecla::Accion::Pasar:
        return false;
    case ResultadoTecla::Accion::Rechazar:
        AvisarTeclaRechazada(control, r.motivo);
        return true;
    case ResultadoTecla::Accion::Aceptar:
        le->insert(QString(r.caracter));
        return true;
    case ResultadoTecla::Accion::Reemplazar:
        le->setText(r.texto);
        le->setCursorPosition(r.selInicio);
        if (r.selLargo > 0)
            le->setSelection(r.selInicio, r.selLargo);
        return true;
    }
    return false;
}

bool TFFormBase::tratarSigno(FiltroTeclas filtro, QWidget *control)
{
    if (auto *numero = qobject_cast<QAbstractSpinBox *>(control)) {
        auto *entero = qobject_cast<QSpinBox *>(control);
        auto *real = qobject_cast<QDoubleSpinBox *>(control);
        if (numero->isReadOnly() || !((entero && entero->minimum() >= 0) || (real && real->minimum() >= 0)))
            return false;
        AvisarNegativoNoAdmitido();
        return true;
    }
    if (!filtroDecimal(filtro) && !filtroConSigno(filtro))
        return false;
    QLineEdit *le = editDe(control);
    if (!le || le->isReadOnly())
        return false;
    QString resto;
    int inicio = 0;
    sinSeleccion(le->text(), le->cursorPosition(), le->hasSelectedText() ? le->selectionStart() : -1,
                 int(le->selectedText().size()), resto, inicio);
    switch (ReglaDelSigno(resto, inicio, filtroConSigno(filtro))) {
    case ReglaSigno::NoAdmitido:
        AvisarNegativoNoAdmitido();
        return true;
    case ReglaSigno::YaNegativo:
        return true;
    case ReglaSigno::AlFrente:
        if (le->hasSelectedText())
            le->del();
        le->setCursorPosition(0);
        le->insert(QStringLiteral("-"));
        le->setCursorPosition(inicio + 1);
        return true;
    case ReglaSigno::Insertar:
        return false;
    }
    return false;
}

void TFFormBase::EnterComoTab(QWidget *sender, QChar &key)
{
    aplicarFiltro(FiltroTeclas::EnterComoTab, sender, key);
}

void TFFormBase::EnterComoTabNum(QWidget *sender, QChar &key)
{
    aplicarFiltro(FiltroTeclas::EnterComoTabNum, sender, key);
}

void TFFormBase::EnterComoTabNumNeg(QWidget *sender, QChar &key)
{
    aplicarFiltro(FiltroTeclas::EnterComoTabNumNeg, sender, key);
}

void TFFormBase::EnterComoTabDec(QWidget *sender, QChar &key)
{
    aplicarFiltro(FiltroTeclas::EnterComoTabDec, sender, key);
}

void TFFormBase::EnterComoTabDecNeg(QWidget *sender, QChar &key)
{
    aplicarFiltro(FiltroTeclas::EnterComoTabDecNeg, sender, key);
}

void TFFormBase::AsignarFiltroTeclas(QWidget *control, FiltroTeclas filtro)
{
    if (!control)
        return;
    control->setProperty(PropiedadFiltro, static_cast<int>(filtro));
    if (filtro == FiltroTeclas::Ninguno)
        control->removeEventFilter(this);
    else
        control->installEventFilter(this);
}

FiltroTeclas TFFormBase::FiltroDe(const QWidget *control)
{
    if (!control)
        return FiltroTeclas::Ninguno;
    const QVariant v = control->property(PropiedadFiltro);
    return v.isValid() ? static_cast<FiltroTeclas>(v.toInt()) : FiltroTeclas::Ninguno;
}

bool TFFormBase::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto *control = static_cast<QWidget *>(objeto);
        const FiltroTeclas filtro = FiltroDe(control);
        auto *ke = static_cast<QKeyEvent *>(e);
        const QChar original = caracterDeTecla(ke);
        const bool imprimible = !original.isNull() && original.unicode() >= 0x20;
        // A field the user may not change takes no character, and says
        // nothing of the ones it could take: the control ignores them.
        if (imprimible && !admiteEscritura(control))
            return QDialog::eventFilter(objeto, e);
        if (original == QLatin1Char('-') && tratarSigno(filtro, control))
            return true;
        // The numeric edits judge the characters typed into them by their
        // own rules (their number of decimals, their minimum).
        if (imprimible && qobject_cast<TEdicionNumerica *>(control))
            return QDialog::eventFilter(objeto, e);
        if (imprimible && (original == QLatin1Char('.') || original == QLatin1Char(','))
            && tratarSeparador(filtro, control))
            return true;
        if (imprimible && !original.isDigit() && original != QLatin1Char('-') && rechazaLetras(control)) {
            AvisarTeclaRechazada(control, MotivosDeTecla::SoloNumeros);
            return true;
        }
        if (filtro != FiltroTeclas::Ninguno && !original.isNull()) {
            QChar key = original;
            switch (filtro) {
            case FiltroTeclas::EnterComoTab: EnterComoTab(control, key); break;
            case FiltroTeclas::EnterComoTabNum: EnterComoTabNum(control, key); break;
            case FiltroTeclas::EnterComoTabNumNeg: EnterComoTabNumNeg(control, key); break;
            case FiltroTeclas::EnterComoTabDec: EnterComoTabDec(control, key); break;
            case FiltroTeclas::EnterComoTabDecNeg: EnterComoTabDecNeg(control, key); break;
            case FiltroTeclas::Ninguno: break;
            }
            if (key.isNull())
                return true;
            if (key != original) {
                // The filter changed the character (a decimal point typed as
                // "." or ","): type the new one instead.
                const int codigo = key == QLatin1Char(',') ? Qt::Key_Comma
                                   : key == QLatin1Char('.') ? Qt::Key_Period
                                                             : Qt::Key_unknown;
                QKeyEvent otra(QEvent::KeyPress, codigo, ke->modifiers(), QString(key));
                QCoreApplication::sendEvent(control, &otra);
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, e);
}

// ---------------------------------------------------------------------------
// Mouse wheel

bool TFFormBase::ApplicationEvents1Message(QWheelEvent *evento)
{
    const int delta = evento->angleDelta().y();
    if (delta == 0)
        return false;
    if (QApplication::activePopupWidget())
        return false;
    QWidget *foco = QApplication::focusWidget();
    if (!foco || !dentroDeFormBase(foco))
        return false;
    // One arrow per notch (120); finer wheels add up until a notch is reached.
    if ((g_ruedaAcumulada > 0) != (delta > 0))
        g_ruedaAcumulada = 0;
    g_ruedaAcumulada += delta;
    const int pasos = g_ruedaAcumulada / 120;
    g_ruedaAcumulada %= 120;
    const int tecla = pasos > 0 ? Qt::Key_Up : Qt::Key_Down;
    QPointer<QWidget> destino(foco);
    for (int i = 0; i < qAbs(pasos) && destino; ++i) {
        QKeyEvent presion(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(destino, &presion);
        if (!destino)
            break;
        QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(destino, &suelta);
    }
    return true;
}

namespace {
QPointer<QWidget> g_menuPrincipal;
}

void SetFormMenuPrincipal(QWidget *menu)
{
    g_menuPrincipal = menu;
}

QWidget *GetFormMenuPrincipal()
{
    return g_menuPrincipal.data();
}
