/*
 * Records advances paid on account of a rental contract and lists those the contract has. The
 * entry dialog turns its fields into one AdelantoAlquiler, validates it, writes it through
 * GrabarConClave and offers a receipt. The list opens that dialog to add, while its deletions wait
 * in the dataset until they are applied together. m_pendientes tells that such deletions exist:
 * re-reading through releer and closing ask first, and a successful read or save clears it. Both
 * windows work on a contract pointer they do not own, so Inicializar has to come before anything
 * else.
 */
#include "collections/windows/AdelantosAlquiler.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

// -------------------------------------------------------------------- dialog

TFPagoAdelantoAlquiler::TFPagoAdelantoAlquiler(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagoAdelantoAlquiler"));
    Panel3->setText(QStringLiteral("Adelanto a Cuenta"));
    resize(460, 250);
    auto *grilla = new QGridLayout(AreaCliente());
    grilla->setContentsMargins(12, 10, 12, 10);
    grilla->addWidget(new QLabel(QStringLiteral("Concepto:"), AreaCliente()), 0, 0);
    EConcepto = new TTarvoEdit(AreaCliente());
    EConcepto->setObjectName(QStringLiteral("EConcepto"));
    // InicializarConDatos cuts the description it receives at the same 50 characters; change both
    // together.
    EConcepto->setMaxLength(50);
    grilla->addWidget(EConcepto, 0, 1, 1, 2);
    grilla->addWidget(new QLabel(QStringLiteral("Monto:"), AreaCliente()), 1, 0);
    EMonto = EdicionMonto(AreaCliente(), QStringLiteral("EMonto"));
    // EdicionMonto sets the decimals and the limits, among them a negative minimum. What this
    // dialog adds is that the amount may not be left empty.
    EMonto->SetPermiteNulo(false);
    grilla->addWidget(EMonto, 1, 1);
    grilla->addWidget(new QLabel(QStringLiteral("Aplica en:"), AreaCliente()), 2, 0);
    CBMes = ComboMeses(AreaCliente(), QStringLiteral("CBMes"));
    grilla->addWidget(CBMes, 2, 1);
    SEAnio = EdicionAnio(AreaCliente(), QStringLiteral("SEAnio"));
    grilla->addWidget(SEAnio, 2, 2);
    grilla->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 3, 0);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    grilla->addWidget(DTPFecha, 3, 1);
    CBDepositado = new QCheckBox(QStringLiteral("El pago fue depositado en Banco"), AreaCliente());
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    grilla->addWidget(CBDepositado, 4, 1, 1, 2);
    // Spare height goes to the empty row 5 and spare width to column 2, which keeps the fields
    // together at the top.
    grilla->setRowStretch(5, 1);
    grilla->setColumnStretch(2, 1);
}

// The clock is read once, so date, month and year agree even if midnight passes meanwhile.
void TFPagoAdelantoAlquiler::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    const QDate hoy = Reloj::Hoy();
    DTPFecha->setDate(hoy);
    // The combo counts from 0 and QDate from 1: March, month 3, is index 2. Adelanto() adds the 1
    // back.
    CBMes->setCurrentIndex(hoy.month() - 1);
    SEAnio->setValue(hoy.year());
}

void TFPagoAdelantoAlquiler::InicializarConDatos(TAlquiler *alquiler, const QString &descripcion,
                                                 const Importe &monto, int indiceMes, int anio)
{
    // Has to come first: it sets today's month and year, which the lines below replace with the
    // given ones. The date is not replaced and stays today's.
    Inicializar(alquiler);
    EConcepto->setText(descripcion.left(50));
    EMonto->SetImporte(monto);
    // An index outside the twelve months would leave the combo with nothing selected, and
    // Adelanto() would then give month 0. The clamp turns 12 into 11 (December) and -1 into 0
    // (January).
    CBMes->setCurrentIndex(std::clamp(indiceMes, 0, 11));
    SEAnio->setValue(anio);
}

// Reads the fields as they stand and checks nothing; that is left to ValidarAdelanto. Without a
// contract idAlquiler is 0, and a description made only of spaces comes out empty.
AdelantoAlquiler TFPagoAdelantoAlquiler::Adelanto() const
{
    AdelantoAlquiler a;
    a.idAlquiler = m_alquiler ? m_alquiler->idAlquiler : 0;
    a.fecha = DTPFecha->date();
    a.descripcion = EConcepto->text().trimmed();
    a.monto = EMonto->GetImporte();
    a.mes = CBMes->currentIndex() + 1;
    a.anio = SEAnio->value();
    a.depositadoEnBanco = CBDepositado->isChecked();
    return a;
}

