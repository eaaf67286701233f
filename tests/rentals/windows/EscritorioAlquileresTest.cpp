// The contract print, a contract's alarms, the mass notices and a tenant's
// contracts.
#include "apoyo/EsperarHasta.h"
#include "apoyo/EntradasDelPerfil.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "rentals/ApoyoAlquileres.h"
#include "plataforma/ServidorSmtpPrueba.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/VistaPrevia.h"
#include "properties/windows/BuscarPersona.h"
#include "rentals/windows/AlarmasAlquilerABM.h"
#include "rentals/windows/AlarmasDeAlquiler.h"
#include "rentals/windows/AlquilerABM.h"
#include "rentals/windows/AvisosAlquileres.h"
#include "rentals/windows/BuscarAlquilerDeInquilino.h"
#include "rentals/prints/ImpresionContratoAlquiler.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QUrlQuery>
#include <algorithm>

namespace {

// Fixture for the tests that work on rental windows over a database. Its helpers insert alarm rows
// with plain SQL, so a test can start from stored data that did not pass through the windows it
// checks.
class EscritorioAlquileresBD : public BaseAlquileresBD
{
protected:
    // Joins the texts of the pages in page order. Tests rely on that order when they read the
    // texts that follow a label by position.
    static QStringList Textos(const PaginasInforme &paginas)
    {
        QStringList r;
        for (const PaginaMaquetada &p : paginas)
            r << p.Textos();
        return r;
    }

    // The new id is the highest one plus 1, and COALESCE makes it 1 on an empty table. An empresa
    // of 0 stands for the fixture's own agency; passing another id creates a type that agency does
    // not own.
    int TipoAlarma(const char *texto, int empresa = 0)
    {
        const int id = con().Escalar("SELECT COALESCE(MAX(idAlarma), 0) + 1 FROM Alarmas").toInt();
        con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, :d, :e)",
                        {{"i", id}, {"d", QString::fromUtf8(texto)}, {"e", empresa ? empresa : idEmpresa}});
        return id;
    }

    // The id comes from the database through RETURNING. The row is stored before a window is
    // opened, unlike an alarm added in the window, which waits for AAceptarExecute.
    int Alarma(int idAlquiler, int tipo, const char *detalle, int activa)
    {
        return con()
            .Escalar("INSERT INTO AlarmasDeAlquiler (idAlquiler, idAlarmaGenerica, descripcion, activa) VALUES "
                     "(:a, :t, :d, :ac) RETURNING idAlarma",
                     {{"a", idAlquiler}, {"t", tipo}, {"d", QString::fromUtf8(detalle)}, {"ac", activa}})
            .toInt();
    }
};

// ------------------------------------------------------------ contract print

