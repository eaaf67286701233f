#pragma once
#include <QFrame>
#include <QPoint>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A panel that floats over its window (the cash books' "Filtrar movimientos"):
// a framed box with a bold title ("LTituloFiltros") that drags it and a
// close cross ("LCerrarFiltros") that hides it. Hidden at first; the owner
// adds its controls to Capa().
class TPanelFlotante : public QFrame
{
    Q_OBJECT
public:
    TPanelFlotante(QWidget *padre, const QString &nombre, const QString &titulo);

    QVBoxLayout *Capa() const { return m_capa; }
    // Shows it near the bottom right corner of its window, over the rest.
    void MostrarAbajoALaDerecha();

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    QVBoxLayout *m_capa = nullptr;
    QLabel *m_titulo = nullptr;
    QPoint m_arrastre;
    bool m_arrastrando = false;
};

// A bold total at the end of a footer row: the caption and its value (named
// `nombre`, right aligned, "0,00" at first), after some space. Returns the
// value's label.
QLabel *AgregarTotalAlPie(QWidget *padre, QHBoxLayout *pie, const QString &rotulo, const QString &nombre);
