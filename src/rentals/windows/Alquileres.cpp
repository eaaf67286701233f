/*
 * Shows the rental contracts in one grid and the payments of the current contract in a second grid
 * below it. AProcesarExecute puts m_filtro into the contract query and reads it; the signals of
 * that dataset then load the payments and recompute which actions are enabled. The single-contract
 * actions work on the id of the current row, open a modal window where one is needed, and reread
 * the list if something may have changed. The bulk actions take a copy of the listed contracts and
 * run through m_avisos or m_tarea, with the grids and the toolbar disabled until the finish signal
 * arrives.
 */
#include "rentals/windows/Alquileres.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "shell/kit/AvisosDeCambios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AlarmasDeAlquiler.h"
#include "rentals/windows/AlquilerABM.h"
#include "rentals/windows/AvisosAlquileres.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "rentals/windows/FiltrosAlquileres.h"
#include "rentals/windows/HistorialRenegociaciones.h"
#include "rentals/prints/ImpresionAlquileres.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "rentals/windows/GarantesDeAlquiler.h"
#include "rentals/windows/Pagares.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// These colours serve both the cell painter and the legend at the foot, so a change here keeps the
// two in agreement.
const QColor kContratoAlDia(0, 128, 0);
const QColor kConDeuda(Qt::red);
const QColor kFinalizado(Qt::blue);


// The dot is rich text coloured with the "#rrggbb" name of the colour: (0, 128, 0) gives
// "#008000". The text goes into the same markup, so a caption holding "<" or "&" would be read as
// HTML.
QLabel *leyenda(QWidget *padre, const QString &texto, const QColor &color)
{
    auto *l = new QLabel(QStringLiteral("<span style=\"color:%1\">●</span> %2").arg(color.name(), texto), padre);
    l->setTextFormat(Qt::RichText);
    return l;
}
}

