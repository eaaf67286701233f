/*
 * Builds the agency's settings window on top of TFParametros, adding pages for rentals, sales and
 * consortia, administration and security, plus more controls on the system page. The constructor
 * makes the data module and a second field link, each page method creates its controls and links
 * them to dataset columns, and only then are the values loaded and the visible tabs chosen. When
 * m_abierto is false the controls are still created but stay unlinked, and the actions that need
 * data return early. Logo uploads run in a worker thread, m_hilo, which done() and the destructor
 * cancel and wait for.
 */
#include "shell/windows/ParametrosProyecto.h"
#include "shell/engine/ArchivosEmpresa.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "consortia/engine/CodigoBarrasConsorcio.h"
#include "shell/domain/AjustesEmpresa.h"
#include "shell/domain/DMParametrosProyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "shell/domain/CuentasCorreo.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QFileInfo>
#include <QProgressBar>
#include <QThread>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Makes a spin box owned by padre. QSpinBox clamps what it is given: with a range of 1 to 100,
// setValue(0) leaves 1. The range must therefore cover every value the linked column may hold, or
// the control shows a number different from the stored one.
QSpinBox *spinEntero(QWidget *padre, int minimo, int maximo)
{
    auto *s = new QSpinBox(padre);
    s->setRange(minimo, maximo);
    return s;
}

// Makes a flat button that looks like a link. It has no action of its own: each caller connects
// clicked and places it in a layout.
QPushButton *botonLink(QWidget *padre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Placeholder shared by the SMTP and FTP password boxes. It announces a stored password without
// putting any text in the box, so the box still reads as empty.
const QString MarcaClaveGuardada = QStringLiteral("(contraseña guardada: déjelo vacío para conservarla)");
}

// The base class receives the project's own data module here, which is what makes the cast in
// DatosProyecto() valid. The order of the body matters: the link must exist before the page
// methods use it, and all tabs must exist before mostrarPaginas() looks them up.
TFParametrosProyecto::TFParametrosProyecto(QWidget *parent)
    : TFParametros(parent, std::make_unique<TFDMParametrosProyecto>())
{
    setObjectName("FParametrosProyecto");
    // Second link, over the project parameters. It sits beside m_enlaceEmpresa, which serves the
    // columns of the agency's own record, and each control must be linked through the one whose
    // dataset holds its column.
    m_enlaceProyecto = new EnlaceCampos(&DatosProyecto()->qParametrosProyecto, this);
    m_enlaces << m_enlaceProyecto;
    AjustarPaginaEmpresa(true);
    crearPaginasAlquileres();
    crearPaginasVentas();
    crearPaginaSistemaProyecto();
    crearPaginaAdministracion();
    crearPaginaSeguridad();
    // The extra logo controls go into whatever box layout already holds BCargarLogo. If that
    // layout is of another kind, none of them is created and the rest of the window works without
    // them.
    if (auto *logo = qobject_cast<QBoxLayout *>(BCargarLogo->parentWidget()->layout())) {
        BSincronizarLogo = new QPushButton("Sincronizar Logo con otras PCs", BCargarLogo->parentWidget());
        BSincronizarLogo->setToolTip("Si necesita que el logo se vea desde varias PCs sincronice desde aquí");
        PBSincronizar = new QProgressBar(BCargarLogo->parentWidget());
        PBSincronizar->setRange(0, 100);
        PBSincronizar->hide();
        logo->addWidget(BSincronizarLogo);
        logo->addWidget(PBSincronizar);
        BSincronizarLogo->setEnabled(m_abierto);
        auto *bEjemplo = botonLink(BCargarLogo->parentWidget(), " ver ejemplo ");
        logo->addWidget(bEjemplo);
        connect(bEjemplo, &QPushButton::clicked, this, [this] { VerEjemploLogo(); });
        connect(BSincronizarLogo, &QPushButton::clicked, this, [this] { SincronizarLogo(); });
    }
    // Loaded once, after every page has linked its controls; a control linked later than this
    // would not be filled by this call.
    if (m_abierto)
        m_enlaceProyecto->Cargar();
    PCAlquileres->setCurrentIndex(0);
    mostrarPaginas();
}

// Covers a window destroyed without passing through done(). Destroying a running QThread aborts
// the program, and the finished handler uses this window. If done() already waited, m_hilo is null
// and the call returns at once.
TFParametrosProyecto::~TFParametrosProyecto()
{
    EsperarSincronizacion(true);
}

// Gives the inherited m_datos its real type. The static_cast has no run-time check, so it holds
// only while the constructor passes a TFDMParametrosProyecto to the base class.
TFDMParametrosProyecto *TFParametrosProyecto::DatosProyecto() const
{
    return static_cast<TFDMParametrosProyecto *>(m_datos.get());
}

