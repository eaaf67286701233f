/*
 * Downloads pictures on a small thread pool and hands each one back on the owner's thread. Pedir
 * files a watcher under the address and starts a job that puts its image into a promise; when that
 * finishes, the watcher's handler takes the address out of m_enCurso, keeps a readable picture in
 * m_descargadas and emits Terminada. The job uses only what it captured, never the object itself,
 * and the shared Control is how CancelarTodo reaches it.
 */
#include "FrameWork/functions/DescargaImagenes.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Red.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>

namespace {

// The pool of the downloads: a few threads, apart from Qt's global pool so
// that slow servers never hold up other work.
QThreadPool &poolDescargas()
{
    // Created once and not deleted: QThreadPool's destructor waits for its threads, so destroying
    // it at exit would hold the program until the downloads ended.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        p->setExpiryTimeout(10000);
        return p;
    }();
    return *pool;
}

QImage leerImagen(const QByteArray &datos)
{
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // Applies the orientation stored in the picture's metadata, which the reader otherwise
    // ignores.
    lector.setAutoTransform(true);
    return lector.read();
}

} // namespace

DescargadorImagenes::DescargadorImagenes(QObject *parent)
    : QObject(parent), m_control(std::make_shared<Control>())
{
}

DescargadorImagenes::~DescargadorImagenes()
{
    CancelarTodo();
}

void DescargadorImagenes::SetTiempos(int msConexion, int msTotal)
{
    m_msConexion = msConexion;
    m_msTotal = msTotal;
}

bool DescargadorImagenes::Descargada(const QString &url, QImage *imagen) const
{
    const auto it = m_descargadas.constFind(url);
    if (it == m_descargadas.constEnd())
        return false;
    if (imagen)
        *imagen = it.value();
    return true;
}

void DescargadorImagenes::CancelarTodo()
{
    // Running downloads see the flag at their next progress call and stop;
    // the watchers go now, so their answers are never delivered.
    m_control->cancelado = true;
    // Later requests get a new flag. Running jobs hold the old one, which stays true; setting it
    // back to false would let them go on.
    m_control = std::make_shared<Control>();
    for (QFutureWatcher<QImage> *w : std::as_const(m_enCurso)) {
        // deleteLater acts only once the event loop runs, so the signal is cut first.
        w->disconnect(this);
        w->deleteLater();
    }
    m_enCurso.clear();
}

void DescargadorImagenes::Pedir(const QString &url)
{
    // Only addresses on their way are skipped; one already in m_descargadas is downloaded again
    // unless the caller asks Descargada first.
    if (m_enCurso.contains(url))
        return;
    auto promesa = std::make_shared<QPromise<QImage>>();
    auto *vigia = new QFutureWatcher<QImage>(this);
    m_enCurso.insert(url, vigia);
    connect(vigia, &QFutureWatcher<QImage>::finished, this, [this, vigia, url] {
        // After a cancel the same address may have been asked for again, so only the watcher now
        // on file may answer.
        if (m_enCurso.value(url) != vigia)
            return;
        m_enCurso.remove(url);
        const QFuture<QImage> f = vigia->future();
        const QImage imagen = f.resultCount() > 0 ? f.result() : QImage();
        vigia->deleteLater();
        if (!imagen.isNull())
            m_descargadas.insert(url, imagen);
        emit Terminada(url, imagen);
    });
    // Set after connecting, so that a quick finish is not missed.
    vigia->setFuture(promesa->future());

    OpcionesHttp opciones;
    opciones.msConexion = m_msConexion;
    opciones.msTotal = m_msTotal;
    const std::shared_ptr<Control> control = m_control;
    opciones.cancelar = [control] { return control->cancelado.load(); };
    promesa->start();
    poolDescargas().start([promesa, url, opciones, control] {
        QImage imagen;
        if (!control->cancelado && !url.trimmed().isEmpty()) {
            QByteArray datos;
            if (DescargarImagen(url, datos, opciones) == 200 && !control->cancelado)
                imagen = leerImagen(datos);
        }
        // Reached on failure and cancellation too: without a finish the address would stay in
        // m_enCurso and block later requests for it.
        promesa->addResult(imagen);
        promesa->finish();
    });
}
