/*
 * Lists the company's temporary stays in a filtered grid, beside its temporary properties and a
 * month calendar of the chosen one. Three sets of data move together: the stays in qInforme, the
 * properties in qInmueblesTMP, and m_reservas, the chosen property's stays in the month shown,
 * from which the calendar is painted. Choosing a property, month or year reloads m_reservas. Stay
 * actions open the editor through editar and hand its result to tras, which refreshes list and
 * calendar. FormCreate sets the controls and loads the first calendar while m_listo holds the
 * change handlers back; FormShow lets them run.
 */
#include "rentals/windows/AlquileresTemporales.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AlquilerTemporalABM.h"
#include "rentals/engine/DMAlquilerTemporal.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// These three colours are shared by the calendar days, the legend under it and the state icons of
// the list, so changing one here keeps the three places in step.
const QColor kDisponible(120, 188, 111);
const QColor kReservado(Qt::yellow);
const QColor kOcupado(Qt::red);

// Builds one entry of the legend. The background colour goes through the palette, and a QLabel
// paints its palette's Window colour only with autoFillBackground on.
QLabel *muestraColor(QWidget *padre, const QColor &color, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

// Paints a day of the calendar by the stays of the chosen property.
class DelegadoCalendario : public QStyledItemDelegate
{
public:
    // The window is also the Qt parent, so it deletes the delegate, and m_ventana stays valid as
    // long as the delegate is in use.
    explicit DelegadoCalendario(TFAlquileresTemporales *ventana)
        : QStyledItemDelegate(ventana), m_ventana(ventana) {}

    // Asks the window for the date and stays of the cell each time it paints, so after m_reservas
    // changes a repaint of the viewport is enough and the table items need no rebuilding. The day
    // number also comes from the date, not from the item's text.
    void paint(QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        // Row 0 holds the weekday names, which are ordinary items and get the default painting.
        if (indice.row() == 0) {
            QStyledItemDelegate::paint(p, opcion, indice);
            return;
        }
        const QRect r = opcion.rect;
        p->save();
        // White first: a cell outside the month has no valid date and stays blank.
        p->fillRect(r, Qt::white);
        const QDate dia = m_ventana->FechaDeCelda(indice.row(), indice.column());
        if (dia.isValid()) {
            // Later tests win. A free day is green, a reservation turns it yellow, an occupied
            // stay turns it red even if the day is also reserved, and a day before today takes the
            // button colour whatever its stays are. With no property chosen the days stay green,
            // past ones included.
            QColor fondo = kDisponible;
            const bool hayInmueble = m_ventana->IdInmuebleActual() > 0;
            const Temporarios::DiaCalendario d =
                hayInmueble ? m_ventana->EstadoDelDia(dia) : Temporarios::DiaCalendario{};
            if (d.reservado)
                fondo = kReservado;
            if (d.ocupado)
                fondo = kOcupado;
            const QDate hoy = Reloj::Hoy();
            if (hayInmueble && dia < hoy)
                fondo = opcion.palette.color(QPalette::Button);
            p->fillRect(r, fondo);
            const TFAlquileresTemporales::GeometriaDia g =
                TFAlquileresTemporales::GeometriaDiaCalendario(r, QFontMetrics(opcion.font));
            // Departures are marked from today on, as past days show no state. An empty circle
            // means the cell is too small to hold one.
            if (hayInmueble && dia >= hoy && d.egreso && !g.circulo.isEmpty()) {
                // A stay leaves that morning: yellow when another enters.
                p->setRenderHint(QPainter::Antialiasing);
                p->setBrush(d.ingreso ? kReservado : kDisponible.darker(115));
                p->setPen(Qt::black);
                p->drawEllipse(g.circulo);
            }
            p->setPen(Qt::black);
            p->setFont(opcion.font);
            p->drawText(g.numero, Qt::AlignLeft | Qt::AlignTop, QString::number(dia.day()));
        }
        p->restore();
    }

private:
    TFAlquileresTemporales *m_ventana;
};

}

// Splits a day cell into the number's box and the circle's box. For a 60 by 30 cell at 0,0 and
// text 14 by 14, the number takes x 4 to 17 and y 2 to 15. The room beside it is 38 by 26 and the
// room below 56 by 10, so the circle goes beside, 26 across, at x 26 and y 2. In a narrow, tall
// cell the room below wins.
TFAlquileresTemporales::GeometriaDia TFAlquileresTemporales::GeometriaDiaCalendario(const QRect &celda,
                                                                                   const QFontMetrics &medida)
{
    constexpr int margen = 2;
    GeometriaDia g;
    // The widest day number, at the top left.
    g.numero = QRect(celda.left() + 2 * margen, celda.top() + margen, medida.horizontalAdvance(QStringLiteral("30")),
                     medida.height());
    // The circle in the larger room left: beside the number or under it.
    const QRect derecha(g.numero.right() + 1 + margen, celda.top() + margen,
                        celda.right() - margen - g.numero.right() - margen, celda.height() - 2 * margen);
    const QRect debajo(celda.left() + margen, g.numero.bottom() + 1 + margen, celda.width() - 2 * margen,
                       celda.bottom() - margen - g.numero.bottom() - margen);
    // The largest circle that fits a rectangle is as wide as its shorter side, so the two rooms
    // are compared by that side and not by area.
    auto lado = [](const QRect &r) { return qMin(r.width(), r.height()); };
    const QRect area = lado(derecha) >= lado(debajo) ? derecha : debajo;
    const int diametro = lado(area);
    // In a tiny cell the sides can come out zero or negative; the circle then stays an empty
    // QRect, which the delegate tests before drawing.
    if (diametro > 0)
        g.circulo = QRect(area.left() + (area.width() - diametro) / 2, area.top() + (area.height() - diametro) / 2,
                          diametro, diametro);
    return g;
}

