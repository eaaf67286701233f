/*
 * Builds the management reports: follow-ups of persons and of properties, the owner ranking,
 * balances per person and sent mails. Each constructor sets the SQL, the columns and the row
 * actions on the shared report base. A run then goes through AProcesarExecute, which must put the
 * agency and the filter values in the query's parameters before calling the base. Row actions read
 * the dataset's current row, open an editor through the window registry and rerun the report when
 * its data may have changed. Printing takes one common path that derives its layout from the
 * grid's columns.
 */
#include "agenda/windows/InformesGestion.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/ListaComun.h"
#include "collections/interface/RegistroCobranzas.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/kit/MensajesShell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>

namespace {

// Puts a row of filters above the date range of a report.
QHBoxLayout *filaDeFiltrosInforme(TFFormBaseInforme *informe)
{
    auto *fila = new QWidget(informe->AreaCliente());
    auto *l = new QHBoxLayout(fila);
    l->setContentsMargins(6, 4, 6, 4);
    // Index 0 puts the row above what the base has already laid out. With any other kind of layout
    // the row stays a plain child widget, placed by nobody.
    if (auto *v = qobject_cast<QVBoxLayout *>(informe->AreaCliente()->layout()))
        v->insertWidget(0, fila);
    return l;
}

// Creates a row action and inserts it in the grid's context menu before the action now at that
// position. value() gives null past the end, and insertAction with null appends, so a position
// that is too high is harmless.
QAction *accionDeInforme(TFFormBaseInforme *informe, const QString &texto, const char *nombre, int posicion)
{
    auto *a = new QAction(texto, informe);
    a->setObjectName(QString::fromLatin1(nombre));
    informe->PMGrilla->insertAction(informe->PMGrilla->actions().value(posicion), a);
    return a;
}

// The person editor on a person, at its follow-up notes; true after OK.
bool abrirPersonaEnSeguimientos(QWidget *padre, int idPersona)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFPersonaABM), padre));
    // The cast gives null both for a missing window and for one without the interface, so one test
    // covers the two. The unique_ptr frees the dialog on every return, although it also has a Qt
    // parent.
    auto *persona = dynamic_cast<ITFPersonaABM *>(ventana.get());
    if (!persona)
        return false;
    persona->Inicializar(QStringLiteral("M"), idPersona);
    persona->SetSolapaInicial(1);
    return Modal::Ejecutar(*ventana) == QDialog::Accepted;
}

// The property editor on a property in a mode; its modal result, and in
// `grabadoAntes`, when given, whether an earlier attempt of unknown outcome
// had stored its save (the editor said so). The editor
// takes a while to build: the report's progress strip shows its four steps
// (the window built, the property loaded, its look applied, laid out) and
// is gone before the editor shows or an error goes up.
int abrirInmuebleDeInforme(TFFormBaseInforme *informe, const QString &modo, int idInmueble,
                           bool *grabadoAntes = nullptr)
{
    std::unique_ptr<QDialog> ventana;
    {
        ProgresoEnCurso progreso(informe->Progreso(), 4);
        ventana.reset(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFInmuebleABM), informe));
        auto *inmueble = dynamic_cast<ITFInmuebleABM *>(ventana.get());
        if (!inmueble)
            return QDialog::Rejected;
        progreso.Avanzar();
        inmueble->Inicializar(modo, idInmueble);
        progreso.Avanzar();
        // Polishing and activating the layout normally happen on first show; done here, that time
        // passes while the strip is still visible.
        ventana->ensurePolished();
        progreso.Avanzar();
        if (QLayout *capa = ventana->layout())
            capa->activate();
        progreso.Avanzar();
    }
    const int resultado = Modal::Ejecutar(*ventana);
    // Written only once the editor has run: the early return above leaves the caller's variable as
    // it was, so callers should initialise it. It is true only together with an accepted result.
    if (grabadoAntes)
        *grabadoAntes = resultado == QDialog::Accepted && dynamic_cast<ITFInmuebleABM &>(*ventana).GrabadoAntes();
    return resultado;
}

