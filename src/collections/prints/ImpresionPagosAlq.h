#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <QHash>

class Conexion;

// "Pagos del Alquiler": a contract's tenant payments, latest first, with the
// contract's header data, the amount collected, the balance with late fee at
// today (the rule the payments console shows) and the date each payment was
// handed to the owner. A range of months prints its first number and month.
class TFImpresionPagosAlq : public TQBaseImpInformes
{
public:
    explicit TFImpresionPagosAlq(Conexion *conexion = nullptr);

    // fecha, nroPago, duracionContrato, MesDelPago, Moneda, AnioPagado,
    // idPagoApropietario, numRecibo, idFacturacion, fechaPagoProp, cobrado,
    // Facturado, and the calculated saldo.
    Dataset qPagos;

    // Reads the contract's payments and their balances at today.
    void Inicializar(int idAlquiler);
    // The header texts as the console shows them: start date, end date (or
    // "Sin límite"), property, tenant, owner, duration (or "Sin límite").
    void SetEncabezado(const QString &fechaInicio, const QString &fechaFin, const QString &inmueble,
                       const QString &inquilino, const QString &propietario, const QString &duracion);

private:
    Conexion *m_conexion = nullptr;
    QHash<int, Importe> m_saldos;
};
