/*
 * Keeps the expenses of one consortium through three windows: the list, an editor for one expense,
 * and a split of one expense among the functional units. The list holds the consortium and the
 * sort order, and after a change it reads its rows again and works out totals and enabled actions
 * from them. Expenses, and the copy of the last settlement's expenses, are saved under a save-once
 * key, so that repeating an attempt of unknown outcome does not store it twice. The split is
 * worked on in memory and written in one go when applied. In each window the connection is set
 * before Inicializar, and the split window also needs its expense by then.
 */
#include "consortia/windows/EgresosConsorciosABM.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "consortia/windows/CabeceraConsorcio.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/MensajesShell.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The window owns the action and also holds it in its action list, so a shortcut would work
// anywhere in the window.
QAction *accionDeVentana(QWidget *ventana, const QString &nombre, const QString &texto)
{
    auto *a = new QAction(texto, ventana);
    a->setObjectName(nombre);
    ventana->addAction(a);
    return a;
}

// All four amounts of an expense share these limits. Negative values down to -999999 are accepted,
// so an amount can also lower a total.
TTarvoFloatEdit *monto(QWidget *padre, const QString &nombre)
{
    auto *f = new TTarvoFloatEdit(padre);
    f->setObjectName(nombre);
    f->SetDigits(2);
    f->SetMin(-999999);
    f->SetMax(999999999);
    return f;
}

} // namespace

// ================================================================= the list

TFEgresosConsorciosABM::TFEgresosConsorciosABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FEgresosConsorciosABM"));
    Panel3->setText(QStringLiteral("Gastos del consorcio"));
    resize(1000, 600);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cabecera = new QGridLayout;
    raiz->addLayout(cabecera);
    CrearCabeceraConsorcio(this, cabecera, LConsorcio, LDireccion);
    CBSoloNoLiquidados = new QCheckBox(QStringLiteral("Ver solo gastos no liquidados"), this);
    CBSoloNoLiquidados->setObjectName(QStringLiteral("CBSoloNoLiquidados"));
    // Ticked before its toggled signal is connected further down, so this starting value reads
    // nothing.
    CBSoloNoLiquidados->setChecked(true);
    cabecera->addWidget(CBSoloNoLiquidados, 0, 2);
    cabecera->setColumnStretch(1, 1);

    DBGEgresos = new TDBSortGrid(this);
    DBGEgresos->setObjectName(QStringLiteral("DBGEgresos"));
    DBGEgresos->SetDataset(&qEgresos);
    DBGEgresos->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 90, FormatoColumna::Fecha},
        {QStringLiteral("concepto"), QStringLiteral("Concepto"), true, 300},
        {QStringLiteral("montoComunes"), QStringLiteral("Monto Comunes"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("montoExtra"), QStringLiteral("Monto Extra"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("montoFondo"), QStringLiteral("Monto Fondo"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("montoOtros"), QStringLiteral("Monto Otros"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("excluido"), QStringLiteral("Excluido"), true, 70, FormatoColumna::Bandera},
        {QStringLiteral("especificaUFs"), QStringLiteral("Especifica UFs"), true, 90, FormatoColumna::Bandera},
        {QStringLiteral("idLiquidacion"), QStringLiteral("Cod. Liq"), true, 70},
        {QStringLiteral("idOrdenDePago"), QStringLiteral("Cod. OP"), true, 70},
    });
    // The first matching case decides the colour: green for settled, blue for an expense with its
    // own split, red for excluded. An expense that is both settled and excluded is therefore
    // green. The row of the view is used directly as the row of qEgresos.
    DBGEgresos->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        const int fila = indice.row();
        if (!LeerTexto(qEgresos.Valor(fila, QStringLiteral("idLiquidacion"))).isEmpty())
            estilo.texto = QColor(Qt::darkGreen);
        else if (LeerBooleano(qEgresos.Valor(fila, QStringLiteral("especificaUFs")), false))
            estilo.texto = QColor(Qt::blue);
        else if (LeerBooleano(qEgresos.Valor(fila, QStringLiteral("excluido")), false))
            estilo.texto = QColor(Qt::red);
    });
    raiz->addWidget(DBGEgresos, 1);

    auto *totales = new QHBoxLayout;
    raiz->addLayout(totales);
    auto total = [&](const QString &titulo, const QString &nombre) {
        totales->addWidget(new QLabel(titulo, this));
        auto *l = new QLabel(QStringLiteral("0,00"), this);
        l->setObjectName(nombre);
        totales->addWidget(l);
        return l;
    };
    LTotalComunes = total(QStringLiteral("Total Comunes:"), QStringLiteral("LTotalComunes"));
    LTotalExtra = total(QStringLiteral("Total Extra:"), QStringLiteral("LTotalExtra"));
    LTotalFondo = total(QStringLiteral("Total Fondo:"), QStringLiteral("LTotalFondo"));
    LTotalOtros = total(QStringLiteral("Total Otros:"), QStringLiteral("LTotalOtros"));
    LTotalGastos = total(QStringLiteral("Total Gastos:"), QStringLiteral("LTotalGastos"));
    totales->addStretch(1);

    auto *barra = new QHBoxLayout;
    raiz->addLayout(barra);
    AAgregar = accionDeVentana(this, QStringLiteral("AAgregar"), QStringLiteral("Agregar"));
    AModificar = accionDeVentana(this, QStringLiteral("AModificar"), QStringLiteral("Modificar"));
    AEliminar = accionDeVentana(this, QStringLiteral("AEliminar"), QStringLiteral("Eliminar"));
    ACargarUltima = accionDeVentana(this, QStringLiteral("ACargarUltima"),
                                    QStringLiteral("Cargar todos los gastos de la última liquidación"));
    AEliminarTodos = accionDeVentana(this, QStringLiteral("AEliminarTodos"),
                                     QStringLiteral("Eliminar todos los gastos no liquidados"));
    AEspecificarUFs = accionDeVentana(this, QStringLiteral("AEspecificarUFs"),
                                      QStringLiteral("Especificar impacto en Unidades Funcionales"));
    ASaldoAHoy = accionDeVentana(this, QStringLiteral("ASaldoAHoy"), QStringLiteral("Saldo a hoy"));
    for (QAction *a : {AAgregar, AModificar, AEliminar, ACargarUltima, AEliminarTodos, AEspecificarUFs, ASaldoAHoy})
        AgregarBotonDeAccion(this, a, barra);
    barra->addStretch(1);
    // With this policy Qt builds the context menu from the grid's own actions, so the three added
    // below, which work on the current expense, are what it offers.
    DBGEgresos->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGEgresos->addActions({AModificar, AEliminar, AEspecificarUFs});

    connect(AAgregar, &QAction::triggered, this, &TFEgresosConsorciosABM::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFEgresosConsorciosABM::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFEgresosConsorciosABM::AEliminarExecute);
    connect(ACargarUltima, &QAction::triggered, this, &TFEgresosConsorciosABM::ACargarUltimaExecute);
    connect(AEliminarTodos, &QAction::triggered, this, &TFEgresosConsorciosABM::AEliminarTodosExecute);
    connect(AEspecificarUFs, &QAction::triggered, this, &TFEgresosConsorciosABM::AEspecificarUFsExecute);
    // Depends on the consortium alone, so it works with an empty list too.
    connect(ASaldoAHoy, &QAction::triggered, this, [this] {
        if (m_idConsorcio <= 0)
            return;
        TFSaldoConsorcio saldo(this);
        saldo.SetConexion(m_conexion);
        saldo.Inicializar(m_idConsorcio);
        Modal::Ejecutar(saldo);
    });
    connect(DBGEgresos, &QAbstractItemView::doubleClicked, this, [this] {
        if (AModificar->isEnabled())
            AModificarExecute();
    });
    // Ignored until Inicializar has set a consortium, since there is nothing to read before that.
    connect(CBSoloNoLiquidados, &QCheckBox::toggled, this, [this] {
        if (m_idConsorcio > 0)
            abrir(false);
    });
    MostrarSoloLectura(true);
}

