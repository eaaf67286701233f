/*
 * Writes the wording of mass notices to tenants and sends them one by one, by mail or through
 * WhatsApp Web. Free functions derive the texts and permissions from the kind of notice and also
 * serve the windows before and after a run. AvisosMasivos does the run itself: it hands
 * EjecucionMasiva two callbacks, paso, which starts a tenant's notice, and continuar, which books
 * the result of a mail. Both add to m_enviados and m_faltantes, from which the closing texts are
 * built.
 */
#include "rentals/windows/AvisosAlquileres.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/SendWhatsApp.h"
#include "shell/domain/CuentasCorreo.h"
#include "shell/interface/RegistroShell.h"

#include <QRegularExpression>

bool EsAvisoPorMail(TipoAviso tipo)
{
    return tipo == TipoAviso::DeudaPorMail || tipo == TipoAviso::VencimientoPorMail;
}

// Together with EsAvisoPorMail this splits the four kinds along two axes, debt or expiry and mail
// or WhatsApp. The other functions test these two instead of listing kinds, so a new TipoAviso
// must be given a place in both.
static bool esDeuda(TipoAviso tipo)
{
    return tipo == TipoAviso::DeudaPorMail || tipo == TipoAviso::DeudaPorWhatsApp;
}

QString PreguntaAviso(TipoAviso tipo)
{
    switch (tipo) {
    case TipoAviso::DeudaPorWhatsApp:
        return QStringLiteral("¿ Confirma enviar aviso de ALQUILER CON DEUDA por WhatsApp a TODOS los morosos ?");
    case TipoAviso::DeudaPorMail:
        return QStringLiteral("¿ Confirma enviar aviso de ALQUILER CON DEUDA por Mail a TODOS los morosos ?");
    case TipoAviso::VencimientoPorWhatsApp:
        return QStringLiteral("¿ Confirma enviar aviso masivo de PRÓXIMO VENCIMIENTO DE CONTRATO por WhatsApp ?");
    case TipoAviso::VencimientoPorMail:
        // Leaves the switch for the return below it, so the function ends in a value on every
        // path.
        break;
    }
    return QStringLiteral("¿ Confirma enviar aviso masivo de PRÓXIMO VENCIMIENTO DE CONTRATO por Mail ?");
}

QString AsuntoAviso(TipoAviso tipo, const TEmpresa &empresa)
{
    return esDeuda(tipo) ? empresa.Nombre + QStringLiteral(" | Aviso de alquiler con deuda ")
                         : empresa.Nombre + QStringLiteral(" | Aviso de finalización de contrato de alquiler");
}

// Builds greeting, body, closing and signature as separate entries; pasoMail passes the list on as
// it is, while pasoWhatsApp joins it with line breaks.
QStringList LineasAviso(TipoAviso tipo, const DestinoAviso &d, const TEmpresa &empresa)
{
    QStringList r;
    if (EsAvisoPorMail(tipo)) {
        r << QStringLiteral("Estimado inquilino ") + d.inquilino + QStringLiteral(", ");
        // An empty deuda chooses the wording without an amount. With deuda "$ 500" the mail says
        // "registra una deuda de $ 500", without it just "registra deuda". Expiry notices ignore
        // deuda and use fechaFin.
        if (esDeuda(tipo) && !d.deuda.isEmpty())
            r << QStringLiteral("Le recordamos que su alquiler : ") + d.descripcion +
                     QStringLiteral(" , registra una deuda de ") + d.deuda + QStringLiteral(".  ");
        else if (esDeuda(tipo))
            r << QStringLiteral("Le recordamos que su alquiler : ") + d.descripcion + QStringLiteral(" registra deuda.  ");
        else
            r << QStringLiteral("Le recordamos que su alquiler : ") + d.descripcion +
                     QStringLiteral(" , se encuentra próximo a finalizar. Su contrato finaliza el ( ") + d.fechaFin +
                     QStringLiteral(" ).  ");
    } else {
        r << QStringLiteral("Estimado inquilino ( ") + d.inquilino + QStringLiteral(" ), ");
        if (esDeuda(tipo) && !d.deuda.isEmpty())
            r << QStringLiteral("le recordamos que su alquiler ( ") + d.descripcion +
                     QStringLiteral(" ) registra deuda de ( ") + d.deuda + QStringLiteral(" ).  ");
        else if (esDeuda(tipo))
            r << QStringLiteral("le recordamos que su alquiler ( ") + d.descripcion +
                     QStringLiteral(" ) registra deuda.  ");
        else
            r << QStringLiteral("le recordamos que su alquiler ( ") + d.descripcion +
                     QStringLiteral(" ) se encuentra próximo a finalizar. Su contrato finaliza el ( ") + d.fechaFin +
                     QStringLiteral(" ).  ");
    }
    r << QStringLiteral("Por favor, contactarse con nosotros a la brevedad.  ") << QStringLiteral("Saludos y gracias.")
      << QStringLiteral(" ");
    // A mail is signed with the agency's name, telephones and address, a WhatsApp message with the
    // name alone.
    if (EsAvisoPorMail(tipo))
        r << UnirPartes({empresa.Nombre, empresa.telefonos, empresa.email});
    else
        r << empresa.Nombre;
    return r;
}

