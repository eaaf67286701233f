// The fee invoicing windows offscreen: the editor from owner to saved
// invoice, its read-only detail, the pre-printed invoice whose lines add up
// to its total, and the list with its totals, delete and web link.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/windows/FacturacionPropietarioABM.h"
#include "owners/windows/FacturacionPropietarios.h"
#include "owners/prints/ImpresionFactPropFE.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "plataforma/Reloj.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Drives the fee invoicing windows against the test database, with the clock held at 20 July 2024
// and the agency's voucher series starting empty. Each test first collects rents and turns them
// into owner payments through PagoProp, because those payments are the receipts a fee invoice is
// made from. The first test goes through the editor and then reads the saved invoice back in
// detail and in print. The second saves its invoices straight through the registry functions and
// works on the list window. Messages land in a shared record that Textos reads.
class FacturacionPropietariosBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        // A fatal failure or skip in the base only returns from the base's own SetUp, so it has to
        // be checked again here before its data is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        EmpresaActual = empresa;
        Reloj::Fijar(QDateTime(QDate(2024, 7, 20), QTime(10, 0)));
        // Number 0 as the last one used in series 1 makes the first invoice number 1, which the
        // tests rely on.
        SerieAgencia(1, 0);
    }
    // Records one owner payment covering all the given collections and returns its id. The header
    // is opened with 0 for a new payment, then filled, then posted; several collections in one
    // call give a single receipt to invoice.
    int PagoProp(const QList<int> &cobros)
    {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos(cobros);
        return dm.Asentar(Asiento(), UnaClave());
    }
    // The record is cumulative over the test, so finding a text here means it was shown at some
    // point, not that it was the last message.
    QStringList Textos() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto;
        return t;
    }
};

TEST_F(FacturacionPropietariosBD, EditorFacturaDetalleEImpresion)
{
    const int a = ContratoDe("A1");
    // This second property gets no payments, so it is offered in the editor with an empty receipt
    // list.
    ContratoDe("B1");
    // Three collected months go into two owner payments, hence two receipts below whose fees total
    // 75.
    PagoProp({Cobrado(a, 1), Cobrado(a, 2)});
    PagoProp({Cobrado(a, 3)});

    TFFacturacionPropietarioABM e;
    e.SetConexion(&con());
    e.Inicializar("A", 0);
    EXPECT_EQ(e.SENumero->value(), 1);
    // Accepting with no owner chosen must report the missing owner and leave the dialog
    // unaccepted.
    e.AAceptarExecute();
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_EQ(reportes[0].lineas.value(0), "- Debe indicar el propietario.");
    EXPECT_EQ(e.result(), 0);

    e.SetPropietario(propietario);
    EXPECT_EQ(e.LNombre->text(), "Dueño Pérez");
    ASSERT_EQ(e.qInmuebles.CantidadFilas(), 2);
    EXPECT_EQ(e.DBGInmuebles->model()->rowCount(), 2) << "the grid shows the loaded properties";
    EXPECT_EQ(e.qRecibos.CantidadFilas(), 2);
    EXPECT_EQ(e.LTotal->text(), FormatearImporte(I("75"), 2));
    e.DTPHasta->setDate(QDate(2024, 7, 4));
    EXPECT_TRUE(e.qRecibos.Vacio()) << "owner payments dated after the limit are not offered";
    e.DTPHasta->setDate(QDate(2024, 7, 20));
    // Moving the property cursor reloads the receipts, so the test returns to row 0 before
    // accepting; otherwise there would be none to invoice.
    e.qInmuebles.IrA(1);
    EXPECT_TRUE(e.qRecibos.Vacio()) << "the other property has none";
    e.qInmuebles.IrA(0);
    ASSERT_EQ(e.qRecibos.CantidadFilas(), 2);

    e.AAceptarExecute();
    EXPECT_EQ(e.result(), int(QDialog::Accepted));
    EXPECT_TRUE(Textos().contains("Se generó correctamente la facturación"));
    const int idFactura = e.IdFactura();
    ASSERT_GT(idFactura, 0);

    TFFacturacionPropietarioABM d;
    d.SetConexion(&con());
    d.Inicializar("D", idFactura);
    EXPECT_EQ(d.windowTitle(), "Detalles de la Facturación");
    EXPECT_FALSE(d.GBPropietario->isEnabled());
    EXPECT_EQ(d.GBRecibos->title(), "Recibos Facturados");
    EXPECT_EQ(d.qRecibos.CantidadFilas(), 2);
    EXPECT_EQ(d.LTotal->text(), FormatearImporte(I("75"), 2));
    EXPECT_TRUE(d.AImprimir->isVisible());

    // The print: one line per owner payment, adding up to the printed total.
    TFImpresionFactPropFE imp;
    imp.SetEncabezado("Dueño Pérez", "Calle 1", QDate(2024, 7, 20), "", "", "", "");
    imp.CargarItems(idFactura, &con());
    // The total is handed to the print rather than worked out by it, so the sum of the lines below
    // is an independent check.
    imp.SetTotal(FormatearImporte(I("75"), 2));
    ASSERT_EQ(imp.Lineas().size(), 2);
    Importe suma;
    for (const auto &l : imp.Lineas())
        suma += l.importe;
    EXPECT_EQ(suma, I("75"));
    EXPECT_TRUE(imp.Lineas().first().descripcion.startsWith(" Honorarios ")) << imp.Lineas().first().descripcion.toStdString();
    const PaginasInforme paginas = imp.Imprimir();
    ASSERT_FALSE(paginas.empty());
    const QStringList textos = paginas.front().Textos();
    // The list's contains compares whole texts, so "24" must be printed as a piece of its own; a
    // "2024" would not match.
    EXPECT_TRUE(textos.contains("24")) << "the year in two digits";
    EXPECT_TRUE(textos.contains(FormatearImporte(I("75"), 2)));
}