void TFPagoAdelantoAlquiler::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!m_alquiler)
        return;
    // Taken once: the same value is validated, saved and printed, so the receipt matches what was
    // sent to be stored.
    const AdelantoAlquiler a = Adelanto();
    if (MostrarValidacion(ValidarAdelanto(a)))
        return;
    Conexion &c = ConexionDeTrabajo(m_conexion);
    const bool hecho = GrabarConClave(
        m_grabacion,
        {.queNoSeHizo = QStringLiteral("el adelanto no se registró"),
         .yaRegistrado = QStringLiteral("El adelanto ya había quedado registrado"),
         .comprobar = [&] {
             // An advance for a month already paid would never be applied.
             TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
             dm.SetAlquiler(m_alquiler);
             // True lets the save go on. With no payment for that month the || ends there and
             // nothing is asked; with one, only an explicit yes continues.
             return !dm.ExistePagoDelMes(a.mes, a.anio)
                    || MensajeConfirmacion(QStringLiteral("El mes indicado ya fue pagado y el adelanto no se "
                                                          "aplicará a su cobro.\n¿ Desea registrar igualmente el "
                                                          "adelanto ?"))
                           == ServicioMensajes::Si;
         }},
        [&](const AdelantoAlquiler &adelanto, GrabacionUnica &g) {
            // The writer uses the advance it is handed, not the captured one, and passes g on to
            // GrabarAdelanto. The id it returns is what IdAdelanto() gives afterwards; until then
            // it is 0.
            m_idAdelanto = GrabarAdelanto(c, ContextoDeTrabajo::Actual(), adelanto, g);
        },
        a);
    // Without a finished save no receipt is offered and accept() is not reached.
    if (!hecho)
        return;
    // An advance found done is the one written then, with what was typed,
    // one whose change went over it is that advance changed: its receipt is
    // offered as well.
    if (MensajeConfirmacion(
            PreguntaDeImpresion(m_grabacion, {.documento = QStringLiteral("el comprobante"),
                                              .registro = QStringLiteral("adelanto"),
                                              .nuevo = QStringLiteral("Se generó correctamente el pago, ¿desea "
                                                                      "imprimirlo?")}))
        == ServicioMensajes::Si) {
        TFImpresionGenerica impresion(this);
        impresion.SetDestinatario(m_alquiler->Inquilino.Nombre, m_alquiler->Inquilino.Direccion, QString());
        impresion.SetDatos(a.descripcion, a.monto, a.fecha);
        // The result of the print window is not looked at: the advance is already stored, so the
        // dialog closes with OK whether or not the receipt was printed.
        Modal::Ejecutar(impresion);
    }
    accept();
}

// ---------------------------------------------------------------------- list

