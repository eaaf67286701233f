/*
 * Shows the terms in force of one contract and the history of its renegotiations, and lets the
 * user add or delete one. Inicializar loads the contract, fills the labels, opens the history and
 * sets the actions by contract state and rights. A new negotiation is saved from inside its dialog
 * through a callback to grabarNegociacion, and after any attempt the terms and the history are
 * read again. m_grabacion carries the state of a save across retries in the same dialog, and
 * m_cambios records that something was, or may have been, stored.
 */
#include "rentals/windows/HistorialRenegociaciones.h"

#include "collections/rules/ReglasDeCobro.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/RenegociacionABM.h"
#include "rentals/engine/Renegociaciones.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the window with the query closed. The connection, the contract and the rights come with
// SetConexion and Inicializar.
TFHistorialRenegociaciones::TFHistorialRenegociaciones(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FHistorialRenegociaciones"));
    setWindowTitle(QStringLiteral("Historial de Renegociaciones económicas"));
    Panel3->setText(QStringLiteral("Historial de Renegociaciones económicas"));
    resize(900, 560);

    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *partes = new QGridLayout;
    // Takes the member pointer by reference, so each call creates the label and stores it in its
    // field.
    auto dato = [&](int fila, const QString &titulo, QLabel *&destino, const char *nombre) {
        partes->addWidget(new QLabel(titulo, AreaCliente()), fila, 0);
        destino = new QLabel(AreaCliente());
        destino->setObjectName(QLatin1String(nombre));
        partes->addWidget(destino, fila, 1);
    };
    dato(0, QStringLiteral("Inmueble:"), LInmueble, "LInmueble");
    dato(1, QStringLiteral("Propietario:"), LPropietario, "LPropietario");
    dato(2, QStringLiteral("Inquilino:"), LInquilino, "LInquilino");
    partes->setColumnStretch(1, 1);
    raiz->addLayout(partes);

    GBActual = new QGroupBox(QStringLiteral("Negociación Actual"), AreaCliente());
    GBActual->setObjectName(QStringLiteral("GBActual"));
    auto *actual = new QGridLayout(GBActual);
    // Like dato, but returns the title label, so a row can be hidden whole. Only the invoicing cap
    // needs that.
    auto valor = [&](int fila, const QString &titulo, QLabel *&destino, const char *nombre) {
        auto *t = new QLabel(titulo, GBActual);
        actual->addWidget(t, fila, 0);
        destino = new QLabel(GBActual);
        destino->setObjectName(QLatin1String(nombre));
        actual->addWidget(destino, fila, 1);
        return t;
    };
    valor(0, QStringLiteral("Monto Alquiler:"), LMontoAlquiler, "LMontoAlquiler");
    valor(1, QStringLiteral("% Comisión:"), LComision, "LComision");
    valor(2, QStringLiteral("Monto Comisión:"), LMontoComision, "LMontoComision");
    LTituloTope = valor(3, QStringLiteral("Tope Facturación:"), LTope, "LTope");
    actual->setColumnStretch(1, 1);
    raiz->addWidget(GBActual);

    const MarcoGrilla marco = CrearMarcoGrilla(AreaCliente(), &qRenegociaciones, QStringLiteral("DBGRenegociaciones"),
                                               QString(), false);
    DBGRenegociaciones = marco.grilla;
    // Most keys are columns of the history query; MontoComision and MontoAFacturar are the
    // calculated fields registered further down and must keep those names.
    DBGRenegociaciones->Modelo()->DefinirColumnas({
        {"fecha", "Fecha Fin", true, 90, FormatoColumna::Fecha},
        {"precio", "Monto Alquiler", true, 110, FormatoColumna::Importe},
        {"Moneda", "Moneda", true, 80, FormatoColumna::Texto},
        {"porcComisionInmo", "%  Comisión", true, 80, FormatoColumna::Importe},
        {"porcComisionFacturable", "% a Facturar", true, 80, FormatoColumna::Importe},
        {"ajuste", "Ajuste", true, 80, FormatoColumna::Importe},
        {"MontoComision", "Total Comision", true, 100, FormatoColumna::Importe},
        {"MontoAFacturar", "Total a Facturar", true, 100, FormatoColumna::Importe},
        {"obs", "Observaciones", true, 220, FormatoColumna::Texto},
    });
    raiz->addWidget(marco.panel, 1);
    // Keeps the grid and the delete action in step with the data each time the history is
    // reopened. It uses AEliminarNegociacion, created later in this constructor, so the query must
    // not be opened before that.
    connect(&qRenegociaciones, &Dataset::DatosCambiados, this, [this] {
        DBGRenegociaciones->setVisible(qRenegociaciones.Abierto() && !qRenegociaciones.Vacio());
        AEliminarNegociacion->setEnabled(qRenegociaciones.Abierto() && !qRenegociaciones.Vacio() &&
                                         Derechos::PuedeModificar(ModulosSistema.Alquileres));
    });

    // Worked out for each row from its own price, percentage and adjustment, so an old negotiation
    // shows the commission of its own terms and not today's.
    qRenegociaciones.AgregarCampoCalculado(QStringLiteral("MontoComision"), [](const Dataset &q) {
        return QVariant::fromValue(MontoComisionRenegociacion(LeerImporte(q, QStringLiteral("precio")),
                                                              LeerImporte(q, QStringLiteral("porcComisionInmo")),
                                                              LeerImporte(q, QStringLiteral("ajuste"))));
    });
    qRenegociaciones.AgregarCampoCalculado(QStringLiteral("MontoAFacturar"), [](const Dataset &q) {
        const auto monto = MontoAFacturarRenegociacion(
            LeerImporte(q, QStringLiteral("precio")), LeerImporte(q, QStringLiteral("topeFacturable")),
            LeerImporte(q, QStringLiteral("porcComisionFacturable")), LeerImporte(q, QStringLiteral("ajuste")));
        // When the rule gives no amount to invoice the field is null, which keeps it apart from an
        // amount of zero.
        return monto ? QVariant::fromValue(*monto) : QVariant();
    });

    ANuevaNegociacion = new QAction(QStringLiteral("Nueva negociación"), this);
    ANuevaNegociacion->setObjectName(QStringLiteral("ANuevaNegociacion"));
    AEliminarNegociacion = new QAction(QStringLiteral("Eliminar Negociación"), this);
    AEliminarNegociacion->setObjectName(QStringLiteral("AEliminarNegociacion"));
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBNegociaciones"));
    barra->addAction(ANuevaNegociacion);
    barra->addAction(AEliminarNegociacion);
    raiz->addWidget(barra);
    connect(ANuevaNegociacion, &QAction::triggered, this, &TFHistorialRenegociaciones::ANuevaNegociacionExecute);
    connect(AEliminarNegociacion, &QAction::triggered, this,
            &TFHistorialRenegociaciones::AEliminarNegociacionExecute);

    // The window only closes: each negotiation is stored when it is made.
    MostrarSoloLectura(true);
}

