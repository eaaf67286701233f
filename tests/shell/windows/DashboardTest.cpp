#include "apoyo/CorteDeSesion.h"
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/DatosDeCobro.h"
#include "shell/DatosDePruebaProyecto.h"
#include "shell/MenuDePrueba.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "shell/kit/AlarmaSonora.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/DatosDashboard.h"
#include "shell/windows/PantallaInicial.h"
#include "shell/interface/RegistroShell.h"
#include "collections/windows/PagosAlquiler.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "rentals/windows/Alquileres.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QDate Hoy(2024, 6, 10);

// ------------------------------------------------------ screen, no database

class Dashboard : public ConServiciosGrabados<CarpetaDePrueba>
{
protected:
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }
};

TEST_F(Dashboard, AgenciaNuevaMuestraLosTextosDeComienzo)
{
    TFPantallaInicial p;
    p.AplicarDatos(TDatosDashboard{});
    EXPECT_EQ(p.LPersonas->text(), "Aún no registró ninguna persona");
    EXPECT_EQ(p.LInmuebles->text(), "Aún no registró ningún inmueble");
    EXPECT_EQ(p.LAlquileres->text(), "Aún no registró ningún alquiler");
    EXPECT_EQ(p.Lventas->text(), "Aún no registró ninguna venta");
    EXPECT_EQ(p.LConsorcios->text(), "Aún no registró ningún consorcio");
    EXPECT_EQ(p.LDeudasAlquileres->text(), "No se registran contratos con deudas");
    EXPECT_EQ(p.LPagosVencidosVenta->text(), "No se registran pagos de ventas vencidos");
    for (QLabel *ayuda : {p.LAyudaPersonas, p.LAyudaInmuebles, p.LAyudaAlquileres})
        EXPECT_FALSE(ayuda->isHidden()) << ayuda->objectName().toStdString();
    for (QLabel *oculto : {p.LMorosos, p.LCantSolicitudes, p.LInmueblesDisponibles, p.LSincronizarImagenes,
                           p.LContratosAVencer, p.LEventosAnteriores, p.LEventosDelDia})
        EXPECT_TRUE(oculto->isHidden()) << oculto->objectName().toStdString();
    EXPECT_EQ(p.LCantEventos->text(), "-");
    EXPECT_FALSE(p.BannerEnAlerta());
}

TEST_F(Dashboard, ContadoresConSeparadorDeMilesYEventos)
{
    TDatosDashboard d;
    d.CantPersonas = 1500;
    d.Morosos = 2;
    d.CantInmuebles = 12;
    d.CantInmueblesDisponibles = 4;
    d.CantImgNoSincronizadas = 3;
    d.CantAlquileres = 9;
    d.CantAlquileresConDueda = 5;
    d.ContratosAVencer = 1;
    d.CantVentas = 2;
    d.CantPagosVencidos = 1;
    d.CantConsorcios = 1;
    d.CantEventosAnteriores = 1;
    TFPantallaInicial p;
    p.AplicarDatos(d);
    EXPECT_EQ(p.LPersonas->text(), "Se registraron 1.500 personas ");
    EXPECT_TRUE(p.LAyudaPersonas->isHidden());
    EXPECT_EQ(p.LMorosos->text(), "Se registran 2 inquilinos con deuda ");
    EXPECT_TRUE(p.LCantSolicitudes->isHidden());
    EXPECT_EQ(p.LInmuebles->text(), "Se registraron 12 inmuebles activos ");
    EXPECT_EQ(p.LInmueblesDisponibles->text(), "Se registran 4 inmuebles disponibles ");
    EXPECT_EQ(p.LSincronizarImagenes->text(), "Se registran 3 imágenes sin sincronizar ");
    EXPECT_EQ(p.LAlquileres->text(), "Se registraron 9 contratos de alquiler activos");
    EXPECT_EQ(p.LDeudasAlquileres->text(), "Se registran 5 contratos con deuda");
    EXPECT_EQ(p.LContratosAVencer->text(), "Se registra 1 contrato próximo a finalizar ");
    EXPECT_EQ(p.Lventas->text(), "Se registraron 2 ventas de inmuebles ");
    EXPECT_EQ(p.LPagosVencidosVenta->text(), "Se registra 1 pago de ventas vencido");
    EXPECT_EQ(p.LConsorcios->text(), "Se registró 1 consorcio ");
    // One overdue event, none today.
    EXPECT_FALSE(p.LEventosAnteriores->isHidden());
    EXPECT_EQ(p.LEventosAnteriores->text(), "Se registra 1 evento pendiente vencido");
    EXPECT_TRUE(p.LEventosDelDia->isHidden());
    EXPECT_EQ(p.LCantEventos->text(), "1");
    EXPECT_TRUE(p.BannerEnAlerta());
}

