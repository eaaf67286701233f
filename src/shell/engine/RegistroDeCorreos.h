#pragma once
#include <QString>

class Conexion;
struct ContextoDeTrabajo;

// The record of the mails the program sent (EnviosDeMails).
namespace RegistroDeCorreos {

struct Envio {
    QString asunto;       // cut to 150 characters
    QString remitente;    // cut to 100
    QString destinatario; // cut to 2000
    int idTipoEnvio = 1;
};

// Records a mail sent now (date and time from the program's clock) by the
// work context's user of its agency, in one transaction. It records what
// happened, so it is written also while the program runs read-only.
void Registrar(Conexion &c, const ContextoDeTrabajo &ctx, const Envio &envio);

}
