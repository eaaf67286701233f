#pragma once
// Rows the tests of tenant collections build on: a contract of the template
// agency with its payments, payments on account, fixed expenses, contract
// expenses, programmed concepts and advances.
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Importe.h"
#include "plataforma/ImportesDePrueba.h"

#include <algorithm>
#include <vector>

struct DatosPago {
    int nroPago = 1;
    QVariant nroPagoHasta;
    int mes = 1;
    int anio = 2024;
    QVariant mesHasta;
    QVariant anioHasta;
    QDate fecha = QDate(2024, 1, 10);
    QDate fechaProxVto = QDate(2024, 2, 10);
    const char *total = "1000";
    const char *aCuenta = "1000";
    const char *montoMora = "0";
    const char *saldoUsado = "0";
    int pagado = 1;
};

// What the payment window hands to the posting for a new payment as
// proposed, with `credito` of the tenant's account used.
inline TFDMPagoAlquiler::DatosAsiento DatosDeAsiento(const TFDMPagoAlquiler::PropuestaDePago &p,
                                                     const Importe &credito = Importe())
{
    TFDMPagoAlquiler::DatosAsiento d;
    d.nroPago = p.nroPago;
    d.mes = p.mes;
    d.anio = p.anio;
    d.fecha = p.fechaPago;
    d.fechaProxVto = p.fechaProxVto;
    d.total = p.total;
    d.saldoUsadoCtaCte = credito;
    d.rescisionEfectivizada = p.rescisionEfectivizada;
    return d;
}

class BaseCobranzasBD : public BaseProyectoBD
{
protected:
    // A contract from January 1, 2025 of 1000 a month due on the 31st, with
    // a late fee of 0,5 % a day counted from the 1st of the due month, on the
    // property `codigo`; January paid on the 10th with 500 of 1000 (its next
    // due date stored as February 28). The id of that payment in `enero`.
    int ContratoConVencimiento31(int &enero, const char *codigo = "DE12")
    {
        DatosContrato d;
        d.fecha = QDate(2025, 1, 1);
        d.fechaPrimerVto = QDate(2025, 1, 31);
        d.diaVto = 31;
        d.diaInicialCalculoMora = 1;
        d.porcMora = "0.5";
        d.monto = "1000";
        DatosInmueble inmueble;
        inmueble.codigo = codigo;
        const int idAlquiler = ContratoCompleto(d, inmueble);
        enero = PagoCompleto(idAlquiler, {.mes = 1, .anio = 2025, .fecha = QDate(2025, 1, 10),
                                          .fechaProxVto = QDate(2025, 2, 28), .aCuenta = "500"});
        return idAlquiler;
    }

    // A contract from April 16, 2024 (a 30-day month) of 1000 a month due on
    // the 10th from May, 24 months.
    int ContratoDesdeAbril()
    {
        DatosContrato d;
        d.fecha = QDate(2024, 4, 16);
        d.fechaPrimerVto = QDate(2024, 5, 10);
        d.monto = "1000";
        return ContratoCompleto(d);
    }

    // The same contract, guaranteed.
    int ContratoGarantizadoDesdeAbril()
    {
        const int idAlquiler = ContratoDesdeAbril();
        con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 WHERE idAlquiler = :a", {{"a", idAlquiler}});
        return idAlquiler;
    }

    // Rent 100 000 from May 16, 2026 (a 31-day month), 120 000 from payment
    // 4 (August), fixed expenses of 15 000 a month, due on the 20th from May,
    // a late fee of 0,5 % a day from the 21st, `meses` months, on the property
    // `codigo`; its first `pagados` months paid in full. With a billable cap
    // (`tope` above 0; 110 000 from payment 4) the property's type applies it.
    // May (payment 1) is prorated: 15 of its 31 days are off.
    int ContratoDesdeMayo2026(const QString &codigo, int meses = 24, int pagados = 0, const char *tope = "0")
    {
        DatosContrato d;
        d.fecha = QDate(2026, 5, 16);
        d.fechaPrimerVto = QDate(2026, 5, 20);
        d.diaVto = 20;
        d.diaInicialCalculoMora = 21;
        d.porcMora = "0.5";
        d.monto = "100000";
        d.duracion = meses;
        d.tope = tope;
        DatosInmueble i;
        i.codigo = codigo;
        const int a = ContratoCompleto(d, i);
        const bool conTope = I(tope) > Importe();
        if (conTope)
            con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idTipo = (SELECT "
                            "I.idTipoInmueble FROM Inmuebles I JOIN Alquileres A ON A.idInmueble = I.idInmueble "
                            "WHERE A.idAlquiler = :a)",
                            {{"a", a}});
        GastoFijo(a, {.monto = "15000"});
        Ajuste(a, 4, meses, "20000", conTope ? "110000" : "0");
        for (int n = 1; n <= pagados; ++n) {
            DatosPago p;
            p.nroPago = n;
            p.mes = 4 + n;
            p.anio = 2026;
            p.fecha = QDate(2026, 4 + n, 15);
            p.fechaProxVto = QDate(2026, 4 + n, 20).addMonths(1);
            p.total = p.aCuenta = "115000";
            PagoCompleto(a, p);
        }
        return a;
    }

