#pragma once
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

template <typename T> class QFutureWatcher;

// Fetches pictures of the web image store without blocking the window that
// shows them: each address is downloaded (DescargarImagen) on a worker thread
// of its own pool, with connection and total time limits, and the answer comes
// back to the owner's thread as the signal Terminada. No event loop runs
// while waiting.
//
// A window owns one (as a child): when the window goes, the downloader goes
// with it, every download still running is cancelled and its answer is
// dropped, so nothing reaches a window that no longer exists.
class DescargadorImagenes : public QObject
{
    Q_OBJECT
public:
    explicit DescargadorImagenes(QObject *parent = nullptr);
    ~DescargadorImagenes() override;

    // Limits of each download (5 s to connect, 20 s in all unless set).
    void SetTiempos(int msConexion, int msTotal);

    // Starts downloading the address; an address already on its way is not
    // asked twice. Terminada follows, on this object's thread, with the
    // picture (status 200 and a readable image) or a null image (any other
    // answer, no answer in time, or an empty address).
    void Pedir(const QString &url);
    // A picture this downloader already brought (kept while it lives).
    bool Descargada(const QString &url, QImage *imagen = nullptr) const;
    // Cancels every download on its way; their answers never arrive.
    void CancelarTodo();
    // Downloads on their way.
    int Pendientes() const { return int(m_enCurso.size()); }

signals:
    void Terminada(const QString &url, const QImage &imagen);

private:
    struct Control {
        std::atomic<bool> cancelado{false};
    };

    std::shared_ptr<Control> m_control;
    QHash<QString, QFutureWatcher<QImage> *> m_enCurso;
    QHash<QString, QImage> m_descargadas;
    int m_msConexion = 5000;
    int m_msTotal = 20000;
};
