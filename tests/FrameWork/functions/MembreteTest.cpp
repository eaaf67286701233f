/*
 * Runs the two letterhead line builders over tables of inputs, then checks the joiner and the
 * captioner they could be built from on their own. Parts are joined with " | " and an empty one
 * drops out.
 */
#include "FrameWork/functions/FuncionesFormato.h"

#include <gtest/gtest.h>

// Letterhead lines: the parts that are not there leave neither their caption
// nor a separator behind.
TEST(Membrete, SoloLasPartesQueHay)
{
    struct Caso {
        const char *direccion, *telefonos, *lineaA;
    } lineasA[] = {
        {"Calle 7 nro 1234", "221 455-1234", "Calle 7 nro 1234 | Tel: 221 455-1234"},
        {"Calle 7 nro 1234", "", "Calle 7 nro 1234"},
        {"", "221 455-1234", "Tel: 221 455-1234"},
        {"  ", " ", ""},
    };
    for (const Caso &c : lineasA)
        EXPECT_EQ(LineaDireccionYTelefonos(c.direccion, c.telefonos), QString::fromUtf8(c.lineaA)) << c.lineaA;

    // The postal code goes in parentheses and a plain space, not the separator, ties it to the
    // town: "(1900) La Plata". With no town the separator follows it directly, as in "(1900) |
    // Buenos Aires".
    struct CasoB {
        const char *cp, *localidad, *provincia, *horarios, *dias, *lineaB;
    } lineasB[] = {
        {"1900", "La Plata", "Buenos Aires", "9 a 18", "Lunes a viernes",
         "(1900) La Plata | Buenos Aires | 9 a 18 | Lunes a viernes"},
        {"", "La Plata", "Buenos Aires", "", "", "La Plata | Buenos Aires"},
        {"1900", "", "Buenos Aires", "", "", "(1900) | Buenos Aires"},
        {"", "", "", "", "Sábados", "Sábados"},
        {"", "", "", "", "", ""},
    };
    for (const CasoB &c : lineasB)
        EXPECT_EQ(LineaLocalidadYHorarios(c.cp, QString::fromUtf8(c.localidad), c.provincia, c.horarios,
                                          QString::fromUtf8(c.dias)),
                  QString::fromUtf8(c.lineaB))
            << c.lineaB;

    EXPECT_EQ(UnirPartes({"Inmobiliaria Sur", "", "sur@agencia.com.ar"}), "Inmobiliaria Sur | sur@agencia.com.ar");
    EXPECT_EQ(ConRotulo("Tel: ", ""), "");
    // The value is trimmed before the caption goes in front, so " 4455 " gives "Tel: 4455".
    EXPECT_EQ(ConRotulo("Tel: ", " 4455 "), "Tel: 4455");
}
