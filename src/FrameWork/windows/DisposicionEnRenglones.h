#pragma once
#include <QLayout>
#include <QList>

// A row of widgets laid out from left to right that goes on in a new line
// when the width runs out, instead of cutting what does not fit or widening
// its window: a heading's texts, filters and links in a narrow work area.
// Each item keeps its own size (group in one widget what must stay
// together); the items in a line are centred on its height; an item added
// with AgregarAlFinal stands at the right end of the line it shares with
// others, as after a stretch, and at the left of a line of its own (in sight
// however wide the line above is). The height follows the width it is given
// (heightForWidth).
class DisposicionEnRenglones : public QLayout
{
public:
    explicit DisposicionEnRenglones(QWidget *padre = nullptr, int separacion = 6, int interlineado = 2);
    ~DisposicionEnRenglones() override;

    // Adds a widget that stands at the right end of its line; it and those
    // added after it follow one another there.
    void AgregarAlFinal(QWidget *widget);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int indice) const override;
    QLayoutItem *takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in `rect` (placing them when `colocar`); the height
    // they take.
    int disponer(const QRect &rect, bool colocar) const;

    QList<QLayoutItem *> m_items;
    int m_primeroAlFinal = -1;
    int m_separacion;
    int m_interlineado;
};
