// The sales desk's lists offscreen: reservations turned into sales and
// deleted, a sale cancelled, re-enabled, deeded and deleted, and the sales
// cash report with its pages, export and print.
#include "apoyo/ClaveDeGrabacion.h"
#include "FrameWork/LectorXLS.h"
#include "cash_sales/ApoyoVentanasCaja.h"
#include "cash_sales/ApoyoVentas.h"
#include "shell/MenuDePrueba.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/Ventas.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "cash_sales/windows/CajaVentas.h"
#include "cash_sales/windows/EscriturizacionABM.h"
#include "cash_sales/windows/ListaVentas.h"
#include "cash_sales/windows/VentaABM.h"
#include "FrameWork/windows/ListaComun.h"
#include "collections/windows/DialogosContrato.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "properties/windows/FiltrosInmuebles.h"

#include <QCheckBox>
#include <QToolButton>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <QLabel>

namespace {

// Every amount passed here is written in plain ASCII digits, so reading the literal as Latin-1
// loses nothing.
Importe MontoLista(const char *t)
{
    return Importe::DesdeTexto(QString::fromLatin1(t));
}

}

// Fixture for the list tests. SetUp() creates an owner, a buyer and an auctioneer, and the helpers
// below build properties, reservations and sales on those ids. The records are written through the
// Ventas engine calls rather than through the windows, so each test starts from the list it wants
// to check.
class ListasVentasBD : public VentanasVentasBD
{
protected:
    void SetUp() override
    {
        VentanasVentasBD::SetUp();
        // A fatal failure or a skip in the base SetUp() returns from that function alone, and this
        // one would carry on. The check stops it from creating persons on a base that was not
        // prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        idDuenio = Persona("Dueña Anterior");
        idComprador = Persona("Comprador Ruiz");
        idMartillero = Persona("Martillero");
    }
    void TearDown() override
    {
        // InformeDeVentasPorMoneda turns this flag on. Resetting it here, and not at the end of
        // that test, also covers the case where an ASSERT leaves the test early, because
        // TearDown() still runs then.
        VerPagosVencidosVentas = false;
        VentanasVentasBD::TearDown();
    }

    int Inmueble()
    {
        DatosInmueble di;
        // The counter is raised before it is used, so the codes run L1, L2 and so on, and two
        // properties of one test never share a code.
        di.codigo = QStringLiteral("L%1").arg(++inmuebles);
        return BaseProyectoBD::Inmueble(idDuenio, di);
    }

    // Records a reservation of 50000 for the fixture's buyer, dated 2 May 2024, with a single
    // instalment for the whole price. The default deposit is zero; the report test passes "1500"
    // to get a deposit that counts as a payment.
    int Reservar(int inm, const char *senia = "0")
    {
        Ventas::DatosReserva r;
        r.fecha = QDate(2024, 5, 2);
        r.idInmueble = inm;
        r.descripcionInternaInmueble = "Lote 7";
        r.idComprador = idComprador;
        r.idMartillero = idMartillero;
        r.montoTotalVenta = MontoLista("50000");
        r.idMoneda = 2;
        r.senia = MontoLista(senia);
        // A deposit of zero carries currency 0, meaning none; otherwise it uses the currency of
        // the price. With "1500" it is currency 2, which the sales report prints as "Dólares".
        r.idMonedaSenia = r.senia.EsCero() ? 0 : 2;
        std::vector<CuotasVenta::Cuota> cuotas(1);
        cuotas[0].descripcion = "Saldo";
        cuotas[0].monto = MontoLista("50000");
        cuotas[0].idMoneda = 2;
        cuotas[0].fechaVto = QDate(2024, 6, 1);
        return Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
    }

