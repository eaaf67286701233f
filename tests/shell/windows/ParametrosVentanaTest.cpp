#include "apoyo/ServiciosGrabados.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "shell/ApoyoShell.h"
#include "shell/domain/AjustesEmpresa.h"
#include "shell/domain/DMParametrosProyecto.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/Empresa.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/engine/ArchivosEmpresa.h"
#include "shell/windows/ParametrosProyecto.h"
#include "plataforma/ServidorSmtpPrueba.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <QSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Answers the picture dialog with a fixed file.
class ArchivoElegido : public ServicioArchivos
{
public:
    explicit ArchivoElegido(QString archivo) : m_archivo(std::move(archivo)) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return m_archivo;
    }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {m_archivo};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &,
                              const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_archivo;
};

bool contiene(const std::vector<MensajeGrabado> &mensajes, const QString &parte)
{
    for (const auto &m : mensajes)
        if (m.texto.contains(parte))
            return true;
    return false;
}
}

class ParametrosVentanaBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
        UsuarioActual.idEmpresa = idEmpresa;
        UsuarioActual.idGrupo = 1;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ventana.reset();
        DM = nullptr;
        dm.reset();
        SoloLectura = false;
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }
    TFParametrosProyecto &Abrir()
    {
        ventana = std::make_unique<TFParametrosProyecto>();
        return *ventana;
    }
    QVariant Columna(const QString &tabla, const QString &columna)
    {
        return con().Escalar(QStringLiteral("select %1 from %2 where idEmpresa = :e").arg(columna, tabla),
                             {{"e", idEmpresa}});
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFParametrosProyecto> ventana;
    int idEmpresa = 0;
};

// Agency data and one setting of each kind are saved together and read back
// by a new window.
TEST_F(ParametrosVentanaBD, GuardaYVuelveALeerDatosYParametros)
{
    TFParametrosProyecto &v = Abrir();
    ASSERT_TRUE(v.Abierto());
    TFDMParametrosProyecto *d = v.DatosProyecto();
    d->qEmpresa.SetValor("Nombre", "  Inmobiliaria Norte  ");
    d->qEmpresa.SetValor("Direccion", "Mitre 123");
    d->qEmpresa.SetValor("porcIva", qint64(210000));
    d->qEmpresa.SetValor("facturaIva", 1);
    d->qParametros.SetValor("rutaBackup", "/copias");
    d->qParametros.SetValor("opcionBackup", 2);
    d->qParametrosProyecto.SetValor("NumReciboInq", 1234);
    d->qParametrosProyecto.SetValor("porcMoraDiario", qint64(12345));
    d->qParametrosProyecto.SetValor("AlqGarantizados", 1);
    d->qParametrosProyecto.SetValor("idFormatoImpPagoInq", 6);
    d->qParametrosProyecto.SetValor("smtpSinTLS", 1);
    ASSERT_TRUE(v.Grabar());

    EXPECT_EQ(Columna("Empresa", "Nombre").toString(), "Inmobiliaria Norte");
    EXPECT_EQ(Columna("Empresa", "Direccion").toString(), "Mitre 123");
    EXPECT_EQ(Columna("Empresa", "porcIva").toLongLong(), 210000);
    EXPECT_EQ(Columna("Empresa", "facturaIva").toInt(), 1);
    EXPECT_EQ(Columna("Parametros", "rutaBackup").toString(), "/copias");
    EXPECT_EQ(Columna("Parametros", "opcionBackup").toInt(), 2);
    EXPECT_EQ(Columna("Parametros", "NumReciboInq").toInt(), 1234);
    EXPECT_EQ(Columna("Parametros", "porcMoraDiario").toLongLong(), 12345);
    EXPECT_EQ(Columna("Parametros", "AlqGarantizados").toInt(), 1);
    EXPECT_EQ(Columna("Parametros", "idFormatoImpPagoInq").toInt(), 6);
    EXPECT_EQ(Columna("Parametros", "smtpSinTLS").toInt(), 1);

    // The globals the callers reload after OK see the new values.
    dm->RecargarVariablesGlobales();
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 1234);
    EXPECT_TRUE(ParametrosEmpresa.AlqGarantizados);
    EXPECT_EQ(ParametrosEmpresa.idFormatoImpPagoInq, 6);

    TFParametrosProyecto otra;
    EXPECT_EQ(otra.ENombre->text(), "Inmobiliaria Norte");
    EXPECT_EQ(otra.DatosProyecto()->qParametrosProyecto.Valor("NumReciboInq").toInt(), 1234);
    otra.reject();
}