TEST_F(EscritorioAlquileresBD, ImpresionDelContratoDesdeElEditor)
{
    const int id = ContratoCompleto();
    // This one row yields two of the printed texts checked below: the range from payment 13 to 24
    // and the amount 15.000,00.
    Ajuste(id, 13, 24, "15000");
    GastoDeContrato(id, "Honorarios", "50000", 1, 1);
    GastoDeContrato(id, "Depósito en garantía", "200000", 0, 7);

    TFAlquilerABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("D", id);
    PaginasInforme paginas;
    // The hook must be in place before AImprimirExecute, which opens the preview. It copies the
    // pages out to the local variable and then answers with Rejected in the user's place.
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        paginas = static_cast<VistaPrevia &>(d).Paginas();
        return int(QDialog::Rejected);
    });
    editor.AImprimirExecute();
    // The hook holds a reference to the local paginas, so it must not stay registered once this
    // test has returned.
    Modal::Desenganchar("VistaPrevia");
    const QStringList t = Textos(paginas);
    ASSERT_FALSE(t.isEmpty());
    EXPECT_TRUE(t.contains("Detalles del contrato "));
    EXPECT_TRUE(t.contains("31/01/2024"));
    EXPECT_TRUE(t.contains("30/01/2026"));
    EXPECT_TRUE(t.contains("24 meses"));
    EXPECT_TRUE(t.contains("100.000,00 Pesos"));
    EXPECT_TRUE(t.contains("Dueño"));
    EXPECT_TRUE(t.contains("Inquilino"));
    EXPECT_TRUE(t.contains("Ajustes de precios"));
    EXPECT_TRUE(t.contains("Desde el nro de pago 13 hasta el nro de pago 24 ( inclusive )"));
    EXPECT_TRUE(t.contains("15.000,00"));
    EXPECT_TRUE(t.contains("Gastos del contrato"));
    // The deposit is listed; the totals, as the editor shows them, leave it out.
    EXPECT_TRUE(t.contains("Depósito en garantía"));
    EXPECT_TRUE(t.contains("200.000,00"));
    // The totals are found by position: each value is a separate text that follows its label.
    // indexOf gives -1 when the label is missing, hence the check before the index is used.
    const int total = int(t.indexOf("Total gastos"));
    ASSERT_GE(total, 0);
    // The last text read is at total + 5, so the list must be longer than that. The ASSERT ends
    // the test here instead of letting it index past the end.
    ASSERT_GT(t.size(), total + 5);
    // Only the fees of 50.000 count. With the deposit of 200.000 the total would read 250.000,00.
    // Nothing is paid, so the debt is 50.000 - 0 = 50.000,00.
    EXPECT_EQ(t[total + 1], "50.000,00");
    EXPECT_EQ(t[total + 2], "Pagado");
    EXPECT_EQ(t[total + 3], "0,00");
    EXPECT_EQ(t[total + 4], "Deuda gastos");
    EXPECT_EQ(t[total + 5], "50.000,00");
}

// Runs without the database fixture: the print takes two datasets in memory and its heading as
// ready-made texts. The datasets have their fields defined but hold no rows.
TEST(ImpresionContratoAlquiler, SinAjustesNiGastosSoloElEncabezado)
{
    // The current company is a global. Setting a new one keeps this test independent of what an
    // earlier test left there.
    EmpresaActual = std::make_shared<TEmpresa>();
    Dataset ajustes, gastos;
    ajustes.DefinirCampos({"NroMesDesde", "NroMesHasta", "monto", "totalAlq"});
    gastos.DefinirCampos({"descripcion", "monto", "montoPagado"});
    TFImpresionContratoAlquiler imp(ajustes, gastos);
    imp.SetDatos("01/06/2024", "Sin límite", "Sin límite", "(X1) Casa En Calle 1", "Dueña", "Inquilino", "1.000,00 Pesos",
                 "0,00", "0,00", "0,00");
    imp.MostrarAjustes(false);
    imp.MostrarGastos(false);
    const PaginasInforme p = imp.Maquetar();
    ASSERT_EQ(p.size(), 1u);
    const QStringList t = p[0].Textos();
    EXPECT_TRUE(t.contains("Sin límite"));
    EXPECT_TRUE(t.contains("(X1) Casa En Calle 1"));
    EXPECT_FALSE(t.contains("Ajustes de precios"));
    EXPECT_FALSE(t.contains("Gastos del contrato"));
    EXPECT_FALSE(t.contains("Total gastos"));
}

// ------------------------------------------------------------ alarms

