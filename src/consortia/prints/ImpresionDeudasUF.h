#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "consortia/engine/CuentaUnidadFuncional.h"

#include <QString>

// "Detalle de movimientos de la Unidad Funcional": the printed account of one
// unit (landscape), its lines newest first with the totals of the account
// and, when the account was opened with it, the unit's open payment code
// drawn as an Interleaved 2 of 5 bar code with its digits, the collecting
// network's lines and picture the agency set.
class TFImpresionDeudasUF : public TQBaseImp
{
public:
    TFImpresionDeudasUF();

    void SetDatos(bool interesPorDia, const QString &consorcio, const QString &direccion, const QString &unidad,
                  const QString &propietario, const CuentaUnidad &cuenta);
    // The open code of the unit (consortium key and unit number); the text
    // of the reason when it cannot be built (the agency's collecting-network
    // numbers not set, a key that does not fit), empty when drawn.
    QString SetCodigoDeBarras(int idConsorcio, int numero);
    // The code drawn, empty when none.
    QString Codigo() const { return m_codigo; }

private:
    CuentaUnidad m_cuenta;
    bool m_porDia = false;
    QString m_codigo;
};
