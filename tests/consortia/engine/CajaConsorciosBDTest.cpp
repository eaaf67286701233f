// The consortium cash book: its six sources defined once for the listing,
// the stamps and the detail of a closing, and the closings with their
// approval.
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/GrabacionRepetida.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/ApoyoCajaConsorcios.h"

#include "cash_sales/engine/CierresCaja.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/DMCajaConsorcios.h"
#include "consortia/engine/EgresosConsorcio.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/engine/OrdenesDePago.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QSqlQuery>
#include <array>
#include <functional>
#include <map>

namespace {

namespace MCC = MovimientosCajaConsorcios;

struct FilaCajaCO {
    int tipo;
    Importe total;
    int idMovimiento;
};

class CajaConsorciosBD : public BaseCajaConsorciosBD
{
protected:
    void TearDown() override
    {
        CierresCajaConsorcios::GanchoCierre = nullptr;
        CierresCajaConsorcios::GanchoMovimientoACierre = nullptr;
        OrdenesDePago::GanchoAprobacion = nullptr;
        MCC::GanchoSellado = nullptr;
        LiquidacionConsorcio::GanchoEgresoAsentado = nullptr;
        BaseCajaConsorciosBD::TearDown();
    }
    std::vector<FilaCajaCO> Listar(const MCC::Filtro &f)
    {
        Dataset d;
        MCC::AbrirMovimientos(d, con(), f, idEmpresa);
        std::vector<FilaCajaCO> filas;
        for (d.Primero(); !d.Eof(); d.Siguiente())
            filas.push_back({d.Valor("TipoMovimeinto").toInt(), Importe::DesdeVariant(d.Valor("Total")),
                             d.Valor("IdMovimiento").toInt()});
        return filas;
    }
    // The sum of the stored detail of a closing.
    Importe SumaDetalle(int idCierre)
    {
        return Importe::DesdeVariant(con().Escalar(
            "SELECT COALESCE(SUM(total), 0) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", {{"c", idCierre}}));
    }
    // How many rows of the six sources carry the closing's stamp.
    int Sellados(int idCierre)
    {
        int n = 0;
        for (const MCC::TipoMovimiento &t : MCC::TiposMovimientoConsorcios())
            n += Contar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = :c").arg(t.tabla, t.sello), {{"c", idCierre}});
        return n;
    }
    // Every closing, payment order and expense gone: each case of a table
    // starts afresh.
    void SinCierresNiOrdenes()
    {
        for (const char *sql : {"DELETE FROM CierresDeCajaConsorciosDet", "DELETE FROM CO_Egresos",
                                "DELETE FROM CO_OrdenesDePago", "DELETE FROM CierresDeCajaConsorcios"})
            con().Modificar(sql);
    }
    // The numbers of the closings whose detail lists the payment order.
    QList<int> CierresConLaOrden(int idOrden)
    {
        QList<int> r;
        QSqlQuery q = con().Ejecutar("SELECT C.nro FROM CierresDeCajaConsorciosDet D INNER JOIN CierresDeCajaConsorcios C"
                                     " ON C.idCierre = D.idCierre WHERE D.tipoMovimiento = 107 AND D.idMovimiento = :o"
                                     " ORDER BY C.nro",
                                     {{"o", idOrden}});
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }
    // The reverse cash row of a consortium movement (`columna` names its
    // link, idEgresoCO or idPagoCO), in the entity's cash.
    int Espejo(const QString &columna, int idMovimiento, int idRecaudadora)
    {
        return con()
            .Escalar(QStringLiteral("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, "
                                    "idRecaudadora, %1, excluirDeCaja, idUsuario, idEmpresa, estado) VALUES "
                                    "('2025-03-02', '09:00', 'E', 'Mov inverso', 8000000, :r, :m, 1, :u, :e, 'A') "
                                    "RETURNING idEntradaSalida")
                         .arg(columna),
                     {{"r", idRecaudadora}, {"m", idMovimiento}, {"u", idUsuario}, {"e", idEmpresa}})
            .toInt();
    }
    CierresCajaConsorcios::DatosCierre Cerrar(int nro)
    {
        return CierresCajaConsorcios::Cerrar(con(), ctx, nro, QDate(2025, 3, 31), "18:00", UnaClave());
    }
    // Two desks: `lento` runs on a second desk (its own connection, its own
    // thread) and is held when it reaches `gancho` until this desk waits for
    // its lock (or has ended without waiting); `rapido` runs on this desk once
    // the slow one is held (or has ended without reaching the hook). The
    // test then checks which of the two happened: never a slow desk that
    // just went on after a pause.
    using Encuentro = CarreraEntrePuestos::Encuentro;
    CarreraEntrePuestos::Resultado DosPuestos(std::function<void()> &gancho, const QString &nombreConexion,
                                              const std::function<void(Conexion &, const ContextoDeTrabajo &)> &lento,
                                              const std::function<void()> &rapido)
    {
        CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
        const ContextoDeTrabajo contexto = ctx;
        gancho = [&] { carrera.Retener(); };
        const auto r = carrera.RetieneOtroPuesto(
            nombreConexion, [&](Conexion &otra) { lento(otra, contexto); }, con(), rapido);
        gancho = nullptr;
        return r;
    }
};

// Each source with its sign; the rows that are not consortium money are left
// out; a closing stamps every listed row, and also the rows it freezes
// without counting them (a pending or annulled payment order, an expense of
// the reserve fund alone), and nothing else.
TEST_F(CajaConsorciosBD, CadaFuenteConSuSignoYSoloLoQueSeSella)
{
    struct Caso {
        const char *nombre;
        std::function<int()> crear;
        int tipo;           // 0: not listed in the consortium cash
        const char *total;
        bool sellada;       // stamped by a closing (every listed row is)
    };
    const int exclusiva = EntidadCaja("Cuenta consorcios", 1);
    const int comun = EntidadCaja("Caja chica");
    Cerrar(0); // the cash initialised: what follows goes into closing 1
    int orden = 0;
    const std::vector<Caso> casos = {
        {"pago de una unidad", [&] { return PagoUnidad("5000"); }, MCC::PagoUnidad, "5000", true},
        {"entrada de cta cte del consorcio", [&] { return CtaCte("E", "300", consorcio); }, MCC::EntradaCtaCte, "300",
         true},
        {"salida de cta cte del consorcio", [&] { return CtaCte("S", "120", consorcio); }, 0, nullptr, false},
        {"entrada de cta cte de un alquiler", [&] { return CtaCte("E", "90"); }, 0, nullptr, false},
        {"gasto directo (el fondo no sale de caja)", [&] { return EgresoCO("800", "200"); }, MCC::GastoDirecto, "-800",
         true},
        {"gasto solo del fondo: no es un ingreso de 0,00", [&] { return EgresoCO("0", "350"); }, 0, nullptr, true},
        {"movimiento extra que entra", [&] { return GastoExtra("150"); }, MCC::MovimientoExtra, "150", true},
        {"movimiento extra que sale", [&] { return GastoExtra("-40"); }, MCC::MovimientoExtra, "-40", true},
        {"entrada de la entidad de consorcios",
         [&] { return EntradaSalidaCaja("E", "70", exclusiva, QDate(2025, 3, 5)); }, MCC::EntradaSalida, "70", true},
        {"salida de la entidad de consorcios",
         [&] { return EntradaSalidaCaja("S", "25", exclusiva, QDate(2025, 3, 5)); }, MCC::EntradaSalida, "-25", true},
        {"entrada de una entidad común", [&] { return EntradaSalidaCaja("E", "60", comun); }, 0, nullptr, false},
        {"entrada sin entidad", [&] { return EntradaSalidaCaja("E", "65"); }, 0, nullptr, false},
        {"orden de pago aprobada", [&] { return orden = Orden(1, "1000", 0, QVariant(), OrdenesDePago::Aprobada); },
         MCC::OrdenDePago, "-1000", true},
        {"gasto de una orden (ya está como orden)", [&] { return EgresoCO("1000", "0", orden); }, 0, nullptr, false},
        {"orden de pago pendiente: todavía no se pagó", [&] { return Orden(2, "1500"); }, 0, nullptr, true},
        {"orden de pago anulada", [&] { return Orden(3, "0", 0, QVariant(), OrdenesDePago::Anulada); }, 0, nullptr,
         true},
    };
    std::map<int, Importe> esperado;
    Importe ingresos, egresos;
    int listados = 0, sellados = 0;
    for (const Caso &c : casos) {
        c.crear();
        sellados += c.sellada ? 1 : 0;
        if (!c.tipo)
            continue;
        ++listados;
        const Importe t = Pesos(c.total);
        esperado[c.tipo] += t;
        (t.Signo() < 0 ? egresos : ingresos) += t;
    }
    std::map<int, Importe> obtenido;
    const auto filas = Listar(MCC::FiltroMovimientosAbiertos());
    for (const FilaCajaCO &f : filas)
        obtenido[f.tipo] += f.total;
    EXPECT_EQ(obtenido, esperado);
    EXPECT_EQ(int(filas.size()), listados);
    const auto t = MCC::CalcularTotales(con(), MCC::FiltroMovimientosAbiertos(), idEmpresa);
    EXPECT_EQ(t.ingresos, ingresos);
    EXPECT_EQ(t.egresos, egresos);
    EXPECT_EQ(t.Saldo(), Pesos("3655"));

    const auto cierre = Cerrar(1);
    EXPECT_EQ(Sellados(cierre.idCierre), sellados);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", {{"c", cierre.idCierre}}),
              listados);
    EXPECT_EQ(cierre.totalIngresos, ingresos);
    EXPECT_EQ(cierre.totalEgresos, egresos);
    EXPECT_EQ(SumaDetalle(cierre.idCierre), cierre.saldo);
    EXPECT_TRUE(Listar(MCC::FiltroMovimientosAbiertos()).empty());
    // The general cash's own stamps were not written.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idCierre IS NOT NULL"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idCierre IS NOT NULL"), 0);
}

