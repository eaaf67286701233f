/*
 * Builds and runs the editing panel of one agenda event: date and hour, state, user, four person
 * slots, one property and free text. A person or the property is held twice, as the code in its
 * edit and as the id last resolved for it; finding a record sets both, while typing changes only
 * the edit. Leaving an edit, its search button or a function key resolves a code. CargarEvento
 * fills the panel from a DatosEvento, Datos reads it back and Validar reports codes that don't
 * match their resolved record. Preparar has to run before CargarEvento, which selects state and
 * user by looking them up in the combos it fills.
 */
#include "agenda/windows/PanelEvento.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/EdicionHora.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/FormBaseBuscar.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Shown as name and telephones of a slot without a person; the constructor and mostrarPersona
// share it, so an emptied slot looks like a new one.
QString puntosPanelEvento()
{
    return QStringLiteral("...........................");
}
} // namespace

// The state and user combos stay empty here; Preparar fills them, because the user list needs the
// working connection and the caller decides how many states are offered.
TPanelEvento::TPanelEvento(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PDetallesEvento"));
    auto *principal = new QVBoxLayout(this);

    auto *cabecera = new QGridLayout;
    DTPFecha = new TEdicionFecha(this);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setDate(Reloj::Hoy());
    CBTodoElDia = new QCheckBox(QStringLiteral("Todo el día"), this);
    CBTodoElDia->setObjectName(QStringLiteral("CBTodoElDia"));
    LHora = new QLabel(QStringLiteral("Hora:"), this);
    MEHora = new TEdicionHora(this);
    MEHora->setObjectName(QStringLiteral("MEHora"));
    MEHora->setMaximumWidth(70);
    EDescripcion = new QLineEdit(this);
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    // The edit cuts loaded text as well as typed text at 100 characters, so Datos can't return a
    // longer description.
    EDescripcion->setMaxLength(100);
    CBEstado = new QComboBox(this);
    CBEstado->setObjectName(QStringLiteral("CBEstado"));
    CBUsuario = new QComboBox(this);
    CBUsuario->setObjectName(QStringLiteral("CBUsuario"));
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 0);
    cabecera->addWidget(DTPFecha, 0, 1);
    cabecera->addWidget(CBTodoElDia, 0, 2);
    cabecera->addWidget(LHora, 0, 3);
    cabecera->addWidget(MEHora, 0, 4);
    cabecera->addWidget(new QLabel(QStringLiteral("Estado:"), this), 0, 5);
    cabecera->addWidget(CBEstado, 0, 6);
    cabecera->addWidget(new QLabel(QStringLiteral("Evento:"), this), 1, 0);
    cabecera->addWidget(EDescripcion, 1, 1, 1, 4);
    cabecera->addWidget(new QLabel(QStringLiteral("Usuario:"), this), 1, 5);
    cabecera->addWidget(CBUsuario, 1, 6);
    principal->addLayout(cabecera);

    auto *personas = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto *grupo = new QGroupBox(QStringLiteral("Persona %1").arg(i + 1), this);
        grupo->setObjectName(QStringLiteral("GBPersona%1").arg(i + 1));
        auto *l = new QGridLayout(grupo);
        MEPersona[size_t(i)] = new QLineEdit(grupo);
        // The first edit has no number in its object name; the others follow as MEPersona2 to
        // MEPersona4, so i = 1 gives MEPersona2.
        MEPersona[size_t(i)]->setObjectName(i == 0 ? QStringLiteral("MEPersona") : QStringLiteral("MEPersona%1").arg(i + 1));
        // Nine digits at most keep a typed code within int (999999999 is below 2147483647), so the
        // toInt calls can't overflow on it. Empty text has to match as well: QLineEdit emits
        // editingFinished only for acceptable input, and MEPersonaExit clears the slot from that
        // signal.
        MEPersona[size_t(i)]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,9}$")),
                                                                   MEPersona[size_t(i)]));
        MEPersona[size_t(i)]->setMaximumWidth(90);
        BBuscarPersona[size_t(i)] = new QToolButton(grupo);
        BBuscarPersona[size_t(i)]->setText(QStringLiteral("…"));
        BBuscarPersona[size_t(i)]->setToolTip(QStringLiteral("Buscar persona (F%1)").arg(i + 5));
        LNombre[size_t(i)] = new QLabel(puntosPanelEvento(), grupo);
        LTelefonos[size_t(i)] = new QLabel(puntosPanelEvento(), grupo);
        l->addWidget(new QLabel(QStringLiteral("Código:"), grupo), 0, 0);
        l->addWidget(MEPersona[size_t(i)], 0, 1);
        l->addWidget(BBuscarPersona[size_t(i)], 0, 2);
        l->addWidget(new QLabel(QStringLiteral("Nombre:"), grupo), 1, 0);
        l->addWidget(LNombre[size_t(i)], 1, 1, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("Teléfonos:"), grupo), 2, 0);
        l->addWidget(LTelefonos[size_t(i)], 2, 1, 1, 3);
        l->setColumnStretch(3, 1);
        // Two slots per row: i = 2 goes to row 1, column 0.
        personas->addWidget(grupo, i / 2, i % 2);
        auto *buscar = new QAction(this);
        // The function key codes are consecutive, so slots 0 to 3 get F5 to F8, matching the i + 5
        // of the tooltip. The context limits the key to when the focus is inside the panel, and
        // the action has to be added to the panel for its shortcut to work at all.
        buscar->setShortcut(QKeySequence(Qt::Key_F5 + i));
        buscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(buscar);
        // The index is captured by value, so each slot's handlers keep their own number after the
        // loop has moved on.
        connect(buscar, &QAction::triggered, this, [this, i] { ABuscarPersonaExecute(i); });
        connect(BBuscarPersona[size_t(i)], &QToolButton::clicked, this, [this, i] { ABuscarPersonaExecute(i); });
        connect(MEPersona[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { MEPersonaExit(i); });
    }
    principal->addLayout(personas);

    auto *grupoInm = new QGroupBox(QStringLiteral("Inmueble relacionado"), this);
    auto *li = new QHBoxLayout(grupoInm);
    ECodigoInm = new QLineEdit(grupoInm);
    ECodigoInm->setObjectName(QStringLiteral("ECodigoInm"));
    ECodigoInm->setMaximumWidth(110);
    BBuscarInmueble = new QToolButton(grupoInm);
    BBuscarInmueble->setText(QStringLiteral("…"));
    BBuscarInmueble->setToolTip(QStringLiteral("Buscar inmueble (F4)"));
    LInmueble = new QLabel(grupoInm);
    LInmueble->setObjectName(QStringLiteral("LInmueble"));
    BVerInmueble = new QToolButton(grupoInm);
    BVerInmueble->setText(QStringLiteral("ver detalles"));
    li->addWidget(new QLabel(QStringLiteral("Código:"), grupoInm));
    li->addWidget(ECodigoInm);
    li->addWidget(BBuscarInmueble);
    li->addWidget(LInmueble, 1);
    li->addWidget(BVerInmueble);
    principal->addWidget(grupoInm);

    principal->addWidget(new QLabel(QStringLiteral("Detalles:"), this));
    MDetalles = new QPlainTextEdit(this);
    MDetalles->setObjectName(QStringLiteral("MDetalles"));
    principal->addWidget(MDetalles, 1);

    auto *buscarInm = new QAction(this);
    buscarInm->setShortcut(QKeySequence(Qt::Key_F4));
    buscarInm->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(buscarInm);
    connect(buscarInm, &QAction::triggered, this, &TPanelEvento::ABuscarInmuebleExecute);
    connect(BBuscarInmueble, &QToolButton::clicked, this, &TPanelEvento::ABuscarInmuebleExecute);
    connect(BVerInmueble, &QToolButton::clicked, this, &TPanelEvento::AVerInmuebleExecute);
    // textEdited comes only from the user's typing, so the setText here doesn't call this handler
    // again. setText also moves the cursor to the end, so the position is saved and put back;
    // otherwise typing in the middle of a code would jump to its end.
    connect(ECodigoInm, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = ECodigoInm->cursorPosition();
        ECodigoInm->setText(t.toUpper());
        ECodigoInm->setCursorPosition(cursor);
    });
    connect(ECodigoInm, &QLineEdit::editingFinished, this, &TPanelEvento::ECodigoInmExit);
    connect(CBTodoElDia, &QCheckBox::toggled, this, &TPanelEvento::CBTodoElDiaClick);
    SetHora(HoraActual());
}