TFAlquileresTemporales::TFAlquileresTemporales(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FAlquileresTemporales"));
    setWindowTitle(QStringLiteral("Listado de alquileres temporales"));
    Panel3->setText(QStringLiteral("Listado de alquileres temporales"));
    SetNombreListado(QStringLiteral("Listado de alquileres temporales"));

    // The stay's owner is the one it is settled with.
    qInforme->SetSQL(QStringLiteral(
        "SELECT * FROM ("
        " SELECT '' AS Flag, A.idAlquiler, A.idInmueble, A.idEstado, A.fechaUltimoEstado,"
        " A.fechaInicio AS FechaInicio, A.fechaFin AS FechaFin, A.precioDia, A.porcComisionInmo, I.codigo,"
        " TI.Nombre AS TipoInmueble, I.direccion AS DirInmueble, PInq.Nombre AS Inquilino,"
        " A.idPropietario, PProp.Nombre AS Propietario,"
        " COALESCE((SELECT SUM(E.monto) FROM AlquilerTemporalExtras E WHERE E.idAlquilerTmp = A.idAlquiler), 0)"
        "   AS Servicios,"
        " COALESCE((SELECT SUM(D.monto) FROM AlquilerTemporalDet D WHERE D.idAlquilerTmp = A.idAlquiler), 0)"
        "   AS Pagado,"
        " M.Nombre AS Moneda"
        " FROM AlquilerTemporalEnc A"
        " INNER JOIN Inmuebles I ON I.idInmueble = A.idInmueble"
        " INNER JOIN Personas PInq ON PInq.idPersona = A.idInquilino"
        " LEFT JOIN Personas PProp ON PProp.idPersona = A.idPropietario"
        " LEFT JOIN TiposDeInmuebles TI ON TI.idTipo = I.idTipoInmueble"
        " LEFT JOIN Monedas M ON M.idMoneda = A.idMoneda"
        " WHERE A.idEmpresa = :idEmpresa AND (:idInmueble = -1 OR A.idInmueble = :idInmueble)"
        " AND A.fechaInicio >= :FechaDesde AND A.fechaInicio <= :FechaHasta"
        " AND (:verSoloActivos = 0 OR A.idEstado IN (1, 2))) X"
        " WHERE __FILTRO_DE_BUSQUEDA__ ORDER BY FechaInicio, idAlquiler"));
    // The joins and sums sit in an inner SELECT so that the search filter of the outer WHERE can
    // use aliases such as Inquilino or DirInmueble, which SQL does not allow in the WHERE of the
    // SELECT that defines them.
    SetCampoClave(QStringLiteral("idAlquiler"));
    AsignarIdEmpresa(*qInforme);
    // In the query, -1 turns off the property test, and verSoloActivos 1 keeps the stays with
    // idEstado 1 or 2. Both are only starting values: AProcesarExecute sets them again from the
    // check boxes before it runs the query.
    qInforme->SetParametro(QStringLiteral("idInmueble"), -1);
    qInforme->SetParametro(QStringLiteral("verSoloActivos"), 1);
    qInforme->AgregarCampoCalculado(QStringLiteral("Estado"), [](const Dataset &q) {
        return QVariant(Temporarios::TextoEstado(LeerEntero(q.Valor(QStringLiteral("idEstado")), 0),
                                                 LeerFecha(q.Valor(QStringLiteral("fechaUltimoEstado")))));
    });
    // The field is named Dias but holds the nights between arrival and departure, as its column
    // title says.
    qInforme->AgregarCampoCalculado(QStringLiteral("Dias"), [](const Dataset &q) {
        return QVariant(Temporarios::Noches(LeerFecha(q.Valor(QStringLiteral("FechaInicio"))),
                                            LeerFecha(q.Valor(QStringLiteral("FechaFin")))));
    });
    // The stay's money as its editor shows it.
    auto totales = [](const Dataset &q) {
        return Temporarios::CalcularTotales(
            LeerFecha(q.Valor(QStringLiteral("FechaInicio"))), LeerFecha(q.Valor(QStringLiteral("FechaFin"))),
            LeerImporte(q.Valor(QStringLiteral("precioDia"))), LeerImporte(q.Valor(QStringLiteral("porcComisionInmo"))),
            LeerImporte(q.Valor(QStringLiteral("Servicios"))), LeerImporte(q.Valor(QStringLiteral("Pagado"))));
    };
    qInforme->AgregarCampoCalculado(QStringLiteral("Total"),
                                    [totales](const Dataset &q) { return totales(q).total.AVariant(); });
    qInforme->AgregarCampoCalculado(QStringLiteral("Saldo"),
                                    [totales](const Dataset &q) { return totales(q).saldo.AVariant(); });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Flag", " ", true, 24, FormatoColumna::Texto},
        {"idAlquiler", "Ref.", true, 50, FormatoColumna::Entero},
        {"Estado", "Estado", true, 130, FormatoColumna::Texto},
        {"FechaInicio", "Fecha Ingreso", true, 85, FormatoColumna::Fecha},
        {"FechaFin", "Fecha Egreso", true, 85, FormatoColumna::Fecha},
        {"Dias", "Noches", true, 55, FormatoColumna::Entero},
        {"codigo", "Cod Inmueble", true, 70, FormatoColumna::Texto},
        {"TipoInmueble", "Tipo Inmueble", true, 100, FormatoColumna::Texto},
        {"DirInmueble", "Dirección", true, 180, FormatoColumna::Texto},
        {"Inquilino", "Cliente", true, 150, FormatoColumna::Texto},
        {"Total", "Total", true, 90, FormatoColumna::Importe},
        {"Pagado", "Pagado", true, 90, FormatoColumna::Importe},
        {"Saldo", "Saldo", true, 90, FormatoColumna::Importe},
        {"Moneda", "Moneda", true, 70, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 150, FormatoColumna::Texto},
    });
    // The state with its date is never cut.
    QStringList estados{Temporarios::TextoEstado(0, QDate())};
    // The date is just a sample that gives each text its dated form. A state added to
    // EstadosAlquilerTmp has to be added to this list too, or its text takes no part in the
    // column's width.
    for (const int e : {EstadosAlquilerTmp.Reservado, EstadosAlquilerTmp.Ocupado, EstadosAlquilerTmp.Finalizado,
                        EstadosAlquilerTmp.Cancelado})
        estados << Temporarios::TextoEstado(e, QDate(2000, 12, 28));
    DBSGInforme->Modelo()->SetEstados(QStringLiteral("Estado"), estados);
    // The state's picture in the first column, at the left of the cell.
    DBSGInforme->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        // The painter is called for cells of other columns too, and those are left as they are.
        if (DBSGInforme->Modelo()->CampoDeColumna(indice.column()).compare(QLatin1String("Flag"), Qt::CaseInsensitive)
            != 0)
            return;
        // The state is read from the row being painted, not from the current row, so each line
        // shows its own icon.
        estilo.icono = IconoEstado(LeerEntero(qInforme->Valor(indice.row(), QStringLiteral("idEstado")), 0));
    });
    PContenedorGrilla->setText(QStringLiteral("No se encontraron alquileres temporales"));
    PTotales->hide();

    // Filter strip.
    GBFiltroFechas->setTitle(
        QStringLiteral("LISTADO DE RESERVAS DE ALQUILERES TEMPORALES ( Alquilados por día )"));
    CBSoloActivos = new QCheckBox(QStringLiteral("Ver solo reservas activas"), GBFiltroFechas);
    CBSoloActivos->setObjectName(QStringLiteral("CBSoloActivos"));
    CBSoloActivos->setChecked(true);
    CBSoloInmueble = new QCheckBox(QStringLiteral("Ver solo las reservas del inmueble seleccionado"), GBFiltroFechas);
    CBSoloInmueble->setObjectName(QStringLiteral("CBSoloInmueble"));
    // Inserting at count - 1 puts each box before the layout's last item and keeps their order.
    // With 5 items the first box goes to position 4 and the second to 5, and the old last item
    // ends at 6.
    if (auto *l = qobject_cast<QHBoxLayout *>(GBFiltroFechas->layout())) {
        l->insertWidget(l->count() - 1, CBSoloActivos);
        l->insertWidget(l->count() - 1, CBSoloInmueble);
    }
    // The signal is clicked and not toggled, so a setChecked from code does not process the list;
    // only the user's action does.
    for (QCheckBox *c : {CBSoloActivos, CBSoloInmueble})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (m_listo)
                Ejecutar([this] { AProcesarExecute(); });
        });
    // The query tests this range against the stay's start date alone, so a stay that began before
    // the first date is not listed even if it ends inside the range.
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_listo)
                Ejecutar([this] { AProcesarExecute(); });
        });

    // Stay actions.
    ANuevo = NuevaAccion(this, QStringLiteral("Nuevo Alquiler Temporal"), "ANuevo");
    AModificar = NuevaAccion(this, QStringLiteral("Modificar"), "AModificar");
    AEliminar = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminar");
    AOcupar = NuevaAccion(this, QStringLiteral("Indicar ingreso al inmueble ( Ocupar )"), "AOcupar");
    AFinalizar = NuevaAccion(this, QStringLiteral("Finalizar estadía en el inmueble "), "AFinalizar");
    ACancelar = NuevaAccion(this, QStringLiteral("Cancelar alquiler temporal"), "ACancelar");
    AOcupar->setIcon(IconoEstado(EstadosAlquilerTmp.Ocupado));
    AFinalizar->setIcon(IconoEstado(EstadosAlquilerTmp.Finalizado));
    ACancelar->setIcon(IconoEstado(EstadosAlquilerTmp.Cancelado));
    AAgregarServicioExtra = NuevaAccion(this, QStringLiteral("Agregar servicio adicional"), "AAgregarServicioExtra");
    AAsentarPagos = NuevaAccion(this, QStringLiteral("Asentar pagos"), "AAsentarPagos");
    // The first existing button is taken before anything is inserted, so the stay buttons go ahead
    // of the inherited ones. With an empty toolbar it is nullptr, and insertActions then appends.
    QAction *primera = TBBotones->actions().isEmpty() ? nullptr : TBBotones->actions().first();
    TBBotones->insertActions(primera, {ANuevo, AModificar, AEliminar, AAsentarPagos});
    AImprimir->setVisible(false);
    AGuardarPDF->setVisible(false);
    if (TB_Imprimir)
        TB_Imprimir->setVisible(false);
    // Each group is inserted before the same inherited entry, so the groups appear in the order
    // written here, with a separator after each one, the last of them dividing the stay entries
    // from the inherited ones.
    QAction *inicio = PMGrilla->actions().isEmpty() ? nullptr : PMGrilla->actions().first();
    PMGrilla->insertActions(inicio, {AModificar, ANuevo, AEliminar});
    PMGrilla->insertSeparator(inicio);
    PMGrilla->insertActions(inicio, {AOcupar, AFinalizar, ACancelar});
    PMGrilla->insertSeparator(inicio);
    PMGrilla->insertActions(inicio, {AAgregarServicioExtra, AAsentarPagos});
    PMGrilla->insertSeparator(inicio);
    PMGrilla->setDefaultAction(AModificar);
    // Pairs each action with its method. A new stay action needs a row here to do something when
    // triggered, and a line in actualizarAcciones to follow the state and the user's rights.
    const std::pair<QAction *, void (TFAlquileresTemporales::*)()> acciones[] = {
        {ANuevo, &TFAlquileresTemporales::ANuevoExecute},
        {AModificar, &TFAlquileresTemporales::AModificarExecute},
        {AEliminar, &TFAlquileresTemporales::AEliminarExecute},
        {AOcupar, &TFAlquileresTemporales::AOcuparExecute},
        {AFinalizar, &TFAlquileresTemporales::AFinalizarExecute},
        {ACancelar, &TFAlquileresTemporales::ACancelarExecute},
        {AAgregarServicioExtra, &TFAlquileresTemporales::AAgregarServicioExtraExecute},
        {AAsentarPagos, &TFAlquileresTemporales::AAsentarPagosExecute},
    };
    // The member pointer is captured by copy, since the table is local to the constructor and is
    // gone when an action fires.
    for (const auto &[a, slot] : acciones)
        connect(a, &QAction::triggered, this, [this, slot] { Ejecutar([this, slot] { (this->*slot)(); }); });
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this,
            [this] { Ejecutar([this] { AModificarExecute(); }); });
    // Rights and states are checked again when the row changes, when the data changes and just
    // before the menu opens, so the menu does not show an outdated choice.
    connect(qInforme, &Dataset::FilaActualCambiada, this, [this] { actualizarAcciones(); });
    connect(qInforme, &Dataset::DatosCambiados, this, [this] { actualizarAcciones(); });
    connect(PMGrilla, &QMenu::aboutToShow, this, [this] { actualizarAcciones(); });

    // This creates qInmueblesTMP and the property actions, which actualizarAcciones uses without
    // testing for null. Nothing that calls actualizarAcciones may therefore run earlier in the
    // constructor.
    construirPanelDerecho();
}

