#include "invoicing/ApoyoFacturacion.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/ItemFacturaABM.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/MensajesShell.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "invoicing/windows/Facturacion.h"
#include "shell/SesionEnMenu.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class FacturaABMBD : public BaseFacturacion
{
protected:
    std::unique_ptr<TFFacturaABM> Editor(const QString &modo = QStringLiteral("A"), int id = 0)
    {
        auto e = std::make_unique<TFFacturaABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id);
        return e;
    }

    static TItemFactura Item(const char *precio = "121", const char *iva = "0", int cantidad = 1)
    {
        return Facturacion::CalcularItem(QStringLiteral("001"), QStringLiteral("Honorarios de administración"),
                                         cantidad, Importe::DesdeTexto(QLatin1String(precio)),
                                         Importe::DesdeTexto(QLatin1String(iva)), QStringLiteral("B"));
    }

    QString Valor(int idFactura, const char *campo)
    {
        return con()
            .Escalar(QString("SELECT %1 FROM FacturasEnc WHERE idFactura = :f").arg(QLatin1String(campo)),
                     {{"f", idFactura}})
            .toString();
    }
};
}

// A new voucher starts as a final consumer of the agency's town, with the
// letter of the "CF" condition (or "C" for an agency under the simplified
// regime), on the first point of sale, and shows its next number.
TEST_F(FacturaABMBD, NuevoComprobanteEmpiezaComoConsumidorFinal)
{
    Sucursal(1, false, false, 5);
    auto e = Editor();
    EXPECT_EQ(e->DBENombre->text(), "CONSUMIDOR FINAL");
    EXPECT_EQ(e->DBLIva->KeyValue().toString(), "CF");
    EXPECT_EQ(e->DBECuit->text(), "00-00000000-0");
    EXPECT_EQ(e->DBEDireccion->text(), NombreLocalidad(73, &con()));
    EXPECT_EQ(e->GetLetra(), "B");
    EXPECT_EQ(e->LNro->text(), "0001-00000005");
    EXPECT_EQ(e->CBTipoComp->currentText(), "FACTURA");
    EXPECT_EQ(e->DTPFecha->date(), QDate(2024, 6, 5));
    EXPECT_EQ(e->LModoAFIP->text(), "HOMOLOGACION");
    EXPECT_FALSE(e->PCSolapas->isTabVisible(e->PCSolapas->indexOf(e->TSTerceros)));

    Agencia("RM");
    EXPECT_EQ(Editor()->GetLetra(), "C");
}

// Without a point of sale the editor says where to add one (the menu entry
// as it is called) and is not shown: "Nuevo" of the vouchers list opens
// nothing. The editor itself refuses to issue.
TEST_F(FacturaABMBD, SinPuntosDeVentaLoAvisa)
{
    const QString aviso = QStringLiteral("Por favor agregue al menos un punto de venta para poder facturar.\n"
                                         "Menú Cuentas -> Puntos de venta AFIP.");
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    // The entry the message names.
    const QAction *puntos = sesion.Menu().Accion("Puntosdeventafacturaelectrnica1");
    ASSERT_NE(puntos, nullptr);
    EXPECT_EQ(puntos->text().remove(QLatin1Char('&')), "Puntos de venta AFIP");
    auto *listado = qobject_cast<TFFacturacion *>(sesion.Elegir("FacturarF81"));
    ASSERT_NE(listado, nullptr);
    int abiertos = 0;
    Modal::Enganchar("TFFacturaABM", [&](QDialog &) {
        ++abiertos;
        return int(QDialog::Rejected);
    });
    mensajes.clear();
    listado->ANuevaFacturacion->trigger();
    EXPECT_EQ(Textos(), QStringList{aviso});
    EXPECT_EQ(abiertos, 0) << "an editor that cannot issue was shown";
    Modal::Desenganchar("TFFacturaABM");

    auto e = Editor();
    EXPECT_FALSE(e->PuedeEmitir());
    e->AgregarItem(Item());
    respuesta = ServicioMensajes::Si;
    e->AFacturarExecute();
    EXPECT_TRUE(LineasReportes().contains("- Falta seleccionar el punto de venta."));
    EXPECT_EQ(ContarFacturas(), 0);
}

