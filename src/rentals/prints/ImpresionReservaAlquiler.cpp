/*
 * Lays out the receipt of a reservation as labels and memos at fixed places in the detail band,
 * then fills in their texts. The constructor creates the elements and keeps pointers to those
 * whose text changes. CargarReserva writes the texts that come from the stored reservation and its
 * property, while SetTotal and SetDatosCliente copy in what the caller hands over. The three write
 * to different elements, so their order is free, but all must run before printing for a complete
 * receipt.
 */
#include "rentals/prints/ImpresionReservaAlquiler.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "rentals/engine/ReservasAlquiler.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <algorithm>

TFImpresionReservaAlqGenerico::TFImpresionReservaAlqGenerico()
{
    // The receipt has its own heading: the agency's name, phones and logo
    // and the title, without the print date; no page foot.
    SetTitulo(QStringLiteral("Reserva de alquiler"));
    QRSysData1->Visible(false);
    QRBandPie.visible = false;
    // Horizontal positions follow from the usable width. With 190, the right half starts at 95, so
    // the value beside "Cuit:" starts at 115 and is 75 wide.
    const double ancho = QuickRep1.AnchoUtil();
    QRLTelefono = &QRBand1.Etiqueta({0, 9, ancho - 72, 5}, QString()).Nombre(QStringLiteral("QRLTelefono"));
    QRLTelefono->Puntos(9);
    // Without a current agency, or with blank phones, the label stays empty instead of printing a
    // bare "Tel: ".
    if (EmpresaActual && !EmpresaActual->telefonos.trimmed().isEmpty())
        QRLTelefono->texto = QStringLiteral("Tel: ") + EmpresaActual->telefonos.trimmed();

    Banda &b = QuickRep1.Detalle();
    // The height must hold the lowest element: the signature caption starts at 189 and is 6 high,
    // so it ends at 195.
    b.alto = 200;
    const double et = 42; // label column
    auto etiqueta = [&](double x, double y, double w, const QString &t) -> ElementoInforme & {
        return b.Etiqueta({x, y, w, 6}, t).Negrita();
    };
    // Creates an empty, named element and returns its address. The members keep these addresses
    // while further elements are added, so the band must not move the ones it already has.
    auto valor = [&](double x, double y, double w, const char *nombre) {
        return &b.Etiqueta({x, y, w, 6}, QString()).Nombre(QLatin1String(nombre));
    };
    etiqueta(ancho - 60, 2, 15, QStringLiteral("Fecha"));
    QRLFecha = valor(ancho - 44, 2, 44, "QRLFecha");
    etiqueta(0, 10, 30, QStringLiteral("Señor:"));
    QRLSenior = valor(30, 10, ancho / 2 - 30, "QRLSenior");
    etiqueta(ancho / 2, 10, 20, QStringLiteral("Cuit:"));
    QRLCuit = valor(ancho / 2 + 20, 10, ancho / 2 - 20, "QRLCuit");
    etiqueta(0, 17, 30, QStringLiteral("Domicilio:"));
    QRLDomicilio = valor(30, 17, ancho / 2 - 30, "QRLDomicilio");
    etiqueta(ancho / 2, 17, 32, QStringLiteral("Categoría IVA:"));
    QRLCategoriaIva = valor(ancho / 2 + 32, 17, ancho / 2 - 32, "QRLCategoriaIva");
    etiqueta(0, 24, 30, QStringLiteral("Localidad:"));
    QRLLocalidad = valor(30, 24, ancho / 2 - 30, "QRLLocalidad");
    b.Linea({0, 32}, {ancho, 32});
    etiqueta(0, 36, et + 6, QStringLiteral("Recibi(mos) la suma de :"));
    QRLImporteLetras = valor(et + 6, 36, ancho - et - 6, "QRLImporteLetras");
    etiqueta(0, 43, et, QStringLiteral("En concepto de :"));
    QRLConcepto = valor(et, 43, ancho - et, "QRLConcepto");
    etiqueta(0, 50, et, QStringLiteral("Costo alquiler :"));
    QRLCostoAlquiler = valor(et, 50, 50, "QRLCostoAlquiler");
    etiqueta(0, 60, ancho - 40, QStringLiteral("Gastos del contrato:"));
    etiqueta(ancho - 40, 60, 40, QStringLiteral("Importe")).Derecha();
    // Both memos share top 67 and height 50, which puts line n of one beside line n of the other
    // and ends them at 117, above "DETALLES:" at 120. Change them together.
    QRMGastos = &b.Memo({0, 67, ancho - 45, 50}, QString()).Nombre(QStringLiteral("QRMGastos"));
    QRMImportes = &b.Memo({ancho - 40, 67, 40, 50}, QString()).Nombre(QStringLiteral("QRMImportes"));
    // From the top, as the descriptions: each amount on its expense's line.
    QRMImportes->Alinear(Qt::AlignRight | Qt::AlignTop);
    etiqueta(0, 120, ancho, QStringLiteral("DETALLES:"));
    QRMDetalles = &b.Memo({0, 127, ancho, 30}, QString()).Nombre(QStringLiteral("QRMDetalles"));
    b.Linea({0, 160}, {ancho, 160});
    etiqueta(0, 162, 40, QStringLiteral("TOTALES:"));
    etiqueta(ancho - 95, 162, 45, QStringLiteral("TOTAL A PAGAR :"));
    QRLTotal = valor(ancho - 50, 162, 50, "QRLTotal");
    QRLTotal->Derecha().Negrita();
    b.Linea({ancho - 80, 188}, {ancho, 188});
    b.Etiqueta({ancho - 80, 189, 80, 6}, QStringLiteral("Firma y aclaración")).Centro();
    // One record without field values: the band is printed once, with the texts held by the
    // elements themselves.
    QuickRep1.SetFuente(1, [](int, const QString &) { return QVariant(); });
}