TEST_F(Dashboard, AlarmaDeEventosSoloConEventosDeHoyYConIntervalo)
{
    struct Caso {
        const char *activa;
        const char *intervalo;
        bool corre;
    };
    for (const Caso &c : {Caso{"1", "60000", true}, Caso{"1", "0", false}, Caso{"0", "60000", false},
                          Caso{"1", "x", false}}) {
        EscribirIni(ClavesIni::AlertaActiva, QString::fromLatin1(c.activa));
        EscribirIni(ClavesIni::Intervalo, QString::fromLatin1(c.intervalo));
        TFPantallaInicial p;
        EXPECT_EQ(p.TimerEventos->isActive(), c.corre) << c.activa << " " << c.intervalo;
    }

    TFPantallaInicial p;
    TDatosDashboard d;
    d.CantEventosAnteriores = 1;
    p.AplicarDatos(d);
    p.TimerEventosTimer();
    EXPECT_TRUE(mensajes.empty()) << "sin eventos de hoy no hay aviso";

    d.CantEventos = 2;
    p.AplicarDatos(d);
    p.TimerEventosTimer();
    EXPECT_EQ(Textos(), QStringList({"¡AVISO DE EVENTOS DEL DÍA!\nSe registran 2 eventos pendientes para hoy"}));
    EXPECT_EQ(p.LCantEventos->text(), "3");
}

// The alarm sound plays in a loop from before the notice shows until it is
// closed; the file is "Alarma.wav" beside the program.
TEST_F(Dashboard, LaAlarmaSuenaMientrasElAvisoEstaAbierto)
{
    struct Registro : ReproductorAlarma, ServicioMensajes {
        explicit Registro(QStringList *r) : registro(r) {}
        bool Iniciar(const QString &archivo) override
        {
            *registro << "suena " + QFileInfo(archivo).fileName();
            return true;
        }
        void Detener() override { *registro << "calla"; }
        int Mostrar(Tipo, const QString &texto, const QString &) override
        {
            *registro << texto.section('\n', 0, 0);
            return Aceptar;
        }
        QStringList *registro;
    };
    QStringList registro;
    ReproductorAlarma::Reemplazar(std::make_unique<Registro>(&registro));
    ServicioMensajes::Reemplazar(std::make_unique<Registro>(&registro));
    EXPECT_EQ(ArchivoAlarma(), QDir(QCoreApplication::applicationDirPath()).filePath("Alarma.wav"));

    TFPantallaInicial p;
    TDatosDashboard d;
    d.CantEventos = 1;
    p.AplicarDatos(d);
    p.TimerEventosTimer();
    EXPECT_EQ(registro, QStringList({"suena Alarma.wav", "¡AVISO DE EVENTOS DEL DÍA!", "calla"}));
    ReproductorAlarma::Reemplazar(nullptr);
}

// Without the file, or without an audio output (tests, servers), the real
// player plays nothing and returns at once; with a file it never holds the
// caller either.
TEST_F(Dashboard, SinArchivoOSinSalidaDeAudioLaAlarmaNoSuenaNiEspera)
{
    ReproductorAlarma::Reemplazar(nullptr);
    ReproductorAlarma &r = ReproductorAlarma::Actual();
    EXPECT_FALSE(r.Iniciar(QDir(Raiz()).filePath("no-existe.wav")));
    r.Detener();

    // A short WAV: 16-bit mono PCM, a tenth of a second of silence.
    const QString wav = QDir(Raiz()).filePath("Alarma.wav");
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const quint32 muestras = 2205, datos = muestras * 2;
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    f.write("RIFF");
    s << quint32(36 + datos);
    f.write("WAVEfmt ");
    s << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2) << quint16(16);
    f.write("data");
    s << quint32(datos);
    f.write(QByteArray(int(datos), '\0'));
    f.close();

    QElapsedTimer reloj;
    reloj.start();
    r.Iniciar(wav); // plays where there is a sound card, not here
    r.Detener();
    EXPECT_LT(reloj.elapsed(), 3000);
}