// The first closing initialises the cash: it stamps every open movement and
// copies the listed ones into its detail, with zero totals whatever the cash
// book shows, so closing 1 proposes a previous balance of 0.
TEST_F(CajaConsorciosBD, ElCierreCeroInicializaLaCaja)
{
    PagoUnidad("5000");
    EgresoCO("800");
    const int pendiente = Orden(1, "300"); // pending: neither listed nor stamped
    const auto mostrados = MCC::CalcularTotales(con(), MCC::FiltroMovimientosAbiertos(), idEmpresa);
    EXPECT_EQ(mostrados.Saldo(), Pesos("4200"));
    const auto propuesta = CierresCajaConsorcios::Proponer(con(), idEmpresa, mostrados);
    EXPECT_EQ(propuesta.nro, 0);
    EXPECT_EQ(propuesta.totalIngresos, Importe());
    EXPECT_EQ(propuesta.totalEgresos, Importe());
    EXPECT_EQ(propuesta.saldo, Importe());

    const auto cero = Cerrar(0);
    EXPECT_TRUE(cero.aprobado);
    EXPECT_EQ(cero.totalIngresos, Importe());
    EXPECT_EQ(cero.totalEgresos, Importe());
    EXPECT_EQ(cero.saldo, Importe());
    EXPECT_EQ(Sellados(cero.idCierre), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", {{"c", cero.idCierre}}), 2);
    EXPECT_TRUE(Listar(MCC::FiltroMovimientosAbiertos()).empty());
    // Approved later, the order is no longer frozen by a closing that was
    // never going to take it.
    EXPECT_TRUE(con().Escalar("SELECT idCierre FROM CO_OrdenesDePago WHERE idOrden = :o", {{"o", pendiente}}).isNull());

    PagoUnidad("100", QDate(2025, 3, 20));
    const auto siguiente =
        CierresCajaConsorcios::Proponer(con(), idEmpresa, MCC::CalcularTotales(con(), MCC::FiltroMovimientosAbiertos(), idEmpresa));
    EXPECT_EQ(siguiente.nro, 1);
    EXPECT_EQ(siguiente.saldoAnt, Importe());
    EXPECT_EQ(siguiente.saldo, Pesos("100"));
}

TEST_F(CajaConsorciosBD, FiltrosDeLaCaja)
{
    const int exclusiva = EntidadCaja("Cuenta consorcios", 1);
    PagoUnidad("5000", QDate(2025, 3, 3), 1);     // deposited in a bank
    PagoUnidad("700", QDate(2025, 2, 20), 0, 1);  // last month, excluded from the formal cash
    CtaCte("E", "300", consorcio);
    EgresoCO("800");
    Orden(1, "1000", 0, QVariant(), OrdenesDePago::Aprobada);
    Orden(2, "1500"); // pending: not counted
    GastoExtra("150");
    EntradaSalidaCaja("E", "70", exclusiva, QDate(2025, 3, 5));

    auto saldo = [&](const std::function<void(MCC::Filtro &)> &cambio) {
        MCC::Filtro f;
        cambio(f);
        return MCC::CalcularTotales(con(), f, idEmpresa).Saldo();
    };
    EXPECT_EQ(saldo([](MCC::Filtro &) {}), Pesos("4420"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) { f.incluirLiquidaciones = false; }), Pesos("-1580"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) { f.incluirOrdenesDePago = false; }), Pesos("5420"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) { f.incluirES = false; }), Pesos("5000"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) { f.depositadoEnBanco = false; }), Pesos("-580"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) { f.verMovsTipo = 0; }), Pesos("3720"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) { f.verMovsTipo = 1; }), Pesos("700"));
    EXPECT_EQ(saldo([](MCC::Filtro &f) {
                  f.consideraFechas = true;
                  f.fechaDesde = QDate(2025, 3, 1);
                  f.fechaHasta = QDate(2025, 3, 31);
              }),
              Pesos("3720"));
    MCC::Filtro nada;
    nada.incluirLiquidaciones = nada.incluirES = nada.incluirOrdenesDePago = false;
    EXPECT_TRUE(Listar(nada).empty());
    EXPECT_TRUE(MCC::Filtro().SinFiltros());
    for (const auto &cambio : std::vector<std::function<void(MCC::Filtro &)>>{
             [](MCC::Filtro &f) { f.verMovsTipo = 0; }, [](MCC::Filtro &f) { f.consideraFechas = true; },
             [](MCC::Filtro &f) { f.soloMovsAbiertos = false; }, [](MCC::Filtro &f) { f.depositadoEnBanco = false; },
             [](MCC::Filtro &f) { f.incluirOrdenesDePago = false; }, [](MCC::Filtro &f) { f.incluirES = false; }}) {
        MCC::Filtro f;
        cambio(f);
        EXPECT_FALSE(f.SinFiltros());
    }
}

