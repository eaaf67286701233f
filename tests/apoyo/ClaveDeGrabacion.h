#pragma once
// Save-once keys in tests: a key for a test that saves through an engine
// that requires one, and the check that a save sent twice under one key
// (the first answer lost) is stored once.
#include "apoyo/SentenciasVistas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <functional>

// A new key on an object of its own at every call, as an editor makes it
// before its first attempt (it lives until the end of the program, so that
// the engine can answer through it).
inline GrabacionUnica &UnaClave()
{
    static thread_local std::deque<GrabacionUnica> claves;
    GrabacionUnica &g = claves.emplace_back();
    g.Preparar(QString());
    return g;
}

// One row of a table over the keyed engines.
struct GrabacionRepetida {
    const char *que;
    // Builds what the save needs and returns the save itself, run under the
    // key given; it answers the id the engine gives back (what it wrote, or
    // what an earlier attempt wrote).
    std::function<std::function<qint64(GrabacionUnica &)>()> preparar;
    // What one save changes (counts of rows, a counter): each item moves with
    // the first save and none with the repeat.
    std::function<QStringList()> estado;
};

// The save handed a key never prepared is refused before it writes anything. The
// save is sent; the server commits it and the answer is lost, so the
// engine throws as the desk sees it. Sent again under the same key, it
// writes nothing, answers YaHecha with what the first recorded, and the
// engine gives back that id.
inline void ComprobarQueSeGrabaUnaVez(Conexion &c, int idEmpresa, const GrabacionRepetida &caso)
{
    SCOPED_TRACE(caso.que);
    const std::function<qint64(GrabacionUnica &)> grabar = caso.preparar();
    if (::testing::Test::HasFatalFailure() || !grabar)
        return;
    const QStringList antes = caso.estado();
    // A key never prepared is refused before anything is written: not one
    // insert, update or delete is sent (a rollback would hide them).
    GrabacionUnica sinPreparar;
    {
        SentenciasVistas vistas;
        try {
            grabar(sinPreparar);
            ADD_FAILURE() << "a key never prepared was taken";
        } catch (const ErrorVardelia &e) {
            EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoSinClave()) << e.TextoCompleto().toStdString();
        }
        EXPECT_TRUE(vistas.Escrituras().isEmpty())
            << "written before the key was refused:\n" << vistas.Escrituras().join('\n').toStdString();
    }
    ASSERT_EQ(caso.estado(), antes) << "a save refused for its key wrote nothing";
    GrabacionUnica g;
    g.Preparar(QStringLiteral("lo mismo"));
    const QString clave = g.Clave();
    c.EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar()) << "the server commits it";
        return false; // and the desk never hears it
    });
    try {
        grabar(g);
        ADD_FAILURE() << "the first attempt did not meet its lost answer";
    } catch (const ErrorBaseDatos &e) {
        // A COMMIT whose answer was lost: the desk cannot know whether it was
        // written, on either engine.
        const auto *perdida = dynamic_cast<const ErrorConexionPerdida *>(&e);
        EXPECT_TRUE(perdida && perdida->AlConfirmar()) << e.TextoCompleto().toStdString();
    }
    const QStringList despues = caso.estado();
    ASSERT_EQ(despues.size(), antes.size());
    for (int i = 0; i < antes.size(); ++i)
        EXPECT_NE(despues.at(i), antes.at(i)) << "the first attempt wrote item " << i;
    const QVariant registrado = c.Escalar(QStringLiteral("SELECT idRegistro FROM GrabacionesHechas WHERE clave = :c "
                                                         "AND idEmpresa = :e"),
                                          {{QStringLiteral("c"), clave}, {QStringLiteral("e"), idEmpresa}});
    ASSERT_FALSE(registrado.isNull()) << "its key is recorded with it";

    // "Aceptar" again with the same content: the same key.
    g.Preparar(QStringLiteral("lo mismo"));
    ASSERT_EQ(g.Clave(), clave);
    qint64 id = -1;
    try {
        id = grabar(g);
    } catch (const ErrorVardelia &e) {
        ADD_FAILURE() << "the repeat was refused: " << e.TextoCompleto().toStdString();
    }
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(g.IdPrevio(), registrado.toLongLong());
    EXPECT_EQ(id, registrado.toLongLong());
    EXPECT_EQ(caso.estado(), despues) << "nothing was written again";
}