TEST_F(FacturacionPropietariosBD, ListaTotalesEliminarYWeb)
{
    const int a = ContratoDe("A1");
    const int b = ContratoDe("B1");
    const int pa = PagoProp({Cobrado(a, 1)});
    PagoProp({Cobrado(b, 1), Cobrado(b, 2)});
    // One invoice per property: A1 takes number 1 and B1 number 2. The number is proposed inside
    // the loop because it depends on the previous invoice being saved already.
    for (const int alquiler : {a, b}) {
        DatosFacturaHonorarios d;
        d.fecha = QDate(2024, 7, 15);
        d.facturarHasta = QDate(2024, 7, 20);
        d.idPropietario = propietario;
        d.idInmueble = InmuebleDe(alquiler);
        d.numero = ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual());
        for (const ReciboAFacturar &r :
             RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, d.idInmueble, 1, d.facturarHasta))
            d.recibos << r.idPago;
        GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), d, UnaClave());
    }

    TFFacturacionPropietarios v;
    v.SetConexion(&con());
    v.show();
    // The default range is the whole month of the fixed clock, which takes in both invoices of 15
    // July.
    EXPECT_EQ(v.dtpFechaDesde->date(), QDate(2024, 7, 1));
    EXPECT_EQ(v.dtpFechaHasta->date(), QDate(2024, 7, 31));
    ASSERT_EQ(v.qInforme->CantidadFilas(), 2);
    EXPECT_EQ(v.qInforme->Valor("Comprobante").toString(), "0001-00000002") << "newest number first";
    EXPECT_EQ(v.lbTotal->text(), FormatearImporte(I("75"), 2));
    EXPECT_EQ(v.lbCantidad->text(), "2");
    // 75 over two invoices is 37.50.
    EXPECT_EQ(v.lbPromedio->text(), FormatearImporte(I("37.5"), 2));

    // Row 1 is the older invoice, number 1, of property A1.
    v.qInforme->IrA(1);
    v.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("Se eliminó correctamente la facturación al propietario."));
    EXPECT_EQ(v.qInforme->CantidadFilas(), 1);
    // Deleting the invoice must release its owner payment, so it is offered for invoicing again.
    // value(0) gives a default element if the list is empty, so a failure shows as a mismatch
    // instead of an out-of-range access.
    EXPECT_EQ(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(a), 1, QDate(2024, 7, 20))
                  .value(0)
                  .idPago,
              pa);

    v.AWebAfipExecute();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].scheme(), "https");

    // The start now lies after the end of 31 July, so no row can match, and the average has to
    // show zero although there is no count to divide by.
    v.dtpFechaDesde->setDate(QDate(2024, 8, 1));
    EXPECT_TRUE(v.qInforme->Vacio()) << "changing a date re-runs the query";
    EXPECT_EQ(v.lbPromedio->text(), FormatearImporte(Importe(), 2));
    v.AVerDetalleExecute();
    EXPECT_TRUE(Textos().contains("No seleccionó ninguna factura."));
}
}
