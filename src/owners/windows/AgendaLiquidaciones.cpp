/*
 * Lists one row for each owner with settlements of the working agency in the chosen dates, and
 * tells whether more are due. The query returns the last settled month as a single number.
 * Calculated fields turn it into month, year and text, while the status text and the row colour
 * compare it with today and the due day in SEDiaVto. A change in any filter while the window is
 * visible runs the query again through AProcesarExecute. The grid's menu actions take the owner
 * from the current row and open windows about that owner, and a small report class prints the same
 * dataset.
 */
#include "owners/windows/AgendaLiquidaciones.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/windows/AlarmasDeLiquidacion.h"
#include "owners/windows/HistorialLiquidaciones.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "owners/interface/RegistroPropietarios.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolBar>
#include <memory>

namespace {
// Text colours for a row's state: red when settlements are pending, green when up to date, blue
// when the owner has no active rentals.
const QColor kPendiente(0xc0, 0x00, 0x00);
const QColor kLiquidacionAlDia(0x00, 0x80, 0x00);
const QColor kSinAlquileres(0x00, 0x00, 0xc0);
const QString kMarca = QStringLiteral("\u25CF"); // the state mark of the first column
}

bool TieneLiquidacionesPendientes(const QDate &hoy, int diaVto, int ultimoAnio, int ultimoMes)
{
    // Months between the last settled one and the current one.
    const int atraso = (hoy.year() * 12 + hoy.month()) - (ultimoAnio * 12 + ultimoMes);
    // Two or more months behind is pending whatever the day. Counting in months works across
    // years: November 2023 is 24287 and January 2024 is 24289, a gap of 2.
    if (atraso >= 2)
        return true;
    // One month behind is pending only after the due day, not on it. The due day is limited to the
    // length of the month: 31 becomes 30 in April, so April itself never counts as late, and 1 May
    // already makes a gap of two.
    if (atraso == 1)
        return hoy.day() > qBound(1, diaVto, hoy.daysInMonth());
    // Settled up to the current month, or ahead of it, which gives a negative gap.
    return false;
}

QString DescripcionLiquidacion(int alquileresActivos, bool pendiente, const QString &ultimaLiquidacion)
{
    // The order of the tests matters: an owner with no active rentals gets this text even when
    // months are unsettled. ColorDeFila tests in the same order, so text and colour agree.
    if (alquileresActivos <= 0)
        return QStringLiteral("Sin alquileres activos");
    if (pendiente)
        return QStringLiteral("Tiene Liquidaciones pendientes");
    // The last month is stated only for a single rental. With several, the text sends the user to
    // the details.
    if (alquileresActivos == 1)
        return QStringLiteral("Liquidado hasta ") + ultimaLiquidacion;
    return QStringLiteral("Ver detalles para más información.");
}

