/*
 * Draws the program's mark, icon and dark background with QPainter instead of image files, and
 * shows them in the start-up window. DibujarMarcaVardelia is the base: the icon and the background
 * both call it with a position and a size, so the picture scales to the area given. TFSplash
 * paints that background and lays its labels and bar over it. Its setters change the texts and the
 * value but do not wait for painting, so start-up code that keeps the main thread busy calls
 * Repintar after them.
 */
#include "shell/windows/Splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// Each point is a fraction of `lado` added to `origen`, so the drawing scales as a whole. With
// lado 100 at (0, 0) the roof runs (10, 55), (50, 15), (90, 55) and its line is 5 wide. The
// painter's state is saved and restored, so the caller's pen and brush survive.
void DibujarMarcaVardelia(QPainter &p, const QPointF &origen, qreal lado, qreal grosor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen arco(QColor(232, 146, 46), lado * 0.06 * grosor, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arco);
    // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock: this one
    // starts at 200 degrees and sweeps 140, to 340, passing under the house. Its box starts 0.15
    // sides before the origin and is 1.3 sides wide, so it shares the centre of the mark's square.
    p.drawArc(QRectF(origen.x() - lado * 0.15, origen.y() - lado * 0.15, lado * 1.3, lado * 1.3), 200 * 16,
              140 * 16);
    QPainterPath casa;
    // Three open strokes in one path: the roof, the walls with the floor, and the door standing on
    // the floor at 0.95. Each moveTo starts a new stroke without joining it to the last.
    casa.moveTo(origen.x() + lado * 0.10, origen.y() + lado * 0.55);
    casa.lineTo(origen.x() + lado * 0.50, origen.y() + lado * 0.15);
    casa.lineTo(origen.x() + lado * 0.90, origen.y() + lado * 0.55);
    casa.moveTo(origen.x() + lado * 0.22, origen.y() + lado * 0.45);
    casa.lineTo(origen.x() + lado * 0.22, origen.y() + lado * 0.95);
    casa.lineTo(origen.x() + lado * 0.78, origen.y() + lado * 0.95);
    casa.lineTo(origen.x() + lado * 0.78, origen.y() + lado * 0.45);
    casa.moveTo(origen.x() + lado * 0.42, origen.y() + lado * 0.95);
    casa.lineTo(origen.x() + lado * 0.42, origen.y() + lado * 0.68);
    casa.lineTo(origen.x() + lado * 0.58, origen.y() + lado * 0.68);
    casa.lineTo(origen.x() + lado * 0.58, origen.y() + lado * 0.95);
    p.setPen(QPen(Qt::white, lado * 0.05 * grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // IconoVardelia calls in with its gradient brush still set; without this line drawPath would
    // fill the open strokes with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(casa);
    p.restore();
}

QIcon IconoVardelia()
{
    QIcon icono;
    for (const int lado : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(lado, lado);
        // A new pixmap has undefined contents; the corners outside the rounded square must be
        // transparent.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The mark over a dark rounded square, as on the start-up window.
        const QRectF cuadro(0.5, 0.5, lado - 1.0, lado - 1.0);
        QLinearGradient fondo(cuadro.topLeft(), cuadro.bottomRight());
        fondo.setColorAt(0.0, QColor(24, 38, 62));
        fondo.setColorAt(1.0, QColor(6, 10, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(cuadro, lado * 0.18, lado * 0.18);
        // The mark's lines and arc span 1.3 times its side, from 0.15 of it
        // above the roof to 1.15 below; centred in the square. Small sizes
        // get thicker lines, which would vanish otherwise.
        const qreal marca = lado * 0.66;
        // For lado 100 marca is 66 and origen is (17, 7.1). The roof's tip, 0.15 of marca down,
        // falls at 17 and the arc's bottom, 1.15 down, at 83, leaving 17 above and below. Hence
        // 0.65, halfway between the two, for the height, and 0.5 for the width.
        const QPointF origen(lado / 2.0 - marca * 0.5, lado / 2.0 - marca * 0.65);
        // At 16 pixels marca is 10.56 and the house line would be about 0.5 pixels wide; the
        // factor 2.0 brings it to about 1.
        DibujarMarcaVardelia(p, origen, marca, lado <= 24 ? 2.0 : lado <= 48 ? 1.4 : 1.0);
        // Painting ends before the pixmap is handed over, so the icon receives the finished
        // picture.
        p.end();
        icono.addPixmap(pm);
    }
    return icono;
}

void DibujarFondoVardelia(QPainter &p, const QRect &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(area.topLeft(), area.bottomRight());
    fondo.setColorAt(0.0, QColor(10, 16, 28));
    fondo.setColorAt(1.0, QColor(0, 0, 0));
    p.fillRect(area, fondo);

    // The mark: a house outline over a warm arc, with the word mark beside it
    // (wide areas) or below it (narrow ones).
    const bool vertical = area.width() < area.height() * 1.2;
    // The start-up window, 500 x 302, is not narrow, since 500 is more than 302 * 1.2 = 362.4. Its
    // mark is then 302 * 0.30 = 90.6 wide, at about (60, 109).
    const qreal lado = vertical ? qMin(area.width() * 0.42, area.height() * 0.30)
                                : qMin(area.width(), area.height()) * 0.30;
    const QPointF origen = vertical
                               ? QPointF(area.left() + (area.width() - lado) / 2.0, area.top() + area.height() * 0.22)
                               : QPointF(area.left() + area.width() * 0.12, area.top() + area.height() * 0.36);
    DibujarMarcaVardelia(p, origen, lado);

    QFont marca = p.font();
    // Sizes are in pixels, so the words keep their proportion to the mark whatever the screen's
    // resolution. In the 500 x 302 window they are 47 and 14.
    marca.setPixelSize(int(vertical ? area.width() * 0.16 : lado * 0.52));
    marca.setBold(true);
    p.setFont(marca);
    p.setPen(Qt::white);
    QFont lema = marca;
    lema.setBold(false);
    lema.setPixelSize(int(vertical ? area.width() * 0.065 : lado * 0.16));
    if (vertical) {
        // The text starts 1.35 sides below the origin, clear of the arc, which ends at 1.15.
        const QRectF texto(area.left(), origen.y() + lado * 1.35, area.width(), marca.pixelSize() * 1.4);
        p.drawText(texto, Qt::AlignHCenter | Qt::AlignVCenter, "Vardelia");
        p.setFont(lema);
        p.setPen(QColor(190, 196, 206));
        p.drawText(QRectF(area.left(), texto.bottom(), area.width(), lema.pixelSize() * 2.0),
                   Qt::AlignHCenter | Qt::AlignTop, "Gestión inmobiliaria");
    } else {
        // The rectangle is as wide as the area although it starts beside the mark: the text is
        // aligned left, so the extra width is only room.
        const QRectF texto(origen.x() + lado * 1.25, origen.y() + lado * 0.05, area.width(), lado * 0.7);
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, "Vardelia");
        p.setFont(lema);
        p.setPen(QColor(190, 196, 206));
        p.drawText(QRectF(texto.left() + 2, texto.bottom() - lado * 0.02, area.width(), lado * 0.3),
                   Qt::AlignLeft | Qt::AlignTop, "Gestión inmobiliaria");
    }
    p.restore();
}

TFSplash::TFSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("FSplash");
    setFixedSize(500, 302);
    // Tells Qt not to clear the window before painting, so paintEvent must cover the whole
    // rectangle, as the gradient does.
    setAttribute(Qt::WA_OpaquePaintEvent);

    LBModulo = new QLabel(this);
    LBModulo->setObjectName("LBModulo");
    LBModulo->setAlignment(Qt::AlignCenter);
    LBModulo->setStyleSheet("color: white; font-weight: bold; font-size: 10pt; background: transparent;");

    LLeyenda = new QLabel(this);
    LLeyenda->setObjectName("LLeyenda");
    LLeyenda->setAlignment(Qt::AlignCenter);
    LLeyenda->setStyleSheet("color: #d0d4dc; font-size: 9pt; background: transparent;");

    PBProgreso = new QProgressBar(this);
    PBProgreso->setObjectName("PBProgreso");
    PBProgreso->setRange(0, 100);
    PBProgreso->setValue(0);
    PBProgreso->setTextVisible(false);
    // While hidden, the bar takes no room in the layout but keeps its value, so AvanzarProgreso
    // and Progreso work all the same.
    PBProgreso->hide();

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(12, 10, 12, 12);
    l->addWidget(LBModulo);
    l->addStretch();
    l->addWidget(PBProgreso);
    l->addWidget(LLeyenda);

    if (QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        // The available area leaves out the taskbar. With 1920 x 1040 at (0, 0) the centres are
        // (959, 519) and (249, 150), so the window goes to (710, 369). Without a primary screen it
        // is not moved.
        move(r.center() - rect().center());
    }
}

void TFSplash::SetModulo(const QString &texto) { LBModulo->setText(texto); }
void TFSplash::SetLeyenda(const QString &texto) { LLeyenda->setText(texto); }
// Five calls take the bar from 0 to 100; further ones leave it there.
void TFSplash::AvanzarProgreso() { PBProgreso->setValue(qMin(100, PBProgreso->value() + 20)); }
QString TFSplash::Modulo() const { return LBModulo->text(); }
QString TFSplash::Leyenda() const { return LLeyenda->text(); }
int TFSplash::Progreso() const { return PBProgreso->value(); }

void TFSplash::MostrarYPintar()
{
    show();
    Repintar();
}

// repaint draws at once instead of queuing, and processEvents then lets the pending window and
// label updates through. Keys and clicks are held back so that they do not act in the middle of
// start-up, but timers and other queued events do run here.
void TFSplash::Repintar()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DibujarFondoVardelia(p, rect());
}
