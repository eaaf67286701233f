// The one routine of a keyed save (GrabacionUnica::Grabar) and the one list
// of columns it writes a row with (ColumnasDeFila): an attempt whose answer
// was lost is answered, changed or written anew as what became of it says,
// its effects undone once before a change is written, and a save that would
// write a second record instead of the change is refused.
#include "apoyo/GrabacionUnicaPrueba.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <QSqlQuery>

namespace {

class GrabacionUnicaRutinaBD : public BaseDePrueba
{
protected:
    static constexpr int Empresa = 1;

    QString Nombre(qint64 id)
    {
        return con().Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = :id", {{"id", id}}).toString();
    }
    int Monedas() { return con().Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda >= 100").toInt(); }

    // What a save of these tests did: the routine's answer and what it
    // handed the save's own steps.
    struct Hecho {
        qint64 id = 0;
        QList<GrabacionUnica::Destino> destinos;
        QList<qint64> deshechos;
    };

    // A currency named `nombre` saved under `g` through the routine, as an
    // engine writes it: a new one gets the key `nueva`. Its COMMIT's answer
    // is lost when `perder` (written or not as `escribir` says).
    Hecho Grabar(GrabacionUnica &g, qint64 nueva, const QString &nombre, bool perder = false, bool escribir = true,
                 std::function<QString(qint64)> huella = {})
    {
        g.Preparar(nombre);
        Hecho h;
        try {
            Transaccion t(con());
            GrabacionUnica::Escritura e;
            e.tipo = QStringLiteral("Monedas");
            e.escribir = [&](const GrabacionUnica::Destino &d) {
                h.destinos << d;
                ColumnasDeFila f(QStringLiteral("Monedas"), QStringLiteral("idMoneda"));
                f.Valor(QStringLiteral("Nombre"), nombre).AlAgregar(QStringLiteral("idMoneda"), nueva);
                return f.Escribir(con(), d);
            };
            e.deshacer = [&](qint64 id) { h.deshechos << id; };
            e.huella = huella;
            h.id = GrabacionUnica::Grabar(con(), Empresa, g, e);
            if (perder && !escribir)
                throw ErrorConexionPerdida(QStringLiteral("prueba"), true);
            if (perder)
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
            t.Confirmar();
        } catch (const std::exception &e) {
            g.NotarFallo(e);
            if (!perder)
                throw;
            return h;
        }
        g.Olvidar();
        return h;
    }
};

} // namespace

// By what became of the attempt whose answer was lost and what the window
// changed since: what the routine answers, where it points the write, what
// it undoes, and one record in the end.
TEST_F(GrabacionUnicaRutinaBD, GrabaUnaVezYCambiaLoQueGrabo)
{
    struct Caso {
        const char *que;
        bool escrita;
        const char *siguiente;
        bool yaHecha;   // nothing written now
        bool cambio;    // written over the earlier attempt's row
        const char *queda;
    };
    const Caso casos[] = {
        {"escrita, sin cambios", true, "Peso", true, false, "Peso"},
        {"escrita, cambiada", true, "Peso uruguayo", false, true, "Peso uruguayo"},
        {"no escrita, sin cambios", false, "Peso", false, false, "Peso"},
        {"no escrita, cambiada", false, "Peso uruguayo", false, false, "Peso uruguayo"},
    };
    qint64 id = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        ++id;
        const int antes = Monedas();
        GrabacionUnica g;
        Grabar(g, id, QStringLiteral("Peso"), true, c.escrita);
        // The next attempt would take another key for a new row: only the
        // routine's pointing keeps it on the earlier one.
        const Hecho h = Grabar(g, id + 50, QString::fromUtf8(c.siguiente));
        const qint64 esperado = c.escrita ? id : id + 50;
        EXPECT_EQ(h.id, esperado);
        EXPECT_EQ(g.YaHecha(), c.yaHecha);
        EXPECT_EQ(g.CambioAplicado(), c.cambio);
        if (c.yaHecha)
            EXPECT_TRUE(h.destinos.isEmpty()) << "nothing written";
        else {
            ASSERT_EQ(h.destinos.size(), 1);
            EXPECT_EQ(h.destinos.first().id, c.cambio ? id : 0);
            EXPECT_EQ(h.destinos.first().cambio, c.cambio);
        }
        EXPECT_EQ(h.deshechos, c.cambio ? QList<qint64>{id} : QList<qint64>{}) << "undone once, before the change";
        EXPECT_EQ(Nombre(esperado), QString::fromUtf8(c.queda));
        EXPECT_EQ(Monedas(), antes + 1) << "one record";
    }
}

