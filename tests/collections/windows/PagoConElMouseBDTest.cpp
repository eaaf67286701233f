// "Nuevo Pago" entered with the mouse, as a new employee does: a click into
// "Pagado:" at the end of the proposed amount and the figure typed; what
// was typed is what "Asentar pago" posts.
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "collections/interface/RegistroCobranzas.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>

namespace {

class PagoConElMouseBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    }
    void TearDown() override
    {
        RegistrarImpresionReciboInquilino(nullptr);
        VentanasDeCobroBD::TearDown();
    }
};

TEST_F(PagoConElMouseBD, UnClicEnPagadoYLoTecleadoEsLoQueSeAsienta)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "139500";
    const int id = ContratoCompleto(d);
    GastoFijo(id, {});                     // 300
    Concepto(id, "Reparación", "80", 1, 2024);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);
    TFPagoAlquilerABM v;
    v.SetConexion(&con());
    v.Inicializar('A', 0, &a);
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    EXPECT_EQ(v.Panel3->text(), "Nuevo Pago");
    ASSERT_EQ(v.EPagado->text(), "139880,00");

    // The click lands after the decimals; the whole amount is selected.
    QTest::mouseClick(v.EPagado, Qt::LeftButton, Qt::NoModifier,
                      QPoint(v.EPagado->width() - 3, v.EPagado->height() / 2));
    EXPECT_TRUE(v.EPagado->hasFocus());
    EXPECT_EQ(v.EPagado->selectedText(), "139880,00");
    QTest::keyClicks(v.EPagado, "100000");
    QTest::keyClick(v.EPagado, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.EPagado->text(), "100000,00");

    v.AAceptar->trigger(); // "Asentar pago"
    QSqlQuery q = con().Ejecutar("SELECT aCuenta FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(LeerImporte(q.value(0)), I("100000"));
    EXPECT_FALSE(q.next());
}

} // namespace
