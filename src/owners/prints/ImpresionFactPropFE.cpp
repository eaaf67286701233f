/*
 * Builds the printed fee invoice for an owner and loads its lines from the database. The
 * constructor places the fields on the bands and sets the margins, so the setters only write text
 * into elements that already exist. CargarItems reads the stored invoice, keeps its lines and
 * total, and gives the report a row source keyed by the field names of the detail band. It writes
 * no total into the report: the caller reads Total() afterwards and passes the words to
 * SetMontoEnLetras.
 */
#include "owners/prints/ImpresionFactPropFE.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/engine/FacturacionHonorarios.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

TFImpresionFactPropFE::TFImpresionFactPropFE()
{
    QRImpresionPagoInq.titulo = QStringLiteral("Factura de honorarios");
    // The date boxes of the form.
    for (ElementoInforme *e : {QRLDia, QRLMes, QRLAnio})
        e->Visible(true).Centro();
    QRLTelefono = &Etiqueta(QRBand1, QStringLiteral("QRLTelefono"), {100, 35, 80, 5});

    Banda &detalle = QRImpresionPagoInq.Detalle();
    detalle.alto = 6;
    detalle.Campo({0, 0, 15, 6}, QStringLiteral("cantidad")).Nombre(QStringLiteral("QRDBCantidad")).Centro();
    detalle.Campo({18, 0, 125, 6}, QStringLiteral("descripcion")).Nombre(QStringLiteral("QRDBDescripcion"));
    // The formatter unwraps an Importe from the variant, so the row source has to hand the amount
    // over wrapped as one.
    detalle.Campo({145, 0, 40, 6}, QStringLiteral("importe"), [](const QVariant &v) {
               return FormatearImporte(v.value<Importe>(), 2);
           })
        .Nombre(QStringLiteral("QRDBImporte"))
        .Derecha();

    QRLMontoEnLetras = &Etiqueta(QRBand3, QStringLiteral("QRLMontoEnLetras"), {0, 5, 135, 6});
    FormCreate();
}

void TFImpresionFactPropFE::FormCreate()
{
    // Only the left and top margins come from the agency's settings, and a negative setting counts
    // as 0; right and bottom stay at 10.
    QRImpresionPagoInq.margenes = QMarginsF(std::max(0, ParametrosEmpresa.MargenleftFactProp),
                                            std::max(0, ParametrosEmpresa.MargenTopFactProp), 10, 10);
}

void TFImpresionFactPropFE::SetEncabezado(const QString &senior, const QString &domicilio, const QDate &fecha,
                                          const QString &localidad, const QString &cuit, const QString &idCondIva,
                                          const QString &numRecibo)
{
    TFImpresionPagoPropBase::SetEncabezado(senior, domicilio, fecha, localidad, cuit, idCondIva, numRecibo);
    // Written after the base class call so that this text is the one that stays. The year 2007
    // gives 7, padded to "07"; an invalid date leaves the box empty.
    QRLAnio->texto = fecha.isValid() ? QStringLiteral("%1").arg(fecha.year() - 2000, 2, 10, QLatin1Char('0')) : QString();
}

void TFImpresionFactPropFE::SetTelefono(const QString &texto)
{
    QRLTelefono->texto = texto;
}

void TFImpresionFactPropFE::SetMontoEnLetras(const QString &texto)
{
    QRLMontoEnLetras->texto = texto;
}

void TFImpresionFactPropFE::CargarItems(int idFactura, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    const ContextoDeTrabajo &ctx = ContextoDeTrabajo::Actual();
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT T.Nombre, I.direccion FROM FacturasPropietariosEnc F "
                                            "INNER JOIN Inmuebles I ON (I.idInmueble = F.idInmueble) "
                                            "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                                            "WHERE F.idFactura = :f AND F.idEmpresa = :e"),
                             {{QStringLiteral("f"), idFactura}, {QStringLiteral("e"), ctx.idEmpresa}});
    // Without a matching row the description is empty, yet the lines below are still built with
    // their fees.
    const QString descripcion = q.next() ? QStringLiteral(" Honorarios ") + q.value(0).toString().trimmed() +
                                               QStringLiteral(" en ") + q.value(1).toString().trimmed()
                                         : QString();
    q.finish();
    // The fees as the invoice's detail lists them, in cents.
    m_lineas.clear();
    const QList<ReciboAFacturar> recibos = RecibosFacturados(c, ctx, idFactura);
    for (const ReciboAFacturar &r : recibos)
        m_lineas << Linea{descripcion, r.honorarios};
    m_total = TotalHonorarios(recibos);
    // The source captures a copy, so it depends neither on this object nor on later changes to
    // m_lineas.
    const QList<Linea> lineas = m_lineas;
    QRImpresionPagoInq.SetFuente(int(lineas.size()), [lineas](int fila, const QString &campo) -> QVariant {
        const Linea &l = lineas.at(fila);
        if (campo == QLatin1String("cantidad"))
            return 1;
        if (campo == QLatin1String("descripcion"))
            return l.descripcion;
        return QVariant::fromValue(l.importe);
    });
}
