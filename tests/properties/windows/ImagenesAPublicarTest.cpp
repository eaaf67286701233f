/*
 * Drives the upload window end to end, from rows in the database through a test FTP server to the
 * flag left on each row. The test stores the FTP account, writes one local file and inserts three
 * rows, then shows the window, uploads and compares the list, the server's files and the table.
 * The connection, port and TLS setting are given before the window is shown, and results are read
 * only after the upload has been waited for.
 */
#include "properties/ApoyoInmuebles.h"
#include "plataforma/ServidorFtpPrueba.h"
#include "properties/ApoyoPublicacionImagenes.h"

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

using ApoyoPublicacionImagenes::Archivo;
using ApoyoPublicacionImagenes::Cuenta;

using PublicacionImagenes::Imagen;

class ImagenesAPublicarBD : public BaseInmueblesBD
{
protected:
    void TearDown() override
    {
        // The window was given a pointer to con(), so it goes before the base class tears down. If
        // it has already been destroyed, the QPointer is null and the delete does nothing.
        delete ventana;
        BaseInmueblesBD::TearDown();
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
    // One row per case: pending with its file, pending without a file, and already synchronised.
    // Only the first two are listed, hence the 2 rows expected below.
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
    // hecha.jpg was marked from the start and frente.jpg is marked by the upload; falta.jpg stays
    // at 0 and is the row left in the list.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Imagenes WHERE sincronizada = 1").toInt(), 2);
    EXPECT_EQ(ventana->qInforme->CantidadFilas(), 1);
    // The bar counts both pending rows, the one without a file included.
    EXPECT_EQ(ventana->pbTotal->value(), 2);
}

} // namespace
