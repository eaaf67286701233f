#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QLatin1StringView>
#include <QString>

// Installation settings read here (section [Instalacion] of the installation
// file, LeerIniInstalacion):
//
//   UrlImagenesEmpresas     Base address of the web image store, without or
//                           with scheme ("imagenes.ejemplo.com/empresas/").
//                           Logos are at base + idEmpresa + "/Logo/" + file,
//                           property pictures at base + idEmpresa + "/" +
//                           property code + "/" + file. A "/" is added at the
//                           end when missing. Empty (the default): there is
//                           no web image store and no web address is built.
//   UrlFichaInmueblePortal  Address of the property portal's data sheet, the
//                           part that precedes the property's id; its path
//                           ends in "/inmueble/" (a "/" is added when
//                           missing). Used when the agency does not publish
//                           on its own web site. Empty by default.
//   LinkSoporteWhatsApp     Link to the support chat (message and mail
//                           windows). Empty by default.
//
// The updater's version is key Version of section [Launcher] of
// "Launcher.ini" (LeerIniLauncher): empty without the file, "0.0.0.0" when
// the file has no such key.

// Code sets: every use names the field, never the number. They are
// constants: the program never changes them.
struct TEstadosInmueble {
    int Disponible = 1;
    int ReservadoVenta = 4;
    int ReservadoAlquiler = 5;
    int Vendido = 2;
    int Alquilado = 3;
    int Archivado = 6;
    int AlquiladoSinContrato = 7;
};

struct TEstadosAlquilerTmp {
    int Reservado = 1;
    int Ocupado = 2;
    int Finalizado = 3;
    int Cancelado = 4;
};

struct TTiposPersona {
    QLatin1StringView Todos{"ALL"};
    QLatin1StringView Propietario{"PROP"};
    QLatin1StringView Inquilino{"INQ"};
    QLatin1StringView Garante{"GAR"};
    QLatin1StringView Comprador{"COMP"};
};

struct TModulosSistema {
    int Personas = 1;
    int Inmuebles = 2;
    int Alquileres = 3;
    int Ventas = 4;
    int Consorcios = 5;
    int Caja = 7;
};

inline constexpr TEstadosInmueble EstadosInmueble{};
inline constexpr TEstadosAlquilerTmp EstadosAlquilerTmp{};
inline constexpr TTiposPersona TiposPersona{};
inline constexpr TModulosSistema ModulosSistema{};

struct TTiposEnvioMail {
    int General = 1;
    int ReciboInquilino = 2;
    int ReciboPropietario = 3;
    int FichaInmueble = 4;
    int Factura = 5;
    int CuponPagoInquilino = 6;
    int AvisoDeuda = 7;
    int AvisoVtoContrato = 8;
};

inline constexpr TTiposEnvioMail TiposEnvioMail{};

struct TDatosFacturacion {
    // The two VAT rates are fixed.
    static inline const Importe AlicuotaIVAGeneral = Importe::DesdeEntero(21);
    static inline const Importe AlicuotaIVAReducida = Importe::DesdeCrudo(105000);
    bool PreguntarFacturarHonorarios = false;
};