// An editor that could not open its voucher cannot issue either, point of
// sale or not: its caller shows nothing after the error it reported.
TEST_F(FacturaABMBD, SinAbrirNoEmite)
{
    Sucursal(1);
    TFFacturaABM e;
    e.Inicializar(QStringLiteral("A"), 0); // no connection to read from
    EXPECT_FALSE(reportes.empty());
    EXPECT_FALSE(e.PuedeEmitir());
    EXPECT_TRUE(Editor()->PuedeEmitir());
}

// The letter follows the client's condition and the kind the counter.
TEST_F(FacturaABMBD, LetraYNumeroSiguenAlClienteYAlTipo)
{
    const int s = Sucursal(1);
    con().Modificar("UPDATE Sucursales SET ProxNroNCA = 33 WHERE idSucursal = :s", {{"s", s}});
    auto e = Editor();
    e->ElegirCondicionIva("RI");
    EXPECT_EQ(e->GetLetra(), "A");
    e->ElegirTipo(1);
    EXPECT_EQ(e->CodigoTipoComprobante(), "NC");
    EXPECT_EQ(e->LNro->text(), "0001-00000033");
    EXPECT_FALSE(e->MEAsoc->isHidden());
    e->ElegirTipo(0);
    EXPECT_TRUE(e->MEAsoc->isHidden());
}

// An A invoice with lines at both rates shows each rate's VAT on its own
// captioned line; a B invoice shows none.
TEST_F(FacturaABMBD, IvaDeCadaAlicuotaEnSuLinea)
{
    Sucursal(1);
    auto e = Editor();
    e->ElegirCondicionIva("RI");
    ASSERT_EQ(e->GetLetra(), "A");
    ASSERT_TRUE(e->AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(24200),
                                                         Importe::DesdeEntero(21), "A")));
    ASSERT_TRUE(e->AgregarItem(Facturacion::CalcularItem("002", "Sellado", 1, Importe::DesdeEntero(1105),
                                                         Importe::DesdeTexto("10.5"), "A")));
    EXPECT_EQ(e->LTituloIva->text(), "IVA 21,00%");
    EXPECT_EQ(e->LIva->text(), "4.200,00 ");
    EXPECT_EQ(e->LTituloIva2->text(), "IVA 10,50%");
    EXPECT_EQ(e->LIva2->text(), "105,00 ");
    EXPECT_EQ(e->LTotal->text(), "25.305,00 ");

    // A B voucher's prices include the VAT: no VAT line (never a false
    // zero), and its subtotal is the total.
    auto b = Editor();
    b->show();
    ASSERT_EQ(b->GetLetra(), "B");
    ASSERT_TRUE(b->AgregarItem(Item("121", "21")));
    for (QLabel *l : {b->LTituloIva, b->LIva, b->LTituloIva2, b->LIva2})
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
    EXPECT_EQ(b->LSubtotal->text(), "121,00 ");
    EXPECT_EQ(b->LSubtotal2->text(), "121,00 ");
    EXPECT_EQ(b->LTotal->text(), "121,00 ");
    // The line in the grid: the price the client pays, as the print shows it.
    DatasetModelo *m = b->DBGDetalle->Modelo();
    EXPECT_EQ(m->data(m->index(0, m->ColumnaDeCampo("PcioUnit"))).toString(), "121,00");
    EXPECT_EQ(m->data(m->index(0, m->ColumnaDeCampo("importeMostrado"))).toString(), "121,00");

    // Back to letter A (a registered client), the VAT lines show again, as
    // soon as the letter changes.
    respuesta = ServicioMensajes::Si;
    b->AEliminarItemExecute();
    ASSERT_TRUE(b->qDetalle.Vacio());
    b->ElegirCondicionIva("RI");
    ASSERT_EQ(b->GetLetra(), "A");
    EXPECT_TRUE(b->LIva->isVisible());
    EXPECT_EQ(b->LTituloIva->text(), "IVA 21,00%");
    ASSERT_TRUE(b->AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 1, Importe::DesdeEntero(121),
                                                         Importe::DesdeEntero(21), "A")));
    EXPECT_TRUE(b->LIva->isVisible());
    EXPECT_EQ(b->LIva->text(), "21,00 ");
}

