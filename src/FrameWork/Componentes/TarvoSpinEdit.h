#pragma once
#include <QSpinBox>

// The spin edit of the forms: focused grey while it has the focus, resting
// grey otherwise (it starts resting grey).
class TTarvoSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TTarvoSpinEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};
