/*
 * Puts together the list of client requests, its row of filters and the dialog that narrows it by
 * follow-ups. The controls above the list and the dialog's result meet in m_opciones; its values
 * become the parameters of the list query, which must be assigned before the query is opened. The
 * controls are read again on each run, while the filter part stays as the dialog left it until it
 * is replaced or cleared. Adding, modifying and viewing go through one editor, told apart by the
 * modes "A", "M" and "D". In both windows -1 stands for "any user".
 */
#include "agenda/windows/SolicitudesABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/DisposicionEnRenglones.h"
#include "FrameWork/windows/ListaComun.h"
#include "agenda/engine/SolicitudDatos.h"
#include "agenda/prints/SolicitudesImpresiones.h"
#include "agenda/windows/SolicitudABM.h"
#include "agenda/windows/SolicitudesBuscadores.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace SolicitudesABMInterno {

constexpr ClaveIni AyudaSolicitudes{ClavesIni::Instalacion, "AyudaSolicitudes", ""};

// The agency's users headed by the "any" row.
void abrirUsuarios(Dataset &q, Conexion &c, const QString &todos)
{
    q.SetSQL(QStringLiteral("SELECT -1 AS idUsuario, CAST(:todos AS VARCHAR(50)) AS Nombre, 0 AS orden UNION ALL"
                            " SELECT idUsuario, Nombre, 1 AS orden FROM Usuarios WHERE idEmpresa = :idEmpresa"
                            " ORDER BY 3, 2"));
    q.SetParametro(QStringLiteral("todos"), todos);
    // The agency comes from the session's user, not from the caller, so the session must be set
    // before this runs.
    q.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    q.Abrir(c);
}

} // namespace SolicitudesABMInterno

QString DireccionAyudaSolicitudes()
{
    // Blanks around the configured value are dropped, so they do not become part of the address.
    return LeerIniInstalacion(SolicitudesABMInterno::AyudaSolicitudes).trimmed();
}

// ------------------------------------------------------------ filter dialog