// An A voucher whose lines' nets, each in cents, add up to a cent more than
// the net sent (3 x 100 with VAT: 3 x 82,64 = 247,92, sent 247,93 + 52,07):
// the panel shows the net and VAT sent, which add up to the total.
TEST_F(FacturaABMBD, TotalesSumanLoQueSeEnvia)
{
    Sucursal(1);
    auto e = Editor();
    e->ElegirCondicionIva("RI");
    ASSERT_TRUE(e->AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 3, Importe::DesdeEntero(100),
                                                         Importe::DesdeEntero(21), "A")));
    EXPECT_EQ(e->LSubtotal->text(), "247,93 ");
    EXPECT_EQ(e->LSubtotal2->text(), "247,93 ");
    EXPECT_EQ(e->LIva->text(), "52,07 ");
    EXPECT_EQ(e->LTotal->text(), "300,00 ");
    const TDatosEncFac enc = e->ArmarDatosEncabezado();
    EXPECT_EQ(enc.neto, Importe::DesdeTexto("247.93"));
    EXPECT_EQ(enc.iva, Importe::DesdeTexto("52.07"));
}

// A Monotributo client of a VAT-registered agency gets letter A, and its
// lines start at the general rate. Where the catalogue still gives it B
// (a database not brought up to date), an electronic point of sale refuses
// the voucher before storing it, with the authority's words.
TEST_F(FacturaABMBD, MonotributoRecibeLetraA)
{
    const int electronica = Sucursal(2, true);
    QStringList tasas;
    Modal::Enganchar("TFItemFacturaABM", [&](QDialog &d) {
        auto &item = dynamic_cast<TFItemFacturaABM &>(d);
        tasas << item.FEIva->text();
        return int(QDialog::Rejected);
    });
    auto e = Editor();
    e->SetCliente(Cliente("20-12345678-6", "RM", "Ana Monotributista"));
    EXPECT_EQ(e->GetLetra(), "A");
    EXPECT_EQ(e->LLetra->text(), "A");
    e->AAgregarItemExecute();
    EXPECT_EQ(tasas, QStringList{"21,00"});
    Modal::Desenganchar("TFItemFacturaABM");

    con().Modificar("UPDATE CondicionesIva SET letraFactura = 'B' WHERE idCondIva = 'RM'");
    auto viejo = Editor();
    viejo->ElegirSucursal(electronica);
    viejo->SetCliente(Cliente("20-12345678-6", "RM", "Ana Monotributista"));
    ASSERT_EQ(viejo->GetLetra(), "B");
    ASSERT_TRUE(viejo->AgregarItem(Item("1210", "0")));
    respuesta = ServicioMensajes::Si;
    int ventanas = 0;
    Modal::Enganchar("TFObtieneCAE_Electronico", [&](QDialog &) {
        ++ventanas;
        return int(QDialog::Rejected);
    });
    viejo->AFacturarExecute();
    Modal::Desenganchar("TFObtieneCAE_Electronico");
    EXPECT_TRUE(LineasReportes().contains(
        "- La condición frente al IVA del cliente (RM) no la acepta AFIP en un comprobante clase B (10243: Condicion "
        "frente al IVA del receptor 6 no permitida para comprobantes clase B)."))
        << LineasReportes().join("|").toStdString();
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(ContarFacturas(), 0);
    EXPECT_NE(viejo->result(), QDialog::Accepted);
}

// A voucher dated before the last one authorised of its kind and letter on
// the point of sale is refused before storing, with the words of the other
// date checks; the same day, or a voucher of another kind, goes on.
TEST_F(FacturaABMBD, FechaAnteriorAlUltimoAutorizadoNoSeGuarda)
{
    const int electronica = Sucursal(2, true);
    const int autorizado = Grabar(Encabezado(electronica), Lineas("500", "0")).idFactura;
    con().Modificar("UPDATE FacturasEnc SET estadoAFIP = 'A', fecha = :f WHERE idFactura = :i",
                    {{"f", QDate(2024, 6, 5)}, {"i", autorizado}});
    int ventanas = 0;
    Modal::Enganchar("TFObtieneCAE_Electronico", [&](QDialog &) {
        ++ventanas;
        return int(QDialog::Rejected);
    });
    respuesta = ServicioMensajes::Si;
    auto emitir = [&](const QDate &fecha, int tipo) {
        auto e = Editor();
        e->ElegirSucursal(electronica);
        e->ElegirTipo(tipo);
        e->DTPFecha->setDate(fecha);
        EXPECT_TRUE(e->AgregarItem(Item("100", "0")));
        reportes.clear();
        e->AFacturarExecute();
    };
    emitir(QDate(2024, 6, 3), 0);
    EXPECT_TRUE(LineasReportes().contains(
        "- La fecha del comprobante 03/06/2024 no la acepta AFIP (10016: El numero o fecha del comprobante no se "
        "corresponde con el proximo a autorizar. Consultar metodo FECompUltimoAutorizado): el último comprobante "
        "autorizado de ese tipo y punto de venta es del 05/06/2024."))
        << LineasReportes().join("|").toStdString();
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(ContarFacturas(), 1);

    emitir(QDate(2024, 6, 5), 0); // the same day: sent
    EXPECT_TRUE(LineasReportes().isEmpty()) << LineasReportes().join("|").toStdString();
    EXPECT_EQ(ventanas, 1);
    emitir(QDate(2024, 6, 3), 3); // a receipt: its own sequence
    EXPECT_TRUE(LineasReportes().isEmpty()) << LineasReportes().join("|").toStdString();
    EXPECT_EQ(ventanas, 2);
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}