// The print of a report: its grid's visible columns, each as wide as its
// share of the grid, the amounts aligned right.
class TFImpresionInformeGestion : public TQBaseImpInformes
{
public:
    // Lays the print out from the grid's model, so a column added to a report prints with no
    // change here. It works directly on the report's own dataset, which must stay open while
    // printing.
    TFImpresionInformeGestion(TFFormBaseInforme &informe, const QString &titulo, bool conPeriodo)
    {
        SetTitulo(titulo);
        if (conPeriodo)
            SetRangoFechas(informe.FechaDesde(), informe.FechaHasta());
        else
            for (ElementoInforme *e : {QRLabelPeriodo, qrlFechaDesde, QRLabelSeparador, qrlFechaHasta})
                if (e)
                    e->Visible(false);
        QuickRep1.SetDataset(*informe.qInforme);
        const QList<ColumnaModelo> columnas = informe.DBSGInforme->Modelo()->Columnas();
        // Both loops apply the same minimum of 40, so the shares add up to the full page width.
        // For the balances, with 320 and 140, the total is 460: the person gets about 70% of the
        // width and the balance about 30%. With no columns the total stays 0, but then nothing is
        // divided either.
        double total = 0;
        for (const ColumnaModelo &c : columnas)
            total += qMax(c.ancho, 40);
        const double ancho = QuickRep1.AnchoUtil();
        double x = 0;
        for (const ColumnaModelo &c : columnas) {
            const double w = ancho * qMax(c.ancho, 40) / total;
            FormatoValor formato;
            bool derecha = false;
            switch (c.formato) {
            case FormatoColumna::Importe:
                formato = [](const QVariant &v) { return FormatearImporte(LeerImporte(v), 2); };
                derecha = true;
                break;
            case FormatoColumna::Fecha:
                formato = [](const QVariant &v) { return FormatearFechaDeColumna(v); };
                break;
            // Integers keep the default text and only move to the right; other formats pass an
            // empty formatter and stay on the left.
            case FormatoColumna::Entero:
                derecha = true;
                break;
            default:
                break;
            }
            AgregarColumna(x, w, c.titulo, c.campo, formato, derecha);
            x += w;
        }
    }
};

void imprimirInformeGestion(TFFormBaseInforme &informe, const QString &titulo, bool conPeriodo)
{
    // A report that is not open or has no rows prints nothing, and no message is shown.
    if (!informe.qInforme->Abierto() || informe.qInforme->Vacio())
        return;
    TFImpresionInformeGestion impresion(informe, titulo, conPeriodo);
    impresion.Previsualizar(titulo, &informe);
}

// Text colour by follow-up state, with the same numbers as the state combo: 1 green, 2 red, 3
// blue. Any other value, including the 0 used for an unreadable state, is black.
QColor colorDeSeguimiento(int estado)
{
    switch (estado) {
    case 1:
        return QColor(0x00, 0x80, 0x00);
    case 2:
        return QColor(0xC0, 0x00, 0x00);
    case 3:
        return QColor(0x00, 0x00, 0xC0);
    default:
        return Qt::black;
    }
}

} // namespace

// ------------------------------------------------------------ follow-ups

TFInformeSeguimientosBase::TFInformeSeguimientosBase(QWidget *parent) : TFFormBaseInforme(parent)
{
    GBFiltroFechas->hide();
    PTotales->hide();
    auto *fila = filaDeFiltrosInforme(this);
    CBEstado = new QComboBox(AreaCliente());
    CBEstado->setObjectName(QStringLiteral("CBEstado"));
    CBEstado->addItem(QStringLiteral("-- Todos --"), -1);
    CBEstado->addItem(QStringLiteral("Activo"), 1);
    CBEstado->addItem(QStringLiteral("Finalizado"), 2);
    CBEstado->addItem(QStringLiteral("Archivado"), 3);
    CBEstado->setCurrentIndex(1);
    fila->addWidget(new QLabel(QStringLiteral("Estado:"), AreaCliente()));
    fila->addWidget(CBEstado);
    fila->addStretch();
    // Matches the combo's initial "Activo", so a run that does not pass through AProcesarExecute
    // below filters by what the combo shows.
    qInforme->SetParametro(QStringLiteral("idEstado"), 1);
    // activated fires on the user's choice and not on setCurrentIndex, so filling the combo above
    // starts no run.
    connect(CBEstado, &QComboBox::activated, this, [this] { AProcesarExecute(); });
    // The painter is asked for arbitrary rows, so it reads by row number and not from the current
    // row. The range test covers an index the grid still holds after the dataset has changed.
    DBSGInforme->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &estilo) {
        if (i.row() < 0 || i.row() >= qInforme->CantidadFilas())
            return;
        estilo.fondo = ColoresSkin.DBGRID_FONDO;
        estilo.texto = colorDeSeguimiento(LeerEntero(qInforme->Valor(i.row(), QStringLiteral("idEstado")), 0));
    });
}

