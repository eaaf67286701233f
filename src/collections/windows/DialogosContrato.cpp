/*
 * Builds four modal dialogs that each work on one rental contract: rescinding it, cancelling it,
 * changing its owner or tenant, and updating its commission. Three of them take the contract
 * through Inicializar, keep the pointer without owning it, and do nothing on accept while it is
 * null. Their accept handler gathers the fields, hands the write to one operation function with
 * the working context, and closes the dialog only if that call does not throw; after an error it
 * stays open with the typed data. The cancellation dialog writes nothing: its caller reads the
 * date and the reason back.
 */
#include "collections/windows/DialogosContrato.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/engine/OperacionesContrato.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Puts a label in column 0 of the row and returns it, so a caller that must hide it later can keep
// the pointer. The parent widget owns it.
QLabel *Titulo(QGridLayout *g, QWidget *padre, int fila, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    g->addWidget(l, fila, 0);
    return l;
}

// "(id) - name" of a person.
QString PersonaConId(int id, const QString &nombre)
{
    // The id is inserted first and the name last, so a "%1" inside a name is not taken for a
    // placeholder. Id 7 and name "Ana" give "(7) - Ana".
    return QStringLiteral("(%1) - %2").arg(id).arg(nombre);
}

// Shown while no new person is chosen. It always travels with id -1, and validation looks at the
// id, not at this text.
const QString kSinElegir = QStringLiteral("....................");
}

// ================================================================== rescission

TFRescisionesABM::TFRescisionesABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FRescisionesABM"));
    setWindowTitle(QStringLiteral("Rescisión"));
    Panel3->setText(QStringLiteral("Rescisión del contrato"));
    auto *g = new QGridLayout(AreaCliente());
    int f = 0;
    // Takes the label member by reference because the member is assigned here, and advances the
    // row counter, so the order of the calls below is the order on screen.
    const auto dato = [&](const QString &titulo, QLabel *&l, const char *nombre) {
        Titulo(g, AreaCliente(), f, titulo);
        l = EtiquetaNegrita(AreaCliente(), QString::fromLatin1(nombre));
        g->addWidget(l, f++, 1, 1, 4);
    };
    dato(QStringLiteral("Inmueble:"), LInmueble, "LInmueble");
    dato(QStringLiteral("Propietario:"), LPropietario, "LPropietario");
    dato(QStringLiteral("Inquilino:"), LInquilino, "LInquilino");
    dato(QStringLiteral("Fecha Inicio Contrato:"), LInicio, "LInicio");
    dato(QStringLiteral("Fecha Fin Contrato:"), LFin, "LFin");
    Titulo(g, AreaCliente(), f, QStringLiteral("Fecha rescisión:"));
    DTPFecha = SelectorFecha(AreaCliente(), QStringLiteral("DTPFecha"));
    g->addWidget(DTPFecha, f, 1);
    LDiferencia = new QLabel(AreaCliente());
    LDiferencia->setObjectName(QStringLiteral("LDiferencia"));
    // Only the last widget of a row increments f; moving the increment earlier would split the
    // date and its difference over two rows.
    g->addWidget(LDiferencia, f++, 2, 1, 3);
    Titulo(g, AreaCliente(), f, QStringLiteral("En el pago nro:"));
    SENroPago = new QSpinBox(AreaCliente());
    SENroPago->setObjectName(QStringLiteral("SENroPago"));
    // The spin box clamps whatever is set later, by a proposal or by a stored row, to 1..100; a 0
    // would show as 1.
    SENroPago->setRange(1, 100);
    g->addWidget(SENroPago, f, 1);
    g->addWidget(new QLabel(QStringLiteral("el sistema efectivizará la rescisión del contrato."), AreaCliente()), f++, 2,
                 1, 3);
    // This title is kept, like LDe further on, because a stored rescission without a month hides
    // the whole "Corresponde a" group.
    LCorresponde = Titulo(g, AreaCliente(), f, QStringLiteral("Corresponde a"));
    CBMes = ComboMeses(AreaCliente(), QStringLiteral("CBMes"));
    g->addWidget(CBMes, f, 1);
    LDe = new QLabel(QStringLiteral("de"), AreaCliente());
    g->addWidget(LDe, f, 2);
    SEAnio = EdicionAnio(AreaCliente(), QStringLiteral("SEAnio"));
    g->addWidget(SEAnio, f++, 3);
    Titulo(g, AreaCliente(), f, QStringLiteral("Motivo:"));
    EMotivo = new QLineEdit(AreaCliente());
    EMotivo->setObjectName(QStringLiteral("EMotivo"));
    EMotivo->setMaxLength(100);
    g->addWidget(EMotivo, f++, 1, 1, 4);
    AVerConceptos = new QAction(QStringLiteral("Ver conceptos programados"), this);
    AVerConceptos->setObjectName(QStringLiteral("AVerConceptos"));
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBConceptos"));
    barra->addAction(AVerConceptos);
    g->addWidget(barra, f++, 0, 1, 5);
    g->setRowStretch(f, 1);
    g->setColumnStretch(4, 1);

    // Each change of date proposes again, which overwrites a payment number, month or year typed
    // by hand before it.
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this] { proponer(); });
    connect(AVerConceptos, &QAction::triggered, this, [this] {
        if (!m_alquiler)
            return;
        // The dialog lives on the stack for the modal run and works on the same connection and
        // contract as this one.
        TFConceptosProgramadosParaInquilino v(this);
        v.SetConexion(m_conexion);
        v.Inicializar(m_alquiler);
        Modal::Ejecutar(v);
    });
}