// A movement posted after the dialog showed its totals is in the closing:
// stamped, in the detail and counted; the stored totals are those of the
// stamped rows, which the detail equals.
TEST_F(CajaConsorciosBD, ElCierreCuentaLoQueSellaAunqueLlegueDespuesDelDialogo)
{
    Cerrar(0);
    PagoUnidad("5000");
    EgresoCO("800");
    const auto mostrados = MCC::CalcularTotales(con(), MCC::FiltroMovimientosAbiertos(), idEmpresa);
    const auto propuesta = CierresCajaConsorcios::Proponer(con(), idEmpresa, mostrados);
    EXPECT_EQ(propuesta.nro, 1);
    EXPECT_EQ(propuesta.saldo, Pesos("4200"));

    // Another desk records a payment and an expense meanwhile.
    const int tarde = PagoUnidad("250", QDate(2025, 3, 30));
    const int gastoTarde = EgresoCO("50");
    const auto cierre = Cerrar(propuesta.nro);
    EXPECT_EQ(cierre.totalIngresos, Pesos("5250"));
    EXPECT_EQ(cierre.totalEgresos, Pesos("-850"));
    EXPECT_EQ(cierre.saldo, Pesos("4400"));
    EXPECT_NE(cierre.saldo, propuesta.saldo);
    EXPECT_EQ(SumaDetalle(cierre.idCierre), cierre.saldo);
    EXPECT_EQ(MCC::CalcularTotales(con(), MCC::FiltroDeCierre(cierre.idCierre), idEmpresa).Saldo(), cierre.saldo);
    for (const auto &[tipo, id] : {std::pair{int(MCC::PagoUnidad), tarde}, std::pair{int(MCC::GastoDirecto), gastoTarde}})
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c AND tipoMovimiento = :t "
                         "AND idMovimiento = :i",
                         {{"c", cierre.idCierre}, {"t", tipo}, {"i", id}}),
                  1);

    // The stored detail read by the window, split.
    TFDMCajaConsorcios dm(nullptr, &con());
    dm.AbrirMovimientosCierreConsorcios(ctx, cierre.idCierre, -1);
    EXPECT_EQ(dm.CDS_AllMovs_Entradas_Cierre->CantidadFilas(), 2);
    EXPECT_EQ(dm.CDS_AllMovs_Salidas_Cierre->CantidadFilas(), 2);
}

// Deleting the last closing opens exactly its rows; a general closing's
// stamps (same id in the other series) are never touched.
TEST_F(CajaConsorciosBD, EliminarAbreSusFilasYNoTocaLaCajaGeneral)
{
    const int exclusiva = EntidadCaja("Cuenta consorcios", 1);
    EntradaSalidaCaja("E", "100");                                     // general cash
    const int co = EntradaSalidaCaja("E", "70", exclusiva, QDate(2025, 3, 5)); // consortium cash
    const auto general = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2025, 3, 31), "18:00", UnaClave());
    PagoUnidad("5000");
    GastoExtra("150");
    const auto c0 = Cerrar(0);
    EXPECT_EQ(c0.idCierre, general.idCierre); // the two series share numbers, not columns
    CtaCte("E", "300", consorcio);
    const auto c1 = Cerrar(1);
    EXPECT_EQ(Sellados(c1.idCierre), 1);

    // Only the last one, and only while pending (number 0 excepted).
    EXPECT_EQ(CierresCajaConsorcios::ProblemasParaEliminar(con(), idEmpresa, c0.idCierre),
              (QStringList{"- Solo puede eliminar el último cierre generado.",
                           "- El último nro de cierre generado es: 1"}));
    EXPECT_THROW(CierresCajaConsorcios::EliminarUltimo(con(), ctx, c0.idCierre), ErrorVardelia);
    EXPECT_EQ(CierresCajaConsorcios::EliminarUltimo(con(), ctx, c1.idCierre), 1);
    EXPECT_EQ(CierresCajaConsorcios::EliminarUltimo(con(), ctx, c0.idCierre), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet"), 0);
    EXPECT_EQ(Listar(MCC::FiltroMovimientosAbiertos()).size(), 4u);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idCierre = :c", {{"c", general.idCierre}}), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idEntradaSalida = :i AND idCierre IS NULL "
                     "AND idCierreCO IS NULL",
                     {{"i", co}}),
              1);
    // And the general closing does not open consortium rows either.
    Cerrar(0);
    CierresCaja::EliminarUltimo(con(), idEmpresa, general.idCierre);
    EXPECT_TRUE(Listar(MCC::FiltroMovimientosAbiertos()).empty());
}

// A closing sent twice under one key, the first one (which initialises the
// cash) and a later one: made once, the second answering the closing the
// first made.
TEST_F(CajaConsorciosBD, CierreDosVecesConUnaClaveQuedaUnaVez)
{
    for (const int nro : {0, 1}) {
        SCOPED_TRACE(nro);
        GrabarDosVecesConUnaClave(
            [&](GrabacionUnica *g, int) {
                return CierresCajaConsorcios::Cerrar(con(), ctx, nro, QDate(2025, 3, 31), "18:00", *g)
                    .idCierre;
            },
            [&] { return Contar("SELECT COUNT(*) FROM CierresDeCajaConsorcios WHERE idEmpresa = :e", {{"e", idEmpresa}}); });
    }
}

TEST_F(CajaConsorciosBD, NumerosYCierrePendiente)
{
    EXPECT_EQ(CierresCajaConsorcios::Validar("", std::nullopt), QStringList{"- Debe indicar número de cierre."});
    const auto c0 = Cerrar(0);
    EXPECT_TRUE(c0.aprobado);
    EXPECT_EQ(c0.fechaIni, CierresCaja::FechaInicial());
    EXPECT_EQ(c0.horaIni, "00:00");
    const auto c2 = Cerrar(2);
    EXPECT_FALSE(c2.aprobado);
    EXPECT_EQ(c2.fechaIni, QDate(2025, 3, 31));
    // A pending closing blocks the next one, checked inside the transaction too.
    EXPECT_TRUE(CierresCajaConsorcios::HayCierrePendiente(con(), idEmpresa));
    EXPECT_THROW(Cerrar(3), ErrorVardelia);
    EXPECT_EQ(CierresCajaConsorcios::Aprobar(con(), ctx, c2.idCierre), "El cierre de caja fue aprobado correctamente.");
    const auto ultimo = CierresCajaConsorcios::UltimoCierre(con(), idEmpresa);
    for (const char *n : {"2", "1"})
        EXPECT_EQ(CierresCajaConsorcios::Validar(n, ultimo), QStringList{"- El número de cierre debe ser mayor a: 2"});
    EXPECT_THROW(Cerrar(2), ErrorVardelia);
    EXPECT_EQ(Cerrar(7).nro, 7);
    EXPECT_EQ(CierresCajaConsorcios::Proponer(con(), idEmpresa, {}).nro, 8);
}

