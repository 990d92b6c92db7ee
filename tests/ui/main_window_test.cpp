/*
 * Drives the real main window through Qt Test and checks its frame, layout, focus order, lists,
 * inserted text and glyphs. Each test gets a window newly built over a fresh fake clipboard,
 * because init() and cleanup() run around every one, so a test may click and type without undoing
 * it. Widgets are reached by object name through child(), while box, clipboard and text() come
 * from the fixture and show what a click or a pick led to. The lists and greetings are walked
 * through the catalogue; positions, captions and orders are spelled out here.
 */
#include "core/catalogue.h"
#include "platform/qt_text.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"
#include "widget_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

class MainWindowTest : public MainWindowFixture
{
    Q_OBJECT

    template <typename T = QWidget> T* child(const char* name)
    {
        // Matches the type as well as the name, at any depth below the window. A miss ends the
        // whole run with qFatal, because QVERIFY returns without a value and cannot be used in a
        // function that returns a pointer.
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    QRect inWindow(QWidget* widget)
    {
        // geometry() is relative to the parent; mapping the widget's own origin gives its place in
        // the window however deeply it is nested.
        return QRect(widget->mapTo(window.get(), QPoint()), widget->size());
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void windowIsFixedAndCaptioned()
    {
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Zinpod ::: Easy way for Unicode and Emoticons"));
        QCOMPARE(window->size(), QSize(494, 488));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void movingNearAnEdgeSnapsOnlyWithinTwentyPixels()
    {
        const QRect workArea = window->screen()->availableGeometry();
        const int width = window->frameGeometry().width();
        // right() is the last pixel inside, hence the + 1. With a work area ending at x = 799 and
        // a frame 494 wide, this moves to 800 - 494 - 20 = 286, the frame ends at 779, and a gap
        // of 20 is already too wide to snap.
        window->move(workArea.right() + 1 - width - 20, workArea.top() + 100);
        QCOMPARE(window->frameGeometry().right(), workArea.right() - 20);
        window->move(workArea.right() + 1 - width - 19, workArea.top() + 100);
        QCOMPARE(window->frameGeometry().right(), workArea.right());
        // Here only y is close to an edge: 19 px below the top is pulled up to it, while x, 150 px
        // in, stays as asked.
        window->move(workArea.left() + 150, workArea.top() + 19);
        QCOMPARE(window->frameGeometry().topLeft(), QPoint(workArea.left() + 150, workArea.top()));
    }

    void gridsStandWhereTheyShould()
    {
        const auto page1 = [this](const char* name) { return child(name)->geometry(); };
        QCOMPARE(page1("SpeedButton6"), QRect(11, 7, 28, 28));
        QCOMPARE(page1("SpeedButton101"), QRect(428, 7, 28, 28));
        QCOMPARE(page1("SpeedButton73"), QRect(428, 135, 28, 28));
        QCOMPARE(page1("SpeedButton102"), QRect(42, 10, 28, 28));
        QCOMPARE(page1("SpeedButton122"), QRect(426, 134, 28, 28));
        QCOMPARE(page1("SpeedButton76"), QRect(460, 134, 28, 28));
        QCOMPARE(page1("SpeedButton13212"), QRect(15, 135, 215, 28));
        QCOMPARE(page1("SpeedButton134"), QRect(236, 43, 215, 28));
        QCOMPARE(inWindow(box), QRect(31, 41, 431, 86));
        const int listX[] = {13, 92, 171, 250, 329, 408};
        const char* narrow[] = {"cbMusical", "cbNumbers", "cbMath",
                                "cbArrows",  "cbLines",   "cbShapes"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(child(narrow[i])->geometry(), QRect(listX[i], 438, 73, 22));
        QCOMPARE(child("cbDescEmoticons")->geometry(), QRect(264, 403, 216, 22));
    }

    void pagesHaveTheirTabsAndClientWidth()
    {
        auto* pages = child<QTabWidget>("PageControl1");
        const QStringList names = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet5", "TabSheet4"};
        const QStringList tabs = {"일반", "얼굴", "미리문자", "GIF 애니메이션", "Tips"};
        for (int i = 0; i < pages->count(); ++i) {
            // findChild never returns the object it is called on, so the named sheet is a widget
            // inside the page, not the page itself.
            QVERIFY(pages->widget(i)->findChild<QWidget*>(names[i]));
            QCOMPARE(pages->tabText(i), tabs[i]);
        }
        QCOMPARE(pages->count(), 5);
        QCOMPARE(pages->currentIndex(), 0);
        pages->setCurrentIndex(1);
        QCOMPARE(child("TabSheet2")->width(), 468);
    }

    void halfHiddenButtonAnswersOnItsVisibleStrip()
    {
        child<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QWidget* page = child("TabSheet2");
        QToolButton* hidden = child<QToolButton>("SpeedButton17");
        // Asks which widget lies two pixels from the page's right edge, at x = 466 when the page
        // is 468 wide. QTest hands a click straight to the widget it is given, so it is this line
        // that shows a real pointer would reach the button there.
        QCOMPARE(page->childAt(page->width() - 2, 110), hidden);
        QTest::mouseClick(hidden, Qt::LeftButton, {}, QPoint(3, 8));
        QCOMPARE(text(), QStringLiteral("\u03B7"));
    }

    void onlyTheTenControlsTakeTheFocusInTheirOrder()
    {
        const QStringList expected = {"Memo1",        "cbSimpleEmoticons", "cbNumbers", "cbMath",
                                      "cbMusical",    "cbArrows",          "cbLines",   "cbShapes",
                                      "PageControl1", "cbDescEmoticons",   "Memo1"};
        // Without an active window QApplication::focusWidget() is null and the Tab keys have no
        // target.
        window->activateWindow();
        box->setFocus();
        QStringList visited = {"Memo1"};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (qobject_cast<QTabBar*>(focus))
                focus = focus->parentWidget(); // the tab bar stands for its tab control
            visited << (focus ? focus->objectName() : QString());
        }
        QCOMPARE(visited, expected);
        for (QToolButton* button : window->findChildren<QToolButton*>()) {
            if (!qobject_cast<QTabBar*>(button->parentWidget())) // its scroll arrows
                QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }

    void listsStartOnTheirHeadersAndShowEveryEntry()
    {
        for (const catalogue::DropDownList& entry : catalogue::kDropDownLists) {
            // child() reads up to a terminating null, so the catalogue's names must be followed by
            // one.
            auto* list = child<QComboBox>(entry.name.data());
            QCOMPARE(list->currentIndex(), 0);
            QCOMPARE(list->count(), int(entry.entries.size()));
            QCOMPARE(list->maxVisibleItems(), list->count());
        }
        // Filling the lists and setting them on their headers must not pass for a pick.
        QVERIFY(clipboard->writes.isEmpty());
    }

    // Rows low enough for the 51 of cbShapes to fit on an 800 px screen, high enough for
    // every entry's glyphs, the substitute fonts' too.
    void listRowsAreLowAndHoldTheirGlyphs()
    {
        QStringList spilling;
        for (const catalogue::DropDownList& entry : catalogue::kDropDownLists) {
            auto* list = child<QComboBox>(entry.name.data());
            // The rows are the opened popup's.
            list->showPopup();
            list->hidePopup();
            QAbstractItemView* view = list->view();
            const int height = view->sizeHintForRow(0);
            QVERIFY(height >= 14);
            // With 51 rows and 8 px of frame to fit into 776 px, rows of 15 px take 773 and rows
            // of 16 px take 824, so only heights of 14 and 15 pass.
            QVERIFY(height * 51 + 2 * 4 <= 800 - 24); // a panel and the popup's frame
            for (int i = 0; i < list->count(); ++i) {
                QCOMPARE(view->sizeHintForRow(i), height);
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.widget = view;
                // initFrom() leaves the item font alone and fills in the view's own rect, so both
                // are set after it. The entry goes into the middle one of three rows: at height 14
                // it owns y = 14 to 27 of a 42 px image.
                option.font = list->font();
                option.rect = QRect(0, height, 400, height);
                QImage rows(400, 3 * height, QImage::Format_ARGB32_Premultiplied);
                rows.fill(Qt::transparent);
                {
                    QPainter painter(&rows);
                    view->itemDelegate()->paint(&painter, option, list->model()->index(i, 0));
                }
                bool spills = false;
                for (int y : {height - 1, 2 * height}) { // the rows above and below
                    // Half opacity or more counts as ink, so the faint edge of anti-aliasing is
                    // let through.
                    for (int x = 0; x < rows.width(); ++x)
                        spills = spills || qAlpha(rows.pixel(x, y)) >= 128;
                }
                if (spills)
                    spilling << list->itemText(i);
            }
        }
        QVERIFY2(spilling.isEmpty(), qPrintable(spilling.join(QStringLiteral(" | "))));
    }

    void pickingAnEntryInsertsItAndTheHeaderNothing()
    {
        auto* arrows = child<QComboBox>("cbArrows");
        arrows->setFocus();
        // The list is closed, so each Down picks the next entry, starting from the header at 0:
        // index 1, then 2. The keys are sent to the list itself, so the second arrives wherever
        // the first pick left the focus.
        QTest::keyClick(arrows, Qt::Key_Down);
        QTest::keyClick(arrows, Qt::Key_Down);
        QCOMPARE(text(), QStringLiteral("\u2190\u2192"));
        QCOMPARE(arrows->currentText(), QStringLiteral("\u2192"));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(clipboard->held, QStringLiteral("\u2190\u2192"));

        const qsizetype writes = clipboard->writes.size();
        arrows->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the test emits it.
        emit arrows->activated(0);
        QCOMPARE(text(), QStringLiteral("\u2190\u2192"));
        QCOMPARE(clipboard->writes.size(), writes);

        auto* emoticons = child<QComboBox>("cbSimpleEmoticons");
        emoticons->setCurrentIndex(10);
        emit emoticons->activated(10);
        QVERIFY(text().endsWith(QStringLiteral("   \u2302  _\u2302)")));
    }

    void greetingReplacesTextAndSelectionLineByLine()
    {
        window->InsertAtCaret(u"old text");
        box->selectAll();
        clipboard->writes.clear();
        // setFocus() works in spite of the button's NoFocus policy. Parking the focus here lets
        // the check below show that a greeting leaves it alone, unlike a pick from a list.
        child("sbtnCap")->setFocus();
        QTest::mouseClick(child<QToolButton>("SpeedButton137"), Qt::LeftButton);
        const QString expected =
            QStringLiteral("  \u2606 \u250F\u2513\r\n\u250F\u2501\u253B\u252B\r\n"
                           "\u2523\u2501   \u2503 \uCD5C\uACE0\uC608\uC694!\r\n"
                           "\u2523\u2501   \u2503\r\n\u2517\u2501\u2501\u251B\r\n");
        QCOMPARE(text(), expected);
        // One write for each line of the greeting: the first holds line one alone, so the selected
        // text was gone by then, and the last holds all five.
        QCOMPARE(clipboard->writes.size(), 5);
        QCOMPARE(clipboard->writes.first(),
                 expected.section(QStringLiteral("\r\n"), 0, 0) + "\r\n");
        QCOMPARE(clipboard->held, expected);
        QCOMPARE(box->modelSelection().start, std::size_t(expected.size()));
        QCOMPARE(QApplication::focusWidget(), child("sbtnCap"));

        QTest::mouseClick(child<QToolButton>("SpeedButton137"), Qt::LeftButton);
        QCOMPARE(text(), expected); // twice gives it once
        QTest::mouseClick(child<QToolButton>("SpeedButton130"), Qt::LeftButton);
        // Four breaks are the new greeting's own; added to the five of the old one they would be
        // nine.
        QCOMPARE(text().count(QStringLiteral("\r\n")), 4);
    }

    void headerAndStatusTexts()
    {
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("진포드 "));
        QCOMPARE(child<QLabel>("lbADLine")->toolTip(), QStringLiteral("개발자 홈페이지 방문하기"));
        QCOMPARE(child<QLabel>("Label6")->text().front(), QChar(' '));
        QCOMPARE(child<QLabel>("Label6")->text().back(), QChar(' '));
        const auto labels = child<QStatusBar>("StatusBar1")->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[1]->text(),
                 QStringLiteral("내용을 입력하거나 문자를 선택하면, 입력상자 안의 "
                                "내용을 자동으로 복사합니다."));
        QVERIFY(labels[1]->geometry().right() >= 480);
        int hinted = 0;
        for (QToolButton* button : window->findChildren<QToolButton*>())
            hinted += !button->toolTip().isEmpty();
        QCOMPARE(hinted, 16);
    }

    // The tips wrap over two lines, which the substitute fonts make taller than the
    // labels' own height: the labels grow downward, their left edges and widths kept.
    void tipsShowBothOfTheirLines()
    {
        auto* first = child<QLabel>("Label5");
        auto* second = child<QLabel>("Label6");
        for (QLabel* tip : {first, second})
            QVERIFY2(tip->height() >= tip->heightForWidth(tip->width()),
                     qPrintable(tip->objectName()));
        // The zero heights keep the part that depends on the font out of the comparison.
        QCOMPARE(QRect(first->x(), first->y(), first->width(), 0), QRect(22, 20, 404, 0));
        QCOMPARE(QRect(second->x(), second->y(), second->width(), 0), QRect(19, 68, 420, 0));
        QVERIFY(first->geometry().bottom() < second->y());
        QVERIFY(second->geometry().bottom() < child("lbEmoticonsLinks")->y());
    }

    // Every text the window shows, but the private-use and lone combining characters,
    // must find a real glyph in the installed fonts.
    void everyCharacterHasAGlyph()
    {
        QStringList missing;
        // Glyph index 0 stands for a character the font lacks. The layout tries Qt's fallback
        // fonts first, so a 0 here means that none of them had it either.
        const auto check = [&missing](const QString& text, const QFont& font) {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            // The stripped copy only decides whether a text is excused: one made up wholly of
            // these characters is, any other is judged as a whole.
            const QString clean =
                QString(text).remove(QChar(0xF005)).remove(QChar(0x032C)).remove(QChar(0x200E));
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (quint32 glyph : run.glyphIndexes()) {
                    if (glyph == 0 && !clean.isEmpty())
                        missing << text;
                }
            }
        };
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (auto* button = qobject_cast<QToolButton*>(widget))
                check(button->text(), button->font());
            else if (auto* label = qobject_cast<QLabel*>(widget))
                check(label->text(), label->font());
            else if (auto* list = qobject_cast<QComboBox*>(widget)) {
                for (int i = 0; i < list->count(); ++i)
                    check(list->itemText(i), list->font());
            }
        }
        for (const catalogue::Greeting& greeting : catalogue::kGreetings) {
            // The greetings stand on no widget until one is inserted, so their lines are checked
            // in the font of the box that would show them.
            for (std::u16string_view line : greeting.lines)
                check(toQString(line), box->font());
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