TFAlquileres::TFAlquileres(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FAlquileres"));
    setWindowTitle(QStringLiteral("Listado de Alquileres"));
    Panel3->setText(QStringLiteral("CONTRATOS DE ALQUILER"));
    SetNombreListado(QStringLiteral("Listado de alquileres"));
    // The starting filter comes from two global settings and must be set before AsignarFiltro uses
    // it below. SetFiltro later replaces the whole structure.
    m_filtro = FiltroAlquileresInicial(FiltroMesesVtoContratos, FiltroAlquileresConDeuda);

    // This prepares the query, its parameters and its calculated fields. AProcesarExecute assigns
    // the filter again before reading, because the filter or the day may have changed since the
    // window was built.
    qInforme->SetSQL(ListadoAlquileres::Sql());
    SetCampoClave(QStringLiteral("idAlquiler"));
    ListadoAlquileres::AsignarFiltro(*qInforme, ContextoDeTrabajo::Actual(), m_filtro, Reloj::Hoy());
    ListadoAlquileres::AgregarCamposCalculados(*qInforme);
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Estado", "   ", true, 24, FormatoColumna::Texto, 2, Qt::AlignCenter},
        {"fecha", "Fecha Inicio", true, 90, FormatoColumna::Fecha},
        {"DisplayFechaFinContrato", "Fecha Fin", true, 90, FormatoColumna::Texto},
        {"codigo", "Cód. Inmueble", true, 90, FormatoColumna::Texto},
        {"DescripcionInterna", "Descripción Inmueble", true, 260, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 180, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 180, FormatoColumna::Texto},
        {"DisplayfechaVto", "Prox. Vto.", true, 90, FormatoColumna::Texto},
        {"numCarpeta", "Nº de Carpeta", true, 90, FormatoColumna::Entero},
        {"DisplayDuracionContrato", "Duración Contrato", true, 110, FormatoColumna::Texto},
        {"MailInquilino", "E-mail inquilino", true, 180, FormatoColumna::Texto},
    });
    DBSGInforme->SetdefaultOrder(QStringLiteral("fecha"));
    // The tests run from the strongest state to the weakest. An inactive contract is blue whatever
    // it owes; an active one whose ProxVto was yesterday is red without asking ConDeuda; one due
    // today or later is red or green as ConDeuda answers.
    DBSGInforme->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        const int fila = indice.row();
        // The view row is used directly as a dataset row, so an index outside the rows now loaded
        // must leave the style untouched.
        if (fila < 0 || fila >= qInforme->CantidadFilas())
            return;
        const QDate hoy = Reloj::Hoy();
        if (!LeerBooleano(qInforme->Valor(fila, QStringLiteral("activo")), false))
            estilo.texto = kFinalizado;
        else if (LeerFecha(qInforme->Valor(fila, QStringLiteral("ProxVto"))) < hoy)
            estilo.texto = kConDeuda;
        else
            estilo.texto = ListadoAlquileres::ConDeuda(*qInforme, fila, hoy) ? kConDeuda : kContratoAlDia;
        // The state dot keeps its colour on the selected row, as the legend shows it.
        estilo.colorFijo = DBSGInforme->Modelo()->CampoDeColumna(indice.column()) == QLatin1String("Estado");
    });
    PContenedorGrilla->setText(QStringLiteral("No se encontraron alquileres"));
    GBFiltroFechas->hide();
    PTotales->hide();

    // --- the months banner, the two grids in a splitter, the count and legend
    auto *capa = qobject_cast<QVBoxLayout *>(AreaCliente()->layout());
    LMeses = new QLabel(AreaCliente());
    LMeses->setObjectName(QStringLiteral("LMeses"));
    LMeses->setAlignment(Qt::AlignCenter);
    LMeses->setStyleSheet(QStringLiteral("background: #fff2a8; font-weight: bold; padding: 4px;"));
    // The banner stays hidden until mostrarContratosAVencer finds a month filter. AImprimirExecute
    // reads this same hidden state to decide whether the printout takes the banner text as its
    // title.
    LMeses->hide();
    capa->insertWidget(0, LMeses);

    PPagos = new QFrame(AreaCliente());
    PPagos->setObjectName(QStringLiteral("PPagos"));
    auto *lPagos = new QVBoxLayout(PPagos);
    lPagos->setContentsMargins(0, 4, 0, 0);
    auto *tituloPagos = new QLabel(QStringLiteral("PAGOS REGISTRADOS DEL ALQUILER"), PPagos);
    QFont negrita = tituloPagos->font();
    negrita.setBold(true);
    tituloPagos->setFont(negrita);
    lPagos->addWidget(tituloPagos);
    const MarcoGrilla pagos = CrearMarcoGrilla(PPagos, &qPagos, QStringLiteral("DBSGPagos"), QString(), false);
    // ajustarColumnasPagos hides the payments grid when it has no rows, which leaves this text in
    // its place.
    pagos.contenedor->setText(QStringLiteral("No se registran pagos para el alquiler seleccionado"));
    DBSGPagos = pagos.grilla;
    DBSGPagos->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 85, FormatoColumna::Fecha},
        {"nroPago", "Nro Pago", true, 65, FormatoColumna::Entero},
        {"DuracionContrato", "De", true, 40, FormatoColumna::Entero},
        {"MesPagado", "Mes del Pago", true, 150, FormatoColumna::Texto},
        {"AnioPagado", "Año", true, 50, FormatoColumna::Texto},
        {"cobrado", "Total a Cobrar", true, 100, FormatoColumna::Importe},
        {"saldo", "Saldo", true, 90, FormatoColumna::Importe},
        {"Moneda", "Moneda", true, 70, FormatoColumna::Texto},
        // "Pagado el: dd/mm/yyyy" is never cut.
        {"PagadoAlProp", "Pagado al Propietario", true, 150, FormatoColumna::Texto, 2, {}, false, true},
        {"Facturado", "Honorarios Facturados", true, 140, FormatoColumna::Texto},
        {"FacturadoTercero", "Alquiler Facturado", true, 120, FormatoColumna::Texto},
        {"ReciboElectronico", "Recibo Elec.", true, 85, FormatoColumna::Texto},
        {"numRecibo", "Recibo X Inq.", true, 110, FormatoColumna::Texto},
        {"NroReciboProp", "Liquidación X Prop.", true, 110, FormatoColumna::Texto},
    });
    lPagos->addWidget(pagos.panel, 1);
    qPagos.SetSQL(ListadoAlquileres::SqlPagos());
    qPagos.SetCampoClave(QStringLiteral("idPago"));
    // The calculated payment fields read the balances through this pointer. cargarPagos therefore
    // changes the contents of m_saldos and has to fill it before the payments are read.
    ListadoAlquileres::AgregarCamposPagos(qPagos, &m_saldos);

    SPGrillas = new QSplitter(Qt::Vertical, AreaCliente());
    SPGrillas->setObjectName(QStringLiteral("SPGrillas"));
    // The position is taken before Panel6 leaves the layout, so that the splitter lands in the
    // same slot. If Panel6 is at index 3, removing it moves the later widgets up and inserting at
    // 3 puts the splitter where the panel was. The banner inserted at 0 is already counted.
    const int indice = capa->indexOf(Panel6);
    capa->removeWidget(Panel6);
    SPGrillas->addWidget(Panel6);
    SPGrillas->addWidget(PPagos);
    // The factors favour the contracts over the payments when the window grows. QSplitter also
    // weighs them by the initial sizes, so the result is not an exact 3 to 2 split.
    SPGrillas->setStretchFactor(0, 3);
    SPGrillas->setStretchFactor(1, 2);
    capa->insertWidget(indice, SPGrillas, 1);

    auto *pie = new QFrame(AreaCliente());
    pie->setObjectName(QStringLiteral("PPieAlquileres"));
    auto *lPie = new QHBoxLayout(pie);
    lPie->setContentsMargins(4, 2, 4, 2);
    lPie->addWidget(new QLabel(QStringLiteral("Contratos filtrados:"), pie));
    LCantidad = new QLabel(QStringLiteral("0"), pie);
    LCantidad->setObjectName(QStringLiteral("LCantidad"));
    LCantidad->setFont(negrita);
    lPie->addWidget(LCantidad);
    lPie->addStretch(1);
    lPie->addWidget(new QLabel(QStringLiteral("Estados:"), pie));
    lPie->addWidget(leyenda(pie, QStringLiteral("Al día"), kContratoAlDia));
    lPie->addWidget(leyenda(pie, QStringLiteral("Con deuda"), kConDeuda));
    lPie->addWidget(leyenda(pie, QStringLiteral("Finalizado"), kFinalizado));
    capa->addWidget(pie);

    PTareaMasiva = new QFrame(AreaCliente());
    PTareaMasiva->setObjectName(QStringLiteral("PTareaMasiva"));
    PTareaMasiva->setFrameShape(QFrame::StyledPanel);
    auto *lTarea = new QHBoxLayout(PTareaMasiva);
    LTareaMasiva = new QLabel(PTareaMasiva);
    LTareaMasiva->setObjectName(QStringLiteral("LTareaMasiva"));
    PBTareaMasiva = new QProgressBar(PTareaMasiva);
    PBTareaMasiva->setObjectName(QStringLiteral("PBTareaMasiva"));
    // The cancel button sits in the task panel, outside SPGrillas and TBBotones. Both of those are
    // disabled during a run, so a button placed in them could not be pressed.
    ACancelarTarea = new QAction(QStringLiteral("Cancelar"), this);
    ACancelarTarea->setObjectName(QStringLiteral("ACancelarTarea"));
    BCancelarTarea = new QToolButton(PTareaMasiva);
    BCancelarTarea->setDefaultAction(ACancelarTarea);
    BCancelarTarea->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lTarea->addWidget(LTareaMasiva);
    lTarea->addWidget(PBTareaMasiva, 1);
    lTarea->addWidget(BCancelarTarea);
    PTareaMasiva->hide();
    capa->addWidget(PTareaMasiva);

    // --- actions
    auto accion = [this](const QString &texto, const char *nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    AGuardar = accion(QStringLiteral("Guardar"), "AGuardar");
    AGuardar->setToolTip(QStringLiteral("Guardar el listado como PDF"));
    AFiltrar = accion(QStringLiteral("Filtrar"), "AFiltrar");
    ANuevoContrato = accion(QStringLiteral("Nuevo contrato"), "ANuevoContrato");
    AModificarContrato = accion(QStringLiteral("Modificar"), "AModificarContrato");
    AEliminarContrato = accion(QStringLiteral("Eliminar"), "AEliminarContrato");
    AEliminarContrato->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Adding the action to the window too makes its shortcut work without depending on the toolbar
    // being visible.
    addAction(AEliminarContrato);
    ADetalleContrato = accion(QStringLiteral("Detalle del contrato"), "ADetalleContrato");
    ADetallePagos = accion(QStringLiteral("Detalle de pagos del contrato"), "ADetallePagos");
    AArchivarContrato = accion(QStringLiteral("Archivar contrato ( No aparecerá en el listado )"), "AArchivarContrato");
    ACancelarContrato = accion(QStringLiteral("Cancelar contrato"), "ACancelarContrato");
    ARenovarContrato = accion(QStringLiteral("Renovar contrato"), "ARenovarContrato");
    ARenegociaciones = accion(QStringLiteral("Renegociaciones del contrato"), "ARenegociaciones");
    AAlarmas = accion(QStringLiteral("Alarmas del contrato"), "AAlarmas");
    ADetalleDeuda = accion(QStringLiteral("Detalle de deuda del inquilino"), "ADetalleDeuda");
    AGarantes = accion(QStringLiteral("Enviar aviso de deuda a garantes del alquiler"), "AGarantes");
    APagares = accion(QStringLiteral("Generar pagarés del inquilino"), "APagares");
    AAvisoDeudaWhatsApp =
        accion(QStringLiteral("Enviar aviso a TODOS los inquilinos con deuda por WhatsApp"), "AAvisoDeudaWhatsApp");
    AAvisoDeudaMail = accion(QStringLiteral("Enviar aviso a TODOS los inquilinos con deuda por Mail"), "AAvisoDeudaMail");
    AAvisoVtoWhatsApp = accion(QStringLiteral("Enviar aviso de PROXIMO VENCIMIENTO DE CONTRATO por WhatsApp"),
                               "AAvisoVtoWhatsApp");
    AAvisoVtoMail =
        accion(QStringLiteral("Enviar aviso de PROXIMO VENCIMIENTO DE CONTRATO por Mail"), "AAvisoVtoMail");
    AModificarContacto = accion(QStringLiteral("Modificar Mail - WhatsApp del inquilino"), "AModificarContacto");
    ACorregirEstados = accion(QStringLiteral("Controlar y corregir el estado de los inmuebles"), "ACorregirEstados");
    AArchivarFinalizados = accion(QStringLiteral("Archivar los contratos finalizados"), "AArchivarFinalizados");

    // The new buttons go before the ones inherited from the base window. With an empty toolbar the
    // null pointer makes insertActions append instead.
    QAction *primera = TBBotones->actions().isEmpty() ? nullptr : TBBotones->actions().first();
    TBBotones->insertActions(primera, {AGuardar, AFiltrar, AShowBusqueda, ANuevoContrato, AModificarContrato,
                                       AEliminarContrato, ADetallePagos});
    TBBotones->insertSeparator(primera);

    // The groups below are inserted before this same entry, so the order of these calls is the
    // order in the menu. A null value appends, as in the toolbar.
    QAction *inicio = PMGrilla->actions().isEmpty() ? nullptr : PMGrilla->actions().first();
    // Bold marks the entry that a double click on either grid triggers.
    QFont porDefecto = ADetallePagos->font();
    porDefecto.setBold(true);
    ADetallePagos->setFont(porDefecto);
    PMGrilla->insertActions(inicio, {ADetallePagos, ADetalleContrato, ANuevoContrato, AModificarContrato});
    // This menu entry is a longer-worded twin of AEliminarContrato. It copies the enabled state
    // and forwards the trigger, so rights and logic stay in one place; both start enabled, and
    // each later change is passed on by the signal.
    auto *eliminarDefinitivo = new QAction(QStringLiteral("Eliminar definitivamente el contrato"), this);
    eliminarDefinitivo->setObjectName(QStringLiteral("AEliminarDefinitivo"));
    connect(AEliminarContrato, &QAction::enabledChanged, eliminarDefinitivo, &QAction::setEnabled);
    connect(eliminarDefinitivo, &QAction::triggered, AEliminarContrato, &QAction::trigger);
    PMGrilla->insertActions(inicio, {eliminarDefinitivo, AArchivarContrato, ACancelarContrato, ARenovarContrato,
                                     ARenegociaciones, AAlarmas, ADetalleDeuda, AGarantes, APagares});
    PMMensajes = new QMenu(QStringLiteral("Mensajes masivos a inquilinos"), this);
    PMMensajes->setObjectName(QStringLiteral("PMMensajes"));
    PMMensajes->addActions({AAvisoDeudaWhatsApp, AAvisoDeudaMail, AAvisoVtoWhatsApp, AAvisoVtoMail});
    PMMensajes->addSeparator();
    PMMensajes->addAction(AModificarContacto);
    PMAvanzado = new QMenu(QStringLiteral("Avanzado"), this);
    PMAvanzado->setObjectName(QStringLiteral("PMAvanzado"));
    PMAvanzado->addActions({ACorregirEstados, AArchivarFinalizados});
    PMGrilla->insertMenu(inicio, PMMensajes);
    PMGrilla->insertMenu(inicio, PMAvanzado);
    PMGrilla->insertSeparator(inicio);
    // The state is recomputed just before the menu opens, so that it reflects the current row,
    // rights and task.
    connect(PMGrilla, &QMenu::aboutToShow, this, [this] { actualizarAcciones(); });

    auto conectar = [this](QAction *a, void (TFAlquileres::*slot)()) {
        connect(a, &QAction::triggered, this, [this, slot] { Ejecutar([this, slot] { (this->*slot)(); }); });
    };
    connect(AGuardar, &QAction::triggered, AGuardarPDF, &QAction::trigger);
    conectar(AFiltrar, &TFAlquileres::AFiltrarExecute);
    conectar(ANuevoContrato, &TFAlquileres::ANuevoContratoExecute);
    conectar(AModificarContrato, &TFAlquileres::AModificarContratoExecute);
    conectar(AEliminarContrato, &TFAlquileres::AEliminarContratoExecute);
    conectar(ADetalleContrato, &TFAlquileres::ADetalleContratoExecute);
    conectar(ADetallePagos, &TFAlquileres::ADetallePagosExecute);
    conectar(AArchivarContrato, &TFAlquileres::AArchivarContratoExecute);
    conectar(ACancelarContrato, &TFAlquileres::ACancelarContratoExecute);
    conectar(ARenovarContrato, &TFAlquileres::ARenovarContratoExecute);
    conectar(ARenegociaciones, &TFAlquileres::ARenegociacionesExecute);
    conectar(AAlarmas, &TFAlquileres::AAlarmasExecute);
    conectar(ADetalleDeuda, &TFAlquileres::ADetalleDeudaExecute);
    conectar(AGarantes, &TFAlquileres::AGarantesExecute);
    conectar(APagares, &TFAlquileres::APagaresExecute);
    conectar(AModificarContacto, &TFAlquileres::AModificarContactoExecute);
    conectar(ACorregirEstados, &TFAlquileres::ACorregirEstadosExecute);
    conectar(AArchivarFinalizados, &TFAlquileres::AArchivarFinalizadosExecute);
    connect(ACancelarTarea, &QAction::triggered, this, &TFAlquileres::ACancelarTareaExecute);
    connect(AAvisoDeudaWhatsApp, &QAction::triggered, this, [this] { iniciarAvisos(TipoAviso::DeudaPorWhatsApp); });
    connect(AAvisoDeudaMail, &QAction::triggered, this, [this] { iniciarAvisos(TipoAviso::DeudaPorMail); });
    connect(AAvisoVtoWhatsApp, &QAction::triggered, this, [this] { iniciarAvisos(TipoAviso::VencimientoPorWhatsApp); });
    connect(AAvisoVtoMail, &QAction::triggered, this, [this] { iniciarAvisos(TipoAviso::VencimientoPorMail); });
    // A disabled QAction ignores trigger, so double clicks do nothing while actualizarAcciones has
    // ADetallePagos switched off.
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, ADetallePagos, &QAction::trigger);
    connect(DBSGPagos, &QAbstractItemView::doubleClicked, ADetallePagos, &QAction::trigger);
    // Moving to another row changes both what the payments grid must show and which actions the
    // contract allows, so the two are refreshed together.
    connect(qInforme, &Dataset::FilaActualCambiada, this, [this] {
        cargarPagos();
        actualizarAcciones();
    });
    // A reread can put another contract under the current row, or none at all, so the payments and
    // the actions are refreshed here as well as the count. A closed dataset counts as 0.
    connect(qInforme, &Dataset::DatosCambiados, this, [this] {
        LCantidad->setText(QString::number(qInforme->Abierto() ? qInforme->CantidadFilas() : 0));
        cargarPagos();
        actualizarAcciones();
    });
    connect(&qPagos, &Dataset::DatosCambiados, this, [this] { ajustarColumnasPagos(); });
    // Payments of the contract in view handed to the owner elsewhere show
    // their new state at once.
    connect(&AvisosDeCambios::Instancia(), &AvisosDeCambios::PagosDeAlquileres, this,
            [this](const QList<int> &ids) {
                // The notice carries the ids of the contracts affected. The payments are read
                // again just when the contract in view is among them.
                if (!ids.contains(IdAlquilerActual()))
                    return;
                // The position is saved because the payments are about to be reread. It is
                // restored if it still exists: row 4 is kept when 5 or more rows come back, and is
                // left alone when there are 4, whose last index is 3.
                const int fila = qPagos.Abierto() ? qPagos.FilaActual() : -1;
                cargarPagos();
                if (fila >= 0 && fila < qPagos.CantidadFilas())
                    qPagos.IrA(fila);
            });
    SetCodigoAyuda(QStringLiteral("ALQ01"));
}

