// The icon over trays of the test's own: which press opens the menu and where, the
// one tray the icon stands in as trays come and go, the start-up question, and
// where the balloon goes: to the desktop's notification service, or to the icon
// where the service does not show it.
#include "platform/session_bus/private_bus.h"
#include "platform/tray/fake_tray_backend.h"
#include "platform/tray/tray_icon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QMenu>
#include <QScopeGuard>
#include <QWidget>
#include <QtTest>
#include <memory>

using Button = TrayClick::Button;
// A data table finds the type of a column through its metatype, so the types declared here can be
// used in addColumn and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// The object is exported for the whole run, but this name is claimed only by a row that wants the
// service there.
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

// The desktop's notification service as the test wants it: showing each
// notification under a new number, or refusing it.
class NotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Read at each call, so a test sets it before the balloon is sent; cleanup puts it back to
    // false.
    bool refuses = false;
    // Holds the notifications that were accepted, oldest first; a refused one leaves no entry. Its
    // size is also the number given out last.
    QStringList shown; // "replaced number|title|text|timeout in ms|transient"

public slots:
    // Qt derives the D-Bus signature from these parameter types, so the unused ones must stay:
    // changing or dropping one would make the method another one to its callers.
    uint Notify(const QString&, uint replaces, const QString&, const QString& title,
                const QString& text, const QStringList&, const QVariantMap& hints, int timeoutMs)
    {
        if (refuses) {
            // The error goes out as the reply to the call, and the 0 returned after it is not
            // sent.
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show it"));
            return 0;
        }
        // A first greeting of ten seconds reads "0|title|text|10000|true". A missing "transient"
        // hint leaves the last field empty.
        shown << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(replaces)
                     .arg(title, text)
                     .arg(timeoutMs)
                     .arg(hints.value(QStringLiteral("transient")).toString());
        // The count after the append serves as the number: 1 for the first notification, 2 for the
        // second. Numbers start at 1 again in the next test, because cleanup empties the list.
        return uint(shown.size());
    }
};

} // namespace

// One private bus serves the whole run, while the window, the menu, the icon and its fake trays
// are made anew for each test and each data row. A test builds its icon with makeIcon and then
// plays the desktop through the pointers in trays.
class TrayIconTest : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    NotificationService service;
    // Not connected until initTestCase assigns it. It is a connection of its own, apart from the
    // process's default session connection.
    QDBusConnection serviceBus{QString()};
    // Parent of the menu, so resetting it deletes the menu too.
    std::unique_ptr<QWidget> window;
    QMenu* menu = nullptr;
    // In order of preference, as makeIcon was given them. The pointers are borrowed for looking
    // and driving; init empties the list before the next icon is made.
    std::vector<FakeTrayBackend*> trays;

    // An icon over trays that host it or not, in that order of preference.
    CoolTrayIcon* makeIcon(const QList<bool>& hosted)
    {
        // The maker is installed just for the constructor call below, so the trays have to be made
        // there: the tests use trays.front() as soon as makeIcon returns.
        CoolTrayIcon::setBackendMaker([this, hosted](QObject* parent) {
            std::vector<TrayBackend*> backends;
            for (const bool host : hosted) {
                // The same object goes to the icon and into trays, which is how a test can click a
                // tray or take its host away behind the icon's back.
                trays.push_back(new FakeTrayBackend(parent, host));
                backends.push_back(trays.back());
            }
            return backends;
        });
        auto* icon = new CoolTrayIcon(window.get());
        // Taken out at once, since the maker captures this test object and a list meant for one
        // icon.
        CoolTrayIcon::setBackendMaker(nullptr);
        icon->setPopupMenu(menu);
        return icon;
    }

    // One flag for each tray in order of preference: {true, false} means that the first is told to
    // show the icon and the second is not. The flag is not the same as being hosted.
    QList<bool> visibility() const
    {
        QList<bool> visible;
        for (const FakeTrayBackend* tray : trays)
            visible << tray->visible;
        return visible;
    }

    // Joins the balloons of all trays into one list, tray by tray, so an empty result proves that
    // no tray showed one.
    QStringList balloonsAtTheIcon() const
    {
        QStringList balloons;
        for (const FakeTrayBackend* tray : trays)
            balloons << tray->balloons;
        return balloons;
    }

