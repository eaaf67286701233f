/*
 * Keeps the session's settings in globals and loads them from the agency's Parametros row, the
 * installation's ParametrosSistema row and the ini files. Column tables tie each database column
 * to a field and a default, and serve both the loading and the list of columns read.
 * InicializarVariablesGlobales runs the whole load, which needs UsuarioActual set beforehand and
 * the agency loaded before its parameters. After the first successful load on a connection, a
 * rollback there loads the parameters again, so that the copy in memory follows the database.
 */
#include "FrameWork/sesion/VarGlobales_Proyecto.h"

#include "FrameWork/functions/ColumnasDeRegistro.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <memory>
#include <set>

// Filled from two sides: CargarParametros replaces the whole object but carries over the three
// installation flags, which CargarParametrosSistema writes in place. Code that keeps a copy does
// not see later reloads.
TParametros ParametrosEmpresa;
TParametrosInterfaz ParametrosInterfaz;

// The start values of these globals are written out again in ReiniciarVariablesProyecto, and some
// of them in EstablecerCodigosYPresets too; a changed start value has to be changed in each of
// these places.
int IndiceInicialTipos = 0;
int FiltroEstadoInmuebles = -1;
int FiltroInmueblesExtra = -1;
int ModoAgenda = 0;
int FiltroMesesVtoContratos = -1;
bool VerInmueblesPublicados = false;
// Separate from ParametrosEmpresa.modoSoloLectura: no load in this unit copies one into the other.
bool SoloLectura = false;
bool FiltroAlquileresConDeuda = false;
bool VerPagosVencidosVentas = false;
bool AbrirFiltroInmuebles = false;
bool EntradasSalidasConsorcios = false;

TDatosFacturacion DatosFacturacion;
// Comes from the installation's settings through EstablecerCodigosYPresets, not from the database,
// so reloading the parameters does not change it.
QString LinkSoporteWhatsApp;

// The session's copy of the parameters follows the counters advanced on the
// main connection.
static const bool recargaRegistrada = [] {
    // Runs while the globals are being initialised; the bool exists only to give the call a place
    // there. The callback is just handed over at this point, and the load happens later, on the
    // connection passed to it.
    AlCambiarParametrosEnLaConexionPrincipal([](Conexion &c) { CargarParametros(c); });
    return true;
}();