TFFiltrosSolicitudes::TFFiltrosSolicitudes(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FFiltrosSolicitudes"));
    Panel3->setText(QStringLiteral("Buscar seguimientos de solicitudes"));
    resize(560, 200);
    auto *g = new QGridLayout(AreaCliente());
    g->setContentsMargins(12, 10, 12, 10);
    g->addWidget(new QLabel(QStringLiteral("Inmueble:"), AreaCliente()), 0, 0);
    ECodigoInmueble = new TTarvoEdit(AreaCliente());
    ECodigoInmueble->setObjectName(QStringLiteral("ECodigoInmueble"));
    ECodigoInmueble->setMaxLength(6);
    ECodigoInmueble->setMaximumWidth(90);
    g->addWidget(ECodigoInmueble, 0, 1);
    BBuscarInmueble = new QToolButton(AreaCliente());
    BBuscarInmueble->setObjectName(QStringLiteral("BBuscarInmueble"));
    BBuscarInmueble->setText(QStringLiteral("(F4)"));
    g->addWidget(BBuscarInmueble, 0, 2);
    LInmueble = new QLabel(AreaCliente());
    LInmueble->setObjectName(QStringLiteral("LInmueble"));
    g->addWidget(LInmueble, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Atendido por:"), AreaCliente()), 1, 0);
    DBLUsuario = new TDBTarvoLookupComboBox(AreaCliente());
    DBLUsuario->setObjectName(QStringLiteral("DBLUsuario"));
    // The combo is tied to qUsuarios while it is still closed; SetFiltro opens it, so the dialog
    // has no users to offer until that call.
    DBLUsuario->SetLista(&qUsuarios, QStringLiteral("idUsuario"), QStringLiteral("Nombre"));
    // "No user in particular" is chosen with the -1 row, so an empty choice is not needed.
    DBLUsuario->SetPermiteNulo(false);
    g->addWidget(DBLUsuario, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(2, 1);
    AAceptar->setText(QStringLiteral("Aplicar Filtros"));
    // Qt emits editingFinished both on Enter and when the focus leaves, so the same code can
    // arrive twice; m_codigoBuscado keeps a code already found from being searched again.
    connect(ECodigoInmueble, &QLineEdit::editingFinished, this, &TFFiltrosSolicitudes::BuscarInmueblePorCodigo);
    connect(BBuscarInmueble, &QToolButton::clicked, this, &TFFiltrosSolicitudes::ABuscarInmuebleExecute);
    ECodigoInmueble->installEventFilter(this);
}

void TFFiltrosSolicitudes::SetFiltro(const TFiltrosSolicitudes &filtro)
{
    // The dialog works on its own copy. The caller's filter does not change unless the caller
    // reads Filtro back, so cancelling needs nothing undone.
    Filtro = filtro;
    try {
        // The list is opened before the key is set below, so that the row for that key exists by
        // then. A failure is reported and the rest of the filter is still shown.
        SolicitudesABMInterno::abrirUsuarios(qUsuarios, ConexionDeTrabajo(m_conexion),
                                             QStringLiteral(" -- SIN ESPECIFICAR --"));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir los usuarios"), e);
    }
    DBLUsuario->SetKeyValue(filtro.idUsuario);
    ECodigoInmueble->setText(filtro.codigoInmueble);
    // Forgets the code of an earlier use of the dialog; it is set again below only when the filter
    // brings a property with its code.
    m_codigoBuscado.clear();
    if (filtro.idInmueble > 0 && !filtro.codigoInmueble.trimmed().isEmpty()) {
        // The property chosen before, described again without asking.
        const auto i = SolicitudesBuscadores::InmueblePorCodigo(this, filtro.codigoInmueble, QStringLiteral("X"), false);
        LInmueble->setText(i ? i->descripcion : QString());
        // Remembered even when the description was not found, so that leaving the box or accepting
        // without touching the code keeps the property the filter came with.
        m_codigoBuscado = filtro.codigoInmueble.trimmed();
    }
}

void TFFiltrosSolicitudes::BuscarInmueblePorCodigo()
{
    const QString codigo = ECodigoInmueble->text().trimmed();
    // Nothing to do when the code is the one already resolved, or when it was blank and still is.
    // With "A12" found as property 40, leaving the box again returns here; emptying it gives ""
    // against "A12" and goes on to drop the property. A remembered code without a property is
    // searched again.
    if (codigo == m_codigoBuscado && (Filtro.idInmueble > 0 || codigo.isEmpty()))
        return;
    m_codigoBuscado = codigo;
    if (codigo.isEmpty()) {
        LInmueble->clear();
        // -1 means no property; the code, the description and the id change together, so the
        // dialog does not show one property and return another.
        Filtro.idInmueble = -1;
        return;
    }
    const auto i = SolicitudesBuscadores::InmueblePorCodigo(this, codigo, QStringLiteral("X"));
    if (!i) {
        LInmueble->clear();
        // Box and remembered code both end up blank, so the next call sees no change and returns
        // without searching.
        ECodigoInmueble->clear();
        m_codigoBuscado.clear();
        Filtro.idInmueble = -1;
        return;
    }
    // The box takes the code of the property found, which may be written differently from what was
    // typed. The same text is remembered, so the next call finds nothing new. setText does not
    // emit editingFinished, so this does not call the method again.
    ECodigoInmueble->setText(i->codigo);
    m_codigoBuscado = i->codigo;
    LInmueble->setText(i->descripcion);
    Filtro.idInmueble = i->idInmueble;
}

void TFFiltrosSolicitudes::ABuscarInmuebleExecute()
{
    const auto i = SolicitudesBuscadores::ElegirInmueble(this);
    // Leaving the search without a choice keeps the property the dialog already had.
    if (!i)
        return;
    ECodigoInmueble->setText(i->codigo);
    // Marks the chosen code as already resolved; otherwise leaving the box would look up the
    // property just picked.
    m_codigoBuscado = i->codigo;
    LInmueble->setText(i->descripcion);
    Filtro.idInmueble = i->idInmueble;
}

bool TFFiltrosSolicitudes::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == ECodigoInmueble && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4) {
        ABuscarInmuebleExecute();
        // Returning true consumes the key, so F4 goes no further to the edit box.
        return true;
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}

void TFFiltrosSolicitudes::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Accepting does not guarantee that the code box has lost the focus, so a code just typed is
    // resolved here before Filtro is completed. For a code already resolved this returns at once.
    BuscarInmueblePorCodigo();
    // The code is kept only together with a property, so a filter with idInmueble -1 carries no
    // leftover text for the caption of the list or for the next opening of the dialog.
    Filtro.codigoInmueble = Filtro.idInmueble > 0 ? ECodigoInmueble->text().trimmed() : QString();
    Filtro.idUsuario = LeerEntero(DBLUsuario->KeyValue(), -1);
    accept();
}

