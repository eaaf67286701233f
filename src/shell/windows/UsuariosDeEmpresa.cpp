/*
 * Lists the users of the current agency with their profile, last login and state, and lets an
 * administrator add, deactivate or reactivate them and change their profile. AProcesarExecute
 * binds the agency and runs the query, and the current row then decides through HabilitarAcciones
 * which actions are enabled. After a change the list is read again and the user concerned is
 * selected. TFUsuarioNuevo and TFCambiarPerfilUsuario collect their data and write it through
 * UsuariosEmpresa themselves; the list runs them as modal dialogs and reloads if they were
 * accepted. LlenarPerfiles fills the profile combo of both.
 */
#include "shell/windows/UsuariosDeEmpresa.h"

#include "shell/windows/MensajesDeVardelia.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/DisposicionEnRenglones.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Errores.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/SendMail.h"
#include "shell/interface/RegistroShell.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/AccesoAlSistema.h"
#include "shell/engine/Cuentas.h"
#include "shell/engine/UsuariosEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <memory>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The temporary password made by the program, to be handed to the user
// (nothing when the password was typed).
QString textoClaveTemporal(const QString &clave)
{
    // An empty result lets the callers append this to their message without a check; otherwise the
    // text brings its own blank line in front.
    if (clave.isEmpty())
        return QString();
    return "\n\nContraseña temporal: " + clave
           + "\n\nEntréguesela al usuario: deberá cambiarla la primera vez que ingrese.";
}

// Told after a user is given a profile that shows nothing of the agency yet.
QString avisoPerfilSinMenu(Conexion &c, int idGrupo, const QString &perfil)
{
    // The result is empty or starts with a blank line, so it can be appended to a message. The
    // profile dialog also uses an empty result to decide that there is nothing to show.
    try {
        if (UsuariosEmpresa::PerfilSinEntradasDeMenu(c, ContextoDeTrabajo::Actual().idEmpresa, idGrupo,
                                                     NombreModuloPrograma()))
            return "\n\n" + UsuariosEmpresa::TextoPerfilSinEntradasDeMenu(perfil);
    } catch (const ErrorVardelia &) {
        // The user was saved; only the hint could not be read.
    }
    return QString();
}

}

namespace Cuentas {

// Puts the last login into one line as day, time and machine. A user without logins has nulls from
// the left join and gets an empty text, as does a date that cannot be read; a missing time or
// machine leaves its place between the dashes empty.
QString TextoUltimoAcceso(const QVariant &fecha, const QVariant &hora, const QVariant &mac)
{
    if (fecha.isNull() || !fecha.isValid())
        return QString();
    QDate dia;
    // The date can arrive as a date, a date with time or plain text, so the stored type decides
    // how it is read.
    if (fecha.metaType() == QMetaType::fromType<QDate>())
        dia = fecha.toDate();
    else if (fecha.metaType() == QMetaType::fromType<QDateTime>())
        dia = fecha.toDateTime().date();
    else {
        // The first ten characters are the yyyy-MM-dd part; a time after them would make the ISO
        // date parse fail.
        const QString texto = fecha.toString().trimmed();
        dia = QDate::fromString(texto.left(10), Qt::ISODate);
    }
    if (!dia.isValid())
        return QString();
    return dia.toString("dd/MM/yyyy") + " - " + hora.toString().trimmed() + " - " + mac.toString().trimmed();
}

// The marked line is a placeholder for the user to overwrite in the mail window that
// ASolicitarCambiosExecute opens.
QStringList CuerpoSolicitudCambios(const QString &empresa, const QString &email)
{
    return {"Contacto con Vardelia desde el Sistema,",
            QString(),
            "Empresa: " + empresa,
            "Email: " + email,
            QString(),
            "<< INDIQUE AQUÍ SU NECESIDAD >>",
            QString(),
            QString()};
}

// Empty when the installation does not define the page.
QString PaginaPerfiles()
{
    return LeerIniInstalacion("Instalacion", "PerfilesVardelia", QString()).trimmed();
}
}