TEST_F(Dashboard, SoloLecturaYPanelesOcultos)
{
    TFPantallaInicial p;
    SoloLectura = true;
    p.AplicarPermisos({{"PERSONAS REGISTRADAS", true}, {"VENTAS Y CONSORCIOS", false}});
    p.AplicarModoLectura();
    for (QLabel *agregar : {p.LAgregarPersona, p.LAgregarInmueble, p.LAgregarAlquiler})
        EXPECT_TRUE(agregar->isHidden());
    auto panel = [&](const QString &titulo) {
        for (const auto &x : p.Paneles)
            if (x.first == titulo)
                return x.second;
        return static_cast<QFrame *>(nullptr);
    };
    EXPECT_FALSE(panel("PERSONAS REGISTRADAS")->isHidden());
    EXPECT_TRUE(panel("VENTAS Y CONSORCIOS")->isHidden());

    ParametrosInterfaz.ocultarDashborad = true;
    int bienvenidas = 0;
    Modal::Enganchar("TFBienvenida", [&](QDialog &) {
        ++bienvenidas;
        return 0;
    });
    EmpresaActual->mostrarBienvenida = true;
    p.Cargar(); // nothing loads, no welcome
    for (const auto &x : p.Paneles)
        EXPECT_TRUE(x.second->isHidden()) << x.first.toStdString();
    EXPECT_EQ(bienvenidas, 0);
    EXPECT_TRUE(mensajes.empty());
}

// ------------------------------------------------------------ with database

class DashboardBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(Hoy, QTime(9, 0)));
        UsuarioActual.idUsuario = 1;
        acceso = AccesoDashboard{Perfil(), UsuarioPg(), {}};
    }

    // The agenda table, when this database does not have it yet.
    // The agenda's users 1 and 2 (events belong to users of the agency).
    void AsegurarEventos()
    {
        for (int id : {1, 2})
            if (con().Escalar("SELECT COUNT(*) FROM Usuarios WHERE idUsuario = :u", {{"u", id}}).toInt() == 0)
                con().Modificar("INSERT INTO Usuarios (idUsuario, Nombre, Alias, Password, idGrupo, idEmpresa)"
                                " VALUES (:u, :n, :n, 'x', 1, :e)",
                                {{"u", id}, {"n", QStringLiteral("agenda%1").arg(id)}, {"e", idEmpresa}});
    }
    void Evento(int id, const QDate &fecha, int estado, int usuario, int empresa)
    {
        con().Modificar("INSERT INTO Eventos (idEvento, fecha, hora, descripcion, idEstado, idUsuario, idEmpresa)"
                        " VALUES (:i, :f, '10:00', 'Visita', :s, :u, :e)",
                        {{"i", id}, {"f", fecha}, {"s", estado}, {"u", usuario}, {"e", empresa}});
    }

    // Four contracts of this agency and one of another:
    //  - c1: nothing paid since 10/02/2024: in debt;
    //  - c2: same tenant as c1, in debt (the tenant counts once);
    //  - c3: paid up to 10/07/2024: no debt;
    //  - c4: ends 30/06/2024 (within the one-month notice), paid ahead;
    //  - c5: inactive and in debt: not counted (its due day missing).
    void Fixture()
    {
        const int c1 = ContratoCompleto();
        const int inquilino1 = con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", c1}}).toInt();
        const int inm2 = Inmueble(Persona("Dueño 2"), DatosInmueble{"DE13"});
        Contrato(inm2, inquilino1);
        const int c3 = ContratoCompleto({}, DatosInmueble{"DE14"});
        Pago(c3, 4, 1, QDate(2024, 7, 10));
        Pago(c3, 5, 0, QDate(2024, 5, 10)); // an unpaid later number does not count
        DatosContrato corto;
        corto.fecha = QDate(2023, 7, 1);
        corto.duracion = 12;
        corto.fechaPrimerVto = QDate(2023, 7, 10);
        const int c4 = ContratoCompleto(corto, DatosInmueble{"DE15", "Calle 8", "1", "", "", 3});
        Pago(c4, 12, 1, QDate(2024, 7, 10));
        DatosContrato inactivo;
        inactivo.activo = 0;
        // Ended long ago and without its due day: it keeps no count from
        // being made.
        const int c5 = ContratoCompleto(inactivo, DatosInmueble{"DE16"});
        con().Modificar("UPDATE Alquileres SET diaVto = NULL WHERE idAlquiler = :a", {{"a", c5}});
        DatosInmueble archivado{"DE17"};
        archivado.archivado = 1;
        Inmueble(Persona("Dueño archivado"), archivado);
        const int otra = OtraEmpresa();
        Persona("Ajena", 1, 73, otra);
    }

    // The work context of user 1 of the agency.
    static ContextoDeTrabajo Contexto(int empresa)
    {
        ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        ctx.idEmpresa = empresa;
        ctx.usuario.idEmpresa = empresa;
        ctx.usuario.idUsuario = 1;
        return ctx;
    }

    AccesoDashboard acceso;
};