// The panel's own queries take their connection from here. m_conexion may be null, which is why
// the property searches test it before handing it to their window.
Conexion &TPanelEvento::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Both combos keep the id as item data and the text only for display; CargarEvento, SetAsignado
// and Datos work on that data. The current user is selected at the end, and if the list doesn't
// include them the combo stays on its first entry.
void TPanelEvento::Preparar(bool conDerivada)
{
    CBEstado->clear();
    // States run from 1 to 3, and conDerivada adds number 4.
    for (int estado = 1; estado <= (conDerivada ? 4 : 3); ++estado)
        CBEstado->addItem(QLatin1Char(' ') + TextoEstadoEvento(estado) + QLatin1Char(' '), estado);
    CBEstado->setCurrentIndex(0);
    CBUsuario->clear();
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    for (const auto &[id, nombre] : UsuariosDeEmpresa(ConexionDatos(), ctx))
        CBUsuario->addItem(nombre, id);
    SetAsignado(ctx.usuario.idUsuario);
}

// An invalid date is ignored and the edit keeps the one it had.
void TPanelEvento::SetFecha(const QDate &fecha)
{
    if (fecha.isValid())
        DTPFecha->setDate(fecha);
}

void TPanelEvento::SetHora(const QString &hora)
{
    MEHora->setText(hora);
}

