#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Ftp.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QList>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QThread;

// The copy of the agency's property pictures to its web space by FTP, so
// that other computers and the web can show them.
namespace PublicacionImagenes {

// One listed picture: origin 1 a property picture (marked as synchronised
// once uploaded), 2 a comparable's picture, 3 an appraisal's location
// picture (uploaded on every run, never marked).
struct Imagen {
    int origen = 1;
    int idImagen = 0;
    QString codigo;      // the property's code (trimmed for the folder)
    QString ruta;        // the stored name of the picture's file
    bool sincronizada = false;
};

// "/public_html/Vardelia/ImagenesEmpresas/" + agency + "/" + trimmed code + "/" + file name.
QString RutaRemota(int idEmpresa, const QString &codigo, const QString &archivo);
// The picture's file on this computer: only a file that exists inside the
// images folder, by canonical path (links and ".." resolved); empty otherwise.
QString ArchivoLocal(const Imagen &imagen);

struct Resultado {
    int procesadas = 0;
    QList<int> subidas;      // idImagen of the property pictures uploaded (to mark)
    int otrasSubidas = 0;    // comparables and locations uploaded
    bool fallo = false;      // an upload failed and the run stopped after it
    bool cancelado = false;
    ResultadoFtp error;      // the failed upload
};

// Uploads the pictures in order, stopping after the first failed upload or
// when `opciones.cancelar` says so. A property picture already synchronised,
// and a picture whose file is not on this computer, are skipped.
// `alProcesar(n)` is called after each row. Touches no database and no
// window: it runs on a worker thread.
Resultado Subir(const CuentaFtp &cuenta, int idEmpresa, const QList<Imagen> &imagenes, const OpcionesFtp &opciones,
                const std::function<void(int procesadas)> &alProcesar = {});

// Marks the uploaded property pictures of the agency as synchronised.
void Marcar(Conexion &c, int idEmpresa, const QList<int> &idImagenes);
}

// "Listado de imagenes a publicar en Web".
class TFImagenesAPublicar : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFImagenesAPublicar(QWidget *parent = nullptr);
    ~TFImagenesAPublicar() override;

    QCheckBox *cbSoloNoSincronizadas = nullptr; // "Mostrar solo imágenes no sincronizadas"
    QAction *ASincronizar = nullptr;            // "Sincronizar Imágenes"
    QAction *ASincronizarImagen = nullptr;      // "Sincronizar solo la imagen seleccionada"
    QAction *ADetener = nullptr;                // "Detener"
    QAction *AVerInmueble = nullptr;            // "Ver Detalles del Inmueble"
    QProgressBar *pbTotal = nullptr;            // "Progreso de sincrozinación:"
    QProgressBar *pbActual = nullptr;           // "Imagen actual:"
    QLabel *lbProcesadas = nullptr;             // "Imágenes procesadas"

    // The FTP options of a run (tests shorten the limits, allow plain FTP on
    // a port of their own).
    OpcionesFtp OpcionesSubida;
    bool PermitirSinTLS = false;
    int PuertoFtp = 0; // 0: the account's
    // Waits for a run in progress to end (tests); `detener` asks it to stop first.
    void EsperarSincronizacion(bool detener = false);
    bool Sincronizando() const { return m_hilo != nullptr; }

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void ASincronizarExecute();
    void ASincronizarImagenExecute();
    void AVerInmuebleExecute();

protected:
    void closeEvent(QCloseEvent *e) override;
    void qInformeAfterOpen() override;

private:
    void sincronizar(const QList<PublicacionImagenes::Imagen> &imagenes);
    void alTerminar(const PublicacionImagenes::Resultado &r);
    PublicacionImagenes::Imagen imagenDeFila(int fila) const;
    QThread *m_hilo = nullptr;
    std::shared_ptr<std::atomic_bool> m_detener;
};