TFAgendaLiquidaciones::TFAgendaLiquidaciones(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FAgendaLiquidaciones"));
    setWindowTitle(QStringLiteral("Liquidaciones por Propietario"));
    Panel3->setText(QStringLiteral("Liquidaciones por Propietario"));
    SetNombreListado(QStringLiteral("Listado de liquidaciones"));
    // The last settled month comes from the owner's latest settlement date of
    // all time (of this agency), the latest (year, month) pair among the
    // settlements of that day, coded as year * 12 + month - 1.
    qInforme->SetSQL(QStringLiteral(
        "SELECT L.idPropietario, PE.Nombre AS Propietario, MAX(L.fecha) AS UltimaFecha, "
        "(SELECT MAX(CASE WHEN COALESCE(L2.mesLiquidadoHasta, 0) > 0 "
        "THEN L2.anioLiquidadoHasta * 12 + L2.mesLiquidadoHasta - 1 "
        "ELSE L2.anioLiquidado * 12 + L2.mesLiquidado - 1 END) "
        "FROM LiquidacionesPropietarios L2 WHERE L2.idPropietario = L.idPropietario AND L2.idEmpresa = :idEmpresa "
        "AND L2.fecha = (SELECT MAX(L3.fecha) FROM LiquidacionesPropietarios L3 "
        "WHERE L3.idPropietario = L.idPropietario AND L3.idEmpresa = :idEmpresa)) AS UltimoPeriodo, "
        "(SELECT COUNT(*) FROM Alquileres A INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
        "WHERE I.idPropietario = L.idPropietario AND I.idEmpresa = :idEmpresa AND A.activo = 1) AS AlquileresActivos "
        "FROM LiquidacionesPropietarios L INNER JOIN Personas PE ON (PE.idPersona = L.idPropietario) "
        "WHERE L.idEmpresa = :idEmpresa AND L.fecha >= :FechaDesde AND L.fecha <= :FechaHasta "
        "AND (:idPropietario = -1 OR L.idPropietario = :idPropietario) AND __FILTRO_DE_BUSQUEDA__ "
        "GROUP BY L.idPropietario, PE.Nombre ORDER BY PE.Nombre"));
    // The query groups by owner, so this field identifies a row. The date range decides which
    // owners appear and their UltimaFecha, but UltimoPeriodo and AlquileresActivos do not depend
    // on it.
    SetCampoClave(QStringLiteral("idPropietario"));
    // -1 is the value the query tests to let all owners through.
    qInforme->SetParametro(QStringLiteral("idPropietario"), -1);
    // Undoes the coding of UltimoPeriodo. March 2024 is 2024 * 12 + 2 = 24290; the remainder by 12
    // is 2, plus 1 gives month 3, and the division gives 2024. Counting months from 0 keeps
    // December in its own year.
    qInforme->AgregarCampoCalculado(QStringLiteral("UltimaMesLiquidado"), [](const Dataset &q) -> QVariant {
        const QVariant v = q.Valor("UltimoPeriodo");
        return v.isNull() ? QVariant() : QVariant(int(v.toLongLong() % 12) + 1);
    });
    qInforme->AgregarCampoCalculado(QStringLiteral("UltimoAnioLiquidado"), [](const Dataset &q) -> QVariant {
        const QVariant v = q.Valor("UltimoPeriodo");
        return v.isNull() ? QVariant() : QVariant(int(v.toLongLong() / 12));
    });
    // A null period gives an empty text here, whereas the month and year fields stay null.
    qInforme->AgregarCampoCalculado(QStringLiteral("UltimaLiquidacion"), [](const Dataset &q) -> QVariant {
        const QVariant v = q.Valor("UltimoPeriodo");
        if (v.isNull())
            return QString();
        return NombreMes(int(v.toLongLong() % 12) + 1) + QLatin1Char(' ') + QString::number(v.toLongLong() / 12);
    });
    // The mark is the same on all rows; only its colour, set by the cell painter below, tells the
    // state.
    qInforme->AgregarCampoCalculado(QStringLiteral("Flag"), [](const Dataset &) -> QVariant { return kMarca; });
    // Uses SEDiaVto, which is created further down in this constructor, so no row may be
    // calculated before that. It also reads UltimaLiquidacion, another calculated field.
    qInforme->AgregarCampoCalculado(QStringLiteral("DescLiquidacion"), [this](const Dataset &q) -> QVariant {
        return DescripcionLiquidacion(LeerEntero(q.Valor("AlquileresActivos"), 0),
                                      TieneLiquidacionesPendientes(q.FilaActual()),
                                      q.Valor("UltimaLiquidacion").toString());
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"Flag", " ", true, 30, FormatoColumna::Texto},
        {"UltimaFecha", "Fecha", true, 90, FormatoColumna::Fecha},
        {"Propietario", "Propietario", true, 280, FormatoColumna::Texto},
        {"UltimaLiquidacion", "Ultima Liquidación", true, 140, FormatoColumna::Texto},
        {"DescLiquidacion", "Estado liquidación", true, 260, FormatoColumna::Texto},
        {"AlquileresActivos", "Alquileres Activos", true, 110, FormatoColumna::Entero},
    });
    // Rows outside the dataset are left as they are. The background is the same for all the
    // others, so the state shows in the text colour alone.
    DBSGInforme->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        const int fila = indice.row();
        if (fila < 0 || fila >= qInforme->CantidadFilas())
            return;
        estilo.fondo = ColoresSkin.DBGRID_FONDO;
        estilo.texto = ColorDeFila(fila);
    });
    PTotales->hide();

    // Owner and due day beside the dates.
    CBPropietario = new QComboBox(GBFiltroFechas);
    CBPropietario->setObjectName(QStringLiteral("CBPropietario"));
    CBPropietario->setMinimumWidth(260);
    SEDiaVto = new QSpinBox(GBFiltroFechas);
    SEDiaVto->setObjectName(QStringLiteral("SEDiaVto"));
    // Allows 31 for any month; the shorter ones are handled when the due day is compared.
    SEDiaVto->setRange(1, 31);
    SEDiaVto->setValue(10);
    // Inserting before the last item keeps that item at the end and the new widgets in the order
    // written here. With another kind of layout the cast gives null and they are not placed in it.
    if (auto *l = qobject_cast<QHBoxLayout *>(GBFiltroFechas->layout())) {
        l->insertWidget(l->count() - 1, new QLabel(QStringLiteral("Propietario:"), GBFiltroFechas));
        l->insertWidget(l->count() - 1, CBPropietario);
        l->insertWidget(l->count() - 1, new QLabel(QStringLiteral("Día Vto:"), GBFiltroFechas));
        l->insertWidget(l->count() - 1, SEDiaVto);
    }

    auto accion = [this](const QString &texto, const QString &nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nombre);
        return a;
    };
    // Two actions share the text "Nueva Liquidación": this one goes on the toolbar and starts
    // without an owner, the other is in the grid's menu and starts with the owner of the row.
    ANuevaLiquidacion = accion(QStringLiteral("Nueva Liquidación"), QStringLiteral("ANuevaLiquidacion"));
    AVerDetalles = accion(QStringLiteral("Ver detalles"), QStringLiteral("AVerDetalles"));
    ANuevaLiquidacionPropietario =
        accion(QStringLiteral("Nueva Liquidación"), QStringLiteral("ANuevaLiquidacionPropietario"));
    AAlarmas = accion(QStringLiteral("Alarmas de liquidación"), QStringLiteral("AAlarmas"));
    ADetallesPropietario = accion(QStringLiteral("Detalles del Propietario"), QStringLiteral("ADetallesPropietario"));
    ADeuda = accion(QStringLiteral("Ver detalle de deuda al propietario"), QStringLiteral("ADeuda"));
    // On an empty toolbar value(0) is null, and insertAction then appends.
    TBBotones->insertAction(TBBotones->actions().value(0), ANuevaLiquidacion);
    const QList<QAction *> popup{AVerDetalles, ANuevaLiquidacionPropietario, AAlarmas, ADetallesPropietario, ADeuda};
    // Each action goes before whatever is at position i, which puts the five at the top in this
    // order and pushes the existing entries down.
    for (int i = 0; i < popup.size(); ++i)
        PMGrilla->insertAction(PMGrilla->actions().value(i), popup[i]);
    PMGrilla->setDefaultAction(AVerDetalles);
    connect(ANuevaLiquidacion, &QAction::triggered, this, &TFAgendaLiquidaciones::ANuevaLiquidacionExecute);
    connect(AVerDetalles, &QAction::triggered, this, &TFAgendaLiquidaciones::AVerDetallesExecute);
    connect(ANuevaLiquidacionPropietario, &QAction::triggered, this,
            &TFAgendaLiquidaciones::ANuevaLiquidacionPropietarioExecute);
    connect(AAlarmas, &QAction::triggered, this, &TFAgendaLiquidaciones::AAlarmasExecute);
    connect(ADetallesPropietario, &QAction::triggered, this, &TFAgendaLiquidaciones::ADetallesPropietarioExecute);
    connect(ADeuda, &QAction::triggered, this, &TFAgendaLiquidaciones::ADeudaExecute);
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, &TFAgendaLiquidaciones::AVerDetallesExecute);
    // The visibility test keeps filter changes made before the window is shown from running the
    // query.
    const auto reconsultar = [this] {
        if (isVisible())
            AProcesarExecute();
    };
    connect(CBPropietario, &QComboBox::currentIndexChanged, this, reconsultar);
    connect(SEDiaVto, &QSpinBox::valueChanged, this, reconsultar);
    connect(dtpFechaDesde, &QDateEdit::dateChanged, this, reconsultar);
    connect(dtpFechaHasta, &QDateEdit::dateChanged, this, reconsultar);
}