// Builds the list's query, columns, information bar and actions. The query is wrapped in an outer
// select so that the search filter can name columns made inside it, such as estadousuario, which a
// where beside their definition could not. The left joins keep users without a profile or a login
// in the list.
TFUsuariosDeEmpresa::TFUsuariosDeEmpresa(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName("FUsuariosDeEmpresa");
    setWindowTitle("Listado de usuarios del sistema");
    Panel3->setText("Listado de usuarios del sistema");
    SetNombreListado("Listado de usuarios del sistema");

    // The last login of each user (largest idLogin) comes with the row; its
    // text is put together here.
    qInforme->SetSQL("select * from ("
                     " select U.idUsuario, U.Nombre, U.Alias, U.idGrupo, G.Grupo as grupo, U.estado,"
                     " case when U.estado = 'B' then 'Desactivado' else 'Activo' end as estadousuario,"
                     " L.fecha as fechaAcceso, L.hora as horaAcceso, L.mac as macAcceso"
                     " from Usuarios U"
                     " left join Grupos G on (G.idGrupo = U.idGrupo)"
                     " left join LoginInfo L on (L.idLogin = (select max(L2.idLogin) from LoginInfo L2"
                     "   where L2.idUsuario = U.idUsuario and L2.idEmpresa = U.idEmpresa))"
                     " where U.idEmpresa = :idEmpresa) X"
                     " where __FILTRO_DE_BUSQUEDA__"
                     " order by Nombre");
    SetCampoClave(QStringLiteral("idUsuario"));
    // This column exists in the dataset but not in the SQL, so the search filter cannot name it;
    // AConfigurarInformeExecute leaves it out of the search fields.
    qInforme->AgregarCampoCalculado("ultimoAcceso", [](const Dataset &q) {
        return QVariant(Cuentas::TextoUltimoAcceso(q.Valor("fechaAcceso"), q.Valor("horaAcceso"),
                                                   q.Valor("macAcceso")));
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Nombre", "Nombre", true, 220, FormatoColumna::Texto},
        {"Alias", "Usuario", true, 220, FormatoColumna::Texto},
        {"grupo", "Perfil asociado", true, 160, FormatoColumna::Texto},
        {"ultimoAcceso", "Ultimo acceso", true, 260, FormatoColumna::Texto},
        {"estadousuario", "Estado", true, 100, FormatoColumna::Texto},
    });
    // Removed users in red, the rest in black, on the skin's grid colour.
    DBSGInforme->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        estilo.fondo = ColoresSkin.DBGRID_FONDO;
        // Reads the state of the row being painted, which is usually not the current one, and
        // takes the stored code instead of the text shown in the Estado column.
        const QString estado = qInforme->Valor(indice.row(), "estado").toString().trimmed();
        estilo.texto = estado == QLatin1String("B") ? QColor(Qt::red) : QColor(Qt::black);
    });

    // No date range, no totals and no print in this list.
    GBFiltroFechas->hide();
    PTotales->hide();
    AImprimir->setVisible(false);

    // The information line with the request for changes and the profiles
    // page: the sentence with its link, then the profiles' link, which goes
    // on in a line of its own when the window is narrow.
    auto *barra = new QWidget(AreaCliente());
    barra->setObjectName("PInfo");
    auto *renglones = new DisposicionEnRenglones(barra);
    renglones->setContentsMargins(8, 4, 8, 4);
    auto *frase = new QWidget(barra);
    frase->setObjectName("PFraseSolicitud");
    auto *fila = new QHBoxLayout(frase);
    fila->setContentsMargins(0, 0, 0, 0);
    renglones->addWidget(frase);
    LInfo = new QLabel("Si necesita realizar cambios en sus cuentas de usuario, por favor comuníquese con "
                       "Vardelia desde aquí: ",
                       frase);
    LInfo->setObjectName("LInfo");
    fila->addWidget(LInfo);
    ASolicitarCambios = new QAction("Solicitar cambios", this);
    ASolicitarCambios->setObjectName("ASolicitarCambios");
    APerfiles = new QAction("¿Qué perfiles tengo disponibles?", this);
    APerfiles->setObjectName("APerfiles");
    for (QAction *a : {ASolicitarCambios, APerfiles}) {
        auto *b = new QToolButton(barra);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        if (a == ASolicitarCambios)
            fila->addWidget(b);
        else
            renglones->addWidget(b);
    }
    // Position 0 places the bar above what the base window has already laid out.
    if (auto *v = qobject_cast<QVBoxLayout *>(AreaCliente()->layout()))
        v->insertWidget(0, barra);
    connect(ASolicitarCambios, &QAction::triggered, this, &TFUsuariosDeEmpresa::ASolicitarCambiosExecute);
    connect(APerfiles, &QAction::triggered, this, &TFUsuariosDeEmpresa::APerfilesExecute);

    // The administrators' changes, on the bar and the grid's menu.
    const QList<std::tuple<QAction **, const char *, const char *, void (TFUsuariosDeEmpresa::*)()>> acciones{
        {&AAgregarUsuario, "AAgregarUsuario", "Agregar usuario", &TFUsuariosDeEmpresa::AAgregarUsuarioExecute},
        {&ACambiarPerfil, "ACambiarPerfil", "Cambiar perfil", &TFUsuariosDeEmpresa::ACambiarPerfilExecute},
        {&ADesactivarUsuario, "ADesactivarUsuario", "Desactivar usuario",
         &TFUsuariosDeEmpresa::ADesactivarUsuarioExecute},
        {&AActivarUsuario, "AActivarUsuario", "Activar usuario", &TFUsuariosDeEmpresa::AActivarUsuarioExecute},
        {&APermisos, "APermisos", "Perfiles y permisos", &TFUsuariosDeEmpresa::APermisosExecute},
    };
    // Taken once, before inserting: each new action goes in front of this same one, so they keep
    // the table's order and stand before the existing buttons. On an empty bar value(0) gives null
    // and insertAction then appends.
    QAction *primera = TBBotones->actions().value(0);
    // Each row holds the member to fill, the object name, the caption and the handler. A further
    // action needs a row here and its rule in HabilitarAcciones.
    for (const auto &[destino, nombre, texto, manejador] : acciones) {
        auto *a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QLatin1String(nombre));
        *destino = a;
        addAction(a);
        PMGrilla->addAction(a);
        TBBotones->insertAction(primera, a);
        // `manejador` refers into the local list, which is gone by the time of a click; the copy
        // gives the lambda a value of its own.
        const auto h = manejador;
        connect(a, &QAction::triggered, this, [this, h] { Ejecutar([this, h] { (this->*h)(); }); });
    }
    // Connected after the loop because HabilitarAcciones uses the five action pointers, which are
    // filled there. The direct call sets the state before there are any rows.
    connect(qInforme, &Dataset::FilaActualCambiada, this, &TFUsuariosDeEmpresa::HabilitarAcciones);
    HabilitarAcciones();
}