// Text typed in a bound control reaches the saved row.
// While the window is open another desk issues receipts: saving the window
// writes only what it changed and never sets the receipt counters back (the
// next receipt would repeat a number). A counter edited here while another
// desk moved it is refused, and nothing of the save is stored.
TEST_F(ParametrosVentanaBD, GuardarNoVuelveAtrasLosContadoresDeOtroPuesto)
{
    con().Modificar("update Parametros set NumSucursalInq = 1, NumReciboInq = 5, NumReciboProp = 3 where idEmpresa = :e",
                    {{"e", idEmpresa}});
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    const auto emitirRecibo = [&] {
        Transaccion t(otra);
        otra.EjecutarBloqueando("select NumReciboInq from Parametros where idEmpresa = :e", {{"e", idEmpresa}});
        otra.Modificar("update Parametros set NumReciboInq = NumReciboInq + 1, NumReciboProp = NumReciboProp + 1"
                       " where idEmpresa = :e",
                       {{"e", idEmpresa}});
        t.Confirmar();
    };
    {
        TFParametrosProyecto &v = Abrir();
        emitirRecibo();
        v.DatosProyecto()->qParametrosProyecto.SetValor("porcMoraDiario", qint64(15000));
        v.DatosProyecto()->qEmpresa.SetValor("Direccion", "Mitre 500");
        ASSERT_TRUE(v.Grabar());
    }
    EXPECT_EQ(Columna("Parametros", "NumReciboInq").toInt(), 6);
    EXPECT_EQ(Columna("Parametros", "NumReciboProp").toInt(), 4);
    EXPECT_EQ(Columna("Parametros", "porcMoraDiario").toLongLong(), 15000);

    TFParametrosProyecto &v = Abrir();
    emitirRecibo();
    v.DatosProyecto()->qParametrosProyecto.SetValor("NumReciboInq", 100);
    v.DatosProyecto()->qEmpresa.SetValor("Direccion", "Mitre 900");
    mensajes.clear();
    EXPECT_FALSE(v.Grabar());
    EXPECT_TRUE(contiene(mensajes, ErrorConcurrencia::TextoPorDefecto()));
    EXPECT_EQ(Columna("Parametros", "NumReciboInq").toInt(), 7);
    EXPECT_EQ(Columna("Empresa", "Direccion").toString(), "Mitre 500");
}

TEST_F(ParametrosVentanaBD, LoEscritoEnLosControlesSeGuarda)
{
    TFParametrosProyecto &v = Abrir();
    v.ENombre->setText("Otra Inmobiliaria");
    emit v.ENombre->textEdited("Otra Inmobiliaria");
    v.EDireccion->setText("Belgrano 50");
    emit v.EDireccion->textEdited("Belgrano 50");
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Empresa", "Nombre").toString(), "Otra Inmobiliaria");
    EXPECT_EQ(Columna("Empresa", "Direccion").toString(), "Belgrano 50");
}

// A blank name stops the save with the validation line; nothing is written.
TEST_F(ParametrosVentanaBD, NombreVacioNoGuarda)
{
    for (const QString nombre : {QString(), QStringLiteral("   ")}) {
        TFParametrosProyecto &v = Abrir();
        v.DatosProyecto()->qEmpresa.SetValor("Nombre", nombre);
        v.DatosProyecto()->qParametrosProyecto.SetValor("NumReciboInq", 77);
        reportes.clear();
        EXPECT_FALSE(v.Grabar());
        ASSERT_EQ(reportes.size(), 1u);
        EXPECT_EQ(reportes[0].lineas, QStringList{"» Debe ingresar el Nombre de su empresa."});
        EXPECT_EQ(Columna("Empresa", "Nombre").toString(), "Inmobiliaria Sur");
        EXPECT_NE(Columna("Parametros", "NumReciboInq").toInt(), 77);
    }
}