TFAlquileres::~TFAlquileres()
{
    // A run still in progress stops here (its worker is waited for).
    delete m_avisos;
    // Both runs use this window, so they are deleted while its members still exist, ahead of the
    // general destruction of child objects. The finish handlers set the pointers to null, and
    // deleting null does nothing.
    delete m_tarea;
}

void TFAlquileres::FormCreate()
{
    TFFormBaseInforme::FormCreate();
    ordenarColumnas();
}

// A user's own column order, when the agency uses the stored layouts.
void TFAlquileres::ordenarColumnas()
{
    // Without this setting the column order defined in the constructor stays and no query is made.
    if (!ParametrosInterfaz.configurarColumnasEntidad)
        return;
    try {
        QSqlQuery q = ConexionDatos().Ejecutar(
            QStringLiteral("select columna, posicion from ConfiguracionColumnasEntidad where (idUsuario = :idUsuario)"
                           " and (idEntidad = 1) and idEmpresa = :idEmpresa order by posicion"),
            {{QStringLiteral("idUsuario"), UsuarioActual.idUsuario},
             {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
        QHeaderView *h = DBSGInforme->horizontalHeader();
        // Rows arrive by ascending position, so the columns are placed from left to right and a
        // later move does not disturb those already placed. From order 0 1 2, the rows (2 to 0),
        // (1 to 1) and (0 to 2) give 2 0 1, then 2 1 0, and the last move changes nothing.
        while (q.next()) {
            // A missing number becomes -1, and the range test below skips it, as it does a stored
            // layout row that points past the present columns.
            const int columna = LeerEntero(q.value(0), -1);
            const int posicion = LeerEntero(q.value(1), -1);
            if (columna < 0 || columna >= h->count() || posicion < 0 || posicion >= h->count())
                continue;
            // moveSection expects visual positions while the table stores the logical column,
            // hence the conversion. Earlier moves may already have shifted this column, so it has
            // to be looked up at each step.
            h->moveSection(h->visualIndex(columna), posicion);
        }
    } catch (const std::exception &) {
        // The default layout stays.
    }
}

void TFAlquileres::AConfigurarInformeExecute()
{
    CamposBusqueda = ListadoAlquileres::CamposBusqueda();
    DescripcionesBusqueda = ListadoAlquileres::DescripcionesBusqueda();
    // The tenant is the search field unless the user has a usable one stored. A failed query or a
    // stored text that CampoDeExpresion turns into nothing leaves this default in place.
    QString campo = QStringLiteral("Inquilino");
    if (ParametrosInterfaz.configurarBuscadorEntidad) {
        try {
            const QString guardado = LeerTexto(ConexionDatos().Escalar(
                QStringLiteral("select campoDeBusqueda from ConfiguracionBuscadorEntidad where (idUsuario = :idUsuario)"
                               " and (idEntidad = 1) and idEmpresa = :idEmpresa"),
                {{QStringLiteral("idUsuario"), UsuarioActual.idUsuario},
                 {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}}));
            const QString propio = ListadoAlquileres::CampoDeExpresion(guardado);
            if (!propio.isEmpty())
                campo = propio;
        } catch (const std::exception &) {
        }
    }
    SetCampoBusqueda(campo);
    SetNombreListado(QStringLiteral("Listado de alquileres"));
}

// ------------------------------------------------------------------ processing

void TFAlquileres::AProcesarExecute()
{
    try {
        // Context, filter and date are taken afresh at each read, so a window left open past
        // midnight uses the new day from its next refresh.
        ListadoAlquileres::AsignarFiltro(*qInforme, ContextoDeTrabajo::Actual(), m_filtro, Reloj::Hoy());
        mostrarContratosAVencer();
        TFFormBaseInforme::AProcesarExecute();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("cargar sus alquileres"), e,
                               {QStringLiteral("Por favor intente cerrando el sistema y volviendo a ingresar.")});
    }
    // This stands outside the try so that the actions also match the list after a failed read.
    actualizarAcciones();
}

void TFAlquileres::SetFiltro(const TFiltroAlquileres &filtro)
{
    m_filtro = filtro;
    AProcesarExecute();
}

void TFAlquileres::mostrarContratosAVencer()
{
    // A value of -1 means that no month filter is set; other values, 0 included, show the banner.
    // actualizarAcciones uses the same test to offer the expiry notices.
    const bool meses = m_filtro.cantMesesAvisoVtoContrato != -1;
    LMeses->setVisible(meses);
    if (meses)
        LMeses->setText(ListadoAlquileres::TextoMeses(m_filtro.cantMesesAvisoVtoContrato));
}

// Returns 0 when the list is closed, empty or without a current row. Callers take 0 or less as "no
// contract", so they need no check of the dataset themselves.
int TFAlquileres::IdAlquilerActual() const
{
    if (!qInforme->Abierto() || qInforme->Vacio() || qInforme->FilaActual() < 0)
        return 0;
    return LeerEntero(qInforme->Valor(QStringLiteral("idAlquiler")), 0);
}

void TFAlquileres::cargarPagos()
{
    // The contract is taken from the current row at the time of the call. m_idAlquilerPagos holds
    // the contract whose payments were last read successfully, and the comparison decides whether
    // the rows on screen may stay during the new read.
    const int id = IdAlquilerActual();
    // Another contract's payments never show under this one: they go before
    // its own are read. The same contract's stay until they are read again.
    if (id != m_idAlquilerPagos) {
        qPagos.Cerrar();
        m_saldos.clear();
        // With 0 here the next call sees a different contract until a read succeeds. Going from
        // contract 12 to 15 closes the rows of 12 first, so a failure on 15 leaves an empty grid
        // and not the payments of 12.
        m_idAlquilerPagos = 0;
    }
    if (id <= 0) {
        ajustarColumnasPagos();
        return;
    }
    // Rows that survive a failed read must keep the balances that belong to them, so the old
    // balances are kept for putting back. After a change of contract this copy is already empty.
    const QHash<int, Importe> anteriores = m_saldos;
    try {
        ListadoAlquileres::AsignarPagos(qPagos, ContextoDeTrabajo::Actual(), id, m_filtro);
        try {
            // The balances are computed before the payments are read, since the calculated fields
            // take them from m_saldos. The inner try keeps a failure here from stopping the
            // payments themselves.
            m_saldos = ListadoAlquileres::SaldosDePagos(ConexionDatos(), ContextoDeTrabajo::Actual(), id, Reloj::Hoy());
        } catch (const std::exception &) {
            // A contract the engine cannot read shows its payments without balances.
            m_saldos.clear();
        }
        // The callback calls cargarPagos with no id, so a repeated read is for the row current at
        // that moment and not for the one that started this read. The contract is recorded as
        // loaded just when LeerLista answers true.
        if (LeerLista(qPagos, ConexionDatos(), {this, [this] { cargarPagos(); }}))
            m_idAlquilerPagos = id;
        else
            m_saldos = anteriores;
    } catch (const std::exception &) {
        // The payments are a detail of the row: a failure to read them is
        // not said at each move (the list's own read says it), and the rows
        // shown stay.
        m_saldos = anteriores;
    }
    ajustarColumnasPagos();
}

void TFAlquileres::ajustarColumnasPagos()
{
    const bool hay = qPagos.Abierto() && !qPagos.Vacio();
    DBSGPagos->setVisible(hay);
    // The "De" column shows the contract term beside the payment number, as in payment 3 of 24. It
    // is hidden when the contract has no limit or its term is 0 or less. The id is tested first so
    // that no value is asked of a list without a current row.
    const bool sinLimite = IdAlquilerActual() > 0 &&
                           (LeerBooleano(qInforme->Valor(QStringLiteral("sinLimite")), false) ||
                            LeerEntero(qInforme->Valor(QStringLiteral("duracionContrato")), 0) <= 0);
    // The column is found by field name, so reordering the definitions in the constructor does not
    // break this. A negative index means the column is absent.
    const int columna = DBSGPagos->Modelo()->ColumnaDeCampo(QStringLiteral("DuracionContrato"));
    if (columna >= 0)
        DBSGPagos->setColumnHidden(columna, sinLimite);
}

// Read-only mode and rights narrow what the contract and the row allow.
void TFAlquileres::actualizarAcciones()
{
    const bool tarea = TareaEnCurso();
    const bool hay = IdAlquilerActual() > 0;
    const bool activo = hay && LeerBooleano(qInforme->Valor(QStringLiteral("activo")), false);
    const int m = ModulosSistema.Alquileres;
    // The three rights already include "no task running", so the lines that use them need no
    // separate test for it.
    const bool alta = Derechos::PuedeAgregar(m) && !tarea;
    const bool modifica = Derechos::PuedeModificar(m) && !tarea;
    const bool baja = Derechos::PuedeEliminar(m) && !tarea;
    const bool meses = m_filtro.cantMesesAvisoVtoContrato != -1;
    ANuevoContrato->setEnabled(alta);
    // An active contract can be modified, deleted or cancelled; an inactive one can be archived or
    // renewed. Renewing needs both the right to add and the right to modify.
    AModificarContrato->setEnabled(hay && activo && modifica);
    AEliminarContrato->setEnabled(hay && activo && baja);
    AArchivarContrato->setEnabled(hay && !activo && modifica);
    ACancelarContrato->setEnabled(hay && activo && modifica);
    ARenovarContrato->setEnabled(hay && !activo && alta && modifica);
    ADetalleContrato->setEnabled(hay && !tarea);
    // This one does not need a selected contract: its slot answers with a message when there is
    // none.
    ADetallePagos->setEnabled(!tarea);
    ARenegociaciones->setEnabled(hay && !tarea);
    // What the main menu's entries open (the alarms, the debt detail, the
    // guarantors' notice, the promissory notes, the senders) is offered as
    // the payments console offers it: while the profile shows one of those
    // entries.
    using A = AperturaDelMenu;
    const bool whatsApp = Derechos::PuedeEnviarWhatsApp();
    const bool mail = Derechos::PuedeEnviarMail();
    AAlarmas->setEnabled(hay && !tarea && Derechos::PuedeAbrir(A::AlarmasDeAlquiler));
    ADetalleDeuda->setEnabled(hay && !tarea && Derechos::PuedeAbrir(A::DeudaDelInquilino));
    AGarantes->setEnabled(hay && !tarea && Derechos::PuedeAbrir(A::MailOWhatsApp));
    APagares->setEnabled(hay && !tarea && Derechos::PuedeAbrir(A::Pagares));
    AAvisoDeudaWhatsApp->setEnabled(hay && modifica && whatsApp);
    AAvisoDeudaMail->setEnabled(hay && modifica && mail);
    // The expiry notices go to the rows listed, so they are offered just while the month filter
    // decides which rows those are.
    AAvisoVtoWhatsApp->setEnabled(hay && meses && modifica && whatsApp);
    AAvisoVtoMail->setEnabled(hay && meses && modifica && mail);
    AModificarContacto->setEnabled(hay && Derechos::PuedeModificar(ModulosSistema.Personas) && !tarea);
    ACorregirEstados->setEnabled(hay && modifica);
    AArchivarFinalizados->setEnabled(hay && modifica);
    AFiltrar->setEnabled(!tarea);
    AShowBusqueda->setEnabled(!tarea);
    AActualizar->setEnabled(!tarea);
    AGuardar->setEnabled(hay && !tarea);
    AImprimir->setEnabled(hay && !tarea);
}

// Rereads the list and goes back to the contract by its id, because row numbers can change between
// reads. An id of 0 skips the search.
void TFAlquileres::refrescar(int idAlquiler)
{
    AProcesarExecute();
    if (idAlquiler > 0)
        qInforme->Localizar(QStringLiteral("idAlquiler"), idAlquiler);
}

// ------------------------------------------------------------------ contracts

std::unique_ptr<QDialog> TFAlquileres::consolaDePagos(int idAlquiler, ITFPagosAlquiler *&pagos)
{
    // Builds the payments console for one contract without showing it, for abrirPagos and
    // AEliminarContratoExecute. The interface pointer handed back points into the returned dialog,
    // so it is usable just as long as the caller keeps that dialog.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, this));
    pagos = dynamic_cast<ITFPagosAlquiler *>(ventana.get());
    // The cast gives null both when no dialog was created and when it lacks the interface, so one
    // test covers the two. Returning an empty pointer tells the caller to stop.
    if (!pagos)
        return {};
    // The console loads the contract and its payments before it is used.
    ProgresoEnCurso progreso(Progreso(), 4);
    progreso.Avanzar();
    pagos->Inicializar(idAlquiler);
    progreso.Avanzar();
    return ventana;
}

void TFAlquileres::abrirPagos(int idAlquiler)
{
    ITFPagosAlquiler *pagos = nullptr;
    std::unique_ptr<QDialog> ventana = consolaDePagos(idAlquiler, pagos);
    if (!ventana)
        return;
    Modal::Ejecutar(*ventana);
    // The dialog is closed but still owned here, so it can be asked whether something changed. The
    // list is reread just in that case.
    if (pagos->HuboCambios())
        refrescar(idAlquiler);
}

void TFAlquileres::ANuevoContratoExecute()
{
    if (!ANuevoContrato->isEnabled())
        return;
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    // Three outcomes are told apart. Grabado goes on below, SinConfirmar rereads the list in case
    // the write did reach the database, and the rest leaves the list as it is.
    if (const CierreDeEditor cierre = EjecutarEditor(editor); cierre != CierreDeEditor::Grabado) {
        if (cierre == CierreDeEditor::SinConfirmar)
            refrescar(IdAlquilerActual());
        return;
    }
    refrescar(editor.GetIdAlquilerNuevo());
    // When an earlier attempt had already recorded the contract, the editor has told the user, and
    // a second message here would contradict it.
    if (!editor.GrabadoAntes())
        MostrarInformacion(QStringLiteral("Se generó correctamente el nuevo contrato de alquiler."));
    // The console is opened on the new contract when that window is registered; without it the
    // operation ends here.
    if (RegistroVentanas::Existe(Ventanas::TFPagosAlquiler))
        abrirPagos(editor.GetIdAlquilerNuevo());
}

void TFAlquileres::AModificarContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AModificarContrato->isEnabled())
        return;
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), id);
    // Once payments exist, the property, the tenant and the term stay.
    if (TienePagos(ConexionDatos(), ContextoDeTrabajo::Actual(), id))
        editor.BloquearInmuebleEInquilino();
    if (const CierreDeEditor cierre = EjecutarEditor(editor); cierre != CierreDeEditor::Grabado) {
        if (cierre == CierreDeEditor::SinConfirmar)
            refrescar(id);
        return;
    }
    // The list is refreshed before the message, so the user sees the saved values behind it.
    refrescar(id);
    if (!editor.GrabadoAntes())
        MostrarInformacion(QStringLiteral("Se modificó correctamente el contrato de alquiler."));
}

