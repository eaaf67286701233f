// Authorising vouchers against the loopback fake of the tax authority's
// services, on both engines: a voucher whose outcome is not known stays so
// until a query settles it, the access ticket is used until it expires and
// kept per certificate, the invoice service's error 600 renews it only when
// it tells an expiry, a pending voucher is settled with what it was sent
// with, and a service out of reach says so.
#include "invoicing/ApoyoAutorizacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"


using namespace FacturacionElectronica;

namespace {

using AutorizacionAFIPBD = AutorizacionDePrueba<BaseFacturacionMotor>;

// A lost reply to the voucher leaves it uncertain; a retry whose first query
// is lost too, or whose login cannot be made, leaves it uncertain as well
// (never refused, never removable); once the services answer, a query
// adopts the CAE the authority holds without sending it again.
TEST_F(AutorizacionAFIPBD, EnviadoSinRespuestaSigueIncierto)
{
    const int id = Pendiente();
    afip->Cortar("FECAESolicitar");
    ASSERT_EQ(Autorizar(id).estado, EstadoAutorizacion::Incierto);
    ASSERT_EQ(afip->Ultimo(4, 6), 1); // the authority did authorise it

    afip->Cortar("FECompUltimoAutorizado");
    ResultadoAutorizacion r = Autorizar(id);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Incierto) << r.motivo.toStdString();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "P");
    EXPECT_FALSE(Columna(id, "fechaEnvioAFIP").isNull());
    QString motivo;
    EXPECT_FALSE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id, &motivo));
    EXPECT_TRUE(motivo.contains("no se sabe si fue autorizado")) << motivo.toStdString();

    // The ticket expired and the login service cannot be reached.
    afip->CaducarTickets();
    con().Modificar("UPDATE TicketsAccesoAFIP SET expiracion = '2000-01-01 00:00:00'");
    const QString wsaa = cfg.urlWsaaHomologacion;
    cfg.urlWsaaHomologacion = SinServicio("/ws/services/LoginCms");
    r = Autorizar(id);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Incierto) << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains("No hay conexión con el servicio de AFIP")) << r.motivo.toStdString();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "P");
    EXPECT_FALSE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id));

    cfg.urlWsaaHomologacion = wsaa;
    r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString();
    EXPECT_EQ(Columna(id, "CAE").toString(), afip->Comprobante(4, 6, 1).cae);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);
}

// The ticket serves until it really expires: in its last minutes no new one
// is asked (the login service would refuse it). One that expires between
// the query and the voucher is renewed and the voucher (refused for its
// credentials) sent again. When the login service says a ticket is still in
// force although ours looks expired (clocks apart), the cached one is used.
TEST_F(AutorizacionAFIPBD, TicketHastaQueVence)
{
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    ASSERT_EQ(afip->Cantidad("loginCms"), 1);
    Reloj::Fijar(Reloj::Ahora().addSecs(12 * 3600 - 5 * 60));
    ResultadoAutorizacion r = Autorizar(Pendiente("100"));
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << Registro().toStdString();
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);

    afip->CaducarAlPedir("FECAESolicitar");
    r = Autorizar(Pendiente("60"));
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << Registro().toStdString();
    EXPECT_EQ(afip->Cantidad("loginCms"), 2);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 4);

    con().Modificar("UPDATE TicketsAccesoAFIP SET expiracion = '2000-01-01 00:00:00'");
    r = Autorizar(Pendiente("50"));
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << Registro().toStdString();
    EXPECT_EQ(afip->Cantidad("loginCms"), 3); // asked, and told one is in force
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 5);
    Reloj::Fijar({});
}

// Error 600 for a CUIT the certificate does not represent is shown as it
// comes and keeps the valid ticket: no new login, and the point of sale with
// the right CUIT goes on authorising.
TEST_F(AutorizacionAFIPBD, Error600QueNoEsVencimiento)
{
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    const int otra = Sucursal(5, true);
    con().Modificar("UPDATE Sucursales SET Certificado = 'agencia.crt', clavePriv = 'agencia.key',"
                    " CUITSuc = '20-12345678-6' WHERE idSucursal = :s",
                    {{"s", otra}});
    const int id = Pendiente("100", otra);
    const ResultadoAutorizacion r = Autorizar(id);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains("600: ValidacionDeToken: No apareció CUIT en lista de relaciones: 20123456786"))
        << r.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);
    EXPECT_TRUE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id)); // nothing was sent

    ASSERT_EQ(Autorizar(Pendiente("50")).estado, EstadoAutorizacion::Autorizado);
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);
}

