/*
 * Lists the payments of one rental contract, one row per stored payment, under a block of contract
 * data. The constructor prepares the query, two calculated fields and the layout, but reads
 * nothing from the database. Inicializar loads the balances into m_saldos and then opens the
 * query, since the saldo field looks each balance up by payment id. SetEncabezado fills the header
 * labels, which it finds by the names the constructor gave them.
 */
#include "collections/prints/ImpresionPagosAlq.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/ReglasConsola.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "shell/domain/ContextoDeTrabajo.h"

TFImpresionPagosAlq::TFImpresionPagosAlq(Conexion *conexion) : m_conexion(conexion)
{
    SetTitulo(QStringLiteral("Pagos del Alquiler"));
    // The base report's period labels stay hidden because this list covers the whole contract, not
    // a range of dates.
    for (ElementoInforme *e : {QRLabelPeriodo, qrlFechaDesde, QRLabelSeparador, qrlFechaHasta})
        e->visible = false;
    // The join to the owner's payments is a LEFT JOIN so that a tenant payment not yet handed to
    // the owner still appears, with an empty fechaPagoProp. COALESCE keeps cobrado from turning
    // null when no account credit was used.
    qPagos.SetSQL(
        "SELECT P.idPago, P.fecha, P.nroPago, P.nroPagoHasta, A.duracionContrato, P.nroMesPagado, "
        "P.nroMesPagadoHasta, M.Nombre AS Moneda, P.AnioPagado, P.AnioPagadoHasta, P.idPagoApropietario, P.numRecibo, PP.idFacturacion, "
        "PP.fecha AS fechaPagoProp, P.total + COALESCE(P.saldoUsadoCtaCte, 0) AS cobrado, "
        "CASE WHEN " + SqlHonorariosFacturados(QStringLiteral("PP")) + " THEN 'SI' ELSE 'NO' END AS Facturado "
        "FROM PagosAlquilerEnc P LEFT JOIN PagosAlquilerPropEnc PP ON (PP.idPago = P.idPagoApropietario) "
        "INNER JOIN Monedas M ON (M.idMoneda = P.idMoneda) "
        "INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
        "WHERE P.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa "
        "ORDER BY P.nroPago DESC, P.fecha DESC, P.idPago DESC");
    qPagos.AgregarCampoCalculado("saldo", [this](const Dataset &d) {
        // An id missing from m_saldos yields a default Importe, not an error.
        return m_saldos.value(LeerEntero(d.Valor("idPago"), 0)).AVariant();
    });
    // The months paid, named as the payments console names them: a range
    // whole ("Mayo a Agosto"), both years when it ends in another one.
    qPagos.AgregarCampoCalculado("MesDelPago", [](const Dataset &d) {
        // A null nroPagoHasta marks a payment of a single month. The end month and year are then
        // passed as 0.
        const bool rango = !d.EsNulo("nroPagoHasta");
        return QVariant(TextoMesesDelPago(LeerEntero(d.Valor("nroMesPagado"), 0),
                                          rango ? LeerEntero(d.Valor("nroMesPagadoHasta"), 0) : 0,
                                          LeerEntero(d.Valor("AnioPagado"), 0),
                                          rango ? LeerEntero(d.Valor("AnioPagadoHasta"), 0) : 0, false));
    });

    // The contract's data under the title.
    QRBand1.alto = 58;
    const double ancho = QuickRep1.AnchoUtil();
    // Adds a bold title and, right after it, an empty label whose name lets SetEncabezado fill it
    // later.
    const auto par = [&](double x, double y, double anchoTitulo, const char *titulo, const char *nombre,
                         double anchoValor) {
        QRBand1.Etiqueta({x, y, anchoTitulo, 5}, QString::fromUtf8(titulo)).Negrita();
        QRBand1.Etiqueta({x + anchoTitulo, y, anchoValor, 5}, QString()).Nombre(QString::fromLatin1(nombre));
    };
    par(0, 27, 42, "Fecha Inicio Contrato:", "QRLInicio", 40);
    par(95, 27, 38, "Fecha Fin Contrato:", "QRLFin", 40);
    par(0, 33, 22, "Inmueble:", "QRLInmueble", ancho - 22);
    par(0, 39, 22, "Inquilino:", "QRLInquilino", ancho - 22);
    par(0, 45, 22, "Propietario:", "QRLPropietario", ancho - 22);
    par(0, 51, 38, "Duración Contrato:", "QRLDuracion", 18);
    // Starts where the duration's value ends: 0 + 38 + 18 = 56.
    QRBand1.Etiqueta({56, 51, 20, 5}, QStringLiteral("Meses"));

    struct Columna {
        double ancho;
        const char *titulo;
        const char *campo;
        FormatoValor formato;
        bool derecha;
    };
    // The first eight widths add up to 147, so the last column takes what is left of the usable
    // width. Changing one of them means changing that 147 too.
    const Columna columnas[] = {
        {21, "Fecha", "fecha", FormatearFechaDeColumna, false},
        {18, "Nro Pago", "nroPago", {}, true},
        {8, "de", "duracionContrato", {}, true},
        {24, "Mes del Pago", "MesDelPago", {}, false},
        {11, "Año", "AnioPagado", {}, true},
        {27, "Total a Cobrar", "cobrado", FormatearDineroDeColumna, true},
        {22, "Saldo", "saldo", FormatearDineroDeColumna, true},
        {16, "Moneda", "Moneda", {}, false},
        {ancho - 147, "Fec. Pago al Propietario", "fechaPagoProp", FormatearFechaDeColumna, false},
    };
    double x = 0;
    for (const Columna &c : columnas) {
        AgregarColumna(x, c.ancho, QString::fromUtf8(c.titulo), QString::fromLatin1(c.campo), c.formato, c.derecha)
            .Nombre(QStringLiteral("QRDB") + QLatin1String(c.campo));
        x += c.ancho;
    }
}

void TFImpresionPagosAlq::Inicializar(int idAlquiler)
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    // The old rows are closed and the old balances dropped first, so a second call for another
    // contract keeps nothing of the previous one.
    qPagos.Cerrar();
    m_saldos.clear();
    const QHash<int, SaldoDePago> saldos =
        SaldosDePagosDeAlquiler(c, ContextoDeTrabajo::Actual(), idAlquiler, Reloj::Hoy());
    for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
        m_saldos.insert(it.key(), it.value().ConMora());
    qPagos.SetParametro("idAlquiler", idAlquiler);
    // The query also filters by company, so a contract of another company gives no rows.
    qPagos.SetParametro("idEmpresa", EmpresaDeTrabajo());
    qPagos.Abrir(c);
    QuickRep1.SetDataset(qPagos);
}

void TFImpresionPagosAlq::SetEncabezado(const QString &fechaInicio, const QString &fechaFin, const QString &inmueble,
                                        const QString &inquilino, const QString &propietario, const QString &duracion)
{
    // A name with no matching element changes nothing and raises no error, so these names must
    // stay equal to those given in the constructor.
    const auto poner = [this](const char *nombre, const QString &texto) {
        for (ElementoInforme &e : QRBand1.elementos)
            if (e.nombre == QLatin1String(nombre))
                e.texto = texto;
    };
    poner("QRLInicio", fechaInicio);
    poner("QRLFin", fechaFin);
    poner("QRLInmueble", inmueble);
    poner("QRLInquilino", inquilino);
    poner("QRLPropietario", propietario);
    poner("QRLDuracion", duracion);
}
