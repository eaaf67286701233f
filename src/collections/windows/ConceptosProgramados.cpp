/*
 * Keeps the concepts programmed for a coming month of a rental, for its tenant or its owner: the
 * month check, the editor of one concept and the list window. The list reads its rows into
 * qConceptos, and adding, editing, duplicating or deleting changes only that dataset, while side
 * members remember which cash rows must be written or deleted. Nothing reaches the database until
 * AAplicarCambiosExecute hands the dataset and those notes over in one save. The editor writes
 * nothing itself: it validates, accepts, and the list reads its getters. Whether the window serves
 * tenant or owner decides the table, the columns and the checks.
 */
#include "collections/windows/ConceptosProgramados.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/interface/RegistroShell.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// Returns an empty list when the month is free, or one message when it is taken. The two sides
// follow different rules: for the tenant everything up to the last paid month is closed, gaps
// included, while for the owner only the months inside a settled range are closed, so an unsettled
// month between two settlements is still accepted. Failures of the queries are left to the
// callers, which catch std::exception and report it.
QStringList ValidarMesDeConcepto(Conexion &c, int idAlquiler, bool inquilino, int mes, int anio)
{
    // Both queries take the same parameters, so a rental is matched together with the working
    // company and not by its number alone.
    const Parametros p{{"idAlquiler", idAlquiler}, {"idEmpresa", EmpresaDeTrabajo()}};
    // Months are compared as one running number, so a range that crosses a year end needs no
    // special case. The SQL below builds the same number as year * 12 + month - 1, and both sides
    // must stay on that scale.
    const int elegido = IndiceMes(anio, mes);
    if (inquilino) {
        // The last month any paid payment covers (ranges included).
        const QVariant ultimo = c.Escalar(
            QString("SELECT MAX(COALESCE(AnioPagadoHasta, AnioPagado) * 12 + COALESCE(nroMesPagadoHasta, nroMesPagado) "
                    "- 1) FROM PagosAlquilerEnc WHERE idAlquiler = :idAlquiler AND pagado = 1%1")
                .arg(QLatin1String(kAlquilerDeLaEmpresa)),
            p);
        // With a last paid month of March 2024 the query gives 2024 * 12 + 3 - 1 = 24290: February
        // (24289) and March are refused, April (24291) passes. MAX over no rows is NULL, so a
        // rental without paid payments refuses no month.
        if (!ultimo.isNull() && elegido <= ultimo.toInt())
            return {QStringLiteral("- No es posible programar un concepto para un mes ya pagado por el inquilino.")};
        return {};
    }
    // Settlements hold no rental number in this query; they are reached through the tenant
    // payments of the rental that point to them with idPagoApropietario.
    QSqlQuery q = c.Ejecutar("SELECT PP.mesPagado, PP.anioPagado, PP.mesPagadoHasta, PP.anioPagadoHasta "
                             "FROM PagosAlquilerPropEnc PP WHERE PP.idPago IN (SELECT P.idPagoApropietario "
                             "FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
                             "WHERE P.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa)",
                             p);
    while (q.next()) {
        const int mesDesde = LeerEntero(q.value(0), 0);
        const int anioDesde = LeerEntero(q.value(1), 0);
        // A settlement without a valid first month gives no range to compare, so it blocks
        // nothing.
        if (mesDesde < 1)
            continue;
        const int desde = IndiceMes(anioDesde, mesDesde);
        // Without a final month the settlement covers a single month. With one, a missing final
        // year falls back to the first year. November 2023 to January 2024 becomes 24286 to 24288,
        // so December 2023 (24287) is refused and February 2024 (24289) passes.
        int hasta = desde;
        if (!q.value(2).isNull() && LeerEntero(q.value(2), 0) >= 1)
            hasta = IndiceMes(LeerEntero(q.value(3), anioDesde), LeerEntero(q.value(2), mesDesde));
        if (elegido >= desde && elegido <= hasta)
            return {QStringLiteral("- No es posible programar un concepto para un mes ya liquidado al propietario.")};
    }
    return {};
}

// ------------------------------------------------------------------- editor

