/*
 * Loops a sound file on the default audio output through one player shared by the whole process.
 * SonidoDeAlarma starts it when built and stops it when destroyed, both through Actual(), which
 * creates the Qt player on first use unless Reemplazar has put another in place. Since the player
 * is shared, destroying a SonidoDeAlarma stops whatever that player is playing.
 */
#include "shell/kit/AlarmaSonora.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

// Qt Multimedia's sound effect, on the default audio output.
class ReproductorQt : public ReproductorAlarma
{
public:
    bool Iniciar(const QString &archivo) override
    {
        // Dropping the former effect first keeps two loops from overlapping; a start that fails
        // below therefore leaves silence.
        Detener();
        if (!QFileInfo(archivo).isFile())
            return false;
        const QAudioDevice salida = QMediaDevices::defaultAudioOutput();
        if (salida.isNull())
            return false;
        m_efecto = std::make_unique<QSoundEffect>(salida);
        m_efecto->setSource(QUrl::fromLocalFile(QFileInfo(archivo).absoluteFilePath()));
        m_efecto->setLoopCount(QSoundEffect::Infinite);
        // Plays as soon as the file is loaded, without holding the notice.
        m_efecto->play();
        // Loading may still be under way here, so true means that no error is known yet.
        return m_efecto->status() != QSoundEffect::Error;
    }
    void Detener() override
    {
        if (m_efecto)
            m_efecto->stop();
        m_efecto.reset();
    }

private:
    std::unique_ptr<QSoundEffect> m_efecto;
};

std::unique_ptr<ReproductorAlarma> &reproductor()
{
    static std::unique_ptr<ReproductorAlarma> r;
    return r;
}

} // namespace

ReproductorAlarma &ReproductorAlarma::Actual()
{
    if (!reproductor())
        reproductor() = std::make_unique<ReproductorQt>();
    return *reproductor();
}

void ReproductorAlarma::Reemplazar(std::unique_ptr<ReproductorAlarma> nuevo)
{
    // Stopped explicitly, because the interface does not promise that destroying a player silences
    // it.
    if (reproductor())
        reproductor()->Detener();
    reproductor() = std::move(nuevo);
}

QString ArchivoAlarma()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Alarma.wav"));
}

SonidoDeAlarma::SonidoDeAlarma() : m_sonando(ReproductorAlarma::Actual().Iniciar(ArchivoAlarma())) {}

SonidoDeAlarma::~SonidoDeAlarma()
{
    ReproductorAlarma::Actual().Detener();
}