// Builds the right side from top to bottom: property grid, its buttons, the chosen property's
// name, month and year, calendar and legend. At the end it moves the stays' panel and this one
// into a splitter. No data is read here; FormCreate does that.
void TFAlquileresTemporales::construirPanelDerecho()
{
    auto *derecho = new QWidget(AreaCliente());
    derecho->setObjectName(QStringLiteral("PInmuebles"));
    auto *l = new QVBoxLayout(derecho);
    l->setContentsMargins(4, 0, 0, 0);
    auto *titulo = new QLabel(QStringLiteral("Inmuebles temporarios"), derecho);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    l->addWidget(titulo);

    // The operation is an inner join, so a property is listed only when it has an operation row
    // with idOperacion 8. The remaining joins are left joins: a property without locality, owner
    // or currency still appears, with those columns empty.
    qInmueblesTMP = new Dataset(this);
    qInmueblesTMP->setObjectName(QStringLiteral("qInmueblesTMP"));
    qInmueblesTMP->SetSQL(QStringLiteral(
        "SELECT I.idInmueble, I.codigo, TI.Nombre AS TipoInmueble, PR.Nombre AS Provincia, L.Nombre AS Localidad,"
        " I.direccion AS dir, I.numero AS numInmueble, I.piso AS pisoInmueble, I.dpto AS dptoInmueble,"
        " PP.Nombre AS Propietario, ES.descripcion AS Estado, OPI.precio, M.Nombre AS moneda,"
        " OPI.idOperacion AS operacion, I.idEstado"
        " FROM Inmuebles I"
        " INNER JOIN OperacionesDeInmueble OPI ON OPI.idInmueble = I.idInmueble AND OPI.idOperacion = 8"
        " LEFT JOIN TiposDeInmuebles TI ON TI.idTipo = I.idTipoInmueble"
        " LEFT JOIN Localidades L ON L.idLocalidad = I.idLocalidad"
        " LEFT JOIN Provincias PR ON PR.idProvincia = I.idProvincia"
        " LEFT JOIN Personas PP ON PP.idPersona = I.idPropietario"
        " LEFT JOIN Estados ES ON ES.idEstado = I.idEstado"
        " LEFT JOIN Monedas M ON M.idMoneda = OPI.idMoneda"
        " WHERE I.idEmpresa = :idEmpresa AND COALESCE(I.archivado, 0) = 0"
        " ORDER BY OPI.precio, I.codigo"));
    // The address is put together from the four parts that the query returns as dir, numInmueble,
    // pisoInmueble and dptoInmueble; renaming one of those aliases breaks this field.
    qInmueblesTMP->AgregarCampoCalculado(QStringLiteral("Direccion"), [](const Dataset &q) {
        return QVariant(Temporarios::DireccionInmueble(
            LeerTexto(q.Valor(QStringLiteral("dir"))), LeerTexto(q.Valor(QStringLiteral("numInmueble"))),
            LeerTexto(q.Valor(QStringLiteral("pisoInmueble"))), LeerTexto(q.Valor(QStringLiteral("dptoInmueble")))));
    });
    DBSG_InmueblesTMP = new TDBSortGrid(derecho);
    DBSG_InmueblesTMP->setObjectName(QStringLiteral("DBSG_InmueblesTMP"));
    DBSG_InmueblesTMP->SetDataset(qInmueblesTMP);
    DBSG_InmueblesTMP->Modelo()->DefinirColumnas({
        {"codigo", "Código", true, 60, FormatoColumna::Texto},
        {"TipoInmueble", "Tipo Inmueble", true, 100, FormatoColumna::Texto},
        {"Localidad", "Localidad", true, 100, FormatoColumna::Texto},
        {"precio", "Precio", true, 80, FormatoColumna::Importe},
        {"moneda", "Moneda", true, 60, FormatoColumna::Texto},
        {"Direccion", "Direccion", true, 180, FormatoColumna::Texto},
    });
    DBSG_InmueblesTMP->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(DBSG_InmueblesTMP, 1);
    LSinInmuebles = new QLabel(QStringLiteral("No se encontraron inmuebles temporarios"), derecho);
    LSinInmuebles->setObjectName(QStringLiteral("LSinInmuebles"));
    LSinInmuebles->setAlignment(Qt::AlignCenter);
    LSinInmuebles->hide();
    l->addWidget(LSinInmuebles);

    auto *barraInm = new TBarraBotones(derecho);
    AAgregarInmueble = NuevaAccion(this, QStringLiteral("Agregar inmueble"), "AAgregarInmueble");
    AVerDetallesInmueble = NuevaAccion(this, QStringLiteral("Ver detalles del inmueble"), "AVerDetallesInmueble");
    AModificarInmueble = NuevaAccion(this, QStringLiteral("Modificar inmueble"), "AModificarInmueble");
    AReservarInmueble = NuevaAccion(this, QStringLiteral("Reservar inmueble"), "AReservarInmueble");
    barraInm->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bar offers only adding and reserving. Details and modification are reached from the
    // context menu, and details also by double click or by clicking the chosen property's name.
    barraInm->addActions({AAgregarInmueble, AReservarInmueble});
    l->addWidget(barraInm);
    PMInmuebles = new QMenu(this);
    PMInmuebles->setObjectName(QStringLiteral("PMInmuebles"));
    PMInmuebles->addActions({AVerDetallesInmueble, AAgregarInmueble, AModificarInmueble, AReservarInmueble});
    PMInmuebles->setDefaultAction(AVerDetallesInmueble);
    connect(DBSG_InmueblesTMP, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // For a scroll area such as this grid, Qt gives the position in viewport coordinates, so
        // it is the viewport that maps it to the screen; mapping from the grid itself would be off
        // by its header and frame.
        PMInmuebles->popup(DBSG_InmueblesTMP->viewport()->mapToGlobal(p));
    });
    const std::pair<QAction *, void (TFAlquileresTemporales::*)()> acciones[] = {
        {AAgregarInmueble, &TFAlquileresTemporales::AAgregarInmuebleExecute},
        {AVerDetallesInmueble, &TFAlquileresTemporales::AVerDetallesInmuebleExecute},
        {AModificarInmueble, &TFAlquileresTemporales::AModificarInmuebleExecute},
        {AReservarInmueble, &TFAlquileresTemporales::AReservarInmuebleExecute},
    };
    for (const auto &[a, slot] : acciones)
        connect(a, &QAction::triggered, this, [this, slot] { Ejecutar([this, slot] { (this->*slot)(); }); });
    connect(DBSG_InmueblesTMP, &QAbstractItemView::doubleClicked, this,
            [this] { Ejecutar([this] { AVerDetallesInmuebleExecute(); }); });
    // Moving to another property reloads the calendar's stays for it. Until the window is shown
    // this does nothing, because FormCreate makes the first load itself.
    connect(qInmueblesTMP, &Dataset::FilaActualCambiada, this, [this] {
        if (m_listo)
            Ejecutar([this] { CargarReservasInmueble(IdInmuebleActual(), MesCalendario(), AnioCalendario()); });
    });

    auto *disponibilidad = new QLabel(QStringLiteral("Disponibilidad para:"), derecho);
    disponibilidad->setFont(negrita);
    l->addWidget(disponibilidad);
    auto *seleccion = new QHBoxLayout;
    LInmuebleSeleccionadoTitulo = new QLabel(QStringLiteral("Inmueble seleccionado:"), derecho);
    seleccion->addWidget(LInmuebleSeleccionadoTitulo);
    LInmuebleSeleccionado = new TTarvoLabelButton(QString(), derecho);
    LInmuebleSeleccionado->setObjectName(QStringLiteral("LInmuebleSeleccionado"));
    connect(LInmuebleSeleccionado, &TTarvoLabelButton::Click, this,
            [this] { Ejecutar([this] { AVerDetallesInmuebleExecute(); }); });
    seleccion->addWidget(LInmuebleSeleccionado, 1);
    l->addLayout(seleccion);

    auto *mes = new QHBoxLayout;
    Cbmes = new QComboBox(derecho);
    Cbmes->setObjectName(QStringLiteral("Cbmes"));
    // The months are added from January on, so the index in the combo is the month less one;
    // MesCalendario and FormCreate rely on that.
    for (int m = 1; m <= 12; ++m)
        Cbmes->addItem(NombreMes(m));
    seAnio = new QSpinBox(derecho);
    seAnio->setObjectName(QStringLiteral("seAnio"));
    // The year stays in a range that QDate accepts, so the first day of the month that
    // FechaDeCelda builds is a valid date.
    seAnio->setRange(1900, 9999);
    mes->addWidget(Cbmes);
    mes->addWidget(seAnio);
    mes->addStretch(1);
    l->addLayout(mes);
    connect(Cbmes, &QComboBox::currentIndexChanged, this, [this] {
        if (m_listo)
            Ejecutar([this] { AGenerarCalendarioExecute(); });
    });
    connect(seAnio, &QSpinBox::valueChanged, this, [this] {
        if (m_listo)
            Ejecutar([this] { AGenerarCalendarioExecute(); });
    });

    // One row of weekday names and six weeks. Five weeks are not enough: a month of 31 days that
    // starts on a Saturday has 6 empty cells before it and needs 37.
    SG_Calendario = new QTableWidget(7, 7, derecho);
    SG_Calendario->setObjectName(QStringLiteral("SG_Calendario"));
    SG_Calendario->horizontalHeader()->hide();
    SG_Calendario->verticalHeader()->hide();
    SG_Calendario->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SG_Calendario->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SG_Calendario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG_Calendario->setSelectionMode(QAbstractItemView::NoSelection);
    SG_Calendario->setFocusPolicy(Qt::NoFocus);
    // A view does not take ownership of its delegate; this one is deleted by the window, its
    // parent.
    SG_Calendario->setItemDelegate(new DelegadoCalendario(this));
    SG_Calendario->setMinimumHeight(220);
    l->addWidget(SG_Calendario, 1);

    auto *leyenda = new QHBoxLayout;
    leyenda->addWidget(muestraColor(derecho, kDisponible, QStringLiteral("Disponible")));
    leyenda->addWidget(muestraColor(derecho, kReservado, QStringLiteral("Reservado")));
    leyenda->addWidget(muestraColor(derecho, kOcupado, QStringLiteral("Ocupado")));
    leyenda->addStretch(1);
    l->addLayout(leyenda);

    // The stays on the left, the properties and their calendar on the right.
    auto *raiz = qobject_cast<QVBoxLayout *>(AreaCliente()->layout());
    // The position is noted before the panel is taken out, so the splitter goes in exactly where
    // Panel6 was. This relies on the client area having a QVBoxLayout with Panel6 in it.
    const int i = raiz->indexOf(Panel6);
    raiz->removeWidget(Panel6);
    auto *division = new QSplitter(Qt::Horizontal, AreaCliente());
    division->setObjectName(QStringLiteral("SplitterTemporarios"));
    division->addWidget(Panel6);
    division->addWidget(derecho);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    raiz->insertWidget(i, division, 1);
}