// One certificate, two points of sale with different CUITs (one delegated
// to it): one ticket serves both, also a ticket an earlier version cached
// under the other CUIT.
TEST_F(AutorizacionAFIPBD, UnCertificadoDosCuits)
{
    afip->SetCuitsRepresentados({"30712345671", "20123456786"});
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    const int delegada = Sucursal(5, true);
    con().Modificar("UPDATE Sucursales SET Certificado = 'agencia.crt', clavePriv = 'agencia.key',"
                    " CUITSuc = '20-12345678-6' WHERE idSucursal = :s",
                    {{"s", delegada}});
    ResultadoAutorizacion r = Autorizar(Pendiente("100", delegada));
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << Registro().toStdString();
    EXPECT_EQ(afip->Ultimo(5, 6), 1);
    EXPECT_TRUE(afip->Pedidos().last().cuerpo.contains("20123456786"));
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TicketsAccesoAFIP").toInt(), 1);

    con().Modificar("UPDATE TicketsAccesoAFIP SET cuit = '30712345671'");
    r = Autorizar(Pendiente("50", delegada));
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);
}

// A testing voucher left uncertain is settled with the testing service and
// the certificate it was sent with, after its point of sale moved to
// production with another certificate (as earlier versions allowed).
TEST_F(AutorizacionAFIPBD, PendienteDePruebaTrasPasarAProduccion)
{
    const int id = Pendiente();
    afip->Cortar("FECAESolicitar");
    ASSERT_EQ(Autorizar(id).estado, EstadoAutorizacion::Incierto);
    EXPECT_EQ(Columna(id, "certificadoAFIP").toString(), "agencia.crt");
    EXPECT_EQ(Columna(id, "clavePrivAFIP").toString(), "agencia.key");
    EXPECT_EQ(Columna(id, "cuitAFIP").toString(), "30712345671");

    const ApoyoCertificados::Par nuevo = ApoyoCertificados::Crear(QStringLiteral("Agencia en produccion"));
    AfipFalso::Servidor produccion(nuevo.certificado);
    cfg.urlWsaaProduccion = produccion.UrlWsaa();
    cfg.urlWsfeProduccion = produccion.UrlWsfe();
    UsarCertificado(sucursal, nuevo, QStringLiteral("produccion"));
    con().Modificar("UPDATE Sucursales SET EnProduccion = 1 WHERE idSucursal = :s", {{"s", sucursal}});

    const ResultadoAutorizacion r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << Registro().toStdString();
    EXPECT_EQ(Columna(id, "CAE").toString(), afip->Comprobante(4, 6, 1).cae);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);
    EXPECT_TRUE(produccion.Pedidos().isEmpty());

    // A new voucher goes to production with the new certificate.
    const int nuevoComprobante = Pendiente("50");
    EXPECT_TRUE(Facturacion::LeerComprobante(con(), nuevoComprobante).enc.enProduccion);
    ASSERT_EQ(Autorizar(nuevoComprobante).estado, EstadoAutorizacion::Autorizado) << Registro().toStdString();
    EXPECT_EQ(produccion.Cantidad("FECAESolicitar"), 1);
    EXPECT_EQ(Columna(nuevoComprobante, "certificadoAFIP").toString(), "produccion.crt");
}

// Moving a point of sale to production is refused while it has vouchers
// pending authorisation, naming them; once they are settled it is allowed.
TEST_F(AutorizacionAFIPBD, PaseAProduccionConPendientes)
{
    const int enviado = Pendiente();
    afip->Cortar("FECAESolicitar");
    ASSERT_EQ(Autorizar(enviado).estado, EstadoAutorizacion::Incierto);
    const int sinEnviar = Pendiente("50");
    const QStringList pendientes{Columna(enviado, "nro").toString(), Columna(sinEnviar, "nro").toString()};
    EXPECT_EQ(Facturacion::ComprobantesPendientes(con(), ContextoDeTrabajo::Actual(), sucursal), pendientes);
    try {
        Facturacion::ComprobarCambioDeAmbiente(con(), ContextoDeTrabajo::Actual(), sucursal, true);
        ADD_FAILURE() << "se permitió pasar a producción con comprobantes pendientes";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("modo PRODUCCION")) << e.Mensaje().toStdString();
        for (const QString &nro : pendientes)
            EXPECT_TRUE(e.Mensaje().contains(nro)) << e.Mensaje().toStdString();
    }
    EXPECT_NO_THROW(Facturacion::ComprobarCambioDeAmbiente(con(), ContextoDeTrabajo::Actual(), sucursal, false));

    ASSERT_EQ(Autorizar(enviado).estado, EstadoAutorizacion::Autorizado);
    ASSERT_EQ(Autorizar(sinEnviar).estado, EstadoAutorizacion::Autorizado);
    EXPECT_NO_THROW(Facturacion::ComprobarCambioDeAmbiente(con(), ContextoDeTrabajo::Actual(), sucursal, true));
}

