/*
 * Lets the user pick a run of payment numbers and the month of the first one, has a
 * TGeneradorPagosPrevios build the payments, shows them in a grid and stores them on confirmation.
 * The calls go in order: SetConexion, Inicializar, AGenerarExecute, AAceptarExecute, because
 * Inicializar hands the connection to the generator it creates. The generator owns the dataset
 * that the grid displays and the save uses. mostrarGrilla derives the visible page and the confirm
 * button from the generator's state, so neither needs a flag of its own.
 */
#include "collections/windows/GeneradorDePagos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/engine/PagosPrevios.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

TFGeneradorDePagos::TFGeneradorDePagos(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGeneradorDePagos"));
    setWindowTitle(QStringLiteral("Generador de pagos previos de Inquilino"));
    Panel3->setText(QStringLiteral("Generador de pagos previos de Inquilino"));
    resize(900, 560);
    AAceptar->setText(QStringLiteral("Confirmar Pagos"));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(10, 8, 10, 8);
    auto *datos = new QGridLayout;
    // The label pointer is taken by reference, so the call itself fills the member (LInmueble and
    // the others) that Inicializar later writes to.
    const auto etiqueta = [&](int f, const char *titulo, QLabel *&l, const char *nombre) {
        datos->addWidget(new QLabel(QString::fromUtf8(titulo), AreaCliente()), f, 0);
        l = EtiquetaNegrita(AreaCliente(), QString::fromLatin1(nombre));
        datos->addWidget(l, f, 1);
    };
    etiqueta(0, "Inmueble:", LInmueble, "LInmueble");
    etiqueta(1, "Inquilino:", LInquilino, "LInquilino");
    etiqueta(2, "Propietario:", LPropietario, "LPropietario");
    datos->setColumnStretch(1, 1);
    raiz->addLayout(datos);

    AGenerar = new QAction(QStringLiteral("Generar pagos previos"), this);
    AGenerar->setObjectName(QStringLiteral("AGenerar"));
    // The instruction quotes the action's own text, so AGenerar has to exist by now and a change
    // of its caption reaches this sentence too.
    auto *instruccion = new QLabel(QStringLiteral("Indique el rango de meses que el inquilino ya pagó y presione \"")
                                       + AGenerar->text() + QStringLiteral("\""),
                                   AreaCliente());
    instruccion->setWordWrap(true);
    raiz->addWidget(instruccion);

    auto *rango = new QHBoxLayout;
    auto *gDesde = new QGroupBox(QStringLiteral("Desde:"), AreaCliente());
    auto *ld = new QGridLayout(gDesde);
    ld->addWidget(new QLabel(QStringLiteral("Mes de pago:"), gDesde), 0, 0);
    SEDesde = new QSpinBox(gDesde);
    SEDesde->setObjectName(QStringLiteral("SEDesde"));
    // Payment numbers start at 1. Setting the range also lifts the spin box from Qt's initial 0 to
    // 1, before any signal is connected.
    SEDesde->setRange(1, 100);
    ld->addWidget(SEDesde, 0, 1);
    ld->addWidget(new QLabel(QStringLiteral("Correspondiente al mes de:"), gDesde), 1, 0);
    CBMesDesde = ComboMeses(gDesde, QStringLiteral("CBMesDesde"));
    ld->addWidget(CBMesDesde, 1, 1);
    ld->addWidget(new QLabel(QStringLiteral("de"), gDesde), 1, 2);
    SEAnioDesde = EdicionAnio(gDesde, QStringLiteral("SEAnioDesde"));
    ld->addWidget(SEAnioDesde, 1, 3);
    rango->addWidget(gDesde);
    auto *gHasta = new QGroupBox(QStringLiteral("Hasta:"), AreaCliente());
    auto *lh = new QGridLayout(gHasta);
    lh->addWidget(new QLabel(QStringLiteral("Mes de pago:"), gHasta), 0, 0);
    SEHasta = new QSpinBox(gHasta);
    SEHasta->setObjectName(QStringLiteral("SEHasta"));
    SEHasta->setRange(1, 100);
    lh->addWidget(SEHasta, 0, 1);
    lh->addWidget(new QLabel(QStringLiteral("Correspondiente al mes de:"), gHasta), 1, 0);
    LMesHasta = EtiquetaNegrita(gHasta, QStringLiteral("LMesHasta"));
    LMesHasta->setMinimumWidth(140); // the longest month and year fit without moving the button
    lh->addWidget(LMesHasta, 1, 1);
    rango->addWidget(gHasta);
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBGenerar"));
    barra->addAction(AGenerar);
    barra->setMinimumWidth(barra->sizeHint().width());
    rango->addWidget(barra);
    rango->addStretch(1);
    raiz->addLayout(rango);

    auto *grupo = new QGroupBox(QStringLiteral("Pagos de inquilinos generados"), AreaCliente());
    auto *lg = new QVBoxLayout(grupo);
    PGrilla = new QStackedWidget(grupo);
    // Page 0 is an empty label that stands in while there is nothing to show. mostrarGrilla
    // fetches it by that index, so it must stay the first page added.
    PGrilla->addWidget(new QLabel(PGrilla));
    DBGPagos = new TDBSortGrid(PGrilla);
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    PGrilla->addWidget(DBGPagos);
    lg->addWidget(PGrilla, 1);
    raiz->addWidget(grupo, 1);

    CBGenerarLiquidaciones = new QCheckBox(
        QStringLiteral("Generar la correspondiente liquidación al propietario para cada pago del inquilino."),
        AreaCliente());
    CBGenerarLiquidaciones->setObjectName(QStringLiteral("CBGenerarLiquidaciones"));
    CBGenerarLiquidaciones->setChecked(true);
    raiz->addWidget(CBGenerarLiquidaciones);

    connect(AGenerar, &QAction::triggered, this, &TFGeneradorDePagos::AGenerarExecute);
    // The four inputs feed the same calculation, so the closing month follows whichever of them
    // changes. They are connected after the widgets are built, since actualizarHasta reads all
    // four and writes LMesHasta.
    connect(SEDesde, qOverload<int>(&QSpinBox::valueChanged), this, [this] { actualizarHasta(); });
    connect(SEHasta, qOverload<int>(&QSpinBox::valueChanged), this, [this] { actualizarHasta(); });
    connect(CBMesDesde, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { actualizarHasta(); });
    connect(SEAnioDesde, qOverload<int>(&QSpinBox::valueChanged), this, [this] { actualizarHasta(); });
    // There is no generator yet, so this shows the empty page and leaves the confirm button
    // disabled.
    mostrarGrilla();
}

