#include "invoicing/ApoyoAutorizacion.h"
#include "invoicing/ApoyoFacturacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "invoicing/engine/CertificadosAFIP.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/Facturacion.h"
#include "invoicing/engine/FacturacionElectronica.h"
#include "invoicing/windows/ObtieneCAE_Electronico.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "invoicing/prints/ImprimirCompElectronico.h"
#include "invoicing/windows/ItemFacturaABM.h"
#include "plataforma/Ini.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <barrier>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace FacturacionElectronica;

namespace {

using AutorizacionBD = AutorizacionDePrueba<BaseFacturacion>;

// Two vouchers need one login; the number sent is the authority's last + 1;
// CAE, due date, bar code, number, state and counter are stored together;
// nothing secret is logged or kept in the clear.
TEST_F(AutorizacionBD, AutorizaConUnSoloTicket)
{
    afip->SetUltimo(4, 6, 40);
    const int primera = Pendiente();
    EXPECT_EQ(Columna(primera, "estadoAFIP").toString(), "P");
    const ResultadoAutorizacion r = Autorizar(primera);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Autorizado) << r.motivo.toStdString() << lineas.join("\n").toStdString();
    EXPECT_EQ(r.enc.nro, "B-0004-00000041");
    EXPECT_TRUE(lineas.contains("0 ERROR - LOS NUMEROS SON DISTINTOS"));
    const AfipFalso::Autorizado enAfip = afip->Comprobante(4, 6, 41);
    EXPECT_EQ(r.enc.datosCAE.CAE, enAfip.cae);
    EXPECT_EQ(Columna(primera, "CAE").toString(), enAfip.cae);
    EXPECT_EQ(Columna(primera, "estadoAFIP").toString(), "A");
    EXPECT_EQ(LeerFecha(Columna(primera, "vencCae")), FechaDesdeAFIP(enAfip.fchVto));
    const QString barra = Columna(primera, "codBarra").toString();
    EXPECT_EQ(barra, CodigoDeBarrasComprobante("30712345671", 6, 4, enAfip.cae, FechaDesdeAFIP(enAfip.fchVto)));
    EXPECT_EQ(barra.size(), 40);
    EXPECT_EQ(Contador(sucursal, "ProxNroFacB"), 42);
    EXPECT_EQ(enAfip.docTipo, 99);
    EXPECT_EQ(enAfip.impTotal, "1210.00");
    EXPECT_EQ(enAfip.cbteFch, FechaAFIP(Reloj::Hoy()));

    const int segunda = Pendiente("100");
    ASSERT_EQ(Autorizar(segunda).estado, EstadoAutorizacion::Autorizado);
    EXPECT_EQ(Columna(segunda, "nro").toString(), "B-0004-00000042");
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
    EXPECT_EQ(Contador(sucursal, "ProxNroFacB"), 43);

    NadaSecreto(lineas.join("\n"));
    NadaSecreto(Columna(primera, "pedidoAFIP").toString());
    NadaSecreto(Columna(primera, "respuestaAFIP").toString());
    EXPECT_TRUE(Columna(primera, "pedidoAFIP").toString().contains("FECAESolicitar"));
    QSqlQuery q = con().Ejecutar("SELECT token, sign, expiracion FROM TicketsAccesoAFIP");
    ASSERT_TRUE(q.next());
    NadaSecreto(q.value(0).toString() + q.value(1).toString());
    EXPECT_FALSE(q.value(2).isNull());
}