// After the first line, point of sale, kind and client are locked; deleting
// the last line frees them.
TEST_F(FacturaABMBD, ElEncabezadoSeBloqueaConLineas)
{
    Sucursal(1);
    auto e = Editor();
    ASSERT_TRUE(e->AgregarItem(Item()));
    EXPECT_FALSE(e->DBLPtoVta->isEnabled());
    EXPECT_FALSE(e->CBTipoComp->isEnabled());
    EXPECT_FALSE(e->ABuscarCliente->isEnabled());
    EXPECT_FALSE(e->AConsumidorFinal->isEnabled());
    EXPECT_TRUE(e->DBECuit->isReadOnly());
    e->SetCliente(Cliente("20-12345678-6"));
    EXPECT_EQ(e->DBENombre->text(), "CONSUMIDOR FINAL");

    respuesta = ServicioMensajes::Si;
    e->AEliminarItemExecute();
    EXPECT_TRUE(Textos().contains("¿ Confirma ELIMINAR el ítem ?"));
    EXPECT_TRUE(e->qDetalle.Vacio());
    EXPECT_TRUE(e->DBLPtoVta->isEnabled());
    EXPECT_TRUE(e->CBTipoComp->isEnabled());
    EXPECT_TRUE(e->ABuscarCliente->isEnabled());
}

// Issuing on a point of sale without electronic authorisation stores the
// voucher with its lines and totals, advances the counter and ends OK with
// the voucher's id.
TEST_F(FacturaABMBD, EmiteYGuardaElComprobante)
{
    const int s = Sucursal(1);
    auto e = Editor();
    e->FEPorcDesc->SetImporte(Importe::DesdeEntero(10));
    emit e->FEPorcDesc->Salida();
    ASSERT_TRUE(e->AgregarItem(Facturacion::CalcularItem("001", "Honorarios", 2, Importe::DesdeEntero(121),
                                                         Importe::DesdeEntero(21), "B")));
    EXPECT_EQ(e->LTotal->text(), "217,80 ");
    e->DBMObs->setPlainText("Mes de junio");
    respuesta = ServicioMensajes::Si;
    e->AFacturarExecute();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    const int id = e->GetIdFactura();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(Textos().contains("¿ Confirma GENERAR EL COMPROBANTE ELECTRONICO AFIP para los datos ingresados ?"));
    EXPECT_TRUE(Textos().contains("Se generó correctamente el comprobante: Factura B 0001-00000001"));
    EXPECT_EQ(Contador(s, "ProxNroFacB"), 2);
    const Facturacion::ComprobanteGuardado g = Facturacion::LeerComprobante(con(), id);
    EXPECT_EQ(g.enc.nro, "B-0001-00000001");
    EXPECT_EQ(g.enc.nombreCliente, "CONSUMIDOR FINAL");
    EXPECT_EQ(g.enc.idCondIvaCliente, "CF");
    EXPECT_EQ(g.enc.cuitCliente, "00-00000000-0");
    EXPECT_EQ(g.enc.porcDesc, Importe::DesdeEntero(10));
    EXPECT_EQ(g.enc.neto, Importe::DesdeEntero(180));
    EXPECT_EQ(g.enc.total, Importe::DesdeTexto("217.8"));
    EXPECT_EQ(g.enc.obs, "Mes de junio");
    EXPECT_EQ(g.enc.idLocalidad, 73);
    EXPECT_EQ(g.items.size(), 1);

    // The stored voucher in detail: read only, with its number and no CAE.
    auto d = Editor("D", id);
    EXPECT_EQ(d->LLetra->text(), "B");
    EXPECT_EQ(d->LNro->text(), "0001-00000001");
    EXPECT_EQ(d->LCAE->text(), " - ");
    EXPECT_EQ(d->qDetalle.CantidadFilas(), 1);
    EXPECT_EQ(d->LTotal->text(), "217,80 ");
    EXPECT_FALSE(d->AFacturar->isVisible());
    EXPECT_FALSE(d->AAgregarItem->isEnabled());
    EXPECT_TRUE(d->DBENombre->isReadOnly());
}