// A save that, handed the row an earlier attempt wrote, writes a second
// record instead (its change forgotten) is refused at once, writing nothing:
// through the routine, and through a hand-written record of the key while
// the row that attempt wrote still stands. A hand-written save that took
// that row back and wrote its content anew records its new row.
TEST_F(GrabacionUnicaRutinaBD, UnCambioOlvidadoNoGrabaUnSegundoRegistro)
{
    GrabacionUnica g;
    Grabar(g, 101, QStringLiteral("Peso"), true);
    g.Preparar(QStringLiteral("Peso uruguayo"));
    {
        Transaccion t(con());
        GrabacionUnica::Escritura e;
        e.tipo = QStringLiteral("Monedas");
        e.escribir = [&](const GrabacionUnica::Destino &) {
            return ColumnasDeFila(QStringLiteral("Monedas"), QStringLiteral("idMoneda"))
                .Valor(QStringLiteral("Nombre"), QStringLiteral("Peso uruguayo"))
                .AlAgregar(QStringLiteral("idMoneda"), 102)
                .Agregar(con());
        };
        EXPECT_THROW(GrabacionUnica::Grabar(con(), Empresa, g, e), ErrorVardelia);
    }
    {
        Transaccion t(con());
        ASSERT_EQ(GrabacionUnicaPrueba::Previa(con(), Empresa, g), GrabacionUnica::Previo::Cambio);
        con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (102, 'Peso uruguayo')");
        EXPECT_THROW(GrabacionUnicaPrueba::Anotar(con(), Empresa, g, QStringLiteral("Monedas"), 102), ErrorVardelia);
    }
    EXPECT_EQ(Monedas(), 1);
    EXPECT_EQ(Nombre(101), QStringLiteral("Peso"));

    Transaccion t(con());
    ASSERT_EQ(GrabacionUnicaPrueba::Previa(con(), Empresa, g), GrabacionUnica::Previo::Cambio);
    con().Modificar("DELETE FROM Monedas WHERE idMoneda = 101");
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (102, 'Peso uruguayo')");
    EXPECT_NO_THROW(GrabacionUnicaPrueba::Anotar(con(), Empresa, g, QStringLiteral("Monedas"), 102));
}

// Through the routine a change is written to the row it was pointed at: a
// save that takes that row back and writes its content to a row of its own
// is refused, writing nothing, though no second record would stand (a
// hand-written record of the key, above, lets that through). So is a save
// that prints its own state under the name of a table, whose id is a row of
// it; one that prints its state under a name of its own names what it
// chooses (how many rows, the first of the rows it wrote anew).
TEST_F(GrabacionUnicaRutinaBD, UnCambioSeEscribeEnLaFilaALaQueSeLoApunto)
{
    struct Caso {
        const char *que;
        const char *tipo;
        bool huella;
        bool rechazado;
    };
    const Caso casos[] = {
        {"sin huella propia", "Monedas", false, true},
        {"con huella propia, de una tabla", "Monedas", true, true},
        {"con huella propia, de un nombre propio", "monedas de prueba", true, false},
    };
    qint64 id = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        id += 2;
        // The currency `nombre` saved under `g` on the row `fila` (a new
        // one when not pointed at one), the row pointed at taken back; its
        // COMMIT's answer lost when `perder`.
        const auto grabar = [&](GrabacionUnica &g, const QString &nombre, qint64 fila, bool perder) {
            g.Preparar(nombre);
            Transaccion t(con());
            GrabacionUnica::Escritura e;
            e.tipo = QString::fromUtf8(c.tipo);
            e.escribir = [&](const GrabacionUnica::Destino &d) {
                if (!d.Nuevo())
                    con().ModificarUna("DELETE FROM Monedas WHERE idMoneda = :id", {{"id", d.id}});
                con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:id, :n)",
                                {{"id", fila}, {"n", nombre}});
                return fila;
            };
            if (c.huella)
                e.huella = [&](qint64) {
                    QStringList nombres;
                    for (qint64 i : {id, id + 1})
                        nombres << Nombre(i);
                    return GrabacionUnica::Huella(nombres.join(QLatin1Char('|')));
                };
            GrabacionUnica::Grabar(con(), Empresa, g, e);
            if (perder)
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
            t.Confirmar();
        };
        GrabacionUnica g;
        try {
            grabar(g, QStringLiteral("Peso"), id, true);
            ADD_FAILURE() << "the answer was not lost";
        } catch (const ErrorConexionPerdida &e) {
            g.NotarFallo(e);
        }
        ASSERT_EQ(Nombre(id), QStringLiteral("Peso"));
        if (c.rechazado) {
            try {
                grabar(g, QStringLiteral("Peso uruguayo"), id + 1, false);
                ADD_FAILURE() << "the change was written to another row";
            } catch (const ErrorConcurrencia &e) {
                ADD_FAILURE() << e.TextoCompleto().toStdString();
            } catch (const ErrorVardelia &e) {
                EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se grabó nada"))) << e.what();
            }
            EXPECT_EQ(Nombre(id), QStringLiteral("Peso")) << "nothing written";
            EXPECT_TRUE(Nombre(id + 1).isEmpty());
        } else {
            grabar(g, QStringLiteral("Peso uruguayo"), id + 1, false);
            EXPECT_TRUE(g.CambioAplicado());
            EXPECT_TRUE(Nombre(id).isEmpty());
            EXPECT_EQ(Nombre(id + 1), QStringLiteral("Peso uruguayo"));
        }
    }
}

