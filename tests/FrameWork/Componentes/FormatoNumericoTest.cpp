/*
 * Checks the functions that carry numbers between text and decimal strings, with no control
 * involved. LeerDecimalEs turns typed or pasted text into a decimal with ".", RedondearDecimal
 * rounds such a string, DecimalATextoEs writes it with "," and DecimalCorto gives the short
 * decimal of a double.
 */
#include "FrameWork/Componentes/FormatoNumerico.h"

#include <gtest/gtest.h>

TEST(FormatoNumerico, LecturaDeTextosEscritosOPegados)
{
    struct Caso {
        const char *texto;
        bool valido;
        const char *decimal;
    };
    // With several points, or a comma after them, the points must separate groups of three:
    // "1.234.567" is read, "12.34,5" is not. A negative zero loses its sign but keeps its
    // decimals.
    const Caso casos[] = {
        {"", true, "0"},
        {"-", true, "0"},
        {",", true, "0"},
        {".", true, "0"},
        {"  12,5 ", true, "12.5"},
        {"0,00", true, "0.00"},
        {"0.00", true, "0.00"},
        {"-0,00", true, "0.00"},
        {"1234,56", true, "1234.56"},
        {"1.234,56", true, "1234.56"},
        {"1.234.567", true, "1234567"},
        {"1.5", true, "1.5"}, // a single "." is the decimal point typed as "."
        {",5", true, "0.5"},
        {"12,", true, "12"},
        {"-12,5", true, "-12.5"},
        {"12a", false, ""},
        {"abc", false, ""},
        {"1e5", false, ""},
        {"1,2,3", false, ""},
        {"12.34,5", false, ""},  // badly grouped thousands
        {"1.23.456", false, ""},
        {"--5", false, ""},
        {"5-", false, ""},
        {"+5", false, ""},
    };
    for (const Caso &c : casos) {
        QString decimal;
        EXPECT_EQ(LeerDecimalEs(QString::fromUtf8(c.texto), &decimal), c.valido) << c.texto;
        if (c.valido)
            EXPECT_EQ(decimal, QString::fromUtf8(c.decimal)) << c.texto;
    }
}

TEST(FormatoNumerico, RedondeoDecimalMitadLejosDeCero)
{
    struct Caso {
        const char *decimal;
        int decimales;
        const char *esperado;
    };
    // The carry can lengthen the number, 9.995 to "10.00", and a negative that rounds to zero
    // drops its sign.
    const Caso casos[] = {
        {"2.675", 2, "2.68"},  {"1.005", 2, "1.01"},   {"-2.675", 2, "-2.68"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},     {"2.4999", 0, "2"},     {"9.995", 2, "10.00"},  {"-0.004", 2, "0.00"},
        {"1.5", 3, "1.500"},   {"999.999", 2, "1000.00"}, {"0", 2, "0.00"},    {"12", 0, "12"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RedondearDecimal(c.decimal, c.decimales), QString::fromUtf8(c.esperado)) << c.decimal;
}

TEST(FormatoNumerico, EscrituraEnFormatoArgentino)
{
    // The flag decides whether thousands are grouped.
    EXPECT_EQ(DecimalATextoEs("-1234567.5", true), "-1.234.567,5");
    EXPECT_EQ(DecimalATextoEs("1234.50", false), "1234,50");
    EXPECT_EQ(DecimalATextoEs("123", true), "123");
    EXPECT_EQ(DecimalATextoEs("-0.00", true), "0,00");
    // The short form is "2.675", not the longer binary value just below it.
    EXPECT_EQ(DecimalCorto(2.675), "2.675");
    EXPECT_EQ(DecimalCorto(1e12), "1000000000000");
    EXPECT_EQ(DecimalCorto(-0.0), "0");
}
