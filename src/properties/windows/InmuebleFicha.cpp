// The property editor's data sheet outputs (print, PDF, mail, WhatsApp, the
// web sheet) and the look-up of the client requests that match the property.
#include "properties/windows/InmuebleABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "properties/prints/FichasInmueble.h"
#include "properties/engine/FiltroInmuebles.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/engine/MDInmuebles.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "FrameWork/functions/Derechos.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "shell/kit/VentanasRegistradas.h"
#include "agenda/interface/RegistroAgenda.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QToolBar>

namespace {

// The web sheet's address prefix; when the installation has none, says so.
bool hayFichaWeb(TFInmuebleABM &ventana)
{
    // Trimming serves only this test: a prefix made of blanks counts as missing. The callers
    // append the property id straight to the stored text, so the setting has to end exactly where
    // the number goes.
    if (!ParametrosEmpresa.urlFichaInmueble.trimmed().isEmpty())
        return true;
    ventana.MensajeInformacion(QStringLiteral("No está configurada la dirección de la ficha Web de los inmuebles."));
    return false;
}

// The action belongs to dueno, while the toolbar merely displays it. It starts hidden, so a button
// stays out of sight until construirFicha or mostrarBotonesFicha decides otherwise.
QAction *accionDeBarra(QToolBar *barra, QObject *dueno, const char *nombre, const QString &texto)
{
    auto *a = new QAction(texto, dueno);
    a->setObjectName(QLatin1String(nombre));
    a->setVisible(false);
    barra->addAction(a);
    return a;
}

// Gives an empty name when no company is loaded, so the mail subject and the WhatsApp signature
// can be built without testing the pointer themselves.
QString nombreEmpresa()
{
    return EmpresaActual ? EmpresaActual->Nombre : QString();
}

} // namespace

// Has to run before mostrarBotonesFicha, which uses these action pointers without testing them.
void TFInmuebleABM::construirFicha(QToolBar *barra)
{
    AImprimir = accionDeBarra(barra, this, "AImprimir", QStringLiteral("Imprimir"));
    AGuardarComoPDF = accionDeBarra(barra, this, "AGuardarComoPDF", QStringLiteral("Guardar"));
    AEnviarPorMail = accionDeBarra(barra, this, "AEnviarPorMail", QStringLiteral("Enviar por Mail"));
    AEnviarXWhatsApp = accionDeBarra(barra, this, "AEnviarXWhatsApp", QStringLiteral("Enviar por WhatsApp"));
    AVerFichaWeb = accionDeBarra(barra, this, "AVerFichaWeb", QStringLiteral("Ver ficha Web"));
    ABuscarSolicitudes = accionDeBarra(barra, this, "ABuscarSolicitudes", QStringLiteral("Chequear solicitudes"));
    // This button depends on the company setting alone. It is set once here, and
    // mostrarBotonesFicha leaves it as it is whatever the mode or the publication flag.
    ABuscarSolicitudes->setVisible(ParametrosEmpresa.BuscarSolicitudesAltaInmueble);
    connect(AImprimir, &QAction::triggered, this, &TFInmuebleABM::AImprimirExecute);
    connect(AGuardarComoPDF, &QAction::triggered, this, &TFInmuebleABM::AGuardarComoPDFExecute);
    connect(AEnviarPorMail, &QAction::triggered, this, &TFInmuebleABM::AEnviarPorMailExecute);
    connect(AEnviarXWhatsApp, &QAction::triggered, this, &TFInmuebleABM::AEnviarXWhatsAppExecute);
    connect(AVerFichaWeb, &QAction::triggered, this, &TFInmuebleABM::AVerFichaWebExecute);
    connect(ABuscarSolicitudes, &QAction::triggered, this, &TFInmuebleABM::ABuscarSolicitudesExecute);
}

// To be called again whenever the record, the mode or the publication flag changes, since nothing
// here follows those values by itself.
void TFInmuebleABM::mostrarBotonesFicha()
{
    // The output buttons need a record that was found and the editor in mode "D"; in any other
    // mode they are hidden.
    const bool detalle = m_encontrado && m_modo == QLatin1String("D");
    const bool publicado = LeerBooleano(valor(QStringLiteral("publicarEnWeb")), false);
    for (QAction *a : {AImprimir, AGuardarComoPDF, AEnviarPorMail})
        a->setVisible(detalle);
    // Both of these lead to the web sheet, so they also require the property to be published. An
    // absent publication flag is read as not published.
    AEnviarXWhatsApp->setVisible(detalle && publicado);
    AVerFichaWeb->setVisible(detalle && publicado);
    // A missing right greys the button out instead of hiding it. Visibility tells whether the
    // output applies to the record, enabling tells whether the user may send.
    AEnviarPorMail->setEnabled(Derechos::PuedeEnviarMail());
    AEnviarXWhatsApp->setEnabled(Derechos::PuedeEnviarWhatsApp());
}

