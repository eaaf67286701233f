/*
 * Lists the extra movements of a consortium within a period, with their total, and holds the
 * editor for one movement and the window with the balance to date. The list is read by abrir
 * alone, from m_idConsorcio, m_orden and the two date selectors, and aplicarPermisos has to follow
 * each read because the buttons depend on the rows. Changes pass through escribir, which reads the
 * list again after a successful write. For the editor and the balance the connection is set first,
 * then Inicializar is called, and then the window is run.
 */
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "consortia/windows/CabeceraConsorcio.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

// ======================================================== the list

TFGastosExtrasConsorciosABM::TFGastosExtrasConsorciosABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGastosExtrasConsorciosABM"));
    setWindowTitle(QStringLiteral("Movimientos extras del consorcio"));
    Panel3->setText(QStringLiteral("Movimientos extras del consorcio"));
    resize(820, 560);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cabecera = new QGridLayout;
    raiz->addLayout(cabecera);
    CrearCabeceraConsorcio(this, cabecera, LConsorcio, LDireccion);
    const QDate hoy = Reloj::Hoy();
    cabecera->addWidget(new QLabel(QStringLiteral("Desde:"), this), 0, 2);
    // The period starts as the current month so far: on 15 March it runs from 1 to 15 March.
    DTPDesde = SelectorFecha(this, QStringLiteral("DTPDesde"), QDate(hoy.year(), hoy.month(), 1));
    cabecera->addWidget(DTPDesde, 0, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 1, 2);
    DTPHasta = SelectorFecha(this, QStringLiteral("DTPHasta"), hoy);
    cabecera->addWidget(DTPHasta, 1, 3);
    cabecera->setColumnStretch(1, 1);

    DBGGastos = new TDBSortGrid(this);
    DBGGastos->setObjectName(QStringLiteral("DBGGastos"));
    DBGGastos->SetDataset(&qGastos);
    DBGGastos->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 90, FormatoColumna::Fecha},
        {QStringLiteral("descripcion"), QStringLiteral("Concepto"), true, 380},
        {QStringLiteral("monto"), QStringLiteral("Monto"), true, 110, FormatoColumna::Importe},
    });
    raiz->addWidget(DBGGastos, 1);

    auto *pie = new QHBoxLayout;
    raiz->addLayout(pie);
    pie->addStretch(1);
    LTotal = AgregarTotalAlPie(this, pie, QStringLiteral("Total:"), QStringLiteral("LTotal"));

    auto *barra = new QHBoxLayout;
    raiz->addLayout(barra);
    AAgregar = CrearAccionVentana(this, QStringLiteral("AAgregar"), QStringLiteral("Agregar"));
    AModificar = CrearAccionVentana(this, QStringLiteral("AModificar"), QStringLiteral("Modificar"));
    AEliminar = CrearAccionVentana(this, QStringLiteral("AEliminar"), QStringLiteral("Eliminar"));
    AEliminarTodos = CrearAccionVentana(this, QStringLiteral("AEliminarTodos"),
                                        QStringLiteral("Eliminar todos los gastos no liquidados"));
    ASaldoAHoy = CrearAccionVentana(this, QStringLiteral("ASaldoAHoy"), QStringLiteral("Saldo a hoy"));
    for (QAction *a : {AAgregar, AModificar, AEliminar, AEliminarTodos, ASaldoAHoy})
        AgregarBotonDeAccion(this, a, barra);
    barra->addStretch(1);
    DBGGastos->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu offers the actions on single movements; deleting all and the balance are
    // left to the buttons.
    DBGGastos->addActions({AAgregar, AModificar, AEliminar});

    connect(AAgregar, &QAction::triggered, this, &TFGastosExtrasConsorciosABM::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFGastosExtrasConsorciosABM::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFGastosExtrasConsorciosABM::AEliminarExecute);
    connect(AEliminarTodos, &QAction::triggered, this, &TFGastosExtrasConsorciosABM::AEliminarTodosExecute);
    connect(ASaldoAHoy, &QAction::triggered, this, &TFGastosExtrasConsorciosABM::ASaldoAHoyExecute);
    // A double click does not pass through the QAction, so a disabled action would not stop it
    // without this test.
    connect(DBGGastos, &QAbstractItemView::doubleClicked, this, [this] {
        if (AModificar->isEnabled())
            AModificarExecute();
    });
    for (QDateEdit *d : {DTPDesde, DTPHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // Until Inicializar has set a consortium there is nothing to read, and a change of
            // date is ignored.
            if (m_idConsorcio > 0)
                SetPeriodo(DTPDesde->date(), DTPHasta->date());
        });
    AActualizar = CrearAccionActualizar(this, [this] {
        if (m_idConsorcio <= 0)
            return;
        // The permissions come after the read because the list may have become empty or stopped
        // being so.
        abrir();
        aplicarPermisos();
    });
    MostrarSoloLectura(true);
}

Conexion &TFGastosExtrasConsorciosABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// `modo` has no effect here. With `aplicarOrden` false the order in m_orden is kept as it was. An
// error is shown to the user and not passed on to the caller.
void TFGastosExtrasConsorciosABM::Inicializar(const QString &modo, int idConsorcio, bool aplicarOrden)
{
    Q_UNUSED(modo);
    m_idConsorcio = idConsorcio;
    try {
        // The company is part of the condition, so the id of a consortium of another company
        // counts as not found.
        QSqlQuery q = ConexionDatos().Ejecutar(
            QStringLiteral("SELECT nombre, direccion, ordenGastos FROM CO_Consorcios"
                           " WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"),
            {{QStringLiteral("id"), idConsorcio}, {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
        LConsorcio->setText(LeerTexto(q.value(0)));
        LDireccion->setText(LeerTexto(q.value(1)));
        // An ordenGastos of 0 puts the newest movements first, and another number sorts them by
        // description. The id at the end settles ties, so movements of the same date or the same
        // text keep a fixed order between reads.
        if (aplicarOrden)
            m_orden = LeerEntero(q.value(2), 0) == 0 ? QStringLiteral(" ORDER BY fecha DESC, idGastoExtra DESC")
                                                      : QStringLiteral(" ORDER BY descripcion, idGastoExtra");
        abrir();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los movimientos extras del consorcio"), e);
    }
    // This and the permissions are outside the try, so the buttons are also set when the read
    // failed.
    MostrarAccion(ASaldoAHoy, ParametrosEmpresa.verSaldoAHoyCO);
    aplicarPermisos();
}

// Sets both ends of the period with a single read of the list. The date selectors call it too,
// with the dates they already show.
void TFGastosExtrasConsorciosABM::SetPeriodo(const QDate &desde, const QDate &hasta)
{
    {
        // Without the blockers each setDate would fire dateChanged and come back here, the first
        // time with the new start and the old end. They are released before the list is read.
        const QSignalBlocker b1(DTPDesde), b2(DTPHasta);
        DTPDesde->setDate(desde);
        DTPHasta->setDate(hasta);
    }
    try {
        abrir();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los movimientos extras del consorcio"), e);
    }
    aplicarPermisos();
}

void TFGastosExtrasConsorciosABM::abrir()
{
    // BETWEEN takes in both end dates. The idCierre column is not shown in the grid, but cerrado
    // needs it to tell whether a movement can still be touched. m_orden is SQL text that brings
    // its own leading space and is one of the two constants set in Inicializar.
    qGastos.SetSQL(QStringLiteral("SELECT idGastoExtra, fecha, descripcion, monto, idCierre FROM CO_GastosExtrasConsorcio"
                                  " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"
                                  " AND fecha BETWEEN :desde AND :hasta") +
                   m_orden);
    qGastos.SetCampoClave(QStringLiteral("idGastoExtra"));
    qGastos.SetParametro(QStringLiteral("idConsorcio"), m_idConsorcio);
    qGastos.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    qGastos.SetParametro(QStringLiteral("desde"), DTPDesde->date());
    qGastos.SetParametro(QStringLiteral("hasta"), DTPHasta->date());
    // The total goes with the rows: a list that could not be read keeps both.
    const Relectura relectura{this, [this] {
                                  // Reading again has to include the permissions, because the
                                  // caller of the first abrir may have set them for the old rows.
                                  abrir();
                                  aplicarPermisos();
                              }};
    if (!LeerLista(qGastos, ConexionDatos(), relectura))
        return;
    // The total is added up from the rows just read, so it covers the chosen period and not the
    // whole history of the consortium.
    m_total = TotalColumna(qGastos, QStringLiteral("monto"));
    LTotal->setText(FormatearDinero(m_total));
}

// Combines the user's rights with the state of the list. Adding needs a consortium but no rows;
// the other actions need at least one row. Whether a row is current is not looked at here, which
// is why the handlers also test the id.
void TFGastosExtrasConsorciosABM::aplicarPermisos()
{
    const bool hay = !qGastos.Vacio();
    AAgregar->setEnabled(m_idConsorcio > 0 && Derechos::PuedeAgregar(ModulosSistema.Consorcios));
    AModificar->setEnabled(hay && Derechos::PuedeModificar(ModulosSistema.Consorcios));
    AEliminar->setEnabled(hay && Derechos::PuedeEliminar(ModulosSistema.Consorcios));
    AEliminarTodos->setEnabled(hay && Derechos::PuedeEliminar(ModulosSistema.Consorcios));
}

// Runs a write and then refreshes the list. Writing and reading have separate try blocks so that a
// failed read is not told as a failed write. If `accion` throws, the list is not read again and
// the rows stay as they were.
void TFGastosExtrasConsorciosABM::escribir(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        aplicarPermisos();
        return;
    }
    // The write is done: a list that cannot be read again says that, once,
    // and keeps its rows.
    try {
        abrir();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los movimientos extras del consorcio"), e);
    }
    aplicarPermisos();
}

// Tells whether the current movement belongs to a closing, and when it does has already shown the
// message, so callers just return. `accion` is the verb placed in that message.
bool TFGastosExtrasConsorciosABM::cerrado(const QString &accion)
{
    if (qGastos.Valor(QStringLiteral("idCierre")).isNull())
        return false;
    MostrarValidacion(
        {QStringLiteral("- No se puede %1 un mov. extra que pertenece a una cierre de caja.").arg(accion)});
    return true;
}

// Gives 0 when the list is empty or no row is current; callers take an id of 0 or less as nothing
// selected.
int TFGastosExtrasConsorciosABM::idActual() const
{
    return qGastos.Vacio() || qGastos.FilaActual() < 0 ? 0 : LeerEntero(qGastos.Valor(QStringLiteral("idGastoExtra")), 0);
}

void TFGastosExtrasConsorciosABM::AAgregarExecute()
{
    if (!AAgregar->isEnabled())
        return;
    TFGastoExtraConsorcioABM editor(this);
    editor.SetConexion(m_conexion);
    // With no dataset and an id of 0 the editor starts as a new movement.
    editor.Inicializar(QStringLiteral("A"), nullptr, m_idConsorcio, 0);
    // The list is read again once the editor saved, and also when it was left
    // after an attempt: it shows what is stored.
    if (EjecutarEditor(editor) == CierreDeEditor::SinGrabar)
        return;
    // The editor has already done the write, so the action is empty and escribir serves for the
    // new read, its error message and the permissions.
    escribir([] {});
}

void TFGastosExtrasConsorciosABM::AModificarExecute()
{
    // The id is kept before the editor opens because the list is read again afterwards and its
    // current row may change.
    const int id = idActual();
    if (!AModificar->isEnabled() || id <= 0)
        return;
    if (cerrado(QStringLiteral("modificar")))
        return;
    TFGastoExtraConsorcioABM editor(this);
    editor.SetConexion(m_conexion);
    // The editor copies its starting values from the current row of qGastos, the same row that
    // idActual took the id from. The two must match, or one movement would be saved with the
    // values of another.
    editor.Inicializar(QStringLiteral("M"), &qGastos, m_idConsorcio, id);
    // The list is read again once the editor saved, and also when it was left
    // after an attempt: it shows what is stored.
    if (EjecutarEditor(editor) == CierreDeEditor::SinGrabar)
        return;
    escribir([] {});
    // Returns to the edited movement after the new read. If its date was moved out of the period
    // it is no longer among the rows, and there is nothing to return to.
    qGastos.Localizar(QStringLiteral("idGastoExtra"), id);
}

void TFGastosExtrasConsorciosABM::AEliminarExecute()
{
    const int id = idActual();
    if (!AEliminar->isEnabled() || id <= 0)
        return;
    // Asked before the confirmation, so the user does not confirm a deletion that would then be
    // refused.
    if (cerrado(QStringLiteral("eliminar")))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el gasto ?")) != ServicioMensajes::Si)
        return;
    escribir([&] { GastosExtrasConsorcio::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id); });
}

void TFGastosExtrasConsorciosABM::AEliminarTodosExecute()
{
    if (!AEliminarTodos->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR TODOS los gastos ?")) != ServicioMensajes::Si)
        return;
    // The ids come from the rows in memory, so the deletion is limited to the period on screen; a
    // movement stored by someone else since the last read is not in it. Rows that have an idCierre
    // are passed along with the others.
    std::vector<int> ids;
    for (int i = 0; i < qGastos.CantidadFilas(); ++i)
        ids.push_back(LeerEntero(qGastos.Valor(i, QStringLiteral("idGastoExtra")), 0));
    escribir([&] { GastosExtrasConsorcio::EliminarLibres(ConexionDatos(), ContextoDeTrabajo::Actual(), ids); });
}

void TFGastosExtrasConsorciosABM::ASaldoAHoyExecute()
{
    if (m_idConsorcio <= 0)
        return;
    // The balance receives the consortium alone. The period chosen in this list has no influence
    // on it.
    TFSaldoConsorcio saldo(this);
    saldo.SetConexion(m_conexion);
    saldo.Inicializar(m_idConsorcio);
    Modal::Ejecutar(saldo);
}

// ======================================================== the editor

TFGastoExtraConsorcioABM::TFGastoExtraConsorcioABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGastoExtraConsorcioABM"));
    resize(500, 230);
    auto *forma = new QFormLayout(AreaCliente());
    DTPFecha = SelectorFecha(this, QStringLiteral("DTPFecha"), Reloj::Hoy());
    EConcepto = new QLineEdit(this);
    EConcepto->setObjectName(QStringLiteral("EConcepto"));
    // The limit comes from the same module that validates and stores the description.
    EConcepto->setMaxLength(GastosExtrasConsorcio::LargoDescripcion);
    FEMonto = new TTarvoFloatEdit(this);
    FEMonto->setObjectName(QStringLiteral("FEMonto"));
    FEMonto->SetDigits(2);
    // The minimum is below zero because a negative amount is a valid entry: -500 takes 500 from
    // the money of the consortium.
    FEMonto->SetMin(-999999);
    FEMonto->SetMax(999999999);
    forma->addRow(QStringLiteral("Fecha:"), DTPFecha);
    forma->addRow(QStringLiteral("Concepto:"), EConcepto);
    forma->addRow(QStringLiteral("Monto:"), FEMonto);
    forma->addRow(QString(), new QLabel(QStringLiteral("Un monto positivo suma al dinero del consorcio; uno negativo "
                                                       "lo resta."),
                                        this));
}

// Prepares the editor for a new movement or for the current row of `q`. The dataset is read here
// and not kept, so the list may change afterwards.
void TFGastoExtraConsorcioABM::Inicializar(const QString &modo, const Dataset *q, int idConsorcio, int idGastoExtra)
{
    m_idConsorcio = idConsorcio;
    // Mode "M" is not enough to modify: without a dataset or a current row the editor falls back
    // to a new movement, and the id received is dropped.
    m_alta = !(modo == QLatin1String("M") && q && q->FilaActual() >= 0);
    m_idGastoExtra = m_alta ? 0 : idGastoExtra;
    if (!m_alta) {
        // The values as they were read are kept apart from the fields, because Modificar receives
        // both these and the new ones.
        m_original = {LeerFecha(*q, QStringLiteral("fecha")), LeerTexto(*q, QStringLiteral("descripcion")),
                      LeerImporte(*q, QStringLiteral("monto"))};
        setWindowTitle(QStringLiteral("Modificación del movimiento"));
        Panel3->setText(QStringLiteral("Modificación del movimiento"));
        DTPFecha->setDate(LeerFecha(*q, QStringLiteral("fecha")));
        EConcepto->setText(LeerTexto(*q, QStringLiteral("descripcion")));
        FEMonto->CargarImporte(LeerImporte(*q, QStringLiteral("monto")));
    } else {
        setWindowTitle(QStringLiteral("Nuevo movimiento"));
        Panel3->setText(QStringLiteral("Nuevo movimiento"));
        DTPFecha->setDate(Reloj::Hoy());
        FEMonto->CargarImporte(Importe());
    }
}

// The concept is trimmed, so one made of spaces reaches the validation as empty text.
GastosExtrasConsorcio::DatosGastoExtra TFGastoExtraConsorcioABM::Datos() const
{
    return {DTPFecha->date(), EConcepto->text().trimmed(), FEMonto->GetImporte()};
}

QStringList TFGastoExtraConsorcioABM::Validar() const
{
    return GastosExtrasConsorcio::Validar(Datos());
}

void TFGastoExtraConsorcioABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The amount field checks its own content first, since Datos takes the amount from it.
    if (!FEMonto->ValidarSalida())
        return;
    // MostrarValidacion returns true when there were messages to show; the editor then stays open
    // with what was typed.
    if (MostrarValidacion(Validar()))
        return;
    const GastosExtrasConsorcio::DatosGastoExtra d = Datos();
    // A new charge is added to the consortium; a stored one is changed.
    const int id = m_alta ? m_idConsorcio : m_idGastoExtra;
    // m_grabacion is a member, so a second attempt in the same editor works with the same object
    // as the first. For a new movement registroGuardado is false, as there is no stored record
    // yet.
    const bool guardado = GrabarConClave(
        m_grabacion,
        {.queNoSeHizo = QStringLiteral("el movimiento no se guardó"),
         .yaRegistrado = QStringLiteral("El movimiento ya había quedado registrado"),
         .registroGuardado = !m_alta},
        [&](bool alta, int idConsorcioOGasto, const GastosExtrasConsorcio::DatosGastoExtra &datos, GrabacionUnica &g) {
            // The number received means two things: the consortium when `alta` is true, the
            // movement when it is false. The mode, the id and the data arrive as arguments from
            // GrabarConClave and are used in place of the current fields.
            Conexion &c = ConexionDeTrabajo(m_conexion);
            if (alta)
                m_idGastoExtra =
                    GastosExtrasConsorcio::Agregar(c, ContextoDeTrabajo::Actual(), idConsorcioOGasto, datos, g);
            else
                GastosExtrasConsorcio::Modificar(c, ContextoDeTrabajo::Actual(), idConsorcioOGasto, m_original, datos,
                                                 g);
        },
        m_alta, id, d);
    // The window closes when the save succeeded; otherwise it stays open with its data.
    if (guardado)
        accept();
}

