/*
 * Adds the per-property operations to the popup menu of the property list and carries them out.
 * The constructor ties each action to a method through one wrapper that reports errors, and
 * Actualizar enables the actions by state and rights whenever the menu opens. The methods work on
 * the list's current row: they check that the operation applies, ask or open a window, change the
 * data through AccionesInmuebles or an editor, and then refresh the list before telling the
 * result. Sales, archiving and the like share cambiarEstado. The PDF and the classifieds work on
 * many properties and do not need a current row.
 */
#include "properties/windows/AccionesListaInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/prints/ImpresionesInmuebles.h"
#include "properties/windows/InmueblesABM.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "properties/windows/ReIngresoInmueble.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <memory>

// ------------------------------------------------------------- the popup

TAccionesListaInmuebles::TAccionesListaInmuebles(TFInmueblesABM *lista) : QObject(lista), m_lista(lista)
{
    // The one place where a method is tied to its action. The list owns the action, while the
    // connection ends with this object, so the handler cannot run once it is gone.
    auto accion = [this](const QString &texto, const char *nombre, void (TAccionesListaInmuebles::*metodo)()) {
        auto *a = new QAction(texto, m_lista);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, [this, metodo] {
            try {
                (this->*metodo)();
            } catch (const std::exception &e) {
                // Qt does not support exceptions leaving a slot, so whatever the methods do not
                // handle themselves is caught and shown here.
                MostrarErrorInesperado(QStringLiteral("completar la operación"), e);
            }
        });
        return a;
    };
    AVerSeguimientos = accion(QStringLiteral("Ver seguimientos ( reparaciones, inventarios, reclamos, etc. )"),
                              "AVerSeguimientos", &TAccionesListaInmuebles::AVerSeguimientosExecute);
    AAlquilar = accion(QStringLiteral("Alquilar inmueble ( genera contrato de alquiler )"), "AAlquilar",
                       &TAccionesListaInmuebles::AAlquilarExecute);
    AIrAlContrato =
        accion(QStringLiteral("Ir al contrato vigente"), "AIrAlContrato", &TAccionesListaInmuebles::AIrAlContratoExecute);
    AReservar = accion(QStringLiteral("Reservar inmueble para alquiler"), "AReservar",
                       &TAccionesListaInmuebles::AReservarExecute);
    AMarcarComoVendido = accion(QStringLiteral("Marcar como vendido"), "AMarcarComoVendido",
                                &TAccionesListaInmuebles::AMarcarComoVendidoExecute);
    AMarcarAlquiladoSinContrato =
        accion(QStringLiteral("Marcar como alquilado sin contrato "), "AMarcarComoAlquiladoSinContrato",
               &TAccionesListaInmuebles::AMarcarAlquiladoSinContratoExecute);
    AArchivar = accion(QStringLiteral("Archivar inmueble ( retirar de la cartera )"), "AArchivarInmueble",
                       &TAccionesListaInmuebles::AArchivarExecute);
    AIndicarReingreso = accion(QStringLiteral("Indicar re-ingreso"), "AIndicarReingreso",
                               &TAccionesListaInmuebles::AIndicarReingresoExecute);
    AFiltrarInmuebles = new QAction(QStringLiteral("Filtrar Inmuebles"), m_lista);
    AFiltrarInmuebles->setObjectName(QStringLiteral("AFiltrarInmuebles"));
    // Passed straight on to the list's own filter action, so there is no method for it here.
    connect(AFiltrarInmuebles, &QAction::triggered, m_lista->AFiltrar, &QAction::trigger);
    ADescargarPDF = accion(QStringLiteral("Descargar como PDF"), "ADescargarPDF",
                           &TAccionesListaInmuebles::ADescargarPDFExecute);
    ARedVardelia = accion(QStringLiteral("Ver mis inmuebles publicados en Red Vardelia"), "ARedVardelia",
                          &TAccionesListaInmuebles::ARedVardeliaExecute);
    AQuieroMiWeb = accion(QStringLiteral("¡Quiero mi Web!"), "AQuieroMiWeb", &TAccionesListaInmuebles::AQuieroMiWebExecute);
    // Decided once, when the list is built, and not by Actualizar: the offer is hidden from an
    // agency that has its own web.
    AQuieroMiWeb->setVisible(!ParametrosEmpresa.webPropia);
    AEliminar = accion(QStringLiteral("Eliminar inmueble"), "AEliminarInmueble",
                       &TAccionesListaInmuebles::AEliminarExecute);
    AGenerarClasificados = accion(QStringLiteral("Generar clasificados"), "AGenerarClasificados",
                                  &TAccionesListaInmuebles::AGenerarClasificadosExecute);
    // The actions are appended to the menu the list already has, after its own entries. AEliminar
    // and AQuieroMiWeb are created above but not placed in this menu.
    QMenu *menu = m_lista->PopupMenu;
    menu->addSeparator();
    menu->addAction(AVerSeguimientos);
    menu->addSeparator();
    menu->addAction(AAlquilar);
    menu->addAction(AIrAlContrato);
    menu->addSeparator();
    menu->addAction(AReservar);
    menu->addSeparator();
    menu->addAction(AIndicarReingreso);
    menu->addAction(AMarcarComoVendido);
    menu->addAction(AMarcarAlquiladoSinContrato);
    menu->addAction(AArchivar);
    menu->addAction(ARedVardelia);
    menu->addSeparator();
    menu->addAction(AFiltrarInmuebles);
    menu->addAction(ADescargarPDF);
    // This action belongs to the list and is only given its place here.
    menu->addAction(m_lista->AImprimirConDescripcion);
    menu->addAction(AGenerarClasificados);
    // State and rights are read again each time the menu is about to open, so the entries fit the
    // row that is current then.
    connect(menu, &QMenu::aboutToShow, this, &TAccionesListaInmuebles::Actualizar);
}