void TFAlquileres::ADetalleContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0)
        return;
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("D"), id);
    // The detail is opened in mode "D" and its result is not looked at, so the list is not reread
    // afterwards.
    Modal::Ejecutar(editor);
}

void TFAlquileres::ADetallePagosExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0) {
        MostrarInformacion(QStringLiteral("No se seleccionó ningún alquiler."));
        return;
    }
    abrirPagos(id);
}

void TFAlquileres::AEliminarContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0) {
        MostrarInformacion(QStringLiteral("No se seleccionó ningún alquiler."));
        return;
    }
    if (!AEliminarContrato->isEnabled())
        return;
    // The console deletes the contract with its payments and relations (it
    // asks first); it is not shown.
    ITFPagosAlquiler *pagos = nullptr;
    std::unique_ptr<QDialog> ventana = consolaDePagos(id, pagos);
    if (!ventana)
        return;
    pagos->EliminarContrato();
    // The list is reread whether or not the deletion was confirmed. No id is passed for returning
    // to the row, since the contract may be gone.
    AProcesarExecute();
}

void TFAlquileres::AArchivarContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AArchivarContrato->isEnabled())
        return;
    // The enabled test above already requires an inactive contract. This second look at the row
    // adds a message that gives the reason.
    if (LeerBooleano(qInforme->Valor(QStringLiteral("activo")), false)) {
        MostrarInformacion(QStringLiteral("No se puede archivar un contrato activo."));
        return;
    }
    if (!Preguntar(QStringLiteral("¿ Realmente desea ARCHIVAR el Contrato de Alquiler seleccionado ?")))
        return;
    try {
        // A failure is shown and ends the operation, so the reread and the success message below
        // are reached just after a completed write.
        ArchivarContrato(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    AProcesarExecute();
    MostrarInformacion(QStringLiteral("Se Archivó correctamente el contrato de alquiler.\n"
                                      "Para volver a visualizarlo utilice la opción Filtrar."));
}

void TFAlquileres::ACancelarContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !ACancelarContrato->isEnabled())
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFCancelarContrato, this));
    auto *dialogo = dynamic_cast<ITFCancelarContrato *>(ventana.get());
    if (!dialogo)
        return;
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    try {
        // The dialog supplies the date and the reason; the write happens here. Both are read after
        // it closes, which works because ventana still owns it.
        CancelarContrato(ConexionDatos(), ContextoDeTrabajo::Actual(), id, dialogo->DTPFecha(), dialogo->MMotivo());
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    MostrarInformacion(QStringLiteral("Se canceló correctamente el contrato de alquiler."));
    refrescar(id);
}