// Read-only mode refuses the save and the allowed-computer changes.
TEST_F(ParametrosVentanaBD, SoloLecturaNoGuarda)
{
    SoloLectura = true;
    TFParametrosProyecto &v = Abrir();
    EXPECT_FALSE(v.AAceptar->isEnabled());
    v.DatosProyecto()->qEmpresa.SetValor("Nombre", "Cambiada");
    EXPECT_FALSE(v.Grabar());
    EXPECT_TRUE(contiene(mensajes, "No se pudo realizar la operación."));
    EXPECT_TRUE(contiene(mensajes, "solo lectura"));
    EXPECT_EQ(Columna("Empresa", "Nombre").toString(), "Inmobiliaria Sur");
    EXPECT_THROW(v.DatosProyecto()->AgregarAcceso("AA-BB", "Caja"), ErrorVardelia);
    EXPECT_EQ(con().Escalar("select count(*) from ControlAccesosEmpresa").toInt(), 0);
}

// A new SMTP password is stored sealed, never shown back, and kept when the
// field is left empty.
TEST_F(ParametrosVentanaBD, ClaveSMTPSeGuardaSelladaYSeConserva)
{
    {
        TFParametrosProyecto &v = Abrir();
        v.ElegirOpcionSMTP(TFDMParametrosProyecto::SMTPPropio);
        v.DatosProyecto()->qParametrosProyecto.SetValor("smtpServer", "smtp.agencia.com.ar");
        v.DatosProyecto()->qParametrosProyecto.SetValor("smtpUser", "avisos@agencia.com.ar");
        v.ESmtpPassword->setText("clave-secreta");
        emit v.ESmtpPassword->textEdited("clave-secreta");
        ASSERT_TRUE(v.Grabar());
    }
    const QString guardada = Columna("Parametros", "smtpPassword").toString();
    EXPECT_TRUE(EsSecretoSellado(guardada));
    EXPECT_FALSE(guardada.contains("clave-secreta"));
    EXPECT_EQ(AbrirSecreto(guardada), "clave-secreta");
    EXPECT_EQ(Columna("Parametros", "opcionSMTP").toInt(), 4);

    TFParametrosProyecto &v = Abrir();
    EXPECT_TRUE(v.ESmtpPassword->text().isEmpty());
    EXPECT_FALSE(v.ESmtpPassword->placeholderText().isEmpty());
    EXPECT_EQ(v.DatosProyecto()->CuentaSMTPEditada().clave, "clave-secreta");
    v.DatosProyecto()->SetClaveSMTP(QString());
    v.DatosProyecto()->qParametrosProyecto.SetValor("smtpPort", 587);
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Parametros", "smtpPassword").toString(), guardada);
    EXPECT_EQ(Columna("Parametros", "smtpPort").toInt(), 587);
}

// The relay channel keeps the relay account out of the agency's row; the own
// channel clears the agency's account.
TEST_F(ParametrosVentanaBD, CanalesDeCorreo)
{
    con().Modificar("update ParametrosSistema set smtpServer = 'relay.vardelia', smtpUser = 'relay@vardelia',"
                    " smtpPassword = :p, smtpPort = 465 where idParametroSistema = 1",
                    {{"p", SellarSecreto("clave-relay")}});
    con().Modificar("update Parametros set opcionSMTP = 4, smtpServer = 'smtp.propio', smtpUser = 'yo@propio',"
                    " smtpPassword = :p, smtpPort = 587 where idEmpresa = :e",
                    {{"p", SellarSecreto("mia")}, {"e", idEmpresa}});
    {
        TFParametrosProyecto &v = Abrir();
        v.ElegirOpcionSMTP(TFDMParametrosProyecto::SMTPSistema);
        EXPECT_TRUE(v.PSMTP->isHidden());
        ASSERT_TRUE(v.Grabar());
    }
    EXPECT_EQ(Columna("Parametros", "opcionSMTP").toInt(), 1);
    EXPECT_EQ(Columna("Parametros", "smtpServer").toString(), "smtp.propio");
    EXPECT_EQ(Columna("Parametros", "smtpUser").toString(), "yo@propio");
    EXPECT_EQ(AbrirSecreto(Columna("Parametros", "smtpPassword").toString()), "mia");

    TFParametrosProyecto &v = Abrir();
    v.ElegirOpcionSMTP(TFDMParametrosProyecto::SMTPPropio);
    EXPECT_FALSE(v.PSMTP->isHidden());
    EXPECT_TRUE(v.ESmtpServer->text().isEmpty());
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Parametros", "smtpServer").toString(), "");
    EXPECT_EQ(Columna("Parametros", "smtpPassword").toString(), "");
    EXPECT_EQ(Columna("Parametros", "smtpPort").toInt(), 25);
}

