/*
 * Computes what the tenant of one contract owes and offers it on screen, on paper, as a PDF by
 * mail and as a WhatsApp text. Inicializar keeps a pointer to the caller's contract and runs
 * calcular, which reads the contract again from the database, stores the result in m_deuda and
 * refills the datasets, grids and total labels. Print and mail both go through prepararImpresion,
 * which passes the label texts on to the report, so the paper repeats what the window shows. The
 * report copies no months: it reads them from m_deuda while it prints, so that object has to stay
 * alive until the print is done.
 */
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "FrameWork/windows/BarraBotones.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/NombresDeArchivo.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// Only the id is taken from `alquiler`; the debt and its date come from the contract as it is
// loaded here, so unsaved changes in the caller's object do not count.
DeudaDeAlquiler DeudaDeUnAlquiler(Conexion &c, const TAlquiler &alquiler)
{
    const QList<ContratoParaDeuda> contratos = CargarContratosParaDeuda(
        c, ContextoDeTrabajo::Actual(), alquiler.idAlquiler, ParametrosEmpresa.activarCalculosAjusteDePrecios);
    // An id of 0 makes the load return the contracts of the whole agency, as the per-contract
    // listing uses it. Without the second test an unsaved contract would get the debt of whichever
    // contract came first.
    if (contratos.isEmpty() || alquiler.idAlquiler <= 0)
        throw ErrorVardelia(QStringLiteral("No se encontró el alquiler."));
    // A reference into the local list, good until the function returns; the debt itself is
    // returned by value.
    const ContratoParaDeuda &cd = contratos.first();
    return CalcularDeuda(cd, FechaDeCalculoDeDeuda(cd.alquiler, Reloj::Hoy()));
}

// The path depends on the tenant's name alone, so two contracts of one tenant share the same file.
// The folder is not created here: AEnviarXMailExecute does that before it saves.
QString ArchivoResumenDeuda(const QString &inquilino)
{
    const QString carpeta = QDir(Carpetas::Datos()).filePath(QStringLiteral("Recibos"));
    return QDir(carpeta).filePath(
        ConExtensionPdf(QStringLiteral("ResumenDeudaInquilino_") + NombreDeArchivoSeguro(inquilino)));
}

// ------------------------------------------------------------ the print

namespace {
// Field on which the report groups its rows. armar answers it with kImpagos or kConSaldo, and the
// section headings compare against the same constants, so the three must change together.
const QString kCampoSeccionDeuda = QStringLiteral("_seccion");
const QString kImpagos = QStringLiteral("I");
const QString kConSaldo = QStringLiteral("S");
// The columns of each section: titles and widths (mm).
const QStringList kTitulosImpagos{QStringLiteral("Fecha vto."), QStringLiteral("Nro Pago"), QStringLiteral("Mes"),
                                  QStringLiteral("Total a cobrar"), QStringLiteral("Conceptos prog."),
                                  QStringLiteral("Días mora"), QStringLiteral("Monto mora"), QStringLiteral("Total"),
                                  QStringLiteral("Moneda")};
// Nine entries like kTitulosImpagos, because one loop indexes both lists with c from 0 to 8. This
// section has seven columns, and the two empty titles keep the last two indexes in range.
const QStringList kTitulosConSaldo{QStringLiteral("Fecha "),        QStringLiteral("Nro Pago"),
                                   QStringLiteral("Mes"),           QStringLiteral("Total a cobrar"),
                                   QStringLiteral("Saldo sin mora"), QStringLiteral("mora"),
                                   QStringLiteral("Saldo total"),   QString(),
                                   QString()};
// The amount columns hold an eight-digit amount with its sign.
const double kAnchos[9] = {20, 14, 22, 22, 22, 22, 22, 24, 22};
}

