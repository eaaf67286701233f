#pragma once
#include <QToolBar>

// A window's bar of buttons ("Agregar", "Modificar", "Imprimir", a cash
// book's "Filtrar"): a tool bar that never folds a button away. A plain
// QToolBar short of room hides the buttons that do not fit behind an arrow
// at its end and asks for the room of one button only; a list then showed
// its bar up to the last button that fitted, and a scroll around the bar
// stopped there. This one asks for the room of all its buttons (what does
// not fit the window is scrolled by the window, TFFormBase), and keeps some
// space between them so that no two buttons touch.
class TBarraBotones : public QToolBar
{
    Q_OBJECT
public:
    explicit TBarraBotones(QWidget *padre = nullptr);

    // The space between two buttons of a bar, in pixels.
    static constexpr int Separacion = 6;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;

private:
    void separarBotones();
};