// The contract object runs its own queries, so it needs the connection as well.
void TFHistorialRenegociaciones::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_alquiler.SetConexion(conexion);
}

// The order matters: the contract is loaded first because the cap rule needs its property type,
// and m_aplicaTope must be set before the current terms are shown. Read errors are not caught here
// and reach the caller.
void TFHistorialRenegociaciones::Inicializar(int idAlquiler)
{
    m_alquiler.SetConexion(m_conexion);
    m_alquiler.Cargar(idAlquiler);
    m_aplicaTope = AplicaTopeFacturable(m_alquiler.Inmueble.idTipoInmueble, m_conexion);
    MostrarNegociacionActual();
    MostrarPartes();
    abrirHistorial();
    // A contract no longer active keeps its history readable, but both actions are hidden and the
    // group is titled as the last negotiation.
    const bool vigente = AlquilerActivo(idAlquiler, m_conexion);
    const bool puede = vigente && Derechos::PuedeModificar(ModulosSistema.Alquileres);
    MostrarAccion(ANuevaNegociacion, vigente);
    MostrarAccion(AEliminarNegociacion, vigente);
    // Only the new action is enabled here; the delete action also depends on there being rows, so
    // the DatosCambiados handler sets it.
    ANuevaNegociacion->setEnabled(puede);
    GBActual->setTitle(vigente ? QStringLiteral("Negociación Actual") : QStringLiteral("Última negociación"));
}

