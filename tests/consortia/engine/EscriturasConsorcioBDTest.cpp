// The consortium writes the windows ask for: the consortium with its units,
// the suppliers and whether a unit debit bears interest. Each runs for the
// work context it is given, in one transaction, asks the rights again and
// refuses a row another desk changed meanwhile.
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/ApoyoCajaConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "consortia/engine/Consorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/OrdenesDePago.h"
#include "consortia/engine/UnidadesConsorcio.h"
#include "plataforma/LectorPlanilla.h"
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
    EXPECT_THROW(GuardarConsorcio(con(), sinAlta, q, u, -1, 3, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), consorcios);

    const int id = GuardarConsorcio(con(), ctx, q, u, -1, 3, UnaClave());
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
    EXPECT_THROW(GuardarConsorcio(con(), ctx, q2, u2, id, 3, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(con().Escalar("SELECT direccion FROM CO_Consorcios WHERE idConsorcio = :c", p).toString(), "Mitre 57");
}

// Suppliers: added, renamed only from the name the list showed, deleted
// unless an order names them; every write under the context's rights.
TEST_F(EscriturasConsorcioBD, Proveedores)
{
    ContextoDeTrabajo lectura = ctx;
    lectura.soloLectura = true;
    EXPECT_THROW(OrdenesDePago::GuardarProveedor(con(), lectura, 0, {}, "Vidriería Sur", UnaClave()), ErrorVardelia);
    EXPECT_THROW(OrdenesDePago::GuardarProveedor(con(), ctx, 0, {}, "   ", UnaClave()), ErrorVardelia);
    const int id = OrdenesDePago::GuardarProveedor(con(), ctx, 0, {}, " Vidriería Sur ", UnaClave());
    ASSERT_GT(id, 0);
    const Parametros p{{"p", id}};
    EXPECT_EQ(con().Escalar("SELECT nombre FROM Proveedores WHERE idProveedor = :p", p).toString(), "Vidriería Sur");

    EXPECT_THROW(OrdenesDePago::GuardarProveedor(con(), ctx, id, "Vidrieria", "Vidrios del Sur", UnaClave()),
                 ErrorConcurrencia);
    EXPECT_EQ(OrdenesDePago::GuardarProveedor(con(), ctx, id, "Vidriería Sur", "Vidrios del Sur", UnaClave()), id);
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
    CambiarCalculoIntereses(con(), ctx, debito, true, false, Importe(), UnaClave());
    EXPECT_EQ(Contar("SELECT calculaIntereses FROM CO_Movimientos WHERE idMovimiento = :m", p), 0);
    // Another desk already switched it off: this desk's view is stale.
    EXPECT_THROW(CambiarCalculoIntereses(con(), ctx, debito, true, false, Importe(), UnaClave()), ErrorConcurrencia);
    CambiarCalculoIntereses(con(), ctx, debito, false, true, Pesos("-400"), UnaClave());
    EXPECT_EQ(Contar("SELECT calculaIntereses FROM CO_Movimientos WHERE idMovimiento = :m", p), 1);
    EXPECT_EQ(Importe::DesdeVariant(
                  con().Escalar("SELECT montoCalculoInteres FROM CO_Movimientos WHERE idMovimiento = :m", p)),
              Pesos("-400"));
    ContextoDeTrabajo sinModificar = ctx;
    sinModificar.usuario.permiteModificacion = false;
    EXPECT_THROW(CambiarCalculoIntereses(con(), sinModificar, debito, true, false, Importe(), UnaClave()),
                 ErrorVardelia);
    con().Modificar("UPDATE CO_Movimientos SET saldado = 1 WHERE idMovimiento = :m", p);
    EXPECT_THROW(CambiarCalculoIntereses(con(), ctx, debito, true, false, Importe(), UnaClave()), ErrorConcurrencia);
}

namespace {
// A sheet of texts (an empty text leaves the cell empty; a cell written as a
// plain number is a number, as the readers give it).
HojaPlanilla Hoja(const QList<QStringList> &filas)
{
    HojaPlanilla h;
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c) {
            const QString &t = filas[f][c];
            if (t.isEmpty())
                continue;
            CeldaPlanilla celda;
            bool numero = false;
            const double v = t.toDouble(&numero);
            if (numero && !t.contains('e')) {
                celda.tipo = CeldaPlanilla::Tipo::Numero;
                celda.numero = v;
            } else {
                celda.tipo = CeldaPlanilla::Tipo::Texto;
                celda.texto = t;
            }
            h.Poner(f, c, celda);
        }
    h.Recortar();
    return h;
}
} // namespace

