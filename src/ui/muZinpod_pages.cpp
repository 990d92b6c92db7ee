// The tab control and its pages built from the catalogue: character buttons and
// greeting presets.
#include "core/input_text.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/input_box.h"
#include "ui/muZinpod.h"
#include "ui/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The pages' layouts are made for a client area 468 px wide, whatever frame the style
// draws around it: the page is that area, centred in what the tab control gives.
QWidget* page(QTabWidget* pages, const char* name, const QString& tabText)
{
    auto* frame = new QWidget;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(frame);
    client->setObjectName(QLatin1String(name));
    client->setFixedWidth(468);
    layout->addWidget(client, 0, Qt::AlignHCenter);
    pages->addTab(frame, tabText);
    return client;
}

} // namespace

void TfrmZinpod::createPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(10, 195, 476, 204);
    createCharacterPage(page(PageControl1, "TabSheet1", QStringLiteral("일반")),
                        catalogue::kGeneralPage);
    QWidget* faces = page(PageControl1, "TabSheet2", QStringLiteral("얼굴"));
    createCharacterPage(faces, catalogue::kFacePage);
    for (const catalogue::RowLabel& row : catalogue::kFacePageLabels) {
        auto* label = new QLabel(toQString(row.text), faces);
        label->setObjectName(controlName(row.name));
        label->setGeometry(row.x, row.y, row.width, row.height);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    for (const catalogue::Greeting& greeting : catalogue::kGreetings) {
        QToolButton* button = flatButton(
            page, greeting.name,
            QRect(greeting.x, greeting.y, catalogue::kGreetingWidth, catalogue::kGreetingHeight),
            toQString(greeting.caption));
        connect(button, &QToolButton::clicked, this,
                [this, &greeting] { greetingClick(greeting); });
    }
}

// Empties the box, then appends each line as a change of its own, so the clipboard is
// written once per line and ends holding the whole greeting.
void TfrmZinpod::greetingClick(const catalogue::Greeting& greeting)
{
    Memo1->clear();
    for (std::u16string_view line : greeting.lines) {
        const input_text::Edit edit = input_text::appendLine(Memo1->modelText(), line);
        {
            const QSignalBlocker oneChangeNotice(Memo1);
            Memo1->replaceModelRange(edit.replacement);
        }
        Memo1Change();
        Memo1->setModelCaret(edit.caret);
    }
}
