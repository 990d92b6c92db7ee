// The one maker for each kind of control the windows are built of. Every maker
// gives the control its name as objectName (how tests and assistive tools find it),
// its place and its look; what it does is connected by the window that makes it.
#pragma once

#include "ui/widgets/shape.h"

#include <QRect>
#include <QString>
#include <Qt>
#include <functional>
#include <span>
#include <string_view>

class ClickLabel;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPixmap;
class QTabWidget;
class QToolButton;
class QWidget;

QString controlName(std::string_view name);

// A fixed single border with a title bar and only the buttons a window adds to it.
// Without the last hint Qt on Windows keeps the sizing frame (WS_THICKFRAME) of a
// fixed-size window; no other platform reads it.
constexpr Qt::WindowFlags kFixedFrame =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

template <typename T> T* named(T* object, std::string_view name)
{
    object->setObjectName(controlName(name));
    return object;
}

// Mouse-only: a flat button never takes the keyboard focus.
QToolButton* flatButton(QWidget* parent, std::string_view name, const QRect& geometry,
                        const QString& caption = {});
QLabel* label(QWidget* parent, std::string_view name, const QRect& geometry, const QString& text);
// What only a shown window needs (a fitting to a text, a picture) waits for the first
// show of the widget's window; it runs at once if the window shows already.
void whenShown(QWidget* widget, std::function<void()> work);
// The label's width follows its text, the left edge fixed.
void sizeToText(QLabel* label);
// Wider where a substitute font needs it, never narrower; the left edge fixed.
void widenToText(QLabel* label);
// Text with a hand cursor and a hint, in its colour at rest; a substitute font that
// runs wider grows it away from the edge it is aligned to.
ClickLabel* linkLabel(QWidget* parent, std::string_view name, const QRect& geometry,
                      const QString& text, const QString& hint, const QColor& atRest,
                      Qt::Alignment alignment);
ClickLabel* clickPicture(QWidget* parent, std::string_view name, const QRect& geometry,
                         const QPixmap& picture, const QString& hint);
Shape* shape(QWidget* parent, std::string_view name, Shape::Kind kind, const QColor& fill,
             const QColor& outline, const QRect& geometry);
void etchedLine(QWidget* parent, std::string_view name, const QRect& geometry);
// A tab page's client area, 468 px wide, centred in what the tab control gives.
QWidget* page(QTabWidget* pages, std::string_view name, const QString& tabText);
// A list without an edit field; its first entry is its header.
QComboBox* dropDownList(QWidget* parent, std::string_view name, const QRect& geometry,
                        std::span<const std::u16string_view> entries);

QAction* menuItem(QMenu* menu, std::string_view name, const QString& caption);
void menuSeparator(QMenu* menu, std::string_view name);
QMenu* submenu(QMenu* menu, std::string_view name, const QString& caption);