int TFInformeSeguimientosBase::EstadoElegido() const
{
    return CBEstado->currentData().toInt();
}

// The agency is set before the base's FormCreate, so anything that runs from there already has the
// parameter.
void TFInformeSeguimientosBase::FormCreate()
{
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::FormCreate();
}

void TFInformeSeguimientosBase::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("idEstado"), EstadoElegido());
    TFFormBaseInforme::AProcesarExecute();
}

TFInformeSeguimientosPersonas::TFInformeSeguimientosPersonas(QWidget *parent) : TFInformeSeguimientosBase(parent)
{
    setObjectName(QStringLiteral("FInformeSeguimientosPersonas"));
    setWindowTitle(QStringLiteral("Listado de seguimientos de personas"));
    Panel3->setText(QStringLiteral("Listado de seguimientos de personas"));
    qInforme->SetSQL(SqlSeguimientosDePersonas());
    SetCampoClave(QStringLiteral("idSeguimientoPersona"));
    DBSGInforme->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("Persona", "Persona", FormatoColumna::Texto, 200),
        Columna("detalle", "Detalles del seguimiento", FormatoColumna::Texto, 380),
        Columna("telefonos", "Teléfonos", FormatoColumna::Texto, 140),
        Columna("DescEstado", "Estado", FormatoColumna::Texto, 90),
        Columna("usuario", "Usuario", FormatoColumna::Texto, 140),
    });
    AVerDetalles = accionDeInforme(this, QStringLiteral("Ver detalles"), "AVerDetalles", 0);
    PMGrilla->setDefaultAction(AVerDetalles);
    connect(AVerDetalles, &QAction::triggered, this, &TFInformeSeguimientosPersonas::AVerDetallesExecute);
    // The double click's index is dropped: the slot takes no argument and works on the dataset's
    // current row, the same as from the menu.
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, &TFInformeSeguimientosPersonas::AVerDetallesExecute);
}

void TFInformeSeguimientosPersonas::AConfigurarInformeExecute()
{
    // The two lists pair up by position, field with caption, and must keep the same length. The
    // field set below is the one the search starts with.
    CamposBusqueda = {QStringLiteral("P.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Persona")};
    SetCampoBusqueda(QStringLiteral("P.Nombre"));
    SetNombreListado(QStringLiteral("Listado de seguimientos de personas"));
}

void TFInformeSeguimientosPersonas::AVerDetallesExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio()) {
        MostrarAdvertencia(QStringLiteral("No se seleccionó ningún seguimiento."));
        return;
    }
    // Declared before the dialog so that it stays in scope over the rerun as well, which replaces
    // the rows.
    PosicionGuardada posicion(*qInforme);
    if (abrirPersonaEnSeguimientos(this, LeerEntero(qInforme->Valor("idPersona"), 0)))
        AProcesarExecute();
}

TFInformeSeguimientosInmuebles::TFInformeSeguimientosInmuebles(QWidget *parent) : TFInformeSeguimientosBase(parent)
{
    setObjectName(QStringLiteral("FInformeSeguimientosInmuebles"));
    setWindowTitle(QStringLiteral("Listado de seguimientos de inmuebles"));
    Panel3->setText(QStringLiteral("Listado de seguimientos de inmuebles"));
    qInforme->SetSQL(SqlSeguimientosDeInmuebles());
    SetCampoClave(QStringLiteral("idSeguimientoInmueble"));
    DBSGInforme->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("codigo", "Cod. Inmueble", FormatoColumna::Texto, 90),
        Columna("Inmueble", "Dirección", FormatoColumna::Texto, 220),
        Columna("detalle", "Detalles del seguimiento", FormatoColumna::Texto, 380),
        Columna("DescEstado", "Estado", FormatoColumna::Texto, 90),
        Columna("usuario", "Usuario", FormatoColumna::Texto, 140),
    });
    AVerDetalles = accionDeInforme(this, QStringLiteral("Ver detalles del seguimiento"), "AVerDetalles", 0);
    // Position 1 places it directly after the action inserted at 0 on the line above; swapping the
    // two calls would change the menu's order.
    AVerInmueble = accionDeInforme(this, QStringLiteral("Ver detalles del inmueble"), "AVerInmueble", 1);
    PMGrilla->setDefaultAction(AVerDetalles);
    connect(AVerDetalles, &QAction::triggered, this, &TFInformeSeguimientosInmuebles::AVerDetallesExecute);
    connect(AVerInmueble, &QAction::triggered, this, &TFInformeSeguimientosInmuebles::AVerInmuebleExecute);
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this,
            &TFInformeSeguimientosInmuebles::AVerDetallesExecute);
}

