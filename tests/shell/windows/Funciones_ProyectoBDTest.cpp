// Business routines that read or write the database: look-ups, day rules of
// property types, sums over payment lines, prorating by contract, property
// updates, the SQL functions of contracts and receipt numbering.
#include "apoyo/EsperaEntrePuestos.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "plataforma/FuncionesBase.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/GastosProrrateados.h"
#include "shell/kit/ModuloDatos.h"

#include <QThread>
#include <barrier>
#include <mutex>
#include <set>
#include <thread>

// ----------------------------------------------------------------- look-ups

class FuncionesProyectoBD : public BaseProyectoBD
{
protected:
    // One payment line to insert. The last four fields are QVariant rather than int so that a row
    // can carry Null, which the sums must tell apart from 0; a default-built QVariant is bound as
    // SQL Null.
    struct Linea {
        const char *descripcion;
        const char *monto;
        // Null marks a line with no generic expense kind, which the sums of non-generic expenses
        // pick up.
        QVariant idGenerico;
        // 1 when the line is handed over to the owner. Both H rows that differ only here and in
        // the amount are needed to show how Null is treated.
        QVariant entrega;
        QVariant traslada;
        QVariant comision;
    };

    // A payment of a contract that started on April 11, 2024 (12 months),
    // with lines of every combination the sums tell apart.
    void PagoConLineas()
    {
        // The contract starts in mid-month on purpose: April 11 and the resulting end on April 10,
        // 2025 give partial months at both ends, which the prorated sums need.
        DatosContrato d;
        d.fecha = QDate(2024, 4, 11);
        d.duracion = 12;
        d.fechaPrimerVto = QDate(2024, 5, 10);
        d.tope = "90000";
        idAlquiler = ContratoCompleto(d);
        idPago = Pago(idAlquiler, 1, 1, QDate(2024, 6, 10));
        const Linea lineas[] = {
            {"sin tipo", "100", QVariant(), 0, 0, 1},
            {"expensas B", "200", 1, 0, 0, 0},
            {"agua A", "300", 3, 0, 0, 0},
            {"descuento F", "-50", 6, 0, 0, 0},
            {"diferencia H facturada", "400", 2, 0, 1, 0},
            {"diferencia H", "500", 2, 0, 0, 0},
            {"impuesto entregado", "600", 4, 1, 0, 1},
            {"tasa con nulos", "700", 5, QVariant(), QVariant(), QVariant()},
            {"H con entrega nula", "800", 2, QVariant(), 1, 0},
        };
        // The amounts are distinct, so a wrong total usually points to the line that was wrongly
        // added or left out. Changing one of them changes the expected totals in several tests
        // below.
        for (const Linea &l : lineas)
            con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                            "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) "
                            "VALUES (:p, :d, :m, :g, :e, :t, :c)",
                            {{"p", idPago},
                             {"d", QString::fromUtf8(l.descripcion)},
                             {"m", Dinero(l.monto)},
                             {"g", l.idGenerico},
                             {"e", l.entrega},
                             {"t", l.traslada},
                             {"c", l.comision}});
        // A line of another payment never counts.
        const int otroPago = Pago(idAlquiler, 2, 1, QDate(2024, 7, 10));
        // Its three flags are set and its amount dwarfs the others, so a sum over flagged lines
        // that forgot to filter by payment would be off by 100000.
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                        "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) "
                        "VALUES (:p, 'ajena', :m, 3, 1, 1, 1)",
                        {{"p", otroPago}, {"m", Dinero("100000")}});
    }

    // Both ids are 0 until PagoConLineas runs, so a test has to call it before using them.
    int idAlquiler = 0;
    int idPago = 0;
};

