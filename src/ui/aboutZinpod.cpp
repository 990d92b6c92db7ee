#include "ui/aboutZinpod.h"

#include "platform/window/app_icon.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/sorvelan.h"
#include "ui/work_area.h"

#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

TfrmAboutZinpod* frmAboutZinpod = nullptr;

namespace {

const QStringList kChangeLog = {
    QStringLiteral("V2.0 ::: 2012/03/16"),
    QStringLiteral("* 복사 루틴 개선 (입력상자에 내용을 쓰면 "),
    QStringLiteral("자동으로 클립보드로 복사함)"),
    QStringLiteral("* 입력상자을 6줄로 늘임"),
    QStringLiteral("+ 새 이모티콘 분류 / 추가"),
    QStringLiteral("+ 얼굴 관련 특수 문자 추가"),
    QStringLiteral("+ SMS 문자 이모티콘 추가"),
    QStringLiteral("+ 애니메이션 이모티콘 링크 추가"),
    QStringLiteral("+ 이모티콘 관련 사이트 정보/팁 추가"),
    QString(),
    QStringLiteral("V1.2 ::: 2012/03/05"),
    QStringLiteral("* Windows XP / Vista / 7"),
    QStringLiteral("+ 트레이 상주 프로그램으로 바꿈"),
    QStringLiteral("+ 메뉴를 통해서 문자를 선택할 수 있음"),
    QStringLiteral("+ 기호 추가"),
    QStringLiteral("+ 기능 개선"),
    QString(),
    QStringLiteral("V1.0 ::: 2012/03/04"),
    QStringLiteral("* Public Beta"),
    QStringLiteral("+ 라틴어 악센트 / 특수 기호를 자동으로 "),
    QStringLiteral("클립보드에 복사"),
    QStringLiteral("+ 반투명하게 / 항상 위로 기능"),
};

// Lines as the program's text model joins them, CR LF.
QString withLineBreaks(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The change log, read-only; what is copied or dragged out of it has its lines
// joined by CR LF.
class ChangeLogBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* selection = new QMimeData;
        selection->setText(
            textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
        return selection;
    }
};

// Sized to its text where a substitute font runs wider; the left edge stays.
QLabel* fittedLabel(QWidget* parent, std::string_view name, const QRect& geometry,
                    const QString& text, const QFont& font)
{
    QLabel* created = label(parent, name, geometry, text);
    created->setFont(font);
    widenToText(created);
    return created;
}

} // namespace

TfrmAboutZinpod::TfrmAboutZinpod(QWidget* parent) : QDialog(parent, Qt::Dialog | kFixedFrame)
{
    named(this, "frmAboutZinpod");
    setWindowTitle(QStringLiteral("진포드는..."));
    setFixedSize(294, 378);
    setFont(tahoma(12));

    label(this, "Image1", QRect(17, 13, 48, 48), QString())
        ->setPixmap(QPixmap(QStringLiteral(":/assets/zinpod.png")));
    fittedLabel(this, "Label1", QRect(75, 10, 77, 25), QStringLiteral("Zinpod"), tahoma(21, true));
    lbVer = fittedLabel(this, "lbVer", QRect(75, 42, 19, 14), QStringLiteral("Ver"), font());
    fittedLabel(this, "Label3", QRect(17, 66, 69, 14), QStringLiteral("만든 곳 :"), font());
    fittedLabel(this, "Label4", QRect(99, 66, 109, 14), QStringLiteral("sorvelan.com"),
                tahoma(12, true));
    fittedLabel(this, "Label2", QRect(17, 94, 253, 28),
                withLineBreaks({QStringLiteral("유니코드 문자/이모티콘을 쉽게 입력할 수 있게"),
                                QStringLiteral("도와주는 유틸리티입니다. Freeware 입니다.")}),
                font());

    auto* log = named(new ChangeLogBox(this), "Memo1");
    log->setGeometry(15, 138, 264, 191);
    log->setReadOnly(true);
    // What a screen reader calls the box; it has no label of its own to read.
    log->setAccessibleName(QStringLiteral("변경 내역"));
    log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log->setPlainText(withLineBreaks(kChangeLog));

    auto* ok = named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    ok->setGeometry(110, 340, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmAboutZinpod::Button1Click);
    setTabOrder(log, ok);
}

void TfrmAboutZinpod::ShowModal()
{
    if (isVisible()) {
        bringToFront();
        return;
    }
    // Window-modal, never application-modal: that would block the tray icon as well.
    QWidget* mainWindow = parentWidget();
    setWindowModality(mainWindow && mainWindow->isVisible() ? Qt::WindowModal : Qt::NonModal);
    QEventLoop shown;
    connect(this, &QDialog::finished, &shown, &QEventLoop::quit);
    show();
    shown.exec(QEventLoop::DialogExec);
}

void TfrmAboutZinpod::FormActivate()
{
    lbVer->setText(VersionText);
    sizeToText(lbVer);
}

void TfrmAboutZinpod::Button1Click()
{
    accept();
}

// Centred on the work area the first time; afterwards it comes back where it was left,
// where the dialog's own showing would centre it over the main window every time.
void TfrmAboutZinpod::showEvent(QShowEvent*)
{
    if (!placed) {
        placed = true;
        centreOnWorkArea(this);
        setWindowIcon(zinpodIcon());
    }
}

// Only OK closes the window: Enter presses it as the default button, Esc does nothing.
void TfrmAboutZinpod::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

// The window manager's close (Alt+F4) is refused as well; a close of the whole
// program, at its end, goes ahead.
void TfrmAboutZinpod::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// The window has no minimise button, yet some window managers (openbox) offer
// minimising anyway. Minimised, it would still count as shown, so the tray's item
// could not bring it back: it is put back on screen at once.
void TfrmAboutZinpod::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(this, &TfrmAboutZinpod::bringToFront, Qt::QueuedConnection);
}

void TfrmAboutZinpod::bringToFront()
{
    if (!isVisible())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

bool TfrmAboutZinpod::event(QEvent* event)
{
    // Showing counts as activating too: the label must be right before the window
    // manager gets round to activating the window.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        FormActivate();
    return QDialog::event(event);
}
