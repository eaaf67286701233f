/*
 * Enters or modifies one current-account movement of a person or of a consorcio, and can print a
 * voucher for it. m_movimiento holds the state: Inicializar and its two variants set its mode and
 * ids, and for a modification load the stored row into it and into the controls. Movimiento()
 * overlays what is on screen on a copy; accepting validates that copy, saves it under a key kept
 * in m_grabacion, and only then puts it back in m_movimiento, from which imprimir works. SetDatos
 * belongs after the initialisation, which would overwrite the values it proposes.
 */
#include "collections/windows/MovimientoABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/ImpresionGenericaFormatos.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

TFMovimientoABM::TFMovimientoABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FMovimientoABM"));
    Panel3->setText(QStringLiteral("Nuevo Movimiento"));
    resize(560, 400);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nombre:"), AreaCliente()), 0, 0);
    LNombre = EtiquetaNegrita(AreaCliente(), QStringLiteral("LNombre"));
    g->addWidget(LNombre, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dirección:"), AreaCliente()), 1, 0);
    LDireccion = new QLabel(AreaCliente());
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    g->addWidget(LDireccion, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), AreaCliente()), 2, 0);
    DTPFecha = new TEdicionFecha(AreaCliente());
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFecha->setDate(Reloj::Hoy());
    g->addWidget(DTPFecha, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Concepto :"), AreaCliente()), 3, 0);
    EConcepto = new TTarvoEdit(AreaCliente());
    EConcepto->setObjectName(QStringLiteral("EConcepto"));
    EConcepto->setMaxLength(255);
    g->addWidget(EConcepto, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Monto :"), AreaCliente()), 4, 0);
    EMonto = EdicionMonto(AreaCliente(), QStringLiteral("EMonto"));
    EMonto->SetPermiteNulo(false);
    g->addWidget(EMonto, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Movimiento :"), AreaCliente()), 5, 0);
    RBAFavor = new QRadioButton(QStringLiteral("  A favor"), AreaCliente());
    RBAFavor->setObjectName(QStringLiteral("RBAFavor"));
    RBEnContra = new QRadioButton(QStringLiteral("  En contra"), AreaCliente());
    RBEnContra->setObjectName(QStringLiteral("RBEnContra"));
    g->addWidget(RBAFavor, 5, 1);
    g->addWidget(RBEnContra, 5, 2);
    g->setColumnStretch(3, 1);
    raiz->addLayout(g);

    PCOpciones = new QTabWidget(AreaCliente());
    auto *opciones = new QWidget(PCOpciones);
    auto *lo = new QGridLayout(opciones);
    CBDepositado = new QCheckBox(QStringLiteral("El pago fue depositado en Banco"), opciones);
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    lo->addWidget(CBDepositado, 0, 0, 1, 2);
    auto *lCod = new QLabel(QStringLiteral("Cod. trans:"), opciones);
    ECodTrans = new QLineEdit(opciones);
    ECodTrans->setObjectName(QStringLiteral("ECodTrans"));
    ECodTrans->setMaxLength(50);
    lo->addWidget(lCod, 1, 0);
    lo->addWidget(ECodTrans, 1, 1);
    CBGenerarNroRecibo = new QCheckBox(QStringLiteral("Generar número de recibo"), opciones);
    CBGenerarNroRecibo->setObjectName(QStringLiteral("CBGenerarNroRecibo"));
    lo->addWidget(CBGenerarNroRecibo, 2, 0, 1, 2);
    lo->setRowStretch(3, 1);
    PCOpciones->addTab(opciones, QStringLiteral("Opciones "));
    auto *caja = new QWidget(PCOpciones);
    auto *lc = new QVBoxLayout(caja);
    auto *texto = new QLabel(QStringLiteral("Si quiere indicar que el dinero se debe incorporar a su caja, puede generar "
                                            "el movimiento de caja, opcionalmente puede indicar a qué recaudadora se "
                                            "debe asociar."),
                             caja);
    texto->setWordWrap(true);
    lc->addWidget(texto);
    CBGenerarCaja = new QCheckBox(QStringLiteral("Generar movimiento en caja"), caja);
    CBGenerarCaja->setObjectName(QStringLiteral("CBGenerarCaja"));
    lc->addWidget(CBGenerarCaja);
    auto *fila = new QHBoxLayout;
    auto *lRec = new QLabel(QStringLiteral("Recaudadora:"), caja);
    CBRecaudadora = new QComboBox(caja);
    CBRecaudadora->setObjectName(QStringLiteral("CBRecaudadora"));
    auto *borrar = new QLabel(QStringLiteral("<a href=\"#\"> Borrar </a>"), caja);
    fila->addWidget(lRec);
    fila->addWidget(CBRecaudadora, 1);
    fila->addWidget(borrar);
    lc->addLayout(fila);
    lc->addStretch(1);
    // This must stay the second tab: InicializarConsorcio hides it by its index, 1.
    PCOpciones->addTab(caja, QStringLiteral("Movimiento en caja ( opcional )"));
    raiz->addWidget(PCOpciones, 1);

    // Unticking the deposit also empties the transaction code, so a code that is no longer visible
    // is not saved with the movement. The label is captured by value because the lambda outlives
    // this constructor's locals.
    auto codigo = [lCod, this] {
        lCod->setVisible(CBDepositado->isChecked());
        ECodTrans->setVisible(CBDepositado->isChecked());
        if (!CBDepositado->isChecked())
            ECodTrans->clear();
    };
    // Run once by hand, since toggled is emitted only when the state changes and the fields would
    // otherwise start out visible.
    codigo();
    connect(CBDepositado, &QCheckBox::toggled, this, codigo);
    auto recaudadora = [lRec, borrar, this] {
        lRec->setVisible(CBGenerarCaja->isChecked());
        CBRecaudadora->setVisible(CBGenerarCaja->isChecked());
        borrar->setVisible(CBGenerarCaja->isChecked());
    };
    recaudadora();
    connect(CBGenerarCaja, &QCheckBox::toggled, this, recaudadora);
    // The link takes the combo back to its first entry; it removes nothing from the list.
    connect(borrar, &QLabel::linkActivated, this, [this] { CBRecaudadora->setCurrentIndex(0); });
}

Conexion &TFMovimientoABM::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Decides from m_movimiento, not from the copy being saved, so the consorcio's id has to be in
// place before the rights are checked on accept.
int TFMovimientoABM::modulo() const
{
    return m_movimiento.EsConsorcio() ? ModulosSistema.Consorcios : ModulosSistema.Personas;
}

// A new movement gets its defaults and returns early; a modification goes on to read the row.
// Failures on either path are shown here and do not reach the caller, so a normal return does not
// prove that the movement was loaded.
void TFMovimientoABM::Inicializar(QChar modo, int idMovimiento)
{
    // Any mode other than 'M' counts as a new movement.
    m_movimiento.modo = modo == 'M' ? 'M' : 'A';
    m_movimiento.idMovimiento = idMovimiento;
    try {
        // Filled in both modes, ahead of the early return for new movements.
        LlenarRecaudadoras(CBRecaudadora, conexion(), true);
        if (m_movimiento.modo == 'A') {
            Panel3->setText(QStringLiteral("Nuevo Movimiento"));
            RBAFavor->setChecked(true);
            DTPFecha->setDate(Reloj::Hoy());
            CBGenerarNroRecibo->setVisible(true);
            CBGenerarNroRecibo->setChecked(true);
            return;
        }
        Panel3->setText(QStringLiteral("Modificación del Movimiento"));
        CBGenerarNroRecibo->setVisible(false);
        // The values below are read by position, 0 to 11, so a column added to or moved in this
        // SELECT shifts every index after it. The company in the condition keeps another company's
        // movement from being opened by its number.
        QSqlQuery q = conexion().Ejecutar(
            "SELECT tipo, idPersona, idConsorcio, idUnidadFuncional, fecha, concepto, monto, depositadoEnBanco, "
            "codTransBanco, nroRecibo, idPagoAlquiler, idLiquidacionCO FROM MovimientosCtaCte "
            "WHERE idMovimiento = :id AND idEmpresa = :e",
            {{"id", idMovimiento}, {"e", EmpresaDeTrabajo()}});
        if (!q.next())
            throw ErrorVardelia(QString("No se encontró el movimiento %1.").arg(idMovimiento));
        (LeerTexto(q.value(0)) == QLatin1String("E") ? RBAFavor : RBEnContra)->setChecked(true);
        // The person, consorcio and unit have no control of their own; they live in m_movimiento,
        // and Movimiento() carries them into the save. An id of 0 means there is none.
        m_movimiento.idPersona = LeerEntero(q.value(1), 0);
        m_movimiento.idConsorcio = LeerEntero(q.value(2), 0);
        m_movimiento.idUnidadFuncional = LeerEntero(q.value(3), 0);
        DTPFecha->setDate(LeerFecha(q.value(4), Reloj::Hoy()));
        EConcepto->setText(LeerTexto(q.value(5)));
        EMonto->SetImporte(LeerImporte(q.value(6)));
        // The tick goes before the code: unticking fires the handler that clears ECodTrans, so in
        // the reverse order a code just loaded could be wiped.
        CBDepositado->setChecked(LeerBooleano(q.value(7), false));
        ECodTrans->setText(LeerTexto(q.value(8)));
        // The receipt number and the links to a rental payment and a settlement are not shown for
        // editing either. They are kept so that a modification hands them back as they were read.
        m_movimiento.nroRecibo = LeerTexto(q.value(9));
        m_movimiento.idPagoAlquiler = LeerEntero(q.value(10), 0);
        m_movimiento.idLiquidacionCO = LeerEntero(q.value(11), 0);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer el movimiento"), e);
    }
}

void TFMovimientoABM::InicializarPersona(QChar modo, int idMovimiento)
{
    // Cleared before the load, not after it: when modifying, the consorcio stored in the row
    // replaces this 0, and the movement is still treated as a consorcio's. The name and address
    // labels are left to SetInquilino, which this method does not call.
    m_movimiento.idConsorcio = 0;
    Inicializar(modo, idMovimiento);
}

void TFMovimientoABM::InicializarConsorcio(QChar modo, int idMovimiento, int idPersona, int idConsorcio,
                                           int idUnidadFuncional)
{
    // Has to run first. When modifying, it loads person, consorcio and unit from the row, and the
    // assignments below then replace them with the caller's values; called last, it would undo
    // them.
    Inicializar(modo, idMovimiento);
    m_movimiento.idConsorcio = idConsorcio;
    m_movimiento.idUnidadFuncional = idUnidadFuncional;
    SetInquilino(idPersona);
    // Movements of a consorcio create no cash movement; Movimiento() enforces the same rule by
    // forcing generarCaja to false.
    PCOpciones->setTabVisible(1, false);
}

void TFMovimientoABM::SetInquilino(int idPersona)
{
    m_persona = TPersona(m_conexion, EmpresaDeTrabajo());
    // Reset before loading, so that if the person is not found the movement does not keep the
    // previous one's id.
    m_movimiento.idPersona = 0;
    try {
        m_persona.Cargar(idPersona);
        m_movimiento.idPersona = m_persona.idPersona;
    } catch (const ErrorVardelia &) {
        // An unknown person leaves the movement without one: the save says so.
    }
    // m_persona was replaced by a new object above, so the labels do not keep the name of a person
    // set earlier. The same object later gives the voucher its addressee.
    LNombre->setText(m_persona.Nombre);
    LDireccion->setText(m_persona.Direccion);
}

// Proposes values for the user to review; they stay editable. A tipo other than 'E' selects "En
// contra", the concept is cut to the field's 255 characters, and an invalid date becomes today.
// preguntarImprimir decides whether a successful save offers the voucher.
void TFMovimientoABM::SetDatos(QChar tipo, const QString &concepto, const QDate &fecha, const Importe &monto,
                               bool preguntarImprimir)
{
    (tipo == 'E' ? RBAFavor : RBEnContra)->setChecked(true);
    EConcepto->setText(concepto.left(255));
    DTPFecha->setDate(fecha.isValid() ? fecha : Reloj::Hoy());
    EMonto->SetImporte(monto);
    m_preguntarImprimir = preguntarImprimir;
}

MovimientoCtaCte TFMovimientoABM::Movimiento() const
{
    // Starting from the stored state brings along what no control shows: mode, ids, receipt number
    // and links. The lines below overwrite only what the user can edit.
    MovimientoCtaCte m = m_movimiento;
    // 'E' stands for "A favor" and 'S' for "En contra"; with neither button chosen the type is a
    // null character.
    m.tipo = RBAFavor->isChecked() ? 'E' : RBEnContra->isChecked() ? 'S' : QChar();
    m.fecha = DTPFecha->date();
    m.concepto = EConcepto->text();
    m.monto = EMonto->GetImporte();
    m.depositadoEnBanco = CBDepositado->isChecked();
    m.codTransBanco = ECodTrans->text();
    // A modification hides this box without unticking it, so the mode is tested too; otherwise a
    // leftover tick could ask for a new number.
    m.generarNroRecibo = m.modo == 'A' && CBGenerarNroRecibo->isChecked();
    m.generarCaja = !m.EsConsorcio() && CBGenerarCaja->isChecked();
    m.idRecaudadora = RecaudadoraElegida(CBRecaudadora);
    return m;
}

// Each step can stop the save with the dialog still open: validation of the copy, a failed or
// refused write, or rejections returned by the engine. m_movimiento keeps its earlier contents
// until the write succeeds, so another attempt starts from the same state plus whatever is on
// screen.
void TFMovimientoABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    MovimientoCtaCte m = Movimiento();
    if (MostrarValidacion(ValidarMovimiento(m)))
        return;
    // What was typed stays for the next try.
    QStringList rechazos;
    const bool grabado = GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el movimiento no se registró"),
                         .yaRegistrado = QStringLiteral("El movimiento ya había quedado registrado"),
                         .registroGuardado = m.modo != 'A'},
                        [&](MovimientoCtaCte &movimiento, GrabacionUnica &g) {
                            // The right depends on both the module and the mode: adding for a new
                            // movement, modifying for an existing one. It is demanded inside the
                            // save, next to the write it protects.
                            Derechos::ExigirEscritura(modulo(), movimiento.modo == 'A'
                                                                    ? Derechos::Accion::Alta
                                                                    : Derechos::Accion::Modificacion);
                            // Rejections come back as a list, not as an exception, so they are
                            // carried out of the lambda through rechazos and shown after the call.
                            rechazos = GrabarMovimiento(conexion(), ContextoDeTrabajo::Actual(), movimiento, g);
                        },
                        m);
    // Refused by the engine: nothing was written, and the key stays for the
    // next try.
    if (MostrarValidacion(rechazos) || !grabado)
        return;
    // Must precede imprimir, which reads m_movimiento; the save worked on m by reference, so what
    // it filled in there reaches the voucher.
    m_movimiento = m;
    // A movement found done is the one written then (its number and date
    // as stored), one changed is that one with the change: its voucher is
    // offered as well.
    if (m_preguntarImprimir
        && MensajeConfirmacion(PreguntaDeImpresion(
               m_grabacion,
               {.documento = QStringLiteral("el comprobante"),
                .registro = QStringLiteral("movimiento"),
                .nuevo = QStringLiteral("Se generó correctamente el movimiento, ¿desea imprimir un comprobante?")}))
               == ServicioMensajes::Si)
        imprimir();
    // Reached whatever the answer about the voucher: the movement is already stored, and declining
    // only skips the printing.
    accept();
}

