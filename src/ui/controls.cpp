#include "ui/controls.h"

#include "platform/qt_text.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/drop_down_rows.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>

QString controlName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QToolButton* flatButton(QWidget* parent, std::string_view name, const QRect& geometry,
                        const QString& caption)
{
    auto* button = named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    button->setText(caption);
    return button;
}

QLabel* label(QWidget* parent, std::string_view name, const QRect& geometry, const QString& text)
{
    auto* created = named(new QLabel(text, parent), name);
    created->setGeometry(geometry);
    return created;
}

namespace {

// Runs once, when the widget's window is first shown: measuring a text loads its fonts,
// and a window that stays hidden does without them. (Polishing comes too early for
// that: Qt polishes every new widget from the event loop, shown or not.)
class FirstShowWatch : public QObject
{
public:
    FirstShowWatch(QWidget* widget, std::function<void()> atFirstShow)
        : QObject(widget), window(widget->window()), work(std::move(atFirstShow))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && event->type() == QEvent::Show) {
            window->removeEventFilter(this);
            work();
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window;
    std::function<void()> work;
};

} // namespace

void whenShown(QWidget* widget, std::function<void()> work)
{
    if (widget->window()->isVisible())
        work();
    else
        new FirstShowWatch(widget, std::move(work));
}

void sizeToText(QLabel* label)
{
    whenShown(label, [label] { label->resize(label->sizeHint().width(), label->height()); });
}

void widenToText(QLabel* label)
{
    whenShown(label, [label] {
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    });
}

ClickLabel* linkLabel(QWidget* parent, std::string_view name, const QRect& geometry,
                      const QString& text, const QString& hint, const QColor& atRest,
                      Qt::Alignment alignment)
{
    auto* link = named(new ClickLabel(QAccessible::Link, parent), name);
    link->setText(text);
    link->setGeometry(geometry);
    whenShown(link, [link, alignment] {
        QRect fitted = link->geometry();
        const int needed = link->sizeHint().width();
        if (needed > fitted.width() && alignment == Qt::AlignRight)
            fitted.setLeft(fitted.right() + 1 - needed);
        else if (needed > fitted.width())
            fitted.adjust(-(needed - fitted.width()) / 2, 0, (needed - fitted.width() + 1) / 2, 0);
        link->setGeometry(fitted);
    });
    link->setToolTip(hint);
    link->setAlignment(alignment | Qt::AlignVCenter);
    link->setTextColour(atRest);
    return link;
}

ClickLabel* clickPicture(QWidget* parent, std::string_view name, const QRect& geometry,
                         const QPixmap& picture, const QString& hint)
{
    auto* created = named(new ClickLabel(QAccessible::Button, parent), name);
    created->setPixmap(picture);
    created->setGeometry(geometry);
    created->setToolTip(hint);
    // A picture has no text to be read out: it goes by what it does.
    created->setAccessibleName(hint);
    return created;
}

Shape* shape(QWidget* parent, std::string_view name, Shape::Kind kind, const QColor& fill,
             const QColor& outline, const QRect& geometry)
{
    auto* created = named(new Shape(kind, fill, outline, parent), name);
    created->setGeometry(geometry);
    return created;
}

void etchedLine(QWidget* parent, std::string_view name, const QRect& geometry)
{
    auto* line = named(new QFrame(parent), name);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(geometry);
}

// The pages' layouts are made for a client area 468 px wide, whatever frame the style
// draws around it.
QWidget* page(QTabWidget* pages, std::string_view name, const QString& tabText)
{
    auto* frame = new QWidget;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = named(new QWidget(frame), name);
    client->setFixedWidth(468);
    layout->addWidget(client, 0, Qt::AlignHCenter);
    pages->addTab(frame, tabText);
    return client;
}

QComboBox* dropDownList(QWidget* parent, std::string_view name, const QRect& geometry,
                        std::span<const std::u16string_view> entries)
{
    auto* list = named(new DropDownBox(parent), name);
    list->setGeometry(geometry);
    for (std::u16string_view text : entries)
        list->addItem(toQString(text));
    return list;
}

QAction* menuItem(QMenu* menu, std::string_view name, const QString& caption)
{
    return named(menu->addAction(caption), name);
}

void menuSeparator(QMenu* menu, std::string_view name)
{
    named(menu->addSeparator(), name);
}

QMenu* submenu(QMenu* menu, std::string_view name, const QString& caption)
{
    QMenu* sub = named(menu->addMenu(caption), name);
    named(sub->menuAction(), name);
    return sub;
}