// A voucher kept pending and authorised days later ("Verificar pendientes")
// whose date has left the authority's window is not sent: it is marked
// refused with the authority's words and can be removed.
TEST_F(AutorizacionAFIPBD, PendienteFueraDelPlazoNoSeEnvia)
{
    const int id = Pendiente();
    const QDateTime ahora = Reloj::Ahora();
    Reloj::Fijar(ahora.addDays(6));
    const ResultadoAutorizacion r = Autorizar(id);
    Reloj::Fijar({});
    EXPECT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains("10016: Campo CbteFch Debe estar comprendido en el rango N-5 y N+5"))
        << r.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 0);
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "R");
    EXPECT_TRUE(Columna(id, "fechaEnvioAFIP").isNull());
    EXPECT_TRUE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id));
}

// A service out of reach says so in Spanish, without the network library's
// text, and keeps the voucher pending and unsent, to retry: whether the
// login or the invoice service cannot be reached.
TEST_F(AutorizacionAFIPBD, SinConexionConAFIP)
{
    const QString wsaa = cfg.urlWsaaHomologacion;
    const QString wsfe = cfg.urlWsfeHomologacion;
    cfg.urlWsaaHomologacion = SinServicio("/ws/services/LoginCms");
    const int id = Pendiente();
    ResultadoAutorizacion r = Autorizar(id);
    EXPECT_EQ(r.estado, EstadoAutorizacion::SinConexion);
    EXPECT_TRUE(r.motivo.startsWith("No hay conexión con el servicio de AFIP. Verifique la conexión"))
        << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains("puede reintentar")) << r.motivo.toStdString();
    for (const QString &linea : Registro().split('\n'))
        if (linea.startsWith("0 "))
            for (const char *ingles : {"Failed", "Could not", "Couldn't", "refused", "connect to"})
                EXPECT_FALSE(linea.contains(QLatin1String(ingles))) << linea.toStdString();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "P");
    EXPECT_TRUE(Columna(id, "fechaEnvioAFIP").isNull());

    cfg.urlWsaaHomologacion = wsaa;
    ASSERT_EQ(Autorizar(Pendiente("50")).estado, EstadoAutorizacion::Autorizado); // a ticket, now cached
    cfg.urlWsfeHomologacion = SinServicio("/wsfev1/service.asmx");
    r = Autorizar(id);
    EXPECT_EQ(r.estado, EstadoAutorizacion::SinConexion);
    EXPECT_TRUE(r.motivo.startsWith("No hay conexión con el servicio de AFIP")) << r.motivo.toStdString();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "P");

    cfg.urlWsfeHomologacion = wsfe;
    r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString();
}

// The stand-in refuses what the real service refuses: a receiver condition
// the class does not admit (a Monotributo client in class B, a final
// consumer in class A) and a date before the last voucher's of the type.
TEST_F(AutorizacionAFIPBD, ElServicioRechazaCondicionYFechaComoElReal)
{
    ClienteWSAA wsaa(cfg.opciones);
    const QByteArray firmado = wsaa.SignTRA(wsaa.CreateTRA("wsfe", 2400), CertificadosAFIP::Ruta("agencia.crt"),
                                            CertificadosAFIP::Ruta("agencia.key"));
    ASSERT_TRUE(wsaa.Conectar({}, afip->UrlWsaa(), {}));
    ASSERT_TRUE(wsaa.LoginCMS(firmado)) << wsaa.Excepcion.toStdString();
    ClienteWSFEv1 fe(cfg.opciones);
    fe.Token = wsaa.Token;
    fe.Sign = wsaa.Sign;
    fe.Cuit = "30712345671";
    ASSERT_TRUE(fe.Conectar({}, afip->UrlWsfe(), {}));
    auto enviar = [&](int tipo, int condicion, const QDate &fecha) {
        const qint64 n = afip->Ultimo(4, tipo) + 1;
        EXPECT_TRUE(fe.CrearFactura(1, 80, "20123456786", tipo, 4, n, n, "121.00", "0.00", "100.00", "21.00", "0.00",
                                    "0.00", FechaAFIP(fecha), "", "", "", "PES", "1.000"));
        fe.SetCondicionIVAReceptor(condicion);
        fe.AgregarIva(5, "100.00", "21.00");
        fe.CAESolicitar();
        return fe.Resultado + " " + fe.obs;
    };
    const QDate hoy = Reloj::Hoy();
    EXPECT_EQ(enviar(6, 6, hoy), "R 10243: Condicion frente al IVA del receptor 6 no permitida para comprobantes clase B");
    EXPECT_EQ(enviar(1, 5, hoy), "R 10243: Condicion frente al IVA del receptor 5 no permitida para comprobantes clase A");
    EXPECT_EQ(enviar(1, 6, hoy), "A ");
    EXPECT_EQ(enviar(11, 6, hoy), "A ");
    EXPECT_EQ(enviar(1, 1, hoy.addDays(-1)),
              "R 10016: El numero o fecha del comprobante no se corresponde con el proximo a autorizar. Consultar "
              "metodo FECompUltimoAutorizado.");
    EXPECT_EQ(enviar(1, 1, hoy), "A ");
    EXPECT_EQ(afip->Ultimo(4, 1), 2);
}