// Prints from m_movimiento and m_persona, not from the controls, so the voucher shows what was
// saved. It therefore has to run after the copy made in AAceptarExecute.
void TFMovimientoABM::imprimir()
{
    TFImpresionGenerica impresion(this);
    impresion.SetDestinatario(m_persona.Nombre, m_persona.Direccion, QString());
    impresion.SetDatos(m_movimiento.concepto, m_movimiento.monto, m_movimiento.fecha);
    impresion.SetNombreArchivo(QStringLiteral("ReciboCtaCte_") + m_persona.Nombre);
    impresion.SetNroRecibo(m_movimiento.nroRecibo);
    // The deposit mark and the bank code are handed over only for a consorcio's receipt; for a
    // person's movement neither is passed on.
    if (m_movimiento.EsConsorcio()) {
        TDatosReciboConsorcio datos;
        datos.idConsorcio = m_movimiento.idConsorcio;
        datos.depositadoEnBanco = m_movimiento.depositadoEnBanco;
        datos.codTrans = m_movimiento.codTransBanco;
        impresion.SetDatosConsorcio(datos);
    }
    impresion.SetVerDetalle(true);
    impresion.SetDetalle1(m_detalle);
    // impresion is a local object, so it has to be run modally: it is destroyed as soon as this
    // method returns.
    Modal::Ejecutar(impresion);
}