// Without lines, without confirmation, or without the authority's approval
// nothing is stored and the window stays open.
TEST_F(FacturaABMBD, NoEmiteSinLineasNiSinConfirmarNiElectronico)
{
    const int electronica = Sucursal(2, true, false, 1, "Electrónica");
    Sucursal(1, false, false, 1, "Manual");
    auto e = Editor();
    respuesta = ServicioMensajes::Si;
    e->AFacturarExecute();
    EXPECT_TRUE(LineasReportes().contains("- El detalle esta vacío, no cargó ítems a facturar."));
    e->AgregarItem(Item());
    respuesta = ServicioMensajes::No;
    e->AFacturarExecute();
    EXPECT_EQ(ContarFacturas(), 0);

    // An electronic point of sale hands the stored voucher to the
    // authorisation window; closed without authorising, the voucher goes.
    int ventanas = 0;
    Modal::Enganchar("TFObtieneCAE_Electronico", [&](QDialog &) {
        ++ventanas;
        return int(QDialog::Rejected);
    });
    auto f = Editor();
    f->ElegirSucursal(electronica);
    f->AgregarItem(Item());
    respuesta = ServicioMensajes::Si;
    mensajes.clear();
    f->AFacturarExecute();
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(ContarFacturas(), 0);
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(f->GetIdFactura(), 0);
    EXPECT_FALSE(f->qDetalle.Vacio());
    Modal::Desenganchar("TFObtieneCAE_Electronico");
}

// What another window does: set the client, the owner as third party and
// the kind "RECIBO", read the letter, hand the lines, issue.
TEST_F(FacturaABMBD, ProtocoloDeLosLlamadores)
{
    const int s = Sucursal(1);
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFFacturaABM), nullptr));
    ASSERT_TRUE(ventana);
    auto *factura = dynamic_cast<ITFFacturaABM *>(ventana.get());
    ASSERT_TRUE(factura);
    static_cast<TFFacturaABM *>(ventana.get())->SetConexion(&con());
    factura->Inicializar("A", 0);
    const TPersona inquilino = Cliente("20123456786", "RI");
    ASSERT_TRUE(ClienteFacturable(inquilino));
    factura->SetCliente(inquilino);
    factura->SetTercero("27-23456789-0", "Dueña del inmueble");
    factura->SetTipoRecibo();
    EXPECT_EQ(factura->GetLetra(), "A");
    EXPECT_TRUE(factura->AgregarItem(ArmarItemFactura("001", "Alquiler junio", 1, Importe::DesdeEntero(1000),
                                                      Importe(), factura->GetLetra())));
    EXPECT_TRUE(factura->AgregarItem(ArmarItemFactura("002", "Expensas", 1, Importe::DesdeEntero(250), Importe(),
                                                      factura->GetLetra())));
    respuesta = ServicioMensajes::Si;
    static_cast<TFFacturaABM *>(ventana.get())->AFacturarExecute();
    const int id = factura->GetIdFactura();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Valor(id, "tipo"), "RC");
    EXPECT_EQ(Valor(id, "nro"), "A-0001-00000001");
    EXPECT_EQ(Valor(id, "idCliente").toInt(), inquilino.idPersona);
    EXPECT_EQ(Valor(id, "CUITCliente"), "20-12345678-6");
    EXPECT_EQ(Valor(id, "terceros").toInt(), 1);
    EXPECT_EQ(Valor(id, "CUITTercero"), "27-23456789-0");
    EXPECT_EQ(Valor(id, "NombreTercero"), "Dueña del inmueble");
    EXPECT_EQ(Importe::DesdeVariant(con().Escalar("SELECT exento FROM FacturasEnc WHERE idFactura = :f", {{"f", id}})),
              Importe::DesdeEntero(1250));
    EXPECT_EQ(Contador(s, "ProxNroRecA"), 2);
}

