/*
 * Lists the current agency's persons from one SQL statement whose role condition is built at run
 * time, and runs the add, change, view, delete and print actions on it. The constructor stores the
 * SQL with a gap, AConfigurarABMExecute fills it using the connection, and AProcesarExecute binds
 * role and agency and opens the dataset, so they must run in that order. QTabla is the shared
 * state: the row actions take idPersona from its current row and stop when there are no rows.
 * Changing the role chooser leads back through AProcesarExecute.
 */
#include "properties/windows/ListadoPersonasABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/Personas.h"
#include "properties/prints/ImpresionPersonasABM.h"
#include "properties/windows/PersonaABM.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <memory>

namespace {

// Pairs a chooser text with a pointer to a member of TTiposPersona, not with the code itself. The
// table therefore reads nothing from the global TiposPersona during static initialization; the
// constructor resolves each pointer later.
struct Rol {
    const char *texto;
    QLatin1StringView TTiposPersona::*codigo;
};

// The role chooser, in its order.
const Rol Roles[] = {
    {"TODAS LAS PERSONAS", &TTiposPersona::Todos},
    {"SOLO PROPIETARIOS", &TTiposPersona::Propietario},
    {"SOLO INQUILINOS", &TTiposPersona::Inquilino},
    {"SOLO GARANTES", &TTiposPersona::Garante},
    {"SOLO COMPRADORES", &TTiposPersona::Comprador},
};

} // namespace

TFListadoPersonasABM::TFListadoPersonasABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FListadoPersonasABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Personas"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Personas"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron personas"));

    // The role condition is completed at creation, once the connection is known.
    QTabla->SetSQL(QStringLiteral(
        "SELECT P.idPersona, P.Nombre AS NombrePersona, P.telefonos, P.celular, P.Direccion, P.Email,\n"
        " PV.Nombre AS Provincia, L.Nombre AS Localidad, PR.descripcion AS profesion\n"
        "FROM Personas P\n"
        "LEFT OUTER JOIN Provincias PV ON (PV.idProvincia = P.idProvincia)\n"
        "LEFT OUTER JOIN Localidades L ON (P.idLocalidad = L.idLocalidad)\n"
        "LEFT OUTER JOIN Profesiones PR ON (P.idProfesion1 = PR.idProfesion AND PR.idEmpresa = P.idEmpresa)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND %1 AND (P.idEmpresa = :idEmpresa)\n"
        "ORDER BY normalizar(P.Nombre), P.Nombre"));

    // The first name of each entry must match a column or alias of the SELECT above: P.Nombre is
    // listed as NombrePersona, which keeps it apart from the Nombre of provinces and localities.
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("idPersona"), QStringLiteral("Código"), false},
        {QStringLiteral("NombrePersona"), QStringLiteral("Nombre")},
        {QStringLiteral("celular"), QStringLiteral("Celular")},
        {QStringLiteral("telefonos"), QStringLiteral("Otros teléfonos")},
        {QStringLiteral("Direccion"), QStringLiteral("Dirección")},
        {QStringLiteral("Email"), QStringLiteral("E-mail")},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia")},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad")},
        {QStringLiteral("profesion"), QStringLiteral("Profesión principal")},
    });

    // --- role chooser and the extra actions, in the bottom bar
    LVer = new QLabel(QStringLiteral("Ver:"), PBotoneraBaseABM);
    CBVer = new QComboBox(PBotoneraBaseABM);
    CBVer->setObjectName(QStringLiteral("CBVer"));
    // The role code is stored as item data, so TipoPersona and SetTipoPersona work with codes and
    // the visible text can change freely. The items are added before the change signal is
    // connected, so filling the chooser runs no query.
    for (const Rol &r : Roles)
        CBVer->addItem(QString::fromUtf8(r.texto), TiposPersona.*(r.codigo));
    CBVer->setCurrentIndex(0);

    AVerDetalles = new QAction(QStringLiteral("Ver Detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    AVerMovimientos = new QAction(QStringLiteral("Ver movimientos extra de dinero de la persona"), this);
    AVerMovimientos->setObjectName(QStringLiteral("AVerMovimientos"));
    addAction(AVerDetalles);
    addAction(AVerMovimientos);
    TB_VerDetalles = new QToolButton(PBotoneraBaseABM);
    TB_VerDetalles->setDefaultAction(AVerDetalles);
    TB_VerMovimientos = new QToolButton(PBotoneraBaseABM);
    TB_VerMovimientos->setDefaultAction(AVerMovimientos);
    // Inserting at 0 to 3 pushes whatever the bar already holds to the right. Without a layout the
    // widgets stay children of the panel, merely unplaced.
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        barra->insertWidget(0, LVer);
        barra->insertWidget(1, CBVer);
        barra->insertWidget(2, TB_VerDetalles);
        barra->insertWidget(3, TB_VerMovimientos);
    }
    PopupMenu->insertAction(AAgregar, AVerDetalles);
    PopupMenu->addAction(AVerMovimientos);

    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(AVerMovimientos, &QAction::triggered, this, [this] { Ejecutar([this] { AVerMovimientosExecute(); }); });
    // While SQLOriginal is empty a role change only moves the chooser; the next AProcesarExecute
    // picks the new role up from there.
    connect(CBVer, &QComboBox::currentIndexChanged, this, [this] {
        if (!SQLOriginal.isEmpty())
            Ejecutar([this] { AProcesarExecute(); });
    });

    // A double click shows the person (Enter still modifies).
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    // Must follow the disconnect, which drops every doubleClicked connection from the grid to this
    // window and would remove this one too.
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

QString TFListadoPersonasABM::TipoPersona() const
{
    return CBVer->currentData().toString();
}

QString TFListadoPersonasABM::TextoVer() const
{
    return CBVer->currentText();
}

// The code is looked up before anything changes, so an unknown one throws and leaves the chooser
// as it was. Choosing the role already selected emits no change signal and therefore does not
// refresh the list.
void TFListadoPersonasABM::SetTipoPersona(const QString &codigo)
{
    const int i = CBVer->findData(codigo);
    if (i < 0)
        throw ErrorVardelia(QStringLiteral("Tipo de persona desconocido: %1").arg(codigo));
    CBVer->setCurrentIndex(i);
}

// Counts matches by name, ignoring case, in the engine's own catalogue. Views must count as well,
// because two of the roles read from V_ views: information_schema.tables includes them by itself,
// while sqlite_master also holds indexes and triggers and needs the type filter.
bool TFListadoPersonasABM::existeTabla(const QString &tabla)
{
    Conexion &c = ConexionDatos();
    const QString sql = c.MotorActual() == Motor::PostgreSQL
                            ? QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                             "current_schema() AND LOWER(table_name) = LOWER(:tabla)")
                            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                                             "AND LOWER(name) = LOWER(:tabla)");
    return c.Escalar(sql, {{QStringLiteral("tabla"), tabla}}).toInt() > 0;
}

