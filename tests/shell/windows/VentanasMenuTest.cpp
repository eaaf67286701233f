/*
 * Exercises four information windows (about box, calendar, welcome and agency messages) by
 * building them directly and checking their texts, visibility and effects. Nothing leaves the
 * process: opened addresses land in abiertas, shown messages in mensajes, and modal dialogs are
 * answered by hooks that a test installs beforehand. The first fixture needs just a company in
 * memory and a few installation values; the second works on a database with two agencies, so that
 * filters and updates can be shown not to leak from one to the other. Windows are built after the
 * settings they display are written, and the database-backed ones receive their connection before
 * they are used.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Migraciones.h"
#include "shell/kit/ModuloDatos.h"
#include "plataforma/Reloj.h"
#include "shell/windows/AcercaDe.h"
#include "shell/windows/Bienvenida.h"
#include "shell/windows/Calendario.h"
#include "shell/windows/MensajesDeVardelia.h"
#include "shell/windows/VentanasInicio.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A mail window that records what it was given and answers OK.
class MailFalso : public QDialog, public ITFSendMail
{
public:
    explicit MailFalso(QWidget *padre) : QDialog(padre) {}
    // Keeps the three arguments as received, so a test can compare the exact recipient, subject
    // and body lines that the caller built.
    void SetDatos(const QString &d, const QString &a, const QStringList &c) override
    {
        destinatario = d;
        asunto = a;
        cuerpo = c;
    }
    void SetTitulo(const QString &t) override { titulo = t; }
    void SetTipoEnvio(int) override {}
    void ModoSoporte() override { soporte = true; }

    // Static because the registry's factory creates the window and the test never holds a pointer
    // to it. The recorded values therefore outlive the dialog and can be read once the click has
    // been handled.
    static inline QString destinatario, asunto, titulo;
    static inline QStringList cuerpo;
    static inline bool soporte = false;
};

// Shared by the registration test, which expects all four names to exist, and by TearDown, which
// removes them again. A window added to the registration test has to be listed here for both to
// cover it.
const QStringList NombresVentanas{QString::fromLatin1(Ventanas::TFAcercaDe),
                                  QString::fromLatin1(Ventanas::TFCalendario),
                                  QString::fromLatin1(Ventanas::TFBienvenida),
                                  QString::fromLatin1(NombreTFMensajesDeVardelia)};

// Fixture for the tests that need no database: a fixed clock, a company built by hand and the two
// installation values used by the links.
class VentanasMenu : public ConServiciosGrabados<CarpetaDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<CarpetaDePrueba>::SetUp();
        // The clock is fixed so that "today" is known: the calendar test expects 10 June 2024 as
        // the date selected on opening.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        // A new company object for each test. Its name goes into the mail's subject and body, and
        // its address into the body and the thank-you message.
        EmpresaActual = std::make_shared<TEmpresa>();
        EmpresaActual->Nombre = "Inmobiliaria Sur";
        EmpresaActual->email = "sur@agencia.com.ar";
        EscribirInstalacion("WebVardelia", "https://www.vardelia.com.ar");
        // Two addresses in one value, separated by a semicolon. The mail window must receive the
        // text whole, not just the first address.
        EscribirInstalacion("MailsSoporteVardelia", "soporte@vardelia.com.ar;ventas@vardelia.com.ar");
    }
    void TearDown() override
    {
        // The registry is static and outlives the fixture, so names registered by one test would
        // still exist in the next. They are removed before the base class takes down its own
        // services.
        for (const QString &n : NombresVentanas)
            RegistroVentanas::Quitar(n);
        RegistroVentanas::Quitar(QString::fromLatin1(Ventanas::TFSendMail));
        ConServiciosGrabados<CarpetaDePrueba>::TearDown();
    }
    // Reduces the recorded messages to their texts, in order, so that one comparison checks the
    // number of messages, their wording and their sequence.
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }
    // Puts the fake in place of the mail window and makes its modal run end with resultado:
    // Accepted stands for a mail sent, Rejected for one abandoned. It has to be called before the
    // click that opens the mail. It may be called again in the same test to change the answer.
    void RegistrarMailFalso(int resultado)
    {
        RegistroVentanas::Registrar(QString::fromLatin1(Ventanas::TFSendMail),
                                    [](QWidget *p) -> QWidget * { return new MailFalso(p); });
        // Without Q_OBJECT the fake is hooked under its Qt class name.
        Modal::Enganchar("QDialog", [resultado](QDialog &) { return resultado; });
        // The statics survive from one window to the next, so the recipient and the support mark
        // are reset here. Otherwise a value left by an earlier fake could pass for one set by the
        // new one.
        MailFalso::destinatario.clear();
        MailFalso::soporte = false;
    }
};

TEST_F(VentanasMenu, LasCuatroVentanasQuedanRegistradasConSuNombre)
{
    RegistrarVentanasInicio();
    for (const QString &n : NombresVentanas) {
        // Stops the test if the name is missing, because the next line creates the window through
        // that same name.
        ASSERT_TRUE(RegistroVentanas::Existe(n)) << n.toStdString();
        // Created without a parent, so no Qt object will delete it; the unique_ptr owns it and
        // frees it at the end of each pass.
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(n, nullptr));
        EXPECT_TRUE(qobject_cast<QDialog *>(w.get())) << n.toStdString();
    }
}

// The executable's version is the project's, as the build sets it
// (CMakeLists.txt), unless an updater recorded the one it installed.
TEST_F(VentanasMenu, AcercaDeMuestraConexionVersionesYCompilacion)
{
    // The project's version, read from the checkout's CMakeLists.txt.
    QFile cmake(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VARDELIA_DATOS_PRUEBA)
                + QStringLiteral("/../../CMakeLists.txt"));
    // The expected version is read from the project file instead of being written here, so a
    // version change does not require editing this test. Without the file there is nothing to
    // compare, hence the ASSERT.
    ASSERT_TRUE(cmake.open(QIODevice::ReadOnly)) << cmake.fileName().toStdString();
    const QRegularExpressionMatch proyecto =
        QRegularExpression(QStringLiteral(R"(\bproject\(Vardelia\s+VERSION\s+(\d+\.\d+\.\d+)\b)"))
            .match(QString::fromUtf8(cmake.readAll()));
    ASSERT_TRUE(proyecto.hasMatch());
    // Text expected whenever the launcher file gives no usable version: the label followed by the
    // three-part number captured from project().
    const QString propia = QStringLiteral("Versión ejecutable: ") + proyecto.captured(1);
    // One row of the table: the first three fields are the state to set up, the last three the
    // label texts that must result.
    struct Caso {
        QString conexion;
        QString versionBD;
        const char *launcher; // nullptr: no Launcher.ini
        QString servidor, bd, exe;
    };
    const Caso casos[] = {
        {"Primario - VARDELIA", "3.2.1", "1.4.0.7", "Servidor: Primario - VARDELIA", "Versión Base de datos: 3.2.1",
         "Versión ejecutable: 1.4.0.7"},
        {"Secundario - 10.0.0.5", "", nullptr, "Servidor: Secundario - 10.0.0.5",
         "Versión Base de datos: No detectada", propia},
        {"Primario - X", "No detectada", "", "Servidor: Primario - X", "Versión Base de datos: No detectada", propia},
        // Cleared by a forced update.
        {"Primario - X", "No detectada", "0.0.0.0", "Servidor: Primario - X", "Versión Base de datos: No detectada",
         propia},
    };
    for (const Caso &c : casos) {
        ConexionActual = c.conexion;
        ParametrosEmpresa.versionInstalada = c.versionBD;
        QFile::remove(Carpetas::ArchivoLauncher());
        if (c.launcher) {
            // Writes an unrelated key so that the file and its section exist even when no version
            // follows. That keeps "file without a version" apart from "no file".
            EscribirIniLauncher("Launcher", "Otra", "x");
            if (*c.launcher)
                EscribirIniLauncher("Launcher", "Version", QString::fromLatin1(c.launcher));
        }
        // A new window for each row, built once the globals and the file are ready, so no label
        // can keep a text from the previous row.
        TFAcercaDe ventana;
        ventana.show();
        EXPECT_EQ(ventana.windowTitle(), "Acerca de Vardelia");
        EXPECT_EQ(ventana.LServidor->text(), c.servidor);
        EXPECT_EQ(ventana.LVersionBD->text(), c.bd);
        EXPECT_EQ(ventana.LVersionExe->text(), c.exe);
        // The address depends on the machine running the test, so it is compared with what the
        // same function returns and not with a literal.
        EXPECT_EQ(ventana.LMac->text(), ObtenerDireccionMAC());
        // The build date changes with each build, so just its form is checked: two digits, two
        // digits and four digits separated by slashes, with nothing before the label or after the
        // year.
        EXPECT_TRUE(QRegularExpression("^Compilación: \\d\\d/\\d\\d/\\d{4}$")
                        .match(ventana.LCompilacion->text())
                        .hasMatch())
            << ventana.LCompilacion->text().toStdString();
    }
}

TEST_F(VentanasMenu, AcercaDeSeCierraConUnClicFueraDeLosEnlaces)
{
    TFAcercaDe ventana;
    ventana.show();
    // The point (5, 5) is near the corner of the window itself and the click is sent to the
    // window, not to LWeb or LMail. It must close the window without opening any address.
    QTest::mouseClick(&ventana, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ventana.result(), QDialog::Rejected);
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(VentanasMenu, AcercaDeEnlacesWebYMailDeSoporte)
{
    TFAcercaDe ventana;
    ventana.show();
    QTest::mouseClick(ventana.LWeb, Qt::LeftButton);
    // An ASSERT, because first() on an empty list is not valid.
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first().toString(), "https://www.vardelia.com.ar");
    EXPECT_TRUE(ventana.isVisible()) << "un enlace no cierra la ventana";

    // The fake must be registered before the click, since the handler creates the mail window and
    // runs it modally within that same click.
    RegistrarMailFalso(QDialog::Accepted);
    QTest::mouseClick(ventana.LMail, Qt::LeftButton);
    EXPECT_EQ(MailFalso::destinatario, "soporte@vardelia.com.ar;ventas@vardelia.com.ar");
    // The comparison is exact, including the blank at the end of the subject.
    EXPECT_EQ(MailFalso::asunto, "Inmobiliaria Sur | Contacto con Vardelia desde el sistema ");
    EXPECT_EQ(MailFalso::cuerpo,
              QStringList({"Contacto con Vardelia desde el Sistema,", "", "Empresa: Inmobiliaria Sur",
                           "Email: sur@agencia.com.ar", "", "<< ESCRIBA SU MENSAJE AQUÍ >>", "", ""}));
    EXPECT_EQ(MailFalso::titulo, "Contacto con Vardelia");
    EXPECT_TRUE(MailFalso::soporte);
    // The thanks appear after an accepted mail and quote the company's own address, where the
    // answer will arrive. Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(Textos(), QStringList({"¡Gracias por contactarnos!\nA la brevedad le enviaremos una respuesta al mail"
                                     " : sur@agencia.com.ar"}));

    // Emptied so that the final check speaks of the second attempt alone; the thanks from the
    // first would make it fail.
    mensajes.clear();
    RegistrarMailFalso(QDialog::Rejected);
    ventana.MailClick();
    EXPECT_TRUE(mensajes.empty()) << "sin envío no se agradece";
}

TEST_F(VentanasMenu, CalendarioSeAbreEnHoyYPermiteElegirFechas)
{
    TFCalendario ventana;
    EXPECT_EQ(ventana.Panel3->text(), "Calendario");
    EXPECT_EQ(ventana.MonthCalendar1->selectedDate(), QDate(2024, 6, 10));
    EXPECT_EQ(ventana.ACancelar->text(), "Cerrar");
    // AAceptar is hidden and ACancelar reads "Cerrar": the calendar is there to be consulted, and
    // closing it ends in Rejected.
    EXPECT_FALSE(ventana.AAceptar->isVisible());
    ventana.show();
    // A date in another month, to check that the page shown follows the selection: choosing 22
    // July must leave month 7 on view, not June.
    ventana.MonthCalendar1->setSelectedDate(QDate(2024, 7, 22));
    EXPECT_EQ(ventana.MonthCalendar1->selectedDate(), QDate(2024, 7, 22));
    EXPECT_EQ(ventana.MonthCalendar1->monthShown(), 7);
    ventana.ACancelar->trigger();
    EXPECT_EQ(ventana.result(), QDialog::Rejected);
}

TEST_F(VentanasMenu, BienvenidaAbreLosVideosOAvisaCuandoNoPuede)
{
    // The setting names count from 1 and LVerVideo from 0, so VideoPaso2 belongs to LVerVideo[1]
    // and VideoPaso3 to LVerVideo[2]. Steps 1 and 4 are left without an address on purpose.
    EscribirInstalacion("VideoPaso2", "https://videos.vardelia.com.ar/inmueble");
    EscribirInstalacion("VideotecaVardelia", "videos.vardelia.com.ar");
    EscribirInstalacion("VideoPaso3", "javascript:alert(1)");
    TFBienvenida ventana;
    EXPECT_EQ(ventana.Panel3->text(), "Bienvenida a Vardelia");
    ASSERT_EQ(ventana.LVerVideo.size(), 4);
    // The signal is emitted by hand, so the test needs neither a visible label nor the exact place
    // of the link in its text. The "#" is a mere placeholder: the address opened comes from the
    // installation values.
    emit ventana.LVerVideo[1]->linkActivated("#");
    emit ventana.LVideoteca->linkActivated("#");
    ASSERT_EQ(abiertas.size(), 2);
    EXPECT_EQ(abiertas[0].toString(), "https://videos.vardelia.com.ar/inmueble");
    EXPECT_EQ(abiertas[1].toString(), "http://videos.vardelia.com.ar");
    EXPECT_TRUE(mensajes.empty());

    const QString aviso = "No fue posible acceder al link relacionado, por favor ingrese a https://www.vardelia.com.ar"
                          " para más información";
    emit ventana.LVerVideo[0]->linkActivated("#"); // not set
    emit ventana.LVerVideo[2]->linkActivated("#"); // a scheme that is not opened
    // The count stays at the two earlier links, and each of the two failed ones adds its own copy
    // of the warning.
    EXPECT_EQ(abiertas.size(), 2);
    EXPECT_EQ(Textos(), QStringList({aviso, aviso}));

    // Only the videos with an address show their link.
    EXPECT_TRUE(ventana.LVerVideo[0]->isHidden());
    // The window is never shown here, so isVisible() would be false for all the labels. isHidden()
    // tells whether a label was hidden explicitly, which is what matters.
    EXPECT_FALSE(ventana.LVerVideo[1]->isHidden());
    EXPECT_TRUE(ventana.LVerVideo[3]->isHidden());
    EXPECT_FALSE(ventana.LVideoteca->isHidden());
    EscribirInstalacion("VideotecaVardelia", "");
    EXPECT_TRUE(TFBienvenida().LVideoteca->isHidden());
}

// The text is cut at 68 characters and " ..." is appended whether or not anything was cut. So 80
// characters give 68 plus the dots, exactly 68 stay whole but still get them, and a null value
// gives the dots alone.
TEST_F(VentanasMenu, DescripcionCortaSiempreTerminaEnPuntos)
{
    const QString larga(80, QLatin1Char('x'));
    const struct {
        QVariant descripcion;
        QString esperado;
    } casos[] = {
        {QString("0123456789"), "0123456789 ..."},
        {larga, QString(68, QLatin1Char('x')) + " ..."},
        {QString(68, QLatin1Char('y')), QString(68, QLatin1Char('y')) + " ..."},
        {QVariant(), " ..."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TFMensajesDeVardelia::DescripcionCorta(c.descripcion), c.esperado);
}

// ----------------------------------------------------------------- database

class VentanasMenuBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    // The base class prepares the database and may fail or skip. Neither ends this function by
    // itself, so the state is asked for before con() is used.
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EscribirInstalacion("WebVardelia", "https://www.vardelia.com.ar");
        otra = OtraEmpresa();
        // Loads the current agency from its row into EmpresaActual. A test that changes the row
        // later must call it again to see the change in memory.
        CargarEmpresa(con());
    }
    void TearDown() override
    {
        // Hooks may capture a test's local variables by reference, and those are gone by now.
        // Removing them here keeps a later dialog from calling into dead variables.
        Modal::DesengancharTodo();
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }

    // Inserts a message and returns its id, which Excluir needs. An empresa of -1 addresses the
    // message to all agencies. The default date is fixed so that the grid's text can be predicted.
    int Mensaje(int empresa, bool activa, const QVariant &titulo, const QString &descripcion,
                const QString &link = {}, const QDateTime &fecha = QDateTime(QDate(2024, 6, 1), QTime(10, 0)))
    {
        return con()
            .Escalar("INSERT INTO MensajesParaEmpresas (idEmpresa, fecha, activa, titulo, descripcion, link)"
                     " VALUES (:e, :f, :a, :t, :d, :l) RETURNING idMensaje",
                     {{"e", empresa}, {"f", fecha}, {"a", activa ? 1 : 0}, {"t", titulo}, {"d", descripcion},
                      {"l", link}})
            .toInt();
    }
    // Marks a message as dismissed by one agency. The message itself stays, so other agencies go
    // on receiving it.
    void Excluir(int mensaje, int empresa)
    {
        con().Modificar("INSERT INTO MensajesEmpresasExcluidos (idMensaje, idEmpresa) VALUES (:m, :e)",
                        {{"m", mensaje}, {"e", empresa}});
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }
    int otra = 0;
};

// On a database the program created, "Acerca de" shows its schema version
// when no update recorded a version of its own.
TEST_F(VentanasMenuBD, AcercaDeMuestraLaVersionDeLaBaseCreada)
{
    TDM dm;
    dm.DBTarvo.Abrir(Perfil(), UsuarioPg());
    DM = &dm;
    // With this value no update has recorded a version, so the window has to take the schema
    // version from the database behind DM.
    ParametrosEmpresa.versionInstalada = "No detectada";
    const int version = Migraciones::VersionActual(con());
    ASSERT_GT(version, 0);
    TFAcercaDe ventana;
    ventana.show();
    EXPECT_EQ(ventana.LVersionBD->text(), QStringLiteral("Versión Base de datos: %1").arg(version));
    ventana.hide();
    // DM points to a local variable; it is cleared before dm is destroyed so that later code does
    // not follow a dangling pointer.
    DM = nullptr;
}

TEST_F(VentanasMenuBD, MensajesContadosPorEmpresaSinLosExcluidos)
{
    // Of the five messages, the current agency keeps "Propio" and "General": one was dismissed,
    // one is for the other agency and one is inactive. The other agency also counts two, "Ajeno"
    // and "Descartado", because it dismissed "General".
    Mensaje(idEmpresa, true, "Propio", "para esta agencia");
    const int general = Mensaje(-1, true, "General", "para todas");
    const int descartado = Mensaje(-1, true, "Descartado", "esta agencia no lo recibe");
    Mensaje(otra, true, "Ajeno", "para otra agencia");
    Mensaje(idEmpresa, false, "Inactivo", "no se muestra");
    Excluir(descartado, idEmpresa);
    Excluir(general, otra);

    EXPECT_EQ(ContarMensajesVardelia(con(), idEmpresa), 2);
    EXPECT_EQ(ContarMensajesVardelia(con(), otra), 2) << "su propio mensaje y el descartado por la otra";

    TFMensajesDeVardelia ventana;
    ventana.SetConexion(&con());
    ventana.Inicializar();
    ASSERT_EQ(ventana.qMensajes.CantidadFilas(), 2);
    QStringList titulos;
    for (int i = 0; i < 2; ++i)
        titulos << ventana.qMensajes.Valor(i, "titulo").toString();
    // Both messages carry the same default date, so their order is not something to rely on;
    // sorting makes the comparison independent of it.
    titulos.sort();
    EXPECT_EQ(titulos, QStringList({"General", "Propio"}));
    EXPECT_FALSE(ventana.LHayMensajes->isHidden());
    EXPECT_FALSE(ventana.DBGMensajes->isHidden());
    EXPECT_TRUE(ventana.LSinMensajes->isHidden());

    // Dismissing the last one for this agency leaves the other agency's count alone.
    Excluir(general, idEmpresa);
    EXPECT_EQ(ContarMensajesVardelia(con(), idEmpresa), 1);
    EXPECT_EQ(ContarMensajesVardelia(con(), otra), 2);
}

TEST_F(VentanasMenuBD, SinMensajesSoloElTextoDeNinguno)
{
    // The table is deliberately not empty. A message for the other agency shows that the filter,
    // and not a lack of data, leads to the "none" text.
    Mensaje(otra, true, "Ajeno", "para otra agencia");
    TFMensajesDeVardelia ventana;
    ventana.SetConexion(&con());
    ventana.Inicializar();
    EXPECT_EQ(ContarMensajesVardelia(con(), idEmpresa), 0);
    EXPECT_TRUE(ventana.qMensajes.Vacio());
    EXPECT_TRUE(ventana.LHayMensajes->isHidden());
    EXPECT_TRUE(ventana.DBGMensajes->isHidden());
    EXPECT_FALSE(ventana.LSinMensajes->isHidden());
    EXPECT_EQ(ventana.LSinMensajes->text(), "No se registran mensajes");
}

TEST_F(VentanasMenuBD, GrillaYDetalleDelMensaje)
{
    // The title is a null of type string, stored as NULL. The detail must then head the message
    // with the generic "Mensaje".
    Mensaje(idEmpresa, true, QVariant(QMetaType(QMetaType::QString)), "0123456789", "https://vardelia.com.ar/nota");
    TFMensajesDeVardelia ventana;
    ventana.SetConexion(&con());
    ventana.Inicializar();
    // PDetalle's isVisible() can be true only while the window around it is on screen, so it has
    // to be shown for the checks below.
    ventana.show();
    ASSERT_EQ(ventana.Modelo->rowCount(), 1);
    ASSERT_EQ(ventana.Modelo->columnCount(), 3);
    EXPECT_EQ(ventana.Modelo->headerData(0, Qt::Horizontal).toString(), "Fecha");
    EXPECT_EQ(ventana.Modelo->headerData(1, Qt::Horizontal).toString(), "Asunto");
    EXPECT_EQ(ventana.Modelo->headerData(2, Qt::Horizontal).toString(), "Mensaje ( clic para ver detalles )");
    EXPECT_EQ(ventana.Modelo->data(ventana.Modelo->index(0, 2)).toString(), "0123456789 ...");
    EXPECT_EQ(ventana.Modelo->data(ventana.Modelo->index(0, 0)).toString(), "01/06/2024 10:00");

    EXPECT_FALSE(ventana.PDetalle->isVisible());
    // Stands for the user's click on the message cell. The grid had the shortened text, but the
    // detail must show the description whole, without the dots.
    emit ventana.DBGMensajes->clicked(ventana.Modelo->index(0, 2));
    EXPECT_TRUE(ventana.PDetalle->isVisible());
    EXPECT_EQ(ventana.LTituloDetalle->text(), "Mensaje") << "sin título";
    EXPECT_EQ(ventana.LDescripcion->text(), "0123456789");
    EXPECT_EQ(ventana.LLink->text(), "https://vardelia.com.ar/nota");
    QTest::mouseClick(ventana.LLink, Qt::LeftButton);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first().toString(), "https://vardelia.com.ar/nota");
    ventana.OcultarDetalle();
    EXPECT_FALSE(ventana.PDetalle->isVisible());
}

TEST_F(VentanasMenuBD, LinkDelMensajeQueNoSePuedeAbrir)
{
    Mensaje(idEmpresa, true, "Aviso", "texto", "file:///etc/passwd");
    TFMensajesDeVardelia ventana;
    ventana.SetConexion(&con());
    ventana.Inicializar();
    // Opens the detail of row 0 directly, without going through the grid's click.
    ventana.MostrarDetalle(0);
    EXPECT_EQ(ventana.LTituloDetalle->text(), "Aviso");
    QTest::mouseClick(ventana.LLink, Qt::LeftButton);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(Textos(), QStringList({TextoLinkNoDisponible()}));
}

TEST_F(VentanasMenuBD, BienvenidaSegunLaEmpresaYDesmarcarSeGuardaEnElActo)
{
    int mostradas = 0;
    // Answers the welcome dialog without waiting for a user and counts how often it is run, so
    // "not shown" can be proved by a count that does not move.
    Modal::Enganchar("TFBienvenida", [&](QDialog &) {
        ++mostradas;
        return int(QDialog::Rejected);
    });
    ASSERT_FALSE(EmpresaActual->mostrarBienvenida);
    EXPECT_FALSE(TFBienvenida::MostrarSiCorresponde(nullptr));
    EXPECT_EQ(mostradas, 0);

    con().Modificar("UPDATE Empresa SET mostrarBienvenida = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    // The decision is taken from EmpresaActual, so after the direct UPDATE the agency is loaded
    // again.
    CargarEmpresa(con());
    EXPECT_TRUE(TFBienvenida::MostrarSiCorresponde(nullptr));
    EXPECT_EQ(mostradas, 1);

    {
        TFBienvenida ventana;
        ventana.SetConexion(&con());
        EXPECT_TRUE(ventana.CBMostrar->isChecked());
        // Unticking has to write at once. The window is then rejected, so a choice saved only on
        // acceptance would be lost and the checks after this block would fail.
        ventana.CBMostrar->click();
        EXPECT_FALSE(ventana.CBMostrar->isChecked());
        // Closed with the cross: the choice is already stored.
        ventana.reject();
    }
    EXPECT_FALSE(EmpresaActual->mostrarBienvenida);
    // Reads the flag from the table, not from memory, and takes the agency's id so that the other
    // agency's row can be checked as well.
    const auto guardado = [&](int e) {
        return con().Escalar("SELECT mostrarBienvenida FROM Empresa WHERE idEmpresa = :e", {{"e", e}}).toInt();
    };
    EXPECT_EQ(guardado(idEmpresa), 0);
    EXPECT_FALSE(TFBienvenida::MostrarSiCorresponde(nullptr));
    EXPECT_EQ(mostradas, 1);

    // A new window must start from the stored choice. Ticking it again turns the flag back on both
    // in the row and in EmpresaActual.
    TFBienvenida otraVez;
    otraVez.SetConexion(&con());
    EXPECT_FALSE(otraVez.CBMostrar->isChecked());
    otraVez.CBMostrar->click();
    EXPECT_EQ(guardado(idEmpresa), 1);
    EXPECT_TRUE(EmpresaActual->mostrarBienvenida);
    EXPECT_EQ(guardado(otra), 0) << "solo la agencia actual";
}

} // namespace