    // Records a sale of 20000 in currency 1, split into two instalments of 10000 so that they add
    // up to the total. The currency differs from that of Reservar(), which gives the report two
    // totals to keep apart.
    int Vender(int inm)
    {
        Ventas::DatosVenta v;
        v.fecha = QDate(2024, 4, 1);
        v.idInmueble = inm;
        v.descripcionInternaInmueble = "Casa 9";
        v.idComprador = idComprador;
        v.idMartillero = idMartillero;
        v.montoTotalVenta = MontoLista("20000");
        v.idMoneda = 1;
        std::vector<CuotasVenta::Cuota> cuotas(2);
        for (int i = 0; i < 2; ++i) {
            cuotas[i].descripcion = QStringLiteral("Cuota %1").arg(i + 1);
            cuotas[i].monto = MontoLista("10000");
            cuotas[i].idMoneda = 1;
            // For i = 0 the month is 4 and for i = 1 it is 8. With the report test's clock at 20
            // June, the first instalment is overdue and the second is not.
            cuotas[i].fechaVto = QDate(2024, 4 + 4 * i, 10); // April and August
        }
        return Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
    }

    // Reads the state straight from the table, so the tests check what was stored and not what a
    // list shows. Contar() serves here for a single integer that is not a count.
    int Estado(int inm) { return Contar(QStringLiteral("SELECT idEstado FROM Inmuebles WHERE idInmueble = %1").arg(inm)); }

    int idDuenio = 0, idComprador = 0, idMartillero = 0, inmuebles = 0;
};

// The sales list and the sale reservations list have no print: "Imprimir"
// is neither on their bar nor in their pop-up menu.
TEST_F(ListasVentasBD, LasListasSinImpresionNoOfrecenImprimir)
{
    TFVentas ventas;
    TFReservasDeVenta reservas;
    // The casts give both addresses one common pointer type, which the braced list needs for the
    // loop variable, and the checks then use the members of the shared base form.
    for (TFFormBaseABM *lista : {static_cast<TFFormBaseABM *>(&ventas), static_cast<TFFormBaseABM *>(&reservas)}) {
        // The same three expectations run for each list, so the trace tells in a failure which of
        // them was being checked.
        SCOPED_TRACE(lista->objectName().toStdString());
        lista->SetConexion(&con());
        // A widget in a window that was never shown reports isVisible() as false whatever its own
        // setting. Without show() the tool button check would pass for any list.
        lista->show();
        EXPECT_FALSE(lista->TB_Imprimir->isVisible());
        EXPECT_FALSE(lista->AImprimir->isVisible());
        EXPECT_FALSE(lista->ImprimirPopUp->isVisible());
    }
}

TEST_F(ListasVentasBD, ReservasEfectivizarModificarYEliminar)
{
    // Two reservations are needed: one becomes a sale and the other stays pending, so the filter,
    // the refusals and the deletion each have a row to work on.
    const int reservado = Inmueble();
    const int idReserva = Reservar(reservado);
    const int otro = Inmueble();
    Reservar(otro);
    TFReservasDeVenta lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 2);
    // Moves the list to the reservation under test, since the handlers called later act on the
    // current row and not on an id passed to them.
    ASSERT_TRUE(lista.QTabla->Localizar("idReserva", idReserva));
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("estato")), "Pendiente");
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("Propietario")), "Dueña Anterior");

    // "Efectivizar Venta" opens the sale filled from the reservation.
    Modal::Enganchar("TFVentaABM", [](QDialog &d) {
        // The hook stands in for the user: it receives the dialog opened under the registered
        // name, so the static_cast is right only while that name and this class agree. It must be
        // registered before the handler runs. Returning d.result() passes on what the dialog's own
        // accept step decided, so a sale refused by validation is not reported as accepted.
        auto &v = static_cast<TFVentaABM &>(d);
        EXPECT_EQ(v.MFEPrecio->GetImporte(), MontoLista("50000"));
        v.AAceptarExecute();
        return d.result();
    });
    lista.AEfectivizarVentaExecute();
    EXPECT_TRUE(Textos().contains("Se efectivizó correctamente la venta.\nIngrese al listado de ventas para realizar "
                                  "el seguimiento de la misma."))
        << Textos().join("|").toStdString();
    EXPECT_EQ(Estado(reservado), Ventas::Vendido);
    // The list went from two rows to one by itself: the handler reloads it, and the reservation
    // just turned into a sale no longer passes the pending filter.
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1); // only pending ones
    // The box starts ticked, so this click clears it and brings the finished reservation back next
    // to the pending one.
    lista.CBSoloPendientes->click();
    ASSERT_TRUE(lista.QTabla->Localizar("idReserva", idReserva));
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("estato")), "Efectivizada");
    // Both handlers run on the finished reservation before the messages are looked at. Each
    // refuses with its own text, and the row stays in the list.
    lista.AModificarExecute();
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("La reserva fue efectivizada, NO se puede modificar"));
    EXPECT_TRUE(Textos().contains("La reserva fue efectivizada, NO se puede eliminar"));

    // The pending one is deleted, and its property available again.
    ASSERT_TRUE(lista.QTabla->Localizar("idInmueble", otro));
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("¿Confirma que desea eliminar la reserva del comprador Comprador Ruiz ?"));
    EXPECT_EQ(Estado(otro), Ventas::Disponible);
    // The pending filter is still off here, so the row left out of the two is the reservation that
    // became a sale.
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
    lista.close();
}

