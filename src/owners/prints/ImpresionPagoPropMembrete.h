#pragma once
#include "owners/prints/DesgloseReciboPropietario.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"

#include <QList>
#include <QString>
#include <memory>

class Conexion;

// The letterhead receipt on A4 (format 7): the agency's heading, "Recibo"
// with its number and letter, the owner with his province, blanks to fill
// by hand, the amount paid in words, one row per rent ("Alquiler " + the
// property), per transferred expense and per item, and the closing row
// "Administración del mes" with the fees withheld. The rows add up to the
// "TOTAL", the amount paid to the owner.
class TFImpresionPagoPropFF : public TFImpresionPagoPropBase
{
public:
    TFImpresionPagoPropFF();
    QString NombreLayout() const override { return QStringLiteral("TFImpresionPagoPropFF"); }
    void Llenar(const DatosImpresionReciboPropietario &d, Conexion *conexion = nullptr);

    const QList<FilaReciboPropietario> &Filas() const { return m_filas; }
    Importe TotalFilas() const;

private:
    void construir();
    // The rows in cents, adding up to `total` (their sum when none).
    void publicarFilas(const std::optional<Importe> &total = std::nullopt);
    QList<FilaReciboPropietario> m_filas;
};

// One row of the letterhead grid receipt: a property (with its due date,
// instalment and sum) or a debit or credit.
struct FilaGrillaFG {
    QString concepto;
    Importe importe;
    QString vencimiento;
    QString cuota;
};

// The grid receipt on legal paper (format 8): two equal copies on one
// sheet, each with the month settled, the owner, up to five properties,
// five debits and five credits (a fifth row "Otros (n)" sums the rest), the
// administration fees and "TOTAL A COBRAR", the amount paid to the owner.
class TFImpresionPagoPropFG : public TFImpresionPagoPropBase
{
public:
    TFImpresionPagoPropFG();
    QString NombreLayout() const override { return QStringLiteral("TFImpresionPagoPropFG"); }
    void Llenar(const DatosImpresionReciboPropietario &d, Conexion *conexion = nullptr);

    static constexpr int kFilas = 5;
    const QList<FilaGrillaFG> &Alquileres() const { return m_alquileres; }
    const QList<FilaGrillaFG> &Debitos() const { return m_debitos; }
    const QList<FilaGrillaFG> &Creditos() const { return m_creditos; }
    // The text of an element of the upper copy ("" when there is none).
    QString Texto(const QString &nombre);

    // The first rows of a grid; beyond kFilas the last one printed is
    // "Otros (n)" with the sum of the rest.
    static QList<FilaGrillaFG> Grilla(const QList<FilaGrillaFG> &filas);

private:
    void construir();
    void SetTexto(const QString &nombre, const QString &texto);
    void SetVisible(const QString &nombre, bool visible);
    void llenarGrillas(bool variosMeses);

    QList<FilaGrillaFG> m_alquileres;
    QList<FilaGrillaFG> m_debitos;
    QList<FilaGrillaFG> m_creditos;
};

// The owner receipt layout with that class name, filled for the payment
// the editor shows. The generic layout is filled by the editor itself:
// nullptr for it and for names that are not layouts.
std::unique_ptr<TFImpresionPagoPropBase> CrearReciboPropietario(const QString &layout,
                                                                const DatosImpresionReciboPropietario &d,
                                                                Conexion *conexion = nullptr);