// Each look-up is tried with a key that exists and with one that does not. A missing row gives an
// empty text or false, with one exception further down: an unknown expense code throws.
TEST_F(FuncionesProyectoBD, NombresYConsultasSimples)
{
    EXPECT_EQ(NombreMoneda(3, &con()), "");
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (3, 'Euros')");
    EXPECT_EQ(NombreMoneda(3, &con()), "Euros");
    EXPECT_EQ(NombreLocalidad(73, &con()), "La Plata");
    EXPECT_EQ(NombreLocalidad(999, &con()), "");
    EXPECT_EQ(NombreProvincia(26, &con()), "");
    EXPECT_EQ(DescripcionCondicionIva("XX", &con()), "");
    // The flag is read from the row of the tax condition: the same key answers false before the
    // update and true after it, while a key with no row answers false.
    EXPECT_FALSE(CondicionIvaFacturaElectronica("RI", &con()));
    con().Modificar("UPDATE CondicionesIva SET FacturacionElectronica = 1 WHERE idCondIva = 'RI'");
    EXPECT_TRUE(CondicionIvaFacturaElectronica("RI", &con()));
    EXPECT_FALSE(CondicionIvaFacturaElectronica("ZZ", &con()));

    EXPECT_FALSE(ExisteEnteFiscal(idEmpresa, &con()));
    // An entity with enteFiscal at 0 must not count: the answer stays false until the second
    // insert adds one with the flag at 1 for the same agency.
    con().Modificar("INSERT INTO EntidadesRecaudadoras (Nombre, enteFiscal, idEmpresa) VALUES ('Caja', 0, :e)",
                    {{"e", idEmpresa}});
    EXPECT_FALSE(ExisteEnteFiscal(idEmpresa, &con()));
    con().Modificar("INSERT INTO EntidadesRecaudadoras (Nombre, enteFiscal, idEmpresa) VALUES ('Fisco', 1, :e)",
                    {{"e", idEmpresa}});
    EXPECT_TRUE(ExisteEnteFiscal(idEmpresa, &con()));

    EXPECT_EQ(CodigoGastoFijoGenerico(6, &con()), "F");
    EXPECT_EQ(IdGastoFijoGenerico("F", &con()), 6);
    EXPECT_EQ(IdGastoFijoGenerico("MO", &con()), 8);
    // For these codes only the existence of the row is checked, because the id itself is not part
    // of what this test fixes. F and MO above are held to exact ids.
    EXPECT_GT(IdGastoFijoGenerico("A", &con()), 0);
    EXPECT_GT(IdGastoFijoGenerico("B", &con()), 0);
    EXPECT_GT(IdGastoFijoGenerico("H", &con()), 0);
    // The two directions differ on a missing row: code to id throws, while id to code returns an
    // empty text. Callers of the second have to test for that themselves.
    EXPECT_THROW(IdGastoFijoGenerico("ZZ", &con()), ErrorVardelia);
    EXPECT_EQ(CodigoGastoFijoGenerico(999, &con()), "");
    // The contract expense kinds the contracts rely on.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TiposDeGastoContrato WHERE idTipoGasto IN (1, 6, 7)").toInt(), 3);
    EXPECT_EQ(con().Escalar("SELECT Operacion FROM Operaciones WHERE idOperacion = 1").toString(), "Alquiler");
}

TEST_F(FuncionesProyectoBD, ContratosDeUnInmuebleYPagos)
{
    // The property first gets only an ended contract, so the look-up of its active contract must
    // return 0 even though a contract row exists. The second contract on the same property is then
    // the one found.
    DatosContrato d;
    d.activo = 0;
    const int terminado = ContratoCompleto(d);
    const int inm = con().Escalar("SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a", {{"a", terminado}}).toInt();
    EXPECT_FALSE(AlquilerActivo(terminado, &con()));
    EXPECT_EQ(AlquilerActivoDeInmueble(inm, &con()), 0);
    const int vigente = Contrato(inm, Persona("Nuevo inquilino"));
    EXPECT_TRUE(AlquilerActivo(vigente, &con()));
    EXPECT_EQ(AlquilerActivoDeInmueble(inm, &con()), vigente);
    EXPECT_EQ(TipoInmuebleDeAlquiler(vigente, &con()), TipoInmueble("DE"));
    EXPECT_EQ(TipoInmuebleDeAlquiler(4242, &con()), 0);
    EXPECT_EQ(MonedaDeAlquiler(vigente, &con()), "Pesos");

    const int pago = Pago(vigente, 1, 1, QDate(2024, 3, 10));
    EXPECT_EQ(CantidadPagosACuenta(pago, &con()), 0);
    // Two identical rows are inserted, and both must count: payments on account are counted per
    // row, with no merging of equal dates or amounts.
    for (int i = 0; i < 2; ++i)
        con().Modificar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, aCuenta) VALUES (:p, :f, :a)",
                        {{"p", pago}, {"f", QDate(2024, 3, 20)}, {"a", Dinero("100")}});
    EXPECT_EQ(CantidadPagosACuenta(pago, &con()), 2);

    const int propietario = Persona("Propietario");
    const int liquidacion = con()
                                .Escalar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, idEmpresa) "
                                         "VALUES (:p, :f, :e) RETURNING idLiquidacion",
                                         {{"p", propietario}, {"f", QDate(2024, 4, 1)}, {"e", idEmpresa}})
                                .toInt();
    // Inserts an owner payment and returns its id. The settlement is a QVariant so that the same
    // helper can create a payment without one, by passing Null.
    const auto pagoProp = [&](QVariant idLiq) {
        return con()
            .Escalar("INSERT INTO PagosAlquilerPropEnc (fecha, idPropietario, idLiquidacion, idEmpresa) "
                     "VALUES (:f, :p, :l, :e) RETURNING idPago",
                     {{"f", QDate(2024, 4, 1)}, {"p", propietario}, {"l", idLiq}, {"e", idEmpresa}})
            .toInt();
    };
    // A payment with a Null settlement reads as 0, so 0 stands for "not settled" and cannot be
    // told from an id.
    EXPECT_EQ(IdLiquidacionDePago(pagoProp(QVariant()), &con()), 0);
    EXPECT_EQ(IdLiquidacionDePago(pagoProp(liquidacion), &con()), liquidacion);
    EXPECT_FALSE(IdCierreDeLiquidacion(liquidacion, &con()));
    // Only whether idCierre is filled in matters to the check: Null reads as false and 5 as true.
    con().Modificar("UPDATE LiquidacionesPropietarios SET idCierre = 5 WHERE idLiquidacion = :l", {{"l", liquidacion}});
    EXPECT_TRUE(IdCierreDeLiquidacion(liquidacion, &con()));
}

