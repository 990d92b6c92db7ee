#include "platform/qt_text.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"
#include "widget_test_support.h"

#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <random>
#include <utility>

class InputBoxTest : public MainWindowFixture
{
    Q_OBJECT

    QToolButton* button(const char* name) { return window->findChild<QToolButton*>(name); }

    // The toolkit hands a paste key on only while its own clipboard holds data; what
    // goes in is read from the program's clipboard.
    static void holdToolkitClipboardData()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("not this"));
    }

    // A drag from outside the program entering the box and dropped at `at`; whether
    // the box took it.
    bool dropFromAnotherProgram(const QString& dragged, QPointF at)
    {
        QMimeData data;
        data.setText(dragged);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
        return drop.isAccepted();
    }

    // The document's whole text in the model, read back as the box itself never does.
    std::u16string documentText() const
    {
        return toU16(box->document()->toRawText().replace(QChar::ParagraphSeparator,
                                                          QStringLiteral("\r\n")));
    }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zinpod")); }

    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void letterClickInsertsAtTheCaretAndCopiesTheWholeText()
    {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ab"));
        QTest::keyClick(box, Qt::Key_Left);
        window->findChild<QWidget*>(QStringLiteral("sbtnCap"))->setFocus(); // focus elsewhere
        QTest::mouseClick(button("sbtnC1"), Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("a\u00E7b"));
        QVERIFY(box->hasFocus());
        QCOMPARE(box->modelSelection().end, 2u);
        QCOMPARE(clipboard->held, QStringLiteral("a\u00E7b"));
    }

    void typingCopiesEveryChange()
    {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("a"));
        QCOMPARE(clipboard->writes, QStringList{QStringLiteral("a")});
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("b"));
        QCOMPARE(clipboard->held, QStringLiteral("a\r\nb"));
    }

    void blankTextNeverReachesTheClipboard()
    {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("  "));
        QTest::keyClick(box, Qt::Key_Return);
        window->InsertAtCaret(u"\t");
        QVERIFY(clipboard->writes.isEmpty());
    }

    void noBreakSpacesAreNotBlank()
    {
        window->InsertAtCaret(u"\u00A0\u00A0");
        QCOMPARE(clipboard->held, QStringLiteral("\u00A0\u00A0"));
        box->clear();
        window->InsertAtCaret(u"\u3000");
        QCOMPARE(clipboard->held, QStringLiteral("\u3000"));
    }

    void insertionGoesBehindASelectionWhichStays()
    {
        window->InsertAtCaret(u"hello world");
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        window->InsertAtCaret(u"\r\n!");
        QCOMPARE(text(), QStringLiteral("hello\r\n! world"));
        QCOMPARE(box->modelSelection().start, 8u);
        QCOMPARE(box->modelSelection().end, 8u);
        QCOMPARE(box->document()->blockCount(), 2);
    }

    void emptyTextRewritesANonEmptyLineOnly()
    {
        window->InsertAtCaret(u"x\r\n");
        clipboard->writes.clear();
        window->InsertAtCaret(u"");
        QVERIFY(clipboard->writes.isEmpty()); // the caret's line is empty
        box->setModelCaret(0);
        window->InsertAtCaret(u"");
        QCOMPARE(clipboard->writes, QStringList{QStringLiteral("x\r\n")});
    }

    void refusedClipboardShowsTheErrorBoxAndTheChangeStays()
    {
        clipboard->refuse = true;
        ErrorBoxWatcher watcher;
        watcher.arm();
        window->InsertAtCaret(u"\u2605");
        QCOMPARE(watcher.caption, QStringLiteral("Zinpod"));
        QCOMPARE(watcher.text, QStringLiteral("Cannot open clipboard: held by another program"));
        QCOMPARE(text(), QStringLiteral("\u2605"));
        QCOMPARE(box->modelSelection().end, 1u);
        QCOMPARE(window->focusWidget(), box);
    }

    void typingAtTheLimitAddsNothing()
    {
        window->InsertAtCaret(std::u16string(2047, u'a'));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return); // a break needs two units
        QTest::keyClicks(box, QStringLiteral("bc"));
        QCOMPARE(box->modelText(), std::u16string(2047, u'a') + u"b");
    }

    void pasteKeysAndDropsKeepWhatFits()
    {
        window->InsertAtCaret(u"keep");
        box->setModelCaret(2);
        clipboard->held = QString(10'000'000, QLatin1Char('z'));
        holdToolkitClipboardData();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        const std::u16string after = box->modelText();
        QCOMPARE(after.size(), std::size_t(2048));
        QVERIFY(after.starts_with(u"kez") && after.ends_with(u"zep"));
    }

    // A drop from another program: its text goes in at the drop, fitted, and a NUL ends
    // it, as a NUL ends a paste.
    void aDropFromAnotherProgramKeepsWhatFitsUpToANul()
    {
        const auto dropAtTheEnd = [this](const QString& dragged) {
            return dropFromAnotherProgram(dragged, box->viewport()->rect().bottomRight());
        };
        window->InsertAtCaret(std::u16string(2040, u'a'));
        clipboard->held = QStringLiteral("ok") + QChar(0) + QStringLiteral("tail");
        holdToolkitClipboardData();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY(dropAtTheEnd(QStringLiteral("drop") + QChar(0) + QStringLiteral("tail")));
        QCOMPARE(text(), QString(2040, QLatin1Char('a')) + QStringLiteral("okdrop"));
        QVERIFY(dropAtTheEnd(QStringLiteral("xyz")));
        QCOMPARE(text(), QString(2040, QLatin1Char('a')) + QStringLiteral("okdropxy"));
    }

    // The box's own paste key reads through the program's clipboard as Ctrl+V does.
    void aPasteKeyThatCannotReadTheClipboardInsertsNothing()
    {
        window->InsertAtCaret(u"keep");
        clipboard->refuse = true;
        holdToolkitClipboardData();
        ErrorBoxWatcher watcher;
        watcher.arm();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(watcher.text, QStringLiteral("Cannot open clipboard: held by another program"));
        QCOMPARE(text(), QStringLiteral("keep"));
    }

    // A commit takes the way of every other text: fitted, breaks as CR LF, and the frame
    // markers, which the document would turn into breaks of two units, shown as U+FFFD.
    void inputMethodCommitGoesInAsOtherTextDoes_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("added");
        QTest::newRow("cut at the limit")
            << 2046 << QStringLiteral("\uD55C\uAE00\uB9D0") << QStringLiteral("\uD55C\uAE00");
        QTest::newRow("frame markers that seem to fit")
            << 2046 << QStringLiteral("\uFDD1\uFDD1") << QStringLiteral("\uFFFD\uFFFD");
        QTest::newRow("frame markers with room")
            << 0 << QStringLiteral("\uFDD0x\uFDD1") << QStringLiteral("\uFFFDx\uFFFD");
        QTest::newRow("a break needs two units") << 2047 << QStringLiteral("\n") << QString();
        QTest::newRow("a break of any kind")
            << 0 << QStringLiteral("x\ny\rz") << QStringLiteral("x\r\ny\r\nz");
    }

    void inputMethodCommitGoesInAsOtherTextDoes()
    {
        QFETCH(int, before);
        QFETCH(QString, commit);
        QFETCH(QString, added);
        window->InsertAtCaret(std::u16string(std::size_t(before), u'a'));
        box->setFocus();
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(box, &event);
        QCOMPARE(text(), QString(before, QLatin1Char('a')) + added);
        QVERIFY(box->modelText().size() <= 2048);
    }

    // 안녕 as the Hangul engine sends it: the syllable being composed is not the box's
    // text, so only a commit, or the selection that composing replaces, is a change and
    // copies, once; a commit that finds no room is none.
    void composingIsNoChange_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("room") << 0 << 0
                              << QStringList{QStringLiteral("\uC548"),
                                             QStringLiteral("\uC548\uB155")};
        QTest::newRow("room for one")
            << 2047 << 0 << QStringList{QString(2047, QLatin1Char('a')) + QStringLiteral("\uC548")};
        QTest::newRow("over a selection")
            << 3 << 2
            << QStringList{QStringLiteral("a"), QStringLiteral("a\uC548"),
                           QStringLiteral("a\uC548\uB155")};
    }

    void composingIsNoChange()
    {
        QFETCH(int, before);
        QFETCH(int, selected);
        QFETCH(QStringList, writes);
        window->InsertAtCaret(std::u16string(std::size_t(before), u'a'));
        select(before - selected, before);
        clipboard->writes.clear();
        box->setFocus();
        const std::pair<QString, QString> steps[] = {
            {QStringLiteral("\uC548"), {}},
            {QStringLiteral("\u3134"), QStringLiteral("\uC548")},
            {QStringLiteral("\uB140"), {}},
            {QStringLiteral("\uB155"), {}},
            {{}, QStringLiteral("\uB155")}};
        for (const auto& [composing, commit] : steps) {
            QInputMethodEvent event(composing, {});
            event.setCommitString(commit);
            QApplication::sendEvent(box, &event);
        }
        QCOMPARE(clipboard->writes, writes);
    }

    // The box keeps the model's text and its lines' starts beside the document, changed
    // only where the document reports a change: at each report and after each kind of
    // change the text must be the document's, and every position must land on its line
    // and column.
    void textAndPositionsFollowEveryKindOfChange()
    {
        box->setFocus();
        QStringList apartAtReports;
        const char* current = "";
        connect(box->document(), &QTextDocument::contentsChange, box, [&] {
            if (box->modelText() != documentText())
                apartAtReports << QString::fromUtf8(current);
        });
        const auto keys = [this](const QKeySequence& sequence) {
            for (int i = 0; i < sequence.count(); ++i)
                QTest::keyClick(box, sequence[i].key(), sequence[i].keyboardModifiers());
        };
        const auto inputMethod = [this](const QString& composing, const QString& commit) {
            QInputMethodEvent event(composing, {});
            event.setCommitString(commit);
            QApplication::sendEvent(box, &event);
        };
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"typed lines",
             [&] {
                 QTest::keyClicks(box, QStringLiteral("ab"));
                 keys(Qt::Key_Return);
                 QTest::keyClicks(box, QStringLiteral("cd"));
             }},
            {"lines inserted mid-line",
             [&] {
                 box->setModelCaret(1);
                 window->InsertAtCaret(u"x\r\ny\nz");
             }},
            {"a break at a line's start",
             [&] {
                 box->setModelCaret(0);
                 keys(Qt::Key_Return);
             }},
            {"a selection over breaks deleted",
             [&] {
                 box->setModelCaret(1);
                 keys(QKeySequence(QKeyCombination(Qt::SHIFT, Qt::Key_Down),
                                   QKeyCombination(Qt::SHIFT, Qt::Key_Down),
                                   QKeyCombination(Qt::Key_Backspace)));
             }},
            {"undone", [&] { keys(QKeySequence::Undo); }},
            {"redone", [&] { keys(QKeySequence::Redo); }},
            {"the whole text set", [&] { box->setPlainText(QStringLiteral("1\n\n22\n333")); }},
            {"a greeting", [&] { QTest::mouseClick(button("SpeedButton128"), Qt::LeftButton); }},
            {"emptied", [&] { box->clear(); }},
            {"pasted lines into the empty box", [&] { window->InsertAtCaret(u"\r\n\r\nq\r\n"); }},
            {"frame markers, a no-break space and a line separator inserted",
             [&] { window->InsertAtCaret(u"\uFDD0\u00A0\u2028\uFDD1"); }},
            {"typed over the whole text selected",
             [&] {
                 keys(QKeySequence::SelectAll);
                 QTest::keyClicks(box, QStringLiteral("new"));
                 keys(Qt::Key_Return);
             }},
            {"composing, then committed over a selection",
             [&] {
                 select(1, 3);
                 inputMethod(QStringLiteral("\uC548"), {});
                 inputMethod(QStringLiteral("\uB140"), QStringLiteral("\uC548"));
                 inputMethod({}, QStringLiteral("\uB155\n!"));
             }},
            {"the paste key's lines",
             [&] {
                 clipboard->held = QStringLiteral("p1\r\np2\rp3");
                 holdToolkitClipboardData();
                 keys(QKeyCombination(Qt::SHIFT, Qt::Key_Insert));
             }},
            {"the window's paste command",
             [&] {
                 clipboard->held = QStringLiteral("v\nw");
                 window->pmPasteClick();
             }},
            {"a drop from another program",
             [&] { dropFromAnotherProgram(QStringLiteral("d1\nd2"), QPointF(2, 2)); }},
            {"cut with the box's own key",
             [&] {
                 select(2, 9);
                 keys(QKeyCombination(Qt::SHIFT, Qt::Key_Delete));
             }},
            {"several edits undone and redone",
             [&] {
                 for (const auto key : {QKeySequence::Undo, QKeySequence::Undo, QKeySequence::Undo,
                                        QKeySequence::Redo})
                     keys(key);
             }},
            {"the font changed", [&] { box->setFont(QFont(box->font().family(), 20)); }},
            {"the window's empty command", [&] { window->pmEmptyMemoClick(); }},
            {"a long line typed", [&] { QTest::keyClicks(box, QString(300, QLatin1Char('w'))); }},
        };
        for (const auto& [change, make] : changes) {
            current = change;
            make();
            QVERIFY2(box->modelText() == documentText(), change);
            const std::u16string& text = box->modelText();
            const std::size_t caret = box->modelSelection().end;
            for (std::size_t position = 0, line = 0, lineStart = 0; position <= text.size();
                 ++position) {
                if (position > 0 && text[position - 1] == u'\r')
                    continue; // inside a CR LF
                if (position > 0 && text[position - 1] == u'\n')
                    ++line, lineStart = position;
                box->setModelCaret(position);
                const QTextCursor cursor = box->textCursor();
                QVERIFY2(cursor.blockNumber() == int(line) &&
                             cursor.positionInBlock() == int(position - lineStart) &&
                             box->modelSelection().end == position,
                         qPrintable(QStringLiteral("%1: position %2").arg(change).arg(position)));
            }
            box->setModelCaret(caret);
        }
        QCOMPARE(apartAtReports, QStringList());
    }

    // Edits of every kind in a long random order, the same each run: the kept text is
    // the document's after each of them.
    void keptTextStaysTheDocumentsThroughRandomEdits()
    {
        box->setFocus();
        std::mt19937 random(2027);
        const auto pick = [&random](int count) {
            return std::uniform_int_distribution<int>(0, count - 1)(random);
        };
        const std::u16string_view pieces[] = {u"a",      u"\U0001F600", u"\r\n", u"x\ny",
                                              u"\uFDD1", u"\u00A0",     u""};
        const QKeyCombination keys[] = {Qt::Key_Return,
                                        Qt::Key_Backspace,
                                        Qt::Key_Delete,
                                        Qt::Key_Left,
                                        Qt::Key_Up,
                                        Qt::SHIFT | Qt::Key_Left,
                                        Qt::SHIFT | Qt::Key_Up,
                                        Qt::SHIFT | Qt::Key_Home,
                                        Qt::CTRL | Qt::Key_Z,
                                        Qt::CTRL | Qt::Key_Y,
                                        Qt::CTRL | Qt::Key_X,
                                        Qt::SHIFT | Qt::Key_Insert};
        clipboard->held = QStringLiteral("c\nd");
        holdToolkitClipboardData();
        for (int step = 0; step < 600; ++step) {
            switch (pick(4)) {
            case 0:
                window->InsertAtCaret(pieces[pick(std::size(pieces))]);
                break;
            case 1: {
                const QKeyCombination key = keys[pick(std::size(keys))];
                QTest::keyClick(box, key.key(), key.keyboardModifiers());
                break;
            }
            case 2:
                QTest::keyClicks(box, QStringLiteral("q"));
                break;
            default: {
                QInputMethodEvent commit;
                commit.setCommitString(QStringLiteral("\uD55C"));
                QApplication::sendEvent(box, &commit);
            }
            }
            QVERIFY2(box->modelText() == documentText(),
                     qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }

    // The caret's line is written back whole, but the document changes only where it
    // differs: Qt then lays out that block alone, and a screen reader, told of the
    // change the document reports, hears the inserted text instead of the whole line.
    // A surrogate pair is replaced whole, never half of it.
    void anInsertionChangesTheDocumentOnlyWhereItDiffers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("change"); // position, removed, added
        QTest::newRow("mid-line") << QStringLiteral("ab\r\ncd") << 5 << QStringLiteral("\u2605")
                                  << QStringLiteral("ab\r\nc\u2605d") << QList<int>{4, 0, 1};
        QTest::newRow("the same letter as behind the caret")
            << QStringLiteral("aa") << 1 << QStringLiteral("a") << QStringLiteral("aaa")
            << QList<int>{2, 0, 1};
        QTest::newRow("a pair before a pair of the same high unit")
            << QStringLiteral("\U0001F600") << 0 << QStringLiteral("\U0001F601")
            << QStringLiteral("\U0001F601\U0001F600") << QList<int>{0, 0, 2};
        QTest::newRow("a pair behind a pair of the same high unit")
            << QStringLiteral("\U0001F600") << 2 << QStringLiteral("\U0001F601")
            << QStringLiteral("\U0001F600\U0001F601") << QList<int>{2, 0, 2};
        QTest::newRow("lines") << QStringLiteral("abcd") << 2 << QStringLiteral("1\r\n2")
                               << QStringLiteral("ab1\r\n2cd") << QList<int>{2, 0, 3};
        QTest::newRow("nothing, on a line that is not empty")
            << QStringLiteral("ab") << 1 << QString() << QStringLiteral("ab") << QList<int>{};
    }

    void anInsertionChangesTheDocumentOnlyWhereItDiffers()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, inserted);
        QFETCH(QString, after);
        QFETCH(QList<int>, change);
        window->InsertAtCaret(toU16(before));
        box->setModelCaret(std::size_t(caret));
        clipboard->writes.clear();
        QList<int> changes;
        connect(
            box->document(), &QTextDocument::contentsChange, box,
            [&](int position, int removed, int added) { changes << position << removed << added; });
        window->InsertAtCaret(toU16(inserted));
        QCOMPARE(changes, change);
        QCOMPARE(text(), after);
        QCOMPARE(clipboard->writes, QStringList{after});
        QCOMPARE(box->modelSelection().end, std::size_t(caret + toU16(inserted).size()));
    }

    void oddUnitsGoInWithoutLoss()
    {
        window->InsertAtCaret(u"ab");
        box->setModelCaret(1);
        const std::u16string odd(u"\xD800\0\xDC00\uFDD0\r", 5);
        window->InsertAtCaret(odd);
        QCOMPARE(box->modelText(), std::u16string(u"a\xD800\0\xDC00\uFFFD\r\nb", 8));
        window->InsertAtCaret(std::u16string(5000, u'\xDC00'));
        QCOMPARE(box->modelText().size(), std::size_t(2048));
        QVERIFY(
            box->modelText().starts_with(std::u16string(u"a\xD800\0\xDC00\uFFFD\r\n\xDC00", 8)));
        QVERIFY(box->modelText().ends_with(u"\xDC00"
                                           u"b"));
    }
};

QTEST_MAIN(InputBoxTest)
#include "input_box_test.moc"
