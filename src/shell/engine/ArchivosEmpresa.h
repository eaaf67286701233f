#pragma once
#include "plataforma/Ftp.h"

#include <QString>

struct ContextoDeTrabajo;

class Conexion;

// The agency's logo file and the web space it is published to.

// Copies a picture chosen by the user into the data folder under a generated
// name ("logo_empresa_<id>_<time>.<ext>", png, jpg, jpeg, bmp or gif) and
// returns that file name, which is what the agency row stores. Throws
// ErrorArchivo when the file is not a picture of those kinds or cannot be
// copied.
QString CopiarLogoEmpresa(const QString &origen, int idEmpresa);
// The same for any picture: "<prefijo>_<time>.<ext>"; `queEs` names it in
// the error ("el logo").
QString CopiarImagenADatos(const QString &origen, const QString &prefijo, const QString &queEs);
// The full path of a stored logo name (a file name under the data folder, or
// the absolute path of older installations); empty when refused.
QString RutaArchivoLogo(const QString &guardado);

// The FTP account of the work context's agency (Parametros ftpHost, ftpUser,
// ftpPassword), the password opened only here. Plain FTP is not allowed for
// it. Throws ErrorVardelia when it cannot be read or opened.
CuentaFtp CuentaFtpAgencia(Conexion &c, const ContextoDeTrabajo &ctx);
// Where the logo goes on the agency's web space:
// "/public_html/Vardelia/ImagenesEmpresas/<id>/Logo/<file name>".
QString RutaRemotaLogo(int idEmpresa, const QString &archivoLocal);