TFConceptoProgramadoABM::TFConceptoProgramadoABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // Both tabs are built here whatever the side; ModoInquilino or ModoPropietario then decides
    // what is seen.
    setObjectName(QStringLiteral("FConceptoProgramadoABM"));
    Panel3->setText(QStringLiteral("Nuevo Concepto"));
    resize(520, 380);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *grilla = new QGridLayout;
    grilla->addWidget(new QLabel(QStringLiteral("Concepto:"), AreaCliente()), 0, 0);
    EConcepto = new TTarvoEdit(AreaCliente());
    EConcepto->setObjectName(QStringLiteral("EConcepto"));
    EConcepto->setMaxLength(50);
    grilla->addWidget(EConcepto, 0, 1, 1, 3);
    grilla->addWidget(new QLabel(QStringLiteral("Monto:"), AreaCliente()), 1, 0);
    EMonto = EdicionMonto(AreaCliente(), QStringLiteral("EMonto"));
    EMonto->SetPermiteNulo(false);
    grilla->addWidget(EMonto, 1, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Aplica en:"), AreaCliente()), 2, 0);
    CBMes = ComboMeses(AreaCliente(), QStringLiteral("CBMes"));
    grilla->addWidget(CBMes, 2, 1);
    SEAnio = EdicionAnio(AreaCliente(), QStringLiteral("SEAnio"));
    grilla->addWidget(SEAnio, 2, 2);
    raiz->addLayout(grilla);

    PCOpciones = new QTabWidget(AreaCliente());
    PCOpciones->setObjectName(QStringLiteral("PCOpciones"));
    auto *opciones = new QWidget(PCOpciones);
    auto *lo = new QVBoxLayout(opciones);
    // The helper creates the boxes and wires how they show, check and clear one another. The
    // members only keep its pointers, so that loading and the getters can reach them.
    const CasillasDeTraslado casillas = CrearCasillasDeTraslado(opciones, lo);
    CBTrasladar = casillas.trasladar;
    GBTraslado = casillas.grupo;
    CBEntregaPagado = casillas.entregaPagado;
    CBTrasladaMonto = casillas.trasladaMonto;
    CBIncluirComision = casillas.incluirComision;
    lo->addStretch(1);
    PCOpciones->addTab(opciones, QStringLiteral("Opciones "));

    auto *caja = new QWidget(PCOpciones);
    auto *lc = new QVBoxLayout(caja);
    auto *texto = new QLabel(QStringLiteral("Si quiere indicar que el dinero sale de su caja en este momento, puede "
                                            "generar el movimiento de caja, opcionalmente puede indicar a qué "
                                            "recaudadora se debe asociar."),
                             caja);
    texto->setWordWrap(true);
    lc->addWidget(texto);
    CBGenerarCaja = new QCheckBox(QStringLiteral("Generar movimiento de salida caja"), caja);
    CBGenerarCaja->setObjectName(QStringLiteral("CBGenerarCaja"));
    lc->addWidget(CBGenerarCaja);
    auto *fila = new QHBoxLayout;
    auto *lRecaudadora = new QLabel(QStringLiteral("Recaudadora:"), caja);
    fila->addWidget(lRecaudadora);
    CBRecaudadora = new QComboBox(caja);
    CBRecaudadora->setObjectName(QStringLiteral("CBRecaudadora"));
    fila->addWidget(CBRecaudadora, 1);
    auto *borrar = new QLabel(QStringLiteral("<a href=\"#\"> Borrar </a>"), caja);
    fila->addWidget(borrar);
    lc->addLayout(fila);
    lc->addStretch(1);
    PCOpciones->addTab(caja, QStringLiteral("Movimiento en caja ( opcional )"));
    raiz->addWidget(PCOpciones, 1);
    CBOmitirValidacion = new QCheckBox(QStringLiteral("Omitir validación"), AreaCliente());
    CBOmitirValidacion->setObjectName(QStringLiteral("CBOmitirValidacion"));
    // Stays hidden until ModoPropietario shows it, because Validar gives the box effect for the
    // owner alone.
    CBOmitirValidacion->hide();
    raiz->addWidget(CBOmitirValidacion);

    // The collecting entity makes sense only with a cash movement, so its three widgets follow the
    // box. Hiding them doesn't clear the choice; IdRecaudadora makes up for that by returning 0
    // while the box is clear.
    auto mostrarRecaudadora = [this, lRecaudadora, borrar] {
        lRecaudadora->setVisible(CBGenerarCaja->isChecked());
        CBRecaudadora->setVisible(CBGenerarCaja->isChecked());
        borrar->setVisible(CBGenerarCaja->isChecked());
    };
    // The first call sets the starting state by hand, since toggled is emitted only when the box
    // changes.
    mostrarRecaudadora();
    connect(CBGenerarCaja, &QCheckBox::toggled, this, mostrarRecaudadora);
    connect(borrar, &QLabel::linkActivated, this, [this] { CBRecaudadora->setCurrentIndex(0); });
}

// Tab 0 is the options tab and tab 1 the cash tab, in the order the constructor adds them. Both
// mode methods rely on these positions, so a new tab placed before them would shift what gets
// hidden.
void TFConceptoProgramadoABM::ModoInquilino()
{
    m_inquilino = true;
    PCOpciones->setTabVisible(0, true);
    CBOmitirValidacion->hide();
}

void TFConceptoProgramadoABM::ModoPropietario()
{
    m_inquilino = false;
    PCOpciones->setTabVisible(0, false);
    // The options tab is the one shown at first, so the cash tab is made current once the other is
    // hidden.
    PCOpciones->setCurrentIndex(1);
    CBOmitirValidacion->show();
}

