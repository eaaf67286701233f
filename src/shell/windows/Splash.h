#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The window shown while the program starts: a borderless black window of
// 500 x 302 pixels, centred, with the module line at the top, the status line
// at the bottom and a hidden progress bar (0 to 100 in steps of 20).
class TFSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFSplash(QWidget *parent = nullptr);

    void SetModulo(const QString &texto);
    void SetLeyenda(const QString &texto);
    void AvanzarProgreso();

    QString Modulo() const;
    QString Leyenda() const;
    int Progreso() const;

    // Shows the window and paints it at once (start-up does its work on the
    // main thread before the event loop runs).
    void MostrarYPintar();
    void Repintar();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *LBModulo = nullptr;
    QLabel *LLeyenda = nullptr;
    QProgressBar *PBProgreso = nullptr;
};

// The picture of the start-up and login windows: a dark background with the
// program's mark, drawn at the given size.
void DibujarFondoVardelia(class QPainter &p, const QRect &area);

// The program's mark (a house outline over a warm arc) in the square of side
// `lado` whose top-left corner is `origen`; `grosor` scales its lines.
void DibujarMarcaVardelia(class QPainter &p, const QPointF &origen, qreal lado, qreal grosor = 1.0);

// The program's icon: the mark over a dark rounded square, drawn for the
// usual icon sizes (16 to 256 pixels).
class QIcon IconoVardelia();