// Lays out the bands with empty, named labels and attaches the rows at the end. SetEncabezado and
// SetTotales find those labels by name later, so a name changed here has to change there too.
TFImpresionDeudaAlquiler::TFImpresionDeudaAlquiler(const DeudaDeAlquiler &deuda) : m_deuda(deuda)
{
    // Provisional title without a date; SetEncabezado sets the whole title again with the date
    // added.
    SetTitulo(QStringLiteral("Detalle de deuda al "));
    const double ancho = QuickRep1.AnchoUtil();
    // Room for the four rows placed below: 25 + 24 + 3 = 52. The last row starts at 27 + 6 * 3 =
    // 45 and ends at 51, just inside the band. A fifth row needs 6 more.
    QRBand1.alto = 25 + 4 * 6 + 3;
    const QStringList rotulos{QStringLiteral("Inmueble:"), QStringLiteral("Inquilino:"),
                              QStringLiteral("Propietario:"), QStringLiteral("Monto próximo pago alquiler:")};
    const QStringList nombres{QStringLiteral("QRLInmueble"), QStringLiteral("QRLInquilino"),
                              QStringLiteral("QRLPropietario"), QStringLiteral("QRLPrecio")};
    for (int i = 0; i < rotulos.size(); ++i) {
        const double y = 27 + 6.0 * i;
        QRBand1.Etiqueta({0, y, 55, 6}, rotulos[i]).Negrita();
        QRBand1.Etiqueta({56, y, ancho - 56, 6}, QString()).Nombre(nombres[i]);
    }

    // The rows arrive with all the unpaid months first and then those with a balance, so the group
    // value changes at most once and each section gets one heading.
    GrupoInforme &seccion = QuickRep1.AgregarGrupo(kCampoSeccionDeuda);
    seccion.encabezado.alto = 15;
    seccion.encabezado
        .Calculado({0, 2, ancho, 6},
                   [](const ContextoInforme &ctx) {
                       // Chosen while printing, from the value of the row that opens the section,
                       // because one heading band serves both sections.
                       return QVariant(ctx.Valor(kCampoSeccionDeuda).toString() == kImpagos
                                           ? QStringLiteral("Meses Impagos:")
                                           : QStringLiteral("Meses con saldo deudor:"));
                   })
        .Negrita()
        .Subrayado()
        .Nombre(QStringLiteral("QRLSeccion"));
    double x = 0;
    // Columns start where the previous width ends: 0, 20, 34, 56, 78, 100, 122, 144 and 168, and
    // the last one ends at 190. Each box is 1 narrower than its column, which keeps neighbours
    // apart. The detail loop repeats the same sums so that values fall under their titles.
    for (int c = 0; c < 9; ++c) {
        seccion.encabezado
            .Calculado({x, 8.5, kAnchos[c] - 1, 6},
                       [c](const ContextoInforme &ctx) {
                           // `c` is captured by value because this runs when the report prints,
                           // long after the loop variable is gone.
                           return QVariant(ctx.Valor(kCampoSeccionDeuda).toString() == kImpagos ? kTitulosImpagos[c]
                                                                                                : kTitulosConSaldo[c]);
                       })
            .Negrita()
            .Puntos(8)
            .Alinear(c >= 3 && c != 8 ? Qt::AlignRight : Qt::AlignLeft)
            .Envolver();
        x += kAnchos[c];
    }
    seccion.encabezado.Linea({0, 14.5}, {ancho, 14.5});

    Banda &detalle = QuickRep1.Detalle();
    detalle.alto = 5.5;
    x = 0;
    for (int c = 0; c < 9; ++c) {
        // The fields are named c0 to c8; the row source in armar drops the letter and uses the
        // digit as the column index.
        ElementoInforme &e = detalle.Campo({x, 0, kAnchos[c] - 1, 5.5}, QStringLiteral("c%1").arg(c)).Puntos(8);
        // Same rule as the headings: columns 3 to 7 hold figures and go right, while column 8
        // holds the currency and stays left.
        if (c >= 3 && c != 8)
            e.Derecha();
        x += kAnchos[c];
    }

    Banda &resumen = QuickRep1.Resumen();
    // 6 + 30 + 2 = 38: the five totals start at y = 8, the last one at 8 + 6 * 4 = 32, and it ends
    // exactly at 38.
    resumen.alto = 6 + 5 * 6 + 2;
    resumen.Linea({0, 1}, {ancho, 1});
    resumen.Etiqueta({0, 2, 40, 6}, QStringLiteral("Totales:")).Negrita();
    const QStringList titulos{QStringLiteral("Mora acumulada meses impagos:"), QStringLiteral("Total deuda meses impagos:"),
                              QStringLiteral("Total deuda meses con saldo:"), QStringLiteral("Deuda de gastos de contrato:"),
                              QStringLiteral("Deuda total:")};
    const QStringList nombresTotales{QStringLiteral("QRLTotalMora"), QStringLiteral("QRLDeudaMesesImpagos"),
                                     QStringLiteral("QRLDeudaMesesConSaldo"), QStringLiteral("QRLGastosContrato"),
                                     QStringLiteral("QRLDeudaTotal")};
    for (int i = 0; i < titulos.size(); ++i) {
        const double y = 8 + 6.0 * i;
        // The comparison is true for the last row alone, so just "Deuda total:" and its figure are
        // bold.
        resumen.Etiqueta({ancho - 120, y, 80, 6}, titulos[i]).Negrita(i == titulos.size() - 1);
        resumen.Etiqueta({ancho - 40, y, 40, 6}, QString()).Derecha().Negrita(i == titulos.size() - 1).Nombre(
            nombresTotales[i]);
    }
    // m_mesesConSaldo is still false here, so a new print holds the unpaid months alone until
    // MostrarMesesConSaldo is called.
    armar();
}

