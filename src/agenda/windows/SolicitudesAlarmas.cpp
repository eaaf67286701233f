/*
 * Lists the follow-up alarms that apply today and lets the user open the request behind one,
 * switch one off or print them. Inicializar is the way in and also the way back after a change: it
 * loads qAlarmas and then adjusts what is visible and enabled to the rows obtained. The grid, the
 * actions and the print all work on that one dataset. The connection has to be given before
 * Inicializar if it is not to be the default one.
 */
#include "agenda/windows/SolicitudesAlarmas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/ListaComun.h"
#include "agenda/engine/SolicitudDatos.h"
#include "agenda/engine/SolicitudesSeguimientos.h"
#include "agenda/prints/SolicitudesImpresiones.h"
#include "agenda/windows/SolicitudABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

TFAlarmasActivasSeguimientos::TFAlarmasActivasSeguimientos(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlarmasActivasSeguimientos"));
    Panel3->setText(QStringLiteral("Alarmas de seguimientos de solicitudes"));
    resize(1000, 460);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 6, 8, 6);
    LAviso = new QLabel(QStringLiteral("Se activaron las siguientes alarmas de seguimientos"), AreaCliente());
    LAviso->setObjectName(QStringLiteral("LAviso"));
    QFont negrita = LAviso->font();
    negrita.setBold(true);
    LAviso->setFont(negrita);
    raiz->addWidget(LAviso);
    qAlarmas.SetCampoClave(QStringLiteral("idSeguimiento"));
    const MarcoGrilla marco = CrearMarcoGrilla(AreaCliente(), &qAlarmas, QStringLiteral("DBSG"),
                                               QStringLiteral("Doble clic para ver la solicitud."), false);
    PContenedorGrilla = marco.contenedor;
    // This text is for the empty case, when actualizar hides the grid inside the container.
    PContenedorGrilla->setText(QStringLiteral("No se registran alarmas de seguimientos de solicitudes activas"));
    DBSG = marco.grilla;
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 80, FormatoColumna::Fecha},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), true, 170},
        {QStringLiteral("detalle"), QStringLiteral("Detalle"), true, 220},
        {QStringLiteral("Inmueble"), QStringLiteral("Inmueble"), true, 180},
        {QStringLiteral("respuesta"), QStringLiteral("Respuesta"), true, 150},
        {QStringLiteral("descripcion"), QStringLiteral("Estado"), true, 80},
        {QStringLiteral("Nombre"), QStringLiteral("Atendido Por"), true, 110},
        {QStringLiteral("RecordandoCada"), QStringLiteral("Recordando cada"), true, 90},
    });
    raiz->addWidget(marco.panel, 1);

    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBAlarmas"));
    AVerDetalles = barra->addAction(QStringLiteral("Ver Detalles"));
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    ADesactivarAlarma = barra->addAction(QStringLiteral("Desactivar alarma"));
    ADesactivarAlarma->setObjectName(QStringLiteral("ADesactivarAlarma"));
    AImprimir = barra->addAction(QStringLiteral("Imprimir"));
    AImprimir->setObjectName(QStringLiteral("AImprimir"));
    LayoutBotonera()->insertWidget(1, barra);
    // A list to look at: "Cerrar" in place of "Aceptar" and "Cancelar".
    MostrarSoloLectura(true);

    connect(AVerDetalles, &QAction::triggered, this, &TFAlarmasActivasSeguimientos::AVerDetallesExecute);
    connect(ADesactivarAlarma, &QAction::triggered, this, &TFAlarmasActivasSeguimientos::ADesactivarAlarmaExecute);
    connect(AImprimir, &QAction::triggered, this, &TFAlarmasActivasSeguimientos::AImprimirExecute);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, &TFAlarmasActivasSeguimientos::AVerDetallesExecute);
    // Nothing is loaded yet, so the window starts without grid or notice and with its actions
    // disabled until Inicializar brings rows.
    actualizar();
}

void TFAlarmasActivasSeguimientos::cargar()
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    // The last argument gives LeerLista a way to start the load over. It goes through Inicializar
    // and not straight to this method, so a repeated load also reports its errors and refreshes
    // the actions.
    LeerLista(
        qAlarmas, c, [this, &c] { CargarAlarmasSeguimientos(qAlarmas, c, ContextoDeTrabajo::Actual(), Reloj::Hoy()); },
        {this, [this] { Inicializar(); }});
}