// A save that prints its own state: the change of what an earlier attempt
// left is refused, before anything is undone or written, when another desk
// changed it since; written when it stands as that attempt left it.
TEST_F(GrabacionUnicaRutinaBD, LaHuellaPropiaDetieneElCambioDeOtroPuesto)
{
    const auto huella = [&](qint64 id) { return GrabacionUnica::Huella(Nombre(id)); };
    GrabacionUnica g;
    Grabar(g, 101, QStringLiteral("Peso"), true, true, huella);
    con().Modificar("UPDATE Monedas SET Nombre = 'Sol' WHERE idMoneda = 101");
    try {
        Grabar(g, 101, QStringLiteral("Peso uruguayo"), false, true, huella);
        ADD_FAILURE() << "another desk's change was written over";
    } catch (const ErrorConcurrencia &e) {
        EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    }
    EXPECT_EQ(Nombre(101), QStringLiteral("Sol"));

    GrabacionUnica h;
    Grabar(h, 102, QStringLiteral("Real"), true, true, huella);
    const Hecho hecho = Grabar(h, 103, QStringLiteral("Real brasileño"), false, true, huella);
    EXPECT_TRUE(h.CambioAplicado());
    EXPECT_EQ(hecho.id, 102);
    EXPECT_EQ(Nombre(102), QStringLiteral("Real brasileño"));
}

// A save that prints its own state and names how many rows it wrote: its
// change, which takes back the rows the earlier attempt wrote and writes
// others, is recorded with the new count, and a repeat answers it.
TEST_F(GrabacionUnicaRutinaBD, UnaHuellaPropiaNombraCuantasFilasEscribio)
{
    const auto monedas = [&] {
        QStringList nombres;
        QSqlQuery q = con().Ejecutar("SELECT Nombre FROM Monedas WHERE idMoneda >= 100 ORDER BY idMoneda");
        while (q.next())
            nombres << q.value(0).toString();
        return nombres;
    };
    // The currencies `nombres` saved under `g`, its COMMIT's answer lost
    // (and written) when `perder`; the routine's answer.
    const auto grabar = [&](GrabacionUnica &g, const QStringList &nombres, bool perder) {
        g.Preparar(nombres.join(QLatin1Char('|')));
        qint64 id = 0;
        try {
            Transaccion t(con());
            GrabacionUnica::Escritura e;
            e.tipo = QStringLiteral("monedas de prueba");
            e.escribir = [&](const GrabacionUnica::Destino &) {
                for (qsizetype i = 0; i < nombres.size(); ++i)
                    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:id, :n)",
                                    {{"id", 100 + i}, {"n", nombres.at(i)}});
                return qint64(nombres.size());
            };
            e.deshacer = [&](qint64) { con().Modificar("DELETE FROM Monedas WHERE idMoneda >= 100"); };
            e.huella = [&](qint64) { return GrabacionUnica::Huella(monedas().join(QLatin1Char('|'))); };
            id = GrabacionUnica::Grabar(con(), Empresa, g, e);
            if (perder)
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
            t.Confirmar();
        } catch (const ErrorConexionPerdida &e) {
            g.NotarFallo(e);
        }
        return id;
    };
    GrabacionUnica g;
    EXPECT_EQ(grabar(g, {"Peso", "Real"}, true), 2);
    EXPECT_EQ(grabar(g, {"Peso", "Real", "Sol"}, true), 3);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(grabar(g, {"Peso", "Real", "Sol"}, false), 3);
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(monedas(), (QStringList{"Peso", "Real", "Sol"}));
}

