#include "ui/widgets/drop_down_rows.h"

#include <QApplication>
#include <QPainter>

QSize DropDownRows::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}

// The text stands on the baseline of the list's own font, centred in the row. Centring
// the whole line instead would let a taller fallback font (Hangul, kana) push the
// parentheses and underscores of an emoticon out of a 14 px row.
void DropDownRows::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QFontMetricsF metrics(item.font);
    const QRectF area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const qreal baseline =
        item.rect.top() + (item.rect.height() - metrics.height()) / 2 + metrics.ascent();
    const QPalette::ColorGroup group =
        item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(
        group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QPointF(area.left(), baseline), text);
    painter->restore();
}

void DropDownBox::showPopup()
{
    if (!dynamic_cast<DropDownRows*>(itemDelegate()))
        setItemDelegate(new DropDownRows(this));
    QComboBox::showPopup();
}
