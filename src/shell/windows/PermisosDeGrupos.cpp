/*
 * Fills a window with the user groups, the rights of one group as check boxes and the main menu as
 * a tree of check boxes, and writes the edited state back. Choosing a group reads its permissions,
 * and mostrar keeps them in m_leidos and paints the boxes from them. That copy is the baseline for
 * the rest: HayCambios compares the boxes with it, and guardar passes it along with the new state,
 * then reads again to renew it. Leaving a group or closing the window passes through the same
 * question about pending changes.
 */
#include "shell/windows/PermisosDeGrupos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace {
constexpr int RolNombre = Qt::UserRole + 1;
}

// Builds the widgets without reading any group: the list stays empty until the window is shown or
// ElegirGrupo is called. The boxes and the tree must exist by then, because mostrar and
// PermisosEditados walk CBDerechos and m_items.
TFPermisosDeGrupos::TFPermisosDeGrupos(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName("FPermisosDeGrupos");
    setWindowTitle("Perfiles y permisos");
    Panel3->setText("Perfiles y permisos de los usuarios");
    resize(860, 600);

    auto *raiz = new QHBoxLayout(AreaCliente());
    raiz->setContentsMargins(10, 8, 10, 8);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel("Perfiles:", AreaCliente()));
    LGrupos = new QListWidget(AreaCliente());
    LGrupos->setObjectName("LGrupos");
    LGrupos->setMaximumWidth(220);
    izquierda->addWidget(LGrupos, 1);
    raiz->addLayout(izquierda);

    auto *derecha = new QVBoxLayout;
    LEstado = new QLabel(AreaCliente());
    LEstado->setObjectName("LEstado");
    LEstado->setWordWrap(true);
    derecha->addWidget(LEstado);
    auto *gDerechos = new QGroupBox("Permisos del perfil", AreaCliente());
    auto *vd = new QVBoxLayout(gDerechos);
    // The column is the key both here and in the permissions' derechos, so a right added to
    // DerechosDeGrupo gets its box, its loading and its saving with no other change in this class.
    for (const DerechoDeGrupo &d : DerechosDeGrupo()) {
        auto *c = new QCheckBox(QString::fromUtf8(d.caption), gDerechos);
        c->setObjectName("CB" + QLatin1String(d.columna));
        vd->addWidget(c);
        CBDerechos.insert(QLatin1String(d.columna), c);
    }
    derecha->addWidget(gDerechos);
    derecha->addWidget(new QLabel("Opciones del menú que ven los usuarios del perfil:", AreaCliente()));
    TMenu = new QTreeWidget(AreaCliente());
    TMenu->setObjectName("TMenu");
    TMenu->setHeaderHidden(true);
    // A std::function, since the lambda calls itself for the submenus. A separator or a node
    // without a name is skipped together with whatever hangs from it.
    std::function<void(QTreeWidgetItem *, const QList<NodoMenu> &)> agregar = [&](QTreeWidgetItem *padre,
                                                                                const QList<NodoMenu> &nodos) {
        for (const NodoMenu &n : nodos) {
            if (n.separador || n.nombre.isEmpty())
                continue;
            auto *item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TMenu);
            item->setText(0, n.caption.trimmed());
            item->setData(0, RolNombre, n.nombre);
            Qt::ItemFlags f = item->flags() | Qt::ItemIsUserCheckable;
            // Qt works out a submenu's box from its entries: with one of three ticked it shows
            // partially checked. Ticking the submenu itself ticks all its entries.
            if (!n.hijos.isEmpty())
                f |= Qt::ItemIsAutoTristate;
            item->setFlags(f);
            item->setCheckState(0, Qt::Unchecked);
            // The key is in lower case and is looked up as it is in the permissions' items, so the
            // names there must be in lower case too. Two names that differ only in case would
            // share one key, and the later one would win.
            m_items.insert(n.nombre.toLower(), item);
            agregar(item, n.hijos);
        }
    };
    agregar(nullptr, CatalogoMenuPrincipal());
    derecha->addWidget(TMenu, 1);
    raiz->addLayout(derecha, 1);

    AAceptar->setText("Guardar");
    ACancelar->setText("Cerrar");
    // Reacts to the user's selection only: marcarGrupo and the filling of the list raise
    // m_cambiandoGrupo first. When the change of group is refused or fails, the selection goes
    // back to the group whose permissions are still on screen.
    connect(LGrupos, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (m_cambiandoGrupo || fila < 0)
            return;
        const int id = LGrupos->item(fila)->data(Qt::UserRole).toInt();
        if (id != m_leidos.idGrupo && !ElegirGrupo(id))
            marcarGrupo(m_leidos.idGrupo);
    });
}

Conexion &TFPermisosDeGrupos::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