// Takes one sale through its states in order: pending, cancelled, enabled again, deeded, deed
// cancelled, deeded again and deleted. Each step starts from the state and the current row that
// the previous one left, so the steps cannot be reordered freely.
TEST_F(ListasVentasBD, CancelarReHabilitarEscriturarYEliminarUnaVenta)
{
    const int inm = Inmueble();
    const int idVenta = Vender(inm);
    TFVentas lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_TRUE(lista.HayFilas());
    EXPECT_EQ(LeerImporte(lista.QTabla->Valor("MontoTotal")), MontoLista("20000"));
    // No instalment has been paid yet, so the balance equals the whole price of 20000.
    EXPECT_EQ(LeerImporte(lista.QTabla->Valor("Saldo")), MontoLista("20000"));

    // Without the right to modify, the handler refuses on its own.
    UsuarioActual.permiteModificacion = false;
    // The handler is called directly, past whatever the button would allow. EXPECT_THROW records a
    // failure and goes on, so the right is given back on the next line in either case and the
    // later steps can use it.
    EXPECT_THROW(lista.ACancelarVentaExecute(), ErrorVardelia);
    UsuarioActual.permiteModificacion = true;

    Modal::Enganchar("TFCancelarContrato", [](QDialog &d) {
        auto &c = static_cast<TFCancelarContrato &>(d);
        // The dialog comes from the contracts' windows and is shared with the sales list, so its
        // heading is checked to be the one for a sale.
        EXPECT_EQ(c.Panel3->text(), "Cancelar Venta");
        c.EMotivo->setPlainText("Sin financiación");
        c.AAceptarExecute();
        return d.result();
    });
    lista.ACancelarVentaExecute();
    EXPECT_TRUE(Textos().contains("Se canceló correctamente la venta.")) << Textos().join("|").toStdString();
    EXPECT_FALSE(lista.HayFilas()); // cancelled sales are hidden
    EXPECT_EQ(Estado(inm), Ventas::Disponible);
    // Shows the cancelled sales too. The box stays ticked for the rest of the test, so the sale
    // remains in view after it is enabled again.
    lista.CBVerCanceladas->click();
    ASSERT_TRUE(lista.HayFilas());
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("Estado")), "Venta Cancelada");
    lista.AReHabilitarVentaExecute();
    EXPECT_TRUE(Textos().contains("Se habilitó correctamente la venta."));
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("Estado")), "Pendiente de Escriturización");
    EXPECT_EQ(Estado(inm), Ventas::Vendido);

    // The deed: recorded with its fines, then the sale cannot be modified.
    Modal::Enganchar("TFEscriturizacionABM", [](QDialog &d) {
        auto &e = static_cast<TFEscriturizacionABM &>(d);
        e.MFEMultaComprador->SetImporte(MontoLista("250"));
        e.AAceptarExecute();
        return d.result();
    });
    lista.AAsentarEscriturizacionExecute();
    EXPECT_TRUE(Textos().contains("Se asentó correctamente la Escriturización."));
    // The deed alone does not finish the sale: the 20000 is still unpaid, so the state speaks of
    // pending payments.
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("Estado")), "Con pagos pendientes");
    // Read back through the engine, which proves that the fine typed in the dialog reached the
    // stored deed.
    EXPECT_EQ(Ventas::LeerEscritura(con(), idEmpresa, idVenta).multaComprador, MontoLista("250"));
    lista.AModificarExecute();
    EXPECT_TRUE(Textos().contains("La venta fue efectivizada( se completó la escriturización ), NO se puede modificar"));
    lista.ACancelarEscriturizacionExecute();
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("Estado")), "Pendiente de Escriturización");
    // The deed was cancelled one step before, so it is recorded again; the deletion at the end
    // then has a deed to remove along with the sale.
    lista.AAsentarEscriturizacionExecute();

    // The property filter narrows the list.
    Modal::Enganchar("TFFiltrosInmuebles", [](QDialog &d) {
        // The hook writes the dialog's Filtro and returns Accepted without using its controls. The
        // property is sold, not rented, so this filter must leave the list empty.
        static_cast<TFFiltrosInmuebles &>(d).Filtro.idEstado = Ventas::Alquilado;
        return QDialog::Accepted;
    });
    lista.AFiltrarExecute();
    EXPECT_FALSE(lista.HayFilas());
    Modal::Enganchar("TFFiltrosInmuebles", [](QDialog &d) {
        auto &f = static_cast<TFFiltrosInmuebles &>(d);
        // The state matches this time, so the operation is the one condition that can still
        // exclude the sale.
        f.Filtro.idEstado = Ventas::Vendido;
        f.Filtro.idOperacion = -2;
        return QDialog::Accepted;
    });
    lista.AFiltrarExecute();
    EXPECT_FALSE(lista.HayFilas()); // the property offers no sale operation
    con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, idEmpresa) "
                    "VALUES (:i, 3, 1, 1, :e)",
                    {{"i", inm}, {"e", idEmpresa}});
    // The operation was inserted directly in the table and the list knows nothing of it until it
    // is processed again. The last filter stays in force, so the sale's return shows that the
    // operation condition is now met.
    lista.AProcesarExecute();
    ASSERT_TRUE(lista.HayFilas());

    // Deleting: the deed goes with it and the property back to its owner.
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("¿Confirma que desea ELIMINAR la venta del comprador Comprador Ruiz ?"));
    EXPECT_FALSE(lista.HayFilas());
    // The whole table can be counted because this test records deeds for one sale only.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EscriturizacionesVentas"), 0);
    EXPECT_EQ(Estado(inm), Ventas::Disponible);
    // Selling had moved the property to the buyer, so the deletion must put the former owner back
    // as well as free the property.
    EXPECT_EQ(Contar(QStringLiteral("SELECT idPropietario FROM Inmuebles WHERE idInmueble = %1").arg(inm)), idDuenio);
    lista.close();
}

