// The consortium windows used from the keyboard: Enter or Space on the
// focused "Buscar" of a new functional unit opens the owner's search, as a
// click does, and leaves the dialog open.
#include "consortia/DatosConsorcio.h"

#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/UnidadFuncionalABM.h"

#include <QApplication>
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

} // namespace