TFAdelantosDeAlquiler::TFAdelantosDeAlquiler(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAdelantosDeAlquiler"));
    Panel3->setText(QStringLiteral("Adelantos del Alquiler"));
    resize(760, 440);
    // With :solo at 0 the last condition holds for every row and the full list comes; with 1 only
    // rows without idPagoAplicado remain. The newest date comes first, and the id orders advances
    // of the same day.
    qAdelantos.SetSQL("SELECT A.*, f_nombreMes(A.mes) AS NombreMes, CASE WHEN A.idPagoAplicado IS NULL "
                      "THEN 'Aún no aplicado' ELSE 'Aplicado' END AS EstadoAdelanto FROM AdelantosAlquiler A "
                      "WHERE A.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa AND (:solo = 0 OR "
                      "A.idPagoAplicado IS NULL) ORDER BY A.fecha DESC, A.idAdelanto DESC");
    PrepararListaAdelantos(qAdelantos);
    qAdelantos.SetCampoClave(QStringLiteral("idAdelanto"));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Inmueble:"), AreaCliente()), 0, 0);
    LInmueble = EtiquetaNegrita(AreaCliente(), QStringLiteral("LInmueble"));
    cabecera->addWidget(LInmueble, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Inquilino:"), AreaCliente()), 1, 0);
    LInquilino = EtiquetaNegrita(AreaCliente(), QStringLiteral("LInquilino"));
    cabecera->addWidget(LInquilino, 1, 1);
    cabecera->setColumnStretch(1, 1);
    raiz->addLayout(cabecera);
    CBSoloNoAplicados = new QCheckBox(QStringLiteral("Ver solo los adelantos que aún no se aplicaron en el cobro del mes"),
                                      AreaCliente());
    CBSoloNoAplicados->setObjectName(QStringLiteral("CBSoloNoAplicados"));
    // Ticked before its toggled signal is connected further down; the other way round this line
    // would already start a read, with no contract set.
    CBSoloNoAplicados->setChecked(true);
    raiz->addWidget(CBSoloNoAplicados);
    PContenedor = new QStackedWidget(AreaCliente());
    auto *vacio = new QLabel(QStringLiteral("No se registran adelantos de alquiler"), PContenedor);
    vacio->setAlignment(Qt::AlignCenter);
    DBGAdelantos = new TDBSortGrid(PContenedor);
    DBGAdelantos->setObjectName(QStringLiteral("DBGAdelantos"));
    DBGAdelantos->SetDataset(&qAdelantos);
    DBGAdelantos->Modelo()->DefinirColumnas({Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
                                             Columna("descripcion", "Descripción", FormatoColumna::Texto, 220),
                                             Columna("NombreMes", "Mes", FormatoColumna::Texto, 90),
                                             Columna("anio", "Año", FormatoColumna::Texto, 50),
                                             Columna("monto", "Monto", FormatoColumna::Importe, 90),
                                             Columna("EstadoAdelanto", "Estado", FormatoColumna::Texto, 110)});
    // The order fixes the page numbers actualizarControles relies on: 0 is the notice for an empty
    // list, 1 the grid.
    PContenedor->addWidget(vacio);
    PContenedor->addWidget(DBGAdelantos);
    raiz->addWidget(PContenedor, 1);

    // The base dialog's own buttons give way to a bar for this list, which takes only the close
    // action from the base.
    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBAdelantos"));
    AAgregar = new QAction(QStringLiteral("Agregar"), this);
    AAgregar->setObjectName(QStringLiteral("AAgregar"));
    AEliminar = new QAction(QStringLiteral("Eliminar"), this);
    AEliminar->setObjectName(QStringLiteral("AEliminar"));
    AImprimir = new QAction(QStringLiteral("Imprimir"), this);
    AImprimir->setObjectName(QStringLiteral("AImprimir"));
    AAplicarCambios = new QAction(QStringLiteral("Aplicar cambios"), this);
    AAplicarCambios->setObjectName(QStringLiteral("AAplicarCambios"));
    for (QAction *a : {AAgregar, AEliminar, AImprimir})
        barra->addAction(a);
    barra->addSeparator();
    barra->addAction(AAplicarCambios);
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);
    connect(AAgregar, &QAction::triggered, this, &TFAdelantosDeAlquiler::AAgregarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFAdelantosDeAlquiler::AEliminarExecute);
    connect(AImprimir, &QAction::triggered, this, &TFAdelantosDeAlquiler::AImprimirExecute);
    connect(AAplicarCambios, &QAction::triggered, this, &TFAdelantosDeAlquiler::AAplicarCambiosExecute);
    connect(CBSoloNoAplicados, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!releer()) {
            // toggled arrives when the box has already changed, so if the user keeps the pending
            // deletions it must be put back to its former state. Without the blocker, setChecked
            // would emit toggled again and the same question would come up a second time.
            const QSignalBlocker bloqueo(CBSoloNoAplicados);
            CBSoloNoAplicados->setChecked(!marcado);
        }
    });
    // Goes through releer and not straight to cargar, so this action too asks before dropping
    // pending deletions.
    AActualizar = CrearAccionActualizar(this, [this] { releer(); });
}

Conexion &TFAdelantosDeAlquiler::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFAdelantosDeAlquiler::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    // With a null contract the labels stay blank and nothing is read; the methods that need the
    // contract test for it again.
    if (!alquiler)
        return;
    LInmueble->setText(alquiler->GetDescripcionInmueble());
    LInquilino->setText(alquiler->Inquilino.Nombre);
    cargar();
}

void TFAdelantosDeAlquiler::cargar()
{
    if (!m_alquiler)
        return;
    try {
        qAdelantos.SetParametro("idAlquiler", m_alquiler->idAlquiler);
        // Set anew for each read, since the box may have changed since the last one.
        qAdelantos.SetParametro("solo", CBSoloNoAplicados->isChecked() ? 1 : 0);
        AsignarIdEmpresa(qAdelantos);
        // The flag is cleared only when the read succeeded: the fresh rows have replaced the list
        // with its deletions. After a failed read it stays, and so does the question before
        // closing.
        if (LeerLista(qAdelantos, conexion(), {this, [this] { cargar(); }}))
            m_pendientes = false;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los adelantos del alquiler"), e);
    }
    // Outside the try, so the page and the buttons match the dataset after a failed read as well.
    actualizarControles();
}

// True means the user did not object, not that the read worked: cargar reports its own errors and
// returns nothing.
bool TFAdelantosDeAlquiler::releer()
{
    if (m_pendientes && MensajeConfirmacion(TextoReleerSinAplicar) != ServicioMensajes::Si)
        return false;
    cargar();
    return true;
}