bool PuedeEnviarAvisos(TipoAviso tipo)
{
    return EsAvisoPorMail(tipo) ? Derechos::PuedeEnviarMail() : Derechos::PuedeEnviarWhatsApp();
}

bool ConfirmarAvisosMasivos(TipoAviso tipo)
{
    // ExigirModificacion refuses by throwing; the exception is turned into a warning and a plain
    // false, so callers need no handler of their own. The question comes last, so a user without
    // the rights never gets to confirm.
    try {
        Derechos::ExigirModificacion(ModulosSistema.Alquileres);
    } catch (const std::exception &e) {
        MostrarAdvertencia(TextoDeError(e));
        return false;
    }
    if (!(EsAvisoPorMail(tipo) ? ExigirEnvioPorMail() : ExigirEnvioPorWhatsApp()))
        return false;
    return Preguntar(PreguntaAviso(tipo));
}

AvisosMasivos *IniciarAvisosMasivos(TipoAviso tipo, const QList<DestinoAviso> &destinos, Conexion *conexion,
                                    QObject *padre)
{
    if (destinos.isEmpty()) {
        MostrarInformacion(esDeuda(tipo) ? QStringLiteral("No hay inquilinos con deuda en el listado.")
                                         : QStringLiteral("No hay contratos en el listado."));
        return nullptr;
    }
    auto *avisos = new AvisosMasivos(tipo, destinos, conexion, padre);
    // The caller receives the object after the run has started, so it can connect to Avance and
    // Terminado only from then on.
    if (!avisos->Iniciar()) {
        // The reason lives inside the object, so it has to be shown before the delete.
        MostrarAdvertencia(avisos->Error());
        delete avisos;
        return nullptr;
    }
    return avisos;
}

void MostrarFinDeAvisos(const AvisosMasivos &avisos, bool cancelada)
{
    const QStringList lineas = avisos.LineasFinales(cancelada);
    if (lineas.isEmpty())
        MostrarInformacion(avisos.MensajeFinal(cancelada));
    else
        MostrarReporte(lineas);
}

// ------------------------------------------------------------------ the run

AvisosMasivos::AvisosMasivos(TipoAviso tipo, QList<DestinoAviso> destinos, Conexion *conexion, QObject *parent)
    : QObject(parent), m_tipo(tipo), m_destinos(std::move(destinos)), m_conexion(conexion)
{
}

// The run is also a Qt child, but QObject deletes its children only after this class's members are
// gone. Deleting it here keeps m_destinos, m_cuenta and m_envio alive until the run has ended.
AvisosMasivos::~AvisosMasivos()
{
    // The worker of a mail still in flight is waited for first.
    delete m_ejecucion;
}