void TFHistorialRenegociaciones::MostrarNegociacionActual()
{
    // Reloaded each time because a renegotiation changes the terms of the contract, and the copy
    // in memory would still show the old ones.
    m_alquiler.Recargar();
    // The cap is asked for by payment number, so the one shown belongs to the next payment.
    const int proximo = m_alquiler.ProximoNroPago(false);
    const Importe monto = m_alquiler.MontoAlquilerActual();
    LMontoAlquiler->setText(FormatearImporte(monto, 2) + QLatin1Char(' ') + m_alquiler.GetMoneda());
    LComision->setText(FormatearImporte(m_alquiler.GetPorcComisionInmo(), 2));
    // Calculated from the rent just read, so the commission and the rent on screen belong to the
    // same terms.
    LMontoComision->setText(
        FormatearImporte(CalcularComision(1, monto, m_alquiler.GetPorcComisionInmo(), Importe()), 2));
    const Importe tope = m_alquiler.TopeFacturableDelMes(proximo);
    // The cap appears only if the property type applies it and the rent is above it. With a cap of
    // 80000, a rent of 100000 shows it and a rent of 80000 does not.
    const bool conTope = m_aplicaTope && monto > tope;
    LTituloTope->setVisible(conTope);
    LTope->setVisible(conTope);
    LTope->setText(FormatearImporte(tope, 2));
}

void TFHistorialRenegociaciones::MostrarPartes()
{
    LInmueble->setText(m_alquiler.Inmueble.GetDireccionCompleta());
    LPropietario->setText(m_alquiler.Inmueble.Propietario.Nombre);
    LInquilino->setText(m_alquiler.Inquilino.Nombre);
}