// Visibility follows the rows and enabling follows the user's rights, so a visible "Eliminar" may
// still be disabled. A dataset that is not open counts as empty.
void TFAdelantosDeAlquiler::actualizarControles()
{
    const bool hay = qAdelantos.Abierto() && !qAdelantos.Vacio();
    PContenedor->setCurrentIndex(hay ? 1 : 0);
    AEliminar->setVisible(hay);
    AImprimir->setVisible(hay);
    AAgregar->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    AEliminar->setEnabled(Derechos::PuedeEliminar(ModulosSistema.Alquileres));
}

void TFAdelantosDeAlquiler::AAgregarExecute()
{
    // The enabled state carries the right to add, as actualizarControles set it.
    if (!m_alquiler || !AAgregar->isEnabled())
        return;
    TFPagoAdelantoAlquiler dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.Inicializar(m_alquiler);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted) {
        // An advance whose save's answer was lost may have been stored
        // before the dialog was cancelled: the list shows what is stored,
        // unless it holds deletions still to apply.
        if (!m_pendientes)
            cargar();
        return;
    }
    m_huboCambios = true;
    cargar();
}

void TFAdelantosDeAlquiler::AEliminarExecute()
{
    if (!AEliminar->isEnabled() || !qAdelantos.Abierto() || qAdelantos.Vacio())
        return;
    // Two kinds of advance are kept: one already applied to a payment and one that belongs to a
    // closed cash box. Both tests read the selected row, so they come before the question and the
    // deletion.
    if (!qAdelantos.EsNulo("idPagoAplicado")) {
        MensajeInformacion(QStringLiteral("No se puede eliminar un concepto ya aplicado"));
        return;
    }
    if (!qAdelantos.EsNulo("idCierre")) {
        MensajeInformacion(QStringLiteral("No puede eliminar el adelanto ya que pertenece a una caja cerrada"));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el Adelanto seleccionado ? "))
        != ServicioMensajes::Si)
        return;
    // The row leaves the list only; the stored advance goes when the changes are applied. Deleting
    // the sole row makes the list empty, which hides "Eliminar" and "Imprimir" but leaves "Aplicar
    // cambios" at hand to write it.
    qAdelantos.Borrar();
    m_pendientes = true;
    actualizarControles();
}

void TFAdelantosDeAlquiler::AImprimirExecute()
{
    if (!m_alquiler || !qAdelantos.Abierto() || qAdelantos.Vacio())
        return;
    TFImpresionGenerica impresion(this);
    impresion.SetDestinatario(m_alquiler->Inquilino.Nombre, m_alquiler->Inquilino.Direccion, QString());
    // The amount is printed without its sign, -500 as 500, and the receipt carries the day of
    // printing.
    impresion.SetDatos(LeerTexto(qAdelantos.Valor("descripcion")).trimmed(),
                       LeerImporte(qAdelantos.Valor("monto")).Abs(), Reloj::Hoy());
    Modal::Ejecutar(impresion);
}

void TFAdelantosDeAlquiler::AAplicarCambiosExecute()
{
    // What is applied: the advances the list keeps.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("los cambios no se registraron"),
             .yaRegistrado = QStringLiteral("Los cambios ya habían quedado registrados"),
             .otroFallo = [this](const std::exception &e) {
                 AvisarFallo(e);
                 // Another desk changed what the list deletes: it shows what
                 // is stored now, and the next save is another one.
                 if (dynamic_cast<const ErrorConcurrencia *>(&e)) {
                     m_grabacion.Olvidar();
                     // Cleared here and not left to cargar, which keeps the flag when its read
                     // fails; the refused deletions are given up either way.
                     m_pendientes = false;
                     cargar();
                 }
             }},
            [&](Dataset &adelantos, GrabacionUnica &g) {
                // The dataset brings its deletions along, so this one call writes all of them
                // however many there are.
                AplicarCambiosAdelantos(conexion(), ContextoDeTrabajo::Actual(), adelantos, g);
            },
            qAdelantos))
        return;
    // Must come before the flag is cleared. Applying with nothing pending closes with OK without
    // reporting a change, while one reported earlier by an added advance is kept.
    m_huboCambios = m_huboCambios || m_pendientes;
    m_pendientes = false;
    accept();
}

// Asks only when deletions are waiting. Discarding loses just those: advances added from this
// window were stored by their own dialog. Applying ends in accept() and does not pass through
// here.
void TFAdelantosDeAlquiler::reject()
{
    if (m_pendientes
        && !ConfirmarDescarte())
        return;
    TFDialogoBaseMDI::reject();
}