// Builds the rentals page with its inner tabs for printing, calculations and options. The local
// lambdas create a group and link its fields in the same step, while the fields of the later tabs
// are linked together at the end, after the m_abierto test.
void TFParametrosProyecto::crearPaginasAlquileres()
{
    TSAlquileres = new QWidget(PCPaginas);
    auto *v = new QVBoxLayout(TSAlquileres);
    PCAlquileres = new QTabWidget(TSAlquileres);
    v->addWidget(PCAlquileres);
    TFDMParametrosProyecto *d = DatosProyecto();

    // Impresiones
    auto *impresiones = new QWidget(PCAlquileres);
    auto *vi = new QVBoxLayout(impresiones);
    // Builds one printing group: copies, top margin and left margin. The caller passes the three
    // column names, so tenant receipts and owner settlements share the same controls and limits
    // while keeping separate values.
    auto grupoImpresion = [&](const QString &titulo, const char *copias, const char *arriba,
                              const char *izquierda) {
        auto *g = new QGroupBox(titulo, impresiones);
        auto *f = new QFormLayout(g);
        auto *c = spinEntero(g, 0, 99);
        auto *a = spinEntero(g, 0, 999);
        auto *i = spinEntero(g, 0, 999);
        f->addRow("Cantidad de Copias:", c);
        f->addRow("", new QLabel("Además del original.", g));
        f->addRow("Margen superior:", a);
        f->addRow("Margen izquierdo:", i);
        f->addRow("", new QLabel("milímetros.", g));
        vi->addWidget(g);
        if (m_abierto) {
            m_enlaceProyecto->Enlazar(c, copias, EnlaceCampos::Tipo::Entero);
            m_enlaceProyecto->Enlazar(a, arriba, EnlaceCampos::Tipo::Entero);
            m_enlaceProyecto->Enlazar(i, izquierda, EnlaceCampos::Tipo::Entero);
        }
    };
    // Builds a numbering group of branch and last number issued. Both boxes accept -1 as well as
    // zero and positive numbers, so raising the minimum to 0 would change how a stored -1 is
    // shown.
    auto grupoNumeracion = [&](const QString &titulo, const QString &etiquetaNumero, const char *sucursal,
                               const char *numero) {
        auto *g = new QGroupBox(titulo, impresiones);
        auto *f = new QFormLayout(g);
        auto *s = spinEntero(g, -1, 99999);
        auto *n = spinEntero(g, -1, 999999999);
        f->addRow("Número de Sucursal:", s);
        f->addRow(etiquetaNumero, n);
        vi->addWidget(g);
        if (m_abierto) {
            m_enlaceProyecto->Enlazar(s, sucursal, EnlaceCampos::Tipo::Entero);
            m_enlaceProyecto->Enlazar(n, numero, EnlaceCampos::Tipo::Entero);
        }
    };
    // Builds a group with one layout chooser and returns the combo. Callers reach the group
    // through its parentWidget() to add example links beside it, so the combo must stay a direct
    // child of the group box.
    auto grupoFormato = [&](const QString &titulo, Dataset *lista, const char *campo) {
        auto *g = new QGroupBox(titulo, impresiones);
        auto *h = new QHBoxLayout(g);
        auto *lc = new TDBTarvoLookupComboBox(g);
        h->addWidget(lc);
        vi->addWidget(g);
        if (m_abierto) {
            // The list is set before the column is linked, so the combo already knows its
            // idFormato keys when a value is loaded into it.
            lc->SetLista(lista, "idFormato", "descripcion");
            m_enlaceProyecto->Enlazar(lc, campo, EnlaceCampos::Tipo::Clave);
        }
        return lc;
    };
    grupoImpresion("Impresión pago del inquilino", "CantCopiasReciboInq", "MargenTopImpInq", "MargenLeftImpInq");
    grupoNumeracion("Ultimo número de Recibo X generado", "Número de Recibo:", "NumSucursalInq", "NumReciboInq");
    grupoImpresion("Impresión liquidación al propietario", "CantCopiasReciboProp", "MargenTopImpProp",
                   "MargenLeftImpProp");
    grupoNumeracion("Ultimo número de Liquidación X generado", "Nro de Liquidación:", "NumSucursalProp",
                    "NumReciboProp");
    auto *lcInq =
        grupoFormato("Formato de impresión del pago del inquilino", &d->qFormatosImpPagosInq, "idFormatoImpPagoInq");
    // The button is added to the horizontal layout that grupoFormato made, so it appears to the
    // right of the combo and inside the same frame.
    auto *bInq = botonLink(lcInq->parentWidget(), " ver ejemplo ");
    lcInq->parentWidget()->layout()->addWidget(bInq);
    connect(bInq, &QPushButton::clicked, this, [this] { VerEjemploFormatoInquilino(); });
    auto *lcProp = grupoFormato("Formato de impresión de liquidación al propietario", &d->qFormatosImpPagosProp,
                                "idFormatoImpPagoProp");
    auto *bProp = botonLink(lcProp->parentWidget(), " ver ejemplo ");
    auto *bDetalles = botonLink(lcProp->parentWidget(), "más detalles");
    lcProp->parentWidget()->layout()->addWidget(bProp);
    lcProp->parentWidget()->layout()->addWidget(bDetalles);
    connect(bProp, &QPushButton::clicked, this, [this] { VerEjemploFormatoPropietario(); });
    connect(bDetalles, &QPushButton::clicked, this, [this] { VerDetallesRecibos(); });
    vi->addStretch();
    PCAlquileres->addTab(impresiones, "Impresiones");

    // Cálculos
    auto *calculos = new QWidget(PCAlquileres);
    auto *vc = new QVBoxLayout(calculos);
    auto *gMora = new QGroupBox("Mora Diaria en Alquileres", calculos);
    auto *fm = new QFormLayout(gMora);
    auto *eMora = new TTarvoFloatEdit(gMora);
    fm->addRow("Porcentaje general diario por mora :", eMora);
    vc->addWidget(gMora);

    auto *gImportes = new QGroupBox("Importes y Porcentajes por defecto", calculos);
    auto *fi = new QFormLayout(gImportes);
    auto *eTope = new TTarvoFloatEdit(gImportes);
    // Kept as a member, like EPorcFacturable, while the other boxes of this tab are locals that
    // are needed only until they are linked.
    EPorcComision = new TTarvoFloatEdit(gImportes);
    EPorcFacturable = new TTarvoFloatEdit(gImportes);
    fi->addRow("Importe tope máximo a facturar :", eTope);
    auto *filaNota = new QHBoxLayout;
    filaNota->addWidget(new QLabel("Funcionalidad especial para contratos comerciales.", gImportes));
    auto *bMasInfo = botonLink(gImportes, " más info ");
    filaNota->addWidget(bMasInfo);
    filaNota->addStretch();
    fi->addRow("", filaNota);
    connect(bMasInfo, &QPushButton::clicked, this, [this] { VerVideoContratosComerciales(); });
    fi->addRow("Porcentaje de comisión alquiler :", EPorcComision);
    fi->addRow("", new QLabel("Se tiene en cuenta en pantalla y en el resumen de caja.", gImportes));
    // Label, box and note share one container so that the whole row can be hidden in a single step
    // at the end of this method.
    PComisionFacturable = new QWidget(gImportes);
    auto *fcf = new QFormLayout(PComisionFacturable);
    fcf->setContentsMargins(0, 0, 0, 0);
    fcf->addRow("Porcentaje de comisión a facturar:", EPorcFacturable);
    fcf->addRow("", new QLabel("Se tiene en cuenta al imprimir los recibos de liquidación.", PComisionFacturable));
    fi->addRow(PComisionFacturable);
    vc->addWidget(gImportes);

    auto *gIva = new QGroupBox("Cálculo de IVA", calculos);
    auto *fv = new QFormLayout(gIva);
    auto *ePorcIva = new TTarvoFloatEdit(gIva);
    auto *cFacturaIva = new QCheckBox("Incluir IVA en los honorarios de administración a propietarios", gIva);
    fv->addRow("Porcentaje general de IVA :", ePorcIva);
    fv->addRow(cFacturaIva);
    vc->addWidget(gIva);
    vc->addStretch();
    PCAlquileres->addTab(calculos, "Cálculos");

    // Opciones
    auto *opciones = new QWidget(PCAlquileres);
    auto *vo = new QVBoxLayout(opciones);
    auto *gContratos = new QGroupBox("Carga de contratos de locación", opciones);
    auto *vcn = new QVBoxLayout(gContratos);
    auto *cGarantizados = new QCheckBox("Generar contratos garantizados por defecto", gContratos);
    auto *nota = new QLabel(
        "En vardelia llamamos Alquiler Garantizado a aquellos contratos de locación donde la inmobiliaria les "
        "garantiza el pago a los propietarios pague o no pague en fecha y forma el inquilino relacionado.",
        gContratos);
    nota->setWordWrap(true);
    vcn->addWidget(cGarantizados);
    vcn->addWidget(nota);
    vo->addWidget(gContratos);
    auto *gAlerta = new QGroupBox("Alerta de próximos alquileres a vencer", opciones);
    auto *fa = new QFormLayout(gAlerta);
    auto *eMeses = spinEntero(gAlerta, 0, 120);
    fa->addRow("Meses de anticipación:", eMeses);
    vo->addWidget(gAlerta);
    auto *gAvanzado = new QGroupBox("Avanzado", opciones);
    auto *va = new QVBoxLayout(gAvanzado);
    auto *cGastos = new QCheckBox("Habilitar opciones avanzadas en la gestión de gastos fijos", gAvanzado);
    auto *cCajaDiaria =
        new QCheckBox("Por defecto, mostrar solo los movimientos en caja para el día de la fecha", gAvanzado);
    auto *cCierre = new QCheckBox("Habilitar cierres de caja", gAvanzado);
    va->addWidget(cGastos);
    va->addWidget(cCajaDiaria);
    va->addWidget(cCierre);
    vo->addWidget(gAvanzado);
    vo->addStretch();
    PCAlquileres->addTab(opciones, "Opciones");

    PCPaginas->addTab(TSAlquileres, "Alquileres");

    // From here on there is only linking. With no open data the page keeps its empty controls, and
    // PComisionFacturable keeps its initial visibility because the test below is not reached.
    if (!m_abierto)
        return;
    m_enlaceProyecto->Enlazar(eMora, "porcMoraDiario", EnlaceCampos::Tipo::Importe);
    m_enlaceProyecto->Enlazar(eTope, "topeFacturableAlq", EnlaceCampos::Tipo::Importe);
    m_enlaceProyecto->Enlazar(EPorcComision, "porcComisionAlq", EnlaceCampos::Tipo::Importe);
    m_enlaceProyecto->Enlazar(EPorcFacturable, "porcFacturableAlq", EnlaceCampos::Tipo::Importe);
    // The two VAT settings go through the agency's link, unlike their neighbours, which belong to
    // the project parameters.
    m_enlaceEmpresa->Enlazar(ePorcIva, "porcIva", EnlaceCampos::Tipo::Importe);
    m_enlaceEmpresa->Enlazar(cFacturaIva, "facturaIva", EnlaceCampos::Tipo::Bandera);
    m_enlaceProyecto->Enlazar(cGarantizados, "AlqGarantizados", EnlaceCampos::Tipo::Bandera);
    m_enlaceProyecto->Enlazar(eMeses, "cantMesesAvisoVtoContrato", EnlaceCampos::Tipo::Entero);
    m_enlaceProyecto->Enlazar(cGastos, "permiteGastoFijoPorcetaje", EnlaceCampos::Tipo::Bandera);
    m_enlaceProyecto->Enlazar(cCajaDiaria, "analizarComoCajaDiara", EnlaceCampos::Tipo::Bandera);
    m_enlaceProyecto->Enlazar(cCierre, "habilitarCierreCaja", EnlaceCampos::Tipo::Bandera);
    // The billable commission is shown only when the stored comisionFacturable is exactly 1; null,
    // 0 or 2 hide it. Its box stays linked while hidden, so its value is still loaded.
    PComisionFacturable->setVisible(d->qParametrosProyecto.Valor("comisionFacturable").toInt() == 1);
}

