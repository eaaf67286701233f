#pragma once
// Stored payments of one month and of several months, and what the next
// payment of the contract is after each set: the cases that the engines and
// the windows showing the next rent read alike.
#include "collections/DatosDeCobro.h"

#include <QList>

// One stored payment: contract months nroPago to hasta (0: one month),
// paid by the tenant or an unpaid guaranteed month; `parcial` leaves part
// of it owed, with a payment on account.
struct PagoGuardado {
    int nroPago;
    int hasta = 0;
    int pagado = 1;
    bool parcial = false;
};

struct CasoProximoPago {
    const char *nombre;
    QList<PagoGuardado> pagos;
    int proximo;       // every payment counts
    int proximoPagado; // only the paid ones
    const char *renta; // the rent of the next payment
    int mes, anio;     // the month of the next payment
};

// From October 1, 2024: 100 000 a month, 120 000 from payment 3 (December).
inline const CasoProximoPago kCasosProximoPago[] = {
    {"sin pagos", {}, 1, 1, "100000", 10, 2024},
    {"un mes", {{1}}, 2, 2, "100000", 11, 2024},
    {"octubre y noviembre juntos", {{1, 2}}, 3, 3, "120000", 12, 2024},
    {"octubre y noviembre, luego diciembre", {{1, 2}, {3}}, 4, 4, "120000", 1, 2025},
    {"varios meses con pago a cuenta", {{1, 2, 1, true}}, 3, 3, "120000", 12, 2024},
    {"garantizado impago tras los meses juntos", {{1, 2}, {3, 0, 0}}, 4, 3, "120000", 1, 2025},
    {"garantizado impago de varios meses", {{1}, {2, 3, 0}}, 4, 2, "120000", 1, 2025},
};

template <class Base> class ConPagosDeVariosMeses : public Base
{
protected:
    // The contract of the example, due on the 10th, commission 5 %, a
    // billable cap of 90 000 and 110 000 from the step, with the payments
    // of the case, all made on October 5, 2024.
    int ContratoConPagos(const CasoProximoPago &c)
    {
        DatosContrato d;
        d.fecha = QDate(2024, 10, 1);
        d.fechaPrimerVto = QDate(2024, 10, 10);
        d.monto = "100000";
        d.tope = "90000";
        DatosInmueble di;
        di.codigo = QString("PP%1").arg(++m_contratos);
        di.direccion = "Calle " + di.codigo;
        const int a = this->ContratoCompleto(d, di);
        this->Ajuste(a, 3, 24, "20000", "110000");
        for (const PagoGuardado &p : c.pagos) {
            const QDate primero = QDate(2024, 10, 1).addMonths(p.nroPago - 1);
            const QDate ultimo = primero.addMonths(p.hasta ? p.hasta - p.nroPago : 0);
            DatosPago dp;
            dp.nroPago = p.nroPago;
            dp.mes = primero.month();
            dp.anio = primero.year();
            if (p.hasta) {
                dp.nroPagoHasta = p.hasta;
                dp.mesHasta = ultimo.month();
                dp.anioHasta = ultimo.year();
            }
            dp.fecha = QDate(2024, 10, 5);
            dp.fechaProxVto = QDate(ultimo.year(), ultimo.month(), 10).addMonths(1);
            dp.total = "200000";
            dp.aCuenta = p.parcial ? "150000" : "200000";
            dp.pagado = p.pagado;
            const int id = this->PagoCompleto(a, dp);
            if (p.parcial)
                this->PagoACuenta(id, QDate(2024, 10, 12), "50000", "0", "20000");
        }
        return a;
    }

private:
    int m_contratos = 0;
};