// Resolves the connection at each use, so SetConexion may be called any time before the first
// query. The pointer is null until then.
Conexion &TFRescisionesABM::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Opens in one of two modes. A contract that already has a rescission shows the stored one with
// its fields disabled; otherwise a first date is set and the payment, month and year are proposed
// from it.
void TFRescisionesABM::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    const TAlquiler &a = *alquiler;
    LInmueble->setText(a.GetDescripcionInmueble());
    LPropietario->setText(a.GetNombrePropietario());
    LInquilino->setText(a.Inquilino.Nombre);
    LInicio->setText(a.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    // A contract without limit has no end date to show, and for the same reason proponer() leaves
    // it alone.
    LFin->setText(a.sinLimite ? QStringLiteral("Sin límite")
                              : a.FechaFinContrato(true).toString(QStringLiteral("dd/MM/yyyy")));
    // Set before any field is filled, because proponer() and AAceptarExecute() both test it to
    // leave a stored rescission untouched.
    m_soloConsulta = a.TieneRescision();
    if (m_soloConsulta) {
        // The stored rescission, read-only.
        QSqlQuery q = conexion().Ejecutar("SELECT R.fecha, R.motivo, R.nroPago, R.mes, R.anio FROM "
                                          "RescisionesAlquilerEnc R INNER JOIN Alquileres A ON (A.idAlquiler = "
                                          "R.idAlquiler) WHERE R.idAlquiler = :a AND A.idEmpresa = :e",
                                          {{"a", a.idAlquiler}, {"e", EmpresaDeTrabajo()}});
        // The join limits the search to contracts of the working company. With no row the fields
        // keep their initial values, but they are still disabled below.
        if (q.next()) {
            // Blocking the signal keeps the stored date from starting a proposal over the stored
            // payment, month and year.
            DTPFecha->blockSignals(true);
            DTPFecha->setDate(LeerFecha(q.value(0)));
            DTPFecha->blockSignals(false);
            EMotivo->setText(LeerTexto(q.value(1)));
            SENroPago->setValue(LeerEntero(q.value(2), 0));
            // A null month means the rescission was stored without a period, so the month and year
            // widgets are hidden rather than shown with the fallback values.
            const bool sinMes = q.value(3).isNull();
            // The month is a zero-based combo index, the same form AAceptarExecute() puts in
            // DatosRescision. The clamp keeps the combo on a real entry: a stored 12 selects index
            // 11.
            CBMes->setCurrentIndex(std::clamp(LeerEntero(q.value(3), 1), 0, 11));
            SEAnio->setValue(LeerEntero(q.value(4), 2000));
            for (QWidget *w : {static_cast<QWidget *>(LCorresponde), static_cast<QWidget *>(CBMes),
                               static_cast<QWidget *>(LDe), static_cast<QWidget *>(SEAnio)})
                w->setVisible(!sinMes);
        }
        for (QWidget *w : {static_cast<QWidget *>(DTPFecha), static_cast<QWidget *>(EMotivo),
                           static_cast<QWidget *>(SENroPago), static_cast<QWidget *>(CBMes),
                           static_cast<QWidget *>(SEAnio)})
            w->setEnabled(false);
        LDiferencia->clear();
        MostrarSoloLectura(true);
        return;
    }
    Panel3->setText(QStringLiteral("Rescisión del contrato"));
    // From the first month not paid on: a payment of several months counts
    // every month it covers.
    m_proximoNroPago = a.ProximoNroPago(false);
    // m_proximoNroPago must already be set here, since changing the date runs proponer(), which
    // uses it.
    DTPFecha->setDate(FechaInicialRescision(a.fecha, m_proximoNroPago, Reloj::Hoy()));
    // Needed although setDate may have triggered it: dateChanged is not emitted when the initial
    // date equals the one the widget already holds, and the fields would then stay without a
    // proposal.
    proponer();
}