TEST_F(FuncionesProyectoBD, DiasDelTipoDeInmuebleConSusValoresPorDefecto)
{
    // Three rounds on one property type. The values the type starts with equal the defaults, so
    // the first round alone could not tell a stored value from a default; the Null round and the
    // round with other values settle that.
    const int tipo = TipoInmueble("DE");
    EXPECT_EQ(DiaVencimiento(tipo, false, &con()), 10);
    EXPECT_EQ(DiaVencimiento(tipo, true, &con()), 5);
    // With all the columns at Null each routine has to supply its own default: day 10 for the due
    // date, 5 for the printed one, 10 for the owner's, 1 for the start of late interest, and no
    // cap.
    con().Modificar("UPDATE TiposDeInmuebles SET diaVto = NULL, diaVtoImpresion = NULL, diaVtoProp = NULL, "
                    "diaInicialCalculoMora = NULL, aplicaTopeFacturableAlq = NULL WHERE idTipo = :t",
                    {{"t", tipo}});
    EXPECT_EQ(DiaVencimiento(tipo, false, &con()), 10);
    EXPECT_EQ(DiaVencimiento(tipo, true, &con()), 5);
    EXPECT_EQ(DiaVencimientoPropietario(tipo, &con()), 10);
    EXPECT_EQ(DiaInicialCalculoMora(tipo, &con()), 1);
    EXPECT_FALSE(AplicaTopeFacturable(tipo, &con()));
    // Every value here differs from its default, and the days differ from each other, so a routine
    // that read a neighbouring column would fail.
    con().Modificar("UPDATE TiposDeInmuebles SET diaVto = 5, diaVtoImpresion = 3, diaVtoProp = 15, "
                    "diaInicialCalculoMora = 11, aplicaTopeFacturableAlq = 1 WHERE idTipo = :t",
                    {{"t", tipo}});
    EXPECT_EQ(DiaVencimiento(tipo, false, &con()), 5);
    EXPECT_EQ(DiaVencimiento(tipo, true, &con()), 3);
    EXPECT_EQ(DiaVencimientoPropietario(tipo, &con()), 15);
    EXPECT_EQ(DiaInicialCalculoMora(tipo, &con()), 11);
    EXPECT_TRUE(AplicaTopeFacturable(tipo, &con()));
}

TEST_F(FuncionesProyectoBD, SumasSobreLasLineasGuardadas)
{
    PagoConLineas();
    // These sums share one signature, so plain function pointers are enough for the table. They
    // query the stored rows, unlike the ones that walk a dataset in a later test.
    struct Caso { const char *nombre; Importe (*suma)(int, Conexion *); const char *total; };
    const Caso casos[] = {
        {"entregados", TotalGastosEntregadosAlPropietario, "600"},
        {"en comision", TotalGastosEnComision, "700"},
        {"no genericos", TotalGastosNoGenericos, "100"},
        {"a trasladar", TotalGastosATrasladarATicket, "1700"},
        {"H facturados", TotalGastosCodigoHFacturados, "400"},   // a Null flag leaves the line out
        {"H no facturados", TotalGastosCodigoHNoFacturados, "500"},
        {"H", TotalGastosCodigoH, "900"},
        {"no entregados", TotalGastosGenericosNoEntregados, "300"},
    };
    // Checked by hand: the commission sum is 100 + 600 = 700, since the line with a Null flag is
    // left out. The sum for H is 400 + 500 = 900, without the 800 whose entregaPagoAlProp is Null.
    for (const Caso &c : casos)
        EXPECT_EQ(c.suma(idPago, &con()), I(c.total)) << c.nombre;
    // A payment with no lines must give zero. In SQL a SUM over no rows is Null, so that case has
    // to end up as an amount.
    EXPECT_EQ(TotalGastosNoGenericos(4242, &con()), I("0"));
}

TEST_F(FuncionesProyectoBD, SumasProrrateadasPorElContrato)
{
    PagoConLineas();
    // April 11: the ten days before the start are a third of the month.
    EXPECT_EQ(TotalGastosGenericosProrrateados(idPago, 1, &con()), I("800"));
    // The base is 1200 in both modes: mode 1 keeps 20 of 30 days, 800, and mode 2 keeps 10 of 30,
    // 400.
    EXPECT_EQ(TotalGastosGenericosProrrateados(idPago, 2, &con()), I("400"));
    // Here the base is 300. Mode 1 prorates by the start date: April 11 to 30 is 20 days of 30, so
    // 300 x 20 / 30 = 200.
    EXPECT_EQ(TotalGastosGenericosPorContrato(idPago, 1, &con()), I("200"));
    // Up to the end, April 10, 2025: ten days of thirty.
    EXPECT_EQ(TotalGastosGenericosPorContrato(idPago, 2, &con()), I("100"));
    // A rescission replaces the agreed end date in mode 2. September 15 leaves 15 days of 30, so
    // the result goes from 100 to 300 x 15 / 30 = 150.
    con().Modificar("INSERT INTO RescisionesAlquilerEnc (idAlquiler, fecha, nroPago) VALUES (:a, :f, 6)",
                    {{"a", idAlquiler}, {"f", QDate(2024, 9, 15)}});
    EXPECT_EQ(TotalGastosGenericosPorContrato(idPago, 2, &con()), I("150"));
}

