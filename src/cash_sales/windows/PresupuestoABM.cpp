/*
 * Runs two windows for budgets: an editor that works in mode "A", "M" or "D", and a list that
 * opens it. The editor keeps the loaded budget in m_presupuesto, copies it into the controls with
 * MostrarPresupuesto and builds a budget back from them with PresupuestoEditado, which feeds both
 * validation and saving. The list calls SetConexion before Inicializar, because Inicializar
 * already queries through con(). Before it opens the editor to add or modify, the list checks the
 * rights, and for a change or a deletion also whether the row carries a closing.
 */
#include "cash_sales/windows/PresupuestoABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/prints/ImpresionPresupuesto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// Stands in for each client datum while no client is chosen. The constructor and LimpiarCliente
// both use it, so a new editor and a cleared one look the same.
const QString SinCliente = QStringLiteral(".......................................................");

QToolButton *botonCliente(QWidget *padre, const char *nombre, const QString &texto, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    b->setToolTip(ayuda);
    return b;
}
}

// ============================================================ editor

TFPresupuestoABM::TFPresupuestoABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // The controls get a Qt parent, which deletes them, so the destructor has no work of its own.
    // No data is read here: the budget and the Recaudadora list arrive with Inicializar.
    setObjectName(QStringLiteral("FPresupuestoABM"));
    setWindowTitle(QStringLiteral("Nuevo Presupuesto"));
    Panel3->setText(QStringLiteral("Nuevo Presupuesto"));

    auto *g = new QGridLayout(AreaCliente());
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 0, 0);
    DTPFecha = SelectorFecha(AreaCliente(), QStringLiteral("DTPFecha"), Reloj::Hoy());
    DTPFecha->setMaximumWidth(130);
    g->addWidget(DTPFecha, 0, 1, Qt::AlignLeft);

    GBCliente = new QGroupBox(QStringLiteral("Cliente"), AreaCliente());
    GBCliente->setObjectName(QStringLiteral("GBCliente"));
    auto *gc = new QGridLayout(GBCliente);
    // This hidden field is the one place that holds the chosen client: IdCliente parses it,
    // SetCliente writes it, and PresupuestoEditado saves what it says. The labels beside it are
    // display only.
    EIdCliente = new QLineEdit(GBCliente);
    EIdCliente->setObjectName(QStringLiteral("EIdCliente"));
    EIdCliente->setVisible(false);
    auto etiqueta = [&](const QString &rotulo, const char *nombre, int fila) {
        gc->addWidget(new QLabel(rotulo, GBCliente), fila, 0);
        auto *l = new QLabel(SinCliente, GBCliente);
        l->setObjectName(QLatin1String(nombre));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        gc->addWidget(l, fila, 1);
        return l;
    };
    LNombre = etiqueta(QStringLiteral("Nombre:"), "LNombre", 0);
    LDireccion = etiqueta(QStringLiteral("Dirección:"), "LDireccion", 1);
    LTelefonos = etiqueta(QStringLiteral("Teléfonos:"), "LTelefonos", 2);
    LEmail = etiqueta(QStringLiteral("E-mail:"), "LEmail", 3);
    auto *botones = new QHBoxLayout;
    BBuscarCliente = botonCliente(GBCliente, "BBuscarCliente", QStringLiteral("Buscar"), QStringLiteral("Buscar Cliente"));
    BNuevoCliente = botonCliente(GBCliente, "BNuevoCliente", QStringLiteral("Nuevo"), QStringLiteral("Nuevo Cliente"));
    BEditarCliente = botonCliente(GBCliente, "BEditarCliente", QStringLiteral("Editar"), QStringLiteral("Editar Cliente"));
    for (QToolButton *b : {BBuscarCliente, BNuevoCliente, BEditarCliente})
        botones->addWidget(b);
    botones->addStretch(1);
    gc->addLayout(botones, 4, 0, 1, 2);
    gc->setColumnStretch(1, 1);
    g->addWidget(GBCliente, 1, 0, 1, 4);

    g->addWidget(new QLabel(QStringLiteral("Detalle:"), AreaCliente()), 2, 0, Qt::AlignTop);
    MDetalle = new TTarvoMemo(AreaCliente());
    MDetalle->setObjectName(QStringLiteral("MDetalle"));
    MDetalle->setMinimumSize(440, 90);
    g->addWidget(MDetalle, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Importes:"), AreaCliente()), 3, 0, Qt::AlignTop);
    MImportes = new TTarvoMemo(AreaCliente());
    MImportes->setObjectName(QStringLiteral("MImportes"));
    MImportes->setMinimumSize(440, 70);
    g->addWidget(MImportes, 3, 1, 1, 3);

    g->addWidget(new QLabel(QStringLiteral("Total:"), AreaCliente()), 4, 0);
    FETotal = new TTarvoFloatEdit(AreaCliente());
    FETotal->setObjectName(QStringLiteral("FETotal"));
    // Two decimals, from 0 to 999999999. AAceptarExecute asks the field to check itself through
    // ValidarSalida before the total is used.
    FETotal->SetDigits(2);
    FETotal->SetMin(0);
    FETotal->SetMax(999999999);
    FETotal->setMaximumWidth(160);
    g->addWidget(FETotal, 4, 1, Qt::AlignLeft);
    CBIncluirEnCaja = new QCheckBox(QStringLiteral("Incluir en movimiento de caja"), AreaCliente());
    CBIncluirEnCaja->setObjectName(QStringLiteral("CBIncluirEnCaja"));
    g->addWidget(CBIncluirEnCaja, 5, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Recaudadora:"), AreaCliente()), 6, 0);
    DBLRecaudadora = new TDBTarvoLookupComboBox(AreaCliente());
    DBLRecaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
    DBLRecaudadora->setMinimumWidth(260);
    g->addWidget(DBLRecaudadora, 6, 1, 1, 2);
    // The "#" target leads nowhere; it is there so that the label emits linkActivated, which is
    // connected below to empty the Recaudadora combo.
    LBorrar = new QLabel(QStringLiteral("<a href=\"#\"> Borrar </a>"), AreaCliente());
    LBorrar->setObjectName(QStringLiteral("LBorrar"));
    g->addWidget(LBorrar, 6, 3);
    g->setColumnStretch(2, 1);

    // Only the text is set here. The :idEmpresa parameter is bound, and the query opened, by
    // abrirRecaudadoras, so the company is the one in force when the editor is initialised.
    m_recaudadoras.SetSQL(QStringLiteral("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras\n"
                                         "WHERE idEmpresa = :idEmpresa AND sumaComoEntrada = 1\n"
                                         "ORDER BY Nombre"));

    // The prints of mode "D".
    AImprimir = NuevaAccion(this, QStringLiteral("Imprimir"), "AImprimir");
    AVistaPrevia = NuevaAccion(this, QStringLiteral("Vista Previa"), "AVistaPrevia");
    TBBotones->insertAction(AAceptar, AImprimir);
    TBBotones->insertAction(AAceptar, AVistaPrevia);
    NombrarBoton(TBBotones, AImprimir, QStringLiteral("TB_Imprimir"));
    NombrarBoton(TBBotones, AVistaPrevia, QStringLiteral("TB_VistaPrevia"));
    // Both stay hidden until ModoDetalle shows them. In modes "A" and "M" printing is offered by
    // AAceptarExecute instead, once the budget is stored.
    MostrarAccion(AImprimir, false);
    MostrarAccion(AVistaPrevia, false);

    // The handlers go through EjecutarMostrandoErrores because Qt does not support exceptions that
    // leave a slot.
    connect(AImprimir, &QAction::triggered, this, [this] { EjecutarMostrandoErrores([this] { Imprimir(false); }); });
    connect(AVistaPrevia, &QAction::triggered, this, [this] { EjecutarMostrandoErrores([this] { Imprimir(true); }); });
    connect(BBuscarCliente, &QToolButton::clicked, this, &TFPresupuestoABM::ABuscarClienteExecute);
    connect(BNuevoCliente, &QToolButton::clicked, this, &TFPresupuestoABM::ANuevoClienteExecute);
    connect(BEditarCliente, &QToolButton::clicked, this, &TFPresupuestoABM::AEditarClienteExecute);
    connect(LBorrar, &QLabel::linkActivated, this, [this] { DBLRecaudadora->SetKeyValue(QVariant()); });
    // QLineEdit emits editingFinished for user editing, not for setText. That is why SetCliente
    // calls MostrarCliente itself after writing the id.
    connect(EIdCliente, &QLineEdit::editingFinished, this, [this] { EjecutarMostrandoErrores([this] { MostrarCliente(); }); });
}

TFPresupuestoABM::~TFPresupuestoABM() = default;

// Gives the connection used to load, save, fill the combo and read the print data. The persons'
// windows receive the raw m_conexion pointer instead.
Conexion &TFPresupuestoABM::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// The dataset is closed before the parameter is set, so a second Inicializar starts from a fresh
// query. The combo works on the member m_recaudadoras, which therefore has to live as long as the
// combo uses it.
void TFPresupuestoABM::abrirRecaudadoras()
{
    m_recaudadoras.Cerrar();
    m_recaudadoras.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    m_recaudadoras.Abrir(con());
    DBLRecaudadora->SetLista(&m_recaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
}

void TFPresupuestoABM::Inicializar(const QString &modo, int idPresupuesto)
{
    // The mode is stored in capitals because the other methods compare it with "A", "M" and "D"
    // exactly. The combo's list is opened before the budget is shown, so that SetKeyValue finds
    // its key there. In mode "A" idPresupuesto is not read; the list passes -1.
    m_modo = modo.toUpper();
    abrirRecaudadoras();
    QString titulo;
    if (m_modo == QLatin1String("A")) {
        titulo = QStringLiteral("Nuevo Presupuesto");
        m_presupuesto = Presupuestos::Presupuesto();
        m_presupuesto.fecha = Reloj::Hoy();
        m_presupuesto.incluirEnCaja = false;
        MostrarPresupuesto();
    } else {
        m_presupuesto = Presupuestos::Cargar(con(), ContextoDeTrabajo::Actual(), idPresupuesto);
        titulo = m_modo == QLatin1String("M") ? QStringLiteral("Modificación del Presupuesto")
                                               : QStringLiteral("Detalle del Presupuesto");
        MostrarPresupuesto();
        if (m_modo == QLatin1String("D"))
            ModoDetalle();
    }
    setWindowTitle(titulo);
    Panel3->setText(titulo);
}

void TFPresupuestoABM::MostrarPresupuesto()
{
    // A budget without a valid date is shown with today's, and PresupuestoEditado would then save
    // that date. The client goes last because an id that is not found can open the person search,
    // and by then the other fields are already filled.
    DTPFecha->setDate(m_presupuesto.fecha.isValid() ? m_presupuesto.fecha : Reloj::Hoy());
    MDetalle->setPlainText(m_presupuesto.detalle);
    MImportes->setPlainText(m_presupuesto.detalleImportes);
    FETotal->CargarImporte(m_presupuesto.total);
    CBIncluirEnCaja->setChecked(m_presupuesto.incluirEnCaja);
    DBLRecaudadora->SetKeyValue(m_presupuesto.idRecaudadora);
    SetCliente(m_presupuesto.idPersona);
}

// The change goes one way: nothing here enables the controls again, so an editor opened in mode
// "D" is not meant to be initialised in another mode. The memos and the total become read only
// instead of disabled, which keeps their text selectable.
void TFPresupuestoABM::ModoDetalle()
{
    DTPFecha->setEnabled(false);
    for (TTarvoMemo *m : {MDetalle, MImportes})
        m->setReadOnly(true);
    FETotal->setReadOnly(true);
    CBIncluirEnCaja->setEnabled(false);
    DBLRecaudadora->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(BBuscarCliente), static_cast<QWidget *>(BNuevoCliente),
                       static_cast<QWidget *>(BEditarCliente), static_cast<QWidget *>(LBorrar)})
        w->setVisible(false);
    MostrarSoloLectura(true);
    MostrarAccion(AImprimir, true);
    MostrarAccion(AVistaPrevia, true);
}