void TFAlquileres::ARenovarContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !ARenovarContrato->isEnabled())
        return;
    // A renewal is a new contract filled in from the current row: the property code and the tenant
    // are read first, the editor starts in mode "A" with id 0, and the two values are put in after
    // Inicializar. This method itself does not write to the old contract.
    const QString codigo = LeerTexto(qInforme->Valor(QStringLiteral("codigo"))).trimmed();
    const int inquilino = LeerEntero(qInforme->Valor(QStringLiteral("idInquilino")), 0);
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.SetCodigoInmueble(codigo);
    editor.SetInquilino(inquilino);
    if (const CierreDeEditor cierre = EjecutarEditor(editor); cierre != CierreDeEditor::Grabado) {
        if (cierre == CierreDeEditor::SinConfirmar)
            refrescar(id);
        return;
    }
    // The list moves to the new contract, whereas an unconfirmed save above returns to the old
    // one. Renewing contract 12 into 40 ends on row 40 and opens its payments.
    refrescar(editor.GetIdAlquilerNuevo());
    if (!editor.GrabadoAntes())
        MostrarInformacion(QStringLiteral("Se renovó correctamente el contrato de alquiler."));
    if (RegistroVentanas::Existe(Ventanas::TFPagosAlquiler))
        abrirPagos(editor.GetIdAlquilerNuevo());
}