// toggled fires only when the check really changes, so the visibility of the hour is also set by
// hand; the result is then right even when the value is the same as before.
void TPanelEvento::SetTodoElDia(bool todoElDia)
{
    CBTodoElDia->setChecked(todoElDia);
    CBTodoElDiaClick();
}

void TPanelEvento::SetAsignado(int idUsuario)
{
    const int i = CBUsuario->findData(idUsuario);
    if (i >= 0)
        CBUsuario->setCurrentIndex(i);
}

// The lock isn't stored, and SetSoloLectura sets the same combo. Call this after it: a later
// SetSoloLectura(false) would enable the user again.
void TPanelEvento::BloquearAsignado(bool bloquear)
{
    CBUsuario->setEnabled(!bloquear && !m_soloLectura);
}

// Hiding the search buttons doesn't stop their function keys, nor does a read-only edit stop being
// left, so the search and exit handlers test m_soloLectura themselves. The button that shows the
// property's details stays usable.
void TPanelEvento::SetSoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    DTPFecha->setEnabled(!soloLectura);
    MEHora->setEnabled(!soloLectura);
    CBTodoElDia->setEnabled(!soloLectura);
    EDescripcion->setReadOnly(soloLectura);
    ECodigoInm->setReadOnly(soloLectura);
    BBuscarInmueble->setVisible(!soloLectura);
    CBEstado->setEnabled(!soloLectura);
    CBUsuario->setEnabled(!soloLectura);
    MDetalles->setReadOnly(soloLectura);
    for (int i = 0; i < 4; ++i) {
        MEPersona[size_t(i)]->setReadOnly(soloLectura);
        BBuscarPersona[size_t(i)]->setVisible(!soloLectura);
    }
}

// The hour is only hidden, not erased, so clearing the check brings back the same hour; Datos
// leaves it out while the check is set.
void TPanelEvento::CBTodoElDiaClick()
{
    LHora->setVisible(!CBTodoElDia->isChecked());
    MEHora->setVisible(!CBTodoElDia->isChecked());
}