// ------------------------------------------------------------ the list

TFSolicitudesABM::TFSolicitudesABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FSolicitudesABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Solicitudes"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Solicitudes"));
    // Only the text of the query is set here; its parameters are assigned in AConfigurarABMExecute
    // and again on each AProcesarExecute.
    QTabla->SetSQL(ConsultaListaSolicitudes());
    const auto importe = FormatoColumna::Importe;
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("Flag"), QStringLiteral(" "), true, 24},
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 80, FormatoColumna::Fecha},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante ( Interesado en propiedad )"), true, 210},
        {QStringLiteral("celular"), QStringLiteral("Celular"), true, 110},
        {QStringLiteral("telefonos"), QStringLiteral("Otros teléfonos"), true, 110},
        {QStringLiteral("TipoInmueble"), QStringLiteral("Inmueble"), true, 100},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia"), true, 100},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 110},
        {QStringLiteral("operacion"), QStringLiteral("Operación"), true, 90},
        {QStringLiteral("precioDesde"), QStringLiteral("Precio Desde"), true, 95, importe},
        {QStringLiteral("precioHasta"), QStringLiteral("Precio Hasta"), true, 95, importe},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), true, 70},
        {QStringLiteral("Usuario"), QStringLiteral("Atendido por"), true, 110},
    });
    // Active requests in green with their icon, inactive ones in red.
    DBSG->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        // Reads the row being painted, not the current row of the dataset, with true as the
        // fallback. The colour applies to the whole row, the icon only to the "Flag" column.
        const bool activa = LeerBooleano(QTabla->Valor(indice.row(), QStringLiteral("activa")), true);
        estilo.texto = activa ? QColor(0x1b, 0x7a, 0x2b) : QColor(Qt::red);
        if (DBSG->Modelo()->CampoDeColumna(indice.column()) == QLatin1String("Flag"))
            estilo.icono = QApplication::style()->standardIcon(activa ? QStyle::SP_DialogApplyButton
                                                                      : QStyle::SP_DialogCancelButton);
    });

    // The filters over the list, in one row, and the module's help at the
    // right end of it, or below them in a line of its own when the window is
    // narrow.
    PFiltros = new QFrame(AreaCliente());
    PFiltros->setObjectName(QStringLiteral("PFiltros"));
    auto *renglones = new DisposicionEnRenglones(PFiltros);
    renglones->setContentsMargins(6, 4, 6, 4);
    auto *filtros = new QWidget(PFiltros);
    filtros->setObjectName(QStringLiteral("PFiltrosLista"));
    auto *f = new QHBoxLayout(filtros);
    f->setContentsMargins(0, 0, 0, 0);
    CBFechas = new QCheckBox(QStringLiteral("Analizar considerando rango de fechas:"), PFiltros);
    CBFechas->setObjectName(QStringLiteral("CBFechas"));
    f->addWidget(CBFechas);
    PFechas = new QFrame(PFiltros);
    PFechas->setObjectName(QStringLiteral("PFechas"));
    auto *fechas = new QHBoxLayout(PFechas);
    fechas->setContentsMargins(0, 0, 0, 0);
    // The range starts as the last 365 days up to today. The selectors stay hidden until CBFechas
    // is ticked, but their dates are still copied to the options and used by the print.
    DTPDesde = SelectorFecha(PFechas, QStringLiteral("DTPDesde"), Reloj::Hoy().addDays(-365));
    DTPHasta = SelectorFecha(PFechas, QStringLiteral("DTPHasta"), Reloj::Hoy());
    fechas->addWidget(new QLabel(QStringLiteral("Desde:"), PFechas));
    fechas->addWidget(DTPDesde);
    fechas->addWidget(new QLabel(QStringLiteral("Hasta:"), PFechas));
    fechas->addWidget(DTPHasta);
    PFechas->setVisible(false);
    f->addWidget(PFechas);
    CBSoloActivas = new QCheckBox(QStringLiteral("Ver solo solicitudes activas"), PFiltros);
    CBSoloActivas->setObjectName(QStringLiteral("CBSoloActivas"));
    // Ticked before the signals are connected below, so setting the initial state does not run the
    // query.
    CBSoloActivas->setChecked(true);
    f->addWidget(CBSoloActivas);
    f->addWidget(new QLabel(QStringLiteral("Atendido por:"), PFiltros));
    DBLUsuario = new TDBTarvoLookupComboBox(PFiltros);
    DBLUsuario->setObjectName(QStringLiteral("DBLUsuario"));
    DBLUsuario->SetLista(&qUsuarios, QStringLiteral("idUsuario"), QStringLiteral("Nombre"));
    DBLUsuario->SetPermiteNulo(false);
    f->addWidget(DBLUsuario);
    LFiltro = new QLabel(PFiltros);
    LFiltro->setObjectName(QStringLiteral("LFiltro"));
    f->addWidget(LFiltro);
    renglones->addWidget(filtros);
    LAyudaModulo = new QLabel(
        QStringLiteral("<a href=\"#\">¿para qué sirve y cómo funciona el módulo de solicitudes?</a>"), PFiltros);
    LAyudaModulo->setObjectName(QStringLiteral("LAyudaModulo"));
    renglones->AgregarAlFinal(LAyudaModulo);
    // Position 0 puts the filters above what the base form already placed in the client area.
    if (auto *capa = qobject_cast<QBoxLayout *>(AreaCliente()->layout()))
        capa->insertWidget(0, PFiltros);

    AVerDetalles = NuevaAccion(this, QStringLiteral("Ver Detalles"), "AVerDetalles");
    ANuevoSeguimiento = NuevaAccion(this, QStringLiteral("Nuevo Seguimiento"), "ANuevoSeguimiento");
    AFiltrar = NuevaAccion(this, QStringLiteral("Filtrar"), "AFiltrar");
    int posicion = 0;
    // In the button bar the three actions take positions 0, 1 and 2, ahead of the base form's
    // buttons. In the menu each one is inserted just before AAgregar, which gives the same order:
    // Ver Detalles, Nuevo Seguimiento, Filtrar, Agregar.
    for (QAction *a : {AVerDetalles, ANuevoSeguimiento, AFiltrar}) {
        addAction(a);
        if (QHBoxLayout *barra = LayoutBotoneraABM())
            barra->insertWidget(posicion++, BotonDeAccion(PBotoneraBaseABM, a));
        PopupMenu->insertAction(AAgregar, a);
    }

    // The users are not open yet; AConfigurarABMExecute sets the same key again once the list has
    // its rows.
    DBLUsuario->SetKeyValue(-1);
    ::LimpiarFiltro(m_opciones.filtro);

    // One handler serves the check boxes, the dates and the user, so a change in any of them
    // rereads all the controls. It is connected after their initial values are set, which keeps
    // the constructor from querying.
    auto procesar = [this] { Ejecutar([this] { AProcesarExecute(); }); };
    connect(CBFechas, &QCheckBox::toggled, this, procesar);
    connect(CBSoloActivas, &QCheckBox::toggled, this, procesar);
    connect(DTPDesde, &QDateEdit::dateChanged, this, procesar);
    connect(DTPHasta, &QDateEdit::dateChanged, this, procesar);
    connect(DBLUsuario, &TDBTarvoLookupComboBox::ClaveElegida, this, procesar);
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(ANuevoSeguimiento, &QAction::triggered, this, [this] { Ejecutar([this] { ANuevoSeguimientoExecute(); }); });
    connect(AFiltrar, &QAction::triggered, this, [this] { Ejecutar([this] { AFiltrarExecute(); }); });
    connect(LAyudaModulo, &QLabel::linkActivated, this, [this] { AAyudaModuloExecute(); });
    // Removes the double-click connections to this window made so far, or a double click would
    // also run the base form's action. It has to come before the next connect, since it would
    // remove that one too.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

