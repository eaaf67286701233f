/*
 * Lets the user search properties, pick one, view or add one, and send its web page by WhatsApp.
 * The filter is kept in m_filtro, with its attribute part already turned into SQL in m_atributos;
 * AbrirTabla joins both to the query and passes it to the base window, which adds the typed
 * search. Accepting a row or finding one by code fills Inmueble and m_idOperacion for the caller.
 * A property has one row per operation offered, so the chosen row also decides the operation.
 */
#include "properties/windows/BuscarInmueble.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/engine/OperacionesInmueble.h"
#include "FrameWork/functions/Derechos.h"
#include "shell/kit/SendWhatsApp.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Must match the marker text written in sqlBusqueda, or AbrirTabla would find nothing to replace.
const char *const MarcadorAtributos = "__FILTRO_ATRIBUTOS_DINAMICOS__";

// The columns a row carries (enough to load a TInmueble) and the joins; the
// owner, state, type and place are required, the operations optional.
const QString kConsultaInmuebles = QStringLiteral(
    "SELECT I.idInmueble, I.codigo, I.fechaIngreso, I.idTipoInmueble, I.idPais, I.idProvincia, I.codPostal,"
    " I.cantBanios, I.idLocalidad, I.idEstado, I.direccion, TI.Nombre AS TipoInmueble, TI.diaInicialCalculoMora,"
    " PA.Nombre AS Pais, PV.Nombre AS Provincia, L.Nombre AS Localidad, I.direccion AS dir, I.calle, I.numero,"
    " I.piso, I.dpto, I.idPropietario, I.cantDormitorios, COALESCE(I.idDerivador, -1) AS idDerivador,"
    " I.descripcion, P.Nombre AS Propietario, E.descripcion AS Estado, OPI.precio, M.Nombre AS moneda,"
    " OPI.idOperacion, OP.Operacion AS operacion\n"
    "FROM Inmuebles I\n"
    "INNER JOIN TiposDeInmuebles TI ON (I.idTipoInmueble = TI.idTipo)\n"
    "INNER JOIN Paises PA ON (PA.idPais = I.idPais)\n"
    "INNER JOIN Provincias PV ON (PV.idProvincia = I.idProvincia)\n"
    "INNER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
    "INNER JOIN Personas P ON (I.idPropietario = P.idPersona)\n"
    "INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
    "LEFT OUTER JOIN OperacionesDeInmueble OPI ON (I.idInmueble = OPI.idInmueble)\n"
    "LEFT OUTER JOIN Operaciones OP ON (OP.idOperacion = OPI.idOperacion)\n"
    "LEFT OUTER JOIN Monedas M ON (M.idMoneda = OPI.idMoneda)\n");

// The property offers the filter's operation: any (-1), that one, or any
// kind of sale (-2).
QString condicionOperacion()
{
    // Tests the property and not the joined row: a property offered for both rent and sale that
    // passes a rent filter still lists its two rows. The operation is bound by name, so one value
    // serves each place where it appears.
    return QStringLiteral(
               "((:idOperacion = -1)"
               " OR EXISTS (SELECT 1 FROM OperacionesDeInmueble X WHERE X.idInmueble = I.idInmueble"
               " AND X.idOperacion = :idOperacion)"
               " OR ((:idOperacion = -2) AND EXISTS (SELECT 1 FROM OperacionesDeInmueble X"
               " WHERE X.idInmueble = I.idInmueble AND %1)))")
        .arg(OperacionesInmueble::CondicionDeVenta(QStringLiteral("X.idOperacion")));
}

