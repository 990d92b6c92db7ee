// The balloon of the docked icon on its own: where it stands beside the icon, and
// that a click or its time-out takes it away.
#include "platform/tray/xembed/tray_balloon.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>

class TrayBalloonTest : public QObject
{
    Q_OBJECT

    static TrayBalloon* shownAt(const QRect& icon, int timeoutMs = 10000)
    {
        // Made without a parent or an owner, because the balloon deletes itself after a click or
        // its time-out.
        auto* balloon =
            new TrayBalloon(QStringLiteral("진포드 V2.0"),
                            QStringLiteral("유니코드 문자와 이모티콘 입력을 도와드립니다."),
                            QSystemTrayIcon::Information, timeoutMs);
        balloon->showAt(icon);
        return balloon;
    }

private slots:
    void cleanup()
    {
        // Deletes balloons still standing when a test ends. topLevelWidgets returns a list by
        // value, so deleting windows while walking it does not disturb the loop.
        for (QWidget* window : QApplication::topLevelWidgets())
            delete window;
    }

    void itStandsBesideTheIconOnTheScreen_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<bool>("below");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // right() is the last column inside the screen: on one 1920 wide it is 1919, so the icon
        // covers columns 1896 to 1917.
        QTest::newRow("a tray at the top right")
            << QRect(screen.right() - 23, screen.top() + 1, 22, 22) << true;
        QTest::newRow("a tray at the bottom left")
            << QRect(screen.left() + 1, screen.bottom() - 23, 22, 22) << false;
    }

    void itStandsBesideTheIconOnTheScreen()
    {
        QFETCH(QRect, icon);
        QFETCH(bool, below);
        const TrayBalloon* balloon = shownAt(icon);
        const QRect placed = balloon->geometry();
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(placed));
        QVERIFY(!placed.intersects(icon));
        // A balloon under the icon starts below the icon's centre, one over it starts above; as
        // the two do not overlap, this comparison settles the side.
        QCOMPARE(placed.top() > icon.center().y(), below);
        QVERIFY(placed.left() <= icon.center().x() && icon.center().x() <= placed.right());
    }

    void aClickTakesItAway()
    {
        TrayBalloon* balloon = shownAt(QRect(100, 1, 22, 22));
        const QPointer<TrayBalloon> shown(balloon);
        QVERIFY(balloon->isVisible());
        QTest::mouseClick(balloon, Qt::LeftButton, {}, balloon->rect().center());
        // QTRY_VERIFY gives up after 5 seconds, before the balloon's own 10 seconds are over, so
        // only the click can have removed it.
        QTRY_VERIFY(shown.isNull());
    }

    void itsTimeOutTakesItAway()
    {
        const TrayBalloon* balloon = shownAt(QRect(100, 1, 22, 22), 50);
        // QPointer turns null when the object is destroyed, so the test waits for deletion and not
        // just for hiding.
        const QPointer<const TrayBalloon> shown(balloon);
        QVERIFY(balloon->isVisible());
        QTRY_VERIFY(shown.isNull());
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TrayBalloonTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tray_balloon_test.moc"