// Builds the sales and consortia page, with one inner tab for each. The check boxes and collection
// fields are linked as they are created, and the sales controls at the end, once it is known that
// the data is open.
void TFParametrosProyecto::crearPaginasVentas()
{
    TSVentasYConsorcios = new QWidget(PCPaginas);
    auto *v = new QVBoxLayout(TSVentasYConsorcios);
    PCVentasYConsorcios = new QTabWidget(TSVentasYConsorcios);
    v->addWidget(PCVentasYConsorcios);

    auto *ventas = new QWidget(PCVentasYConsorcios);
    auto *vv = new QVBoxLayout(ventas);
    // Makes a group for how many recent months a listing shows, and returns the spin box so that
    // it can be linked below. The range starts at 0.
    auto meses = [&](const QString &titulo) {
        auto *g = new QGroupBox(titulo, ventas);
        auto *h = new QHBoxLayout(g);
        auto *s = spinEntero(g, 0, 999);
        h->addWidget(new QLabel("Visualizar los últimos :", g));
        h->addWidget(s);
        h->addWidget(new QLabel("Meses por defecto.", g));
        h->addStretch();
        vv->addWidget(g);
        return s;
    };
    auto *eVentas = meses("Listado de Ventas");
    auto *eReservas = meses("Listado de Reservas");
    auto *gAvanzado = new QGroupBox("Avanzado", ventas);
    auto *va = new QVBoxLayout(gAvanzado);
    auto *cCajaVentas = new QCheckBox(
        "Ver acceso directo a informe de ventas por moneda desde el sector de cuentas", gAvanzado);
    auto *cTasaciones = new QCheckBox("Habilitar tasaciones de inmuebles", gAvanzado);
    va->addWidget(cCajaVentas);
    va->addWidget(cTasaciones);
    vv->addWidget(gAvanzado);
    vv->addStretch();
    PCVentasYConsorcios->addTab(ventas, "Ventas");

    auto *consorcios = new QWidget(PCVentasYConsorcios);
    auto *vc = new QVBoxLayout(consorcios);
    auto *g = new QGroupBox("Opciones", consorcios);
    auto *vg = new QVBoxLayout(g);
    // Caption and column of each consortium check box. A new option needs only a pair here,
    // provided that the column exists in the project parameters; the loop creates and links the
    // control.
    const QList<QPair<QString, const char *>> marcas{
        {"Habilitar Cta Cte para propietarios ( Opción para agregar saldo a favor del propietario )",
         "verSaldoCtaCteConsorcios"},
        {"Habilitar especificación de impacto de gastos en Unidades Funcionales ", "permiteEspecificarUFs"},
        {"Generar numeración de recibos para cada pago", "generarNroReciboConsorcios"},
        {"Cada consorcio debe llevar su numeración por separado", "nroReciboPorConsorcio"},
        {"Habilitar caja general de consorcios", "habilitarCajaGeneralCO"},
        {"Habilitar cierres de caja de consorcios", "habilitarCierreCajaCO"}};
    for (const auto &m : marcas) {
        auto *c = new QCheckBox(m.first, g);
        vg->addWidget(c);
        // Linked inside the loop because the pointer to the check box is not kept anywhere else.
        if (m_abierto)
            m_enlaceProyecto->Enlazar(c, m.second, EnlaceCampos::Tipo::Bandera);
    }
    vc->addWidget(g);
    // The collecting network's numbers printed in the consortium payment codes.
    auto *gCodigos = new QGroupBox("Códigos de barras de las liquidaciones", consorcios);
    auto *fc = new QFormLayout(gCodigos);
    ECodEnteRecaudadorCO = new QLineEdit(gCodigos);
    ECodEnteRecaudadorCO->setObjectName("ECodEnteRecaudadorCO");
    // The limit only stops longer typing. A shorter code, such as 123, can still be entered, so
    // the complete check is left to ValidarAdicionales().
    ECodEnteRecaudadorCO->setMaxLength(5);
    ENroConvenioRecaudacionCO = new QLineEdit(gCodigos);
    ENroConvenioRecaudacionCO->setObjectName("ENroConvenioRecaudacionCO");
    ENroConvenioRecaudacionCO->setMaxLength(10);
    fc->addRow("Código de ente recaudador (5 dígitos):", ECodEnteRecaudadorCO);
    fc->addRow("Número de convenio de recaudación (10 dígitos):", ENroConvenioRecaudacionCO);
    // The collecting network printed beside the codes: the agency's own
    // lines and picture.
    MLeyendaRedCobranzaCO = new QPlainTextEdit(gCodigos);
    MLeyendaRedCobranzaCO->setObjectName("MLeyendaRedCobranzaCO");
    MLeyendaRedCobranzaCO->setMaximumHeight(60);
    MLeyendaRedCobranzaCO->setToolTip("Las líneas que se imprimen junto al código de barras (dónde abonar, entidad "
                                      "recaudadora), una por renglón.");
    fc->addRow("Leyenda de la red de cobranza:", MLeyendaRedCobranzaCO);
    auto *imagenRed = new QHBoxLayout;
    EImagenRedCobranzaCO = new QLineEdit(gCodigos);
    EImagenRedCobranzaCO->setObjectName("EImagenRedCobranzaCO");
    // Read only because the value must name a picture copied by the button below; a path typed by
    // hand would not have gone through that copy.
    EImagenRedCobranzaCO->setReadOnly(true);
    auto *cargarRed = new QPushButton("Cargar", gCodigos);
    cargarRed->setObjectName("BCargarImagenRed");
    auto *quitarRed = new QPushButton("Quitar", gCodigos);
    quitarRed->setObjectName("BQuitarImagenRed");
    imagenRed->addWidget(EImagenRedCobranzaCO, 1);
    imagenRed->addWidget(cargarRed);
    imagenRed->addWidget(quitarRed);
    fc->addRow("Imagen de la red de cobranza:", imagenRed);
    cargarRed->setEnabled(m_abierto);
    quitarRed->setEnabled(m_abierto);
    // Copies the chosen picture under a name that includes the agency's number, for example
    // red_cobranza_7 for agency 7, so agencies do not share one name. The copy is evaluated before
    // SetValor runs: if it throws, the column keeps its earlier value and the user sees the error.
    connect(cargarRed, &QPushButton::clicked, this, [this] {
        const QString origen = ElegirArchivoParaAbrir("Imagen de la red de cobranza",
                                                      "Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)", {}, this);
        // An empty name means that the user closed the file chooser without picking anything, so
        // the current picture stays.
        if (origen.isEmpty())
            return;
        try {
            DatosProyecto()->qParametrosProyecto.SetValor(
                "imagenRedCobranzaCO", CopiarImagenADatos(origen, QStringLiteral("red_cobranza_%1").arg(
                                                                      m_datos->IdEmpresa()),
                                                          QStringLiteral("la imagen")));
            // SetValor changes the dataset and not the control, so the link is loaded again to
            // show the new value in the read-only box.
            m_enlaceProyecto->Cargar();
        } catch (const std::exception &e) {
            MensajeAdvertencia(TextoDeError(e));
        }
    });
    // Puts a null in the column, which is different from an empty text, and refreshes the box. The
    // copied picture file is not deleted here.
    connect(quitarRed, &QPushButton::clicked, this, [this] {
        DatosProyecto()->qParametrosProyecto.SetValor("imagenRedCobranzaCO", QVariant());
        m_enlaceProyecto->Cargar();
    });
    if (m_abierto) {
        m_enlaceProyecto->Enlazar(ECodEnteRecaudadorCO, "codEnteRecaudadorCO", EnlaceCampos::Tipo::Texto);
        m_enlaceProyecto->Enlazar(ENroConvenioRecaudacionCO, "nroConvenioRecaudacionCO", EnlaceCampos::Tipo::Texto);
        m_enlaceProyecto->Enlazar(MLeyendaRedCobranzaCO, "leyendaRedCobranzaCO", EnlaceCampos::Tipo::Texto);
        m_enlaceProyecto->Enlazar(EImagenRedCobranzaCO, "imagenRedCobranzaCO", EnlaceCampos::Tipo::Texto);
    }
    vc->addWidget(gCodigos);
    vc->addStretch();
    PCVentasYConsorcios->addTab(consorcios, "Consorcios");
    PCPaginas->addTab(TSVentasYConsorcios, "Ventas y Consorcios");

    if (!m_abierto)
        return;
    m_enlaceProyecto->Enlazar(eVentas, "mesesVistaVenta", EnlaceCampos::Tipo::Entero);
    m_enlaceProyecto->Enlazar(eReservas, "mesesVistaReserva", EnlaceCampos::Tipo::Entero);
    m_enlaceProyecto->Enlazar(cCajaVentas, "verCajaVentas", EnlaceCampos::Tipo::Bandera);
    m_enlaceProyecto->Enlazar(cTasaciones, "verTasacionInmueble", EnlaceCampos::Tipo::Bandera);
}