// m_ejecucion is null until the first successful Iniciar, and it stays set after a run ends, so
// the pointer alone does not tell whether one is active.
bool AvisosMasivos::EnCurso() const
{
    return m_ejecucion && m_ejecucion->EnCurso();
}

bool AvisosMasivos::Iniciar()
{
    m_error.clear();
    if (EnCurso())
        return false;
    if (!PuedeEnviarAvisos(m_tipo)) {
        m_error = EsAvisoPorMail(m_tipo) ? Derechos::TextoSinPermisoMail() : Derechos::TextoSinPermisoWhatsApp();
        return false;
    }
    // The account is read once into m_cuenta and serves every mail of the run. WhatsApp notices
    // skip this step, so they can start without any SMTP account.
    if (EsAvisoPorMail(m_tipo)
        && !CuentaSMTPAgenciaParaEnviar(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_cuenta, m_error))
        return false;
    // Clears the results of an earlier run so the same object can be started again. The EnCurso
    // check above ensures that the run deleted here is not active.
    m_enviados = 0;
    m_faltantes.clear();
    delete m_ejecucion;
    m_ejecucion = new EjecucionMasiva(
        int(m_destinos.size()), [this](int i) { return paso(i); }, [this](int i) { continuar(i); }, this);
    // Connected before Iniciar so that no signal of the new run is missed.
    connect(m_ejecucion, &EjecucionMasiva::Avance, this, &AvisosMasivos::Avance);
    connect(m_ejecucion, &EjecucionMasiva::Terminada, this, &AvisosMasivos::Terminado);
    m_ejecucion->Iniciar();
    return true;
}

void AvisosMasivos::Cancelar()
{
    if (m_ejecucion)
        m_ejecucion->Cancelar();
}

EjecucionMasiva::TrabajoEnHilo AvisosMasivos::paso(int indice)
{
    const DestinoAviso &d = m_destinos.at(indice);
    if (EsAvisoPorMail(m_tipo))
        return pasoMail(d);
    // WhatsApp notices are finished and counted within this call, so the empty job returned leaves
    // nothing for a worker.
    pasoWhatsApp(d);
    return {};
}

EjecucionMasiva::TrabajoEnHilo AvisosMasivos::pasoMail(const DestinoAviso &d)
{
    // Must precede the address check: that branch returns early, and the previous tenant's mail
    // would otherwise still be in m_envio when this item is accounted for.
    m_envio.Olvidar();
    if (d.mail.trimmed().isEmpty()) {
        m_faltantes << QStringLiteral("- Falta indicar el mail de : ") + d.inquilino;
        return {};
    }
    const TEmpresa &empresa = *EmpresaActual;
    auto mail = std::make_unique<TFSendMail>();
    mail->SetConexion(m_conexion);
    mail->SetDatos(d.mail.trimmed(), AsuntoAviso(m_tipo, empresa), LineasAviso(m_tipo, d, empresa));
    mail->SetTipoEnvio(m_tipo == TipoAviso::DeudaPorMail ? TiposEnvioMail.AvisoDeuda
                                                         : TiposEnvioMail.AvisoVtoContrato);
    QString error;
    // The mail moves into m_envio, which keeps it for continuar. The cancel flag belongs to
    // m_ejecucion and is passed by address, so the run has to outlive the job.
    auto trabajo = m_envio.Preparar(std::move(mail), m_cuenta, empresa.Nombre, empresa.email, m_opciones,
                                    &m_ejecucion->BanderaCancelar(), error);
    // A mail that could not be prepared is noted here, since no job will run whose result
    // continuar could report.
    if (!trabajo)
        m_faltantes << QStringLiteral("- No fue posible enviar el aviso al cliente:") + d.inquilino +
                           QStringLiteral(" - ") + d.mail;
    return trabajo;
}

