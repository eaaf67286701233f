/*
 * Reads the SMTP accounts kept in the database, opens their passwords and starts the desktop's
 * mail composer. The agency's and the installation's accounts differ in table and condition but
 * share leerCuenta, which passes the stored password to AbrirClaveGuardada. That function may
 * rewrite an old password in its sealed form, so reading an account can also write to the
 * database.
 */
#include "shell/domain/CuentasCorreo.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

QString AbrirClaveSMTP(const QString &guardada)
{
    if (guardada.isEmpty())
        return {};
    // Tested before the old cipher, which has no mark of its own: a sealed text that went on to
    // DesencriptarClave would come out as a wrong password.
    if (EsSecretoSellado(guardada))
        return AbrirSecreto(guardada);
    return DesencriptarClave(guardada, CifradoClaveInicial());
}

QString AbrirClaveGuardada(Conexion &c, const QString &guardada, const UbicacionClave &donde,
                           const ContextoDeTrabajo &ctx)
{
    const QString claro = AbrirClaveSMTP(guardada);
    // Opening comes first and outside the try, so a password that cannot be opened still throws to
    // the caller. The open transaction is a reason to skip the sealing because the write would
    // then be confirmed or undone with the caller's work.
    if (guardada.isEmpty() || EsSecretoSellado(guardada) || c.NivelTransaccion() > 0
        || !Derechos::PuedeEscribir(ctx.usuario, ctx.soloLectura, Derechos::ModuloPropio,
                                    Derechos::Accion::Modificacion))
        return claro;
    try {
        Parametros p = donde.parametros;
        p.Set(QStringLiteral("claveSellada"), SellarSecreto(claro));
        // The old text goes into the condition: if another desk stored a new password since the
        // read, the UPDATE matches no row and the new one stays.
        p.Set(QStringLiteral("claveCifrada"), guardada);
        Transaccion t(c);
        c.Modificar(QStringLiteral("UPDATE %1 SET %2 = :claveSellada WHERE %3 AND %2 = :claveCifrada")
                        .arg(donde.tabla, donde.columna, donde.condicion),
                    p);
        t.Confirmar();
    } catch (const std::exception &) {
        // The password was opened all the same; it is sealed on a later read.
    }
    return claro;
}

namespace {

CuentaCorreo leerCuenta(Conexion &c, const QString &sql, const Parametros &p, const UbicacionClave &donde,
                        const ContextoDeTrabajo &ctx)
{
    CuentaCorreo r;
    QSqlQuery q = c.Ejecutar(sql, p);
    // Without a row the account comes back default-built; its empty remitente makes
    // CuentaSMTPAgenciaParaEnviar refuse it.
    if (!q.next())
        return r;
    r.cuenta.servidor = LeerTexto(q.value(0)).trimmed();
    r.cuenta.usuario = LeerTexto(q.value(1)).trimmed();
    const QString guardada = LeerTexto(q.value(2));
    // Null, 0 and negative ports all become 25; a stored 587 stays 587.
    const int puerto = LeerEntero(q.value(3), 25);
    r.cuenta.puerto = puerto > 0 ? puerto : 25;
    r.cuenta.permitirSinTLS = LeerBooleano(q.value(4), false);
    r.remitente = r.cuenta.usuario;
    // The select is released before the password is opened, because AbrirClaveGuardada may run an
    // UPDATE on the same connection. The columns needed were copied out above.
    q.finish();
    r.cuenta.clave = AbrirClaveGuardada(c, guardada, donde, ctx);
    return r;
}

ClienteCorreo::Lanzador &lanzadorActual()
{
    static ClienteCorreo::Lanzador lanzador;
    return lanzador;
}

}

CuentaCorreo CuentaSMTPAgencia(Conexion &c, const ContextoDeTrabajo &ctx)
{
    const Parametros p{{QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    return leerCuenta(c,
                      QStringLiteral("SELECT smtpServer, smtpUser, smtpPassword, smtpPort, smtpSinTLS"
                                     " FROM Parametros WHERE idEmpresa = :idEmpresa"),
                      p, {QStringLiteral("Parametros"), QStringLiteral("smtpPassword"),
                          QStringLiteral("idEmpresa = :idEmpresa"), p},
                      ctx);
}

bool CuentaSMTPAgenciaParaEnviar(Conexion &c, const ContextoDeTrabajo &ctx, CuentaCorreo &cuenta, QString &error)
{
    try {
        // When the read throws, the caller's cuenta keeps its former value; when the account is
        // merely incomplete, it has already been replaced.
        cuenta = CuentaSMTPAgencia(c, ctx);
    } catch (const std::exception &e) {
        error = TextoDeError(e);
        return false;
    }
    // remitente is the account's user, so an account with a server but a blank user is refused
    // too.
    if (cuenta.cuenta.servidor.isEmpty() || cuenta.remitente.isEmpty()) {
        error = QStringLiteral("No está configurada la cuenta SMTP de la inmobiliaria para el envío de mails.\n"
                               "Indíquela en los parámetros de la inmobiliaria.");
        return false;
    }
    return true;
}

CuentaCorreo CuentaSMTPSistema(Conexion &c, const ContextoDeTrabajo &ctx)
{
    return leerCuenta(c,
                      QStringLiteral("SELECT smtpServer, smtpUser, smtpPassword, smtpPort, smtpSinTLS"
                                     " FROM ParametrosSistema WHERE idParametroSistema = 1"),
                      {}, {QStringLiteral("ParametrosSistema"), QStringLiteral("smtpPassword"),
                           QStringLiteral("idParametroSistema = 1"), {}},
                      ctx);
}

QString ProbarConexionSMTP(const CuentaSMTP &cuenta, const OpcionesCorreo &opciones)
{
    const ResultadoCorreo r = ProbarCuentaSMTP(cuenta, opciones);
    return r.enviado ? QStringLiteral("¡Conectado!") : QStringLiteral("No Conectado:") + r.TextoCompleto();
}

namespace ClienteCorreo {
void Reemplazar(Lanzador lanzador)
{
    lanzadorActual() = std::move(lanzador);
}

bool Lanzar(const QString &programa, const QStringList &argumentos)
{
    // The replacement goes before the platform check, so a test running offscreen still receives
    // the call.
    if (lanzadorActual())
        return lanzadorActual()(programa, argumentos);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    const QString ruta = QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty())
        return false;
    // True means that the process started, not that a mail was written or sent; the composer runs
    // on independently of this program.
    return QProcess::startDetached(ruta, argumentos);
}
}
