#pragma once
#include <QString>

// The texts that name the months a tenant payment covers on the tenant's
// side (the tenant receipts in every layout, the payment coupon) and in the
// debt to an owner: one month, or the first and last months of a range
// joined by " ... ", the first month first, every month named alike
// (NombreMes). The payments console names a range its own way ("Mayo a
// Agosto", TextoMesesDelPago); where the payment is handed to the owner (the
// list of rents not yet paid to the owner, the owner payment's and the
// settlement's rents) a range reads the later month first
// (TextosParaElPropietario of the owners' engine).
struct TextosDelPeriodoPago {
    // The period: "Marzo de 2024", "Marzo ... Mayo de 2024",
    // "Diciembre ... Enero de 2024 ... 2025".
    QString periodo;
    // Without "de" (the stubs' rent row "Alq. [...]", the owner receipts):
    // "Marzo 2024", "Marzo ... Mayo 2024", "Diciembre ... Enero 2024 ... 2025".
    QString meses;
    // The contract months ("Cuota Nro.", "Pago:", "Mes n de", "Nro Pago"):
    // "3", "3 ... 5".
    QString numeros;
    // The months without their year ("Mes/es de pago"): "Marzo",
    // "Diciembre ... Enero".
    QString nombresMeses;
    // The years ("Año/s"): "2024", and for a range that ends in another year
    // "2024 ... 2025".
    QString anios;
};
// nroMes to nroMesHasta are the contract months, mes/anio to
// mesHasta/anioHasta the calendar months; a payment of one month gives
// mesHasta 0 (or nroMesHasta not above nroMes).
TextosDelPeriodoPago TextosDelPeriodoDelPago(int nroMes, int nroMesHasta, int mes, int anio, int mesHasta,
                                             int anioHasta);
// Its contract months alone: "3", or for a range (nroMesHasta above nroMes)
// "3 ... 5".
QString NumerosDelPago(int nroMes, int nroMesHasta);
