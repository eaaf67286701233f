// The receipt outputs of the payment window driven offscreen on both
// engines: which buttons each mode offers, and that "Re-Imprimir", "Vista
// Previa", "Guardar", "Enviar por Mail" and the electronic voucher reach the
// receipt module with the payment shown (and its "Imprimir observaciones").
#include "collections/ApoyoVentanasCobranzas.h"
#include "apoyo/EntradasDelPerfil.h"
#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/prints/ReciboInquilino.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/SendMail.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Replaces the printer chooser: Elegir turns the QPrinter it receives into a PDF writer at m_ruta
// and answers true, as if the user had chosen a printer. What gets "printed" can then be read back
// as text.
class ImpresoraAPdf : public ServicioImpresoras
{
public:
    explicit ImpresoraAPdf(QString ruta) : m_ruta(std::move(ruta)) {}
    bool Elegir(QPrinter &impresora, QWidget *) override
    {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(m_ruta);
        return true;
    }

private:
    QString m_ruta;
};

// Answers the save dialog with a fixed path and the open and folder dialogs with an empty result,
// so only saving has an effect through it.
class GuardarPagoEn : public ServicioArchivos
{
public:
    explicit GuardarPagoEn(QString ruta) : m_ruta(std::move(ruta)) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_ruta;
};

// Joins the text of the pages in order. A missing or unreadable file gives an empty string, so a
// check that some text is absent passes on a file that was not written; pair it with one that
// expects text.
QString TextoPdf(const QString &ruta)
{
    QPdfDocument pdf;
    if (pdf.load(ruta) != QPdfDocument::Error::None)
        return {};
    QString t;
    for (int i = 0; i < pdf.pageCount(); ++i)
        t += pdf.getAllText(i).text();
    return t;
}

} // namespace

// Fixture with one contract and its two payments. It replaces process-wide state (clock, company,
// its parameters), keeps the previous company and parameters in members, and puts them back in
// TearDown together with the print and file services and the read-only flag.
class SalidasPagoAlquilerBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        // A return or skip inside the base SetUp does not stop this one, so the outcome is tested
        // before anything uses the connection.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The clock stands at 20 March 2024, after both payment dates (12 February and 12 March),
        // so results do not depend on the day the tests run.
        Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        m_parametros = ParametrosEmpresa;
        // Default parameters keep flags such as ocultarFacturacionPagosInquilino from depending on
        // what was loaded before.
        ParametrosEmpresa = TParametros();
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->email = QStringLiteral("agencia@ejemplo.com");
        m_empresa = EmpresaActual;
        EmpresaActual = empresa;

        DatosContrato d;
        d.fecha = QDate(2024, 1, 10);
        d.fechaPrimerVto = QDate(2024, 2, 10);
        d.monto = "1000";
        idAlquiler = ContratoCompleto(d);
        // ContratoCompleto returns just the contract's id, so the tenant is reached through
        // Alquileres. The mail test expects this address as the recipient.
        con().Modificar("UPDATE Personas SET email = 'ana@ejemplo.com', Nombre = 'Ana Inquilina' WHERE idPersona = "
                        "(SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a)",
                        {{"a", idAlquiler}});
        // Two stored payments: the window shows March's.
        idFebrero = Pago(2, "0001-00000041");
        // The two receipts differ in their last digit, 41 against 42, which lets a test tell that
        // the wrong payment was written.
        idMarzo = Pago(3, "0001-00000042");
        alquiler = std::make_unique<TAlquiler>(&con(), idEmpresa);
        // Loaded last, when the tenant and both payments are already in the database.
        alquiler->Cargar(idAlquiler);
    }
    void TearDown() override
    {
        ServicioImpresoras::Reemplazar(nullptr);
        ServicioArchivos::Reemplazar(nullptr);
        // Released before the base TearDown because it was built on the fixture's connection.
        alquiler.reset();
        ParametrosEmpresa = m_parametros;
        EmpresaActual = m_empresa;
        Reloj::Fijar(QDateTime());
        SoloLectura = false;
        VentanasDeCobroBD::TearDown();
    }

    // Stores a payment whose month also serves as its number: Pago(3, ...) is dated 12 March 2024
    // and has its next due date on 10 April. The month must lie between 1 and 11, since 12 would
    // ask QDate for month 13.
    int Pago(int mes, const char *numero)
    {
        DatosPago p;
        p.nroPago = mes;
        p.mes = mes;
        p.fecha = QDate(2024, mes, 12);
        p.fechaProxVto = QDate(2024, mes + 1, 10);
        const int id = PagoCompleto(idAlquiler, p);
        // The receipt number and the observation are set by SQL after the payment exists; the word
        // "efectivo" is what the save test searches for.
        con().Modificar("UPDATE PagosAlquilerEnc SET numRecibo = :n, obs = 'Pagó en efectivo' WHERE idPago = :p",
                        {{"n", QString::fromLatin1(numero)}, {"p", id}});
        return id;
    }

    // Opens a new window in mode 'D' on a stored payment. The connection is set before
    // Inicializar, and each call builds another window, so changes made to the database or the
    // globals beforehand are taken into account. The window receives a plain pointer to the
    // fixture's contract and must be destroyed before it.
    std::unique_ptr<TFPagoAlquilerABM> Detalle(int idPago)
    {
        auto v = std::make_unique<TFPagoAlquilerABM>();
        v->SetConexion(&con());
        v->Inicializar('D', idPago, alquiler.get());
        return v;
    }

    int idAlquiler = 0;
    int idFebrero = 0;
    int idMarzo = 0;
    std::unique_ptr<TAlquiler> alquiler;
    TParametros m_parametros;
    std::shared_ptr<TEmpresa> m_empresa;
};