// With the billable commission off, the commission percentage is copied
// into the billable one.
TEST_F(ParametrosVentanaBD, ComisionFacturableApagadaCopiaElPorcentaje)
{
    TFParametrosProyecto &v = Abrir();
    EXPECT_TRUE(v.PComisionFacturable->isHidden());
    v.DatosProyecto()->qParametrosProyecto.SetValor("porcComisionAlq", qint64(80000));
    v.DatosProyecto()->qParametrosProyecto.SetValor("porcFacturableAlq", qint64(30000));
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Parametros", "porcFacturableAlq").toLongLong(), 80000);
}

// Allowed computers are written at once (and stay when the window is then
// cancelled); blank fields are refused.
TEST_F(ParametrosVentanaBD, AccesosPermitidos)
{
    TFParametrosProyecto &v = Abrir();
    EXPECT_TRUE(v.GAccesos->isHidden());
    QString mac, descripcion;
    int intentos = 0;
    Modal::Enganchar("TFNuevoAccesoEmpresa", [&](QDialog &d) {
        auto &editor = static_cast<TFNuevoAccesoEmpresa &>(d);
        editor.EMac->setText(mac);
        editor.EDescripcion->setText(descripcion);
        ++intentos;
        editor.Aceptar();
        return d.result();
    });
    mac = "AA:BB:CC:DD:EE:FF";
    descripcion = "  ";
    v.AgregarAcceso();
    EXPECT_TRUE(contiene(mensajes, "Por favor complete los campos en rojo"));
    EXPECT_EQ(con().Escalar("select count(*) from ControlAccesosEmpresa").toInt(), 0);

    descripcion = "Caja";
    v.AgregarAcceso();
    mac = "11:22:33:44:55:66";
    descripcion = "Gerencia";
    v.AgregarAcceso();
    EXPECT_EQ(intentos, 3);
    EXPECT_FALSE(v.GAccesos->isHidden());
    EXPECT_EQ(con().Escalar("select count(*) from ControlAccesosEmpresa where idEmpresa = :e", {{"e", idEmpresa}})
                  .toInt(),
              2);

    respuesta = ServicioMensajes::Si;
    ASSERT_TRUE(v.DatosProyecto()->qControlAccesosEmpresa.Localizar("macPermitida", "AA:BB:CC:DD:EE:FF"));
    v.EliminarAcceso();
    v.reject();
    EXPECT_EQ(con().Escalar("select macPermitida from ControlAccesosEmpresa where idEmpresa = :e",
                            {{"e", idEmpresa}})
                  .toString(),
              "11:22:33:44:55:66");
    EXPECT_EQ(con().Escalar("select count(*) from ControlAccesosEmpresa").toInt(), 1);
}

// From a payment window only the rental pages show; the allowed computers
// stay hidden from users outside the administrators' group.
TEST_F(ParametrosVentanaBD, InicializarEligePaginas)
{
    UsuarioActual.idGrupo = 8;
    TFParametrosProyecto &v = Abrir();
    v.Inicializar(false, false, true, false);
    auto visible = [&](QWidget *p) { return v.PCPaginas->isTabVisible(v.PCPaginas->indexOf(p)); };
    EXPECT_FALSE(visible(v.TSMiEmpresa));
    EXPECT_FALSE(visible(v.TSSistema));
    EXPECT_TRUE(visible(v.TSAlquileres));
    EXPECT_FALSE(visible(v.TSVentasYConsorcios));
    EXPECT_FALSE(visible(v.TSSeguridad));
    v.Inicializar(true, true, true, true);
    EXPECT_TRUE(visible(v.TSSeguridad));
}

// The logo is copied into the data folder under a generated name and the
// row stores that name; "Quitar" empties it.
TEST_F(ParametrosVentanaBD, LogoSeCopiaALaCarpetaDeDatos)
{
    Carpetas::Asegurar(Raiz() + "/origen");
    const QString origen = Raiz() + "/origen/mi logo.png";
    QImage imagen(20, 10, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(origen));
    ServicioArchivos::Reemplazar(std::make_unique<ArchivoElegido>(origen));

    TFParametrosProyecto &v = Abrir();
    v.CargarLogo();
    const QString nombre = v.Datos()->GetRutaLogo();
    EXPECT_TRUE(nombre.startsWith(QString("logo_empresa_%1_").arg(idEmpresa)));
    EXPECT_FALSE(nombre.contains('/'));
    EXPECT_TRUE(QFileInfo(RutaArchivoLogo(nombre)).isFile());
    EXPECT_TRUE(v.BQuitarLogo->isEnabled());
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Empresa", "RutaLogo").toString(), nombre);

    TFParametrosProyecto &otra = Abrir();
    otra.QuitarLogo();
    EXPECT_FALSE(otra.BQuitarLogo->isEnabled());
    ASSERT_TRUE(otra.Grabar());
    EXPECT_EQ(Columna("Empresa", "RutaLogo").toString(), "");
}

