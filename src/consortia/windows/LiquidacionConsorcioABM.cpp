/*
 * Creates, posts, lists and deletes consortium settlements through a chain of windows. The
 * settlement window works in one of two modes kept in m_modo: "A" for a new one, generated in
 * memory once the window is shown and written only when posted, and "D" for a stored one read back
 * from the database. In both, m_liq holds the data; operations change it first and the grids are
 * then refilled from it. The list opens a dialog that gathers consortium, period and due dates;
 * that dialog runs a window in mode "A" and, after posting, a second one in mode "D" with the new
 * id. Each window needs its initialising method called before it is run, since mode and data come
 * from there.
 */
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/AyudaConsorcios.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/InformesConsorcios.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/engine/SaldoLiquidacion.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "consortia/interface/RegistroConsorcios.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// Gives every amount written in a label two decimals. The grids do not use it: they receive
// amounts through Dinero and format them by the definition of each column.
QString dos(const Importe &i)
{
    return FormatearImporte(i, 2);
}

// Adds a caption and an empty value label in two neighbouring cells and returns the value label.
// The caller has to leave the next column free: a call with column 2 fills columns 2 and 3. The
// object name goes on the value, not on the caption.
QLabel *dato(QWidget *padre, QGridLayout *g, int fila, int columna, const QString &titulo, const QString &nombre)
{
    g->addWidget(new QLabel(titulo, padre), fila, columna);
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    g->addWidget(l, fila, columna + 1);
    return l;
}

// Builds one amount box of the adjustment panel. Its range goes below zero, from -999999 up to
// 999999999, so a concept can be adjusted to a negative amount as well.
TTarvoFloatEdit *montoAjuste(QWidget *padre, const QString &nombre)
{
    auto *f = new TTarvoFloatEdit(padre);
    f->setObjectName(nombre);
    f->SetDigits(2);
    f->SetMin(-999999);
    f->SetMax(999999999);
    return f;
}

void abrirRegistrada(const QString &clase, QWidget *padre)
{
    // Owned here in spite of having a parent, so the dialog is destroyed when this function
    // returns instead of staying alive with the parent. An empty pointer means that no dialog was
    // created, and then nothing opens.
    std::unique_ptr<QDialog> v(CrearDialogoRegistrado(clase, padre));
    if (v)
        Modal::Ejecutar(*v);
}

} // namespace

// ============================================================ the settlement

std::function<void()> TFLiquidacionConsorcioABM::GanchoPasoGenerar;

// Defines the fields of both datasets before construir, which hands the datasets to the grids. No
// data is read here: the window stays empty until InicializarNueva or InicializarGuardada sets its
// mode.
TFLiquidacionConsorcioABM::TFLiquidacionConsorcioABM(QWidget *parent)
    : TFDialogoBaseMDI(parent), m_liq(ContextoDeTrabajo::Actual())
{
    setObjectName(QStringLiteral("FLiquidacionConsorcioABM"));
    // As wide as the screen allows: the grid's columns, the payment code
    // whole the last, want more than a narrower window gives them. Sized
    // before it is shown, so that it is placed within the screen with its
    // real size.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        resize(TamanioInicial(pantalla->availableGeometry()));
    // mostrarLineas appends its values in exactly this order, by position and not by name. A field
    // added or moved here needs the same change there, or the amounts land in the wrong columns.
    qLineas.DefinirCampos({QStringLiteral("numero"), QStringLiteral("ubicacion"), QStringLiteral("Propietario"),
                           QStringLiteral("coeficiente"), QStringLiteral("montoComunes"), QStringLiteral("montoExtra"),
                           QStringLiteral("montoFondo"), QStringLiteral("montoOtros"), QStringLiteral("CapitalMes"),
                           QStringLiteral("montoDeuda"), QStringLiteral("montoMora"), QStringLiteral("saldoUsado"),
                           QStringLiteral("total"), QStringLiteral("codBarra"), QStringLiteral("saldo")});
    // Same rule as above, with mostrarEgresos as the method that supplies the values by position.
    qEgresos.DefinirCampos({QStringLiteral("fecha"), QStringLiteral("concepto"), QStringLiteral("montoComunes"),
                            QStringLiteral("montoExtra"), QStringLiteral("montoFondo"), QStringLiteral("montoOtros")});
    construir();
}

TFLiquidacionConsorcioABM::~TFLiquidacionConsorcioABM() = default;

// Takes the free area of the screen and returns the starting size of the window, ideal where it
// fits and never under a floor of 800 by 500.
QSize TFLiquidacionConsorcioABM::TamanioInicial(const QRect &disponible)
{
    // What the header and the lines' columns need, less the room the
    // window's frame takes on the screen.
    const QSize ideal(1340, 700);
    const QSize marco(16, 48);
    // The order of the two limits matters, as the floor is applied last. On 1920x1080 the room is
    // 1904x1032 and the result is the ideal 1340x700; on 1280x720 it is 1264x672; on 800x600 the
    // room is 784x552 and the floor widens it to 800x552.
    return ideal.boundedTo(disponible.size() - marco).expandedTo(QSize(800, 500));
}

