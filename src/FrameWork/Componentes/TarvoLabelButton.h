#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>

class QAction;

// What a TTarvoLabelButton draws around itself while the mouse is over it.
enum TShapeAround { saNone, saRectangle, saLine, saFrame3DRaised, saFrame3DLowered };

// A label that behaves as a flat link button: hand cursor; while the mouse is
// over it, its colour and font become ColorOver and FontOver and the chosen
// shape is drawn around it; pressing moves it one pixel right and down (when
// it sits in a layout, which does not let it move, the caption moves
// instead). A click runs its action, if it has one, and emits Click().
class TTarvoLabelButton : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor ColorOver READ ColorOver WRITE SetColorOver)
    Q_PROPERTY(QFont FontOver READ FontOver WRITE SetFontOver)
    Q_PROPERTY(int ShapeAround READ ShapeAroundEntero WRITE SetShapeAroundEntero)
    Q_PROPERTY(QColor ShapeAroundColor READ ShapeAroundColor WRITE SetShapeAroundColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    // Vertical placement of the caption.
    enum Disposicion { tlTop, tlCenter, tlBottom };

    explicit TTarvoLabelButton(QWidget *parent = nullptr);
    explicit TTarvoLabelButton(const QString &texto, QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &c);
    QColor ColorOver() const { return m_colorOver; }
    void SetColorOver(const QColor &c) { m_colorOver = c; }
    QFont FontOver() const { return m_fontOver; }
    void SetFontOver(const QFont &f) { m_fontOver = f; }
    TShapeAround ShapeAround() const { return m_shapeAround; }
    void SetShapeAround(TShapeAround s);
    QColor ShapeAroundColor() const { return m_shapeAroundColor; }
    void SetShapeAroundColor(const QColor &c);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &c);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool t);
    Disposicion Layout() const { return m_layout; }
    void SetLayout(Disposicion d);
    QAction *Action() const { return m_action; }
    // The action run by a click (its text becomes the caption).
    void SetAction(QAction *accion);

    bool Hover() const { return m_hover; }
    bool Presionado() const { return m_presionado; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int ShapeAroundEntero() const { return int(m_shapeAround); }
    void SetShapeAroundEntero(int s) { SetShapeAround(TShapeAround(s)); }
    bool alineadoAlPadre() const;
    void mover(int d);

    QColor m_color;
    QColor m_colorOver;
    QFont m_fontOver;
    TShapeAround m_shapeAround = saNone;
    QColor m_shapeAroundColor = Qt::black;
    QColor m_borderColor = Qt::black;
    bool m_transparent = false;
    Disposicion m_layout = tlTop;
    QPointer<QAction> m_action;

    bool m_hover = false;
    bool m_presionado = false;
    QColor m_colorGuardado;
    QFont m_fontGuardada;
};
