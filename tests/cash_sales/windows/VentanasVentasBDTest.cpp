// The sale windows offscreen: the instalment dialog's payment mode, a
// reservation made from its editor and the instalment refusals of the sale.
#include "cash_sales/ApoyoVentanasCaja.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "cash_sales/windows/VentaABM.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "properties/windows/BuscarPersona.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Drives the sale dialogs directly through their public widgets and slots, then checks widgets,
// messages and database rows. Each test initialises a dialog, fills fields, calls the slot a user
// action would reach, and compares the outcome. The reservation test chains its steps: the stored
// reservation feeds the sale, and the stored sale is reopened for modification. Dialogs opened
// from inside a slot are answered by hooks, which have to be registered before that slot runs.
TEST_F(VentanasVentasBD, AsentarPagoProponeMontoConMora)
{
    // Late fee by case on 1000: type 0 takes the rate as a percentage per day, so 10 days at 1
    // give 1100; type 1 takes it as an amount per day, so 10 days at 5 give 1050. An instalment
    // due in two days (-2) or without a due date stays at 1000.
    struct Caso {
        int diasAtraso;
        int tipo;
        const char *interes;
        bool conVto;
        const char *pagado;
    } casos[] = {{0, 0, "1", true, "1000"},   {10, 0, "1", true, "1100"}, {10, 1, "5", true, "1050"},
                 {-2, 0, "1", true, "1000"},  {10, 0, "1", false, "1000"}};
    for (const auto &c : casos) {
        TFFormaDePagoVentaABM d;
        CuotasVenta::Cuota cuota;
        cuota.descripcion = "Cuota 1 de 3";
        cuota.monto = Pesos("1000");
        cuota.idMoneda = 1;
        cuota.tipoInteres = c.tipo;
        cuota.interesMoraDiario = Pesos(c.interes);
        // Skipping this leaves fechaVto an invalid QDate, the case with no date to count days
        // from.
        if (c.conVto)
            cuota.fechaVto = Reloj::Hoy().addDays(-c.diasAtraso);
        d.Inicializar(QLatin1Char('M'), cuota);
        d.ModoAsentarPago();
        EXPECT_EQ(d.MFEMontoPagado->GetImporte(), Pesos(c.pagado)) << c.diasAtraso << " " << c.tipo;
        EXPECT_EQ(d.Cuota().fechaPago, Reloj::Hoy());
    }
    // Without payment mode nothing is proposed, and a negative amount is refused.
    TFFormaDePagoVentaABM d;
    d.Inicializar(QLatin1Char('A'), {});
    d.MEDescripcion->setText("Seña");
    d.MFEMonto->SetImporte(Pesos("-5"));
    // The whole list is compared in order, so an extra complaint about the description, filled in
    // above, would fail too.
    EXPECT_EQ(d.Validar(), (QStringList{"- Debe indicar un monto mayor a cero.", "- Falta indicar la moneda del pago."}));
    EXPECT_FALSE(d.Cuota().fechaVto.isValid());
}