// Fills the editor for a new concept or from the current row of the list. For a change the mode
// must be set before this call, because the transfer boxes are loaded only when m_inquilino is
// already true. A missing list, or one without a current row, is treated as a new concept,
// whatever the mode letter says.
void TFConceptoProgramadoABM::Inicializar(QChar modo, const Dataset *lista, int idAlquiler, Conexion *conexion)
{
    m_idAlquiler = idAlquiler;
    m_conexion = conexion;
    // The choices must be in the combo before ElegirRecaudadora below can select the stored one.
    LlenarRecaudadoras(CBRecaudadora, ConexionDeTrabajo(conexion), false);
    if (modo == 'A' || !lista || lista->FilaActual() < 0) {
        Panel3->setText(QStringLiteral("Nuevo Concepto"));
        CBMes->setCurrentIndex(Reloj::Hoy().month() - 1);
        SEAnio->setValue(Reloj::Hoy().year());
        return;
    }
    Panel3->setText(QStringLiteral("Modificación del Concepto"));
    // Cut to the 50 characters the edit box allows.
    EConcepto->setText(LeerTexto(*lista, QStringLiteral("descripcion")).trimmed().left(50));
    EMonto->SetImporte(LeerImporte(*lista, QStringLiteral("monto")));
    // The combo counts from 0 and the stored month from 1. A month out of range is pulled to the
    // nearest valid one: 0 selects January and 13 selects December.
    CBMes->setCurrentIndex(std::clamp(LeerEntero(*lista, QStringLiteral("mes"), 1), 1, 12) - 1);
    SEAnio->setValue(LeerEntero(*lista, QStringLiteral("anio"), Reloj::Hoy().year()));
    CBGenerarCaja->setChecked(LeerBooleano(*lista, QStringLiteral("incluirEnCaja"), false));
    ElegirRecaudadora(CBRecaudadora, LeerEntero(*lista, QStringLiteral("idRecaudadora"), 0));
    if (m_inquilino) {
        const bool entrega = LeerBooleano(*lista, QStringLiteral("entregaPagoAlProp"), false);
        const bool traslada = LeerBooleano(*lista, QStringLiteral("trasladaMontoAFactura"), false);
        const bool comision = LeerBooleano(*lista, QStringLiteral("incluirEnComision"), false);
        // No column holds this box: it is on when at least one of the three flags is. It goes
        // first because checking it also checks CBTrasladaMonto, and CBEntregaPagado goes before
        // CBTrasladaMonto because it changes that box too. With only comision stored, the first
        // line turns CBTrasladaMonto on and the third turns it off again, as stored. Another order
        // would let the wiring overwrite stored values.
        CBTrasladar->setChecked(entrega || traslada || comision);
        CBEntregaPagado->setChecked(entrega);
        CBTrasladaMonto->setChecked(traslada);
        CBIncluirComision->setChecked(comision);
    }
}

// Gathers all the messages, so the user sees every missing item at once instead of one per try.
// The month check reads the database and may throw, which is why the caller wraps this in a try.
QStringList TFConceptoProgramadoABM::Validar() const
{
    QStringList r;
    // The box can skip only the month check, and only for the owner; for the tenant its state is
    // ignored. Concept and amount are required in both cases.
    if (m_inquilino || !CBOmitirValidacion->isChecked())
        r << ValidarMesDeConcepto(ConexionDeTrabajo(m_conexion), m_idAlquiler, m_inquilino, Mes(), Anio());
    if (Concepto().isEmpty())
        r << QStringLiteral("- Falta indicar el concepto.");
    // Only zero is refused: a negative amount is valid and the amount box accepts it.
    if (Monto().EsCero())
        r << QStringLiteral("- Falta indicar el monto.");
    return r;
}

// The dialog closes as accepted only when validation ran and found nothing. A failed query keeps
// it open as well, so a month that could not be checked doesn't pass as a good one and what was
// typed is kept.
void TFConceptoProgramadoABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    try {
        if (MostrarValidacion(Validar()))
            return;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("validar el concepto"), e);
        return;
    }
    accept();
}

QString TFConceptoProgramadoABM::Concepto() const
{
    return EConcepto->text().trimmed();
}

Importe TFConceptoProgramadoABM::Monto() const
{
    return EMonto->GetImporte();
}

// The combo index runs from 0 to 11 and the stored month from 1 to 12, the reverse of the step in
// Inicializar.
int TFConceptoProgramadoABM::Mes() const
{
    return CBMes->currentIndex() + 1;
}

int TFConceptoProgramadoABM::Anio() const
{
    return SEAnio->value();
}

bool TFConceptoProgramadoABM::GenerarCaja() const
{
    return CBGenerarCaja->isChecked();
}

// An entity chosen before the cash box was cleared is still in the hidden combo, so the box
// decides first; 0 stands for no entity.
int TFConceptoProgramadoABM::IdRecaudadora() const
{
    return GenerarCaja() ? RecaudadoraElegida(CBRecaudadora) : 0;
}

// This getter and the next two need CBTrasladar checked as well, since the boxes of a hidden group
// may still be checked. For the owner all three are false, because that table's query has no such
// columns.
bool TFConceptoProgramadoABM::EntregaPagadoAlPropietario() const
{
    return m_inquilino && CBTrasladar->isChecked() && CBEntregaPagado->isChecked();
}

bool TFConceptoProgramadoABM::TrasladaMontoAFactura() const
{
    return m_inquilino && CBTrasladar->isChecked() && CBTrasladaMonto->isChecked();
}

bool TFConceptoProgramadoABM::IncluirEnComision() const
{
    return m_inquilino && CBTrasladar->isChecked() && CBIncluirComision->isChecked();
}

// --------------------------------------------------------------------- lists

