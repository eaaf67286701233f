// The cash windows used from the keyboard as a user goes: Tab out of the
// concept of an extra entry or exit into its amount, a whole exit written
// from the menu without the mouse, and Enter on the focused "Aceptar" of a
// new business-unit adjustment.
#include "cash_sales/ApoyoVentanasCaja.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/VentanasBalance.h"
#include "cash_sales/engine/MovimientosCaja.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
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

// Cuentas › "Entradas y salidas de caja" with the keyboard alone: Tab to the
// exits' "Agregar" and Enter. The editor opens on the concept (the kind is
// the list's: its options cannot be changed), where Ctrl+Tab types a tab;
// Shift+Tab goes up to the time and the date, Tab back down to the concept,
// the amount, the collecting entity and "Aceptar" (never back up to the
// date), and Enter stores the exit as typed. The list and the cash book
// take it away from the balance: "Pago de luz" for 300,25 gives -300,25.
TEST_F(TecladoEnCajaBD, SalidaConElTecladoDesdeElMenu)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    auto *lista = qobject_cast<TFEntradaSalida *>(sesion.Elegir("EntradasySalidas1"));
    ASSERT_NE(lista, nullptr);
    auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    auto teclear = [](const QString &texto) { QTest::keyClicks(QApplication::focusWidget(), texto); };
    auto nombreDelFoco = [] {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    };

    QStringList recorrido;
    bool abierto = false;
    Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
        auto &e = static_cast<TFEntradaSalidaABM &>(d);
        abierto = true;
        EXPECT_TRUE(Activar(e));
        EXPECT_EQ(QApplication::focusWidget(), e.MConcepto);
        EXPECT_TRUE(e.rbSalida->isChecked());
        EXPECT_FALSE(e.rbEntrada->isEnabled());
        // Up and back: the fields as they stand on the window.
        tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), e.MEHora);
        tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), e.DTPFecha);
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e.MConcepto);
        teclear("Pago de luz");
        tecla(Qt::Key_Tab, Qt::ControlModifier);
        teclear("agosto");
        tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e.FEMonto);
        teclear("300,25");
        // The date takes as many Tabs as it has parts to go through.
        for (int i = 0; i < 10 && QApplication::focusWidget() != e.TB_Aceptar; ++i) {
            tecla(Qt::Key_Tab);
            if (recorrido.value(recorrido.size() - 1) != nombreDelFoco())
                recorrido << nombreDelFoco();
        }
        tecla(Qt::Key_Return);
        return e.result();
    });
    for (int i = 0; i < 40 && QApplication::focusWidget() != lista->TBAgregarS; ++i)
        tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lista->TBAgregarS);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(abierto);

    EXPECT_EQ(recorrido, QStringList({"DBLRecaudadora", "TB_Aceptar"}));
    EXPECT_TRUE(reportes.empty()) << (reportes.empty() ? "" : reportes[0].lineas.join('\n').toStdString());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Concepto = 'Pago de luz\tagosto'"
                     " AND Monto = 3002500"),
              1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento <> 'S'"), 0);
    EXPECT_EQ(lista->LTotalSalidas->text(), "300,25");
    EXPECT_EQ(lista->LTotal->text(), "-300,25");
    EXPECT_EQ(MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroMovimientosAbiertos(), idEmpresa).Saldo(),
              -Pesos("300.25"));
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
