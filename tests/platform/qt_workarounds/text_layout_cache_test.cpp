// A plain-text editor's line laid out on screen: whether its layout keeps the shaped
// glyphs for the next paint and the caret, by Qt alone and with the box's call.
#include "platform/qt_workarounds/text_layout_cache.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

class TextLayoutCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void aLaidOutLineKeepsItsGlyphs_data()
    {
        QTest::addColumn<bool>("kept");
        // Qt's own layout drops them: the workaround is still needed while this row holds.
        QTest::newRow("Qt alone") << false;
        QTest::newRow("shapes kept") << true;
    }

    void aLaidOutLineKeepsItsGlyphs()
    {
        QFETCH(bool, kept);
        QPlainTextEdit edit;
        edit.setPlainText(QString(2000, u'가'));
        if (kept)
            keepShapes(edit.document()->firstBlock());
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.textCursor().insertText(QStringLiteral("x"));
        edit.repaint();
        QCOMPARE(edit.document()->firstBlock().layout()->cacheEnabled(), kept);
    }
};

QTEST_MAIN(TextLayoutCacheTest)
#include "text_layout_cache_test.moc"