// One list of columns gives the insert and the update: the columns of each
// and the update's condition, bound by name; an update that finds no row
// says so in the save's words.
TEST_F(GrabacionUnicaRutinaBD, UnaListaDeColumnasParaAgregarYModificar)
{
    ColumnasDeFila f(QStringLiteral("Monedas"), QStringLiteral("idMoneda"));
    f.Valor(QStringLiteral("Nombre"), QStringLiteral("Peso")).AlAgregar(QStringLiteral("idMoneda"), 101);
    EXPECT_EQ(f.TextoInsertar(), QStringLiteral("INSERT INTO Monedas (Nombre, idMoneda) VALUES (:Nombre, :idMoneda)"));
    EXPECT_EQ(f.TextoModificar(), QStringLiteral("UPDATE Monedas SET Nombre = :Nombre WHERE idMoneda = :idMoneda"));
    Transaccion t(con());
    EXPECT_EQ(f.Escribir(con(), {}), 101);
    EXPECT_EQ(Nombre(101), QStringLiteral("Peso"));

    ColumnasDeFila g(QStringLiteral("Monedas"), QStringLiteral("idMoneda"));
    g.Valor(QStringLiteral("Nombre"), QStringLiteral("Peso"));
    EXPECT_EQ(g.TextoInsertar(), QStringLiteral("INSERT INTO Monedas (Nombre) VALUES (:Nombre) RETURNING idMoneda"));
    ColumnasDeFila m(QStringLiteral("Monedas"), QStringLiteral("idMoneda"));
    m.AlAgregar(QStringLiteral("idMoneda"), 102)
        .AlModificar(QStringLiteral("Nombre"), QStringLiteral("Peso uruguayo"))
        .Donde(QStringLiteral("Nombre <> :otro"), {{QStringLiteral("otro"), QStringLiteral("Sol")}});
    EXPECT_EQ(m.TextoInsertar(), QStringLiteral("INSERT INTO Monedas (idMoneda) VALUES (:idMoneda)"));
    EXPECT_EQ(m.TextoModificar(),
              QStringLiteral("UPDATE Monedas SET Nombre = :Nombre WHERE idMoneda = :idMoneda AND Nombre <> :otro"));
    EXPECT_EQ(m.Escribir(con(), {101, true}), 101);
    EXPECT_EQ(Nombre(101), QStringLiteral("Peso uruguayo"));
    try {
        m.Modificar(con(), 999, QStringLiteral("No está."));
        ADD_FAILURE() << "no row changed";
    } catch (const ErrorConcurrencia &e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No está."));
    }
}