// Recomputes the difference in days and the suggested payment, month and year from the chosen
// date. With an unlimited contract there is no end date to measure against, so the user fills
// those fields alone.
void TFRescisionesABM::proponer()
{
    if (!m_alquiler || m_soloConsulta || m_alquiler->sinLimite)
        return;
    const PropuestaRescision p =
        ProponerRescision(m_alquiler->fecha, m_alquiler->FechaFinContrato(true), DTPFecha->date(), m_proximoNroPago);
    LDiferencia->setText(QStringLiteral("%1 días de diferencia.").arg(p.diasDeDiferencia));
    SENroPago->setValue(p.nroPago);
    // The proposal's month is used directly as combo index, so it must be zero-based.
    CBMes->setCurrentIndex(p.mes);
    SEAnio->setValue(p.anio);
}

// Order matters: read the fields, validate them, ask for confirmation, then write. Nothing is
// stored before the user answers yes, and in read-only mode the method returns without closing the
// dialog.
void TFRescisionesABM::AAceptarExecute()
{
    if (!m_alquiler || m_soloConsulta)
        return;
    DatosRescision d;
    d.fecha = DTPFecha->date();
    d.motivo = EMotivo->text().trimmed();
    d.nroPago = SENroPago->value();
    d.mes = CBMes->currentIndex();
    d.anio = SEAnio->value();
    int proximo = 1;
    try {
        // Asked again instead of reusing the number kept at opening, so the validation runs
        // against what the contract answers now. If the question fails, nothing has been written
        // yet.
        proximo = m_alquiler->ProximoNroPago(false);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    // MostrarValidacion returns true when there were reasons to show, which ends the attempt and
    // leaves the dialog open for correction.
    if (MostrarValidacion(MotivosParaNoRescindir(m_alquiler->fecha, m_alquiler->duracionContrato, proximo, d)))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea RESCINDIR el contrato de Alquiler seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    try {
        ProgramarRescision(conexion(), ContextoDeTrabajo::Actual(), m_alquiler->idAlquiler, d);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    accept();
}

// ================================================================== cancel

TFCancelarContrato::TFCancelarContrato(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FCancelarContrato"));
    setWindowTitle(QStringLiteral("Cancelar Contrato"));
    Panel3->setText(QStringLiteral("Cancelar Contrato ( Finalización anticipada del contrato )"));
    auto *g = new QGridLayout(AreaCliente());
    Titulo(g, AreaCliente(), 0, QStringLiteral("Fecha:"));
    // The object name follows the accessor DTPFecha(), not the member EFecha; a lookup by object
    // name has to use it. The same holds for MMotivo below.
    EFecha = SelectorFecha(AreaCliente(), QStringLiteral("DTPFecha"));
    EFecha->setDate(Reloj::Hoy());
    g->addWidget(EFecha, 0, 1);
    Titulo(g, AreaCliente(), 1, QStringLiteral("Motivo:"));
    EMotivo = new QPlainTextEdit(AreaCliente());
    EMotivo->setObjectName(QStringLiteral("MMotivo"));
    g->addWidget(EMotivo, 2, 0, 1, 3);
    g->setColumnStretch(2, 1);
    resize(460, 260);
}

void TFCancelarContrato::SetTitulo(const QString &texto)
{
    Panel3->setText(texto);
}

QDate TFCancelarContrato::DTPFecha() const
{
    return EFecha->date();
}

// Line breaks inside the reason are kept; only the ends are trimmed. The result can be empty, as
// accepting does not demand a reason.
QString TFCancelarContrato::MMotivo() const
{
    return EMotivo->toPlainText().trimmed();
}

// Only asks for confirmation. Any answer other than yes keeps the dialog open with its date and
// reason.
void TFCancelarContrato::AAceptarExecute()
{
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea CANCELAR el contrato ?")) == ServicioMensajes::Si)
        accept();
}

// ================================================================== persons

TFCambiarPersonasContrato::TFCambiarPersonasContrato(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FCambiarPersonasContrato"));
    setWindowTitle(QStringLiteral("Cambiar personas"));
    Panel3->setText(QStringLiteral("Cambiar personas del alquiler"));
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *g = new QGridLayout;
    const auto dato = [&](int f, const QString &titulo, QLabel *&l, const char *nombre) {
        Titulo(g, AreaCliente(), f, titulo);
        l = EtiquetaNegrita(AreaCliente(), QString::fromLatin1(nombre));
        g->addWidget(l, f, 1);
    };
    dato(0, QStringLiteral("Inmueble:"), LInmueble, "LInmueble");
    dato(1, QStringLiteral("Propietario actual:"), LPropietarioActual, "LPropietarioActual");
    dato(2, QStringLiteral("Inquilino actual:"), LInquilinoActual, "LInquilinoActual");
    g->setColumnStretch(1, 1);
    raiz->addLayout(g);
    // Builds one group per person and derives the object names from id: "Propietario" gives
    // CBPropietario, ABuscarPropietario, TBBuscarPropietario and LNuevoPropietario. The checkbox's
    // object name is therefore shorter than its member's name.
    const auto grupo = [&](const QString &titulo, const QString &casilla, const QString &buscar, QCheckBox *&cb,
                           QAction *&accion, QLabel *&nombre, const char *id) {
        auto *box = new QGroupBox(titulo, AreaCliente());
        auto *l = new QGridLayout(box);
        cb = new QCheckBox(casilla, box);
        cb->setObjectName(QStringLiteral("CB") + QString::fromLatin1(id));
        l->addWidget(cb, 0, 0);
        accion = new QAction(buscar, this);
        accion->setObjectName(QStringLiteral("ABuscar") + QString::fromLatin1(id));
        // Has to match the unticked box by hand, because toggled fires only on a change and not
        // for the initial state.
        accion->setEnabled(false);
        auto *barra = CrearBarraBotones(box, QStringLiteral("TBBuscar") + QString::fromLatin1(id));
        barra->addAction(accion);
        l->addWidget(barra, 0, 1);
        nombre = EtiquetaNegrita(box, QStringLiteral("LNuevo") + QString::fromLatin1(id));
        nombre->setText(kSinElegir);
        l->addWidget(nombre, 1, 0, 1, 2);
        raiz->addWidget(box);
    };
    grupo(QStringLiteral("Nuevo Propietario:"), QStringLiteral("Cambiar Propietario"), QStringLiteral("Buscar"),
          CBCambiarPropietario, ABuscarPropietario, LNuevoPropietario, "Propietario");
    grupo(QStringLiteral("Nuevo Inquilino:"), QStringLiteral("Cambiar Inquilino"), QStringLiteral("Buscar"),
          CBCambiarInquilino, ABuscarInquilino, LNuevoInquilino, "Inquilino");
    raiz->addStretch(1);

    // Unticking drops the chosen person, so ticking again requires a new search instead of
    // silently reviving the earlier choice.
    connect(CBCambiarPropietario, &QCheckBox::toggled, this, [this](bool si) {
        ABuscarPropietario->setEnabled(si);
        if (!si)
            ElegirPropietario(-1, kSinElegir);
    });
    connect(CBCambiarInquilino, &QCheckBox::toggled, this, [this](bool si) {
        ABuscarInquilino->setEnabled(si);
        if (!si)
            ElegirInquilino(-1, kSinElegir);
    });
    // Any person of the agency: the new owner may own nothing yet.
    const auto buscar = [this](const QString &titulo, bool propietario) {
        // An empty result means nobody was picked; the previous choice then stays as it was.
        const std::optional<TPersona> p = ElegirPersona(this, titulo);
        if (!p)
            return;
        if (propietario)
            ElegirPropietario(p->idPersona, p->Nombre);
        else
            ElegirInquilino(p->idPersona, p->Nombre);
    };
    // The lambda is copied into each connection because it is a local of the constructor; captured
    // by reference it would dangle by the time the action is triggered.
    connect(ABuscarPropietario, &QAction::triggered, this,
            [buscar] { buscar(QStringLiteral("Buscar Propietario"), true); });
    connect(ABuscarInquilino, &QAction::triggered, this,
            [buscar] { buscar(QStringLiteral("Buscar Inquilino"), false); });
    resize(520, 380);
}

Conexion &TFCambiarPersonasContrato::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Shows the current persons and resets both choices to -1, so a dialog initialised again does not
// carry over persons picked for another contract. The checkboxes keep their state.
void TFCambiarPersonasContrato::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    LInmueble->setText(alquiler->GetDescripcionInmueble());
    LPropietarioActual->setText(
        PersonaConId(alquiler->Inmueble.GetPropietario().idPersona, alquiler->GetNombrePropietario()));
    LInquilinoActual->setText(PersonaConId(alquiler->Inquilino.idPersona, alquiler->Inquilino.Nombre));
    ElegirPropietario(-1, kSinElegir);
    ElegirInquilino(-1, kSinElegir);
}

// Changes the id and its visible name together, so that the label tells what will be saved. It
// does not tick the checkbox, and without the tick the id is not used.
void TFCambiarPersonasContrato::ElegirPropietario(int idPersona, const QString &nombre)
{
    m_idPropietario = idPersona;
    LNuevoPropietario->setText(nombre);
}

void TFCambiarPersonasContrato::ElegirInquilino(int idPersona, const QString &nombre)
{
    m_idInquilino = idPersona;
    LNuevoInquilino->setText(nombre);
}

// Collects all the reasons before showing them, so the user sees every problem in one message.
// Only after that does it look up the pending rents, confirm and write.
void TFCambiarPersonasContrato::AAceptarExecute()
{
    if (!m_alquiler)
        return;
    const bool propietario = CBCambiarPropietario->isChecked();
    const bool inquilino = CBCambiarInquilino->isChecked();
    QStringList motivos;
    if (!propietario && !inquilino)
        motivos << QStringLiteral("- Por favor indique que quiere modificar.");
    if (propietario && m_idPropietario <= 0)
        motivos << QStringLiteral("- Por favor indique el nuevo propietario.");
    if (inquilino && m_idInquilino <= 0)
        motivos << QStringLiteral("- Por favor indique el nuevo inquilino.");
    // The test for a positive id avoids comparing "none chosen", already reported above. If the
    // current owner is 7 and 7 is picked, this is the only reason given for the owner.
    if (propietario && m_idPropietario > 0 && m_idPropietario == m_alquiler->Inmueble.GetPropietario().idPersona)
        motivos << QStringLiteral("- El nuevo propietario es el propietario actual.");
    if (inquilino && m_idInquilino > 0 && m_idInquilino == m_alquiler->Inquilino.idPersona)
        motivos << QStringLiteral("- El nuevo inquilino es el inquilino actual.");
    if (MostrarValidacion(motivos))
        return;
    QString pregunta = QStringLiteral("¿ Confirma realizar los cambios indicados ?");
    if (propietario) {
        // The rents collected and not handed over yet go to the new owner's
        // settlements: the user sees them before confirming.
        QStringList rentas;
        // If the rents cannot be read the change is abandoned, because the user would otherwise
        // confirm without the warning.
        try {
            rentas =
                RentasSinEntregarDelInmueble(conexion(), ContextoDeTrabajo::Actual(), m_alquiler->Inmueble.idInmueble);
        } catch (const std::exception &e) {
            AvisarOperacionFallida(*this, e);
            return;
        }
        if (!rentas.isEmpty()) {
            // Limits the height of the message. With 15 rents it lists 12 and adds "- y 3 más.";
            // with exactly 12 it lists them all and adds nothing.
            constexpr int kMaximo = 12;
            QStringList lineas = rentas.mid(0, kMaximo);
            if (rentas.size() > kMaximo)
                lineas << QStringLiteral("- y %1 más.").arg(rentas.size() - kMaximo);
            // The warning is put before the question already in pregunta, so the message still
            // ends with what the user has to answer.
            pregunta = QStringLiteral("¡ATENCIÓN! Estos alquileres cobrados todavía no se pagaron al propietario "
                                      "actual y pasarán a liquidarse al nuevo propietario:\n") +
                       lineas.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + pregunta;
        }
    }
    if (MensajeConfirmacion(pregunta) != ServicioMensajes::Si)
        return;
    try {
        // Both changes go in one call, with 0 for the person whose box is not ticked. The tick
        // decides, so an id set directly through ElegirPropietario or ElegirInquilino is not sent
        // without it.
        CambiarPersonasContrato(conexion(), ContextoDeTrabajo::Actual(), m_alquiler->idAlquiler,
                                propietario ? m_idPropietario : 0, inquilino ? m_idInquilino : 0);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    accept();
}

// ================================================================== commission

TFActualizarComision::TFActualizarComision(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FActualizarComision"));
    setWindowTitle(QStringLiteral("Actualizar comisión"));
    Panel3->setText(QStringLiteral("Actualizar comisión inmobiliaria"));
    auto *g = new QGridLayout(AreaCliente());
    // Every editable amount made here refuses negatives and nulls, so the calculations can read it
    // without checking for an absent value.
    const auto campo = [&](int f, const QString &titulo, const char *nombre) {
        Titulo(g, AreaCliente(), f, titulo);
        TTarvoFloatEdit *e = EdicionMonto(AreaCliente(), QString::fromLatin1(nombre));
        e->SetMin(0);
        e->SetPermiteNulo(false);
        g->addWidget(e, f, 1);
        return e;
    };
    EMontoAlquiler = campo(0, QStringLiteral("Monto próximo pago Alquiler:"), "EMontoAlquiler");
    // The rent is only the base of the calculations, so it can neither be edited nor reached with
    // the keyboard.
    EMontoAlquiler->setReadOnly(true);
    EMontoAlquiler->setFocusPolicy(Qt::NoFocus);
    EPorcComision = campo(1, QStringLiteral("% Comisión:"), "EPorcComision");
    EPorcComision->SetErrorMessage(QStringLiteral("Por favor indique un porcentaje de comisión"));
    EMontoComision = campo(2, QStringLiteral("Monto Comisión:"), "EMontoComision");
    EMontoComision->SetErrorMessage(QStringLiteral("Por favor indique un monto de comisión"));
    Titulo(g, AreaCliente(), 3, QStringLiteral("Total Comisión:"));
    LTotalComision = EtiquetaNegrita(AreaCliente(), QStringLiteral("LTotalComision"));
    g->addWidget(LTotalComision, 3, 1);
    LTituloFacturable = Titulo(g, AreaCliente(), 4, QStringLiteral("% A facturar:"));
    EPorcFacturable = EdicionMonto(AreaCliente(), QStringLiteral("EPorcFacturable"));
    EPorcFacturable->SetMin(0);
    EPorcFacturable->SetPermiteNulo(false);
    g->addWidget(EPorcFacturable, 4, 1);
    LTituloMontoFacturar = Titulo(g, AreaCliente(), 5, QStringLiteral("Monto a Facturar:"));
    LMontoFacturar = EtiquetaNegrita(AreaCliente(), QStringLiteral("LMontoFacturar"));
    g->addWidget(LMontoFacturar, 5, 1);
    g->setRowStretch(6, 1);
    g->setColumnStretch(2, 1);

    connect(EPorcComision, &TEdicionNumerica::Salida, this, &TFActualizarComision::RecalcularMontos);
    connect(EPorcFacturable, &TEdicionNumerica::Salida, this, &TFActualizarComision::RecalcularMontos);
    // A typed amount first becomes a percentage and is then rewritten from it, so it may shift.
    // With a rent of 1000.00 and two decimals, 33.33 is 3.333 %, held as 3.33, and comes back as
    // 33.30. With no percentage obtainable the typed amount stays.
    connect(EMontoComision, &TEdicionNumerica::Salida, this, [this] {
        if (RecalcularPorcentaje())
            RecalcularMontos();
    });
    resize(420, 300);
}

Conexion &TFActualizarComision::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFActualizarComision::Inicializar(TAlquiler *alquiler)
{
    m_alquiler = alquiler;
    // Holds the company's setting within what the fields use: 6 becomes 4 and -1 becomes 0. The
    // decimals go in before the values, and RecalcularPorcentaje() later reads them back from the
    // field.
    const int decimales = std::clamp(ParametrosEmpresa.decimalesComision, 0, 4);
    EPorcComision->SetDigits(decimales);
    EPorcFacturable->SetDigits(decimales);
    EMontoAlquiler->SetImporte(alquiler->MontoAlquilerActual());
    EPorcComision->SetImporte(alquiler->GetPorcComisionInmo());
    EPorcFacturable->SetImporte(alquiler->GetPorcComisionFacturable());
    // Without billable commission these widgets are only hidden. EPorcFacturable still holds the
    // contract's value, but accepting does not use it.
    const bool facturable = ParametrosEmpresa.comisionFacturable;
    for (QWidget *w : {static_cast<QWidget *>(LTituloFacturable), static_cast<QWidget *>(EPorcFacturable),
                       static_cast<QWidget *>(LTituloMontoFacturar), static_cast<QWidget *>(LMontoFacturar)})
        w->setVisible(facturable);
    // Must come last: it works from the rent and percentage fields filled above, not from the
    // contract.
    RecalcularMontos();
}

// Both percentages apply to the rent, and the billable one is not a share of the commission: a
// rent of 1000 with 5 % commission and 4 % billable gives 50.00 and 40.00.
void TFActualizarComision::RecalcularMontos()
{
    const Importe alquiler = EMontoAlquiler->GetImporte();
    const Importe comision = MontoComision(alquiler, EPorcComision->GetImporte());
    EMontoComision->SetImporte(comision);
    LTotalComision->setText(FormatearImporte(comision, 2));
    LMontoFacturar->setText(FormatearImporte(MontoComision(alquiler, EPorcFacturable->GetImporte()), 2));
}

// On failure it leaves the percentage untouched and returns false, so the caller can skip the
// recalculation that would overwrite the typed amount.
bool TFActualizarComision::RecalcularPorcentaje()
{
    Importe porcentaje;
    if (!PorcentajeComision(EMontoComision->GetImporte(), EMontoAlquiler->GetImporte(), EPorcComision->Digits(),
                            porcentaje)) {
        MensajeInformacion(QStringLiteral("Por favor indique un precio"));
        return false;
    }
    EPorcComision->SetImporte(porcentaje);
    return true;
}

// Saves without asking for confirmation. It first reconciles amount and percentage, since
// accepting may come before the edited amount has been processed; with a rent of 0 that step is
// skipped and the percentage stands as typed.
void TFActualizarComision::AAceptarExecute()
{
    if (!m_alquiler)
        return;
    // The amount typed last wins, as when leaving its field.
    if (!EMontoAlquiler->GetImporte().EsCero() &&
        MontoComision(EMontoAlquiler->GetImporte(), EPorcComision->GetImporte()) != EMontoComision->GetImporte())
        RecalcularPorcentaje();
    // Read only after the possible recalculation above. The percentages are what gets saved; the
    // amount counts only through them.
    const Importe porcentaje = EPorcComision->GetImporte();
    // Where the company does not use a separate billable percentage, the commission's own is
    // stored for both: 5 % is saved as 5 and 5.
    const Importe facturable = ParametrosEmpresa.comisionFacturable ? EPorcFacturable->GetImporte() : porcentaje;
    try {
        ActualizarComisionContrato(conexion(), ContextoDeTrabajo::Actual(), m_alquiler->idAlquiler, porcentaje,
                                   facturable);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    accept();
}