TEST_F(FuncionesProyectoBD, SumasSobreLineasEnEdicion)
{
    // The same saved lines are now summed in memory, together with one that is not stored yet.
    // That is what a user sees while editing, before anything reaches the table.
    PagoConLineas();
    Dataset cds;
    // The query has no filter by payment, so the dataset also holds the line of the other payment.
    // Each sum has to skip it by comparing idPagoAlquiler.
    cds.SetSQL("SELECT idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, entregaPagoAlProp, "
               "trasladaMontoAFactura FROM PagosAlquilerDet ORDER BY idDetalle");
    cds.Abrir(con());
    // A line being added: a fixed expense without generic kind carries -1.
    cds.Agregar();
    cds.SetValor("idPagoAlquiler", idPago);
    cds.SetValor("monto", Dinero("5"));
    // The sum without kind must treat -1 like Null: 100 from the stored line plus 5 from this one
    // gives 105. The line must not leak into the sums by kind.
    cds.SetValor("idGastoFijoGenerico", -1);
    cds.SetValor("entregaPagoAlProp", 0);
    cds.SetValor("trasladaMontoAFactura", 0);

    // The dataset sums take different arguments, some with a contract and a mode, some without a
    // connection. Each is therefore wrapped in a lambda, which gives the loop a single call shape.
    struct Caso { const char *nombre; std::function<Importe()> suma; const char *total; };
    // The two transfer modes share a base of 1000: 1000 x 20 / 30 is 666.6667 and 1000 x 10 / 30
    // is 333.3333, to four decimals. For H, the Null line of 800 now counts, so billed is 400 +
    // 800 = 1200 and the total 1700, against 400 and 900 from the stored rows.
    const Caso casos[] = {
        {"a trasladar modo 1", [&] { return TotalGastosATrasladarCDS(cds, idAlquiler, idPago, 1, &con()); }, "666.6667"},
        {"a trasladar modo 2", [&] { return TotalGastosATrasladarCDS(cds, idAlquiler, idPago, 2, &con()); }, "333.3333"},
        {"no facturados modo 1", [&] { return TotalGastosNoFacturadosCDS(cds, idAlquiler, idPago, 1, &con()); }, "800"},
        {"no facturados modo 2", [&] { return TotalGastosNoFacturadosCDS(cds, idAlquiler, idPago, 2, &con()); }, "400"},
        {"sin F", [&] { return TotalGastosSinFCDS(cds, idPago, &con()); }, "1700"},
        {"sin tipo", [&] { return TotalGastosGenericosCDS(cds, idPago); }, "105"},
        {"H no facturados", [&] { return TotalGastosCodigoHNoFacturadosCDS(cds, idPago, &con()); }, "500"},
        // In memory a Null flag counts as false.
        {"H facturados", [&] { return TotalGastosCodigoHFacturadosCDS(cds, idPago, &con()); }, "1200"},
        {"H", [&] { return TotalGastosCodigoHCDS(cds, idPago, &con()); }, "1700"},
    };
    for (const Caso &c : casos) {
        // A sum leaves the cursor past the last line, as the Eof check below confirms. Without
        // going back to the first line, each case would depend on where the one before it stopped.
        cds.Primero();
        EXPECT_EQ(c.suma(), I(c.total)) << c.nombre;
        EXPECT_TRUE(cds.Eof()) << c.nombre;
    }
}

TEST_F(FuncionesProyectoBD, ProporcionalDelPago)
{
    // ProporcionalDelPago takes payment number, month and year, and returns the part of the cap
    // that falls on days outside the contract. A payment for a full month therefore gives 0.
    DatosContrato d;
    d.fecha = QDate(2024, 4, 11);
    d.duracion = 12;
    d.tope = "90000";
    const int id = ContratoCompleto(d);
    // April 1 to 10 come before the start: 90000 x 10 / 30 = 30000.
    EXPECT_EQ(ProporcionalDelPago(1, 4, 2024, id, &con()), I("30000"));
    EXPECT_EQ(ProporcionalDelPago(3, 6, 2024, id, &con()), I("0"));
    // In the last month 20 of the 30 days fall after the end, so the result is 90000 x 20 / 30 =
    // 60000.
    EXPECT_EQ(ProporcionalDelPago(12, 4, 2025, id, &con()), I("60000")); // ends April 10, 2025
    // This step covers payment 12 only and brings its own cap, so the same 20 days now give 60000
    // x 20 / 30 = 40000.
    Ajuste(id, 12, 12, "0", "60000");
    EXPECT_EQ(ProporcionalDelPago(12, 4, 2025, id, &con()), I("40000")); // the step's cap
    con().Modificar("INSERT INTO RescisionesAlquilerEnc (idAlquiler, fecha, nroPago) VALUES (:a, :f, 6)",
                    {{"a", id}, {"f", QDate(2024, 9, 15)}});
    // The rescission ends the contract on September 15, leaving 15 days of 30 outside it. Payment
    // 6 is not covered by the step, so the contract's cap applies: 90000 x 15 / 30 = 45000.
    EXPECT_EQ(ProporcionalDelPago(6, 9, 2024, id, &con()), I("45000"));
}

