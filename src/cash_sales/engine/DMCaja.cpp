#include "cash_sales/engine/DMCaja.h"

#include "FrameWork/functions/VarGlobales_Framework.h"
#include "cash_sales/engine/CierresCajaConsorcios.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"

namespace {

const QStringList CamposMovimiento{"Fecha", "Hora", "Detalle", "Total", "Usuario", "idMovimiento",
                                   "TipoMovimiento"};
const QStringList CamposCierre{"Fecha", "Hora", "Detalle", "Total", "Usuario"};
const QStringList CamposImpresion{"Fecha",  "Hora",  "Detalle",  "Total",  "Usuario",
                                  "FechaS", "HoraS", "DetalleS", "TotalS", "UsuarioS"};

Dataset *nuevo(QObject *padre, const QStringList &campos = {})
{
    auto *d = new Dataset(padre);
    if (!campos.isEmpty())
        d->DefinirCampos(campos);
    return d;
}

// Splits the movement rows by the sign of Total; `conIds` also copies the
// id and the kind. A Null total is read as 0 (an income).
void separar(const Dataset &origen, Dataset &entradas, Dataset &salidas, bool conIds)
{
    const int cFecha = origen.IndiceCampo("Fecha"), cHora = origen.IndiceCampo("Hora"),
              cDetalle = origen.IndiceCampo("Detalle"), cTotal = origen.IndiceCampo("Total"),
              cUsuario = origen.IndiceCampo("Usuario"), cId = origen.IndiceCampo("IdMovimiento"),
              cTipo = origen.IndiceCampo("TipoMovimeinto");
    QList<QVariantList> ingresos, egresos;
    const int n = origen.CantidadFilas();
    for (int i = 0; i < n; ++i) {
        const QVariant total = origen.ValorEn(i, cTotal);
        const Importe importe = Importe::DesdeVariant(total);
        QVariantList fila{origen.ValorEn(i, cFecha), origen.ValorEn(i, cHora), origen.ValorEn(i, cDetalle),
                          importe.AVariant(), origen.ValorEn(i, cUsuario)};
        if (conIds)
            fila << origen.ValorEn(i, cId) << origen.ValorEn(i, cTipo);
        (importe.Signo() < 0 ? egresos : ingresos).append(fila);
    }
    entradas.CargarFilas(ingresos);
    salidas.CargarFilas(egresos);
    entradas.Primero();
    salidas.Primero();
}

// Incomes and expenses side by side: line i holds the i-th income and the
// i-th expense; the shorter side leaves its columns empty.
void armarImpresion(const Dataset &entradas, const Dataset &salidas, Dataset &impresion)
{
    const int n = std::max(entradas.CantidadFilas(), salidas.CantidadFilas());
    QList<QVariantList> filas;
    filas.reserve(n);
    for (int i = 0; i < n; ++i) {
        QVariantList fila;
        for (const Dataset *lado : {&entradas, &salidas}) {
            const bool hay = i < lado->CantidadFilas();
            for (const QString &campo : CamposCierre)
                fila << (hay ? lado->ValorEn(i, lado->IndiceCampo(campo)) : QVariant());
        }
        filas.append(fila);
    }
    impresion.CargarFilas(filas);
    impresion.Primero();
}
}