    // September 2026 (payment 5) of that contract guaranteed to the owner on
    // the 25th and not paid by the tenant: 120 000 + 15 000 of expenses.
    int SeptiembreGarantizado2026(int idAlquiler)
    {
        return PagoCompleto(idAlquiler, {.nroPago = 5, .mes = 9, .anio = 2026, .fecha = QDate(2026, 9, 25),
                                         .fechaProxVto = QDate(2026, 10, 20), .total = "135000", .aCuenta = "0",
                                         .pagado = 0});
    }

    // May 2026 (payment 1) of that contract as posted on the 16th: its total
    // 115 000 - 115 000 x 15 / 31 = 59 354,8387, `aCuenta` received.
    int PagoDeMayo2026(int idAlquiler, const char *aCuenta)
    {
        DatosPago p;
        p.nroPago = 1;
        p.mes = 5;
        p.anio = 2026;
        p.fecha = QDate(2026, 5, 16);
        p.fechaProxVto = QDate(2026, 6, 20);
        p.total = "59354.8387";
        p.aCuenta = aCuenta;
        return PagoCompleto(idAlquiler, p);
    }

    // A contract signed in advance: rent 350 000 from January 1, 2027, 24
    // months, due on the 10th from January, a late fee of 0,5 % a day from
    // the 11th, nothing paid, on the property `codigo`.
    int ContratoFirmadoPorAdelantado(const QString &codigo)
    {
        DatosContrato d;
        d.fecha = QDate(2027, 1, 1);
        d.fechaPrimerVto = QDate(2027, 1, 10);
        d.diaVto = 10;
        d.diaInicialCalculoMora = 11;
        d.porcMora = "0.5";
        d.importeMora = "0";
        d.monto = "350000";
        DatosInmueble i;
        i.codigo = codigo;
        return ContratoCompleto(d, i);
    }