int TFSolicitudesABM::IdActual() const
{
    // 0 stands for "no request", both with an empty list and with an id that cannot be read.
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idSolicitud")), 0) : 0;
}

void TFSolicitudesABM::AConfigurarABMExecute()
{
    CamposBusqueda = {QStringLiteral("P.Nombre"), QStringLiteral("TI.Nombre"), QStringLiteral("PV.Nombre"),
                      QStringLiteral("L.Nombre"), QStringLiteral("OP.Operacion"), QStringLiteral("M.Nombre")};
    // Paired by position with CamposBusqueda: "P.Nombre" is offered as "Solicitante", "TI.Nombre"
    // as "Inmueble". A field added to one list needs its text at the same place in the other.
    DescripcionesBusqueda = {QStringLiteral("Solicitante"), QStringLiteral("Inmueble"), QStringLiteral("Provincia"),
                             QStringLiteral("Localidad"), QStringLiteral("Operación"), QStringLiteral("Moneda")};
    SetCampoBusqueda(QStringLiteral("P.Nombre"));
    SetNombreListado(QStringLiteral("Listado de solicitudes"));
    SetTipoModulo(ModuloSolicitudes());
    SetCampoClave(QStringLiteral("idSolicitud"));
    // Opened before the key is set and before leerOpciones, which reads that key and looks up user
    // names in these rows.
    SolicitudesABMInterno::abrirUsuarios(qUsuarios, ConexionDatos(), QStringLiteral(" -- TODOS -- "));
    DBLUsuario->SetKeyValue(-1);
    leerOpciones();
    // Gives the query its parameter values here, so it can be opened without first going through
    // AProcesarExecute.
    AsignarParametrosLista(*QTabla, m_opciones, ContextoDeTrabajo::Actual());
}

