#include "owners/windows/LiquidacionesPropietarios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>

QVariant PeriodoLiquidacionDeFila(const Dataset &q)
{
    TPeriodoMeses p{LeerEntero(q.Valor("mesLiquidado"), 1), LeerEntero(q.Valor("anioLiquidado"), 0),
                    LeerEntero(q.Valor("mesLiquidadoHasta"), 0), LeerEntero(q.Valor("anioLiquidadoHasta"), 0)};
    if (p.mesHasta <= 0)
        p.mesHasta = p.anioHasta = 0;
    return TextoPeriodo(p);
}

bool EliminarLiquidacionConPreguntas(Conexion &c, int idLiquidacion, QString &aviso)
{
    if (!Preguntar("¿ Realmente desea ELIMINAR la liquidación seleccionada ?"))
        return false;
    QList<int> terminados;
    try {
        terminados = EliminarLiquidacionPropietario(c, ContextoDeTrabajo::Actual(), idLiquidacion);
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + TextoDeError(e));
        return false;
    }
    aviso = "Se eliminó correctamente la liquidación al propietario.";
    if (!terminados.isEmpty())
        aviso += "\nLa liquidación había finalizado " +
                 QString(terminados.size() == 1 ? "un contrato" : "%1 contratos").arg(terminados.size()) +
                 "; si corresponde, habilítelo desde el contrato.";
    return true;
}

TFLiquidacionesPropietarios::TFLiquidacionesPropietarios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName("FLiquidacionesPropietarios");
    setWindowTitle("Liquidaciones a Propietarios");
    Panel3->setText("Liquidaciones a Propietarios");
    SetNombreListado("Liquidaciones a Propietarios");
    qInforme->SetSQL("SELECT L.idLiquidacion, L.fecha, L.total, L.mesLiquidado, L.anioLiquidado, "
                     "L.mesLiquidadoHasta, L.anioLiquidadoHasta, L.idPropietario, PE.Nombre AS Propietario "
                     "FROM LiquidacionesPropietarios L INNER JOIN Personas PE ON (PE.idPersona = L.idPropietario) "
                     "WHERE L.idEmpresa = :idEmpresa AND L.fecha >= :FechaDesde AND L.fecha <= :FechaHasta "
                     "AND (:idPropietario = -1 OR L.idPropietario = :idPropietario) AND __FILTRO_DE_BUSQUEDA__ "
                     "ORDER BY L.fecha DESC, PE.Nombre");
    SetCampoClave(QStringLiteral("idLiquidacion"));
    qInforme->SetParametro("idPropietario", -1);
    qInforme->AgregarCampoCalculado("periodoLiquidacion", PeriodoLiquidacionDeFila);
    DBSGInforme->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 90, FormatoColumna::Fecha},
        {"periodoLiquidacion", "Período Liquidado", true, 260, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 280, FormatoColumna::Texto},
        {"total", "Total", true, 110, FormatoColumna::Importe},
    });

    // The owner filter beside the dates.
    CBPropietario = new QComboBox(GBFiltroFechas);
    CBPropietario->setObjectName("CBPropietario");
    CBPropietario->setMinimumWidth(280);
    if (auto *l = qobject_cast<QHBoxLayout *>(GBFiltroFechas->layout())) {
        l->insertWidget(l->count() - 1, new QLabel("Propietario:", GBFiltroFechas));
        l->insertWidget(l->count() - 1, CBPropietario);
    }

    ANuevaLiquidacion = new QAction("Nueva Liquidación", this);
    ANuevaLiquidacion->setObjectName("ANuevaLiquidacion");
    AVerDetalles = new QAction("Ver detalles", this);
    AVerDetalles->setObjectName("AVerDetalles");
    AEliminar = new QAction("Eliminar", this);
    AEliminar->setObjectName("AEliminar");
    TBBotones->insertAction(TBBotones->actions().value(0), ANuevaLiquidacion);
    TBBotones->insertAction(TBBotones->actions().value(1), AEliminar);
    PMGrilla->insertAction(PMGrilla->actions().value(0), AVerDetalles);
    PMGrilla->insertAction(PMGrilla->actions().value(1), ANuevaLiquidacion);
    PMGrilla->insertAction(PMGrilla->actions().value(2), AEliminar);
    PMGrilla->setDefaultAction(AVerDetalles);
    connect(ANuevaLiquidacion, &QAction::triggered, this, &TFLiquidacionesPropietarios::ANuevaLiquidacionExecute);
    connect(AVerDetalles, &QAction::triggered, this, &TFLiquidacionesPropietarios::AVerDetallesExecute);
    connect(AEliminar, &QAction::triggered, this, &TFLiquidacionesPropietarios::AEliminarExecute);
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, &TFLiquidacionesPropietarios::AVerDetallesExecute);
    // Changing a date or the owner reads the list again.
    connect(CBPropietario, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            AProcesarExecute();
    });
    // A date being typed is read once it is whole.
    for (QDateEdit *fecha : {dtpFechaDesde, dtpFechaHasta})
        connect(fecha, &QDateEdit::dateChanged, this, [this](const QDate &nueva) {
            if (isVisible() && nueva.isValid())
                Ejecutar([this] { AProcesarExecute(); });
        });
    if (AImprimir)
        AImprimir->setVisible(false);
    if (AGuardarPDF)
        AGuardarPDF->setVisible(false);
    if (TB_Imprimir)
        TB_Imprimir->hide();
}