TFDMCaja::TFDMCaja(QObject *parent, Conexion *conexion) : QObject(parent), m_conexion(conexion)
{
    qRecaudadoras = nuevo(this);
    qMonedas = nuevo(this);
    qTiposGastoContrato = nuevo(this);
    qUnidadDeNegocios = nuevo(this, {"IdUN", "Nombre"});
    qAllMovimientos = nuevo(this);
    qAllMovimientosCierre = nuevo(this);
    qCierresDeCaja = nuevo(this);
    qAllMovimientosConsorcios = nuevo(this);
    qCierresDeCajaConsorcios = nuevo(this);
    qMovimientosCierreConsorcios = nuevo(this);
    CDS_AllMovs_Entradas = nuevo(this, CamposMovimiento);
    CDS_AllMovs_Salidas = nuevo(this, CamposMovimiento);
    CDS_AllMovs_Entradas_Cierre = nuevo(this, CamposCierre);
    CDS_AllMovs_Salidas_Cierre = nuevo(this, CamposCierre);
    CDS_AllMovs_Impresion = nuevo(this, CamposImpresion);
    CDS_AllMovs_Impresion_Cierre = nuevo(this, CamposImpresion);
    qPagosVentas = nuevo(this);
    qCobrosPendientesVentas = nuevo(this);
    qCobrosVencidosVentas = nuevo(this);
    CDSTotalPagos = nuevo(this, {"Moneda", "Total"});
    CDSTotalCobrosPendientes = nuevo(this, {"Moneda", "Total"});
    CDSTotalEsperado = nuevo(this, {"Moneda", "Total"});

    qRecaudadoras->SetSQL(
        "SELECT -1 AS IdRecaudadora, '-- Generalizado --' AS nombre, 0 AS orden\n"
        "UNION ALL\n"
        "SELECT idRecaudadora, Nombre, 1 FROM EntidadesRecaudadoras\n"
        "WHERE idEmpresa = :idEmpresa AND COALESCE(exclusivoConsorcios, 0) <> 1\n"
        "ORDER BY 3, 2");
    qMonedas->SetSQL("SELECT -1 AS IdMoneda, '-- Todas las Monedas --' AS Nombre\n"
                     "UNION ALL\n"
                     "SELECT idMoneda, Nombre FROM Monedas\n"
                     "ORDER BY 1");
    qTiposGastoContrato->SetSQL("SELECT -1 AS IdTipoGasto, '-- TODOS --' AS nombre, 0 AS orden\n"
                                "UNION ALL\n"
                                "SELECT idTipoGasto, descripcion, 1 FROM TiposDeGastoContrato\n"
                                "ORDER BY 3, 2");
    qCierresDeCaja->SetSQL("SELECT C.idCierre, C.nro, C.fechaIni, C.horaIni, C.fechaFin, C.horaFin, C.saldoAnt,\n"
                           "       C.totalIngresos, C.totalEgresos, C.saldo, C.fechaAlta, C.idUsuario, U.Nombre AS Usuario\n"
                           "FROM CierresDeCaja C JOIN Usuarios U ON U.idUsuario = C.idUsuario\n"
                           "WHERE C.idEmpresa = :idEmpresa\n"
                           "ORDER BY C.nro DESC");
    qUnidadDeNegocios->CargarFilas({{-1, "-- TODAS --"},
                                    {1, "Administración"},
                                    {2, "Locación"},
                                    {3, "Compra y Venta"},
                                    {4, "Proyecto y dirección de obra"},
                                    {5, "Egresos"}});
}

TFDMCaja::~TFDMCaja() = default;

Conexion &TFDMCaja::Con() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFDMCaja::DataModuleCreate()
{
    for (Dataset *d : {qRecaudadoras, qTiposGastoContrato}) {
        d->Cerrar();
        d->SetParametro("idEmpresa", UsuarioActual.idEmpresa);
        d->Abrir(Con());
    }
    qMonedas->Cerrar();
    qMonedas->Abrir(Con());
    qUnidadDeNegocios->Primero();
}

void TFDMCaja::ProcesarMovimientos(const MovimientosCaja::Filtro &filtro)
{
    m_filtro = filtro;
    MovimientosCaja::AbrirMovimientos(*qAllMovimientos, Con(), filtro, UsuarioActual.idEmpresa);
}

void TFDMCaja::ProcesarCaja(const MovimientosCaja::Filtro &filtro)
{
    ProcesarMovimientos(filtro);
    RefrescarCierres();
}

void TFDMCaja::SepararMovimientos()
{
    qAllMovimientos->DeshabilitarControles();
    separar(*qAllMovimientos, *CDS_AllMovs_Entradas, *CDS_AllMovs_Salidas, true);
    qAllMovimientos->Primero();
    qAllMovimientos->HabilitarControles();
}

void TFDMCaja::ArmarImpresionMovimientos()
{
    armarImpresion(*CDS_AllMovs_Entradas, *CDS_AllMovs_Salidas, *CDS_AllMovs_Impresion);
}

void TFDMCaja::RefrescarCierres()
{
    qCierresDeCaja->Cerrar();
    qCierresDeCaja->SetParametro("idEmpresa", UsuarioActual.idEmpresa);
    qCierresDeCaja->Abrir(Con());
}