// Approving turns the pending orders the closing stamped into expenses
// (once), and they join the closing's detail and totals; disapproving takes
// back those not settled yet, out of the detail and the totals too.
TEST_F(CajaConsorciosBD, AprobarYDesaprobarConOrdenesDePago)
{
    Cerrar(0);
    const int proveedor = Proveedor("Ascensores del Sur");
    const int pendiente = Orden(3, "1000", 1, proveedor);
    const int aprobadaAntes = Orden(4, "200", 3);
    const int liquidable = Orden(5, "300", 0);
    const auto c1 = Cerrar(1);
    // Pending orders paid nothing yet: stamped, not counted.
    EXPECT_EQ(Sellados(c1.idCierre), 3);
    EXPECT_EQ(c1.totalEgresos, Importe());
    auto egresosDelCierre = [&] { return CierresCajaConsorcios::LeerCierre(con(), idEmpresa, c1.idCierre)->totalEgresos; };
    OrdenesDePago::Aprobar(con(), ctx, aprobadaAntes, UnaClave());
    EXPECT_EQ(CierresCajaConsorcios::ProblemasParaDesaprobar(con(), idEmpresa, c1.idCierre),
              QStringList{"- No es posible desaprobar un cierre pendiente de aprobación."});

    EXPECT_EQ(CierresCajaConsorcios::Aprobar(con(), ctx, c1.idCierre), "El cierre de caja fue aprobado correctamente.");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 2"), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos"), 3);
    EXPECT_EQ(Importe::DesdeVariant(con().Escalar("SELECT montoExtra FROM CO_Egresos WHERE idOrdenDePago = :o",
                                                  {{"o", pendiente}})),
              Pesos("1000"));
    EXPECT_EQ(con().Escalar("SELECT concepto FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", pendiente}}).toString(),
              "3 - Ascensores del Sur - Reparación del ascensor");
    EXPECT_THROW(CierresCajaConsorcios::Aprobar(con(), ctx, c1.idCierre), ErrorVardelia);
    EXPECT_EQ(egresosDelCierre(), -Pesos("1500"));
    EXPECT_EQ(SumaDetalle(c1.idCierre), -Pesos("1500"));

    // One expense is settled meanwhile: that order stays approved.
    const int liq = Liquidacion(3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31));
    con().Modificar("UPDATE CO_Egresos SET idLiquidacion = :l WHERE idOrdenDePago = :o",
                    {{"l", liq}, {"o", liquidable}});
    QString mensaje;
    TFDMCajaConsorcios dm(nullptr, &con());
    ASSERT_TRUE(dm.DesaprobarCierreConsorcios(ctx, c1.idCierre, mensaje));
    EXPECT_TRUE(mensaje.startsWith("El cierre de caja fue desaprobado correctamente."));
    EXPECT_TRUE(mensaje.contains("nro: 5"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos"), 1);
    EXPECT_EQ(Contar("SELECT idEstado FROM CO_OrdenesDePago WHERE idOrden = :o", {{"o", liquidable}}), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEstado = 1"), 2);
    EXPECT_EQ(egresosDelCierre(), -Pesos("300"));
    EXPECT_EQ(SumaDetalle(c1.idCierre), -Pesos("300"));

    // Approved again: still one expense per order, each once in the detail.
    ASSERT_TRUE(dm.AprobarCierreConsorcios(ctx, c1.idCierre, mensaje));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos"), 3);
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT idOrdenDePago) FROM CO_Egresos"), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", {{"c", c1.idCierre}}), 3);
    EXPECT_EQ(egresosDelCierre(), -Pesos("1500"));

    // Only the last closing, never number 0.
    EXPECT_EQ(CierresCajaConsorcios::ProblemasParaDesaprobar(
                  con(), idEmpresa, con().Escalar("SELECT idCierre FROM CierresDeCajaConsorcios WHERE nro = 0").toInt()),
              (QStringList{"- No es posible desaprobar el cierre nro 0.",
                           "- Solo puede desaprobar el último cierre generado.",
                           "- El último nro de cierre generado es: 1"}));
    EXPECT_EQ(CierresCajaConsorcios::ProblemasParaEliminar(con(), idEmpresa, c1.idCierre),
              QStringList{"- No es posible eliminar un cierre aprobado."});
}

// An order approved, annulled, reopened as its editor shows it (the concept
// still ending in " - Anulada") and approved again, from the list or by
// approving the closing that stamped it: active again, it keeps no mark in
// its concept, in its new expense, in the cash book or in the closing.
TEST_F(CajaConsorciosBD, OrdenAnuladaYAprobadaDeNuevoNoQuedaMarcada)
{
    const int proveedor = Proveedor("Ascensores del Sur");
    const QString concepto = QStringLiteral("Reparación del ascensor");
    for (const bool porElCierre : {false, true}) {
        SCOPED_TRACE(porElCierre ? "al aprobar el cierre" : "desde la lista");
        SinCierresNiOrdenes();
        Cerrar(0);
        const int orden = Orden(7, "1000", 0, proveedor);
        OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
        OrdenesDePago::Anular(con(), ctx, orden, UnaClave());
        const auto anulada = OrdenesDePago::LeerOrden(con(), idEmpresa, orden);
        ASSERT_EQ(anulada.concepto, concepto + " - Anulada");
        auto reabierta = anulada;
        reabierta.total = Pesos("900");
        OrdenesDePago::Guardar(con(), ctx, reabierta, &anulada, UnaClave());
        MCC::Filtro caja = MCC::FiltroMovimientosAbiertos();
        if (porElCierre) {
            const auto c1 = Cerrar(1);
            ASSERT_EQ(CierresCajaConsorcios::Aprobar(con(), ctx, c1.idCierre),
                      "El cierre de caja fue aprobado correctamente.");
            caja = MCC::FiltroDeCierre(c1.idCierre);
            EXPECT_EQ(con().Escalar("SELECT detalle FROM CierresDeCajaConsorciosDet WHERE tipoMovimiento = 107 "
                                    "AND idMovimiento = :o",
                                    {{"o", orden}})
                          .toString(),
                      "OP nro 7 - Edificio Rivadavia - Ascensores del Sur - " + concepto);
        } else
            OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
        EXPECT_EQ(OrdenesDePago::LeerOrden(con(), idEmpresa, orden).concepto, concepto);
        EXPECT_EQ(con().Escalar("SELECT concepto FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", orden}}).toString(),
                  "7 - Ascensores del Sur - " + concepto);
        Dataset filas;
        MCC::AbrirMovimientos(filas, con(), caja, idEmpresa);
        QStringList detalles;
        for (filas.Primero(); !filas.Eof(); filas.Siguiente())
            if (filas.Valor("TipoMovimeinto").toInt() == MCC::OrdenDePago)
                detalles << filas.Valor("Detalle").toString();
        EXPECT_EQ(detalles, QStringList{"OP nro 7 - Edificio Rivadavia - Ascensores del Sur - " + concepto});
    }
}

