// The owner payment editor and the pick lists it opens, offscreen: the path
// of a new payment, the console's call order, the refusals, a stored payment
// shown with its stored figures, and its outputs (mail, WhatsApp, PDF,
// spreadsheet, the fee line of the electronic voucher).
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/EntradasDelPerfil.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/XLSfile.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/SendMail.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

class GuardarReciboEn : public ServicioArchivos
{
public:
    GuardarReciboEn(QString ruta, QString *propuesto) : m_ruta(std::move(ruta)), m_propuesto(propuesto) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &propuesto, const QString &,
                              const QString &) override
    {
        *m_propuesto = QFileInfo(propuesto).fileName(); // proposed in the documents folder
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_ruta;
    QString *m_propuesto;
};

class PagoAPropietarioABMBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->email = QStringLiteral("info@nunez.com.ar");
        empresa->idCondIva = QStringLiteral("RI");
        EmpresaActual = empresa;
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
        SerieAgencia(1, 41);
    }

    // The pick list answers with the rows at those positions.
    void ElegirFilas(const QList<int> &filas)
    {
        Modal::Enganchar("TFAlquileresNoPagosAprop", [filas](QDialog &d) {
            auto &lista = static_cast<TFAlquileresNoPagosAprop &>(d);
            lista.MarcarFilas(filas);
            lista.AAceptarExecute();
            return lista.result();
        });
    }

    void Responder(int r)
    {
        respuesta = r;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    QStringList Textos() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto;
        for (const ReporteMensajes &r : reportes)
            t << r.lineas;
        return t;
    }
};

// A new payment from the main window: the owner, two collected rents chosen
// in the pick list, the proposed month replaced by the rents' months, posted
// and numbered; the print question answered No.
TEST_F(PagoAPropietarioABMBD, NuevoPagoDeDosAlquileresElegidos)
{
    const int a = ContratoDe("A1");
    Cobrado(a, 5);
    Cobrado(a, 6);
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    EXPECT_EQ(v.Panel3->text(), "Nuevo pago");
    EXPECT_EQ(v.CBMes->currentIndex(), 5) << "the month before the current one";
    EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");

    v.ASeleccionarAlquileresExecute();
    EXPECT_TRUE(Textos().contains("Debe seleccionar el propietario."));
    v.SetPropietario(propietario);
    ElegirFilas({0, 1});
    v.ASeleccionarAlquileresExecute();
    ASSERT_EQ(v.Datos().Alquileres().size(), 2);
    // Two rents chosen: the months they cover, May to June.
    EXPECT_EQ(v.CBMes->currentIndex(), 4);
    EXPECT_TRUE(v.RangoVisible());
    EXPECT_EQ(v.CBMesHasta->currentIndex(), 5);
    EXPECT_EQ(v.TextoPeriodo(), "Mayo ... Junio de 2024");
    EXPECT_FALSE(v.ABuscarPropietario->isEnabled());
    EXPECT_EQ(v.LTotal->text(), "2.000,00");
    EXPECT_EQ(v.LPagar->text(), "1.950,00");
    EXPECT_EQ(v.LMoneda->text(), "Pesos");

    // An extra item typed in the extra-charge dialog is deducted.
    Modal::Enganchar("TFGastoDeAlquilerABM", [](QDialog &d) {
        auto &g = static_cast<TFGastoDeAlquilerABM &>(d);
        EXPECT_FALSE(g.CBTrasladar->isVisibleTo(&g));
        g.SetDescripcion("Arreglo de canilla");
        g.SetMonto(I("-50"));
        g.AAceptarExecute();
        return g.result();
    });
    v.AAgregarItemExecute();
    EXPECT_EQ(v.LPagar->text(), "1.900,00");

    Responder(ServicioMensajes::No);
    v.AAceptarExecute();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_TRUE(Textos().contains("Se generó correctamente el pago, ¿desea imprimirlo?"));
    EXPECT_EQ(ImporteSQL("SELECT monto FROM PagosAlquilerPropDet", {}), I("-50"));
    EXPECT_EQ(Valor("SELECT numRecibo || ' ' || mesPagado || '-' || mesPagadoHasta FROM PagosAlquilerPropEnc")
                  .toString(),
              "0001-00000042 5-6");
}