TFConceptosProgramados::TFConceptosProgramados(bool inquilino, QWidget *parent)
    : TFDialogoBaseMDI(parent), m_inquilino(inquilino)
{
    // The tenant and owner lists are one class: m_inquilino is set in the initializer list, before
    // tabla() and the texts below depend on it.
    setObjectName(inquilino ? QStringLiteral("FConceptosProgramadosParaInquilino")
                            : QStringLiteral("FConceptosProgramadosParaPropietario"));
    Panel3->setText(inquilino ? QStringLiteral("Conceptos programados para el inquilino")
                              : QStringLiteral("Conceptos programados para el propietario"));
    SetCodigoAyuda(inquilino ? QStringLiteral("HELP03") : QStringLiteral("HELP04"));
    resize(900, 480);

    // These columns are selected for the tenant only. Code that reads or writes them elsewhere in
    // this class must test m_inquilino first.
    const QString flags = inquilino ? QStringLiteral(
                                          ", C.entregaPagoAlProp, C.trasladaMontoAFactura, C.incluirEnComision, "
                                          "CASE WHEN COALESCE(C.entregaPagoAlProp, 0) = 1 OR COALESCE(C.trasladaMontoAFactura, "
                                          "0) = 1 OR COALESCE(C.incluirEnComision, 0) = 1 THEN 'Sí' ELSE 'No' END "
                                          "AS trasladableALiquidacion")
                                    : QString();
    // NombreMes, Estado, generoES and trasladableALiquidacion are worked out by the query and not
    // stored, so rows added or edited in memory must set them by hand to look right before a
    // reload. With :solo at 0 the last condition lets every concept through; at 1 it leaves those
    // not yet tied to a payment. The three texts go in with a single arg call, which doesn't
    // replace place marks found inside the inserted texts.
    qConceptos.SetSQL(QString("SELECT C.idConcepto, C.idAlquiler, C.descripcion, C.monto, C.mes, C.anio, "
                              "C.idPagoAplicado, C.incluirEnCaja, C.idRecaudadora, C.idEntradaSalida%1, "
                              "f_nombreMes(C.mes) AS NombreMes, CASE WHEN C.idPagoAplicado IS NULL THEN 'Aún no aplicado' "
                              "ELSE 'Aplicado' END AS Estado, CASE WHEN COALESCE(C.incluirEnCaja, 0) = 1 THEN 'Sí' "
                              "ELSE 'No' END AS generoES FROM %2 C WHERE C.idAlquiler = :idAlquiler%3 "
                              "AND (:solo = 0 OR C.idPagoAplicado IS NULL) ORDER BY C.anio DESC, C.mes DESC")
                          .arg(flags, tabla(), AlquilerDeLaEmpresa(QStringLiteral("C.idAlquiler"))));
    PrepararListaConceptosProgramados(qConceptos, inquilino);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Inmueble:"), AreaCliente()), 0, 0);
    LInmueble = EtiquetaNegrita(AreaCliente(), QStringLiteral("LInmueble"));
    cabecera->addWidget(LInmueble, 0, 1);
    cabecera->addWidget(new QLabel(inquilino ? QStringLiteral("Inquilino:") : QStringLiteral("Propietario:"),
                                   AreaCliente()),
                        1, 0);
    LPersona = EtiquetaNegrita(AreaCliente(), QStringLiteral("LPersona"));
    cabecera->addWidget(LPersona, 1, 1);
    cabecera->setColumnStretch(1, 1);
    raiz->addLayout(cabecera);
    CBSoloNoAplicados = new QCheckBox(QStringLiteral("Ver solo los conceptos que aún no se aplicaron"), AreaCliente());
    CBSoloNoAplicados->setObjectName(QStringLiteral("CBSoloNoAplicados"));
    CBSoloNoAplicados->setChecked(true);
    raiz->addWidget(CBSoloNoAplicados);

    PContenedor = new QStackedWidget(AreaCliente());
    PSinConceptos = new QLabel(QStringLiteral("No se registran conceptos programados"), PContenedor);
    PSinConceptos->setAlignment(Qt::AlignCenter);
    DBGConceptos = new TDBSortGrid(PContenedor);
    DBGConceptos->setObjectName(QStringLiteral("DBGConceptos"));
    DBGConceptos->SetDataset(&qConceptos);
    QList<ColumnaModelo> cols{Columna("descripcion", "Concepto", FormatoColumna::Texto, 220),
                              Columna("NombreMes", "Mes", FormatoColumna::Texto, 90),
                              Columna("anio", "Año", FormatoColumna::Texto, 50),
                              Columna("monto", "Monto", FormatoColumna::Importe, 90),
                              Columna("Estado", "Estado", FormatoColumna::Texto, 100),
                              Columna("generoES", "Generó mov. caja", FormatoColumna::Texto, 100)};
    if (inquilino)
        cols << Columna("trasladableALiquidacion", "Se traslada a la liquidación", FormatoColumna::Texto, 150)
             << Columna("entregaPagoAlProp", "Se entrega pago al propietario", FormatoColumna::Bandera, 150)
             << Columna("trasladaMontoAFactura", "Se traslada a la factura", FormatoColumna::Bandera, 130)
             << Columna("incluirEnComision", "Se incluye en Honorarios", FormatoColumna::Bandera, 130);
    DBGConceptos->Modelo()->DefinirColumnas(cols);
    PContenedor->addWidget(PSinConceptos);
    PContenedor->addWidget(DBGConceptos);
    raiz->addWidget(PContenedor, 1);

    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBConceptos"));
    auto accion = [this](const char *texto, const char *nombre) {
        auto *a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    AAgregar = accion("Agregar", "AAgregar");
    AModificar = accion("Modificar", "AModificar");
    AEliminar = accion("Eliminar", "AEliminar");
    ADuplicar = accion("Duplicar para el próximo mes", "ADuplicar");
    AImprimir = accion("Imprimir", "AImprimir");
    AAplicarCambios = accion("Aplicar cambios", "AAplicarCambios");
    // ADuplicar is left out of the bar: it is offered only in the context menu of the grid.
    for (QAction *a : {AAgregar, AModificar, AEliminar, AImprimir})
        barra->addAction(a);
    barra->addSeparator();
    barra->addAction(AAplicarCambios);
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);
    DBGConceptos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGConceptos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(ADuplicar);
        menu.addSeparator();
        menu.addAction(AAgregar);
        menu.addAction(AModificar);
        menu.addAction(AEliminar);
        menu.addSeparator();
        menu.addAction(AImprimir);
        menu.exec(DBGConceptos->viewport()->mapToGlobal(p));
    });
    connect(AAgregar, &QAction::triggered, this, &TFConceptosProgramados::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFConceptosProgramados::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFConceptosProgramados::AEliminarExecute);
    connect(ADuplicar, &QAction::triggered, this, &TFConceptosProgramados::ADuplicarExecute);
    connect(AImprimir, &QAction::triggered, this, &TFConceptosProgramados::AImprimirExecute);
    connect(AAplicarCambios, &QAction::triggered, this, &TFConceptosProgramados::AAplicarCambiosExecute);
    // This calls the method directly and not through the action, so a disabled action doesn't stop
    // it; AModificarExecute tests isEnabled itself for that reason.
    connect(DBGConceptos, &QAbstractItemView::doubleClicked, this, [this] { AModificarExecute(); });
    connect(CBSoloNoAplicados, &QCheckBox::toggled, this, [this](bool marcado) {
        // When the user chooses to keep the unapplied changes, the box goes back to match the rows
        // still shown. Without the blocker, setChecked would emit toggled again and the same
        // question would be asked a second time.
        if (!releer()) {
            const QSignalBlocker bloqueo(CBSoloNoAplicados);
            CBSoloNoAplicados->setChecked(!marcado);
        }
    });
    AActualizar = CrearAccionActualizar(this, [this] { releer(); });
}

