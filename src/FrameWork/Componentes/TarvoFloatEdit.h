#pragma once
#include "FrameWork/Componentes/EdicionNumerica.h"

// The numeric edit of the forms (amounts, rates, quantities): Value within
// Min .. Max with Digits decimals (2 by default), ErrorMessage
// "¡Valor mal ingresado!", and the mandatory colours: pure red while the value
// is 0 and PermiteNulo is false, focused grey while it has the focus, resting
// grey otherwise. Use GetImporte / SetImporte for money.
class TTarvoFloatEdit : public TEdicionNumerica
{
    Q_OBJECT
    Q_PROPERTY(bool PermiteNulo READ PermiteNulo WRITE SetPermiteNulo)
public:
    explicit TTarvoFloatEdit(QWidget *parent = nullptr);

    bool PermiteNulo() const { return m_permiteNulo; }
    void SetPermiteNulo(bool permite);

    // Paints the background by the mandatory rule.
    void ActualizarColor();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_permiteNulo = true;
};