void AvisosMasivos::continuar(int indice)
{
    const DestinoAviso &d = m_destinos.at(indice);
    QString error;
    switch (m_envio.Terminar(m_cuenta.remitente, error)) {
    case MailEnCurso::Fin::Enviado:
        ++m_enviados;
        break;
    // The mail did go out, so it counts as sent, and it also leaves a line because its record is
    // missing. One tenant can therefore appear in both m_enviados and m_faltantes, and their sum
    // may exceed Cantidad().
    case MailEnCurso::Fin::EnviadoSinRegistrar:
        ++m_enviados;
        m_faltantes << QStringLiteral("- El aviso a ") + d.inquilino +
                           QStringLiteral(" fue enviado, pero no se pudo registrar el envío: ") + error;
        break;
    case MailEnCurso::Fin::Fallido:
        m_faltantes << QStringLiteral("- No fue posible enviar el aviso al cliente:") + d.inquilino +
                           QStringLiteral(" - ") + d.mail;
        break;
    // Adds nothing: there was no mail to finish, and pasoMail has already noted why.
    case MailEnCurso::Fin::Ninguno:
        break;
    }
}

void AvisosMasivos::pasoWhatsApp(const DestinoAviso &d)
{
    QString celular;
    // DestinoAviso carries a mail address but no mobile, so the number is read from the tenant's
    // record. A failed read is treated like a missing number, which keeps one bad record from
    // stopping the run.
    try {
        TPersona inquilino(m_conexion, EmpresaDeTrabajo());
        inquilino.Cargar(d.idInquilino);
        celular = inquilino.celular.trimmed();
    } catch (const std::exception &) {
        celular.clear();
    }
    // One digit is enough to go on; a text such as "no tiene" is reported as a missing mobile.
    if (!celular.contains(QRegularExpression(QStringLiteral("\\d")))) {
        m_faltantes << QStringLiteral("- Falta indicar el celular de : ") + d.inquilino;
        return;
    }
    TFSendWhatsApp whatsApp;
    whatsApp.SetConexion(m_conexion);
    whatsApp.SetNombre(d.inquilino);
    whatsApp.SetNumero(celular);
    whatsApp.SetMensaje(LineasAviso(m_tipo, d, *EmpresaActual).join(QLatin1Char('\n')));
    if (whatsApp.EnviarSinAvisos())
        ++m_enviados;
    else
        m_faltantes << QStringLiteral("- No fue posible abrir WhatsApp Web para el aviso a : ") + d.inquilino;
}

// With 5 tenants, one without address and 4 sent, this gives the collected line plus the one about
// the rest. A cancelled run starts with the count instead and omits the closing line, because the
// remaining tenants were not notified; it is also omitted when nothing was sent.
QStringList AvisosMasivos::LineasFinales(bool cancelada) const
{
    if (m_faltantes.isEmpty())
        return {};
    QStringList r;
    if (cancelada)
        r << MensajeFinal(true);
    r << m_faltantes;
    if (!cancelada && m_enviados > 0)
        r << (EsAvisoPorMail(m_tipo) ? QStringLiteral("- El resto de los avisos han sido enviados")
                                     : QStringLiteral("- El resto de los avisos se abrieron en WhatsApp Web para "
                                                      "enviarlos."));
    return r;
}

QString AvisosMasivos::MensajeFinal(bool cancelada) const
{
    // Gives progress as sent out of total: cancelled after 3 of 10 mails it reads "se enviaron 3
    // de 10 avisos". LineasFinales uses the same text as its heading.
    if (cancelada)
        return EsAvisoPorMail(m_tipo)
                   ? QStringLiteral("Se canceló el envío: se enviaron %1 de %2 avisos.").arg(m_enviados).arg(Cantidad())
                   : QStringLiteral("Se canceló el envío: se abrieron %1 de %2 avisos en WhatsApp Web.")
                         .arg(m_enviados)
                         .arg(Cantidad());
    return EsAvisoPorMail(m_tipo) ? QStringLiteral("¡Los avisos han sido enviados!")
                                  : QStringLiteral("Los avisos se abrieron en WhatsApp Web para enviarlos.");
}