void TFInformeSeguimientosInmuebles::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("I.Codigo"), QStringLiteral("I.direccion")};
    DescripcionesBusqueda = {QStringLiteral("Cod. Inmueble"), QStringLiteral("Dirección")};
    SetCampoBusqueda(QStringLiteral("I.Codigo"));
    SetNombreListado(QStringLiteral("Listado de seguimientos de inmuebles"));
}

// Opens the follow-ups of the row's property, not the single follow-up, and reruns the report only
// when that window ends with OK.
void TFInformeSeguimientosInmuebles::AVerDetallesExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio()) {
        MostrarAdvertencia(QStringLiteral("No se seleccionó ningún seguimiento."));
        return;
    }
    std::unique_ptr<QDialog> ventana(
        CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFSeguimientosDeInmueble), this));
    auto *seguimientos = dynamic_cast<ITFSeguimientosDeInmueble *>(ventana.get());
    if (!seguimientos)
        return;
    // The heading joins code and address, each trimmed: "C15 " and " Mitre 20" give "C15 - Mitre
    // 20".
    seguimientos->Inicializar(LeerEntero(qInforme->Valor("idInmueble"), 0),
                              LeerTexto(qInforme->Valor("codigo")).trimmed() + " - "
                                  + LeerTexto(qInforme->Valor("Inmueble")).trimmed());
    if (Modal::Ejecutar(*ventana) == QDialog::Accepted)
        AProcesarExecute();
}

// Shows the property read only. The editor's result doubles as a request: Reintentar means the
// user asked to modify, and the same current row is then opened again in mode "M".
void TFInformeSeguimientosInmuebles::AVerInmuebleExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio()) {
        MostrarAdvertencia(QStringLiteral("No se seleccionó ningún seguimiento."));
        return;
    }
    // "Modificar" in the read-only detail opens the same property to modify.
    if (abrirInmuebleDeInforme(this, QStringLiteral("D"), LeerEntero(qInforme->Valor("idInmueble"), 0))
        == ResultadoModal::Reintentar)
        AModificarInmuebleExecute();
}

// Opens the current row's property for modification. With no row it returns silently, since the
// action that leads here has already given its warning.
void TFInformeSeguimientosInmuebles::AModificarInmuebleExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio())
        return;
    bool ok = false;
    bool antes = false;
    {
        PosicionGuardada posicion(*qInforme);
        ok = abrirInmuebleDeInforme(this, QStringLiteral("M"), LeerEntero(qInforme->Valor("idInmueble"), 0), &antes)
             == QDialog::Accepted;
        if (ok)
            AProcesarExecute();
    }
    // A change stored by an earlier attempt was said so by the editor.
    if (ok && !antes)
        MostrarInformacion(QStringLiteral("Se modificó correctamente el Inmueble."));
}

// ---------------------------------------------------------- owner ranking