// Resolved on each call, so a connection given through SetConexion after construction is the one
// used. Windows opened from here are given m_conexion itself.
Conexion &TFLiquidacionConsorcioABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Builds the window once, in an order that has to be kept: widgets first, then the actions, then
// the grid menu and toolbar that use them, and the connections last. What is visible or enabled is
// not settled here but in aplicarModo.
void TFLiquidacionConsorcioABM::construir()
{
    // Many widgets below are created with the window as parent, but adding them to a layout that
    // hangs from this one moves them to the client area. That is why SoloProgreso looks at the
    // children of the area as well as those of the window.
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cab = new QGridLayout;
    raiz->addLayout(cab);
    LFecha = dato(this, cab, 0, 0, QStringLiteral("Fecha de Liquidación:"), QStringLiteral("LFecha"));
    LConsorcio = dato(this, cab, 1, 0, QStringLiteral("Consorcio:"), QStringLiteral("LConsorcio"));
    LDireccion = dato(this, cab, 2, 0, QStringLiteral("Dirección:"), QStringLiteral("LDireccion"));
    LPeriodoGastos = dato(this, cab, 0, 2, QStringLiteral("Periodo Gastos:"), QStringLiteral("LPeriodoGastos"));
    LPeriodoLiquidacion =
        dato(this, cab, 1, 2, QStringLiteral("Periodo Liquidación:"), QStringLiteral("LPeriodoLiquidacion"));
    LVencimiento = dato(this, cab, 2, 2, QStringLiteral("Vencimiento:"), QStringLiteral("LVencimiento"));
    // Kept as a member, unlike the other captions, because mostrarCabecera changes its text
    // between daily and monthly interest.
    LRotuloInteres = new QLabel(QStringLiteral("Interés mensual:"), this);
    cab->addWidget(LRotuloInteres, 0, 4);
    LInteres = new QLabel(this);
    LInteres->setObjectName(QStringLiteral("LInteres"));
    cab->addWidget(LInteres, 0, 5);
    LSegundoVto = dato(this, cab, 1, 4, QStringLiteral("2do vto:"), QStringLiteral("LSegundoVto"));
    LSaldoAnterior = dato(this, cab, 2, 4, QStringLiteral("Saldo mes anterior:"), QStringLiteral("LSaldoAnterior"));
    auto *linkSaldo = new QPushButton(QStringLiteral("ver detalles"), this);
    linkSaldo->setFlat(true);
    cab->addWidget(linkSaldo, 2, 6);
    LTotalGastos = dato(this, cab, 0, 6, QStringLiteral("Total :"), QStringLiteral("LTotalGastos"));
    cab->setColumnStretch(1, 1);
    cab->setColumnStretch(3, 1);
    LAyudaPrimera = new QLabel(QStringLiteral("Si alguna unidad funcional arrastra deuda haga clic derecho sobre la misma "
                                              "y cargue la deuda en el campo \"otros\"."),
                               this);
    // Stays hidden until mostrarCabecera finds a new settlement that is also the first of its
    // consortium.
    LAyudaPrimera->hide();
    raiz->addWidget(LAyudaPrimera);
    m_progreso = std::make_unique<TiraProgreso>();
    m_progreso->Crear(this, QStringLiteral("PBProgreso"));
    PProcesando = m_progreso->Panel();
    PBProgreso = m_progreso->Barra();
    // No limit on the width, so the bar can stretch across the window while it is the only thing
    // shown there.
    PBProgreso->setMaximumWidth(QWIDGETSIZE_MAX);
    raiz->addWidget(PProcesando);

    PCPaginas = new QTabWidget(this);
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    raiz->addWidget(PCPaginas, 1);
    auto *pLineas = new QWidget(PCPaginas);
    auto *vl = new QVBoxLayout(pLineas);
    DBGLineas = new TDBSortGrid(pLineas);
    DBGLineas->setObjectName(QStringLiteral("DBGLineas"));
    DBGLineas->SetDataset(&qLineas);
    DBGLineas->setToolTip(QStringLiteral("Presionando el Botón Derecho del mouse usted contará con diversas opciones."));
    // The column of CapitalMes is defined hidden and MostrarColumnaCapital may show it later. The
    // field saldo has no column at all: the balance is told by the colour of the row, taken from
    // m_liq.
    DBGLineas->Modelo()->DefinirColumnas({
        {QStringLiteral("numero"), QStringLiteral("#"), true, 40, FormatoColumna::Entero},
        {QStringLiteral("ubicacion"), QStringLiteral("Ubicación"), true, 150},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 180},
        {QStringLiteral("coeficiente"), QStringLiteral("COEF."), true, 70, FormatoColumna::Importe, 2},
        {QStringLiteral("montoComunes"), QStringLiteral("Comunes"), true, 90, FormatoColumna::Importe},
        {QStringLiteral("montoExtra"), QStringLiteral("Extra"), true, 80, FormatoColumna::Importe},
        {QStringLiteral("montoFondo"), QStringLiteral("Fondo"), true, 80, FormatoColumna::Importe},
        {QStringLiteral("montoOtros"), QStringLiteral("Otros"), true, 80, FormatoColumna::Importe},
        {QStringLiteral("CapitalMes"), QStringLiteral("Capital"), false, 90, FormatoColumna::Importe},
        {QStringLiteral("montoDeuda"), QStringLiteral("Deudas"), true, 90, FormatoColumna::Importe},
        {QStringLiteral("montoMora"), QStringLiteral("Intereses"), true, 80, FormatoColumna::Importe},
        {QStringLiteral("saldoUsado"), QStringLiteral("Saldo a favor"), true, 90, FormatoColumna::Importe},
        {QStringLiteral("total"), QStringLiteral("Total"), true, 100, FormatoColumna::Importe},
        // The payment code is read whole or not at all: never cut.
        {QStringLiteral("codBarra"), QStringLiteral("Código de Barra"), true, 330, FormatoColumna::Automatico, 2, {},
         false, true},
    });
    // Colours the rows of a stored settlement: green when the balance is exactly zero, red for any
    // other value, negative ones included. The row number is used as the position in m_liq.lineas,
    // so rows and lines must keep the same order. In mode "A" the cells keep their usual colour.
    DBGLineas->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        if (m_modo != QLatin1String("D"))
            return;
        const size_t fila = size_t(indice.row());
        // The grid may ask to paint a row that m_liq does not hold; such a row is left with its
        // default colour.
        if (fila < m_liq.lineas.size())
            estilo.texto = m_liq.lineas[fila].saldo.EsCero() ? QColor(Qt::darkGreen) : QColor(Qt::red);
    });
    vl->addWidget(DBGLineas, 1);
    LTotalesLineas = new QLabel(pLineas);
    LTotalesLineas->setObjectName(QStringLiteral("LTotalesLineas"));
    vl->addWidget(LTotalesLineas);
    auto *pie = new QHBoxLayout;
    vl->addLayout(pie);
    auto *alDia = new QLabel(QStringLiteral("Al día"), pLineas);
    alDia->setObjectName(QStringLiteral("LAlDia"));
    alDia->setStyleSheet(QStringLiteral("color: darkgreen;"));
    auto *conSaldo = new QLabel(QStringLiteral("Unidad con saldo (Doble clic sobre la unidad para ver detalles)"), pLineas);
    conSaldo->setObjectName(QStringLiteral("LConSaldo"));
    conSaldo->setStyleSheet(QStringLiteral("color: red;"));
    pie->addWidget(alDia);
    pie->addWidget(conSaldo);
    pie->addStretch(1);
    pie->addWidget(new QLabel(QStringLiteral("Cod. Interno:"), pLineas));
    LCodInterno = new QLabel(pLineas);
    LCodInterno->setObjectName(QStringLiteral("LCodInterno"));
    pie->addWidget(LCodInterno);

    // One panel serves both the adjustment of a single unit and that of all of them.
    // m_ajusteMasivo, set by the action that opens it, decides which of the two BAceptarAjuste
    // carries out.
    PAjuste = new QWidget(pLineas);
    PAjuste->setObjectName(QStringLiteral("PAjuste"));
    auto *ga = new QGridLayout(PAjuste);
    ga->addWidget(new QLabel(QStringLiteral("Ajustar Importes"), PAjuste), 0, 0);
    ga->addWidget(new QLabel(QStringLiteral("Propietario:"), PAjuste), 0, 1);
    LAjustePropietario = new QLabel(PAjuste);
    ga->addWidget(LAjustePropietario, 0, 2, 1, 4);
    FEComunes = montoAjuste(PAjuste, QStringLiteral("FEComunes"));
    FEExtras = montoAjuste(PAjuste, QStringLiteral("FEExtras"));
    FEFondo = montoAjuste(PAjuste, QStringLiteral("FEFondo"));
    FEOtros = montoAjuste(PAjuste, QStringLiteral("FEOtros"));
    const QStringList titulos{QStringLiteral("Comunes:"), QStringLiteral("Extras:"), QStringLiteral("Fondo:"),
                              QStringLiteral("Otros:")};
    // titulos, edits and checks run in parallel: position i is the same concept in the three, so
    // they must keep the same order. checks holds the addresses of the members because the loop
    // creates the boxes and stores them there.
    TTarvoFloatEdit *edits[] = {FEComunes, FEExtras, FEFondo, FEOtros};
    QCheckBox **checks[] = {&CKComunes, &CKExtras, &CKFondo, &CKOtros};
    for (int i = 0; i < 4; ++i) {
        *checks[i] = new QCheckBox(PAjuste);
        // Each concept takes two columns of row 1, the check box in 2i and the amount in 2i + 1.
        // The third one, with i = 2, uses columns 4 and 5.
        ga->addWidget(*checks[i], 1, i * 2);
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(titulos[i], PAjuste));
        h->addWidget(edits[i]);
        ga->addLayout(h, 1, i * 2 + 1);
        // Recomputes the total as the user types. For one unit it adds debt and interest and
        // subtracts the credit used: amounts of 1000 and 200 with debt 500, interest 50 and credit
        // 100 give 1650. In a mass adjustment only the four amounts count. textEdited is not
        // emitted when a value is loaded by code, so the actions that open the panel set the total
        // themselves.
        connect(edits[i], &QLineEdit::textEdited, this, [this] {
            LAjusteTotal->setText(dos(FEComunes->GetImporte() + FEExtras->GetImporte() + FEFondo->GetImporte()
                                      + FEOtros->GetImporte() + (m_ajusteMasivo ? Importe() : [this] {
                                            const size_t i = lineaActual();
                                            // With no current line, lineaActual gives a huge
                                            // number that fails this test, and only the four
                                            // amounts are added.
                                            if (i >= m_liq.lineas.size())
                                                return Importe();
                                            const LineaLiquidacion &l = m_liq.lineas[i];
                                            return l.deuda + l.mora - l.saldoUsado;
                                        }())));
        });
    }
    LAjusteDeudas = new QLabel(PAjuste);
    LAjusteIntereses = new QLabel(PAjuste);
    LAjusteTotal = new QLabel(PAjuste);
    LAjusteTotal->setObjectName(QStringLiteral("LAjusteTotal"));
    ga->addWidget(new QLabel(QStringLiteral("Deudas:"), PAjuste), 2, 1);
    ga->addWidget(LAjusteDeudas, 2, 2);
    ga->addWidget(new QLabel(QStringLiteral("Intereses:"), PAjuste), 2, 3);
    ga->addWidget(LAjusteIntereses, 2, 4);
    ga->addWidget(new QLabel(QStringLiteral("Total:"), PAjuste), 2, 5);
    ga->addWidget(LAjusteTotal, 2, 6);
    auto *bAceptar = new QPushButton(QStringLiteral("Aceptar"), PAjuste);
    bAceptar->setObjectName(QStringLiteral("BAceptarAjuste"));
    auto *bCerrar = new QPushButton(QStringLiteral("Cerrar"), PAjuste);
    ga->addWidget(bAceptar, 2, 7);
    ga->addWidget(bCerrar, 2, 8);
    // Hidden until one of the two adjustment actions fills it and shows it.
    PAjuste->hide();
    vl->addWidget(PAjuste);
    PCPaginas->addTab(pLineas, QStringLiteral("Liquidación"));

    auto *pEgresos = new QWidget(PCPaginas);
    auto *ve = new QVBoxLayout(pEgresos);
    DBGEgresos = new TDBSortGrid(pEgresos);
    DBGEgresos->setObjectName(QStringLiteral("DBGEgresos"));
    DBGEgresos->SetDataset(&qEgresos);
    DBGEgresos->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 90, FormatoColumna::Fecha},
        {QStringLiteral("concepto"), QStringLiteral("Concepto"), true, 360},
        {QStringLiteral("montoComunes"), QStringLiteral("Monto Comunes"), true, 110, FormatoColumna::Importe},
        {QStringLiteral("montoExtra"), QStringLiteral("Monto Extra"), true, 110, FormatoColumna::Importe},
        {QStringLiteral("montoFondo"), QStringLiteral("Monto Fondo"), true, 110, FormatoColumna::Importe},
        {QStringLiteral("montoOtros"), QStringLiteral("Monto Otros"), true, 110, FormatoColumna::Importe},
    });
    ve->addWidget(DBGEgresos, 1);
    LTotalesEgresos = new QLabel(pEgresos);
    LTotalesEgresos->setObjectName(QStringLiteral("LTotalesEgresos"));
    ve->addWidget(LTotalesEgresos);
    PCPaginas->addTab(pEgresos, QStringLiteral("Detalle de Egresos"));

    auto *pNotas = new QWidget(PCPaginas);
    auto *vn = new QVBoxLayout(pNotas);
    auto *hn = new QHBoxLayout;
    vn->addLayout(hn);
    CBFuente = new QFontComboBox(pNotas);
    CBFuente->setObjectName(QStringLiteral("CBFuente"));
    SETamano = new QSpinBox(pNotas);
    SETamano->setObjectName(QStringLiteral("SETamano"));
    // A stored size outside this range is pulled to the nearest limit when mostrarCabecera loads
    // it, so a 4 would be shown as 6.
    SETamano->setRange(6, 36);
    hn->addWidget(CBFuente);
    hn->addWidget(SETamano);
    hn->addStretch(1);
    MNotas = new QPlainTextEdit(pNotas);
    MNotas->setObjectName(QStringLiteral("MNotas"));
    vn->addWidget(MNotas, 1);
    PCPaginas->addTab(pNotas, QStringLiteral("Notas"));

    // --- actions
    auto accion = [this](QAction *&a, const QString &nombre, const QString &texto) {
        // Creates an action owned by the window, stores it in the variable given by reference and
        // adds it to the window.
        a = new QAction(texto, this);
        // The name is a lookup key: aplicarModo finds several actions by it with findChild. It
        // does not always match the member, as with "Ajustemasivo" for AAjusteMasivo and
        // "AVerGatos" for AVerGastos, so a search needs the exact spelling used here.
        a->setObjectName(nombre);
        addAction(a);
    };
    accion(AAsentarLiquidacion, QStringLiteral("AAsentarLiquidacion"), QStringLiteral("Asentar Liquidación"));
    accion(AAjustarImportes, QStringLiteral("AAjustarImportes"), QStringLiteral("Ajustar importes"));
    accion(AAjusteMasivo, QStringLiteral("Ajustemasivo"),
           QStringLiteral("Ajuste masivo ( modifica los importes de todas las unidades funcionales )"));
    accion(AAsentarPago, QStringLiteral("AAsentarPago"), QStringLiteral("Detalle de movimientos de la unidad funcional"));
    accion(AVerPropietario, QStringLiteral("AVerPropietario"), QStringLiteral("Ver propietario"));
    accion(ACuentaCte, QStringLiteral("ACuentaCte"), QStringLiteral("Ver cuenta corriente del propietario"));
    accion(AVerGastos, QStringLiteral("AVerGatos"), QStringLiteral("Ver detalle de gastos del consorcio"));
    accion(AGenerarCodBarra, QStringLiteral("AGenerarCodBarra"), QStringLiteral("Generar códigos de barra "));
    accion(AGenerarCodigosCerrados, QStringLiteral("AGenerarCodigosSIROCerrados"),
           QStringLiteral("Generar códigos de barras cerrados"));
    accion(AVerDetallesSaldo, QStringLiteral("AVerDetallesSaldo"), QStringLiteral("ver detalles"));
    accion(AEditarNotas, QStringLiteral("AEditarNotas"), QStringLiteral("Modificar"));
    accion(AAplicarNotas, QStringLiteral("AAplicarCambiosNotas"), QStringLiteral("Aplicar"));
    accion(ACargarDesdeExcel, QStringLiteral("ACargarDesdeExcel"), QStringLiteral("Importar liquidación"));
    // The prints, the export and the mail and WhatsApp senders of a posted
    // settlement.
    const QList<std::tuple<QString, QString, std::function<void()>>> salidas{
        {QStringLiteral("AImprimir"), QStringLiteral("Imprimir resumen liquidación"), [this] { ImprimirResumen(); }},
        {QStringLiteral("AImprimirDetalles"), QStringLiteral("Imprimir detalles liquidación"),
         [this] { ImprimirDetalles(); }},
        {QStringLiteral("AImprimirRecibos"), QStringLiteral("Imprimir recibos propietarios"),
         [this] { ImprimirRecibos(false); }},
        {QStringLiteral("ACobrado"), QStringLiteral("Cobrado"), [this] { ImprimirCobrado(); }},
        {QStringLiteral("ASaldo"), QStringLiteral("Saldo a hoy"),
         [this] { abrirRegistrada(QStringLiteral("TFSaldoConsorcio"), this); }},
        {QStringLiteral("AExportarAExecl"), QStringLiteral("Exportar detalle de UFs a excel"),
         [this] { AExportarAExcelExecute(); }},
        {QStringLiteral("VerReciboUnidadFuncional"), QStringLiteral("Imprimir recibo de la unidad funcional "),
         [this] { ImprimirRecibos(true); }},
        {QStringLiteral("AImpresionPersonalizada"), QStringLiteral("Imprimir recibos personalizados"),
         [this] { ImprimirPersonalizados(); }},
        {QStringLiteral("AImpresionUnificada"), QStringLiteral("Imprimir liquidación completa"),
         [this] { ImprimirCompleta(); }},
        {QStringLiteral("AEnviarReciboPorMail"), QStringLiteral("Enviar cupón de pago por mail al propietario"),
         [this] { EnviarCuponPorMail(); }},
        {QStringLiteral("AEnviarAvisoPorWhatsApp"), QStringLiteral("Enviar aviso de pago pendiente por WhatsApp"),
         [this] { EnviarAvisoPorWhatsApp(); }},
        {QStringLiteral("AEnviarLiquidacionXMail"), QStringLiteral("Enviar liquidación completa por mail al propietario"),
         [this] { EnviarLiquidacionPorMail(); }},
        {QStringLiteral("AEnviarLiquidacionXMailMasiva"),
         QStringLiteral("Enviar liquidación completa por mail a todos los propietarios"),
         [this] { EnviarLiquidacionATodos(); }},
    };
    // The order of the list above counts, because AccionesImpresion is later read by position: 0
    // is the print placed on the toolbar and 4 is "ASaldo", which aplicarModo treats apart. New
    // outputs are best added at the end, or those positions updated.
    for (const auto &[nombre, texto, accionSalida] : salidas) {
        QAction *a = nullptr;
        accion(a, nombre, texto);
        AccionesImpresion << a;
        // The function is captured by copy because the list it comes from ends with this method,
        // while the connection lives on with the action.
        connect(a, &QAction::triggered, this, [accionSalida] { accionSalida(); });
    }
    // "Saldo a hoy": the consortium's balance to date.
    for (QAction *a : AccionesImpresion)
        if (a->objectName() == QLatin1String("ASaldo")) {
            // Drops the handler connected by the loop above. Without this, one click would run
            // both handlers and could open two dialogs in a row.
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, [this] {
                // Opened directly and not by its registered name, so that it can be given this
                // window's connection and the consortium of the settlement.
                TFSaldoConsorcio saldo(this);
                saldo.SetConexion(m_conexion);
                saldo.Inicializar(m_liq.idConsorcio);
                Modal::Ejecutar(saldo);
            });
        }
    // The actions added to the grid become its context menu. Those that aplicarModo makes
    // invisible drop out of the menu without any further handling.
    DBGLineas->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGLineas->addActions({AAjustarImportes, AAjusteMasivo, ACargarDesdeExcel, AAsentarPago, AVerPropietario,
                           ACuentaCte, AVerGastos, AGenerarCodBarra, AGenerarCodigosCerrados});
    DBGLineas->addActions(AccionesImpresion);

    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBLiquidacion"));
    barra->addAction(AAsentarLiquidacion);
    // A new settlement's lines from a spreadsheet, when the agency imports.
    barra->addAction(ACargarDesdeExcel);
    // Position 0 is "AImprimir", the first entry of the list of outputs.
    barra->addAction(AccionesImpresion.value(0));
    barra->addAction(AAsentarPago);
    barra->addAction(AVerGastos);
    // Position 1, so the toolbar goes after the first item that the button row of the base window
    // already has.
    LayoutBotonera()->insertWidget(1, barra);
    auto *barraNotas = new QHBoxLayout;
    vn->addLayout(barraNotas);
    for (QAction *a : {AEditarNotas, AAplicarNotas}) {
        auto *b = new QToolButton(pNotas);
        // The button takes its text and enabled state from the action, so AEditarNotasExecute and
        // AAplicarNotasExecute only have to switch the actions.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barraNotas->addWidget(b);
    }
    barraNotas->addStretch(1);

    connect(AAsentarLiquidacion, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AAsentarLiquidacionExecute);
    connect(AAjustarImportes, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AAjustarImportesExecute);
    connect(AAjusteMasivo, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AAjusteMasivoExecute);
    connect(AAsentarPago, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AAsentarPagoExecute);
    connect(AVerPropietario, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AVerPropietarioExecute);
    connect(ACuentaCte, &QAction::triggered, this, &TFLiquidacionConsorcioABM::ACuentaCteExecute);
    connect(AVerGastos, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AVerGastosExecute);
    // Both code actions share one method; the flag tells it whether closed codes were asked for.
    connect(AGenerarCodBarra, &QAction::triggered, this, [this] { regenerarCodigos(false); });
    connect(AGenerarCodigosCerrados, &QAction::triggered, this, [this] { regenerarCodigos(true); });
    connect(AVerDetallesSaldo, &QAction::triggered, this, [this] {
        TFSaldoAnteriorLiqConsorcio saldo(this);
        saldo.SetConexion(m_conexion);
        // Receives the month and year of this settlement, not those of the previous one: the
        // dialog works out the month before by itself.
        saldo.Inicializar(m_liq.idConsorcio, m_liq.mes, m_liq.anio);
        Modal::Ejecutar(saldo);
    });
    // The flat button in the header fires the action and has no handler of its own, so there is a
    // single way into that dialog.
    connect(linkSaldo, &QPushButton::clicked, AVerDetallesSaldo, &QAction::trigger);
    connect(AEditarNotas, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AEditarNotasExecute);
    connect(AAplicarNotas, &QAction::triggered, this, &TFLiquidacionConsorcioABM::AAplicarNotasExecute);
    connect(ACargarDesdeExcel, &QAction::triggered, this, &TFLiquidacionConsorcioABM::ACargarDesdeExcelExecute);
    // The combo reports a font with a size of its own, so the size chosen in SETamano is put back
    // before the font reaches the notes.
    connect(CBFuente, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        QFont nueva = f;
        nueva.setPointSize(SETamano->value());
        MNotas->setFont(nueva);
    });
    // Starts from the font the notes have now, so a change of size keeps the family.
    connect(SETamano, &QSpinBox::valueChanged, this, [this](int t) {
        QFont f = MNotas->font();
        f.setPointSize(t);
        MNotas->setFont(f);
    });
    // Double click does what is most direct in each mode: the unit's account in a stored
    // settlement, the adjustment panel in a new one.
    connect(DBGLineas, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_modo == QLatin1String("D"))
            AAsentarPagoExecute();
        else
            AAjustarImportesExecute();
    });
    connect(bCerrar, &QPushButton::clicked, PAjuste, &QWidget::hide);
    connect(bAceptar, &QPushButton::clicked, this, [this] {
        // All four amounts have to pass before any is applied. The first that fails leaves the
        // panel open and the lines untouched.
        for (TTarvoFloatEdit *f : {FEComunes, FEExtras, FEFondo, FEOtros})
            if (!f->ValidarSalida())
                return;
        // Every amount is passed along with its check box, ticked or not; the flags tell
        // AjustarTodas which of them the user selected.
        if (m_ajusteMasivo) {
            AjusteMasivo a;
            a.comunes = CKComunes->isChecked();
            a.extra = CKExtras->isChecked();
            a.fondo = CKFondo->isChecked();
            a.otros = CKOtros->isChecked();
            a.montoComunes = FEComunes->GetImporte();
            a.montoExtra = FEExtras->GetImporte();
            a.montoFondo = FEFondo->GetImporte();
            a.montoOtros = FEOtros->GetImporte();
            AjustarTodas(a);
        } else {
            AjustarLineaActual(FEComunes->GetImporte(), FEExtras->GetImporte(), FEFondo->GetImporte(),
                               FEOtros->GetImporte());
        }
        // Reached also when the user answers no to the question asked by AjustarTodas, so the
        // panel closes in both cases.
        PAjuste->hide();
    });
}

