#pragma once
#include <QString>
#include <memory>

// Plays the alarm sound in a loop until it is stopped. Nothing plays, and
// nothing fails or waits, when the file is missing or the computer has no
// audio output: the caller shows its notice without sound.
class ReproductorAlarma
{
public:
    virtual ~ReproductorAlarma() = default;
    // Starts the loop; false when nothing plays.
    virtual bool Iniciar(const QString &archivo) = 0;
    virtual void Detener() = 0;

    // The program's player (Qt Multimedia); tests put their own.
    static ReproductorAlarma &Actual();
    // nullptr goes back to the program's player.
    static void Reemplazar(std::unique_ptr<ReproductorAlarma> nuevo);
};

// "Alarma.wav" in the program's folder.
QString ArchivoAlarma();

// Plays the alarm while it lives (the notice is open): started when built,
// stopped when destroyed, however the notice ends.
class SonidoDeAlarma
{
public:
    SonidoDeAlarma();
    ~SonidoDeAlarma();
    SonidoDeAlarma(const SonidoDeAlarma &) = delete;
    SonidoDeAlarma &operator=(const SonidoDeAlarma &) = delete;
    bool Sonando() const { return m_sonando; }

private:
    bool m_sonando = false;
};
