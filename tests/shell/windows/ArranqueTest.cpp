/*
 * Checks the program's start: which database it connects to, what it tells the user when it
 * cannot, and what it prepares in Qt before any window shows. The connection tests lay out aliases
 * or the installation's ini inside a test folder, call Arranque::ConectarBase on a fresh TDM and
 * look at its result, the connection state and the captured messages. The other tests cover the
 * splash window and the application-wide texts, locale and icon, which must be put back afterwards
 * because the whole test process shares them.
 */
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Alias.h"
#include "plataforma/Carpetas.h"
#include "shell/program/Arranque.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/PrimerInicio.h"
#include "shell/windows/Splash.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <memory>

using namespace ApoyoShell;

class ArranquePrograma : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        CarpetaDePrueba::SetUp();
        // Messages go to the fixture's list instead of the screen. The service keeps a pointer to
        // that list, so it writes into whichever fixture is running.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
    }
    QStringList mensajes;
};

TEST_F(ArranquePrograma, SinNingunaBaseAlcanzableAvisaYNoSigue)
{
    // The placeholder gives two paths, no-existe/principal.db and no-existe/secundaria.db, in a
    // folder that does not exist, so neither alias can be opened.
    const QString faltante = QDir(Raiz()).filePath("no-existe/%1.db");
    Alias::Registrar("Vardelia", {{"DRIVER", "SQLITE"}, {"DATABASE NAME", faltante.arg("principal")}});
    Alias::Registrar("VardeliaAlternativo", {{"DRIVER", "SQLITE"}, {"DATABASE NAME", faltante.arg("secundaria")}});
    TDM dm;
    EXPECT_FALSE(Arranque::ConectarBase(dm));
    EXPECT_FALSE(dm.DBTarvo.Conectada());
    // Two databases fail but the user gets a single message.
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("Ocurrió un error al conectar con la base de datos:"));
    EXPECT_TRUE(mensajes[0].contains("Detalle técnico: "));
    // Neither file was created by trying.
    EXPECT_FALSE(QDir(Raiz()).exists("no-existe"));
}

// The start names the missing alias and the alias file plainly, once, and
// goes no further.
TEST_F(ArranquePrograma, AliasFaltanteSeInformaYNoSigue)
{
    EscribirIniInstalacion("Miradorium", "Alias", "Oficina");
    TDM dm;
    EXPECT_FALSE(Arranque::ConectarBase(dm));
    EXPECT_FALSE(dm.DBTarvo.Conectada());
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("No se encuentra el alias de base de datos \"Oficina\" en el archivo de alias"))
        << mensajes[0].toStdString();
    EXPECT_TRUE(mensajes[0].contains(Carpetas::ArchivoAlias()));
    EXPECT_FALSE(mensajes[0].contains("Detalle técnico"));
    // A configured alias that is missing must not end in a silent fallback to the embedded
    // database.
    EXPECT_FALSE(QFile::exists(Carpetas::BaseEmbebida()));
}

// With no alias or ini written by the test, the start falls to the embedded database, and a new
// one still needs the first-run setup.
TEST_F(ArranquePrograma, LaBaseEmbebidaSeCreaYPideElPrimerInicio)
{
    TDM dm;
    ASSERT_TRUE(Arranque::ConectarBase(dm));
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_EQ(ConexionActual, "Primario - Vardelia");
    EXPECT_TRUE(PrimerInicio::Necesario(dm.DBTarvo));
}

TEST_F(ArranquePrograma, BaseRemotaSinInternetAvisaYNoSigue)
{
    FijarConexionInternet(false);
    EscribirIniInstalacion(ClavesIni::BaseRemota, "1");
    TDM dm;
    // The result is kept so that the simulated connection state can be cleared before any check,
    // leaving nothing behind for later tests.
    const bool conecto = Arranque::ConectarBase(dm);
    FijarConexionInternet(std::nullopt);
    EXPECT_FALSE(conecto);
    EXPECT_FALSE(dm.DBTarvo.Conectada());
    EXPECT_EQ(mensajes, QStringList({"¡Atención! No se detecta conexión a internet, no puede utilizar Vardelia sin internet."}));
}

TEST_F(ArranquePrograma, VentanaDeInicio)
{
    TFSplash splash;
    EXPECT_EQ(splash.size(), QSize(500, 302));
    splash.SetModulo("Vardelia - Software para inmobiliarias");
    splash.SetLeyenda("Iniciando sistema, aguarde por favor ...");
    EXPECT_EQ(splash.Modulo(), "Vardelia - Software para inmobiliarias");
    EXPECT_EQ(splash.Leyenda(), "Iniciando sistema, aguarde por favor ...");
    // Each step adds 20, and the sixth call shows that the bar stays at 100 instead of passing it.
    for (int esperado : {20, 40, 60, 80, 100, 100}) {
        splash.AvanzarProgreso();
        EXPECT_EQ(splash.Progreso(), esperado);
    }
}

// Qt's own texts (a text field's right-click menu, standard buttons) and the
// month names Qt writes are Spanish once the program has started; every
// window shows the program's icon.
TEST_F(ArranquePrograma, TextosDeQtEnEspanolYElIconoDelPrograma)
{
    // A default-built QLocale copies the current default, so it and the icon must be taken before
    // PrepararAplicacion changes them.
    const QLocale localAnterior;
    const QIcon iconoAnterior = QApplication::windowIcon();
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    Arranque::PrepararAplicacion(*app);

    QLineEdit campo;
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    // Menu texts carry a mnemonic mark and a shortcut after a tab: "&Copiar\tCtrl+C" is compared
    // as "Copiar".
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            textos << a->text().remove('&').section('\t', 0, 0);
    EXPECT_EQ(textos, QStringList({"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Borrar",
                                   "Seleccionar todo"}));
    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
    EXPECT_EQ(QLocale().monthName(3), "marzo");
    // A text Qt's catalogue lacks (the file dialogs' type column).
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(Raiz())), "Carpeta");

    TFSplash ventana;
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Equal cache keys mean that the window shares the application's icon, not merely one that
    // looks alike.
    EXPECT_EQ(ventana.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // An icon can be non-null and still fail to draw, so a small pixmap is asked for as well.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(16, 16).isNull());

    // The translators found as children of the application are taken out before deletion; left
    // installed, they would keep translating texts in later tests.
    for (QTranslator *t : app->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(localAnterior);
    QApplication::setWindowIcon(iconoAnterior);
}