// Approving a closing sends the same statements with one pending order as
// with many (the orders, their expenses and the closing's detail are written
// set by set), and each expense is the one the list's approval writes for
// the same order: its kind's column, the number, supplier and concept cut to
// 255, the concept alone without a number.
TEST_F(CajaConsorciosBD, AprobarElCierreNoCreceConSusOrdenes)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 2), QTime(10, 30)));
    auto sentenciasAlAprobar = [&](int ordenes) {
        SinCierresNiOrdenes();
        Cerrar(0);
        for (int i = 1; i <= ordenes; ++i)
            Orden(i, "100", i % 4);
        const auto c = Cerrar(1);
        const qint64 antes = con().SentenciasEnviadas();
        CierresCajaConsorcios::Aprobar(con(), ctx, c.idCierre);
        const qint64 enviadas = con().SentenciasEnviadas() - antes;
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c AND tipoMovimiento = 107",
                         {{"c", c.idCierre}}),
                  ordenes);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos"), ordenes);
        // 100 pesos each
        EXPECT_EQ(CierresCajaConsorcios::LeerCierre(con(), idEmpresa, c.idCierre)->totalEgresos,
                  -Pesos("100").MultiplicarEntero(ordenes));
        return enviadas;
    };
    EXPECT_EQ(sentenciasAlAprobar(1), sentenciasAlAprobar(30));

    SinCierresNiOrdenes();
    Cerrar(0);
    const int proveedor = Proveedor("Vidriería Sur");
    struct Caso {
        int nro;
        int tipo;
        QVariant proveedor;
        QString concepto;
    };
    const QList<Caso> casos{{1, 0, proveedor, "Vidrio"},
                            {2, 1, QVariant(), "Pintura"},
                            {3, 2, proveedor, QString(255, u'ñ')},
                            {0, 3, proveedor, "Sin número"}};
    auto ordenes = [&](int idConsorcio) {
        const int antes = consorcio;
        consorcio = idConsorcio;
        for (const Caso &c : casos)
            con().Modificar("UPDATE CO_OrdenesDePago SET concepto = :t WHERE idOrden = :o",
                            {{"t", c.concepto}, {"o", Orden(c.nro, "1234.5678", c.tipo, c.proveedor)}});
        consorcio = antes;
    };
    ordenes(consorcio);
    const auto cierre = Cerrar(1);
    const int otro = Consorcio(QStringLiteral("Edificio Alsina"));
    ordenes(otro);
    CierresCajaConsorcios::Aprobar(con(), ctx, cierre.idCierre);
    QSqlQuery q = con().Ejecutar("SELECT idOrden FROM CO_OrdenesDePago WHERE idConsorcio = :c AND idEstado = 1",
                                 {{"c", otro}});
    QList<int> pendientes;
    while (q.next())
        pendientes << q.value(0).toInt();
    q.finish();
    ASSERT_EQ(pendientes.size(), casos.size());
    for (const int orden : pendientes)
        OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
    auto gastos = [&](int idConsorcio) {
        QStringList filas;
        QSqlQuery g = con().Ejecutar(
            "SELECT E.fecha, E.hora, E.concepto, E.montoComunes, E.montoExtra, E.montoFondo, E.montoOtros, E.excluido, "
            "E.especificaUFs, E.fechaAlta, E.idUsuario, E.idEmpresa, E.estado, E.idLiquidacion, E.idCierre, O.idEstado, "
            "O.fechaMod FROM CO_Egresos E JOIN CO_OrdenesDePago O ON O.idOrden = E.idOrdenDePago "
            "WHERE E.idConsorcio = :c ORDER BY O.nroOrden",
            {{"c", idConsorcio}});
        while (g.next()) {
            QStringList valores;
            for (int i = 0; i < 17; ++i)
                valores << g.value(i).toString();
            filas << valores.join(QLatin1Char('|'));
        }
        return filas;
    };
    const QStringList delCierre = gastos(consorcio);
    ASSERT_EQ(delCierre.size(), casos.size());
    EXPECT_EQ(delCierre, gastos(otro));
    const Importe monto = Pesos("1234.5678");
    const Importe cero;
    // By number: 0 to 3.
    const QList<std::array<Importe, 4>> columnas{
        {cero, cero, cero, monto}, {monto, cero, cero, cero}, {cero, monto, cero, cero}, {cero, cero, monto, cero}};
    const QStringList conceptos{"Sin número", "1 - Vidriería Sur - Vidrio", "2 -  - Pintura",
                                ("3 - Vidriería Sur - " + QString(255, u'ñ')).left(255)};
    QSqlQuery g = con().Ejecutar("SELECT E.concepto, E.montoComunes, E.montoExtra, E.montoFondo, E.montoOtros "
                                 "FROM CO_Egresos E JOIN CO_OrdenesDePago O ON O.idOrden = E.idOrdenDePago "
                                 "WHERE E.idConsorcio = :c ORDER BY O.nroOrden",
                                 {{"c", consorcio}});
    for (int nro = 0; g.next(); ++nro) {
        SCOPED_TRACE(nro);
        EXPECT_EQ(g.value(0).toString(), conceptos[nro]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Importe::DesdeVariant(g.value(k + 1)), columnas[nro][k]);
    }
    Reloj::Fijar(QDateTime());
}