// The buttons of each mode: the detail offers the print outputs and the
// electronic invoice while the payment has none, the agency issues them and
// the user may change payments; a new payment offers none; the console's
// "only the voucher" modes offer just that voucher.
TEST_F(SalidasPagoAlquilerBD, BotonesPorModo)
{
    // preparar changes the database or a global before the window is built. factura is the
    // expected state of the invoice button alone; the other buttons are expected to be the same in
    // every case.
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        bool factura;
    };
    const std::vector<Caso> casos{
        {"sin factura", [] {}, true},
        {"ya facturado",
         [&] { con().Modificar("UPDATE PagosAlquilerEnc SET idFacturacion = 9 WHERE idPago = :p", {{"p", idMarzo}}); },
         false},
        {"la agencia no factura", [] { ParametrosEmpresa.ocultarFacturacionPagosInquilino = true; }, false},
        {"sin derecho a modificar",
         [] {
             UsuarioActual.idGrupo = 2;
             UsuarioActual.permiteModificacion = false;
         },
         false},
        {"solo lectura", [] { SoloLectura = true; }, false},
    };
    // Each turn undoes the changes at its end. An idFacturacion left at 9 would hide the invoice
    // button in the following cases too, and they would pass without testing their own condition.
    for (const Caso &c : casos) {
        c.preparar();
        auto v = Detalle(idMarzo);
        EXPECT_EQ(v->AAceptar->text(), QString("Re-Imprimir")) << c.nombre;
        EXPECT_TRUE(v->AAceptar->isVisible()) << c.nombre;
        for (QAction *a : {v->AVistaPrevia, v->AGuardar, v->AEnviarMail})
            EXPECT_TRUE(a->isVisible()) << c.nombre << " " << a->text().toStdString();
        EXPECT_EQ(v->AFacturaElectronica->isVisible(), c.factura) << c.nombre;
        EXPECT_FALSE(v->AReciboElectronico->isVisible()) << c.nombre;
        // back to the fixture's state
        con().Modificar("UPDATE PagosAlquilerEnc SET idFacturacion = NULL WHERE idPago = :p", {{"p", idMarzo}});
        ParametrosEmpresa.ocultarFacturacionPagosInquilino = false;
        UsuarioActual.idGrupo = 1;
        UsuarioActual.permiteModificacion = true;
        SoloLectura = false;
    }

    TFPagoAlquilerABM nuevo;
    nuevo.SetConexion(&con());
    // Mode 'A' with id 0 has no stored payment behind it, hence no receipt to show, save or send.
    nuevo.Inicializar('A', 0, alquiler.get());
    for (QAction *a : {nuevo.AVistaPrevia, nuevo.AGuardar, nuevo.AEnviarMail, nuevo.AFacturaElectronica,
                       nuevo.AReciboElectronico})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();

    auto recibo = Detalle(idMarzo);
    // The mode is applied to a detail window already initialised, so it has to hide buttons that
    // Inicializar had left visible.
    recibo->ModoSoloReciboElectronico();
    EXPECT_FALSE(recibo->AAceptar->isVisible());
    for (QAction *a : {recibo->AVistaPrevia, recibo->AGuardar, recibo->AEnviarMail, recibo->AFacturaElectronica})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(recibo->AReciboElectronico->isVisible());
    auto factura = Detalle(idMarzo);
    factura->ModoSoloFacturaTerceros();
    EXPECT_TRUE(factura->AFacturaElectronica->isVisible());
    EXPECT_FALSE(factura->AReciboElectronico->isVisible());
    EXPECT_FALSE(factura->AGuardar->isVisible());

    // Without a receipt module nothing but the detail is offered.
    RegistrarImpresionReciboInquilino(nullptr);
    // The window is built after the module is taken out. This block comes last because the windows
    // above need the module registered.
    auto solo = Detalle(idMarzo);
    EXPECT_TRUE(solo->SoloLecturaVisible());
    for (QAction *a : {solo->AVistaPrevia, solo->AGuardar, solo->AEnviarMail, solo->AFacturaElectronica})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
}