QString TFConceptosProgramados::tabla() const
{
    return TablaConceptosProgramados(m_inquilino);
}

// Tenant and owner concepts share the rights of the rentals module.
int TFConceptosProgramados::modulo() const
{
    return ModulosSistema.Alquileres;
}

Conexion &TFConceptosProgramados::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// The pointer is kept and used by nearly every action, so the rental must outlive the work in this
// window. With null the window stays empty and the actions that need a rental do nothing.
void TFConceptosProgramados::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    if (!alquiler)
        return;
    LInmueble->setText(alquiler->GetDescripcionInmueble());
    LPersona->setText(m_inquilino ? alquiler->Inquilino.Nombre : alquiler->GetNombrePropietario());
    cargar();
}

// Reads the list again and, once that works, forgets everything waiting to be applied. It asks
// nothing, so user requests go through releer, which confirms first.
void TFConceptosProgramados::cargar()
{
    try {
        qConceptos.SetParametro("idAlquiler", m_alquiler->idAlquiler);
        qConceptos.SetParametro("solo", CBSoloNoAplicados->isChecked() ? 1 : 0);
        AsignarIdEmpresa(qConceptos);
        // A list that could not be read keeps its rows and what waits to be applied.
        // Done again by itself only while nothing waits to be applied.
        const Relectura relectura{this, [this] {
                                      if (!m_cambiosPendientes)
                                          cargar();
                                  }};
        if (!LeerLista(qConceptos, conexion(), relectura)) {
            actualizarControles();
            return;
        }
        // Reached only after a good read. The pending cash notes are keyed by the marks of the
        // previous rows, so they must go together with those rows; after a failed read both stay.
        m_cambiosPendientes = false;
        m_huboBajas = false;
        m_cajasPendientes.clear();
        m_cajasABorrar.clear();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los conceptos programados"), e);
    }
    actualizarControles();
}

// Returns false only when the user refuses to lose the pending changes. True means that the
// reading was tried, not that it worked: cargar reports its own errors.
bool TFConceptosProgramados::releer()
{
    if (!m_alquiler)
        return true;
    if (m_cambiosPendientes && MensajeConfirmacion(TextoReleerSinAplicar) != ServicioMensajes::Si)
        return false;
    cargar();
    return true;
}

