// The consortium writes the windows ask for: the consortium with its units,
// the suppliers and whether a unit debit bears interest. Each runs for the
// work context it is given, in one transaction, asks the rights again and
// refuses a row another desk changed meanwhile.
#include "consortia/ApoyoCajaConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "consortia/engine/Consorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/OrdenesDePago.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

namespace {

class EscriturasConsorcioBD : public BaseCajaConsorciosBD
{
protected:
    void Abrir(Dataset &q, Dataset &u, int idConsorcio)
    {
        PrepararDatosConsorcio(q, u);
        for (Dataset *d : {&q, &u}) {
            d->SetParametro("idConsorcio", idConsorcio);
            d->SetParametro("idEmpresa", ctx.idEmpresa);
            d->Abrir(con());
        }
    }
};

} // namespace

// A new consortium and a unit imported with an owner unknown to the agency:
// saved together, the owner created with its external code; nothing without
// the right to add; a change another desk made meanwhile is not overwritten.
TEST_F(EscriturasConsorcioBD, ConsorcioConSusUnidades)
{
    Dataset q, u;
    Abrir(q, u, -1);
    q.Agregar();
    q.SetValor("nombre", "  Torre Norte ");
    q.SetValor("direccion", "Mitre 55");
    q.SetValor("idPais", 1);
    q.SetValor("idProvincia", 1);
    q.SetValor("idLocalidad", 73);
    q.SetValor("interesVto", QVariant::fromValue(Pesos("3")));
    q.SetValor("primerVto", 10);
    q.SetValor("aplicaVto2", 0);
    q.SetValor("calcularInteresPorDia", 0);
    q.Publicar();
    u.Agregar();
    u.SetValor("numero", 1);
    u.SetValor("ubicacion", "PB");
    u.SetValor("coeficiente", Dinero("100"));
    u.SetValor("importada", 1);
    u.SetValor("codExternoPropietario", "P-77");
    u.SetValor("Propietario", "Luis Paz");
    u.Publicar();
    const int consorcios = Contar("SELECT COUNT(*) FROM CO_Consorcios");
    const int personas = Contar("SELECT COUNT(*) FROM Personas");

    ContextoDeTrabajo sinAlta = ctx;
    sinAlta.usuario.permiteAlta = false;
    EXPECT_THROW(GuardarConsorcio(con(), sinAlta, q, u, -1, 3), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), consorcios);

    const int id = GuardarConsorcio(con(), ctx, q, u, -1, 3);
    ASSERT_GT(id, 0);
    const Parametros p{{"c", id}};
    EXPECT_EQ(con().Escalar("SELECT nombre FROM CO_Consorcios WHERE idConsorcio = :c", p).toString(), "Torre Norte");
    EXPECT_EQ(Contar("SELECT decimalesCoef FROM CO_Consorcios WHERE idConsorcio = :c", p), 3);
    EXPECT_EQ(Contar("SELECT idUsuario FROM CO_Consorcios WHERE idConsorcio = :c", p), ctx.usuario.idUsuario);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Personas"), personas + 1);
    EXPECT_EQ(con()
                  .Escalar("SELECT P.Nombre FROM CO_UnidadFuncional U INNER JOIN Personas P"
                           " ON (P.idPersona = U.idPropietario) WHERE U.idConsorcio = :c AND P.codExterno = 'P-77'"
                           " AND P.idEmpresa = U.idEmpresa",
                           p)
                  .toString(),
              "Luis Paz");

    // Another desk changes the address while this one has it open.
    Dataset q2, u2;
    Abrir(q2, u2, id);
    con().Modificar("UPDATE CO_Consorcios SET direccion = 'Mitre 57' WHERE idConsorcio = :c", p);
    q2.SetValor("direccion", "Mitre 59");
    q2.Publicar();
    EXPECT_THROW(GuardarConsorcio(con(), ctx, q2, u2, id, 3), ErrorConcurrencia);
    EXPECT_EQ(con().Escalar("SELECT direccion FROM CO_Consorcios WHERE idConsorcio = :c", p).toString(), "Mitre 57");
}

