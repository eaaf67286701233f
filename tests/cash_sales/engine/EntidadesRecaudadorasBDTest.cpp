// Saving a collecting entity: a change made by another desk meanwhile, and
// the cash book an entity with entries and exits keeps.
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoCaja.h"

#include "cash_sales/engine/EntidadesRecaudadoras.h"
#include "plataforma/Errores.h"

namespace {

class EntidadesRecaudadorasMotorBD : public BaseCajaBD
{
protected:
    int Contar(const QString &sql) { return con().Escalar(sql).toInt(); }
    EntidadesRecaudadoras::Entidad Leida(int id)
    {
        EntidadesRecaudadoras::Entidad e;
        e.nombre = con().Escalar("SELECT Nombre FROM EntidadesRecaudadoras WHERE idRecaudadora = :i", {{"i", id}}).toString();
        return e;
    }
};

TEST_F(EntidadesRecaudadorasMotorBD, CambioDeOtroPuestoYCajaDeLosMovimientos)
{
    const ContextoDeTrabajo ctx = Contexto();
    EntidadesRecaudadoras::Entidad nueva;
    nueva.nombre = "  Banco  ";
    nueva.restaComoSalida = true;
    const int id = EntidadesRecaudadoras::Guardar(con(), ctx, 0, {}, nueva, UnaClave());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre = 'Banco' AND restaComoSalida = 1 "
                     "AND estado = 'A'"),
              1);

    // Read by this desk, renamed by another one: the change is refused and
    // the other desk's name stays.
    EntidadesRecaudadoras::Entidad original = Leida(id);
    original.restaComoSalida = true;
    con().Modificar("UPDATE EntidadesRecaudadoras SET Nombre = 'Banco Nación' WHERE idRecaudadora = :i", {{"i", id}});
    EntidadesRecaudadoras::Entidad cambio = original;
    cambio.divideGanancias = true;
    EXPECT_THROW(EntidadesRecaudadoras::Guardar(con(), ctx, id, original, cambio, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre = 'Banco Nación' "
                     "AND COALESCE(divideGanancias, 0) = 0"),
              1);

    // With entries and exits the entity stays in its cash book; other
    // changes go through.
    original = Leida(id);
    original.restaComoSalida = true;
    EntradaSalidaCaja("E", "10", id);
    cambio = original;
    cambio.exclusivoConsorcios = true;
    try {
        EntidadesRecaudadoras::Guardar(con(), ctx, id, original, cambio, UnaClave());
        ADD_FAILURE() << "the cash book changed";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), EntidadesRecaudadoras::MensajeExclusivoConMovimientos());
    }
    cambio.exclusivoConsorcios = false;
    cambio.divideGanancias = true;
    cambio.porcentajeGanancias = Pesos("40");
    EntidadesRecaudadoras::Guardar(con(), ctx, id, original, cambio, UnaClave());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE divideGanancias = 1 "
                     "AND porcentajeGanancias = 400000 AND COALESCE(exclusivoConsorcios, 0) = 0 AND estado = 'M'"),
              1);
}

}