namespace {

// The agency's settings: column of Parametros, field, default when Null or
// when the agency has no row. A new setting is one field of TParametros and
// one line here (and its column in a migration).
const QList<ColumnaDeRegistro<TParametros>> &columnasParametros()
{
    using P = TParametros;
    // A local static is built at the first call, so the table does not depend on the order in
    // which the globals of different units are initialised. Each default has to suit the type of
    // its field. With Null in compresionJPG, or with no row at all, the field becomes 25.
    static const QList<ColumnaDeRegistro<P>> columnas = {
        Columna("CalculoComisionAlq", &P::CalculoComisionAlq, "A"),
        Columna("rutaInstalacion", &P::rutaInstalacion, ""),
        Columna("rutaBackup", &P::rutaBackup, "C:\\"),
        Columna("rutaBackupRemoto", &P::rutaBackupRemoto, ""),
        Columna("ftpHost", &P::ftpHost, ""),
        Columna("ftpUser", &P::ftpUser, ""),
        Columna("ftpPassword", &P::ftpPassword, ""),
        Columna("versionInstalada", &P::versionInstalada, "No detectada"),
        Columna("smtpServer", &P::smtpServer, ""),
        Columna("smtpUser", &P::smtpUser, ""),
        Columna("smtpPassword", &P::smtpPassword, ""),
        Columna("fechaUltBackup", &P::fechaUltBackup, QDate()),
        Columna("porcMoraDiario", &P::porcMoraDiario, Importe()),
        Columna("topeFacturableAlq", &P::topeFacturableAlq, Importe()),
        Columna("CantCopiasReciboInq", &P::CantCopiasReciboInq, 0),
        Columna("CantCopiasReciboProp", &P::CantCopiasReciboProp, 0),
        Columna("CantCopiasFactProp", &P::CantCopiasFactProp, 0),
        Columna("MargenTopImpInq", &P::MargenTopImpInq, 10),
        Columna("MargenleftImpInq", &P::MargenleftImpInq, 10),
        Columna("MargenTopImpProp", &P::MargenTopImpProp, 10),
        Columna("MargenleftImpProp", &P::MargenleftImpProp, 10),
        Columna("MargenTopFactProp", &P::MargenTopFactProp, 10),
        Columna("MargenleftFactProp", &P::MargenleftFactProp, 10),
        Columna("NumSucursalInq", &P::NumSucursalInq, -1),
        Columna("NumSucursalProp", &P::NumSucursalProp, -1),
        Columna("NumReciboInq", &P::NumReciboInq, -1),
        Columna("NumReciboProp", &P::NumReciboProp, -1),
        Columna("idFormatoImpPagoInq", &P::idFormatoImpPagoInq, 1),
        Columna("idFormatoImpPagoProp", &P::idFormatoImpPagoProp, 1),
        Columna("opcionBackup", &P::opcionBackup, 3),
        Columna("diasRecordatorioBackup", &P::diasRecordatorioBackup, 0),
        Columna("MesesVistaReserva", &P::MesesVistaReserva, 2),
        Columna("MesesVistaVenta", &P::MesesVistaVenta, 2),
        Columna("cantMesesAvisoVtoContrato", &P::cantMesesAvisoVtoContrato, 1),
        Columna("idEmpresa", &P::idEmpresa, 1),
        Columna("idFormatoImpGenerica", &P::idFormatoImpGenerica, 5),
        Columna("idFormatoFichaInmueble", &P::idFormatoFichaInmueble, 1),
        Columna("decimalesComision", &P::decimalesComision, 4),
        Columna("formatoDescInmueble", &P::formatoDescInmueble, 0),
        Columna("compresionJPG", &P::compresionJPG, 25),
        Columna("opcionSMTP", &P::opcionSMTP, 1),
        Columna("smtpPort", &P::smtpPort, 25),
        Columna("porcComisionAlq", &P::porcComisionAlq, Importe()),
        Columna("porcFacturableAlq", &P::porcFacturableAlq, Importe()),
        Columna("AlqGarantizados", &P::AlqGarantizados, false),
        Columna("BuscarSolicitudesAltaInmueble", &P::BuscarSolicitudesAltaInmueble, false),
        Columna("permiteAltaZona", &P::permiteAltaZona, false),
        Columna("bloquearAltaLocalidad", &P::bloquearAltaLocalidad, false),
        Columna("verCajaAlquileres", &P::verCajaAlquileres, true),
        Columna("verCajaVentas", &P::verCajaVentas, true),
        Columna("verCajaGeneral", &P::verCajaGeneral, true),
        Columna("verCGTotales", &P::verCGTotales, true),
        Columna("verCGEntSal", &P::verCGEntSal, true),
        Columna("verCGBalance", &P::verCGBalance, false),
        Columna("verCGAllMov", &P::verCGAllMov, true),
        Columna("imprimirResumenLiquidacion", &P::imprimirResumenLiquidacion, false),
        Columna("analizarComoCajaDiara", &P::analizarComoCajaDiara, false),
        Columna("verCtosProgEnPagos", &P::verCtosProgEnPagos, false),
        Columna("verAtributosDinamicos", &P::verAtributosDinamicos, false),
        Columna("comisionFacturable", &P::comisionFacturable, false),
        Columna("verADAlquileres", &P::verADAlquileres, true),
        Columna("verADVentas", &P::verADVentas, true),
        Columna("verADConsorcios", &P::verADConsorcios, true),
        Columna("verADAgenda", &P::verADAgenda, false),
        Columna("verADInternet", &P::verADInternet, true),
        Columna("verADSolicitudes", &P::verADSolicitudes, true),
        Columna("verADUtiles", &P::verADUtiles, true),
        Columna("verADCuentas", &P::verADCuentas, true),
        Columna("verTituloInmueble", &P::verTituloInmueble, false),
        Columna("verDatosExtrasInmueble", &P::verDatosExtrasInmueble, false),
        Columna("verPropImpInquilino", &P::verPropImpInquilino, false),
        Columna("verTasacionInmueble", &P::verTasacionInmueble, false),
        Columna("permiteGastoFijoPorcetaje", &P::permiteGastoFijoPorcetaje, false),
        Columna("verTareasDerivadas", &P::verTareasDerivadas, false),
        Columna("verSaldoCtaCteConsorcios", &P::verSaldoCtaCteConsorcios, false),
        Columna("cambiarLetraRecibo", &P::cambiarLetraRecibo, false),
        Columna("webPropia", &P::webPropia, false),
        Columna("activarCalculosAjusteDePrecios", &P::activarCalculosAjusteDePrecios, false),
        Columna("verEdicionCalculoIntereseCO", &P::verEdicionCalculoIntereseCO, false),
        Columna("permiteAltaImagenesPublicas", &P::permiteAltaImagenesPublicas, true),
        Columna("permiteAltaImagenesPrivadas", &P::permiteAltaImagenesPrivadas, true),
        Columna("verImagenesPrivadas", &P::verImagenesPrivadas, true),
        Columna("permiteExcluirGastos", &P::permiteExcluirGastos, false),
        Columna("permiteImportarConsorcios", &P::permiteImportarConsorcios, false),
        Columna("generarNroReciboConsorcios", &P::generarNroReciboConsorcios, false),
        Columna("confirmarLiquidacion", &P::confirmarLiquidacion, false),
        Columna("permitirLiquidacionNegativa", &P::permitirLiquidacionNegativa, false),
        Columna("generarNroReciboVentas", &P::generarNroReciboVentas, false),
        Columna("nroReciboPorConsorcio", &P::nroReciboPorConsorcio, false),
        Columna("obsLargaAlquileres", &P::obsLargaAlquileres, false),
        Columna("permiteEspecificarUFs", &P::permiteEspecificarUFs, false),
        Columna("verSaldoAHoyCO", &P::verSaldoAHoyCO, false),
        Columna("habilitarCierreCaja", &P::habilitarCierreCaja, false),
        Columna("habilitarCajaGeneralCO", &P::habilitarCajaGeneralCO, false),
        Columna("habilitarCierreCajaCO", &P::habilitarCierreCajaCO, false),
        Columna("verMovimientosExcluidos", &P::verMovimientosExcluidos, false),
        // behaviour kept for particular agencies
        Columna("ventasComoProyectos", &P::ventasComoProyectos, false),
        Columna("idRecaudadoraGastosContrato", &P::idRecaudadoraGastosContrato, -1),
        Columna("incluirImagenesEnMail", &P::incluirImagenesEnMail, false),
        Columna("idRecaudadoraComprobanteGenerico", &P::idRecaudadoraComprobanteGenerico, -1),
        Columna("detalleComprobanteGenerico", &P::detalleComprobanteGenerico, 0),
        // tenant payments and receipts
        Columna("ocultarFacturacionPagosInquilino", &P::ocultarFacturacionPagosInquilino, false),
        Columna("excluirDepositosBancariosDeCaja", &P::excluirDepositosBancariosDeCaja, false),
        Columna("idRecaudadoraDepositosBancarios", &P::idRecaudadoraDepositosBancarios, -1),
        Columna("reciboInqFormaDePago", &P::reciboInqFormaDePago, false),
        Columna("reciboInqLetraB", &P::reciboInqLetraB, false),
        Columna("reciboInqSinIdentificacion", &P::reciboInqSinIdentificacion, false),
        Columna("reciboInqMonedaRD", &P::reciboInqMonedaRD, false),
        Columna("reciboInqPreimpreso", &P::reciboInqPreimpreso, false),
        Columna("reciboInqOcultarPropietario", &P::reciboInqOcultarPropietario, false),
        Columna("reciboInqOcultarLeyendaTerceros", &P::reciboInqOcultarLeyendaTerceros, false),
        Columna("reciboInqInquilinoDestacado", &P::reciboInqInquilinoDestacado, false),
        Columna("reciboInqLeyendaPropietario", &P::reciboInqLeyendaPropietario, false),
        Columna("reciboInqCuitPropietario", &P::reciboInqCuitPropietario, false),
        Columna("telefonoOrientacionConsumidor", &P::telefonoOrientacionConsumidor, ""),
        // owner receipts and fee invoices
        Columna("etiquetaTotalRecibo", &P::etiquetaTotalRecibo, ""),
        Columna("reciboSinLetra", &P::reciboSinLetra, false),
        Columna("reciboPropConRecuadros", &P::reciboPropConRecuadros, false),
        Columna("reciboPropCobradoYAbonado", &P::reciboPropCobradoYAbonado, false),
        Columna("reciboPropSinComprobantesEntregados", &P::reciboPropSinComprobantesEntregados, false),
        Columna("letraReciboFija", &P::letraReciboFija, ""),
        Columna("tamanioFuenteClienteRecibo", &P::tamanioFuenteClienteRecibo, 0),
        Columna("reciboPreimpreso", &P::reciboPreimpreso, false),
        Columna("textoItemHonorarios", &P::textoItemHonorarios, "Honorarios por administración "),
        // cash books, business units and consortia
        Columna("usaDivisionHonorarios", &P::usaDivisionHonorarios, false),
        Columna("balanceCajaConFiltroDepositos", &P::balanceCajaConFiltroDepositos, false),
        Columna("restringirBalanceCaja", &P::restringirBalanceCaja, false),
        Columna("usaUnidadesDeNegocio", &P::usaUnidadesDeNegocio, false),
        Columna("fuenteGrandeLiqCO", &P::fuenteGrandeLiqCO, false),
        Columna("rotuloSenorCO", &P::rotuloSenorCO, false),
        Columna("ocultarTotalConDeudaCO", &P::ocultarTotalConDeudaCO, false),
        Columna("recaudadoraMitadComisiones", &P::recaudadoraMitadComisiones, -1),
        Columna("recaudadoraUnidadIV", &P::recaudadoraUnidadIV, -1),
        Columna("recaudadoraUnidadIT", &P::recaudadoraUnidadIT, -1),
        Columna("recaudadoraUnidadEC", &P::recaudadoraUnidadEC, -1),
        Columna("recaudadoraUnidadIAP", &P::recaudadoraUnidadIAP, -1),
        Columna("recaudadoraUnidadGF", &P::recaudadoraUnidadGF, -1),
        Columna("recaudadoraUnidadSE", &P::recaudadoraUnidadSE, -1),
        Columna("idRecaudadoraMovInversos", &P::idRecaudadoraMovInversos, -1),
        Columna("codEnteRecaudadorCO", &P::codEnteRecaudadorCO, ""),
        Columna("nroConvenioRecaudacionCO", &P::nroConvenioRecaudacionCO, ""),
        Columna("leyendaRedCobranzaCO", &P::leyendaRedCobranzaCO, ""),
        Columna("imagenRedCobranzaCO", &P::imagenRedCobranzaCO, ""),
    };
    return columnas;
}

// Read from the same Parametros row as the settings above, but into an object of its own. The
// strings are the column names as the database spells them, so correcting a spelling here requires
// renaming the column as well.
const QList<ColumnaDeRegistro<TParametrosInterfaz>> &columnasInterfaz()
{
    using I = TParametrosInterfaz;
    static const QList<ColumnaDeRegistro<I>> columnas = {
        Columna("buscarConClic", &I::buscarConClic, false),
        Columna("configurarColumnasEntidad", &I::configurarColumnasEntidad, false),
        Columna("configurarBuscadorEntidad", &I::configurarBuscadorEntidad, false),
        Columna("ocultarDuedaPagosAlquiler", &I::ocultarDuedaPagosAlquiler, false),
        Columna("ocultarDashborad", &I::ocultarDashborad, false),
    };
    return columnas;
}

// Only this one field comes from the database; the rest of TDatosFacturacion keeps the values its
// own definition gives.
const QList<ColumnaDeRegistro<TDatosFacturacion>> &columnasFacturacion()
{
    using F = TDatosFacturacion;
    static const QList<ColumnaDeRegistro<F>> columnas = {
        Columna("preguntarFacturarHonorarios", &F::PreguntarFacturarHonorarios, false),
    };
    return columnas;
}


// Prefix of a property's web data sheet: the agency's own site when it
// publishes there, else the portal's page.
QString direccionFichaInmueble(bool webPropia)
{
    // The result is a prefix ending in the id parameter, to which the property's id is still to be
    // appended.
    if (!webPropia)
        return UrlFichaInmueblePortal();
    // Takes the site from EmpresaActual, so the agency must be loaded before the parameters; in
    // the reverse order the prefix would be built from the previous agency's site.
    QString web = EmpresaActual ? EmpresaActual->web.trimmed() : QString();
    // A site typed with its scheme keeps it instead of getting a second one.
    if (!web.startsWith("http://", Qt::CaseInsensitive) && !web.startsWith("https://", Qt::CaseInsensitive))
        web.prepend("http://");
    // The path is joined with its own slash, so the site is expected without one at the end.
    return web + "/ficha.aspx?idInmueble=";
}

// Connections that already reload the parameters after a rollback. An entry
// leaves the set when its connection is destroyed (the token lives in the
// connection's list of callbacks), so a new connection at the same address is
// registered again.
std::set<const Conexion *> &conexionesConRecarga()
{
    // Allocated and never deleted on purpose: a connection destroyed while the program ends still
    // erases its entry through MarcaRecarga, and an ordinary static set could already be gone by
    // then.
    static auto *conjunto = new std::set<const Conexion *>; // outlives every connection
    return *conjunto;
}

// Its lifetime is the registration: the destructor takes the connection out of the set. A copy of
// the struct would erase the entry when it ended, so it is held through a shared_ptr, and copies
// of the callback share the one mark.
struct MarcaRecarga {
    const Conexion *conexion;
    ~MarcaRecarga() { conexionesConRecarga().erase(conexion); }
};

// Called at the end of every load, but registers a connection only once. The reload after a
// rollback calls CargarParametros and so arrives here again; the entry is still in the set, so
// that call returns at once and the callbacks do not pile up.
void registrarRecargaAlRevertir(Conexion &c)
{
    // insert reports in second whether the address was new; false means that the callback is
    // already in place.
    if (!conexionesConRecarga().insert(&c).second)
        return;
    // Built in place: a temporary token would leave the set when destroyed.
    auto marca = std::shared_ptr<MarcaRecarga>(new MarcaRecarga{&c});
    // A load inside a transaction may have picked up values that the rollback undoes: a counter
    // loaded as 42 goes back to 41 in the database, and this reload brings the copy back to 41.
    // The reference to c stays valid because the connection itself owns the callback; marca is
    // captured only to keep it alive.
    c.SiempreAlRevertir([&c, marca] {
        // Runs while the rollback finishes: a failure here must not replace
        // the error being reported; the values of the last load stay.
        try {
            // On an exception the globals are still those of the last load, because
            // CargarParametros assigns them only after all its reading is done.
            CargarParametros(c);
        } catch (...) {
        }
    });
}
}

