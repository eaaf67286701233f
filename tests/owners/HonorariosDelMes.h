#pragma once
// Owner payments of months from November 15, 2027 at 5 % (16 of 30 days of
// 100 000: 53 333,3333, which the tenant paid as 53 333,33; fees
// 2 666,6667), each settled or paid from "Pagarle al Propietario", and the
// fee invoices over them. Every reader shows the fees as the owner receipt
// does, the total less what was paid: 53 333,33 less 50 666,66, 2 666,67, for
// a payment stored now; 53 333,33 less 50 666,67, 2 666,66, for one a
// previous version stored with a fraction of a cent (paid 50 666,6666),
// never the 2 666,67 of those fees rounded on their own. What the tests of
// the figures of fees and of the totals under them build on.
#include "owners/RangosYSusMeses.h"

#include "owners/engine/FacturacionHonorarios.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Reloj.h"

class BaseHonorariosBD : public BaseRangosBD
{
protected:
    // The day everything is settled, paid to the owner and invoiced.
    static QDate Dia() { return QDate(2028, 1, 10); }

    // A contract of the owner from `inicio`: rent 100 000 at 5 %, no cap, no
    // fixed expenses; `comision` "0" makes one whose owner payments withhold
    // no fees.
    int Contrato(const QString &codigo, const QDate &inicio = QDate(2027, 11, 15), const char *comision = "5")
    {
        const CasoDeRango c{"", inicio, 12, 0, false, "0", 0, 0, {}, 0, 1, 1, "", "", ""};
        Reloj::Fijar(QDateTime(QDate(inicio.year(), inicio.month(), 5), QTime(10, 0)));
        const int a = ContratoDelCaso(codigo, c);
        con().Modificar("UPDATE Alquileres SET porcComisionInmo = :c, porcComisionFacturable = :c WHERE idAlquiler = :a",
                        {{"c", Dinero(comision)}, {"a", a}});
        return a;
    }

    // The next month of the contract, collected on the 5th of its month.
    int Cobrar(int idAlquiler, const QDate &mes)
    {
        Reloj::Fijar(QDateTime(QDate(mes.year(), mes.month(), 5), QTime(10, 0)));
        return CobrarUnMes(idAlquiler, Reloj::Hoy());
    }

    // The settlement of tenant payment idPagoInquilino in one invoice, on
    // Dia(): its key.
    int Liquidar(int idPagoInquilino)
    {
        Reloj::Fijar(QDateTime(Dia(), QTime(10, 0)));
        return BaseRangosBD::Liquidar(idPagoInquilino, Dia());
    }

    // Tenant payment idPagoInquilino paid from "Pagarle al Propietario" on
    // Dia(): the owner payment.
    int PagarAlPropietario(int idPagoInquilino)
    {
        Reloj::Fijar(QDateTime(Dia(), QTime(10, 0)));
        TDMPagoAPropietario editor(ContextoDeTrabajo::Actual(), &con());
        editor.AbrirEncabezado(0);
        editor.AgregarPagosElegidos({idPagoInquilino});
        TDMPagoAPropietario::DatosAsiento asiento = Asiento();
        asiento.fecha = Dia();
        return editor.Asentar(asiento, UnaClave());
    }

    // The owner payment that took tenant payment idPagoInquilino.
    int PagoDe(int idPagoInquilino)
    {
        return Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPagoInquilino}})
            .toInt();
    }

    // The fee invoice of every owner payment of the contract's property not
    // yet invoiced, dated Dia(): its key.
    int Facturar(int idAlquiler)
    {
        DatosFacturaHonorarios d;
        d.fecha = Dia();
        d.facturarHasta = Dia();
        d.idPropietario = propietario;
        d.idInmueble = InmuebleDe(idAlquiler);
        d.numero = ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual());
        for (const ReciboAFacturar &r :
             RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, d.idInmueble, 1, Dia()))
            d.recibos << r.idPago;
        return GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), d, UnaClave()).idFactura;
    }

    // A fee invoice of owner payment idPago as a previous version stored it:
    // the owner payment, one of the month from November 15, as that version
    // stored it (what was handed at four decimals, 53 333,3333, fees
    // 2 666,6667, paid 50 666,6666), the invoice's total the fees added to
    // the last decimal, and the owner payment marked with the invoice's key
    // in idFacturacion. Its key.
    int FacturaDeLaVersionAnterior(int idAlquiler, int idPago)
    {
        con().Modificar("UPDATE PagosAlquilerPropEnc SET total = :t, honorariosInmo = :h, honorariosRetenidos = :h "
                        "WHERE idPago = :p",
                        {{"t", Dinero("50666.6666")}, {"h", Dinero("2666.6667")}, {"p", idPago}});
        con().Modificar("UPDATE RentasPagoPropietario SET entregado = :e, facturado = :e WHERE idPagoAlquilerProp = :p",
                        {{"e", Dinero("53333.3333")}, {"p", idPago}});
        const int idFactura =
            con()
                .Escalar("INSERT INTO FacturasPropietariosEnc (fecha, idPropietario, idInmueble, idMoneda, total, "
                         "nroSucursal, nroComprobante, fechaAlta, idUsuario, idEmpresa, estado) SELECT :f, :o, :i, 1, "
                         "honorariosInmo, 1, 900, :f, 1, :e, 'A' FROM PagosAlquilerPropEnc WHERE idPago = :p "
                         "RETURNING idFactura",
                         {{"f", Dia()}, {"o", propietario}, {"i", InmuebleDe(idAlquiler)}, {"e", idEmpresa}, {"p", idPago}})
                .toInt();
        con().Modificar("INSERT INTO FacturasPropietariosDet (idFactura, idPagoAPropietario) VALUES (:f, :p)",
                        {{"f", idFactura}, {"p", idPago}});
        con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = :f WHERE idPago = :p",
                        {{"f", idFactura}, {"p", idPago}});
        return idFactura;
    }

    static std::string Texto(const Importe &i) { return i.ATexto(4).toStdString(); }
};