TEST_F(EscritorioAlquileresBD, AlarmasConDerechoYDeLaAgencia)
{
    const int id = ContratoCompleto();
    const int tipo = TipoAlarma("Falta recibo de sueldo");
    const int ajeno = TipoAlarma("De otra agencia", OtraEmpresa());
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);

    TFAlarmasDeAlquiler v;
    v.SetConexion(&con());
    v.Inicializar(a, false);
    EXPECT_FALSE(v.HayAlarmas());
    int pasos = 0;
    // Runs inside AAgregarExecute and plays the user twice in the same dialog: first accepting
    // with no type, then with a type and a detail. The result it returns is the one the dialog
    // itself reached.
    Modal::Enganchar("TFAlarmaAlquilerABM", [&](QDialog &d) {
        auto &dlg = dynamic_cast<TFAlarmaAlquilerABM &>(d);
        EXPECT_TRUE(dlg.CBActiva->isChecked());
        // No type chosen: the dialog says how to define one and stays.
        dlg.AAceptarExecute();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        ++pasos;
        dlg.DBLTipoAlarma->SetKeyValue(tipo);
        dlg.MDetalle->setPlainText("Pedirlo en julio");
        dlg.AAceptarExecute();
        return dlg.result();
    });
    v.AAgregarExecute();
    Modal::Desenganchar("TFAlarmaAlquilerABM");
    // Expectations inside a hook are silently skipped if the dialog never opens. The counter
    // proves that the hook ran, and ran once.
    EXPECT_EQ(pasos, 1);
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.front().texto, "Debe seleccionar un tipo de alarma.\nPara definir un tipo de alarma debe "
                                      "ingresar en el menú Alquileres -> Alarmas genéricas.");
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler").toInt(), 0) << "nothing until accepted";
    // Saving has two stages. Accepting the small dialog only adds the alarm to this window's list;
    // the row reaches the table when the window itself is accepted.
    v.AAceptarExecute();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT descripcion FROM AlarmasDeAlquiler WHERE idAlquiler = :a", {{"a", id}}).toString(),
              "Pedirlo en julio");

    // A type of another agency, or a user without the right to modify
    // contracts, writes nothing.
    Dataset q;
    // Builds the alarm dataset by hand so that GuardarAlarmasDeAlquiler can be called directly,
    // with values the window might not offer. The parameters are set before Abrir, which runs the
    // query with them.
    PrepararAlarmasDeAlquiler(q);
    q.SetParametro("idAlquiler", id);
    q.SetParametro("activa", 0);
    q.SetParametro("idEmpresa", idEmpresa);
    q.Abrir(con());
    q.Agregar();
    q.SetValor("idAlquiler", id);
    q.SetValor("idAlarmaGenerica", ajeno);
    q.SetValor("activa", 1);
    q.Publicar();
    EXPECT_THROW(GuardarAlarmasDeAlquiler(con(), ContextoDeTrabajo::Actual(), id, q, UnaClave()), ErrorVardelia);
    // The type is now one of the agency's own, so the next rejection can only come from the
    // missing right and not from the type.
    q.SetValor("idAlarmaGenerica", tipo);
    // The right is a flag on a global user. The read-only window is initialised while it is off,
    // and the flag is put back afterwards so later tests do not inherit it.
    UsuarioActual.permiteModificacion = false;
    EXPECT_THROW(GuardarAlarmasDeAlquiler(con(), ContextoDeTrabajo::Actual(), id, q, UnaClave()), ErrorVardelia);
    TFAlarmasDeAlquiler soloLectura;
    soloLectura.SetConexion(&con());
    soloLectura.Inicializar(a, false);
    EXPECT_FALSE(soloLectura.AAgregar->isEnabled());
    UsuarioActual.permiteModificacion = true;
    // The one row is the alarm accepted earlier through the window; neither rejected call added
    // another.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler").toInt(), 1);
}

