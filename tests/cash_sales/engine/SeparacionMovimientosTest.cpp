// The cash movements split into incomes and expenses: each row on its side
// by the sign of its total, with every field's own value, whether the list
// has the general cash's columns (its rows are passed on as they are) or the
// consortium cash's (its rows are built field by field).
#include "cash_sales/engine/DMCaja.h"
#include "plataforma/Dataset.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

struct CasoSeparacion {
    const char *nombre;
    const char *ultimaColumna; // the general list's "Banco", the consortium's "excluirDeCaja"
};

TEST(SeparacionMovimientos, CadaFilaDeSuLadoConSusValores)
{
    const CasoSeparacion casos[] = {{"caja general", "Banco"}, {"caja de consorcios", "excluirDeCaja"}};
    for (const CasoSeparacion &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TFDMCaja dm(nullptr, nullptr);
        Dataset lista;
        lista.DefinirCampos({"Movimiento", "Detalle", "Total", "Fecha", "Usuario", "Hora", "IdMovimiento",
                             "TipoMovimeinto", "idCierre", caso.ultimaColumna});
        const QDate dia(2024, 5, 3);
        // A total as an integer, a negative one, a null one (an income of 0)
        // and one the engine gave as text.
        lista.CargarFilas({
            {"Pago", "Cuota mayo", qlonglong(10000000), dia, "Ana", "10:00", 11, 1, QVariant(), "Sí"},
            {"Salida", "Luz", qlonglong(-800000), dia, "Beto", "11:00", 12, 5, QVariant(), ""},
            {"Entrada", "Sin monto", QVariant(), dia, "Ana", "12:00", 13, 5, QVariant(), ""},
            {"Salida", "Agua", QStringLiteral("-50000"), dia, "Caro", "13:00", 14, 5, QVariant(), ""},
        });
        TFDMCaja::SepararPorSigno(lista, *dm.CDS_AllMovs_Entradas, *dm.CDS_AllMovs_Salidas);
        const Dataset &entradas = *dm.CDS_AllMovs_Entradas, &salidas = *dm.CDS_AllMovs_Salidas;
        ASSERT_EQ(entradas.CantidadFilas(), 2);
        ASSERT_EQ(salidas.CantidadFilas(), 2);
        const auto fila = [](const Dataset &d, int f) {
            return QVariantList{d.Valor(f, "Fecha"),   d.Valor(f, "Hora"),          d.Valor(f, "Detalle"),
                                d.Valor(f, "Total"),   d.Valor(f, "Usuario"),       d.Valor(f, "idMovimiento"),
                                d.Valor(f, "TipoMovimiento")};
        };
        EXPECT_EQ(fila(entradas, 0), (QVariantList{dia, "10:00", "Cuota mayo", qlonglong(10000000), "Ana", 11, 1}));
        EXPECT_EQ(fila(entradas, 1), (QVariantList{dia, "12:00", "Sin monto", qlonglong(0), "Ana", 13, 5}));
        EXPECT_EQ(fila(salidas, 0), (QVariantList{dia, "11:00", "Luz", qlonglong(-800000), "Beto", 12, 5}));
        EXPECT_EQ(fila(salidas, 1), (QVariantList{dia, "13:00", "Agua", qlonglong(-50000), "Caro", 14, 5}));
        // The amounts are read back as they are everywhere else.
        EXPECT_EQ(entradas.Valor(1, "Total").typeId(), QMetaType::LongLong);
        EXPECT_EQ(salidas.Valor(1, "Total").typeId(), QMetaType::LongLong);
    }
}

} // namespace