void TFAlquileres::ARenegociacionesExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !ARenegociaciones->isEnabled())
        return;
    TFHistorialRenegociaciones ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.Inicializar(id);
    Modal::Ejecutar(ventana);
    if (ventana.HuboCambios())
        refrescar(id);
}

void TFAlquileres::AAlarmasExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AAlarmas->isEnabled())
        return;
    // The contract is loaded from the database and not taken from the grid row. It is declared
    // before the window, so it is destroyed after it.
    TAlquiler alquiler(&ConexionDatos(), EmpresaDeTrabajo());
    alquiler.Cargar(id);
    TFAlarmasDeAlquiler ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.Inicializar(alquiler, false);
    Modal::Ejecutar(ventana);
}

void TFAlquileres::ADetalleDeudaExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !ADetalleDeuda->isEnabled())
        return;
    TAlquiler alquiler(&ConexionDatos(), EmpresaDeTrabajo());
    alquiler.Cargar(id);
    TFDetalleDeudaAlquiler ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.Inicializar(alquiler, true);
    Modal::Ejecutar(ventana);
}

void TFAlquileres::AGarantesExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AGarantes->isEnabled())
        return;
    TAlquiler alquiler(&ConexionDatos(), EmpresaDeTrabajo());
    alquiler.Cargar(id);
    // The debt is worked out once, when the window opens, and handed over as text with two
    // decimals. It does not follow payments recorded while the window is open.
    const QString deuda = FormatearImporte(DeudaDeUnAlquiler(ConexionDatos(), alquiler).Total(), 2);
    TFGarantesDeAlquiler ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.Inicializar(alquiler, deuda);
    Modal::Ejecutar(ventana);
}

void TFAlquileres::APagaresExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !APagares->isEnabled())
        return;
    TFGeneradorDePagares ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.SetDeudor(LeerEntero(qInforme->Valor(QStringLiteral("idInquilino")), 0));
    Modal::Ejecutar(ventana);
}

