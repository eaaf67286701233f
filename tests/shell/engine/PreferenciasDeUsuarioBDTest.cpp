/*
 * Checks that grid font preferences are stored in the row of the user named by the work context,
 * and only when that user belongs to the context's agency. Two users in two agencies are inserted;
 * one save must succeed without touching the other user, and a save with mismatched ids must throw
 * and write nothing.
 */
#include "apoyo/BaseDePrueba.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/PreferenciasDeUsuario.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class GrillaOrdenableBD : public BaseDePrueba
{
protected:
    // The work context of a user of an agency (read-write).
    static ContextoDeTrabajo Contexto(int idUsuario, int idEmpresa)
    {
        ContextoDeTrabajo c;
        c.usuario.idUsuario = idUsuario;
        c.usuario.idEmpresa = idEmpresa;
        // The agency is held both in the user and in the context; keeping them equal leaves the
        // user id as the only possible mismatch.
        c.idEmpresa = idEmpresa;
        return c;
    }
};

TEST_F(GrillaOrdenableBD, PreferenciasEnLaFilaDelUsuarioDeSuEmpresa)
{
    const int empresaA = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    const int empresaB = con().Escalar("INSERT INTO Empresa (Nombre) VALUES ('Otra') RETURNING idEmpresa").toInt();
    auto alta = [&](const QString &alias, int empresa) {
        return con()
            .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                     "VALUES (:n, :a, 'hash', 8, :e) RETURNING idUsuario",
                     {{"n", alias}, {"a", alias}, {"e", empresa}})
            .toInt();
    };
    const int ana = alta("ana@ejemplo.test", empresaA);
    const int beto = alta("beto@ejemplo.test", empresaB);
    // Returns font size, title size and bold in that order, as raw variants so that a null column
    // can be told from a zero.
    auto preferencias = [&](int id) {
        QSqlQuery q = con().Ejecutar("SELECT sizeFontGrids, sizeTitleGrids, fontBoldGrids FROM Usuarios "
                                     "WHERE idUsuario = :id",
                                     {{"id", id}});
        EXPECT_TRUE(q.next());
        return QVariantList{q.value(0), q.value(1), q.value(2)};
    };

    PreferenciasDeUsuario::GuardarFuenteDeGrillas(con(), Contexto(ana, empresaA), 14, 12, true);
    const QVariantList a = preferencias(ana);
    EXPECT_EQ(a[0].toInt(), 14);
    EXPECT_EQ(a[1].toInt(), 12);
    EXPECT_EQ(a[2].toInt(), 1);
    // Null means never saved, so the update did not reach the other user's row.
    EXPECT_TRUE(preferencias(beto)[0].isNull());

    // The user's id under another agency changes nothing and says so.
    EXPECT_THROW(PreferenciasDeUsuario::GuardarFuenteDeGrillas(con(), Contexto(beto, empresaA), 20, 18, false),
                 ErrorVardelia);
    EXPECT_TRUE(preferencias(beto)[0].isNull());
}

} // namespace
