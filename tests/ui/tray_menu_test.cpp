#include "platform/qt_text.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"
#include "widget_test_support.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

class TrayMenuTest : public MainWindowFixture
{
    Q_OBJECT

    QMenu* tray = nullptr;

    QAction* trayItem(const char* name) { return tray->findChild<QAction*>(QLatin1String(name)); }
    QMenu* submenu(const QString& name) { return tray->findChild<QMenu*>(name); }
    QAction* quickCopyItem(const QString& submenuName, const QString& itemName)
    {
        for (QAction* item : submenu(submenuName)->actions()) {
            if (item->objectName() == itemName)
                return item;
        }
        qFatal("no item %s in %s", qPrintable(itemName), qPrintable(submenuName));
    }

    // "name kind caption", the caption left out for separators.
    static QStringList describe(const QList<QAction*>& actions)
    {
        QStringList entries;
        for (const QAction* action : actions) {
            const QString kind = action->isSeparator() ? QStringLiteral("-")
                                 : action->menu()      ? QStringLiteral(">")
                                                       : QStringLiteral("*");
            entries << (action->objectName() + ' ' + kind +
                        (action->isSeparator() ? QString() : ' ' + action->text()));
        }
        return entries;
    }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zinpod")); }

    void init()
    {
        openWindow();
        tray = window->findChild<QMenu*>(QStringLiteral("PopupTray"));
        QVERIFY(tray);
    }

    void cleanup() { closeWindow(); }

    void topLevelEntriesInOrder()
    {
        const QStringList expected = {
            QStringLiteral("pmAboutZinpod * 진포드 V2.0"),
            QStringLiteral("N3 -"),
            QStringLiteral("N6 > 이모티콘 사이트"),
            QStringLiteral("N7 -"),
            QStringLiteral("pmLatinLower > 라틴어 소문자"),
            QStringLiteral("pmLatinUpper > 라틴어 대문자"),
            QStringLiteral("pmEmoticonsOne > 이모티콘 1"),
            QStringLiteral("pmEmoticonsTwo > 이모티콘 2"),
            QStringLiteral("pmArrows > 화살표"),
            QStringLiteral("pmNumbers > 숫자"),
            QStringLiteral("pmSpecial > 특수 기호"),
            QStringLiteral("N2 -"),
            QStringLiteral("pmOpenMainWindow * 열기"),
            QStringLiteral("N4 -"),
            QStringLiteral("pmTerminateNow * 끝내기"),
        };
        QCOMPARE(describe(tray->actions()), expected);
        QCOMPARE(tray->defaultAction(), trayItem("pmOpenMainWindow"));
        for (const QAction* action : tray->findChildren<QAction*>()) {
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
            QVERIFY2(!action->isCheckable(), qPrintable(action->objectName()));
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        }
    }

    void siteSubmenuEntriesInOrder()
    {
        const QStringList expected = {
            QStringLiteral("pmGIFEmoticons * GIF 이모티콘 모음"),
            QStringLiteral("N9 -"),
            QStringLiteral("pmPandadog * 판다독 이모티콘 (무료사용-상업적이용은안됨)"),
            QStringLiteral("pmOnion * 양파 이모티콘 (저작권정보표시-상업적사용안됨)"),
            QStringLiteral("pmRabbit * 토끼 이모티콘 (저작권정보표시-상업적사용안됨)"),
            QStringLiteral("pmYojo * 요조 이모티콘 (저작권정보표시-무료사용)"),
        };
        QMenu* sites = submenu(QStringLiteral("N6"));
        QCOMPARE(describe(sites->actions()), expected);
        QCOMPARE(sites->defaultAction(), trayItem("pmGIFEmoticons"));
    }

    void quickCopyItemsAreNamedByPrefixAndIndex_data()
    {
        QTest::addColumn<QString>("submenuName");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("count");
        QTest::newRow("라틴어 소문자") << "pmLatinLower"
                                       << "pmLatinLowercase" << 15;
        QTest::newRow("라틴어 대문자") << "pmLatinUpper"
                                       << "pmLatinUppercase" << 15;
        QTest::newRow("이모티콘 1") << "pmEmoticonsOne"
                                    << "pmSimpleEmoticons" << 27;
        QTest::newRow("이모티콘 2") << "pmEmoticonsTwo"
                                    << "pmDescEmoticons" << 41;
        QTest::newRow("화살표") << "pmArrows"
                                << "pmArrows" << 12;
        QTest::newRow("숫자") << "pmNumbers"
                              << "pmNumbers" << 38;
        QTest::newRow("특수 기호") << "pmSpecial"
                                   << "pmSpecial" << 30;
    }