TEST_F(ListasVentasBD, InformeDeVentasPorMoneda)
{
    // The clock is fixed before the window opens because the window derives its dates from it: 20
    // June gives a starting date of 1 June, and it also decides which instalments are overdue.
    Reloj::Fijar(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    Vender(Inmueble());
    Reservar(Inmueble(), "1500");
    // The payment is written directly: 4000 of the 10000 due in April, paid on 3 June, which
    // leaves 6000 overdue. The description is enough to pick the row, as the reservation's
    // instalment is called "Saldo".
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = :p WHERE descripcion = 'Cuota 1'",
                    {{"f", QDate(2024, 6, 3)}, {"p", Dinero("4000")}});
    // Opened from the start screen's alert: the overdue page first.
    VerPagosVencidosVentas = true;
    // The flag is set before the window is built and shown, since it decides the page the window
    // opens on.
    TFCajaVentas w;
    w.SetConexion(&con());
    w.show();
    EXPECT_EQ(w.PCPaginas->currentWidget(), w.TSVencidos);
    EXPECT_EQ(w.dtpFechaDesde->date(), QDate(2024, 6, 1));
    const Dataset &vencidos = *w.DM()->qCobrosVencidosVentas;
    ASSERT_EQ(vencidos.CantidadFilas(), 1); // what April's instalment still owes
    EXPECT_EQ(LeerImporte(vencidos.Valor(0, "Saldo")), MontoLista("6000"));
    // This is a reference to the window's own dataset, not a copy, so the checks after the date
    // change see the reloaded rows through the same name.
    const Dataset &pagos = *w.DM()->qPagosVentas;
    ASSERT_EQ(pagos.CantidadFilas(), 1); // the reservation's deposit is from May
    // Changing the date reloads the payments with no further call. From 1 May the deposit of 2 May
    // enters, and it comes before the payment of 3 June, so it is row 0.
    w.dtpFechaDesde->setDate(QDate(2024, 5, 1));
    ASSERT_EQ(pagos.CantidadFilas(), 2);
    EXPECT_EQ(LeerTexto(pagos.Valor(0, "descripcion")), "Seña de Reserva");

    // A deposit has no follow-up.
    w.DM()->qPagosVentas->IrA(0);
    w.VerSeguimiento(w.DBSGPagos);
    EXPECT_TRUE(Textos().contains("El pago no corresponde a una venta, revise las reservas."));

    // Export: ".xls" added to a name without it, under the panel
    // "Procesando, aguarde por favor ...", its bar one step per row, gone at
    // the end with the list on its row.
    auto archivos = std::make_unique<ArchivosGuion>();
    // The service takes ownership of the script in the line after next, so a plain pointer is kept
    // to change its answer later. It is valid until the service is replaced at the end of the
    // test.
    ArchivosGuion *a = archivos.get();
    a->elegido = QDir(Raiz()).filePath("pagos");
    ServicioArchivos::Reemplazar(std::move(archivos));
    QList<int> filas;
    QList<bool> visible;
    // The panel is there only while the export runs, so its state is sampled at each step of the
    // bar. Two rows must give the values 1 and 2, both times with the panel visible and the
    // dataset's controls disabled.
    QObject::connect(w.pnProgres->Barra(), &QProgressBar::valueChanged, &w, [&](int f) {
        filas << f;
        visible << (w.pnProgres->isVisible() && w.DM()->qPagosVentas->ControlesDeshabilitados());
    });
    w.DM()->qPagosVentas->IrA(1);
    w.AExportarPagos->trigger();
    EXPECT_EQ(QFileInfo(a->propuesto).fileName(), "Listado de Pagos de Ventas");
    EXPECT_EQ(filas, (QList<int>{1, 2}));
    EXPECT_EQ(visible, (QList<bool>{true, true}));
    EXPECT_TRUE(w.pnProgres->isHidden());
    EXPECT_EQ(w.DM()->qPagosVentas->FilaActual(), 1);
    EXPECT_FALSE(w.DM()->qPagosVentas->ControlesDeshabilitados());
    LectorXLS x;
    ASSERT_TRUE(x.Leer(QDir(Raiz()).filePath("pagos.xls")));
    // Cells are addressed by column and then row: the title is in row 1, the headings in row 3 and
    // the payments from row 4 on. So (2, 4) is the description of the first payment.
    EXPECT_EQ(x.Texto(1, 1), "Detalle de movimientos ");
    EXPECT_EQ(x.Texto(2, 3), "Descripción Pago");
    EXPECT_EQ(x.Texto(2, 4), "Seña de Reserva");
    EXPECT_EQ(x.Texto(2, 5), "Cuota 1");
    // Neither row has an adviser: the cells stay empty, not empty texts.
    EXPECT_EQ(x.Texto(8, 3), "Asesor Venta");
    // Hay() tells whether the cell exists at all; comparing its text with an empty one could not
    // tell a missing cell from an empty text.
    EXPECT_FALSE(x.Hay(8, 4));
    EXPECT_FALSE(x.Hay(8, 5));

    // A file that cannot be written: the panel is gone when the error shows.
    QList<bool> alMostrarError;
    // Records whether the panel is visible at the moment a message appears. The single false
    // expected below means one message, shown with the panel already hidden.
    VigilarAlMostrarMensajes(w.pnProgres, &alMostrarError);
    // The folder does not exist, so the file cannot be created and the export takes its error
    // path, which must also enable the controls again.
    a->elegido = QDir(Raiz()).filePath("no-existe/pagos");
    w.AExportarPagos->trigger();
    EXPECT_EQ(alMostrarError, (QList<bool>{false}));
    ASSERT_FALSE(mensajes.empty());
    EXPECT_TRUE(mensajes.back().texto.startsWith("Error al grabar el archivo de Excel."));
    EXPECT_TRUE(w.pnProgres->isHidden());
    EXPECT_FALSE(w.DM()->qPagosVentas->ControlesDeshabilitados());

    // The print: the collections and their totals per currency.
    TFImpresionCajaVentas impresion(pagos);
    impresion.SetRecaudadora("-- Generalizado --");
    QList<QVariantList> totales;
    // The print does not add up the totals itself here: it receives pairs of currency and amount
    // taken from the totals dataset. These are 1500 in dollars from the deposit and 4000 in pesos
    // from the instalment.
    for (int i = 0; i < w.DM()->CDSTotalPagos->CantidadFilas(); ++i)
        totales.append({w.DM()->CDSTotalPagos->Valor(i, "Moneda"), w.DM()->CDSTotalPagos->Valor(i, "Total")});
    impresion.SetTotales(totales);
    QStringList textos;
    for (const auto &p : impresion.Maquetar())
        textos << p.Textos();
    // QStringList::contains() compares whole entries, so each of these must be printed as a text
    // of its own. The literals hold accents, hence fromUtf8().
    for (const char *t : {"Resumen de Caja Ventas", "-- Generalizado --", "TOTAL RECAUDACIÓN", "Dólares", "1.500,00",
                          "Pesos", "4.000,00", "Seña de Reserva"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << " in " << textos.join("|").toStdString();
    // Drops the scripted file service, and the pointer kept to it must not be used from here on.
    ServicioArchivos::Reemplazar(nullptr);
    Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(15, 20)));
}