TEST_F(FuncionesProyectoBD, CambiarEstadoYPropietarioDelInmueble)
{
    // The property starts archived and in another state, so the test can see both columns change:
    // moving it to state 1 also clears archivado.
    DatosInmueble d;
    d.idEstado = 6;
    d.archivado = 1;
    const int inm = Inmueble(Persona("Dueño"), d);
    CambiarEstadoInmueble(inm, 1, &con());
    EXPECT_EQ(con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", inm}}).toInt(), 1);
    EXPECT_EQ(con().Escalar("SELECT archivado FROM Inmuebles WHERE idInmueble = :i", {{"i", inm}}).toInt(), 0);
    const int comprador = Persona("Comprador");
    CambiarPropietarioInmueble(inm, comprador, &con());
    EXPECT_EQ(con().Escalar("SELECT idPropietario FROM Inmuebles WHERE idInmueble = :i", {{"i", inm}}).toInt(),
              comprador);
    // An unknown property is reported by the routine itself, while an invalid state is refused as
    // a database error. The two are told apart by exception type.
    EXPECT_THROW(CambiarEstadoInmueble(4242, 1, &con()), ErrorVardelia);
    EXPECT_THROW(CambiarEstadoInmueble(inm, 99, &con()), ErrorBaseDatos); // not a state
    // With another agency as the current one, the property that could be changed a moment ago is
    // no longer reachable, and the call throws instead of updating nothing in silence.
    UsuarioActual.idEmpresa = OtraEmpresa();
    EXPECT_THROW(CambiarPropietarioInmueble(inm, comprador, &con()), ErrorVardelia);
}

TEST_F(FuncionesProyectoBD, FuncionesSQLDelContratoCoincidenConElObjeto)
{
    // The end date and the monthly cap are worked out twice, in SQL and in TAlquiler. This test
    // compares the two instead of fixing literal results, so a change to the rule must be made on
    // both sides.
    struct Caso { QDate inicio; int meses; };
    // The starts are chosen where adding months is delicate: the 29th, 30th and 31st running into
    // shorter months, leap and common years, a length of zero and spans that cross a year end.
    const Caso casos[] = {
        {{2024, 1, 31}, 1}, {{2023, 1, 31}, 1}, {{2024, 2, 29}, 12}, {{2024, 1, 1}, 12},
        {{2024, 3, 1}, 0},  {{2023, 12, 15}, 3}, {{2024, 5, 1}, 10}, {{2024, 11, 30}, 3},
        {{2099, 12, 31}, 2}, {{2024, 8, 31}, 1},
    };
    const int inm = Inmueble(Persona("Dueño"));
    const int inq = Persona("Inquilino");
    for (const Caso &c : casos) {
        DatosContrato d;
        d.fecha = c.inicio;
        d.duracion = c.meses;
        const int id = Contrato(inm, inq, d);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(id);
        const QVariant sql = con().Escalar("SELECT f_getFechaFinContrato(:a)", {{"a", id}});
        EXPECT_EQ(LeerFecha(sql), a.FechaFinContrato(true)) << c.inicio.toString().toStdString() << " " << c.meses;
        // Written into a query, as the contract list does.
        const QVariant enLinea = con().Escalar(
            "SELECT " + FuncionesBase::EnLaConsulta("f_getFechaFinContrato", {"A.idAlquiler"}) +
                " FROM Alquileres A WHERE A.idAlquiler = :a",
            {{"a", id}});
        EXPECT_EQ(LeerFecha(enLinea), a.FechaFinContrato(true)) << c.inicio.toString().toStdString();
    }
    // An unknown contract gives Null, not an error.
    EXPECT_TRUE(con().Escalar("SELECT f_getFechaFinContrato(4242)").isNull());

    // A contract cap of 90000 with steps whose ranges touch, overlap and stop, to see which cap
    // applies to each month.
    DatosContrato d;
    d.tope = "90000";
    const int id = Contrato(inm, inq, d);
    Ajuste(id, 1, 12, "0", "0");
    Ajuste(id, 13, 24, "1500", "95000");
    Ajuste(id, 20, 30, "1500", "11111"); // overlapping: the earlier step wins
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(id);
    // These months sit on the edges of the steps: 0 and 31 are outside them all, 12 and 13 fall on
    // either side of a change, 20 and 24 lie in the overlap, and 25 is the first month that only
    // the last step covers.
    for (int n : {0, 1, 12, 13, 20, 24, 25, 30, 31}) {
        const Importe sql = LeerImporte(con().Escalar("SELECT f_getTopeFacturableAlquiler(:a, :n)", {{"a", id}, {"n", n}}));
        EXPECT_EQ(sql, a.TopeFacturableDelMes(n)) << n;
    }
    // Month 40 is past every step, so the contract's own cap applies; when that is Null the amount
    // read is zero.
    con().Modificar("UPDATE Alquileres SET topeFacturable = NULL WHERE idAlquiler = :a", {{"a", id}});
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT f_getTopeFacturableAlquiler(:a, 40)", {{"a", id}})), I("0"));
}

// -------------------------------------------------------- receipt numbering

class NumeracionRecibosBD : public BaseProyectoBD
{
protected:
    void TearDown() override
    {
        // The global pointer is cleared before the module it points to is destroyed, and both go
        // before the base fixture is torn down. Tests that never create a module pass through here
        // with a null dm.
        DM = nullptr;
        dm.reset();
        BaseProyectoBD::TearDown();
    }

    // Sets branch and counter of one series for the test agency. Column names cannot be bound as
    // parameters, so they are put into the text, and only the values are bound. Either value may
    // be Null.
    void Serie(const char *sucursal, const char *contador, QVariant suc, QVariant num)
    {
        con().Modificar(QString("UPDATE Parametros SET %1 = :s, %2 = :n WHERE idEmpresa = :e")
                            .arg(QLatin1String(sucursal), QLatin1String(contador)),
                        {{"s", suc}, {"n", num}, {"e", idEmpresa}});
    }

    // Reads the stored counter directly, without the numbering routines, so it also works outside
    // a transaction. It returns a QVariant so that Null can be told from 0.
    QVariant Contador(const char *columna)
    {
        return con().Escalar(QString("SELECT %1 FROM Parametros WHERE idEmpresa = :e").arg(QLatin1String(columna)),
                             {{"e", idEmpresa}});
    }

    // Leaves the numbering columns out of the insert, so that the first receipt is tested from a
    // consortium whose series was never set.
    int Consorcio()
    {
        return con()
            .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, idEmpresa) "
                     "VALUES ('Edificio Sol', 'Calle 1', 1, 1, 73, :e) RETURNING idConsorcio",
                     {{"e", idEmpresa}})
            .toInt();
    }

    std::unique_ptr<TDM> dm;
};