TFInformeMejoresPropietarios::TFInformeMejoresPropietarios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FInformeMejoresPropietarios"));
    const QString titulo = QStringLiteral("Listado de los mejores propietarios por recaudación");
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    qInforme->SetSQL(SqlCobrosRankingPropietarios());
    // Starts at 1 to agree with the checkbox, which is ticked below.
    qInforme->SetParametro(QStringLiteral("consideraFechas"), 1);
    auto *fila = filaDeFiltrosInforme(this);
    CBConsideraFechas = new QCheckBox(QStringLiteral("Analizar considerando rango de fechas:"), AreaCliente());
    CBConsideraFechas->setObjectName(QStringLiteral("CBConsideraFechas"));
    CBConsideraFechas->setChecked(true);
    fila->addWidget(CBConsideraFechas);
    fila->addStretch();
    DBSGInforme->Modelo()->DefinirColumnas({
        Columna("Propietario", "Propietario", FormatoColumna::Texto, 260),
        Columna("Moneda", "Moneda", FormatoColumna::Texto, 90),
        Columna("cantidad", "Cantidad de cobros", FormatoColumna::Entero, 110),
        Columna("total", "Recaudación de Administración", FormatoColumna::Importe, 170),
    });
    // The totals: owners, fees and average (per currency when there are several).
    PTotales->show();
    if (auto *l = qobject_cast<QHBoxLayout *>(PTotales->layout())) {
        // Empties the base's totals row to build another one. The old widgets are hidden and not
        // deleted, so pointers the base holds to them stay valid; deleting a layout item does not
        // delete its widget.
        while (QLayoutItem *item = l->takeAt(0)) {
            if (item->widget())
                item->widget()->hide();
            delete item;
        }
        // These labels exist only when the panel had the expected layout; otherwise they stay
        // null, and CalcularTotales tests for that.
        LCantidad = new QLabel(PTotales);
        LCantidad->setObjectName(QStringLiteral("LCantidad"));
        LTotal = new QLabel(PTotales);
        LTotal->setObjectName(QStringLiteral("LTotal"));
        LPromedio = new QLabel(PTotales);
        LPromedio->setObjectName(QStringLiteral("LPromedio"));
        l->addStretch(1);
        l->addWidget(new QLabel(QStringLiteral("Cantidad:"), PTotales));
        l->addWidget(LCantidad);
        l->addSpacing(16);
        l->addWidget(new QLabel(QStringLiteral("Total:"), PTotales));
        l->addWidget(LTotal);
        l->addSpacing(16);
        l->addWidget(new QLabel(QStringLiteral("Promedio:"), PTotales));
        l->addWidget(LPromedio);
    }
    // The visibility test keeps changes made before the window shows, such as those during set-up,
    // from running the query.
    const auto reprocesar = [this] {
        if (isVisible())
            AProcesarExecute();
    };
    connect(CBConsideraFechas, &QCheckBox::toggled, this, reprocesar);
    connect(dtpFechaDesde, &QDateEdit::dateChanged, this, reprocesar);
    connect(dtpFechaHasta, &QDateEdit::dateChanged, this, reprocesar);
}

// Sets the range to the whole current month, after the base so that these dates are the ones that
// stand. On 10 February 2024 it gives 1 to 29 February.
void TFInformeMejoresPropietarios::FormCreate()
{
    TFFormBaseInforme::FormCreate();
    const QDate hoy = Reloj::Hoy();
    // Without the blockers each setDate could start a run, the first of them with a range half
    // changed. They last until the end of the method.
    const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
}

void TFInformeMejoresPropietarios::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("P.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Propietario")};
    SetCampoBusqueda(QStringLiteral("P.Nombre"));
    SetNombreListado(QStringLiteral("Listado de los mejores propietarios"));
}

// The date range is hidden when it is not considered, and the query gets 1 or 0 to match, so
// screen and result agree.
void TFInformeMejoresPropietarios::AProcesarExecute()
{
    GBFiltroFechas->setVisible(CBConsideraFechas->isChecked());
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("consideraFechas"), CBConsideraFechas->isChecked() ? 1 : 0);
    TFFormBaseInforme::AProcesarExecute();
}

