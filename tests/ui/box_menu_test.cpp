#include "platform/qt_text.h"
#include "ui/muZinpod.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/input_box.h"
#include "widget_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QWindow>
#include <QtTest>

namespace {

const QColor kCopyFlash(255, 254, 150);
const QColor kPasteFlash(227, 255, 255);

// Samples the box's background every time pending events are handled, which a
// flash does around its waits.
class BackgroundSampler
{
public:
    explicit BackgroundSampler(const QWidget* box)
    {
        QObject::connect(&timer, &QTimer::timeout,
                         [this, box] { colours << box->palette().color(QPalette::Base); });
        timer.start(0);
    }

    QList<QColor> colours;

private:
    QTimer timer;
};

} // namespace

class BoxMenuTest : public MainWindowFixture
{
    Q_OBJECT

    QMenu* menu = nullptr;
    QColor normal;

    QColor background() const { return box->palette().color(QPalette::Base); }
    QAction* item(const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zinpod")); }

    void init()
    {
        openWindow();
        if (QTest::currentTestFailed())
            return;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        menu = window->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        box->setFocus();
        normal = background();
    }

    void cleanup() { closeWindow(); }

    void menuHasItsEightEntries()
    {
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            QString entry = action->objectName();
            if (action->isSeparator())
                entry += QStringLiteral(" -");
            else
                entry += ' ' + action->text();
            if (!action->shortcut().isEmpty())
                entry += " [" + action->shortcut().toString() + ']';
            entries << entry;
        }
        const QStringList expected = {
            QStringLiteral("pmCopyNow 복사 [Ctrl+C]"),
            QStringLiteral("N5 -"),
            QStringLiteral("pmEmptyMemo 비우기"),
            QStringLiteral("N1 -"),
            QStringLiteral("pmTransparently 반투명하게"),
            QStringLiteral("pmAlwaysOnTop 맨 위로"),
            QStringLiteral("N8 -"),
            QStringLiteral("pmPaste 붙여넣기 [Ctrl+V]"),
        };
        QCOMPARE(entries, expected);

        QStringList checkable;
        for (const QAction* action : menu->actions()) {
            QVERIFY(action->isEnabled());
            if (action->isCheckable())
                checkable << action->objectName();
            QVERIFY(!action->isChecked());
        }
        QCOMPARE(checkable,
                 QStringList({QStringLiteral("pmTransparently"), QStringLiteral("pmAlwaysOnTop")}));
    }

    // A broom on a background that is drawn transparent: no magenta may show.
    void emptyItemShowsTheBroom()
    {
        const QImage broom = item("pmEmptyMemo")
                                 ->icon()
                                 .pixmap(14, 14)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(broom.size(), QSize(14, 14));
        QCOMPARE(qAlpha(broom.pixel(0, 0)), 0);
        int opaque = 0;
        for (int y = 0; y < broom.height(); ++y) {
            for (int x = 0; x < broom.width(); ++x) {
                const QColor pixel = broom.pixelColor(x, y);
                if (pixel.alpha() == 0)
                    continue;
                ++opaque;
                QVERIFY(pixel.rgb() != qRgb(255, 0, 255));
            }
        }
        QVERIFY(opaque > 0);
    }