// Amenity parameter and column.
struct Comodidad {
    const char *parametro;
    const char *columna;
    // Pointer to the filter's flag, which lets asignarParametros read it in a loop without naming
    // each field.
    bool TFiltroInmuebles::*campo;
};
// Drives both the SQL text and the bound values, so an amenity added here is searched and bound
// together. The parameter and the column may differ, as with TieneGaraje and cochera.
const Comodidad Comodidades[] = {
    {"TieneCocina", "cocina", &TFiltroInmuebles::TieneCocina},
    {"TieneLavadero", "lavadero", &TFiltroInmuebles::TieneLavadero},
    {"TieneComedor", "comedor", &TFiltroInmuebles::TieneComedor},
    {"TieneTerraza", "terraza", &TFiltroInmuebles::TieneTerraza},
    {"TieneJardin", "jardin", &TFiltroInmuebles::TieneJardin},
    {"TieneGaraje", "cochera", &TFiltroInmuebles::TieneGaraje},
    {"TieneArmario", "armario", &TFiltroInmuebles::TieneArmario},
    {"TieneCalefaccion", "calefaccion", &TFiltroInmuebles::TieneCalefaccion},
    {"TieneMuebles", "muebles", &TFiltroInmuebles::TieneMuebles},
    {"TieneLuz", "luz", &TFiltroInmuebles::TieneLuz},
    {"TieneAgua", "agua", &TFiltroInmuebles::TieneAgua},
    {"TieneGas", "gas", &TFiltroInmuebles::TieneGas},
    {"TieneAire", "aire", &TFiltroInmuebles::TieneAire},
    {"TieneTelefono", "telefono", &TFiltroInmuebles::TieneTelefono},
    {"TieneCable", "cable", &TFiltroInmuebles::TieneCable},
    {"TieneAsfalto", "asfalto", &TFiltroInmuebles::TieneAsfalto},
    {"TieneCloaca", "cloaca", &TFiltroInmuebles::TieneCloaca},
};

QString sqlBusqueda()
{
    // Filters are switched off by value and not by changing the text: -1 lifts most key filters,
    // while -2 marks the second and third type as unused. With idTipo 1, idTipo2 3 and idTipo3 -2,
    // types 1 and 3 pass; with idTipo -1 every type passes. A null archivado counts as not
    // archived. The currency, price and soloVentas tests on OPI choose which operation rows are
    // listed.
    QString sql = kConsultaInmuebles;
    sql += QStringLiteral(
        "WHERE __FILTRO_DE_BUSQUEDA__ AND __FILTRO_ATRIBUTOS_DINAMICOS__\n"
        " AND ((:incluirArchivados = 1) OR (COALESCE(I.archivado, 0) = 0))\n"
        " AND ((:idEstado = -1) OR (I.idEstado = :idEstado))\n"
        " AND ((:idTipo = -1) OR (I.idTipoInmueble = :idTipo) OR ((:idTipo2 <> -2) AND (I.idTipoInmueble = :idTipo2))"
        " OR ((:idTipo3 <> -2) AND (I.idTipoInmueble = :idTipo3)))\n"
        " AND ((:idPais = -1) OR (I.idPais = :idPais)) AND ((:idProvincia = -1) OR (I.idProvincia = :idProvincia))\n"
        " AND ((:idLocalidad = -1) OR (I.idLocalidad = :idLocalidad))\n"
        " AND ((:idPropietario = -1) OR (I.idPropietario = :idPropietario))\n"
        " AND ((:idMoneda = -1) OR (OPI.idMoneda = :idMoneda))\n"
        " AND ((:cantDormitorios = -1) OR (I.cantDormitorios = :cantDormitorios))\n"
        " AND ((:rangoDePrecios = 0) OR (OPI.precio BETWEEN :precioDesde AND :precioHasta))\n"
        " AND ((:soloVentas = 0) OR (%1))\n"
        " AND %2\n"
        // With a currency or a price range, one offer must meet them together
        // with the operation: a rent asked in dollars is not met by a sale
        // in dollars and a rent in pesos of the same property.
        " AND (((:idMoneda = -1) AND (:rangoDePrecios = 0)) OR EXISTS (SELECT 1 FROM OperacionesDeInmueble Z"
        " WHERE Z.idInmueble = I.idInmueble"
        " AND ((:idOperacion = -1) OR (Z.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %3))"
        " AND ((:idMoneda = -1) OR (Z.idMoneda = :idMoneda))"
        " AND ((:rangoDePrecios = 0) OR (Z.precio BETWEEN :precioDesde AND :precioHasta))))\n")
               .arg(OperacionesInmueble::CondicionDeVenta(QStringLiteral("OPI.idOperacion")), condicionOperacion(),
                    OperacionesInmueble::CondicionDeVenta(QStringLiteral("Z.idOperacion")));
    // TieneCocina gives "((:TieneCocina = 0) OR (COALESCE(I.cocina, 0) = 1))". An unset flag asks
    // for nothing, so this can require an amenity but not its absence; a null column counts as not
    // having it.
    for (const Comodidad &c : Comodidades)
        sql += QStringLiteral(" AND ((:%1 = 0) OR (COALESCE(I.%2, 0) = 1))\n")
                   .arg(QLatin1String(c.parametro), QLatin1String(c.columna));
    // idInmueble comes before the operation so that the rows of one property stay together when
    // several entered on the same date.
    sql += QStringLiteral(" AND (I.idEmpresa = :idEmpresa)\nORDER BY I.fechaIngreso, I.idInmueble, OPI.idOperacion");
    return sql;
}

} // namespace