TEST_F(DashboardBD, ContadoresDeUnaAgenciaPequena)
{
    Fixture();
    const TDatosDashboard d = f_getDatosDashboard(con(), Contexto(idEmpresa), Hoy);
    // Persons: 2 per complete contract (4) + owner of property 2 + owner of the archived one.
    EXPECT_EQ(d.CantPersonas, 10);
    EXPECT_EQ(d.CantInmuebles, 5) << "el archivado no cuenta";
    EXPECT_EQ(d.CantInmueblesDisponibles, 4) << "uno está alquilado";
    EXPECT_EQ(d.CantAlquileres, 4);
    EXPECT_EQ(d.CantAlquileresConDueda, 2);
    EXPECT_EQ(d.Morosos, 1);
    EXPECT_EQ(d.ContratosAVencer, 1);
    // Tables this database may not have yet give 0.
    EXPECT_EQ(d.CantVentas, 0);
    EXPECT_EQ(d.CantPagosVencidos, 0);
    EXPECT_EQ(d.CantConsorcios, 0);
    EXPECT_EQ(d.CantSolicitudes, 0);
    EXPECT_EQ(d.CantImgNoSincronizadas, 0);
    EXPECT_EQ(d.CantEventos, 0);

    // The other agency sees only its own person.
    const TDatosDashboard o = f_getDatosDashboard(con(), Contexto(idEmpresa + 1000), Hoy);
    EXPECT_EQ(o.CantAlquileres, 0);
    EXPECT_EQ(o.CantAlquileresConDueda, 0);
}

TEST_F(DashboardBD, EventosPendientesDelUsuario)
{
    AsegurarEventos();
    Evento(1, Hoy, 1, 1, idEmpresa);
    Evento(2, Hoy.addDays(-1), 1, 1, idEmpresa);
    Evento(3, Hoy.addDays(-3), 1, 1, idEmpresa);
    Evento(4, Hoy, 2, 1, idEmpresa);          // finished
    Evento(5, Hoy, 1, 2, idEmpresa);          // another user
    Evento(6, Hoy.addDays(1), 1, 1, idEmpresa); // tomorrow
    const TDatosDashboard d = f_getDatosDashboard(con(), Contexto(idEmpresa), Hoy);
    EXPECT_EQ(d.CantEventos, 1);
    EXPECT_EQ(d.CantEventosAnteriores, 2);

    TFPantallaInicial p;
    p.SetConexion(&con());
    p.ActualizarEventosAgenda();
    EXPECT_EQ(p.LEventosDelDia->text(), "Se registra 1 evento pendiente para hoy");
    EXPECT_EQ(p.LEventosAnteriores->text(), "Se registran 2 eventos pendientes vencidos");
    EXPECT_EQ(p.LCantEventos->text(), "3");
    EXPECT_TRUE(p.BannerEnAlerta());
}

TEST_F(DashboardBD, ElCargadorCuentaFueraDelHiloPrincipalYEscribeEnElPrincipal)
{
    Fixture();
    QThread *principal = QCoreApplication::instance()->thread();
    QThread *hiloCarga = nullptr;
    QThread *hiloEscritura = nullptr;

    TFPantallaInicial p;
    p.SetConexion(&con());
    p.SetAcceso(acceso);
    QObject::connect(&p, &TFPantallaInicial::DatosAplicados, &p,
                     [&] { hiloEscritura = QThread::currentThread(); });
    QSignalSpy aplicados(&p, &TFPantallaInicial::DatosAplicados);
    p.IniciarDatosDashboard();
    ASSERT_TRUE(EsperarSenales(aplicados, 1, 10000));
    EXPECT_EQ(hiloEscritura, principal);
    EXPECT_EQ(p.LPersonas->text(), "Se registraron 10 personas ");
    EXPECT_EQ(p.LAlquileres->text(), "Se registraron 4 contratos de alquiler activos");
    EXPECT_EQ(p.LDeudasAlquileres->text(), "Se registran 2 contratos con deuda");
    EXPECT_EQ(p.LMorosos->text(), "Se registra 1 inquilino con deuda ");
    EXPECT_EQ(p.LContratosAVencer->text(), "Se registra 1 contrato próximo a finalizar ");

    // The thread itself: the counters come from a thread other than the main
    // one. What it sends is taken on the main thread (queued to an object of
    // the main thread), which also waits for it there: it may come before the
    // test waits.
    auto *carga = new TTDatosDashboard(acceso, Contexto(idEmpresa), Hoy);
    QObject::connect(carga, &TTDatosDashboard::DatosListos, carga,
                     [&](const TDatosDashboard &) { hiloCarga = QThread::currentThread(); }, Qt::DirectConnection);
    QObject receptor;
    QList<TDatosDashboard> listos;
    QObject::connect(carga, &TTDatosDashboard::DatosListos, &receptor,
                     [&](const TDatosDashboard &datos) { listos << datos; });
    carga->start();
    ASSERT_TRUE(EsperarHasta([&] { return !listos.isEmpty(); }, 10000));
    ASSERT_NE(hiloCarga, nullptr);
    EXPECT_NE(hiloCarga, principal);
    ASSERT_EQ(listos.size(), 1);
    EXPECT_EQ(listos.first().CantPersonas, 10);
    p.EsperarCargas();
}