TEST_F(EscritorioAlquileresBD, AvisoDeAlarmasActivadasYDesactivarSoloEsaAlarma)
{
    const int id = ContratoCompleto();
    const int tipo = TipoAlarma("Revisar garantía");
    const int activa = Alarma(id, tipo, "Vence la póliza", 1);
    const int otra = Alarma(id, tipo, "Pedir el recibo", 1);
    Alarma(id, tipo, "Ya resuelta", 0);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);

    // The console's window: every alarm. Switching one off stores only it.
    {
        TFAlarmasDeAlquiler v;
        v.SetConexion(&con());
        v.Inicializar(a, false);
        ASSERT_EQ(v.qAlarmas.CantidadFilas(), 3);
        // The actions work on the current row, so Localizar has to move to the intended alarm
        // before each one. Without it the delete or the switch-off could hit a different alarm.
        ASSERT_TRUE(v.qAlarmas.Localizar("idAlarma", otra));
        v.AEliminarExecute(); // pending, not accepted
        ASSERT_TRUE(v.qAlarmas.Localizar("idAlarma", activa));
        v.ADesactivarExecute();
        EXPECT_EQ(mensajes.back().texto, "Alarma desactivada correctamente.");
        // Read straight from the table, before the window is accepted: switching off is written at
        // once, while the delete made just before it is still pending.
        EXPECT_EQ(con().Escalar("SELECT activa FROM AlarmasDeAlquiler WHERE idAlarma = :i", {{"i", activa}}).toInt(), 0);
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE idAlarma = :i", {{"i", otra}}).toInt(), 1)
            << "the pending delete is not written";
        // Cancelling drops the pending delete but does not undo the switch-off, so the table still
        // has its three rows afterwards.
        v.ACancelarExecute();
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler").toInt(), 3);

    // The notice of the payment entry: the active ones; switching one off
    // takes it off the notice.
    TFAlarmasDeAlquiler aviso;
    aviso.SetConexion(&con());
    // With true the list holds active alarms only. Of the three rows, one was stored inactive and
    // one was switched off above, which leaves the one whose delete was cancelled.
    aviso.Inicializar(a, true);
    ASSERT_TRUE(aviso.HayAlarmas());
    aviso.ModoAlarmasActivadas();
    EXPECT_EQ(aviso.windowTitle(), " Se activaron las siguientes alarmas");
    // isHidden reports whether the panel itself was hidden. isVisible would be false here in any
    // case, because the window has not been shown.
    EXPECT_FALSE(aviso.PAlarmasActivadas->isHidden());
    EXPECT_FALSE(aviso.AAgregar->isVisible());
    ASSERT_EQ(aviso.qAlarmas.CantidadFilas(), 1);
    aviso.ADesactivarExecute();
    EXPECT_FALSE(aviso.HayAlarmas());

    // Nothing active: no notice.
    TFAlarmasDeAlquiler ninguna;
    ninguna.SetConexion(&con());
    ninguna.Inicializar(a, true);
    EXPECT_FALSE(ninguna.HayAlarmas());
}

// From the console's window, which lists every alarm: "Desactivar Alarma"
// leaves the list with the active alarms only, also when another change is
// still pending (that change stays pending and is written only on
// "Aceptar").
TEST_F(EscritorioAlquileresBD, DesactivarAlarmaDejaLaListaConLasActivas)
{
    const int id = ContratoCompleto();
    const int tipo = TipoAlarma("Revisar garantía");
    const int primera = Alarma(id, tipo, "Vence la póliza", 1);
    const int segunda = Alarma(id, tipo, "Pedir el recibo", 1);
    const int tercera = Alarma(id, tipo, "Llamar al garante", 1);
    Alarma(id, tipo, "Ya resuelta", 0);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);
    // Reads the ids from the window's list and sorts them, so the comparison does not depend on
    // the row order. The expected list names the alarms in the order they were inserted, with
    // rising ids.
    auto listadas = [](const TFAlarmasDeAlquiler &v) {
        QList<int> ids;
        for (int i = 0; i < v.qAlarmas.CantidadFilas(); ++i)
            ids << v.qAlarmas.Valor(i, "idAlarma").toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    TFAlarmasDeAlquiler v;
    v.SetConexion(&con());
    v.Inicializar(a, false);
    ASSERT_EQ(v.qAlarmas.CantidadFilas(), 4);
    ASSERT_TRUE(v.qAlarmas.Localizar("idAlarma", primera));
    v.ADesactivarExecute();
    // Four rows become two: the alarm just switched off leaves, and so does the one that was
    // inactive from the start.
    EXPECT_EQ(listadas(v), (QList<int>{segunda, tercera}));

    // With a delete pending: the alarm switched off leaves the list, the
    // delete stays pending.
    ASSERT_TRUE(v.qAlarmas.Localizar("idAlarma", tercera));
    v.AEliminarExecute();
    ASSERT_TRUE(v.qAlarmas.Localizar("idAlarma", segunda));
    v.ADesactivarExecute();
    // Nothing is left to list: the second alarm is now inactive and the third is marked for
    // deletion. HayCambios must still be true, or the delete would be lost on accepting.
    EXPECT_TRUE(listadas(v).isEmpty());
    EXPECT_TRUE(v.qAlarmas.HayCambios());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE activa = 1").toInt(), 1) << "the third one";
    v.AAceptarExecute();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler WHERE activa = 1").toInt(), 0);
    // Of the four rows only the third is deleted. The other three stay in the table as inactive
    // alarms.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AlarmasDeAlquiler").toInt(), 3) << "the third one deleted";
}