TEST_F(NumeracionRecibosBD, SeriesDeLaEmpresa)
{
    // The numbering routines only run inside a transaction. This one is never confirmed, so its
    // changes are undone when the test ends.
    Transaccion t(con());
    // A new agency row has no series set up.
    EXPECT_EQ(SiguienteNumeroReciboInquilino(&con()), "");
    EXPECT_EQ(SiguienteNumeroReciboPropietario(&con()), "");

    struct Caso { QVariant sucursal, contador; const char *numero; };
    // The stored counter is the last number used, so 41 gives 42. Branch and number are padded to
    // 4 and 8 digits, but longer values are not cut: 12345 and 99999999 give 12345-100000000. A
    // Null or negative value in either column means there is no series, and the text is empty.
    const Caso casos[] = {
        {1, 41, "0001-00000042"},
        {3, 99, "0003-00000100"},
        {1, -1, ""},
        {-1, 5, ""},
        {1, QVariant(), ""},
        {QVariant(), 5, ""},
        {12345, 99999999, "12345-100000000"},
    };
    for (const Caso &c : casos) {
        Serie("NumSucursalInq", "NumReciboInq", c.sucursal, c.contador);
        Serie("NumSucursalProp", "NumReciboProp", c.sucursal, c.contador);
        EXPECT_EQ(SiguienteNumeroReciboInquilino(&con()), c.numero) << c.numero;
        EXPECT_EQ(SiguienteNumeroReciboPropietario(&con()), c.numero) << c.numero;
    }

    Serie("NumSucursalInq", "NumReciboInq", 1, 41);
    Serie("NumSucursalProp", "NumReciboProp", 2, QVariant());
    IncrementarNumeroReciboInquilino(&con());
    IncrementarNumeroReciboPropietario(&con());
    EXPECT_EQ(Contador("NumReciboInq").toInt(), 42);
    EXPECT_TRUE(Contador("NumReciboProp").isNull()); // a Null counter stays Null
    EXPECT_EQ(SiguienteNumeroReciboInquilino(&con()), "0001-00000043");

    // Another agency's series is its own.
    UsuarioActual.idEmpresa = OtraEmpresa();
    // The series follows UsuarioActual, so the next advance goes to the other agency. Contador
    // reads by the fixture's own idEmpresa and must still find 42.
    EXPECT_EQ(SiguienteNumeroReciboInquilino(&con()), "");
    IncrementarNumeroReciboInquilino(&con());
    UsuarioActual.idEmpresa = idEmpresa;
    EXPECT_EQ(Contador("NumReciboInq").toInt(), 42);
}

TEST_F(NumeracionRecibosBD, SerieDeEntidadRecaudadora)
{
    // Inserts a collecting entity with its own series for the given agency and returns its id.
    const auto entidad = [&](QVariant sucursal, QVariant contador, int empresa) {
        return con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, enteFiscal, NumSucursalInq, NumReciboInq, idEmpresa) "
                     "VALUES ('Ente', 1, :s, :n, :e) RETURNING idRecaudadora",
                     {{"s", sucursal}, {"n", contador}, {"e", empresa}})
            .toInt();
    };
    Transaccion t(con());
    const int propia = entidad(3, 99, idEmpresa);
    const int sinSerie = entidad(QVariant(), QVariant(), idEmpresa);
    const int ajena = entidad(1, 1, OtraEmpresa());
    EXPECT_EQ(SiguienteNumeroReciboEntidad(propia, &con()), "0003-00000100");
    EXPECT_EQ(SiguienteNumeroReciboEntidad(sinSerie, &con()), "");
    // An entity of another agency looks the same as one that does not exist: it yields no number,
    // and advancing it below leaves its counter at 1 without an error.
    EXPECT_EQ(SiguienteNumeroReciboEntidad(ajena, &con()), "");
    EXPECT_EQ(SiguienteNumeroReciboEntidad(4242, &con()), "");
    IncrementarNumeroReciboEntidad(propia, &con());
    IncrementarNumeroReciboEntidad(ajena, &con());
    EXPECT_EQ(SiguienteNumeroReciboEntidad(propia, &con()), "0003-00000101");
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM EntidadesRecaudadoras WHERE idRecaudadora = :r",
                            {{"r", ajena}}).toInt(),
              1);
}