// Builds one EXISTS per attribute and joins them with AND, so a property must meet them all. The
// alias is the name the Inmuebles table has in the receiving query. Values travel as parameters
// beside the text, and the caller has to bind them.
CondicionSql CondicionAtributos(const TFiltroInmuebles::ListaAtributos &atributos, const QString &alias)
{
    QStringList partes;
    Parametros p;
    int n = 0;
    for (const TAtributoDinamicoDeSolicitud &a : atributos) {
        const int tipo = a.GetAtributoDinamico().GetTipoDeAtributo().GetIdTipoAtributo();
        QString valor;
        // The counter rises for skipped attributes too. If the second of three is skipped, the
        // names are atr1, atv1, atr3 and atv3; the gap does no harm because names only have to be
        // unique.
        const QString clave = QStringLiteral("atr%1").arg(++n);
        const QString dato = QStringLiteral("atv%1").arg(n);
        switch (tipo) {
        case 1:
            // Both sides go through normalizar, so they are compared in the same form, and a null
            // text is compared as empty.
            valor = QStringLiteral("normalizar(COALESCE(A.valorTexto, '')) LIKE normalizar(:%1) ESCAPE '\\'").arg(dato);
            p.Set(dato, PatronContiene(a.GetValorTexto()));
            break;
        case 2:
            valor = QStringLiteral("A.valorNumerico = :%1").arg(dato);
            p.Set(dato, a.GetValorNumerico());
            break;
        case 4:
            // A stored row with a null value counts as No. A property with no row for the
            // attribute does not match No either, because the EXISTS needs a row.
            valor = QStringLiteral("COALESCE(A.valorBoolean, 0) = :%1").arg(dato);
            p.Set(dato, a.GetValorBoolean() ? 1 : 0);
            break;
        default:
            continue; // amounts and ranges require nothing
        }
        // Set after the switch, so a skipped attribute leaves no parameter without a place in the
        // text.
        p.Set(clave, a.GetAtributoDinamico().GetIdAtributoDinamico());
        partes << QStringLiteral("EXISTS (SELECT 1 FROM AtributosDinamicosDeInmueble A WHERE A.idInmueble = %1.idInmueble"
                                 " AND A.idAtributoDinamico = :%2 AND %3)")
                      .arg(alias, clave, valor);
    }
    // A condition that is always true keeps the surrounding "AND" valid when no attribute
    // restricts the search.
    if (partes.isEmpty())
        return CondicionSql(QStringLiteral("(0=0)"));
    return CondicionSql(QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')'), p);
}