QTreeWidgetItem *TFPermisosDeGrupos::ItemDelMenu(const QString &nombre) const
{
    return m_items.value(nombre.toLower(), nullptr);
}

void TFPermisosDeGrupos::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    cargarGrupos();
}

void TFPermisosDeGrupos::cargarGrupos()
{
    if (m_cargado)
        return;
    // Set before the loading starts because ElegirGrupo, called below, calls cargarGrupos again;
    // that inner call must return at once instead of filling the list twice.
    m_cargado = true;
    try {
        m_cambiandoGrupo = true;
        for (const UsuariosEmpresa::Grupo &g : UsuariosEmpresa::Grupos(ConexionDatos())) {
            auto *item = new QListWidgetItem(g.nombre, LGrupos);
            item->setData(Qt::UserRole, g.idGrupo);
        }
        m_cambiandoGrupo = false;
        // The first group the administrator can set, else the first one.
        int fila = 0;
        // With the administrators in row 0 and another group in row 1, row 1 is chosen. If the
        // administrators are the only group, row 0 stays.
        for (int i = 0; i < LGrupos->count(); ++i)
            if (LGrupos->item(i)->data(Qt::UserRole).toInt() != Derechos::GrupoAdministrador) {
                fila = i;
                break;
            }
        if (LGrupos->count() > 0)
            ElegirGrupo(LGrupos->item(fila)->data(Qt::UserRole).toInt());
    } catch (const std::exception &ex) {
        m_cambiandoGrupo = false;
        MostrarErrorInesperado("cargar los perfiles", ex);
    }
}

// The order matters: settle the pending changes, read the new group, and only then move the
// selection. A false return leaves the earlier group in m_leidos.
bool TFPermisosDeGrupos::ElegirGrupo(int idGrupo)
{
    cargarGrupos();
    // Asking for the group already shown reads nothing, so edits in progress are kept.
    if (m_leidos.idGrupo == idGrupo)
        return true;
    if (m_leidos.idGrupo != 0 && HayCambios()) {
        const int r = MensajeConfirmacion("¿ Guarda los cambios de los permisos del perfil antes de cambiar de perfil ?");
        // Only a yes followed by a failed save stops the change of group. With any other answer
        // the edits are dropped when mostrar repaints the boxes.
        if (r == ServicioMensajes::Si && !Guardar())
            return false;
    }
    try {
        // The read finishes before mostrar runs, so an exception from it leaves the boxes and
        // m_leidos untouched.
        mostrar(UsuariosEmpresa::LeerPermisos(ConexionDatos(), ContextoDeTrabajo::Actual().idEmpresa, idGrupo,
                                              NombreModuloPrograma()));
    } catch (const std::exception &e) {
        MostrarErrorInesperado("leer los permisos del perfil", e);
        return false;
    }
    marcarGrupo(idGrupo);
    return true;
}

void TFPermisosDeGrupos::marcarGrupo(int idGrupo)
{
    // setCurrentRow emits currentRowChanged; without the flag the handler would take this for a
    // choice by the user. An id that is not in the list leaves the selection as it was.
    m_cambiandoGrupo = true;
    for (int i = 0; i < LGrupos->count(); ++i)
        if (LGrupos->item(i)->data(Qt::UserRole).toInt() == idGrupo)
            LGrupos->setCurrentRow(i);
    m_cambiandoGrupo = false;
}

void TFPermisosDeGrupos::mostrar(const UsuariosEmpresa::PermisosDeGrupo &p)
{
    // Must come first: habilitar, at the end, decides from m_leidos whether this group can be
    // edited.
    m_leidos = p;
    const bool administradores = p.idGrupo == Derechos::GrupoAdministrador;
    for (auto it = CBDerechos.cbegin(); it != CBDerechos.cend(); ++it)
        it.value()->setChecked(administradores || p.derechos.value(it.key(), false));
    // Leaves first: a submenu's box follows its entries.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->childCount() == 0)
            it.value()->setCheckState(0, administradores || p.items.contains(it.key()) ? Qt::Checked : Qt::Unchecked);
    if (administradores)
        LEstado->setText("Los administradores ven todas las opciones del menú y tienen todos los permisos; "
                         "este perfil no se modifica.");
    else if (p.propios)
        LEstado->setText("Permisos de este perfil en su inmobiliaria.");
    else
        LEstado->setText("Este perfil tiene los permisos generales del sistema hasta que guarde los de su "
                         "inmobiliaria.");
    habilitar();
}