void TFSolicitudesABM::leerOpciones()
{
    // Copies the controls into m_opciones but leaves `filtro` alone, which belongs to the filter
    // dialog and is only read here for the caption.
    m_opciones.porFechas = CBFechas->isChecked();
    m_opciones.desde = DTPDesde->date();
    m_opciones.hasta = DTPHasta->date();
    m_opciones.soloActivas = CBSoloActivas->isChecked();
    // This is the user attending the request; filtro.idUsuario, used below, is the one who made
    // some follow-up. Both can be set at once.
    m_opciones.idUsuario = LeerEntero(DBLUsuario->KeyValue(), -1);
    const TFiltrosSolicitudes &f = m_opciones.filtro;
    QStringList texto;
    if (f.idInmueble > 0)
        texto << QStringLiteral("Inmueble: ") + f.codigoInmueble;
    if (f.idUsuario > 0) {
        // The number is the fallback for a user absent from the open list: id 12 without a row
        // gives "Seguimientos de: 12", and with a row for Ana "Seguimientos de: Ana".
        QString nombre = QString::number(f.idUsuario);
        for (int i = 0; i < qUsuarios.CantidadFilas(); ++i)
            if (LeerEntero(qUsuarios.Valor(i, QStringLiteral("idUsuario")), 0) == f.idUsuario)
                nombre = qUsuarios.Valor(i, QStringLiteral("Nombre")).toString();
        texto << QStringLiteral("Seguimientos de: ") + nombre;
    }
    // With both conditions the caption reads like "Filtro: Inmueble: A12, Seguimientos de: Ana";
    // with neither it is blank.
    LFiltro->setText(texto.isEmpty() ? QString() : QStringLiteral("Filtro: ") + texto.join(QStringLiteral(", ")));
}