// The agency's settings: its Parametros row, with the three installation
// flags of ParametrosSistema and the values built from installation settings.
// Each field is read from the column of the same name (unless noted) and takes
// the default shown when the column is Null or the agency has no row. The
// columns and defaults are listed in the loader (VarGlobales_Proyecto.cpp);
// the initial values below are the same defaults.
// Passwords (ftpPassword, smtpPassword) are kept as stored (enciphered); only
// the code that logs in deciphers them.
struct TParametros {
    QString CalculoComisionAlq = "A"; // rental commission mode, stored as set
    QString rutaInstalacion;         // installation folder
    QString rutaBackup = "C:\\";      // backup folder
    QString rutaBackupRemoto;
    QString ftpHost;                 // the agency's web space (uploads)
    QString ftpUser;
    QString ftpPassword;             // stored enciphered
    QString versionInstalada = "No detectada";
    QString versionLauncher;         // not a column: the updater's version
    QString smtpServer;              // the agency's own SMTP account (channel 4)
    QString smtpUser;
    QString smtpPassword;            // stored enciphered
    QString urlImagenesEmpresas;     // not a column: UrlImagenesEmpresas()
    QString urlFichaInmueble;        // not a column: prefix of a property's web data sheet
    QDate fechaUltBackup;            // date of the last backup (null: none)
    Importe porcMoraDiario;          // daily late fee (percent) for a new contract
    Importe topeFacturableAlq;       // billable cap for a new rent operation
    int CantCopiasReciboInq = 0;
    int CantCopiasReciboProp = 0;
    int CantCopiasFactProp = 0;
    int MargenTopImpInq = 10;        // print margins in millimetres
    int MargenleftImpInq = 10;
    int MargenTopImpProp = 10;
    int MargenleftImpProp = 10;
    int MargenTopFactProp = 10;
    int MargenleftFactProp = 10;
    int NumSucursalInq = -1;         // -1: the tenant series is not set up
    int NumSucursalProp = -1;
    int NumReciboInq = -1;           // last number used in the tenant series
    int NumReciboProp = -1;
    int idFormatoImpPagoInq = 1;
    int idFormatoImpPagoProp = 1;
    int opcionBackup = 3;
    int diasRecordatorioBackup = 0;
    int MesesVistaReserva = 2;
    int MesesVistaVenta = 2;
    int cantMesesAvisoVtoContrato = 1;
    int idEmpresa = 1;
    int idFormatoImpGenerica = 5;
    int idFormatoFichaInmueble = 1;
    int decimalesComision = 4;
    int formatoDescInmueble = 0;
    int compresionJPG = 25;
    int opcionSMTP = 1;              // 1: relay, 2 Outlook, 3 mail client, 4 own SMTP
    int smtpPort = 25;
    Importe porcComisionAlq;         // commission percentage for a new rent operation
    Importe porcFacturableAlq;       // billable commission percentage
    bool AlqGarantizados = false;
    bool BuscarSolicitudesAltaInmueble = false;
    bool permiteAltaZona = false;
    bool bloquearAltaLocalidad = false;
    bool verCajaAlquileres = true;
    bool verCajaVentas = true;
    bool verCajaGeneral = true;
    bool verCGTotales = true;
    bool verCGEntSal = true;
    bool verCGBalance = false;
    bool verCGAllMov = true;
    bool imprimirResumenLiquidacion = false;
    bool analizarComoCajaDiara = false;
    bool verCtosProgEnPagos = false;
    bool verAtributosDinamicos = false;
    bool comisionFacturable = false;
    bool verADAlquileres = true;
    bool verADVentas = true;
    bool verADConsorcios = true;
    bool verADAgenda = false;
    bool verADInternet = true;
    bool verADSolicitudes = true;
    bool verADUtiles = true;
    bool verADCuentas = true;
    bool verTituloInmueble = false;
    bool verDatosExtrasInmueble = false;
    bool verPropImpInquilino = false;
    bool verTasacionInmueble = false;
    bool permiteGastoFijoPorcetaje = false;
    bool verTareasDerivadas = false;
    bool verSaldoCtaCteConsorcios = false;
    bool cambiarLetraRecibo = false;
    bool webPropia = false;
    bool activarCalculosAjusteDePrecios = false;
    bool verEdicionCalculoIntereseCO = false;
    bool permiteAltaImagenesPublicas = true;
    bool permiteAltaImagenesPrivadas = true;
    bool verImagenesPrivadas = true;
    bool conectToDefault = false;    // ParametrosSistema.conectToDefault
    bool permiteExcluirGastos = false;
    bool modoOffline = false;        // ParametrosSistema.modoOffline
    bool permiteImportarConsorcios = false;
    bool generarNroReciboConsorcios = false;
    bool confirmarLiquidacion = false;
    bool permitirLiquidacionNegativa = false;
    bool generarNroReciboVentas = false;
    bool nroReciboPorConsorcio = false;
    bool obsLargaAlquileres = false;
    bool modoSoloLectura = false;    // ParametrosSistema.modoSoloLectura
    bool permiteEspecificarUFs = false;
    bool verSaldoAHoyCO = false;
    bool habilitarCierreCaja = false;
    bool habilitarCajaGeneralCO = false;
    bool habilitarCierreCajaCO = false;
    bool verMovimientosExcluidos = false; // formal and excluded cash movements apart