// Reads into local objects and replaces the globals only at the end, so an exception on the way
// leaves the previous settings complete. An agency without a row is no error: it gets the defaults
// of the column tables.
void CargarParametros(Conexion &c)
{
    Dataset q;
    q.SetSQL("select * from Parametros where idEmpresa = :idEmpresa");
    // The agency is that of the logged-in user, so the user has to be set before the first load;
    // after a change of user the settings stay those of the earlier agency until the next load.
    q.SetParametro("idEmpresa", UsuarioActual.idEmpresa);
    q.Abrir(c);

    TParametros p;
    // Comes before the values below, since the data sheet address depends on the webPropia just
    // read.
    LeerColumnas(p, q, columnasParametros());
    // The installation flags are CargarParametrosSistema's.
    p.conectToDefault = ParametrosEmpresa.conectToDefault;
    // p is a new object, so without these copies every reload of the agency's settings would put
    // the installation flags back to their initial values.
    p.modoOffline = ParametrosEmpresa.modoOffline;
    p.modoSoloLectura = ParametrosEmpresa.modoSoloLectura;
    // Comes from the launcher's ini at each load, with the default kept in ClavesIni, and
    // therefore has no entry in the column table.
    p.versionLauncher = LeerIniLauncher(ClavesIni::VersionLauncher.seccion, ClavesIni::VersionLauncher.clave,
                                        ClavesIni::VersionLauncher.defecto);
    p.urlImagenesEmpresas = UrlImagenesEmpresas();
    // Derived once per load: a change of the agency's site shows only after both the agency and
    // the parameters have been loaded again.
    p.urlFichaInmueble = direccionFichaInmueble(p.webPropia);

    // The same open result serves the three column tables, so the three objects come from one
    // reading of the row.
    TParametrosInterfaz interfaz;
    LeerColumnas(interfaz, q, columnasInterfaz());
    TDatosFacturacion facturacion; // the two VAT rates are fixed
    LeerColumnas(facturacion, q, columnasFacturacion());

    // From here on the new values become visible to the program; a step that can fail while
    // reading belongs above this line.
    ParametrosEmpresa = std::move(p);
    ParametrosInterfaz = interfaz;
    DatosFacturacion = facturacion;
    // Comes last, so that only a connection that has completed a load is registered for the
    // reload.
    registrarRecargaAlRevertir(c);
}