TFBuscarInmueble::TFBuscarInmueble(QWidget *parent) : TFFormBaseBuscar(parent)
{
    setObjectName(QStringLiteral("FBuscarInmueble"));
    Panel3->setText(QStringLiteral("Buscar Inmueble"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron inmuebles"));
    resize(1000, 560);
    // The text still has its markers here; AbrirTabla writes the attribute conditions in before
    // each opening.
    qDatos->SetSQL(sqlBusqueda());

    const auto importe = FormatoColumna::Importe;
    // The first value of each entry is a column name or alias of kConsultaInmuebles, so renaming
    // one there means changing it here.
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("codigo"), QStringLiteral("Código"), true, 70},
        {QStringLiteral("TipoInmueble"), QStringLiteral("Tipo de Inmueble"), true, 120},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 120},
        {QStringLiteral("dir"), QStringLiteral("Dirección"), true, 200},
        {QStringLiteral("precio"), QStringLiteral("Precio"), true, 100, importe},
        {QStringLiteral("moneda"), QStringLiteral("Moneda"), true, 70},
        {QStringLiteral("operacion"), QStringLiteral("Operación"), true, 110},
        {QStringLiteral("Pais"), QStringLiteral("País"), true, 90},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia"), true, 110},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 160},
        {QStringLiteral("Estado"), QStringLiteral("Estado"), true, 100},
        {QStringLiteral("cantDormitorios"), QStringLiteral("Dormitorios"), true, 80},
    });

    ASeleccionar = new QAction(QStringLiteral("Seleccionar Inmueble"), this);
    ASeleccionar->setObjectName(QStringLiteral("ASeleccionar"));
    AVerDetalles = new QAction(QStringLiteral("Ver Detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    EnviarfichawebporWhatsApp1 = new QAction(QStringLiteral("Enviar ficha Web por WhatsApp"), this);
    EnviarfichawebporWhatsApp1->setObjectName(QStringLiteral("EnviarfichawebporWhatsApp1"));
    PopupMenu = new QMenu(this);
    PopupMenu->addAction(ASeleccionar);
    PopupMenu->setDefaultAction(ASeleccionar);
    PopupMenu->addAction(AVerDetalles);
    N1 = PopupMenu->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    PopupMenu->addAction(EnviarfichawebporWhatsApp1);
    // Separator and entry stay hidden until HabilitarEnvioWhatsApp supplies someone to send to.
    N1->setVisible(false);
    EnviarfichawebporWhatsApp1->setVisible(false);
    DBSG->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget Qt gives this position relative to the viewport, hence the mapping
    // through viewport() and not through the grid itself.
    connect(DBSG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(DBSG->viewport()->mapToGlobal(pos)); });

    BBAddProp = new QToolButton(PanelBusqueda);
    BBAddProp->setObjectName(QStringLiteral("BBAddProp"));
    BBAddProp->setText(QStringLiteral("Agregar inmueble"));
    BBAddProp->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto *l = qobject_cast<QHBoxLayout *>(PanelBusqueda->layout()))
        l->addWidget(BBAddProp);

    connect(ASeleccionar, &QAction::triggered, this, &TFBuscarInmueble::AAceptarExecute);
    connect(AVerDetalles, &QAction::triggered, this, &TFBuscarInmueble::AverDetallesExecute);
    connect(EnviarfichawebporWhatsApp1, &QAction::triggered, this, &TFBuscarInmueble::AEnviarPorWhatsAppExecute);
    connect(BBAddProp, &QToolButton::clicked, this, &TFBuscarInmueble::AAgregarExecute);

    // Leaves m_atributos with a valid condition, which AbrirTabla needs even if the caller sets no
    // filter.
    AplicarFiltroPorDefecto();
}

TFiltroInmuebles TFBuscarInmueble::FiltroPorDefecto()
{
    TFiltroInmuebles f;
    // Only the state is narrowed; the other fields keep the defaults of TFiltroInmuebles.
    f.idEstado = EstadosInmueble.Disponible;
    return f;
}

void TFBuscarInmueble::AplicarFiltroPorDefecto()
{
    AplicarFiltro(FiltroPorDefecto());
}

void TFBuscarInmueble::AplicarFiltro(const TFiltroInmuebles &filtro)
{
    m_filtro = filtro;
    // A filter without an attribute list is treated as an empty one. The condition is built only
    // here, so changed attributes need a new call to AplicarFiltro. The alias must remain the "I"
    // of kConsultaInmuebles.
    m_atributos = CondicionAtributos(filtro.Atributos ? *filtro.Atributos : TFiltroInmuebles::ListaAtributos{},
                                     QStringLiteral("I"));
}

void TFBuscarInmueble::SetOperacion(int idOperacion)
{
    // Changes the stored filter without searching again. AplicarFiltro replaces the whole filter,
    // so call this after it.
    m_filtro.idOperacion = idOperacion;
}

void TFBuscarInmueble::SetEstado(int idEstado)
{
    m_filtro.idEstado = idEstado;
}

void TFBuscarInmueble::FiltrarOperacionesDeVenta()
{
    // Kept outside m_filtro, so a later AplicarFiltro does not clear it. It tests the joined row,
    // which leaves out the rental rows of a property that is also for sale.
    m_soloVentas = true;
}

void TFBuscarInmueble::HabilitarEnvioWhatsApp(const QString &nombre, const QString &celular)
{
    m_nombreWhatsApp = nombre;
    m_celularWhatsApp = celular;
    N1->setVisible(true);
    EnviarfichawebporWhatsApp1->setVisible(true);
    // Without the right to send, the entry is shown but disabled.
    EnviarfichawebporWhatsApp1->setEnabled(Derechos::PuedeEnviarWhatsApp());
}