    void quickCopyItemsAreNamedByPrefixAndIndex()
    {
        QFETCH(QString, submenuName);
        QFETCH(QString, prefix);
        QFETCH(int, count);
        QStringList expected;
        for (int i = 1; i <= count; ++i)
            expected << prefix + QString::number(i);
        QStringList names;
        for (const QAction* item : submenu(submenuName)->actions()) {
            names << item->objectName();
            QVERIFY(!item->isSeparator() && !item->menu());
        }
        QCOMPARE(names, expected);
    }

    void quickCopyShowsAndCopiesItsText_data()
    {
        QTest::addColumn<QString>("submenuName");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<bool>("capitalsOn");
        struct Case
        {
            const char* submenu;
            const char* item;
            QString caption;
            QString copied;
        };
        const Case cases[] = {
            {"pmLatinUpper", "pmLatinUppercase1", QStringLiteral("\u00C0"),
             QStringLiteral("\u00C0")},
            {"pmLatinUpper", "pmLatinUppercase14", QStringLiteral("\u00C7\u00C3\u004F"),
             QStringLiteral("\u00C7\u00C3\u004F")},
            {"pmLatinUpper", "pmLatinUppercase15", QStringLiteral("\u00C7\u00D5\u0045\u0053"),
             QStringLiteral("\u00C7\u00D5\u0045\u0053")},
            {"pmLatinLower", "pmLatinLowercase1", QStringLiteral("\u00E0"),
             QStringLiteral("\u00E0")},
            {"pmLatinLower", "pmLatinLowercase15", QStringLiteral("ções"), QStringLiteral("ções")},
            {"pmSpecial", "pmSpecial16", QStringLiteral("\u0398"), QStringLiteral("\u03B8")},
            {"pmSpecial", "pmSpecial25", QStringLiteral("【 "), QStringLiteral("【 ")},
            {"pmSpecial", "pmSpecial26", QStringLiteral(" 】"), QStringLiteral(" 】")},
            {"pmNumbers", "pmNumbers38", QStringLiteral("\u00B3"), QStringLiteral("\u00B3")},
            {"pmEmoticonsOne", "pmSimpleEmoticons10", QStringLiteral("   \u2302  _\u2302)"),
             QStringLiteral("   \u2302  _\u2302)")},
            {"pmEmoticonsTwo", "pmDescEmoticons23",
             QStringLiteral("\u200E\u2513(\u2312\u3160\u2312)\u250F  \uCFC4\uCFC4~"),
             QStringLiteral("\u200E\u2513(\u2312\u3160\u2312)\u250F  \uCFC4\uCFC4~")},
            {"pmEmoticonsTwo", "pmDescEmoticons38",
             QStringLiteral("(^_\u2212)\u2212\u2606  \uC719\uD06C~ (*'-\u2312*)~\u2661 "),
             QStringLiteral("(^_\u2212)\u2212\u2606  \uC719\uD06C~ (*'-\u2312*)~\u2661 ")},
        };
        // The Latin submenus are built once and do not follow the capital toggle.
        for (bool capitalsOn : {false, true}) {
            for (const Case& c : cases) {
                QTest::addRow("%s%s", c.item, capitalsOn ? " after the capital toggle" : "")
                    << c.submenu << c.item << c.caption << c.copied << capitalsOn;
            }
        }
    }

    void quickCopyShowsAndCopiesItsText()
    {
        QFETCH(QString, submenuName);
        QFETCH(QString, itemName);
        QFETCH(QString, caption);
        QFETCH(QString, copied);
        QFETCH(bool, capitalsOn);
        if (capitalsOn) {
            auto* capitals = window->findChild<QToolButton*>(QStringLiteral("sbtnCap"));
            QTest::mouseClick(capitals, Qt::LeftButton);
            QVERIFY(capitals->isChecked());
        }
        QAction* item = quickCopyItem(submenuName, itemName);
        QCOMPARE(item->text(), caption);
        item->trigger();
        QCOMPARE(clipboard->writes, QStringList{copied});
    }

