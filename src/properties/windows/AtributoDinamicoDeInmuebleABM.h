#pragma once
#include "plataforma/Dataset.h"
#include "shell/domain/ClassAtributoDinamicoDeInmueble.h"
#include "shell/kit/DialogoAtributoDinamico.h"
#include "shell/kit/EditorValorAtributo.h"

class Conexion;
class QRadioButton;
class TTarvoEdit;
class TTarvoFloatEdit;

// The value a property has for one dynamic attribute, edited as a
// TAtributoDinamicoDeInmueble: the attribute ("Atributo:", with a button that
// creates a new definition on the spot), the value on the page of the
// attribute's kind and a free description ("Desc.:"). The caller reads the
// value with GetAtributo after OK and writes it into its own dataset.
class TFAtributoDinamicoDeInmuebleABM : public TFDialogoAtributoDinamico
{
    Q_OBJECT
public:
    explicit TFAtributoDinamicoDeInmuebleABM(QWidget *parent = nullptr);

    // "A": a new value, of the definition with id 1 when there is one. "M":
    // the value of the current row of `origen` (the property's attribute
    // rows); the attribute can no longer be changed, only its value and
    // description.
    void Inicializar(const QString &modo, const Dataset *origen = nullptr);
    // The value built by "Aceptar".
    const TAtributoDinamicoDeInmueble &GetAtributo() const { return m_atributo; }

    // The value's controls (those of PCValores).
    TTarvoEdit *ETexto = nullptr;                  // "Valor Texto"
    TTarvoFloatEdit *ENumero = nullptr;            // "Valor Numérico"
    TTarvoFloatEdit *EImporte = nullptr;           // "Valor Importe"
    QRadioButton *RBSi = nullptr;                  // "Valor Si - No"
    QRadioButton *RBNo = nullptr;
    TTarvoFloatEdit *ENumeroDesde = nullptr;       // "Valor Rango Numérico"
    TTarvoFloatEdit *ENumeroHasta = nullptr;
    TTarvoFloatEdit *EImporteDesde = nullptr;      // "Valor Rango Importes"
    TTarvoFloatEdit *EImporteHasta = nullptr;

protected:
    TValorAtributoDinamico &Valor() override { return m_atributo; }

private:
    TAtributoDinamicoDeInmueble m_atributo;
};