// Gives the report its row count and a function that answers any field of any row. The count is
// fixed at this call, so whatever changes which months are printed must call it again.
void TFImpresionDeudaAlquiler::armar()
{
    const int impagos = int(m_deuda.meses.size());
    // The months with a balance are left out through the row count: with 0 here no row index ever
    // reaches them.
    const int conSaldo = m_mesesConSaldo ? int(m_deuda.mesesConSaldo.size()) : 0;
    // The function below keeps this pointer and reads the months at print time, which is why the
    // debt has to outlive the print and should not change meanwhile.
    const DeudaDeAlquiler *d = &m_deuda;
    QuickRep1.SetFuente(impagos + conSaldo, [d, impagos](int fila, const QString &campo) -> QVariant {
        // One run of row numbers covers both lists. With 3 unpaid months and 2 with a balance,
        // rows 0 to 2 are unpaid and rows 3 and 4 are entries 0 and 1 of the second list.
        const bool esImpago = fila < impagos;
        if (campo == kCampoSeccionDeuda)
            return esImpago ? kImpagos : kConSaldo;
        // "c4" gives 4. A name without a number would give 0 and be answered as the date column,
        // so the section field has to be dealt with before this line.
        const int c = campo.mid(1).toInt();
        if (esImpago) {
            const MesAdeudado &m = d->meses.at(fila);
            // The case numbers follow the order of kTitulosImpagos; moving a column means changing
            // the titles, the widths and this switch together.
            switch (c) {
            case 0: return FormatearFecha(m.fechaVto);
            case 1: return QString::number(m.nroPago);
            case 2: return m.nombreMes;
            case 3: return FormatearDinero(m.montoAlquiler);
            case 4: return FormatearDinero(m.conceptosProgramados);
            case 5: return QString::number(m.diasMora);
            case 6: return FormatearDinero(m.montoMora);
            case 7: return FormatearDinero(m.total);
            // The currency belongs to the debt as a whole, so it repeats on each unpaid row.
            case 8: return d->moneda;
            }
            return {};
        }
        const MesConSaldo &m = d->mesesConSaldo.at(fila - impagos);
        // Order of kTitulosConSaldo. The days of late fee that the window's grid shows for these
        // months have no column on paper.
        switch (c) {
        case 0: return FormatearFecha(m.fecha);
        case 1: return QString::number(m.nroPago);
        case 2: return m.nombreMes;
        case 3: return FormatearDinero(m.cobrado);
        case 4: return FormatearDinero(m.saldoSinMora);
        case 5: return FormatearDinero(m.mora);
        case 6: return FormatearDinero(m.saldo);
        }
        // Columns 7 and 8 end here and print empty, matching the two blank titles of this section.
        return {};
    });
}

// Takes texts that are already formatted and places them by label name, so the order of the pairs
// below does not matter.
void TFImpresionDeudaAlquiler::SetEncabezado(const QString &fecha, const QString &inquilino,
                                             const QString &propietario, const QString &inmueble,
                                             const QString &precio)
{
    SetTitulo(QStringLiteral("Detalle de deuda al ") + fecha);
    const QList<QPair<const char *, QString>> valores{{"QRLInmueble", inmueble},
                                                      {"QRLInquilino", inquilino},
                                                      {"QRLPropietario", propietario},
                                                      {"QRLPrecio", precio}};
    // A name that finds no element is skipped, so a mistyped name shows up as an empty label and
    // not as an error.
    for (const auto &v : valores)
        if (ElementoInforme *e = QuickRep1.Elemento(QLatin1String(v.first)))
            e->texto = v.second;
}

// All five arguments are texts, so the compiler cannot notice two of them swapped. Their order
// also differs from the printed one: contract expenses come first here and fourth on paper.
void TFImpresionDeudaAlquiler::SetTotales(const QString &gastosContrato, const QString &moraMesesImpagos,
                                          const QString &totalMesesImpagos, const QString &totalMesesConSaldo,
                                          const QString &deudaTotal)
{
    const QList<QPair<const char *, QString>> valores{{"QRLTotalMora", moraMesesImpagos},
                                                      {"QRLDeudaMesesImpagos", totalMesesImpagos},
                                                      {"QRLDeudaMesesConSaldo", totalMesesConSaldo},
                                                      {"QRLGastosContrato", gastosContrato},
                                                      {"QRLDeudaTotal", deudaTotal}};
    for (const auto &v : valores)
        if (ElementoInforme *e = QuickRep1.Elemento(QLatin1String(v.first)))
            e->texto = v.second;
}