// Checks the two collection numbers and returns the messages from ValidarDatosRecaudacion. Both
// blank is accepted, since an agency may not use payment codes. If only one is filled, for example
// 12345 with no agreement number, the pair is still sent to be checked.
QStringList TFParametrosProyecto::ValidarAdicionales()
{
    // Guards against a call made before crearPaginasVentas() has created the two boxes.
    if (!ECodEnteRecaudadorCO || !ENroConvenioRecaudacionCO)
        return {};
    // Trimmed first, so a box holding only spaces counts as blank.
    const QString ente = ECodEnteRecaudadorCO->text().trimmed();
    const QString convenio = ENroConvenioRecaudacionCO->text().trimmed();
    if (ente.isEmpty() && convenio.isEmpty())
        return {};
    return ValidarDatosRecaudacion(ente, convenio);
}

// Adds project settings to the system page, which already exists when this runs, instead of
// creating a page. It joins the JPG setting to an existing group and then inserts its own groups
// for module shortcuts, mail, web space and the generic receipt layout.
void TFParametrosProyecto::crearPaginaSistemaProyecto()
{
    // The page must have a QVBoxLayout, since every group below is inserted through this pointer.
    // Changing the layout type of that page means changing this method too.
    auto *v = qobject_cast<QVBoxLayout *>(TSSistema->layout());
    TFDMParametrosProyecto *d = DatosProyecto();

    // "Compresión JPG:" goes with "Ruta Instalación:".
    if (auto *otras = TSSistema->findChild<QGroupBox *>()) {
        if (auto *f = qobject_cast<QFormLayout *>(otras->layout())) {
            auto *jpg = spinEntero(otras, 1, 100);
            f->addRow("Compresión JPG:", jpg);
            if (m_abierto)
                m_enlaceProyecto->Enlazar(jpg, "compresionJPG", EnlaceCampos::Tipo::Entero);
        }
    }

    auto *gAccesos = new QGroupBox("Acceso directo a módulos", TSSistema);
    auto *va = new QVBoxLayout(gAccesos);
    const QList<QPair<QString, const char *>> marcas{{"Ver acceso directo a Alquileres", "verADAlquileres"},
                                                     {"Ver acceso directo a Ventas", "verADVentas"},
                                                     {"Ver acceso directo a Consorcios", "verADConsorcios"},
                                                     {"Ver acceso directo a Solicitudes", "verADSolicitudes"},
                                                     {"Ver acceso directo a Internet", "verADInternet"},
                                                     {"Ver acceso directo a Cuentas", "verADCuentas"},
                                                     {"Ver acceso directo a Útiles", "verADUtiles"},
                                                     {"Ver acceso directo a Agenda", "verADAgenda"}};
    for (const auto &m : marcas) {
        auto *c = new QCheckBox(m.first, gAccesos);
        // The object name is built from the column, so verADVentas gives CBverADVentas. Renaming a
        // column here also renames its control.
        c->setObjectName("CB" + QLatin1String(m.second));
        va->addWidget(c);
        if (m_abierto)
            m_enlaceProyecto->Enlazar(c, m.second, EnlaceCampos::Tipo::Bandera);
    }
    // Inserts before the last item, which therefore stays at the bottom. With three items count()
    // - 1 is 2: the group takes position 2 and the old last item moves to 3. Later groups follow
    // in the order of the calls.
    v->insertWidget(v->count() - 1, gAccesos);

    auto *gMail = new QGroupBox("Envío de mails", TSSistema);
    auto *vm = new QVBoxLayout(gMail);
    auto *fila = new QFormLayout;
    LCOpcionSMTP = new TDBTarvoLookupComboBox(gMail);
    fila->addRow("Enviar mails desde:", LCOpcionSMTP);
    vm->addLayout(fila);
    // Holds all the fields of the agency's own mail account, so ElegirOpcionSMTP() can show or
    // hide them together.
    PSMTP = new QWidget(gMail);
    auto *fs = new QFormLayout(PSMTP);
    ESmtpServer = new QLineEdit(PSMTP);
    ESmtpServer->setMaxLength(200);
    ESmtpUser = new QLineEdit(PSMTP);
    ESmtpUser->setMaxLength(200);
    ESmtpPassword = new QLineEdit(PSMTP);
    ESmtpPassword->setObjectName("ESmtpPassword");
    ESmtpPassword->setEchoMode(QLineEdit::Password);
    // The valid TCP ports that can be connected to; 0 is left out.
    ESmtpPort = spinEntero(PSMTP, 1, 65535);
    CBSmtpSinTLS = new QCheckBox("Permitir enviar sin cifrado cuando el servidor no lo ofrece", PSMTP);
    BProbarSMTP = new QPushButton("Probar", PSMTP);
    fs->addRow("Servidor SMTP:", ESmtpServer);
    fs->addRow("Usuario SMTP:", ESmtpUser);
    fs->addRow("Password SMTP:", ESmtpPassword);
    fs->addRow("Puerto SMTP:", ESmtpPort);
    fs->addRow(CBSmtpSinTLS);
    fs->addRow(BProbarSMTP);
    vm->addWidget(PSMTP);
    v->insertWidget(v->count() - 1, gMail);

    // The agency's web space, where the logo and the property pictures are
    // uploaded.
    auto *gFtp = new QGroupBox("Espacio web de la inmobiliaria (FTP)", TSSistema);
    auto *ff = new QFormLayout(gFtp);
    EFtpHost = new QLineEdit(gFtp);
    EFtpHost->setObjectName("EFtpHost");
    EFtpHost->setMaxLength(100);
    EFtpUser = new QLineEdit(gFtp);
    EFtpUser->setObjectName("EFtpUser");
    EFtpUser->setMaxLength(100);
    EFtpPassword = new QLineEdit(gFtp);
    EFtpPassword->setObjectName("EFtpPassword");
    EFtpPassword->setEchoMode(QLineEdit::Password);
    ff->addRow("Servidor FTP:", EFtpHost);
    ff->addRow("Usuario FTP:", EFtpUser);
    ff->addRow("Contraseña FTP:", EFtpPassword);
    v->insertWidget(v->count() - 1, gFtp);

    auto *gGenerica = new QGroupBox("Formato de impresión para comprobantes genéricos", TSSistema);
    auto *hg = new QHBoxLayout(gGenerica);
    auto *lcGenerica = new TDBTarvoLookupComboBox(gGenerica);
    hg->addWidget(lcGenerica);
    auto *bGenerica = botonLink(gGenerica, " ver ejemplo ");
    hg->addWidget(bGenerica);
    connect(bGenerica, &QPushButton::clicked, this, [this] { VerEjemploFormatoGenerico(); });
    v->insertWidget(v->count() - 1, gGenerica);

    // Connected even when the data is not open, because ProbarSMTP() makes that test itself.
    connect(BProbarSMTP, &QPushButton::clicked, this, [this] { ProbarSMTP(); });
    if (!m_abierto)
        return;
    LCOpcionSMTP->SetLista(&d->qOpcionSMTP, "id", "descripcion");
    // This column decides which mail account is used, and so whether the fields in PSMTP are
    // shown.
    m_enlaceProyecto->Enlazar(LCOpcionSMTP, "opcionSMTP", EnlaceCampos::Tipo::Clave);
    m_enlaceProyecto->Enlazar(ESmtpServer, "smtpServer", EnlaceCampos::Tipo::Texto);
    m_enlaceProyecto->Enlazar(ESmtpUser, "smtpUser", EnlaceCampos::Tipo::Texto);
    m_enlaceProyecto->Enlazar(ESmtpPort, "smtpPort", EnlaceCampos::Tipo::Entero);
    m_enlaceProyecto->Enlazar(CBSmtpSinTLS, "smtpSinTLS", EnlaceCampos::Tipo::Bandera);
    lcGenerica->SetLista(&d->qFormatosImpGenerica, "idFormato", "descripcion");
    m_enlaceProyecto->Enlazar(lcGenerica, "idFormatoImpGenerica", EnlaceCampos::Tipo::Clave);
    // The passwords are never shown: a stored one is only announced.
    ESmtpPassword->setPlaceholderText(d->HayClaveSMTPGuardada() ? MarcaClaveGuardada : QString());
    // The password columns are not linked like the rest: a link would load the stored value into
    // the box. They are registered as handled by hand and reach the data module through the
    // textEdited connections below.
    RegistrarColumnaManual("smtpPassword", ESmtpPassword);
    m_enlaceProyecto->Enlazar(EFtpHost, "ftpHost", EnlaceCampos::Tipo::Texto);
    m_enlaceProyecto->Enlazar(EFtpUser, "ftpUser", EnlaceCampos::Tipo::Texto);
    EFtpPassword->setPlaceholderText(d->HayClaveFTPGuardada() ? MarcaClaveGuardada : QString());
    RegistrarColumnaManual("ftpPassword", EFtpPassword);
    // textEdited fires only when the user types, not when the program changes the text. Clearing
    // the box or setting its placeholder therefore does not send an empty password to the data
    // module. With textChanged, the clear() in ElegirOpcionSMTP() would do so.
    connect(EFtpPassword, &QLineEdit::textEdited, this, [d](const QString &t) { d->SetClaveFTP(t); });
    connect(ESmtpPassword, &QLineEdit::textEdited, this, [d](const QString &t) { d->SetClaveSMTP(t); });
    // Reacts to a choice made in the combo. An empty key converts to 0 through toInt() and is
    // passed on as option 0.
    connect(LCOpcionSMTP, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this](const QVariant &k) { ElegirOpcionSMTP(k.toInt()); });
    // Sets the first state from the stored option; later changes go through ElegirOpcionSMTP(),
    // which applies the same test.
    PSMTP->setVisible(d->qParametrosProyecto.Valor("opcionSMTP").toInt() == TFDMParametrosProyecto::SMTPPropio);
}