// The units of a sheet are checked whole: what cannot be taken as written
// is listed by row and column (a missing column once) and no unit is taken;
// a row may name its owner by code alone when the agency has that person;
// the coefficients' total is given for the user to confirm.
TEST_F(EscriturasConsorcioBD, ImportacionDeUnidadesDePlanilla)
{
    con().Modificar("UPDATE Personas SET codExterno = 'P1' WHERE idPersona = :p", {{"p", propietario}});
    const QStringList titulos{"Cod UF", "Cod Prop", "Piso", "Depto", "Nro", "Coeficiente", "Propietario"};
    struct Caso {
        const char *nombre;
        QList<QStringList> filas;
        QStringList errores;
        const char *total;
    };
    const QList<Caso> casos{
        {"coeficiente con exponente", {titulos, {"UF1", "P1", "PB", "A", "1", "1e5", "Ana"}},
         {"- Fila 2, columna F (coeficiente): el valor \"1e5\" no es un número."}, nullptr},
        {"sin coeficiente", {titulos, {"UF1", "P1", "PB", "A", "1", "", "Ana"}, {"UF2", "P2", "1", "B", "2", "50", "Luis"}},
         {"- Fila 2, columna F (coeficiente): falta el coeficiente."}, nullptr},
        {"sin la columna del nombre, con dueños que la agencia no tiene",
         {{"Cod UF", "Cod Prop", "Piso", "Depto", "Nro", "Coeficiente"},
          {"UF1", "P8", "PB", "A", "1", "50"},
          {"UF2", "P9", "1", "B", "2", "50"}},
         {"- La planilla no tiene la columna G (nombre del propietario)."}, nullptr},
        {"sin nombre y con un código que no está", {titulos, {"UF1", "P9", "PB", "A", "1", "100", ""}},
         {"- Fila 2, columna G (nombre del propietario): falta el nombre del propietario y no hay ninguna persona con "
          "el código \"P9\"."},
         nullptr},
        {"solo los títulos", {titulos},
         {"- La planilla no tiene unidades: la fila 1 lleva los títulos y cada fila siguiente, una unidad."}, nullptr},
        {"el dueño por su código", {{"Cod UF", "Cod Prop", "Piso", "Depto", "Nro", "Coeficiente"},
                                     {"UF1", "P1", "PB", "", "", "60"},
                                     {"UF2", "P1", "", "B", "2", "60,5"}},
         {}, "120.5"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const ImportacionUnidades r = ImportarUnidadesDePlanilla(con(), ctx, Hoja(caso.filas));
        EXPECT_EQ(r.errores, caso.errores);
        if (!caso.errores.isEmpty()) {
            EXPECT_TRUE(r.unidades.empty());
            continue;
        }
        ASSERT_EQ(r.unidades.size(), 2u);
        EXPECT_EQ(r.totalCoeficientes, Importe::DesdeTexto(QString::fromLatin1(caso.total)));
        EXPECT_EQ(r.unidades[0].ubicacion, "PB");
        EXPECT_EQ(r.unidades[1].ubicacion, "B 2");
        EXPECT_EQ(r.unidades[1].nombrePropietario, "Ana Propietaria");
    }
}