// ------------------------------------------------------------------ opening

void TFAlquileresTemporales::FormCreate()
{
    // The opening range runs from the first of the month two months back to four months after
    // that. Opened on 15 May 2024, it goes from 1 March to 1 July. The changes made to the dates,
    // month and year here trigger no queries, since m_listo is not yet set.
    TFFormBaseInforme::FormCreate();
    const QDate hoy = Reloj::Hoy();
    const QDate desde = QDate(hoy.year(), hoy.month(), 1).addMonths(-2);
    dtpFechaDesde->setDate(desde);
    dtpFechaHasta->setDate(desde.addMonths(4));
    Cbmes->setCurrentIndex(hoy.month() - 1);
    seAnio->setValue(hoy.year());
    Ejecutar([this] {
        // The properties come first because opening them gives the current row that the stays are
        // then loaded for. The grid of days is drawn in either case, so an agency without
        // temporary properties still sees the month.
        CargarInmueblesTemporarios();
        ArmarCalendario(MesCalendario(), AnioCalendario());
        if (IdInmuebleActual() > 0)
            CargarReservasInmueble(IdInmuebleActual(), MesCalendario(), AnioCalendario());
    });
}

void TFAlquileresTemporales::FormShow()
{
    TFFormBaseInforme::FormShow();
    // From here on, changes to the filters, the month, the year and the chosen property run their
    // queries. It is set after the base class has finished showing the window, so that its work
    // does not set them off.
    m_listo = true;
}