    int PagoCompleto(int idAlquiler, const DatosPago &d)
    {
        return con()
            .Escalar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroPagoHasta, "
                     "nroMesPagado, nroMesPagadoHasta, AnioPagado, AnioPagadoHasta, montoMora, total, pagado, "
                     "montoAlquiler, idMoneda, saldoUsadoCtaCte, aCuenta, idEmpresa) VALUES (:a, :f, :p, :n, :nh, "
                     ":m, :mh, :y, :yh, :mo, :t, :pg, :t, 1, :su, :ac, :e) RETURNING idPago",
                     {{"a", idAlquiler},
                      {"f", d.fecha},
                      {"p", d.fechaProxVto},
                      {"n", d.nroPago},
                      {"nh", d.nroPagoHasta},
                      {"m", d.mes},
                      {"mh", d.mesHasta},
                      {"y", d.anio},
                      {"yh", d.anioHasta},
                      {"mo", Dinero(d.montoMora)},
                      {"t", Dinero(d.total)},
                      {"pg", d.pagado},
                      {"su", Dinero(d.saldoUsado)},
                      {"ac", Dinero(d.aCuenta)},
                      {"e", idEmpresa}})
            .toInt();
    }

    // A payment on account: saldoUnificado = saldo + mora - aCuenta.
    int PagoACuenta(int idPago, const QDate &fecha, const char *saldo, const char *mora, const char *aCuenta)
    {
        const Importe unificado = I(saldo) + I(mora) - I(aCuenta);
        return con()
            .Escalar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, hora, saldoAlaFecha, "
                     "moraAlaFecha, aCuenta, saldoUnificado, idEmpresa) VALUES (:p, :f, '10:00', :s, :m, :a, :u, :e) "
                     "RETURNING idDetalle",
                     {{"p", idPago},
                      {"f", fecha},
                      {"s", Dinero(saldo)},
                      {"m", Dinero(mora)},
                      {"a", Dinero(aCuenta)},
                      {"u", unificado.AVariant()},
                      {"e", idEmpresa}})
            .toInt();
    }

    int InmuebleDe(int idAlquiler)
    {
        return con().Escalar("SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    }

    struct DatosGastoFijo {
        const char *descripcion = "Expensas";
        const char *monto = "300";
        QVariant idGenerico = 1;
        int entrega = 1;
        int traslada = 0;
        int comision = 0;
        int calculaPorcentaje = 0;
        const char *porcentaje = "0";
        int comprobante = 0;
        std::vector<int> meses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    };

    void GastoFijo(int idAlquiler, const DatosGastoFijo &d)
    {
        static const char *const meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                            "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
        QString columnas, valores;
        Parametros p{{"i", InmuebleDe(idAlquiler)}, {"d", QString::fromUtf8(d.descripcion)}, {"m", Dinero(d.monto)},
                     {"g", d.idGenerico}, {"en", d.entrega}, {"tr", d.traslada}, {"co", d.comision},
                     {"cp", d.calculaPorcentaje}, {"po", Dinero(d.porcentaje)}, {"sc", d.comprobante},
                     {"e", idEmpresa}};
        for (int m = 1; m <= 12; ++m) {
            columnas += QString(", aplica%1").arg(QLatin1String(meses[m - 1]));
            valores += std::find(d.meses.begin(), d.meses.end(), m) != d.meses.end() ? ", 1" : ", 0";
        }
        con().Modificar("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto, idGastoFijoGenerico, "
                        "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision, calculaPorcentaje, porcentaje, "
                        "solicitarComprobante, idEmpresa" + columnas + ") VALUES (:i, :d, :m, :g, :en, :tr, :co, :cp, "
                        ":po, :sc, :e" + valores + ")",
                        p);
    }

    int GastoDeContrato(int idAlquiler, const char *descripcion, const char *monto, int nroPago, int tipo = 2)
    {
        return con()
            .Escalar("INSERT INTO GastosNuevoAlquiler (idAlquiler, idTipoGastoContrato, descripcion, monto, "
                     "cobrarEnNroPago, idEmpresa) VALUES (:a, :t, :d, :m, :n, :e) RETURNING idGasto",
                     {{"a", idAlquiler}, {"t", tipo}, {"d", QString::fromUtf8(descripcion)}, {"m", Dinero(monto)},
                      {"n", nroPago}, {"e", idEmpresa}})
            .toInt();
    }

    int Concepto(int idAlquiler, const char *descripcion, const char *monto, int mes, int anio, int traslada = 0)
    {
        return con()
            .Escalar("INSERT INTO ConceptosProgramadosInquilinos (idAlquiler, descripcion, monto, mes, anio, "
                     "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) VALUES (:a, :d, :m, :me, :an, 0, "
                     ":t, 0) RETURNING idConcepto",
                     {{"a", idAlquiler}, {"d", QString::fromUtf8(descripcion)}, {"m", Dinero(monto)}, {"me", mes},
                      {"an", anio}, {"t", traslada}})
            .toInt();
    }

    int Adelanto(int idAlquiler, const char *monto, int mes, int anio)
    {
        return con()
            .Escalar("INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, mes, anio, idEmpresa) "
                     "VALUES (:f, :a, 'Adelanto', :m, :me, :an, :e) RETURNING idAdelanto",
                     {{"f", QDate(anio, mes, 1).addMonths(-1)}, {"a", idAlquiler}, {"m", Dinero(monto)}, {"me", mes},
                      {"an", anio}, {"e", idEmpresa}})
            .toInt();
    }

    void Rescision(int idAlquiler, int nroPago, const QDate &fecha)
    {
        con().Modificar("INSERT INTO RescisionesAlquilerEnc (idAlquiler, fecha, motivo, nroPago, mes, anio) "
                        "VALUES (:a, :f, 'Mudanza', :n, :m, :y)",
                        {{"a", idAlquiler}, {"f", fecha}, {"n", nroPago}, {"m", fecha.month() - 1}, {"y", fecha.year()}});
    }

    Importe ImporteSQL(const QString &sql, const Parametros &p)
    {
        return LeerImporte(con().Escalar(sql, p));
    }
};