// A refusal keeps the counter, marks the voucher refused, and the voucher
// can then be removed; an authorised one never.
TEST_F(AutorizacionBD, RechazoNoConsumeNumero)
{
    afip->RechazarProximo("10015: Documento del receptor inválido");
    const int id = Pendiente();
    const ResultadoAutorizacion r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains("Documento del receptor inválido")) << r.motivo.toStdString();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "R");
    EXPECT_EQ(Contador(sucursal, "ProxNroFacB"), 1);
    EXPECT_EQ(afip->Ultimo(4, 6), 0);
    const QString registro = lineas.join("\n");
    EXPECT_TRUE(registro.contains("XMLRequest: ")) << registro.toStdString();
    NadaSecreto(registro);
    ASSERT_TRUE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id));
    EXPECT_EQ(ContarFacturas(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasDet").toInt(), 0);

    const int otra = Pendiente();
    ASSERT_EQ(Autorizar(otra).estado, EstadoAutorizacion::Autorizado);
    EXPECT_EQ(Columna(otra, "nro").toString(), "B-0004-00000001");
    QString motivo;
    EXPECT_FALSE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), otra, &motivo));
    EXPECT_TRUE(motivo.contains("autorizado"));
}

// A reply that never arrives after the request went out leaves the voucher
// pending (not removable); the next attempt asks the authority first,
// finds the voucher authorised and adopts its CAE without sending again.
TEST_F(AutorizacionBD, TiempoAgotadoYReintentoSinDuplicar)
{
    cfg.opciones.msLlamada = 1000;
    afip->Retrasar("FECAESolicitar", 3000);
    const int id = Pendiente();
    const ResultadoAutorizacion r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Incierto) << r.motivo.toStdString();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "P");
    EXPECT_FALSE(Columna(id, "fechaEnvioAFIP").isNull());
    EXPECT_FALSE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id));
    EXPECT_EQ(afip->Ultimo(4, 6), 1); // the authority did authorise it

    const ResultadoAutorizacion otra = Autorizar(id);
    ASSERT_EQ(otra.estado, EstadoAutorizacion::Autorizado) << otra.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);
    EXPECT_EQ(Columna(id, "CAE").toString(), afip->Comprobante(4, 6, 1).cae);
    EXPECT_EQ(Columna(id, "nro").toString(), "B-0004-00000001");
    EXPECT_EQ(Contador(sucursal, "ProxNroFacB"), 2);

    // A connection dropped after the request: the same.
    afip->Cortar("FECAESolicitar");
    const int tercera = Pendiente();
    EXPECT_EQ(Autorizar(tercera).estado, EstadoAutorizacion::Incierto);
    EXPECT_EQ(Autorizar(tercera).estado, EstadoAutorizacion::Autorizado);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
    EXPECT_EQ(Columna(tercera, "nro").toString(), "B-0004-00000002");
}

// A ticket the invoice service no longer takes is dropped and one new login
// follows; "already authenticated" without a cached ticket says so plainly
// and asks once.
TEST_F(AutorizacionBD, TicketVencidoYTicketAjeno)
{
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    afip->CaducarTickets();
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado) << lineas.join("\n").toStdString();
    EXPECT_EQ(afip->Cantidad("loginCms"), 2);

    con().Modificar("DELETE FROM TicketsAccesoAFIP");
    afip->CaducarTickets();
    afip->TicketAjeno();
    const int id = Pendiente();
    const ResultadoAutorizacion r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains("ya hay un ticket de acceso vigente para este certificado")) << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains("vence a más tardar"));
    EXPECT_EQ(afip->Cantidad("loginCms"), 3);
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
    EXPECT_TRUE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id));
}