// The collecting network printed with consortium payment codes: the agency
// types its lines and chooses its picture, copied into the data folder.
TEST_F(ParametrosVentanaBD, RedDeCobranzaDeConsorcios)
{
    Carpetas::Asegurar(Raiz() + "/origen");
    const QString origen = Raiz() + "/origen/red.png";
    QImage imagen(20, 10, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(origen));
    ServicioArchivos::Reemplazar(std::make_unique<ArchivoElegido>(origen));

    TFParametrosProyecto &v = Abrir();
    v.MLeyendaRedCobranzaCO->setPlainText("Abonar en: la red de la agencia.");
    v.findChild<QPushButton *>("BCargarImagenRed")->click();
    const QString nombre = v.EImagenRedCobranzaCO->text();
    EXPECT_TRUE(nombre.startsWith(QString("red_cobranza_%1_").arg(idEmpresa)));
    EXPECT_TRUE(QFileInfo(Carpetas::Datos() + "/" + nombre).isFile());
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Parametros", "leyendaRedCobranzaCO").toString(), "Abonar en: la red de la agencia.");
    EXPECT_EQ(Columna("Parametros", "imagenRedCobranzaCO").toString(), nombre);

    TFParametrosProyecto &otra = Abrir();
    otra.findChild<QPushButton *>("BQuitarImagenRed")->click();
    ASSERT_TRUE(otra.Grabar());
    EXPECT_TRUE(Columna("Parametros", "imagenRedCobranzaCO").isNull());
}

// Files that are not pictures are refused without changing the row.
TEST_F(ParametrosVentanaBD, LogoQueNoEsImagenSeRechaza)
{
    const QString origen = Raiz() + "/datos.png";
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no soy una imagen");
    f.close();
    EXPECT_THROW(CopiarLogoEmpresa(origen, idEmpresa), ErrorArchivo);
    EXPECT_THROW(CopiarLogoEmpresa(Raiz() + "/no-existe.png", idEmpresa), ErrorArchivo);
    ServicioArchivos::Reemplazar(std::make_unique<ArchivoElegido>(origen));
    TFParametrosProyecto &v = Abrir();
    v.CargarLogo();
    EXPECT_TRUE(v.Datos()->GetRutaLogo().isEmpty());
    EXPECT_FALSE(mensajes.empty());
}

// Synchronising the logo: a logo missing on this computer is reported; a
// server that cannot be reached is shown in the error layout (never with the
// password) and the button is enabled again.
TEST_F(ParametrosVentanaBD, SincronizarLogo)
{
    TFParametrosProyecto &v = Abrir();
    v.Datos()->SetRutaLogo("no-esta.png");
    v.SincronizarLogo();
    EXPECT_TRUE(contiene(mensajes, "La imagen a sincronizar no existe en esta computadora."));
    EXPECT_FALSE(v.SincronizacionEnCurso());

    con().Modificar("update Parametros set ftpHost = '127.0.0.1', ftpUser = 'agencia', ftpPassword = :p"
                    " where idEmpresa = :e",
                    {{"p", SellarSecreto("secreta")}, {"e", idEmpresa}});
    EXPECT_EQ(CuentaFtpAgencia(con(), ContextoDeTrabajo::Actual()).clave, "secreta");
    EXPECT_EQ(RutaRemotaLogo(7, "/datos/logo_empresa_7_1.png"),
              "/public_html/Vardelia/ImagenesEmpresas/7/Logo/logo_empresa_7_1.png");

    Carpetas::Asegurar(Carpetas::Datos());
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(Carpetas::Datos() + "/logo.png"));
    v.Datos()->SetRutaLogo("logo.png");
    v.OpcionesSincronizacion.msConexion = 3000;
    v.SincronizarLogo();
    v.EsperarSincronizacion(false);
    EXPECT_TRUE(v.BSincronizarLogo->isEnabled());
    ASSERT_FALSE(reportes.empty());
    EXPECT_TRUE(reportes.back().lineas.value(0).startsWith("Ocurrió un error al conectar con el servidor"));
    EXPECT_TRUE(reportes.back().lineas.contains(
        "Asegurese que el Firewall de Windows no esté bloqueando a Vardelia."));
    EXPECT_FALSE(reportes.back().lineas.join("\n").contains("secreta"));
}