void CargarParametros()
{
    CargarParametros(ConexionDeTrabajo(nullptr));
}

// The flags belong to the installation, so the query has no agency condition and the first row is
// used. They are written straight into ParametrosEmpresa, and the other fields stay as they are.
void CargarParametrosSistema(Conexion &c)
{
    QSqlQuery q = c.Ejecutar("select conectToDefault, modoOffline, modoSoloLectura from ParametrosSistema");
    // next() has to be called before a value is read. Without a row hayFila is false, the lambda
    // below stops before touching the query, and the three flags become false.
    const bool hayFila = q.next();
    // The index follows the order of the select list: 0 conectToDefault, 1 modoOffline, 2
    // modoSoloLectura. A column inserted in the query shifts these numbers.
    const auto flag = [&](int i) { return hayFila && LeerBooleano(q.value(i), false); };
    ParametrosEmpresa.conectToDefault = flag(0);
    ParametrosEmpresa.modoOffline = flag(1);
    ParametrosEmpresa.modoSoloLectura = flag(2);
}

void CargarParametrosSistema()
{
    CargarParametrosSistema(ConexionDeTrabajo(nullptr));
}

// Resets the list filters and reads the support link again. ModoAgenda, VerInmueblesPublicados,
// SoloLectura, VerPagosVencidosVentas and EntradasSalidasConsorcios are not touched here and keep
// their values through a new initialisation; only ReiniciarVariablesProyecto resets them.
void EstablecerCodigosYPresets()
{
    IndiceInicialTipos = 0;
    FiltroEstadoInmuebles = -1;
    FiltroInmueblesExtra = -1;
    FiltroMesesVtoContratos = -1;
    FiltroAlquileresConDeuda = false;
    AbrirFiltroInmuebles = false;
    // Without the setting the link is empty; trimming makes a value of nothing but spaces count as
    // empty too.
    LinkSoporteWhatsApp = LeerIniInstalacion("Instalacion", "LinkSoporteWhatsApp", QString()).trimmed();
}