// Stamped rows are frozen for every writer, until their closing is deleted.
TEST_F(CajaConsorciosBD, LoSelladoQuedaCongelado)
{
    Cerrar(0);
    const int extra = GastoExtra("150");
    const int orden = Orden(1, "1000");
    const auto c1 = Cerrar(1);
    GastosExtrasConsorcio::DatosGastoExtra d{QDate(2025, 3, 4), "Venta de chatarra", Pesos("150")};
    GastosExtrasConsorcio::DatosGastoExtra cambio = d;
    cambio.monto = Pesos("999");
    EXPECT_THROW(GastosExtrasConsorcio::Modificar(con(), ctx, extra, d, cambio, UnaClave()), ErrorConcurrencia);
    EXPECT_THROW(GastosExtrasConsorcio::Eliminar(con(), ctx, extra), ErrorConcurrencia);
    auto datos = OrdenesDePago::LeerOrden(con(), idEmpresa, orden);
    datos.total = Pesos("5");
    EXPECT_THROW(OrdenesDePago::Guardar(con(), ctx, datos, nullptr, UnaClave()), ErrorConcurrencia);
    EXPECT_THROW(OrdenesDePago::Eliminar(con(), ctx, orden), ErrorConcurrencia);
    OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave()); // the approval is the closing's business, not a change
    EXPECT_THROW(OrdenesDePago::Anular(con(), ctx, orden, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(SumaDetalle(c1.idCierre), c1.saldo);

    CierresCajaConsorcios::EliminarUltimo(con(), ctx, c1.idCierre);
    GastosExtrasConsorcio::Modificar(con(), ctx, extra, d, cambio, UnaClave());
    EXPECT_EQ(Importe::DesdeVariant(con().Escalar("SELECT monto FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :i",
                                                  {{"i", extra}})),
              Pesos("999"));
}

// A movement recorded directly into a pending closing joins its detail and
// totals; an approved closing takes none.
TEST_F(CajaConsorciosBD, MovimientoRegistradoEnUnCierrePendiente)
{
    const auto c0 = Cerrar(0);
    PagoUnidad("1000");
    const auto c1 = Cerrar(1);
    const int pago = PagoUnidad("250");
    {
        Transaccion t(con());
        CierresCajaConsorcios::AgregarMovimientoACierre(con(), ctx, c1.idCierre, MCC::PagoUnidad, pago);
        t.Confirmar();
    }
    const auto leido = CierresCajaConsorcios::LeerCierre(con(), idEmpresa, c1.idCierre);
    EXPECT_EQ(leido->totalIngresos, Pesos("1250"));
    EXPECT_EQ(SumaDetalle(c1.idCierre), leido->saldo);
    EXPECT_EQ(Sellados(c1.idCierre), 2);
    // Not twice, and not into an approved closing.
    {
        Transaccion t(con());
        EXPECT_THROW(CierresCajaConsorcios::AgregarMovimientoACierre(con(), ctx, c1.idCierre, MCC::PagoUnidad, pago),
                     ErrorConcurrencia);
    }
    const int otro = PagoUnidad("10");
    {
        Transaccion t(con());
        EXPECT_THROW(CierresCajaConsorcios::AgregarMovimientoACierre(con(), ctx, c0.idCierre, MCC::PagoUnidad, otro),
                     ErrorVardelia);
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p AND idCierre IS NULL",
                     {{"p", otro}}),
              1);
}