// Sets the actions again once the rows are in, which also covers a result with no rows.
void TFUsuariosDeEmpresa::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    HabilitarAcciones();
}

// Gives 0 when there is no current row or the id is null; the callers take 0 or less as no user
// selected.
int TFUsuariosDeEmpresa::idUsuarioActual() const
{
    return qInforme->FilaActual() < 0 ? 0 : LeerEntero(qInforme->Valor("idUsuario"), 0);
}

// Derives the state of the actions from the working context and the current row. An administrator
// on their own active row can add users and change the profile but not deactivate. On a row with
// state "B" Activar is enabled and Desactivar is not, so the two are never enabled together.
void TFUsuariosDeEmpresa::HabilitarAcciones()
{
    const bool administra = UsuariosEmpresa::PuedeAdministrar(ContextoDeTrabajo::Actual());
    const bool hay = idUsuarioActual() > 0;
    const bool desactivado = hay && LeerTexto(qInforme->Valor("estado")).trimmed() == QLatin1String("B");
    // Keeps users from deactivating the account they are working with.
    const bool propio = hay && idUsuarioActual() == UsuarioActual.idUsuario;
    AAgregarUsuario->setEnabled(administra);
    ACambiarPerfil->setEnabled(administra && hay);
    ADesactivarUsuario->setEnabled(administra && hay && !desactivado && !propio);
    AActivarUsuario->setEnabled(administra && hay && desactivado);
    // Everyone may look at the groups' rights; only administrators change them.
    APermisos->setEnabled(true);
}