TEST_F(VentanasVentasBD, ReservaDesdeElEditorYEliminarTodasConPagos)
{
    const int duenio = Persona("Dueño");
    DatosInmueble di;
    di.codigo = "V001";
    const int inm = Inmueble(duenio, di);
    con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, porcComisionInmo, "
                    "porcComComprador, obs, idEmpresa) VALUES (:i, 2, :p, 2, :c, :cc, 'Acepta permuta', :e)",
                    {{"i", inm}, {"p", Dinero("85000")}, {"c", Dinero("3")}, {"cc", Dinero("4")}, {"e", idEmpresa}});
    const int comprador = Persona("Compradora");
    const int martillero = Persona("Martillero");

    TFReservaDeVentaABM r;
    r.Inicializar("A", 0);
    r.ECodigoInm->setText("V001");
    // Setting the text in code does not make the field lose focus, so the exit handler that loads
    // price, currency and owner is called by hand.
    r.ECodigoInmExit();
    EXPECT_EQ(r.MFEPrecio->GetImporte(), Pesos("85000"));
    EXPECT_EQ(r.DBLMoneda->currentData().toInt(), 2);
    EXPECT_EQ(r.LPropietario->text(), "Dueño");
    r.PonerParte(r.ParteDe("Comprador"), comprador);
    r.PonerParte(r.ParteDe("Martillero"), martillero);
    // The generator opens inside AGenerarCuotasExecute, so its answer is prepared here; returning
    // d.result() passes on whether its own accept succeeded.
    Modal::Enganchar("TFGeneradorCuotasVenta", [](QDialog &d) {
        auto &g = static_cast<TFGeneradorCuotasVenta &>(d);
        g.MFEMonto->SetImporte(Pesos("5000"));
        g.seCantCuotas->setValue(3);
        g.SeNroCuotaFin->setValue(3);
        g.AAceptarExecute();
        return d.result();
    });
    r.AGenerarCuotasExecute();
    // Stops the test here on a mismatch, since item(2, 1) would be null with fewer rows.
    ASSERT_EQ(r.DBGFormasDePago->rowCount(), 3);
    EXPECT_EQ(r.DBGFormasDePago->item(2, 1)->text(), "Cuota 3 de 3");
    r.AAceptarExecute();
    EXPECT_EQ(r.result(), int(QDialog::Accepted)) << Textos().join("|").toStdString();
    // Contar returns the selected value itself, here the property's state, not a number of rows.
    EXPECT_EQ(Contar("SELECT idEstado FROM Inmuebles WHERE codigo = 'V001'"), 4);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FormasDePagoReservasVenta"), 3);

    // The sale from that reservation, then a payment of its first instalment.
    TFVentaABM v;
    v.Inicializar("A", 0);
    v.CargarDesdeReserva(r.Reserva().idReserva);
    EXPECT_EQ(v.DBGFormasDePago->rowCount(), 3);
    v.AAceptarExecute();
    ASSERT_EQ(v.result(), int(QDialog::Accepted)) << Textos().join("|").toStdString();
    EXPECT_EQ(Contar("SELECT idPropietario FROM Inmuebles WHERE codigo = 'V001'"), comprador);
    const int idVenta = v.Venta().idVenta;
    // Written straight to the database before the next window loads the sale, so that window sees
    // its first instalment as paid.
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = monto WHERE idFormaDePago = "
                    "(SELECT MIN(idFormaDePago) FROM FormasDePagoVentas WHERE idVenta = :v)",
                    {{"f", QDate(2024, 5, 8)}, {"v", idVenta}});

    TFVentaABM m;
    m.Inicializar("M", idVenta);
    EXPECT_EQ(m.LPropietario->text(), "(Ex prop.) Dueño");
    // One paid instalment is enough to refuse the removal of all three; none of the unpaid ones
    // goes either.
    m.AEliminarTodasExecute();
    EXPECT_EQ(m.DBGFormasDePago->rowCount(), 3);
    m.DBGFormasDePago->selectRow(0);
    m.AEliminarFormaDePagoExecute();
    EXPECT_EQ(m.DBGFormasDePago->rowCount(), 3);
    // Messages accumulate over the whole test, so just the last two are compared, one for each
    // refused removal.
    EXPECT_EQ(Textos().mid(Textos().size() - 2),
              (QStringList{"No es posible eliminar una cuota con pagos imputados",
                           "No es posible eliminar una cuota con pagos imputados"}));
}

// Each party's key opens the person search with that party's title, also while
// a second sale editor with the same keys is open.
TEST_F(VentanasVentasBD, TeclasDeLasPartesAbrenLaBusqueda)
{
    QStringList titulos;
    // Rejecting the search records its title without choosing a person.
    Modal::Enganchar("TFBuscarPersona", [&](QDialog &d) {
        titulos << static_cast<TFBuscarPersona &>(d).Panel3->text();
        return QDialog::Rejected;
    });
    TFVentaABM otra;
    otra.Inicializar("A", 0);
    otra.show();
    TFVentaABM v;
    v.Inicializar("A", 0);
    v.show();
    v.activateWindow();
    // Key shortcuts depend on the active window, so no key is sent until this one has become
    // active over the other editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.ECodigoInm->setFocus();
    for (auto k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(v.ECodigoInm, k);
    // Titles follow the key order, F5 to F8; a key that opened nothing, or opened two searches,
    // would break the equality.
    EXPECT_EQ(titulos, (QStringList{"Buscar Comprador", "Buscar Cónyugue", "Buscar Martillero", "Buscar Escribano"}));
}
