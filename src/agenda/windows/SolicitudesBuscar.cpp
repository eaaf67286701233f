/*
 * Lists the client requests that match one property and acts on the selected one. The caller first
 * hands over the property through AplicarFiltro, SetOfertasInmueble and SetCodigoInmueble;
 * AbrirTabla then turns it into a SQL condition, puts it in the query kept in m_sql and lets the
 * base search window open the list. Details and modification go through editar, which reopens the
 * list after an accepted change. The notice builds a mailto link from the row's applicant, the
 * settings and m_codigo.
 */
#include "agenda/windows/SolicitudesBuscar.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "agenda/engine/SolicitudesLista.h"
#include "agenda/windows/SolicitudABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/interface/RegistroShell.h"
#include "FrameWork/windows/ListaComun.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QLabel>

namespace SolicitudesBuscarInterno {
// Must match the text inside the query built by the constructor, because AbrirTabla replaces it
// there.
const char *const MarcadorCoincidencia = "__SOLICITUD_COINCIDE__";
}

TFBuscarSolicitudes::TFBuscarSolicitudes(QWidget *parent) : TFFormBaseBuscar(parent)
{
    setObjectName(QStringLiteral("FBuscarSolicitudes"));
    Panel3->setText(QStringLiteral("Solicitudes de Inmuebles con coincidencias"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron solicitudes que coincidan con el inmueble"));
    resize(1000, 520);
    // Two places are left open: the search filter and the match with the property. m_sql keeps
    // both markers, so each AbrirTabla starts from an unfilled query. The rows must also bring
    // idSolicitud and email, which editar and AEnviarAvisoExecute read although no column below
    // shows them.
    m_sql = ConsultaSolicitudesBase()
            + QStringLiteral(" WHERE __FILTRO_DE_BUSQUEDA__ AND __SOLICITUD_COINCIDE__"
                             " ORDER BY S.fecha DESC, S.idSolicitud DESC");
    qDatos->SetSQL(m_sql);
    const auto importe = FormatoColumna::Importe;
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 80, FormatoColumna::Fecha},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante ( Interesado en propiedad )"), true, 220},
        {QStringLiteral("celular"), QStringLiteral("Celular"), true, 110},
        {QStringLiteral("operacion"), QStringLiteral("Operación"), true, 100},
        {QStringLiteral("TipoInmueble"), QStringLiteral("Tipo Inmueble"), true, 110},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 110},
        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), true, 70},
        {QStringLiteral("precioDesde"), QStringLiteral("Precio Desde"), true, 100, importe},
        {QStringLiteral("precioHasta"), QStringLiteral("Precio Hasta"), true, 100, importe},
        {QStringLiteral("Usuario"), QStringLiteral("Atendido por"), true, 120},
    });

    AVerDetalles = new QAction(QStringLiteral("Ver detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    AModificarSolicitud = new QAction(QStringLiteral("Modificar Solicitud"), this);
    AModificarSolicitud->setObjectName(QStringLiteral("AModificarSolicitud"));
    AEnviarAviso = new QAction(QStringLiteral("Enviar Aviso al solicitante por mail"), this);
    AEnviarAviso->setObjectName(QStringLiteral("AEnviarAviso"));
    PopupMenu = new QMenu(this);
    PopupMenu->addAction(AVerDetalles);
    PopupMenu->setDefaultAction(AVerDetalles);
    PopupMenu->addAction(AModificarSolicitud);
    PopupMenu->addSeparator();
    PopupMenu->addAction(AEnviarAviso);
    DBSG->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, whose context menu position arrives in viewport coordinates;
    // mapping it from the grid itself would misplace the menu by the header and frame.
    connect(DBSG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(DBSG->viewport()->mapToGlobal(pos)); });
    // Drops whatever the base class connected to the double click with this window as receiver;
    // otherwise that handler would run besides the details.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, &TFBuscarSolicitudes::AVerDetallesExecute);
    connect(AVerDetalles, &QAction::triggered, this, &TFBuscarSolicitudes::AVerDetallesExecute);
    connect(AModificarSolicitud, &QAction::triggered, this, &TFBuscarSolicitudes::AModificarSolicitudExecute);
    connect(AEnviarAviso, &QAction::triggered, this, &TFBuscarSolicitudes::AEnviarAvisoExecute);
    // The notice is a mail to the applicant: it follows "Enviar Mail".
    AEnviarAviso->setEnabled(Derechos::PuedeEnviarMail());
    AAceptar->setText(QStringLiteral("Ver detalles"));
}

void TFBuscarSolicitudes::AplicarFiltro(const TFiltroInmuebles &filtro)
{
    // Copied first because the assignment below replaces the whole m_inmueble; offers set before
    // the filter are thus handed on to DesdeFiltro.
    const QList<OfertaDeInmueble> ofertas = m_inmueble.ofertas;
    m_inmueble = InmuebleParaSolicitudes::DesdeFiltro(filtro, ofertas);
}

void TFBuscarSolicitudes::SetOfertasInmueble(const QList<OfertaDeInmueble> &ofertas)
{
    m_inmueble.ofertas = ofertas;
}