    // Behaviour kept for particular agencies.
    bool ventasComoProyectos = false;          // the menu presents sales as projects
    int idRecaudadoraGastosContrato = -1;      // -1: the agency's own tenant series
    bool incluirImagenesEnMail = false;
    int idRecaudadoraComprobanteGenerico = -1; // -1: none preselected
    int detalleComprobanteGenerico = 0;

    // Tenant payments and receipts.
    bool ocultarFacturacionPagosInquilino = false;
    bool excluirDepositosBancariosDeCaja = false;
    int idRecaudadoraDepositosBancarios = -1;  // -1: none
    bool reciboInqFormaDePago = false;
    bool reciboInqLetraB = false;
    bool reciboInqSinIdentificacion = false;
    bool reciboInqMonedaRD = false;
    bool reciboInqPreimpreso = false;
    bool reciboInqOcultarPropietario = false;
    bool reciboInqOcultarLeyendaTerceros = false;
    bool reciboInqInquilinoDestacado = false;
    bool reciboInqLeyendaPropietario = false;
    bool reciboInqCuitPropietario = false;
    QString telefonoOrientacionConsumidor;

    // Owner receipts and fee invoices.
    QString etiquetaTotalRecibo;
    bool reciboSinLetra = false;
    bool reciboPropConRecuadros = false;
    bool reciboPropCobradoYAbonado = false;
    bool reciboPropSinComprobantesEntregados = false;
    QString letraReciboFija;                   // one character when set
    int tamanioFuenteClienteRecibo = 0;        // 0: the layout's own size
    bool reciboPreimpreso = false;
    QString textoItemHonorarios = "Honorarios por administración ";

    // Cash books, business units and consortia.
    bool usaDivisionHonorarios = false;
    bool balanceCajaConFiltroDepositos = false;
    bool restringirBalanceCaja = false;
    bool usaUnidadesDeNegocio = false;
    bool fuenteGrandeLiqCO = false;
    bool rotuloSenorCO = false;
    bool ocultarTotalConDeudaCO = false;
    int recaudadoraMitadComisiones = -1;       // collecting-entity ids, -1: none
    int recaudadoraUnidadIV = -1;
    int recaudadoraUnidadIT = -1;
    int recaudadoraUnidadEC = -1;
    int recaudadoraUnidadIAP = -1;
    int recaudadoraUnidadGF = -1;
    int recaudadoraUnidadSE = -1;
    int idRecaudadoraMovInversos = -1;
    QString codEnteRecaudadorCO;               // 5 digits when set
    QString nroConvenioRecaudacionCO;          // 10 digits when set
    QString leyendaRedCobranzaCO;              // lines printed beside consortium payment codes
    QString imagenRedCobranzaCO;               // file name of the network's picture (data folder)

    friend bool operator==(const TParametros &, const TParametros &) = default;

    // Names by which other modules read the same settings.
    bool manejaMovimientosExcluidos() const { return verMovimientosExcluidos; }
    int MargenLeftImpInq() const { return MargenleftImpInq; }
};

// Interface switches of the agency, loaded from the same Parametros row.
struct TParametrosInterfaz {
    bool buscarConClic = false;             // grid searches run on the search button
    bool configurarColumnasEntidad = false; // lists take their columns from ConfiguracionColumnasEntidad
    bool configurarBuscadorEntidad = false; // lists take their search fields from ConfiguracionBuscadorEntidad
    bool ocultarDuedaPagosAlquiler = false; // the payments console hides the contract's debt
    bool ocultarDashborad = false;          // the start screen is not filled

    friend bool operator==(const TParametrosInterfaz &, const TParametrosInterfaz &) = default;
};

// The views of the events list (TFAgenda) that ModoAgenda chooses.
namespace VistaAgenda {
constexpr int EventosDelDia = 0;
constexpr int EventosDelMes = 1;
constexpr int EventosVencidos = 2;
constexpr int EventosAVencer = 3;
}

// The installation settings described at the top, normalised (trimmed, with
// the final "/").
QString UrlImagenesEmpresas();
QString UrlFichaInmueblePortal();
