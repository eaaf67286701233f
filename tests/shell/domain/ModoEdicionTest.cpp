// The edit modes read from the letters the windows are opened with.
#include "shell/domain/ModoEdicion.h"

#include <QString>
#include <gtest/gtest.h>

TEST(ModoEdicion, CadaLetraNombraSuModoYVuelveALaMisma)
{
    // Blanks and case are ignored, so " m " reads as M. The whole text must be one known letter:
    // "AM" gives no mode rather than that of its first letter.
    const struct {
        const char *letra;
        std::optional<ModoEdicion> modo;
    } casos[] = {
        {"A", ModoEdicion::Alta},      {"M", ModoEdicion::Modificacion}, {"D", ModoEdicion::Consulta},
        {"C", ModoEdicion::Cambio},    {"X", ModoEdicion::Gastos},       {"Y", ModoEdicion::Ajustes},
        {" m ", ModoEdicion::Modificacion}, {"x", ModoEdicion::Gastos},
        {"", std::nullopt},            {"Z", std::nullopt},              {"AM", std::nullopt},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ModoEdicionDeLetra(QString::fromLatin1(c.letra)), c.modo) << c.letra;
        // The way back always yields the clean capital, so " m " is expected to return as M. Cases
        // without a mode have no letter to compare.
        if (c.modo)
            EXPECT_EQ(LetraDeModo(*c.modo), QString::fromLatin1(c.letra).trimmed().toUpper().at(0)) << c.letra;
    }
}

TEST(ModoEdicion, UnModoQueElEditorNoAdmiteSoloMuestra)
{
    const auto admitidos = {ModoEdicion::Alta, ModoEdicion::Modificacion, ModoEdicion::Cambio};
    EXPECT_EQ(ModoAdmitido(ModoEdicion::Cambio, admitidos), ModoEdicion::Cambio);
    // Consulta is the fallback even though it is not in the admitted list.
    EXPECT_EQ(ModoAdmitido(ModoEdicion::Gastos, admitidos), ModoEdicion::Consulta);
    EXPECT_EQ(ModoAdmitido(std::nullopt, admitidos), ModoEdicion::Consulta);
}
