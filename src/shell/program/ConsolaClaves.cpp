/*
 * Carries out three console commands on streams passed in by the caller and reports the outcome as
 * a return value, 0 for success and 1 for failure. The two commands that take a secret get it from
 * LeerLineaSecreta first and only then start work that can throw. Each command turns a
 * std::exception into one line on the error stream, so the normal output holds only results.
 */
#include "shell/program/ConsolaClaves.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"
#include "plataforma/Secretos.h"

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace ConsolaClaves {

namespace {
void escribir(std::ostream &o, const QString &texto)
{
    o << texto.toLocal8Bit().constData() << '\n';
    o.flush();
}

// Typing without echo for as long as the object lives (standard input on a
// terminal only).
class SinEco
{
public:
    SinEco()
    {
        // If the settings cannot be read, m_activo stays false and the destructor leaves the
        // terminal alone instead of applying the blank m_antes.
        if (::tcgetattr(STDIN_FILENO, &m_antes) != 0)
            return;
        termios sinEco = m_antes;
        // Only ECHO is cleared; the other modes stay as they were, so line editing works as
        // before.
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops input typed but not yet read, so keys pressed before the question
        // do not become part of the answer.
        m_activo = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco) == 0;
    }
    ~SinEco()
    {
        if (m_activo)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_antes);
    }
    SinEco(const SinEco &) = delete;
    SinEco &operator=(const SinEco &) = delete;

private:
    termios m_antes{};
    bool m_activo = false;
};
}

QString LeerLineaSecreta(std::istream &entrada, const QString &pregunta)
{
    std::string linea;
    // Both tests are needed: SinEco acts on the process's standard input, which says nothing about
    // another stream, and a pipe has no echo to turn off.
    if (&entrada == &std::cin && ::isatty(STDIN_FILENO)) {
        std::cerr << pregunta.toLocal8Bit().constData() << std::flush;
        {
            SinEco sinEco;
            std::getline(entrada, linea);
        }
        // The user's Enter was not echoed either, so the line break has to be written here.
        std::cerr << std::endl;
    } else {
        std::getline(entrada, linea);
    }
    const QString texto = QString::fromStdString(linea).trimmed();
    std::fill(linea.begin(), linea.end(), '\0');
    return texto;
}

int GuardarClaveBase(std::istream &entrada, std::ostream &salida, std::ostream &errores)
{
    const QString clave = LeerLineaSecreta(entrada, QStringLiteral("Contraseña de la base de datos: "));
    try {
        Carpetas::Asegurar(Carpetas::Instalacion());
        // An empty answer is stored as it is, without sealing, so the setting reads back as empty.
        EscribirIniInstalacion("Instalacion", "ClaveBase", clave.isEmpty() ? QString() : SellarSecreto(clave));
    } catch (const std::exception &e) {
        escribir(errores, QStringLiteral("No se pudo guardar la clave: ") + TextoDeError(e));
        return 1;
    }
    escribir(salida, QStringLiteral("Clave de la base de datos guardada."));
    return 0;
}

int ExportarClave(std::ostream &salida, std::ostream &errores, bool salidaEsTerminal)
{
    if (salidaEsTerminal) {
        escribir(errores, QStringLiteral("La clave de instalación no se muestra en pantalla: dirija la salida a un "
                                         "archivo o a otro programa, por ejemplo\n"
                                         "  vardelia --exportar-clave > clave-vardelia.txt"));
        return 1;
    }
    try {
        escribir(salida, ExportarClaveInstalacion());
    } catch (const std::exception &e) {
        escribir(errores, QStringLiteral("No se pudo exportar la clave: ") + TextoDeError(e));
        return 1;
    }
    return 0;
}

int ImportarClave(std::istream &entrada, std::ostream &salida, std::ostream &errores)
{
    const QString texto = LeerLineaSecreta(entrada, QStringLiteral("Clave de instalación exportada: "));
    try {
        // The installation's own sealed settings follow the key.
        Carpetas::Asegurar(Carpetas::Instalacion());
        ArchivoIni ini(Carpetas::ArchivoIniInstalacion());
        // Runs in step with `sellados`: entry i of one gives the section and key of entry i of the
        // other.
        QList<QPair<QString, QString>> ubicaciones;
        QStringList sellados;
        for (const QString &seccion : ini.Secciones())
            for (const QString &clave : ini.Claves(seccion)) {
                const QString valor = ini.Leer(seccion, clave);
                if (EsSecretoSellado(valor)) {
                    ubicaciones.append({seccion, clave});
                    sellados << valor;
                }
            }
        // Nothing has been written to the file by this loop yet, so an exception here leaves the
        // sealed values in it as they were. The result is read by the same index as `sellados`.
        const QStringList nuevos = ImportarClaveInstalacion(texto, sellados);
        for (int i = 0; i < ubicaciones.size(); ++i)
            if (nuevos.value(i) != sellados[i])
                ini.Escribir(ubicaciones[i].first, ubicaciones[i].second, nuevos.value(i));
    } catch (const std::exception &e) {
        escribir(errores, QStringLiteral("No se pudo importar la clave: ") + TextoDeError(e));
        return 1;
    }
    escribir(salida, QStringLiteral("Clave de instalación importada."));
    return 0;
}
}
