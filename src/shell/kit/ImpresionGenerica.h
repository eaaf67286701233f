#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/kit/ImpresionGenericaFormatos.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;
class TTarvoEdit;
class TTarvoFloatEdit;
class TTarvoMemo;

// "Generador de comprobante genérico": prints, previews or saves as PDF a
// simple voucher for an amount that has no receipt form of its own. The
// caller fills recipient, concept, amount and date; the user may still edit
// them. The layout follows the agency's idFormatoImpGenerica. The dialog
// saves nothing: receipt numbers, when there are any, come from the caller.
class TFImpresionGenerica : public TFDialogoBaseMDI, public ITFImpresionGenerica
{
    Q_OBJECT
public:
    explicit TFImpresionGenerica(QWidget *parent = nullptr);
    ~TFImpresionGenerica() override;

    // Design
    TTarvoEdit *MESenior = nullptr;     // "Señor:"
    TTarvoEdit *MEDomicilio = nullptr;  // "Domicilio:"
    TTarvoEdit *MELocalidad = nullptr;  // "Localidad:"
    QToolButton *BB_SelProp = nullptr;  // ABuscarSenior
    TTarvoMemo *MEConcepto = nullptr;   // "Concepto:", at most 1000 characters
    TTarvoFloatEdit *MFEMonto = nullptr; // "Monto:", read-only unless HabilitarMonto
    QDateEdit *DTPFecha = nullptr;      // "Fecha:"
    QComboBox *DBLMoneda = nullptr;     // "Moneda:"
    QLabel *LRecaudadora = nullptr;     // "Recaud.:"
    QComboBox *DBMREcaudadora = nullptr;
    QCheckBox *CB_DatosEnBlanco = nullptr;
    QCheckBox *CBRazonSocial = nullptr;
    TTarvoEdit *ME_RazonSocial = nullptr;
    QAction *ABuscarSenior = nullptr;
    QAction *AImprimir = nullptr;       // "Imprimir"
    QAction *APreview = nullptr;        // "Vista Previa"
    QAction *AGuardar = nullptr;        // "Guardar"

    static constexpr int LargoMaximoConcepto = 1000;

    // ITFImpresionGenerica
    void SetTituloVentana(const QString &texto) override;
    void SetDestinatario(const QString &senior, const QString &domicilio, const QString &localidad) override;
    // The amount is kept as its absolute value.
    void SetDatos(const QString &concepto, const Importe &monto, const QDate &fecha) override;
    void MostrarOpcionEnBlanco() override;
    void MostrarRazonSocial() override;
    void HabilitarFecha(bool habilitar) override;
    void HabilitarMonto(bool habilitar) override;

    void SetMoneda(int idMoneda);
    void SetNombreArchivo(const QString &nombre);
    void MostrarRecaudadoras();
    void SetNroRecibo(const QString &numero);
    void SetTituloComprobante(const QString &texto);
    void SetVerDetalle(bool ver);
    void SetDetalle1(const QString &texto);
    void SetDetalle2(const QString &texto);
    void SetDatosConsorcio(const TDatosReciboConsorcio &datos);

    int IdMoneda() const;
    QString NombreArchivo() const { return m_nombreArchivo; }
    // The collecting entity chosen (-2 the agency; -1 when the chooser is hidden).
    int IdRecaudadora() const;

    // The filled layout for printing and previewing, or for the PDF; the
    // caller owns it.
    std::unique_ptr<TFFormatoComprobanteGenerico> ArmarComprobante(bool paraPdf) const;
    // Builds the voucher and previews it, or prints it straight away.
    bool GenerarComprobante(bool vistaPrevia);

public slots:
    void ABuscarSeniorExecute();
    void AImprimirExecute();
    void APreviewExecute();
    // Saves the PDF; the path written is UltimoPdf().
    void AGuardarExecute();
    void CBRazonSocialClick();

public:
    const QString &UltimoPdf() const { return m_ultimoPdf; }

private:
    QString m_nombreArchivo = QStringLiteral("ReciboGenerico");
    QString m_tituloComprobante;
    QString m_nroRecibo;
    bool m_verDetalle = false;
    QString m_detalle1;
    QString m_detalle2;
    bool m_esConsorcio = false;
    TDatosReciboConsorcio m_datosConsorcio;
    bool m_recaudadorasVisibles = false;
    QString m_ultimoPdf;
};

// Registers the generic voucher printer by its class name.
void RegistrarVentanasImpresionGenerica();