void TFDMCaja::AbrirMovimientosCierre(int idCierre)
{
    MovimientosCaja::AbrirMovimientos(*qAllMovimientosCierre, Con(), MovimientosCaja::FiltroDeCierre(idCierre),
                                      UsuarioActual.idEmpresa);
    SepararMovimientosCierre();
}

void TFDMCaja::SepararMovimientosCierre()
{
    qAllMovimientosCierre->DeshabilitarControles();
    separar(*qAllMovimientosCierre, *CDS_AllMovs_Entradas_Cierre, *CDS_AllMovs_Salidas_Cierre, false);
    qAllMovimientosCierre->Primero();
    qAllMovimientosCierre->HabilitarControles();
}

void TFDMCaja::ArmarImpresionMovimientosCierre()
{
    armarImpresion(*CDS_AllMovs_Entradas_Cierre, *CDS_AllMovs_Salidas_Cierre, *CDS_AllMovs_Impresion_Cierre);
}

void TFDMCaja::ProcesarCajaVentas(const CajaVentas::Filtro &filtro, int idEmpresa, const QDate &hoy)
{
    CajaVentas::AbrirPagos(*qPagosVentas, Con(), idEmpresa, filtro);
    CajaVentas::AbrirCobrosPendientes(*qCobrosPendientesVentas, Con(), idEmpresa, filtro);
    CajaVentas::AbrirCobrosVencidos(*qCobrosVencidosVentas, Con(), idEmpresa, filtro, hoy);
    const QList<QVariantList> pagos = CajaVentas::TotalesPorMoneda(*qPagosVentas, QStringLiteral("monto"));
    const QList<QVariantList> pendientes =
        CajaVentas::TotalesPorMoneda(*qCobrosPendientesVentas, QStringLiteral("Saldo"));
    CDSTotalPagos->CargarFilas(pagos);
    CDSTotalCobrosPendientes->CargarFilas(pendientes);
    CDSTotalEsperado->CargarFilas(CajaVentas::SumarTotales(pagos, pendientes));
    for (Dataset *d : {CDSTotalPagos, CDSTotalCobrosPendientes, CDSTotalEsperado})
        d->Primero();
}

// ------------------------------------------------------------ consortium cash

void TFDMCaja::ProcesarCajaConsorcios(const MovimientosCajaConsorcios::Filtro &filtro)
{
    m_filtroConsorcios = filtro;
    MovimientosCajaConsorcios::AbrirMovimientos(*qAllMovimientosConsorcios, Con(), filtro, UsuarioActual.idEmpresa);
}

void TFDMCaja::SepararMovimientosConsorcios()
{
    qAllMovimientosConsorcios->DeshabilitarControles();
    separar(*qAllMovimientosConsorcios, *CDS_AllMovs_Entradas, *CDS_AllMovs_Salidas, true);
    qAllMovimientosConsorcios->Primero();
    qAllMovimientosConsorcios->HabilitarControles();
}

void TFDMCaja::RefrescarCierresConsorcios()
{
    CierresCajaConsorcios::AbrirCierres(*qCierresDeCajaConsorcios, Con(), UsuarioActual.idEmpresa);
}

void TFDMCaja::AbrirMovimientosCierreConsorcios(int idCierre, int verMovsTipo)
{
    CierresCajaConsorcios::AbrirDetalle(*qMovimientosCierreConsorcios, Con(), UsuarioActual.idEmpresa, idCierre,
                                        verMovsTipo);
    SepararMovimientosCierreConsorcios();
}

void TFDMCaja::SepararMovimientosCierreConsorcios()
{
    qMovimientosCierreConsorcios->DeshabilitarControles();
    separar(*qMovimientosCierreConsorcios, *CDS_AllMovs_Entradas_Cierre, *CDS_AllMovs_Salidas_Cierre, false);
    qMovimientosCierreConsorcios->Primero();
    qMovimientosCierreConsorcios->HabilitarControles();
}

bool TFDMCaja::AprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje)
{
    try {
        mensaje = CierresCajaConsorcios::Aprobar(Con(), ctx, idCierre);
        return true;
    } catch (const ErrorVardelia &e) {
        mensaje = QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto();
        return false;
    }
}

bool TFDMCaja::DesaprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje)
{
    try {
        mensaje = CierresCajaConsorcios::Desaprobar(Con(), ctx, idCierre);
        return true;
    } catch (const ErrorVardelia &e) {
        mensaje = QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto();
        return false;
    }
}
