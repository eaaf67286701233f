#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "invoicing/windows/ItemFacturaABM.h"
#include "invoicing/engine/CalculosFactura.h"

namespace {

class ItemFacturaABM : public VentanasDePrueba
{
protected:
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        Agencia("RI");
    }
    static void Agencia(const QString &condicion)
    {
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idCondIva = condicion;
        EmpresaActual = empresa;
    }
    static void Teclear(TTarvoFloatEdit *e, const QString &texto)
    {
        e->setText(texto);
        emit e->textEdited(texto);
        emit e->Salida();
    }
    QStringList Lineas() const
    {
        QStringList r;
        for (const ReporteMensajes &m : reportes)
            r << m.lineas;
        return r;
    }
};

// Letter A with 21 %: the price typed is the price with VAT; the unit price
// shown becomes the net one, and accepting keeps the values.
TEST_F(ItemFacturaABM, LetraAConIva)
{
    TFItemFacturaABM d;
    d.Inicializar("A");
    d.SetLetra("A");
    EXPECT_EQ(d.FEIva->text(), "21,00");
    d.EDescripcion->setText("Honorarios");
    d.SECantidad->setValue(3);
    Teclear(d.FEPcioUnit, "121");
    EXPECT_EQ(d.FEPrecioIva->text(), "121,00");
    EXPECT_EQ(d.FENetoUnit->text(), "100,00");
    EXPECT_EQ(d.FEPcioUnit->text(), "100,00");
    EXPECT_EQ(d.FEImporte->text(), "300,00");
    d.AAceptarExecute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Item().PcioConIVA, Importe::DesdeEntero(121));
    EXPECT_EQ(d.Item().Importe, Importe::DesdeEntero(300));
}

// A registered VAT payer's letter B starts at the rate of letter A: the
// price typed is the price the client pays, the amount shown too, the net
// apart; 0 makes it an exempt item. An agency under the simplified regime
// gets 0 for every letter.
TEST_F(ItemFacturaABM, AlicuotaInicialSegunLetraYAgencia)
{
    TFItemFacturaABM b;
    b.Inicializar("A");
    b.SetLetra("B");
    EXPECT_EQ(b.FEIva->text(), "21,00");
    b.EDescripcion->setText("Honorarios");
    b.SECantidad->setValue(2);
    Teclear(b.FEPcioUnit, "121");
    EXPECT_EQ(b.FENetoUnit->text(), "100,00");
    EXPECT_EQ(b.FEPcioUnit->text(), "121,00");
    EXPECT_EQ(b.FEImporte->text(), "242,00");
    EXPECT_EQ(b.Item().Importe, Importe::DesdeEntero(200));
    // 10,5 %: 121 / 1,105 = 109,50.
    Teclear(b.FEIva, "10,5");
    EXPECT_EQ(b.FENetoUnit->text(), "109,50");
    EXPECT_EQ(b.FEImporte->text(), "242,00");
    Teclear(b.FEIva, "0");
    EXPECT_EQ(b.FENetoUnit->text(), "121,00");
    EXPECT_EQ(b.FEImporte->text(), "242,00");
    b.AAceptarExecute();
    EXPECT_EQ(b.result(), QDialog::Accepted);
    EXPECT_EQ(b.Item().PorcIVA, Importe());

    Agencia("RM");
    for (const char *letra : {"A", "B", "C"}) {
        TFItemFacturaABM rm;
        rm.Inicializar("A");
        rm.SetLetra(letra);
        EXPECT_EQ(rm.FEIva->text(), "0,00") << letra;
    }
}

// A line being modified keeps its rate and price with VAT until a new price
// is typed; recalculating changes nothing.
TEST_F(ItemFacturaABM, ModificarConservaLaLinea)
{
    const TItemFactura linea = ArmarItemFactura("001", "Honorarios", 2, Importe::DesdeTexto("110.5"),
                                                Importe::DesdeTexto("10.5"), "A");
    TFItemFacturaABM d;
    d.SetLetra("A");
    d.Inicializar("M", linea);
    EXPECT_EQ(d.FEIva->text(), "10,50");
    EXPECT_EQ(d.FEPcioUnit->text(), "100,00");
    for (int i = 0; i < 3; ++i)
        d.CalcularImportes();
    emit d.FEPcioUnit->Salida();
    const TItemFactura otra = d.Item();
    EXPECT_EQ(otra.PcioConIVA, linea.PcioConIVA);
    EXPECT_EQ(otra.netoUnit, linea.netoUnit);
    EXPECT_EQ(otra.Importe, linea.Importe);
}

// A price of 0, no description, or a rate the voucher has no bucket for
// keeps the dialog open with the lines.
TEST_F(ItemFacturaABM, Validacion)
{
    TFItemFacturaABM d;
    d.Inicializar("A");
    d.SetLetra("A");
    Teclear(d.FEIva, "27");
    d.AAceptarExecute();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(Lineas(), (QStringList{"- Por favor indique la descripción del ítem.",
                                     "- Por favor indique el precio de item.",
                                     "- La alícuota de IVA del ítem debe ser 0, 10,5 o 21."}));
}
}