// ======================================================== the balance

namespace VentanasGastosExtras {

// Builds one tab with a period line and a grid bound to `datos`, and appends its two date
// selectors to `periodos`. The position in that list is how TFSaldoConsorcio::Inicializar finds
// them later, so the order of the calls matters.
TDBSortGrid *pestaniaSaldo(QTabWidget *pestanias, const QString &titulo, Dataset *datos, const QString &nombre,
                           const QList<ColumnaModelo> &columnas, QList<QPair<QDateEdit *, QDateEdit *>> &periodos)
{
    auto *pagina = new QWidget(pestanias);
    auto *v = new QVBoxLayout(pagina);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Desde:"), pagina));
    auto *desde = SelectorFecha(pagina, nombre + QStringLiteral("Desde"));
    // The dates show the period that was calculated; they are disabled because the user does not
    // choose it here.
    desde->setEnabled(false);
    fila->addWidget(desde);
    fila->addWidget(new QLabel(QStringLiteral("Hasta:"), pagina));
    auto *hasta = SelectorFecha(pagina, nombre + QStringLiteral("Hasta"));
    hasta->setEnabled(false);
    fila->addWidget(hasta);
    fila->addStretch(1);
    v->addLayout(fila);
    auto *grilla = new TDBSortGrid(pagina);
    grilla->setObjectName(nombre);
    grilla->SetDataset(datos);
    grilla->Modelo()->DefinirColumnas(columnas);
    v->addWidget(grilla, 1);
    pestanias->addTab(pagina, titulo);
    periodos.append(qMakePair(desde, hasta));
    return grilla;
}

// The dataset is closed before its query is replaced, and the parameters are assigned as a whole,
// so none of an earlier query remains. Errors are left to the caller.
void abrirSaldo(Dataset &d, Conexion &c, const SaldoConsorcio::Consulta &q)
{
    d.Cerrar();
    d.SetSQL(q.sql);
    d.ParametrosConsulta() = q.parametros;
    d.Abrir(c);
}

} // namespace VentanasGastosExtras