TEST_F(DashboardBD, UnFalloDelCargadorNoTocaLosContadores)
{
    TFPantallaInicial p;
    p.SetConexion(&con());
    AccesoDashboard malo = acceso;
    malo.perfil.baseDatos += "_no_existe";
    malo.perfil.crearSiFalta = false;
    p.SetAcceso(malo);
    p.AplicarDatos(TDatosDashboard{});
    const QString antes = p.LPersonas->text();

    // What the thread sends, taken on the main thread, until it has ended:
    // it may fail before the test waits.
    auto *carga = new TTDatosDashboard(malo, Contexto(idEmpresa), Hoy);
    QObject receptor;
    int fallos = 0, listos = 0;
    bool terminada = false;
    QObject::connect(carga, &TTDatosDashboard::Fallo, &receptor, [&] { ++fallos; });
    QObject::connect(carga, &TTDatosDashboard::DatosListos, &receptor, [&] { ++listos; });
    // Queued after what the thread sent before it ended.
    QObject::connect(carga, &QThread::finished, &receptor, [&] { terminada = true; });
    carga->start();
    ASSERT_TRUE(EsperarHasta([&] { return terminada; }, 15000)) << "the loader's thread did not end";
    EXPECT_EQ(fallos, 1);
    EXPECT_EQ(listos, 0);

    QSignalSpy aplicados(&p, &TFPantallaInicial::DatosAplicados);
    p.IniciarDatosDashboard();
    p.EsperarCargas();
    QCoreApplication::processEvents();
    EXPECT_EQ(aplicados.size(), 0);
    EXPECT_EQ(p.LPersonas->text(), antes);
    EXPECT_TRUE(mensajes.empty()) << "el error del cargador no llega al usuario";
}

// A start screen that cannot read its data says so in Spanish, with what
// failed said once; a connection to the server that was lost says so.
TEST_F(DashboardBD, UnFalloAlLeerSeDiceEnCastellano)
{
    TFPantallaInicial p;
    p.SetAcceso(acceso);
    Conexion sinAbrir(QStringLiteral("SinAbrir"));
    Conexion perdida(QStringLiteral("Perdida"));
    struct Caso {
        const char *que;
        Conexion *conexion;
        QString primeraLinea;
    };
    QList<Caso> casos = {{"sin conexión", &sinAbrir, "Ocurrió un error al cargar los datos de la pantalla inicial:"}};
    std::unique_ptr<CorteDeSesion::ServidorSinAdmitir> cerrado;
    if (EsPostgres()) {
        // Its session ended, and the server does not let it in again yet.
        perdida.Abrir(Perfil(), UsuarioPg());
        cerrado = std::make_unique<CorteDeSesion::ServidorSinAdmitir>(Perfil(), UsuarioPg());
        CorteDeSesion::Terminar(con(), CorteDeSesion::Sesion(perdida));
        casos.append({"conexión perdida", &perdida,
                      "Se perdió la conexión con el servidor: no se pudieron cargar los datos de la pantalla inicial. "
                      "Vuelva a intentarlo."});
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        p.SetConexion(c.conexion);
        for (const std::function<void()> &leer : {std::function<void()>([&] { p.CargarDashboard(); }),
                                                   std::function<void()>([&] { p.ActualizarAvisos(); })}) {
            reportes.clear();
            leer();
            ASSERT_EQ(reportes.size(), 1u);
            EXPECT_EQ(reportes[0].lineas.value(0), c.primeraLinea);
            EXPECT_FALSE(reportes[0].lineas.join('\n').contains("dashboard"));
        }
        p.EsperarCargas();
    }
}

