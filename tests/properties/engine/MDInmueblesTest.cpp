/*
 * Checks the property data module, from its amount rules to two desks saving at once. A database
 * test opens the module's datasets, changes rows in memory and calls Grabar, which allocates the
 * code of a new property and writes it together with its sub-records. The tables are then read
 * directly, or through a second module opened on the saved key. The mode ('A' new, 'M' modify)
 * decides which right is needed and whether the type's counter moves. A failed save has to leave
 * tables and counter as they were and the module's rows ready for another attempt.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "properties/ApoyoInmueblesMotor.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "properties/engine/MDInmuebles.h"
#include "shell/domain/ClassAtributoDinamicoDeInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <QThread>
#include <barrier>
#include <mutex>
#include <set>
#include <thread>

namespace {

// ------------------------------------------------------------------ amounts

TEST(MontosDeOperacion, ComisionYMontoAFacturarEnUnidadesEnteras)
{
    // Amounts are written as decimal text because 34.965 or 0.505 have no exact double, and the
    // cases at the half turn on that last digit. A nullptr in facturable stands for the Null of a
    // negative cap, which is not an amount of 0.
    struct Caso {
        const char *precio, *porcComision, *tope, *porcFacturable;
        const char *comision;
        const char *facturable; // nullptr: no value
    };
    const Caso casos[] = {
        {"100000", "3", "0", "3", "3000", "3000"},         // no cap
        {"100000", "3", "80000", "3", "3000", "2400"},     // the price passes the cap: the cap's percentage
        {"80000", "3", "80000", "3", "2400", "2400"},      // price at the cap
        {"50000", "3", "80000", "3", "1500", "1500"},      // under the cap: the price's percentage
        {"100000", "3", "-1", "3", "3000", nullptr},       // a negative cap gives no amount
        {"999", "3.5", "0", "3.5", "35", "35"},            // 34.965 rounds to whole units
        {"1010", "0.05", "0", "0.05", "1", "1"},           // 0.505: halves away from zero
        {"0", "3", "0", "3", "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.precio) + " " + c.porcComision + " tope " + c.tope);
        // The commission is taken on the full price and only the invoiced amount looks at the cap:
        // 100000 at 3 with a cap of 80000 gives 3000 and 2400.
        EXPECT_EQ(TDM_Inmuebles::MontoComision(I(c.precio), I(c.porcComision)), I(c.comision));
        const QVariant f = TDM_Inmuebles::MontoAFacturar(I(c.precio), I(c.tope), I(c.porcFacturable));
        if (c.facturable)
            EXPECT_EQ(Importe::DesdeVariant(f), I(c.facturable));
        else
            EXPECT_TRUE(f.isNull());
    }
}

// What the operation dialog shows: price x percentage / 100 in cents, halves
// away from zero, never rounded twice; the invoiced amount on the cap as the
// grid's rule takes it.
TEST(MontosDeOperacion, ElDialogoEnCentavos)
{
    struct Caso {
        const char *precio, *porcentaje, *tope;
        const char *comision;
        const char *facturable; // nullptr: no value
    };
    const Caso casos[] = {
        {"442845.67", "5", "0", "22142.28", "22142.28"},     // 22 142,2835
        {"999", "3.5", "0", "34.97", "34.97"},               // 34,965: halves away from zero
        {"1010", "0.05", "0", "0.51", "0.51"},               // 0,505
        {"100.99", "0.5", "0", "0.5", "0.5"},                // 0,50495 is 0,50, not 0,5050 -> 0,51
        {"442845.67", "5", "400000", "22142.28", "20000"},   // the price passes the cap: 400 000 x 5 %
        {"400000", "5", "400000", "20000", "20000"},         // price at the cap
        {"442845.67", "5", "-1", "22142.28", nullptr},       // a negative cap gives no amount
        {"0", "5", "0", "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.precio) + " " + c.porcentaje + " tope " + c.tope);
        // These two keep cents where the pair above rounds to whole units, so they cannot be
        // exchanged: 1010 at 0.05 gives 0.51 here and 1 there.
        EXPECT_EQ(TDM_Inmuebles::ComisionDeOperacion(I(c.precio), I(c.porcentaje)), I(c.comision));
        const QVariant f = TDM_Inmuebles::FacturableDeOperacion(I(c.precio), I(c.tope), I(c.porcentaje));
        if (c.facturable)
            EXPECT_EQ(Importe::DesdeVariant(f), I(c.facturable));
        else
            EXPECT_TRUE(f.isNull());
    }
}

// The type number picks which of the eight values is read: 1 text, 2 integer, 3 amount, 4 yes or
// no, 5 a range of integers, 6 a range of amounts. An unlisted type such as 9 gives "No Definido"
// even with a text at hand. Numbers come out with a point for thousands and a comma for decimals,
// 1234.5 as 1.234,50.
TEST(ValorDeAtributo, TextoPorTipo)
{
    const QVariant n;
    EXPECT_EQ(TextoValorAtributo(1, QStringLiteral("Al río"), n, n, n, n, n, n, n), QStringLiteral("Al río"));
    EXPECT_EQ(TextoValorAtributo(2, n, 1500, n, n, n, n, n, n), QStringLiteral("1.500"));
    EXPECT_EQ(TextoValorAtributo(3, n, n, I("1234.5").AVariant(), n, n, n, n, n), QStringLiteral("1.234,50"));
    EXPECT_EQ(TextoValorAtributo(4, n, n, n, 0, n, n, n, n), QStringLiteral("No"));
    EXPECT_EQ(TextoValorAtributo(4, n, n, n, 1, n, n, n, n), QStringLiteral("Si"));
    // A Null yes-or-no value is a third answer and must not be shown as a No.
    EXPECT_EQ(TextoValorAtributo(4, n, n, n, n, n, n, n, n), QStringLiteral("No Definido"));
    // The ends of a range are shown as they come: from 10 to 2 is neither swapped nor refused.
    EXPECT_EQ(TextoValorAtributo(5, n, n, n, n, 10, 2, n, n), QStringLiteral("Desde 10 Hasta 2"));
    EXPECT_EQ(TextoValorAtributo(6, n, n, n, n, n, n, I("1").AVariant(), I("2.5").AVariant()),
              QStringLiteral("Desde 1,00 Hasta 2,50"));
    EXPECT_EQ(TextoValorAtributo(9, QStringLiteral("x"), n, n, n, n, n, n, n), QStringLiteral("No Definido"));
}

// ------------------------------------------------------------- data module

class TDMInmueblesBD : public BaseInmueblesMotorBD
{
protected:
    // A new property of the type, ready to save, in a module on `c`.
    static void PrepararNuevo(TDM_Inmuebles &dm, Conexion &c, int idTipo, int idPropietario, const QString &direccion)
    {
        dm.SetConexion(&c);
        dm.AbrirTipos();
        // Key 0 stands for a property not yet stored, to which Agregar then adds the row. The
        // sub-record datasets are opened here as well, so that the tests can add children before
        // the first save. No codigo is set below, since Grabar allocates it.
        dm.AbrirInmueble(0);
        dm.AbrirSubRegistros(0, true, true);
        Dataset &q = dm.qInmueble;
        q.Agregar();
        q.SetValor("fechaIngreso", QDate(2024, 6, 5));
        q.SetValor("idTipoInmueble", idTipo);
        q.SetValor("idPais", 1);
        q.SetValor("idProvincia", 1);
        q.SetValor("idLocalidad", 73);
        q.SetValor("direccion", direccion);
        q.SetValor("idPropietario", idPropietario);
        q.SetValor("idEstado", 1);
        CompletarAuditoria(q, QLatin1Char('A'));
        // This settles the row in the dataset only; nothing reaches the Inmuebles table until
        // Grabar.
        q.Publicar();
    }

    static TGastoFijoDeInmueble Gasto(const QString &descripcion, const char *monto)
    {
        TGastoFijoDeInmueble g;
        g.idGastoFijoGenerico = 3;
        g.Descripcion = descripcion;
        g.monto = I(monto);
        // One flag per month, counted from 0: index 5 is stored as aplicaJunio and index 6 as
        // aplicaJulio.
        g.aplica.fill(true);
        return g;
    }

    void Operacion(TDM_Inmuebles &dm, int idOperacion, const char *precio)
    {
        Dataset &q = dm.qOperaciones;
        q.Agregar();
        q.SetValor("idOperacion", idOperacion);
        q.SetValor("idMoneda", 1);
        q.SetValor("precio", I(precio).AVariant());
        // The derived MontoComision comes from this percentage: a price of 250000 gives 7500.
        q.SetValor("porcComisionInmo", I("3").AVariant());
        CompletarAuditoria(q, QLatin1Char('A'));
        q.Publicar();
    }

    // The callers pass neither idInmueble nor idEmpresa. The key of a new property does not exist
    // before its insert, so the save has to fill in both, which Filas then makes visible.
    void Hijo(Dataset &q, std::initializer_list<std::pair<const char *, QVariant>> valores)
    {
        q.Agregar();
        for (const auto &v : valores)
            q.SetValor(QLatin1String(v.first), v.second);
        CompletarAuditoria(q, QLatin1Char('A'));
        q.Publicar();
    }

    // "idInmueble/idEmpresa/descripcion" of the stored rows of a table.
    QStringList Filas(const QString &tabla, const QString &columna)
    {
        QStringList r;
        // Table and column names cannot be bound as SQL parameters, so they go into the text and
        // must come from the tests' own literals. Sorting by the shown column makes the result
        // independent of the order in which the rows were written.
        QSqlQuery q = con().Ejecutar(QStringLiteral("SELECT idInmueble, idEmpresa, %1 FROM %2 ORDER BY %1")
                                         .arg(columna, tabla));
        while (q.next())
            r << QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
        return r;
    }
};

TEST_F(TDMInmueblesBD, GastoFijoGuardaVacioLoQueNoCorresponde)
{
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm, con(), TipoInmueble("CA"), Persona("Dueño"), "Calle 1");
    TGastoFijoDeInmueble g = Gasto("Agua", "1500");
    g.porcentaje = I("12"); // ignored: the expense is not a percentage
    g.entregaPagoAlProp = true;
    g.aplica[5] = false;
    dm.AgregarGastoFijo(g);
    EXPECT_TRUE(dm.qGastos.Valor("porcentaje").isNull());
    EXPECT_TRUE(dm.qGastos.Valor("solicitarComprobante").isNull());
    EXPECT_EQ(dm.qGastos.Valor("Pagado").toString(), QStringLiteral("SÍ"));
    EXPECT_EQ(dm.qGastos.Valor("Trasladar").toString(), QStringLiteral("NO"));
    EXPECT_EQ(dm.qGastos.Valor("estado").toString(), QStringLiteral("A"));

    TGastoFijoDeInmueble leido;
    // Set beforehand to a value that is not stored, so the check below proves that reading a Null
    // percentage resets the field and does not just leave it alone.
    leido.porcentaje = I("99");
    dm.LeerGastoFijo(leido);
    EXPECT_EQ(leido.porcentaje, Importe());
    EXPECT_FALSE(leido.solicitarComprobante);
    EXPECT_TRUE(leido.entregaPagoAlProp);
    EXPECT_FALSE(leido.aplica[5]);
    EXPECT_TRUE(leido.aplica[6]);

    // A percentage expense keeps its percentage; a voucher-only one its flag.
    g.calculaPorcentaje = true;
    g.solicitarComprobante = true;
    // This changes the dataset's current row, still the one added above. The 12 stayed in g all
    // along, so switching calculaPorcentaje on is enough for it to be stored.
    dm.ModificarGastoFijo(g);
    dm.LeerGastoFijo(leido);
    EXPECT_EQ(leido.porcentaje, I("12"));
    EXPECT_TRUE(leido.solicitarComprobante);
    // The row is marked as modified although it was never saved; the save below must insert it all
    // the same.
    EXPECT_EQ(dm.qGastos.Valor("estado").toString(), QStringLiteral("M"));

    const int id = dm.Grabar(QLatin1Char('A'), true, true, UnaClave());
    QSqlQuery q = con().Ejecutar("SELECT porcentaje, solicitarComprobante, aplicaJunio, aplicaJulio, idInmueble"
                                 " FROM GastosFijosDeInmueble");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(LeerImporte(q.value(0)), I("12"));
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), id);
}

TEST_F(TDMInmueblesBD, CodigoPorTipoYContador)
{
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    dm.SetConexion(&con());
    IndiceTipo("CA", 41);
    IndiceTipo("DE", QVariant());
    // SiguienteIndice only looks: 41 gives 42 and a Null counter gives 1, but the counter stays
    // put, so AsignarCodigo still gets 42 below.
    EXPECT_EQ(dm.SiguienteIndice("CA"), 42);
    EXPECT_EQ(dm.SiguienteIndice("DE"), 1);
    EXPECT_EQ(TDM_Inmuebles::ArmarCodigo("CA", 42), QStringLiteral("CA42"));

    // The counter only advances inside a save's transaction.
    EXPECT_THROW(dm.AsignarCodigo(TipoInmueble("CA")), ErrorBaseDatos);
    {
        Transaccion t(con());
        // AsignarCodigo does move the counter, and Confirmar makes the move last. In the next
        // block CA43 is handed out too, but the transaction ends unconfirmed, so the counter is
        // back at 42 and the number is not lost.
        EXPECT_EQ(dm.AsignarCodigo(TipoInmueble("CA")), QStringLiteral("CA42"));
        EXPECT_EQ(dm.AsignarCodigo(TipoInmueble("DE")), QStringLiteral("DE1"));
        t.Confirmar();
    }
    EXPECT_EQ(IndiceDe("CA").toInt(), 42);
    {
        Transaccion t(con());
        EXPECT_EQ(dm.AsignarCodigo(TipoInmueble("CA")), QStringLiteral("CA43"));
        // not confirmed: rolled back
    }
    EXPECT_EQ(IndiceDe("CA").toInt(), 42);

    // A code of another agency does not count.
    const int ajeno = InmuebleDeOtraEmpresa(); // coded CA43
    const int tipoOtra =
        con().Escalar("SELECT idTipoInmueble FROM Inmuebles WHERE idInmueble = :i", {{"i", ajeno}}).toInt();
    EXPECT_FALSE(dm.ExisteCodigo("CA43"));
    // Nor may it be asked for from this agency.
    Transaccion t(con());
    // With a transaction open, the refusal comes from the type's agency and not from the missing
    // transaction tested earlier.
    EXPECT_THROW(dm.AsignarCodigo(tipoOtra), ErrorVardelia);
}

TEST_F(TDMInmueblesBD, GuardaYVuelveALeerConTodosSusSubRegistros)
{
    const int idTipoAtributo = Atributo(1, QStringLiteral("Vista"), 1);
    const int dueno = Persona("Dueño");
    const int otroPrevio = Inmueble(dueno); // another property of the agency, with a lower key
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm, con(), TipoInmueble("CA"), dueno, "Belgrano 120");
    Operacion(dm, 1, "250000");
    Operacion(dm, 2, "90000000");
    dm.AgregarGastoFijo(Gasto("Expensas", "35000"));
    dm.AgregarGastoFijo(Gasto("Agua", "4000"));
    TAtributoDinamicoDeInmueble vista;
    vista.SetAtributoDinamico(TAtributoDinamico(idTipoAtributo, &con()));
    vista.SetValorTexto(QStringLiteral("Al río"));
    dm.AgregarAtributoDinamico(vista);
    EXPECT_EQ(dm.qAtributosDinamicos.Valor("Valor").toString(), QStringLiteral("Al río"));
    Hijo(dm.qPublicaciones, {{"portal", "Portal Sur"}, {"link", "https://portal.example/1"}});
    Hijo(dm.qImagenes, {{"titulo", "Frente"}, {"ruta", "frente.jpg"}, {"fotoPrincipal", 1}, {"publicarEnWeb", 1}});
    Hijo(dm.qInmueblesComparables, {{"idLocalidad", 73}, {"direccion", "Belgrano 200"}, {"valor", I("1").AVariant()}});

    const int id = dm.Grabar(QLatin1Char('A'), true, true, UnaClave());
    // As another property is already stored, a mistaken key would show here and in the id that
    // starts each line of Filas.
    EXPECT_NE(id, otroPrevio);
    EXPECT_EQ(con().Escalar("SELECT codigo FROM Inmuebles WHERE idInmueble = :i", {{"i", id}}).toString(),
              QStringLiteral("CA1"));
    const QString e = QString::number(idEmpresa);
    const QString k = QString::number(id);
    EXPECT_EQ(Filas("OperacionesDeInmueble", "idOperacion"), (QStringList{k + "/" + e + "/1", k + "/" + e + "/2"}));
    EXPECT_EQ(Filas("GastosFijosDeInmueble", "descripcion"), (QStringList{k + "/" + e + "/Agua", k + "/" + e + "/Expensas"}));
    EXPECT_EQ(Filas("AtributosDinamicosDeInmueble", "valorTexto"), QStringList{k + "/" + e + "/Al río"});
    EXPECT_EQ(Filas("PublicacionesDeInmueble", "portal"), QStringList{k + "/" + e + "/Portal Sur"});
    EXPECT_EQ(Filas("Imagenes", "titulo"), QStringList{k + "/" + e + "/Frente"});
    EXPECT_EQ(Filas("InmueblesComparables", "direccion"), QStringList{k + "/" + e + "/Belgrano 200"});

    // Read back and change each kind of sub-record.
    TDM_Inmuebles m(ContextoDeTrabajo::Actual());
    // A second module holds none of the first one's rows, so what it shows has come from the
    // database.
    m.SetConexion(&con());
    m.AbrirTipos();
    m.AbrirInmueble(id);
    ASSERT_FALSE(m.qInmueble.Vacio());
    EXPECT_EQ(m.qInmueble.Valor("DescEstado").toString(), QStringLiteral("Disponible"));
    m.AbrirSubRegistros(id, true, true);
    ASSERT_EQ(m.qOperaciones.CantidadFilas(), 2);
    EXPECT_EQ(m.qOperaciones.Valor("operacion").toString(), QStringLiteral("Alquiler"));
    // Worked out for the current row, the rent operation: 250000 at 3 % is 7500.
    EXPECT_EQ(LeerImporte(m.qOperaciones.Valor("MontoComision")), I("7500"));
    // The edit is left without a Publicar, and Grabar is still expected to write it.
    m.qInmueble.SetValor("calle", "Y Moreno");
    CompletarAuditoria(m.qInmueble, QLatin1Char('M'));
    // Borrar and the two expense calls act on the current row, so each change needs its own
    // Localizar first. ASSERT stops the test before a wrong row is touched.
    ASSERT_TRUE(m.qOperaciones.Localizar("idOperacion", 2));
    m.qOperaciones.Borrar();
    ASSERT_TRUE(m.qGastos.Localizar("descripcion", "Agua"));
    TGastoFijoDeInmueble agua;
    m.LeerGastoFijo(agua);
    agua.monto = I("4500");
    m.ModificarGastoFijo(agua);
    TAtributoDinamicoDeInmueble otra;
    otra.SetAtributoDinamico(TAtributoDinamico(idTipoAtributo, &con()));
    otra.SetValorTexto(QStringLiteral("A la plaza"));
    m.AgregarAtributoDinamico(otra);
    // One save carries a deleted operation, a changed expense, an added attribute and the edited
    // property, and it returns the key the property already had.
    EXPECT_EQ(m.Grabar(QLatin1Char('M'), true, true, UnaClave()), id);

    EXPECT_EQ(Filas("OperacionesDeInmueble", "idOperacion"), QStringList{k + "/" + e + "/1"});
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT monto FROM GastosFijosDeInmueble WHERE descripcion = 'Agua'")),
              I("4500"));
    // One property may hold the same attribute definition twice, each row with its own value.
    EXPECT_EQ(Filas("AtributosDinamicosDeInmueble", "valorTexto"),
              (QStringList{k + "/" + e + "/A la plaza", k + "/" + e + "/Al río"}));
    QSqlQuery q = con().Ejecutar("SELECT calle, estado, direccion FROM Inmuebles WHERE idInmueble = :i", {{"i", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Y Moreno"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("M"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Belgrano 120"));
    EXPECT_EQ(IndiceDe("CA").toInt(), 1); // modifying allocates no code
}

TEST_F(TDMInmueblesBD, GrabacionFallidaSeReintentaDesdeElMismoModulo)
{
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm, con(), TipoInmueble("CA"), Persona("Dueño"), "Belgrano 120");
    dm.AgregarGastoFijo(Gasto("Agua", "4000"));
    TGastoFijoDeInmueble malo = Gasto("Impuesto", "100");
    malo.idGastoFijoGenerico = 999; // no such kind: the database refuses the row
    dm.AgregarGastoFijo(malo);

    // Kind 999 is refused only once the rows are being written. The property, the valid expense
    // and the counter's step have to vanish together, or the next attempt would get CA2.
    EXPECT_THROW(dm.Grabar(QLatin1Char('A'), true, true, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("Inmuebles"), 0);
    EXPECT_EQ(Contar("GastosFijosDeInmueble"), 0);
    EXPECT_EQ(IndiceDe("CA").toInt(), 0);

    // The same caches, mended, are written under the key of the new insert.
    ASSERT_TRUE(dm.qGastos.Localizar("descripcion", "Impuesto"));
    malo.idGastoFijoGenerico = 4;
    dm.ModificarGastoFijo(malo);
    // The retry gets CA1 again, since the failed save gave its number back, and both expenses must
    // hang on the new key and not on the one undone.
    const int id = dm.Grabar(QLatin1Char('A'), true, true, UnaClave());
    EXPECT_EQ(Contar("Inmuebles"), 1);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE idInmueble = :i", {{"i", id}}).toInt(),
              2);
    EXPECT_EQ(IndiceDe("CA").toInt(), 1);
    EXPECT_EQ(con().Escalar("SELECT codigo FROM Inmuebles").toString(), QStringLiteral("CA1"));

    // A modify that fails is kept and written by the next attempt.
    dm.qInmueble.SetValor("calle", "Y Alsina");
    // By now malo has the valid kind 4, so the bad one is set on the row itself. The calle edit
    // made before is not repeated after the failure: the module has to keep it for the next save.
    dm.AgregarGastoFijo(malo);
    dm.qGastos.SetValor("idGastoFijoGenerico", 999);
    dm.qGastos.Publicar();
    EXPECT_THROW(dm.Grabar(QLatin1Char('M'), true, true, UnaClave()), ErrorVardelia);
    EXPECT_TRUE(con().Escalar("SELECT calle FROM Inmuebles").isNull());
    dm.qGastos.SetValor("idGastoFijoGenerico", 4);
    dm.qGastos.Publicar();
    dm.Grabar(QLatin1Char('M'), true, true, UnaClave());
    EXPECT_EQ(con().Escalar("SELECT calle FROM Inmuebles").toString(), QStringLiteral("Y Alsina"));
    // Two expenses from the insert and one from the modify; a retry that wrote its rows twice
    // would give more.
    EXPECT_EQ(Contar("GastosFijosDeInmueble"), 3);
}

TEST_F(TDMInmueblesBD, CodigoQueNoEntraEnSuColumnaSeRechaza)
{
    IndiceTipo("CA", 99999); // CA100000 has eight characters
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm, con(), TipoInmueble("CA"), Persona("Dueño"), "Belgrano 120");
    // The error carries both the reason and the code that was tried. Cut by one character,
    // CA100000 would read CA10000, which is the code of index 10000.
    try {
        dm.Grabar(QLatin1Char('A'), true, true, UnaClave());
        FAIL() << "se guardó un código cortado";
    } catch (const ErrorCodigoInmueble &e) {
        EXPECT_EQ(e.GetMotivo(), ErrorCodigoInmueble::Motivo::Largo);
        EXPECT_EQ(e.Codigo(), QStringLiteral("CA100000"));
    }
    EXPECT_EQ(Contar("Inmuebles"), 0);
    EXPECT_EQ(IndiceDe("CA").toInt(), 99999);

    // A counter lowered by hand gives a code the agency already has.
    IndiceTipo("CA", 0);
    con().Modificar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad,"
                    " direccion, idPropietario, idEmpresa) VALUES ('2024-01-01', 'CA1', :t, 1, 1, 73, 'X', :p, :e)",
                    {{"t", TipoInmueble("CA")}, {"p", Persona("Otro")}, {"e", idEmpresa}});
    // With the counter at 0 the next code is CA1, which the row just inserted already has. The
    // module is the same one, still holding the property refused before.
    try {
        dm.Grabar(QLatin1Char('A'), true, true, UnaClave());
        FAIL() << "se repitió un código";
    } catch (const ErrorCodigoInmueble &e) {
        EXPECT_EQ(e.GetMotivo(), ErrorCodigoInmueble::Motivo::Repetido);
        EXPECT_EQ(e.Codigo(), QStringLiteral("CA1"));
    }
    // The row inserted by hand is the only one; neither attempt left anything behind.
    EXPECT_EQ(Contar("Inmuebles"), 1);
}

TEST_F(TDMInmueblesBD, GrabarPideElDerechoDelModo)
{
    // Mode 'A' needs the right to add, 'M' and 'C' the right to modify, and holding the other
    // right does not help. SoloLectura refuses even with both, and so does a mode like 'D'.
    struct Caso {
        char modo;
        bool alta, modificacion, soloLectura, guarda;
    };
    const Caso casos[] = {
        {'A', true, false, false, true},  {'A', false, true, false, false}, {'M', false, true, false, true},
        {'M', true, false, false, false}, {'C', false, true, false, true},  {'C', true, false, false, false},
        {'A', true, true, true, false},   {'M', true, true, true, false},   {'D', true, true, false, false},
    };
    const int dueno = Persona("Dueño");
    const int existente = Inmueble(dueno);
    int n = 0;
    for (const Caso &c : casos) {
        // Each case writes its own text, so a calle left by an earlier successful save is not
        // mistaken for a write of this one.
        const QString marca = QStringLiteral("caso %1").arg(++n);
        SCOPED_TRACE(std::string(1, c.modo) + (c.alta ? " alta" : "") + (c.modificacion ? " modificación" : "")
                     + (c.soloLectura ? " sólo lectura" : ""));
        Derechos(c.alta, c.modificacion, false);
        SoloLectura = c.soloLectura;
        const int antes = Contar("Inmuebles");
        // Built only after the rights are set, because the context is read at this point and
        // handed to the module.
        TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
        if (c.modo == 'A') {
            PrepararNuevo(dm, con(), TipoInmueble("CA"), dueno, "Belgrano 120");
        } else {
            dm.SetConexion(&con());
            dm.AbrirInmueble(existente);
            dm.AbrirSubRegistros(existente, true, true);
            dm.qInmueble.SetValor("calle", marca);
        }
        if (c.guarda) {
            EXPECT_NO_THROW(dm.Grabar(QLatin1Char(c.modo), true, true, UnaClave()));
        } else {
            EXPECT_THROW(dm.Grabar(QLatin1Char(c.modo), true, true, UnaClave()), ErrorVardelia);
            EXPECT_EQ(Contar("Inmuebles"), antes);
            EXPECT_NE(con().Escalar("SELECT COALESCE(calle, '') FROM Inmuebles WHERE idInmueble = :i",
                                    {{"i", existente}})
                          .toString(),
                      marca);
        }
    }
    // This global outlives the test, and left on it could refuse the saves of later ones.
    SoloLectura = false;
}

TEST_F(TDMInmueblesBD, InmuebleDeOtraEmpresaNoSeAbre)
{
    const int ajeno = InmuebleDeOtraEmpresa();
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    dm.SetConexion(&con());
    // Another agency's property opens just like a key that does not exist: no error, an empty
    // dataset. Callers have to look at Vacio, and a modify without a row is refused.
    dm.AbrirInmueble(ajeno);
    EXPECT_TRUE(dm.qInmueble.Vacio());
    dm.AbrirInmueble(ajeno + 1000);
    EXPECT_TRUE(dm.qInmueble.Vacio());
    EXPECT_THROW(dm.Grabar(QLatin1Char('M'), true, true, UnaClave()), ErrorVardelia);
}

// Two desks saving new properties of one type at the same time get
// different codes: the counter row stays locked by the first save until it
// commits (PostgreSQL), the write transaction runs alone (SQLite).
TEST_F(TDMInmueblesBD, DosEscritoriosGuardanCodigosDistintos)
{
    const int tipo = TipoInmueble("DE");
    const int dueno = Persona("Dueño");
    constexpr int kPorEscritorio = 8;
    // Protects codigos and errores, which both threads fill. The checks wait until after the
    // joins, when the lists can be read without it.
    std::mutex guarda;
    std::vector<QString> codigos;
    QStringList errores;
    std::barrier juntos(2);
    const auto escritorio = [&](int n) {
        try {
            // A Qt database connection may be used only in the thread that created it, so each
            // desk opens its own, under its own name.
            Conexion c(QString("escritorio%1").arg(n));
            c.Abrir(Perfil(), UsuarioPg());
            for (int i = 0; i < kPorEscritorio; ++i) {
                TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
                PrepararNuevo(dm, c, tipo, dueno, QString("Calle %1-%2").arg(n).arg(i));
                // The desks meet here in each round so that their saves compete; otherwise one
                // could finish its eight before the other had begun.
                juntos.arrive_and_wait();
                const int id = dm.Grabar(QLatin1Char('A'), false, false, UnaClave());
                std::lock_guard<std::mutex> l(guarda);
                codigos.push_back(c.Escalar("SELECT codigo FROM Inmuebles WHERE idInmueble = :i", {{"i", id}}).toString());
            }
        } catch (const ErrorVardelia &e) {
            std::lock_guard<std::mutex> l(guarda);
            errores << e.TextoCompleto();
        }
        // Reached after an error too. Dropping out lowers the number the barrier waits for, so the
        // other desk goes on and does not wait for ever.
        juntos.arrive_and_drop();
    };
    std::thread a(escritorio, 1);
    std::thread b(escritorio, 2);
    a.join();
    b.join();

    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    ASSERT_EQ(codigos.size(), size_t(2 * kPorEscritorio));
    // The set drops repeats, so an equal size means no two codes coincide. The counter at 16, for
    // two desks with eight saves each, shows that no number was skipped.
    EXPECT_EQ(std::set<QString>(codigos.begin(), codigos.end()).size(), codigos.size());
    EXPECT_EQ(IndiceDe("DE").toInt(), 2 * kPorEscritorio);
    EXPECT_EQ(Contar("Inmuebles"), 2 * kPorEscritorio);
}

TEST_F(TDMInmueblesBD, FiltroDeImagenes)
{
    TDM_Inmuebles dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm, con(), TipoInmueble("CA"), Persona("Dueño"), "Belgrano 120");
    Hijo(dm.qImagenes, {{"titulo", "Privada principal"}, {"publicarEnWeb", 0}, {"fotoPrincipal", 1}, {"mapa", 0}});
    Hijo(dm.qImagenes, {{"titulo", "Pública"}, {"publicarEnWeb", 1}, {"fotoPrincipal", 0}, {"mapa", 0}});
    Hijo(dm.qImagenes, {{"titulo", "Mapa"}, {"publicarEnWeb", 1}, {"fotoPrincipal", 0}, {"mapa", 1}});
    // Views other than 1 and 2 filter nothing, so the main picture and the map are both found.
    for (int vista : {0, -1, 7}) {
        dm.FiltrarImagenes(vista);
        EXPECT_TRUE(dm.HayFotoPrincipal());
        EXPECT_TRUE(dm.HayMapa());
    }
    // View 1 keeps the pictures published on the web and view 2 the others, and both questions
    // look only at the rows in view. The main picture is private, so view 1 lacks it; the map is
    // public, so view 2 lacks that.
    dm.FiltrarImagenes(1);
    EXPECT_FALSE(dm.HayFotoPrincipal());
    EXPECT_TRUE(dm.HayMapa());
    dm.FiltrarImagenes(2);
    EXPECT_TRUE(dm.HayFotoPrincipal());
    EXPECT_FALSE(dm.HayMapa());
}

} // namespace