// Serves as preview title, PDF title and, in lower case, as the end of the error text "preparar la
// ...", so both variants must begin with a feminine noun. For code A12 the sheet gives "Ficha del
// inmueble A12".
QString TFInmuebleABM::tituloSalida(Salida salida) const
{
    return (salida == Salida::Ficha ? QStringLiteral("Ficha del inmueble ") : QStringLiteral("Tasación del inmueble "))
           + m_dm->Codigo();
}

// Common first step of preview, save and mail. On false the user has already been told why, so
// callers just return without a second message; paginas is to be used only after true.
bool TFInmuebleABM::maquetarSalida(Salida salida, PaginasInforme &paginas)
{
    // The check applies to the appraisal as well as to the sheet, and it guarantees to later code
    // that the format is 1 or 2.
    if (ParametrosEmpresa.idFormatoFichaInmueble != 1 && ParametrosEmpresa.idFormatoFichaInmueble != 2) {
        MensajeInformacion(QStringLiteral("No tiene configurado un formato de impresión de ficha"));
        return false;
    }
    try {
        // Declared inside the try so that it is destroyed before the catch block opens its
        // message.
        CursorEspera espera;
        QVariantList rotulos, valores;
        ArmarCaracteristicas(rotulos, valores);
        paginas = salida == Salida::Ficha
                      ? MaquetarFichaInmueble(m_idInmueble, m_dm->Codigo(), rotulos, valores, &m_dm->ConexionDatos())
                      : MaquetarTasacion(m_idInmueble, rotulos, valores, &m_dm->ConexionDatos());
        return true;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("preparar la ") + tituloSalida(salida).toLower(), e);
        return false;
    }
}

namespace {
// Single source of the file name, so the preview, the save dialog and the mail attachment agree
// for the same property and output.
QString nombrePdf(TFInmuebleABM::Salida salida, const QString &codigo)
{
    return NombrePdfFicha(codigo, salida == TFInmuebleABM::Salida::Ficha ? QStringLiteral("FichaInmueble")
                                                                         : QStringLiteral("FichaTasacion"));
}
} // namespace

void TFInmuebleABM::previsualizarSalida(Salida salida)
{
    PaginasInforme paginas;
    if (!maquetarSalida(salida, paginas))
        return;
    // The pages are moved into the preview, so paginas must not be used after this line.
    VistaPrevia vista(std::move(paginas), tituloSalida(salida), this);
    vista.SetNombrePdf(nombrePdf(salida, m_dm->Codigo()));
    Modal::Ejecutar(vista);
}

void TFInmuebleABM::guardarSalida(Salida salida, const QString &tituloDialogo)
{
    PaginasInforme paginas;
    // The layout comes before the file dialog: if it fails, the user is not asked for a
    // destination that would go unused.
    if (!maquetarSalida(salida, paginas))
        return;
    const QString ruta = ElegirArchivoParaGuardar(tituloDialogo, nombrePdf(salida, m_dm->Codigo()),
                                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), this);
    // An empty path means no file was chosen, which ends the operation silently, not as an error.
    if (ruta.isEmpty())
        return;
    try {
        GuardarPdf(ruta, paginas, tituloSalida(salida));
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo guardar el PDF.\n") + TextoDeError(e));
    }
}

// Returns the path of the written file, or an empty string once the user has been told of the
// failure. The caller needs no message of its own.
QString TFInmuebleABM::pdfParaMail(Salida salida)
{
    PaginasInforme paginas;
    if (!maquetarSalida(salida, paginas))
        return {};
    // The file for the mail goes to the "Fichas" folder, replacing the last
    // one of the property.
    const QString carpeta = CarpetaInstalacion() + QStringLiteral("Fichas");
    const QString archivo = Carpetas::RutaSegura(carpeta, nombrePdf(salida, m_dm->Codigo()));
    try {
        // A folder that cannot be prepared and an empty path take the same exit: the throw lands
        // in the catch below, which warns and returns empty. GuardarPdf is therefore never reached
        // with an empty path.
        if (!Carpetas::Asegurar(carpeta) || archivo.isEmpty())
            throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta de fichas ") + carpeta + QStringLiteral("."));
        GuardarPdf(archivo, paginas, tituloSalida(salida));
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo generar el PDF.\n") + TextoDeError(e));
        return {};
    }
    return archivo;
}

void TFInmuebleABM::AImprimirExecute()
{
    previsualizarSalida(Salida::Ficha);
}

void TFInmuebleABM::AGuardarComoPDFExecute()
{
    guardarSalida(Salida::Ficha, QStringLiteral("Guardar"));
}

