/*
 * Lists the agency's rental contracts that are not archived and starts the work on them: new,
 * change, detail, renewal and payments. One query feeds the grid, and a mode fixed at construction
 * narrows it to active contracts with an overdue date. The current row decides which actions are
 * enabled, and each handler takes its contract from IdAlquilerActual. After an accepted edit,
 * refrescar reloads the list and returns to the contract; new and renewed contracts go on to the
 * payments window when it is registered.
 */
#include "rentals/Alquileres.h"

#include "FrameWork/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Derechos.h"
#include "FrameWork/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ServiciosUI.h"
#include "rentals/AlquilerABM.h"
#include "shell/MensajesShell.h"
#include "shell/VentanasRegistradas.h"

#include <QGroupBox>
#include <QMenu>
#include <QToolBar>
#include <memory>

TFAlquileres::TFAlquileres(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FAlquileres"));
    setWindowTitle(QStringLiteral("Listado de Alquileres"));
    Panel3->setText(QStringLiteral("CONTRATOS DE ALQUILER"));
    SetNombreListado(QStringLiteral("Listado de alquileres"));
    // The global choice is copied once, so this window keeps its mode even if another listing
    // changes the global later.
    m_conDeuda = FiltroAlquileresConDeuda;
    if (m_conDeuda)
        Panel3->setText(QStringLiteral("CONTRATOS DE ALQUILER CON VENCIMIENTOS IMPAGOS"));

    // The next due date is that of the latest paid payment, or the first due
    // date; an ended contract shows the texts frozen when it ended.
    qInforme->SetSQL(QStringLiteral(
        "select * from ("
        " select A.idAlquiler, A.idInquilino, A.idInmueble, A.fecha, A.duracionContrato, A.sinLimite,"
        " A.numCarpeta, A.activo, I.codigo, PInq.Nombre as Inquilino, I.idPropietario,"
        " PInq.email as MailInquilino,"
        " COALESCE((select max(P.fechaProxVto) from PagosAlquilerEnc P where P.idAlquiler = A.idAlquiler"
        "   and P.pagado = 1), A.fechaPrimerVto) as ProxVto,"
        " CASE WHEN A.activo = 1 THEN COALESCE(TI.Nombre, '') || ' En ' || COALESCE(I.direccion, '')"
        "   ELSE A.descInternaInmueble END as DescripcionInterna,"
        " CASE WHEN A.activo = 1 THEN PProp.Nombre ELSE A.NombrePropietario END as Propietario"
        " from Alquileres A"
        " inner join Inmuebles I on (I.idInmueble = A.idInmueble)"
        " inner join Personas PInq on (PInq.idPersona = A.idInquilino)"
        " left join Personas PProp on (PProp.idPersona = I.idPropietario)"
        " left join TiposDeInmuebles TI on (TI.idTipo = I.idTipoInmueble)"
        " where A.idEmpresa = :idEmpresa and COALESCE(A.archivado, 0) = 0) X"
        " where __FILTRO_DE_BUSQUEDA__ and (:conDeuda = 0 or (activo = 1 and ProxVto < :hoy))"
        " order by fecha desc, idAlquiler desc"));
    // The values stay bound across the searches that reopen the list.
    AsignarIdEmpresa(*qInforme);
    // With 0 the debt condition is true for every row. With 1 it keeps active contracts whose next
    // due date is before today, so one due today is not listed yet. The condition sits outside the
    // inner select because ProxVto is calculated there.
    qInforme->SetParametro(QStringLiteral("conDeuda"), m_conDeuda ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("hoy"), Reloj::Hoy());
    // The last day is the start plus the months, less one day: 01/03/2024 with 12 months gives
    // 28/02/2025. A contract without a valid start or with no months has no end to calculate and
    // shows the same text as an unlimited one.
    qInforme->AgregarCampoCalculado(QStringLiteral("DisplayFechaFinContrato"), [](const Dataset &q) {
        if (LeerBooleano(q.Valor(QStringLiteral("sinLimite")), false))
            return QVariant(QStringLiteral("Sin Limite"));
        const QDate inicio = LeerFecha(q.Valor(QStringLiteral("fecha")));
        const int meses = LeerEntero(q.Valor(QStringLiteral("duracionContrato")), 0);
        if (!inicio.isValid() || meses <= 0)
            return QVariant(QStringLiteral("Sin Limite"));
        return QVariant(inicio.addMonths(meses).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    });
    // An ended contract has no next due date to show, even though the query still returns one for
    // it.
    qInforme->AgregarCampoCalculado(QStringLiteral("DisplayfechaVto"), [](const Dataset &q) {
        if (!LeerBooleano(q.Valor(QStringLiteral("activo")), false))
            return QVariant(QStringLiteral("Finalizado"));
        return QVariant(LeerFecha(q.Valor(QStringLiteral("ProxVto"))).toString(QStringLiteral("dd/MM/yyyy")));
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"fecha", "Fecha Inicio", true, 90, FormatoColumna::Fecha},
        {"DisplayFechaFinContrato", "Fecha Fin", true, 90, FormatoColumna::Texto},
        {"codigo", "Cód. Inmueble", true, 90, FormatoColumna::Texto},
        {"DescripcionInterna", "Descripción Inmueble", true, 260, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 180, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 180, FormatoColumna::Texto},
        {"DisplayfechaVto", "Prox. Vto.", true, 90, FormatoColumna::Texto},
        {"numCarpeta", "Nº de Carpeta", true, 90, FormatoColumna::Entero},
        {"duracionContrato", "Duración Contrato", true, 110, FormatoColumna::Entero},
        {"MailInquilino", "E-mail inquilino", true, 180, FormatoColumna::Texto},
    });
    PContenedorGrilla->setText(QStringLiteral("No se encontraron alquileres"));
    GBFiltroFechas->hide();
    PTotales->hide();

    auto accion = [this](const QString &texto, const char *nombre) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    ANuevoContrato = accion(QStringLiteral("Nuevo contrato"), "ANuevoContrato");
    AModificarContrato = accion(QStringLiteral("Modificar"), "AModificarContrato");
    ADetalleContrato = accion(QStringLiteral("Detalle del contrato"), "ADetalleContrato");
    ARenovarContrato = accion(QStringLiteral("Renovar contrato"), "ARenovarContrato");
    ADetallePagos = accion(QStringLiteral("Detalle de pagos del contrato"), "ADetallePagos");
    const QList<QAction *> acciones{ANuevoContrato, AModificarContrato, ADetalleContrato, ARenovarContrato,
                                    ADetallePagos};
    // Taken before inserting, so the new buttons go ahead of the inherited ones. With an empty
    // toolbar it is null, and insertActions then adds them at the end.
    QAction *primera = TBBotones->actions().isEmpty() ? nullptr : TBBotones->actions().first();
    TBBotones->insertActions(primera, acciones);
    if (PMGrilla) {
        // The old first entry is kept as the mark: the actions go before it and then the
        // separator, which lands between the new and the inherited entries. Reading the first
        // action after the insertion would put the line at the top.
        QAction *inicio = PMGrilla->actions().isEmpty() ? nullptr : PMGrilla->actions().first();
        PMGrilla->insertActions(inicio, {ADetallePagos, ADetalleContrato, ANuevoContrato, AModificarContrato,
                                         ARenovarContrato});
        PMGrilla->insertSeparator(inicio);
    }
    connect(ANuevoContrato, &QAction::triggered, this, &TFAlquileres::ANuevoContratoExecute);
    connect(AModificarContrato, &QAction::triggered, this, &TFAlquileres::AModificarContratoExecute);
    connect(ADetalleContrato, &QAction::triggered, this, &TFAlquileres::ADetalleContratoExecute);
    connect(ARenovarContrato, &QAction::triggered, this, &TFAlquileres::ARenovarContratoExecute);
    connect(ADetallePagos, &QAction::triggered, this, &TFAlquileres::ADetallePagosExecute);
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, &TFAlquileres::ADetallePagosExecute);
    // Both signals are needed: one follows the user through the rows, the other covers reloads and
    // changed data. They are connected after the actions are created, since actualizarAcciones
    // uses those pointers without testing them.
    connect(qInforme, &Dataset::FilaActualCambiada, this, [this] { actualizarAcciones(); });
    connect(qInforme, &Dataset::DatosCambiados, this, [this] { actualizarAcciones(); });
    SetCodigoAyuda(QStringLiteral("ALQ01"));
}

