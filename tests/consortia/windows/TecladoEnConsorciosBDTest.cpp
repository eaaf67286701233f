// The consortium windows used from the keyboard: Enter or Space on the
// focused "Buscar" of a new functional unit, and Enter in "Buscar Unidad
// Funcional", open the owner's search, as a click does, and leave the dialog
// open.
#include "consortia/DatosConsorcio.h"
#include "shell/SesionEnMenu.h"

#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/UnidadFuncionalABM.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class TecladoEnConsorciosBD : public BaseVentanasConsorcioBD
{
};

TEST_F(TecladoEnConsorciosBD, EnterOEspacioSobreBuscarDeLaNuevaUnidadFuncional)
{
    TFConsorcioABM consorcio;
    consorcio.SetConexion(&con());
    consorcio.Inicializar("A", -1);
    int busquedas = 0;
    Modal::Enganchar("TFBuscarPersona", [&](QDialog &) {
        ++busquedas;
        return int(QDialog::Rejected);
    });
    bool abierta = false;
    Modal::Enganchar("TFUnidadFuncionalABM", [&](QDialog &d) {
        auto &u = static_cast<TFUnidadFuncionalABM &>(d);
        EXPECT_EQ(u.Panel3->text(), "Nueva Unidad Funcional");
        u.show();
        QApplication::setActiveWindow(&u);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&u));
        for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Space}) {
            SCOPED_TRACE(int(tecla));
            const int antes = busquedas;
            u.BBuscar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(u.BBuscar, tecla);
            EXPECT_EQ(busquedas, antes + 1);
            EXPECT_TRUE(u.isVisible());
        }
        abierta = true;
        return int(QDialog::Rejected);
    });
    consorcio.AAgregarUnidad->trigger();
    EXPECT_TRUE(abierta);
    Modal::DesengancharTodo();
}

// "Registrar pago de unidad funcional" opens "Buscar Unidad Funcional" with
// the keyboard on "Buscar", the button drawn as the default one: Enter runs
// the owner's search and leaves the window open, also where no control of
// the window takes Enter.
TEST_F(TecladoEnConsorciosBD, EnterEnBuscarUnidadFuncionalBusca)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    int busquedas = 0;
    Modal::Enganchar("TFBuscarPersona", [&](QDialog &) {
        ++busquedas;
        return int(QDialog::Rejected);
    });
    bool abierta = false;
    Modal::Enganchar("TFBuscarUnidadesFuncionales", [&](QDialog &d) {
        auto &b = static_cast<TFBuscarUnidadesFuncionales &>(d);
        abierta = true;
        b.show();
        QApplication::setActiveWindow(&b);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&b));
        EXPECT_EQ(QApplication::focusWidget(), b.BBuscar);
        EXPECT_TRUE(b.BBuscar->isDefault());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(busquedas, 1);
        EXPECT_TRUE(b.isVisible());
        QTest::keyClick(&b, Qt::Key_Return);
        EXPECT_EQ(busquedas, 2);
        EXPECT_TRUE(b.isVisible());
        return int(QDialog::Rejected);
    });
    sesion.Elegir("AAsentarPagoConsorcio");
    EXPECT_TRUE(abierta);
}

} // namespace