// Only stores what the user chose; nothing is read or computed until the window is shown and
// showEvent starts Generar. An invalid segundoVto is how the caller says that there is no second
// due date.
void TFLiquidacionConsorcioABM::InicializarNueva(int idConsorcio, int mes, int anio, const QDate &desde,
                                                 const QDate &hasta, const QDate &fecha, const QDate &primerVto,
                                                 const QDate &segundoVto)
{
    m_modo = QStringLiteral("A");
    // A fresh object, so nothing from an earlier use of the window is left in it. The consortium
    // has to be set after this line, not before.
    m_liq = LiquidacionConsorcio(ContextoDeTrabajo::Actual());
    m_liq.idConsorcio = idConsorcio;
    m_mesNueva = mes;
    m_anioNueva = anio;
    m_desde = desde;
    m_hasta = hasta;
    m_fecha = fecha;
    m_primerVto = primerVto;
    m_segundoVto = segundoVto;
    // Together with mode "A", this is what makes showEvent start the generation.
    m_generada = false;
    Panel3->setText(QStringLiteral("Nueva liquidación de consorcio"));
    // With nothing generated and no lines yet, this call leaves posting and adjusting disabled;
    // Generar calls it again when there is something to work on.
    aplicarModo();
}

namespace {

// After its progress-only state a window keeps the size it came back to
// against the window manager's late answers. The manager answers a size
// change some time later: its answer to the window's showing, to the
// reduction and to each step of the parts coming back may arrive after the
// restoration, and each would leave the window at that size (Qt then only
// grows it to its minimum); and Qt sends no request for the size it believes
// the window already has, so the restoration itself may never reach the
// manager. Every such answer is a size no larger than the window's minimum
// with all its parts, which no dragging of its frame goes below: answered
// so, the window asks for its size again, so that the last request the
// manager gets is always the window's size, whenever its answers arrive.
// Kept until the user's first click, key or wheel in the window.
class TamanioTrasProgreso : public QObject
{
public:
    // A child of the window, so it cannot outlive it when the user never clicks or types there.
    TamanioTrasProgreso(QWidget &ventana, const QSize &tamano) : QObject(&ventana), m_ventana(ventana), m_tamano(tamano)
    {
        // Installed on the whole application because clicks and keys go to the controls inside the
        // window, and a filter on the window alone would not see them.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Resize:
            // Acts only on a change that came from the window system, not on the calls to resize
            // made by the program. With a kept height of 700 and a minimum of 420, an answer of
            // 420 is turned back to 700, while one of 600 is taken as the user's own and left
            // alone.
            if (objeto == &m_ventana && e->spontaneous() && m_ventana.size() != m_tamano
                && m_ventana.height() <= m_ventana.minimumHeight())
                m_ventana.resize(m_tamano);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // The filter sees the events of every object, not just widgets, hence the test before
            // the cast. Comparing window() keeps clicks in other dialogs from ending the watch.
            if (objeto->isWidgetType() && static_cast<QWidget *>(objeto)->window() == &m_ventana) {
                // Removed at once so that no later event schedules a second deletion. The object
                // is deleted later and not here because this code is running inside one of its own
                // methods.
                qApp->removeEventFilter(this);
                deleteLater();
            }
            break;
        default:
            break;
        }
        // Events are only observed; each one goes on to its receiver, including the click or key
        // that ends the watch.
        return false;
    }

private:
    QWidget &m_ventana;
    QSize m_tamano;
};