TEST_F(DashboardBD, CargaConMensajesAbreLaListaUnaSolaVez)
{
    const int m = con()
                      .Escalar("INSERT INTO MensajesParaEmpresas (idEmpresa, fecha, activa, titulo, descripcion)"
                               " VALUES (-1, :f, 1, 'Novedades', 'texto') RETURNING idMensaje",
                               {{"f", QDateTime(Hoy, QTime(8, 0))}})
                      .toInt();
    int abiertas = 0;
    Modal::Enganchar("TFMensajesDeVardelia", [&](QDialog &) {
        ++abiertas;
        return 0;
    });
    TFPantallaInicial p;
    p.SetConexion(&con());
    p.SetAcceso(acceso);
    p.CargarDashboard();
    p.EsperarCargas();
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(p.CantMensajesVardelia, 1);
    EXPECT_FALSE(p.PMensajes->isHidden());
    EXPECT_EQ(p.LMensajesActivos->text(), " Usted tiene 1 mensajes de Vardelia.");
    EXPECT_EQ(p.LCantMensajes->text(), "1");
    p.CargarDashboard();
    p.EsperarCargas();
    EXPECT_EQ(abiertas, 1) << "solo en la primera carga";

    // Dismissed by this agency: the recount clears the notice.
    con().Modificar("INSERT INTO MensajesEmpresasExcluidos (idMensaje, idEmpresa) VALUES (:m, :e)",
                    {{"m", m}, {"e", idEmpresa}});
    p.ActualizarAvisos();
    EXPECT_EQ(p.CantMensajesVardelia, 0);
    EXPECT_TRUE(p.PMensajes->isHidden());
    EXPECT_TRUE(p.LCantMensajes->isHidden());
    EXPECT_EQ(p.LMensajesActivos->text(), " No se registran avisos para usted ");
    EXPECT_FALSE(p.BannerEnAlerta());
    QCoreApplication::processEvents();
}

TEST_F(DashboardBD, BienvenidaAlPrimerCargaDeLaSesionSiLaAgenciaLaPide)
{
    int bienvenidas = 0;
    Modal::Enganchar("TFBienvenida", [&](QDialog &) {
        ++bienvenidas;
        return 0;
    });
    con().Modificar("UPDATE Empresa SET mostrarBienvenida = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    CargarEmpresa(con());
    TFPantallaInicial p;
    p.SetConexion(&con());
    p.SetAcceso(acceso);
    p.Cargar();
    p.Cargar();
    p.EsperarCargas();
    EXPECT_EQ(bienvenidas, 1);
    UsuarioActual.idUsuario = 2; // another session
    p.Cargar();
    p.EsperarCargas();
    EXPECT_EQ(bienvenidas, 2);
    QCoreApplication::processEvents();
}

// ------------------------------------------------ through the main window

class DashboardMenuBD : public ConMenu<BaseCobranzasBD>
{
protected:
    // The payments console of the list's current contract, opened with
    // "Detalle de pagos del contrato": its "Deuda registrada a la fecha" and
    // whether it shows the debt banner.
    struct DeudaEnConsola {
        QString deuda;
        bool banner = false;
    };
    static DeudaEnConsola AbrirConsola(TFAlquileres &lista)
    {
        DeudaEnConsola r;
        Modal::Enganchar("TFPagosAlquiler", [&r](QDialog &v) {
            auto &consola = static_cast<TFPagosAlquiler &>(v);
            r.deuda = consola.LDeuda->text();
            r.banner = !consola.LConDeuda->isHidden();
            return int(QDialog::Rejected);
        });
        lista.ADetallePagos->trigger();
        Modal::Desenganchar("TFPagosAlquiler");
        return r;
    }
};

// A month paid in part (100 000 of 136 500, its next due date still ahead):
// the start screen counts the contract and its tenant in debt, the list of
// contracts in debt lists it, and its payments console shows the same debt
// of 36 500,00 with its banner; a contract paid in full counts for nothing.
TEST_F(DashboardMenuBD, UnPagoParcialEsDeudaEnLaPantallaInicialComoEnLaConsola)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "136500";
    d.porcMora = "0";
    d.importeMora = "0";
    const int parcial = ContratoCompleto(d, DatosInmueble{"DE20"});
    PagoCompleto(parcial, {.fecha = QDate(2024, 1, 10), .fechaProxVto = QDate(2024, 2, 10), .total = "136500",
                           .aCuenta = "100000"});
    const int alDia = ContratoCompleto(d, DatosInmueble{"DE21"});
    PagoCompleto(alDia, {.fecha = QDate(2024, 1, 10), .fechaProxVto = QDate(2024, 2, 10), .total = "136500",
                         .aCuenta = "136500"});
    Reloj::Fijar(QDateTime(QDate(2024, 1, 20), QTime(9, 0)));
    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");

    TFPantallaInicial *inicio = Activar();
    ASSERT_NE(inicio, nullptr);
    EXPECT_EQ(inicio->LAlquileres->text(), "Se registraron 2 contratos de alquiler activos");
    EXPECT_EQ(inicio->LDeudasAlquileres->text(), "Se registra 1 contrato con deuda");
    EXPECT_EQ(inicio->LMorosos->text(), "Se registra 1 inquilino con deuda ");

    auto *lista = ElegirVentana<TFAlquileres>("Listadodealquilerescondeuda1");
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->qInforme->CantidadFilas(), 1);
    EXPECT_EQ(lista->qInforme->Valor(0, "idAlquiler").toInt(), parcial);
    const DeudaEnConsola consola = AbrirConsola(*lista);
    EXPECT_EQ(consola.deuda, "36.500,00");
    EXPECT_TRUE(consola.banner);
    for (const MensajeGrabado &m : mensajes)
        ADD_FAILURE() << m.texto.toStdString();
}