// The agency goes first because the parameters build the data sheet address from its site. The
// steps are not undone on failure: if CargarParametros throws, EmpresaActual is already the new
// agency while the settings are still the old ones. The installation flags could be loaded on
// either side of the parameters, since CargarParametros carries them over.
void InicializarVariablesGlobales(Conexion &c)
{
    CargarEmpresa(c);
    CargarParametros(c);
    CargarParametrosSistema(c);
    // Set at every initialisation because ReiniciarVariablesFramework clears both texts.
    NombreSkin = "gris";
    TituloSistema = "Miradorium";
    EstablecerCodigosYPresets();
}

void InicializarVariablesGlobales()
{
    InicializarVariablesGlobales(ConexionDeTrabajo(nullptr));
}

// Covers only the globals of this unit; the agency, the user and the titles are reset by
// ReiniciarVariablesFramework. The installation flags go as well, so they have to be read again
// with CargarParametrosSistema. Registered connections keep their callback, so a rollback after
// this reset loads the parameters again.
void ReiniciarVariablesProyecto()
{
    ParametrosEmpresa = TParametros{};
    ParametrosInterfaz = TParametrosInterfaz{};
    IndiceInicialTipos = 0;
    FiltroEstadoInmuebles = -1;
    FiltroInmueblesExtra = -1;
    ModoAgenda = 0;
    FiltroMesesVtoContratos = -1;
    VerInmueblesPublicados = false;
    SoloLectura = false;
    FiltroAlquileresConDeuda = false;
    VerPagosVencidosVentas = false;
    AbrirFiltroInmuebles = false;
    EntradasSalidasConsorcios = false;
    DatosFacturacion = TDatosFacturacion{};
    LinkSoporteWhatsApp.clear();
}

// Built from the same tables the load uses, so a setting added there appears here without further
// work. The order is agency, interface, invoicing, and a column named in two tables would be
// listed twice. Values from other sources, such as versionLauncher or the flags of
// ParametrosSistema, are not in the list.
QStringList ColumnasLeidasDeParametros()
{
    QStringList r;
    for (const auto &c : columnasParametros())
        r << c.columna;
    for (const auto &c : columnasInterfaz())
        r << c.columna;
    for (const auto &c : columnasFacturacion())
        r << c.columna;
    return r;
}
