#pragma once
// Two desks racing for one lock, each on its own thread and connection. One
// desk holds the lock: where it holds it (inside its open transaction, or in
// a hook of the engine) it calls Retener(), and is held there until the other
// desk waits for that lock, or has ended without waiting (or 30 s). The other
// desk starts once the holding one is held there, or has ended without
// getting there. What the holding desk saw (EsperaEntrePuestos::Encuentro)
// comes back with what either desk threw, so that the test can check that
// the race did happen, and not two desks working one after the other.
#include "apoyo/EsperaEntrePuestos.h"
#include "plataforma/Alias.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class Conexion;

class CarreraEntrePuestos
{
public:
    using Encuentro = EsperaEntrePuestos::Encuentro;
    struct Resultado {
        Encuentro encuentro = Encuentro::Nada; // what the holding desk saw of the other one
        QString errorRetiene;                  // what the holding desk threw, as the user reads it
        QString errorOtro;                     // the same of the other desk
        bool SinErrores() const { return errorRetiene.isEmpty() && errorOtro.isEmpty(); }
        std::string Errores() const { return (errorRetiene + '\n' + errorOtro).toStdString(); }
    };

    // The desk that runs on a thread of its own opens its connection with this
    // profile and database account.
    CarreraEntrePuestos(PerfilConexion perfil, QString usuario);

    // The holding desk runs `retiene` on a thread of its own, through a
    // connection of its own named `nombre`; the other desk then runs `otro` on
    // this thread, through `propia`, whose waits for a lock are watched.
    Resultado RetieneOtroPuesto(const QString &nombre, const std::function<void(Conexion &)> &retiene,
                                Conexion &propia, const std::function<void()> &otro);
    // The holding desk runs `retiene` on this thread, through `propia`; the
    // other desk then runs `otro` on a thread of its own, through a watched
    // connection of its own named `nombre`.
    Resultado RetieneEstePuesto(Conexion &propia, const std::function<void()> &retiene, const QString &nombre,
                                const std::function<void(Conexion &)> &otro);

    // Both desks run `puesto` at once, each on a thread of its own through a
    // watched connection of its own, named `nombre` and its number (0 or 1).
    // Each gets ready, then calls `largar`: both go on together from there.
    // Where a desk calls Cruzar() (it has read what the other will write, and
    // holds its lock if any) it is held until the other desk waits for its
    // lock, or has got there too, or has ended. A crossing is counted only
    // where the other desk was seen waiting for this desk's lock, or was held
    // at Cruzar() itself at the same moment (both had read, neither had
    // written); a desk that gets there once the other has gone on does not
    // count, whether or not the other's thread has ended.
    struct Cruce {
        int cruces = 0;  // calls of Cruzar() that saw the other desk wait for their lock, or held there too
        QStringList errores; // what each desk that failed threw
    };
    Cruce ALaVez(const QString &nombre,
                 const std::function<void(int, Conexion &, const std::function<void()> &largar)> &puesto);
    void Cruzar();

    // On the holding desk, where it holds the lock: the first call on its
    // thread holds it there; calls from other threads (the other desk going
    // through the same hook), later ones or outside a race return at once.
    void Retener();

private:
    void empezar(Conexion *retenida, std::function<void()> alRetener);

    PerfilConexion m_perfil;
    QString m_usuario;
    EsperaEntrePuestos m_espera;
    std::atomic<std::thread::id> m_hiloRetiene{};
    Conexion *m_retenida = nullptr;       // the holding desk's connection, read on its thread only
    std::function<void()> m_alRetener;    // lets the other desk start
    std::atomic<bool> m_retuvo{false};
    std::atomic<bool> m_otroTermino{false};
    Encuentro m_encuentro = Encuentro::Nada;
    // Both desks at once: each one's thread and connection, how many have
    // got to Cruzar() or ended, and how many times they crossed.
    std::atomic<std::thread::id> m_hilos[2]{};
    Conexion *m_conexiones[2] = {nullptr, nullptr};
    std::atomic<int> m_llegaron{0}, m_terminaron{0}, m_cruces{0};
    std::atomic<bool> m_enCruce[2] = {false, false}; // each desk held at Cruzar() now
};