// A contract signed in advance (350 000 from January 1, 2027, due on the
// 10th, a late fee of 0,5 % a day from the 11th) owes nothing until its first
// due date has passed: the start screen, the contracts list, the list of
// contracts in debt and the payments console all say so, and all count it in
// debt from the 11th (350 000 + 350 000 x 0,5 % x 1 = 351 750).
TEST_F(DashboardMenuBD, UnContratoFirmadoPorAdelantadoNoDebeHastaSuPrimerVencimiento)
{
    const int id = ContratoFirmadoPorAdelantado("DE30");
    Usuario("ana@sur.com.ar", "Ana");
    struct Caso {
        QDate hoy;
        const char *inicio; // the start screen's count
        const char *deuda;  // the console's "Deuda registrada a la fecha"
    };
    const Caso casos[] = {
        {QDate(2026, 12, 16), "No se registran contratos con deudas", "0,00"},
        {QDate(2027, 1, 10), "No se registran contratos con deudas", "0,00"},
        {QDate(2027, 1, 11), "Se registra 1 contrato con deuda", "351.750,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.hoy.toString(Qt::ISODate).toStdString());
        const bool debe = QString(c.deuda) != "0,00";
        Reloj::Fijar(QDateTime(c.hoy, QTime(9, 0)));
        Iniciar("ana@sur.com.ar");
        TFPantallaInicial *inicio = Activar();
        ASSERT_NE(inicio, nullptr);
        EXPECT_EQ(inicio->LDeudasAlquileres->text(), c.inicio);

        auto *todos = ElegirVentana<TFAlquileres>("ListadodeAlquileres1");
        ASSERT_NE(todos, nullptr);
        ASSERT_EQ(todos->qInforme->CantidadFilas(), 1);
        EXPECT_EQ(todos->qInforme->Valor(0, "idAlquiler").toInt(), id);
        EXPECT_EQ(ListadoAlquileres::ConDeuda(*todos->qInforme, 0, c.hoy), debe);
        const DeudaEnConsola consola = AbrirConsola(*todos);
        EXPECT_EQ(consola.deuda, c.deuda);
        EXPECT_EQ(consola.banner, debe);

        auto *conDeuda = ElegirVentana<TFAlquileres>("Listadodealquilerescondeuda1");
        ASSERT_NE(conDeuda, nullptr);
        EXPECT_EQ(conDeuda->qInforme->CantidadFilas(), debe ? 1 : 0);
    }
    for (const MensajeGrabado &m : mensajes)
        ADD_FAILURE() << m.texto.toStdString();
}

} // namespace


