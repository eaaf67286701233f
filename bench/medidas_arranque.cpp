// The program's start as a desk sees it, on an agency of 2 000 contracts:
// (a) from the start (splash window, data module, connection, schema check,
// first-start check, main window built) to the login window shown, and
// (b) from "Entrar" to the main window shown with its start screen loaded
// (the counters load on a connection of their own in another thread). Each
// beside a bare connection to the same database (the driver's own, opened
// with one "SELECT 1" and closed) and with the statements the program's
// connection sent; the start screen's statements are counted on a connection
// of the measurement that computes the same counters.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Alias.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/Cuentas.h"
#include "shell/engine/DatosDashboard.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/program/Arranque.h"
#include "shell/program/RegistroSistema.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"
#include "shell/windows/PantallaInicial.h"
#include "shell/windows/Splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int ContratosArranque = 2000;
constexpr int CorridasArranque = 5;
const char *const Correo = "admin@medidas.com.ar";
const char *const Clave = "clave-de-medida";

// The bare connection: the driver's, without the program's layer.
double conexionDesnuda(const PerfilConexion &perfil)
{
    const QString nombre = QStringLiteral("MedidaDesnuda");
    const double ms = MedirMs([&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(perfil.motor == Motor::PostgreSQL ? "QPSQL" : "QSQLITE", nombre);
        db.setDatabaseName(perfil.baseDatos);
        if (perfil.motor == Motor::PostgreSQL) {
            db.setHostName(perfil.servidor);
            if (perfil.puerto > 0)
                db.setPort(perfil.puerto);
            db.setUserName(perfil.usuario);
        }
        if (!db.open())
            throw ErrorBaseDatos(QStringLiteral("No se pudo abrir la conexión desnuda."), db.lastError().text());
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT 1"));
        q.next();
        q.finish();
        db.close();
    });
    QSqlDatabase::removeDatabase(nombre);
    return ms;
}

struct CorridaArranque {
    double hastaIngreso = 0, hastaPrincipal = 0;
    qint64 sentenciasHastaIngreso = 0, sentenciasHastaPrincipal = 0;
    bool ingreso = false, pantallaCargada = false;
};