void TFAlquileresTemporales::AConfigurarInformeExecute()
{
    // The names are columns of the list's query, and the descriptions below match them by
    // position: a field added here needs its text at the same place.
    CamposBusqueda = {"codigo", "DirInmueble", "TipoInmueble", "Inquilino", "Propietario", "idAlquiler"};
    DescripcionesBusqueda = {"Cod. Inmueble", "Dirección", "Tipo de Inmueble", "Cliente", "Propietario",
                             "Nro Referencia"};
    SetCampoBusqueda(QStringLiteral("Inquilino"));
    SetNombreListado(QStringLiteral("Listado de alquileres temporales"));
}

// The parameters have to be set before the base class runs the query. If the property box is
// checked but no property is selected, -1 is passed and the stays of all the properties are
// listed.
void TFAlquileresTemporales::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("verSoloActivos"), CBSoloActivos->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("idInmueble"),
                           CBSoloInmueble->isChecked() && IdInmuebleActual() > 0 ? IdInmuebleActual() : -1);
    TFFormBaseInforme::AProcesarExecute();
    actualizarAcciones();
}

// Gives 0 when the list is closed, empty or has no current row. The stay actions take 0 as
// "nothing selected" and leave without doing anything.
int TFAlquileresTemporales::IdAlquilerActual() const
{
    if (!qInforme->Abierto() || qInforme->Vacio() || qInforme->FilaActual() < 0)
        return 0;
    return LeerEntero(qInforme->Valor(QStringLiteral("idAlquiler")), 0);
}