// While it lives the window shows only its progress strip: every other part
// of it is hidden and the window takes the strip's height; then each part
// comes back as it was, and the window's size, which it keeps against late
// answers of the window manager (above).
class SoloProgreso
{
public:
    // `tira` must be inside the window. The size is taken before anything is hidden, since it is
    // the one the destructor gives back.
    SoloProgreso(TFDialogoBaseMDI &ventana, QWidget *area, QWidget *tira) : m_ventana(ventana), m_tamano(ventana.size())
    {
        // Goes over two levels, the window's own children and those of its client area. Containers
        // that hold the strip are skipped, as hiding one would hide the strip too. Parts already
        // hidden are not noted, so a hint label that was hidden does not appear on the way back.
        for (QWidget *padre : {static_cast<QWidget *>(&ventana), area})
            for (QWidget *w : padre->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (!w->isAncestorOf(tira) && w != tira && !w->isWindow() && !w->isHidden()) {
                    w->hide();
                    m_ocultas << w;
                }
        tira->show();
        // Done after the hiding, when the minimum height counts only what is left. The width is
        // not touched.
        ventana.resize(ventana.width(), ventana.minimumSizeHint().height());
    }
    // Undoes the constructor in order: the parts come back first, then the window recovers its
    // size with all of them in place, and last the size starts being watched.
    ~SoloProgreso()
    {
        for (QWidget *w : m_ocultas)
            w->show();
        m_ventana.resize(m_tamano);
        // Not leaked: the window owns it as a child, and it also deletes itself at the user's
        // first action.
        new TamanioTrasProgreso(m_ventana, m_tamano);
    }
    // A copy would show the parts and restore the size a second time, perhaps while the original
    // still wants them hidden.
    SoloProgreso(const SoloProgreso &) = delete;
    SoloProgreso &operator=(const SoloProgreso &) = delete;

private:
    TFDialogoBaseMDI &m_ventana;
    QSize m_tamano;
    QList<QPointer<QWidget>> m_ocultas;
};

} // namespace

// Makes the lines of a new settlement in memory, from what InicializarNueva stored, and shows
// them. Nothing is posted here. On an error it reports it and returns false, and showEvent then
// closes the window.
bool TFLiquidacionConsorcioABM::Generar()
{
    if (m_generada)
        return true;
    // Set before the work and not after it, so that a second call arriving meanwhile returns at
    // once and does not start another generation on the same m_liq.
    m_generada = true;
    try {
        Conexion &c = ConexionDatos();
        {
            // While the lines are made the window is only its progress strip,
            // one step per unit once the number of units is known.
            SoloProgreso soloProgreso(*this, AreaCliente(), PProcesando);
            // Starts with no total, since the number of units is known only at the first call made
            // by GenerarLineas.
            m_progreso->Mostrar(0);
            // The strip goes away however the generation ends.
            const std::unique_ptr<TiraProgreso, void (*)(TiraProgreso *)> ocultar(m_progreso.get(),
                                                                                 [](TiraProgreso *t) { t->Ocultar(); });
            // The order of these locals is deliberate, as they are destroyed in reverse: first the
            // progress, then the guard that hides the strip, and last soloProgreso, which brings
            // the window back. It also holds when an exception leaves the block. The guard's
            // deleter only hides the strip; m_progreso goes on owning it.
            std::optional<ProgresoEnCurso> progreso;
            // Has to come before GenerarLineas, which works on the settlement prepared here.
            m_liq.Preparar(c, m_liq.idConsorcio, m_mesNueva, m_anioNueva, m_fecha, m_desde, m_hasta, m_primerVto,
                           m_segundoVto, true);
            m_liq.GenerarLineas(c, Reloj::Hoy(), [this, &progreso](int, int total) {
                // Created at the first step because the total arrives with it. The later steps
                // only advance it.
                if (!progreso)
                    progreso.emplace(*m_progreso, total);
                progreso->Avanzar();
                if (GanchoPasoGenerar)
                    GanchoPasoGenerar();
            });
        }
        // Outside the block on purpose: by now the window is whole again, so the lines and any
        // report appear over it at its normal size.
        const QStringList problemas = m_liq.ConstruirCodigos(true);
        mostrarCabecera();
        mostrarLineas();
        mostrarEgresos();
        // Run again because m_generada and the lines have changed since InicializarNueva; this is
        // what enables posting and adjusting.
        aplicarModo();
        // Units without a valid code do not stop the generation. They are reported once the lines
        // can be seen, and AAsentarLiquidacionExecute asks about them again.
        if (!problemas.isEmpty())
            MostrarReporte(problemas);
        return true;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("generar la liquidación del consorcio"), e);
        return false;
    }
}

// Reads a posted settlement and leaves the window ready in mode "D". When it returns false the
// error has already been shown, and the caller must not run the window.
bool TFLiquidacionConsorcioABM::InicializarGuardada(int idLiquidacion, bool ordenarEgresos)
{
    m_modo = QStringLiteral("D");
    try {
        m_liq.Leer(ConexionDatos(), idLiquidacion, ordenarEgresos);
    } catch (const std::exception &e) {
        // Only this window fails: the rest of the program goes on.
        MostrarErrorInesperado(QStringLiteral("abrir la liquidación del consorcio"), e);
        return false;
    }
    m_generada = true;
    Panel3->setText(QStringLiteral("Detalle de la liquidación de consorcio"));
    mostrarCabecera();
    mostrarLineas();
    mostrarEgresos();
    aplicarModo();
    return true;
}

// Starts the generation the first time a new settlement is shown. Later shows find m_generada set
// and do nothing.
void TFLiquidacionConsorcioABM::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // The zero timer leaves the work for when the event loop takes over, with the window already
    // shown, so the progress strip is displayed and reject is not called in the middle of showing.
    // With `this` as context the call is dropped if the window is destroyed first.
    if (m_modo == QLatin1String("A") && !m_generada)
        QTimer::singleShot(0, this, [this] {
            // Closing as rejected also tells the dialog that opened this window that nothing was
            // posted.
            if (!Generar())
                reject();
        });
}

bool TFLiquidacionConsorcioABM::HayCambiosSinGuardar() const
{
    // A new settlement shows "Cerrar" in place of "Aceptar": what the user
    // changed is lost unless "Asentar Liquidación" posts it.
    return m_modo == QLatin1String("A") && m_generada && Editado() && AAsentarLiquidacion->isVisible();
}

// Only shows the column, which construir defines hidden. If the company setting is off the grid
// stays as it was.
void TFLiquidacionConsorcioABM::MostrarColumnaCapital()
{
    if (ParametrosEmpresa.verEdicionCalculoIntereseCO)
        DBGLineas->Modelo()->SetVisible(QStringLiteral("CapitalMes"), true);
}

// Copies the header data of m_liq to the labels and adapts the grid to the consortium. It needs
// m_liq already prepared or read, as the decimals, the code column and the column titles come from
// there.
void TFLiquidacionConsorcioABM::mostrarCabecera()
{
    const ConsorcioLiquidable &c = m_liq.consorcio;
    LFecha->setText(FormatearFecha(m_liq.fecha));
    LConsorcio->setText(c.nombre);
    LDireccion->setText(c.direccion);
    LPeriodoGastos->setText(QStringLiteral("Desde: ") + FormatearFecha(m_liq.fecInicioGastos)
                            + QStringLiteral(" - Hasta: ") + FormatearFecha(m_liq.fecFinGastos));
    LPeriodoLiquidacion->setText(m_liq.PeriodoLiquidacion());
    LVencimiento->setText(FormatearFecha(m_liq.primerVto));
    LRotuloInteres->setText(c.porDia ? QStringLiteral("Interés diario:") : QStringLiteral("Interés mensual:"));
    LInteres->setText(dos(m_liq.interesVto) + QStringLiteral(" %"));
    // The second due date carries its own rate after it, as in "20/05/2024   3.00 %", with the
    // separators the formatting functions use.
    LSegundoVto->setText(m_liq.TieneSegundoVto() ? FormatearFecha(m_liq.segundoVto) + QStringLiteral("   ")
                                                 + dos(m_liq.interesVto2) + QStringLiteral(" %")
                                           : QStringLiteral("No Definido"));
    LSaldoAnterior->setText(dos(m_liq.saldoAnterior));
    // Blank for a settlement that has not been posted, which has no id yet.
    LCodInterno->setText(m_liq.idLiquidacion > 0 ? QString::number(m_liq.idLiquidacion) : QString());
    MNotas->setPlainText(m_liq.notas);
    // A change of family or size here reaches the notes through the signals connected in
    // construir.
    CBFuente->setCurrentFont(QFont(c.fontNameNotas));
    SETamano->setValue(c.fontSizeNotas);
    // The coefficient is shown with the decimals set for the consortium, kept between 2 and 9: a 0
    // becomes 2, a 4 stays and a 12 becomes 9.
    DBGLineas->Modelo()->SetFormato(QStringLiteral("coeficiente"), FormatoColumna::Importe,
                                    qBound(2, c.decimalesCoef, 9));
    DBGLineas->Modelo()->SetVisible(QStringLiteral("codBarra"), c.generarCodBarra);
    const QString guion = QStringLiteral(" - ");
    // The first settlement of a consortium has its debt and interest columns headed by a dash.
    // mostrarLineas leaves those two totals out under the same condition.
    DBGLineas->Modelo()->SetTitulo(QStringLiteral("montoDeuda"), m_liq.primera ? guion : QStringLiteral("Deudas"));
    DBGLineas->Modelo()->SetTitulo(QStringLiteral("montoMora"), m_liq.primera ? guion : QStringLiteral("Intereses"));
    LAyudaPrimera->setVisible(m_modo == QLatin1String("A") && m_liq.primera);
}

// Refills the lines grid and its totals from m_liq. It has to be called after any change to
// m_liq.lineas, since the dataset holds copies of the values.
void TFLiquidacionConsorcioABM::mostrarLineas()
{
    // Noted before the reload so that the user stays on the same unit after an adjustment or after
    // closing its account.
    const int actual = qLineas.FilaActual();
    QList<QVariantList> filas;
    Importe k, tc, te, tf, to, td, tm, tu, tt;
    for (const LineaLiquidacion &l : m_liq.lineas) {
        // The values go by position, in the order given to DefinirCampos in the constructor.
        filas.append({l.numero, l.ubicacion, l.propietario, Dinero(l.coeficiente), Dinero(l.comunes), Dinero(l.extra),
                      Dinero(l.fondo), Dinero(l.otros), Dinero(l.CapitalMes()), Dinero(l.deuda), Dinero(l.mora),
                      Dinero(l.saldoUsado), Dinero(l.total), l.codBarra, Dinero(l.saldo)});
        // The totals add the amounts as shown.
        k += l.coeficiente;
        // Each amount is taken to cents before it is added, so the total matches what a reader
        // gets by adding the column. Two units of 10.004 show 10.00 each and total 20.00, where
        // the raw sum, 20.008, would show 20.01. The coefficient is added as it is.
        tc += CentavosLiquidacion(l.comunes);
        te += CentavosLiquidacion(l.extra);
        tf += CentavosLiquidacion(l.fondo);
        to += CentavosLiquidacion(l.otros);
        td += CentavosLiquidacion(l.deuda);
        tm += CentavosLiquidacion(l.mora);
        tu += CentavosLiquidacion(l.saldoUsado);
        tt += CentavosLiquidacion(l.total);
    }
    qLineas.CargarFilas(filas);
    // The row is restored by its position, and only if it still exists after the reload.
    if (actual >= 0 && actual < qLineas.CantidadFilas())
        qLineas.IrA(actual);
    QString totales = QStringLiteral("Totales:   COEF. %1   Comunes %2   Extra %3   Fondo %4   Otros %5")
                          .arg(dos(k), dos(tc), dos(te), dos(tf), dos(to));
    // In a first settlement these two columns are headed by a dash, so their totals are not listed
    // either.
    if (!m_liq.primera)
        totales += QStringLiteral("   Deudas %1   Intereses %2").arg(dos(td), dos(tm));
    totales += QStringLiteral("   Saldo a favor %1   Total %2").arg(dos(tu), dos(tt));
    LTotalesLineas->setText(totales);
}