// The stored ticket expired and the login that was to replace it lost its
// reply: the authority keeps that ticket in force for 12 hours from when it
// was asked for and issues no other, so the next attempt says until when
// rather than to retry in a few minutes. When no ticket was asked for in the
// last 12 hours, the one in force is the stored one, expired only by the
// invoice service's clock: then a few minutes.
TEST_F(AutorizacionBD, TicketPerdidoDiceHastaCuandoVale)
{
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    afip->CaducarTickets();
    afip->Cortar("loginCms");
    const int id = Pendiente();
    EXPECT_NE(Autorizar(id).estado, EstadoAutorizacion::Autorizado);
    ASSERT_EQ(afip->Cantidad("loginCms"), 2);
    auto pedido = [this] {
        const QVariant v = con().Escalar("SELECT MAX(ultimoPedido) FROM TicketsAccesoAFIP");
        QDateTime d = v.typeId() == QMetaType::QDateTime
                          ? v.toDateTime()
                          : QDateTime::fromString(v.toString().left(19), "yyyy-MM-dd HH:mm:ss");
        d.setTimeZone(QTimeZone::utc());
        return d;
    };
    const QDateTime perdido = pedido();
    ASSERT_TRUE(perdido.isValid());
    const QString vence = perdido.addSecs(12 * 3600).toLocalTime().toString("dd/MM/yyyy 'a las' HH:mm");
    const ResultadoAutorizacion r = Autorizar(id);
    ASSERT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(r.motivo.contains("vence a más tardar el " + vence)) << r.motivo.toStdString();
    EXPECT_FALSE(r.motivo.contains("unos minutos")) << r.motivo.toStdString();

    con().Modificar("UPDATE TicketsAccesoAFIP SET ultimoPedido = :p",
                    {{"p", Reloj::Ahora().toUTC().addSecs(-13 * 3600).toString("yyyy-MM-dd HH:mm:ss")}});
    const ResultadoAutorizacion antiguo = Autorizar(id);
    ASSERT_EQ(antiguo.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(antiguo.motivo.contains("Vuelva a intentar en unos minutos.")) << antiguo.motivo.toStdString();
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);
}

// The server's certificate must come from a trusted authority: otherwise
// nothing is sent.
TEST_F(AutorizacionBD, CertificadoDelServidorDesconocido)
{
    cfg.opciones.archivoCA = ApoyoCertificados::Escribir(origen.filePath("otra.pem"), AfipFalso::Certificados().otraCa);
    const int id = Pendiente();
    const ResultadoAutorizacion r = Autorizar(id);
    EXPECT_EQ(r.estado, EstadoAutorizacion::Rechazado);
    EXPECT_TRUE(afip->Pedidos().isEmpty());
    EXPECT_TRUE(EliminarComprobanteGrabado(con(), ContextoDeTrabajo::Actual(), id));
}

// Two desks authorising vouchers of the same type at once get N and N+1.
TEST_F(AutorizacionBD, DosEscritoriosNumerosConsecutivos)
{
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado); // the ticket, once
    const int a = Pendiente();
    const int b = Pendiente();
    std::barrier juntos(2);
    ResultadoAutorizacion ra, rb;
    auto escritorio = [&](int id, ResultadoAutorizacion &r) {
        auto c = OtraConexion();
        juntos.arrive_and_wait();
        r = Autorizar(id, c.get());
    };
    std::thread ta(escritorio, a, std::ref(ra));
    std::thread tb(escritorio, b, std::ref(rb));
    ta.join();
    tb.join();
    ASSERT_EQ(ra.estado, EstadoAutorizacion::Autorizado) << ra.motivo.toStdString();
    ASSERT_EQ(rb.estado, EstadoAutorizacion::Autorizado) << rb.motivo.toStdString();
    const std::set<QString> numeros{Columna(a, "nro").toString(), Columna(b, "nro").toString()};
    EXPECT_EQ(numeros, (std::set<QString>{"B-0004-00000002", "B-0004-00000003"}));
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 3);
    EXPECT_EQ(afip->Cantidad("loginCms"), 1);
    EXPECT_EQ(Contador(sucursal, "ProxNroFacB"), 4);
}

// ---------------------------------------------------------------- window

class VentanaAutorizacionBD : public AutorizacionBD
{
protected:
    std::unique_ptr<TFObtieneCAE_Electronico> Ventana(int idFactura)
    {
        auto v = std::make_unique<TFObtieneCAE_Electronico>();
        v->SetInicioAutomatico(false);
        v->SetFabricaConexion([this] { return OtraConexion(); });
        v->Inicializar(Facturacion::LeerComprobante(con(), idFactura).enc, "Casa central", cfg);
        return v;
    }