void TFBuscarSolicitudes::AConfigurarBusquedaExecute()
{
    AgregarCampoBusqueda(QStringLiteral("P.Nombre"), QStringLiteral("Solicitante"));
    AgregarCampoBusqueda(QStringLiteral("U.Nombre"), QStringLiteral("Atendido por"));
    SetCampoBusqueda(QStringLiteral("P.Nombre"));
}

void TFBuscarSolicitudes::AbrirTabla(const CondicionSql &filtro)
{
    // The condition is worked out at each opening, so a property changed since the last one is
    // taken into account. Its text goes into SQLOriginal and its values into qDatos before the
    // base class opens the list with the given filter.
    const CondicionSql coincide = CondicionSolicitudCoincide(m_inmueble, QStringLiteral("S"), ContextoDeTrabajo::Actual());
    SQLOriginal = ReemplazarMarcador(m_sql, coincide.texto,
                                     QLatin1String(SolicitudesBuscarInterno::MarcadorCoincidencia));
    for (const QString &n : coincide.parametros.Nombres())
        qDatos->SetParametro(n, coincide.parametros.Valor(n));
    TFFormBaseBuscar::AbrirTabla(filtro);
}

// Opens the selected request in the given mode, "D" for details or "M" for modification, and tells
// whether it ended in OK. Without an open query or a current row nothing happens and the result is
// false.
bool TFBuscarSolicitudes::editar(const QString &modo)
{
    if (!qDatos->Abierto() || qDatos->FilaActual() < 0)
        return false;
    const int id = LeerEntero(qDatos->Valor(QStringLiteral("idSolicitud")), 0);
    int resultado = 0;
    {
        TFSolicitudABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(modo, id);
        resultado = Modal::Ejecutar(editor);
    }
    // The block above has already destroyed the first editor, so the second one opens for the same
    // row, in modification mode, without the two overlapping.
    if (resultado == ResultadoModal::Reintentar)
        return editar(QStringLiteral("M"));
    if (resultado == ResultadoModal::OK) {
        // A request changed so that it no longer matches leaves the list.
        EjecutarMostrandoErrores([this] { AbrirTabla(CondicionSql::Neutra()); });
        return true;
    }
    return false;
}

void TFBuscarSolicitudes::AAceptarExecute()
{
    AVerDetallesExecute();
}

void TFBuscarSolicitudes::AVerDetallesExecute()
{
    editar(QStringLiteral("D"));
}

void TFBuscarSolicitudes::AModificarSolicitudExecute()
{
    editar(QStringLiteral("M"));
}

QString TFBuscarSolicitudes::EnlaceAvisoPorMail(const QString &email, const QString &nombre) const
{
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString asunto = empresa + QStringLiteral(" | ") + LeerIni(ClavesIni::EmailSubject);
    // Percent-encoded below, it gives the carriage return and line feed that a mailto body uses
    // for a line break.
    const QString salto = QStringLiteral(" \r\n");
    const QString cuerpo = QStringLiteral("Estimado ") + nombre + QStringLiteral(",") + salto
                           + QStringLiteral("Le informamos que contamos con un nuevo inmueble que se ajusta a sus"
                                            " necesidades :")
                           + salto + LeerIni(ClavesIni::LinkFichaInmueble) + m_codigo + salto + salto + salto
                           + QStringLiteral("Para más información, contáctenos en ") + LeerIni(ClavesIni::WebSite);
    // The address's two halves are encoded apart, so that nothing typed in
    // it can add fields to the message.
    const QString direccion = email.trimmed();
    // Split at the last at sign, since a quoted local part may contain others. The sign itself
    // stays unencoded between the halves, and text without one is encoded whole.
    const int arroba = direccion.lastIndexOf(QLatin1Char('@'));
    const QString destinatario =
        arroba < 0 ? CodificarParaDireccion(direccion)
                   : CodificarParaDireccion(direccion.left(arroba)) + QLatin1Char('@')
                         + CodificarParaDireccion(direccion.mid(arroba + 1));
    return QStringLiteral("mailto:") + destinatario + QStringLiteral("?subject=") + CodificarParaDireccion(asunto)
           + QStringLiteral("&body=") + CodificarParaDireccion(cuerpo);
}

void TFBuscarSolicitudes::EnviarAvisoPorMail(const QString &email, const QString &nombre)
{
    if (!ExigirEnvioPorMail())
        return;
    // Mailto is the one scheme passed as acceptable; a false result is reported so that the user
    // knows no message was opened.
    if (!AbrirDireccion(EnlaceAvisoPorMail(email, nombre), {QStringLiteral("mailto")}))
        MostrarInformacion(QStringLiteral("No fue posible abrir el programa de correo de la computadora."));
}

void TFBuscarSolicitudes::AEnviarAvisoExecute()
{
    if (!qDatos->Abierto() || qDatos->FilaActual() < 0)
        return;
    const QString email = LeerTexto(qDatos->Valor(QStringLiteral("email"))).trimmed();
    const QString nombre = LeerTexto(qDatos->Valor(QStringLiteral("Solicitante"))).trimmed();
    // The email was trimmed above, so one made of blanks also counts as missing.
    if (!TieneTexto(email)) {
        MostrarInformacion(nombre + QStringLiteral(" no tiene un Email válido."));
        return;
    }
    EnviarAvisoPorMail(email, nombre);
}