// Refills the expenses tab from m_liq and also sets the total in the header, which is therefore
// right only after this method has run.
void TFLiquidacionConsorcioABM::mostrarEgresos()
{
    QList<QVariantList> filas;
    Importe c, e, f, o;
    for (const EgresoDeLiquidacion &g : m_liq.egresos) {
        filas.append({g.fecha, g.concepto, Dinero(g.comunes), Dinero(g.extra), Dinero(g.fondo), Dinero(g.otros)});
        c += CentavosLiquidacion(g.comunes);
        e += CentavosLiquidacion(g.extra);
        f += CentavosLiquidacion(g.fondo);
        o += CentavosLiquidacion(g.otros);
    }
    qEgresos.CargarFilas(filas);
    // "Egresos" leaves the fund out and "Total" adds it. With 1000 of common expenses, 200 extra,
    // 300 of fund and 50 of others, the label shows 1250 and then 1550.
    LTotalesEgresos->setText(
        QStringLiteral("Total Comunes: %1   Total Extra: %2   Total Fondo: %3   Total Otros: %4   Egresos: %5 "
                       "( Comunes + Extra + Otros )   Total: %6")
            .arg(dos(c), dos(e), dos(f), dos(o), dos(c + e + o), dos(c + e + o + f)));
    // The header takes the figure with the fund included, the same as the last total of the tab.
    LTotalGastos->setText(dos(c + e + o + f));
}

// Decides which actions are seen and enabled, from the mode, the lines, the consortium, the
// company settings and the user's rights. It reads m_liq and m_generada, so it has to be called
// again after they change.
void TFLiquidacionConsorcioABM::aplicarModo()
{
    const bool nueva = m_modo == QLatin1String("A");
    const bool hay = !m_liq.lineas.empty();
    // Applied in both modes: a new settlement is confirmed with AAsentarLiquidacion and not with
    // the usual accept button.
    MostrarSoloLectura(true);
    AAsentarLiquidacion->setVisible(nueva);
    // Three conditions at once: a new settlement, lines already generated, and the right to add.
    // The posting method checks this state again through isEnabled.
    AAsentarLiquidacion->setEnabled(nueva && m_generada && Derechos::PuedeAgregar(ModulosSistema.Consorcios));
    AAjustarImportes->setVisible(nueva);
    AAjusteMasivo->setVisible(nueva);
    AAjustarImportes->setEnabled(nueva && hay);
    AAjusteMasivo->setEnabled(nueva && hay);
    ACargarDesdeExcel->setVisible(nueva && ParametrosEmpresa.permiteImportarConsorcios);
    ACargarDesdeExcel->setEnabled(nueva && Derechos::PuedeAgregar(ModulosSistema.Consorcios));
    // The general rule goes first and the exceptions below narrow it. In the opposite order this
    // loop would show again what they had hidden.
    for (QAction *a : AccionesImpresion)
        a->setVisible(!nueva);
    // Position 4 is "ASaldo" in the list of outputs built by construir. If an entry is inserted
    // before it there, this number has to change too.
    AccionesImpresion.value(4)->setVisible(!nueva && ParametrosEmpresa.verSaldoAHoyCO);
    // The custom receipts and the coupon by mail are for consortia without
    // payment codes.
    for (const char *nombre : {"AImpresionPersonalizada", "AEnviarReciboPorMail"})
        if (auto *a = findChild<QAction *>(QLatin1String(nombre)))
            a->setVisible(!nueva && !m_liq.consorcio.generarCodBarra);
    // The senders follow "Enviar Mail" and "Enviar WhatsApp".
    for (const char *nombre : {"AEnviarReciboPorMail", "AEnviarLiquidacionXMail", "AEnviarLiquidacionXMailMasiva"})
        if (auto *a = findChild<QAction *>(QLatin1String(nombre)))
            a->setEnabled(Derechos::PuedeEnviarMail());
    if (auto *a = findChild<QAction *>(QStringLiteral("AEnviarAvisoPorWhatsApp")))
        a->setEnabled(Derechos::PuedeEnviarWhatsApp());
    AAsentarPago->setVisible(!nueva);
    AVerPropietario->setVisible(!nueva);
    // Payment codes can be generated again only for a posted settlement of a consortium that uses
    // them. Visibility depends on that alone; enabling also needs the right to modify.
    const bool codigos = !nueva && m_liq.consorcio.generarCodBarra;
    AGenerarCodBarra->setVisible(codigos);
    AGenerarCodigosCerrados->setVisible(codigos);
    AGenerarCodBarra->setEnabled(codigos && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    AGenerarCodigosCerrados->setEnabled(codigos && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    // In a new settlement the text is editable from the start and is picked up when posting. In a
    // stored one it is locked until the user presses AEditarNotas.
    MNotas->setReadOnly(!nueva);
    // Disabled in both modes; AEditarNotasExecute is what enables the font controls.
    CBFuente->setEnabled(false);
    SETamano->setEnabled(false);
    AEditarNotas->setVisible(!nueva);
    AAplicarNotas->setVisible(!nueva);
    AEditarNotas->setEnabled(!nueva && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    for (const char *leyenda : {"LAlDia", "LConSaldo"})
        if (auto *l = findChild<QLabel *>(QLatin1String(leyenda)))
            l->setVisible(!nueva);
    // Enabled only while the notes are being edited, so there is nothing to apply before that.
    AAplicarNotas->setEnabled(false);
}

// Returns the position of the current row in m_liq.lineas. With no row, -1 becomes the largest
// size_t, so the single test `i >= lineas.size()` covers both an empty selection and a row out of
// range.
size_t TFLiquidacionConsorcioABM::lineaActual() const
{
    const int fila = qLineas.FilaActual();
    return fila < 0 ? size_t(-1) : size_t(fila);
}

// Changes the current unit in memory only; the new amounts are written when the settlement is
// posted. In mode "D" it does nothing, so a posted settlement cannot be altered this way.
void TFLiquidacionConsorcioABM::AjustarLineaActual(const Importe &comunes, const Importe &extra, const Importe &fondo,
                                                   const Importe &otros)
{
    if (m_modo != QLatin1String("A"))
        return;
    m_liq.AjustarLinea(lineaActual(), comunes, extra, fondo, otros);
    mostrarLineas();
    // Marks the window as edited, which is what HayCambiosSinGuardar looks at to warn of changes
    // not yet posted.
    MarcarEdicion();
}

// The mass counterpart of AjustarLineaActual. It asks first, because one answer replaces amounts
// in every unit, and refuses a stored settlement or one without lines before asking.
void TFLiquidacionConsorcioABM::AjustarTodas(const AjusteMasivo &ajuste)
{
    if (m_modo != QLatin1String("A") || m_liq.lineas.empty())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma aplicar los ajustes seleccionados a todas las unidades "
                                           "funcionales ?"))
        != ServicioMensajes::Si)
        return;
    m_liq.AjustarTodas(ajuste);
    mostrarLineas();
    MarcarEdicion();
}

// Opens the panel for the current unit, loaded with its present amounts. Nothing changes until the
// user accepts.
void TFLiquidacionConsorcioABM::AAjustarImportesExecute()
{
    const size_t i = lineaActual();
    if (m_modo != QLatin1String("A") || i >= m_liq.lineas.size())
        return;
    const LineaLiquidacion &l = m_liq.lineas[i];
    // Set before the panel is used, because both the running total and the accept button read it.
    m_ajusteMasivo = false;
    LAjustePropietario->setText(l.propietario);
    FEComunes->CargarImporte(l.comunes);
    FEExtras->CargarImporte(l.extra);
    FEFondo->CargarImporte(l.fondo);
    FEOtros->CargarImporte(l.otros);
    LAjusteDeudas->setText(dos(l.deuda));
    LAjusteIntereses->setText(dos(l.mora));
    // Loading the boxes does not fire the running total, so the first value comes from the line.
    // It already includes debt, interest and credit.
    LAjusteTotal->setText(dos(l.total));
    // The check boxes choose concepts in a mass adjustment and have no meaning for a single unit.
    for (QCheckBox *c : {CKComunes, CKExtras, CKFondo, CKOtros})
        c->hide();
    PAjuste->show();
}

// Opens the same panel for all the units. Debt and interest are cleared because they differ from
// one unit to another.
void TFLiquidacionConsorcioABM::AAjusteMasivoExecute()
{
    const size_t i = lineaActual();
    if (m_modo != QLatin1String("A") || m_liq.lineas.empty())
        return;
    // The amounts of the current unit are offered as a starting point, or those of the first unit
    // when no row is current. The lines were checked not to be empty just above, so position 0
    // exists.
    const LineaLiquidacion &l = m_liq.lineas[i < m_liq.lineas.size() ? i : 0];
    m_ajusteMasivo = true;
    LAjustePropietario->setText(QStringLiteral("Los importes aplicaran a todas las UF"));
    FEComunes->CargarImporte(l.comunes);
    FEExtras->CargarImporte(l.extra);
    FEFondo->CargarImporte(l.fondo);
    FEOtros->CargarImporte(l.otros);
    LAjusteDeudas->clear();
    LAjusteIntereses->clear();
    // The month's capital and not the line's total, since debt, interest and credit of one unit do
    // not apply to the rest.
    LAjusteTotal->setText(dos(l.CapitalMes()));
    CKComunes->setChecked(true);
    CKExtras->setChecked(true);
    CKFondo->setChecked(true);
    // Starts unticked, unlike the other three, so its amount counts as selected only if the user
    // ticks it.
    CKOtros->setChecked(false);
    for (QCheckBox *c : {CKComunes, CKExtras, CKFondo, CKOtros})
        c->show();
    PAjuste->show();
}

// Posts the generated settlement. The order is checks, question, notes, codes, a second question
// if some code failed, and only then the writing; a no at any point returns to the window with
// nothing posted. Only a successful posting closes it.
void TFLiquidacionConsorcioABM::AAsentarLiquidacionExecute()
{
    if (m_modo != QLatin1String("A") || !m_generada || !AAsentarLiquidacion->isEnabled())
        return;
    // What stops the posting is said before anything is asked or written.
    const QStringList errores = m_liq.ErroresParaAsentar();
    if (!errores.isEmpty()) {
        MostrarReporte(errores);
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma asentar la liquidación generada ?")) != ServicioMensajes::Si)
        return;
    // m_liq is what gets posted, and until here the text lives only in the editor.
    m_liq.notas = MNotas->toPlainText();
    // Units whose code does not fit its fields are posted without one only
    // when the user says so.
    const QStringList sinCodigo = m_liq.ConstruirCodigos(true);
    // Shows the codes just built before asking about the units left without one, so the user can
    // see which they are.
    mostrarLineas();
    if (!sinCodigo.isEmpty()
        && MensajeConfirmacion(sinCodigo.join(QLatin1Char('\n'))
                               + QStringLiteral("\n\n¿ Desea asentar la liquidación de todos modos ?"))
               != ServicioMensajes::Si)
        return;
    // On false the window stays open with the generated lines, and the user can try again.
    // m_grabacion is a member, so it is kept from one attempt to the next.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("la liquidación del consorcio no se asentó"),
                         .yaRegistrado = QStringLiteral("La liquidación del consorcio ya había quedado asentada"),
                         .hecho = QStringLiteral("Se generó correctamente la liquidación del mes al consorcio.")},
                        [this](LiquidacionConsorcio &liquidacion, GrabacionUnica &g) {
                            // The strip follows the posting's steps and is gone before any message.
                            ProgresoEnCurso progreso(*m_progreso, LiquidacionConsorcio::PasosAsentar);
                            // Posts the settlement handed over as an argument, not m_liq directly,
                            // and passes `g` on to the engine. The function given last advances
                            // the strip one step each time the engine calls it.
                            liquidacion.Asentar(ConexionDatos(), Reloj::Hoy(), g, [&progreso] { progreso.Avanzar(); });
                        },
                        m_liq))
        return;
    // Closes with OK, the result on which the calling dialog relies before it asks for the id of
    // the new settlement.
    accept();
}