// An id of 0 leaves the current row where it is. The actions are refreshed in either case, since
// the row may hold new values after a reload.
void TFUsuariosDeEmpresa::seleccionar(int idUsuario)
{
    if (idUsuario > 0)
        qInforme->Localizar("idUsuario", idUsuario);
    HabilitarAcciones();
}

// Runs a change and reloads the list even when it failed, so that the rows show what the database
// now holds. Only ErrorVardelia is handled here; other exceptions reach the caller and skip the
// reload.
void TFUsuariosDeEmpresa::cambiar(const std::function<void()> &cambio, int idUsuario)
{
    try {
        cambio();
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + e.TextoCompleto());
    }
    AProcesarExecute();
    seleccionar(idUsuario);
}

void TFUsuariosDeEmpresa::AAgregarUsuarioExecute()
{
    TFUsuarioNuevo nuevo(this);
    // Must come before the dialog is shown, because its showEvent reads the profiles through this
    // connection.
    nuevo.SetConexion(&ConexionDatos());
    if (Modal::Ejecutar(nuevo) != QDialog::Accepted)
        return;
    AProcesarExecute();
    seleccionar(nuevo.IdUsuario());
}

void TFUsuariosDeEmpresa::ACambiarPerfilExecute()
{
    // Kept before the dialog runs, because the reload afterwards can move the current row.
    const int id = idUsuarioActual();
    if (id <= 0)
        return;
    TFCambiarPerfilUsuario perfil(this);
    // Inicializar reads the profiles at once, so the connection has to be set first.
    perfil.SetConexion(&ConexionDatos());
    perfil.Inicializar(id, LeerTexto(qInforme->Valor("Nombre")), LeerEntero(qInforme->Valor("idGrupo"), 0));
    if (Modal::Ejecutar(perfil) != QDialog::Accepted)
        return;
    AProcesarExecute();
    seleccionar(id);
}

void TFUsuariosDeEmpresa::ADesactivarUsuarioExecute()
{
    const int id = idUsuarioActual();
    if (id <= 0)
        return;
    if (MensajeConfirmacion("¿ Desactiva al usuario " + LeerTexto(qInforme->Valor("Nombre")).trimmed()
                            + " ? No podrá ingresar al sistema; sus datos se conservan.")
        != ServicioMensajes::Si)
        return;
    // The lambda uses the id taken before the question, so the change goes to the user named in it
    // even if the current row has moved.
    cambiar([this, id] { UsuariosEmpresa::Desactivar(ConexionDatos(), ContextoDeTrabajo::Actual(), id); }, id);
}

void TFUsuariosDeEmpresa::AActivarUsuarioExecute()
{
    const int id = idUsuarioActual();
    if (id <= 0)
        return;
    cambiar([this, id] { UsuariosEmpresa::Activar(ConexionDatos(), ContextoDeTrabajo::Actual(), id); }, id);
}