// "Guardar" writes the receipt of the payment shown, with or without its
// observations as "Imprimir observaciones" says; "Re-Imprimir" prints it.
TEST_F(SalidasPagoAlquilerBD, GuardarYReImprimirElPagoMostrado)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto v = Detalle(idMarzo);
    // One window serves both turns, so the box must be read at each save. The separate file names
    // keep the second check from reading the first turn's PDF.
    for (bool conObs : {true, false}) {
        const QString ruta = dir.filePath(conObs ? "con" : "sin");
        ServicioArchivos::Reemplazar(std::make_unique<GuardarPagoEn>(ruta));
        v->CBImprimirObs->setChecked(conObs);
        v->AGuardar->trigger();
        // The path handed over has no extension, so finding the file here also shows that ".pdf"
        // was added while saving.
        const QString texto = TextoPdf(ruta + ".pdf");
        EXPECT_TRUE(texto.contains("0001-00000042")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Marzo")) << texto.toStdString();
        EXPECT_FALSE(texto.contains("0001-00000041"));
        EXPECT_EQ(texto.contains("efectivo"), conObs) << texto.toStdString();
    }

    const QString impreso = dir.filePath("impreso.pdf");
    ServicioImpresoras::Reemplazar(std::make_unique<ImpresoraAPdf>(impreso));
    // The box is still unticked from the last turn, so this prints without observations; just the
    // receipt number is checked.
    v->AAceptarExecute();
    EXPECT_TRUE(TextoPdf(impreso).contains("0001-00000042"));
    // The streamed text is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(mensajes.empty()) << mensajes.front().texto.toStdString();
}