// Event and rental ids have no widget: they are kept in members just to come back unchanged from
// Datos. A person id that isn't found leaves its slot empty, without a message or a search window.
void TPanelEvento::CargarEvento(const DatosEvento &e)
{
    m_idEvento = e.idEvento;
    m_idAlquiler = e.idAlquiler;
    SetFecha(e.fecha);
    SetTodoElDia(e.todoElDia);
    if (!e.todoElDia)
        SetHora(e.hora);
    EDescripcion->setText(e.descripcion);
    for (int i = 0; i < 4; ++i)
        SetPersona(i, e.personas[size_t(i)]);
    // Cleared before the load, so an event without a property, or one whose load fails, doesn't
    // show the property of the event loaded before it.
    limpiarInmueble();
    if (e.idInmueble > 0) {
        try {
            TInmueble inmueble(m_conexion, EmpresaDeTrabajo());
            inmueble.Cargar(e.idInmueble);
            tomarInmueble(inmueble.idInmueble, inmueble.Codigo, inmueble.GetDireccionCompleta());
        } catch (const ErrorVardelia &) {
            // A property that is no longer the agency's: shown as none.
        }
    }
    // The selection changes only if the combo offers the state; number 4 is found only after
    // Preparar(true).
    const int estado = CBEstado->findData(e.idEstado);
    if (estado >= 0)
        CBEstado->setCurrentIndex(estado);
    SetAsignado(e.idUsuario);
    MDetalles->setPlainText(e.detalle);
}

// Only reads the widgets and resolves nothing, so a code typed but not yet left keeps the id
// resolved earlier. Validar finds such a difference and should be consulted before the result is
// used.
DatosEvento TPanelEvento::Datos() const
{
    DatosEvento e;
    e.idEvento = m_idEvento;
    e.idAlquiler = m_idAlquiler;
    e.fecha = DTPFecha->date();
    e.todoElDia = CBTodoElDia->isChecked();
    e.hora = e.todoElDia ? QString() : MEHora->text().trimmed();
    e.descripcion = EDescripcion->text().trimmed();
    // A blank edit counts as no person even while the member still holds an id. With 120 resolved
    // and the edit changed to 125, this gives 120, not the typed number.
    for (int i = 0; i < 4; ++i)
        e.personas[size_t(i)] = MEPersona[size_t(i)]->text().trimmed().isEmpty() ? 0 : m_personas[size_t(i)];
    e.idInmueble = HayInmueble() ? m_idInmueble : 0;
    e.idEstado = CBEstado->currentData().toInt();
    e.idUsuario = CBUsuario->currentData().toInt();
    e.detalle = MDetalles->toPlainText();
    return e;
}

// Judged by the text and not by the id, so an unresolved code counts as a property and Validar can
// reject it.
bool TPanelEvento::HayInmueble() const
{
    return !ECodigoInm->text().trimmed().isEmpty();
}

// Adds to ValidarEvento's messages the checks that need the widgets, since a DatosEvento carries
// ids but not the codes typed. An empty list means there was nothing to report.
QStringList TPanelEvento::Validar() const
{
    QStringList r = ValidarEvento(Datos());
    if (HayInmueble()
        && (m_idInmueble <= 0 || ECodigoInm->text().trimmed().compare(m_codigoInmueble, Qt::CaseInsensitive) != 0))
        r << QStringLiteral("- El código de inmueble indicado no corresponde a ningún inmueble.");
    // Compared as numbers, so "007" matches person 7. With 120 resolved and 125 typed in the first
    // slot, the message names person 1.
    for (int i = 0; i < 4; ++i)
        if (!MEPersona[size_t(i)]->text().trimmed().isEmpty()
            && m_personas[size_t(i)] != MEPersona[size_t(i)]->text().trimmed().toInt())
            r << QStringLiteral("- El código de la persona %1 no corresponde a ninguna persona.").arg(i + 1);
    if (CBUsuario->currentIndex() < 0)
        r << QStringLiteral("- Falta indicar el usuario del evento.");
    return r;
}

// ----------------------------------------------------------------- persons

void TPanelEvento::LimpiarPersona(int i)
{
    mostrarPersona(i, 0, QString(), QString());
}

// The one place that writes m_personas, together with the edit and labels, which keeps the four in
// step. With an id of 0 or less the texts passed are ignored and the slot goes blank. setText
// doesn't emit editingFinished, so no new search starts from here.
void TPanelEvento::mostrarPersona(int i, int idPersona, const QString &nombre, const QString &telefonos)
{
    m_personas[size_t(i)] = idPersona;
    MEPersona[size_t(i)]->setText(idPersona > 0 ? QString::number(idPersona) : QString());
    LNombre[size_t(i)]->setText(idPersona > 0 ? nombre : puntosPanelEvento());
    LTelefonos[size_t(i)]->setText(idPersona > 0 ? telefonos : puntosPanelEvento());
}

