#pragma once
// A save sent twice under one key, as a desk sends it again when the
// server's confirmation was lost.
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

// Runs `grabar` (a save handed the key, answering what it wrote) twice
// under one key made from `nombre`: the first writes (`contar`, a count the
// save moves by one, grows by one) and records the key with what it wrote;
// the second writes nothing, is not refused, and answers YaHecha with what
// the first recorded and the first's own answer.
inline void GrabarDosVecesConUnaClave(Conexion &c, int idEmpresa, const QString &nombre,
                                      const std::function<QVariant(GrabacionUnica &)> &grabar,
                                      const std::function<int()> &contar)
{
    GrabacionUnica g;
    QVariant primera;
    int antes = 0;
    try {
        antes = contar();
        g.Preparar(nombre);
        primera = grabar(g);
    } catch (const ErrorVardelia &e) {
        ADD_FAILURE() << "the first save failed: " << e.TextoCompleto().toStdString();
        return;
    }
    EXPECT_FALSE(g.YaHecha());
    ASSERT_EQ(contar(), antes + 1);
    const QVariant anotado = c.Escalar("SELECT idRegistro FROM GrabacionesHechas WHERE clave = :c AND idEmpresa = :e",
                                       {{"c", g.Clave()}, {"e", idEmpresa}});
    ASSERT_FALSE(anotado.isNull()) << "the key is recorded with the save";

    // The confirmation was lost: the same is sent again under the same key.
    g.Preparar(nombre);
    QVariant segunda;
    try {
        segunda = grabar(g);
    } catch (const ErrorVardelia &e) {
        ADD_FAILURE() << "the repeat was refused: " << e.TextoCompleto().toStdString();
        return;
    }
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(g.IdPrevio(), anotado.toLongLong());
    EXPECT_EQ(segunda, primera) << "it answers what the first wrote";
    EXPECT_EQ(contar(), antes + 1) << "nothing written again";
}