bool TFAgendaLiquidaciones::TieneLiquidacionesPendientes(int fila) const
{
    // A row outside the dataset is not pending, but a row with no known last period is.
    if (fila < 0 || fila >= qInforme->CantidadFilas())
        return false;
    const QVariant v = qInforme->Valor(fila, QStringLiteral("UltimoPeriodo"));
    if (v.isNull())
        return true;
    const qint64 periodo = v.toLongLong();
    // The leading :: is needed because this method hides the free function of the same name. The
    // period is split as in the calculated fields, with the month back in 1 to 12.
    return ::TieneLiquidacionesPendientes(Reloj::Hoy(), SEDiaVto->value(), int(periodo / 12), int(periodo % 12) + 1);
}

QColor TFAgendaLiquidaciones::ColorDeFila(int fila) const
{
    if (LeerEntero(qInforme->Valor(fila, QStringLiteral("AlquileresActivos")), 0) <= 0)
        return kSinAlquileres;
    return TieneLiquidacionesPendientes(fila) ? kPendiente : kLiquidacionAlDia;
}

void TFAgendaLiquidaciones::FormShow()
{
    const QDate hoy = Reloj::Hoy();
    {
        // Both dates are set with signals blocked, so that neither change can start a query with
        // half of the new range. The block ends with these braces.
        const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
        dtpFechaDesde->setDate(hoy.addMonths(-3));
        dtpFechaHasta->setDate(hoy);
    }
    cargarPropietarios();
    // Read-only users cannot create settlements or edit the owner; the actions that only show data
    // stay enabled.
    const bool escribe = !Derechos::EsSoloLectura();
    ANuevaLiquidacion->setEnabled(escribe);
    ANuevaLiquidacionPropietario->setEnabled(escribe);
    ADetallesPropietario->setEnabled(escribe);
    // Comes last so that the dates, the owner list and the rights are already set when the base
    // class takes over.
    TFFormBaseInforme::FormShow();
}

