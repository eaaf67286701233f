#include "shell/program/Arranque.h"

#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/windows/EstiloVisual.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "plataforma/VersionPrograma.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/PrimerInicio.h"
#include "shell/windows/Splash.h"
#include "shell/program/RegistroSistema.h"
#include "FrameWork/windows/FormBase.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace Arranque {

bool ConectarBase(TDM &dm)
{
    try {
        // False: the database is remote and there is no internet (the data
        // module has shown its message).
        return dm.DataModuleCreate();
    } catch (const ErrorAliasFaltante &e) {
        // A setting to mend: said plainly, without the technical frame.
        MostrarReporte({e.Mensaje(), e.Detalle()});
    } catch (const ErrorConexionInicial &e) {
        // Each alias tried with its cause in plain words; the server's own
        // texts go to the technical detail.
        MostrarErrorInesperado("conectar con la base de datos", e.Detalle(), e.Mensaje().split('\n'));
    } catch (const std::exception &e) {
        MostrarErrorInesperado("conectar con la base de datos", e,
                               {"Verifique la configuración de la base de datos y vuelva a ingresar."});
    }
    return false;
}

bool PrimerInicioSiHaceFalta(TDM &dm)
{
    try {
        if (!PrimerInicio::Necesario(dm.DBTarvo))
            return true;
    } catch (const std::exception &e) {
        MostrarErrorInesperado("leer las cuentas de usuario", e);
        return false;
    }
    TFPrimerInicio ventana(dm.DBTarvo);
    if (Modal::Ejecutar(ventana) != QDialog::Accepted)
        return false;
    TFLoginUsuario::ProponerAlias(ventana.AliasCreado());
    return true;
}

namespace {
// Texts of Qt that its Spanish catalogue does not carry yet (the type column
// of the file dialogs).
class TraduccionesComplementarias : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(texto, "Folder") == 0)
            return QStringLiteral("Carpeta");
        if (qstrcmp(texto, "File") == 0)
            return QStringLiteral("Archivo");
        if (qstrcmp(texto, "%1 File") == 0)
            return QStringLiteral("Archivo %1");
        if (qstrcmp(texto, "Drive") == 0)
            return QStringLiteral("Unidad");
        return {};
    }
};
}

void PrepararEntorno()
{
    // Dates Qt writes with the computer's own conventions (the file dialogs'
    // "modified" column) in Spanish on a desktop set to another language.
    const auto espaniol = [](const char *variable) {
        return qEnvironmentVariable(variable).startsWith(QLatin1String("es"));
    };
    if (qEnvironmentVariableIsEmpty("LC_ALL") && !espaniol("LC_TIME") && !espaniol("LANG"))
        qputenv("LC_TIME", "es_AR.UTF-8");
}

bool InstalarIdioma(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Qt's catalogue "qt_es" brings those of its modules (base, multimedia);
    // a copy beside the program wins over the system's.
    const QStringList carpetas = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    bool cargadas = false;
    for (const QString &carpeta : carpetas) {
        auto *traductor = new QTranslator(&app);
        if (traductor->load(QStringLiteral("qt_es"), carpeta) && QCoreApplication::installTranslator(traductor)) {
            cargadas = true;
            break;
        }
        delete traductor;
    }
    // Installed last: looked at first.
    QCoreApplication::installTranslator(new TraduccionesComplementarias(&app));
    return cargadas;
}

void PrepararAplicacion(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Vardelia"));
    QApplication::setOrganizationName(QStringLiteral("Vardelia"));
    QApplication::setApplicationVersion(VersionDelPrograma());
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(IconoVardelia());
    // Read-only fields look read-only in every window.
    InstalarAparienciaSoloLectura();
    // Scroll bars show where the view is at a glance.
    InstalarEstiloDelPrograma();
    if (!InstalarIdioma(app))
        std::fprintf(stderr, "No se encontraron las traducciones de Qt al español: algunos textos de Qt se "
                             "mostrarán en inglés.\n");
}

int Ejecutar(QApplication &app)
{
    auto splash = std::make_unique<TFSplash>();
    splash->SetModulo("Vardelia - Software para inmobiliarias");
    splash->SetLeyenda("Iniciando sistema, aguarde por favor ...");
    splash->MostrarYPintar();
    splash->AvanzarProgreso();
    splash->AvanzarProgreso();
    QGuiApplication::setApplicationDisplayName("Vardelia");
    splash->AvanzarProgreso();
    splash->Repintar();
    splash->SetLeyenda("Inicializando interfaz gráfica, aguarde por favor ...");
    splash->Repintar();
    splash->AvanzarProgreso();

    RegistrarVentanasDelSistema();
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    const bool conectada = ConectarBase(*dm);
    splash->close();
    splash.reset();
    if (!conectada)
        return 1;
    if (!PrimerInicioSiHaceFalta(*dm))
        return 0;

    int resultado = 0;
    {
        TFMenu menu;
        if (!menu.Iniciar())
            return 0;
        menu.showMaximized();
        menu.activateWindow();
        resultado = app.exec();
        SetFormMenuPrincipal(nullptr);
    }
    DM = nullptr;
    return resultado;
}

namespace {
// Messages printed on the terminal (no window system).
class MensajesConsola : public ServicioMensajes
{
public:
    int Mostrar(Tipo tipo, const QString &texto, const QString &) override
    {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        return tipo == Tipo::Pregunta ? No : Aceptar;
    }
};

QString leerLinea(const QString &pregunta, bool oculto)
{
    const bool terminal = isatty(STDIN_FILENO);
    if (terminal) {
        std::fprintf(stdout, "%s", pregunta.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    termios anterior{};
    const bool sinEco = terminal && oculto && tcgetattr(STDIN_FILENO, &anterior) == 0;
    if (sinEco) {
        termios nuevo = anterior;
        nuevo.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &nuevo);
    }
    std::string linea;
    std::getline(std::cin, linea);
    if (sinEco) {
        tcsetattr(STDIN_FILENO, TCSANOW, &anterior);
        std::fprintf(stdout, "\n");
    }
    return QString::fromLocal8Bit(linea.c_str());
}
}

int PrimerInicioEnConsola()
{
    ServicioMensajes::Reemplazar(std::make_unique<MensajesConsola>());
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    int r = 1;
    try {
        if (dm->DataModuleCreate())
            r = PrimerInicio::EjecutarEnConsola(dm->DBTarvo, leerLinea, [](const QString &texto) {
                std::fprintf(stdout, "%s\n", texto.toLocal8Bit().constData());
            });
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "No se pudo conectar con la base de datos.\n%s\n", e.TextoCompleto().toLocal8Bit().constData());
    }
    DM = nullptr;
    return r;
}
}
