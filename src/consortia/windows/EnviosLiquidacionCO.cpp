/*
 * Builds the file paths, subject and body of the settlement mails and runs the sending to a list
 * of owners. Iniciar checks the permission and loads the account, then gives EjecucionMasiva two
 * callbacks: paso prepares the mail of one index and returns the work to run, and continuar takes
 * the outcome and counts it. Both work on the single m_envio, so one mail has to be finished
 * before the next is prepared. Problems are gathered as text in m_faltantes, which LineasFinales
 * puts under the summary line.
 */
#include "consortia/windows/EnviosLiquidacionCO.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "shell/kit/SendMail.h"

namespace {

// Failures are thrown as ErrorArchivo, so callers can use the returned path without testing it for
// empty.
QString archivoEnDatos(const QString &carpeta, const QString &nombre)
{
    const QString dir = Carpetas::Datos() + QLatin1Char('/') + carpeta;
    if (!Carpetas::Asegurar(dir))
        throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta \"%1\".").arg(carpeta));
    // The name holds owner and consortium names as they were typed, so it is cleaned before it is
    // joined to the folder. An empty result means that no valid path came out of it.
    const QString ruta = Carpetas::RutaSegura(dir, Carpetas::NombreArchivoLimpio(nombre));
    if (ruta.isEmpty())
        throw ErrorArchivo(QStringLiteral("El nombre del archivo no es válido."));
    return ruta;
}

} // namespace

// The name depends on these four values alone, so code that writes a coupon and code that looks
// for it later reach the same file by passing the same arguments.
QString ArchivoCuponConsorcio(const QString &propietario, int mes, int anio, const QString &consorcio)
{
    return archivoEnDatos(QStringLiteral("Recibos"), QStringLiteral("ReciboUF_") + propietario + QStringLiteral("_")
                                                        + NombreMes(mes) + QStringLiteral(" de ")
                                                        + QString::number(anio) + QStringLiteral("_") + consorcio
                                                        + QStringLiteral(".pdf"));
}

QString ArchivoLiquidacionConsorcio(int mes, int anio, const QString &consorcio)
{
    return archivoEnDatos(QStringLiteral("LiquidacionesCO"), QStringLiteral("Liquidacion_") + NombreMes(mes)
                                                                 + QStringLiteral(" de ") + QString::number(anio)
                                                                 + QStringLiteral("_") + consorcio
                                                                 + QStringLiteral(".pdf"));
}

// The coupon subject ends with the year and leaves `consorcio` unused; the settlement subject adds
// it at the end.
QString AsuntoMailLiquidacion(bool cupon, int mes, int anio, const QString &consorcio)
{
    // EmpresaActual may be null; the subject then starts directly with the separator.
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    if (cupon)
        return empresa + QStringLiteral(" | Cupón de pago consorcio ") + NombreMes(mes) + QStringLiteral(" ")
               + QString::number(anio);
    return empresa + QStringLiteral(" | Liquidación de Consorcio ") + NombreMes(mes) + QStringLiteral(" ")
           + QString::number(anio) + QStringLiteral(" ") + consorcio;
}

// Each entry is one line of the body, and the empty strings leave blank lines between the blocks.
QStringList CuerpoMailLiquidacion(bool cupon, const QString &propietario, const QString &consorcio, int mes, int anio)
{
    return {QStringLiteral("Estimado/a,"),
            cupon ? QStringLiteral("Le enviamos como documento adjunto el cupón de pago correspondiente a : ")
                  : QStringLiteral("Le enviamos como documento adjunto la liquidación del consorcio correspondiente a : "),
            QString(),
            QStringLiteral("Señor/a : ") + propietario,
            QStringLiteral("Consorcio : ") + consorcio,
            QStringLiteral("Mes : ") + NombreMes(mes),
            QStringLiteral("Año : ") + QString::number(anio),
            QString(),
            QString(),
            QStringLiteral("Por favor, si desea escribirnos enviar mails a : ")
                + (EmpresaActual ? EmpresaActual->email : QString())};
}

// ------------------------------------------------------------------ the run

EnvioLiquidacionMasivo::EnvioLiquidacionMasivo(QList<Destino> destinos, QString adjunto, int mes, int anio,
                                               QString consorcio, Conexion *conexion, QObject *parent)
    : QObject(parent), m_destinos(std::move(destinos)), m_adjunto(std::move(adjunto)), m_mes(mes), m_anio(anio),
      m_consorcio(std::move(consorcio)), m_conexion(conexion)
{
}

// The run is also a child of this object, but QObject would delete it after m_envio, m_cuenta and
// m_destinos are gone, and its callbacks use them. Deleting it here keeps those members alive
// until it has stopped.
EnvioLiquidacionMasivo::~EnvioLiquidacionMasivo()
{
    // A mail still in flight is waited for first.
    delete m_ejecucion;
}