void TFAgendaLiquidaciones::cargarPropietarios()
{
    const QSignalBlocker bloqueo(CBPropietario);
    CBPropietario->clear();
    CBPropietario->addItem(QStringLiteral("  -- TODOS --"), -1);
    QSqlQuery q = ConexionDatos().Ejecutar(
        QStringLiteral("SELECT idPropietario, Nombre FROM V_Propietarios WHERE idEmpresa = :e ORDER BY Nombre"),
        {{QStringLiteral("e"), EmpresaDeTrabajo()}});
    while (q.next())
        CBPropietario->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

void TFAgendaLiquidaciones::AConfigurarInformeExecute()
{
    // PE is the alias of Personas in the query, so renaming it there means changing it here too.
    CamposBusqueda = {QStringLiteral("PE.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Propietario")};
    SetCampoBusqueda(QStringLiteral("PE.Nombre"));
    SetNombreListado(QStringLiteral("Listado de liquidaciones"));
}

void TFAgendaLiquidaciones::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    // Parameters must be set before the base class runs the query. With an empty combo currentData
    // would convert to 0 and the filter would look for an owner with that id, so -1 is used
    // instead.
    qInforme->SetParametro(QStringLiteral("idPropietario"),
                           CBPropietario->count() ? CBPropietario->currentData().toInt() : -1);
    TFFormBaseInforme::AProcesarExecute();
}

int TFAgendaLiquidaciones::idPropietario() const
{
    // 0 stands for no owner, the same value the toolbar action passes to nuevaLiquidacion.
    return qInforme->Vacio() ? 0 : LeerEntero(qInforme->Valor("idPropietario"), 0);
}

QString TFAgendaLiquidaciones::nombrePropietario() const
{
    return qInforme->Vacio() ? QString() : qInforme->Valor("Propietario").toString().trimmed();
}

void TFAgendaLiquidaciones::nuevaLiquidacion(int propietario)
{
    // The callback runs the query again and reports whether the list has any rows.
    NuevaLiquidacionYMostrarla(this, &ConexionDatos(), propietario, [this] {
        AProcesarExecute();
        return !qInforme->Vacio();
    });
}

void TFAgendaLiquidaciones::ANuevaLiquidacionExecute()
{
    // A disabled action does not fire, but the slot can also be called directly, so the right is
    // tested here too.
    if (ANuevaLiquidacion->isEnabled())
        nuevaLiquidacion(0);
}