void TFAlarmasActivasSeguimientos::actualizar()
{
    // Everything here derives from whether there are rows, so it has to run after each load. Only
    // switching an alarm off also asks for the right to modify requests.
    const bool hay = HayAlarmas();
    DBSG->setVisible(hay);
    LAviso->setVisible(hay);
    AImprimir->setEnabled(hay);
    AVerDetalles->setEnabled(hay);
    ADesactivarAlarma->setEnabled(hay && Derechos::PuedeModificar(ModuloSolicitudes()));
}

void TFAlarmasActivasSeguimientos::Inicializar()
{
    try {
        cargar();
    } catch (const std::exception &e) {
        // The rows shown stay.
        MostrarErrorInesperado(QStringLiteral("cargar las alarmas de seguimientos"), e);
    }
    // Outside the try on purpose: after a failed load the earlier rows are still there, and the
    // actions must match them.
    actualizar();
}

void TFAlarmasActivasSeguimientos::AVerDetallesExecute()
{
    if (!HayAlarmas() || qAlarmas.FilaActual() < 0)
        return;
    // Both ids are copied before the editor opens, because the reload below replaces the rows they
    // come from. The follow-up's id is the one used to return to the row, since one request can
    // have several follow-ups.
    const QVariant seguimiento = qAlarmas.Valor(QStringLiteral("idSeguimiento"));
    const int idSolicitud = LeerEntero(qAlarmas.Valor(QStringLiteral("idSolicitud")), 0);
    int resultado = 0;
    {
        // The block ends the editor's life before the list is loaded again.
        TFSolicitudABM editor(this);
        editor.SetConexion(m_conexion);
        editor.Inicializar(QStringLiteral("M"), idSolicitud);
        editor.MostrarSeguimientos();
        // The follow-up can only be located once Inicializar has loaded the request's rows; it
        // leaves the editor standing on the one whose alarm was chosen.
        editor.Dm().qSeguimientos.Localizar(QStringLiteral("idSeguimiento"), seguimiento);
        resultado = Modal::Ejecutar(editor);
    }
    // Without an OK the list is left as it was, with no reload and the same current row.
    if (resultado != ResultadoModal::OK)
        return;
    Inicializar();
    // Tries to return to the same follow-up. If it has left the list, for example because its
    // alarm was switched off in the editor, the first row becomes current; with no rows left
    // nothing is moved.
    if (!qAlarmas.Localizar(QStringLiteral("idSeguimiento"), seguimiento) && !qAlarmas.Vacio())
        qAlarmas.Primero();
}

void TFAlarmasActivasSeguimientos::ADesactivarAlarmaExecute()
{
    // Besides rows there must be a current one, since the ids below are read from it.
    if (!HayAlarmas() || qAlarmas.FilaActual() < 0)
        return;
    if (!Preguntar(QStringLiteral("¿Confirma DESACTIVAR la alarma seleccionada?")))
        return;
    try {
        // The reminder's days go along with the follow-up's id, both taken from the current row as
        // it was loaded.
        DesactivarAlarmaSeguimiento(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(),
                                    LeerEntero(qAlarmas.Valor(QStringLiteral("idSeguimiento")), 0),
                                    LeerEntero(qAlarmas.Valor(QStringLiteral("diasRecordatorio")), 0));
    } catch (const std::exception &e) {
        MostrarAdvertencia(QStringLiteral("No se pudo desactivar la alarma.\n") + TextoDeError(e));
    }
    // Reloads after a failure too, so the list shows what is stored and not what was attempted.
    Inicializar();
}

void TFAlarmasActivasSeguimientos::AImprimirExecute()
{
    if (!HayAlarmas())
        return;
    // Prints from the rows already loaded, so the paper matches the list on screen even if alarms
    // have changed since.
    TFImpresionAlarmasActivasSeguimientos impresion(qAlarmas);
    impresion.Previsualizar(QStringLiteral("AlarmasSeguimientos"), this);
}
