/*
 * Shows one person's current account for a date range, with the balance before it and the balance
 * up to its end, and works on the movement under the cursor. One of three initialisers must run
 * first: it sets the mode (contract, person or consortium), loads the person and then calls the
 * central refresh, which reads rows and balances together. The mode decides which rows are
 * selected, which module's rights apply and how the movement editor is opened. Adding, editing and
 * deleting end in that same refresh. A second dialog finds a tenant by code or by search and opens
 * the account for that tenant.
 */
#include "collections/windows/CtaCteInquilino.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/XLSfile.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/MovimientoABM.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/ImpresionGenericaFormatos.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolBar>
#include <QVBoxLayout>

TFCtaCteInquilino::TFCtaCteInquilino(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FCtaCteInquilino"));
    Panel3->setText(QStringLiteral("Detalle de movimientos extra de dinero"));
    resize(940, 560);
    // The sign comes from tipo: an 'E' movement of 500 is listed as 500, one of another type as
    // -500. The LEFT JOIN keeps movements that have no cash book row, which then show 'No' under
    // GeneroES. A :consorcio of 0 selects rows with neither consortium nor unit; another value
    // needs both columns to match, so the two kinds of account never mix in one list.
    qMovimientos.SetSQL(
        "SELECT M.idMovimiento, M.idPagoAlquiler, M.idLiquidacionCO, M.idCierre, M.idConsorcio, M.fecha, M.concepto, "
        "CASE WHEN M.tipo = 'E' THEN M.monto ELSE -M.monto END AS importe, M.nroRecibo, ES.idEntradaSalida, "
        "CASE WHEN ES.idEntradaSalida IS NULL THEN 'No' ELSE 'Sí' END AS GeneroES, "
        "CASE WHEN M.depositadoEnBanco = 1 THEN 'Sí' ELSE 'No' END AS Banco, M.depositadoEnBanco, "
        "M.codTransBanco AS CodTransBanco, ES.idCierre AS idCierreES "
        "FROM MovimientosCtaCte M LEFT JOIN ENTRADA_SALIDA ES ON (ES.idMovCtaCte = M.idMovimiento) "
        "WHERE M.idPersona = :persona AND M.idEmpresa = :idEmpresa AND M.fecha BETWEEN :desde AND :hasta "
        "AND ((:consorcio = 0 AND M.idConsorcio IS NULL AND M.idUnidadFuncional IS NULL) OR "
        "(M.idConsorcio = :consorcio AND M.idUnidadFuncional = :unidad)) ORDER BY M.fecha, M.idMovimiento");
    qMovimientos.SetCampoClave(QStringLiteral("idMovimiento"));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Nombre:"), AreaCliente()), 0, 0);
    LNombre = EtiquetaNegrita(AreaCliente(), QStringLiteral("LNombre"));
    // cargarPersona writes the name as a link, and clicking it runs ANombreExecute.
    LNombre->setTextFormat(Qt::RichText);
    datos->addWidget(LNombre, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Dirección:"), AreaCliente()), 1, 0);
    LDireccion = new QLabel(AreaCliente());
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    datos->addWidget(LDireccion, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Celular:"), AreaCliente()), 0, 2);
    LCelular = new QLabel(AreaCliente());
    LCelular->setObjectName(QStringLiteral("LCelular"));
    datos->addWidget(LCelular, 0, 3);
    datos->addWidget(new QLabel(QStringLiteral("Localidad:"), AreaCliente()), 1, 2);
    LLocalidad = new QLabel(AreaCliente());
    LLocalidad->setObjectName(QStringLiteral("LLocalidad"));
    datos->addWidget(LLocalidad, 1, 3);
    LAlquiler = new QLabel(QStringLiteral("Alquiler:"), AreaCliente());
    datos->addWidget(LAlquiler, 2, 0);
    CBAlquiler = new QComboBox(AreaCliente());
    CBAlquiler->setObjectName(QStringLiteral("CBAlquiler"));
    datos->addWidget(CBAlquiler, 2, 1, 1, 3);
    CBConsorcio = new QComboBox(AreaCliente());
    CBConsorcio->setObjectName(QStringLiteral("CBConsorcio"));
    // Disabled because the consortium comes from the caller of InicializarConsorcio. The box just
    // shows it, and idConsorcio() reads it back from here.
    CBConsorcio->setEnabled(false);
    CBConsorcio->hide();
    datos->addWidget(CBConsorcio, 3, 1, 1, 3);
    datos->setColumnStretch(1, 1);
    raiz->addLayout(datos);

    auto *fila = new QHBoxLayout;
    auto *rango = new QGroupBox(QStringLiteral("Rango de Fechas"), AreaCliente());
    auto *lr = new QHBoxLayout(rango);
    const QDate hoy = Reloj::Hoy();
    // The range starts as the first of the current month up to today. On 18 May that is 1 May to
    // 18 May.
    DTPDesde = SelectorFecha(rango, QStringLiteral("DTPDesde"), QDate(hoy.year(), hoy.month(), 1));
    DTPHasta = SelectorFecha(rango, QStringLiteral("DTPHasta"), hoy);
    lr->addWidget(new QLabel(QStringLiteral("Desde:"), rango));
    lr->addWidget(DTPDesde);
    lr->addWidget(new QLabel(QStringLiteral("Hasta:"), rango));
    lr->addWidget(DTPHasta);
    fila->addWidget(rango);
    auto *grupo = new QGroupBox(QStringLiteral("Movimientos"), AreaCliente());
    auto *lm = new QHBoxLayout(grupo);
    auto *barra = CrearBarraBotones(grupo, QStringLiteral("TBMovimientos"));
    auto accion = [this](const char *texto, const char *nombre) {
        auto *a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    ANuevo = accion("Nuevo", "ANuevo");
    AModificar = accion("Modificar", "AModificar");
    AEliminar = accion("Eliminar", "AEliminar");
    AImprimir = accion("Imprimir comprobante", "AImprimir");
    AExportar = accion("Exportar movimientos a Excel", "AExportar");
    // The toolbar gets three of the five actions. Printing and exporting are reached through the
    // grid's context menu built further down.
    barra->addAction(ANuevo);
    barra->addAction(AModificar);
    barra->addAction(AEliminar);
    lm->addWidget(barra);
    fila->addWidget(grupo);
    fila->addStretch(1);
    auto *saldos = new QGridLayout;
    saldos->addWidget(new QLabel(QStringLiteral("SALDO ANTERIOR:"), AreaCliente()), 0, 0);
    LSaldoAnterior = EtiquetaNegrita(AreaCliente(), QStringLiteral("LSaldoAnterior"));
    saldos->addWidget(LSaldoAnterior, 0, 1, Qt::AlignRight);
    saldos->addWidget(new QLabel(QStringLiteral("SALDO A LA FECHA:"), AreaCliente()), 1, 0);
    LSaldoFecha = EtiquetaNegrita(AreaCliente(), QStringLiteral("LSaldoFecha"));
    saldos->addWidget(LSaldoFecha, 1, 1, Qt::AlignRight);
    LMoneda = new QLabel(AreaCliente());
    LMoneda->setObjectName(QStringLiteral("LMoneda"));
    saldos->addWidget(LMoneda, 0, 2, 2, 1);
    fila->addLayout(saldos);
    raiz->addLayout(fila);

    // AProcesarExecute picks the page by number: 0 is the "no movements" label and 1 the grid. The
    // order of the addWidget calls below fixes those numbers.
    PContenedor = new QStackedWidget(AreaCliente());
    auto *vacio = new QLabel(QStringLiteral("No se encontraron movimientos para las fechas indicadas"), PContenedor);
    vacio->setAlignment(Qt::AlignCenter);
    DBGMovimientos = new TDBSortGrid(PContenedor);
    DBGMovimientos->setObjectName(QStringLiteral("DBGMovimientos"));
    DBGMovimientos->SetDataset(&qMovimientos);
    DBGMovimientos->Modelo()->DefinirColumnas({Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
                                               Columna("concepto", "Concepto", FormatoColumna::Texto, 300),
                                               Columna("importe", "Importe", FormatoColumna::Importe, 100),
                                               Columna("nroRecibo", "Nro Recibo", FormatoColumna::Texto, 110),
                                               Columna("GeneroES", "Generó ES", FormatoColumna::Texto, 70),
                                               Columna("Banco", "Dep. en banco", FormatoColumna::Texto, 90),
                                               Columna("CodTransBanco", "Cod. tans. banco", FormatoColumna::Texto, 120)});
    PContenedor->addWidget(vacio);
    PContenedor->addWidget(DBGMovimientos);
    raiz->addWidget(PContenedor, 1);

    // The base dialog's own buttons give way to a bar with just the close action, because here
    // changes are stored by the movement editor and there is nothing to accept.
    TBBotones->hide();
    auto *cierre = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBCerrar"));
    cierre->addAction(ACerrrar);
    LayoutBotonera()->addWidget(cierre);

    DBGMovimientos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGMovimientos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        for (QAction *a : {ANuevo, AModificar, AEliminar, AImprimir, AExportar})
            menu.addAction(a);
        // For a scroll area Qt reports the menu position in viewport coordinates, so it is mapped
        // through the viewport. Mapping through the grid itself would shift the menu by the header
        // height.
        menu.exec(DBGMovimientos->viewport()->mapToGlobal(p));
    });
    connect(ANuevo, &QAction::triggered, this, &TFCtaCteInquilino::ANuevoExecute);
    connect(AModificar, &QAction::triggered, this, &TFCtaCteInquilino::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFCtaCteInquilino::AEliminarExecute);
    connect(AImprimir, &QAction::triggered, this, &TFCtaCteInquilino::AImprimirExecute);
    connect(AExportar, &QAction::triggered, this, &TFCtaCteInquilino::AExportarExecute);
    // A double click calls the method directly and not through the action, so a disabled
    // AModificar does not stop it here. AModificarExecute has to test isEnabled() itself.
    connect(DBGMovimientos, &QAbstractItemView::doubleClicked, this, [this] { AModificarExecute(); });
    connect(LNombre, &QLabel::linkActivated, this, &TFCtaCteInquilino::ANombreExecute);
    AActualizar = CrearAccionActualizar(this, [this] { AProcesarExecute(); });
    // The date boxes already hold their initial values when these signals are connected, so
    // building the window reads nothing. From here on, a change of either date reads the list
    // again.
    connect(DTPDesde, &QDateEdit::dateChanged, this, &TFCtaCteInquilino::AProcesarExecute);
    connect(DTPHasta, &QDateEdit::dateChanged, this, &TFCtaCteInquilino::AProcesarExecute);
    connect(CBAlquiler, &QComboBox::currentIndexChanged, this, &TFCtaCteInquilino::AProcesarExecute);
}

Conexion &TFCtaCteInquilino::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// The rights follow the mode, so m_modo must be set before aplicarPermisos runs. AEliminarExecute
// asks for the same module again just before deleting.
int TFCtaCteInquilino::modulo() const
{
    return m_modo == Modo::Consorcio ? ModulosSistema.Consorcios : ModulosSistema.Personas;
}

// Returns 0 outside consortium mode, the value the query and the balances take as "no consortium".
// An empty box also gives 0, because an invalid QVariant converts to 0.
int TFCtaCteInquilino::idConsorcio() const
{
    return m_modo == Modo::Consorcio ? CBConsorcio->currentData().toInt() : 0;
}

// Starts from a new TPersona so that no data of a previously loaded person remains, then fills the
// header labels. Callers run it inside a try block. ANombreExecute uses it again after the person
// is edited.
void TFCtaCteInquilino::cargarPersona(int idPersona)
{
    m_persona = TPersona(m_conexion, EmpresaDeTrabajo());
    m_persona.Cargar(idPersona);
    // The name is escaped because the label reads rich text: without it, a name containing & or <
    // would be taken as markup.
    LNombre->setText(QString("<a href=\"#\">%1</a>").arg(m_persona.Nombre.toHtmlEscaped()));
    LDireccion->setText(m_persona.Direccion);
    LCelular->setText(m_persona.celular);
    LLocalidad->setText(NombreLocalidad(m_persona.idLocalidad, m_conexion));
}

// Contract mode: the person's own account, with a box of their active contracts. The mode is set
// first because idConsorcio() and modulo() depend on it.
void TFCtaCteInquilino::Inicializar(int idPersona)
{
    m_modo = Modo::Contrato;
    try {
        cargarPersona(idPersona);
        // Clearing the box and adding its first item change the current index, and each change
        // would run AProcesarExecute with the box half filled. The blocker ends with the try
        // block, so later choices by the user are heard.
        const QSignalBlocker bloqueo(CBAlquiler);
        CBAlquiler->clear();
        // COALESCE keeps the label when the property has no type: joining text to NULL with ||
        // gives NULL, which would lose the whole line.
        QSqlQuery q = conexion().Ejecutar(
            "SELECT A.idAlquiler, '( ' || I.codigo || ') ' || COALESCE(T.Nombre, '') || ' En ' || I.direccion "
            "FROM Alquileres A INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
            "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
            "WHERE A.idInquilino = :p AND A.activo = 1 AND A.idEmpresa = :e ORDER BY A.idAlquiler",
            {{"p", idPersona}, {"e", EmpresaDeTrabajo()}});
        while (q.next())
            CBAlquiler->addItem(LeerTexto(q.value(1)), q.value(0).toInt());
        // A person without active contracts gets one blank entry with id -1, the same "no
        // contract" value AProcesarExecute uses outside contract mode.
        if (CBAlquiler->count() == 0)
            CBAlquiler->addItem(QString(), -1);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer la cuenta corriente"), e);
    }
    // Called once by hand because the signals were blocked while the box was filled. It stands
    // outside the try block, so the controls are also brought up to date after a failed read.
    AProcesarExecute();
    aplicarPermisos();
}

// Call it after Inicializar, which fills the box. An id that is not among the active contracts
// leaves the selection as it was.
void TFCtaCteInquilino::SetAlquiler(int idAlquiler)
{
    const int i = CBAlquiler->findData(idAlquiler);
    if (i >= 0)
        CBAlquiler->setCurrentIndex(i);
    // Needed when the contract was already selected or was not found, since currentIndexChanged is
    // not emitted then. The contract does not filter the movements; it decides the currency shown
    // in LMoneda.
    AProcesarExecute();
}

// Person mode selects the same kind of rows as contract mode, those without consortium or unit,
// but hides the contract box and the currency that depends on it.
void TFCtaCteInquilino::InicializarPersona(int idPersona)
{
    m_modo = Modo::Persona;
    try {
        cargarPersona(idPersona);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer la cuenta corriente"), e);
    }
    LAlquiler->hide();
    CBAlquiler->hide();
    CBConsorcio->hide();
    LMoneda->hide();
    AProcesarExecute();
    aplicarPermisos();
}

// Consortium mode: the person's account for one functional unit. The unit is kept in
// m_idUnidadFuncional because the query, both balances and the editor need it together with the
// consortium.
void TFCtaCteInquilino::InicializarConsorcio(int idPersona, int idConsorcio, int idUnidadFuncional)
{
    m_modo = Modo::Consorcio;
    m_idUnidadFuncional = idUnidadFuncional;
    try {
        cargarPersona(idPersona);
        QSqlQuery q = conexion().Ejecutar(
            "SELECT idConsorcio, nombre FROM CO_Consorcios WHERE idEmpresa = :e ORDER BY nombre",
            {{"e", EmpresaDeTrabajo()}});
        // No signal of CBConsorcio is connected, so filling it needs no blocker, and the list is
        // read once, at the end of this method.
        while (q.next())
            CBConsorcio->addItem(LeerTexto(q.value(1)), q.value(0).toInt());
        CBConsorcio->setCurrentIndex(std::max(0, CBConsorcio->findData(idConsorcio)));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer la cuenta corriente"), e);
    }
    CBConsorcio->show();
    LAlquiler->hide();
    CBAlquiler->hide();
    LMoneda->hide();
    AProcesarExecute();
    aplicarPermisos();
}

// Differs from SaldoAl in the final flag alone. The list calls this one with the start date, for
// "SALDO ANTERIOR", and SaldoAl with the end date, for "SALDO A LA FECHA".
Importe TFCtaCteInquilino::SaldoAnteriorA(const QDate &f) const
{
    return SaldoCtaCte(conexion(), ContextoDeTrabajo::Actual(), m_persona.idPersona, idConsorcio(), m_idUnidadFuncional,
                       f, false);
}

Importe TFCtaCteInquilino::SaldoAl(const QDate &f) const
{
    return SaldoCtaCte(conexion(), ContextoDeTrabajo::Actual(), m_persona.idPersona, idConsorcio(), m_idUnidadFuncional,
                       f, true);
}

Importe TFCtaCteInquilino::GetSaldoAlDia() const
{
    return SaldoAl(Reloj::Hoy());
}

// The single place where rows, balances, currency and button visibility are refreshed. The
// initialisers, F5, the date and contract boxes and the editing actions lead here.
void TFCtaCteInquilino::AProcesarExecute()
{
    // The date boxes can signal before an initialiser has loaded a person. There is no account to
    // read then, and the window stays as it is.
    if (m_persona.idPersona <= 0)
        return;
    try {
        qMovimientos.SetParametro("persona", m_persona.idPersona);
        qMovimientos.SetParametro("desde", DTPDesde->date());
        qMovimientos.SetParametro("hasta", DTPHasta->date());
        qMovimientos.SetParametro("consorcio", idConsorcio());
        qMovimientos.SetParametro("unidad", m_idUnidadFuncional);
        // Supplies :idEmpresa, the one parameter of the query not set above, so the list stays
        // within the working company.
        AsignarIdEmpresa(qMovimientos);
        // The balances go with the rows: a list that could not be read keeps both.
        if (LeerLista(qMovimientos, conexion(), {this, [this] { AProcesarExecute(); }})) {
            LSaldoAnterior->setText(FormatearImporte(SaldoAnteriorA(DTPDesde->date()), 2));
            LSaldoFecha->setText(FormatearImporte(SaldoAl(DTPHasta->date()), 2));
            // Outside contract mode, or with an empty box, the id is -1 and not a leftover
            // selection.
            const int idAlquiler =
                m_modo == Modo::Contrato && CBAlquiler->count() ? CBAlquiler->currentData().toInt() : -1;
            LMoneda->setText(MonedaDeAlquiler(idAlquiler, m_conexion));
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("listar los movimientos"), e);
    }
    // Runs after a failure as well, so page and buttons match whatever the dataset holds now.
    // Visibility depends on there being rows, while enabling depends on rights in aplicarPermisos.
    // Keeping the two apart means a refresh cannot give back a button the user has no right to.
    const bool hay = qMovimientos.Abierto() && !qMovimientos.Vacio();
    PContenedor->setCurrentIndex(hay ? 1 : 0);
    AModificar->setVisible(hay);
    AEliminar->setVisible(hay);
}

void TFCtaCteInquilino::aplicarPermisos()
{
    ANuevo->setEnabled(Derechos::PuedeAgregar(modulo()));
    AModificar->setEnabled(Derechos::PuedeModificar(modulo()));
    AEliminar->setEnabled(Derechos::PuedeEliminar(modulo()));
}

void TFCtaCteInquilino::ANuevoExecute()
{
    if (!ANuevo->isEnabled() || m_persona.idPersona <= 0)
        return;
    TFMovimientoABM editor(this);
    editor.SetConexion(m_conexion);
    // 'A' with id 0 opens the editor for a new movement; AModificarExecute passes 'M' with the id
    // of the current row. In consortium mode the editor also receives the consortium, the unit and
    // the receipt detail.
    if (m_modo == Modo::Consorcio) {
        editor.InicializarConsorcio('A', 0, m_persona.idPersona, idConsorcio(), m_idUnidadFuncional);
        editor.SetDetalleComprobante(m_leyenda);
    } else {
        editor.InicializarPersona('A', 0);
    }
    editor.SetInquilino(m_persona.idPersona);
    // Read again whatever the editor's end: a save whose answer was lost may
    // have been stored before it was cancelled.
    Modal::Ejecutar(editor);
    AProcesarExecute();
}

void TFCtaCteInquilino::AModificarExecute()
{
    if (!AModificar->isEnabled() || !qMovimientos.Abierto() || qMovimientos.Vacio())
        return;
    const int id = LeerEntero(qMovimientos.Valor("idMovimiento"), 0);
    try {
        // The reason is asked for before the editor opens, so the user does not fill in a change
        // that would be refused. An empty text means the movement may be changed.
        const QString motivo = MotivoParaNoModificar(conexion(), ContextoDeTrabajo::Actual(), id);
        if (!motivo.isEmpty()) {
            MensajeInformacion(motivo);
            return;
        }
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el movimiento"), e);
        // If the check itself fails, the editor stays closed: nothing is known yet about whether
        // this movement may be changed.
        return;
    }
    TFMovimientoABM editor(this);
    editor.SetConexion(m_conexion);
    if (m_modo == Modo::Consorcio) {
        editor.InicializarConsorcio('M', id, m_persona.idPersona, idConsorcio(), m_idUnidadFuncional);
        editor.SetDetalleComprobante(m_leyenda);
    } else {
        editor.InicializarPersona('M', id);
        editor.SetInquilino(m_persona.idPersona);
    }
    // Read again whatever the editor's end: a save whose answer was lost may
    // have been stored before it was cancelled.
    Modal::Ejecutar(editor);
    AProcesarExecute();
}

// Order matters: first the reason that forbids deleting, then the user's confirmation, then the
// warning about the balance, and last the right and the deletion. Until that last step nothing has
// been written, so the early returns leave without reading the list again.
void TFCtaCteInquilino::AEliminarExecute()
{
    if (!AEliminar->isEnabled() || !qMovimientos.Abierto() || qMovimientos.Vacio())
        return;
    const int id = LeerEntero(qMovimientos.Valor("idMovimiento"), 0);
    try {
        const QString motivo = MotivoParaNoEliminar(conexion(), ContextoDeTrabajo::Actual(), id);
        if (!motivo.isEmpty()) {
            MensajeInformacion(motivo);
            return;
        }
        if (MensajeConfirmacion(QStringLiteral("¿Realmente desea ELIMINAR el movimiento?")) != ServicioMensajes::Si)
            return;
        // Deleting a credit the tenant already used leaves the account owing.
        const Importe importe = LeerImporte(qMovimientos.Valor("importe"));
        // Just a positive amount can push the balance down when it goes. With a balance of 300,
        // deleting a credit of 500 leaves -200 and asks again; with a balance of 800 it leaves 300
        // and does not. Exactly zero does not ask either.
        if (importe > Importe() && SaldoAl(QDate()) - importe < Importe()
            && MensajeConfirmacion(QStringLiteral("¡Atención! Sin este movimiento el saldo de la cuenta queda en "
                                                  "contra.\n¿ Desea eliminarlo igualmente ?"))
                   != ServicioMensajes::Si)
            return;
        // No result is tested here, so a missing right can stop the deletion only by throwing,
        // which the catch below reports.
        Derechos::ExigirBaja(modulo());
        EliminarMovimiento(conexion(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    // Also reached after a failed deletion, so the list shows what is really stored.
    AProcesarExecute();
}

void TFCtaCteInquilino::AImprimirExecute()
{
    if (!qMovimientos.Abierto() || qMovimientos.Vacio())
        return;
    TFImpresionGenerica impresion(this);
    // Address and locality are taken from the labels. The locality label already has the name that
    // cargarPersona looked up, while m_persona holds just its id.
    impresion.SetDestinatario(m_persona.Nombre, LDireccion->text(), LLocalidad->text());
    // The amount is the signed one of the list, so a movement whose tipo is not 'E' reaches the
    // receipt as a negative number.
    impresion.SetDatos(LeerTexto(qMovimientos.Valor("concepto")), LeerImporte(qMovimientos.Valor("importe")),
                       LeerFecha(qMovimientos.Valor("fecha")));
    impresion.SetNombreArchivo(QStringLiteral("ReciboCtaCte_") + m_persona.Nombre);
    impresion.SetNroRecibo(LeerTexto(qMovimientos.Valor("nroRecibo")));
    // The row decides this and not the window's mode: bank data is passed on when the movement
    // itself belongs to a consortium.
    if (!qMovimientos.EsNulo("idConsorcio")) {
        TDatosReciboConsorcio datos;
        datos.idConsorcio = LeerEntero(qMovimientos.Valor("idConsorcio"), -1);
        datos.depositadoEnBanco = LeerBooleano(qMovimientos.Valor("depositadoEnBanco"), false);
        datos.codTrans = LeerTexto(qMovimientos.Valor("CodTransBanco"));
        impresion.SetDatosConsorcio(datos);
    }
    impresion.SetVerDetalle(true);
    impresion.SetDetalle1(m_leyenda);
    Modal::Ejecutar(impresion);
}

// Writes the list to a sheet with the heading in rows 1 to 3, column titles in row 5 and data from
// row 6. Cell calls take the column first and then the row.
void TFCtaCteInquilino::AExportarExecute()
{
    if (!qMovimientos.Abierto() || qMovimientos.Vacio())
        return;
    const QString titulo = QStringLiteral("Listado de movimientos Cta Cte de ") + m_persona.Nombre;
    const QString archivo = ElegirArchivoXLS(titulo, this);
    if (archivo.isEmpty())
        return;
    TXLSfile xls;
    xls.AddStrCell(1, 1, titulo);
    xls.AddStrCell(1, 2, QStringLiteral("Fecha Desde : ") + FormatearFecha(DTPDesde->date()) +
                             QStringLiteral(" - Fecha Hasta : ") + FormatearFecha(DTPHasta->date()));
    // The balances are copied as text from the labels, so the sheet carries the same figures as
    // the screen.
    xls.AddStrCell(1, 3, QStringLiteral("Saldo Anterior : ") + LSaldoAnterior->text());
    const TSetOfAtribut titulos{AtributoCelda::Centrada, AtributoCelda::BordeIzquierdo, AtributoCelda::BordeDerecho,
                                AtributoCelda::BordeSuperior, AtributoCelda::BordeInferior};
    const QList<ColumnaModelo> columnas = DBGMovimientos->Modelo()->Columnas();
    PosicionGuardada posicion(qMovimientos);
    int fila = 6;
    for (int i = 0; i < qMovimientos.CantidadFilas(); ++i, ++fila) {
        int col = 1;
        for (const ColumnaModelo &c : columnas) {
            // Hidden or untitled columns are skipped before col advances, so the remaining ones
            // stay next to each other.
            if (!c.visible || c.titulo.isEmpty())
                continue;
            if (i == 0)
                xls.AddStrCell(col, 5, c.titulo, titulos);
            const ValorXLS v = ClasificarValorXLS(qMovimientos.Valor(i, c.campo), c);
            // A word cell holds an unsigned 16-bit number. 65535 still fits, while 65536 or -1
            // goes to a double cell; the cast to quint16 would otherwise wrap it.
            if (v.clase == ClaseValorXLS::Entero && v.entero >= 0 && v.entero <= 65535)
                xls.AddWordCell(col, fila, quint16(v.entero));
            else if (v.clase == ClaseValorXLS::Entero)
                xls.AddDoubleCell(col, fila, double(v.entero));
            else if (v.clase == ClaseValorXLS::Numero)
                xls.AddDoubleCell(col, fila, v.numero);
            else if (v.clase != ClaseValorXLS::Vacio)
                xls.AddStrCell(col, fila, v.texto);
            // Advances for an empty value too. Nothing is written for it, but the next values stay
            // under their own titles.
            ++col;
        }
    }
    // After the loop fila is the row following the data. With 3 movements in rows 6 to 8 it is 9,
    // so the balance goes to row 10 and row 9 stays blank.
    xls.AddStrCell(1, fila + 1, QStringLiteral("Saldo a la fecha : ") + LSaldoFecha->text());
    GrabarArchivoXLS(xls, NombreArchivoXLS(archivo));
}

void TFCtaCteInquilino::ANombreExecute()
{
    if (m_persona.idPersona <= 0)
        return;
    // A false result means there is nothing to reload. After an edit just the header is loaded
    // again; the movements and balances are left as they are.
    if (!EditarPersona(this, QStringLiteral("M"), m_persona.idPersona, QStringLiteral("Inquilino"), m_conexion))
        return;
    try {
        cargarPersona(m_persona.idPersona);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer la persona"), e);
    }
}

// Opens the editor with a consortium credit already filled in. The unit comes from
// InicializarConsorcio, which must have run. The list read afterwards still follows CBConsorcio,
// so a movement stored for a different consortium does not appear in it.
void TFCtaCteInquilino::AgregarSaldoAFavorConsorcio(int idConsorcioElegido)
{
    TFMovimientoABM editor(this);
    editor.SetConexion(m_conexion);
    editor.InicializarConsorcio('A', 0, m_persona.idPersona, idConsorcioElegido, m_idUnidadFuncional);
    // 'E' makes the movement count in the person's favour. The amount starts at zero and receives
    // the focus below, because it is what the user still has to enter.
    editor.SetDatos('E', QStringLiteral("saldo a favor por pago consorcio"), Reloj::Hoy(), Importe(), true);
    editor.SetDetalleComprobante(m_leyenda);
    editor.EMonto->setFocus();
    // Read again whatever the editor's end: a save whose answer was lost may
    // have been stored before it was cancelled.
    Modal::Ejecutar(editor);
    AProcesarExecute();
}

// ------------------------------------------------------------- tenant search

TFBuscarCtaCteInquilino::TFBuscarCtaCteInquilino(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FBuscarCtaCteInquilino"));
    Panel3->setText(QStringLiteral("Buscar Cta. Cte. de Inquilino"));
    resize(520, 240);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *grupo = new QGroupBox(QStringLiteral("Inquilino"), AreaCliente());
    auto *g = new QGridLayout(grupo);
    g->addWidget(new QLabel(QStringLiteral("Código:"), grupo), 0, 0);
    ECodigo = new QLineEdit(grupo);
    ECodigo->setObjectName(QStringLiteral("ECodigo"));
    // The upper limit has nine digits and fits in an int, so the toInt() calls in ACodigoExecute
    // cannot overflow.
    ECodigo->setValidator(new QIntValidator(1, 999999999, ECodigo));
    g->addWidget(ECodigo, 0, 1);
    auto *buscar = new QToolButton(grupo);
    buscar->setObjectName(QStringLiteral("BBuscar"));
    auto *aBuscar = new QAction(QStringLiteral("(F4)"), this);
    aBuscar->setShortcut(QKeySequence(Qt::Key_F4));
    // Button and F4 share one action, so both run ABuscarExecute.
    buscar->setDefaultAction(aBuscar);
    g->addWidget(buscar, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Nombre:"), grupo), 1, 0);
    LNombre = EtiquetaNegrita(grupo, QStringLiteral("LNombre"));
    g->addWidget(LNombre, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dirección:"), grupo), 2, 0);
    LDireccion = new QLabel(grupo);
    g->addWidget(LDireccion, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Teléfonos:"), grupo), 3, 0);
    LTelefonos = new QLabel(grupo);
    g->addWidget(LTelefonos, 3, 1, 1, 2);
    g->setColumnStretch(1, 1);
    raiz->addWidget(grupo);
    raiz->addStretch(1);

    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBIngresar"));
    AIngresar = new QAction(QStringLiteral("Ingresar a la Cta. Cte."), this);
    AIngresar->setObjectName(QStringLiteral("AIngresar"));
    barra->addAction(AIngresar);
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);
    connect(aBuscar, &QAction::triggered, this, &TFBuscarCtaCteInquilino::ABuscarExecute);
    // editingFinished comes with Enter and also when the field loses the focus, so ACodigoExecute
    // must cope with being called for a code that has not changed.
    connect(ECodigo, &QLineEdit::editingFinished, this, &TFBuscarCtaCteInquilino::ACodigoExecute);
    connect(AIngresar, &QAction::triggered, this, &TFBuscarCtaCteInquilino::AIngresarExecute);
}

// Keeps m_idPersona and the visible code in step. setText does not emit editingFinished, so
// writing the code here does not start another search.
void TFBuscarCtaCteInquilino::mostrar(const TPersona &p)
{
    m_idPersona = p.idPersona;
    ECodigo->setText(QString::number(p.idPersona));
    LNombre->setText(p.Nombre);
    LDireccion->setText(p.Direccion);
    LTelefonos->setText(p.Telefonos);
}

// An id of 0 means no tenant is chosen, and AIngresarExecute then refuses to go on.
void TFBuscarCtaCteInquilino::Limpiar()
{
    m_idPersona = 0;
    ECodigo->clear();
    LNombre->clear();
    LDireccion->clear();
    LTelefonos->clear();
}

void TFBuscarCtaCteInquilino::ABuscarExecute()
{
    // Leaving the search without a choice keeps the tenant already shown, unlike a typed code that
    // finds nobody, which clears the form.
    if (const std::optional<TPersona> inquilino =
            ElegirPersona(this, QStringLiteral("Buscar Inquilino"), nullptr, TiposPersona.Inquilino))
        mostrar(*inquilino);
}

void TFBuscarCtaCteInquilino::ACodigoExecute()
{
    const QString texto = ECodigo->text().trimmed();
    if (texto.isEmpty()) {
        Limpiar();
        return;
    }
    // With tenant 25 loaded, leaving the field while it still says 25 searches nothing. The second
    // condition keeps the initial 0 from counting as a loaded tenant.
    if (texto.toInt() == m_idPersona && m_idPersona > 0)
        return;
    if (const std::optional<TPersona> inquilino = BuscarOElegirPersona(
            this, texto.toInt(), QStringLiteral("Buscar Inquilino"), nullptr, TiposPersona.Inquilino))
        mostrar(*inquilino);
    else
        Limpiar();
}

void TFBuscarCtaCteInquilino::AIngresarExecute()
{
    if (m_idPersona <= 0) {
        MensajeInformacion(QStringLiteral("Debe indicar el inquilino."));
        return;
    }
    // This dialog stays hidden while the account is open and is accepted once it closes. The
    // account takes this dialog's parent as its own, so it does not hang from a hidden window.
    hide();
    TFCtaCteInquilino cuenta(parentWidget());
    // Must come before Inicializar, which reads the person and the contracts at once through this
    // connection.
    cuenta.SetConexion(m_conexion);
    cuenta.Inicializar(m_idPersona);
    Modal::Ejecutar(cuenta);
    accept();
}