// ------------------------------------------------------------ mass notices

class AvisosMasivosBD : public EscritorioAlquileresBD
{
protected:
    // Points the agency's mail account at the local test server, on the port that server reports.
    // The password is stored sealed, and TLS is turned off for this connection.
    void SetUp() override
    {
        EscritorioAlquileresBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the code below would use a connection that may not have been prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        con().Modificar("UPDATE Parametros SET smtpServer = '127.0.0.1', smtpUser = 'agencia@ejemplo.com',"
                        " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1 WHERE idEmpresa = :e",
                        {{"c", SellarSecreto("secreta")}, {"p", servidor.Puerto()}, {"e", idEmpresa}});
        // The agency mails through the relay otherwise: notices still use its own account.
        ParametrosEmpresa.opcionSMTP = 1;
    }

    // Leaves idInquilino at its default, since the mail notices tested here carry their address in
    // the recipient. An empty mail stands for a tenant without one.
    static DestinoAviso Destino(const char *nombre, const char *mail)
    {
        DestinoAviso d;
        d.inquilino = QString::fromUtf8(nombre);
        d.mail = QString::fromUtf8(mail);
        d.descripcion = "Depto En Calle 7";
        d.fechaFin = "19/07/2024";
        return d;
    }

    int Registrados() { return con().Escalar("SELECT COUNT(*) FROM EnviosDeMails").toInt(); }

    // As a member it is built before SetUp asks for its port, and it lives until the test has
    // finished.
    ServidorSmtpPrueba servidor;
};

