#pragma once
// A keyed save sent twice under one key, as an editor sends it again when
// the answer to its first attempt was lost: the first writes and records the
// key; the second finds it, writes nothing and answers what the first
// wrote (GrabacionUnica).
#include "apoyo/SentenciasVistas.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

// `grabar` makes attempt 1 or 2 of the same save with the key it is given
// (each attempt from the composition as it stood before the first, as the
// editor keeps it after a failed attempt) and answers the id the save
// returns; `contar` counts what the save writes.
// A key never prepared must be refused (ErrorVardelia, TextoSinClave) before
// anything is written. A save that throws otherwise fails the case (and the next cases of a table still
// run).
inline void GrabarDosVecesConUnaClave(const std::function<qint64(GrabacionUnica *, int intento)> &grabar,
                                      const std::function<int()> &contar)
{
    GrabacionUnica g;
    const QString contenido = QStringLiteral("lo mismo dos veces");
    const auto intento = [&](int n, qint64 &id) {
        try {
            id = grabar(&g, n);
            return true;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "attempt " << n << " failed: " << TextoDeError(e).toStdString();
            return false;
        }
    };
    const int antes = contar();
    // A key never prepared is refused before anything is written: not one
    // insert, update or delete is sent (a rollback would hide them).
    GrabacionUnica sinPreparar;
    {
        SentenciasVistas vistas;
        try {
            grabar(&sinPreparar, 1);
            ADD_FAILURE() << "a key never prepared was taken";
        } catch (const ErrorVardelia &e) {
            EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoSinClave()) << e.TextoCompleto().toStdString();
        }
        EXPECT_TRUE(vistas.Escrituras().isEmpty())
            << "written before the key was refused:\n" << vistas.Escrituras().join('\n').toStdString();
    }
    EXPECT_EQ(contar(), antes) << "a save refused for its key wrote nothing";
    g.Preparar(contenido);
    const QString clave = g.Clave();
    qint64 id = 0;
    if (!intento(1, id))
        return;
    EXPECT_FALSE(g.YaHecha());
    EXPECT_GT(id, 0);
    EXPECT_EQ(contar(), antes + 1) << "the first attempt stores it";

    g.Preparar(contenido);
    ASSERT_EQ(g.Clave(), clave);
    qint64 otra = 0;
    if (!intento(2, otra))
        return;
    EXPECT_TRUE(g.YaHecha()) << "the second attempt did not find the first";
    EXPECT_EQ(g.IdPrevio(), id);
    EXPECT_EQ(otra, id) << "it answers what the first attempt wrote";
    EXPECT_EQ(contar(), antes + 1) << "stored once";
}

// A case of a table over keyed saves: `preparar` writes the rows the save
// needs and answers the save itself (handed the key, answering the id it
// wrote); a refusal while preparing fails the case, and the next cases still
// run.
inline void GrabarDosVecesConUnaClave(const char *que,
                                      const std::function<std::function<QVariant(GrabacionUnica &)>()> &preparar,
                                      const std::function<int()> &contar)
{
    SCOPED_TRACE(que);
    std::function<QVariant(GrabacionUnica &)> grabar;
    try {
        grabar = preparar();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "the rows the save needs: " << TextoDeError(e).toStdString();
        return;
    }
    GrabarDosVecesConUnaClave([&](GrabacionUnica *g, int) { return grabar(*g).toLongLong(); }, contar);
}