// Null or empty leaves the hidden field blank, and MostrarCliente then clears the labels. The text
// alone would not refresh them.
void TFPresupuestoABM::SetCliente(const QVariant &idPersona)
{
    EIdCliente->setText(EsNuloOVacio(idPersona) ? QString() : QString::number(idPersona.toInt()));
    MostrarCliente();
}

// Gives a null QVariant unless the text is a whole number above zero: " 12 " yields 12, while "",
// "0", "-3" and "abc" all mean no client.
QVariant TFPresupuestoABM::IdCliente() const
{
    bool ok = false;
    const int id = EIdCliente->text().trimmed().toInt(&ok);
    return ok && id > 0 ? QVariant(id) : QVariant();
}

void TFPresupuestoABM::LimpiarCliente()
{
    EIdCliente->clear();
    // IdCliente only yields numbers above zero, so -1 matches no client and the next
    // MostrarCliente does its search.
    m_idMostrado = -1;
    for (QLabel *l : {LNombre, LDireccion, LTelefonos, LEmail})
        l->setText(SinCliente);
}

void TFPresupuestoABM::MostrarCliente()
{
    // Runs each time the id may have changed. No id clears the labels, the id already on screen
    // ends the call without a query, and any other id is looked up.
    const QVariant id = IdCliente();
    if (id.isNull()) {
        LimpiarCliente();
        return;
    }
    if (id.toInt() == m_idMostrado)
        return;
    const std::optional<TPersona> persona =
        BuscarOElegirPersona(this, id.toInt(), QStringLiteral("Buscar Cliente"), m_conexion);
    if (!persona) {
        LimpiarCliente();
        return;
    }
    // The id is taken from the person returned, not from the field, because the user may have
    // chosen another one. If the field held 15, which was not found, and the user picks 40, both
    // the field and m_idMostrado become 40.
    m_idMostrado = persona->idPersona;
    EIdCliente->setText(QString::number(persona->idPersona));
    LNombre->setText(persona->Nombre);
    LDireccion->setText(persona->Direccion);
    LTelefonos->setText(persona->Telefonos);
    LEmail->setText(persona->email);
}