void TFImpresionReservaAlqGenerico::CargarReserva(int idReserva, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    // Read before the first text is set, so a reservation that can't be loaded leaves the receipt
    // as it was.
    const ReservasAlquiler::Reserva r = ReservasAlquiler::Cargar(c, ContextoDeTrabajo::Actual(), idReserva);
    TInmueble inmueble(&c, EmpresaDeTrabajo());
    inmueble.Cargar(r.idInmueble);
    // A deposit of zero or less takes the second branch and isn't spelled out.
    QRLImporteLetras->texto = r.montoReserva > Importe() ? ImporteEnLetras(r.montoReserva)
                                                         : QStringLiteral("Sin adelanto");
    QRLConcepto->texto = QStringLiteral("Reserva de ") + inmueble.GetDireccionCompleta();
    // The rent is the price in the property's rental operation, not a figure kept in the
    // reservation r.
    TOperacion op;
    inmueble.GetOperacionAlquiler(op);
    QRLCostoAlquiler->texto = FormatearImporte(op.precio, 2);
    // An amount stands on the first line of its description; a description
    // that takes more than one line leaves as many blank lines beside it.
    QStringList gastos, importes;
    for (const auto &g : r.gastos) {
        gastos << g.descripcion;
        importes << FormatearImporte(g.monto, 2);
        // Wrapped with the memo's own font and width, so that the count matches the printed lines.
        // The minimum of 1 covers an empty description, which still takes up a line.
        const qsizetype lineas =
            std::max<qsizetype>(1, EnvolverTexto(g.descripcion, QRMGastos->estilo.fuente, QRMGastos->rect.width()).size());
        for (qsizetype i = 1; i < lineas; ++i)
            importes << QString();
    }
    QRMGastos->texto = gastos.join(QLatin1Char('\n'));
    QRMImportes->texto = importes.join(QLatin1Char('\n'));
    QRMDetalles->texto = r.obs.trimmed();
}

void TFImpresionReservaAlqGenerico::SetTotal(const QString &total)
{
    QRLTotal->texto = total;
}

void TFImpresionReservaAlqGenerico::SetDatosCliente(const QString &senior, const QString &domicilio,
                                                    const QDate &fecha, const QString &localidad,
                                                    const QString &cuit, const QString &categoriaIva)
{
    QRLSenior->texto = senior;
    QRLDomicilio->texto = domicilio;
    // An invalid date gives an empty text.
    QRLFecha->texto = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    QRLLocalidad->texto = localidad;
    QRLCuit->texto = cuit;
    QRLCategoriaIva->texto = categoriaIva;
}