    // Hooks the authorisation window: one attempt, then `despues` (more
    // attempts, what it shows), then it is closed.
    void EngancharAutorizacion(const std::function<void(TFObtieneCAE_Electronico &)> &despues = {})
    {
        ApoyoFacturacion::EngancharAutorizacion([this] { return OtraConexion(); }, despues);
    }

    // Issues a final consumer's voucher of one line with the editor; the
    // editor must end OK with the voucher stored in that state: its id.
    int Emitir(const char *estado)
    {
        respuesta = ServicioMensajes::Si;
        TFFacturaABM editor;
        editor.SetConexion(&con());
        editor.Inicializar("A", 0);
        editor.ElegirSucursal(sucursal);
        EXPECT_TRUE(editor.AgregarItem(
            Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(500), Importe(), "B")));
        editor.AFacturarExecute();
        Modal::Desenganchar("TFObtieneCAE_Electronico");
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        const int id = editor.GetIdFactura();
        EXPECT_GT(id, 0);
        EXPECT_EQ(Columna(id, "estadoAFIP").toString(), QLatin1String(estado));
        return id;
    }
    int EmitirPendiente() { return Emitir("P"); }
    int EmitirAutorizado() { return Emitir("A"); }
};

// Two failed attempts leave two logs (the second with both attempts and
// "Intento: 2"), readable only by the user and without credentials; the
// window refuses to close while an attempt runs; a retry that succeeds
// closes it with OK.
TEST_F(VentanaAutorizacionBD, FallasRegistradasYReintento)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 41)));
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado);
    const int id = Pendiente();
    auto v = Ventana(id);
    afip->RechazarProximo("10015: Documento inválido");
    v->AFacturarExecute();
    EXPECT_TRUE(v->EnCurso());
    v->reject();
    ASSERT_TRUE(ApoyoFacturacion::Esperar([&] { return !v->EnCurso(); }));
    EXPECT_NE(v->result(), QDialog::Accepted);
    EXPECT_TRUE(v->MEstado->toPlainText().contains("ERROR al Facturar Electrónicamente"));
    const QString primera = v->UltimoArchivoLog();
    ASSERT_FALSE(primera.isEmpty());
    EXPECT_EQ(QFileInfo(primera).fileName(), "ERROR_5-3-2024 9-7-41.log");

    afip->RechazarProximo("10015: Documento inválido");
    v->AFacturarExecute();
    ASSERT_TRUE(ApoyoFacturacion::Esperar([&] { return !v->EnCurso(); }));
    const QString segunda = v->UltimoArchivoLog();
    EXPECT_EQ(QFileInfo(segunda).fileName(), "ERROR_5-3-2024 9-7-41_2.log");
    QFile f(segunda);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll()).trimmed();
    EXPECT_EQ(texto.count("ERROR al Facturar Electrónicamente"), 2);
    EXPECT_TRUE(texto.endsWith("Intento: 2")) << texto.right(200).toStdString();
    NadaSecreto(texto);
    struct stat st {};
    ::stat(QFile::encodeName(segunda).constData(), &st);
    EXPECT_EQ(int(st.st_mode & 0777), 0600);

    v->AFacturarExecute();
    ASSERT_TRUE(ApoyoFacturacion::Esperar([&] { return !v->EnCurso(); }));
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(v->Encabezado().nro, "B-0004-00000002");
    EXPECT_FALSE(v->Encabezado().datosCAE.CAE.isEmpty());
    Reloj::Fijar({});
}