// Builds the administration page from the tables in AjustesEmpresa instead of by hand. First comes
// one group for each title, then one control for each setting, placed in its group and linked to
// its column. Adding a setting of a known type needs no change here.
void TFParametrosProyecto::crearPaginaAdministracion()
{
    TSAdministracion = new QWidget(PCPaginas);
    TSAdministracion->setObjectName("TSAdministracion");
    auto *v = new QVBoxLayout(TSAdministracion);
    auto *nota = new QLabel("Funciones que la inmobiliaria habilita según su forma de trabajo. Los cambios se "
                            "aplican al aceptar; los usuarios conectados en otras PCs los ven al volver a ingresar.",
                            TSAdministracion);
    nota->setWordWrap(true);
    v->addWidget(nota);
    // The groups lie on the page itself: the window scrolls them with its
    // own scroll, one scroll for the whole window.
    QHash<QString, QFormLayout *> grupos;
    for (const QString &titulo : GruposDeAjustes()) {
        auto *g = new QGroupBox(titulo, TSAdministracion);
        auto *f = new QFormLayout(g);
        // Numbers and lists keep their own width, beside their captions (below
        // a caption too long to share the line).
        f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        f->setRowWrapPolicy(QFormLayout::WrapLongRows);
        grupos.insert(titulo, f);
        v->addWidget(g);
    }
    v->addStretch();
    PCPaginas->addTab(TSAdministracion, "Administración");
    // The page is as wide as its longest line, so the window is that wide
    // too, and as tall as its settings only while it is shown: the other
    // pages keep their own height.
    const auto alturaSegunPagina = [this] {
        TSAdministracion->setSizePolicy(QSizePolicy::Preferred, PCPaginas->currentWidget() == TSAdministracion
                                                                    ? QSizePolicy::Preferred
                                                                    : QSizePolicy::Ignored);
    };
    // Needed once by hand, because currentChanged has not yet fired for the tab that is current
    // now.
    alturaSegunPagina();
    connect(PCPaginas, &QTabWidget::currentChanged, this, [this, alturaSegunPagina] {
        alturaSegunPagina();
        // Tabs also change while the window is being prepared, for instance from mostrarPaginas()
        // in the constructor. There is nothing on the screen to fit at that moment.
        if (!isVisible())
            return;
        // The window stays on the screen (scrolling what does not fit).
        EncajarTrasCambioDe(PCPaginas);
    });

    TFDMParametrosProyecto *d = DatosProyecto();
    // Each setting's grupo must be one of the titles in GruposDeAjustes(). For an unknown title
    // value() returns null, and the layout is used on the next line.
    for (const AjusteEmpresa &a : AjustesDeAdministracion()) {
        QFormLayout *f = grupos.value(a.grupo);
        QWidget *padre = f->parentWidget();
        QWidget *control = nullptr;
        EnlaceCampos::Tipo tipo = EnlaceCampos::Tipo::Automatico;
        // Each case must create the control, add its row and choose the link type. A new type
        // needs its own case, because control starts as null and is used after the switch.
        switch (a.tipo) {
        case AjusteEmpresa::Tipo::Bandera:
            // The caption belongs to the check box itself, so the row is added without a separate
            // label.
            control = new QCheckBox(a.caption, padre);
            f->addRow(control);
            tipo = EnlaceCampos::Tipo::Bandera;
            break;
        case AjusteEmpresa::Tipo::Entero:
            control = spinEntero(padre, a.minimo, a.maximo);
            f->addRow(a.caption, control);
            tipo = EnlaceCampos::Tipo::Entero;
            break;
        case AjusteEmpresa::Tipo::Texto: {
            auto *e = new QLineEdit(padre);
            // For a text setting maximo is the number of characters, not a value as it is for the
            // numeric ones.
            e->setMaxLength(a.maximo);
            // The form keeps fields at their size hint, so longer texts need an explicit minimum.
            // A setting of 10 characters keeps the normal width, and one of 11 or more gets at
            // least 260 pixels.
            if (a.maximo > 10)
                e->setMinimumWidth(260);
            control = e;
            f->addRow(a.caption, control);
            tipo = EnlaceCampos::Tipo::Texto;
            break;
        }
        case AjusteEmpresa::Tipo::Opciones:
        case AjusteEmpresa::Tipo::Recaudadora: {
            auto *lc = new TDBTarvoLookupComboBox(padre);
            // A setting never set reads as none.
            if (a.tipo == AjusteEmpresa::Tipo::Recaudadora)
                lc->setPlaceholderText(" -- Ninguna --");
            control = lc;
            f->addRow(a.caption, control);
            tipo = EnlaceCampos::Tipo::Clave;
            // Leaves the switch and not the loop: the combo still receives its object name below,
            // but no list.
            if (!m_abierto)
                break;
            if (a.tipo == AjusteEmpresa::Tipo::Recaudadora) {
                lc->SetLista(&d->qRecaudadoras, "idRecaudadora", "Nombre");
            } else {
                // Each options setting gets its own small in-memory list. It is owned by the
                // window because the combo goes on using it after this method returns.
                auto *lista = new Dataset(this);
                lista->DefinirCampos({"id", "descripcion"});
                QList<QVariantList> filas;
                for (const auto &o : a.opciones)
                    filas.append({o.first, o.second});
                lista->CargarFilas(filas);
                lc->SetLista(lista, "id", "descripcion");
            }
            break;
        }
        }
        // Set before the m_abierto test, so the controls can be found by name even when they are
        // not linked.
        control->setObjectName("A_" + a.columna);
        if (!m_abierto)
            continue;
        // The setting itself says which table holds its column: Empresa goes through the agency's
        // link, and any other name through the project's.
        EnlaceCampos *enlace = a.tabla == QLatin1String("Empresa") ? m_enlaceEmpresa : m_enlaceProyecto;
        enlace->Enlazar(control, a.columna, tipo);
    }
}

