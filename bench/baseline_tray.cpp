// The smallest tray program that does what Zinpod does at start: one docked icon
// with a four-item menu, a balloon, and a plain window behind the second-to-last
// item, so the footprint figures have something to be compared with. The menu's
// first item is a submenu of texts that each put their text on the clipboard, as a
// quick copy does. The balloon says what Zinpod's says: its Korean text loads the
// same CJK fonts, which would otherwise make up most of the memory figure's difference.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BaselineTray"));
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zinpod baseline"));
    window.setFixedSize(494, 488);

    QSystemTrayIcon icon(QIcon(QStringLiteral(":/assets/zinpod.png")));
    const QString balloonTitle = QStringLiteral("진포드 V2.0");
    const QString balloonText = QStringLiteral("유니코드 문자와 이모티콘 입력을 도와드립니다.");
    QMenu menu;
    QMenu* copies = menu.addMenu(QStringLiteral("Copy"));
    for (const QChar symbol : QStringLiteral("★☆♥♪①②③←→■")) {
        const QString text(symbol);
        QObject::connect(copies->addAction(text), &QAction::triggered, copies,
                         [text] { QGuiApplication::clipboard()->setText(text); });
    }
    QObject::connect(menu.addAction(QStringLiteral("Balloon")), &QAction::triggered, &icon,
                     [&] { icon.showMessage(balloonTitle, balloonText); });
    QObject::connect(menu.addAction(QStringLiteral("Open")), &QAction::triggered, &window,
                     [&window] {
                         window.show();
                         window.raise();
                         window.activateWindow();
                     });
    QObject::connect(menu.addAction(QStringLiteral("Quit")), &QAction::triggered, &application,
                     &QApplication::quit);
    icon.setContextMenu(&menu);
    // Opened by a left press too, as Zinpod's menu is.
    QObject::connect(&icon, &QSystemTrayIcon::activated, &menu,
                     [&menu](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             menu.popup(QCursor::pos());
                     });
    icon.show();
    // From the event loop, as Zinpod shows it only once docked: loading the CJK fonts
    // for the balloon must not hold back the request to dock.
    QTimer::singleShot(0, &icon, [&] {
        icon.showMessage(balloonTitle, balloonText, QSystemTrayIcon::Information, 10000);
    });
    return QApplication::exec();
}
