/*
 * Adds one row to EnviosDeMails for each call, taking the texts from the Envio and the user and
 * agency from the work context.
 */
#include "shell/engine/RegistroDeCorreos.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace RegistroDeCorreos {

void Registrar(Conexion &c, const ContextoDeTrabajo &ctx, const Envio &envio)
{
    Transaccion t(c);
    // The texts are cut before binding: a subject of 180 characters is stored as its first 150,
    // while a shorter one is stored whole. No modification right is asked first, unlike in the
    // preferences' functions.
    c.Modificar(
        QStringLiteral("INSERT INTO EnviosDeMails (fecha, hora, asunto, remitente, destinatario, idTipoEnvio,"
                       " enviadoDesdeApp, idEmpresa, idUsuario, fechaAlta, fechaMod, estado) VALUES (:fecha, :hora,"
                       " :asunto, :remitente, :destinatario, :idTipoEnvio, 0, :idEmpresa, :idUsuario, :fechaAlta,"
                       " NULL, 'A')"),
        {{QStringLiteral("fecha"), Reloj::Hoy()},
         {QStringLiteral("hora"), HoraActual()},
         {QStringLiteral("asunto"), envio.asunto.left(150)},
         {QStringLiteral("remitente"), envio.remitente.left(100)},
         {QStringLiteral("destinatario"), envio.destinatario.left(2000)},
         {QStringLiteral("idTipoEnvio"), envio.idTipoEnvio},
         {QStringLiteral("idEmpresa"), ctx.idEmpresa},
         {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
         {QStringLiteral("fechaAlta"), Reloj::Hoy()}});
    t.Confirmar();
}

}
