/*
 * Prints the contract list as one report fed row by row from m_filas. The constructor flattens
 * contracts and their payments into that list, installs a source function that answers a row
 * number and a field name, and then lays out the bands. Contract fields are asked for by plain
 * name, payment fields with a "P." prefix, and the computed fields _contrato and _tienePago drive
 * the grouping and the hiding of the payment bands. MostrarDetallePagos may follow construction,
 * because the flag is read only when a band's print condition runs.
 */
#include "rentals/prints/ImpresionAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"

TFAlquileresImp::TFAlquileresImp(QList<ContratoImpreso> contratos) : m_contratos(std::move(contratos))
{
    ApaisarPagina();
    SetTitulo(QStringLiteral("Listado de Alquileres"));
    // The list covers no period, so the from/to elements of the base print are hidden.
    for (ElementoInforme *e : {QRLabelPeriodo, qrlFechaDesde, QRLabelSeparador, qrlFechaHasta})
        e->visible = false;

    // A contract without payments still needs a row, or its line would vanish: contracts with 0
    // and 2 payments give {0,-1}, {1,0} and {1,1}.
    for (int c = 0; c < m_contratos.size(); ++c) {
        if (m_contratos[c].pagos.isEmpty())
            m_filas.append({c, -1});
        for (int p = 0; p < m_contratos[c].pagos.size(); ++p)
            m_filas.append({c, p});
    }
    // The source captures this, so the object must stay alive and in place while the report can
    // ask for rows.
    QuickRep1.SetFuente(int(m_filas.size()), [this](int fila, const QString &campo) -> QVariant {
        const Fila &f = m_filas.at(fila);
        const ContratoImpreso &c = m_contratos.at(f.contrato);
        // Grouping goes by list position, so two contracts with identical data still print apart.
        if (campo == QLatin1String("_contrato"))
            return f.contrato;
        if (campo == QLatin1String("_tienePago"))
            return f.pago >= 0;
        // The prefix keeps apart names that both hashes use, such as fecha; mid(2) strips it
        // before the payment is read.
        if (campo.startsWith(QLatin1String("P.")))
            return f.pago >= 0 ? c.pagos.at(f.pago).value(campo.mid(2)) : QVariant();
        return c.datos.value(campo);
    });

    // Contract columns (landscape: 277 mm).
    const double ancho = QuickRep1.AnchoUtil();
    struct Columna {
        double ancho;
        const char *titulo;
        const char *campo;
        bool fecha;
    };
    // The first eight widths add up to 259, so the last column takes what is left: 18 mm of 277.
    const Columna columnas[] = {
        {22, "Fecha Inicio", "fecha", true},      {68, "Descripcion Inmueble", "DescripcionInterna", false},
        {45, "Inquilino", "Inquilino", false},    {45, "Propietario", "Propietario", false},
        {22, "Fecha Fin", "DisplayFechaFinContrato", false}, {22, "Prox Vto", "ProxVto", true},
        {19, "Duración", "duracionContrato", false}, {16, "Nro Carpeta", "numCarpeta", false},
        {ancho - 259, "Cód. Inmueble", "codigo", false},
    };
    GrupoInforme &contrato = QuickRep1.AgregarGrupo(QStringLiteral("_contrato"));
    contrato.encabezado.alto = 6;
    contrato.encabezado.bordes = BordesBanda::Laterales();
    double x = 0;
    for (const Columna &c : columnas) {
        // Titles and texts wrap in their columns.
        QRBand2.Etiqueta({x + 1, 0.5, c.ancho - 2, 6}, QString::fromUtf8(c.titulo)).Negrita().Envolver();
        contrato.encabezado
            .Campo({x + 1, 0, c.ancho - 2, 6}, QLatin1String(c.campo), c.fecha ? FormatearFechaOTexto : FormatoValor())
            .Nombre(QStringLiteral("QRDB") + QLatin1String(c.campo))
            .Envolver();
        x += c.ancho;
    }

    // Payments under each contract.
    GrupoInforme &pagos = QuickRep1.AgregarGrupo(QStringLiteral("_contrato"));
    // This second group has the same key as the first, so it opens with each contract, yet its
    // band can be suppressed on its own.
    pagos.encabezado.alto = 6;
    pagos.encabezado.bordes = BordesBanda::Laterales();
    pagos.encabezado.imprimir = [this](const ContextoInforme &ctx) {
        return m_mostrarPagos && ctx.Valor(QStringLiteral("_tienePago")).toBool();
    };
    // The detail band shares the condition; otherwise a row with pago -1 would print a blank
    // payment line.
    QRBand3.imprimir = pagos.encabezado.imprimir;
    struct ColumnaPago {
        double ancho;
        const char *titulo;
        const char *campo;
        FormatoValor formato;
        bool derecha;
    };
    const ColumnaPago columnasPago[] = {
        {22, "Fecha Pago", "fecha", FormatearFechaOTexto, false},
        {18, "Nro Pago", "nroPago", {}, true},
        {12, "De", "DuracionContrato", {}, true},
        {26, "Mes del Pago", "MesPagado", {}, false},
        {14, "Año", "AnioPagado", {}, true},
        {28, "Total a Cobrar", "cobrado", FormatearDineroDeColumna, true},
        {26, "Saldo", "saldo", FormatearDineroDeColumna, true},
        {26, "Pagado al Prop.", "fechaPagoProp", FormatearFechaOTexto, false},
        {34, "Nro de Recibo Inq.", "numRecibo", {}, false},
        {34, "Nro de Recibo Prop.", "NroReciboProp", {}, false},
    };
    // Payments are indented 12 mm; their widths add up to 240, so they end at 252.
    x = 12;
    for (const ColumnaPago &c : columnasPago) {
        ElementoInforme &t = pagos.encabezado.Etiqueta({x + 1, 0.5, c.ancho - 2, 5.5}, QString::fromUtf8(c.titulo));
        t.Negrita().Cursiva().Puntos(8);
        ElementoInforme &v =
            QRBand3.Campo({x + 1, 0, c.ancho - 2, 5.5}, QStringLiteral("P.") + QLatin1String(c.campo), c.formato);
        v.Puntos(8).Nombre(QStringLiteral("QRDBPago") + QLatin1String(c.campo));
        // A payment of several months is named by all of them: it wraps.
        if (QLatin1String(c.campo) == QLatin1String("MesPagado"))
            v.Envolver();
        if (c.derecha) {
            t.Derecha();
            v.Derecha();
        }
        x += c.ancho;
    }
    QRBand3.alto = 5.5;

    QRBand4.alto = 14;
    QRBand4.Etiqueta({1, 0.5, 45, 6}, QStringLiteral("Cantidad de Contratos:")).Negrita();
    // Counts contracts, not rows: the two contracts flattened into three rows count as 2.
    QRBand4.Etiqueta({46, 0.5, 30, 6}, QString::number(m_contratos.size())).Negrita().Nombre(QStringLiteral("QRLCantidad"));
    QRBand4.Etiqueta({1, 7, ancho - 2, 6}, QStringLiteral("Desarrollado por Vardelia, Software para inmobiliarias"))
        .Puntos(8)
        .Cursiva()
        .Nombre(QStringLiteral("QRLDesarrollado"));
}

// EmpresaActual is dereferenced directly, so the current agency must be set before this call.
void TFAlquileresImp::SetPie()
{
    const TEmpresa &e = *EmpresaActual;
    QRLEmpresaFooter->texto = UnirPartes({e.Nombre, e.telefonos, e.email});
}