// "Probar" tries the account as edited (server, port, user, the typed
// password) and says whether it connected.
TEST_F(ParametrosVentanaBD, ProbarCuentaSMTP)
{
    ServidorSmtpPrueba servidor;
    TFParametrosProyecto &v = Abrir();
    v.ElegirOpcionSMTP(TFDMParametrosProyecto::SMTPPropio);
    Dataset &q = v.DatosProyecto()->qParametrosProyecto;
    q.SetValor("smtpServer", "127.0.0.1");
    q.SetValor("smtpPort", servidor.Puerto());
    q.SetValor("smtpUser", "agencia@ejemplo.com");
    q.SetValor("smtpSinTLS", 1);
    v.DatosProyecto()->SetClaveSMTP("secreta");
    v.ProbarSMTP();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "¡Conectado!");
    EXPECT_EQ(servidor.Ingresos(), 1);

    v.DatosProyecto()->SetClaveSMTP("equivocada");
    v.ProbarSMTP();
    EXPECT_TRUE(mensajes.back().texto.startsWith("No Conectado:"));
    EXPECT_FALSE(mensajes.back().texto.contains("equivocada"));
}

// Example pages come from the installation settings; layouts without an
// example say so, and a missing address points to the maker's site.
TEST_F(ParametrosVentanaBD, LinksDeEjemplo)
{
    EscribirInstalacion("LinkEjemploReciboInquilino", "https://ejemplos.vardelia.test/inquilino-{n}.pdf");
    EscribirInstalacion("WebVardelia", "https://vardelia.test");
    TFParametrosProyecto &v = Abrir();
    Dataset &q = v.DatosProyecto()->qParametrosProyecto;
    q.SetValor("idFormatoImpPagoInq", 8);
    q.SetValor("idFormatoImpPagoProp", 8);
    v.VerEjemploFormatoInquilino();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].toString(), "https://ejemplos.vardelia.test/inquilino-8.pdf");
    v.VerEjemploFormatoPropietario();
    EXPECT_EQ(mensajes.back().texto, "Vista previa no disponible");
    v.VerVideoContratosComerciales();
    EXPECT_EQ(mensajes.back().texto, "No fue posible acceder al link relacionado, por favor ingrese a "
                                     "https://vardelia.test para más información");
    EXPECT_EQ(abiertas.size(), 1);
}

// The generic layout's example leaves the agency's layout in memory as it was.
TEST_F(ParametrosVentanaBD, EjemploFormatoGenericoNoCambiaElFormato)
{
    ParametrosEmpresa.idFormatoImpGenerica = 5;
    TFParametrosProyecto &v = Abrir();
    v.DatosProyecto()->qParametrosProyecto.SetValor("idFormatoImpGenerica", 2);
    int visto = 0;
    Modal::Enganchar("TFImpresionGenerica", [&](QDialog &) {
        visto = ParametrosEmpresa.idFormatoImpGenerica;
        return int(QDialog::Rejected);
    });
    v.VerEjemploFormatoGenerico();
    if (RegistroVentanas::Existe("TFImpresionGenerica"))
        EXPECT_EQ(visto, 2);
    EXPECT_EQ(ParametrosEmpresa.idFormatoImpGenerica, 5);
}

// The base window (opened by the plain main window) edits the fax and the
// backup settings; both windows are registered by class name.
TEST_F(ParametrosVentanaBD, VentanaBase)
{
    const bool yaEstaban = RegistroVentanas::Existe("TFParametrosProyecto");
    RegistrarVentanasParametros();
    EXPECT_TRUE(RegistroVentanas::Existe("TFParametros"));
    EXPECT_TRUE(RegistroVentanas::Existe("TFParametrosProyecto"));
    if (!yaEstaban) {
        RegistroVentanas::Quitar("TFParametros");
        RegistroVentanas::Quitar("TFParametrosProyecto");
    }

    TFParametros v;
    ASSERT_TRUE(v.Abierto());
    EXPECT_FALSE(v.EFax->isHidden());
    EXPECT_TRUE(v.EWeb->isHidden());
    EXPECT_FALSE(v.GBBackup->isHidden());
    v.EFax->setText("4444-5555");
    v.CBOpcionBackup->setCurrentIndex(v.CBOpcionBackup->findData(1));
    ASSERT_TRUE(v.Grabar());
    EXPECT_EQ(Columna("Empresa", "FAX").toString(), "4444-5555");
    EXPECT_EQ(Columna("Parametros", "opcionBackup").toInt(), 1);
}