// The editor on an electronic point of sale: issuing stores the voucher,
// authorises it in the window and ends OK with its id; a refusal removes
// the stored voucher, keeps the editor open and repeats the authority's
// reason.
TEST_F(VentanaAutorizacionBD, EditorAutorizaOBorra)
{
    Instalacion();
    EngancharAutorizacion();
    respuesta = ServicioMensajes::Si;

    TFFacturaABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    editor.ElegirSucursal(sucursal);
    ASSERT_TRUE(editor.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(500),
                                                             Importe(), "B")));
    editor.AFacturarExecute();
    ASSERT_EQ(editor.result(), QDialog::Accepted) << Textos().join("|").toStdString();
    const int id = editor.GetIdFactura();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "A");
    EXPECT_TRUE(Textos().contains("Se generó correctamente el comprobante: Factura B 0004-00000001"));

    afip->RechazarProximo("10015: Documento inválido");
    TFFacturaABM rechazado;
    rechazado.SetConexion(&con());
    rechazado.Inicializar("A", 0);
    rechazado.ElegirSucursal(sucursal);
    ASSERT_TRUE(rechazado.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(500),
                                                                Importe(), "B")));
    rechazado.AFacturarExecute();
    EXPECT_NE(rechazado.result(), QDialog::Accepted);
    EXPECT_EQ(rechazado.GetIdFactura(), 0);
    EXPECT_EQ(ContarFacturas(), 1);
    EXPECT_FALSE(rechazado.qDetalle.Vacio());
    EXPECT_TRUE(Textos().contains(
        "No fue posible generar el comprobante, por favor reintente considerando el mensaje devuelto por AFIP.\n"
        "Motivo: AFIP no autorizó el comprobante: 10015: Documento inválido"))
        << Textos().join("|").toStdString();
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}