void TFAgendaLiquidaciones::AVerDetallesExecute()
{
    // On an empty list the owner would be 0, so the window is not opened.
    if (qInforme->Vacio()) {
        MensajeAdvertencia(QStringLiteral("No seleccionó ningún propietario."));
        return;
    }
    // Declared before the window, so it is destroyed after it, once the modal run has ended.
    PosicionGuardada posicion(*qInforme);
    TFHistorialLiquidaciones historial(this);
    historial.SetConexion(&ConexionDatos());
    // The history opens on the same date range as this list, and has its connection and owner
    // before it is run.
    historial.Inicializar(idPropietario(), nombrePropietario(), FechaDesde(), FechaHasta());
    Modal::Ejecutar(historial);
}

void TFAgendaLiquidaciones::ANuevaLiquidacionPropietarioExecute()
{
    if (qInforme->Vacio()) {
        MensajeAdvertencia(QStringLiteral("No seleccionó ningún propietario."));
        return;
    }
    if (ANuevaLiquidacionPropietario->isEnabled())
        nuevaLiquidacion(idPropietario());
}

void TFAgendaLiquidaciones::AAlarmasExecute()
{
    if (qInforme->Vacio()) {
        MensajeAdvertencia(QStringLiteral("No seleccionó ningún propietario."));
        return;
    }
    TFAlarmasDeLiquidacion alarmas(this);
    alarmas.SetConexion(&ConexionDatos());
    alarmas.Inicializar(idPropietario(), nombrePropietario());
    Modal::Ejecutar(alarmas);
}

void TFAgendaLiquidaciones::ADetallesPropietarioExecute()
{
    if (qInforme->Vacio()) {
        MensajeAdvertencia(QStringLiteral("No seleccionó ningún propietario."));
        return;
    }
    if (!ADetallesPropietario->isEnabled())
        return;
    // Stays alive until the method returns, so it also covers the query run after the edit.
    PosicionGuardada posicion(*qInforme);
    // The list is queried again only when the edit reports success, since the owner's name, which
    // also sets the order, may have changed.
    if (EditarPersona(this, QStringLiteral("M"), idPropietario(), QStringLiteral("Propietario"), &ConexionDatos()))
        AProcesarExecute();
}

void TFAgendaLiquidaciones::ADeudaExecute()
{
    if (qInforme->Vacio())
        return;
    // The window is created through the registry and used through its interface, so its concrete
    // class is not needed here. The unique_ptr deletes it on return, although it also has this
    // window as parent.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFDetalleDuedaPropietario, this));
    auto *deuda = dynamic_cast<ITFDetalleDuedaPropietario *>(ventana.get());
    // Covers both a null window and one that does not implement the interface, because
    // dynamic_cast of null is null.
    if (!deuda)
        return;
    deuda->Inicializar(idPropietario(), nombrePropietario());
    // ventana and deuda are the same object: the interface sets it up and the dialog pointer runs
    // it.
    Modal::Ejecutar(*ventana);
}

void TFAgendaLiquidaciones::AImprimirExecute()
{
    if (!HayFilas())
        return;
    // The report lives on the stack and uses this window's dataset, so it prints the rows as last
    // queried.
    TFImpresionAgendaLiquidaciones impresion(*qInforme);
    impresion.SetRangoFechas(FechaDesde(), FechaHasta());
    impresion.Previsualizar(QStringLiteral("Liquidaciones por Propietario"), this);
}

TFImpresionAgendaLiquidaciones::TFImpresionAgendaLiquidaciones(const Dataset &agenda)
{
    SetTitulo(QStringLiteral("Liquidaciones por Propietario"));
    QuickRep1.SetDataset(agenda);
    const double ancho = QuickRep1.AnchoUtil();
    // A null date prints as an empty cell.
    AgregarColumna(0, 22, QStringLiteral("Fecha"), QStringLiteral("UltimaFecha"),
                   [](const QVariant &v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); });
    AgregarColumna(22, 60, QStringLiteral("Propietario"), QStringLiteral("Propietario"));
    AgregarColumna(82, 35, QStringLiteral("Última liquidación"), QStringLiteral("UltimaLiquidacion"));
    // This column takes the width left between the fixed ones. With 190 available it gets 190 -
    // 117 - 25 = 48 and ends at 165, where the last column starts.
    AgregarColumna(117, ancho - 117 - 25, QStringLiteral("Estado liquidación"), QStringLiteral("DescLiquidacion"));
    AgregarColumna(ancho - 25, 25, QStringLiteral("Alquileres activos"), QStringLiteral("AlquileresActivos"), {}, true);
}