// A Monotributo client's voucher in class B, which the authority refuses,
// is not sent: it is marked refused with the authority's words. In class A
// it is authorised.
TEST_F(AutorizacionAFIPBD, MonotributoEnClaseBNoSeEnvia)
{
    auto monotributista = [&](const QString &letra, const char *iva) {
        TDatosEncFac e = Encabezado(sucursal, "FA", letra);
        e.nombreCliente = "Ana Monotributista";
        e.idCondIvaCliente = "RM";
        e.cuitCliente = "20-12345678-6";
        return Grabar(e, Lineas("1210", iva)).idFactura;
    };
    const int b = monotributista("B", "0");
    ResultadoAutorizacion r = Autorizar(b);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains("AFIP no autorizaría el comprobante, no se envió: La condición frente al IVA del "
                                  "cliente (RM) no la acepta AFIP en un comprobante clase B (10243: Condicion frente al "
                                  "IVA del receptor 6 no permitida para comprobantes clase B)."))
        << r.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 0);
    EXPECT_EQ(Columna(b, "estadoAFIP").toString(), "R");
    EXPECT_TRUE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), b));

    const int a = monotributista("A", "21");
    r = Autorizar(a);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << Registro().toStdString();
    EXPECT_EQ(afip->Comprobante(4, 1, 1).docNro, "20123456786");
    QByteArray enviado;
    for (const AfipFalso::Pedido &p : afip->Pedidos())
        if (p.operacion == QLatin1String("FECAESolicitar"))
            enviado = p.cuerpo;
    EXPECT_TRUE(enviado.contains("CondicionIVAReceptorId>6</")) << enviado.toStdString();
}

// A voucher dated before the last one the authority authorised of its type
// and point of sale (a B of the 10th after one of the 15th) is not sent,
// with the words of the other date checks: the last one's date as the
// authority recorded it, or as stored here when the authority does not say.
TEST_F(AutorizacionAFIPBD, FechaAnteriorAlUltimoAutorizadoNoSeEnvia)
{
    const QDate hoy = Reloj::Hoy();
    afip->SetUltimo(4, 6, 7, hoy.addDays(-1)); // issued elsewhere
    TDatosEncFac e = Encabezado(sucursal);
    e.fecha = hoy.addDays(-3);
    const int anterior = Grabar(e, Lineas("1210", "0")).idFactura;
    ResultadoAutorizacion r = Autorizar(anterior);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    const QString palabras = QStringLiteral("La fecha del comprobante %1 no la acepta AFIP (10016: El numero o fecha "
                                            "del comprobante no se corresponde con el proximo a autorizar. Consultar "
                                            "metodo FECompUltimoAutorizado): el último comprobante autorizado de ese "
                                            "tipo y punto de venta es del %2.");
    auto dia = [](const QDate &d) { return d.toString("dd/MM/yyyy"); };
    EXPECT_TRUE(r.motivo.contains(palabras.arg(dia(e.fecha), dia(hoy.addDays(-1))))) << r.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 0);
    EXPECT_EQ(Columna(anterior, "estadoAFIP").toString(), "R");

    // The same day goes through; then an earlier one, with the authority's
    // query lost: the date stored here stops it.
    const int mismoDia = Pendiente("50"); // dated today
    ASSERT_EQ(Autorizar(mismoDia).estado, EstadoAutorizacion::Autorizado) << Registro().toStdString();
    e.fecha = hoy.addDays(-2);
    const int otro = Grabar(e, Lineas("60", "0")).idFactura;
    afip->Cortar("FECompConsultar");
    r = Autorizar(otro);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains(palabras.arg(dia(e.fecha), dia(hoy)))) << r.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);
}
}
