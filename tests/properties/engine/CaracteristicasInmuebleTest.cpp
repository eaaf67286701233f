/*
 * Checks how a property's characteristics become pairs of label and value, without a database.
 * Fila stands for the property row and the texts of its choice lists, and hands both to Armar as
 * look-up functions. Armar fills two parallel lists whose layout depends on the group number: the
 * same row gives thirty pairs for a house and ten for a field. The rules for areas, lengths and
 * years are tested alone first and then show up inside the blocks.
 */
#include "properties/engine/CaracteristicasInmueble.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using namespace CaracteristicasInmueble;

// A property row as a map of columns (a missing column is Null) and the
// texts its choice lists show.
struct Fila {
    QHash<QString, QVariant> columnas;
    QHash<QString, QString> listas;

    // QHash::value gives a default value for an absent key, so a column left out of the map
    // reaches Armar as Null and a list left out as an empty text.
    void Armar(int grupo, QVariantList &rotulos, QVariantList &valores) const
    {
        CaracteristicasInmueble::Armar(
            grupo, [this](const QString &c) { return columnas.value(c); },
            [this](const QString &c) { return listas.value(c); }, rotulos, valores);
    }
};

TEST(CaracteristicasInmueble, ReglasDeValores)
{
    struct Caso {
        QVariant valor;
        const char *m2, *metros;
    };
    // MetrosCuadrados rounds to whole metres and turns what is not a number into 0. Metros keeps
    // the value as written and shows a dash for Null or blanks, so a measure like "12,5 x 30"
    // survives only there.
    const Caso casos[] = {
        {120.6, "121 Mtrs2.", "120.6 Mtrs."},
        {120.5, "120 Mtrs2.", "120.5 Mtrs."}, // an exact half goes to the even number
        {121.5, "122 Mtrs2.", "121.5 Mtrs."},
        {0.4, "0 Mtrs2.", "0.4 Mtrs."},
        {QVariant(), "0 Mtrs2.", "-"},
        {QString("  "), "0 Mtrs2.", "-"},
        {QString("12,5 x 30"), "0 Mtrs2.", "12,5 x 30 Mtrs."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(MetrosCuadrados(c.valor), QString::fromUtf8(c.m2));
        EXPECT_EQ(Metros(c.valor), QString::fromUtf8(c.metros));
    }
    EXPECT_EQ(Anios(15), QStringLiteral("15 Años."));
    EXPECT_EQ(Anios(QVariant()), QStringLiteral("0 Años."));
}

TEST(CaracteristicasInmueble, TreintaParesPorGrupo)
{
    Fila f;
    // One row feeds all the groups, and a column can land in different places: the 15 years are
    // entry 16 of a house and entry 29 of a flat.
    f.columnas = {{"cantDormitorios", 3},       {"cantBanios", 2},        {"patio", 1},
                  {"pileta", 0},                {"antiguedad", 15},       {"supCubierta", 120.6},
                  {"supTerreno", 300.5},        {"medidaTerrenoFrente", QString()},
                  {"medidaTerrenoFondo", "30"}, {"pisosEdificio", 2},     {"agua", 1},
                  {"luz", 1},                   {"potreros", 4},          {"nombreLoteo", "0341 155 1234"},
                  {"garaje", 1},                {"expensas", 1},          {"supPropia", 48.0}};
    f.listas = {{"tipoCocina", "Individual"}, {"tipoAptitud", "Ganadería"}, {"tipoPosicion", "Frente"}};

    struct Caso {
        int grupo;
        int pares; // entries with a label
        int indice;
        const char *rotulo;
        QVariant valor;
    };
    // The 300.5 of supTerreno shows as 300 by the half-to-even rule, and the empty
    // medidaTerrenoFrente as a dash.
    const Caso casos[] = {
        // houses
        {1, 30, 0, "Dormitorios:", 3},
        {1, 30, 1, "Dor. Suite:", QVariant()},
        {1, 30, 5, "Patio:", QString("Sí")},
        {1, 30, 12, "Pileta:", QString("No")},
        {1, 30, 16, "Antigüedad:", QString("15 Años.")},
        {1, 30, 17, "Terreno:", QString("300 Mtrs2.")},
        {1, 30, 18, "Sup. cubierta:", QString("121 Mtrs2.")},
        {1, 30, 19, "Terreno frente:", QString("-")},
        {1, 30, 22, "Terreno fondo:", QString("30 Mtrs.")},
        {1, 30, 23, "Cocina:", QString("Individual")},
        {1, 30, 24, "Living:", QString()},
        {1, 30, 29, "Sist. frio:", QString()},
        // flats
        {2, 30, 5, "Patio Int.:", QString("Sí")},
        {2, 30, 20, "Posición:", QString("Frente")},
        {2, 30, 26, "Sup. total:", QString("48 Mtrs2.")},
        {2, 30, 29, "Antigüedad:", QString("15 Años.")},
        // plots: fourteen pairs
        {3, 14, 0, "Agua corriente:", QString("Sí")},
        {3, 14, 11, "Terreno:", QString("300 Mtrs2.")},
        {3, 14, 13, "Terreno fondo:", QString("30 Mtrs.")},
        // fields: ten pairs; the telephone is kept in nombreLoteo
        {4, 10, 0, "Potreros:", 4},
        {4, 10, 8, "Aptitud:", QString("Ganadería")},
        {4, 10, 9, "Teléfono:", QString("0341 155 1234")},
        // garages: twelve pairs
        {5, 12, 0, "Portón automático:", QString("Sí")},
        {5, 12, 7, "Estacionamiento:", QString()},
        {5, 12, 11, "Expensas:", QString("Sí")},
        // no group: no block
        {0, 0, 0, "", QString()},
        {-1, 0, 0, "", QString()},
        {9, 0, 0, "", QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.grupo) + " #" + std::to_string(c.indice));
        // The label list starts with an old entry that Armar must replace; appending to it would
        // make the size Cantidad plus one.
        QVariantList rotulos{QString("resto")}, valores;
        f.Armar(c.grupo, rotulos, valores);
        // ASSERT and not EXPECT, because the indexing below would run past the end of a shorter
        // list.
        ASSERT_EQ(rotulos.size(), Cantidad);
        ASSERT_EQ(valores.size(), Cantidad);
        int conRotulo = 0;
        for (const QVariant &r : rotulos)
            conRotulo += r.toString().isEmpty() ? 0 : 1;
        EXPECT_EQ(conRotulo, c.pares);
        // Both lists keep their full length for each group, and the places after its last pair
        // hold empty texts: for a field, from entry 10 on.
        for (int i = c.pares; i < Cantidad; ++i)
            EXPECT_EQ(valores[i], QVariant(QString())) << i;
        EXPECT_EQ(rotulos[c.indice].toString(), QString::fromUtf8(c.rotulo));
        // Null is checked apart, because toString gives an empty text for a Null and for an empty
        // string alike and would hide the difference.
        if (c.valor.isNull())
            EXPECT_TRUE(valores[c.indice].isNull()) << valores[c.indice].toString().toStdString();
        else
            EXPECT_EQ(valores[c.indice].toString(), c.valor.toString());
    }
}

} // namespace