void TFConceptosProgramados::actualizarControles()
{
    // A dataset that was never opened counts as empty, so the window shows the notice instead of a
    // blank grid.
    const bool hay = qConceptos.Abierto() && !qConceptos.Vacio();
    PContenedor->setCurrentWidget(hay ? static_cast<QWidget *>(DBGConceptos) : PSinConceptos);
    AModificar->setVisible(hay);
    AEliminar->setVisible(hay);
    AImprimir->setVisible(hay);
    ADuplicar->setEnabled(hay && Derechos::PuedeAgregar(modulo()));
    AAgregar->setEnabled(Derechos::PuedeAgregar(modulo()));
    // For these two, rows decide whether the button is seen and rights whether it is enabled. An
    // enabled action therefore doesn't prove there is a row, and their methods check for an empty
    // list again.
    AModificar->setEnabled(Derechos::PuedeModificar(modulo()));
    AEliminar->setEnabled(Derechos::PuedeEliminar(modulo()));
}

// Adds an unsaved row for both new and duplicated concepts. Besides the stored columns it fills
// the ones the query would compute. idPagoAplicado is not set, so a copy of an applied concept
// starts as not applied.
void TFConceptosProgramados::agregarFila(const QString &descripcion, const Importe &monto, int mes, int anio,
                                         bool caja, int idRecaudadora, bool entrega, bool traslada, bool comision)
{
    qConceptos.Agregar();
    qConceptos.SetValor("idAlquiler", m_alquiler->idAlquiler);
    qConceptos.SetValor("descripcion", descripcion);
    qConceptos.SetValor("monto", QVariant::fromValue(monto));
    qConceptos.SetValor("mes", mes);
    qConceptos.SetValor("anio", anio);
    qConceptos.SetValor("NombreMes", NombreMes(mes));
    qConceptos.SetValor("Estado", QStringLiteral("Aún no aplicado"));
    qConceptos.SetValor("incluirEnCaja", caja ? 1 : 0);
    qConceptos.SetValor("generoES", caja ? QStringLiteral("Sí") : QStringLiteral("No"));
    // No entity is kept as NULL and not as 0.
    qConceptos.SetValor("idRecaudadora", idRecaudadora > 0 ? QVariant(idRecaudadora) : QVariant());
    if (m_inquilino) {
        qConceptos.SetValor("entregaPagoAlProp", entrega ? 1 : 0);
        qConceptos.SetValor("trasladaMontoAFactura", traslada ? 1 : 0);
        qConceptos.SetValor("incluirEnComision", comision ? 1 : 0);
        qConceptos.SetValor("trasladableALiquidacion",
                            entrega || traslada || comision ? QStringLiteral("Sí") : QStringLiteral("No"));
    }
    qConceptos.Publicar();
    // The mark is read after Publicar, while the new row is still the current one. It ties the
    // cash movement to the row, which has no database number yet, so that the save can find which
    // concepts need one.
    if (caja)
        m_cajasPendientes.insert(qConceptos.Marca(), {idRecaudadora});
    m_cambiosPendientes = true;
}

// Lets the owner of the window start a new concept through the same path and checks as the button.
void TFConceptosProgramados::AgregarConcepto()
{
    AAgregarExecute();
}

void TFConceptosProgramados::AAgregarExecute()
{
    if (!m_alquiler || !AAgregar->isEnabled())
        return;
    TFConceptoProgramadoABM editor(this);
    // The order of this call and the mode call doesn't matter here, since a new concept loads no
    // transfer boxes; AModificarExecute needs the mode first.
    editor.Inicializar('A', nullptr, m_alquiler->idAlquiler, m_conexion);
    if (m_inquilino)
        editor.ModoInquilino();
    else
        editor.ModoPropietario();
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    agregarFila(editor.Concepto(), editor.Monto(), editor.Mes(), editor.Anio(), editor.GenerarCaja(),
                editor.IdRecaudadora(), editor.EntregaPagadoAlPropietario(), editor.TrasladaMontoAFactura(),
                editor.IncluirEnComision());
    actualizarControles();
}