// The company condition makes a code of another company count as not found. On false the slot is
// left untouched and the caller decides: SetPersona clears it, MEPersonaExit offers the search
// window.
bool TPanelEvento::buscarPersonaPorId(int i, int idPersona)
{
    QSqlQuery q = ConexionDatos().Ejecutar(
        QStringLiteral("SELECT Nombre, Telefonos FROM Personas WHERE idPersona = :p AND idEmpresa = :e"),
        {{"p", idPersona}, {"e", UsuarioActual.idEmpresa}});
    if (!q.next())
        return false;
    mostrarPersona(i, idPersona, LeerTexto(q.value(0)).trimmed(), LeerTexto(q.value(1)).trimmed());
    return true;
}

void TPanelEvento::SetPersona(int i, int idPersona)
{
    if (idPersona <= 0) {
        LimpiarPersona(i);
        return;
    }
    if (!buscarPersonaPorId(i, idPersona))
        LimpiarPersona(i);
}

// Cancelling keeps the person the slot already had, unlike in MEPersonaExit, where the typed code
// has no person behind it and is cleared.
void TPanelEvento::ABuscarPersonaExecute(int i)
{
    if (m_soloLectura)
        return;
    const std::optional<TPersona> p = ElegirPersona(this, QStringLiteral("Buscar Persona"), m_conexion);
    if (p && p->idPersona > 0)
        mostrarPersona(i, p->idPersona, p->Nombre.trimmed(), p->Telefonos.trimmed());
}

void TPanelEvento::MEPersonaExit(int i)
{
    // The modal search takes the focus from the edit, which can emit editingFinished again;
    // m_buscando stops that from opening a second search. Persons and property share the flag.
    if (m_soloLectura || m_buscando)
        return;
    const QString codigo = MEPersona[size_t(i)]->text().trimmed();
    if (codigo.isEmpty()) {
        LimpiarPersona(i);
        return;
    }
    const int id = codigo.toInt();
    // Leaving the edit without a change needs no query and keeps the labels.
    if (id == m_personas[size_t(i)] && id > 0)
        return;
    // A failed lookup is reported and then handled like an unknown code: control goes on to the
    // search window below.
    try {
        if (id > 0 && buscarPersonaPorId(i, id))
            return;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("buscar la persona"), e);
    }
    m_buscando = true;
    // Used as a scope guard: a shared_ptr built with a deleter runs it even for a null pointer,
    // which a unique_ptr would not. The flag is thus reset on each way out, exceptions included;
    // if it stayed set, leaving an edit would no longer resolve anything.
    const std::shared_ptr<void> fin(nullptr, [this](void *) { m_buscando = false; });
    const std::optional<TPersona> p = ElegirPersona(this, QStringLiteral("Buscar Persona"), m_conexion);
    if (p && p->idPersona > 0)
        mostrarPersona(i, p->idPersona, p->Nombre.trimmed(), p->Telefonos.trimmed());
    else
        LimpiarPersona(i);
}

// ---------------------------------------------------------------- property

void TPanelEvento::limpiarInmueble()
{
    m_idInmueble = 0;
    m_codigoInmueble.clear();
    ECodigoInm->clear();
    LInmueble->clear();
}

// Id, code and edit are set together. The trimmed code is kept so that ECodigoInmExit and Validar
// can tell whether the edit still names this property.
void TPanelEvento::tomarInmueble(int idInmueble, const QString &codigo, const QString &texto)
{
    m_idInmueble = idInmueble;
    m_codigoInmueble = codigo.trimmed();
    ECodigoInm->setText(m_codigoInmueble);
    LInmueble->setText(texto);
}

// setText doesn't emit editingFinished, so the exit handler is called by hand to resolve the code.
// It can therefore open the modal search window when the code isn't found.
void TPanelEvento::SetCodigoInmueble(const QString &codigo)
{
    ECodigoInm->setText(codigo.trimmed().toUpper());
    ECodigoInmExit();
}