// The status bar says when the server ended the desk's session and when the
// desk opened a new one; the start screen reads on without a restart. The
// note never pushes the window past a screen of 1024 pixels, whatever the
// agency's name and the window in front: the agency and the user give way,
// cut short, and the caption of the window in front and the note are read
// whole.
TEST_F(DashboardMenuBD, LaBarraDeEstadoDiceCuandoSePerdioYCuandoVolvioLaConexion)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no server session to lose";
    const QString agencia = QStringLiteral("Inmobiliaria Gómez Hermanos y Asociados");
    con().Modificar("UPDATE Empresa SET Nombre = :n WHERE idEmpresa = :e", {{"n", agencia}, {"e", idEmpresa}});
    Usuario("cajera@x.com", "Cajera");
    Iniciar("cajera@x.com");
    QLabel *estado = menu->PanelConexion;
    EXPECT_TRUE(estado->isHidden());
    Reloj::Fijar(QDateTime(QDate(2024, 3, 4), QTime(10, 15)));
    {
        CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
        CorteDeSesion::Terminar(con(), CorteDeSesion::Sesion(dm->DBTarvo));
        menu->ActualizarAvisos();
        EXPECT_FALSE(estado->isHidden());
        EXPECT_EQ(estado->text(), "Sin conexión con el servidor desde las 10:15.");
    }
    Reloj::Fijar(QDateTime(QDate(2024, 3, 4), QTime(10, 20)));
    reportes.clear();
    menu->ActualizarAvisos();
    EXPECT_TRUE(reportes.empty());
    EXPECT_EQ(estado->text(), "Conexión con el servidor: perdida 10:15, restablecida 10:20.");
    // The note takes no room from the window: it fits the smallest screen.
    EXPECT_LE(menu->minimumSizeHint().width(), 1024);

    // With a long caption in front too.
    menu->SetPantallaActiva(QStringLiteral("Altas, bajas y modificaciones de Ventas de inmuebles"));
    menu->resize(1024, 768);
    QCoreApplication::processEvents();
    EXPECT_LE(menu->minimumSizeHint().width(), 1024);
    EXPECT_EQ(menu->width(), 1024);
    for (const QLabel *panel : {static_cast<QLabel *>(menu->PanelPantalla), estado})
        EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
            << "cut: " << panel->text().toStdString();
    EXPECT_EQ(menu->PanelEmpresa->text(), " Empresa : " + agencia) << "cut short on the screen only";
}

// The property list and the vouchers list open over the start screen when
// the server restarts and does not let the desk in yet: F5 on the list says
// once that the connection was lost, and the main window becoming active
// again (as it does when that message closes) does not make the start
// screen, hidden behind the list, read or say anything. Once the server
// answers and the list is closed, the start screen shows and loads.
TEST_F(DashboardMenuBD, LaPantallaInicialOcultaNoLeeNiHablaYCargaAlVolverAVerse)
{
    if (!EsPostgres())
        GTEST_SKIP() << "an embedded database has no server session to lose";
    Usuario("cajera@x.com", "Cajera");
    Iniciar("cajera@x.com");
    TFPantallaInicial *inicio = Activar();
    ASSERT_NE(inicio, nullptr);
    for (const char *entrada : {"Altasbajasymodificaciones2", "FacturarF81"}) {
        SCOPED_TRACE(entrada);
        QWidget *lista = Elegir(entrada);
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(inicio->Oculta());
        QAction *f5 = nullptr;
        for (QAction *a : lista->actions())
            if (a->shortcuts().contains(QKeySequence(Qt::Key_F5)))
                f5 = a;
        ASSERT_NE(f5, nullptr);
        {
            CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
            CorteDeSesion::Terminar(con(), CorteDeSesion::Sesion(dm->DBTarvo));
            mensajes.clear();
            reportes.clear();
            bool pulsada = false;
            QTimer::singleShot(0, f5, [&] {
                f5->trigger();
                pulsada = true;
            });
            ASSERT_TRUE(EsperarHasta([&] { return pulsada; }));
            // The message closed: the main window is active again.
            menu->FormActivate();
            QCoreApplication::processEvents();
            QStringList dicho = Textos();
            for (const ReporteMensajes &r : reportes)
                dicho << r.lineas;
            EXPECT_EQ(dicho.filter("Se perdió la conexión con el servidor").size(), 1) << dicho.join('\n').toStdString();
            EXPECT_EQ(dicho.size(), 1) << dicho.join('\n').toStdString();
        }
        mensajes.clear();
        reportes.clear();
        QSignalSpy aplicados(inicio, &TFPantallaInicial::DatosAplicados);
        qobject_cast<QMdiSubWindow *>(lista->parentWidget())->close();
        ASSERT_TRUE(EsperarHasta([&] { return !aplicados.isEmpty(); })) << "the start screen did not load when shown";
        inicio->EsperarCargas();
        EXPECT_FALSE(inicio->Oculta());
        EXPECT_TRUE(mensajes.empty()) << Textos().join('\n').toStdString();
    }
}