// A person without a valid CUIT is refused before any line: the caller's
// check says so, and the editor adds nothing.
TEST_F(FacturaABMBD, ClienteSinCuitValidoNoRecibeLineas)
{
    Sucursal(1);
    for (const char *cuit : {"", "20-12345678-5", "00000000000", "2012345678"}) {
        mensajes.clear();
        EXPECT_FALSE(ClienteFacturable(Cliente(cuit))) << cuit;
        ASSERT_EQ(Textos().size(), 1);
        EXPECT_TRUE(Textos().first().contains("Juan Inquilino no tiene un CUIT válido"));
    }
    auto e = Editor();
    e->SetCliente(Cliente(""));
    reportes.clear();
    EXPECT_FALSE(e->AgregarItem(Item()));
    EXPECT_TRUE(LineasReportes().contains("- Por favor indique un CUIT válido."));
    EXPECT_TRUE(e->qDetalle.Vacio());

    e->SetCliente(Cliente("20-12345678-5"));
    mensajes.clear();
    EXPECT_FALSE(e->AgregarItem(Item()));
    EXPECT_TRUE(Textos().contains("Error en el número de CUIT. El dígito verificador debería ser: 6"));
    EXPECT_TRUE(e->qDetalle.Vacio());

    // A line with a rate the voucher has no bucket for is refused too.
    e->SetCliente(Cliente("20-12345678-6"));
    reportes.clear();
    EXPECT_FALSE(e->AgregarItem(Item("121", "27")));
    EXPECT_TRUE(LineasReportes().contains("- La alícuota de IVA del ítem debe ser 0, 10,5 o 21."));
    EXPECT_TRUE(e->AgregarItem(Item("121", "21")));
}

// The issue button needs the cash module's right to add and is off in
// read-only mode.
TEST_F(FacturaABMBD, EmitirPideDerechos)
{
    Sucursal(1);
    UsuarioActual.idGrupo = 5;
    auto sinDerecho = Editor();
    EXPECT_FALSE(sinDerecho->AFacturar->isEnabled());
    sinDerecho->AgregarItem(Item());
    respuesta = ServicioMensajes::Si;
    sinDerecho->AFacturarExecute();
    EXPECT_EQ(ContarFacturas(), 0);

    UsuarioActual.idGrupo = 8;
    EXPECT_TRUE(Editor()->AFacturar->isEnabled());
    SoloLectura = true;
    EXPECT_FALSE(Editor()->AFacturar->isEnabled());
}

// A credit note keeps the voucher it refers to; other kinds keep none.
TEST_F(FacturaABMBD, NotaDeCreditoGuardaSuReferencia)
{
    Sucursal(1);
    respuesta = ServicioMensajes::Si;
    auto nc = Editor();
    nc->ElegirTipo(1);
    nc->MEAsoc->setText("B-0001-00000007");
    nc->AgregarItem(Item());
    nc->AFacturarExecute();
    ASSERT_GT(nc->GetIdFactura(), 0);
    // The message names its kind with the number.
    EXPECT_TRUE(Textos().contains("Se generó correctamente el comprobante: Nota de Crédito B 0001-00000001"))
        << Textos().join("|").toStdString();
    EXPECT_EQ(Valor(nc->GetIdFactura(), "nroCompAsoc"), "B-0001-00000007");
    EXPECT_EQ(Valor(nc->GetIdFactura(), "tipo"), "NC");

    auto fa = Editor();
    fa->MEAsoc->setText("B-0001-00000007");
    fa->AgregarItem(Item());
    fa->AFacturarExecute();
    ASSERT_GT(fa->GetIdFactura(), 0);
    EXPECT_TRUE(con().Escalar("SELECT nroCompAsoc FROM FacturasEnc WHERE idFactura = :f",
                              {{"f", fa->GetIdFactura()}}).isNull());
}