void TFSolicitudesABM::AProcesarExecute()
{
    PFechas->setVisible(CBFechas->isChecked());
    leerOpciones();
    // The filters' row may have grown (the dates shown, the filter named):
    // the window takes it up now, scrolling what no longer fits.
    if (isVisible())
        EncajarTrasCambioDe(PFiltros);
    // The options must be read before this and the table opened after it, or the list would show
    // the rows of the previous filters.
    AsignarParametrosLista(*QTabla, m_opciones, ContextoDeTrabajo::Actual());
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

// Clears only the stored filter; the rows and the caption keep the old one until AProcesarExecute
// runs.
void TFSolicitudesABM::LimpiarFiltro()
{
    ::LimpiarFiltro(m_opciones.filtro);
}

void TFSolicitudesABM::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    // A new follow-up opens the request for modification, so it asks for that right, while seeing
    // the details only needs a row.
    ANuevoSeguimiento->setEnabled(HayFilas() && Derechos::PuedeModificar(ModuloSolicitudes()));
    AVerDetalles->setEnabled(HayFilas());
}

void TFSolicitudesABM::AAgregarExecute()
{
    if (!Derechos::PuedeAgregar(ModuloSolicitudes()))
        return;
    TFSolicitudABM editor(this);
    editor.SetConexion(&ConexionDatos());
    // There is no request yet, so -1 goes in place of an id.
    editor.Inicializar(QStringLiteral("A"), -1);
    // One stored by an earlier attempt was said so by the editor.
    if (AgregarConEditor(editor) && !editor.GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se agregó correctamente la nueva solicitud de inmueble."));
}

bool TFSolicitudesABM::modificar(bool nuevoSeguimiento)
{
    // The right is checked here as well as on the buttons, because AVerDetallesExecute also
    // reaches this method from the read-only editor.
    if (!HayFilas() || !Derechos::PuedeModificar(ModuloSolicitudes()))
        return false;
    TFSolicitudABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), IdActual());
    // The follow-up is asked for after Inicializar, once the editor has been given its request;
    // otherwise both uses are the same modification.
    if (nuevoSeguimiento)
        editor.SetNuevoSeguimiento();
    return ModificarConEditor(editor);
}

void TFSolicitudesABM::AModificarExecute()
{
    modificar(false);
}

void TFSolicitudesABM::ANuevoSeguimientoExecute()
{
    modificar(true);
}

void TFSolicitudesABM::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    // The inner block destroys the read-only editor before modificar creates another for the same
    // row. Reintentar is the result with which the user passes from viewing to modifying.
    int resultado = 0;
    {
        TFSolicitudABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("D"), IdActual());
        resultado = Modal::Ejecutar(editor);
    }
    if (resultado == ResultadoModal::Reintentar)
        modificar(false);
}

void TFSolicitudesABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    // Any answer other than yes leaves the request as it is.
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return;
    // Taken once and captured by value, so the deletion uses the id of the row confirmed even if
    // the current row moves.
    const int id = IdActual();
    EliminarConMensajes([this, id] { EliminarSolicitud(ConexionDatos(), ContextoDeTrabajo::Actual(), id); });
}

void TFSolicitudesABM::AFiltrarExecute()
{
    TFFiltrosSolicitudes dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    dialogo.SetFiltro(m_opciones.filtro);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // Stored before the list is processed; AProcesarExecute rereads the controls but not this
    // filter, so both kinds of conditions apply together.
    m_opciones.filtro = dialogo.Filtro;
    AProcesarExecute();
}

void TFSolicitudesABM::AImprimirExecute()
{
    try {
        TFImpresionSolicitudes impresion;
        // The period comes from the date selectors whether or not CBFechas is ticked, so with
        // nothing changed it covers the 365 days up to today. The attending user and the dialog's
        // filter are not passed.
        impresion.Inicializar(CBSoloActivas->isChecked(), DTPDesde->date(), DTPHasta->date(), &ConexionDatos());
        impresion.SetRangoFechas(DTPDesde->date(), DTPHasta->date());
        impresion.Previsualizar(QStringLiteral("Solicitudes"), this);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir las solicitudes"), e);
    }
}

void TFSolicitudesABM::AAyudaModuloExecute()
{
    if (!AbrirDireccion(DireccionAyudaSolicitudes(), EsquemasWeb))
        MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}