// Builds the page with the list of computers allowed to log in. The grid and the "no accesses"
// label share the same place, and MostrarAccesos() shows one or the other.
void TFParametrosProyecto::crearPaginaSeguridad()
{
    TSSeguridad = new QWidget(PCPaginas);
    auto *v = new QVBoxLayout(TSSeguridad);
    auto *t1 = new QLabel(
        "Desde aquí usted puede definir la lista de máquinas a las cuales le permite ingresar al sistema.",
        TSSeguridad);
    auto *t2 = new QLabel("Si no define accesos, usted podrá ingresar al sistema desde cualquier PC con sus "
                          "credenciales ( email y contraseña )",
                          TSSeguridad);
    t1->setWordWrap(true);
    t2->setWordWrap(true);
    v->addWidget(t1);
    v->addWidget(t2);
    LMac = new QLabel("La Dirección MAC de esta PC es: " + ObtenerDireccionMAC(), TSSeguridad);
    // Selectable so that the address can be copied and pasted into the new access dialog.
    LMac->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(LMac);
    GAccesos = new TDBSortGrid(TSSeguridad);
    LSinAccesos = new QLabel("Usted no ha definido ningún acceso", TSSeguridad);
    LSinAccesos->setAlignment(Qt::AlignCenter);
    v->addWidget(GAccesos, 1);
    v->addWidget(LSinAccesos, 1);
    auto *h = new QHBoxLayout;
    BAgregarAcceso = new QPushButton("Agregar", TSSeguridad);
    BEliminarAcceso = new QPushButton("Eliminar", TSSeguridad);
    h->addWidget(BAgregarAcceso);
    h->addWidget(BEliminarAcceso);
    h->addStretch();
    v->addLayout(h);
    PCPaginas->addTab(TSSeguridad, "Seguridad");
    connect(BAgregarAcceso, &QPushButton::clicked, this, [this] { AgregarAcceso(); });
    connect(BEliminarAcceso, &QPushButton::clicked, this, [this] { EliminarAcceso(); });
    if (m_abierto) {
        GAccesos->SetDataset(&DatosProyecto()->qControlAccesosEmpresa);
        GAccesos->Modelo()->DefinirColumnas(
            {{"macPermitida", "Dirección MAC ", true, 160}, {"descripcion", "Descripción", true, 260}});
    }
    // Adding and deleting are separate rights of the general module, so a user may have one button
    // enabled without the other. Both also need open data.
    BAgregarAcceso->setEnabled(m_abierto && Derechos::PuedeAgregar(Derechos::ModuloGeneral));
    BEliminarAcceso->setEnabled(m_abierto && Derechos::PuedeEliminar(Derechos::ModuloGeneral));
    MostrarAccesos();
}

// Swaps the grid and its label according to whether there are rows. Call it after any change to
// the access list, as AgregarAcceso() and EliminarAcceso() do. Without open data the label is
// shown.
void TFParametrosProyecto::MostrarAccesos()
{
    const bool hay = m_abierto && !DatosProyecto()->qControlAccesosEmpresa.Vacio();
    GAccesos->setVisible(hay);
    LSinAccesos->setVisible(!hay);
}

// Lets the caller open the window with only some pages. The constructor has already shown the
// pages once with the initial flags, so the choice is applied again here.
void TFParametrosProyecto::Inicializar(bool miEmpresa, bool sistema, bool alquileres, bool ventasYConsorcios)
{
    verMiEmpresa = miEmpresa;
    verSistema = sistema;
    verAlquileres = alquileres;
    verVentasYConsorcios = ventasYConsorcios;
    mostrarPaginas();
}