// A registered VAT payer's B voucher to a final consumer, against the
// stand-in of the authority. "Agregar" offers the line at 21 %, as on letter
// A; the screen and the print show the price the client pays (15 000, no
// VAT line); the header stores its net and VAT, 15 000 / 1,21 = 12 396,69
// and 15 000 - 12 396,69 = 2 603,31, and the authority receives them with
// their VAT entry, nothing exempt. With a 10,5 % line (1 105: 1 000 + 105)
// and an exempt one (500), each rate has its entry and only the exempt line
// is ImpOpEx: net 13 396,69, VAT 2 708,31, total 16 605.
TEST_F(VentanaAutorizacionBD, ComprobanteBDeResponsableInscriptoInformaSuIva)
{
    Instalacion();
    EngancharAutorizacion();
    respuesta = ServicioMensajes::Si;
    auto enviado = [this] {
        QString cuerpo;
        for (const AfipFalso::Pedido &p : afip->Pedidos())
            if (p.operacion == QLatin1String("FECAESolicitar"))
                cuerpo = QString::fromUtf8(p.cuerpo);
        QStringList r;
        for (const char *campo : {"ImpTotal", "ImpNeto", "ImpOpEx", "ImpIVA"})
            r << QString::fromLatin1(campo) + "="
                     + QRegularExpression(QStringLiteral("%1>([^<]*)<").arg(QLatin1String(campo)))
                           .match(cuerpo)
                           .captured(1);
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("AlicIva><[^>]*Id>([^<]*)<.*?BaseImp>([^<]*)<.*?Importe>([^<]*)<"))
                .globalMatch(cuerpo);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            r << QStringLiteral("Iva %1: %2 %3").arg(m.captured(1), m.captured(2), m.captured(3));
        }
        return r;
    };
    auto guardado = [this](int id) {
        QStringList r;
        for (const char *campo : {"neto", "iva", "neto2", "iva2", "exento", "total"})
            r << QString::fromLatin1(campo) + "=" + LeerImporte(Columna(id, campo)).ATexto(2);
        return r;
    };

    QStringList tasas;
    Modal::Enganchar("TFItemFacturaABM", [&](QDialog &d) {
        auto &item = dynamic_cast<TFItemFacturaABM &>(d);
        item.EDescripcion->setText("Honorarios");
        item.FEPcioUnit->setText("15000");
        emit item.FEPcioUnit->textEdited("15000");
        tasas << item.FEIva->text();
        item.AAceptarExecute();
        return item.result();
    });
    TFFacturaABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    editor.ElegirSucursal(sucursal);
    editor.show();
    ASSERT_EQ(editor.GetLetra(), "B");
    editor.AAgregarItemExecute();
    Modal::Desenganchar("TFItemFacturaABM");
    EXPECT_EQ(tasas, QStringList{"21,00"});
    ASSERT_EQ(editor.Items().size(), 1);
    EXPECT_EQ(editor.Items().first().PcioUnit, Importe::DesdeEntero(15000));
    EXPECT_EQ(editor.Items().first().netoUnit, Importe::DesdeTexto("12396.69"));
    EXPECT_EQ(editor.LSubtotal->text(), "15.000,00 ");
    EXPECT_EQ(editor.LTotal->text(), "15.000,00 ");
    for (QLabel *l : {editor.LTituloIva, editor.LIva, editor.LTituloIva2, editor.LIva2})
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
    editor.AFacturarExecute();
    ASSERT_EQ(editor.result(), QDialog::Accepted) << Textos().join("|").toStdString();
    const int id = editor.GetIdFactura();
    EXPECT_EQ(Columna(id, "estadoAFIP").toString(), "A");
    EXPECT_EQ(Columna(id, "nro").toString(), "B-0004-00000001");
    EXPECT_EQ(guardado(id), (QStringList{"neto=12396.69", "iva=2603.31", "neto2=0.00", "iva2=0.00", "exento=0.00",
                                         "total=15000.00"}));
    EXPECT_EQ(enviado(), (QStringList{"ImpTotal=15000.00", "ImpNeto=12396.69", "ImpOpEx=0.00", "ImpIVA=2603.31",
                                      "Iva 5: 12396.69 2603.31"}));
    // The print: the price the client pays, no VAT line.
    TFImprimirCompElectronico impresion;
    impresion.CargarComprobante(con(), id);
    const PaginasInforme paginas = impresion.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    QStringList detalle;
    for (const ElementoMaquetado *el : paginas.front().DeBanda(TipoBanda::Detalle))
        detalle << el->texto;
    EXPECT_EQ(detalle, (QStringList{"1", "Honorarios", "15.000,00", "15.000,00"}));
    EXPECT_EQ(paginas.front().Buscar("LIva"), nullptr);
    EXPECT_EQ(paginas.front().Buscar("LIva2"), nullptr);
    ASSERT_NE(paginas.front().Buscar("LTotal"), nullptr);
    EXPECT_EQ(paginas.front().Buscar("LTotal")->texto, "15.000,00");

    TFFacturaABM tres;
    tres.SetConexion(&con());
    tres.Inicializar("A", 0);
    tres.ElegirSucursal(sucursal);
    for (const auto &[precio, tasa] : {std::pair{"15000", "21"}, {"1105", "10.5"}, {"500", "0"}})
        ASSERT_TRUE(tres.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeTexto(precio),
                                                               Importe::DesdeTexto(tasa), "B")));
    tres.AFacturarExecute();
    ASSERT_EQ(tres.result(), QDialog::Accepted) << Textos().join("|").toStdString();
    EXPECT_EQ(guardado(tres.GetIdFactura()), (QStringList{"neto=12396.69", "iva=2603.31", "neto2=1000.00",
                                                          "iva2=105.00", "exento=500.00", "total=16605.00"}));
    EXPECT_EQ(enviado(), (QStringList{"ImpTotal=16605.00", "ImpNeto=13396.69", "ImpOpEx=500.00", "ImpIVA=2708.31",
                                      "Iva 5: 12396.69 2603.31", "Iva 4: 1000.00 105.00"}));
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}

