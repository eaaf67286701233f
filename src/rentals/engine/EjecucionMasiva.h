#pragma once
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

class QThread;

// A bulk run over a list of items, one item per turn of the event loop: the
// window stays responsive, shows the progress and can cancel, and no nested
// event loop is ever started.
//
// Each item's work runs on the main thread (`Paso`). When part of it blocks
// (a mail exchange), the step hands that part back as a function: it runs on
// a worker thread and must not touch the database connection or any window;
// `Continuacion` then finishes the item on the main thread. Cancelling stops
// before the next item; a worker part still running may poll
// BanderaCancelar() to stop early, and its item is still finished by
// `Continuacion`.
class EjecucionMasiva : public QObject
{
    Q_OBJECT
public:
    using TrabajoEnHilo = std::function<void()>;
    using Paso = std::function<TrabajoEnHilo(int indice)>;
    using Continuacion = std::function<void(int indice)>;

    EjecucionMasiva(int cantidad, Paso paso, Continuacion continuacion = {}, QObject *parent = nullptr);
    // Waits for a worker part still running.
    ~EjecucionMasiva() override;

    // Starts with the first item at the next turn of the event loop.
    void Iniciar();
    void Cancelar();
    bool Cancelada() const { return m_cancelar.load(); }
    bool EnCurso() const { return m_enCurso; }
    int Hechos() const { return m_hechos; }
    int Cantidad() const { return m_cantidad; }
    const std::atomic_bool &BanderaCancelar() const { return m_cancelar; }

signals:
    // After each item.
    void Avance(int hechos, int total);
    // Once, after the last item or after a cancel.
    void Terminada(bool cancelada);

private:
    void siguiente();
    void itemTerminado(int indice);
    void terminar();

    int m_cantidad = 0;
    Paso m_paso;
    Continuacion m_continuacion;
    int m_hechos = 0;
    bool m_enCurso = false;
    std::atomic_bool m_cancelar{false};
    QThread *m_hilo = nullptr;
};