TEST_F(AvisosMasivosBD, UnEnvioCanceladoDejaRegistradoSoloLoEnviado)
{
    // A named local, so the object lasts until the test ends. A temporary would be destroyed on
    // this line, before the run starts.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    AvisosMasivos avisos(TipoAviso::DeudaPorMail,
                         {Destino("Ana", "ana@ejemplo.com"), Destino("Sin Mail", ""), Destino("Beto", "beto@ejemplo.com"),
                          Destino("Carla", "carla@ejemplo.com"), Destino("Dora", "dora@ejemplo.com")},
                         &con());
    OpcionesCorreo o;
    o.msConexion = 5000;
    o.msTotal = 10000;
    avisos.SetOpcionesCorreo(o);
    // The spy is created before Iniciar so that the end signal cannot be missed.
    QSignalSpy fin(&avisos, &AvisosMasivos::Terminado);
    // Avance counts recipients dealt with, not mails sent. At 3 the run has passed Ana, the tenant
    // without an address and Beto, so two mails are out; cancelling there keeps Carla and Dora
    // from getting one.
    QObject::connect(&avisos, &AvisosMasivos::Avance, &avisos, [&](int hechos) {
        if (hechos == 3)
            avisos.Cancelar();
    });
    ASSERT_TRUE(avisos.Iniciar());
    ASSERT_TRUE(EsperarSenales(fin, 1, 20000));
    EXPECT_TRUE(fin.takeFirst().at(0).toBool()) << "cancelled";

    // Two mails went out; the log holds exactly those two, with their kind.
    const QList<CorreoRecibido> correos = servidor.Correos();
    ASSERT_EQ(correos.size(), 2);
    EXPECT_EQ(avisos.Enviados(), 2);
    EXPECT_EQ(Registrados(), 2);
    QSqlQuery q = con().Ejecutar("SELECT destinatario, idTipoEnvio, asunto FROM EnviosDeMails ORDER BY idEnvio");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "ana@ejemplo.com");
    EXPECT_EQ(q.value(1).toInt(), TiposEnvioMail.AvisoDeuda);
    EXPECT_EQ(q.value(2).toString(), "Inmobiliaria Sur | Aviso de alquiler con deuda ");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "beto@ejemplo.com");
    EXPECT_EQ(correos[0].remitente, "agencia@ejemplo.com") << "the agency's own account";
    EXPECT_TRUE(correos[0].datos.contains("registra deuda."));
    EXPECT_EQ(avisos.Faltantes(), QStringList{"- Falta indicar el mail de : Sin Mail"});
    // The 5 is the whole list: two sent, one without an address and two never reached.
    EXPECT_EQ(avisos.LineasFinales(true).first(), "Se canceló el envío: se enviaron 2 de 5 avisos.");
}

TEST_F(AvisosMasivosBD, VencimientoPorMailCompletoYFallosReportados)
{
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    // The second address is not empty but is not valid either. It is reported as a failed notice,
    // not as a missing address, and the run still ends as not cancelled.
    AvisosMasivos avisos(TipoAviso::VencimientoPorMail,
                         {Destino("Ana", "ana@ejemplo.com"), Destino("Eva", "no es un mail")}, &con());
    QSignalSpy fin(&avisos, &AvisosMasivos::Terminado);
    ASSERT_TRUE(avisos.Iniciar());
    ASSERT_TRUE(EsperarSenales(fin, 1, 20000));
    EXPECT_FALSE(fin.takeFirst().at(0).toBool());
    EXPECT_EQ(Registrados(), 1);
    EXPECT_EQ(con().Escalar("SELECT idTipoEnvio FROM EnviosDeMails").toInt(), TiposEnvioMail.AvisoVtoContrato);
    EXPECT_EQ(avisos.LineasFinales(false),
              QStringList({"- No fue posible enviar el aviso al cliente:Eva - no es un mail",
                           "- El resto de los avisos han sido enviados"}));

    // Without the agency's own account the run does not start.
    con().Modificar("UPDATE Parametros SET smtpServer = NULL WHERE idEmpresa = :e", {{"e", idEmpresa}});
    AvisosMasivos sinCuenta(TipoAviso::DeudaPorMail, {Destino("Ana", "ana@ejemplo.com")}, &con());
    // Iniciar answers false at once and leaves the reason in Error, so there is no end signal to
    // wait for.
    EXPECT_FALSE(sinCuenta.Iniciar());
    EXPECT_TRUE(sinCuenta.Error().startsWith("No está configurada la cuenta SMTP de la inmobiliaria"));
}