int TFAlquileresTemporales::EstadoActual() const
{
    return IdAlquilerActual() > 0 ? LeerEntero(qInforme->Valor(QStringLiteral("idEstado")), 0) : 0;
}

int TFAlquileresTemporales::IdInmuebleActual() const
{
    if (!qInmueblesTMP->Abierto() || qInmueblesTMP->Vacio() || qInmueblesTMP->FilaActual() < 0)
        return 0;
    return LeerEntero(qInmueblesTMP->Valor(QStringLiteral("idInmueble")), 0);
}

// An action is enabled when both the stay's state and the user's right allow it: occupying needs a
// reserved stay, finishing an occupied one, and the rest of the changes one that takes nights.
// Deleting depends on the right alone here, as MotivoNoEliminable decides about the stay later.
// Several Execute methods test isEnabled again, so a condition loosened here is loosened there as
// well.
void TFAlquileresTemporales::actualizarAcciones()
{
    const int estado = EstadoActual();
    const bool activa = Temporarios::OcupaNoches(estado);
    const bool modificar = Derechos::PuedeModificar(ModulosSistema.Alquileres);
    ANuevo->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    AModificar->setEnabled(activa && modificar);
    AEliminar->setEnabled(IdAlquilerActual() > 0 && Derechos::PuedeEliminar(ModulosSistema.Alquileres));
    AOcupar->setEnabled(estado == EstadosAlquilerTmp.Reservado && modificar);
    AFinalizar->setEnabled(estado == EstadosAlquilerTmp.Ocupado && modificar);
    ACancelar->setEnabled(activa && modificar);
    AAgregarServicioExtra->setEnabled(activa && modificar);
    AAsentarPagos->setEnabled(activa && modificar);
    const bool hayInmueble = IdInmuebleActual() > 0;
    AVerDetallesInmueble->setEnabled(hayInmueble);
    AModificarInmueble->setEnabled(hayInmueble && Derechos::PuedeModificar(ModulosSistema.Inmuebles));
    AReservarInmueble->setEnabled(hayInmueble && Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    AAgregarInmueble->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
}

// Processing the list again loses the place, so the stay is looked up afterwards by its id. With 0
// no lookup is made, and a stay that the filters now leave out is simply not found.
void TFAlquileresTemporales::refrescar(int idAlquiler)
{
    AProcesarExecute();
    if (idAlquiler > 0)
        qInforme->Localizar(QStringLiteral("idAlquiler"), idAlquiler);
}

// ------------------------------------------------------------------ properties and calendar

void TFAlquileresTemporales::CargarInmueblesTemporarios()
{
    // The selected property is remembered before the query is opened again and looked up
    // afterwards. If there was none, or it is no longer listed, the first row is taken.
    const int anterior = IdInmuebleActual();
    AsignarIdEmpresa(*qInmueblesTMP);
    qInmueblesTMP->Abrir(ConexionDatos());
    if (anterior <= 0 || !qInmueblesTMP->Localizar(QStringLiteral("idInmueble"), anterior))
        qInmueblesTMP->Primero();
    const bool hay = !qInmueblesTMP->Vacio();
    DBSG_InmueblesTMP->setVisible(hay);
    LSinInmuebles->setVisible(!hay);
    LInmuebleSeleccionadoTitulo->setVisible(hay);
    LInmuebleSeleccionado->setVisible(hay);
    // Without properties there is no row whose stays could be loaded, so those of the earlier
    // property are dropped.
    if (!hay)
        m_reservas.clear();
    actualizarAcciones();
}

int TFAlquileresTemporales::MesCalendario() const
{
    return Cbmes->currentIndex() + 1;
}

int TFAlquileresTemporales::AnioCalendario() const
{
    return seAnio->value();
}

// Turns a cell into a date of the month shown, or an invalid date for the heading row and the
// cells before day 1 or after the last day. March 2024 starts on a Friday, so the offset is 5: row
// 1, column 5 gives day 1, column 4 gives 0 and is blank, and row 6, column 0 gives 35 - 5 + 1 =
// 31.
QDate TFAlquileresTemporales::FechaDeCelda(int fila, int columna) const
{
    if (fila < 1 || columna < 0 || columna > 6)
        return {};
    const QDate primero(AnioCalendario(), MesCalendario(), 1);
    // Sunday is column 0.
    const int desplazamiento = primero.dayOfWeek() % 7;
    const int dia = (fila - 1) * 7 + columna - desplazamiento + 1;
    if (dia < 1 || dia > primero.daysInMonth())
        return {};
    return QDate(AnioCalendario(), MesCalendario(), dia);
}

QIcon TFAlquileresTemporales::IconoEstado(int idEstado)
{
    // A disc of the state's colour with its sign in white: a clock for a
    // reservation, a door open for the stay, a tick for a finished stay, a
    // cross for a cancelled one.
    enum class Signo { Reloj, Ingreso, Fin, Cruz };
    static const auto dibujar = [](const QColor &color, Signo signo) {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color.darker(150), 2));
        p.setBrush(color);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        // The clock is the exception to the white signs: its disc is yellow, where white lines
        // would hardly show, so it is drawn in dark grey.
        QPen trazo(signo == Signo::Reloj ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white), 3, Qt::SolidLine,
                   Qt::RoundCap, Qt::RoundJoin);
        p.setPen(trazo);
        p.setBrush(Qt::NoBrush);
        switch (signo) {
        case Signo::Reloj:
            p.drawLine(QPointF(16, 16), QPointF(16, 8));
            p.drawLine(QPointF(16, 16), QPointF(22, 19));
            break;
        case Signo::Ingreso:
            p.drawRect(QRectF(10, 8, 12, 16));
            p.drawPoint(QPointF(19, 17));
            break;
        case Signo::Fin:
            p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(23, 11)}));
            break;
        case Signo::Cruz:
            p.drawLine(QPointF(11, 11), QPointF(21, 21));
            p.drawLine(QPointF(21, 11), QPointF(11, 21));
            break;
        }
        return QIcon(pm);
    };
    // Each icon is drawn once, at the first call, and shared afterwards, as the list asks for one
    // per visible row. They are local statics and not globals because a QPixmap needs the
    // application object to exist already.
    static const QIcon reservado = dibujar(kReservado, Signo::Reloj);
    static const QIcon ocupado = dibujar(kOcupado, Signo::Ingreso);
    static const QIcon finalizado = dibujar(kDisponible, Signo::Fin);
    static const QIcon cancelado = dibujar(QColor(0x9e, 0x9e, 0x9e), Signo::Cruz);
    if (idEstado == EstadosAlquilerTmp.Ocupado)
        return ocupado;
    if (idEstado == EstadosAlquilerTmp.Finalizado)
        return finalizado;
    if (idEstado == EstadosAlquilerTmp.Cancelado)
        return cancelado;
    // An idEstado that matches none of the three above, 0 included, gets the reservation's icon.
    return reservado;
}

