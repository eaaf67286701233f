#pragma once
// What the picture-publication tests share, engine and window alike: a
// picture file in a property's folder and the account of the test FTP
// server.
#include "plataforma/Ftp.h"
#include "properties/engine/ImagenesInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace ApoyoPublicacionImagenes {

// Writes `contenido` as the picture `nombre` of the property `codigo`, in the
// images folder of the session's agency.
inline void Archivo(const QString &codigo, const QString &nombre, const QByteArray &contenido)
{
    const QString carpeta = ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), codigo);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile f(QDir(carpeta).filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// The account of the test server listening on `puerto` (plain FTP allowed).
inline CuentaFtp Cuenta(quint16 puerto)
{
    CuentaFtp c;
    c.servidor = "127.0.0.1";
    c.puerto = puerto;
    c.usuario = "agencia";
    c.clave = "secreta";
    c.permitirSinTLS = true;
    return c;
}

}