// Suppliers: added, renamed only from the name the list showed, deleted
// unless an order names them; every write under the context's rights.
TEST_F(EscriturasConsorcioBD, Proveedores)
{
    ContextoDeTrabajo lectura = ctx;
    lectura.soloLectura = true;
    EXPECT_THROW(OrdenesDePago::GuardarProveedor(con(), lectura, 0, {}, "Vidriería Sur"), ErrorVardelia);
    EXPECT_THROW(OrdenesDePago::GuardarProveedor(con(), ctx, 0, {}, "   "), ErrorVardelia);
    const int id = OrdenesDePago::GuardarProveedor(con(), ctx, 0, {}, " Vidriería Sur ");
    ASSERT_GT(id, 0);
    const Parametros p{{"p", id}};
    EXPECT_EQ(con().Escalar("SELECT nombre FROM Proveedores WHERE idProveedor = :p", p).toString(), "Vidriería Sur");

    EXPECT_THROW(OrdenesDePago::GuardarProveedor(con(), ctx, id, "Vidrieria", "Vidrios del Sur"), ErrorConcurrencia);
    EXPECT_EQ(OrdenesDePago::GuardarProveedor(con(), ctx, id, "Vidriería Sur", "Vidrios del Sur"), id);
    EXPECT_EQ(con().Escalar("SELECT nombre FROM Proveedores WHERE idProveedor = :p", p).toString(), "Vidrios del Sur");

    const int nombrado = Proveedor("Ascensores del Sur");
    Orden(1, "1000", 0, nombrado);
    EXPECT_THROW(OrdenesDePago::EliminarProveedor(con(), ctx, nombrado), ErrorClaveForanea);
    ContextoDeTrabajo sinBaja = ctx;
    sinBaja.usuario.permiteBaja = false;
    EXPECT_THROW(OrdenesDePago::EliminarProveedor(con(), sinBaja, id), ErrorVardelia);
    OrdenesDePago::EliminarProveedor(con(), ctx, id);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Proveedores WHERE idProveedor = :p", p), 0);
    EXPECT_THROW(OrdenesDePago::EliminarProveedor(con(), ctx, id), ErrorConcurrencia);
}

// Whether a debit bears interest changes only from what the account showed,
// and never on a settled debit.
TEST_F(EscriturasConsorcioBD, CalculoDeInteresesDeUnDebito)
{
    PagoUnidad("100");
    const Parametros p{{"m", debito}};
    CambiarCalculoIntereses(con(), ctx, debito, true, false, Importe());
    EXPECT_EQ(Contar("SELECT calculaIntereses FROM CO_Movimientos WHERE idMovimiento = :m", p), 0);
    // Another desk already switched it off: this desk's view is stale.
    EXPECT_THROW(CambiarCalculoIntereses(con(), ctx, debito, true, false, Importe()), ErrorConcurrencia);
    CambiarCalculoIntereses(con(), ctx, debito, false, true, Pesos("-400"));
    EXPECT_EQ(Contar("SELECT calculaIntereses FROM CO_Movimientos WHERE idMovimiento = :m", p), 1);
    EXPECT_EQ(Importe::DesdeVariant(
                  con().Escalar("SELECT montoCalculoInteres FROM CO_Movimientos WHERE idMovimiento = :m", p)),
              Pesos("-400"));
    ContextoDeTrabajo sinModificar = ctx;
    sinModificar.usuario.permiteModificacion = false;
    EXPECT_THROW(CambiarCalculoIntereses(con(), sinModificar, debito, true, false, Importe()), ErrorVardelia);
    con().Modificar("UPDATE CO_Movimientos SET saldado = 1 WHERE idMovimiento = :m", p);
    EXPECT_THROW(CambiarCalculoIntereses(con(), ctx, debito, true, false, Importe()), ErrorConcurrencia);
}
