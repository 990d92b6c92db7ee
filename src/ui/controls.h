// Making the window's recurring controls the one same way: flat buttons, etched
// lines and named menu entries, each carrying its name as objectName.
#pragma once

#include <QRect>
#include <QString>
#include <string_view>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

QString controlName(std::string_view name);

// Mouse-only: a flat button never takes the keyboard focus.
QToolButton* flatButton(QWidget* parent, std::string_view name, const QRect& geometry,
                        const QString& caption = {});
void etchedLine(QWidget* parent, std::string_view name, const QRect& geometry);
QAction* menuItem(QMenu* menu, std::string_view name, const QString& caption);
void menuSeparator(QMenu* menu, std::string_view name);