// "Vista Previa" opens the preview of the payment shown and prints nothing;
// "Enviar por Mail" writes that payment's PDF under "Recibos" and attaches
// it to the mail to the tenant.
TEST_F(SalidasPagoAlquilerBD, VistaPreviaYMailDelPagoMostrado)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    auto v = Detalle(idMarzo);
    QStringList vista;
    // The hook collects the text of the laid-out pages and closes the preview as rejected. The
    // cast to a reference throws if another kind of dialog arrives under this name.
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        for (const PaginaMaquetada &p : dynamic_cast<VistaPrevia &>(d).Paginas())
            vista << p.Textos();
        return int(QDialog::Rejected);
    });
    QTemporaryDir dir;
    const QString impreso = dir.filePath("no.pdf");
    // A working PDF printer is installed on purpose: if the preview printed anything, no.pdf would
    // appear and the check on its absence would fail.
    ServicioImpresoras::Reemplazar(std::make_unique<ImpresoraAPdf>(impreso));
    v->AVistaPrevia->trigger();
    EXPECT_TRUE(vista.join('\n').contains("0001-00000042")) << vista.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(impreso));

    QString adjunto, destinatario;
    // Reads the attachment and recipient from the mail dialog, then rejects it instead of going on
    // to send.
    Modal::Enganchar("TFSendMail", [&](QDialog &d) {
        auto &m = dynamic_cast<TFSendMail &>(d);
        adjunto = m.Adjunto();
        destinatario = m.Destinatario();
        return int(QDialog::Rejected);
    });
    v->AEnviarMail->trigger();
    // The name is made of the month in words, the year and the receipt number of the payment
    // shown.
    EXPECT_EQ(adjunto, QDir(CarpetaRecibos()).filePath("ReciboInquilino_Marzo_2024_0001-00000042.pdf"));
    EXPECT_EQ(destinatario, "ana@ejemplo.com");
    EXPECT_TRUE(TextoPdf(adjunto).contains("0001-00000042"));
}

// The electronic voucher is asked for the payment shown; once issued its
// button is gone and the console can tell; a cancelled voucher leaves the
// button. A user who lost the right meanwhile is refused before the editor.
TEST_F(SalidasPagoAlquilerBD, ComprobanteElectronicoDelPagoMostrado)
{
    // Each request is recorded as payment id and voucher kind. devuelve is the module's answer: 0
    // stands for a cancelled voucher, another value for the id of the one issued.
    std::vector<std::pair<int, bool>> pedidos;
    int devuelve = 0;
    SalidasReciboInquilino s;
    s.imprimir = [](QWidget *, TFDMPagoAlquiler &, const PedidoReciboInquilino &, bool) {};
    s.emitirComprobante = [&](QWidget *, TFDMPagoAlquiler &, int idPago, bool recibo) {
        pedidos.emplace_back(idPago, recibo);
        return devuelve;
    };
    RegistrarSalidasReciboInquilino(s);

    auto v = Detalle(idMarzo);
    ASSERT_TRUE(v->AFacturaElectronica->isVisible());
    v->AFacturaElectronica->trigger(); // cancelled
    EXPECT_TRUE(v->AFacturaElectronica->isVisible());
    EXPECT_FALSE(v->HayComprobanteGenerado());
    // The lambda holds devuelve by reference, so the same registered module now answers 77 to the
    // next click.
    devuelve = 77;
    v->AFacturaElectronica->trigger();
    EXPECT_FALSE(v->AFacturaElectronica->isVisible());
    EXPECT_TRUE(v->HayComprobanteGenerado());
    EXPECT_EQ(v->IdComprobanteGenerado(), 77);

    auto r = Detalle(idMarzo);
    r->ModoSoloReciboElectronico();
    EXPECT_FALSE(r->HayComprobanteGenerado());
    // The right is withdrawn after the window has opened with its button available, so the refusal
    // has to come from a check made at the click.
    UsuarioActual.idGrupo = 2;
    UsuarioActual.permiteModificacion = false;
    r->AReciboElectronico->trigger();
    EXPECT_FALSE(r->HayComprobanteGenerado());
    // The refusal may be told as a message or as a report; either one is enough.
    EXPECT_FALSE(mensajes.empty() && reportes.empty());

    // Two clicks on the invoice button give two requests, the cancelled one included. A third pair
    // would mean that the refused click had reached the module.
    const std::vector<std::pair<int, bool>> esperados{{idMarzo, false}, {idMarzo, false}};
    EXPECT_EQ(pedidos, esperados);
}