void TFImpresionDeudaAlquiler::MostrarMesesConSaldo(bool mostrar)
{
    // Set before armar, which reads it to count the rows.
    m_mesesConSaldo = mostrar;
    armar();
}

// ------------------------------------------------------------ the window

TFDetalleDeudaAlquiler::TFDetalleDeudaAlquiler(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDetalleDeudaAlquiler"));
    setWindowTitle(QStringLiteral("Detalle de deuda del inquilino"));
    Panel3->setText(QStringLiteral("Detalle de deuda del inquilino"));
    resize(900, 640);

    // Actions are owned by the window and added to it as well as to the button bar; their slots
    // are connected further down, once the rest is built.
    auto accion = [this](const QString &texto, const char *nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        addAction(a);
        return a;
    };
    AImprimir = accion(QStringLiteral("Imprimir"), "AImprimir");
    AEnviarXMail = accion(QStringLiteral("Enviar por Mail"), "AEnviarXMail");
    AEnviarWhatsApp = accion(QStringLiteral("Enviar por WhatsApp"), "AEnviarWhatsApp");
    AVerDetallesGastoContrato = accion(QStringLiteral("ver detalles"), "AVerDetallesGastoContrato");

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cab = new QGridLayout();
    raiz->addLayout(cab);
    auto etiqueta = [this](const char *nombre) {
        auto *l = new QLabel(AreaCliente());
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    cab->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 0, 0);
    DTPFecha = new TEdicionFecha(Reloj::Hoy(), AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    // The date is a result, not an input: calcular writes the date the engine used, which for a
    // cancelled contract is not today's.
    DTPFecha->setReadOnly(true);
    DTPFecha->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cab->addWidget(DTPFecha, 0, 1, Qt::AlignLeft);
    // Pairs each caption with the address of the member that will hold its value label. The loop
    // creates the label, stores it through that address and names it from `nombres`, so both lists
    // need the same order and length.
    const QList<QPair<QString, QLabel **>> filas{{QStringLiteral("Inmueble:"), &LDescInmueble},
                                                 {QStringLiteral("Inquilino:"), &LInquilino},
                                                 {QStringLiteral("Propietario:"), &LPropietario}};
    const char *nombres[] = {"LDescInmueble", "LInquilino", "LPropietario"};
    // Grid row 0 belongs to the date and the next rent, so entry i goes to row i + 1, and the
    // value spans the remaining three columns.
    for (int i = 0; i < filas.size(); ++i) {
        cab->addWidget(new QLabel(filas[i].first, AreaCliente()), i + 1, 0);
        *filas[i].second = etiqueta(nombres[i]);
        cab->addWidget(*filas[i].second, i + 1, 1, 1, 3);
    }
    // Kept in a member, unlike the other captions, because Inicializar hides it along with the
    // price and the currency when the contract has ended.
    LTituloPrecio = new QLabel(QStringLiteral("Monto próximo pago Alquiler"), AreaCliente());
    LPrecioAlq = etiqueta("LPrecioAlq");
    LMoneda = etiqueta("LMoneda");
    cab->addWidget(LTituloPrecio, 0, 2);
    {
        auto *h = new QHBoxLayout();
        h->addWidget(LPrecioAlq);
        h->addWidget(LMoneda);
        h->addStretch(1);
        cab->addLayout(h, 0, 3);
    }
    cab->addWidget(new QLabel(QStringLiteral("Día vencimiento:"), AreaCliente()), 4, 0);
    LDiaVto = etiqueta("LDiaVto");
    cab->addWidget(LDiaVto, 4, 1);
    cab->addWidget(new QLabel(QStringLiteral("Día inicio Mora:"), AreaCliente()), 4, 2);
    LDiaInicioMora = etiqueta("LDiaInicioMora");
    {
        auto *h = new QHBoxLayout();
        h->addWidget(LDiaInicioMora);
        h->addWidget(new QLabel(QStringLiteral("(Inclusive)"), AreaCliente()));
        h->addStretch(1);
        cab->addLayout(h, 4, 3);
    }
    cab->setColumnStretch(1, 1);
    cab->setColumnStretch(3, 1);

    // The rows are loaded by position, so this order must match the list that calcular builds. The
    // last three fields have no grid column and are there just to be read from the dataset.
    CDSDeuda.DefinirCampos({QStringLiteral("fechaVto"), QStringLiteral("nroPago"), QStringLiteral("nombreMes"),
                            QStringLiteral("montoAlquiler"), QStringLiteral("conceptosProgramados"),
                            QStringLiteral("diasMora"), QStringLiteral("montoMora"), QStringLiteral("total"),
                            QStringLiteral("moneda"), QStringLiteral("saldoAlquiler"),
                            QStringLiteral("alquilerConGastos"), QStringLiteral("alquilerSinGastos")});
    // Eight fields, again in the order in which calcular lists them for the months with a balance.
    CDSMesesConSaldo.DefinirCampos({QStringLiteral("fecha"), QStringLiteral("nroPago"), QStringLiteral("nombreMes"),
                                    QStringLiteral("cobrado"), QStringLiteral("saldoSinMora"),
                                    QStringLiteral("diasMora"), QStringLiteral("mora"), QStringLiteral("saldo")});

    PCMeses = new QTabWidget(AreaCliente());
    PCMeses->setObjectName(QStringLiteral("PCMeses"));
    auto *tImpagos = new QWidget(PCMeses);
    auto *lImpagos = new QVBoxLayout(tImpagos);
    const MarcoGrilla marco = CrearMarcoGrilla(tImpagos, &CDSDeuda, QStringLiteral("DBSGDeuda"), QString(), false);
    PSinMesesImpagos = marco.contenedor;
    // Message for a contract without unpaid months: calcular then hides the grid and leaves this
    // tab in place.
    PSinMesesImpagos->setText(QStringLiteral("No se registran meses impagos completos"));
    DBSGDeuda = marco.grilla;
    // Columns are tied to the dataset by field name, so they may be reordered here without
    // touching the order of the loaded rows.
    DBSGDeuda->Modelo()->DefinirColumnas({
        {"fechaVto", "Fecha Vto", true, 80, FormatoColumna::Fecha},
        {"nroPago", "Nro Pago", true, 60, FormatoColumna::Entero},
        {"nombreMes", "Mes", true, 80, FormatoColumna::Texto},
        {"montoAlquiler", "Total a Cobrar", true, 95, FormatoColumna::Importe},
        {"conceptosProgramados", "Conceptos Prog.", true, 95, FormatoColumna::Importe},
        {"diasMora", "Días Mora", true, 65, FormatoColumna::Entero},
        {"montoMora", "Monto Mora", true, 90, FormatoColumna::Importe},
        {"total", "Total", true, 95, FormatoColumna::Importe},
        {"moneda", "Moneda", true, 70, FormatoColumna::Texto},
    });
    lImpagos->addWidget(marco.panel);
    PCMeses->addTab(tImpagos, QStringLiteral("Meses impagos completos"));
    TSMesesConSaldo = new QWidget(PCMeses);
    auto *lSaldo = new QVBoxLayout(TSMesesConSaldo);
    const MarcoGrilla marco2 =
        CrearMarcoGrilla(TSMesesConSaldo, &CDSMesesConSaldo, QStringLiteral("DBSortGrid1"), QString(), false);
    marco2.contenedor->setText(QStringLiteral("No se encontraron registros"));
    DBSortGrid1 = marco2.grilla;
    DBSortGrid1->Modelo()->DefinirColumnas({
        {"fecha", "Fecha ", true, 80, FormatoColumna::Fecha},
        {"nroPago", "Nro Pago", true, 60, FormatoColumna::Entero},
        {"nombreMes", "Mes del Pago", true, 90, FormatoColumna::Texto},
        {"cobrado", "Total a Cobrar", true, 95, FormatoColumna::Importe},
        {"saldoSinMora", "Saldo sin Mora", true, 95, FormatoColumna::Importe},
        {"diasMora", "Días Mora", true, 65, FormatoColumna::Entero},
        {"mora", "Mora", true, 90, FormatoColumna::Importe},
        {"saldo", "Saldo Total", true, 95, FormatoColumna::Importe},
    });
    lSaldo->addWidget(marco2.panel);
    // Added second, so it has index 1, the number calcular uses to show or hide this tab. A tab
    // inserted before it would shift that index.
    PCMeses->addTab(TSMesesConSaldo, QStringLiteral("Meses con saldo deudor"));
    raiz->addWidget(PCMeses, 1);

    auto *tot = new QGridLayout();
    raiz->addLayout(tot);
    // Each entry's position is also its row in the grid. The "ver detalles" link is placed in row
    // 3 to stand beside the contract expenses, so a new total above them has to move the link too.
    const QList<QPair<QString, QLabel **>> totales{
        {QStringLiteral("Mora acumulada meses impagos:"), &LTotalMora},
        {QStringLiteral("Total deuda meses impagos:"), &LDeudaMesesAnt},
        {QStringLiteral("Total deuda meses con saldo:"), &LTotalMesesConSaldo},
        {QStringLiteral("Deuda de gastos de contrato:"), &LDeudaGastosDeContrato},
        {QStringLiteral("Deuda total:"), &LDuedaTotal}};
    const char *nombresTot[] = {"LTotalMora", "LDeudaMesesAnt", "LTotalMesesConSaldo", "LDeudaGastosDeContrato",
                                "LDuedaTotal"};
    for (int i = 0; i < totales.size(); ++i) {
        tot->addWidget(new QLabel(totales[i].first, AreaCliente()), i, 1, Qt::AlignRight);
        *totales[i].second = etiqueta(nombresTot[i]);
        (*totales[i].second)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tot->addWidget(*totales[i].second, i, 2);
    }
    QFont negrita = LDuedaTotal->font();
    negrita.setBold(true);
    LDuedaTotal->setFont(negrita);
    // The label needs an href to be clickable; "#" leads nowhere, and linkActivated runs the same
    // method as the AVerDetallesGastoContrato action.
    auto *verGastos = new QLabel(QStringLiteral("<a href=\"#\">ver detalles</a>"), AreaCliente());
    verGastos->setObjectName(QStringLiteral("LVerDetallesGastos"));
    connect(verGastos, &QLabel::linkActivated, this, [this] { AVerDetallesGastoContratoExecute(); });
    tot->addWidget(verGastos, 3, 3);
    // The empty first column takes the spare width and pushes the totals to the right edge.
    tot->setColumnStretch(0, 1);

    auto *barra = new TBarraBotones(AreaCliente());
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addAction(AImprimir);
    barra->addAction(AEnviarXMail);
    barra->addAction(AEnviarWhatsApp);
    raiz->addWidget(barra);

    connect(AImprimir, &QAction::triggered, this, &TFDetalleDeudaAlquiler::AImprimirExecute);
    connect(AEnviarXMail, &QAction::triggered, this, &TFDetalleDeudaAlquiler::AEnviarXMailExecute);
    connect(AEnviarWhatsApp, &QAction::triggered, this, &TFDetalleDeudaAlquiler::AEnviarWhatsAppExecute);
    connect(AVerDetallesGastoContrato, &QAction::triggered, this,
            &TFDetalleDeudaAlquiler::AVerDetallesGastoContratoExecute);

    // Nothing is entered here, so there is nothing to accept: the accept action and its button,
    // when there is one, are hidden and cancelling is renamed to closing.
    AAceptar->setVisible(false);
    if (TB_Aceptar)
        TB_Aceptar->hide();
    ACancelar->setText(QStringLiteral("&Cerrar"));
}

// Keeps the address of `alquiler`, so the caller must keep the contract alive as long as the
// window is used. An exception from calcular passes on to the caller, who is expected to catch it.
void TFDetalleDeudaAlquiler::Inicializar(TAlquiler &alquiler, bool mostrarEncabezado)
{
    m_alquiler = &alquiler;
    m_encabezado = mostrarEncabezado;
    // Without the heading the labels stay empty, but the debt is still computed below, which is
    // enough for GetDeudaTotal.
    if (mostrarEncabezado) {
        LDescInmueble->setText(alquiler.GetDescripcionInmueble());
        LInquilino->setText(alquiler.Inquilino.Nombre);
        LPropietario->setText(alquiler.GetNombrePropietario());
        LPrecioAlq->setText(FormatearDinero(alquiler.MontoAlquilerActual()));
        LMoneda->setText(alquiler.GetMoneda());
        LDiaVto->setText(QString::number(alquiler.diaVto));
        LDiaInicioMora->setText(QString::number(alquiler.diaInicialCalculoMora));
    }
    // A contract that has ended shows no next rent.
    for (QLabel *l : {LTituloPrecio, LPrecioAlq, LMoneda})
        l->setVisible(alquiler.activo);
    // Each sender follows the main menu's entry that opens it.
    AEnviarXMail->setEnabled(Derechos::PuedeEnviarMail());
    AEnviarWhatsApp->setEnabled(Derechos::PuedeEnviarWhatsApp());
    calcular();
}

// Recomputes everything from the database and refreshes the whole window. It runs at start and
// again after the contract editor closes, so it replaces earlier rows and texts and adds to none.
void TFDetalleDeudaAlquiler::calcular()
{
    // The assignment happens after the computation has succeeded; if that throws, m_deuda and
    // everything on screen keep their former values.
    m_deuda = DeudaDeUnAlquiler(ConexionDeTrabajo(m_conexion), *m_alquiler);
    DTPFecha->setDate(m_deuda.fechaCalculo);

    // Values go by position, in the field order the constructor gave CDSDeuda. Amounts are
    // converted with AVariant, and the currency of the debt is repeated on each row.
    QList<QVariantList> filas;
    for (const MesAdeudado &m : std::as_const(m_deuda.meses))
        filas << QVariantList{m.fechaVto,
                              m.nroPago,
                              m.nombreMes,
                              m.montoAlquiler.AVariant(),
                              m.conceptosProgramados.AVariant(),
                              m.diasMora,
                              m.montoMora.AVariant(),
                              m.total.AVariant(),
                              m_deuda.moneda,
                              m.saldoAlquiler.AVariant(),
                              m.alquilerConGastos.AVariant(),
                              m.alquilerSinGastos.AVariant()};
    CDSDeuda.CargarFilas(filas);
    // The list is reused for rows of another shape, eight values instead of twelve, so the first
    // ones must go.
    filas.clear();
    for (const MesConSaldo &m : std::as_const(m_deuda.mesesConSaldo))
        filas << QVariantList{m.fecha,
                              m.nroPago,
                              m.nombreMes,
                              m.cobrado.AVariant(),
                              m.saldoSinMora.AVariant(),
                              m.diasMora,
                              m.mora.AVariant(),
                              m.saldo.AVariant()};
    CDSMesesConSaldo.CargarFilas(filas);

    // The two tabs treat an empty list differently: the first stays and shows its message in place
    // of the grid, the second disappears altogether.
    DBSGDeuda->setVisible(!m_deuda.meses.isEmpty());
    PCMeses->setTabVisible(1, !m_deuda.mesesConSaldo.isEmpty());
    DBSortGrid1->setVisible(!m_deuda.mesesConSaldo.isEmpty());

    // The totals come from the debt object and are not added up from the grid rows, so a change to
    // the rows above does not alter them.
    LTotalMora->setText(FormatearDinero(m_deuda.TotalMora()));
    LDeudaMesesAnt->setText(FormatearDinero(m_deuda.TotalMeses()));
    LTotalMesesConSaldo->setText(FormatearDinero(m_deuda.TotalMesesConSaldo()));
    LDeudaGastosDeContrato->setText(FormatearDinero(m_deuda.gastosDeContrato));
    LDuedaTotal->setText(FormatearDinero(m_deuda.Total()));
}

// Joins five lines: greeting, debt, a blank one, farewell and the agency's name. The amount is the
// text of the total label, so calcular must have run before. Without a contract the names are left
// empty, and without a current company so is the last line.
QString TFDetalleDeudaAlquiler::MensajeWhatsApp() const
{
    const QString inquilino = m_alquiler ? m_alquiler->Inquilino.Nombre : QString();
    const QString inmueble = m_alquiler ? m_alquiler->GetDescripcionInmueble() : QString();
    return QStringList{QStringLiteral("Estimado/a ") + inquilino + QStringLiteral(", "),
                       QStringLiteral("le recordamos que registra una deuda total de $") + LDuedaTotal->text() +
                           QStringLiteral(" correspondiente al alquiler de : ") + inmueble + QStringLiteral(". "),
                       QString(), QStringLiteral("Saludos y gracias. "),
                       EmpresaActual ? EmpresaActual->Nombre : QString()}
        .join(QLatin1Char('\n'));
}

// Shared by print and mail so that both give the same paper. It passes on the label texts, not
// fresh figures, and must run before the report is shown or saved.
void TFDetalleDeudaAlquiler::prepararImpresion(TFImpresionDeudaAlquiler &impresion) const
{
    // For an ended contract Inicializar has hidden the price label, and the report then gets an
    // empty text in place of a next rent.
    impresion.SetEncabezado(FormatearFecha(DTPFecha->date()), LInquilino->text(), LPropietario->text(),
                            LDescInmueble->text(), LPrecioAlq->isVisible() ? LPrecioAlq->text() : QString());
    // Skips the second section altogether when there is no month with a balance.
    impresion.MostrarMesesConSaldo(!m_deuda.mesesConSaldo.isEmpty());
    impresion.SetTotales(LDeudaGastosDeContrato->text(), LTotalMora->text(), LDeudaMesesAnt->text(),
                         LTotalMesesConSaldo->text(), LDuedaTotal->text());
}

void TFDetalleDeudaAlquiler::AImprimirExecute()
{
    if (!m_alquiler)
        return;
    // Reads m_deuda by reference. Both live through the preview: the debt belongs to the window
    // and the report to this call.
    TFImpresionDeudaAlquiler impresion(m_deuda);
    prepararImpresion(impresion);
    impresion.Previsualizar(QStringLiteral("DetalleDeuda_") + NombreDeArchivoSeguro(LInquilino->text()), this);
}

// Saves the report as a PDF first and opens the mail window with it attached afterwards. The
// permission is tested again here because the slot is public and can be called without going
// through the disabled action.
void TFDetalleDeudaAlquiler::AEnviarXMailExecute()
{
    if (!m_alquiler || !Derechos::PuedeEnviarMail())
        return;
    const QString inquilino = m_alquiler->Inquilino.Nombre;
    const QString archivo = ArchivoResumenDeuda(inquilino);
    // Covers the folder, the layout and the saving. If one of them fails, the message is shown and
    // the method ends, so no mail window opens without its attachment.
    try {
        // The folder has to exist before the PDF is written into it; a failure is thrown so that
        // it takes the same path as an error while saving.
        if (!Carpetas::Asegurar(QFileInfo(archivo).absolutePath()))
            throw ErrorVardelia(QStringLiteral("No se pudo crear la carpeta ") + QFileInfo(archivo).absolutePath());
        TFImpresionDeudaAlquiler impresion(m_deuda);
        prepararImpresion(impresion);
        impresion.GuardarPdf(archivo);
    } catch (const std::exception &e) {
        MostrarError(TextoDeError(e));
        return;
    }
    // May be null when there is no current company; the subject and the reply address then leave
    // that part empty.
    const TEmpresa *empresa = EmpresaActual.get();
    TFSendMail mail(this);
    mail.SetConexion(m_conexion);
    mail.SetDatos(m_alquiler->Inquilino.email,
                  (empresa ? empresa->Nombre : QString()) + QStringLiteral(" | Resumen deuda alquiler ") + inquilino,
                  {QStringLiteral("Estimado/a,"),
                   QStringLiteral("Le enviamos como documento adjunto el detalle de deuda de su alquiler : "), QString(),
                   QStringLiteral("Señor/a : ") + inquilino,
                   QStringLiteral("Inmueble : ") + m_alquiler->GetDescripcionInmueble(), QString(), QString(),
                   QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") +
                       (empresa ? empresa->email : QString())});
    mail.SetTitulo(QStringLiteral("Enviar resumen de deuda por mail"));
    mail.SetTipoEnvio(TiposEnvioMail.AvisoDeuda);
    // The same path the report was saved to above, so the attachment is the file just written.
    mail.AdjuntarArchivo(archivo);
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente el resumen de deuda por mail."));
    Modal::Ejecutar(mail);
}

// Fills in the tenant's name, mobile number and the reminder text and leaves the sending to the
// dialog. As with mail, the permission is tested again because the slot can be called directly.
void TFDetalleDeudaAlquiler::AEnviarWhatsAppExecute()
{
    if (!m_alquiler || !Derechos::PuedeEnviarWhatsApp())
        return;
    TFSendWhatsApp whatsApp(this);
    whatsApp.SetConexion(m_conexion);
    whatsApp.SetNombre(m_alquiler->Inquilino.Nombre);
    whatsApp.SetNumero(m_alquiler->Inquilino.celular);
    whatsApp.SetMensaje(MensajeWhatsApp());
    Modal::Ejecutar(whatsApp);
}

void TFDetalleDeudaAlquiler::AVerDetallesGastoContratoExecute()
{
    if (!m_alquiler)
        return;
    // The window is obtained through the registry, which returns a plain QDialog. The unique_ptr
    // destroys it on every way out, including the early return when the cast finds no editor.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFAlquilerABM, this));
    auto *editor = dynamic_cast<IVentanaEdicion *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("X"), m_alquiler->idAlquiler);
    // Returns once the editor is closed. Its result is ignored, and the debt is computed again
    // whichever way the user left.
    Modal::Ejecutar(*ventana);
    // Expenses paid or changed there change the debt.
    try {
        // Caught here because this runs as a slot, from which no exception should escape. When the
        // new computation fails, the former figures stay on screen.
        calcular();
    } catch (const std::exception &e) {
        MostrarError(TextoDeError(e));
    }
}
