#pragma once
#include <QStackedWidget>

class QLabel;
class QRadioButton;
class TTarvoEdit;
class TTarvoFloatEdit;
class TValorAtributoDinamico;

// The value of a dynamic attribute on the page of its kind, as the attribute
// dialogs of properties and of client requests show it: "Valor Texto",
// "Valor Numérico" (whole number), "Valor Importe" (two decimals),
// "Valor Si - No", "Valor Rango Numérico" and "Valor Rango Importes" ("Desde :"
// and "Hasta :"), and "Tipo no soportado." for any other kind.
class TEditorValorAtributo : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TEditorValorAtributo(QWidget *parent = nullptr);

    TTarvoEdit *ETexto = nullptr;
    TTarvoFloatEdit *ENumero = nullptr;
    TTarvoFloatEdit *EImporte = nullptr;
    QRadioButton *RBSi = nullptr;
    QRadioButton *RBNo = nullptr;
    TTarvoFloatEdit *ENumeroDesde = nullptr;
    TTarvoFloatEdit *ENumeroHasta = nullptr;
    TTarvoFloatEdit *EImporteDesde = nullptr;
    TTarvoFloatEdit *EImporteHasta = nullptr;

    // Shows the page of the value's kind with its value; the yes/no choice is
    // taken from the value only with `conSiNo` (a new value keeps "Si").
    void Mostrar(const TValorAtributoDinamico &valor, bool conSiNo);
    // Checks the numbers typed on the page shown (a refused one shows its
    // message and keeps the focus) and that a text is given for kind 1;
    // another kind fails. A missing value shows "Por favor complete los
    // campos obligatorios". False when the value cannot be taken.
    bool Confirmar(int tipo);
    // Writes the value of the kind into `valor` (ranges as typed, even
    // reversed; "Si" is true).
    void Guardar(int tipo, TValorAtributoDinamico &valor) const;
    // Shows a notice in place of a value (no attribute chosen).
    void MostrarAviso(const QString &texto);

private:
    QLabel *m_aviso = nullptr; // "Tipo no soportado." or the notice
};