Conexion &TFEgresosConsorciosABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Reads the consortium's heading and settings and then its expenses. It has to run before
// SetPeriodo, which uses the consortium and the order stored here.
void TFEgresosConsorciosABM::Inicializar(const QString &modo, int idConsorcio, bool aplicarOrden)
{
    m_modo = modo;
    m_idConsorcio = idConsorcio;
    try {
        QSqlQuery q = ConexionDatos().Ejecutar(
            QStringLiteral("SELECT nombre, direccion, ordenGastos, decimalesCoef FROM CO_Consorcios"
                           " WHERE idConsorcio = :id AND idEmpresa = :idEmpresa"),
            {{QStringLiteral("id"), idConsorcio}, {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}});
        // The company is part of the condition, so the id of another company's consortium counts
        // as not found. The error is thrown into the handler below, which shows it; the caller
        // receives no exception.
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
        LConsorcio->setText(LeerTexto(q.value(0)));
        LDireccion->setText(LeerTexto(q.value(1)));
        // An ordenGastos of 0 sorts by newest first, another value by concept. In both, idEgreso
        // settles ties, so rows keep their places from one reading to the next. Without
        // aplicarOrden the order is left as it was.
        if (aplicarOrden)
            m_orden = LeerEntero(q.value(2), 0) == 0 ? QStringLiteral(" ORDER BY fecha DESC, idEgreso DESC")
                                                      : QStringLiteral(" ORDER BY concepto, idEgreso");
        // Kept for the split window, which brings it into its own range of 2 to 9.
        m_decimales = LeerEntero(q.value(3), 2);
        abrir(false);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los gastos del consorcio"), e);
    }
    aplicarPermisos();
}

void TFEgresosConsorciosABM::SetPeriodo(const QDate &desde, const QDate &hasta)
{
    m_desde = desde;
    m_hasta = hasta;
    try {
        abrir(true);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los gastos del consorcio"), e);
    }
}

