#include "properties/ApoyoInmuebles.h"
#include "plataforma/ServidorFtpPrueba.h"

#include "plataforma/Dataset.h"
#include "plataforma/Secretos.h"
#include "properties/windows/ImagenesAPublicar.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

using PublicacionImagenes::Imagen;

class ImagenesAPublicarBD : public BaseInmueblesBD
{
protected:
    void TearDown() override
    {
        delete ventana;
        BaseInmueblesBD::TearDown();
    }
    // A picture file in the property's folder.
    void Archivo(const QString &codigo, const QString &nombre, const QByteArray &contenido)
    {
        const QString carpeta = ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), codigo);
        ASSERT_TRUE(QDir().mkpath(carpeta));
        QFile f(QDir(carpeta).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    static CuentaFtp Cuenta(quint16 puerto)
    {
        CuentaFtp c;
        c.servidor = "127.0.0.1";
        c.puerto = puerto;
        c.usuario = "agencia";
        c.clave = "secreta";
        c.permitirSinTLS = true;
        return c;
    }
    QPointer<TFImagenesAPublicar> ventana;
};

// The window lists the pictures not yet synchronised, uploads them on a
// worker thread and marks them; the list then shows only what is left.
TEST_F(ImagenesAPublicarBD, VentanaSincronizaYMarca)
{
    ServidorFtpPrueba servidor;
    con().Modificar("UPDATE Parametros SET ftpHost = '127.0.0.1', ftpUser = 'agencia', ftpPassword = :c"
                    " WHERE idEmpresa = :e",
                    {{"c", SellarSecreto(QStringLiteral("secreta"))}, {"e", idEmpresa}});
    const int inm = Inmueble(Persona("Dueño"));
    Archivo("DE12", "frente.jpg", "uno");
    for (auto [nombre, sincronizada] : {std::pair<const char *, int>{"frente.jpg", 0}, {"falta.jpg", 0}, {"hecha.jpg", 1}})
        con().Modificar("INSERT INTO Imagenes (idInmueble, titulo, ruta, sincronizada, idEmpresa)"
                        " VALUES (:i, 'Foto', :r, :s, :e)",
                        {{"i", inm}, {"r", QString::fromLatin1(nombre)}, {"s", sincronizada}, {"e", idEmpresa}});
    ventana = new TFImagenesAPublicar;
    ventana->SetConexion(&con());
    ventana->PermitirSinTLS = true;
    ventana->PuertoFtp = servidor.Puerto();
    ventana->show();
    ASSERT_EQ(ventana->qInforme->CantidadFilas(), 2);
    EXPECT_EQ(ventana->qInforme->Valor(0, "Existe").toString(), "Disponible para sincronizar en Internet");
    EXPECT_EQ(ventana->qInforme->Valor(1, "Existe").toString(),
              "Esta imagen no existe en la ruta indicada ( Debe ser sincronizada desde la PC donde fue cargada )");

    ventana->ASincronizarExecute();
    ventana->EsperarSincronizacion();
    EXPECT_EQ(servidor.Archivos().keys(),
              QStringList{QStringLiteral("/public_html/Vardelia/ImagenesEmpresas/%1/DE12/frente.jpg").arg(idEmpresa)});
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Imagenes WHERE sincronizada = 1").toInt(), 2);
    EXPECT_EQ(ventana->qInforme->CantidadFilas(), 1);
    EXPECT_EQ(ventana->pbTotal->value(), 2);
}

} // namespace