void TFHistorialRenegociaciones::abrirHistorial()
{
    // The newest negotiation comes first, and idRenegociacion settles the order of those with the
    // same date. The left join keeps rows whose currency is not found, with an empty name. The
    // join with Alquileres limits the history to the user's company.
    AbrirConsulta(qRenegociaciones, ConexionDeTrabajo(m_conexion),
                  QStringLiteral("Select H.*, M.Nombre as Moneda From HistorialRenegociaciones H"
                                 " inner join Alquileres A on (A.idAlquiler = H.idAlquiler)"
                                 " left join Monedas M on (M.idMoneda = H.idMoneda)"
                                 " where H.idAlquiler = :idAlquiler and A.idEmpresa = :idEmpresa"
                                 " order by H.fecha desc, H.idRenegociacion desc"),
                  {{QStringLiteral("idAlquiler"), m_alquiler.idAlquiler},
                   {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
}

void TFHistorialRenegociaciones::ANuevaNegociacionExecute()
{
    // The slot can be called without the action, so it repeats the action's own conditions: an
    // active contract and the right to modify.
    if (!ANuevaNegociacion->isVisible() || !ANuevaNegociacion->isEnabled())
        return;
    TFRenegociacionABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    // The dialog receives the contract's currency and whether the cap applies, which decides what
    // it asks for.
    dialogo.Inicializar(QStringLiteral("A"), m_alquiler.GetIdMoneda(), m_aplicaTope);
    // Saved from the dialog's "Aceptar": one that failed keeps what was typed.
    bool intentada = false;
    // The callback holds references to dialogo and intentada. Both live until this method ends,
    // and the dialog runs modally inside it. intentada tells a dialog cancelled untouched from one
    // cancelled after a failed save, as both end without Accepted.
    dialogo.SetGrabar([&] {
        intentada = true;
        return grabarNegociacion(dialogo);
    });
    if (Modal::Ejecutar(dialogo) == QDialog::Accepted)
        m_cambios = true;
    if (!intentada)
        return;
    // Read again after any attempt, however the dialog closed: one whose
    // answer was lost may have been stored, and the contract's terms with it.
    // The dialog closed without a save known done abandons that attempt: the
    // next negotiation is another one, never a change of what it may have
    // stored (the history now shows it as the terms in force).
    if (m_grabacion.Incierta())
        m_cambios = true;
    // Must come after the Incierta test above, which needs the state of the attempt that is
    // dropped here.
    m_grabacion.Olvidar();
    leerDeNuevo();
}

// Runs on each OK of the dialog, so it may be called several times with the same m_grabacion until
// one save succeeds. A false result means the save is not known to be done.
bool TFHistorialRenegociaciones::grabarNegociacion(const TFRenegociacionABM &dialogo)
{
    // The invoiced share is not shown, and the cap only when the property
    // type applies it: what is not shown stays as the contract has it.
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = m_alquiler.idAlquiler;
    const QDate fecha = dialogo.Fecha();
    // Declared outside the try because the new terms below take values from it.
    TerminosAlquiler vigentes;
    try {
        vigentes = TerminosVigentes(ConexionDeTrabajo(m_conexion), ctx, idAlquiler);
    } catch (const std::exception &e) {
        // Without the current terms, the values not on screen could not be carried over, so the
        // attempt ends here before anything is written.
        AvisarFallo(e, QStringLiteral("la renegociación no se registró"));
        return false;
    }
    TerminosAlquiler nuevos;
    nuevos.precio = dialogo.MFEPrecio->GetImporte();
    nuevos.idMoneda = dialogo.IdMoneda();
    nuevos.porcComisionInmo = dialogo.FEComision->GetImporte();
    // The new terms start without an adjustment; the one in force is not carried over.
    nuevos.ajuste = Importe();
    nuevos.obs = dialogo.Observaciones();
    nuevos.porcComisionFacturable = vigentes.porcComisionFacturable;
    // With a stored cap of 80000 and a property type that does not apply it, 80000 is saved again,
    // whatever the hidden edit holds.
    nuevos.topeFacturable = m_aplicaTope ? dialogo.MFETopeActual->GetImporte() : vigentes.topeFacturable;
    // The contract, date and terms are passed as arguments, and the lambda writes the ones it is
    // handed, together with the key object g. The three texts cover a save that failed, one found
    // already registered and one that succeeded.
    return GrabarConClave(m_grabacion,
                          {.queNoSeHizo = QStringLiteral("la renegociación no se registró"),
                           .yaRegistrado = QStringLiteral("La renegociación ya había quedado registrada"),
                           .hecho = QStringLiteral("¡Se realizó la renegociación con éxito!")},
                          [&](int id, const QDate &desde, const TerminosAlquiler &terminos, GrabacionUnica &g) {
                              RegistrarRenegociacion(ConexionDeTrabajo(m_conexion), ctx, id, desde, terminos, g);
                          },
                          idAlquiler, fecha, nuevos);
}

// Errors are caught here so that a failed read after a save is reported as a reading problem and
// is not mistaken for a failed renegotiation.
void TFHistorialRenegociaciones::leerDeNuevo()
{
    try {
        MostrarNegociacionActual();
        abrirHistorial();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer las renegociaciones del contrato"), e);
    }
}

void TFHistorialRenegociaciones::AEliminarNegociacionExecute()
{
    // Besides the action's state it asks for a row, since the deletion takes its key from the
    // current one.
    if (!AEliminarNegociacion->isVisible() || !AEliminarNegociacion->isEnabled() || qRenegociaciones.Vacio())
        return;
    if (!Preguntar(QStringLiteral("¿Realmente desea ELIMINAR la negociación del historial?")))
        return;
    try {
        // The contract goes along with the key of the row, so the deletion receives both. A null
        // key becomes 0.
        EliminarRenegociacion(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_alquiler.idAlquiler,
                              LeerEntero(qRenegociaciones.Valor(QStringLiteral("idRenegociacion")), 0));
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
    }
    // Outside the try, so the list is read again after a failure too and shows what is really
    // stored, for example if the row had already been deleted elsewhere.
    abrirHistorial();
}