void TFPresupuestoABM::ABuscarClienteExecute()
{
    if (!GBCliente->isEnabled() || m_modo == QLatin1String("D"))
        return;
    // Closing the search without a choice leaves the current client as it was, since SetCliente is
    // reached only with a person.
    EjecutarMostrandoErrores([this] {
        const std::optional<TPersona> persona = ElegirPersona(this, QStringLiteral("Buscar Cliente"), m_conexion);
        if (persona)
            SetCliente(persona->idPersona);
    });
}

void TFPresupuestoABM::ANuevoClienteExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?")) !=
        ServicioMensajes::Si)
        return;
    // The new person becomes the client only if the window returned an id above zero; a cancelled
    // one returns nothing and the former client stays.
    EjecutarMostrandoErrores([this] {
        const std::optional<PersonaEditada> nueva =
            EditarPersona(this, QStringLiteral("A"), -1, QStringLiteral("Cliente"), m_conexion);
        if (nueva && nueva->idPersona > 0)
            SetCliente(nueva->idPersona);
    });
}

void TFPresupuestoABM::AEditarClienteExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    const QVariant id = IdCliente();
    if (id.isNull()) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún Cliente."));
        return;
    }
    // The id is captured by value. Resetting m_idMostrado afterwards is needed because the id has
    // not changed, and MostrarCliente would otherwise return early and keep the old name and
    // address.
    EjecutarMostrandoErrores([this, id] {
        EditarPersona(this, QStringLiteral("M"), id.toInt(), QStringLiteral("Cliente"), m_conexion);
        m_idMostrado = -1; // shown again as it is now
        MostrarCliente();
    });
}