void TAccionesListaInmuebles::AVerSeguimientosExecute()
{
    if (!m_lista->HayFilas()) {
        m_lista->MensajeInformacion(QStringLiteral("No se seleccionó ningún inmueble."));
        return;
    }
    // The window gets the property's id and a caption made of code and address, such as "A12 -
    // Mitre 100", and works on the list's connection.
    TFSeguimientosDeInmueble seguimientos(m_lista);
    seguimientos.SetConexion(&m_lista->ConexionDatos());
    seguimientos.Inicializar(idActual(), codigoActual() + QStringLiteral(" - ")
                                             + LeerTexto(m_lista->QTabla->Valor(QStringLiteral("dir"))).trimmed());
    m_lista->ModificarConEditor(seguimientos);
}

// Gives 0 when the list has no rows, which is why the methods test for <= 0 before going on.
int TAccionesListaInmuebles::idActual() const
{
    return m_lista->HayFilas() ? LeerEntero(m_lista->QTabla->Valor(QStringLiteral("idInmueble")), 0) : 0;
}

// Unlike idActual it does not look at whether there are rows, so call it only once a current
// property is known.
QString TAccionesListaInmuebles::codigoActual() const
{
    return LeerTexto(m_lista->QTabla->Valor(QStringLiteral("codigo"))).trimmed();
}

// Asked over the connection and not taken from the list's row, which is only as recent as the last
// refresh.
int TAccionesListaInmuebles::estadoActual() const
{
    return AccionesInmuebles::EstadoActual(m_lista->ConexionDatos(), ContextoDeTrabajo::Actual(), idActual());
}

bool TAccionesListaInmuebles::operacionAlquiler() const
{
    return AccionesInmuebles::OfreceAlquiler(m_lista->ConexionDatos(), ContextoDeTrabajo::Actual(), idActual());
}