    void quickCopyLeavesTheBoxAndTheWindowAlone()
    {
        window->InsertAtCaret(u"hello world");
        select(0, 5);
        clipboard->writes.clear();
        for (bool visible : {true, false}) {
            window->setVisible(visible);
            quickCopyItem(QStringLiteral("pmSpecial"), QStringLiteral("pmSpecial5"))->trigger();
            QCOMPARE(window->isVisible(), visible);
            QCOMPARE(text(), QStringLiteral("hello world"));
            QCOMPARE(box->modelSelection().start, 0u);
            QCOMPARE(box->modelSelection().end, 5u);
        }
        // Only the quick copy itself: no change of the box copied its text.
        QCOMPARE(clipboard->writes, QStringList({QStringLiteral("★"), QStringLiteral("★")}));

        window->show();
        box->setModelCaret(11);
        QTest::keyClicks(box, QStringLiteral("!"));
        QCOMPARE(clipboard->held, QStringLiteral("hello world!"));
    }

    void refusedClipboardIsReportedAndTheProgramRunsOn()
    {
        clipboard->refuse = true;
        ErrorBoxWatcher watcher;
        watcher.arm();
        quickCopyItem(QStringLiteral("pmArrows"), QStringLiteral("pmArrows1"))->trigger();
        QCOMPARE(watcher.caption, QStringLiteral("Zinpod"));
        QCOMPARE(watcher.text, QStringLiteral("Cannot open clipboard: held by another program"));
        QCOMPARE(watcher.transientParent, window->windowHandle()); // the window it blocks
        QVERIFY(window->isVisible());
    }

    void closeRequestOnlyHidesTheWindow()
    {
        const QRect workArea = window->screen()->availableGeometry();
        window->move(workArea.topLeft() + QPoint(100, 80));
        const QPoint where = window->pos();
        window->InsertAtCaret(u"keep me");
        select(1, 4);
        const QPointer<TfrmZinpod> alive(window.get());

        QVERIFY(!window->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        QVERIFY(!window->isVisible());
        QVERIFY(!Terminating);
        QCOMPARE(text(), QStringLiteral("keep me"));
        QCOMPARE(box->modelSelection().start, 1u);
        QCOMPARE(box->modelSelection().end, 4u);

        trayItem("pmOpenMainWindow")->trigger();
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), where);
        QCOMPARE(text(), QStringLiteral("keep me"));
    }

    // A minimise that leaves the window on screen (as the offscreen platform leaves
    // every minimised window exposed) is none of the user's: the window stays, and
    // "열기" shows it normal again. The user's own, which takes the window off the
    // screen, sends it to the tray (tests/e2e/test_window.py, under openbox).
    void aMinimiseLeavingTheWindowOnScreenHidesNothing()
    {
        window->InsertAtCaret(u"keep");
        window->setWindowState(Qt::WindowMinimized);
        QVERIFY(window->windowHandle()->isExposed());
        QCoreApplication::sendPostedEvents();
        QVERIFY(window->isVisible());
        QVERIFY(!Terminating);
        trayItem("pmOpenMainWindow")->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
        QCOMPARE(text(), QStringLiteral("keep"));
    }

    // A session's end reaches the program as a request to quit, which the close query
    // would refuse.
    void sessionEndIsConsentedWithoutAQuestion()
    {
        window->InsertAtCaret(u"unsaved");
        QObject guard;
        QTimer::singleShot(0, &guard, [] { QCoreApplication::quit(); });
        QTimer::singleShot(10'000, &guard, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window->isVisible());
        QVERIFY(!Terminating);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(text(), QStringLiteral("unsaved"));
    }

    // Another program calls the end off: the user's next close only hides the window again.
    void sessionEndCalledOffChangesNothing()
    {
        struct Refusing : QWidget
        {
            void closeEvent(QCloseEvent* event) override { event->ignore(); }
        } refusing;
        refusing.show();
        QObject guard;
        QTimer::singleShot(0, &guard, [] {
            QCoreApplication::quit();
            QCoreApplication::exit(2);
        });
        QCOMPARE(QCoreApplication::exec(), 2);
        QVERIFY(refusing.isVisible());

        window->show();
        QVERIFY(!window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(!Terminating);
    }

    // Runs the application's own loop, as the program does: ending it is what "끝내기" is for.
    void terminateEndsTheLoopWithTheWindowStillShown()
    {
        window->InsertAtCaret(u"text");
        QObject guard;
        QTimer::singleShot(0, &guard, [this] { trayItem("pmTerminateNow")->trigger(); });
        // Only so that a program that forgot to quit fails instead of hanging the run.
        QTimer::singleShot(10'000, &guard, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(Terminating);
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TrayMenuTest)
#include "tray_menu_test.moc"