TEST_F(EscritorioAlquileresBD, AvisoDeDeudaPorWhatsApp)
{
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    const int conCelular = Persona("Ana");
    // The recipient carries only the person's id. The mobile number is looked up in the database,
    // which is why it is stored here and left out for the second tenant.
    con().Modificar("UPDATE Personas SET celular = '11 5555-6666' WHERE idPersona = :p", {{"p", conCelular}});
    const int sinCelular = Persona("Beto");
    DestinoAviso a;
    a.idInquilino = conCelular;
    a.inquilino = "Ana";
    a.descripcion = "Depto En Calle 7";
    DestinoAviso b = a;
    b.idInquilino = sinCelular;
    b.inquilino = "Beto";
    AvisosMasivos avisos(TipoAviso::DeudaPorWhatsApp, {a, b}, &con());
    QSignalSpy fin(&avisos, &AvisosMasivos::Terminado);
    ASSERT_TRUE(avisos.Iniciar());
    ASSERT_TRUE(EsperarSenales(fin, 1, 10000));
    ASSERT_EQ(abiertas.size(), 1);
    const QUrlQuery q(abiertas.first());
    // The stored 11 5555-6666 loses its space and dash and gets 549 in front, giving
    // 5491155556666.
    EXPECT_EQ(q.queryItemValue("phone"), "5491155556666");
    // FullyDecoded is needed to compare the text as written; the default decoding would leave the
    // line breaks percent-encoded.
    EXPECT_EQ(q.queryItemValue("text", QUrl::FullyDecoded),
              "Estimado inquilino ( Ana ), \nle recordamos que su alquiler ( Depto En Calle 7 ) registra deuda.  \n"
              "Por favor, contactarse con nosotros a la brevedad.  \nSaludos y gracias.\n \nInmobiliaria Sur");
    EXPECT_EQ(avisos.Faltantes(), QStringList{"- Falta indicar el celular de : Beto"});
}

// ------------------------------------------------------------ a tenant's contracts

TEST_F(EscritorioAlquileresBD, AlquileresVigentesDelInquilino)
{
    const int duenio = Persona("Dueña");
    const int inquilino = Persona("Inquilino con dos");
    DatosInmueble di;
    di.codigo = "V001";
    const int vigente = Contrato(Inmueble(duenio, di), inquilino);
    di.codigo = "F001";
    DatosContrato terminado;
    // The tenant has two contracts on two properties. This one is not active, so the window must
    // list only the first.
    terminado.activo = 0;
    Contrato(Inmueble(duenio, di), inquilino, terminado);

    TFBuscarAlquilerDeInquilino v;
    v.SetConexion(&con());
    v.CargarContratos(inquilino);
    ASSERT_EQ(v.qAlquileres.CantidadFilas(), 1);
    EXPECT_EQ(v.qAlquileres.Valor("idAlquiler").toInt(), vigente);
    EXPECT_TRUE(v.qAlquileres.Valor("Inmueble").toString().startsWith("( V001) "));
    EXPECT_TRUE(v.qAlquileres.Valor("Inmueble").toString().endsWith(" En Calle 7 1234"));
    EXPECT_FALSE(v.LAyuda->isHidden());

    // A picked tenant shows its data; a cancelled search lists nothing.
    Modal::Enganchar("TFBuscarPersona", [&](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarPersona &>(d);
        EXPECT_EQ(b.TipoPersona(), "INQ");
        EXPECT_TRUE(b.BuscarPorId(inquilino, "INQ"));
        return int(QDialog::Accepted);
    });
    v.ABuscarExecute();
    EXPECT_EQ(v.LNombre->text(), "Inquilino con dos");
    EXPECT_EQ(v.qAlquileres.CantidadFilas(), 1);
    // Registering under the same name replaces the earlier hook, so the next search is answered as
    // cancelled.
    Modal::Enganchar("TFBuscarPersona", [](QDialog &) { return int(QDialog::Rejected); });
    v.ABuscarExecute();
    Modal::Desenganchar("TFBuscarPersona");
    // A cancelled search empties the list instead of keeping the previous tenant's contract, so
    // entering payments afterwards finds no contract selected and only shows a message.
    EXPECT_EQ(v.qAlquileres.CantidadFilas(), 0);
    EXPECT_TRUE(v.LAyuda->isHidden());
    v.AIngresarPagosExecute();
    EXPECT_EQ(mensajes.back().texto, "No se seleccionó ningún alquiler.");
}

} // namespace
