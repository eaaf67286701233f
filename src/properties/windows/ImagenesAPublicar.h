#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Ftp.h"
#include "properties/engine/PublicacionImagenes.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QList>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QThread;

// "Listado de imágenes a publicar en Web".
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
    QProgressBar *pbTotal = nullptr;            // "Progreso de sincronización:"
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
    // The session's work context as of the last reading of the list (the
    // images folder of the calculated column).
    ContextoDeTrabajo m_ctx;
};