QString TFInmuebleABM::AsuntoMailFicha() const
{
    return nombreEmpresa() + QStringLiteral(" | Ficha del inmueble ") + m_dm->Codigo();
}

// One list entry per line of the mail. The descriptive texts come from the editor's controls, so
// they show what is on screen. Format 1 adds the web link and the reply address, 14 entries in
// all; otherwise a single blank line closes the body, giving 9.
QStringList TFInmuebleABM::CuerpoMailFicha(int formato) const
{
    QStringList cuerpo{QStringLiteral("Estimado,"),
                       QStringLiteral("Le enviamos como documento adjunto la ficha detallada del siguiente inmueble : "),
                       QString(),
                       QStringLiteral("Código : ") + m_dm->Codigo(),
                       QStringLiteral("Tipo : ") + DBMLCBTipo->Texto(),
                       QStringLiteral("Provincia : ") + DBLProvincia->Texto(),
                       QStringLiteral("Localidad : ") + DBLLocalidad->Texto(),
                       QStringLiteral("Dirección : ") + DBEDireccion->text().trimmed()};
    if (formato == 1) {
        cuerpo << QString() << QString()
               << QStringLiteral("Ficha Web Completa : ") + ParametrosEmpresa.urlFichaInmueble
                      + QString::number(m_idInmueble)
               << QString() << QString()
               << QStringLiteral("Por favor, si desea escribirnos enviar mails a : ")
                      + (EmpresaActual ? EmpresaActual->email : QString());
    } else {
        cuerpo << QString();
    }
    return cuerpo;
}

void TFInmuebleABM::AEnviarPorMailExecute()
{
    if (!ExigirEnvioPorMail())
        return;
    // The PDF is written before the mail dialog is built, so a failed layout or save means the
    // dialog does not open at all.
    const QString archivo = pdfParaMail(Salida::Ficha);
    if (archivo.isEmpty())
        return;
    const int formato = ParametrosEmpresa.idFormatoFichaInmueble;
    // The public pictures as links to the web image store (format 1).
    QStringList imagenes;
    if (formato == 1) {
        const Dataset &q = m_dm->qImagenes;
        QStringList items;
        // The open test sits in the loop condition, so a closed picture dataset simply yields no
        // rows and the mail goes on without pictures.
        for (int i = 0; q.Abierto() && i < q.CantidadFilas(); ++i) {
            // A picture without a readable flag counts as private and is left out.
            if (!LeerBooleano(q.Valor(i, QStringLiteral("publicarEnWeb")), false))
                continue;
            const QString url = ImagenesInmueble::DireccionWeb(EmpresaDeTrabajo(), m_dm->Codigo(),
                                                               q.Valor(i, QStringLiteral("ruta")).toString());
            // Pictures with no web address are skipped. Escaping keeps characters such as & or a
            // quote from breaking the src attribute.
            if (!url.isEmpty())
                items << QStringLiteral("<li><img src=\"%1\" style=\"width: 200px;height: 200px;\"></li>")
                             .arg(url.toHtmlEscaped());
        }
        // The list tags are added only around real items; otherwise imagenes stays empty and
        // SetImagenes is not called.
        if (!items.isEmpty())
            imagenes << QStringLiteral("<ul style=\"list-style: none;\">") << items << QStringLiteral("</ul>");
    }
    TFSendMail mail(this);
    mail.SetConexion(&m_dm->ConexionDatos());
    // The dialog receives the address of a local list. imagenes is declared before mail, so it is
    // destroyed after it and the pointer stays valid throughout the modal run.
    if (!imagenes.isEmpty())
        mail.SetImagenes(&imagenes);
    mail.SetTipoEnvio(TiposEnvioMail.FichaInmueble);
    mail.SetDatos(QString(), AsuntoMailFicha(), CuerpoMailFicha(formato));
    mail.AdjuntarArchivo(archivo);
    if (formato == 2)
        mail.SetMensajeExito(QStringLiteral("Se envió correctamente la ficha del inmueble por mail."));
    Modal::Ejecutar(mail);
}

// The lines are joined with line feeds, plus one at the end. The two blanks before the full stop
// separate it from the id, so for property 125 the link ends at 125.
QString TFInmuebleABM::MensajeWhatsAppFicha() const
{
    return QStringList{QStringLiteral("Estimado/a, "),
                       QStringLiteral("le enviamos el link de la ficha Web del siguiente inmueble: "),
                       ParametrosEmpresa.urlFichaInmueble + QString::number(m_idInmueble) + QStringLiteral("  ."),
                       QStringLiteral("Cualquier consulta adicional, no dude en contactarnos. "),
                       QStringLiteral("Saludos y gracias. "), nombreEmpresa()}
               .join(QLatin1Char('\n'))
           + QLatin1Char('\n');
}