TEST_F(NumeracionRecibosBD, SeriesDeConsorcio)
{
    const int id = Consorcio();
    Transaccion t(con());
    // A consortium needs no set-up: its first receipt is branch 1, number 1, and the first advance
    // writes both columns.
    EXPECT_EQ(SiguienteNumeroReciboConsorcio(id, &con()), "0001-00000001");
    IncrementarNumeroReciboConsorcio(id, &con());
    EXPECT_EQ(con().Escalar("SELECT NroSucursal FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", id}}).toInt(), 1);
    EXPECT_EQ(con().Escalar("SELECT NroRecibo FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", id}}).toInt(), 1);
    EXPECT_EQ(SiguienteNumeroReciboConsorcio(id, &con()), "0001-00000002");
    // Changing the branch does not restart the numbering: the counter goes on from 2 to 3 under
    // branch 7.
    con().Modificar("UPDATE CO_Consorcios SET NroSucursal = 7 WHERE idConsorcio = :c", {{"c", id}});
    IncrementarNumeroReciboConsorcio(id, &con());
    EXPECT_EQ(SiguienteNumeroReciboConsorcio(id, &con()), "0007-00000003");

    // Payment orders have a counter of their own. Two receipts have been issued by now and the
    // first order is still 1.
    EXPECT_EQ(SiguienteNumeroOrdenConsorcio(id, &con()), 1);
    IncrementarNumeroOrdenConsorcio(id, &con());
    IncrementarNumeroOrdenConsorcio(id, &con());
    EXPECT_EQ(SiguienteNumeroOrdenConsorcio(id, &con()), 3);

    // Unlike the entity series, an unknown consortium throws, both when reading and when
    // advancing.
    EXPECT_THROW(SiguienteNumeroReciboConsorcio(4242, &con()), ErrorVardelia);
    EXPECT_THROW(IncrementarNumeroReciboConsorcio(4242, &con()), ErrorVardelia);
    EXPECT_THROW(SiguienteNumeroOrdenConsorcio(4242, &con()), ErrorVardelia);
}

TEST_F(NumeracionRecibosBD, UnaReversionDeshaceElAvance)
{
    Serie("NumSucursalInq", "NumReciboInq", 1, 41);
    {
        // The inner block matters: leaving it without Confirmar destroys the transaction and rolls
        // it back. Inside it the advance is already visible, 43; afterwards the stored counter is
        // 41 again, so the failed receipt leaves no gap.
        Transaccion t(con());
        EXPECT_EQ(SiguienteNumeroReciboInquilino(&con()), "0001-00000042");
        IncrementarNumeroReciboInquilino(&con());
        EXPECT_EQ(SiguienteNumeroReciboInquilino(&con()), "0001-00000043");
        // no Confirmar: the receipt failed
    }
    EXPECT_EQ(Contador("NumReciboInq").toInt(), 41);
    {
        Transaccion t(con());
        IncrementarNumeroReciboInquilino(&con());
        t.Confirmar();
    }
    EXPECT_EQ(Contador("NumReciboInq").toInt(), 42);
}

TEST_F(NumeracionRecibosBD, LosParametrosEnMemoriaSiguenAlContadorGuardado)
{
    // The series are stored before CargarParametros runs, because that call copies the counters
    // into ParametrosEmpresa.
    Serie("NumSucursalInq", "NumReciboInq", 1, 41);
    Serie("NumSucursalProp", "NumReciboProp", 2, 7);
    dm = std::make_unique<TDM>();
    dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
    // The routines called below without a connection work through this global module, so it has to
    // be set, and its connection open, before the first of them.
    DM = dm.get();
    CargarParametros(dm->DBTarvo);
    ASSERT_EQ(ParametrosEmpresa.NumReciboInq, 41);
    {
        Transaccion t(dm->DBTarvo);
        EXPECT_EQ(SiguienteNumeroReciboInquilino(), "0001-00000042");
        IncrementarNumeroReciboInquilino();
        IncrementarNumeroReciboPropietario();
        t.Confirmar();
    }
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 42);
    EXPECT_EQ(ParametrosEmpresa.NumReciboProp, 8);
    {
        Transaccion t(dm->DBTarvo);
        IncrementarNumeroReciboInquilino();
        EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 43);
    } // rolled back: the parameters show the stored counter again
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 42);
    // A change on another connection does not touch the globals.
    Transaccion t(con());
    IncrementarNumeroReciboInquilino(&con());
    t.Confirmar();
    EXPECT_EQ(ParametrosEmpresa.NumReciboInq, 42);
}

