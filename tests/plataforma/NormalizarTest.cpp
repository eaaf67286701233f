/*
 * Runs one table of texts through the C++ normaliser and the SQL function of the same name, and
 * requires the same result from both. It then stores currency names and searches them with LIKE,
 * normalising column and pattern alike, so accents and capitals stop mattering on either side.
 */
#include "apoyo/BaseDePrueba.h"
#include "plataforma/FuncionesBase.h"

#include <QSqlQuery>

// normalizar() gives the same text on both engines and in C++, and a search
// through it finds "Pérez" when "perez" is typed.
class NormalizarBD : public BaseDePrueba
{
};

TEST_F(NormalizarBD, MinusculasSinAcentosEnAmbosMotores)
{
    struct Caso {
        const char *texto;
        const char *esperado;
    };
    const Caso casos[] = {
        {"Pérez", "perez"},
        {"ÑANDÚ Güemes", "nandu guemes"},
        {"Ángela O'Neil", "angela o'neil"},
        {"Çà va", "ca va"},
        {"100% Río_Cuarto", "100% rio_cuarto"},
        {"", ""},
    };
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(FuncionesBase::Normalizar(texto), QString::fromUtf8(c.esperado)) << c.texto;
        EXPECT_EQ(con().Escalar("SELECT normalizar(:t)", {{"t", texto}}).toString(), QString::fromUtf8(c.esperado))
            << c.texto;
    }
    // NULL has to stay NULL rather than become an empty string, which the table above covers
    // separately.
    EXPECT_TRUE(con().Escalar("SELECT normalizar(NULL)").isNull());

    // A search through it, with the typed text taken literally.
    for (const char *nombre : {"Pérez", "PEREZ", "Perezoso", "100% Pérez", "Otro"})
        con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES ((SELECT MAX(idMoneda) + 1 FROM Monedas), :n)",
                        {{"n", QString::fromUtf8(nombre)}});
    // The pattern is normalised too, so its wildcards and backslashes must come through unchanged
    // for ESCAPE to work.
    auto buscar = [this](const QString &patron) {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT Nombre FROM Monedas WHERE normalizar(Nombre) LIKE normalizar(:p) ESCAPE '\\'"
                                     " ORDER BY idMoneda",
                                     {{"p", patron}});
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    EXPECT_EQ(buscar("%perez%"), (QStringList{"Pérez", "PEREZ", "Perezoso", "100% Pérez"}));
    // The escaped percent sign is literal: "100% Pérez" matches because "100% p" appears in its
    // normalised form "100% perez".
    EXPECT_EQ(buscar("%100\\% p%"), QStringList{"100% Pérez"});
    EXPECT_EQ(buscar("%\\%%"), QStringList{"100% Pérez"});
}