void TFConceptosProgramados::AModificarExecute()
{
    if (!AModificar->isEnabled() || !qConceptos.Abierto() || qConceptos.Vacio())
        return;
    // Also refuses a concept whose cash movement is still waiting to be written, because
    // agregarFila already sets incluirEnCaja. So a row that gets past this point has no pending
    // cash note, and the code below may add one but never has to remove one.
    if (!qConceptos.EsNulo("idPagoAplicado") || LeerBooleano(qConceptos.Valor("incluirEnCaja"), false)) {
        MensajeInformacion(QStringLiteral("No se puede modificar un concepto ya aplicado o que generó movimiento de "
                                          "salida de caja.\nEn tal caso, debe eliminar el concepto y volver a cargarlo."));
        return;
    }
    TFConceptoProgramadoABM editor(this);
    // The mode goes before Inicializar, which reads the transfer flags of the row only in tenant
    // mode.
    if (m_inquilino)
        editor.ModoInquilino();
    else
        editor.ModoPropietario();
    editor.Inicializar('M', &qConceptos, m_alquiler->idAlquiler, m_conexion);
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    qConceptos.Editar();
    qConceptos.SetValor("descripcion", editor.Concepto());
    qConceptos.SetValor("monto", QVariant::fromValue(editor.Monto()));
    qConceptos.SetValor("mes", editor.Mes());
    qConceptos.SetValor("anio", editor.Anio());
    qConceptos.SetValor("NombreMes", NombreMes(editor.Mes()));
    qConceptos.SetValor("incluirEnCaja", editor.GenerarCaja() ? 1 : 0);
    qConceptos.SetValor("generoES", editor.GenerarCaja() ? QStringLiteral("Sí") : QStringLiteral("No"));
    qConceptos.SetValor("idRecaudadora", editor.IdRecaudadora() > 0 ? QVariant(editor.IdRecaudadora()) : QVariant());
    if (m_inquilino) {
        qConceptos.SetValor("entregaPagoAlProp", editor.EntregaPagadoAlPropietario() ? 1 : 0);
        qConceptos.SetValor("trasladaMontoAFactura", editor.TrasladaMontoAFactura() ? 1 : 0);
        qConceptos.SetValor("incluirEnComision", editor.IncluirEnComision() ? 1 : 0);
        qConceptos.SetValor("trasladableALiquidacion",
                            editor.EntregaPagadoAlPropietario() || editor.TrasladaMontoAFactura()
                                    || editor.IncluirEnComision()
                                ? QStringLiteral("Sí")
                                : QStringLiteral("No"));
    }
    qConceptos.Publicar();
    if (editor.GenerarCaja())
        m_cajasPendientes.insert(qConceptos.Marca(), {editor.IdRecaudadora()});
    m_cambiosPendientes = true;
    actualizarControles();
}

// Takes the concept off the list and notes what must happen to its cash movement. A concept tied
// to a payment can't be deleted.
void TFConceptosProgramados::AEliminarExecute()
{
    if (!AEliminar->isEnabled() || !qConceptos.Abierto() || qConceptos.Vacio())
        return;
    if (!qConceptos.EsNulo("idPagoAplicado")) {
        MensajeInformacion(QStringLiteral("No se puede eliminar un concepto ya aplicado"));
        return;
    }
    // A cash row still in an open cash goes with the concept; one inside a
    // closed cash stays in the cash book.
    const int idCaja = LeerEntero(qConceptos.Valor("idEntradaSalida"), 0);
    bool cajaCerrada = false;
    if (idCaja > 0) {
        try {
            // The query finds a row only if the movement carries one of the two closings, so a
            // null result means it is not closed. If the reading fails nothing is deleted, since
            // the right question could not be asked.
            cajaCerrada = !conexion()
                               .Escalar("SELECT idEntradaSalida FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id "
                                        "AND (idCierre IS NOT NULL OR idCierreCO IS NOT NULL)",
                                        {{"id", idCaja}})
                               .isNull();
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el movimiento de caja del concepto"), e);
            return;
        }
    }
    // The concept says it has a cash movement, yet there is no number to find it by and it isn't
    // waiting to be written from this window. It can't be deleted along with the concept, so the
    // user is warned as for a closed cash.
    const bool cajaSinVinculo = LeerBooleano(qConceptos.Valor("incluirEnCaja"), false) && idCaja == 0
                                && !m_cajasPendientes.contains(qConceptos.Marca());
    const QString pregunta =
        cajaCerrada || cajaSinVinculo
            ? QStringLiteral("El concepto tiene un movimiento de caja que no se puede eliminar automáticamente.\n"
                             "¿ Desea eliminar igualmente el concepto ?")
            : QStringLiteral("¿ Realmente desea ELIMINAR el Concepto seleccionado ? ");
    if (MensajeConfirmacion(pregunta) != ServicioMensajes::Si)
        return;
    // The movement is only noted here and goes with the save. A concept with movement 812 in an
    // open cash adds 812 to the list; if that cash is closed, nothing is added and the movement
    // stays.
    if (idCaja > 0 && !cajaCerrada)
        m_cajasABorrar << idCaja;
    // A row added in this session never reached the table, so removing it is no deletion for the
    // save.
    if (qConceptos.EstadoDeFila(qConceptos.FilaActual()) != EstadoFila::Insertada)
        m_huboBajas = true;
    // The mark belongs to the current row, so the note must go before Borrar changes which row
    // that is. Otherwise the save would be told to write cash for a concept that is gone.
    m_cajasPendientes.remove(qConceptos.Marca());
    qConceptos.Borrar();
    m_cambiosPendientes = true;
    actualizarControles();
}

