// The cash windows used from the keyboard as a user goes: Tab out of the
// concept of an extra entry or exit into its amount, and Enter on the focused
// "Aceptar" of a new business-unit adjustment.
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/VentanasBalance.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class TecladoEnCajaBD : public CajaVentanasBD
{
protected:
    void TearDown() override
    {
        ParametrosEmpresa = TParametros();
        UsuarioActual.verBalanceUnidadesDeNegocio = false;
        CajaVentanasBD::TearDown();
    }
    static bool Activar(QWidget &v)
    {
        v.show();
        QApplication::setActiveWindow(&v);
        return QTest::qWaitForWindowActive(&v);
    }
};

// "Entradas y Salidas", "Agregar" an exit: the concept typed, Tab, the
// amount typed: Tab went to "Monto:", so the concept is what was typed and
// the amount is stored.
TEST_F(TecladoEnCajaBD, TabSaleDelConceptoAlMonto)
{
    TFEntradaSalida lista;
    lista.SetConexion(&con());
    lista.show();
    Modal::Enganchar("TFEntradaSalidaABM", [](QDialog &d) {
        auto &e = static_cast<TFEntradaSalidaABM &>(d);
        EXPECT_TRUE(Activar(e));
        e.MConcepto->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e.MConcepto, "Pago de luz");
        QTest::keyClick(e.MConcepto, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e.FEMonto);
        QTest::keyClicks(QApplication::focusWidget(), "1500");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        e.AAceptarExecute();
        return e.result();
    });
    lista.AAgregarSExecute();
    EXPECT_TRUE(reportes.empty()) << (reportes.empty() ? "" : reportes[0].lineas.join('\n').toStdString());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Concepto = 'Pago de luz'"
                     " AND Monto = 15000000"),
              1);
}

// The business units' "Agregar ajuste": Tab to the panel's "Aceptar" and
// Enter stores the adjustment, as a click does.
TEST_F(TecladoEnCajaBD, EnterSobreAceptarDelNuevoAjuste)
{
    ParametrosEmpresa.verCGBalance = true;
    ParametrosEmpresa.usaUnidadesDeNegocio = true;
    UsuarioActual.verBalanceUnidadesDeNegocio = true;
    UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
    TFCajaGeneral caja;
    caja.SetConexion(&con());
    ASSERT_TRUE(Activar(caja));
    TFPanelUnidadesNegocio &u = *caja.TSUnidadesNegocio;
    for (QTabWidget *t : caja.findChildren<QTabWidget *>())
        if (t->indexOf(&u) >= 0)
            t->setCurrentWidget(&u);
    u.BAgregarAjuste->click();
    ASSERT_TRUE(u.PAjuste->isVisible());
    u.FEPorcentajes[3]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(u.FEPorcentajes[3], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), u.BAceptarAjuste);
    QTest::keyClick(u.BAceptarAjuste, Qt::Key_Return);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AjustesUnidadDeNegocios"), 1);
    EXPECT_FALSE(u.PAjuste->isVisibleTo(&u));
}

} // namespace