void TFAlquileres::AModificarContactoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AModificarContacto->isEnabled())
        return;
    // The list shows the tenant's name and mail, so it is reread when the person editor reports a
    // change.
    if (EditarPersona(this, QStringLiteral("M"), LeerEntero(qInforme->Valor(QStringLiteral("idInquilino")), 0),
                      QStringLiteral("Inquilino"), &ConexionDatos()))
        refrescar(id);
}

// ------------------------------------------------------------------ bulk actions

bool TFAlquileres::TareaEnCurso() const
{
    return (m_avisos && m_avisos->EnCurso()) || (m_tarea && m_tarea->EnCurso());
}

EjecucionMasiva *TFAlquileres::EjecucionEnCurso() const
{
    // The notices come first: while m_avisos is set, its inner run is returned, and otherwise
    // m_tarea, which is null when nothing has been started.
    if (m_avisos)
        return m_avisos->Ejecucion();
    return m_tarea;
}

// Copies the ids out of the list, so that a bulk run works on a fixed set even if the dataset is
// reread meanwhile.
QList<int> TFAlquileres::contratosListados() const
{
    QList<int> r;
    for (int f = 0; f < qInforme->CantidadFilas(); ++f)
        r << LeerEntero(qInforme->Valor(f, QStringLiteral("idAlquiler")), 0);
    return r;
}

void TFAlquileres::mostrarTarea(const QString &texto, int total)
{
    LTareaMasiva->setText(texto);
    // QProgressBar takes a range of 0 to 0 as a busy indicator without an end, so an empty run
    // gets 0 to 1 instead.
    PBTareaMasiva->setRange(0, qMax(1, total));
    PBTareaMasiva->setValue(0);
    ACancelarTarea->setEnabled(true);
    PTareaMasiva->show();
    // Blocking the grids and the toolbar keeps the user from changing rows or starting other work
    // during the run. The cancel panel stays outside this block.
    SPGrillas->setEnabled(false);
    TBBotones->setEnabled(false);
    actualizarAcciones();
}

void TFAlquileres::terminarTarea()
{
    PTareaMasiva->hide();
    SPGrillas->setEnabled(true);
    TBBotones->setEnabled(true);
    // The finish handlers call this while m_avisos or m_tarea is still set, so the actions come
    // back just if EnCurso already answers false at that point.
    actualizarAcciones();
}

void TFAlquileres::ACancelarTareaExecute()
{
    // Cancelling is a request: the panel stays until the finish signal arrives. Disabling the
    // action at once also keeps the suffix from being added twice.
    ACancelarTarea->setEnabled(false);
    LTareaMasiva->setText(LTareaMasiva->text() + QStringLiteral(" (cancelando...)"));
    if (m_avisos)
        m_avisos->Cancelar();
    if (m_tarea)
        m_tarea->Cancelar();
}

void TFAlquileres::iniciarAvisos(TipoAviso tipo)
{
    if (TareaEnCurso() || IdAlquilerActual() <= 0)
        return;
    // The action that matches the notice type carries the rights and the filter condition worked
    // out by actualizarAcciones, so its enabled state is the permission check for this method.
    const QAction *accion = tipo == TipoAviso::DeudaPorWhatsApp         ? AAvisoDeudaWhatsApp
                            : tipo == TipoAviso::DeudaPorMail           ? AAvisoDeudaMail
                            : tipo == TipoAviso::VencimientoPorWhatsApp ? AAvisoVtoWhatsApp
                                                                        : AAvisoVtoMail;
    if (!accion->isEnabled())
        return;
    if (!ConfirmarAvisosMasivos(tipo))
        return;
    const bool deuda = tipo == TipoAviso::DeudaPorMail || tipo == TipoAviso::DeudaPorWhatsApp;
    const QDate hoy = Reloj::Hoy();
    QList<DestinoAviso> destinos;
    for (int f = 0; f < qInforme->CantidadFilas(); ++f) {
        // A debt notice skips the rows without debt, while an expiry notice takes the whole list.
        // With 10 rows and 3 in debt, the first reaches 3 tenants and the second 10.
        if (deuda && !ListadoAlquileres::ConDeuda(*qInforme, f, hoy))
            continue;
        // The values are copied out of the dataset, so the run does not depend on the list staying
        // loaded.
        DestinoAviso d;
        d.idAlquiler = LeerEntero(qInforme->Valor(f, QStringLiteral("idAlquiler")), 0);
        d.idInquilino = LeerEntero(qInforme->Valor(f, QStringLiteral("idInquilino")), 0);
        d.inquilino = LeerTexto(qInforme->Valor(f, QStringLiteral("Inquilino")));
        d.mail = LeerTexto(qInforme->Valor(f, QStringLiteral("MailInquilino")));
        d.descripcion = LeerTexto(qInforme->Valor(f, QStringLiteral("DescripcionInterna")));
        d.fechaFin = LeerTexto(qInforme->Valor(f, QStringLiteral("DisplayFechaFinContrato")));
        destinos << d;
    }
    AvisosMasivos *avisos = IniciarAvisosMasivos(tipo, destinos, &ConexionDatos(), this);
    if (!avisos)
        return;
    // The pointer is set before mostrarTarea, which recomputes the actions and looks at it to know
    // that a run is in progress.
    m_avisos = avisos;
    mostrarTarea(EsAvisoPorMail(tipo) ? QStringLiteral("Enviando avisos por mail ...")
                                      : QStringLiteral("Abriendo avisos en WhatsApp Web ..."),
                 avisos->Cantidad());
    connect(avisos, &AvisosMasivos::Avance, PBTareaMasiva, &QProgressBar::setValue);
    // The summary needs the run object, so it is shown before the object is released. deleteLater
    // is used because this code runs inside a signal of that same object, and clearing m_avisos
    // keeps the destructor from deleting it again.
    connect(avisos, &AvisosMasivos::Terminado, this, [this, avisos](bool cancelada) {
        terminarTarea();
        MostrarFinDeAvisos(*avisos, cancelada);
        avisos->deleteLater();
        m_avisos = nullptr;
        emit TareaMasivaTerminada();
    });
}