// Answers from m_reservas alone, without a query, since it is called for each day painted. The
// answer therefore holds only for the property and month last loaded by CargarReservasInmueble.
Temporarios::DiaCalendario TFAlquileresTemporales::EstadoDelDia(const QDate &dia) const
{
    return Temporarios::EstadoDelDia(m_reservas, dia);
}

// Writes the weekday names and day numbers. The dates come from FechaDeCelda, which reads the
// month and year controls, so those must already show the wanted month when this is called.
void TFAlquileresTemporales::ArmarCalendario(int mes, int anio)
{
    Q_UNUSED(mes)
    Q_UNUSED(anio)
    SG_Calendario->clearContents();
    static const QStringList dias{"dom.", "lun.", "mar.", "mié.", "jue.", "vie.", "sab."};
    for (int c = 0; c < 7; ++c) {
        auto *item = new QTableWidgetItem(dias.at(c));
        item->setTextAlignment(Qt::AlignCenter);
        SG_Calendario->setItem(0, c, item);
    }
    for (int f = 1; f < 7; ++f)
        for (int c = 0; c < 7; ++c) {
            const QDate d = FechaDeCelda(f, c);
            SG_Calendario->setItem(f, c, new QTableWidgetItem(d.isValid() ? QString::number(d.day()) : QString()));
        }
    SG_Calendario->viewport()->update();
}

// Loads the stays that colour the calendar. The title is read from the current row of
// qInmueblesTMP, so idInmueble must be that row's property, as it is in the calls made here.
void TFAlquileresTemporales::CargarReservasInmueble(int idInmueble, int mes, int anio)
{
    // Emptied before the query, so if that fails the calendar shows no stays rather than those of
    // the property chosen before.
    m_reservas.clear();
    if (idInmueble > 0) {
        // The three texts go in one arg call, which replaces them in a single pass; with chained
        // calls, a "%2" inside a code or type would be taken for a placeholder.
        LInmuebleSeleccionado->setText(QStringLiteral("( %1 ) %2 en %3")
                                           .arg(LeerTexto(qInmueblesTMP->Valor(QStringLiteral("codigo"))).trimmed(),
                                                LeerTexto(qInmueblesTMP->Valor(QStringLiteral("TipoInmueble"))),
                                                LeerTexto(qInmueblesTMP->Valor(QStringLiteral("Localidad")))));
        // The period ends on the last day of the month: for February 2024, one month after the 1st
        // is 1 March, and a day less is the 29th. Stays whose state takes no nights are skipped,
        // so they leave their days free.
        const QDate primero(anio, mes, 1);
        // Every stay whose nights touch the month, also one that spans it.
        for (const Temporarios::Estadia &e :
             Temporarios::EstadiasDelPeriodo(ConexionDatos(), EmpresaDeTrabajo(), idInmueble, primero,
                                             primero.addMonths(1).addDays(-1)))
            if (Temporarios::OcupaNoches(e.idEstado))
                m_reservas.push_back(e);
    } else {
        LInmuebleSeleccionado->setText(QString());
    }
    SG_Calendario->viewport()->update();
    actualizarAcciones();
    // When the list is limited to the chosen property it has to follow the new choice. During
    // FormCreate m_listo prevents this, so the list is not processed before the window is shown.
    if (CBSoloInmueble->isChecked() && m_listo)
        AProcesarExecute();
}

// Redraws the days and then loads the stays for the month and year in the controls. It is also
// what the other methods call once a stay or a property has changed.
void TFAlquileresTemporales::AGenerarCalendarioExecute()
{
    ArmarCalendario(MesCalendario(), AnioCalendario());
    if (IdInmuebleActual() > 0)
        CargarReservasInmueble(IdInmuebleActual(), MesCalendario(), AnioCalendario());
    else
        m_reservas.clear();
}

// ------------------------------------------------------------------ stay actions

bool TFAlquileresTemporales::editar(const QString &modo, const std::function<void(TFAlquilerTemporalABM &)> &preparar)
{
    // Opens the stay editor and returns true only when it stored the stay. Mode "A" starts a new
    // stay with id 0; other modes take the selected one. preparar runs after Inicializar, so it
    // acts on an editor that already has its stay, for instance to cancel it or to show its
    // payments.
    TFAlquilerTemporalABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(modo, modo == QLatin1String("A") ? 0 : IdAlquilerActual());
    if (preparar)
        preparar(editor);
    const CierreDeEditor cierre = EjecutarEditor(editor);
    const bool guardado = cierre == CierreDeEditor::Grabado;
    // Kept for tras, which uses it to leave out the success message. It is set again on each call,
    // so a value from an earlier edit does not linger.
    m_grabadoAntes = guardado && editor.GrabadoAntes();
    // Only the editor knows the id of a stay it has just created, so the list is refreshed here
    // and the callers of mode "A" pass 0 to tras.
    if (guardado && modo == QLatin1String("A"))
        refrescar(editor.GetIdAlquiler());
    else if (cierre == CierreDeEditor::SinConfirmar) {
        // The stay may have been stored: its row and the nights it takes.
        refrescar(IdAlquilerActual());
        AGenerarCalendarioExecute();
    }
    return guardado;
}

// Finishes an edit: list first, then calendar if asked, then the message, so that the user reads
// it over updated data. An idAlquiler of 0 skips the list because editar has already refreshed it,
// and an empty message shows nothing.
void TFAlquileresTemporales::tras(bool guardado, bool conCalendario, const QString &mensaje, int idAlquiler)
{
    if (!guardado)
        return;
    if (idAlquiler > 0)
        refrescar(idAlquiler);
    if (conCalendario)
        AGenerarCalendarioExecute();
    if (!mensaje.isEmpty() && !m_grabadoAntes)
        MostrarInformacion(mensaje);
}

void TFAlquileresTemporales::ANuevoExecute()
{
    if (!ANuevo->isEnabled())
        return;
    // editar is an argument of tras, so it has run in full, and has set m_grabadoAntes, before
    // tras begins.
    tras(editar(QStringLiteral("A"), {}), true, QStringLiteral("Se agregó correctamente la reserva del alquiler temporal."),
         0);
}