// The single place where the expenses are read. Totals and permissions are refreshed at the end
// because both depend on the rows just loaded.
void TFEgresosConsorciosABM::abrir(bool conPeriodo)
{
    // The order is joined to the text because ORDER BY cannot be given as a parameter; Inicializar
    // picks it from two fixed strings. The other choices are parameters, where 0 switches a
    // condition off.
    qEgresos.SetSQL(QStringLiteral("SELECT idEgreso, fecha, concepto, montoComunes, montoExtra, montoFondo, montoOtros,"
                                   " excluido, especificaUFs, idLiquidacion, idOrdenDePago, idCierre FROM CO_Egresos"
                                   " WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"
                                   " AND (:soloPendientes = 0 OR idLiquidacion IS NULL)"
                                   " AND (:consideraFechas = 0 OR fecha BETWEEN :desde AND :hasta)")
                    + m_orden);
    qEgresos.SetParametro(QStringLiteral("idConsorcio"), m_idConsorcio);
    qEgresos.SetParametro(QStringLiteral("soloPendientes"), CBSoloNoLiquidados->isChecked() ? 1 : 0);
    // The range counts only when the caller asks for it and a start date exists. Otherwise this is
    // 0 and the SQL ignores the dates, so the 1900 values below merely give the two parameters
    // something to hold.
    qEgresos.SetParametro(QStringLiteral("consideraFechas"), conPeriodo && m_desde.isValid() ? 1 : 0);
    qEgresos.SetParametro(QStringLiteral("desde"), m_desde.isValid() ? m_desde : QDate(1900, 1, 1));
    qEgresos.SetParametro(QStringLiteral("hasta"), m_hasta.isValid() ? m_hasta : QDate(1900, 1, 1));
    AsignarIdEmpresa(qEgresos);
    qEgresos.Abrir(ConexionDatos());
    actualizarTotales();
    aplicarPermisos();
}

void TFEgresosConsorciosABM::actualizarTotales()
{
    // The sums are built with +=, so without this reset each new reading would be added to the one
    // before.
    for (Importe &t : m_totales)
        t = Importe();
    // The order of these names fixes the meaning of m_totales: 0 to 3 are comunes, extra, fondo
    // and otros. Rows of 100, 0, 20, 0 and 50, 10, 0, 0 give 150, 10, 20 and 0, and 180 in all.
    // Excluded expenses are counted like the rest.
    const char *campos[] = {"montoComunes", "montoExtra", "montoFondo", "montoOtros"};
    for (int i = 0; i < qEgresos.CantidadFilas(); ++i)
        for (int k = 0; k < 4; ++k)
            m_totales[k] += LeerImporte(qEgresos.Valor(i, QLatin1String(campos[k])));
    LTotalComunes->setText(FormatearDinero(m_totales[0]));
    LTotalExtra->setText(FormatearDinero(m_totales[1]));
    LTotalFondo->setText(FormatearDinero(m_totales[2]));
    LTotalOtros->setText(FormatearDinero(m_totales[3]));
    LTotalGastos->setText(FormatearDinero(m_totales[0] + m_totales[1] + m_totales[2] + m_totales[3]));
}

void TFEgresosConsorciosABM::aplicarPermisos()
{
    // Actions on existing expenses need an open, non-empty list, while adding and copying need
    // just a consortium, so an empty list can still be filled.
    const bool hay = qEgresos.Abierto() && !qEgresos.Vacio();
    const int modulo = ModulosSistema.Consorcios;
    AAgregar->setEnabled(m_idConsorcio > 0 && Derechos::PuedeAgregar(modulo));
    AModificar->setEnabled(hay && Derechos::PuedeModificar(modulo));
    // Copying asks for both rights, to modify and to add.
    ACargarUltima->setEnabled(m_idConsorcio > 0 && Derechos::PuedeModificar(modulo) && Derechos::PuedeAgregar(modulo));
    AEliminar->setEnabled(hay && Derechos::PuedeEliminar(modulo));
    AEliminarTodos->setEnabled(hay && Derechos::PuedeEliminar(modulo));
    AEspecificarUFs->setEnabled(hay && ParametrosEmpresa.permiteEspecificarUFs);
    // A button follows its action's state but not its visibility.
    const QList<QToolButton *> botones = findChildren<QToolButton *>();
    for (QToolButton *b : botones) {
        if (b->defaultAction() == AEspecificarUFs)
            b->setVisible(ParametrosEmpresa.permiteEspecificarUFs);
        else if (b->defaultAction() == ASaldoAHoy)
            b->setVisible(ParametrosEmpresa.verSaldoAHoyCO);
    }
    // Hiding the action itself takes it out of the grid's context menu, which the loop over the
    // buttons does not touch.
    AEspecificarUFs->setVisible(ParametrosEmpresa.permiteEspecificarUFs);
    ASaldoAHoy->setVisible(ParametrosEmpresa.verSaldoAHoyCO);
}

int TFEgresosConsorciosABM::idActual() const
{
    // Gives 0 when the list is closed or has no current row; the callers treat anything up to 0 as
    // nothing to do.
    return qEgresos.Abierto() && qEgresos.FilaActual() >= 0 ? LeerEntero(qEgresos, QStringLiteral("idEgreso"), 0) : 0;
}

void TFEgresosConsorciosABM::AAgregarExecute()
{
    if (!AAgregar->isEnabled())
        return;
    TFEgresoConsorcioABM editor(this);
    editor.SetConexion(m_conexion);
    // A new expense has no row to load from and no id yet, hence nullptr and 0.
    editor.Inicializar(QStringLiteral("A"), nullptr, m_idConsorcio, 0);
    const CierreDeEditor cierre = EjecutarEditor(editor);
    const bool guardado = cierre == CierreDeEditor::Grabado;
    // Read again also when the editor was left without saving: an attempt of
    // unknown outcome may have stored the expense.
    if (cierre == CierreDeEditor::SinGrabar)
        return;
    try {
        abrir(false);
        // Only a completed save gives an id to look for. After an attempt of unknown outcome the
        // list is just read again.
        if (guardado)
            qEgresos.Localizar(QStringLiteral("idEgreso"), editor.IdEgreso());
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los gastos del consorcio"), e);
    }
}