void TFAlquileres::AConfigurarInformeExecute()
{
    CamposBusqueda = {"codigo", "DescripcionInterna", "Inquilino", "Propietario", "numCarpeta"};
    DescripcionesBusqueda = {"Cód. Inmueble", "Dirección", "Inquilino", "Propietario", "Nº de Carpeta"};
    SetCampoBusqueda(QStringLiteral("Inquilino"));
    SetNombreListado(QStringLiteral("Listado de alquileres"));
}

// The parameters are set again before the base class runs the query. A window left open past
// midnight therefore compares due dates with the new day when it is next processed.
void TFAlquileres::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("conDeuda"), m_conDeuda ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("hoy"), Reloj::Hoy());
    TFFormBaseInforme::AProcesarExecute();
    actualizarAcciones();
}

// Gives 0 when the list is closed or empty or the row has no id, and callers treat 0 as no
// contract selected.
int TFAlquileres::IdAlquilerActual() const
{
    if (!qInforme->Abierto() || qInforme->Vacio())
        return 0;
    return LeerEntero(qInforme->Valor(QStringLiteral("idAlquiler")), 0);
}

// Changing needs an active contract and renewing an ended one, so the two are not enabled
// together. For an ended contract and a user who may add, Renovar is on and Modificar off.
// Renewing asks for the right to add because it creates a contract. The two detail actions need
// only a row.
void TFAlquileres::actualizarAcciones()
{
    const bool hay = IdAlquilerActual() > 0;
    const bool activo = hay && LeerBooleano(qInforme->Valor(QStringLiteral("activo")), false);
    ANuevoContrato->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    AModificarContrato->setEnabled(activo && Derechos::PuedeModificar(ModulosSistema.Alquileres));
    ARenovarContrato->setEnabled(hay && !activo && Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    ADetalleContrato->setEnabled(hay);
    ADetallePagos->setEnabled(hay);
}

// Reloading can move the current row, so the contract is looked up again by id. One that the
// search or the debt mode leaves out is not found, and the list simply stays where it is.
void TFAlquileres::refrescar(int idAlquiler)
{
    AProcesarExecute();
    if (idAlquiler > 0)
        qInforme->Localizar(QStringLiteral("idAlquiler"), idAlquiler);
}

// The payments window is created by its registered name and used through an interface, so this
// class does not depend on its header. If no window comes back, or it lacks that interface, the
// method ends quietly.
void TFAlquileres::abrirPagos(int idAlquiler)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, this));
    auto *pagos = dynamic_cast<ITFPagosAlquiler *>(ventana.get());
    if (!pagos)
        return;
    pagos->Inicializar(idAlquiler);
    Modal::Ejecutar(*ventana);
    // The interface pointer refers to the dialog that the unique_ptr owns, so the question is
    // asked before the method ends and the dialog is destroyed. The list is reloaded only when
    // payments changed, since they move the next due date.
    if (pagos->HuboCambios())
        refrescar(idAlquiler);
}