void TFBuscarInmueble::asignarParametros(Dataset &q) const
{
    const TFiltroInmuebles &f = m_filtro;
    // Each name must be spelled as in sqlBusqueda, where it appears after a colon.
    const std::pair<const char *, int> enteros[] = {
        {"idEstado", f.idEstado},       {"idTipo", f.idTipo},           {"idTipo2", f.idTipo2},
        {"idTipo3", f.idTipo3},         {"idPais", f.idPais},           {"idProvincia", f.idProvincia},
        {"idLocalidad", f.idLocalidad}, {"idPropietario", f.idPropietario}, {"idMoneda", f.idMoneda},
        {"cantDormitorios", f.cantDormitorios}, {"idOperacion", f.idOperacion},
    };
    for (const auto &e : enteros)
        q.SetParametro(QLatin1String(e.first), e.second);
    q.SetParametro(QStringLiteral("rangoDePrecios"), f.rangoDePrecios ? 1 : 0);
    q.SetParametro(QStringLiteral("precioDesde"), f.precioDesde.AVariant());
    q.SetParametro(QStringLiteral("precioHasta"), f.precioHasta.AVariant());
    q.SetParametro(QStringLiteral("soloVentas"), m_soloVentas ? 1 : 0);
    q.SetParametro(QStringLiteral("incluirArchivados"), m_incluirArchivados ? 1 : 0);
    // f.*(c.campo) reads the flag that the table row points to, under the same parameter name that
    // sqlBusqueda wrote.
    for (const Comodidad &c : Comodidades)
        q.SetParametro(QLatin1String(c.parametro), (f.*(c.campo)) ? 1 : 0);
    // The atr and atv values belong to the text in m_atributos, so both must come from the same
    // AplicarFiltro call.
    for (const QString &n : m_atributos.parametros.Nombres())
        q.SetParametro(n, m_atributos.parametros.Valor(n));
    AsignarIdEmpresa(q);
}

void TFBuscarInmueble::AConfigurarBusquedaExecute()
{
    // The fields carry their table alias because Nombre exists in several of the joined tables and
    // would be ambiguous alone.
    AgregarCampoBusqueda(QStringLiteral("I.direccion"), QStringLiteral("Dirección"));
    AgregarCampoBusqueda(QStringLiteral("TI.Nombre"), QStringLiteral("Tipo de Inmueble"));
    AgregarCampoBusqueda(QStringLiteral("P.Nombre"), QStringLiteral("Propietario"));
    AgregarCampoBusqueda(QStringLiteral("I.codigo"), QStringLiteral("Código"));
    SetCampoBusqueda(QStringLiteral("I.direccion"));
}

void TFBuscarInmueble::AbrirTabla(const CondicionSql &filtro)
{
    // The attribute conditions are written into the query the base window
    // narrows; every value, theirs included, stays bound.
    SQLOriginal = ReemplazarMarcador(sqlBusqueda(), m_atributos.texto, QLatin1String(MarcadorAtributos));
    asignarParametros(*qDatos);
    TFFormBaseBuscar::AbrirTabla(filtro);
}

// Finds a property by its exact code without touching the list. Of the stored filter only the
// operation counts, along with the archived setting; mode "A" forces the available state over
// idEstado, and otherwise -1 accepts any state. Errors reach the caller, since nothing is caught
// here.
bool TFBuscarInmueble::BuscarPorCodigo(const QString &codigo, int idEstado, const QString &modo)
{
    const int estado = modo.trimmed().toUpper() == QLatin1String("A") ? EstadosInmueble.Disponible : idEstado;
    Dataset q;
    // Only the first row is used, so the order decides the operation. For a property with
    // operations 1 and 2, a filter of 2 puts row 2 first; a filter of -1 matches neither, and row
    // 1 comes first.
    q.SetSQL(kConsultaInmuebles
             + QStringLiteral("WHERE ((:idEstado = -1) OR (I.idEstado = :idEstado))"
                              " AND ((:incluirArchivados = 1) OR (COALESCE(I.archivado, 0) = 0))"
                              " AND (I.codigo = :codigo) AND %1 AND (I.idEmpresa = :idEmpresa)\n"
                              // The row of the filter's operation first, then by operation.
                              "ORDER BY I.fechaIngreso, CASE WHEN OPI.idOperacion = :idOperacion THEN 0 ELSE 1 END,"
                              " OPI.idOperacion")
                   .arg(condicionOperacion()));
    q.SetParametro(QStringLiteral("idEstado"), estado);
    q.SetParametro(QStringLiteral("codigo"), codigo.trimmed());
    q.SetParametro(QStringLiteral("idOperacion"), m_filtro.idOperacion);
    q.SetParametro(QStringLiteral("incluirArchivados"), m_incluirArchivados ? 1 : 0);
    AsignarIdEmpresa(q);
    q.Abrir(ConexionDatos());
    // Not found leaves Inmueble and m_idOperacion as they were.
    if (q.Vacio())
        return false;
    // Loaded into a local object first, so a failure while reading does not leave Inmueble half
    // filled.
    TInmueble hallado(&ConexionDatos(), EmpresaDeTrabajo());
    hallado.CargarDesdeQuery(q);
    // The chosen property reads its state on the picker's own connection.
    Inmueble.SetConexion(&ConexionDatos());
    Inmueble.CopiarDe(hallado);
    // A property without operations still has a row, through the outer join, with a null operation
    // that becomes -1.
    m_idOperacion = LeerEntero(q.Valor(QStringLiteral("idOperacion")), -1);
    return true;
}