bool EnvioLiquidacionMasivo::EnCurso() const
{
    return m_ejecucion && m_ejecucion->EnCurso();
}

bool EnvioLiquidacionMasivo::Iniciar()
{
    m_error.clear();
    // A call during a run returns false with Error() empty, because m_error was cleared just above
    // and nothing went wrong.
    if (EnCurso())
        return false;
    if (!Derechos::PuedeEnviarMail()) {
        m_error = Derechos::TextoSinPermisoMail();
        return false;
    }
    // The account is read once and serves for all the mails of the run.
    if (!CuentaSMTPAgenciaParaEnviar(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_cuenta, m_error))
        return false;
    // The results are reset after the checks, so a refused start leaves the counts and lines of
    // the previous run in place.
    m_enviados = 0;
    m_faltantes.clear();
    delete m_ejecucion;
    m_ejecucion = new EjecucionMasiva(
        int(m_destinos.size()), [this](int i) { return paso(i); }, [this](int i) { continuar(i); }, this);
    // The signals are connected before the start, so that none is missed.
    connect(m_ejecucion, &EjecucionMasiva::Avance, this, &EnvioLiquidacionMasivo::Avance);
    connect(m_ejecucion, &EjecucionMasiva::Terminada, this, &EnvioLiquidacionMasivo::Terminado);
    m_ejecucion->Iniciar();
    return true;
}

void EnvioLiquidacionMasivo::Cancelar()
{
    if (m_ejecucion)
        m_ejecucion->Cancelar();
}

// Returns the work that sends one mail, or an empty function when there is nothing to run; the
// reason is then already in m_faltantes.
std::function<void()> EnvioLiquidacionMasivo::paso(int indice)
{
    const Destino &d = m_destinos.at(indice);
    // Done before the address is looked at, so it also happens for an owner that is skipped.
    m_envio.Olvidar();
    if (d.email.trimmed().isEmpty()) {
        m_faltantes << QStringLiteral("- Falta indicar el mail de : ") + d.propietario;
        return {};
    }
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString responder = EmpresaActual ? EmpresaActual->email : QString();
    auto mail = std::make_unique<TFSendMail>();
    mail->SetConexion(m_conexion);
    mail->SetDatos(d.email.trimmed(), AsuntoMailLiquidacion(false, m_mes, m_anio, m_consorcio),
                   CuerpoMailLiquidacion(false, d.propietario, m_consorcio, m_mes, m_anio));
    mail->SetTipoEnvio(TiposEnvioMail.ReciboPropietario);
    mail->AdjuntarArchivo(m_adjunto);
    QString error;
    // The mail is moved into m_envio and cannot be used here afterwards. The cancel flag is passed
    // by address and belongs to m_ejecucion, which must therefore outlive the work.
    auto trabajo = m_envio.Preparar(std::move(mail), m_cuenta, empresa, responder, m_opciones,
                                    &m_ejecucion->BanderaCancelar(), error);
    if (!trabajo)
        m_faltantes << QStringLiteral("- No fue posible enviar la liquidación a : ") + d.propietario
                           + QStringLiteral(" - ") + d.email + QStringLiteral(" (") + error + QStringLiteral(")");
    return trabajo;
}

void EnvioLiquidacionMasivo::continuar(int indice)
{
    const Destino &d = m_destinos.at(indice);
    QString error;
    switch (m_envio.Terminar(m_cuenta.remitente, error)) {
    case MailEnCurso::Fin::Enviado:
        ++m_enviados;
        break;
    case MailEnCurso::Fin::EnviadoSinRegistrar:
        ++m_enviados;
        m_faltantes << QStringLiteral("- La liquidación a ") + d.propietario
                           + QStringLiteral(" fue enviada, pero no se pudo registrar el envío: ") + error;
        break;
    case MailEnCurso::Fin::Fallido:
        m_faltantes << QStringLiteral("- No fue posible enviar la liquidación a : ") + d.propietario
                           + QStringLiteral(" - ") + d.email + QStringLiteral(" (") + error + QStringLiteral(")");
        break;
    case MailEnCurso::Fin::Ninguno:
        break;
    }
}

// The total includes owners without an address: with 5 owners, one of them without, a full run
// reports 4 of 5 and then lists the missing one.
QStringList EnvioLiquidacionMasivo::LineasFinales(bool cancelada) const
{
    QStringList r;
    if (cancelada)
        r << QStringLiteral("Se canceló el envío: se enviaron %1 de %2 mails.").arg(m_enviados).arg(Cantidad());
    else
        r << QStringLiteral("Se enviaron %1 de %2 mails de la liquidación.").arg(m_enviados).arg(Cantidad());
    r << m_faltantes;
    return r;
}