// The "Avanzado" actions: `escribir` runs on each listed contract in its
// own transaction (one per turn of the event loop); failures are collected.
void TFAlquileres::accionAvanzada(const QString &pregunta, const QString &texto,
                                  bool (*escribir)(Conexion &, const ContextoDeTrabajo &, int),
                                  const QString &textoCancelada,
                                  const QString &textoTerminada)
{
    if (TareaEnCurso() || IdAlquilerActual() <= 0)
        return;
    try {
        // The right is checked here as well as in the enabled state, and a refusal is told to the
        // user instead of being ignored.
        Derechos::ExigirModificacion(ModulosSistema.Alquileres);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    // An empty question means that the action starts without asking, as ACorregirEstadosExecute
    // does.
    if (!pregunta.isEmpty() && !Preguntar(pregunta))
        return;
    const QList<int> contratos = contratosListados();
    // The list is shared by the work function and the finish handler, which both outlive this
    // method, so it cannot be a local variable.
    auto errores = std::make_shared<QStringList>();
    Conexion *c = &ConexionDatos();
    // The context is copied once, so the whole run works under the values in force when it
    // started.
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    auto *tarea = new EjecucionMasiva(
        int(contratos.size()),
        [contratos, c, ctx, escribir, errores](int i) -> EjecucionMasiva::TrabajoEnHilo {
            // Failures are caught per contract so that the run goes on. With contracts 7, 9 and
            // 12, an error in 9 adds one line naming it, and 12 is still processed.
            try {
                escribir(*c, ctx, contratos.at(i));
            } catch (const std::exception &e) {
                *errores << QStringLiteral("- Contrato %1: ").arg(contratos.at(i)) + TextoDeError(e);
            }
            // An empty job is returned because the write has already been done in this call,
            // leaving nothing for a worker thread.
            return {};
        },
        {}, this);
    m_tarea = tarea;
    // The signals are connected after the start. This works as long as the run advances from the
    // event loop, as noted above, and does not finish inside Iniciar.
    tarea->Iniciar();
    mostrarTarea(texto, int(contratos.size()));
    connect(tarea, &EjecucionMasiva::Avance, PBTareaMasiva, &QProgressBar::setValue);
    connect(tarea, &EjecucionMasiva::Terminada, this,
            [this, tarea, errores, textoCancelada, textoTerminada](bool cancelada) {
                terminarTarea();
                // The list is reread after a cancelled run too, since the contracts processed
                // before the stop keep their changes.
                AProcesarExecute();
                // Collected errors take the place of the closing message, even after a
                // cancellation, so a run with failures is not announced as completed.
                if (!errores->isEmpty())
                    MostrarReporte(*errores);
                else
                    MostrarInformacion(cancelada ? textoCancelada : textoTerminada);
                tarea->deleteLater();
                m_tarea = nullptr;
                emit TareaMasivaTerminada();
            });
}

void TFAlquileres::ACorregirEstadosExecute()
{
    // The first argument is empty, so no confirmation is asked. The result of the function passed
    // is not used: a contract counts as failed when it throws.
    accionAvanzada({}, QStringLiteral("Revisando el estado de los inmuebles ..."), CorregirEstadoInmueble,
                   QStringLiteral("Se canceló la revisión de los inmuebles."),
                   QStringLiteral("Los inmuebles han sido revisados correctamente."));
}

void TFAlquileres::AArchivarFinalizadosExecute()
{
    // The run goes through the whole list, active contracts included, and leaves it to
    // ArchivarSiFinalizado to decide on each one.
    accionAvanzada(QStringLiteral("¿ Realmente desea ARCHIVAR TODOS los contratos finalizados ?"),
                   QStringLiteral("Archivando los contratos finalizados ..."), ArchivarSiFinalizado,
                   QStringLiteral("Se canceló el archivo de los contratos finalizados."),
                   QStringLiteral("Los contratos fueron archivados correctamente."));
}

void TFAlquileres::closeEvent(QCloseEvent *e)
{
    // Closing is refused while a run is in progress, and the user has to wait or cancel it first.
    if (TareaEnCurso()) {
        MostrarInformacion(QStringLiteral("Hay una tarea en curso en el listado de alquileres.\n"
                                          "Espere a que termine o cancélela antes de cerrar."));
        e->ignore();
        return;
    }
    TFFormBaseInforme::closeEvent(e);
}

// ------------------------------------------------------------------ filter and print

void TFAlquileres::AFiltrarExecute()
{
    if (!AFiltrar->isEnabled())
        return;
    TFFiltrosAlquileres filtros(this);
    filtros.SetConexion(&ConexionDatos());
    // The dialog starts from the filter in use, and its result replaces that filter when it is
    // accepted. Closing it otherwise leaves the list untouched.
    filtros.Inicializar(m_filtro);
    if (Modal::Ejecutar(filtros) != QDialog::Accepted)
        return;
    SetFiltro(filtros.Filtro);
}

void TFAlquileres::AImprimirExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio())
        return;
    TFFiltrosImpresionAlquileres opciones(this);
    if (Modal::Ejecutar(opciones) != QDialog::Accepted)
        return;
    const bool conPagos = opciones.IncluirPagos();
    CursorEspera espera;

    // The payments of every listed contract, read at once.
    QHash<int, QList<QVariantHash>> pagosPorContrato;
    if (conPagos) {
        Dataset todos;
        todos.SetSQL(ListadoAlquileres::SqlPagos());
        // The id 0 asks for the payments without tying them to one contract, so a single read
        // serves the whole printout.
        ListadoAlquileres::AsignarPagos(todos, ContextoDeTrabajo::Actual(), 0, m_filtro);
        QHash<int, Importe> saldos;
        ListadoAlquileres::AgregarCamposPagos(todos, &saldos);
        // The calculated fields already hold the address of this table, so it has to be filled
        // before Abrir reads the rows. cargarPagos follows the same order.
        saldos = ListadoAlquileres::SaldosDePagos(ConexionDatos(), ContextoDeTrabajo::Actual(), 0, Reloj::Hoy());
        todos.Abrir(ConexionDatos());
        const QStringList campos{QStringLiteral("fecha"),         QStringLiteral("nroPago"),
                                 QStringLiteral("DuracionContrato"), QStringLiteral("MesPagado"),
                                 QStringLiteral("AnioPagado"),    QStringLiteral("cobrado"),
                                 QStringLiteral("saldo"),         QStringLiteral("fechaPagoProp"),
                                 QStringLiteral("numRecibo"),     QStringLiteral("NroReciboProp")};
        for (bool hay = todos.Primero(); hay; hay = todos.Siguiente()) {
            QVariantHash p;
            for (const QString &campo : campos)
                p.insert(campo, todos.Valor(campo));
            // The rows are grouped by contract, and the first payment of a contract creates its
            // list. Rows of contracts 7, 7 and 9 give two payments under 7 and one under 9, in the
            // order read.
            pagosPorContrato[LeerEntero(todos.Valor(QStringLiteral("idAlquiler")), 0)] << p;
        }
    }
    QList<ContratoImpreso> contratos;
    const QStringList campos{QStringLiteral("fecha"),
                             QStringLiteral("DescripcionInterna"),
                             QStringLiteral("Inquilino"),
                             QStringLiteral("Propietario"),
                             QStringLiteral("DisplayFechaFinContrato"),
                             QStringLiteral("ProxVto"),
                             QStringLiteral("duracionContrato"),
                             QStringLiteral("numCarpeta"),
                             QStringLiteral("codigo")};
    // The contracts are printed in the order of the dataset rows. One without payments gets an
    // empty list, because value returns a default for a missing key.
    for (int f = 0; f < qInforme->CantidadFilas(); ++f) {
        ContratoImpreso c;
        for (const QString &campo : campos)
            c.datos.insert(campo, qInforme->Valor(f, campo));
        if (conPagos)
            c.pagos = pagosPorContrato.value(LeerEntero(qInforme->Valor(f, QStringLiteral("idAlquiler")), 0));
        contratos << c;
    }
    TFAlquileresImp imp(contratos);
    imp.SetPie();
    imp.MostrarDetallePagos(conPagos);
    // isHidden looks at the banner's own state and not at whether its parents are on screen, so it
    // tells reliably whether the month filter is set.
    if (!LMeses->isHidden())
        imp.SetTitulo(LMeses->text());
    imp.Previsualizar(QStringLiteral("Listado de Alquileres"), this);
}