// Every agency setting the program reads (the loaders' one list of columns)
// has a control that the administrator reaches in this window. Left out: the
// row's key, what the program stamps itself and what nothing reads.
TEST_F(ParametrosVentanaBD, CadaAjusteQueSeLeeTieneSuControl)
{
    // The billable commission and the own mail account are shown once their
    // choices in the window are made.
    con().Modificar("UPDATE Parametros SET comisionFacturable = 1, opcionSMTP = 4 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    TFParametrosProyecto &v = Abrir();
    ASSERT_TRUE(v.Abierto());
    QSet<QString> editadas;
    for (const QString &c : v.ColumnasEditadas())
        editadas.insert(c.toLower());
    const QSet<QString> ajenas = {
        "idempresa",          // the row's key
        "fechaultbackup",     // stamped by the backup
        "versioninstalada",   // recorded by the installation
        "mostrarbienvenida",  // the welcome window's own box
        "calculocomisionalq", // nothing reads these
        "rutabackupremoto", "cantcopiasfactprop", "vercgtotales", "vercgentsal", "fax",
    };
    const QStringList leidas = ColumnasLeidasDeParametros() + ColumnasLeidasDeEmpresa();
    ASSERT_GT(leidas.size(), 100);
    for (const QString &c : leidas)
        if (!ajenas.contains(c.toLower()))
            EXPECT_TRUE(editadas.contains(c.toLower())) << c.toStdString();

    // The administrators' page is theirs alone.
    auto pagina = [](TFParametrosProyecto &p) {
        return p.PCPaginas->isTabVisible(p.PCPaginas->indexOf(p.TSAdministracion));
    };
    EXPECT_TRUE(pagina(v));
    UsuarioActual.idGrupo = 8;
    TFParametrosProyecto otra;
    EXPECT_FALSE(pagina(otra));
    EXPECT_FALSE(otra.ColumnasEditadas().contains("verTareasDerivadas"));
}

// Each control of the administrators' page shows its own column and writes
// it. The settings are stored with values of their own (a switch by one bit
// of its place in the list, a number, a text or a choice of its own), shown,
// changed through the controls, saved and read back; once per bit, so that
// any two switches differ in some round: two controls that showed or saved
// each other's column would fail.
TEST_F(ParametrosVentanaBD, LosAjustesDeAdministracionSeGuardan)
{
    const auto entidad = [&](const char *nombre) {
        return con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, idEmpresa) VALUES (:n, :e) RETURNING idRecaudadora",
                     {{"n", nombre}, {"e", idEmpresa}})
            .toInt();
    };
    const int entidades[2] = {entidad("Banco"), entidad("Caja chica")};
    const QList<AjusteEmpresa> &ajustes = AjustesDeAdministracion();
    int rondas = 1;
    while ((1 << rondas) < ajustes.size())
        ++rondas;
    // The value of the i-th setting in a round, as stored (cambiado false) or
    // as the user then sets it.
    const auto valor = [&](int i, const AjusteEmpresa &a, int ronda, bool cambiado) -> QVariant {
        const int bit = ((i >> ronda) & 1) ^ (cambiado ? 1 : 0);
        switch (a.tipo) {
        case AjusteEmpresa::Tipo::Bandera:
            return bit;
        case AjusteEmpresa::Tipo::Entero:
            return a.minimo + (i + ronda + (cambiado ? 1 : 0)) % (a.maximo - a.minimo + 1);
        case AjusteEmpresa::Tipo::Texto:
            if (a.maximo == 1)
                return QString(QChar((cambiado ? 'a' : 'A') + (i + ronda) % 26));
            return QString("%1%2r%3").arg(cambiado ? "n" : "g").arg(i).arg(ronda).left(a.maximo);
        case AjusteEmpresa::Tipo::Opciones:
            return bit ? a.opciones.last().first : a.opciones.first().first;
        case AjusteEmpresa::Tipo::Recaudadora:
            return entidades[bit];
        }
        return {};
    };
    const auto elegir = [](TDBTarvoLookupComboBox *lc, const QVariant &clave) {
        for (int f = 0; f < lc->count(); ++f) {
            lc->setCurrentIndex(f);
            emit lc->activated(f);
            if (lc->KeyValue().toInt() == clave.toInt())
                return true;
        }
        return false;
    };
    for (int ronda = 0; ronda < rondas; ++ronda) {
        SCOPED_TRACE(ronda);
        for (int i = 0; i < ajustes.size(); ++i) {
            const AjusteEmpresa &a = ajustes[i];
            con().Modificar(QString("UPDATE %1 SET %2 = :v WHERE idEmpresa = :e").arg(a.tabla, a.columna),
                            {{"v", valor(i, a, ronda, false)}, {"e", idEmpresa}});
        }
        TFParametrosProyecto &v = Abrir();
        ASSERT_TRUE(v.Abierto());
        for (int i = 0; i < ajustes.size(); ++i) {
            const AjusteEmpresa &a = ajustes[i];
            SCOPED_TRACE(a.columna.toStdString());
            QWidget *w = v.findChild<QWidget *>("A_" + a.columna);
            ASSERT_NE(w, nullptr);
            const QVariant guardado = valor(i, a, ronda, false);
            const QVariant nuevo = valor(i, a, ronda, true);
            switch (a.tipo) {
            case AjusteEmpresa::Tipo::Bandera: {
                auto *c = qobject_cast<QCheckBox *>(w);
                EXPECT_EQ(c->isChecked(), guardado.toInt() == 1);
                c->click();
                break;
            }
            case AjusteEmpresa::Tipo::Entero: {
                auto *spin = qobject_cast<QSpinBox *>(w);
                EXPECT_EQ(spin->value(), guardado.toInt());
                spin->setValue(nuevo.toInt());
                break;
            }
            case AjusteEmpresa::Tipo::Texto: {
                auto *e = qobject_cast<QLineEdit *>(w);
                EXPECT_EQ(e->text(), guardado.toString());
                e->setText(nuevo.toString());
                break;
            }
            case AjusteEmpresa::Tipo::Opciones:
            case AjusteEmpresa::Tipo::Recaudadora: {
                auto *lc = qobject_cast<TDBTarvoLookupComboBox *>(w);
                EXPECT_EQ(lc->KeyValue().toInt(), guardado.toInt());
                EXPECT_TRUE(elegir(lc, nuevo));
                break;
            }
            }
        }
        ASSERT_TRUE(v.Grabar());
        ventana.reset();
        for (int i = 0; i < ajustes.size(); ++i) {
            const AjusteEmpresa &a = ajustes[i];
            const QVariant leido = Columna(a.tabla, a.columna);
            const QVariant nuevo = valor(i, a, ronda, true);
            if (a.tipo == AjusteEmpresa::Tipo::Texto)
                EXPECT_EQ(leido.toString(), nuevo.toString()) << a.columna.toStdString();
            else
                EXPECT_EQ(leido.toInt(), nuevo.toInt()) << a.columna.toStdString();
        }
    }
}