// A caller hands the editor of a Monotributo agency, whose vouchers state
// no VAT, a line priced with it (121 at 21 %, net 100): issuing refuses it
// with the engine's reason; nothing is stored and nothing reaches the
// authority.
TEST_F(VentanaAutorizacionBD, EditorNoGuardaNiEnviaLoQueNoEsDeSusItems)
{
    Instalacion();
    Agencia("RM");
    int ventanas = 0;
    Modal::Enganchar("TFObtieneCAE_Electronico", [&](QDialog &) {
        ++ventanas;
        return int(QDialog::Rejected);
    });
    respuesta = ServicioMensajes::Si;
    TFFacturaABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    editor.ElegirSucursal(sucursal);
    ASSERT_EQ(editor.GetLetra(), "C");
    ASSERT_TRUE(editor.AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(121),
                                                             Importe::DesdeEntero(21), "C")));
    editor.AFacturarExecute();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.GetIdFactura(), 0);
    EXPECT_TRUE(Textos().join("|").contains(
        "No se pudo guardar el comprobante.\nEl comprobante no se puede guardar así:\n- Ítem 1 (Honorarios): El ítem "
        "lleva IVA (21,00%), pero los comprobantes de una agencia monotributista no lo discriminan."))
        << Textos().join("|").toStdString();
    EXPECT_EQ(ContarFacturas(), 0);
    EXPECT_EQ(ventanas, 0);
    EXPECT_TRUE(afip->Pedidos().isEmpty());
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}

// The editor, when the reply to the voucher is lost and the retry's first
// query is lost too: the voucher stays pending and the caller is linked to
// it, never told it is unauthorised.
TEST_F(VentanaAutorizacionBD, EditorConRespuestaYConsultaPerdidas)
{
    Instalacion();
    afip->Cortar("FECAESolicitar");
    EngancharAutorizacion([this](TFObtieneCAE_Electronico &v) {
        afip->Cortar("FECompUltimoAutorizado");
        v.AReintentar->trigger();
        EXPECT_TRUE(ApoyoFacturacion::Esperar([&] { return !v.EnCurso(); })) << "the authorisation did not end";
        EXPECT_EQ(v.Resultado().estado, EstadoAutorizacion::Incierto) << v.Resultado().motivo.toStdString();
    });
    EmitirPendiente();
    const QString todo = Textos().join("|");
    EXPECT_TRUE(todo.contains("No se pudo confirmar si AFIP autorizó el comprobante B-0004-00000001"))
        << todo.toStdString();
    EXPECT_FALSE(todo.contains("sin autorizar")) << todo.toStdString();
}

// The editor when the authority cannot be reached: it says so, and the
// voucher is kept pending (unsent) and linked, to authorise later.
TEST_F(VentanaAutorizacionBD, EditorSinConexion)
{
    Instalacion(SinServicio("/ws/services/LoginCms"));
    QString estado;
    EngancharAutorizacion([&](TFObtieneCAE_Electronico &v) { estado = v.MEstado->toPlainText(); });
    const int id = EmitirPendiente();
    EXPECT_TRUE(Columna(id, "fechaEnvioAFIP").isNull());
    const QString todo = Textos().join("|");
    EXPECT_TRUE(todo.contains("No hay conexión con el servicio de AFIP")) << todo.toStdString();
    EXPECT_FALSE(todo.contains("considerando el mensaje devuelto por AFIP")) << todo.toStdString();
    EXPECT_TRUE(estado.contains("No hay conexión con el servicio de AFIP")) << estado.toStdString();
    EXPECT_FALSE(estado.contains("onnect")) << estado.toStdString();
}

// With an access ticket in force and the invoice service out of reach, the
// window never says it is connected before it says there is no connection;
// once the service answers it does.
TEST_F(VentanaAutorizacionBD, SinConexionNoDiceConectado)
{
    ASSERT_EQ(Autorizar(Pendiente()).estado, EstadoAutorizacion::Autorizado); // the ticket, now cached
    Instalacion();
    ArchivoIni(Carpetas::ArchivoIniInstalacion())
        .Escribir("AFIP", "UrlWSFEv1Homologacion", SinServicio("/wsfev1/service.asmx"));
    QString estado, detalles;
    EngancharAutorizacion([&](TFObtieneCAE_Electronico &v) {
        estado = v.MEstado->toPlainText();
        detalles = v.MDetalles->toPlainText();
    });
    EmitirPendiente();
    EXPECT_TRUE(estado.contains("No hay conexión con el servicio de AFIP")) << estado.toStdString();
    EXPECT_FALSE(estado.contains("conectado")) << estado.toStdString();
    EXPECT_FALSE(detalles.contains("WSFEv1 conectado")) << detalles.toStdString();
    EXPECT_TRUE(estado.contains("WSFEv1 error al conectar")) << estado.toStdString();

    Instalacion();
    EngancharAutorizacion([&](TFObtieneCAE_Electronico &v) { estado = v.MEstado->toPlainText(); });
    const int id = EmitirAutorizado();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(estado.contains("WSFEv1 conectado")) << estado.toStdString();
}

