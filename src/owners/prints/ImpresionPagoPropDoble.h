#pragma once
#include <optional>
#include "owners/prints/DesgloseReciboPropietario.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"
#include "shell/domain/CifrasPagoPropietario.h"

#include <QList>
#include <QString>

class Conexion;
struct EncabezadoComprobante;

// The owner receipts titled "LIQUIDACIÓN" with the letterhead of the agency
// (or of the payment's collecting entity), the receipt letter and number,
// the owner, the rows and the totals. One layout, five members:
//  - GenericoDoble: rows per rent with the property as the agency
//    describes it, optional fee rows, the expenses, the vouchers handed
//    over, a separator, "Items extras:", observation and receipt messages;
//    printed as original and duplicates, each marked.
//  - DobleFA: the rows of the generic receipt (expenses named in the
//    period), the "(*)" marker, the agency's letterhead with its logo only.
//  - GenericoDobleUnificado and DobleFAUnificado: the original and the
//    duplicate halves on one sheet, for one rent or a free detail.
//  - Generico2: one compact receipt per sheet, with a cut line while it
//    fits in the upper half.
// Every member prints from the figures stored with the payment, so its
// rows add up to its printed total.
enum class VarianteReciboDoble { GenericoDoble, DobleFA, GenericoDobleUnificado, DobleFAUnificado, Generico2 };

class TFImpresionPagoPropDoble : public TFImpresionPagoPropBase
{
public:
    explicit TFImpresionPagoPropDoble(VarianteReciboDoble variante);
    QString NombreLayout() const override;
    VarianteReciboDoble Variante() const { return m_variante; }
    bool Unificado() const;

    // Fills the receipt from the stored payment (or its free detail), the
    // amounts and options of the owner payment editor.
    void Llenar(const DatosImpresionReciboPropietario &d, Conexion *conexion = nullptr);

    // Rows a half of the two-half sheet holds; more rows end in "Otros (n)".
    static constexpr int kFilasPorMitad = 9;
    // Rows of the compact receipt that still leave it in the upper half.
    static constexpr int kFilasMediaHoja = 8;

    // The letter of the receipt ("X" by default); the legend "DOCUMENTO NO
    // VALIDO COMO FACTURA" prints only with "X".
    void SetLetra(const QString &letra);
    // The letterhead of a collecting entity with a name of its own, and its
    // choice of printing the fee lines; nothing changes otherwise.
    void SetRecaudadora(int idRecaudadora, Conexion &c);

    const QList<FilaReciboPropietario> &Filas() const { return m_filas; }
    Importe TotalFilas() const;
    // The sum of the transferred lines the agency leaves out of the print.
    Importe Excluidos() const { return m_excluidos; }

    PaginasInforme Imprimir() override;
    PaginasInforme ImprimirOriginal() override;
    PaginasInforme ImprimirDuplicado() override;

    // The text of an element ("" when there is none) and whether it prints;
    // on the two-half sheet, the original half's.
    QString Texto(const QString &nombre);
    bool Visible(const QString &nombre);

private:
    bool estiloFA() const;
    void construir();
    void construirEncabezado(Banda &b, double y, const QString &suf);
    void construirResumen(Banda &b, double y, const QString &suf);
    void construirFilasMitad(Banda &b, double y, const QString &suf);
    void SetTexto(const QString &nombre, const QString &texto);
    void SetVisible(const QString &nombre, bool visible);
    void aplicarMembrete(const EncabezadoComprobante &e);
    void armarFilasDobles(const ReciboPropietarioLeido &r, const DatosImpresionReciboPropietario &d);
    void armarFilasFA(const ReciboPropietarioLeido &r);
    void agregarMensajes(Conexion &c, int idPropietario, int idTipoInmueble);
    // The totals printed, in cents (CifrasEnCentavos); returns them.
    CifrasPagoPropietario setTotales(const DatosImpresionReciboPropietario &d, Conexion &c);
    void setDetalleLibre(const QString &texto, const Importe &importe, const Importe &complemento);
    void publicarFilas();
    void aplicarAjustesDeAgencia();
    PaginasInforme conMarca(const QString &marca);

    VarianteReciboDoble m_variante;
    QList<FilaReciboPropietario> m_filas;
    Importe m_excluidos;
    // The total the rows print to (FilasEnCentavos): what was paid when a
    // fee row goes under every rent, else the total; none before Llenar.
    std::optional<Importe> m_totalDeFilas;
    bool m_detalleLibre = false;
};
