/*
 * Gives labels, grid rows and scroll bars their common look. Grid delegates go through
 * PintarFilaActual, which decides whether the cell is on the current row, restyles a copy of its
 * option and leaves the drawing to the view's style. Scroll bars are handled separately by a proxy
 * style, installed for the whole application, that paints over what the base style has drawn.
 */
#include "FrameWork/windows/EstiloVisual.h"

#include "FrameWork/functions/FuncionesFormato.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>

void AbreviarEtiqueta(QLabel *etiqueta, int largo)
{
    if (!etiqueta)
        return;
    const QString texto = etiqueta->text();
    if (texto.size() <= largo)
        return;
    etiqueta->setToolTip(texto);
    etiqueta->setText(AbreviarTexto(texto, largo));
}

bool PintarFilaActual(QPainter *painter, const QStyleOptionViewItem &opcion, const QModelIndex &indice,
                      const QAbstractItemView *vista)
{
    if (!painter || !vista || !indice.isValid())
        return false;
    const QModelIndex actual = vista->currentIndex();
    // The column is not compared, so every cell of the current row qualifies. The parent is,
    // because in a tree equal row numbers occur under different parents.
    if (!actual.isValid() || actual.row() != indice.row() || actual.parent() != indice.parent())
        return false;

    QStyleOptionViewItem estilo(opcion);
    // An option that has not been filled from the index carries no text, and the style draws text
    // only when HasDisplay is set. Text already put there by the delegate is respected.
    if (!(estilo.features & QStyleOptionViewItem::HasDisplay)) {
        const QVariant valor = indice.data(Qt::DisplayRole);
        if (valor.isValid()) {
            estilo.text = valor.toString();
            estilo.features |= QStyleOptionViewItem::HasDisplay;
        }
    }
    AplicarEstiloFilaActual(estilo);
    QStyle *style = vista->style();
    style->drawControl(QStyle::CE_ItemViewItem, &estilo, painter, vista);
    return true;
}

void AplicarEstiloFilaActual(QStyleOptionViewItem &opcion)
{
    const QColor plata(192, 192, 192);
    opcion.backgroundBrush = QBrush(plata);
    opcion.font.setBold(true);
    // The metrics do not follow the font by themselves; left as they were, the bold text would be
    // measured with the normal font's widths.
    opcion.fontMetrics = QFontMetrics(opcion.font);
    // The same colours whether or not the cell is selected or the grid active.
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        opcion.palette.setColor(grupo, QPalette::Text, Qt::black);
        opcion.palette.setColor(grupo, QPalette::WindowText, Qt::black);
        opcion.palette.setColor(grupo, QPalette::HighlightedText, Qt::black);
        opcion.palette.setColor(grupo, QPalette::Highlight, plata);
        opcion.palette.setColor(grupo, QPalette::Base, plata);
    }
}

namespace {
// The platform's style, with the scroll bars' handle drawn over it darker
// than the groove (darker still under the mouse and while dragged).
class EstiloDelPrograma : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *opcion, QPainter *pintor,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, opcion, pintor, widget);
        const auto *barra = qstyleoption_cast<const QStyleOptionSlider *>(opcion);
        // Nothing is overdrawn when the range leaves nowhere to scroll or the style was not asked
        // to draw the handle.
        if (control != CC_ScrollBar || !barra || barra->maximum <= barra->minimum
            || !(barra->subControls & SC_ScrollBarSlider))
            return;
        QRect asa = subControlRect(CC_ScrollBar, barra, SC_ScrollBarSlider, widget);
        if (asa.isEmpty())
            return;
        // A margin across the bar, so that the groove frames the handle.
        asa = barra->orientation == Qt::Horizontal ? asa.adjusted(1, 2, -1, -2) : asa.adjusted(2, 1, -2, -1);
        const bool sobre = (barra->state & State_MouseOver) && (barra->activeSubControls & SC_ScrollBarSlider);
        const bool arrastrada = (barra->state & State_Sunken) && (barra->activeSubControls & SC_ScrollBarSlider);
        const QColor fondo = barra->palette.color(QPalette::Window);
        // Factors for QColor::darker, where 160 divides the brightness by 1.6: a value of 240
        // becomes 150, 180 gives 133 and 200 gives 120. A disabled bar overrides them all with
        // 125, the faintest.
        int oscuro = arrastrada ? 200 : sobre ? 180 : 160;
        if (!(barra->state & State_Enabled))
            oscuro = 125;
        pintor->save();
        pintor->setRenderHint(QPainter::Antialiasing);
        pintor->setPen(fondo.darker(oscuro + 40));
        pintor->setBrush(fondo.darker(oscuro));
        // The half-pixel inset centres the one-pixel outline on whole pixels, so antialiasing does
        // not blur its straight sides.
        pintor->drawRoundedRect(QRectF(asa).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        pintor->restore();
    }
};
}

void InstalarEstiloDelPrograma()
{
    // The cast makes a second call do nothing, instead of wrapping the style in itself.
    if (!qApp || dynamic_cast<EstiloDelPrograma *>(QApplication::style()))
        return;
    // The base style is created anew from its name, not wrapped by pointer, because setStyle may
    // delete the style it replaces.
    QApplication::setStyle(new EstiloDelPrograma(QApplication::style()->name()));
}