// Replaces the rows just read with one per owner and currency, then lets the base and the totals
// work on the grouped rows. m_filas keeps the grouped result for CalcularTotales.
void TFInformeMejoresPropietarios::qInformeAfterOpen()
{
    // Loading rows below may bring control back to this method; the flag makes such a nested call
    // skip the grouping, which would otherwise take sums for single collections.
    if (!m_agrupando) {
        // The query lists each collection; the report shows them added up
        // per owner and currency, the fees rounded from the stored integers.
        m_agrupando = true;
        QList<QVariantList> cobros;
        for (int f = 0; f < qInforme->CantidadFilas(); ++f) {
            QVariantList fila;
            // The first eight columns are taken by position, so the order of the SELECT is part of
            // the contract with AgruparRankingPropietarios.
            for (int c = 0; c < 8; ++c)
                fila << qInforme->ValorEn(f, c);
            cobros << fila;
        }
        m_filas = AgruparRankingPropietarios(cobros);
        QList<QVariantList> filas;
        // The grouped rows are padded with two empty values to keep the width of eight that the
        // query's rows were read with.
        for (const FilaRankingPropietario &r : m_filas)
            filas << QVariantList{r.idPropietario, r.propietario, r.idMoneda, r.moneda, r.cantidad,
                                  r.total.AVariant(),  QVariant(),     QVariant()};
        qInforme->CargarFilas(filas);
        m_agrupando = false;
    }
    TFFormBaseInforme::qInformeAfterOpen();
    CalcularTotales();
}

// Writes the three totals from m_filas, not from the grid. The count is the number of grouped
// rows, one per owner and currency.
void TFInformeMejoresPropietarios::CalcularTotales()
{
    if (!LCantidad)
        return;
    const QList<TotalRanking> totales = TotalesRanking(m_filas);
    LCantidad->setText(FormatearEntero(m_filas.size()));
    QStringList total, promedio;
    for (const TotalRanking &t : totales) {
        // The currency is named only when there are several, since amounts in different currencies
        // are never added together. Two of them read like "Pesos 100,00  |  Dólares 50,00", a
        // single one just as its amount.
        const QString prefijo = totales.size() > 1 ? t.moneda + QLatin1Char(' ') : QString();
        total << prefijo + FormatearImporte(t.total, 2);
        promedio << prefijo + FormatearImporte(t.promedio, 2);
    }
    // With no rows there is no currency to list, so a zero amount is shown in place of an empty
    // label.
    LTotal->setText(total.isEmpty() ? FormatearImporte(Importe(), 2) : total.join(QStringLiteral("  |  ")));
    LPromedio->setText(promedio.isEmpty() ? FormatearImporte(Importe(), 2) : promedio.join(QStringLiteral("  |  ")));
}

// ----------------------------------------------------------------- balances

TFInformeCtaCtes::TFInformeCtaCtes(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FInformeCtaCtes"));
    const QString titulo = QStringLiteral("Informe de saldos de movimientos extra de dinero por persona");
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    GBFiltroFechas->hide();
    PTotales->hide();
    qInforme->SetSQL(SqlSaldosCtaCte());
    SetCampoClave(QStringLiteral("idPersona"));
    DBSGInforme->Modelo()->DefinirColumnas({
        Columna("Persona", "Persona", FormatoColumna::Texto, 320),
        Columna("Saldo", "Saldo", FormatoColumna::Importe, 140),
    });
    DBSGInforme->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &estilo) {
        if (i.row() < 0 || i.row() >= qInforme->CantidadFilas())
            return;
        estilo.fondo = ColoresSkin.DBGRID_FONDO;
        // Only a balance below zero is red; exactly zero counts with the positive ones and is
        // green.
        estilo.texto = LeerImporte(qInforme->Valor(i.row(), QStringLiteral("Saldo"))) < Importe()
                           ? QColor(0xC0, 0x00, 0x00)
                           : QColor(0x00, 0x80, 0x00);
    });
    AVerDetalles = accionDeInforme(this, QStringLiteral("Ver detalles de la cta. cte."), "AVerDetalles", 0);
    AVerPersona = accionDeInforme(this, QStringLiteral("Ver detalles de la persona"), "AVerPersona", 1);
    PMGrilla->setDefaultAction(AVerDetalles);
    connect(AVerDetalles, &QAction::triggered, this, &TFInformeCtaCtes::AVerDetallesExecute);
    connect(AVerPersona, &QAction::triggered, this, &TFInformeCtaCtes::AVerPersonaExecute);
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, &TFInformeCtaCtes::AVerDetallesExecute);
}

void TFInformeCtaCtes::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("P.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Persona")};
    SetCampoBusqueda(QStringLiteral("P.Nombre"));
    SetNombreListado(QStringLiteral("Listado de saldos de personas"));
}