// Removing the last rent frees the owner and the currency.
TEST_F(PagoAPropietarioABMBD, QuitarElUltimoAlquilerLiberaPropietarioYMoneda)
{
    const int a = ContratoDe("A1");
    Cobrado(a, 5);
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    ElegirFilas({0});
    v.ASeleccionarAlquileresExecute();
    EXPECT_EQ(v.CBMes->currentIndex(), 4) << "one rent chosen: its month";
    v.AEliminarAlquilerExecute();
    EXPECT_TRUE(v.Datos().SinAlquileres());
    EXPECT_EQ(v.Datos().GetIdMoneda(), -1);
    EXPECT_TRUE(v.ABuscarPropietario->isEnabled());
    EXPECT_EQ(v.LPagar->text(), "0,00");
}

// The refusals of the posting, shown together; nothing is stored.
TEST_F(PagoAPropietarioABMBD, ValidacionAntesDeAsentar)
{
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.AAceptarExecute();
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_EQ(reportes.front().lineas,
              QStringList({"- Debe indicar el propietario.",
                           "- Debe seleccionar los alquileres que le desea abonar al propietario."}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 0);
}

// The payments console hands one rent over: its owner, currency, entity
// and period preset; the receipt is numbered from the entity's owner series.
TEST_F(PagoAPropietarioABMBD, OrdenDeLlamadasDeLaConsola)
{
    const int entidad = Entidad(5, 99);
    const int a = ContratoDe("A1");
    DatosPago d;
    d.nroPago = 2;
    d.nroPagoHasta = 3;
    d.mes = 2;
    d.mesHasta = 3;
    d.anioHasta = 2024;
    d.total = "2000";
    d.aCuenta = "2000";
    const int pago = PagoCompleto(a, d);
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    v.SetAlquiler(pago);
    v.SetMoneda(1);
    v.SetRecaudadora(entidad);
    v.MostrarSeleccionAlquileres(false);
    v.PermitirCambiarPeriodo(false);
    v.SetRangoPeriodos(2, 3, 2024, 2024);
    v.SetRangoPeriodos(2, 3, 2024, 2024);
    EXPECT_TRUE(v.RangoVisible()) << "setting the range twice keeps it on";
    EXPECT_FALSE(v.PPeriodo->isEnabled());
    EXPECT_EQ(v.LNroRecibo->text(), "0005-00000100");
    EXPECT_EQ(v.TextoPeriodo(), "Febrero ... Marzo de 2024");
    Responder(ServicioMensajes::No);
    v.AAceptarExecute();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc").toString(), "0005-00000100");
    EXPECT_EQ(Valor("SELECT idRecaudadora FROM PagosAlquilerPropEnc").toInt(), entidad);
}

// A stored payment opens read only with the figures it was posted with, its
// outputs offered, and no way to change its money.
TEST_F(PagoAPropietarioABMBD, DetalleMuestraLoAsentado)
{
    const int a = ContratoDe("A1");
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({Cobrado(a, 5), Cobrado(a, 6)});
    dm.SetHonorarios(I("70"));
    const int id = dm.Asentar(Asiento(6), UnaClave());
    con().Modificar("UPDATE PagosAlquilerEnc SET total = 5000");

    for (const char *modo : {"D", "M"}) {
        TFPagoAPropietarioABM v;
        v.SetConexion(&con());
        v.Inicializar(modo, id);
        EXPECT_EQ(v.Modo(), "D");
        EXPECT_EQ(v.Panel3->text(), "Detalle del pago al propietario");
        EXPECT_EQ(v.LAlquileres->text(), "Alquileres Abonados");
        EXPECT_EQ(v.AAceptar->text(), "Imprimir");
        EXPECT_EQ(v.LTotal->text(), "2.000,00");
        EXPECT_EQ(v.FEHonorarios->GetImporte(), I("70"));
        EXPECT_EQ(v.LPagar->text(), "1.930,00");
        EXPECT_FALSE(v.FEHonorarios->isEnabled());
        EXPECT_FALSE(v.ASeleccionarAlquileres->isVisible());
        for (QAction *a : {v.AVistaPrevia, v.AGuardar, v.AImprimirCopia, v.AMail, v.AWhatsApp, v.AFacturar})
            EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
        EXPECT_EQ(v.LNroRecibo->text(), "0001-00000042");
    }

    // Fees already invoiced hide the electronic voucher.
    TDMPagoAPropietario otro(ContextoDeTrabajo::Actual(), &con());
    EXPECT_TRUE(otro.SetPagoFacturado(id, 77));
    EXPECT_FALSE(otro.SetPagoFacturado(id, 78)) << "a payment is linked to one voucher";
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("D", id);
    EXPECT_FALSE(v.AFacturar->isVisible());
}

// The pick list: an owner without pending rents; rents of two currencies
// refused; a rent the tenant still owes part of is handed over only when
// the user confirms it.
TEST_F(PagoAPropietarioABMBD, ListaDeAlquileresNoPagados)
{
    TPersona dueno(&con(), idEmpresa);
    dueno.Cargar(propietario);
    {
        TFAlquileresNoPagosAprop lista;
        lista.SetConexion(&con());
        lista.Inicializar(dueno, -1);
        EXPECT_EQ(lista.LInfo->text(), "NO SE REGISTRARON PAGOS PENDIENTES");
        lista.AAceptarExecute();
        EXPECT_EQ(reportes.back().lineas, QStringList({"- No ha seleccionado ningún alquiler."}));
    }
    const int a = ContratoDe("A1");
    const int pesos = Cobrado(a, 3);
    const int dolares = Cobrado(a, 4);
    con().Modificar("UPDATE PagosAlquilerEnc SET idMoneda = 2 WHERE idPago = :p", {{"p", dolares}});
    const int conSaldo = Cobrado(a, 5);
    con().Modificar("UPDATE PagosAlquilerEnc SET aCuenta = 600 * 10000 WHERE idPago = :p", {{"p", conSaldo}});
    Cobrado(ContratoDe("B2"), 6);
    con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = NULL");

    TFAlquileresNoPagosAprop lista;

    lista.SetConexion(&con());
    lista.Inicializar(dueno, -1);
    EXPECT_EQ(lista.LInfo->text(), "SELECCIONES LOS ALQUILERES QUE DESEE ABONAR (TECLA CTRL)");
    ASSERT_EQ(lista.qAlquileres.CantidadFilas(), 4);
    lista.CBSeleccionarTodos->setChecked(true);
    lista.AAceptarExecute();
    EXPECT_EQ(reportes.back().lineas, QStringList({"- No puede seleccionar alquileres con distinta moneda."}));

    TFAlquileresNoPagosAprop enPesos;

    enPesos.SetConexion(&con());
    enPesos.Inicializar(dueno, 1);
    ASSERT_EQ(enPesos.qAlquileres.CantidadFilas(), 3);
    EXPECT_EQ(LeerImporte(enPesos.qAlquileres.Valor(1, "saldoPendiente")), I("400"));
    EXPECT_TRUE(enPesos.qAlquileres.Valor(2, "saldoPendiente").isNull());
    enPesos.CBSeleccionarTodos->setChecked(true);
    Responder(ServicioMensajes::No);
    enPesos.AAceptarExecute();
    EXPECT_NE(enPesos.result(), QDialog::Accepted);
    EXPECT_TRUE(mensajes.back().texto.contains("saldo pendiente del inquilino")) << mensajes.back().texto.toStdString();
    Responder(ServicioMensajes::Si);
    enPesos.AAceptarExecute();
    EXPECT_EQ(enPesos.result(), QDialog::Accepted);
    EXPECT_EQ(enPesos.Elegidos().size(), 3);
    EXPECT_TRUE(enPesos.Elegidos().contains(pesos));
    EXPECT_EQ(enPesos.GetIdMoneda(), 1);
}

// The fee line of the electronic voucher: the fees withheld are its price
// with VAT, whether they carry VAT or not (121 / 1,21 = 100 net), so the
// voucher totals what the owner was charged; a registered VAT payer's B line
// carries the same rate, shown at the price with VAT; a monotributo agency
// adds none.
TEST_F(PagoAPropietarioABMBD, ItemDeHonorariosDeLaFactura)
{
    const int a = ContratoDe("A1");
    struct Caso {
        const char *porcIvaPago;
        const char *condicionAgencia;
        const char *letra;
        const char *iva, *neto, *unitario, *conIva, *importe;
    } casos[] = {
        {"21", "RI", "A", "21", "100", "100", "121", "100"},
        {"21", "RI", "B", "21", "100", "121", "121", "100"},
        {"0", "RI", "A", "21", "100", "100", "121", "100"},
        {"0", "RI", "B", "21", "100", "121", "121", "100"},
        {"21", "RM", "A", "0", "121", "121", "121", "121"},
    };
    int mes = 1;
    for (const Caso &c : casos) {
        EmpresaActual->idCondIva = QString::fromLatin1(c.condicionAgencia);
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos({Cobrado(a, mes++)});
        dm.SetPorcIva(I(c.porcIvaPago));
        dm.SetHonorarios(I("121"));
        const int id = dm.Asentar(Asiento(mes), UnaClave());
        TFPagoAPropietarioABM v;
        v.SetConexion(&con());
        v.Inicializar("D", id);
        const TItemFactura item = v.ArmarItemHonorarios(QString::fromLatin1(c.letra));
        EXPECT_EQ(item.codigo, "001");
        EXPECT_TRUE(item.descripcion.startsWith("Honorarios por administración ")) << item.descripcion.toStdString();
        EXPECT_EQ(item.PorcIVA, I(c.iva)) << c.letra << c.porcIvaPago;
        EXPECT_EQ(item.netoUnit, I(c.neto)) << c.letra << c.porcIvaPago;
        EXPECT_EQ(item.PcioUnit, I(c.unitario)) << c.letra << c.porcIvaPago;
        EXPECT_EQ(item.PcioConIVA, I(c.conIva)) << c.letra << c.porcIvaPago;
        EXPECT_EQ(item.Importe, I(c.importe)) << c.letra << c.porcIvaPago;
    }
}

// The outputs of a stored payment: the PDF mailed from the receipts folder,
// the WhatsApp notice, the PDF saved where the user chose (".pdf" added only
// when missing) and the spreadsheet of the rents.
TEST_F(PagoAPropietarioABMBD, SalidasDelPagoGuardado)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    con().Modificar("UPDATE Personas SET email = 'duenio@correo.com', celular = '11 5555 4444' WHERE idPersona = :p",
                    {{"p", propietario}});
    const int a = ContratoDe("A1");
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({Cobrado(a, 5)});
    const int id = dm.Asentar(Asiento(5), UnaClave());
    TFPagoAPropietarioABM v;
    v.SetConexion(&con());
    v.Inicializar("D", id);
    EXPECT_EQ(v.TextoPeriodo(), "Mayo de 2024");

    QString asunto, adjunto;
    Modal::Enganchar("TFSendMail", [&](QDialog &d) {
        auto &m = static_cast<TFSendMail &>(d);
        asunto = m.Asunto();
        adjunto = m.Adjunto();
        return int(QDialog::Rejected);
    });
    v.AMailExecute();
    EXPECT_EQ(asunto, "Inmobiliaria Núñez | Liquidación de alquileres ");
    EXPECT_TRUE(adjunto.endsWith("/Recibos/LiquidacionAlquileres_Mayo de 2024.pdf")) << adjunto.toStdString();
    EXPECT_TRUE(QFileInfo(adjunto).size() > 0);

    v.AWhatsAppExecute();
    ASSERT_FALSE(abiertas.isEmpty());
    const QString link = QUrlQuery(abiertas.back()).queryItemValue("text", QUrl::FullyDecoded);
    EXPECT_TRUE(link.contains("cuando guste puede pasar a cobrar su liquidación correspondiente a : Mayo de 2024"))
        << link.toStdString();

    QTemporaryDir carpeta;
    QString propuesto;
    ServicioArchivos::Reemplazar(std::make_unique<GuardarReciboEn>(carpeta.filePath("recibo.pdf"), &propuesto));
    v.AGuardarExecute();
    EXPECT_EQ(propuesto, "ReciboPropietario_Mayo_2024");
    EXPECT_TRUE(QFileInfo::exists(carpeta.filePath("recibo.pdf")));
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("recibo.pdf.pdf")));

    ServicioArchivos::Reemplazar(std::make_unique<GuardarReciboEn>(carpeta.filePath("alquileres"), &propuesto));
    v.AExportarExecute();
    EXPECT_EQ(propuesto, "Alquileres a liquidar");
    EXPECT_TRUE(QFileInfo(carpeta.filePath("alquileres.xls")).size() > 0);
}
}