TEST_F(CajaConsorciosBD, DerechosYSoloLectura)
{
    ContextoDeTrabajo lectura = ctx;
    lectura.soloLectura = true;
    EXPECT_THROW(CierresCajaConsorcios::Cerrar(con(), lectura, 0, QDate(2025, 3, 31), "18:00", UnaClave()),
                 ErrorVardelia);
    ContextoDeTrabajo sinAlta = ctx;
    sinAlta.usuario.permiteAlta = false;
    EXPECT_THROW(CierresCajaConsorcios::Cerrar(con(), sinAlta, 0, QDate(2025, 3, 31), "18:00", UnaClave()),
                 ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorcios"), 0);
    const auto c0 = Cerrar(0);
    ContextoDeTrabajo sinBaja = ctx;
    sinBaja.usuario.permiteBaja = false;
    EXPECT_THROW(CierresCajaConsorcios::EliminarUltimo(con(), sinBaja, c0.idCierre), ErrorVardelia);
    EXPECT_THROW(CierresCajaConsorcios::EliminarUltimo(con(), lectura, c0.idCierre), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorcios"), 1);
}

// Two desks close at once: the slow one, paused after its checks, holds the
// agency's closings; the other then finds its closing pending and refuses.
TEST_F(CajaConsorciosBD, DosPuestosCerrandoALaVez)
{
    Cerrar(0);
    PagoUnidad("1000");
    int idLento = 0;
    const auto carrera = DosPuestos(
        CierresCajaConsorcios::GanchoCierre, QStringLiteral("OtroPuestoCajaCO"),
        [&](Conexion &otra, const ContextoDeTrabajo &contexto) {
            idLento =
                CierresCajaConsorcios::Cerrar(otra, contexto, 1, QDate(2025, 3, 31), "18:00", UnaClave()).idCierre;
        },
        [&] {
            try {
                Cerrar(2);
                ADD_FAILURE() << "the second desk closed too";
            } catch (const ErrorVardelia &e) {
                EXPECT_TRUE(e.TextoCompleto().contains("pendiente de aprobación")) << e.TextoCompleto().toStdString();
            }
        });
    ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
    EXPECT_EQ(carrera.encuentro, Encuentro::Espero) << "the second desk did not wait for the first";
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorcios"), 2);
    EXPECT_EQ(Sellados(idLento), 1);
    EXPECT_EQ(SumaDetalle(idLento), Pesos("1000"));
}

// A desk records a payment into the pending closing while another deletes
// that closing: the deletion waits for the payment, then opens it again with
// the closing's other rows; no row keeps the stamp of a closing that is gone.
TEST_F(CajaConsorciosBD, PagoAlCierreMientrasOtroPuestoLoElimina)
{
    Cerrar(0);
    PagoUnidad("1000");
    const auto c1 = Cerrar(1);
    const int pago = PagoUnidad("250");
    const auto carrera = DosPuestos(
        CierresCajaConsorcios::GanchoMovimientoACierre, QStringLiteral("OtroPuestoPagoCerrado"),
        [&](Conexion &otra, const ContextoDeTrabajo &contexto) {
            Transaccion t(otra);
            CierresCajaConsorcios::AgregarMovimientoACierre(otra, contexto, c1.idCierre, MCC::PagoUnidad, pago);
            t.Confirmar();
        },
        [&] { EXPECT_EQ(CierresCajaConsorcios::EliminarUltimo(con(), ctx, c1.idCierre), 2); });
    ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
    EXPECT_EQ(carrera.encuentro, Encuentro::Espero) << "the deletion did not wait for the payment";
    EXPECT_EQ(Sellados(c1.idCierre), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", {{"c", c1.idCierre}}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idCierre IS NULL"), 2);
}

// A payment order pending when a closing is made and approved afterwards is
// in exactly one closing, its amount in that closing's totals: the first
// closing, approved as it is made, leaves it open for the closing of the
// period in which it is approved (so does an order an earlier version let
// the first closing stamp, once approved); an ordinary closing takes it when
// the closing is approved, and the next closing does not.
TEST_F(CajaConsorciosBD, OrdenAprobadaDespuesDeUnCierreEstaEnUnSoloCierre)
{
    struct Caso {
        const char *nombre;
        int nroDelCierre; // the closing that must hold the order
        std::function<void(int orden)> cerrarYAprobar;
    };
    const QList<Caso> casos{
        {"pendiente en el cierre 0", 1,
         [&](int orden) {
             Cerrar(0);
             OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
             EXPECT_EQ(Listar(MCC::FiltroMovimientosAbiertos()).size(), 1u);
         }},
        {"sellada pendiente por el cierre 0 de una versión anterior", 1,
         [&](int orden) {
             const auto cero = Cerrar(0);
             con().Modificar("UPDATE CO_OrdenesDePago SET idCierre = :c WHERE idOrden = :o",
                             {{"c", cero.idCierre}, {"o", orden}});
             OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
             EXPECT_EQ(Listar(MCC::FiltroMovimientosAbiertos()).size(), 1u);
         }},
        {"pendiente en un cierre común, aprobada desde la lista", 1,
         [&](int orden) {
             Cerrar(0);
             CierresCajaConsorcios::DatosCierre uno = Cerrar(1);
             EXPECT_EQ(uno.totalEgresos, Importe());
             OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
             EXPECT_TRUE(Listar(MCC::FiltroMovimientosAbiertos()).empty());
             CierresCajaConsorcios::Aprobar(con(), ctx, uno.idCierre);
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SinCierresNiOrdenes();
        const int orden = Orden(1, "1500");
        caso.cerrarYAprobar(orden);
        // The closing after it is made and approved: it does not take the order again.
        const int ultimo = CierresCajaConsorcios::UltimoCierre(con(), idEmpresa)->nro;
        if (ultimo < caso.nroDelCierre) {
            Cerrar(caso.nroDelCierre);
        } else {
            Cerrar(ultimo + 1);
        }
        EXPECT_EQ(CierresConLaOrden(orden), QList<int>{caso.nroDelCierre});
        const int idCierre =
            con().Escalar("SELECT idCierre FROM CierresDeCajaConsorcios WHERE nro = :n", {{"n", caso.nroDelCierre}}).toInt();
        EXPECT_EQ(Contar("SELECT idCierre FROM CO_OrdenesDePago WHERE idOrden = :o", {{"o", orden}}), idCierre);
        EXPECT_EQ(CierresCajaConsorcios::LeerCierre(con(), idEmpresa, idCierre)->totalEgresos, -Pesos("1500"));
        EXPECT_EQ(SumaDetalle(idCierre), -Pesos("1500"));
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", orden}}), 1);
    }
}

// The first closing made while another desk approves a pending order: the
// order is in exactly one closing whichever desk goes first. The approval
// holds the agency's closings as the closing does, so the desk that comes
// second waits: after the closing the order is open and goes to closing 1;
// after the approval the closing takes it (closing 0, with its zero totals,
// as every movement before it).
TEST_F(CajaConsorciosBD, CierreCeroMientrasOtroPuestoApruebaUnaOrden)
{
    for (const bool retieneElCierre : {true, false}) {
        SCOPED_TRACE(retieneElCierre ? "se retiene el cierre" : "se retiene la aprobación");
        SinCierresNiOrdenes();
        const int orden = Orden(1, "1500");
        const auto cerrarCero = [](Conexion &c, const ContextoDeTrabajo &contexto) {
            CierresCajaConsorcios::Cerrar(c, contexto, 0, QDate(2025, 3, 31), "18:00", UnaClave());
        };
        const auto aprobar = [orden](Conexion &c, const ContextoDeTrabajo &contexto) {
            OrdenesDePago::Aprobar(c, contexto, orden, UnaClave());
        };
        const auto carrera = retieneElCierre
                                 ? DosPuestos(CierresCajaConsorcios::GanchoCierre, QStringLiteral("OtroPuestoCierreCero"),
                                              cerrarCero, [&] { aprobar(con(), ctx); })
                                 : DosPuestos(OrdenesDePago::GanchoAprobacion, QStringLiteral("OtroPuestoAprueba"),
                                              aprobar, [&] { cerrarCero(con(), ctx); });
        ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
        EXPECT_EQ(carrera.encuentro, Encuentro::Espero);
        EXPECT_EQ(Contar("SELECT idEstado FROM CO_OrdenesDePago WHERE idOrden = :o", {{"o", orden}}), 2);
        Cerrar(1);
        EXPECT_EQ(CierresConLaOrden(orden), QList<int>{retieneElCierre ? 1 : 0});
    }
}

// A closing approved while another desk approves one of its pending orders
// from the list: the list's approval waits for the closing's (no deadlock on
// PostgreSQL, where an approval once locked the order and then waited for
// the agency's row the closing held) and finds the order approved; one
// expense, one row in the closing's detail, counted once.
TEST_F(CajaConsorciosBD, AprobarElCierreMientrasOtroPuestoApruebaSuOrden)
{
    Cerrar(0);
    const int orden = Orden(1, "1000");
    const auto uno = Cerrar(1);
    const auto carrera = DosPuestos(
        OrdenesDePago::GanchoAprobacion, QStringLiteral("OtroPuestoApruebaCierre"),
        [&](Conexion &otra, const ContextoDeTrabajo &contexto) {
            CierresCajaConsorcios::Aprobar(otra, contexto, uno.idCierre);
        },
        [&] { EXPECT_THROW(OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave()), ErrorConcurrencia); });
    ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
    EXPECT_EQ(carrera.encuentro, Encuentro::Espero);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", orden}}), 1);
    EXPECT_EQ(CierresConLaOrden(orden), QList<int>{1});
    EXPECT_EQ(CierresCajaConsorcios::LeerCierre(con(), idEmpresa, uno.idCierre)->totalEgresos, -Pesos("1000"));
    EXPECT_EQ(Contar("SELECT idCierre FROM CO_OrdenesDePago WHERE idOrden = :o", {{"o", orden}}), uno.idCierre);
}

// The list and a closing's approval, or two desks, approve one order: one
// expense only.
TEST_F(CajaConsorciosBD, DosPuestosAprobandoLaMismaOrden)
{
    const int orden = Orden(1, "1000");
    bool aprobo = false;
    bool aproboRapido = false;
    const auto carrera = DosPuestos(
        OrdenesDePago::GanchoAprobacion, QStringLiteral("OtroPuestoOrdenes"),
        [&](Conexion &otra, const ContextoDeTrabajo &contexto) {
            try {
                OrdenesDePago::Aprobar(otra, contexto, orden, UnaClave());
                aprobo = true;
            } catch (const ErrorConcurrencia &) {
            }
        },
        [&] {
            try {
                OrdenesDePago::Aprobar(con(), ctx, orden, UnaClave());
                aproboRapido = true;
            } catch (const ErrorConcurrencia &) {
            }
        });
    ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
    // The slow desk has read the order as pending holding the agency's
    // closings: the other desk waits for it and then finds the order
    // approved.
    EXPECT_EQ(carrera.encuentro, Encuentro::Espero);
    EXPECT_TRUE(aprobo);
    EXPECT_FALSE(aproboRapido);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", orden}}), 1);
    EXPECT_EQ(Contar("SELECT idEstado FROM CO_OrdenesDePago WHERE idOrden = :o", {{"o", orden}}), 2);
}

// A movement deleted with its reverse cash row while another desk closes the
// consortium cash, the row's entity exclusive to consortia (so the closing
// stamps both: first the movement's source, later the cash rows). The
// deletion takes the reverse row first; it holds the agency's closings
// before anything else, as a closing does, so it waits for the closing (no
// deadlock on PostgreSQL, where it once held the reverse row and waited for
// the movement the closing had stamped, while the closing waited for the
// reverse row) and then finds the movement closed: nothing deleted, both
// rows in the closing.
TEST_F(CajaConsorciosBD, BorrarUnMovimientoConSuEspejoMientrasOtroPuestoCierra)
{
    struct Caso {
        const char *nombre;
        int tipo;                           // the movement's source: the closing is held once it is stamped
        std::function<int()> crear;         // the movement
        QString enlace;                     // its reverse row's link
        std::function<void(int)> eliminar;  // the deletion of the movement with its reverse row
        const char *rechazo;
    };
    const int exclusiva = EntidadCaja("Cuenta consorcios", 1);
    const std::vector<Caso> casos = {
        {"gasto del consorcio", MCC::GastoDirecto, [&] { return EgresoCO("800"); }, "idEgresoCO",
         [&](int id) { EliminarEgreso(con(), ctx, id); }, "pertenece a una cierre de caja"},
        {"pago depositado de una unidad", MCC::PagoUnidad,
         [&] { return PagoUnidad("800", QDate(2025, 3, 3), 1, 1); }, "idPagoCO",
         [&](int id) { PagosUnidadFuncional(con(), ctx).Eliminar(id); }, "pertenece a una caja cerrada"},
    };
    Cerrar(0);
    int nro = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const int movimiento = caso.crear();
        const int espejo = Espejo(caso.enlace, movimiento, exclusiva);
        std::function<void()> retener;
        MCC::GanchoSellado = [&](int tipo) {
            if (tipo == caso.tipo && retener)
                retener();
        };
        int idCierre = 0;
        QString rechazo;
        ++nro;
        const auto carrera = DosPuestos(
            retener, QStringLiteral("OtroPuestoCierra"),
            [&](Conexion &otra, const ContextoDeTrabajo &contexto) {
                idCierre = CierresCajaConsorcios::Cerrar(otra, contexto, nro, QDate(2025, 3, 31), "18:00", UnaClave())
                               .idCierre;
            },
            [&] {
                try {
                    caso.eliminar(movimiento);
                } catch (const ErrorVardelia &e) {
                    rechazo = e.TextoCompleto();
                }
            });
        MCC::GanchoSellado = nullptr;
        ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
        EXPECT_EQ(carrera.encuentro, Encuentro::Espero);
        EXPECT_TRUE(rechazo.contains(QLatin1String(caso.rechazo))) << rechazo.toStdString();
        const MCC::TipoMovimiento *fuente = MCC::BuscarTipo(caso.tipo);
        EXPECT_EQ(Contar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(fuente->sello, fuente->tabla, fuente->clave),
                         {{"id", movimiento}}),
                  idCierre);
        EXPECT_EQ(Contar("SELECT idCierreCO FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id", {{"id", espejo}}), idCierre);
        CierresCajaConsorcios::Aprobar(con(), ctx, idCierre);
    }
}