// The agency is this report's only parameter of its own and is set again before every run.
void TFInformeCtaCtes::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// Opens the person's account and reruns the report whatever the window's result: movements entered
// there can change the balance even if it is not closed with OK.
void TFInformeCtaCtes::AVerDetallesExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio()) {
        MostrarAdvertencia(QStringLiteral("No se seleccionó ninguna persona."));
        return;
    }
    PosicionGuardada posicion(*qInforme);
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFCtaCteInquilino), this));
    if (auto *ctaCte = dynamic_cast<ITFCtaCteInquilino *>(ventana.get())) {
        ctaCte->InicializarPersona(LeerEntero(qInforme->Valor("idPersona"), 0));
        Modal::Ejecutar(*ventana);
    }
    AProcesarExecute();
}

// Opens the person editor at its follow-up notes, as the follow-ups report does. Here the rerun
// does depend on OK, unlike after the account window.
void TFInformeCtaCtes::AVerPersonaExecute()
{
    if (!qInforme->Abierto() || qInforme->Vacio()) {
        MostrarAdvertencia(QStringLiteral("No se seleccionó ninguna persona."));
        return;
    }
    PosicionGuardada posicion(*qInforme);
    if (abrirPersonaEnSeguimientos(this, LeerEntero(qInforme->Valor("idPersona"), 0)))
        AProcesarExecute();
}

// -------------------------------------------------------------- sent mails

TFEnviosDeMails::TFEnviosDeMails(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FEnviosDeMails"));
    const QString titulo = QStringLiteral("Listado de mails enviados desde Vardelia ");
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    PTotales->hide();
    qInforme->SetSQL(SqlEnviosDeMails());
    SetCampoClave(QStringLiteral("idEnvio"));
    DBSGInforme->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
        Columna("hora", "Hora", FormatoColumna::Texto, 60),
        Columna("asunto", "Asunto", FormatoColumna::Texto, 260),
        Columna("destinatario", "Destinatario", FormatoColumna::Texto, 220),
        Columna("TipoDeEnvio", "Tipo de envío", FormatoColumna::Texto, 150),
        Columna("usuarios", "Usuario", FormatoColumna::Texto, 140),
        Columna("remitente", "Remitente", FormatoColumna::Texto, 200),
    });
    // As in the ranking, a date change runs the query only once the window is visible.
    const auto reprocesar = [this] {
        if (isVisible())
            AProcesarExecute();
    };
    connect(dtpFechaDesde, &QDateEdit::dateChanged, this, reprocesar);
    connect(dtpFechaHasta, &QDateEdit::dateChanged, this, reprocesar);
}

// Starts with the current month, first to last day; the signals are blocked so that setting the
// two dates does not cause two runs.
void TFEnviosDeMails::FormCreate()
{
    TFFormBaseInforme::FormCreate();
    const QDate hoy = Reloj::Hoy();
    const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
}

void TFEnviosDeMails::AConfigurarInformeExecute()
{
    // Four searchable fields, paired by position with the captions below; a field added to one
    // list needs its caption at the same place in the other.
    CamposBusqueda = {QStringLiteral("EM.destinatario"), QStringLiteral("EM.asunto"), QStringLiteral("TE.descripcion"),
                      QStringLiteral("U.nombre")};
    DescripcionesBusqueda = {QStringLiteral("Destinatario"), QStringLiteral("Asunto"), QStringLiteral("Tipo de envío"),
                             QStringLiteral("Usuario")};
    SetCampoBusqueda(QStringLiteral("EM.destinatario"));
    SetNombreListado(QStringLiteral("Listado de mails enviados"));
}

// Sets the agency and leaves the rest of the run, with the date range shown on screen, to the
// base.
void TFEnviosDeMails::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// ------------------------------------------------------------------ prints

void TFInformeSeguimientosBase::AImprimirExecute()
{
    imprimirInformeGestion(*this, Panel3->text(), false);
}

void TFInformeMejoresPropietarios::AImprimirExecute()
{
    // The period is printed only while the box is ticked, so a ranking over all dates does not
    // carry a range that was not applied.
    imprimirInformeGestion(*this, Panel3->text(), CBConsideraFechas->isChecked());
}

void TFInformeCtaCtes::AImprimirExecute()
{
    imprimirInformeGestion(*this, Panel3->text(), false);
}

void TFEnviosDeMails::AImprimirExecute()
{
    // Always prints the period, since this report has no option to ignore the dates.
    imprimirInformeGestion(*this, Panel3->text(), true);
}