void TFPermisosDeGrupos::habilitar()
{
    const bool editable =
        m_leidos.idGrupo != Derechos::GrupoAdministrador && UsuariosEmpresa::PuedeAdministrar(ContextoDeTrabajo::Actual());
    for (QCheckBox *c : CBDerechos)
        c->setEnabled(editable);
    for (QTreeWidgetItem *i : m_items) {
        Qt::ItemFlags f = i->flags();
        // Without the user-checkable flag the box is still drawn with its state but no longer
        // answers to clicks. The tree itself stays enabled, so a user who may only look can still
        // expand and scroll it.
        i->setFlags(editable ? f | Qt::ItemIsUserCheckable : f & ~Qt::ItemIsUserCheckable);
    }
    AAceptar->setEnabled(editable);
}

// Holds just what the window has boxes for; guardar adds the granted entries that the tree lacks.
// It is marked as the agency's own because saving makes it so.
UsuariosEmpresa::PermisosDeGrupo TFPermisosDeGrupos::PermisosEditados() const
{
    UsuariosEmpresa::PermisosDeGrupo p;
    p.idGrupo = m_leidos.idGrupo;
    p.propios = true;
    for (auto it = CBDerechos.cbegin(); it != CBDerechos.cend(); ++it)
        p.derechos.insert(it.key(), it.value()->isChecked());
    // A submenu is granted while any of its entries is: its users must be
    // able to open it.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->checkState(0) != Qt::Unchecked)
            p.items.insert(it.key());
    return p;
}

bool TFPermisosDeGrupos::HayCambios() const
{
    if (m_leidos.idGrupo == 0 || m_leidos.idGrupo == Derechos::GrupoAdministrador)
        return false;
    UsuariosEmpresa::PermisosDeGrupo p = PermisosEditados();
    // Entries the program does not show (not in this menu) keep their grant.
    QSet<QString> leidos;
    // If the group was read with a, b and x, and x is not in the tree, only a and b are compared.
    // With x left in, the window would report changes that nobody made.
    for (const QString &i : m_leidos.items)
        if (m_items.contains(i))
            leidos.insert(i);
    return p.derechos != m_leidos.derechos || p.items != leidos;
}

bool TFPermisosDeGrupos::Guardar()
{
    return guardar({});
}

bool TFPermisosDeGrupos::guardar(const QString &hecho)
{
    // Having nothing to save counts as success, so a caller that asked for a save goes on.
    if (m_leidos.idGrupo == 0 || m_leidos.idGrupo == Derechos::GrupoAdministrador) {
        if (!hecho.isEmpty())
            MostrarInformacion(hecho);
        return true;
    }
    UsuariosEmpresa::PermisosDeGrupo nuevos = PermisosEditados();
    // The save receives the complete set of grants, so those without a box must be put back or
    // they would be missing from it.
    for (const QString &i : m_leidos.items)
        if (!m_items.contains(i))
            nuevos.items.insert(i);
    // m_leidos and nuevos reach the saving lambda as its leidos and editados. On failure the
    // method returns before the new read, so the user's edits stay on screen for another attempt.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("los permisos no se guardaron"),
             .yaRegistrado = QStringLiteral("Los permisos del perfil ya habían quedado guardados"),
             .hecho = hecho,
             .otroFallo = [](const std::exception &e) {
                 MostrarAdvertencia("No se pudieron guardar los permisos.\n" + TextoDeError(e));
             },
             // The profile's permissions are always there: a save changes them.
             .registroGuardado = true},
            [&](const UsuariosEmpresa::PermisosDeGrupo &leidos, const UsuariosEmpresa::PermisosDeGrupo &editados,
                GrabacionUnica &g) {
                UsuariosEmpresa::GuardarPermisos(ConexionDatos(), ContextoDeTrabajo::Actual(), NombreModuloPrograma(),
                                                 CatalogoMenuPrincipal(), leidos, editados, g);
            },
            m_leidos, nuevos))
        return false;
    // What is stored now is what the next save starts from.
    try {
        mostrar(UsuariosEmpresa::LeerPermisos(ConexionDatos(), ContextoDeTrabajo::Actual().idEmpresa,
                                              m_leidos.idGrupo, NombreModuloPrograma()));
    } catch (const std::exception &e) {
        // The save is already done at this point, so a failed read is reported but the result is
        // still true.
        MostrarErrorInesperado("leer los permisos del perfil", e);
    }
    return true;
}

void TFPermisosDeGrupos::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    guardar("Se guardaron los permisos del perfil. Sus usuarios los tendrán la próxima vez que ingresen al sistema.");
}

// Closes at once when nothing changed. Otherwise a yes closes only after a successful save, and
// any other answer closes and drops the edits.
void TFPermisosDeGrupos::reject()
{
    if (HayCambios()
        && MensajeConfirmacion("¿ Guarda los cambios de los permisos del perfil antes de cerrar ?") == ServicioMensajes::Si
        && !Guardar())
        return;
    TFDialogoBaseMDI::reject();
}