// Applies the page flags and the user's group to the tabs. It only hides or shows pages, so hidden
// ones still exist, keep their links and hold their values. It can be called again whenever the
// flags change.
void TFParametrosProyecto::mostrarPaginas()
{
    // The settings that switch features on are the administrators'.
    const QList<QPair<QWidget *, bool>> paginas{
        {TSMiEmpresa, verMiEmpresa},
        {TSSistema, verSistema},
        {TSAlquileres, verAlquileres},
        {TSVentasYConsorcios, verVentasYConsorcios},
        {TSAdministracion, verSistema && UsuarioActual.idGrupo == Derechos::GrupoAdministrador}};
    for (const auto &p : paginas)
        PCPaginas->setTabVisible(PCPaginas->indexOf(p.first), p.second);
    // The allowed computers decide who may log in: they are shown to the
    // administrators' group, or when the window was opened in full from the
    // main menu (whose entry is granted by rights), never to a cashier who
    // reached the rental settings from a payment window.
    const bool completa = verMiEmpresa && verSistema && verAlquileres && verVentasYConsorcios;
    PCPaginas->setTabVisible(PCPaginas->indexOf(TSSeguridad),
                             completa || UsuarioActual.idGrupo == Derechos::GrupoAdministrador);
    // Selects the first visible tab, since the current one may just have been hidden. If no tab is
    // visible, the selection is left alone.
    for (int i = 0; i < PCPaginas->count(); ++i)
        if (PCPaginas->isTabVisible(i)) {
            PCPaginas->setCurrentIndex(i);
            break;
        }
    if (verMiEmpresa)
        ENombre->setFocus();
}

// Runs when another mail option is chosen. The data module changes first, because the password
// placeholder and the reload at the end must reflect the new option and not the previous one.
void TFParametrosProyecto::ElegirOpcionSMTP(int opcion)
{
    if (!m_abierto)
        return;
    TFDMParametrosProyecto *d = DatosProyecto();
    d->ElegirOpcionSMTP(opcion);
    PSMTP->setVisible(opcion == TFDMParametrosProyecto::SMTPPropio);
    // Whatever was typed belonged to the previous option. clear() does not emit textEdited, so
    // emptying the box does not touch the password held by the data module.
    ESmtpPassword->clear();
    ESmtpPassword->setPlaceholderText(d->HayClaveSMTPGuardada() ? MarcaClaveGuardada : QString());
    RegistrarColumnaManual("smtpPassword", ESmtpPassword);
    // Refreshes the linked fields with what the data module holds after the change of option.
    m_enlaceProyecto->Cargar();
}

// Tests the mail account as it stands in this window, without saving it. The call runs directly in
// the window's thread, unlike the logo upload, so the window does not respond until the test ends.
void TFParametrosProyecto::ProbarSMTP()
{
    if (!m_abierto)
        return;
    // The linked controls must be confirmed first, since the account is read from the data module
    // and not from the boxes. If that fails, no test is made.
    if (!m_enlaceProyecto->ConfirmarTodo())
        return;
    QString resultado;
    try {
        resultado = ProbarConexionSMTP(DatosProyecto()->CuentaSMTPEditada());
    } catch (const std::exception &e) {
        // A failure becomes part of the result text, so both outcomes end in the same message box.
        resultado = "No Conectado:" + TextoDeError(e);
    }
    MostrarInformacion(resultado);
}

void TFParametrosProyecto::AgregarAcceso()
{
    if (!m_abierto)
        return;
    // The dialog adds the row itself through the data module it is given. The list is refreshed
    // whether it was accepted or cancelled, which does no harm when nothing changed.
    TFNuevoAccesoEmpresa editor(DatosProyecto(), this);
    Modal::Ejecutar(editor);
    MostrarAccesos();
}

// Deletes the row the access dataset is positioned on, after asking. An empty list returns before
// the question, so the user is not asked about an item that does not exist.
void TFParametrosProyecto::EliminarAcceso()
{
    if (!m_abierto)
        return;
    TFDMParametrosProyecto *d = DatosProyecto();
    if (d->qControlAccesosEmpresa.Vacio())
        return;
    if (!Preguntar("¿Confirma que desea eliminar el ítem seleccionado?"))
        return;
    try {
        d->EliminarAccesoActual();
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo eliminar el ítem. ¡Verifique que no tenga dependencias!\n\n" +
                           TextoDeError(e));
    }
    // Reached after a failure as well. When the last row goes, this is what replaces the empty
    // grid with the label.
    MostrarAccesos();
}

// ------------------------------------------------------------ example links

namespace {
// Opens an address read from the installation's settings file, so links can change without a new
// program. Each {n} in it is replaced by numero: with 8, an ending of recibo-{n} becomes recibo-8.
// Without a number the mark is removed. A blank entry, or an address that cannot be opened, shows
// a warning.
void abrirLink(const QString &clave, const QString &numero = {})
{
    QString link = LeerIniInstalacion("Instalacion", clave, QString()).trimmed();
    link.replace("{n}", numero);
    if (link.isEmpty() || !AbrirDireccion(link, EsquemasWeb))
        MostrarAdvertencia(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}
}

void TFParametrosProyecto::VerEjemploLogo() { abrirLink("LinkEjemploLogo"); }

// Shows the example of the tenant receipt layout held in the dataset, which may not be saved yet.
// Only the listed layouts have one; 8 is accepted here but not for the owner's settlement.
void TFParametrosProyecto::VerEjemploFormatoInquilino()
{
    const int id = DatosProyecto()->qParametrosProyecto.Valor("idFormatoImpPagoInq").toInt();
    if (id == 6 || id == 8 || id == 10 || id == 12)
        abrirLink("LinkEjemploReciboInquilino", QString::number(id));
    else
        MostrarInformacion("Vista previa no disponible");
}

void TFParametrosProyecto::VerEjemploFormatoPropietario()
{
    const int id = DatosProyecto()->qParametrosProyecto.Valor("idFormatoImpPagoProp").toInt();
    if (id == 6 || id == 10 || id == 12)
        abrirLink("LinkEjemploLiquidacionPropietario", QString::number(id));
    else
        MostrarInformacion("Vista previa no disponible");
}

void TFParametrosProyecto::VerDetallesRecibos() { abrirLink("LinkDetallesRecibos"); }
void TFParametrosProyecto::VerVideoContratosComerciales() { abrirLink("LinkVideoContratosComerciales"); }

// Opens the generic receipt window with the layout chosen here, so the user can try it before
// saving. That window takes its layout from the global ParametrosEmpresa, so the global is changed
// for as long as the dialog runs and put back afterwards. Any early exit added in between must
// restore it too.
void TFParametrosProyecto::VerEjemploFormatoGenerico()
{
    if (!m_abierto)
        return;
    const int anterior = ParametrosEmpresa.idFormatoImpGenerica;
    ParametrosEmpresa.idFormatoImpGenerica =
        LeerEntero(DatosProyecto()->qParametrosProyecto.Valor("idFormatoImpGenerica"), anterior);
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFImpresionGenerica, this));
    // The dialog is created by name, so its class is not known here and is reached through its
    // interface. A null dialog, or one without that interface, simply skips the block and goes on
    // to the restore.
    if (auto *generica = dynamic_cast<ITFImpresionGenerica *>(ventana.get())) {
        generica->SetTituloVentana("Generador de comprobante ( EL COMPROBANTE NO SE GUARDA )");
        generica->SetDestinatario(QString(), QString(), QString());
        generica->SetDatos(QString(), Importe(), Reloj::Hoy());
        generica->MostrarOpcionEnBlanco();
        generica->MostrarRazonSocial();
        generica->HabilitarFecha(true);
        generica->HabilitarMonto(true);
        Modal::Ejecutar(*ventana);
    }
    // The example does not change the agency's layout: that is saved (or not)
    // with the window.
    ParametrosEmpresa.idFormatoImpGenerica = anterior;
}

// ------------------------------------------------------------ logo upload

namespace {
const QString kConsejoFirewallPrueba =
    QStringLiteral("Asegurese que el Firewall de Windows no esté bloqueando a Vardelia.");
}

