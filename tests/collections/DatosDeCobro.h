#pragma once
// Rows the tests of tenant collections build on: a contract of the template
// agency with its payments, payments on account, fixed expenses, contract
// expenses, programmed concepts and advances.
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/AccesoDatos.h"
#include "plataforma/Importe.h"

inline Importe I(const char *texto)
{
    return Importe::DesdeTexto(QString::fromLatin1(texto));
}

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

class BaseCobranzasBD : public BaseProyectoBD
{
protected:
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

    Importe ImporteSQL(const QString &sql, const Parametros &p)
    {
        return LeerImporte(con().Escalar(sql, p));
    }
};
