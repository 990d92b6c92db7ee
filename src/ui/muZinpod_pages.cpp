// The tab control and its pages built from the catalogue: character buttons and
// greeting presets.
#include "core/input_text.h"
#include "platform/qt_text.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/handler_table.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace {

using ClickHandler = void (TfrmZinpod::*)(QObject*);

constexpr HandlerTable<ClickHandler, 10> kGreetingHandlers{{
    {"SpeedButton128", &TfrmZinpod::SpeedButton128Click},
    {"SpeedButton131", &TfrmZinpod::SpeedButton131Click},
    {"SpeedButton130", &TfrmZinpod::SpeedButton130Click},
    {"SpeedButton137", &TfrmZinpod::SpeedButton137Click},
    {"SpeedButton13212", &TfrmZinpod::SpeedButton13212Click},
    {"SpeedButton129", &TfrmZinpod::SpeedButton129Click},
    {"SpeedButton134", &TfrmZinpod::SpeedButton134Click},
    {"SpeedButton133", &TfrmZinpod::SpeedButton133Click},
    {"SpeedButton135", &TfrmZinpod::SpeedButton135Click},
    {"SpeedButton136", &TfrmZinpod::SpeedButton136Click},
}};
static_assert(namesEachInOrder(kGreetingHandlers, catalogue::kGreetings),
              "kGreetingHandlers must name the greetings in the catalogue's order");

} // namespace

void TfrmZinpod::createPages()
{
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(10, 195, 476, 204);
    createCharacterPage(page(PageControl1, "TabSheet1", QStringLiteral("일반")),
                        catalogue::kGeneralPage);
    QWidget* faces = page(PageControl1, "TabSheet2", QStringLiteral("얼굴"));
    createCharacterPage(faces, catalogue::kFacePage);
    for (const catalogue::RowLabel& row : catalogue::kFacePageLabels) {
        label(faces, row.name, QRect(row.x, row.y, row.width, row.height), toQString(row.text))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const catalogue::Separator& separator : catalogue::kFacePageSeparators)
        etchedLine(faces, separator.name,
                   QRect(separator.x, separator.y, separator.width, separator.height));
    createGreetingPage(page(PageControl1, "TabSheet3", QStringLiteral("미리문자")));
    QWidget* gifPage = page(PageControl1, "TabSheet5", QStringLiteral("GIF 애니메이션"));
    createPictureAndTipsPages(gifPage, page(PageControl1, "TabSheet4", QStringLiteral("Tips")));
}

void TfrmZinpod::createCharacterPage(QWidget* page, std::span<const catalogue::CharButton> buttons)
{
    const QFont captionFont = tahoma(15);
    for (const catalogue::CharButton& entry : buttons) {
        QToolButton* button = flatButton(
            page, entry.name,
            QRect(entry.x, entry.y, catalogue::kCharButtonSize, catalogue::kCharButtonSize),
            toQString(entry.caption));
        button->setFont(captionFont);
        if (!entry.hint.empty())
            button->setToolTip(toQString(entry.hint));
        connect(button, &QToolButton::clicked, this, [this, button] { sbtnA1Click(button); });
    }
}

void TfrmZinpod::createGreetingPage(QWidget* page)
{
    for (std::size_t row = 0; row < catalogue::kGreetings.size(); ++row) {
        const catalogue::Greeting& greeting = catalogue::kGreetings[row];
        const ClickHandler handler = kGreetingHandlers[row].second;
        QToolButton* button = flatButton(
            page, greeting.name,
            QRect(greeting.x, greeting.y, catalogue::kGreetingWidth, catalogue::kGreetingHeight),
            toQString(greeting.caption));
        connect(button, &QToolButton::clicked, this,
                [this, button, handler] { (this->*handler)(button); });
        greetingButtons.push_back(button);
    }
}

// Empties the box, then appends each line as a change of its own, so the clipboard is
// written once per line and ends holding the whole greeting.
void TfrmZinpod::greetingClick(QObject* sender)
{
    const auto found = std::ranges::find(greetingButtons, sender);
    if (found == greetingButtons.end())
        return;
    const catalogue::Greeting& greeting =
        catalogue::kGreetings[std::size_t(found - greetingButtons.begin())];
    Memo1->clear();
    for (std::u16string_view line : greeting.lines)
        applyEdit(input_text::appendLine(Memo1->modelText(), line));
}

void TfrmZinpod::SpeedButton128Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton129Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton130Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton131Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton13212Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton133Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton134Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton135Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton136Click(QObject* sender)
{
    greetingClick(sender);
}

void TfrmZinpod::SpeedButton137Click(QObject* sender)
{
    greetingClick(sender);
}