void TFAlquileresTemporales::AModificarExecute()
{
    const int id = IdAlquilerActual();
    // The right is tested here and not the action's state, so a double click also opens a stay for
    // which the Modificar entry is disabled.
    if (id <= 0 || !Derechos::PuedeModificar(ModulosSistema.Alquileres))
        return;
    tras(editar(QStringLiteral("M"), {}), true, QStringLiteral("Se modificó correctamente el alquiler."), id);
}

void TFAlquileresTemporales::AOcuparExecute()
{
    // The id is taken before the editor opens and passed on to tras, which uses it to return to
    // the same stay after the list is processed again. The methods for finishing and cancelling
    // work in the same way, each with its own step in mode "C".
    const int id = IdAlquilerActual();
    if (id <= 0 || !AOcupar->isEnabled())
        return;
    tras(editar(QStringLiteral("C"), [](TFAlquilerTemporalABM &e) { e.Ocupar(); }), true,
         QStringLiteral("Se ocupó correctamente el alquiler."), id);
}

void TFAlquileresTemporales::AFinalizarExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AFinalizar->isEnabled())
        return;
    tras(editar(QStringLiteral("C"), [](TFAlquilerTemporalABM &e) { e.Finalizar(); }), true,
         QStringLiteral("Se finalizó correctamente la estadía en el alquiler."), id);
}

void TFAlquileresTemporales::ACancelarExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !ACancelar->isEnabled())
        return;
    tras(editar(QStringLiteral("C"), [](TFAlquilerTemporalABM &e) { e.Cancelar(); }), true,
         QStringLiteral("Se canceló correctamente el alquiler temporal."), id);
}

void TFAlquileresTemporales::AAgregarServicioExtraExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AAgregarServicioExtra->isEnabled())
        return;
    // No message and no calendar reload follow; the list is processed again, so its sums of extras
    // and payments, and the balance worked out from them, are up to date.
    tras(editar(QStringLiteral("M"), [](TFAlquilerTemporalABM &e) { e.MostrarServicios(); }), false, {}, id);
}

void TFAlquileresTemporales::AAsentarPagosExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !AAsentarPagos->isEnabled())
        return;
    tras(editar(QStringLiteral("M"), [](TFAlquilerTemporalABM &e) { e.MostrarPagos(); }), false, {}, id);
}

void TFAlquileresTemporales::AEliminarExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0)
        return;
    // The checks run from cheapest to last resort: the user's right, then whether this stay may be
    // deleted, and only then the question, so nobody confirms a deletion that would be refused.
    if (!Derechos::PuedeEliminar(ModulosSistema.Alquileres)) {
        MostrarAdvertencia(Derechos::EsSoloLectura() ? Derechos::TextoSoloLectura()
                                                      : QStringLiteral("Su usuario no tiene permiso para eliminar."));
        return;
    }
    const QString motivo = TDMAlquilerTemporal::MotivoNoEliminable(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    if (!motivo.isEmpty()) {
        MostrarInformacion(motivo);
        return;
    }
    if (!Preguntar(QStringLiteral("¿ Realmente desea ELIMINAR el alquiler temporal seleccionado ( Se eliminarán los "
                                  "pagos relacionados ) ?")))
        return;
    // A failure is reported here and the method leaves before the refresh, so the success message
    // is shown only when Eliminar has returned normally.
    try {
        TDMAlquilerTemporal::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    // The list drops the row and the calendar frees the nights. No lookup follows, since the stay
    // no longer exists.
    AProcesarExecute();
    AGenerarCalendarioExecute();
    MostrarInformacion(QStringLiteral("Se eliminó correctamente el alquiler temporal."));
}

// ------------------------------------------------------------------ property actions

void TFAlquileresTemporales::AAgregarInmuebleExecute()
{
    MostrarInformacion(QStringLiteral(
        "Recuerde que al agregar el inmueble debe indicar Alquiler Temporal como operación del inmueble."));
    // The window is created by its registered name and used through its interface, so this file
    // does not depend on its class. If the cast gives null, the method ends and unique_ptr deletes
    // whatever was created. Deleting a dialog that has a Qt parent also removes it from that
    // parent, so it is not deleted twice.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("A"), 0);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // A property added without the temporary rental operation is stored but does not appear in
    // this grid, which is why the reminder comes before the editor.
    CargarInmueblesTemporarios();
    AGenerarCalendarioExecute();
}

void TFAlquileresTemporales::AVerDetallesInmuebleExecute()
{
    const int id = IdInmuebleActual();
    if (id <= 0)
        return;
    // The result outlives the inner block, which destroys the details window before the editing
    // one opens; otherwise both would exist at once for the same property.
    int resultado = QDialog::Rejected;
    {
        std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
        auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
        if (!editor)
            return;
        editor->Inicializar(QStringLiteral("D"), id);
        resultado = Modal::Ejecutar(*ventana);
    }
    // The details window closes with Reintentar when it should be followed by modification, which
    // then works on the same current property.
    if (resultado == ResultadoModal::Reintentar)
        AModificarInmuebleExecute();
}

void TFAlquileresTemporales::AModificarInmuebleExecute()
{
    const int id = IdInmuebleActual();
    if (id <= 0)
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFInmuebleABM, this));
    auto *editor = dynamic_cast<ITFInmuebleABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("M"), id);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // The grid returns to the same property if it is still listed. The calendar is loaded again
    // too, as the title above it shows the code, type and locality, which may have changed.
    CargarInmueblesTemporarios();
    AGenerarCalendarioExecute();
    // A change stored by an earlier attempt was said so by the editor.
    if (!editor->GrabadoAntes())
        MostrarInformacion(QStringLiteral("Se modificó correctamente el Inmueble."));
}

void TFAlquileresTemporales::AReservarInmuebleExecute()
{
    const int id = IdInmuebleActual();
    if (id <= 0 || !AReservarInmueble->isEnabled())
        return;
    // The code is read before the editor opens and copied into the lambda, so the new stay starts
    // with the property selected at the time of the click.
    const QString codigo = LeerTexto(qInmueblesTMP->Valor(QStringLiteral("codigo"))).trimmed();
    tras(editar(QStringLiteral("A"), [codigo](TFAlquilerTemporalABM &e) { e.SetCodigoInmueble(codigo); }), true,
         QStringLiteral("Se agregó correctamente la reserva del alquiler temporal."), 0);
}