QString TFListadoPersonasABM::condicionRol()
{
    // One branch per role; the role travels as the bound :tipoPersona. A
    // role whose table this database lacks lists nobody.
    auto rama = [this](const QString &codigo, const QString &tabla, const QString &subconsulta) {
        // The table is checked first because the engine rejects a whole statement that names a
        // missing table, even in a branch whose role is not selected. The constant false condition
        // keeps the statement valid.
        const QString cond = existeTabla(tabla) ? QStringLiteral("P.idPersona IN (%1)").arg(subconsulta)
                                                : QStringLiteral("1 = 0");
        return QStringLiteral("(:tipoPersona = %1 AND %2)").arg(EntreComillas(codigo), cond);
    };
    QStringList ramas;
    ramas << QStringLiteral("(:tipoPersona = %1)").arg(EntreComillas(TiposPersona.Todos));
    ramas << rama(TiposPersona.Propietario, QStringLiteral("V_Propietarios"),
                  QStringLiteral("SELECT idPropietario FROM V_Propietarios WHERE idEmpresa = :idEmpresa"));
    ramas << rama(TiposPersona.Inquilino, QStringLiteral("V_Inquilinos"),
                  QStringLiteral("SELECT idInquilino FROM V_Inquilinos WHERE idEmpresa = :idEmpresa"));
    // Guarantors of any contract: the person itself is the agency's.
    ramas << rama(TiposPersona.Garante, QStringLiteral("GarantiasDeAlquiler"),
                  QStringLiteral("SELECT idGarante FROM GarantiasDeAlquiler"));
    ramas << rama(TiposPersona.Comprador, QStringLiteral("Ventas"),
                  QStringLiteral("SELECT idComprador FROM Ventas WHERE idEmpresa = :idEmpresa"));
    // The outer parentheses are essential: AND binds tighter than OR, so without them the agency
    // condition that follows would apply to the last branch only. With the tenant code bound, the
    // other branches fail on their first comparison and only the V_Inquilinos subquery decides.
    return QStringLiteral("(") + ramas.join(QStringLiteral("\n OR ")) + QStringLiteral(")");
}