// A voucher left pending shows so in its detail; "Verificar autorización
// AFIP" completes it.
TEST_F(VentanaAutorizacionBD, DetalleDeUnPendiente)
{
    cfg.opciones.msLlamada = 1000;
    afip->Retrasar("FECAESolicitar", 3000);
    const int id = Pendiente();
    ASSERT_EQ(Autorizar(id).estado, EstadoAutorizacion::Incierto);
    Modal::Enganchar("TFObtieneCAE_Electronico", [this](QDialog &d) {
        auto &v = dynamic_cast<TFObtieneCAE_Electronico &>(d);
        v.SetFabricaConexion([this] { return OtraConexion(); });
        v.AFacturarExecute();
        EXPECT_TRUE(ApoyoFacturacion::Esperar([&] { return !v.EnCurso(); })) << "the authorisation did not end";
        return v.result();
    });
    Instalacion();

    TFFacturaABM detalle;
    detalle.SetConexion(&con());
    detalle.Inicializar("D", id);
    EXPECT_EQ(detalle.EstadoAFIP(), "P");
    EXPECT_EQ(detalle.LEstadoAFIP->text(), "Comprobante pendiente de autorización");
    ASSERT_TRUE(detalle.AVerificarAFIP->isEnabled());
    detalle.AVerificarAFIPExecute();
    EXPECT_EQ(detalle.EstadoAFIP(), "A");
    EXPECT_EQ(detalle.LCAE->text(), afip->Comprobante(4, 6, 1).cae);
    EXPECT_FALSE(detalle.AVerificarAFIP->isVisible());
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 1);
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}

// "Verificar pendientes" of the voucher list: a voucher whose answer was
// lost is adopted without sending it again, one never sent is authorised,
// and the list sums up.
TEST_F(VentanaAutorizacionBD, ListadoVerificaPendientes)
{
    cfg.opciones.msLlamada = 1000;
    afip->Retrasar("FECAESolicitar", 3000);
    const int perdido = Pendiente();
    ASSERT_EQ(Autorizar(perdido).estado, EstadoAutorizacion::Incierto);
    afip->Retrasar("FECAESolicitar", 0);
    const int sinEnviar = Pendiente("50");
    Instalacion();
    QList<int> vistos;
    Modal::Enganchar("TFObtieneCAE_Electronico", [&](QDialog &d) {
        auto &v = dynamic_cast<TFObtieneCAE_Electronico &>(d);
        vistos << v.Encabezado().idFactura;
        v.SetFabricaConexion([this] { return OtraConexion(); });
        v.AFacturarExecute();
        EXPECT_TRUE(ApoyoFacturacion::Esperar([&] { return !v.EnCurso(); })) << "the authorisation did not end";
        return v.result();
    });

    TFFacturacion listado;
    listado.SetConexion(&con());
    listado.show();
    ASSERT_TRUE(listado.AVerificarPendientes->isEnabled());
    listado.AVerificarPendientesExecute();
    EXPECT_EQ(Columna(perdido, "estadoAFIP").toString(), "A");
    EXPECT_EQ(Columna(sinEnviar, "estadoAFIP").toString(), "A");
    EXPECT_EQ(afip->Cantidad("FECAESolicitar"), 2);
    EXPECT_EQ(Textos().last(), "Verificación terminada.\nAutorizados: 2\nSiguen pendientes: 0\nNo autorizados: 0");

    mensajes.clear();
    listado.AVerificarPendientesExecute();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("No hay comprobantes pendientes de autorización.")});
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}
}
