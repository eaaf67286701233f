// The content of a dataset handed to a keyed save: every value it saves,
// each cell apart from the next, the rows it deletes; not what the save fills
// in itself.
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A detail as an editor leaves it: its key, two texts, the audit columns and
// an amount last (a money cell, as the engines keep it).
std::unique_ptr<Dataset> Lineas(const QList<QVariantList> &filas)
{
    auto q = std::make_unique<Dataset>();
    q->DefinirCampos({"idLinea", "descripcion", "nota", "fechaAlta", "idUsuario", "monto"});
    q->SetSentencias(SentenciasDeTabla("Lineas", "idLinea"));
    q->CargarFilas(filas);
    return q;
}

QList<QVariantList> Ejemplo()
{
    return {{1, QStringLiteral("Expensas"), QStringLiteral("marzo"), QDate(2024, 3, 1), 7, Dinero(Importe::DesdeEntero(100))},
            {2, QStringLiteral("Luz"), QVariant(), QDate(2024, 3, 1), 7, Dinero(Importe::DesdeEntero(25))}};
}

QString Contenido(const Dataset &q) { return ContenidoDe(q); }

// Each value saved, changed alone, changes the content (the last column, a
// null, a row removed to be deleted among them); what the save fills in
// itself (the key, the audit stamps) does not.
TEST(ContenidoDeDataset, CadaValorGrabadoCuentaYLoQueLlenaLaGrabacionNo)
{
    struct Caso {
        const char *que;
        std::function<void(Dataset &)> cambiar;
        bool cambia;
    };
    const std::vector<Caso> casos = {
        {"una descripción", [](Dataset &q) { q.SetValor("descripcion", QStringLiteral("Expensas ")); }, true},
        {"la última columna, un importe", [](Dataset &q) { q.SetValor("monto", Dinero(Importe::DesdeCrudo(1'000'001))); },
         true},
        {"un nulo que toma valor", [](Dataset &q) {
             q.IrA(1);
             q.SetValor("nota", QString());
         }, true},
        {"una fila que se borra", [](Dataset &q) {
             q.IrA(1);
             q.Borrar();
         }, true},
        {"una fila nueva", [](Dataset &q) {
             q.Agregar();
             q.SetValor("descripcion", QStringLiteral("Agua"));
         }, true},
        {"la clave", [](Dataset &q) { q.SetValor("idLinea", 9); }, false},
        {"el sello de auditoría", [](Dataset &q) {
             q.SetValor("fechaAlta", QDate(2025, 1, 1));
             q.SetValor("idUsuario", 8);
         }, false},
    };
    const QString original = Contenido(*Lineas(Ejemplo()));
    EXPECT_EQ(Contenido(*Lineas(Ejemplo())), original);
    for (const Caso &c : casos) {
        auto q = Lineas(Ejemplo());
        c.cambiar(*q);
        q->Publicar();
        if (c.cambia)
            EXPECT_NE(Contenido(*q), original) << c.que;
        else
            EXPECT_EQ(Contenido(*q), original) << c.que;
    }
}

// Which rows are deleted is part of the content: removing one row or the
// other gives two contents, though what is left reads alike.
TEST(ContenidoDeDataset, LasFilasABorrarSonParteDelContenido)
{
    const QList<QVariantList> iguales = {{1, QStringLiteral("Luz"), QVariant(), QDate(), 7, qint64(5)},
                                         {2, QStringLiteral("Luz"), QVariant(), QDate(), 7, qint64(5)}};
    auto primera = Lineas(iguales);
    primera->IrA(0);
    primera->Borrar();
    auto segunda = Lineas(iguales);
    segunda->IrA(1);
    segunda->Borrar();
    EXPECT_NE(Contenido(*primera), Contenido(*segunda));
    EXPECT_NE(Contenido(*primera), Contenido(*Lineas({iguales.first()})));
}

// Cells that read alike when joined stay apart: a null and the text "\N",
// a separator inside a text and two cells, bytes that are not UTF-8.
TEST(ContenidoDeDataset, CeldasDistintasDanContenidosDistintos)
{
    const QString sep(QChar(0x1F));
    struct Caso {
        const char *que;
        QVariantList una;
        QVariantList otra;
    };
    const std::vector<Caso> casos = {
        {"nulo y \\N", {QVariant(), QStringLiteral("x")}, {QStringLiteral("\\N"), QStringLiteral("x")}},
        {"nulo y vacío", {QVariant(), QStringLiteral("x")}, {QString(""), QStringLiteral("x")}},
        {"separador dentro de una celda", {QStringLiteral("a") + sep + QStringLiteral("b"), QStringLiteral("c")},
         {QStringLiteral("a"), QStringLiteral("b") + sep + QStringLiteral("c")}},
        {"bytes que no son UTF-8", {QByteArray("\xFF\x01", 2), QStringLiteral("x")},
         {QByteArray("\xFE\x01", 2), QStringLiteral("x")}},
    };
    for (const Caso &c : casos) {
        Dataset una, otra;
        for (Dataset *q : {&una, &otra})
            q->DefinirCampos({"a", "b"});
        una.CargarFilas({c.una});
        otra.CargarFilas({c.otra});
        EXPECT_NE(Contenido(una), Contenido(otra)) << c.que;
    }
}

// The values a save writes itself into the current row are in the content
// as it writes them, so an attempt that failed after writing them leaves the
// content as it was; one it takes anew at each attempt is not in it; the
// columns the save fills in with what only it knows are not either.
TEST(ContenidoDeDataset, LosValoresDeLaGrabacionComoLosEscribe)
{
    const ValoresDeLaGrabacion fijados = {{QStringLiteral("nota"), QStringLiteral("calculada")},
                                          {QStringLiteral("monto"), qint64(42), true}};
    auto antes = Lineas(Ejemplo());
    const QString original = ContenidoDeDataset(*antes, {}, false, fijados);
    auto despues = Lineas(Ejemplo());
    FijarValoresDeLaGrabacion(*despues, fijados);
    EXPECT_EQ(ContenidoDeDataset(*despues, {}, false, fijados), original)
        << "the values written by a failed attempt";
    despues->SetValor("monto", qint64(43));
    despues->Publicar();
    EXPECT_EQ(ContenidoDeDataset(*despues, {}, false, fijados), original) << "a value taken anew";
    EXPECT_NE(ContenidoDeDataset(*antes, {}, false, {{QStringLiteral("nota"), QStringLiteral("otra")}}), original)
        << "a value the save writes otherwise";

    auto conPadre = Lineas(Ejemplo());
    conPadre->SetValor("descripcion", QStringLiteral("clave del padre"));
    conPadre->Publicar();
    EXPECT_EQ(ContenidoDeDataset(*conPadre, {QStringLiteral("descripcion")}),
              ContenidoDeDataset(*Lineas(Ejemplo()), {QStringLiteral("descripcion")}));
    EXPECT_EQ(ContenidoDe(FilasAGrabar{*conPadre, {QStringLiteral("descripcion")}}),
              ContenidoDe(FilasAGrabar{*Lineas(Ejemplo()), {QStringLiteral("descripcion")}}));
}

} // namespace