// Enables the actions by three things: the property's current state, the user's rights and
// read-only mode. For a rented property, for example, only the way to its contract stays open
// among the state-dependent entries, besides deletion for those with the right to it. An entry
// added to the menu that depends on the state needs its rule here.
void TAccionesListaInmuebles::Actualizar()
{
    const int estado = estadoActual();
    const bool modifica = Derechos::PuedeModificar(ModulosSistema.Inmuebles) && !SoloLectura;
    // The operations are only looked up when the property is available, as && stops at the first
    // false.
    const bool alquilable = estado == EstadosInmueble.Disponible && operacionAlquiler();
    // Renting and reserving need two rights, as they add a record to rentals and also affect the
    // property.
    AAlquilar->setEnabled(alquilable && modifica && Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    AReservar->setEnabled(alquilable && modifica && Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    // Needs no right to modify, since this entry only opens the contract's window.
    AIrAlContrato->setEnabled(estado == EstadosInmueble.Alquilado);
    AMarcarComoVendido->setEnabled(estado == EstadosInmueble.Disponible && modifica);
    AMarcarAlquiladoSinContrato->setEnabled(estado == EstadosInmueble.Disponible && modifica);
    AArchivar->setEnabled((estado == EstadosInmueble.Disponible || estado == EstadosInmueble.Vendido) && modifica);
    // Re-entry is offered for the states that take a property out of the offer without a contract;
    // a rented one with a contract is not among them.
    AIndicarReingreso->setEnabled((estado == EstadosInmueble.Vendido || estado == EstadosInmueble.Archivado
                                   || estado == EstadosInmueble.AlquiladoSinContrato)
                                  && modifica);
    // A state above 0 stands for a property that was found; beyond that, any state will do here.
    AEliminar->setEnabled(estado > 0 && Derechos::PuedeEliminar(ModulosSistema.Inmuebles) && !SoloLectura);
}

void TAccionesListaInmuebles::AAlquilarExecute()
{
    if (idActual() <= 0)
        return;
    // Asked again here because the property may have been rented or reserved elsewhere since the
    // menu was opened.
    if (estadoActual() != EstadosInmueble.Disponible || !operacionAlquiler()) {
        m_lista->MensajeInformacion(AccionesInmuebles::kNoDisponibleParaAlquilar);
        return;
    }
    // The window is created by its registered name and used through an interface, so this module
    // does not depend on the rentals window class. The unique_ptr deletes it on every way out,
    // although the list is its parent.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFAlquilerABM, m_lista));
    // Gives null both when no window was created and when it lacks the interface; either way
    // nothing is opened.
    auto *editor = dynamic_cast<ITFAlquilerABM *>(ventana.get());
    if (!editor)
        return;
    // Mode "A" with id 0 starts a new contract; the property's code is filled in after that.
    editor->Inicializar(QStringLiteral("A"), 0);
    editor->SetCodigoInmueble(codigoActual());
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // When an earlier attempt had already stored the contract, this message is left out, but the
    // list is refreshed all the same.
    if (!editor->GrabadoAntes())
        m_lista->MensajeInformacion(QStringLiteral("Se generó el contrato de alquiler correctamente"));
    m_lista->AProcesarExecute();
}

void TAccionesListaInmuebles::AIrAlContratoExecute()
{
    const int id = idActual();
    if (id <= 0) {
        m_lista->MensajeInformacion(QStringLiteral("No se seleccionó ningún inmueble."));
        return;
    }
    // No active contract found ends the action without a message.
    const int idAlquiler = AlquilerActivoDeInmueble(id, &m_lista->ConexionDatos());
    if (idAlquiler <= 0)
        return;
    std::unique_ptr<QDialog> consola(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, m_lista));
    if (auto *pagos = dynamic_cast<ITFPagosAlquiler *>(consola.get())) {
        pagos->Inicializar(idAlquiler);
        Modal::Ejecutar(*consola);
    }
}

void TAccionesListaInmuebles::AReservarExecute()
{
    // Goes by the enabled state set when the menu last opened, so the rules for reserving stay in
    // Actualizar alone.
    if (idActual() <= 0 || !AReservar->isEnabled())
        return;
    // Tests false when the window cannot be had; in that case nothing is done.
    DialogoRegistrado<ITFReservaDeAlquilerABM> reserva(Ventanas::TFReservaDeAlquilerABM, m_lista);
    if (!reserva)
        return;
    // The connection is handed over before Inicializar, so that what the editor does from then on
    // goes through the list's connection.
    reserva->SetConexion(&m_lista->ConexionDatos());
    reserva->Inicializar(QStringLiteral("A"), 0);
    reserva->SetCodigoInmueble(codigoActual());
    if (reserva.Ejecutar() != QDialog::Accepted)
        return;
    m_lista->AProcesarExecute();
    // One stored by an earlier attempt was said so by the editor.
    if (!reserva->GrabadoAntes())
        m_lista->MensajeInformacion(QStringLiteral("Se generó correctamente la reserva del inmueble para alquilar.\n"
                                                   "Ingrese al menú Alquileres -> Listado de reservas de alquileres "
                                                   "para más detalles."));
}

// Common path of the state changes: ask, apply, refresh, report. The caller passes the question,
// the function that makes the change and the text for success, and checks beforehand whether the
// change applies to the property.
void TAccionesListaInmuebles::cambiarEstado(const QString &pregunta,
                                            void (*cambio)(Conexion &, const ContextoDeTrabajo &, int),
                                            const QString &hecho)
{
    // Taken before the question is shown, so the change goes to the property the user was asked
    // about.
    const int id = idActual();
    if (id <= 0)
        return;
    if (m_lista->MensajeConfirmacion(pregunta) != ServicioMensajes::Si)
        return;
    try {
        // Only ErrorVardelia is handled here, as a refusal with a reason to show; other exceptions
        // go on to the wrapper in the constructor.
        cambio(m_lista->ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorVardelia &e) {
        m_lista->MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
        // Refreshed after a refusal too, as the row may be showing a state that no longer holds.
        m_lista->AProcesarExecute();
        return;
    }
    // The list is refreshed before the message, so the new state is already in view while the user
    // reads it.
    m_lista->AProcesarExecute();
    m_lista->MensajeInformacion(hecho);
}

void TAccionesListaInmuebles::AMarcarComoVendidoExecute()
{
    // The action's enabled state carries the conditions, available and with the right to modify,
    // so they are not repeated here.
    if (!AMarcarComoVendido->isEnabled())
        return;
    cambiarEstado(QStringLiteral("¿ Realmente desea marcar el inmueble de código : ") + codigoActual()
                      + QStringLiteral(" como vendido ?"),
                  &AccionesInmuebles::MarcarVendido, QStringLiteral("Se marcó el inmueble como vendido correctamente."));
}

void TAccionesListaInmuebles::AMarcarAlquiladoSinContratoExecute()
{
    // Same guard as for a sale: Actualizar holds the rule.
    if (!AMarcarAlquiladoSinContrato->isEnabled())
        return;
    cambiarEstado(QStringLiteral("¿ Realmente desea marcar el inmueble de código : ") + codigoActual()
                      + QStringLiteral(" como alquilado sin contrato ?"),
                  &AccionesInmuebles::MarcarAlquiladoSinContrato,
                  QStringLiteral("Se marcó el inmueble como alquilado sin contrato correctamente."));
}

void TAccionesListaInmuebles::AArchivarExecute()
{
    if (idActual() <= 0)
        return;
    // The state is read anew here, so that a property in another state gets an explanation and not
    // just silence. Only available and sold ones go on to the question.
    const int estado = estadoActual();
    if (estado != EstadosInmueble.Disponible && estado != EstadosInmueble.Vendido) {
        m_lista->MensajeInformacion(AccionesInmuebles::kSoloArchivable);
        return;
    }
    cambiarEstado(QStringLiteral("¿ Realmente desea ARCHIVAR el Inmueble seleccionado ?"), &AccionesInmuebles::Archivar,
                  QStringLiteral("Se Archivó correctamente el inmueble."));
}

void TAccionesListaInmuebles::AIndicarReingresoExecute()
{
    Conexion &con = m_lista->ConexionDatos();
    const int id = idActual();
    // The pending sales are only looked up for a chosen property, and the question only comes up
    // when there are some. Any answer but yes stops before the window opens.
    if (id > 0 && AccionesInmuebles::TieneVentasPendientes(con, ContextoDeTrabajo::Actual(), id)
        && m_lista->MensajeConfirmacion(QStringLiteral(
               "¡Atención! El inmueble registra Ventas sin finalizar. ¿Desea continuar de todos modos?"))
               != ServicioMensajes::Si)
        return;
    // The window also opens without a current row; the code is then simply not filled in.
    TFReIngresoInmueble ventana(m_lista);
    ventana.SetConexion(&con);
    if (id > 0)
        ventana.SetCodigo(codigoActual());
    if (Modal::Ejecutar(ventana) != QDialog::Accepted)
        return;
    m_lista->AProcesarExecute();
    // As with the contract, the success message is skipped when an earlier attempt had already
    // stored the re-entry.
    if (!ventana.GrabadoAntes())
        m_lista->MensajeInformacion(QStringLiteral("El inmueble ha sido re ingresado correctamente"));
}

void TAccionesListaInmuebles::ADescargarPDFExecute()
{
    TFListaInmueblesInmToPDF impresion;
    // Uses the list's filter and not its selected row. The rows are read before the file is
    // chosen, and an error while reading goes to the constructor's wrapper because it happens
    // outside the try below.
    impresion.Preparar(m_lista->Filtro(), &m_lista->ConexionDatos());
    const QString ruta = ElegirArchivoParaGuardar(QStringLiteral("Descargar como PDF"),
                                                  QStringLiteral("ListadoDeInmuebles.pdf"),
                                                  QStringLiteral("Archivos PDF (*.pdf)"), QStringLiteral("pdf"), m_lista);
    // An empty path means the user cancelled, which ends the action quietly.
    if (ruta.trimmed().isEmpty())
        return;
    try {
        // A failure to save is shown as a warning and leaves the list untouched; success gives no
        // message.
        impresion.GuardarPdf(ruta);
    } catch (const ErrorVardelia &e) {
        m_lista->MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
    }
}

void TAccionesListaInmuebles::ARedVardeliaExecute()
{
    // The address is built from the portal, the agency's id and its name; without a current agency
    // the name is empty.
    AbrirPaginaVardelia(AccionesInmuebles::DireccionRedVardelia(
        PaginasVardelia::Portal(), EmpresaDeTrabajo(), EmpresaActual ? EmpresaActual->Nombre : QString()));
}

void TAccionesListaInmuebles::AQuieroMiWebExecute()
{
    const QString oferta = EnlacesInmueble::OfertaWeb();
    // An empty offer address is treated like one that fails to open, and the || keeps it from
    // being tried at all.
    if (oferta.isEmpty() || !AbrirDireccion(oferta, EsquemasWeb))
        m_lista->MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}

void TAccionesListaInmuebles::AEliminarExecute()
{
    const int id = idActual();
    // Needs both a current property and the enabled state, which includes the right to delete.
    if (id <= 0 || !AEliminar->isEnabled())
        return;
    // The question names the property by its code, since deletion cannot be undone from here.
    if (m_lista->MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR DEFINITIVAMENTE el inmueble de código : ")
                                     + codigoActual() + QStringLiteral(" ?"))
        != ServicioMensajes::Si)
        return;
    try {
        AccionesInmuebles::Eliminar(m_lista->ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorVardelia &e) {
        // Differs from cambiarEstado: only the error's own message is shown, and the list is not
        // refreshed.
        m_lista->MensajeAdvertencia(e.Mensaje());
        return;
    }
    m_lista->AProcesarExecute();
    m_lista->MensajeInformacion(QStringLiteral("Se eliminó correctamente el Inmueble."));
}

// Writes the agency's classifieds to one file. Neither the filter nor the current row plays a
// part, as the notices are gathered from the connection and the working context alone.
void TAccionesListaInmuebles::AGenerarClasificadosExecute()
{
    const QString ruta = ElegirArchivoParaGuardar(QStringLiteral("Generar clasificados"),
                                                  QStringLiteral("Clasificados.doc"),
                                                  QStringLiteral("Documento de Word (*.doc)"));
    if (ruta.trimmed().isEmpty()) {
        // Unlike the PDF download, leaving without a path gets a message here.
        m_lista->MensajeInformacion(QStringLiteral("Debe indicar una ruta para el archivo a generar."));
        return;
    }
    QFile archivo(ruta);
    const QStringList avisos = AccionesInmuebles::AvisosClasificados(m_lista->ConexionDatos(), ContextoDeTrabajo::Actual());
    // The whole content is built before the file is opened. Opening truncates, so an error while
    // gathering the notices leaves an existing file as it was. The text is stored as Latin-1, one
    // byte per character, which sets the limits for what a notice can contain.
    const QByteArray contenido = AccionesInmuebles::DocumentoClasificados(avisos).toLatin1();
    // The write is only tried when the file could be opened, and writing fewer bytes than the
    // content has counts as a failure too.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(contenido) != contenido.size()) {
        m_lista->MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\nNo se pudo escribir el archivo ")
                                    + ruta);
        return;
    }
    // Closed before the message, because QFile buffers its writes and the user may open the
    // document as soon as it is announced.
    archivo.close();
    m_lista->MensajeInformacion(QStringLiteral("Se generaron los clasificados correctamente"));
}
