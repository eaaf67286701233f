#include "FrameWork/windows/EstiloVisual.h"

#include "FrameWork/functions/FuncionesFormato.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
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
    if (!actual.isValid() || actual.row() != indice.row() || actual.parent() != indice.parent())
        return false;

    QStyleOptionViewItem estilo(opcion);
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