// The web space account: its password is sealed and kept unless a new one is typed.
TEST_F(ParametrosVentanaBD, CuentaFtpConClaveSellada)
{
    TFParametrosProyecto &v = Abrir();
    v.EFtpHost->setText("ftp.sur.com.ar");
    v.EFtpUser->setText("sur");
    v.EFtpPassword->setText("secreta1");
    emit v.EFtpPassword->textEdited("secreta1");
    ASSERT_TRUE(v.Grabar());
    const QString guardada = Columna("Parametros", "ftpPassword").toString();
    EXPECT_FALSE(guardada.contains("secreta1"));
    CuentaFtp cuenta = CuentaFtpAgencia(con(), ContextoDeTrabajo::Actual());
    EXPECT_EQ(cuenta.servidor, "ftp.sur.com.ar");
    EXPECT_EQ(cuenta.usuario, "sur");
    EXPECT_EQ(cuenta.clave, "secreta1");

    TFParametrosProyecto &otra = Abrir();
    EXPECT_TRUE(otra.EFtpPassword->text().isEmpty());
    EXPECT_FALSE(otra.EFtpPassword->placeholderText().isEmpty());
    otra.EFtpUser->setText("sur2");
    ASSERT_TRUE(otra.Grabar());
    EXPECT_EQ(Columna("Parametros", "ftpPassword").toString(), guardada);
}