TFSaldoConsorcio::TFSaldoConsorcio(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FSaldoConsorcio"));
    setWindowTitle(QStringLiteral("Saldo del consorcio"));
    Panel3->setText(QStringLiteral("Saldo del consorcio"));
    resize(1000, 620);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cabecera = new QGridLayout;
    raiz->addLayout(cabecera);
    cabecera->addWidget(new QLabel(QStringLiteral("Consorcio:"), this), 0, 0);
    LConsorcio = new QLabel(this);
    LConsorcio->setObjectName(QStringLiteral("LConsorcio"));
    cabecera->addWidget(LConsorcio, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Ult. liquidación:"), this), 1, 0);
    // This text stays on screen when no settlement is found, because Inicializar replaces it just
    // in the other case.
    LUltimaLiquidacion = new QLabel(QStringLiteral("No se registran liquidaciones"), this);
    LUltimaLiquidacion->setObjectName(QStringLiteral("LUltimaLiquidacion"));
    cabecera->addWidget(LUltimaLiquidacion, 1, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Saldo Ult. Liq:"), this), 2, 0);
    LSaldoUltLiq = new QLabel(QStringLiteral("0,00"), this);
    LSaldoUltLiq->setObjectName(QStringLiteral("LSaldoUltLiq"));
    cabecera->addWidget(LSaldoUltLiq, 2, 1);
    cabecera->setColumnStretch(1, 1);

    PCDetalle = new QTabWidget(this);
    PCDetalle->setObjectName(QStringLiteral("PCDetalle"));
    raiz->addWidget(PCDetalle, 1);
    // The tabs are created as expenses, income and extra movements, which gives them positions 0,
    // 1 and 2 in m_periodos. Inicializar relies on that order for the start dates.
    DBGEgresos = VentanasGastosExtras::pestaniaSaldo(PCDetalle, QStringLiteral("Egresos"), &qEgresos, QStringLiteral("DBGEgresos"),
                               {{QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
                                {QStringLiteral("concepto"), QStringLiteral("Concepto"), true, 280},
                                {QStringLiteral("montoComunes"), QStringLiteral("Monto Comunes"), true, 100,
                                 FormatoColumna::Importe},
                                {QStringLiteral("montoExtra"), QStringLiteral("Monto Extra"), true, 100,
                                 FormatoColumna::Importe},
                                {QStringLiteral("montoFondo"), QStringLiteral("Monto Fondo"), true, 100,
                                 FormatoColumna::Importe},
                                {QStringLiteral("montoOtros"), QStringLiteral("Monto Otros"), true, 100,
                                 FormatoColumna::Importe},
                                {QStringLiteral("Total"), QStringLiteral("Total"), true, 100, FormatoColumna::Importe}},
                               m_periodos);
    DBGIngresos = VentanasGastosExtras::pestaniaSaldo(PCDetalle, QStringLiteral("Ingresos"), &qIngresos, QStringLiteral("DBGIngresos"),
                                {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
                                 {QStringLiteral("UnidadFuncional"), QStringLiteral("Unidad Funcional"), true, 160},
                                 {QStringLiteral("Concepto"), QStringLiteral("Concepto"), true, 300},
                                 {QStringLiteral("Total"), QStringLiteral("Total"), true, 100, FormatoColumna::Importe}},
                                m_periodos);
    DBGExtras = VentanasGastosExtras::pestaniaSaldo(PCDetalle, QStringLiteral("Movimientos extras"), &qExtras, QStringLiteral("DBGExtras"),
                              {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
                               {QStringLiteral("Concepto"), QStringLiteral("Concepto"), true, 380},
                               {QStringLiteral("Total"), QStringLiteral("Total"), true, 100, FormatoColumna::Importe}},
                              m_periodos);

    auto *totales = new QHBoxLayout;
    raiz->addLayout(totales);
    LTotalEgresos = AgregarTotalAlPie(this, totales, QStringLiteral("Total Egresos:"), QStringLiteral("LTotalEgresos"));
    LTotalIngresos = AgregarTotalAlPie(this, totales, QStringLiteral("Total Ingresos:"), QStringLiteral("LTotalIngresos"));
    LTotalExtras = AgregarTotalAlPie(this, totales, QStringLiteral("Total Extras:"), QStringLiteral("LTotalExtras"));
    LSaldoUltLiqTotales =
        AgregarTotalAlPie(this, totales, QStringLiteral("Saldo Ult. Liq:"), QStringLiteral("LSaldoUltLiqTotales"));
    totales->addStretch(1);
    auto *final = new QHBoxLayout;
    raiz->addLayout(final);
    final->addStretch(1);
    LSaldoALaFecha = AgregarTotalAlPie(this, final, QStringLiteral("Saldo a la fecha:"), QStringLiteral("LSaldoALaFecha"));
    LFechaSaldo = new QLabel(this);
    LFechaSaldo->setObjectName(QStringLiteral("LFechaSaldo"));
    // The index count() - 1 puts the date ahead of the last item of the row, so this has to come
    // after AgregarTotalAlPie has added its widgets.
    final->insertWidget(final->count() - 1, LFechaSaldo);
    MostrarSoloLectura(true);
}

// Calculates the balance as of today and fills the window. The queries run inside the try and the
// totals are painted after it, so an error does not leave a mix of old and new figures in the
// labels.
void TFSaldoConsorcio::Inicializar(int idConsorcio)
{
    try {
        Conexion &c = ConexionDeTrabajo(m_conexion);
        const int empresa = UsuarioActual.idEmpresa;
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT nombre, ordenGastos FROM CO_Consorcios WHERE idConsorcio = :id "
                                                "AND idEmpresa = :idEmpresa"),
                                 {{QStringLiteral("id"), idConsorcio}, {QStringLiteral("idEmpresa"), empresa}});
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
        LConsorcio->setText(LeerTexto(q.value(0)));
        const int orden = LeerEntero(q.value(1), 0);
        // The result is released before further queries go over the same connection.
        q.finish();
        // This comes before the three queries, since each of them is built from m_saldo.
        m_saldo = SaldoConsorcio::Calcular(c, ContextoDeTrabajo::Actual(), idConsorcio, Reloj::Hoy());
        VentanasGastosExtras::abrirSaldo(qEgresos, c, SaldoConsorcio::ConsultaEgresos(m_saldo, empresa, idConsorcio, orden));
        VentanasGastosExtras::abrirSaldo(qIngresos, c, SaldoConsorcio::ConsultaIngresos(m_saldo, empresa, idConsorcio));
        VentanasGastosExtras::abrirSaldo(qExtras, c, SaldoConsorcio::ConsultaExtras(m_saldo, empresa, idConsorcio));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("calcular el saldo del consorcio"), e);
        return;
    }
    // One start date per tab, in the order in which the tabs were created; income and extra
    // movements share theirs. A further tab needs an entry here, or the loop would read past the
    // end of the array.
    const QDate desdes[] = {m_saldo.desdeEgresos, m_saldo.desdeMovimientos, m_saldo.desdeMovimientos};
    for (int i = 0; i < m_periodos.size(); ++i) {
        m_periodos[i].first->setDate(desdes[i]);
        m_periodos[i].second->setDate(m_saldo.hoy);
    }
    if (m_saldo.ultima.encontrada)
        LUltimaLiquidacion->setText(m_saldo.TextoUltimaLiquidacion());
    // The same figure appears in the header and among the totals, and it is written whether or not
    // a settlement was found.
    for (QLabel *l : {LSaldoUltLiq, LSaldoUltLiqTotales})
        l->setText(FormatearDinero(m_saldo.ultima.saldo));
    LTotalEgresos->setText(FormatearDinero(m_saldo.totalEgresos));
    LTotalIngresos->setText(FormatearDinero(m_saldo.totalIngresos));
    LTotalExtras->setText(FormatearDinero(m_saldo.totalExtras));
    LFechaSaldo->setText(FormatearFecha(m_saldo.hoy));
    // The final figure is asked of m_saldo and not worked out from the texts above, which are
    // already formatted for display.
    LSaldoALaFecha->setText(FormatearDinero(m_saldo.SaldoALaFecha()));
}