void TFUsuariosDeEmpresa::APermisosExecute()
{
    // The window is created through the registry, so its class is not needed here; a null result
    // means that nothing opens. The unique_ptr destroys it on return instead of leaving it to its
    // parent.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPermisosDeGrupos, this));
    if (ventana)
        Modal::Ejecutar(*ventana);
}

// ------------------------------------------------------------ new user

void LlenarPerfiles(QComboBox *combo, Conexion &c)
{
    // Clearing first lets the combo be filled again without duplicates. The group's id goes in as
    // item data, which the dialogs read back with currentData. Qt selects the first item added to
    // an empty combo.
    combo->clear();
    for (const UsuariosEmpresa::Grupo &g : UsuariosEmpresa::Grupos(c))
        combo->addItem(g.nombre, g.idGrupo);
}

// Lays out the form but leaves the profile combo empty: the connection is set after construction,
// so the profiles are read when the window is shown.
TFUsuarioNuevo::TFUsuarioNuevo(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName("FUsuarioNuevo");
    setWindowTitle("Nuevo usuario");
    Panel3->setText("Nuevo usuario de la inmobiliaria");
    resize(520, 330);
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(14, 10, 14, 10);
    auto linea = [this](const char *nombre, bool oculta) {
        auto *e = new QLineEdit(AreaCliente());
        e->setObjectName(nombre);
        e->setMaxLength(Cuentas::LargoMaximoTexto);
        if (oculta)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    ENombre = linea("ENombre", false);
    EEmail = linea("EEmail", false);
    CBPerfil = new QComboBox(AreaCliente());
    CBPerfil->setObjectName("CBPerfil");
    CBClaveTemporal = new QCheckBox("Generar una contraseña temporal (el usuario la cambia en su primer ingreso)",
                                    AreaCliente());
    CBClaveTemporal->setObjectName("CBClaveTemporal");
    EClave = linea("EClave", true);
    EConfirmacion = linea("EConfirmacion", true);
    forma->addRow("Nombre:", ENombre);
    forma->addRow("E-mail:", EEmail);
    forma->addRow("Perfil:", CBPerfil);
    forma->addRow(CBClaveTemporal);
    forma->addRow("Contraseña:", EClave);
    forma->addRow("Confirmar contraseña:", EConfirmacion);
    forma->addRow("", new QLabel("( mínimo 6 caracteres )", AreaCliente()));
    // Disabling the boxes does not clear them. AAceptarExecute still reads their text, and the
    // claveTemporal flag goes along to say which kind of password is wanted.
    connect(CBClaveTemporal, &QCheckBox::toggled, this, [this](bool temporal) {
        EClave->setEnabled(!temporal);
        EConfirmacion->setEnabled(!temporal);
    });
}

Conexion &TFUsuarioNuevo::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFUsuarioNuevo::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    cargarPerfiles();
}

// Fills the combo once, from showEvent or from AAceptarExecute, whichever comes first. A second
// call would undo the user's choice of profile.
void TFUsuarioNuevo::cargarPerfiles()
{
    if (m_cargado)
        return;
    // Set before reading, so a failure is reported once and not tried again by the next call.
    m_cargado = true;
    try {
        LlenarPerfiles(CBPerfil, ConexionDatos());
        // A new user is not an administrator unless chosen so.
        for (int i = 0; i < CBPerfil->count(); ++i)
            if (CBPerfil->itemData(i).toInt() != Derechos::GrupoAdministrador) {
                // Takes the first profile that is not the administrators'. If the administrators'
                // is first and another follows, index 1 is chosen; if it is the only one, the
                // combo's own selection of the first item stays.
                CBPerfil->setCurrentIndex(i);
                break;
            }
    } catch (const std::exception &ex) {
        MostrarErrorInesperado("cargar los perfiles", ex);
    }
}