// Uploads the agency's logo to its web space in a worker thread, so the window keeps responding.
// All checks that can fail early are done first in the window's thread. The result returns through
// a shared object, which alTerminarSincronizacion() reports.
void TFParametrosProyecto::SincronizarLogo()
{
    // One upload at a time: m_hilo is not null from the creation of the thread until its finished
    // handler has run.
    if (!m_abierto || m_hilo)
        return;
    const QString archivo = RutaArchivoLogo(m_datos->GetRutaLogo());
    // The logo may have been loaded on another computer, so having a path does not mean that the
    // file is here.
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        MostrarInformacion("La imagen a sincronizar no existe en esta computadora.");
        return;
    }
    CuentaFtp cuenta;
    try {
        // Done before the controls change, so an error here leaves the button enabled and the
        // progress bar hidden.
        cuenta = CuentaFtpAgencia(*m_datos->Base(), m_datos->Contexto());
    } catch (const std::exception &e) {
        MostrarReporte(LineasErrorInesperado("conectar con el servidor", TextoDeError(e), {kConsejoFirewallPrueba}));
        return;
    }
    BSincronizarLogo->setEnabled(false);
    PBSincronizar->setValue(0);
    PBSincronizar->show();

    // Works on a copy of the common options, because the cancel and progress functions belong to
    // this upload alone.
    OpcionesFtp op = OpcionesSincronizacion;
    // The window's thread writes this flag and the worker reads it, hence the atomic. It is shared
    // so that it lives as long as the last one using it, and new each time, so an earlier
    // cancellation cannot stop a later upload.
    auto cancelar = std::make_shared<std::atomic_bool>(false);
    m_cancelarSubida = cancelar;
    op.cancelar = [cancelar] { return cancelar->load(); };
    QPointer<QProgressBar> barra = PBSincronizar;
    // Called during the transfer, which runs in the worker thread. Widgets may be touched only
    // from the window's thread, so the new value is queued to the bar's thread, where the pointer
    // is tested again in case the bar has gone.
    op.progreso = [barra](qint64 enviados, qint64 total) {
        if (total <= 0)
            return;
        // Rounds to the nearest whole number by adding half the total before dividing: 1 of 3
        // gives (100 + 1) / 3 = 33, and 2 of 3 gives (200 + 1) / 3 = 67. A total of zero was
        // discarded above, so there is no division by zero.
        const int porcentaje = int((enviados * 100 + total / 2) / total);
        QMetaObject::invokeMethod(barra, [barra, porcentaje] {
            if (barra)
                barra->setValue(porcentaje);
        }, Qt::QueuedConnection);
    };
    const QString remoto = RutaRemotaLogo(m_datos->IdEmpresa(), archivo);
    auto resultado = std::make_shared<ResultadoFtp>();
    // Everything is captured by value, so the worker uses no member of the window. The thread is
    // only created here; it starts after the finished handler is connected, so the end cannot be
    // missed.
    m_hilo = QThread::create([cuenta, archivo, remoto, op, resultado] {
        *resultado = SubirArchivoFtp(cuenta, archivo, remoto, op);
    });
    // With this window as context, the handler runs in the window's thread. The worker has
    // finished writing the result by then, so it can be read without a lock.
    connect(m_hilo, &QThread::finished, this, [this, resultado] {
        m_hilo->deleteLater();
        // Cleared before the result is shown, so that while the message is open neither
        // SincronizarLogo() nor EsperarSincronizacion() takes this upload as still running.
        m_hilo = nullptr;
        alTerminarSincronizacion(*resultado);
    });
    m_hilo->start();
}

// Restores the controls and reports how the upload ended. A cancelled upload says nothing, because
// it is cancelled when the window is closing. For a failure the title depends on whether the
// connection or the transfer failed.
void TFParametrosProyecto::alTerminarSincronizacion(const ResultadoFtp &r)
{
    PBSincronizar->hide();
    BSincronizarLogo->setEnabled(m_abierto);
    if (r.cancelado)
        return;
    if (r.subido) {
        MostrarInformacion("¡El logo ha sido sincronizado correctamente!");
        return;
    }
    MostrarReporte(LineasErrorInesperado(r.fallaConexion ? "conectar con el servidor" : "sincronizar el logo",
                                         r.TextoCompleto(), {kConsejoFirewallPrueba}));
}

// Blocks until the upload thread has ended and its finished handler has run; returns at once if
// there is none. With cancelar true it first asks the transfer to stop, and with false it lets it
// complete. Either way the wait lasts until the worker returns.
void TFParametrosProyecto::EsperarSincronizacion(bool cancelar)
{
    if (!m_hilo)
        return;
    if (cancelar && m_cancelarSubida)
        m_cancelarSubida->store(true);
    m_hilo->wait();
    // The finished signal is queued to this thread: deliver it now.
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::sendPostedEvents(m_hilo);
    // If the handler did run, m_hilo is already null. Otherwise the thread has stopped, because
    // wait() returned, so it is disconnected and deleted here without reporting a result.
    if (m_hilo) {
        m_hilo->disconnect(this);
        delete m_hilo;
        m_hilo = nullptr;
    }
}

// In Qt dialogs both accept() and reject() end in done(), so this one place stops the upload
// however the window is closed, before the base class finishes.
void TFParametrosProyecto::done(int r)
{
    EsperarSincronizacion(true);
    TFParametros::done(r);
}

// ------------------------------------------------------------ "Nuevo acceso"

TFNuevoAccesoEmpresa::TFNuevoAccesoEmpresa(TFDMParametrosProyecto *datos, QWidget *parent)
    : QDialog(parent), m_datos(datos)
{
    setObjectName("FNuevoAccesoEmpresa");
    setWindowTitle("Nuevo acceso");
    auto *f = new QFormLayout(this);
    EMac = new QLineEdit(this);
    EMac->setMaxLength(50);
    EDescripcion = new QLineEdit(this);
    EDescripcion->setMaxLength(100);
    f->addRow("MAC:", EMac);
    f->addRow("Descripción:", EDescripcion);
    auto *botones = new QDialogButtonBox(this);
    botones->addButton("Aceptar", QDialogButtonBox::AcceptRole);
    botones->addButton("Cancelar", QDialogButtonBox::RejectRole);
    f->addRow(botones);
    // Connected to Aceptar() and not straight to accept(), so the dialog closes only after the row
    // has been added.
    connect(botones, &QDialogButtonBox::accepted, this, [this] { Aceptar(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Adds the access and closes. The colours only mark blank boxes and are removed from a box that
// has since been filled. What keeps the dialog open is an exception from the data module, whose
// text is shown so that the user can correct the entry.
void TFNuevoAccesoEmpresa::Aceptar()
{
    const bool faltaMac = EMac->text().trimmed().isEmpty();
    const bool faltaDescripcion = EDescripcion->text().trimmed().isEmpty();
    EMac->setStyleSheet(faltaMac ? "background: #ffc0c0;" : QString());
    EDescripcion->setStyleSheet(faltaDescripcion ? "background: #ffc0c0;" : QString());
    try {
        m_datos->AgregarAcceso(EMac->text(), EDescripcion->text());
    } catch (const std::exception &e) {
        MostrarAdvertencia(TextoDeError(e));
        return;
    }
    accept();
}

// ------------------------------------------------------------ registration

void RegistrarVentanasParametros()
{
    RegistroVentanas::RegistrarClase<TFParametrosProyecto>(Ventanas::TFParametrosProyecto);
    RegistroVentanas::RegistrarClase<TFParametros>("TFParametros");
}