// Opens the account of the current unit and then refreshes its balance. It applies to stored
// settlements and to lines with a unit id.
void TFLiquidacionConsorcioABM::AAsentarPagoExecute()
{
    const size_t i = lineaActual();
    if (m_modo != QLatin1String("D") || i >= m_liq.lineas.size() || m_liq.lineas[i].idUnidadFuncional <= 0)
        return;
    {
        // The block destroys the account window before the balance is read. If it cannot be
        // initialised it is not run, and the balance is refreshed all the same.
        TFMovimientosUFABM cuenta(this);
        cuenta.SetConexion(m_conexion);
        if (cuenta.Inicializar(m_liq.lineas[i].idUnidadFuncional, m_liq.consorcio.generarCodBarra))
            Modal::Ejecutar(cuenta);
    }
    try {
        // The user may have changed payments in that window, and the colour of the row depends on
        // this balance. If the reading fails the error is shown and the former value stays.
        m_liq.lineas[i].saldo = SaldoUnidadFuncional(ConexionDatos(), m_liq.Contexto(), m_liq.fecha,
                                                     m_liq.lineas[i].idUnidadFuncional);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el saldo de la unidad"), e);
    }
    mostrarLineas();
}

// Works in both modes, provided the line has an owner.
void TFLiquidacionConsorcioABM::ACuentaCteExecute()
{
    const size_t i = lineaActual();
    if (i >= m_liq.lineas.size() || m_liq.lineas[i].idPropietario <= 0)
        return;
    const LineaLiquidacion &l = m_liq.lineas[i];
    // The window is created by its registered name and used through an interface, so this code
    // does not depend on its class. If it cannot be created, or does not offer the interface, the
    // cast gives null and nothing opens.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFCtaCteInquilino), this));
    auto *cuenta = dynamic_cast<ITFCtaCteInquilino *>(ventana.get());
    if (!cuenta)
        return;
    // The owner's current account in this consortium and unit.
    cuenta->SetLeyendaComprobante(QStringLiteral("Consorcio: ") + m_liq.consorcio.nombre);
    cuenta->InicializarConsorcio(l.idPropietario, m_liq.idConsorcio, l.idUnidadFuncional);
    Modal::Ejecutar(*ventana);
}

// Lets the user edit the owner of the current unit and brings the changes back to the line, so
// that the grid and the senders work with the new data without reading the settlement again.
void TFLiquidacionConsorcioABM::AVerPropietarioExecute()
{
    const size_t i = lineaActual();
    if (m_modo != QLatin1String("D") || i >= m_liq.lineas.size() || m_liq.lineas[i].idPropietario <= 0)
        return;
    if (const auto editada = EditarPersona(this, QStringLiteral("M"), m_liq.lineas[i].idPropietario,
                                           QStringLiteral("Propietario"), m_conexion)) {
        LineaLiquidacion &l = m_liq.lineas[i];
        // The name comes from the result of the edition and is kept even if reading the contact
        // data below fails.
        l.propietario = editada->nombre;
        // The mobile and the mail the user may just have given (asked for
        // by the WhatsApp and mail senders) are taken as stored.
        try {
            TPersona duenio(&ConexionDatos(), 0);
            duenio.Cargar(l.idPropietario, ContextoDeTrabajo::Actual());
            l.celular = duenio.celular;
            l.email = duenio.email;
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer los datos del propietario"), e);
        }
    }
    mostrarLineas();
}

// Shows the consortium's expenses limited to the period this settlement covers, which comes from
// m_liq and not from today's date.
void TFLiquidacionConsorcioABM::AVerGastosExecute()
{
    TFEgresosConsorciosABM ventana(this);
    ventana.SetConexion(m_conexion);
    ventana.Inicializar(QStringLiteral("D"), m_liq.idConsorcio, true);
    ventana.SetPeriodo(m_liq.fecInicioGastos, m_liq.fecFinGastos);
    Modal::Ejecutar(ventana);
}

// Makes the payment codes of a posted settlement again, after a question. It runs only in mode "D"
// and for a consortium that uses codes; an error leaves the window as it was, with a warning.
void TFLiquidacionConsorcioABM::regenerarCodigos(bool cerrados)
{
    if (m_modo != QLatin1String("D") || !m_liq.consorcio.generarCodBarra)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma generar los códigos de barras para las unidades funcionales ?"))
        != ServicioMensajes::Si)
        return;
    QStringList problemas;
    try {
        problemas = m_liq.RegenerarCodigos(ConexionDatos(), cerrados);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    mostrarLineas();
    // The success message appears only when every unit got its code; otherwise the report takes
    // its place.
    if (!problemas.isEmpty())
        MostrarReporte(problemas);
    else
        MensajeInformacion(QStringLiteral("Se generaron correctamente los códigos de barra."));
}

// Unlocks the notes and their font. The two actions swap their state, so while one is enabled the
// other is not.
void TFLiquidacionConsorcioABM::AEditarNotasExecute()
{
    if (m_modo != QLatin1String("D") || !AEditarNotas->isEnabled())
        return;
    MNotas->setReadOnly(false);
    CBFuente->setEnabled(true);
    SETamano->setEnabled(true);
    AEditarNotas->setEnabled(false);
    AAplicarNotas->setEnabled(true);
}

void TFLiquidacionConsorcioABM::AAplicarNotasExecute()
{
    if (m_modo != QLatin1String("D") || !AAplicarNotas->isEnabled())
        return;
    // The editor is locked again before saving. If the saving fails, the text stays in it and
    // AEditarNotas is enabled, so the user can go back to editing and apply once more.
    MNotas->setReadOnly(true);
    CBFuente->setEnabled(false);
    SETamano->setEnabled(false);
    AEditarNotas->setEnabled(true);
    AAplicarNotas->setEnabled(false);
    try {
        m_liq.GuardarNotas(ConexionDatos(), MNotas->toPlainText(), CBFuente->currentFont().family(), SETamano->value());
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
}

// ======================================================= previous balance

TFSaldoAnteriorLiqConsorcio::TFSaldoAnteriorLiqConsorcio(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // Only creates the labels; Inicializar fills them in. The dialog shows data and has nothing to
    // accept.
    setObjectName(QStringLiteral("FSaldoAnteriorLiqConsorcio"));
    Panel3->setText(QStringLiteral("LIQUIDACIÓN ANTERIOR"));
    resize(440, 320);
    auto *g = new QGridLayout(AreaCliente());
    LMes = dato(this, g, 0, 0, QStringLiteral("Mes:"), QStringLiteral("LMes"));
    LAnio = dato(this, g, 1, 0, QStringLiteral("Año:"), QStringLiteral("LAnio"));
    LPeriodo = dato(this, g, 2, 0, QStringLiteral("Periodo:"), QStringLiteral("LPeriodo"));
    LIngresos = dato(this, g, 3, 0, QStringLiteral("Total ingresos:"), QStringLiteral("LIngresos"));
    LEgresos = dato(this, g, 4, 0, QStringLiteral("Total egresos:"), QStringLiteral("LEgresos"));
    LExtras = dato(this, g, 5, 0, QStringLiteral("Total extras:"), QStringLiteral("LExtras"));
    LSaldoAnterior = dato(this, g, 6, 0, QStringLiteral("Saldo anterior:"), QStringLiteral("LSaldoAnterior"));
    LSaldo = dato(this, g, 7, 0, QStringLiteral("Saldo:"), QStringLiteral("LSaldo"));
    g->setRowStretch(8, 1);
    MostrarSoloLectura(true);
}

// Takes the month and year of the settlement being viewed and shows the one before it. For month 1
// of 2025 the labels read December and 2024; for month 5 of 2025, April and 2025.
void TFSaldoAnteriorLiqConsorcio::Inicializar(int idConsorcio, int mes, int anio)
{
    const int mesAnterior = mes == 1 ? 12 : mes - 1;
    LMes->setText(NombreMes(mesAnterior));
    LAnio->setText(QString::number(mes == 1 ? anio - 1 : anio));
    try {
        // Gets the viewed settlement's month and year as received, not the ones put in the labels.
        const SaldoDeLiquidacion s = SaldoMesAnterior(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), idConsorcio,
                                                        mes, anio);
        // With no earlier settlement the period says so, and the amounts below are still filled in
        // from the same result.
        if (!s.encontrada)
            LPeriodo->setText(QStringLiteral("No se registran liquidaciones"));
        else
            LPeriodo->setText(QStringLiteral("Desde ") + FormatearFecha(s.desde) + QStringLiteral(" - Hasta ")
                              + FormatearFecha(s.hasta));
        LIngresos->setText(dos(s.ingresos));
        // The sign is inverted only for display, so expenses read as a deduction. m_saldo takes
        // the balance as it was computed.
        LEgresos->setText(dos(-s.egresos));
        LExtras->setText(dos(s.extras));
        LSaldoAnterior->setText(dos(s.saldoAnterior));
        LSaldo->setText(dos(s.saldo));
        m_saldo = s.saldo;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("calcular el saldo del mes anterior"), e);
    }
}

// ========================================================= new settlement

