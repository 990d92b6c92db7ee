#include "ui/muZinpod.h"

#include "core/screen_snap.h"
#include "platform/qt_geometry.h"
#include "platform/tray/tray_icon.h"
#include "platform/window/app_icon.h"
#include "platform/window/stay_on_top.h"
#include "platform/window/window_actions.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/tray_menu.h"
#include "ui/widgets/input_box.h"
#include "ui/work_area.h"

#include <QAction>
#include <QLabel>
#include <QMoveEvent>
#include <QScreen>
#include <QToolButton>

std::vector<std::u16string> AccentLetters;
bool Terminating = false;

TfrmZinpod::TfrmZinpod(QWidget* parent)
    : QWidget(parent,
              Qt::Window | kFixedFrame | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    named(this, "frmZinpod");
    setWindowTitle(QStringLiteral("Zinpod ::: Easy way for Unicode and Emoticons"));
    setFixedSize(494, 488);
    setFont(tahoma(12));

    // The icon docks first: the controls below load the fonts and take about 20 ms,
    // which the tray would otherwise wait for. FormCreate still runs after them all.
    createTrayMenu();
    createTrayIcon();
    createHeaderBand();
    createInputBox();
    createAccentRow();
    createClearPictures();
    createPages();
    createDropDownLists();
    createStatusBar();
    createBoxMenu();
    setTabOrder();
    FormCreate();
}

void TfrmZinpod::FormCreate()
{
    AccentLetters.assign(catalogue::kAccentLetters.begin(), catalogue::kAccentLetters.end());
    AccentRowToLower();
    sbtnCap->setCheckable(true);
    lbVer->setText(QStringLiteral("V") + GetFileVersionText());
    sizeToText(lbVer);
    setUpDropDownLists();
    Terminating = false;
    PopupTray->buildQuickCopySubmenus();
    CoolTrayIcon1->ShowBalloon(QStringLiteral("진포드 V2.0"),
                               QStringLiteral("유니코드 문자와 이모티콘 입력을 도와드립니다."),
                               QSystemTrayIcon::Information, 10);
}

void TfrmZinpod::setTabOrder()
{
    QWidget* previous = nullptr;
    for (const std::string_view name : catalogue::kTabOrder) {
        QWidget* control = findChild<QWidget*>(controlName(name));
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// Centred on the work area the first time only; afterwards it stays where it was.
void TfrmZinpod::showEvent(QShowEvent* event)
{
    if (!placed) {
        placed = true;
        centreOnWorkArea(this);
        // Only here: Qt gives an application-wide icon, at every size, to each of its
        // windows (the tray's and every popup's too), which costs the start dearly.
        setWindowIcon(zinpodIcon());
    }
    // Qt's hints leave the window manager free to offer minimising and full screen.
    allowOnlyMoveAndClose(this);
    // The window manager forgets the option while the window is hidden.
    if (pmAlwaysOnTop->isChecked())
        setStaysOnTop(this, true, false);
    QWidget::showEvent(event);
}

void TfrmZinpod::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (snapping || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QPoint at = toQPoint(
        screen_snap::snappedPosition(toRect(frame), toRect(screen()->availableGeometry())));
    if (at != frame.topLeft()) {
        snapping = true;
        move(at);
        snapping = false;
    }
}