// Collects the form, has it checked and saved by GrabarConClave, and closes once the user is
// registered. The callbacks capture local variables by reference, so they are valid only during
// this call. m_grabacion belongs to the dialog and therefore carries over from one press of the
// button to the next.
void TFUsuarioNuevo::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // For a dialog accepted without having been shown; after showEvent it returns at once.
    cargarPerfiles();
    UsuariosEmpresa::DatosUsuarioNuevo d;
    d.nombre = ENombre->text();
    d.email = EEmail->text();
    // With no profile selected currentData is invalid and this gives 0.
    d.idGrupo = CBPerfil->currentData().toInt();
    d.claveTemporal = CBClaveTemporal->isChecked();
    d.clave = EClave->text();
    d.confirmacion = EConfirmacion->text();
    // Declared outside the save because the callback fills it and the lines after it read the new
    // id and the temporary password.
    UsuariosEmpresa::UsuarioCreado creado;
    const QString email = d.email.trimmed();
    // A user found added, as typed or with the change made since, had a
    // temporary password that never reached the desk: the save gives a new
    // one, which is said with the words that the user had been added.
    PalabrasDeGrabacion palabras{
        .queNoSeHizo = QStringLiteral("el usuario no se agregó"),
        .yaRegistrado = QStringLiteral("El usuario ") + email + QStringLiteral(" ya había quedado registrado"),
        .comprobar = [&] { return !MostrarValidacion(UsuariosEmpresa::ValidarNuevo(ConexionDatos(), d)); },
        .otroFallo =
            [](const std::exception &e) { MostrarAdvertencia("No se pudo agregar el usuario.\n" + TextoDeError(e)); }};
    // A false result keeps the window open with the typed data, ready for another try.
    if (!GrabarConClave(
            m_grabacion, palabras,
            [&](const UsuariosEmpresa::DatosUsuarioNuevo &datos, GrabacionUnica &g) {
                creado = UsuariosEmpresa::AgregarUsuario(ConexionDatos(), ContextoDeTrabajo::Actual(), datos, g);
                // Applies when an earlier attempt had added the user and this one returned a
                // temporary password. `palabras` is captured by reference, so the new password can
                // be put into the text before it is used; with no temporary password the original
                // words stay.
                if (GrabadaPorUnIntentoAnterior(g) && !creado.claveTemporal.isEmpty())
                    palabras.yaRegistrado = QStringLiteral("El usuario ") + email
                                            + QStringLiteral(" recibió una contraseña temporal nueva: la anterior no "
                                                             "llegó a mostrarse.")
                                            + textoClaveTemporal(creado.claveTemporal)
                                            + QStringLiteral("\n\nEl usuario ") + email
                                            + QStringLiteral(" ya había quedado registrado");
            },
            d))
        return;
    // Stored before closing, since the list reads IdUsuario after the dialog is accepted and
    // selects that row.
    m_idUsuario = creado.idUsuario;
    // For a user registered by an earlier attempt the words in `palabras` take the place of this
    // message.
    if (!GrabadaPorUnIntentoAnterior(m_grabacion)) {
        // The temporary password is shown once, to be handed to the user;
        // only its hash is kept.
        MostrarInformacion("Se agregó el usuario " + email + "." + textoClaveTemporal(creado.claveTemporal)
                           + avisoPerfilSinMenu(ConexionDatos(), d.idGrupo, CBPerfil->currentText()));
    }
    done(ResultadoModal::OK);
}

// -------------------------------------------------------- group change

TFCambiarPerfilUsuario::TFCambiarPerfilUsuario(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName("FCambiarPerfilUsuario");
    setWindowTitle("Cambiar perfil");
    Panel3->setText("Perfil del usuario");
    resize(420, 180);
    auto *forma = new QFormLayout(AreaCliente());
    forma->setContentsMargins(14, 10, 14, 10);
    LUsuario = new QLabel(AreaCliente());
    LUsuario->setObjectName("LUsuario");
    CBPerfil = new QComboBox(AreaCliente());
    CBPerfil->setObjectName("CBPerfil");
    forma->addRow("Usuario:", LUsuario);
    forma->addRow("Perfil:", CBPerfil);
}