TFNuevaLiquidacionConsorcio::TFNuevaLiquidacionConsorcio(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // Builds the form and prepares the consortium query without opening it; Inicializar opens it
    // once the window has its connection.
    setObjectName(QStringLiteral("FNuevaLiquidacionConsorcio"));
    Panel3->setText(QStringLiteral("Nueva Liquidación"));
    resize(560, 420);
    // The due days come in the same query as the names, so choosing a consortium needs no further
    // trip to the database.
    qConsorcios.SetSQL(QStringLiteral("SELECT idConsorcio, nombre, direccion, primerVto, aplicaVto2, segundoVto"
                                      " FROM CO_Consorcios WHERE idEmpresa = :idEmpresa ORDER BY nombre"));
    auto fecha = [this](const QString &nombre) {
        auto *d = new TEdicionFecha(this);
        d->setObjectName(nombre);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    auto *g = new QGridLayout(AreaCliente());
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 0);
    DTPFecha = fecha(QStringLiteral("DTPFecha"));
    g->addWidget(DTPFecha, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Consorcio:"), this), 1, 0);
    DBLConsorcios = new TDBTarvoLookupComboBox(this);
    DBLConsorcios->setObjectName(QStringLiteral("DBLConsorcios"));
    DBLConsorcios->SetLista(&qConsorcios, QStringLiteral("idConsorcio"), QStringLiteral("nombre"));
    g->addWidget(DBLConsorcios, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dirección:"), this), 2, 0);
    LDireccion = new QLabel(this);
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    g->addWidget(LDireccion, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Período de gastos a liquidar"), this), 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Desde:"), this), 4, 0);
    DTPDesde = fecha(QStringLiteral("DTPDesde"));
    g->addWidget(DTPDesde, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 4, 2);
    DTPHasta = fecha(QStringLiteral("DTPHasta"));
    g->addWidget(DTPHasta, 4, 3);
    auto *verGastos = new QPushButton(QStringLiteral("ver detalles"), this);
    verGastos->setObjectName(QStringLiteral("BVerGastos"));
    verGastos->setFlat(true);
    g->addWidget(verGastos, 4, 4);
    g->addWidget(new QLabel(QStringLiteral("Liquidación "), this), 5, 0);
    g->addWidget(new QLabel(QStringLiteral("Correspondiente al mes de:"), this), 6, 0);
    CBMes = new QComboBox(this);
    CBMes->setObjectName(QStringLiteral("CBMes"));
    // Each item carries its month number as data, from 1 to 12, while its index goes from 0 to 11.
    // The rest of the code reads the data and not the index.
    for (int m = 1; m <= 12; ++m)
        CBMes->addItem(NombreMes(m), m);
    g->addWidget(CBMes, 6, 1);
    g->addWidget(new QLabel(QStringLiteral("de"), this), 6, 2);
    SEAnio = new QSpinBox(this);
    SEAnio->setObjectName(QStringLiteral("SEAnio"));
    SEAnio->setRange(1900, 9999);
    g->addWidget(SEAnio, 6, 3);
    g->addWidget(new QLabel(QStringLiteral("Vencimientos para pagos"), this), 7, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fecha vto:"), this), 8, 0);
    DTPVto = fecha(QStringLiteral("DTPVto"));
    g->addWidget(DTPVto, 8, 1);
    LVto2 = new QLabel(QStringLiteral("2do vto:"), this);
    g->addWidget(LVto2, 8, 2);
    DTPVto2 = fecha(QStringLiteral("DTPVto2"));
    g->addWidget(DTPVto2, 8, 3);
    g->setRowStretch(9, 1);
    g->setColumnStretch(5, 1);
    AAceptar->setText(QStringLiteral("Generar Liquidación"));
    // A cleared choice arrives as a null key and becomes -1, which the other methods treat as no
    // consortium.
    connect(DBLConsorcios, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this](const QVariant &clave) { ElegirConsorcio(clave.isNull() ? -1 : clave.toInt()); });
    connect(verGastos, &QPushButton::clicked, this, &TFNuevaLiquidacionConsorcio::AVerGastosExecute);
    // The proposed due dates follow the month settled and the settlement's date.
    connect(CBMes, &QComboBox::currentIndexChanged, this, [this] { ProponerVencimientos(); });
    connect(SEAnio, &QSpinBox::valueChanged, this, [this] { ProponerVencimientos(); });
    // The date counts too, because no due date is proposed before it.
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this] { ProponerVencimientos(); });
}

Conexion &TFNuevaLiquidacionConsorcio::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Sets the starting values: the expenses of the whole current month, settled under the next one.
// On 15/12/2024 that gives 01/12/2024 to 31/12/2024 and month January of 2025. A positive
// idConsorcio is also preselected.
void TFNuevaLiquidacionConsorcio::Inicializar(int idConsorcio)
{
    const QDate hoy = Reloj::Hoy();
    DTPFecha->setDate(hoy);
    DTPVto->setDate(hoy);
    DTPVto2->setDate(hoy);
    DTPDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    DTPHasta->setDate(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    // addMonths keeps within the length of the month, so 31 January gives the last day of February
    // and not a day in March.
    const QDate siguiente = hoy.addMonths(1);
    CBMes->setCurrentIndex(siguiente.month() - 1);
    SEAnio->setValue(siguiente.year());
    LVto2->hide();
    DTPVto2->hide();
    try {
        AsignarIdEmpresa(qConsorcios);
        qConsorcios.Abrir(ConexionDatos());
    } catch (const std::exception &e) {
        // The window remains, but with no consortium to choose, and accepting it only asks for
        // one.
        MostrarErrorInesperado(QStringLiteral("leer los consorcios"), e);
        return;
    }
    // A consortium chosen by the caller gets its due dates as if clicked.
    if (idConsorcio > 0)
        ElegirConsorcio(idConsorcio);
}

// The single path for choosing a consortium, from the list or from the caller. It shows the
// address, shows or hides the second due date and proposes dates.
void TFNuevaLiquidacionConsorcio::ElegirConsorcio(int idConsorcio)
{
    m_idConsorcio = idConsorcio;
    // Hidden first and shown again only if it applies, so going from a consortium with two due
    // dates to one with a single date leaves no trace. AAceptarExecute reads this same state to
    // know whether the second date counts.
    LVto2->hide();
    DTPVto2->hide();
    if (idConsorcio <= 0 || !qConsorcios.Localizar(QStringLiteral("idConsorcio"), idConsorcio)) {
        LDireccion->clear();
        return;
    }
    // Needed when the consortium comes from the caller; when it comes from the list, the key is
    // already the chosen one.
    DBLConsorcios->SetKeyValue(idConsorcio);
    LDireccion->setText(LeerTexto(qConsorcios, QStringLiteral("direccion")));
    if (LeerBooleano(qConsorcios, QStringLiteral("aplicaVto2"), false)) {
        LVto2->show();
        DTPVto2->show();
    }
    ProponerVencimientos();
}

// Fills in the due dates for the chosen consortium. It is called by every change of month, year or
// date, also while Inicializar sets them, so it first checks that there is a consortium and an
// open query.
void TFNuevaLiquidacionConsorcio::ProponerVencimientos()
{
    if (m_idConsorcio <= 0 || !qConsorcios.Abierto()
        || !qConsorcios.Localizar(QStringLiteral("idConsorcio"), m_idConsorcio))
        return;
    // The consortium's due days in the month settled, never before the
    // settlement's date; the user may still change them.
    const VencimientosLiquidacion v = VencimientosPropuestos(
        LeerEntero(qConsorcios, QStringLiteral("primerVto"), 10),
        LeerBooleano(qConsorcios, QStringLiteral("aplicaVto2"), false),
        LeerEntero(qConsorcios, QStringLiteral("segundoVto"), 15), CBMes->currentData().toInt(), SEAnio->value(),
        DTPFecha->date());
    // A date that cannot be proposed leaves the one already in the box.
    if (v.primero.isValid())
        DTPVto->setDate(v.primero);
    if (v.segundo.isValid())
        DTPVto2->setDate(v.segundo);
}

// Lets the user check, before generating, which expenses fall within the dates typed in the form.
void TFNuevaLiquidacionConsorcio::AVerGastosExecute()
{
    if (m_idConsorcio <= 0) {
        MensajeInformacion(QStringLiteral("Debe seleccionar un consorcio"));
        return;
    }
    TFEgresosConsorciosABM ventana(this);
    ventana.SetConexion(m_conexion);
    ventana.Inicializar(QStringLiteral("D"), m_idConsorcio, true);
    ventana.SetPeriodo(DTPDesde->date(), DTPHasta->date());
    Modal::Ejecutar(ventana);
}

// Validates the form, runs the generation window and, if the settlement was posted, opens it in
// detail. The result is OK only when there is a posted settlement, whose id is then kept for the
// caller.
void TFNuevaLiquidacionConsorcio::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_idConsorcio <= 0) {
        MensajeInformacion(QStringLiteral("Debe seleccionar un consorcio"));
        return;
    }
    Validacion v;
    // Only an earlier date is an error, so a settlement may fall due on its own date. The second
    // due date follows the same rule against the first.
    if (DTPVto->date() < DTPFecha->date())
        v.Agregar(QStringLiteral("- La fecha de vencimiento no puede ser anterior a la fecha de la liquidación."));
    // isHidden tells whether the box was hidden on purpose by ElegirConsorcio, which is the sign
    // that the consortium has no second due date.
    if (!DTPVto2->isHidden() && DTPVto2->date() < DTPVto->date())
        v.Agregar(QStringLiteral("- La fecha del segundo vencimiento no puede ser anterior a la del primer "
                                 "vencimiento."));
    // The messages are gathered and shown together, so the user sees both date errors at once.
    if (!v.Comprobar())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma generar la liquidación para los datos proporcionados ?\n"
                                           "Este proceso puede demorar varios segundos dependiendo de la cantidad de "
                                           "unidades funcionales del consorcio. "))
        != ServicioMensajes::Si)
        return;
    // Lives outside the block because the generation window is destroyed at its end, before the
    // detail is opened.
    int id = 0;
    {
        TFLiquidacionConsorcioABM ventana(this);
        ventana.SetConexion(m_conexion);
        ventana.InicializarNueva(m_idConsorcio, CBMes->currentData().toInt(), SEAnio->value(), DTPDesde->date(),
                                 DTPHasta->date(), DTPFecha->date(), DTPVto->date(),
                                 !DTPVto2->isHidden() ? DTPVto2->date() : QDate());
        // Leaving the generation window without posting also closes this dialog as rejected. To
        // try other dates the user starts again from the list.
        if (Modal::Ejecutar(ventana) != ResultadoModal::OK) {
            reject();
            return;
        }
        id = ventana.GetIdLiquidacion();
    }
    m_idLiquidacion = id;
    if (id > 0) {
        // A new window in mode "D" that reads the settlement back from the database, so what is
        // shown is what was stored and the outputs of a posted settlement are available.
        TFLiquidacionConsorcioABM detalle(this);
        detalle.SetConexion(m_conexion);
        if (detalle.InicializarGuardada(id, false))
            Modal::Ejecutar(detalle);
    }
    // Accepted even if the detail could not be opened, because the settlement has already been
    // posted.
    accept();
}

// ========================================================= the list

