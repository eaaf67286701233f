// The content a save-once key is prepared for, built from the values a save
// hands its engine: two different saves never share it, the same save always
// gives it again.
#include "plataforma/ContenidoDeGrabacion.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

enum class Modo { Alta, Modificacion };

struct Cuota {
    QDate vencimiento;
    Importe monto;
};

// A record of the kinds of fields the engines' data carry.
struct Datos {
    int id = 0;
    bool depositado = false;
    QChar tipo = QLatin1Char('I');
    QString concepto;
    QDate fecha;
    QTime hora;
    Importe monto;
    double porcentaje = 0;
    Modo modo = Modo::Alta;
    QVariant idRecaudadora;
    std::optional<int> idCierre;
    QList<Cuota> cuotas;
    std::vector<QString> notas;
};

Datos ejemplo()
{
    Datos d;
    d.id = 7;
    d.concepto = QStringLiteral("Expensas");
    d.fecha = QDate(2024, 3, 10);
    d.hora = QTime(9, 30);
    d.monto = Importe::DesdeCrudo(1'234'500);
    d.porcentaje = 2.5;
    d.idRecaudadora = 3;
    d.cuotas = {{QDate(2024, 4, 10), Importe::DesdeCrudo(100'000)}};
    d.notas = {QStringLiteral("a")};
    return d;
}

// Every field of a record is part of its content: changing any one of them
// alone gives another content.
TEST(ContenidoDeGrabacion, CadaCampoDeUnRegistroCuenta)
{
    struct Caso {
        const char *campo;
        std::function<void(Datos &)> cambiar;
    };
    const std::vector<Caso> casos = {
        {"id", [](Datos &d) { d.id = 8; }},
        {"depositado", [](Datos &d) { d.depositado = true; }},
        {"tipo", [](Datos &d) { d.tipo = QLatin1Char('E'); }},
        {"concepto", [](Datos &d) { d.concepto = QStringLiteral("Expensas "); }},
        {"fecha", [](Datos &d) { d.fecha = d.fecha.addDays(1); }},
        {"hora", [](Datos &d) { d.hora = d.hora.addSecs(60); }},
        {"monto", [](Datos &d) { d.monto = Importe::DesdeCrudo(1'234'501); }},
        {"porcentaje", [](Datos &d) { d.porcentaje = 2.5000001; }},
        {"modo", [](Datos &d) { d.modo = Modo::Modificacion; }},
        {"idRecaudadora", [](Datos &d) { d.idRecaudadora = QVariant(); }},
        {"idCierre", [](Datos &d) { d.idCierre = 0; }},
        {"cuota", [](Datos &d) { d.cuotas[0].monto = Importe::DesdeCrudo(100'001); }},
        {"cuotas", [](Datos &d) { d.cuotas.append(d.cuotas.first()); }},
        {"notas", [](Datos &d) { d.notas.clear(); }},
    };
    const QString original = ContenidoDe(ejemplo());
    EXPECT_EQ(ContenidoDe(ejemplo()), original);
    for (const Caso &c : casos) {
        Datos d = ejemplo();
        c.cambiar(d);
        EXPECT_NE(ContenidoDe(d), original) << c.campo;
    }
}

// Values that read alike in a joined text stay apart: a null and an empty
// text, where one value ends and the next begins, a list's elements and
// loose values, a tag and no tag.
TEST(ContenidoDeGrabacion, ValoresDistintosDanContenidosDistintos)
{
    struct Caso {
        const char *nombre;
        QString uno;
        QString otro;
    };
    const QString ab = QStringLiteral("a\x1f"
                                      "b");
    const std::vector<Caso> casos = {
        {"nulo y vacío", ContenidoDe(QString()), ContenidoDe(QStringLiteral(""))},
        {"variante nula y vacía", ContenidoDe(QVariant()), ContenidoDe(QVariant(QString()))},
        {"límite entre textos", ContenidoDe(QStringLiteral("ab"), QStringLiteral("c")),
         ContenidoDe(QStringLiteral("a"), QStringLiteral("bc"))},
        {"separador dentro de un texto", ContenidoDe(ab), ContenidoDe(QStringLiteral("a"), QStringLiteral("b"))},
        {"lista y valores sueltos", ContenidoDe(QList<int>{1, 2}), ContenidoDe(1, 2)},
        {"listas anidadas", ContenidoDe(QList<QList<int>>{{1}, {2}}), ContenidoDe(QList<QList<int>>{{1, 2}, {}})},
        {"opcional vacío y cero", ContenidoDe(std::optional<int>()), ContenidoDe(std::optional<int>(0))},
        {"acción", ContenidoDe(QStringLiteral("cancelar"), 5), ContenidoDe(QStringLiteral("rehabilitar"), 5)},
        {"importe", ContenidoDe(Importe::DesdeCrudo(1)), ContenidoDe(Importe())},
        {"verdadero y falso", ContenidoDe(true), ContenidoDe(false)},
        {"registro y sus campos sueltos", ContenidoDe(Cuota{QDate(2024, 1, 1), Importe()}),
         ContenidoDe(QDate(2024, 1, 1), Importe())},
        // Bytes are not read as text: invalid UTF-8 would read alike.
        {"bytes que no son UTF-8", ContenidoDe(QByteArray("\xFF\x01", 2)), ContenidoDe(QByteArray("\xFE\x01", 2))},
        {"bytes en una variante", ContenidoDe(QVariant(QByteArray("\xFF\x01", 2))),
         ContenidoDe(QVariant(QByteArray("\xFE\x01", 2)))},
        {"bytes nulos y vacíos", ContenidoDe(QByteArray()), ContenidoDe(QByteArray(""))},
        // A money cell holds an Importe, which has no text of its own.
        {"importe en una variante", ContenidoDe(Dinero(Importe::DesdeCrudo(1))), ContenidoDe(Dinero(Importe()))},
        {"bytes y el texto de su hex", ContenidoDe(QByteArray("ab")), ContenidoDe(QStringLiteral("6162"))},
    };
    for (const Caso &c : casos)
        EXPECT_NE(c.uno, c.otro) << c.nombre;
}

} // namespace