Presupuestos::Presupuesto TFPresupuestoABM::PresupuestoEditado() const
{
    // Starts from the loaded budget, so fields without a control, such as idPresupuesto, keep
    // their values. Only what the user can edit is overwritten.
    Presupuestos::Presupuesto p = m_presupuesto;
    p.fecha = DTPFecha->date();
    p.idPersona = IdCliente();
    p.detalle = MDetalle->toPlainText();
    p.detalleImportes = MImportes->toPlainText();
    p.total = FETotal->GetImporte();
    p.incluirEnCaja = CBIncluirEnCaja->isChecked();
    p.idRecaudadora = DBLRecaudadora->KeyValue();
    return p;
}

QStringList TFPresupuestoABM::Validar() const
{
    return Presupuestos::Validar(PresupuestoEditado());
}

void TFPresupuestoABM::AAceptarExecute()
{
    // Mode "D" ends after the base call and writes nothing. Otherwise the total field is checked,
    // then the whole budget, and only then is it saved; each failed step returns with the dialog
    // still open and its values kept.
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_modo == QLatin1String("D"))
        return;
    if (!FETotal->ValidarSalida())
        return;
    if (MostrarValidacion(Validar()))
        return;
    // Read once, so that the budget sent to the database and the one kept in m_presupuesto
    // afterwards are the same.
    const Presupuestos::Presupuesto editado = PresupuestoEditado();
    const bool alta = m_modo == QLatin1String("A");
    int id = 0;
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("el presupuesto no se guardó"),
             .yaRegistrado = QStringLiteral("El presupuesto ya había quedado guardado"),
             .hecho = alta ? QString() : QStringLiteral("Se modificó correctamente el Presupuesto."),
             .registroGuardado = !alta},
            [&](bool esAlta, const Presupuestos::Presupuesto &p, GrabacionUnica &g) {
                // A modification also hands over the budget as it was loaded, and a new one hands
                // over null. For that reason m_presupuesto must not be overwritten before
                // GrabarConClave has returned true.
                id = Presupuestos::Guardar(con(), ContextoDeTrabajo::Actual(), p, esAlta ? nullptr : &m_presupuesto, g);
            },
            alta, editado))
        return;
    // The budget as stored, once committed.
    m_presupuesto = editado;
    m_presupuesto.idPresupuesto = id;
    // A budget found done was said so, and nothing more; one whose change
    // went over it is offered as that budget changed, not as a new one.
    if (!m_grabacion.YaHecha()
        && MensajeConfirmacion(PreguntaDeImpresion(
               m_grabacion, {.documento = {}, .registro = QStringLiteral("presupuesto"),
                             .nuevo = QStringLiteral("Se generó correctamente el presupuesto, desea imprimirlo?")}))
               == ServicioMensajes::Si)
        EjecutarMostrandoErrores([this] { Imprimir(false, 1 + std::max(0, ParametrosEmpresa.CantCopiasReciboInq)); });
    // The budget is stored by now, so the dialog closes as accepted whatever was answered about
    // printing.
    accept();
}