private slots:
    void initTestCase()
    {
        // The bus has to be up before anything in the process asks Qt for the session bus, because
        // Qt makes that connection once and keeps it.
        const QString address = bus.startAsSessionBus();
        QVERIFY(!address.isEmpty());
        serviceBus = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                          &service, QDBusConnection::ExportAllSlots));
    }

    // Undoes initTestCase in reverse: the connection is given up first and the bus stops last.
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        bus.stop();
    }

    void init()
    {
        window = std::make_unique<QWidget>();
        menu = new QMenu(window.get());
        menu->addAction(QStringLiteral("열기"));
        // The pointers left from the test before belong to an icon that is gone, and trays.front()
        // must mean the first tray of the next one.
        trays.clear();
    }

    void cleanup()
    {
        window.reset();
        // Frees the name so that a later row without a service really finds none. Where the test
        // never claimed it, the call merely returns false.
        serviceBus.unregisterService(kNotifications);
        service.shown.clear();
        service.refuses = false;
    }

    // The column "at" is compared only in rows where the menu opens; the others fill it with an
    // empty point.
    void aPressOpensTheMenu_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<bool>("leftPopup");
        QTest::addColumn<bool>("waylandSession");
        QTest::addColumn<std::optional<QPoint>>("hostPoint");
        QTest::addColumn<std::optional<QRect>>("iconRect");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QPoint>("at");

        // Must match the point the test hands to QCursor::setPos.
        const QPoint pointer(200, 150);
        // A cell must have exactly the type of its column, so the empty values are typed constants
        // and not a bare std::nullopt.
        const std::optional<QPoint> noPoint;
        const std::optional<QRect> noRect;
        QTest::newRow("left, with the left popup")
            << Button::Left << true << false << noPoint << noRect << true << pointer;
        QTest::newRow("left, without it")
            << Button::Left << false << false << noPoint << noRect << false << QPoint();
        QTest::newRow("right, without it")
            << Button::Right << false << false << noPoint << noRect << true << pointer;
        QTest::newRow("middle") << Button::Middle << true << false << noPoint << noRect << false
                                << QPoint();
        QTest::newRow("double click")
            << Button::Double << true << false << noPoint << noRect << false << QPoint();
        QTest::newRow("at the pointer, not the host's point")
            << Button::Right << true << false << std::optional(QPoint(300, 400)) << noRect << true
            << pointer;
        // Under XWayland the pointer Qt knows may be stale: the tray's word counts.
        QTest::newRow("Wayland: at the host's point")
            << Button::Right << true << true << std::optional(QPoint(300, 400)) << noRect << true
            << QPoint(300, 400);
        // The icon covers rows 0 to 23, so the first row below it is 0 + 24 = 24, and the menu's
        // left edge lines up with the icon's at 500. The pointer at (200, 150) plays no part.
        QTest::newRow("Wayland: below the icon")
            << Button::Left << true << true << noPoint << std::optional(QRect(500, 0, 24, 24))
            << true << QPoint(500, 24);
    }

    void aPressOpensTheMenu()
    {
        QFETCH(Button, button);
        QFETCH(bool, leftPopup);
        QFETCH(bool, waylandSession);
        QFETCH(std::optional<QPoint>, hostPoint);
        QFETCH(std::optional<QRect>, iconRect);
        QFETCH(bool, opens);
        QFETCH(QPoint, at);

        CoolTrayIcon* icon = makeIcon({true});
        icon->setLeftPopup(leftPopup);
        QCursor::setPos(200, 150);
        // The row's session, whatever the desktop the test runs on.
        qunsetenv("XDG_SESSION_TYPE");
        if (waylandSession)
            qputenv("WAYLAND_DISPLAY", "wayland-test");
        else
            qunsetenv("WAYLAND_DISPLAY");
        // A failing QCOMPARE returns from the function at once; the guard clears the variable on
        // that way out too, so the next row does not inherit a Wayland session.
        const auto leaveWayland = qScopeGuard([] { qunsetenv("WAYLAND_DISPLAY"); });
        // The checks follow without any waiting, so the menu must be up and in place by the time
        // click returns, and opening it must not block.
        trays.front()->click({button, hostPoint, iconRect});
        QCOMPARE(menu->isVisible(), opens);
        if (opens)
            QCOMPARE(menu->pos(), at);
    }

    void theIconStandsInOneTray_data()
    {
        QTest::addColumn<QList<bool>>("hosted");
        QTest::addColumn<bool>("startupShows");
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<bool>("showsMainForm");

        QTest::newRow("both trays: the first")
            << QList{true, true} << false << QList{true, false} << false;
        // The first tray stays asked although it does not host the icon, so it can take it over
        // when it comes. Once a preferred tray holds the icon, those after it are switched off.
        QTest::newRow("the second tray alone")
            << QList{false, true} << false << QList{true, true} << false;
        QTest::newRow("one way, one tray") << QList{true} << false << QList{true} << false;
        QTest::newRow("the start-up asks to show") << QList{true} << true << QList{true} << true;
        // Waiting in every way for a tray to come; the window shows meanwhile.
        QTest::newRow("no tray") << QList{false, false} << false << QList{true, true} << true;
    }

    void theIconStandsInOneTray()
    {
        QFETCH(QList<bool>, hosted);
        QFETCH(bool, startupShows);
        QFETCH(QList<bool>, visible);
        QFETCH(bool, showsMainForm);

        CoolTrayIcon* icon = makeIcon(hosted);
        // The signal passes its bool by reference and the slot runs directly in the same thread,
        // so the answer written here gets back to the sender. It arrives as true and has to be
        // connected before finishLoading. With no tray the window shows even though the answer is
        // false.
        connect(icon, &CoolTrayIcon::startup, this, [startupShows](bool& showMainForm) {
            QVERIFY(showMainForm);
            showMainForm = startupShows;
        });
        icon->finishLoading();
        QCOMPARE(visibility(), visible);
        QCOMPARE(icon->showMainForm(), showsMainForm);
        QCOMPARE(icon->trayAvailable(), hosted.contains(true));
    }

    // A delay of -1 leaves that event out. The 300 ms delays fall well inside the second the icon
    // waits before it shows the window.
    void aTrayThatGoesAndComesBack_data()
    {
        QTest::addColumn<bool>("secondHosted");
        QTest::addColumn<int>("firstBackAfterMs"); // -1: it stays away
        QTest::addColumn<int>("secondTakesAfterMs");
        QTest::addColumn<bool>("windowShows");
        QTest::newRow("another tray holds it") << true << -1 << -1 << false;
        QTest::newRow("the tray restarts at once") << false << 300 << -1 << false;
        QTest::newRow("another way takes it in a moment") << false << -1 << 300 << false;
        QTest::newRow("no tray takes it back") << false << -1 << -1 << true;
    }

    void aTrayThatGoesAndComesBack()
    {
        QFETCH(bool, secondHosted);
        QFETCH(int, firstBackAfterMs);
        QFETCH(int, secondTakesAfterMs);
        QFETCH(bool, windowShows);
        CoolTrayIcon* icon = makeIcon({true, secondHosted});
        icon->finishLoading();
        QCOMPARE(visibility(), (QList{true, false}));
        QVERIFY(!window->isVisible());

        // When the preferred tray goes, every tray is asked again, the lost one included, so
        // either may take the icon. It counts as available at once only if the second tray hosts
        // it.
        trays.front()->setHosted(false);
        QCOMPARE(visibility(), (QList{true, true}));
        QCOMPARE(icon->trayAvailable(), secondHosted);
        QVERIFY2(!window->isVisible(), "a tray may take the icon back first");
        // The tray is the timer's context object: if the test fails early and the tray is deleted,
        // the pending call is dropped with it.
        if (firstBackAfterMs >= 0)
            QTimer::singleShot(firstBackAfterMs, trays.front(),
                               [this] { trays.front()->setHosted(true); });
        if (secondTakesAfterMs >= 0)
            QTimer::singleShot(secondTakesAfterMs, trays.back(),
                               [this] { trays.back()->setHosted(true); });
        // With no tray holding the icon a second later, the hidden window shows: nothing
        // else would lead to it.
        if (windowShows)
            QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 3000);
        else
            QTest::qWait(1500);
        // Where the window must stay hidden, the 1500 ms wait has passed the one-second mark, so a
        // wrongly shown window would be caught here.
        QCOMPARE(window->isVisible(), windowShows);

        // The preferred tray gets the icon back from whatever held it, and the second is switched
        // off again. In the row where it already returned after 300 ms, telling it so once more
        // must change nothing.
        trays.front()->setHosted(true);
        QCOMPARE(visibility(), (QList{true, false}));
        QVERIFY(icon->trayAvailable());
    }

    void theBalloonGoesToTheServiceOrTheIcon_data()
    {
        QTest::addColumn<bool>("serviceThere");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("atTheIcon");
        QTest::newRow("the service shows it") << true << false << false;
        QTest::newRow("the service refuses it") << true << true << true;
        QTest::newRow("no service") << false << false << true;
    }

    void theBalloonGoesToTheServiceOrTheIcon()
    {
        QFETCH(bool, serviceThere);
        QFETCH(bool, refuses);
        QFETCH(bool, atTheIcon);
        if (serviceThere)
            QVERIFY(serviceBus.registerService(kNotifications));
        service.refuses = refuses;
        CoolTrayIcon* icon = makeIcon({true, false});
        icon->finishLoading();

        // Both texts are longer than what gets through: 70 characters are cut to 63 and 300 to
        // 255. The duration goes in as 10 seconds and comes out as 10000 ms.
        const QString title = QString(70, u'제');
        const QString text = QString(300, u'글');
        const QString cut = QStringLiteral("%1|%2|10000").arg(title.left(63), text.left(255));
        icon->ShowBalloon(title, text, QSystemTrayIcon::Information, 10);
        if (atTheIcon) {
            // The icon learns of a refusal or a missing service from a reply, so the balloon is
            // waited for. One entry also shows that the second, unhosted tray got none.
            QTRY_COMPARE(balloonsAtTheIcon(), QStringList{cut});
            QCOMPARE(service.shown, QStringList());
            return;
        }
        // A greeting the service lets go when it expires.
        QTRY_COMPARE(service.shown,
                     QStringList{QStringLiteral("0|") + cut + QStringLiteral("|true")});
        // The next one replaces it, so its number had come back, and the icon showed none.
        icon->ShowBalloon(title, text, QSystemTrayIcon::Information, 10);
        // The leading 1 is the number the service returned for the first balloon; the first itself
        // went out with 0, replacing nothing.
        QTRY_COMPARE(service.shown.size(), 2);
        QCOMPARE(service.shown.back(), QStringLiteral("1|") + cut + QStringLiteral("|true"));
        QCOMPARE(balloonsAtTheIcon(), QStringList());
    }
};

int main(int argc, char** argv)
{
    // Built before the test object and destroyed after it, since widgets need a living
    // application.
    QApplication application(argc, argv);
    TrayIconTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tray_icon_test.moc"