    void copyKeyCopiesTheWholeTextAndFlashesYellow()
    {
        window->InsertAtCaret(u"hello world");
        select(0, 5);
        clipboard->writes.clear();
        BackgroundSampler sampler(box);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->writes, QStringList{QStringLiteral("hello world")});
        QVERIFY(sampler.colours.contains(kCopyFlash));
        QCOMPARE(background(), normal);
        QCOMPARE(box->modelSelection().start, 0u);
        QCOMPARE(box->modelSelection().end, 5u);
    }

    void copyOfABlankBoxLeavesTheClipboardButFlashes()
    {
        window->InsertAtCaret(u"  ");
        clipboard->held = QStringLiteral("before");
        BackgroundSampler sampler(box);
        item("pmCopyNow")->trigger();
        QVERIFY(clipboard->writes.isEmpty());
        QCOMPARE(clipboard->held, QStringLiteral("before"));
        QVERIFY(sampler.colours.contains(kCopyFlash));
        QCOMPARE(background(), normal);
    }

    void pasteKeyInsertsBehindTheSelection()
    {
        window->InsertAtCaret(u"hello world");
        select(0, 5);
        clipboard->held = QStringLiteral("XY\r\nZ");
        clipboard->writes.clear();
        BackgroundSampler sampler(box);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text(), QStringLiteral("helloXY\r\nZ world"));
        QCOMPARE(box->modelSelection().start, 10u);
        QCOMPARE(box->modelSelection().end, 10u);
        QCOMPARE(clipboard->writes, QStringList{QStringLiteral("helloXY\r\nZ world")});
        QVERIFY(sampler.colours.contains(kPasteFlash));
        QCOMPARE(background(), normal);
    }

    void pasteOfNothingDropsTheSelectionAndStillFlashes()
    {
        window->InsertAtCaret(u"hello world");
        select(2, 7);
        clipboard->held.clear();
        clipboard->writes.clear();
        BackgroundSampler sampler(box);
        item("pmPaste")->trigger();
        QCOMPARE(text(), QStringLiteral("hello world"));
        QCOMPARE(box->modelSelection().start, 7u);
        QCOMPARE(box->modelSelection().end, 7u);
        // The caret's line is not empty, so the box's text is copied again.
        QCOMPARE(clipboard->writes, QStringList{QStringLiteral("hello world")});
        QVERIFY(sampler.colours.contains(kPasteFlash));
        QCOMPARE(background(), normal);
    }

    void keysKeepTheirMeaningInADropDownList()
    {
        window->InsertAtCaret(u"hello");
        clipboard->writes.clear();
        auto* arrows = window->findChild<QComboBox*>(QStringLiteral("cbArrows"));
        arrows->setFocus();
        QCOMPARE(QApplication::focusWidget(), arrows);
        BackgroundSampler sampler(box);
        QTest::keyClick(arrows, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(arrows, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(clipboard->writes.isEmpty());
        QCOMPARE(text(), QStringLiteral("hello"));
        QVERIFY(!sampler.colours.contains(kCopyFlash));
        QVERIFY(!sampler.colours.contains(kPasteFlash));
    }

    void commandDuringAFlashNestsAndEndsOnTheNormalColour_data()
    {
        QTest::addColumn<int>("innerKey");
        QTest::addColumn<QColor>("innerFlash");
        QTest::newRow("copy in copy") << int(Qt::Key_C) << kCopyFlash;
        QTest::newRow("paste in copy") << int(Qt::Key_V) << kPasteFlash;
    }

    void commandDuringAFlashNestsAndEndsOnTheNormalColour()
    {
        QFETCH(int, innerKey);
        QFETCH(QColor, innerFlash);
        window->InsertAtCaret(u"hello");
        clipboard->held = QStringLiteral("!");
        clipboard->writes.clear();
        QColor whenInnerStarted;
        QList<QColor> innerColours;
        QTimer::singleShot(0, box, [&] {
            whenInnerStarted = background();
            BackgroundSampler inner(box);
            QTest::keyClick(box, Qt::Key(innerKey), Qt::ControlModifier);
            innerColours = inner.colours;
        });
        item("pmCopyNow")->trigger();
        QCOMPARE(whenInnerStarted, kCopyFlash);
        QVERIFY(innerColours.contains(innerFlash));
        QCOMPARE(clipboard->writes.size(), 2);
        QCOMPARE(background(), normal);
    }

    void refusedClipboardShowsTheErrorAndNoFlash_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("copy") << int(Qt::Key_C);
        QTest::newRow("paste") << int(Qt::Key_V);
    }

    void refusedClipboardShowsTheErrorAndNoFlash()
    {
        QFETCH(int, key);
        window->InsertAtCaret(u"hello");
        clipboard->refuse = true;
        ErrorBoxWatcher watcher;
        watcher.arm();
        BackgroundSampler sampler(box);
        QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(watcher.caption, QStringLiteral("Zinpod"));
        QCOMPARE(watcher.text, QStringLiteral("Cannot open clipboard: held by another program"));
        QVERIFY(!sampler.colours.contains(kCopyFlash));
        QVERIFY(!sampler.colours.contains(kPasteFlash));
        QCOMPARE(background(), normal);
        QCOMPARE(text(), QStringLiteral("hello"));
    }

    // Modal, it must never open out of sight under the window it blocks.
    void theErrorBoxStandsOverTheWindowItBlocks_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("normal window") << false;
        QTest::newRow("always on top") << true;
    }

    void theErrorBoxStandsOverTheWindowItBlocks()
    {
        QFETCH(bool, onTop);
        if (onTop)
            item("pmAlwaysOnTop")->trigger();
        clipboard->refuse = true;
        ErrorBoxWatcher watcher;
        watcher.arm();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(watcher.text, QStringLiteral("Cannot open clipboard: held by another program"));
        QCOMPARE(watcher.transientParent, window->windowHandle());
        QCOMPARE(watcher.staysOnTop, onTop);
    }

    void emptyingLeavesTheClipboardAndTheFocus_data()
    {
        QTest::addColumn<QString>("trigger");
        for (const char* trigger : {"pmEmptyMemo", "Image1", "Image2", "Image3"})
            QTest::newRow(trigger) << QString::fromLatin1(trigger);
    }

    void emptyingLeavesTheClipboardAndTheFocus()
    {
        QFETCH(QString, trigger);
        window->InsertAtCaret(u"hello\r\nworld");
        clipboard->writes.clear();
        auto* arrows = window->findChild<QComboBox*>(QStringLiteral("cbArrows"));
        arrows->setFocus();
        if (auto* picture = window->findChild<ClickLabel*>(trigger))
            QTest::mouseClick(picture, Qt::LeftButton);
        else
            menu->findChild<QAction*>(trigger)->trigger();
        QCOMPARE(text(), QString());
        QVERIFY(clipboard->writes.isEmpty());
        QCOMPARE(clipboard->held, QStringLiteral("hello\r\nworld"));
        QCOMPARE(QApplication::focusWidget(), arrows);
    }

    void eachOptionChosenTwiceIsOffAgain()
    {
        QAction* transparently = item("pmTransparently");
        transparently->trigger();
        QVERIFY(transparently->isChecked());
        QCOMPARE(qRound(window->windowOpacity() * 255), 190);
        transparently->trigger();
        QVERIFY(!transparently->isChecked());
        QCOMPARE(window->windowOpacity(), 1.0);

        QAction* onTop = item("pmAlwaysOnTop");
        QWindow* native = window->windowHandle();
        const QRect geometry = window->geometry();
        onTop->trigger();
        QVERIFY(onTop->isChecked());
        QCOMPARE(window->windowHandle(), native);
        QVERIFY(native->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), geometry);
        onTop->trigger();
        QVERIFY(!onTop->isChecked());
        QCOMPARE(window->windowHandle(), native);
        QVERIFY(!(native->flags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(window->geometry(), geometry);
    }

    void optionsOutlastHidingToTheTray()
    {
        item("pmTransparently")->trigger();
        item("pmAlwaysOnTop")->trigger();
        QWindow* native = window->windowHandle();
        window->close();
        QVERIFY(!window->isVisible());
        window->findChild<QAction*>(QStringLiteral("pmOpenMainWindow"))->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(item("pmTransparently")->isChecked());
        QVERIFY(item("pmAlwaysOnTop")->isChecked());
        QCOMPARE(qRound(window->windowOpacity() * 255), 190);
        QCOMPARE(window->windowHandle(), native);
        QVERIFY(native->flags() & Qt::WindowStaysOnTopHint);
    }
};

QTEST_MAIN(BoxMenuTest)
#include "box_menu_test.moc"