// Two desks issuing receipts of the same series at once never get the same
// number: the second waits for the first's commit (row lock on PostgreSQL,
// the write transaction on SQLite) and reads the advanced counter.
TEST_F(NumeracionRecibosBD, DosConexionesAlMismoTiempoNoRepitenNumeros)
{
    Serie("NumSucursalInq", "NumReciboInq", 1, 0);
    const int cid = Consorcio();
    constexpr int kPorHilo = 15;
    std::mutex guarda;
    std::vector<QString> recibos, consorcio;
    QStringList errores;
    // Both desks start every receipt together, so that without the lock
    // both would read the same counter; the desk that read it first holds it,
    // its receipt being written, until the other desk waits for it.
    std::barrier juntos(2);
    EsperaEntrePuestos espera;
    // Indexed by desk number, 1 or 2, so element 0 is not used. It is atomic because each desk
    // reads the other's count while that one may be raising it.
    std::atomic<int> hechos[3] = {0, 0, 0}; // receipts each desk has finished

    const auto escritorio = [&](int n) {
        try {
            // Each desk opens its own connection inside its own thread, as two separate
            // workstations would; on a shared connection there would be no lock to wait for.
            Conexion c(QString("escritorio%1").arg(n));
            c.Abrir(Perfil(), UsuarioPg());
            const auto vigilancia = espera.Vigilar(c);
            // Maps 1 to 2 and 2 to 1.
            const int otro = 3 - n;
            for (int i = 0; i < kPorHilo; ++i) {
                juntos.arrive_and_wait();
                Transaccion t(c);
                // Reading the number is what takes the lock, so the desk that arrives second stops
                // here until the first one commits. Both series are read and advanced in the same
                // order by both desks, which keeps them from blocking each other crosswise.
                const QString numero = SiguienteNumeroReciboInquilino(&c);
                const QString deConsorcio = SiguienteNumeroReciboConsorcio(cid, &c);
                // The condition lets the second desk through: once the other has finished receipt
                // i, its count is above i and nobody is left to wait for. Without it, the second
                // desk would wait for a partner already stopped at the barrier.
                espera.EsperarAlOtro(c, [&] { return hechos[otro] > i; });
                IncrementarNumeroReciboInquilino(&c);
                IncrementarNumeroReciboConsorcio(cid, &c);
                t.Confirmar();
                // Counted only after the commit, so that a finished receipt is one whose lock has
                // been released.
                ++hechos[n];
                // Both threads append to the same vectors. The assertions are left to the main
                // thread, after the joins.
                std::lock_guard<std::mutex> l(guarda);
                recibos.push_back(numero);
                consorcio.push_back(deConsorcio);
            }
        } catch (const ErrorVardelia &e) {
            std::lock_guard<std::mutex> l(guarda);
            errores << e.TextoCompleto();
        }
        // Leaves the barrier for good, also after an error. Otherwise the other desk would wait
        // forever at its next round for a partner that has stopped.
        juntos.arrive_and_drop();
    };
    std::thread a(escritorio, 1);
    std::thread b(escritorio, 2);
    a.join();
    b.join();
    // Every receipt, one desk waited for the other's counter.
    EXPECT_EQ(espera.Esperas(), kPorHilo);

    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    ASSERT_EQ(recibos.size(), size_t(2 * kPorHilo));
    // A set drops repeats, so equal sizes mean that the 30 numbers are all different. The counter
    // check that follows shows that no advance was lost: from 0 to 30.
    EXPECT_EQ(std::set<QString>(recibos.begin(), recibos.end()).size(), recibos.size());
    EXPECT_EQ(std::set<QString>(consorcio.begin(), consorcio.end()).size(), consorcio.size());
    EXPECT_EQ(Contador("NumReciboInq").toInt(), 2 * kPorHilo);
    Transaccion t(con());
    EXPECT_EQ(SiguienteNumeroReciboConsorcio(cid, &con()), NumeroDeRecibo(1, 2 * kPorHilo));
}

// Outside a transaction two desks would both read the same counter before
// either advanced it: every counter routine refuses to run there, on any
// connection, and the counters stay as they were.
TEST_F(NumeracionRecibosBD, FueraDeUnaTransaccionLosContadoresSeRechazan)
{
    Serie("NumSucursalInq", "NumReciboInq", 1, 5);
    Serie("NumSucursalProp", "NumReciboProp", 1, 5);
    const int cid = Consorcio();
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    // The refusal is tried on the fixture's connection and on a separate one, so it cannot hang on
    // which connection is the usual one.
    for (Conexion *c : {&con(), &otra}) {
        EXPECT_THROW(SiguienteNumeroReciboInquilino(c), ErrorBaseDatos);
        EXPECT_THROW(SiguienteNumeroReciboPropietario(c), ErrorBaseDatos);
        // Inside a transaction an unknown entity simply yields an empty text. Here the call must
        // throw whatever the id, so no entity is created for it.
        EXPECT_THROW(SiguienteNumeroReciboEntidad(1, c), ErrorBaseDatos);
        EXPECT_THROW(SiguienteNumeroReciboConsorcio(cid, c), ErrorBaseDatos);
        EXPECT_THROW(SiguienteNumeroOrdenConsorcio(cid, c), ErrorBaseDatos);
        EXPECT_THROW(IncrementarNumeroReciboInquilino(c), ErrorBaseDatos);
        EXPECT_THROW(IncrementarNumeroReciboPropietario(c), ErrorBaseDatos);
        EXPECT_THROW(IncrementarNumeroReciboEntidad(1, c), ErrorBaseDatos);
        EXPECT_THROW(IncrementarNumeroReciboConsorcio(cid, c), ErrorBaseDatos);
        EXPECT_THROW(IncrementarNumeroOrdenConsorcio(cid, c), ErrorBaseDatos);
    }
    EXPECT_EQ(Contador("NumReciboInq").toInt(), 5);
    EXPECT_EQ(Contador("NumReciboProp").toInt(), 5);
}
