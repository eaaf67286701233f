#include "apoyo/BaseDePrueba.h"
#include "plataforma/Errores.h"
#include "plataforma/LectorPlanilla.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <tuple>
#include <gtest/gtest.h>

namespace {

QString dato(const QString &nombre)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VARDELIA_DATOS_PRUEBA)
        + QLatin1Char('/') + nombre;
}

class LectorPlanilla : public CarpetaDePrueba
{
protected:
    QString Escribir(const QString &nombre, const QByteArray &contenido)
    {
        return EscribirArchivoDePrueba(QDir(Raiz()).filePath(nombre), contenido);
    }
};

} // namespace

// The same sheet saved in the three formats reads the same block: the first
// worksheet only, numbers as numbers, texts as texts, empty cells empty.
TEST_F(LectorPlanilla, LosTresFormatosLeenLaMismaHoja)
{
    for (const char *archivo : {"unidades.xlsx", "unidades.xls", "unidades.csv"}) {
        SCOPED_TRACE(archivo);
        const HojaPlanilla h = LeerPlanilla(dato(QString::fromLatin1(archivo)));
        ASSERT_EQ(h.Filas(), 5);
        EXPECT_EQ(h.Columnas(), 7);
        EXPECT_EQ(h.Celda(0, 0).ComoTexto(), "Cod UF");
        EXPECT_EQ(h.Celda(1, 6).ComoTexto(), QString::fromUtf8("García Ana"));
        EXPECT_EQ(h.Celda(1, 5).tipo, CeldaPlanilla::Tipo::Numero);
        EXPECT_DOUBLE_EQ(h.Celda(1, 5).numero, 25.5);
        EXPECT_EQ(h.Celda(1, 4).ComoTexto(), "1");
        EXPECT_EQ(h.Celda(3, 4).tipo, CeldaPlanilla::Tipo::Texto); // "3" typed as text
        EXPECT_EQ(h.Celda(4, 0).ComoTexto(), "104");
        EXPECT_EQ(h.Celda(4, 1).ComoTexto(), "5005");
        EXPECT_TRUE(h.Celda(4, 6).EsVacia());
        EXPECT_TRUE(h.Celda(40, 40).EsVacia());
    }
    // Quotes keep a delimiter inside a CSV field.
    EXPECT_EQ(LeerPlanilla(dato("unidades.csv")).Celda(2, 6).ComoTexto(), QString::fromUtf8("López; Juan"));
}

// A formula keeps the value its workbook saved; one saved without a value
// is an empty cell marked as a formula, and the block reaches it.
TEST_F(LectorPlanilla, FormulasConYSinValor)
{
    const HojaPlanilla h = LeerPlanilla(dato("formulas.xlsx"));
    ASSERT_EQ(h.Filas(), 2);
    EXPECT_EQ(h.Columnas(), 4);
    EXPECT_DOUBLE_EQ(h.Celda(0, 0).numero, 2);
    EXPECT_EQ(h.Celda(0, 2).ComoTexto(), "Total");
    // B1 has no value, B2 an empty one (<v></v>, as a formula never
    // calculated is saved), D2 a shared formula without value.
    for (const auto &[fila, columna, sinValor] : {std::tuple{0, 0, false}, {0, 1, true}, {0, 2, false}, {1, 3, true},
                                                 {1, 0, false}, {1, 1, true}}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(fila).arg(columna).toStdString());
        EXPECT_EQ(h.Celda(fila, columna).formulaSinValor, sinValor);
        EXPECT_EQ(h.Celda(fila, columna).EsVacia(), sinValor || (fila == 1 && columna == 0));
    }
}

TEST_F(LectorPlanilla, ArchivosQueNoSePuedenLeer)
{
    EXPECT_THROW(LeerPlanilla(QDir(Raiz()).filePath("no_existe.xlsx")), ErrorArchivo);
    EXPECT_THROW(LeerPlanilla(Escribir("roto.xlsx", "esto no es un zip")), ErrorArchivo);
    EXPECT_THROW(LeerPlanilla(Escribir("roto.xls", QByteArray(600, 'x'))), ErrorArchivo);
    EXPECT_THROW(LeerPlanilla(Escribir("hoja.ods", "x")), ErrorArchivo);
    EXPECT_THROW(LeerPlanilla(Escribir("abierta.csv", "a;\"b\n")), ErrorArchivo);
    // A CSV in Latin-1 and one with only the heading.
    HojaPlanilla h = LeerPlanilla(Escribir("latin.csv", QByteArray("Nombre,C\xF3" "digo\r\nPe\xF1" "a,7\r\n")));
    EXPECT_EQ(h.Celda(1, 0).ComoTexto(), QString::fromUtf8("Peña"));
    EXPECT_EQ(h.Celda(0, 1).ComoTexto(), QString::fromUtf8("Código"));
    h = LeerPlanilla(Escribir("titulo.csv", "a;b;c\n\n\n"));
    EXPECT_EQ(h.Filas(), 1);
    EXPECT_EQ(h.Columnas(), 3);
}

// A CSV field is a number only when written in plain decimals; "1e5",
// "inf" or "12a" stay text as typed, so that an import can name them.
TEST_F(LectorPlanilla, NumerosDeUnCsvSoloEnDecimales)
{
    const HojaPlanilla h = LeerPlanilla(Escribir("numeros.csv", "12;-3,5;.5;1e5;inf;12a;0x10\n"));
    for (int c : {0, 1, 2})
        EXPECT_EQ(h.Celda(0, c).tipo, CeldaPlanilla::Tipo::Numero) << c;
    EXPECT_DOUBLE_EQ(h.Celda(0, 1).numero, -3.5);
    for (int c : {3, 4, 5, 6}) {
        EXPECT_EQ(h.Celda(0, c).tipo, CeldaPlanilla::Tipo::Texto) << c;
    }
    EXPECT_EQ(h.Celda(0, 3).ComoTexto(), "1e5");
}