void TPanelEvento::ABuscarInmuebleExecute()
{
    if (m_soloLectura)
        return;
    // The window is created by its registered name and reached through its interface, so the panel
    // doesn't depend on its class. If creation gives null, both casts below give null too and the
    // user is told the function isn't available.
    std::unique_ptr<QWidget> ventana(RegistroVentanas::Crear(QString::fromLatin1(Ventanas::TFBuscarInmueble), this));
    if (auto *base = qobject_cast<TFFormBaseBuscar *>(ventana.get()); base && m_conexion)
        base->SetConexion(m_conexion);
    auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
    auto *dialogo = qobject_cast<QDialog *>(ventana.get());
    if (!buscar || !dialogo) {
        AvisarFuncionNoDisponible();
        return;
    }
    buscar->AplicarFiltroPorDefecto();
    // Cancelling keeps the property already chosen.
    if (Modal::Ejecutar(*dialogo) != QDialog::Accepted)
        return;
    const TInmueble &elegido = buscar->InmuebleElegido();
    tomarInmueble(elegido.idInmueble, elegido.Codigo, elegido.GetDireccionCompleta());
}

// Resolves the typed code through the search window's own lookup and shows that window only when
// the lookup finds nothing. It ends with either a property taken whole or the fields emptied.
void TPanelEvento::ECodigoInmExit()
{
    if (m_soloLectura || m_buscando)
        return;
    const QString codigo = ECodigoInm->text().trimmed().toUpper();
    if (codigo.isEmpty()) {
        limpiarInmueble();
        return;
    }
    // The stored code keeps its own case while the typed one is in capitals, so case is ignored:
    // "Ab12" stored and "AB12" in the edit are the same property and need no search.
    if (m_idInmueble > 0 && codigo.compare(m_codigoInmueble, Qt::CaseInsensitive) == 0)
        return;
    m_buscando = true;
    const std::shared_ptr<void> fin(nullptr, [this](void *) { m_buscando = false; });
    bool hallado = false;
    // Copied out of the try block because the window, and with it possibly the chosen property, is
    // destroyed when that block ends.
    int id = 0;
    QString codigoHallado, texto;
    try {
        std::unique_ptr<QWidget> ventana(
            RegistroVentanas::Crear(QString::fromLatin1(Ventanas::TFBuscarInmueble), this));
        if (auto *base = qobject_cast<TFFormBaseBuscar *>(ventana.get()); base && m_conexion)
            base->SetConexion(m_conexion);
        auto *buscar = dynamic_cast<ITFBuscarInmueble *>(ventana.get());
        if (buscar) {
            buscar->AplicarFiltroPorDefecto();
            // A new event names an available property; a stored one keeps any.
            hallado = buscar->BuscarPorCodigo(codigo, m_nuevo ? 1 : -1, m_nuevo ? QStringLiteral("A")
                                                                                : QStringLiteral("M"));
            if (!hallado) {
                auto *dialogo = qobject_cast<QDialog *>(ventana.get());
                hallado = dialogo && Modal::Ejecutar(*dialogo) == QDialog::Accepted;
            }
            if (hallado) {
                const TInmueble &elegido = buscar->InmuebleElegido();
                id = elegido.idInmueble;
                codigoHallado = elegido.Codigo;
                texto = elegido.GetDireccionCompleta();
            }
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("buscar el inmueble"), e);
        hallado = false;
    }
    // A cancelled search leaves no code behind: the event never names a
    // property the user did not choose.
    if (hallado && id > 0)
        tomarInmueble(id, codigoHallado, texto);
    else
        limpiarInmueble();
}

// Opens only for a resolved id, and also in read-only mode, as it changes nothing in the panel.
// The editor has to be given its mode and property before the dialog is run.
void TPanelEvento::AVerInmuebleExecute()
{
    if (!HayInmueble() || m_idInmueble <= 0)
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFInmuebleABM), this));
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("D"), m_idInmueble);
    Modal::Ejecutar(*ventana);
}
