// The rows of a drop-down list's opened popup, far lower than the style's own, so that
// even the 51 entries of cbShapes show at once on an 800 px high screen.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class DropDownRows : public QStyledItemDelegate
{
public:
    // The lists are made for 14 px; with the substitute fonts a few accents (˚, ｀)
    // stand a pixel above such a row, and 15 px is the least that holds every entry.
    static constexpr int kRowHeight = 15;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A list that gets its popup rows when it first opens: until then Qt makes no popup,
// and a window that is never shown holds no list views.
class DropDownBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void showPopup() override;
};