TFLiquidacionesConsorcios::TFLiquidacionesConsorcios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FLiquidacionesConsorcios"));
    setWindowTitle(QStringLiteral("Liquidaciones de consorcios"));
    Panel3->setText(QStringLiteral("Liquidaciones de consorcios"));
    GBFiltroFechas->hide();
    // Each settlement with what it charged its units in all.
    qInforme->SetSQL(QStringLiteral(
        "SELECT L.idLiquidacion, L.idConsorcio, L.fecha, L.fecInicioGastos, L.fecFinGastos,"
        " f_nombreMes(L.mes) AS NombreMes, L.mes, L.anio, C.nombre, C.direccion, COALESCE(T.total, 0) AS total"
        " FROM CO_Liquidaciones L INNER JOIN CO_Consorcios C ON (L.idConsorcio = C.idConsorcio)"
        " LEFT JOIN (SELECT idLiquidacion, SUM(total) AS total FROM CO_DetalleLiquidacion"
        "            WHERE idEmpresa = :idEmpresa GROUP BY idLiquidacion) T ON (T.idLiquidacion = L.idLiquidacion)"
        " WHERE __FILTRO_DE_BUSQUEDA__ AND L.idEmpresa = :idEmpresa AND L.anio = :anio"
        " AND (-1 = :idConsorcio OR :idConsorcio = C.idConsorcio)"
        " ORDER BY L.anio DESC, L.mes DESC, L.fecha DESC"));
    // The field that identifies each row of the list, the same one the actions below read to know
    // which settlement to open or delete.
    SetCampoClave(QStringLiteral("idLiquidacion"));
    // The added first row has the key -1, which makes the condition on the consortium true for all
    // of them in the query above. `orden` keeps that row before the names whatever they are.
    qConsorcios.SetSQL(QStringLiteral("SELECT -1 AS idConsorcio, ' -- TODOS LOS CONSORCIOS --' AS nombre, 0 AS orden"
                                      " UNION ALL SELECT idConsorcio, nombre, 1 AS orden FROM CO_Consorcios"
                                      " WHERE idEmpresa = :idEmpresa ORDER BY orden, nombre"));
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Consorcio:"), this));
    DBLConsorcios = new TDBTarvoLookupComboBox(this);
    DBLConsorcios->setObjectName(QStringLiteral("DBLConsorcios"));
    DBLConsorcios->SetLista(&qConsorcios, QStringLiteral("idConsorcio"), QStringLiteral("nombre"));
    DBLConsorcios->setMinimumWidth(260);
    filtros->addWidget(DBLConsorcios);
    filtros->addWidget(new QLabel(QStringLiteral("Año:"), this));
    SEAnio = new QSpinBox(this);
    SEAnio->setObjectName(QStringLiteral("SEAnio"));
    const int anio = Reloj::Hoy().year();
    // Twenty years back and five ahead of the current one. A year outside these limits is pulled
    // to the nearest one when it is set.
    SEAnio->setRange(anio - 20, anio + 5);
    SEAnio->setValue(anio);
    filtros->addWidget(SEAnio);
    // The first opening (before the window is shown) already has every value.
    qInforme->SetParametro(QStringLiteral("anio"), anio);
    qInforme->SetParametro(QStringLiteral("idConsorcio"), -1);
    filtros->addStretch(1);
    // The consortium module's help page, by its topic code like the
    // consortia list's link.
    AAyudaModulo = new QAction(QStringLiteral("¿Cómo funciona el módulo de administración de consorcios?"), this);
    AAyudaModulo->setObjectName(QStringLiteral("AAyudaModulo"));
    addAction(AAyudaModulo);
    auto *ayuda = new QToolButton(this);
    ayuda->setObjectName(QStringLiteral("BAyudaModulo"));
    ayuda->setDefaultAction(AAyudaModulo);
    ayuda->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ayuda->setAutoRaise(true);
    ayuda->setCursor(Qt::PointingHandCursor);
    ayuda->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    filtros->addWidget(ayuda);
    connect(AAyudaModulo, &QAction::triggered, this,
            [this] { Ejecutar([this] { AbrirAyudaConsorcios(*this); }); });
    // The filter row goes above everything else in the client area, which needs a box layout for
    // it; with another kind of layout the row would not be placed.
    if (auto *capa = qobject_cast<QBoxLayout *>(AreaCliente()->layout()))
        capa->insertLayout(0, filtros);
    AImprimir->setVisible(false);
    AGuardarPDF->setVisible(false);
    AVerDetalles = new QAction(QStringLiteral("Ver detalles de la liquidación"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    ANuevaLiquidacion = new QAction(QStringLiteral("Nueva Liquidación"), this);
    ANuevaLiquidacion->setObjectName(QStringLiteral("ANuevaLiquidacion"));
    AEliminarLiquidacion = new QAction(QStringLiteral("Eliminar Liquidación"), this);
    AEliminarLiquidacion->setObjectName(QStringLiteral("AEliminarLiquidacion"));
    AVerPagos = new QAction(QStringLiteral("Ver pagos de la liquidación"), this);
    AVerPagos->setObjectName(QStringLiteral("AVerPagos"));
    for (QAction *a : {AVerDetalles, ANuevaLiquidacion, AEliminarLiquidacion, AVerPagos}) {
        addAction(a);
        PMGrilla->addAction(a);
        // Each action goes before the one that is first at that moment, so the toolbar shows these
        // four in reverse, with AVerPagos first. The context menu keeps the order of the list.
        TBBotones->insertAction(TBBotones->actions().value(0), a);
    }
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(ANuevaLiquidacion, &QAction::triggered, this, [this] { Ejecutar([this] { ANuevaLiquidacionExecute(); }); });
    connect(AEliminarLiquidacion, &QAction::triggered, this, [this] { Ejecutar([this] { AEliminarLiquidacionExecute(); }); });
    connect(AVerPagos, &QAction::triggered, this, [this] { Ejecutar([this] { AVerPagosExecute(); }); });
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(DBLConsorcios, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this] { Ejecutar([this] { AProcesarExecute(); }); });
    // Every change of year runs the query again, so code that sets the year by itself blocks this
    // signal first.
    connect(SEAnio, &QSpinBox::valueChanged, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
}

void TFLiquidacionesConsorcios::AConfigurarInformeExecute()
{
    // Written with the alias C that the consortia table has in the list's query; renaming the
    // alias there means changing it here as well.
    CamposBusqueda = {QStringLiteral("C.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Consorcio")};
    SetCampoBusqueda(QStringLiteral("C.Nombre"));
    SetNombreListado(QStringLiteral("Listado de Consorcios"));
    DBSGInforme->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 90, FormatoColumna::Fecha},
        {QStringLiteral("NombreMes"), QStringLiteral("Mes"), true, 90},
        {QStringLiteral("anio"), QStringLiteral("Año"), true, 60},
        {QStringLiteral("nombre"), QStringLiteral("Nombre Consorcio"), true, 260},
        {QStringLiteral("direccion"), QStringLiteral("Dirección Consorcio"), true, 240},
        {QStringLiteral("fecInicioGastos"), QStringLiteral("Fec. Inicio Gastos"), true, 110, FormatoColumna::Fecha},
        {QStringLiteral("fecFinGastos"), QStringLiteral("Fec. Fin Gastos"), true, 110, FormatoColumna::Fecha},
        {QStringLiteral("total"), QStringLiteral("Total"), true, 110, FormatoColumna::Importe},
    });
}

// Runs the list's query with the current filters. The first time it also opens the consortium list
// and chooses the starting year, which is why those steps depend on qConsorcios being closed.
void TFLiquidacionesConsorcios::AProcesarExecute()
{
    if (!qConsorcios.Abierto()) {
        AsignarIdEmpresa(qConsorcios);
        qConsorcios.Abrir(ConexionDatos());
        DBLConsorcios->SetKeyValue(-1);
        // A month settled in advance (January in December) opens its year.
        const int ultimo = LeerEntero(ConexionDatos().Escalar(QStringLiteral("SELECT MAX(anio) FROM CO_Liquidaciones"
                                                                             " WHERE idEmpresa = :idEmpresa"),
                                                              {{QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}}),
                                      0);
        // Setting the year would call this same method again through valueChanged. The blocker
        // lasts until the end of this block, so the query runs once, further down.
        const QSignalBlocker bloqueo(SEAnio);
        // The latest year settled, kept between this year and the next. In 2024, a latest year of
        // 2025 gives 2025, while 2022, or 0 when there are no settlements, gives 2024.
        SEAnio->setValue(std::clamp(ultimo, Reloj::Hoy().year(), Reloj::Hoy().year() + 1));
    }
    const QVariant consorcio = DBLConsorcios->KeyValue();
    qInforme->SetParametro(QStringLiteral("anio"), SEAnio->value());
    // Without a chosen consortium the list is not emptied: -1 brings all of them.
    qInforme->SetParametro(QStringLiteral("idConsorcio"), consorcio.isNull() ? -1 : consorcio.toInt());
    AsignarIdEmpresa(*qInforme);
    AbrirQInforme();
}

// Runs after each opening of the query and adapts the actions to its result. A new settlement
// depends only on the user's right, so it can also be started from an empty list.
void TFLiquidacionesConsorcios::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    const bool hay = HayFilas();
    AVerDetalles->setEnabled(hay);
    AVerPagos->setEnabled(hay);
    ANuevaLiquidacion->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Consorcios));
    AEliminarLiquidacion->setEnabled(hay && Derechos::PuedeEliminar(ModulosSistema.Consorcios));
    MostrarTotal(QStringLiteral("total"));
}

// Brings the list to a given settlement after it has been created. The query covers a single year,
// so the year is moved first; otherwise a settlement of next January would not be among the rows.
void TFLiquidacionesConsorcios::MostrarLiquidacion(int idLiquidacion)
{
    const QVariant anio = ConexionDatos().Escalar(QStringLiteral("SELECT anio FROM CO_Liquidaciones"
                                                                 " WHERE idLiquidacion = :id AND idEmpresa = :idEmpresa"),
                                                  {{QStringLiteral("id"), idLiquidacion},
                                                   {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}});
    // Null when the settlement does not exist for this company; the year then stays as it was.
    if (!anio.isNull()) {
        // Blocked so that the change of year does not run the query by itself, just before the
        // call below does.
        const QSignalBlocker bloqueo(SEAnio);
        SEAnio->setValue(anio.toInt());
    }
    AProcesarExecute();
    // Done after the query, since opening it again loses the previous position.
    qInforme->Localizar(QStringLiteral("idLiquidacion"), idLiquidacion);
}

void TFLiquidacionesConsorcios::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    TFLiquidacionConsorcioABM ventana(this);
    ventana.SetConexion(&ConexionDatos());
    // The second argument asks for the expenses in order, unlike the detail opened straight after
    // generating. If the reading fails the window is not run.
    if (ventana.InicializarGuardada(qInforme->Valor(QStringLiteral("idLiquidacion")).toInt(), true))
        Modal::Ejecutar(ventana);
}

// Deletes the current settlement after the checks and a question. Only the last one generated may
// go, and the engine can still refuse, in which case its reasons are listed.
void TFLiquidacionesConsorcios::AEliminarLiquidacionExecute()
{
    if (!AEliminarLiquidacion->isEnabled())
        return;
    Validacion v;
    if (!HayFilas())
        v.Agregar(QStringLiteral("- No hay liquidaciones para eliminar"));
    // 0 when there are no rows, so the check that it is the last one is skipped and only the first
    // message appears.
    const int id = HayFilas() ? qInforme->Valor(QStringLiteral("idLiquidacion")).toInt() : 0;
    if (id > 0 && !EsUltimaLiquidacion(ConexionDatos(), ContextoDeTrabajo::Actual(), id))
        v.Agregar(QStringLiteral("- No se puede eliminar una liquidación si esta no es la última generada."));
    if (!v.Comprobar())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la liquidación ?")) != ServicioMensajes::Si)
        return;
    try {
        EliminarLiquidacionConsorcio(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorBaseDatos &e) {
        // A failure of the database is told in a single warning with its full text, while the
        // refusals handled below go to a report with one reason per line.
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
        return;
    } catch (const ErrorVardelia &e) {
        // Refusals: the payments to delete first, or a closed cash.
        QStringList lineas{e.Mensaje()};
        // Splitting an empty detail would give one empty string and leave a blank line in the
        // report.
        if (!e.Detalle().isEmpty())
            lineas << e.Detalle().split(QLatin1Char('\n'));
        MostrarReporte(lineas);
        return;
    }
    // The list is read again before the message, so the settlement is already gone from it when
    // the user reads the confirmation.
    AProcesarExecute();
    MensajeInformacion(QStringLiteral("Se eliminó correctamente la liquidación."));
}

// Opens the payments of the current row. The caption joins the month name and the year, as in
// "Marzo - 2024", and both come from the row, so the dialog needs no query of its own for them.
void TFLiquidacionesConsorcios::AVerPagosExecute()
{
    if (!HayFilas())
        return;
    TFPagosDeLiquidacionCO pagos(this);
    pagos.SetConexion(&ConexionDatos());
    if (pagos.Inicializar(qInforme->Valor(QStringLiteral("idLiquidacion")).toInt(),
                          qInforme->Valor(QStringLiteral("nombre")).toString(),
                          qInforme->Valor(QStringLiteral("NombreMes")).toString() + QStringLiteral(" - ")
                              + qInforme->Valor(QStringLiteral("anio")).toString()))
        Modal::Ejecutar(pagos);
}

// Starts a settlement with no consortium preselected. Only when it ends in OK is the list
// refreshed and placed on the new one; after a cancellation the list stays as it was.
void TFLiquidacionesConsorcios::ANuevaLiquidacionExecute()
{
    if (!ANuevaLiquidacion->isEnabled())
        return;
    TFNuevaLiquidacionConsorcio dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    dialogo.Inicializar(-1);
    if (Modal::Ejecutar(dialogo) == ResultadoModal::OK)
        MostrarLiquidacion(dialogo.IdLiquidacion());
}