void TFListadoPersonasABM::AConfigurarABMExecute()
{
    // CamposBusqueda and DescripcionesBusqueda run in parallel, six entries each, so a field added
    // to one needs its text at the same position in the other. The table prefixes matter, since
    // Nombre exists in several of the joined tables.
    CamposBusqueda = {QStringLiteral("P.nombre"), QStringLiteral("P.direccion"), QStringLiteral("P.celular"),
                      QStringLiteral("P.telefonos"), QStringLiteral("P.email"), QStringLiteral("PR.descripcion")};
    DescripcionesBusqueda = {QStringLiteral("Nombre"), QStringLiteral("Dirección"), QStringLiteral("Celular"),
                             QStringLiteral("Otros teléfonos"), QStringLiteral("E-mail"),
                             QStringLiteral("Profesión Principal")};
    SetCampoBusqueda(QStringLiteral("P.nombre"));
    SetNombreListado(QStringLiteral("Listado de personas"));
    SetTipoModulo(ModulosSistema.Personas);
    SetCampoClave(QStringLiteral("idPersona"));
    // Only the first call finds the gap; later calls keep the finished SQL and skip the four table
    // checks.
    if (QTabla->SQL().contains(QLatin1String("%1")))
        QTabla->SetSQL(QTabla->SQL().arg(condicionRol()));
    QTabla->SetParametro(QStringLiteral("tipoPersona"), TipoPersona());
}

// Both values are bound again before the dataset opens, so each refresh uses the role now chosen.
void TFListadoPersonasABM::AProcesarExecute()
{
    QTabla->SetParametro(QStringLiteral("tipoPersona"), TipoPersona());
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

// Needs no current row, so it also works on an empty list; -1 stands in for the id of a person not
// yet stored.
void TFListadoPersonasABM::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    TFPersonaABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), -1, QStringLiteral("Persona"));
    AgregarConEditor(editor);
}

// Shared by the modify action and by the switch from the detail view; returns false when there is
// no row to edit.
bool TFListadoPersonasABM::modificar()
{
    if (!HayFilas())
        return false;
    TFPersonaABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), QTabla->Valor(QStringLiteral("idPersona")).toInt(),
                       QStringLiteral("Persona"));
    return ModificarConEditor(editor);
}

void TFListadoPersonasABM::AModificarExecute()
{
    modificar();
}

void TFListadoPersonasABM::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    // Declared outside the block so that the viewer is destroyed before its result is acted on. A
    // result of Reintentar moves on to editing the same row, and the two editors never exist
    // together.
    int resultado = 0;
    {
        TFPersonaABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("D"), QTabla->Valor(QStringLiteral("idPersona")).toInt(),
                           QStringLiteral("Persona"));
        resultado = Modal::Ejecutar(editor);
    }
    if (resultado == ResultadoModal::Reintentar)
        modificar();
}

void TFListadoPersonasABM::AVerMovimientosExecute()
{
    if (!HayFilas())
        return;
    const int idPersona = QTabla->Valor(QStringLiteral("idPersona")).toInt();
    // The unique_ptr owns the dialog on every exit path. ctaCte below is a second view of the same
    // object, obtained by a cast that yields null when the registered dialog lacks that interface,
    // and must not be deleted.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFCtaCteInquilino), this));
    if (!ventana)
        return;
    auto *ctaCte = dynamic_cast<ITFCtaCteInquilino *>(ventana.get());
    if (!ctaCte) {
        AvisarFuncionNoDisponible();
        return;
    }
    ctaCte->InicializarPersona(idPersona);
    Modal::Ejecutar(*ventana);
}

bool TFListadoPersonasABM::TieneRelaciones(int idPersona)
{
    return Personas::TieneRelaciones(ConexionDatos(), idPersona);
}

void TFListadoPersonasABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    // The id is read once and captured by value, so the person checked for relations is the one
    // deleted, whatever happens to the current row while the confirmation is open.
    const int idPersona = QTabla->Valor(QStringLiteral("idPersona")).toInt();
    if (TieneRelaciones(idPersona)) {
        MensajeInformacion(QStringLiteral("No se puede eliminar la persona ya que tiene relaciones con otras "
                                          "entidades del sistema."));
        return;
    }
    if (!ConfirmarEliminacion())
        return;
    EliminarConMensajes(
        [this, idPersona] { Personas::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), idPersona); });
}

QString TFListadoPersonasABM::MensajeConfirmarEliminacion()
{
    return QStringLiteral("¿Confirma que desea eliminar la Persona seleccionada ?");
}

// Hands over the open dataset itself along with the chooser's text, so the printout can state
// which role was being viewed.
void TFListadoPersonasABM::AImprimirExecute()
{
    if (!HayFilas())
        return;
    TFImpresionPersonasABM impresion(*QTabla);
    impresion.SetViendo(TextoVer());
    impresion.Previsualizar(QString(), this);
}