// Defined here and not in the header because unique_ptr needs the complete TGeneradorPagosPrevios
// to delete it, and the header only declares that class.
TFGeneradorDePagos::~TFGeneradorDePagos() = default;

void TFGeneradorDePagos::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    // The connection is passed on at this point; a SetConexion call made later would not reach
    // this generator.
    m_generador = std::make_unique<TGeneradorPagosPrevios>(ContextoDeTrabajo::Actual(), *alquiler, m_conexion);
    // The grid works on the generator's own dataset, not on a copy, and the column names below
    // must match its fields.
    DBGPagos->SetDataset(&m_generador->CDSPagosGenerados);
    DBGPagos->Modelo()->DefinirColumnas({Columna("Fecha", "Fecha Pago", FormatoColumna::Fecha, 85),
                                         Columna("nroPago", "Nro Pago", FormatoColumna::Entero, 60),
                                         Columna("nombreMes", "Mes del Pago", FormatoColumna::Texto, 100),
                                         Columna("Aniopagado", "Año", FormatoColumna::Texto, 50),
                                         Columna("montoAjuste", "Ajuste", FormatoColumna::Importe, 90),
                                         Columna("totalGF", "Gastos Fijos", FormatoColumna::Importe, 90),
                                         Columna("totalGastosContrato", "Gastos Contrato", FormatoColumna::Importe, 100),
                                         Columna("total", "Total", FormatoColumna::Importe, 100),
                                         Columna("moneda", "Moneda", FormatoColumna::Texto, 70)});
    LInmueble->setText(alquiler->GetDescripcionInmueble());
    LInquilino->setText(alquiler->Inquilino.Nombre);
    LPropietario->setText(alquiler->GetNombrePropietario());
    // Payment 1 pays the month the contract starts, as the payment entry
    // proposes it.
    const QDate inicio = alquiler->fecha.isValid() ? alquiler->fecha : alquiler->fechaPrimerVto;
    // Both ends on 1 make a range of a single payment, so the closing month starts out equal to
    // the opening one.
    SEDesde->setValue(1);
    SEHasta->setValue(1);
    // The start is the contract date or, if that is not valid, the first due date. With neither
    // valid, the month and year keep the values they had.
    if (inicio.isValid()) {
        // The combo counts from 0 and QDate from 1: a contract that starts in July (7) selects
        // index 6.
        CBMesDesde->setCurrentIndex(inicio.month() - 1);
        SEAnioDesde->setValue(inicio.year());
    }
    // A spin box emits valueChanged only when its value really changes, so setting the same values
    // again would not refresh the text. The explicit call covers that case.
    actualizarHasta();
    mostrarGrilla();
}

