#include "ui/controls.h"

#include <QFrame>
#include <QMenu>
#include <QToolButton>

QString controlName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QToolButton* flatButton(QWidget* parent, std::string_view name, const QRect& geometry,
                        const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(controlName(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    button->setText(caption);
    return button;
}

void etchedLine(QWidget* parent, std::string_view name, const QRect& geometry)
{
    auto* line = new QFrame(parent);
    line->setObjectName(controlName(name));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(geometry);
}

QAction* menuItem(QMenu* menu, std::string_view name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(controlName(name));
    return item;
}

void menuSeparator(QMenu* menu, std::string_view name)
{
    menu->addSeparator()->setObjectName(controlName(name));
}