void TFEgresosConsorciosABM::AModificarExecute()
{
    const int id = idActual();
    if (!AModificar->isEnabled() || id <= 0)
        return;
    try {
        // The state is read from the database at this moment and not from the grid, so a
        // settlement made since the list was loaded is taken into account. If there are reasons
        // against the change they are shown and the editor does not open. The supervisor flag is
        // one of the things those reasons depend on.
        if (MostrarValidacion(MotivosNoModificar(LeerEstadoEgreso(ConexionDatos(), ContextoDeTrabajo::Actual(), id),
                                                 UsuarioActual.supervisorConsorcios)))
            return;
        TFEgresoConsorcioABM editor(this);
        editor.SetConexion(m_conexion);
        // The editor takes the field values from the current row of qEgresos, so the list must not
        // be moved or reopened before this call.
        editor.Inicializar(QStringLiteral("M"), &qEgresos, m_idConsorcio, id);
        // Read again also when the editor was left without saving after an
        // attempt: the list shows the expense as stored.
        if (EjecutarEditor(editor) == CierreDeEditor::SinGrabar)
            return;
        abrir(false);
        // Opening the list again loses the current row, so it is looked up by its id.
        qEgresos.Localizar(QStringLiteral("idEgreso"), id);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
}

void TFEgresosConsorciosABM::AEliminarExecute()
{
    const int id = idActual();
    if (!AEliminar->isEnabled() || id <= 0)
        return;
    try {
        // Checked before the question, so that the user is not asked to confirm a deletion that
        // would then be refused.
        if (MostrarValidacion(MotivosNoEliminar(LeerEstadoEgreso(ConexionDatos(), ContextoDeTrabajo::Actual(), id))))
            return;
        if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el gasto ?")) != ServicioMensajes::Si)
            return;
        EliminarEgreso(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
        // Once an expense has been deleted, loading the last settlement's expenses again is a new
        // operation. Forgetting the key keeps it from being taken for a repeat of the earlier
        // copy. It comes after the deletion, so a failed one leaves the key as it was.
        m_grabacionCopia.Olvidar();
        abrir(false);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
}

void TFEgresosConsorciosABM::ACargarUltimaExecute()
{
    if (!ACargarUltima->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma cargar todos los gastos de la última liquidación ?"))
        != ServicioMensajes::Si)
        return;
    int copiados = 0;
    // The copy is the consortium's: after one of unknown outcome, the next
    // press is the same copy whatever the day (the copies are dated the day
    // they are made), and it is made once.
    if (!GrabarConClave(m_grabacionCopia,
                        {.queNoSeHizo = QStringLiteral("los gastos de la última liquidación no se cargaron"),
                         .yaRegistrado = QStringLiteral(
                             "Los gastos de la última liquidación ya habían quedado cargados")},
                        [&](int idConsorcio, GrabacionUnica &g) {
                            // The day is read in here and not passed next to m_idConsorcio, so it
                            // is not among the values handed to GrabarConClave. Passing it there
                            // would make a repeat after midnight look like different data.
                            copiados = CopiarConceptosUltimaLiquidacion(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                                                        idConsorcio, Reloj::Hoy(), g);
                        },
                        m_idConsorcio))
        return;
    // Zero copies has two readings: there was nothing to copy, or an earlier attempt had already
    // stored them and this one added none. Only the first gets this message; in the second the
    // list still has to be read again to show them.
    if (copiados == 0 && !GrabadaPorUnIntentoAnterior(m_grabacionCopia)) {
        MensajeInformacion(QStringLiteral("No se registran liquidaciones anteriores"));
        return;
    }
    try {
        abrir(false);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los gastos del consorcio"), e);
    }
}

void TFEgresosConsorciosABM::AEliminarTodosExecute()
{
    if (!AEliminarTodos->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR TODOS los gastos ?")) != ServicioMensajes::Si)
        return;
    // Collects the ids of the loaded rows, so what is handed over follows the list's present
    // filters. With the box ticked these are unsettled expenses.
    std::vector<int> ids;
    for (int i = 0; i < qEgresos.CantidadFilas(); ++i)
        ids.push_back(LeerEntero(qEgresos.Valor(i, QStringLiteral("idEgreso")), 0));
    try {
        // All the ids go in one call, and as above the copy's key is forgotten only after it
        // succeeds.
        EliminarEgresosLibres(ConexionDatos(), ContextoDeTrabajo::Actual(), ids);
        m_grabacionCopia.Olvidar();
        abrir(false);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
}

void TFEgresosConsorciosABM::AEspecificarUFsExecute()
{
    const int id = idActual();
    if (!AEspecificarUFs->isEnabled() || id <= 0)
        return;
    const bool liquidado = !LeerTexto(qEgresos, QStringLiteral("idLiquidacion")).isEmpty();
    const bool tieneReparto = LeerBooleano(qEgresos, QStringLiteral("especificaUFs"), false);
    // A settled expense can have its split viewed but not created, so without one there is nothing
    // to open.
    if (liquidado && !tieneReparto) {
        MensajeInformacion(QStringLiteral("No es posible realizar la operación sobre un gasto liquidado"));
        return;
    }
    // Three cases remain: settled with a split opens read only as "D", unsettled with a split
    // opens as "M", and unsettled without one opens as "A", where a split is generated.
    const QString modo = liquidado ? QStringLiteral("D") : tieneReparto ? QStringLiteral("M") : QStringLiteral("A");
    try {
        PosicionGuardada posicion(qEgresos);
        TFEgresos_UnidadFuncional ventana(this);
        ventana.SetConexion(m_conexion);
        // The expense is read from the database and set before Inicializar, because in mode "A"
        // the split is calculated from its amounts.
        ventana.SetGasto(LeerEgreso(ConexionDatos(), ContextoDeTrabajo::Actual(), id));
        ventana.Inicializar(modo, id, m_decimales, m_idConsorcio);
        if (Modal::Ejecutar(ventana) == QDialog::Accepted)
            qEgresos.Refrescar();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la distribución del gasto"), e);
    }
    actualizarTotales();
}

// =============================================================== the editor

TFEgresoConsorcioABM::TFEgresoConsorcioABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FEgresoConsorcioABM"));
    resize(520, 330);
    auto *forma = new QFormLayout(AreaCliente());
    // The input widgets are created in the order of the form, which also gives the tab order from
    // date to check box.
    DTPFecha = new TEdicionFecha(this);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EConcepto = new QLineEdit(this);
    EConcepto->setObjectName(QStringLiteral("EConcepto"));
    EConcepto->setMaxLength(255);
    FEComunes = monto(this, QStringLiteral("FEComunes"));
    FEExtra = monto(this, QStringLiteral("FEExtra"));
    FEFondo = monto(this, QStringLiteral("FEFondo"));
    FEOtros = monto(this, QStringLiteral("FEOtros"));
    CBExcluido = new QCheckBox(QStringLiteral("Excluir de la cobranza"), this);
    CBExcluido->setObjectName(QStringLiteral("CBExcluido"));
    forma->addRow(QStringLiteral("Fecha:"), DTPFecha);
    forma->addRow(QStringLiteral("Concepto:"), EConcepto);
    forma->addRow(QStringLiteral("Comunes:"), FEComunes);
    forma->addRow(QStringLiteral("Extra:"), FEExtra);
    forma->addRow(QStringLiteral("Fondo:"), FEFondo);
    forma->addRow(QStringLiteral("Otros:"), FEOtros);
    forma->addRow(QString(), CBExcluido);
}

void TFEgresoConsorcioABM::Inicializar(const QString &modo, const Dataset *q, int idConsorcio, int idEgreso)
{
    m_idConsorcio = idConsorcio;
    // Only "M" together with a dataset standing on a row is a modification; any other combination
    // is treated as a new expense. This guarantees that *q can be read in the branch below.
    m_alta = !(modo == QLatin1String("M") && q && q->FilaActual() >= 0);
    // Stays 0 for a new expense until AgregarEgreso returns its id during the save. The list then
    // uses that id to find the new row.
    m_idEgreso = m_alta ? 0 : idEgreso;
    if (!m_alta) {
        Panel3->setText(QStringLiteral("Modificación del gasto"));
        DTPFecha->setDate(LeerFecha(*q, QStringLiteral("fecha")));
        EConcepto->setText(LeerTexto(*q, QStringLiteral("concepto")));
        FEComunes->CargarImporte(LeerImporte(*q, QStringLiteral("montoComunes")));
        FEExtra->CargarImporte(LeerImporte(*q, QStringLiteral("montoExtra")));
        FEFondo->CargarImporte(LeerImporte(*q, QStringLiteral("montoFondo")));
        FEOtros->CargarImporte(LeerImporte(*q, QStringLiteral("montoOtros")));
        CBExcluido->setChecked(LeerBooleano(*q, QStringLiteral("excluido"), false));
    } else {
        Panel3->setText(QStringLiteral("Nuevo gasto"));
        // A new expense starts with today's date, taken from Reloj like the dates of the copied
        // expenses.
        DTPFecha->setDate(Reloj::Hoy());
        for (TTarvoFloatEdit *f : {FEComunes, FEExtra, FEFondo, FEOtros})
            f->CargarImporte(Importe());
        CBExcluido->setChecked(false);
    }
}

DatosEgresoConsorcio TFEgresoConsorcioABM::Datos() const
{
    DatosEgresoConsorcio d;
    d.fecha = DTPFecha->date();
    // Trimmed in the same way as in the check of AAceptarExecute, so a concept made of blanks is
    // refused there and does not reach the database.
    d.concepto = EConcepto->text().trimmed();
    d.comunes = FEComunes->GetImporte();
    d.extra = FEExtra->GetImporte();
    d.fondo = FEFondo->GetImporte();
    d.otros = FEOtros->GetImporte();
    d.excluido = CBExcluido->isChecked();
    return d;
}

void TFEgresoConsorcioABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Accepting with the keyboard may not move the focus, so each amount is validated here as if
    // it were being left. The first one that refuses stops the save and the dialog stays open.
    for (TTarvoFloatEdit *f : {FEComunes, FEExtra, FEFondo, FEOtros})
        if (!f->ValidarSalida())
            return;
    // The concept is the only thing this check demands; four amounts of zero are not refused here.
    Validacion v;
    if (EConcepto->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Por favor indique el concepto del gasto."));
    if (!v.Comprobar())
        return;
    const DatosEgresoConsorcio d = Datos();
    // A new expense is added to the consortium; a stored one is changed.
    const int id = m_alta ? m_idConsorcio : m_idEgreso;
    // The values that make up the save, m_alta, id and d, are passed after the lambda and come
    // back as its parameters. GrabarConClave thus sees them along with the key, which it could not
    // do if the lambda just captured them. A new field of the expense should travel the same way,
    // inside DatosEgresoConsorcio.
    const bool guardado =
        GrabarConClave(m_grabacion,
                       {.queNoSeHizo = QStringLiteral("el gasto no se guardó"),
                        .yaRegistrado = QStringLiteral("El gasto ya había quedado registrado"),
                        .registroGuardado = !m_alta},
                       [&](bool alta, int idConsorcioOEgreso, const DatosEgresoConsorcio &datos, GrabacionUnica &g) {
                           Conexion &c = ConexionDeTrabajo(m_conexion);
                           if (alta)
                               m_idEgreso = AgregarEgreso(c, ContextoDeTrabajo::Actual(), idConsorcioOEgreso, datos, g);
                           else
                               ModificarEgreso(c, ContextoDeTrabajo::Actual(), idConsorcioOEgreso, datos, g);
                       },
                       m_alta, id, d);
    // Without a save the dialog stays open with what was typed, and m_grabacion lives on with it
    // for the next attempt.
    if (guardado)
        accept();
}

// ================================================================ the split

TFEgresos_UnidadFuncional::TFEgresos_UnidadFuncional(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FEgresos_UnidadFuncional"));
    Panel3->setText(QStringLiteral("Especificar impacto en Unidades Funcionales"));
    resize(860, 560);
    auto *raiz = new QVBoxLayout(AreaCliente());
    LGasto = new QLabel(this);
    LGasto->setObjectName(QStringLiteral("LGasto"));
    LGasto->setWordWrap(true);
    raiz->addWidget(LGasto);
    // This dataset has no query behind it: mostrar() fills it from m_filas. Its rows are lists
    // without field names, so this order and the order in mostrar() must stay the same.
    qReparto.DefinirCampos({QStringLiteral("idUnidadFuncional"), QStringLiteral("numero"), QStringLiteral("ubicacion"),
                            QStringLiteral("coeficiente"), QStringLiteral("montoComunes"), QStringLiteral("montoExtra"),
                            QStringLiteral("montoFondo"), QStringLiteral("montoOtros")});
    DBGReparto = new TDBSortGrid(this);
    DBGReparto->setObjectName(QStringLiteral("DBGReparto"));
    DBGReparto->SetDataset(&qReparto);
    DBGReparto->Modelo()->DefinirColumnas({
        {QStringLiteral("numero"), QStringLiteral("Orden"), true, 60, FormatoColumna::Entero},
        {QStringLiteral("ubicacion"), QStringLiteral("Ubicación"), true, 220},
        {QStringLiteral("coeficiente"), QStringLiteral("Coeficiente"), true, 100, FormatoColumna::Importe, 2},
        {QStringLiteral("montoComunes"), QStringLiteral("Comunes"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("montoExtra"), QStringLiteral("Extra"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("montoFondo"), QStringLiteral("Fondo"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("montoOtros"), QStringLiteral("Otros"), true, 100, FormatoColumna::Importe},
    });
    raiz->addWidget(DBGReparto, 1);
    LTotales = new QLabel(this);
    LTotales->setObjectName(QStringLiteral("LTotales"));
    raiz->addWidget(LTotales);

    PAjuste = new QWidget(this);
    PAjuste->setObjectName(QStringLiteral("PAjuste"));
    auto *ga = new QGridLayout(PAjuste);
    ga->addWidget(new QLabel(QStringLiteral("Ajustar Importes"), PAjuste), 0, 0, 1, 4);
    ga->addWidget(new QLabel(QStringLiteral("Unidad:"), PAjuste), 1, 0);
    LUnidad = new QLabel(PAjuste);
    ga->addWidget(LUnidad, 1, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Coeficiente:"), PAjuste), 2, 0);
    FECoeficiente = new TTarvoFloatEdit(PAjuste);
    FECoeficiente->setObjectName(QStringLiteral("FECoeficienteAjuste"));
    // The coefficient is a percentage, so it is limited to 0 to 100. Its decimals are set later by
    // Inicializar, once those of the consortium are known.
    FECoeficiente->SetMin(0);
    FECoeficiente->SetMax(100);
    ga->addWidget(FECoeficiente, 2, 1);
    ga->addWidget(new QLabel(QStringLiteral("%"), PAjuste), 2, 2);
    LImportes = new QLabel(PAjuste);
    ga->addWidget(LImportes, 3, 0, 1, 4);
    CBMasivo = new QCheckBox(QStringLiteral("Ajuste masivo"), PAjuste);
    CBMasivo->setObjectName(QStringLiteral("CBMasivo"));
    ga->addWidget(CBMasivo, 4, 0, 1, 2);
    auto *bAceptar = new QPushButton(QStringLiteral("Aceptar"), PAjuste);
    bAceptar->setObjectName(QStringLiteral("BAceptarAjuste"));
    auto *bCerrar = new QPushButton(QStringLiteral("Cerrar"), PAjuste);
    ga->addWidget(bAceptar, 4, 2);
    ga->addWidget(bCerrar, 4, 3);
    // Hidden until AAjustarExecute has a unit to put in it.
    PAjuste->hide();
    raiz->addWidget(PAjuste);

    auto *barra = new QHBoxLayout;
    raiz->addLayout(barra);
    AAjustar = accionDeVentana(this, QStringLiteral("AAjustar"), QStringLiteral("Ajustar coeficiente de la Unidad "));
    AAplicar = accionDeVentana(this, QStringLiteral("AAplicar"), QStringLiteral("Aplicar cambios"));
    AgregarBotonDeAccion(this, AAjustar, barra);
    AgregarBotonDeAccion(this, AAplicar, barra);
    barra->addStretch(1);
    connect(AAjustar, &QAction::triggered, this, &TFEgresos_UnidadFuncional::AAjustarExecute);
    connect(AAplicar, &QAction::triggered, this, &TFEgresos_UnidadFuncional::AAplicarExecute);
    connect(DBGReparto, &QAbstractItemView::doubleClicked, this, &TFEgresos_UnidadFuncional::AAjustarExecute);
    // Previews the unit's four amounts while the coefficient is typed, without touching m_filas.
    // It reads the field with ImporteConservando and the coefficient loaded at the start, exactly
    // as the "Aceptar" button does. Reading it differently in one of the two places could make the
    // preview disagree with what is applied.
    connect(FECoeficiente, &QLineEdit::textEdited, this, [this] {
        const Importe k = FECoeficiente->ImporteConservando(m_coeficienteAjustado);
        LImportes->setText(QStringLiteral("Comunes: %1   Extra: %2   Fondo: %3   Otros: %4")
                               .arg(FormatearDinero(ImporteDeUnidad(m_gasto.comunes, k)),
                                    FormatearDinero(ImporteDeUnidad(m_gasto.extra, k)),
                                    FormatearDinero(ImporteDeUnidad(m_gasto.fondo, k)),
                                    FormatearDinero(ImporteDeUnidad(m_gasto.otros, k))));
    });
    // A coefficient that fails its validation leaves the panel open and the rows as they were.
    connect(bAceptar, &QPushButton::clicked, this, [this] {
        if (!FECoeficiente->ValidarSalida())
            return;
        AjustarCoeficiente(FECoeficiente->ImporteConservando(m_coeficienteAjustado), CBMasivo->isChecked());
        PAjuste->hide();
    });
    // Closing just hides the panel. The typed coefficient is dropped, because rows change only
    // through AjustarCoeficiente.
    connect(bCerrar, &QPushButton::clicked, PAjuste, &QWidget::hide);
    MostrarSoloLectura(true);
}

// Stores the whole expense, from which each unit's share is calculated. The amounts shown here
// stay fixed as a reference while the totals below the grid change.
void TFEgresos_UnidadFuncional::SetGasto(const DatosEgresoConsorcio &gasto)
{
    m_gasto = gasto;
    LGasto->setText(QStringLiteral("Gasto: %1    Comunes: %2   Extra: %3   Fondo: %4   Otros: %5")
                        .arg(gasto.concepto, FormatearDinero(gasto.comunes), FormatearDinero(gasto.extra),
                             FormatearDinero(gasto.fondo), FormatearDinero(gasto.otros)));
}

// Catches nothing itself: an error while reading or generating the split goes to the caller, which
// shows it.
void TFEgresos_UnidadFuncional::Inicializar(const QString &modo, int idEgreso, int decimales, int idConsorcio)
{
    m_modo = modo;
    m_idEgreso = idEgreso;
    // Keeps the decimals between 2 and 9: 0 becomes 2, 4 stays 4 and 12 becomes 9.
    m_decimales = qBound(2, decimales, 9);
    // A split just generated or loaded counts as unchanged, so "Aplicar cambios" has nothing to
    // write until a coefficient has been adjusted.
    m_modificado = false;
    Conexion &c = ConexionDeTrabajo(m_conexion);
    // Mode "A" builds a split in memory from the consortium's units and the expense; "M" and "D"
    // load the stored one by the expense's id.
    m_filas = modo == QLatin1String("A") ? GenerarDistribucion(c, ContextoDeTrabajo::Actual(), idConsorcio, m_gasto)
                                           : LeerDistribucion(c, ContextoDeTrabajo::Actual(), idEgreso);
    FECoeficiente->SetDigits(m_decimales);
    // Replaces the 2 decimals the column was created with, so that grid and input field show the
    // coefficient with the same precision.
    DBGReparto->Modelo()->SetFormato(QStringLiteral("coeficiente"), FormatoColumna::Importe, m_decimales);
    const bool soloLectura = modo == QLatin1String("D");
    AAplicar->setVisible(!soloLectura);
    AAjustar->setVisible(!soloLectura);
    // The right to modify is required for applying but not for adjusting, which changes only
    // memory.
    AAplicar->setEnabled(Derechos::PuedeModificar(ModulosSistema.Consorcios));
    mostrar();
}

void TFEgresos_UnidadFuncional::mostrar()
{
    // CargarFilas replaces all the rows, so the current one is noted first and restored
    // afterwards.
    const int actual = qReparto.FilaActual();
    QList<QVariantList> filas;
    Importe k, tc, te, tf, to;
    for (const RepartoUnidad &r : m_filas) {
        // The values follow the field order given to DefinirCampos in the constructor. The amounts
        // are a type of their own, which QVariant can hold only through fromValue.
        filas.append({r.idUnidadFuncional, r.numero, r.ubicacion, QVariant::fromValue(r.coeficiente),
                      QVariant::fromValue(r.comunes), QVariant::fromValue(r.extra), QVariant::fromValue(r.fondo),
                      QVariant::fromValue(r.otros)});
        k += r.coeficiente;
        tc += r.comunes;
        te += r.extra;
        tf += r.fondo;
        to += r.otros;
    }
    qReparto.CargarFilas(filas);
    if (actual >= 0)
        qReparto.IrA(std::min(actual, qReparto.CantidadFilas() - 1));
    // These are plain sums of the rows and nothing evens them out. If one of four units at 25 is
    // set to 20, the total coefficient shows 95, and comparing with the expense above reveals the
    // part left undistributed.
    LTotales->setText(QStringLiteral("Totales:   Coeficiente: %1   Comunes: %2   Extra: %3   Fondo: %4   Otros: %5")
                          .arg(FormatearImporte(k, m_decimales), FormatearDinero(tc), FormatearDinero(te),
                               FormatearDinero(tf), FormatearDinero(to)));
}

void TFEgresos_UnidadFuncional::AAjustarExecute()
{
    if (m_modo == QLatin1String("D") || m_filas.empty() || qReparto.FilaActual() < 0)
        return;
    // The row number is used as an index into m_filas, so qReparto has to keep the order in which
    // mostrar() loaded it.
    const RepartoUnidad &r = m_filas[size_t(qReparto.FilaActual())];
    LUnidad->setText(r.ubicacion);
    // Kept as the reference for ImporteConservando, both in the preview and on accepting.
    m_coeficienteAjustado = r.coeficiente;
    FECoeficiente->CargarImporte(r.coeficiente);
    // Qt emits textEdited for typing but not for text set by the program. Sending it by hand fills
    // the preview at once; otherwise it would still show the amounts of the unit adjusted before.
    emit FECoeficiente->textEdited(FECoeficiente->text());
    // Cleared on each opening, so that a mass adjustment is always a fresh choice and not left
    // over from the previous unit.
    CBMasivo->setChecked(false);
    PAjuste->show();
}

void TFEgresos_UnidadFuncional::AjustarCoeficiente(const Importe &coeficiente, bool masivo)
{
    if (m_modo == QLatin1String("D") || m_filas.empty())
        return;
    // Each share is calculated from the full amount of the expense and not from the unit's
    // previous share. Adjusting the same unit several times therefore does not accumulate
    // rounding, and returning to the old coefficient gives the amounts that belong to it.
    auto ajustar = [&](RepartoUnidad &r) {
        r.coeficiente = coeficiente;
        r.comunes = ImporteDeUnidad(m_gasto.comunes, coeficiente);
        r.extra = ImporteDeUnidad(m_gasto.extra, coeficiente);
        r.fondo = ImporteDeUnidad(m_gasto.fondo, coeficiente);
        r.otros = ImporteDeUnidad(m_gasto.otros, coeficiente);
    };
    if (masivo) {
        // Declining returns before anything is touched, so neither the rows nor m_modificado
        // change.
        if (MensajeConfirmacion(QStringLiteral("¿ Confirma aplicar los ajustes seleccionados a todas las unidades "
                                               "funcionales ?"))
            != ServicioMensajes::Si)
            return;
        // All units get the same coefficient, not a proportional change: 10 for each of 8 units
        // adds up to 80.
        for (RepartoUnidad &r : m_filas)
            ajustar(r);
    } else {
        // Without a current row the first unit is taken. The check at the top has made sure that
        // m_filas is not empty, so index 0 exists.
        const int fila = std::max(0, qReparto.FilaActual());
        ajustar(m_filas[size_t(fila)]);
    }
    // From here on "Aplicar cambios" has something to write, and leaving the window asks for
    // confirmation.
    m_modificado = true;
    mostrar();
}

void TFEgresos_UnidadFuncional::AAplicarExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    if (!m_modificado) {
        MensajeInformacion(QStringLiteral("No se registran modificaciones para aplicar."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma aplicar los ajustes seleccionados a todas las unidades "
                                           "funcionales ?"))
        != ServicioMensajes::Si)
        return;
    try {
        // Hands over the whole split and not just the adjusted units, so what is stored matches
        // the grid.
        AplicarDistribucion(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_idEgreso, m_filas);
    } catch (const std::exception &e) {
        // The window stays open with m_modificado still set, so the user can try again, and
        // leaving still asks about the unsaved changes.
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    // Cleared only once the split has been written, since from then on there is nothing left to
    // discard.
    m_modificado = false;
    accept();
}

void TFEgresos_UnidadFuncional::reject()
{
    // QDialog also calls reject() for the Escape key, so the question covers that way out as well.
    // With no changes pending the first condition fails and the window closes without asking.
    if (m_modificado
        && !ConfirmarDescarte())
        return;
    TFDialogoBaseMDI::reject();
}