// "Eliminar todos" of a consortium's expenses or extra movements while
// another desk closes the cash: the list deletes its rows in its own order
// (here the later one first, in one transaction), the closing stamps them in
// the table's order. The deletion holds the agency's closings first, so the
// closing waits for it (no deadlock on PostgreSQL, where each once held the
// row the other wanted next) and finds both rows gone.
TEST_F(CajaConsorciosBD, EliminarTodosMientrasOtroPuestoCierra)
{
    struct Caso {
        const char *nombre;
        std::function<int()> crear;
        std::function<int(Conexion &, const ContextoDeTrabajo &, const std::vector<int> &)> eliminar;
        int tipo;
    };
    const std::vector<Caso> casos = {
        {"gastos", [&] { return EgresoCO("800"); }, &EliminarEgresosLibres, MCC::GastoDirecto},
        {"movimientos extras", [&] { return GastoExtra("150"); }, &GastosExtrasConsorcio::EliminarLibres,
         MCC::MovimientoExtra},
    };
    Cerrar(0);
    int nro = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const int primero = caso.crear();
        const int segundo = caso.crear();
        std::function<void()> retener;
        int borrados = 0;
        ++nro;
        const auto carrera = DosPuestos(
            retener, QStringLiteral("OtroPuestoEliminaTodos"),
            [&](Conexion &otra, const ContextoDeTrabajo &contexto) {
                Transaccion t(otra);
                borrados += caso.eliminar(otra, contexto, {segundo});
                retener();
                borrados += caso.eliminar(otra, contexto, {primero});
                t.Confirmar();
            },
            [&] { Cerrar(nro); });
        ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
        EXPECT_EQ(carrera.encuentro, Encuentro::Espero);
        EXPECT_EQ(borrados, 2);
        const MCC::TipoMovimiento *fuente = MCC::BuscarTipo(caso.tipo);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (:a, :b)").arg(fuente->tabla, fuente->clave),
                         {{"a", primero}, {"b", segundo}}),
                  0);
        const auto cierre = CierresCajaConsorcios::UltimoCierre(con(), idEmpresa);
        ASSERT_TRUE(cierre.has_value());
        EXPECT_EQ(cierre->nro, nro);
        CierresCajaConsorcios::Aprobar(con(), ctx, cierre->idCierre);
    }
}

// A settlement posted while another desk closes the cash: the posting stamps
// the month's expenses latest first, the closing stamps them in the table's
// order, so each could hold an expense the other wants next. The posting has
// written its settlement (a row of the agency) before its first expense, and
// the closing's lock on the agency waits for that row's transaction: the
// closing waits for the whole posting (no deadlock on PostgreSQL) and then
// closes both settled expenses.
TEST_F(CajaConsorciosBD, AsentarUnaLiquidacionMientrasOtroPuestoCierra)
{
    Cerrar(0);
    const int primero = EgresoCO("800", "0", QVariant(), QDate(2025, 3, 2));
    const int segundo = EgresoCO("300", "0", QVariant(), QDate(2025, 3, 20));
    LiquidacionConsorcio liquidacion(ctx);
    liquidacion.Preparar(con(), consorcio, 3, 2025, QDate(2025, 4, 1), QDate(2025, 3, 1), QDate(2025, 3, 31),
                         QDate(2025, 4, 10), QDate(), true);
    liquidacion.GenerarLineas(con(), Reloj::Hoy());
    ASSERT_TRUE(liquidacion.ErroresParaAsentar().isEmpty()) << liquidacion.ErroresParaAsentar().join("\n").toStdString();
    ASSERT_EQ(liquidacion.egresos.size(), 2u);
    ASSERT_EQ(liquidacion.egresos.front().idEgreso, segundo);
    std::function<void()> retener;
    LiquidacionConsorcio::GanchoEgresoAsentado = [&](int idEgreso) {
        if (idEgreso == segundo && retener)
            retener();
    };
    int idLiquidacion = 0;
    int idCierre = 0;
    const auto carrera = DosPuestos(
        retener, QStringLiteral("OtroPuestoAsienta"),
        [&](Conexion &otra, const ContextoDeTrabajo &) {
            idLiquidacion = liquidacion.Asentar(otra, Reloj::Hoy(), UnaClave());
        },
        [&] { idCierre = Cerrar(1).idCierre; });
    ASSERT_TRUE(carrera.SinErrores()) << carrera.Errores();
    EXPECT_EQ(carrera.encuentro, Encuentro::Espero);
    ASSERT_GT(idLiquidacion, 0);
    for (int egreso : {primero, segundo}) {
        const Parametros p{{"id", egreso}};
        EXPECT_EQ(Contar("SELECT idLiquidacion FROM CO_Egresos WHERE idEgreso = :id", p), idLiquidacion);
        EXPECT_EQ(Contar("SELECT idCierre FROM CO_Egresos WHERE idEgreso = :id", p), idCierre);
    }
}

} // namespace