void TFInmuebleABM::AEnviarXWhatsAppExecute()
{
    // The sending right is asked first, then the web address, because the message carries a link
    // and no attachment. No PDF is laid out, so the sheet format does not matter here.
    if (!ExigirEnvioPorWhatsApp() || !hayFichaWeb(*this))
        return;
    TFSendWhatsApp w(this);
    w.SetConexion(&m_dm->ConexionDatos());
    w.SetMensaje(MensajeWhatsAppFicha());
    Modal::Ejecutar(w);
}

void TFInmuebleABM::AVerFichaWebExecute()
{
    if (!hayFichaWeb(*this))
        return;
    AbrirDireccion(ParametrosEmpresa.urlFichaInmueble + QString::number(m_idInmueble), EsquemasWeb);
}

void TFInmuebleABM::ABuscarSolicitudesExecute()
{
    // The type is required before anything else is done, and it is judged by the text shown in the
    // control.
    if (DBMLCBTipo->Texto().isEmpty()) {
        MensajeInformacion(QStringLiteral("Por favor seleccione un tipo de inmueble"));
        return;
    }
    // The window is obtained from the registry by key and handled only through its interface. The
    // unique_ptr deletes it on every return path; having this editor as parent does no harm, as a
    // Qt child leaves its parent when destroyed.
    std::unique_ptr<QWidget> ventana(RegistroVentanas::Crear(Ventanas::TFBuscarSolicitudes, this));
    auto *buscar = dynamic_cast<ITFBuscarSolicitudes *>(ventana.get());
    auto *dialogo = qobject_cast<QDialog *>(ventana.get());
    // One test covers a window that could not be created, since casting null gives null, and one
    // that lacks the interface or is not a dialog.
    if (!buscar || !dialogo) {
        AvisarFuncionNoDisponible();
        return;
    }
    // The property as it stands in the editor, saved or not.
    TFiltroInmuebles f;
    InicializarFiltroInmuebles(f);
    QList<OfertaDeInmueble> ofertas;
    try {
        // -1 marks a value that is absent: a property with no town chosen goes into the filter
        // with idLocalidad -1.
        f.idTipo = LeerEntero(m_dm->qInmueble, QStringLiteral("idTipoInmueble"), -1);
        f.idPais = LeerEntero(m_dm->qInmueble, QStringLiteral("idPais"), -1);
        f.idProvincia = LeerEntero(m_dm->qInmueble, QStringLiteral("idProvincia"), -1);
        f.idLocalidad = LeerEntero(m_dm->qInmueble, QStringLiteral("idLocalidad"), -1);
        f.cantDormitorios = LeerEntero(m_dm->qInmueble, QStringLiteral("cantDormitorios"), -1);
        // The two tables run in parallel: entry k of the filter members and entry k of the column
        // names must mean the same amenity. When adding one, extend both at the same position, as
        // the loop is bounded by the first table only.
        for (size_t k = 0; k < ComodidadesDeFiltro().size(); ++k)
            f.*(ComodidadesDeFiltro()[k]) = LeerBooleano(valor(QLatin1String(ColumnasComodidadesInmueble()[k])), false);
        // Without dynamic attributes in the settings, or with their dataset closed, the filter
        // keeps what its initialisation put there.
        if (ParametrosEmpresa.verAtributosDinamicos && m_dm->qAtributosDinamicos.Abierto())
            *f.Atributos = ValoresDeAtributos(m_dm->qAtributosDinamicos, m_dm->ConexionDatos());
        const Dataset &op = m_dm->qOperaciones;
        // Each operation row becomes one offer: a row with operation 1, currency 2 and price 90000
        // is appended as {1, 2, 90000}. A closed or empty dataset leaves the list empty.
        for (int fila = 0; op.Abierto() && fila < op.CantidadFilas(); ++fila)
            ofertas.append({LeerEntero(op.Valor(fila, QStringLiteral("idOperacion")), -1),
                            LeerEntero(op.Valor(fila, QStringLiteral("idMoneda")), -1),
                            LeerImporte(op.Valor(fila, QStringLiteral("precio")))});
    } catch (const std::exception &e) {
        // All reading ends before the window receives anything, so an error here never leads to a
        // search with a half-filled filter.
        MostrarErrorInesperado(QStringLiteral("leer los datos del inmueble"), e);
        return;
    }
    // buscar and dialogo are two views of the same object, so what is set through the interface
    // must be in place before the modal run starts.
    buscar->SetCodigoInmueble(m_dm->Codigo());
    buscar->AplicarFiltro(f);
    buscar->SetOfertasInmueble(ofertas);
    Modal::Ejecutar(*dialogo);
}