// Mode "A" with id 0 opens the editor for a new contract. The enabled state carries the user's
// right, and testing it here covers calls that do not come from the action itself.
void TFAlquileres::ANuevoContratoExecute()
{
    if (!ANuevoContrato->isEnabled())
        return;
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    refrescar(editor.GetIdAlquilerNuevo());
    MostrarInformacion(QStringLiteral("Se generó correctamente el nuevo contrato de alquiler."));
    // Tested first so that a program without the payments window ends after the message.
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
    const bool conPagos = !ConexionDatos()
                               .Escalar(QStringLiteral("Select idpago from PagosAlquilerEnc where idAlquiler = :idAlquiler"),
                                        {{"idAlquiler", id}})
                               .isNull();
    // Any payment row blocks these fields, paid or not, because the query does not look at
    // "pagado". The block is applied after the contract is loaded and before the editor is shown.
    if (conPagos)
        editor.BloquearInmuebleEInquilino();
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    refrescar(id);
    MostrarInformacion(QStringLiteral("Se modificó correctamente el contrato de alquiler."));
}

// Mode "D" shows the contract. The dialog's result is ignored and the list is not reloaded.
void TFAlquileres::ADetalleContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0)
        return;
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("D"), id);
    Modal::Ejecutar(editor);
}

// A renewal is a new contract: the editor opens in mode "A" with id 0, and only the property code
// and the tenant are carried over from the ended one. Term and dates are not passed on here.
void TFAlquileres::ARenovarContratoExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0 || !ARenovarContrato->isEnabled())
        return;
    const QString codigo = LeerTexto(qInforme->Valor(QStringLiteral("codigo"))).trimmed();
    const int inquilino = LeerEntero(qInforme->Valor(QStringLiteral("idInquilino")), 0);
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.SetCodigoInmueble(codigo);
    editor.SetInquilino(inquilino);
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    // Moves to the new contract, not to the one that was renewed.
    refrescar(editor.GetIdAlquilerNuevo());
    MostrarInformacion(QStringLiteral("Se renovó correctamente el contrato de alquiler."));
    if (RegistroVentanas::Existe(Ventanas::TFPagosAlquiler))
        abrirPagos(editor.GetIdAlquilerNuevo());
}

// The grid's double click calls this directly, without passing through the action's enabled state,
// so the selection is tested here and the user is told when there is none.
void TFAlquileres::ADetallePagosExecute()
{
    const int id = IdAlquilerActual();
    if (id <= 0) {
        MostrarInformacion(QStringLiteral("No se seleccionó ningún alquiler."));
        return;
    }
    abrirPagos(id);
}