// ------------------------------------------------ through the main window

class VentasMenuBD : public ConMenu<VentasBD>
{
};

// A reservation turned into a sale from "Reservas": the sale editor shows the
// former owner as "(Ex prop.) " and the name. The sale cancelled from
// "Ventas": the property is available and back with its owner, so "Nueva
// reserva" finds it by its code; reserved again, the cancelled sale is not
// re-enabled.
TEST_F(VentasMenuBD, ReservaEfectivizadaCanceladaYReservadaDeNuevo)
{
    const int inm = InmuebleEnVenta();
    std::vector<CuotasVenta::Cuota> ninguna;
    auto r = Reserva(inm);
    const int idReserva = Ventas::GrabarReserva(con(), Contexto(), r, ninguna, {}, UnaClave());
    // The code was chosen by the helper that made the property, so it is read back now to be typed
    // later in the reservation editor.
    const QString codigo = con().Escalar("SELECT codigo FROM Inmuebles WHERE idInmueble = :i", {{"i", inm}}).toString();
    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");

    // Opens the list through its menu entry. The result is checked against null before use,
    // because everything after it works on that window.
    auto *reservas = ElegirVentana<TFReservasDeVenta>("Reservas1");
    ASSERT_NE(reservas, nullptr);
    ASSERT_TRUE(reservas->QTabla->Localizar("idReserva", idReserva));
    QString exPropietario;
    Modal::Enganchar("TFVentaABM", [&](QDialog &d) {
        auto &v = static_cast<TFVentaABM &>(d);
        exPropietario = v.LPropietario->text();
        v.AAceptarExecute();
        return d.result();
    });
    reservas->AEfectivizarVenta->trigger();
    EXPECT_EQ(exPropietario, "(Ex prop.) Dueño Vendedor");
    // Fatal on purpose: without the sale there is nothing to cancel, and the later failures would
    // only hide this one.
    ASSERT_EQ(EstadoDe(inm), Ventas::Vendido) << Textos().join('|').toStdString();
    EXPECT_EQ(DuenioDe(inm), idComprador);

    auto *ventas = ElegirVentana<TFVentas>("Ventas2");
    ASSERT_NE(ventas, nullptr);
    ASSERT_TRUE(ventas->QTabla->Localizar("idInmueble", inm));
    Modal::Enganchar("TFCancelarContrato", [](QDialog &d) {
        auto &c = static_cast<TFCancelarContrato &>(d);
        c.EMotivo->setPlainText("Sin financiación");
        c.AAceptarExecute();
        return d.result();
    });
    ventas->ACancelarVenta->trigger();
    ASSERT_TRUE(Textos().contains("Se canceló correctamente la venta.")) << Textos().join('|').toStdString();
    EXPECT_EQ(EstadoDe(inm), Ventas::Disponible);
    EXPECT_EQ(DuenioDe(inm), idDuenio);

    // "Nueva reserva" finds the property by its code (no search window).
    const int interesada = Persona("Segunda interesada");
    QString hallado;
    int busquedas = 0;
    // If the code were not found, the editor would turn to the search window. The hook counts that
    // and rejects it, so the test fails on the count instead of waiting for a user.
    Modal::Enganchar("TFBuscarInmueble", [&](QDialog &) {
        ++busquedas;
        return int(QDialog::Rejected);
    });
    Modal::Enganchar("TFReservaDeVentaABM", [&](QDialog &d) {
        auto &e = static_cast<TFReservaDeVentaABM &>(d);
        e.ECodigoInm->setText(codigo);
        // Setting the text from code does not leave the field, so the exit handler that looks up
        // the code is called by hand.
        e.ECodigoInmExit();
        hallado = e.LPropietario->text();
        e.PonerParte(e.ParteDe("Comprador"), interesada);
        e.PonerParte(e.ParteDe("Martillero"), idMartillero);
        e.AAceptarExecute();
        return d.result();
    });
    Elegir("NuevaReserva1");
    EXPECT_EQ(busquedas, 0);
    EXPECT_EQ(hallado, "Dueño Vendedor");
    EXPECT_TRUE(Textos().contains("Se generó correctamente la nueva reserva de venta."))
        << Textos().join('|').toStdString();
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);

    // Reserved again: the cancelled sale stays cancelled.
    ventas = ElegirVentana<TFVentas>("Ventas2"); // the new reservation's list took its place
    ASSERT_NE(ventas, nullptr);
    ventas->CBVerCanceladas->click();
    ASSERT_TRUE(ventas->QTabla->Localizar("idInmueble", inm));
    ventas->AReHabilitarVenta->trigger();
    EXPECT_TRUE(Textos().contains("No se pudo realizar la operación.\nEl inmueble tiene una reserva de venta "
                                  "pendiente: no se puede re habilitar esta venta."))
        << Textos().join('|').toStdString();
    // The refusal must leave both sides untouched: the sale still marked as cancelled in its
    // table, and the property still reserved.
    EXPECT_EQ(con().Escalar("SELECT cancelado FROM Ventas WHERE idInmueble = :i", {{"i", inm}}).toInt(), 1);
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
}