DatosImpresionPresupuesto TFPresupuestoABM::DatosImpresion() const
{
    // Mode "D" prints the budget as loaded, and the other modes print what the controls hold. The
    // client is read again from the database because the labels lack the locality, the CUIT and
    // the IVA condition. Without a client those fields keep the defaults of the structure.
    const Presupuestos::Presupuesto p = m_modo == QLatin1String("D") ? m_presupuesto : PresupuestoEditado();
    DatosImpresionPresupuesto d;
    if (!p.idPersona.isNull()) {
        TPersona cliente(&con(), EmpresaDeTrabajo());
        cliente.Cargar(p.idPersona.toInt());
        d.nombre = cliente.Nombre;
        d.direccion = cliente.Direccion;
        d.localidad = NombreLocalidad(cliente.idLocalidad, &con());
        d.cuit = cliente.CUIT;
        d.condicionIva = DescripcionCondicionIva(cliente.idCondIVA, &con());
    }
    d.fecha = p.fecha;
    d.detalle = p.detalle;
    d.detalleImportes = p.detalleImportes;
    d.total = p.total;
    d.incluirEnCaja = p.incluirEnCaja;
    return d;
}

void TFPresupuestoABM::Imprimir(bool vistaPrevia, int copias)
{
    // The layout is picked by the company's setting for tenant receipts, and a null result means
    // it has no budget print, which is told to the user. After a save the copies are one plus the
    // setting, with negatives taken as zero: a setting of 2 gives 3 copies, and -1 gives 1.
    const std::unique_ptr<TFImpresionPresupuestoBase> impresion =
        CrearImpresionPresupuesto(ParametrosEmpresa.idFormatoImpPagoInq, DatosImpresion());
    if (!impresion) {
        MensajeInformacion(Presupuestos::MensajeImpresionNoDisponible());
        return;
    }
    if (vistaPrevia) {
        // A preview shows the budget once and ignores the number of copies.
        impresion->Previsualizar(QString(), this);
        return;
    }
    // The copies go as one job: the printer is chosen once.
    const PaginasInforme paginas = impresion->Maquetar();
    PaginasInforme todas;
    // Whole copies follow one another: two pages and three copies give 1, 2, 1, 2, 1, 2. At least
    // one copy goes out even if zero or less is asked for.
    for (int i = 0; i < std::max(1, copias); ++i)
        todas.insert(todas.end(), paginas.begin(), paginas.end());
    ImprimirPaginasInforme(todas, impresion->QuickRep1.titulo, this);
}

// ============================================================ list