// A save whose datasets hold what it writes: on a change, the routine makes
// each take what it wrote in the earlier attempt as what the database holds,
// before the save writes (the record's new row is modified, a list's row is
// checked against what that attempt wrote, not against what was read). A
// list read again since is written as read now; a record read again since
// is refused, writing nothing: its rows would be written a second time.
TEST_F(GrabacionUnicaRutinaBD, UnCambioReanudaLosDatasetsDeLaGrabacion)
{
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (301, 'Leída')");
    const auto abrir = [&](Dataset &q, int desde) {
        q.SetSQL(QStringLiteral("SELECT idMoneda, Nombre FROM Monedas WHERE idMoneda >= %1 AND idMoneda < %2"
                                " ORDER BY idMoneda")
                     .arg(desde)
                     .arg(desde + 100));
        SentenciasActualizacion s;
        s.tabla = QStringLiteral("Monedas");
        s.campoClave = QStringLiteral("idMoneda");
        s.insertar = QStringLiteral("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:idMoneda, :Nombre)");
        q.SetSentencias(s);
        q.Abrir(con());
    };
    Dataset registro, lista;
    abrir(registro, 200);
    abrir(lista, 300);
    const auto poner = [](Dataset &q, const QString &nombre) {
        if (q.Vacio()) {
            q.Agregar();
            q.SetValor("idMoneda", 201);
        }
        q.SetValor("Nombre", nombre);
        q.Publicar();
    };
    // The record and the list saved under `g`, its COMMIT's answer lost (and
    // written) when `perder`.
    const auto grabar = [&](GrabacionUnica &g, bool perder) {
        g.Preparar(registro.Valor("Nombre").toString() + QLatin1Char('|') + lista.Valor("Nombre").toString());
        try {
            Transaccion t(con());
            GrabacionUnica::Escritura e;
            e.tipo = QStringLiteral("Monedas");
            e.escribir = [&](const GrabacionUnica::Destino &) {
                registro.AplicarActualizaciones(con());
                lista.AplicarActualizaciones(con());
                return registro.Valor("idMoneda").toLongLong();
            };
            e.reanudar = {&registro};
            e.reanudarListas = {&lista};
            GrabacionUnica::Grabar(con(), Empresa, g, e);
            if (perder)
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
            t.Confirmar();
        } catch (const ErrorConexionPerdida &e) {
            g.NotarFallo(e);
        }
    };
    const auto guardados = [&] { return Nombre(201) + QLatin1Char('|') + Nombre(301); };

    GrabacionUnica g;
    poner(registro, QStringLiteral("Peso"));
    poner(lista, QStringLiteral("Escrita"));
    grabar(g, true);
    ASSERT_TRUE(g.Incierta());
    poner(registro, QStringLiteral("Peso uruguayo"));
    poner(lista, QStringLiteral("Cambiada"));
    grabar(g, false);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(guardados(), QStringLiteral("Peso uruguayo|Cambiada"));
    EXPECT_EQ(Monedas(), 2) << "one record";
    EXPECT_FALSE(registro.HayCambios() || lista.HayCambios());

    GrabacionUnica h;
    poner(registro, QStringLiteral("Real"));
    poner(lista, QStringLiteral("Otra"));
    grabar(h, true);
    lista.Abrir(con());
    poner(registro, QStringLiteral("Real brasileño"));
    poner(lista, QStringLiteral("Otra cambiada"));
    grabar(h, false);
    EXPECT_TRUE(h.CambioAplicado());
    EXPECT_EQ(guardados(), QStringLiteral("Real brasileño|Otra cambiada"));

    GrabacionUnica k;
    poner(registro, QStringLiteral("Dólar"));
    grabar(k, true);
    registro.Abrir(con());
    poner(registro, QStringLiteral("Dólar billete"));
    EXPECT_THROW(grabar(k, false), ErrorVardelia);
    EXPECT_EQ(guardados(), QStringLiteral("Dólar|Otra cambiada"));
}

// The values the editor read, checked by the update of a first save (another
// desk's change since is refused in the save's words) and left out of the
// change of the row an earlier attempt wrote, which that attempt changed
// itself.
TEST_F(GrabacionUnicaRutinaBD, SoloUnaPrimeraGrabacionCompruebaLoLeido)
{
    struct Caso {
        const char *que;
        const char *guardado; // what the row holds
        bool cambio;          // the row an earlier attempt of the editor wrote
        bool escrita;
    };
    const Caso casos[] = {
        {"primera, como se leyó", "Peso", false, true},
        {"primera, cambiada desde otro puesto", "Sol", false, false},
        {"cambio de lo que escribió un intento", "Peso uruguayo", true, true},
    };
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (101, 'Peso')");
    ColumnasDeFila f(QStringLiteral("Monedas"), QStringLiteral("idMoneda"));
    f.Valor(QStringLiteral("Nombre"), QStringLiteral("Peso chileno"))
        .ComoSeLeyo(QStringLiteral("Nombre = :leido"), {{QStringLiteral("leido"), QStringLiteral("Peso")}});
    EXPECT_EQ(f.TextoModificar(),
              QStringLiteral("UPDATE Monedas SET Nombre = :Nombre WHERE idMoneda = :idMoneda AND Nombre = :leido"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        con().Modificar("UPDATE Monedas SET Nombre = :n WHERE idMoneda = 101", {{"n", QString::fromUtf8(c.guardado)}});
        Transaccion t(con());
        try {
            EXPECT_EQ(f.Escribir(con(), {101, c.cambio}, QStringLiteral("Cambiada desde otro puesto.")), 101);
            EXPECT_TRUE(c.escrita);
        } catch (const ErrorConcurrencia &e) {
            EXPECT_FALSE(c.escrita);
            EXPECT_EQ(e.Mensaje(), QStringLiteral("Cambiada desde otro puesto."));
        }
        EXPECT_EQ(Nombre(101), c.escrita ? QStringLiteral("Peso chileno") : QString::fromUtf8(c.guardado));
    }
}
