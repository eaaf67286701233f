#include "consortia/windows/EnviosLiquidacionCO.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "shell/kit/SendMail.h"

namespace {

QString archivoEnDatos(const QString &carpeta, const QString &nombre)
{
    const QString dir = Carpetas::Datos() + QLatin1Char('/') + carpeta;
    if (!Carpetas::Asegurar(dir))
        throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta \"%1\".").arg(carpeta));
    const QString ruta = Carpetas::RutaSegura(dir, Carpetas::NombreArchivoLimpio(nombre));
    if (ruta.isEmpty())
        throw ErrorArchivo(QStringLiteral("El nombre del archivo no es válido."));
    return ruta;
}

} // namespace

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

QString AsuntoMailLiquidacion(bool cupon, int mes, int anio, const QString &consorcio)
{
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    if (cupon)
        return empresa + QStringLiteral(" | Cupón de pago consorcio ") + NombreMes(mes) + QStringLiteral(" ")
               + QString::number(anio);
    return empresa + QStringLiteral(" | Liquidación de Consorcio ") + NombreMes(mes) + QStringLiteral(" ")
           + QString::number(anio) + QStringLiteral(" ") + consorcio;
}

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
    if (EnCurso())
        return false;
    try {
        m_cuenta = CuentaSMTPAgencia(ConexionDeTrabajo(m_conexion), UsuarioActual.idEmpresa);
    } catch (const std::exception &e) {
        m_error = TextoDeError(e);
        return false;
    }
    if (m_cuenta.cuenta.servidor.isEmpty() || m_cuenta.remitente.isEmpty()) {
        m_error = QStringLiteral("No está configurada la cuenta SMTP de la inmobiliaria para el envío de mails.\n"
                                 "Indíquela en los parámetros de la inmobiliaria.");
        return false;
    }
    m_enviados = 0;
    m_faltantes.clear();
    delete m_ejecucion;
    m_ejecucion = new EjecucionMasiva(
        int(m_destinos.size()), [this](int i) { return paso(i); }, [this](int i) { continuar(i); }, this);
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

std::function<void()> EnvioLiquidacionMasivo::paso(int indice)
{
    const Destino &d = m_destinos.at(indice);
    m_mail.reset();
    m_resultado.reset();
    if (d.email.trimmed().isEmpty()) {
        m_faltantes << QStringLiteral("- Falta indicar el mail de : ") + d.propietario;
        return {};
    }
    const QString empresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString responder = EmpresaActual ? EmpresaActual->email : QString();
    m_mail = std::make_unique<TFSendMail>();
    m_mail->SetConexion(m_conexion);
    m_mail->SetDatos(d.email.trimmed(), AsuntoMailLiquidacion(false, m_mes, m_anio, m_consorcio),
                     CuerpoMailLiquidacion(false, d.propietario, m_consorcio, m_mes, m_anio));
    m_mail->SetTipoEnvio(TiposEnvioMail.ReciboPropietario);
    m_mail->AdjuntarArchivo(m_adjunto);
    QString error;
    auto resultado = std::make_shared<ResultadoCorreo>();
    auto trabajo = m_mail->PrepararEnvioEnHilo(m_cuenta, empresa, responder, m_opciones,
                                               &m_ejecucion->BanderaCancelar(), resultado, error);
    if (!trabajo) {
        m_faltantes << QStringLiteral("- No fue posible enviar la liquidación a : ") + d.propietario
                           + QStringLiteral(" - ") + d.email + QStringLiteral(" (") + error + QStringLiteral(")");
        m_mail.reset();
        return {};
    }
    m_resultado = resultado;
    return trabajo;
}

void EnvioLiquidacionMasivo::continuar(int indice)
{
    if (!m_mail || !m_resultado)
        return;
    const Destino &d = m_destinos.at(indice);
    if (m_resultado->enviado) {
        ++m_enviados;
        try {
            m_mail->RegistrarEnvio(m_cuenta.remitente);
        } catch (const std::exception &e) {
            m_faltantes << QStringLiteral("- La liquidación a ") + d.propietario
                               + QStringLiteral(" fue enviada, pero no se pudo registrar el envío: ") + TextoDeError(e);
        }
    } else if (!m_resultado->cancelado) {
        m_faltantes << QStringLiteral("- No fue posible enviar la liquidación a : ") + d.propietario
                           + QStringLiteral(" - ") + d.email + QStringLiteral(" (") + m_resultado->error
                           + QStringLiteral(")");
    }
    m_mail.reset();
    m_resultado.reset();
}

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
