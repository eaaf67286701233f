#pragma once
#include "FrameWork/windows/BaseImpInformes.h"

#include <QList>
#include <QString>
#include <QVariantHash>

// One contract of the list print with its payments (fields as the list's
// queries name them).
struct ContratoImpreso {
    QVariantHash datos;
    QList<QVariantHash> pagos;
};

// The print of the contract list (A4 landscape): one line per listed
// contract (start, property, tenant, owner, end, next due date, duration,
// folder, code), optionally its payments under it, and the count.
class TFAlquileresImp : public TQBaseImpInformes
{
public:
    explicit TFAlquileresImp(QList<ContratoImpreso> contratos);

    // The footer line from the current agency: name | phones | e-mail.
    void SetPie();
    // The payments header and lines print only when asked.
    void MostrarDetallePagos(bool mostrar) { m_mostrarPagos = mostrar; }
    void SetTitulo(const QString &texto) { TQBaseImpInformes::SetTitulo(texto); }

private:
    QList<ContratoImpreso> m_contratos;
    // The flattened rows: one per payment, or one per contract without any.
    struct Fila {
        int contrato = 0;
        int pago = -1;
    };
    QList<Fila> m_filas;
    bool m_mostrarPagos = false;
};