void TFGeneradorDePagos::actualizarHasta()
{
    // The closing month is the opening one plus the distance between the payment numbers. Payments
    // 3 to 8 with the first in October 2020 give 5 months more: March 2021. Day 1 exists in every
    // month, so addMonths never has to shorten the day.
    const QDate hasta = QDate(SEAnioDesde->value(), CBMesDesde->currentIndex() + 1, 1)
                            .addMonths(SEHasta->value() - SEDesde->value());
    // The text is left empty when the range runs backwards, or when no month is selected: index -1
    // gives month 0, which is not a valid date.
    LMesHasta->setText(hasta.isValid() && SEHasta->value() >= SEDesde->value()
                           ? NombreMes(hasta.month()) + QStringLiteral(" de ") + QString::number(hasta.year())
                           : QString());
}

void TFGeneradorDePagos::mostrarGrilla()
{
    // The pointer is tested first because the constructor calls this method before Inicializar has
    // created the generator.
    const bool hay = m_generador && m_generador->HayPagosGenerados();
    PGrilla->setCurrentWidget(hay ? static_cast<QWidget *>(DBGPagos) : PGrilla->widget(0));
    DBGPagos->setVisible(hay);
    AAceptar->setEnabled(hay);
}

bool TFGeneradorDePagos::GenerarLiquidaciones() const
{
    return CBGenerarLiquidaciones->isChecked();
}

void TFGeneradorDePagos::AGenerarExecute()
{
    // Inicializar sets the contract and the generator together, so this one test also protects the
    // uses of m_generador below.
    if (!m_alquiler)
        return;
    // When the range is rejected, the method leaves before generating, and the grid is not
    // refreshed.
    const QStringList errores = m_generador->Validar(SEDesde->value(), SEHasta->value());
    if (!errores.isEmpty()) {
        MostrarValidacion(errores);
        return;
    }
    try {
        // The generator receives the month as 1 to 12, hence the 1 added to the combo's index.
        // Only the opening month is sent; the label with the closing one is just for the user.
        m_generador->GenerarPagos(SEDesde->value(), SEHasta->value(), SEAnioDesde->value(),
                                  CBMesDesde->currentIndex() + 1);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("generar los pagos previos"), e);
    }
    // Reached after a failure as well, so the page and the confirm button match what the generator
    // holds at that moment.
    mostrarGrilla();
}

void TFGeneradorDePagos::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The button is disabled without payments, but this is a public slot and can be called by
    // other means, even before Inicializar.
    if (!m_generador || !m_generador->HayPagosGenerados()) {
        MensajeInformacion(QStringLiteral("Debe generar los pagos previos antes de confirmarlos."));
        return;
    }
    // What is stored: every month as generated and shown.
    // The generator saves its own months.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("los pagos previos no se registraron"),
             .yaRegistrado = QStringLiteral("Los pagos previos ya habían quedado registrados")},
            [&](const Dataset &, GrabacionUnica &g) {
                // The right to add is demanded before the generator writes. The result kept in
                // m_grabados is what PagosGrabados() gives the caller after OK.
                Derechos::ExigirAlta(ModulosSistema.Alquileres);
                m_grabados = m_generador->GrabarPagosGenerados(g);
            },
            m_generador->CDSPagosGenerados))
        return;
    accept();
}