void TFBuscarInmueble::AAceptarExecute()
{
    // With no current row there is nothing to choose, and the window stays open.
    if (!qDatos->Abierto() || qDatos->Vacio() || qDatos->FilaActual() < 0)
        return;
    try {
        TInmueble elegido(&ConexionDatos(), EmpresaDeTrabajo());
        elegido.CargarDesdeQuery(*qDatos);
        Inmueble.SetConexion(&ConexionDatos());
        Inmueble.CopiarDe(elegido);
        m_idOperacion = LeerEntero(qDatos->Valor(QStringLiteral("idOperacion")), -1);
    } catch (const std::exception &e) {
        // The return skips the base class, so the window is not accepted with a property that
        // could not be read.
        MostrarErrorInesperado(QStringLiteral("leer el inmueble elegido"), e);
        return;
    }
    // Comes last because the caller may read Inmueble and m_idOperacion as soon as the window is
    // accepted.
    TFFormBaseBuscar::AAceptarExecute();
}

void TFBuscarInmueble::AverDetallesExecute()
{
    if (!qDatos->Abierto() || qDatos->FilaActual() < 0)
        return;
    TFInmuebleABM editor(this);
    // The editor works on the picker's own connection, so both see the same data.
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("D"), LeerEntero(qDatos->Valor(QStringLiteral("idInmueble")), 0));
    Modal::Ejecutar(editor);
}

void TFBuscarInmueble::AAgregarExecute()
{
    if (MensajeConfirmacion(QStringLiteral("¿ Se aseguró que el inmueble no exista en la lista ?"))
        != ServicioMensajes::Si)
        return;
    // Declared outside the block so that the address outlives the editor, which is destroyed
    // before the new search begins.
    QString direccion;
    {
        TFInmuebleABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("A"), 0);
        if (Modal::Ejecutar(editor) != QDialog::Accepted)
            return;
        direccion = editor.GetDireccion().trimmed();
    }
    // The new property is listed by its address.
    SetCampoBusqueda(QStringLiteral("I.direccion"));
    MEpatron->setText(direccion);
    AProcesarBusquedaExecute();
}

void TFBuscarInmueble::AEnviarPorWhatsAppExecute()
{
    // ExigirEnvioPorWhatsApp is tested last, so it runs only when there is a row and the entry has
    // been made visible.
    if (!qDatos->Abierto() || qDatos->FilaActual() < 0 || !EnviarfichawebporWhatsApp1->isVisible()
        || !ExigirEnvioPorWhatsApp())
        return;
    // May be null; the closing line with the company's name is then empty.
    const auto empresa = EmpresaActual;
    // The page link is urlFichaInmueble followed directly by the property's key. The spaces before
    // the final dot keep it from being read as part of the link.
    const QStringList lineas{
        QStringLiteral("Estimado/a ") + m_nombreWhatsApp + QStringLiteral(", "),
        QStringLiteral("le enviamos el link de la ficha Web del siguiente inmueble: "),
        ParametrosEmpresa.urlFichaInmueble + qDatos->Valor(QStringLiteral("idInmueble")).toString()
            + QStringLiteral("  ."),
        QStringLiteral("Cualquier consulta adicional, no dude en contactarnos. "),
        QStringLiteral("Saludos y gracias. "),
        empresa ? empresa->Nombre : QString(),
    };
    TFSendWhatsApp whatsapp(this);
    whatsapp.SetNombre(m_nombreWhatsApp);
    whatsapp.SetNumero(m_celularWhatsApp);
    whatsapp.SetMensaje(lineas.join(QLatin1Char('\n')));
    Modal::Ejecutar(whatsapp);
}