Conexion &TFCambiarPerfilUsuario::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Needs SetConexion first if another connection is to be used, as the profiles are read here. The
// user and the current group are kept for AAceptarExecute.
void TFCambiarPerfilUsuario::Inicializar(int idUsuario, const QString &nombre, int idGrupo)
{
    m_idUsuario = idUsuario;
    m_idGrupo = idGrupo;
    LUsuario->setText(nombre.trimmed());
    try {
        LlenarPerfiles(CBPerfil, ConexionDatos());
    } catch (const std::exception &e) {
        MostrarErrorInesperado("cargar los perfiles", e);
    }
    // findData gives -1 when the group is not in the combo, for example after a failed load.
    // Nothing is then selected, and AAceptarExecute asks for a profile instead of saving the first
    // one.
    CBPerfil->setCurrentIndex(CBPerfil->findData(idGrupo));
}

void TFCambiarPerfilUsuario::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (CBPerfil->currentIndex() < 0) {
        MostrarInformacion("Por favor indique el perfil del usuario.");
        return;
    }
    try {
        // The group the user had when the dialog was opened goes along with the new one.
        UsuariosEmpresa::CambiarGrupo(ConexionDatos(), ContextoDeTrabajo::Actual(), m_idUsuario, m_idGrupo,
                                      CBPerfil->currentData().toInt());
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo cambiar el perfil.\n" + e.TextoCompleto());
        return;
    }
    // The change is already saved at this point. A message appears only when there is a hint to
    // give; otherwise the dialog closes silently.
    if (const QString aviso = avisoPerfilSinMenu(ConexionDatos(), CBPerfil->currentData().toInt(), CBPerfil->currentText());
        !aviso.isEmpty())
        MostrarInformacion("Se cambió el perfil." + aviso);
    done(ResultadoModal::OK);
}

// The two lists are matched by position, field with caption, so they must be changed together. The
// fields are names from the outer select of the query.
void TFUsuariosDeEmpresa::AConfigurarInformeExecute()
{
    CamposBusqueda = {"Nombre", "Alias", "grupo", "estadousuario"};
    DescripcionesBusqueda = {"Nombre", "Usuario", "Perfil asociado", "Estado"};
    SetCampoBusqueda("Nombre");
    SetNombreListado("Listado de usuarios del sistema");
}

// The query's :idEmpresa needs its value before the base class runs it, and it is assigned again
// on each reload.
void TFUsuariosDeEmpresa::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// Opens the mail window with the request already addressed and drafted, for the user to complete.
// Without a support address it ends here.
void TFUsuariosDeEmpresa::ASolicitarCambiosExecute()
{
    if (!HayMailSoporteVardelia())
        return;
    // With no current agency both texts are empty and the mail can still be written.
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString email = EmpresaActual ? EmpresaActual->email : QString();
    TFSendMail mail(this);
    mail.SetConexion(&ConexionDatos());
    mail.SetDatos(PaginasVardelia::MailsSoporte(), empresa + " | Solicitud de cambios en usuarios del sistema ",
                  Cuentas::CuerpoSolicitudCambios(empresa, email));
    mail.SetTitulo("Contacto con Vardelia");
    mail.ModoSoporte();
    // The thanks are given only if the mail window was accepted; closing it otherwise says
    // nothing.
    if (Modal::Ejecutar(mail) == QDialog::Accepted)
        MostrarInformacion("¡Gracias por contactarnos!\nA la brevedad le enviaremos una respuesta al mail : " + email);
}

// Opens the profiles page, and tells the user when AbrirDireccion reports that it could not.
void TFUsuariosDeEmpresa::APerfilesExecute()
{
    if (!AbrirDireccion(Cuentas::PaginaPerfiles(), EsquemasWeb))
        MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}