// One start of the program up to the main window, as Arranque::Ejecutar
// runs it (without the message loop), the login typed by a hook.
CorridaArranque arrancar()
{
    CorridaArranque r;
    ReiniciarVariablesFramework();
    ReiniciarVariablesProyecto();
    TFLoginUsuario::SetArgumentosPrograma({});
    TFModuleMain::ReiniciarTerminacion();
    QElapsedTimer reloj;
    reloj.start();
    auto splash = std::make_unique<TFSplash>();
    splash->SetModulo("Vardelia - Software para inmobiliarias");
    splash->SetLeyenda("Iniciando sistema, aguarde por favor ...");
    splash->MostrarYPintar();
    RegistrarVentanasDelSistema();
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    const bool conectada = Arranque::ConectarBase(*dm);
    splash.reset();
    if (!conectada || !Arranque::PrimerInicioSiHaceFalta(*dm)) {
        DM = nullptr;
        return r;
    }
    qint64 alEntrar = 0;
    Modal::Enganchar(QStringLiteral("TFLoginUsuario"), [&](QDialog &d) {
        d.show();
        QCoreApplication::processEvents();
        r.hastaIngreso = double(reloj.nsecsElapsed()) / 1e6;
        r.sentenciasHastaIngreso = dm->DBTarvo.SentenciasEnviadas();
        auto &v = static_cast<TFLoginUsuario &>(d);
        v.MEUsuario->setText(QString::fromLatin1(Correo));
        v.MEPassword->setText(QString::fromLatin1(Clave));
        reloj.restart();
        alEntrar = dm->DBTarvo.SentenciasEnviadas();
        v.ALoguearseExecute();
        return d.result();
    });
    // The welcome window of a session's first start screen is not part of it.
    Modal::Enganchar(QStringLiteral("TFBienvenida"), [](QDialog &) { return int(QDialog::Rejected); });
    {
        TFMenu menu;
        r.ingreso = menu.Iniciar();
        Modal::Desenganchar(QStringLiteral("TFLoginUsuario"));
        if (r.ingreso) {
            auto *pantalla = menu.findChild<TFPantallaInicial *>();
            bool cargada = false;
            if (pantalla)
                QObject::connect(pantalla, &TFPantallaInicial::DatosAplicados, [&cargada] { cargada = true; });
            menu.showMaximized();
            QElapsedTimer espera;
            espera.start();
            while (pantalla && !cargada && espera.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            r.hastaPrincipal = double(reloj.nsecsElapsed()) / 1e6;
            r.sentenciasHastaPrincipal = dm->DBTarvo.SentenciasEnviadas() - alEntrar;
            r.pantallaCargada = cargada;
            if (pantalla)
                pantalla->EsperarCargas();
        }
        SetFormMenuPrincipal(nullptr);
    }
    Modal::Desenganchar(QStringLiteral("TFBienvenida"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TFModuleMain::ReiniciarTerminacion();
    DM = nullptr;
    dm.reset();
    return r;
}

} // namespace

int MedirArranque(const QString &carpeta)
{
    try {
        PerfilConexion perfil;
        int empresa = 0;
        int usuario = 0;
        {
            Conexion con(QStringLiteral("MedidasArranque"));
            AbrirBaseDeMedidas(con, QStringLiteral("MedidasArranque"), carpeta, QStringLiteral("arranque.db"));
            DatosPrimerInicio d;
            d.inmobiliaria = QStringLiteral("Inmobiliaria de medida");
            d.nombre = QStringLiteral("Administrador");
            d.email = QString::fromLatin1(Correo);
            d.clave = d.confirmacion = QString::fromLatin1(Clave);
            const PrimerInicio::Creados creados = PrimerInicio::Crear(con, d);
            empresa = creados.idEmpresa;
            usuario = creados.idUsuario;
            LlenarCobranzas(con, empresa, ContratosArranque);
            EstadisticasAlDia(con);
            perfil = con.Perfil();
        }
        // The program finds the database as an installation does: the alias
        // file and, on a server, the installation's account.
        QList<QPair<QString, QString>> alias = {
            {"DRIVER", perfil.motor == Motor::PostgreSQL ? "POSTGRES" : "SQLITE"}, {"DATABASE NAME", perfil.baseDatos}};
        if (perfil.motor == Motor::PostgreSQL) {
            alias.append({"SERVER NAME", perfil.servidor});
            if (perfil.puerto > 0)
                alias.append({"PORT", QString::number(perfil.puerto)});
            EscribirIniInstalacion(QStringLiteral("Instalacion"), QStringLiteral("UsuarioBase"), perfil.usuario);
        }
        Alias::Registrar(QStringLiteral("Vardelia"), alias);
        perfil.usuario = Destino().usuario;

        // The start screen's counters on a connection of the measurement.
        qint64 sentenciasPantalla = 0;
        double msPantalla = 0;
        {
            Conexion con(QStringLiteral("MedidasArranquePantalla"));
            con.Abrir(perfil, perfil.usuario);
            ContextoDeTrabajo ctx;
            ctx.idEmpresa = empresa;
            ctx.usuario.idUsuario = usuario;
            ctx.usuario.idEmpresa = empresa;
            f_getDatosDashboard(con, ctx, QDate::currentDate());
            const Costo c = MedirEn(con, [&] { f_getDatosDashboard(con, ctx, QDate::currentDate()); });
            sentenciasPantalla = c.sentencias;
            msPantalla = c.ms;
        }
        // What checking the password costs (the hash is slow on purpose).
        const QString hash = HashearClave(QString::fromLatin1(Clave));
        const double msClave = MedirMs([&] { VerificarClave(hash, QString::fromLatin1(Clave)); });

        arrancar(); // the first start warms the caches
        Comparacion ingreso, principal;
        qint64 sentenciasIngreso = 0, sentenciasPrincipal = 0;
        bool todas = true;
        for (int i = 0; i < CorridasArranque; ++i) {
            const double desnuda = conexionDesnuda(perfil);
            const CorridaArranque r = arrancar();
            todas = todas && r.ingreso && r.pantallaCargada;
            ingreso.Agregar(desnuda, r.hastaIngreso);
            principal.Agregar(desnuda, r.hastaPrincipal);
            sentenciasIngreso = std::max(sentenciasIngreso, r.sentenciasHastaIngreso);
            sentenciasPrincipal = std::max(sentenciasPrincipal, r.sentenciasHastaPrincipal);
        }
        if (!todas) {
            std::fprintf(stderr, "Arranque: no se llegó a la ventana principal con la pantalla de inicio cargada.\n");
            return 1;
        }
        std::printf("\nArranque en %s con %d contratos (mediana de %d corridas, cada una después de una conexión "
                    "desnuda)\n",
                    NombreMotor(), ContratosArranque, CorridasArranque);
        std::printf("  conexión desnuda (abrir, SELECT 1, cerrar)   : %8.1f ms\n", ingreso.Desnuda());
        ImprimirComparacion("(a) inicio hasta la ventana de ingreso       ", ingreso, 0);
        std::printf("      %lld sentencias; presupuesto: menos de 1000 ms%s\n", static_cast<long long>(sentenciasIngreso),
                    ingreso.Programa() < 1000 ? "" : ", EXCEDIDO");
        ImprimirComparacion("(b) ingreso hasta la ventana principal       ", principal, 0);
        std::printf("      %lld sentencias en la conexión del programa; la pantalla de inicio, en la suya: %lld "
                    "sentencias, %.1f ms\n",
                    static_cast<long long>(sentenciasPrincipal), static_cast<long long>(sentenciasPantalla), msPantalla);
        std::printf("      de (b), verificar la contraseña (lenta a propósito): %.1f ms\n", msClave);
        return 0;
    } catch (const ErrorVardelia &e) {
        DM = nullptr;
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