// "Agregar" opens the line editor with the voucher's letter; the line comes
// back with its amounts.
TEST_F(FacturaABMBD, AgregarConElEditorDeLineas)
{
    Sucursal(1);
    QStringList letras;
    Modal::Enganchar("TFItemFacturaABM", [&](QDialog &d) {
        auto &item = dynamic_cast<TFItemFacturaABM &>(d);
        item.EDescripcion->setText("Honorarios");
        item.SECantidad->setValue(3);
        item.FEPcioUnit->setText("121");
        emit item.FEPcioUnit->textEdited("121");
        letras << item.FEIva->text();
        item.AAceptarExecute();
        return item.result();
    });
    auto e = Editor();
    e->ElegirCondicionIva("RI");
    e->AAgregarItemExecute();
    ASSERT_EQ(e->qDetalle.CantidadFilas(), 1);
    const TItemFactura linea = e->Items().first();
    EXPECT_EQ(linea.PcioConIVA, Importe::DesdeEntero(121));
    EXPECT_EQ(linea.netoUnit, Importe::DesdeEntero(100));
    EXPECT_EQ(linea.Importe, Importe::DesdeEntero(300));
    EXPECT_EQ(letras, QStringList{"21,00"});
    EXPECT_EQ(e->LIva->text(), "63,00 ");
    EXPECT_EQ(e->LTotal->text(), "363,00 ");
    Modal::Desenganchar("TFItemFacturaABM");
}

// Through the menu ("Facturación", "Nuevo Comprobante Electrónico AFIP",
// "Agregar"): a minus sign typed into the line's price or quantity or into
// the voucher's discount is refused with a message, never dropped without a
// word; what follows it is typed over the selected value as usual.
TEST_F(FacturaABMBD, SignoMenosEnPrecioCantidadYDescuentoSeRechazaConAviso)
{
    Sucursal(1);
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    auto *listado = qobject_cast<TFFacturacion *>(sesion.Elegir("FacturarF81"));
    ASSERT_NE(listado, nullptr);
    // Each field entered by Tab (its value selected) and typed into.
    auto teclear = [](QWidget *campo, const char *texto) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, QString::fromLatin1(texto));
    };
    QStringList escritos;
    QList<TItemFactura> lineas;
    Modal::Enganchar("TFItemFacturaABM", [&](QDialog &d) {
        auto &item = dynamic_cast<TFItemFacturaABM &>(d);
        item.show();
        QApplication::setActiveWindow(&item);
        item.EDescripcion->setText("Honorarios");
        teclear(item.FEPcioUnit, "-500");
        teclear(item.SECantidad, "-3");
        escritos << item.FEPcioUnit->text() << item.SECantidad->text();
        item.AAceptarExecute();
        return item.result();
    });
    Modal::Enganchar("TFFacturaABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFFacturaABM &>(d);
        e.show();
        QApplication::setActiveWindow(&e);
        e.AAgregarItemExecute();
        QApplication::setActiveWindow(&e);
        teclear(e.FEPorcDesc, "-10");
        escritos << e.FEPorcDesc->text();
        lineas = e.Items();
        return int(QDialog::Rejected);
    });
    listado->ANuevaFacturacion->trigger();
    EXPECT_EQ(escritos, QStringList({"500", "3", "10"}));
    EXPECT_EQ(Textos().count(TextoNoAdmiteNegativos), 3);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas.first().cantidad, 3);
    EXPECT_EQ(lineas.first().PcioConIVA, Importe::DesdeEntero(500));
}

// A quantity pasted into a line at the caret (after "1") is that quantity,
// never joined with the 1: the voucher issued stores it and charges it.
TEST_F(FacturaABMBD, LaCantidadPegadaEsLaQueSeEmite)
{
    Sucursal(1);
    struct Pegado {
        const char *texto;
        QKeyCombination teclas;
    };
    const Pegado pegados[] = {{"3", Qt::ControlModifier | Qt::Key_V}, {"2", Qt::ShiftModifier | Qt::Key_Insert}};
    int linea = 0;
    Modal::Enganchar("TFItemFacturaABM", [&](QDialog &d) {
        auto &item = dynamic_cast<TFItemFacturaABM &>(d);
        item.EDescripcion->setText("Honorarios");
        item.FEPcioUnit->setText("121");
        emit item.FEPcioUnit->textEdited("121");
        item.SECantidad->setFocus(Qt::OtherFocusReason);
        auto *texto = item.SECantidad->findChild<QLineEdit *>();
        texto->setCursorPosition(0); // the caret before the 1, nothing selected
        const Pegado &p = pegados[linea++];
        QGuiApplication::clipboard()->setText(p.texto);
        QTest::keyClick(item.SECantidad, p.teclas.key(), p.teclas.keyboardModifiers());
        item.AAceptarExecute();
        return item.result();
    });
    auto e = Editor();
    e->AAgregarItemExecute();
    e->AAgregarItemExecute();
    respuesta = ServicioMensajes::Si;
    e->AFacturarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted) << Textos().join("|").toStdString();
    const Facturacion::ComprobanteGuardado g = Facturacion::LeerComprobante(con(), e->GetIdFactura());
    ASSERT_EQ(g.items.size(), 2);
    EXPECT_EQ(g.items[0].cantidad, 3);
    EXPECT_EQ(g.items[1].cantidad, 2);
    EXPECT_EQ(g.enc.total, Importe::DesdeEntero(605));
    Modal::Desenganchar("TFItemFacturaABM");
}