// Copies the current concept to the month after its own, not after today's. All values are read
// before agregarFila, which makes the new row the current one.
void TFConceptosProgramados::ADuplicarExecute()
{
    if (!ADuplicar->isEnabled() || !qConceptos.Abierto() || qConceptos.Vacio())
        return;
    const int mes = LeerEntero(qConceptos.Valor("mes"), 1);
    const int anio = LeerEntero(qConceptos.Valor("anio"), Reloj::Hoy().year());
    // December wraps: 12 of 2024 becomes 1 of 2025, while 5 of 2024 becomes 6 of 2024.
    const int mesSiguiente = mes < 12 ? mes + 1 : 1;
    const int anioSiguiente = mes < 12 ? anio : anio + 1;
    const QString descripcion = LeerTexto(qConceptos.Valor("descripcion")).trimmed();
    const Importe monto = LeerImporte(qConceptos.Valor("monto"));
    if (MensajeConfirmacion(QString("¿ Confirma duplicar el concepto: %1 para: %2 %3 por $%4 ?")
                                .arg(descripcion, NombreMes(mesSiguiente))
                                .arg(anioSiguiente)
                                .arg(FormatearImporte(monto, 2)))
        != ServicioMensajes::Si)
        return;
    // The copy is checked like a new concept.
    try {
        // There is no way to skip the check here, not even for the owner; a month already settled
        // has to be entered through the editor with its box checked.
        if (MostrarValidacion(ValidarMesDeConcepto(conexion(), m_alquiler->idAlquiler, m_inquilino, mesSiguiente,
                                                   anioSiguiente)))
            return;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("validar el concepto"), e);
        return;
    }
    bool caja = false;
    const int idRecaudadora = LeerEntero(qConceptos.Valor("idRecaudadora"), 0);
    // The movement is asked for again instead of copied, since a yes means another cash movement
    // when the changes are applied.
    if (LeerBooleano(qConceptos.Valor("incluirEnCaja"), false))
        caja = MensajeConfirmacion(
                   QStringLiteral("El concepto generó movimiento en caja, ¿ el mismo también se debe generar ?"))
               == ServicioMensajes::Si;
    // Testing m_inquilino first keeps the owner list from reading columns its query doesn't have.
    const bool entrega = m_inquilino && LeerBooleano(qConceptos.Valor("entregaPagoAlProp"), false);
    const bool traslada = m_inquilino && LeerBooleano(qConceptos.Valor("trasladaMontoAFactura"), false);
    const bool comision = m_inquilino && LeerBooleano(qConceptos.Valor("incluirEnComision"), false);
    agregarFila(descripcion, monto, mesSiguiente, anioSiguiente, caja, idRecaudadora, entrega, traslada, comision);
    actualizarControles();
}

void TFConceptosProgramados::AImprimirExecute()
{
    if (!qConceptos.Abierto() || qConceptos.Vacio() || !m_alquiler)
        return;
    TFImpresionGenerica impresion(this);
    if (m_inquilino)
        impresion.SetDestinatario(m_alquiler->Inquilino.Nombre, m_alquiler->Inquilino.Direccion, QString());
    else
        impresion.SetDestinatario(m_alquiler->GetNombrePropietario(), m_alquiler->Inmueble.Propietario.Direccion,
                                  QString());
    // Only the current concept is printed, dated today. Abs drops the sign, so a concept of -1500
    // is printed as 1500.
    impresion.SetDatos(LeerTexto(qConceptos.Valor("descripcion")).trimmed(),
                       LeerImporte(qConceptos.Valor("monto")).Abs(), Reloj::Hoy());
    Modal::Ejecutar(impresion);
}

// Saves all pending work at once and closes the window if that succeeds. On failure it returns
// with the window open and the changes still pending, except after a concurrency error, when the
// list is read again and the user starts from the stored rows.
void TFConceptosProgramados::AAplicarCambiosExecute()
{
    if (!m_alquiler)
        return;
    CambiosConceptos cambios;
    cambios.inquilino = m_inquilino;
    cambios.titulo = m_alquiler->GetTitulo();
    cambios.huboBajas = m_huboBajas;
    // The keys are row marks, the same ones the dataset handed over below carries, so each entity
    // can be matched to its concept.
    for (auto it = m_cajasPendientes.cbegin(); it != m_cajasPendientes.cend(); ++it)
        cambios.cajas.insert(it.key(), it->idRecaudadora);
    cambios.cajasABorrar = m_cajasABorrar;
    // What is applied: the concepts the list keeps and the cash rows to
    // write or delete.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("los cambios no se registraron"),
             .yaRegistrado = QStringLiteral("Los cambios ya habían quedado registrados"),
             .otroFallo = [this](const std::exception &e) {
                 AvisarFallo(e);
                 // Another desk changed what the list writes: it shows what
                 // is stored now, and the next save is another one.
                 if (dynamic_cast<const ErrorConcurrencia *>(&e)) {
                     m_grabacion.Olvidar();
                     // Cleared before cargar because the automatic second reading there runs only
                     // while nothing is pending.
                     m_cambiosPendientes = false;
                     cargar();
                 }
             }},
            [&](Dataset &conceptos, const CambiosConceptos &c, GrabacionUnica &g) {
                AplicarCambiosConceptos(conexion(), ContextoDeTrabajo::Actual(), conceptos, c, g);
            },
            qConceptos, cambios))
        return;
    // These notes are dropped only once the save has worked; the return above keeps them for
    // another try.
    m_cambiosPendientes = false;
    m_huboBajas = false;
    m_cajasPendientes.clear();
    m_cajasABorrar.clear();
    accept();
}

// Leaving with pending changes asks first, and a refusal keeps the window open with them. A
// successful save ends through accept and doesn't pass here.
void TFConceptosProgramados::reject()
{
    if (m_cambiosPendientes
        && !ConfirmarDescarte())
        return;
    TFDialogoBaseMDI::reject();
}
