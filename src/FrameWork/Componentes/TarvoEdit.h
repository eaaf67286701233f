#pragma once
#include <QLineEdit>

// The text edit of the forms. While PermiteNulo is false and the text
// (without blanks around it) is empty the background is pure red; otherwise
// it is focused grey while the control has the focus and resting grey when
// not. Receiving the focus always paints focused grey, until the text changes
// or the focus leaves.
class TTarvoEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool PermiteNulo READ PermiteNulo WRITE SetPermiteNulo)
public:
    explicit TTarvoEdit(QWidget *parent = nullptr);

    bool PermiteNulo() const { return m_permiteNulo; }
    void SetPermiteNulo(bool permite);

    // True when the mandatory value is missing (text of blanks or empty).
    bool Falta() const;
    // Paints the background by the mandatory rule.
    void ActualizarColor();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_permiteNulo = true;
};