void TFLiquidacionesPropietarios::FormShow()
{
    const QDate hoy = Reloj::Hoy();
    {
        // Read once below, not once per date set.
        const QSignalBlocker desde(dtpFechaDesde), hasta(dtpFechaHasta);
        dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
        dtpFechaHasta->setDate(hoy);
    }
    cargarPropietarios();
    const int alquileres = ModulosSistema.Alquileres;
    ANuevaLiquidacion->setEnabled(Derechos::PuedeAgregar(alquileres));
    AEliminar->setEnabled(Derechos::PuedeEliminar(alquileres));
    TFFormBaseInforme::FormShow();
}

void TFLiquidacionesPropietarios::cargarPropietarios()
{
    const QSignalBlocker bloqueo(CBPropietario);
    CBPropietario->clear();
    CBPropietario->addItem("  -- TODOS --", -1);
    QSqlQuery q = ConexionDatos().Ejecutar(
        "SELECT DISTINCT P.idPersona, P.Nombre FROM Personas P INNER JOIN Inmuebles I ON (I.idPropietario = "
        "P.idPersona) WHERE P.idEmpresa = :e ORDER BY P.Nombre",
        {{"e", EmpresaDeTrabajo()}});
    while (q.next())
        CBPropietario->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

void TFLiquidacionesPropietarios::AConfigurarInformeExecute()
{
    CamposBusqueda = {"PE.Nombre"};
    DescripcionesBusqueda = {"Propietario"};
    SetCampoBusqueda("PE.Nombre");
    SetNombreListado("Liquidaciones a Propietarios");
}

void TFLiquidacionesPropietarios::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro("idPropietario", CBPropietario->count() ? CBPropietario->currentData().toInt() : -1);
    TFFormBaseInforme::AProcesarExecute();
}

void TFLiquidacionesPropietarios::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    // The rows as shown added.
    MostrarTotal(QStringLiteral("total"));
}

void TFLiquidacionesPropietarios::ANuevaLiquidacionExecute()
{
    NuevaLiquidacionYMostrarla(this, &ConexionDatos(), 0, [this] {
        AProcesarExecute();
        return !qInforme->Vacio();
    });
}

void TFLiquidacionesPropietarios::AVerDetallesExecute()
{
    if (qInforme->Vacio()) {
        MensajeAdvertencia("No seleccionó ninguna liquidación.");
        return;
    }
    PosicionGuardada posicion(*qInforme);
    MostrarLiquidacion(this, &ConexionDatos(), LeerEntero(qInforme->Valor("idLiquidacion"), 0));
}

void TFLiquidacionesPropietarios::AEliminarExecute()
{
    if (qInforme->Vacio() || !AEliminar->isEnabled())
        return;
    QString aviso;
    if (!EliminarLiquidacionConPreguntas(ConexionDatos(), LeerEntero(qInforme->Valor("idLiquidacion"), 0), aviso))
        return;
    AProcesarExecute();
    MensajeInformacion(aviso);
}