TFPresupuestosABM::TFPresupuestosABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FPresupuestosABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Presupuestos"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Presupuestos"));
    QTabla->SetSQL(Presupuestos::ConsultaLista());
    DBSG->Modelo()->DefinirColumnas({Columna(QStringLiteral("fecha"), QStringLiteral("Fecha"), FormatoColumna::Fecha, 90),
                                     Columna(QStringLiteral("Cliente"), QStringLiteral("Cliente"), FormatoColumna::Texto, 220),
                                     Columna(QStringLiteral("Telefonos"), QStringLiteral("Teléfonos"), FormatoColumna::Texto, 130),
                                     Columna(QStringLiteral("Detalles"), QStringLiteral("Detalles "), FormatoColumna::Texto, 380),
                                     Columna(QStringLiteral("total"), QStringLiteral("Total"), FormatoColumna::Importe, 110)});

    AVerDetalles = NuevaAccion(this, QStringLiteral("Ver Detalles"), "AVerDetalles");
    addAction(AVerDetalles);
    if (QHBoxLayout *barra = LayoutBotoneraABM())
        barra->insertWidget(0, BotonDeAccion(PBotoneraBaseABM, AVerDetalles));
    PopupMenu->insertAction(AAgregar, AVerDetalles);
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    // Drops whatever the base form tied to a double click, so that one does not start two actions.
    // It has to come before the next connect, as it would remove that connection too.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    // No print of the list.
    AImprimir->setVisible(false);
}

void TFPresupuestosABM::AConfigurarABMExecute()
{
    // The two lists go in pairs by position, "C.Nombre" with "Cliente" and "P.detalle" with
    // "Detalle". The prefixes are table aliases and must match those in the query from
    // ConsultaLista.
    CamposBusqueda = {QStringLiteral("C.Nombre"), QStringLiteral("P.detalle")};
    DescripcionesBusqueda = {QStringLiteral("Cliente"), QStringLiteral("Detalle")};
    SetCampoBusqueda(QStringLiteral("C.Nombre"));
    SetNombreListado(QStringLiteral("Listado de presupuestos"));
    SetTipoModulo(Presupuestos::ModuloPresupuestos());
    SetCampoClave(QStringLiteral("idPresupuesto"));
}

int TFPresupuestosABM::IdActual() const
{
    // An empty list gives 0, so callers that need a real budget test HayFilas first.
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idPresupuesto")), 0) : 0;
}

QString TFPresupuestosABM::MensajeConfirmarEliminacion()
{
    return QStringLiteral("¿Confirma que desea eliminar el presupuesto del Cliente ") +
           LeerTexto(QTabla->Valor(QStringLiteral("Cliente"))) + QStringLiteral(" ?");
}

QString TFPresupuestosABM::MensajeEliminacionCorrecta()
{
    return QStringLiteral("Se eliminó correctamente el Presupuesto.");
}

void TFPresupuestosABM::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    // The test covers a call made before the constructor has created the action. Viewing needs a
    // row but no special right.
    if (AVerDetalles)
        AVerDetalles->setEnabled(HayFilas());
}

// Returns true, after a warning, when the current row has an idCierre. Callers place it last in
// their conditions, so the warning appears only to a user who has a row and the right to act on
// it.
bool TFPresupuestosABM::refusarCerrado(bool eliminar)
{
    if (QTabla->Valor(QStringLiteral("idCierre")).isNull())
        return false;
    MensajeAdvertencia(Presupuestos::MensajeCajaCerrada(eliminar));
    return true;
}

void TFPresupuestosABM::AAgregarExecute()
{
    if (!Derechos::PuedeAgregar(GetTipoModulo()))
        return;
    TFPresupuestoABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), -1);
    AgregarConEditor(editor);
}

void TFPresupuestosABM::AModificarExecute()
{
    if (!HayFilas() || !Derechos::PuedeModificar(GetTipoModulo()) || refusarCerrado(false))
        return;
    TFPresupuestoABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), IdActual());
    // The editor says that it was modified.
    ModificarConEditor(editor);
}

void TFPresupuestosABM::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    // Opened without asking for rights or a closing, since mode "D" does not write. It runs as a
    // plain modal window because there is no change to bring back to the list.
    TFPresupuestoABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("D"), IdActual());
    Modal::Ejecutar(editor);
}

void TFPresupuestosABM::AEliminarExecute()
{
    if (!HayFilas() || !Derechos::PuedeEliminar(GetTipoModulo()) || refusarCerrado(true))
        return;
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return;
    // The id is read before the deletion starts and captured by value, so the operation does not
    // depend on which row is current later.
    const int id = IdActual();
    EliminarConMensajes([this, id] { Presupuestos::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id); });
}