// Through the menu ("Facturación", "Nuevo Comprobante Electrónico AFIP"): a
// voucher not issued with a line added, or with observations typed, is not
// lost to Esc or "Cancelar" although its saving button is "Emitir
// comprobante electrónico AFIP": the question comes first, No keeps the
// voucher as it was, Yes closes it and nothing is stored. A voucher left
// untouched closes without a question.
TEST_F(FacturaABMBD, SalirSinEmitirPreguntaAntesDeDescartar)
{
    Sucursal(1);
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    auto *listado = qobject_cast<TFFacturacion *>(sesion.Elegir("FacturarF81"));
    ASSERT_NE(listado, nullptr);
    Modal::Enganchar("TFItemFacturaABM", [](QDialog &d) {
        auto &item = dynamic_cast<TFItemFacturaABM &>(d);
        item.EDescripcion->setText("Honorarios");
        item.FEPcioUnit->setText("121");
        emit item.FEPcioUnit->textEdited("121");
        item.AAceptarExecute();
        return item.result();
    });
    auto preguntas = [this] {
        int n = 0;
        for (const MensajeGrabado &m : mensajes)
            n += m.tipo == ServicioMensajes::Tipo::Pregunta && m.texto == TFFormBase::TextoDescartarCambios;
        return n;
    };
    auto responder = [this](int respuesta) {
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    };
    enum class Edicion { Ninguna, Linea, Observaciones };
    enum class Salida { Esc, Cancelar };
    struct Caso {
        const char *descripcion;
        Edicion edicion;
        Salida salida;
    };
    const Caso casos[] = {
        {"a line, Esc", Edicion::Linea, Salida::Esc},
        {"a line, Cancelar", Edicion::Linea, Salida::Cancelar},
        {"observations, Esc", Edicion::Observaciones, Salida::Esc},
        {"observations, Cancelar", Edicion::Observaciones, Salida::Cancelar},
        {"untouched, Esc", Edicion::Ninguna, Salida::Esc},
        {"untouched, Cancelar", Edicion::Ninguna, Salida::Cancelar},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descripcion);
        const int antes = preguntas();
        const bool editado = c.edicion != Edicion::Ninguna;
        bool abierto = false;
        Modal::Enganchar("TFFacturaABM", [&](QDialog &d) {
            auto &e = dynamic_cast<TFFacturaABM &>(d);
            abierto = true;
            e.show();
            QApplication::setActiveWindow(&e);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
            if (c.edicion == Edicion::Linea) {
                e.AAgregarItem->trigger();
            } else if (c.edicion == Edicion::Observaciones) {
                e.PCSolapas->setCurrentIndex(e.PCSolapas->indexOf(e.DBMObs->parentWidget()));
                QTest::mouseClick(e.DBMObs->viewport(), Qt::LeftButton);
                QTest::keyClicks(e.DBMObs, "Pago en efectivo");
            }
            auto salir = [&] {
                if (c.salida == Salida::Esc)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &e, Qt::Key_Escape);
                else
                    QTest::mouseClick(e.TB_Cancelar, Qt::LeftButton, Qt::NoModifier, e.TB_Cancelar->rect().center());
            };
            if (editado) {
                responder(ServicioMensajes::No);
                salir();
                EXPECT_EQ(preguntas(), antes + 1);
                EXPECT_TRUE(e.isVisible()) << "the voucher was discarded without asking";
                EXPECT_EQ(e.Items().size(), c.edicion == Edicion::Linea ? 1 : 0);
                EXPECT_EQ(e.DBMObs->toPlainText(),
                          c.edicion == Edicion::Observaciones ? QStringLiteral("Pago en efectivo") : QString());
                responder(ServicioMensajes::Si);
            }
            salir();
            EXPECT_EQ(preguntas(), antes + (editado ? 2 : 0));
            EXPECT_FALSE(e.isVisible());
            return e.result();
        });
        listado->ANuevaFacturacion->trigger();
        EXPECT_TRUE(abierto);
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc").toInt(), 0);
}
