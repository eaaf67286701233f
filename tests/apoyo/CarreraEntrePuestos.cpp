/*
 * Stages two database desks on two threads and reports whether one really met the other. In the
 * one-sided races the holding desk stops in Retener() until the other waits or ends. ALaVez()
 * instead releases both desks from a barrier, and Cruzar() counts the meetings. Thread ids in
 * atomics tell the hooks which desk is calling, and results are read after the joins. The races
 * share the members they reset at the start, so one object runs one race at a time.
 */
#include "apoyo/CarreraEntrePuestos.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QThread>

#include <barrier>
#include <mutex>

#include <utility>

namespace {
// Runs one desk's work; what it threw, as the user reads it (empty if nothing).
QString errorDe(const std::function<void()> &trabajo)
{
    // An exception that leaves a thread's function ends the whole program, so a desk's failure
    // travels back as text.
    try {
        trabajo();
    } catch (const std::exception &e) {
        return TextoDeError(e);
    } catch (...) {
        return QStringLiteral("error desconocido");
    }
    return {};
}
}

CarreraEntrePuestos::CarreraEntrePuestos(PerfilConexion perfil, QString usuario)
    : m_perfil(std::move(perfil)), m_usuario(std::move(usuario))
{
}

void CarreraEntrePuestos::empezar(Conexion *retenida, std::function<void()> alRetener)
{
    // These resets come before the second thread exists, so it cannot see values left by an
    // earlier race.
    m_retenida = retenida;
    m_alRetener = std::move(alRetener);
    m_retuvo = false;
    m_otroTermino = false;
    m_encuentro = Encuentro::Nada;
}

void CarreraEntrePuestos::Retener()
{
    // The thread is checked first: a call from the other desk must not set m_retuvo and use up the
    // holder's single stop.
    if (m_hiloRetiene.load() != std::this_thread::get_id() || m_retuvo.exchange(true))
        return;
    m_alRetener();
    m_encuentro = m_espera.EsperarAlOtro(*m_retenida, [this] { return m_otroTermino.load(); });
}

CarreraEntrePuestos::Resultado CarreraEntrePuestos::RetieneOtroPuesto(const QString &nombre,
                                                                      const std::function<void(Conexion &)> &retiene,
                                                                      Conexion &propia,
                                                                      const std::function<void()> &otro)
{
    std::atomic<bool> puedeEmpezar{false};
    // The connection is null for now because the holder opens its own inside its thread.
    empezar(nullptr, [&] { puedeEmpezar = true; });
    Resultado r;
    std::thread hilo([&] {
        r.errorRetiene = errorDe([&] {
            Conexion c(nombre);
            c.Abrir(m_perfil, m_usuario);
            m_retenida = &c;
            // From here Retener() accepts this thread, so m_retenida has to be set already.
            m_hiloRetiene = std::this_thread::get_id();
            retiene(c);
            m_hiloRetiene = std::thread::id();
        });
        // A throw skips the reset inside the lambda, so it is repeated here.
        m_hiloRetiene = std::thread::id();
        // A holder that failed or never called Retener() must still free the loop below, which has
        // no time limit.
        puedeEmpezar = true;
    });
    {
        const auto vigilancia = m_espera.Vigilar(propia);
        while (!puedeEmpezar)
            QThread::msleep(2);
        r.errorOtro = errorDe(otro);
    }
    // Set before the join: a holder still in Retener() would otherwise sit out its full wait while
    // this thread waits for it.
    m_otroTermino = true;
    hilo.join();
    r.encuentro = m_encuentro;
    return r;
}

CarreraEntrePuestos::Resultado CarreraEntrePuestos::RetieneEstePuesto(Conexion &propia,
                                                                      const std::function<void()> &retiene,
                                                                      const QString &nombre,
                                                                      const std::function<void(Conexion &)> &otro)
{
    Resultado r;
    std::thread hilo;
    // Retener() calls this on the holding thread, which is the current one, so `hilo` is assigned
    // and joined on the same thread.
    const auto arrancar = [&] {
        hilo = std::thread([&] {
            r.errorOtro = errorDe([&] {
                Conexion c(nombre);
                c.Abrir(m_perfil, m_usuario);
                const auto vigilancia = m_espera.Vigilar(c);
                otro(c);
            });
            m_otroTermino = true;
        });
    };
    empezar(&propia, arrancar);
    m_hiloRetiene = std::this_thread::get_id();
    r.errorRetiene = errorDe(retiene);
    m_hiloRetiene = std::thread::id();
    // If `retiene` ended without reaching Retener(), the other desk has not started; it runs now
    // and `encuentro` stays Nada.
    if (!hilo.joinable())
        arrancar();
    hilo.join();
    r.encuentro = m_encuentro;
    return r;
}

CarreraEntrePuestos::Cruce CarreraEntrePuestos::ALaVez(
    const QString &nombre, const std::function<void(int, Conexion &, const std::function<void()> &)> &puesto)
{
    m_llegaron = 0;
    m_terminaron = 0;
    m_cruces = 0;
    m_enCruce[0] = m_enCruce[1] = false;
    std::barrier juntos(2);
    std::mutex guarda;
    QStringList errores;
    const auto correr = [&](int i) {
        bool largado = false;
        const QString error = errorDe([&] {
            Conexion c(nombre + QString::number(i));
            c.Abrir(m_perfil, m_usuario);
            const auto vigilancia = m_espera.Vigilar(c);
            m_conexiones[i] = &c;
            m_hilos[i] = std::this_thread::get_id();
            puesto(i, c, [&] {
                // Marked before waiting at the barrier, so a desk that fails later does not also
                // drop out of it.
                largado = true;
                juntos.arrive_and_wait();
            });
            m_hilos[i] = std::thread::id();
        });
        m_hilos[i] = std::thread::id();
        // Frees a desk held in Cruzar() whose partner ended without getting there.
        ++m_terminaron;
        // A desk that failed before the start lets the other one go alone.
        if (!largado)
            juntos.arrive_and_drop();
        if (!error.isEmpty()) {
            std::lock_guard<std::mutex> l(guarda);
            errores << error;
        }
    };
    std::thread t0(correr, 0), t1(correr, 1);
    t0.join();
    t1.join();
    return {m_cruces.load(), errores};
}

void CarreraEntrePuestos::Cruzar()
{
    const auto yo = std::this_thread::get_id();
    // A thread that belongs to neither desk gets -1 and passes straight through.
    const int i = m_hilos[0].load() == yo ? 0 : m_hilos[1].load() == yo ? 1 : -1;
    if (i < 0)
        return;
    ++m_llegaron;
    // Held here, this desk has read what the other will write and has not
    // written yet. The other desk held here too at this moment is a
    // crossing: both read before either wrote. One that arrives once this
    // desk has gone on (written, maybe committed, its thread still running)
    // is not.
    m_enCruce[i] = true;
    // Each desk raises its own flag before reading the other's. If desk 0 is held and desk 1
    // arrives, desk 1 reads true and counts a crossing, while desk 0, which read false, counts one
    // just if it saw desk 1 wait for its lock.
    const bool juntos = m_enCruce[1 - i].load();
    const Encuentro e =
        m_espera.EsperarAlOtro(*m_conexiones[i], [this] { return m_llegaron == 2 || m_terminaron > 0; });
    m_enCruce[i] = false;
    if (e == Encuentro::Espero || juntos)
        ++m_cruces;
}
