// The fees withheld from an owner, invoiced from the owner payment's
// "Facturar Honorarios vía AFIP" against the loopback stand-in of the tax
// authority: what the voucher stores and what the authority receives total
// what the owner was charged, whether the agency adds VAT to its fees or not.
#include "apoyo/ClaveDeGrabacion.h"
#include "invoicing/ApoyoAutorizacion.h"
#include "invoicing/ApoyoFacturacion.h"
#include "owners/DatosPropietarios.h"

#include "apoyo/ServiciosGrabados.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/ObtieneCAE_Electronico.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "shell/kit/ModuloDatos.h"

#include <QAction>
#include <QRegularExpression>

namespace {

class FacturaHonorariosPropietarioBD
    : public AutorizacionDePrueba<FacturacionDePrueba<ConServiciosGrabados<BasePropietariosBD>>>
{
protected:
    void SetUp() override
    {
        AutorizacionDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Instalacion();
        con().Modificar("UPDATE Empresa SET IdCondIva = 'RI' WHERE idEmpresa = :e", {{"e", idEmpresa}});
        // The voucher editor works on the program's connection, as it does
        // when the owner payment opens it.
        principal = std::make_unique<TDM>();
        principal->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = principal.get();
        // A registered VAT payer: the fees are invoiced with letter "A".
        con().Modificar("UPDATE Personas SET idCondIva = 'RI', CUIT = '20-12345678-6' WHERE idPersona = :p",
                        {{"p", propietario}});
        // The voucher editor issues the new voucher at the point of sale of
        // the stand-in; the voucher shown afterwards is only looked at.
        Modal::Enganchar("TFFacturaABM", [this](QDialog &d) {
            auto &e = dynamic_cast<TFFacturaABM &>(d);
            if (e.Modo() != QLatin1String("A"))
                return int(QDialog::Rejected);
            e.ElegirSucursal(sucursal);
            e.AFacturarExecute();
            return e.result();
        });
        ApoyoFacturacion::EngancharAutorizacion([this] { return OtraConexion(); });
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        DM = nullptr;
        principal.reset();
        AutorizacionDePrueba::TearDown();
    }

    // An amount of the last voucher the authority received.
    QString Enviado(const char *campo) const
    {
        QString cuerpo;
        for (const AfipFalso::Pedido &p : afip->Pedidos())
            if (p.operacion == QLatin1String("FECAESolicitar"))
                cuerpo = QString::fromUtf8(p.cuerpo);
        const QRegularExpression re(QStringLiteral("%1>([^<]*)<").arg(QLatin1String(campo)));
        return re.match(cuerpo).captured(1);
    }

    std::unique_ptr<TDM> principal;
};

// A rent of 500 000 with a billable commission of 5 %: 25 000 withheld.
// Without VAT on the fees the voucher is net 25 000 / 1,21 = 20 661,16 and
// VAT 20 661,157 x 21 % = 4 338,84; with it the owner was charged 25 000 +
// 21 % = 30 250 and the voucher is 25 000 + 5 250. Either way the voucher
// and what the authority receives total what was withheld. An owner who is
// a final consumer gets letter B, with the same net and VAT (the agency's
// fees are taxed whoever pays them), nothing exempt.
TEST_F(FacturaHonorariosPropietarioBD, ElComprobanteSumaLoCobradoAlPropietario)
{
    struct Caso {
        const char *porcIva, *condicion, *letra;
        const char *honorarios, *neto, *iva;
    } casos[] = {
        {"0", "RI", "A", "25000", "20661.16", "4338.84"},
        {"21", "RI", "A", "30250", "25000", "5250"},
        {"0", "CF", "B", "25000", "20661.16", "4338.84"},
    };
    const int a = ContratoDe("A1", "500000");
    int mes = 4;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.porcIva) + " " + c.condicion);
        con().Modificar("UPDATE Personas SET idCondIva = :c WHERE idPersona = :p",
                        {{"c", c.condicion}, {"p", propietario}});
        const int cobrado = Cobrado(a, ++mes, "500000");
        con().Modificar("UPDATE PagosAlquilerEnc SET porcComisionFacturable = 5 * 10000 WHERE idPago = :p",
                        {{"p", cobrado}});
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos({cobrado});
        dm.SetPorcIva(I(c.porcIva));
        const int idPago = dm.Asentar(Asiento(mes), UnaClave());
        EXPECT_EQ(LeerImporte(Valor("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p",
                                    {{"p", idPago}})),
                  I(c.honorarios));

        TFPagoAPropietarioABM v;
        v.SetConexion(&con());
        v.Inicializar("D", idPago);
        ASSERT_TRUE(v.AFacturar->isVisible());
        v.AFacturar->trigger();
        const int idFactura =
            LeerEntero(Valor("SELECT idFacturacion FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", idPago}}), 0);
        ASSERT_GT(idFactura, 0) << (reportes.empty() ? std::string() : reportes.back().lineas.join('|').toStdString());
        EXPECT_EQ(Columna(idFactura, "estadoAFIP").toString(), "A");
        EXPECT_EQ(Columna(idFactura, "nro").toString().left(1), c.letra);
        EXPECT_EQ(LeerImporte(Columna(idFactura, "neto")), I(c.neto));
        EXPECT_EQ(LeerImporte(Columna(idFactura, "iva")), I(c.iva));
        EXPECT_EQ(LeerImporte(Columna(idFactura, "exento")), Importe());
        EXPECT_EQ(LeerImporte(Columna(idFactura, "total")), I(c.honorarios));
        EXPECT_EQ(Importe::DesdeTexto(Enviado("ImpNeto")), I(c.neto));
        EXPECT_EQ(Importe::DesdeTexto(Enviado("ImpIVA")), I(c.iva));
        EXPECT_EQ(Enviado("ImpOpEx"), "0.00");
        EXPECT_EQ(Importe::DesdeTexto(Enviado("ImpTotal")), I(c.honorarios));
    }
}

} // namespace
