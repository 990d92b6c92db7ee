#include "platform/qt_text.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"
#include "widget_test_support.h"

#include <QToolButton>
#include <QtTest>

class AccentRowTest : public MainWindowFixture
{
    Q_OBJECT

    QToolButton* button(const char* name) { return window->findChild<QToolButton*>(name); }
    QString captions()
    {
        QString all;
        for (const char* name :
             {"sbtnA1", "sbtnA2", "sbtnA3", "sbtnA4", "sbtnE1", "sbtnE2", "sbtnI1", "sbtnO1",
              "sbtnO2", "sbtnO3", "sbtnU1", "sbtnU2", "sbtnC1"})
            all += button(name)->text();
        return all;
    }

    const QString small = QStringLiteral("\u00E0\u00E1\u00E2\u00E3\u00E9\u00EA\u00ED\u00F3\u00F4"
                                         "\u00F5\u00FA\u00FC\u00E7");
    const QString capitals = QStringLiteral("\u00C0\u00C1\u00C2\u00C3\u00C9\u00CA\u00CD\u00D3"
                                            "\u00D4\u00D5\u00DA\u00DC\u00C7");

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void startsWithSmallLettersAtItsPlaces()
    {
        QCOMPARE(captions(), small);
        QCOMPARE(button("sbtnCap")->geometry(), QRect(36, 155, 52, 26));
        QCOMPARE(button("sbtnA1")->geometry(), QRect(94, 155, 27, 26));
        QCOMPARE(button("sbtnC1")->geometry(), QRect(430, 155, 27, 26));
        QVERIFY(button("sbtnCap")->isCheckable());
        QVERIFY(!button("sbtnCap")->isChecked());
    }

    void toggleSwitchesCaptionsAndTheInsertedCase()
    {
        QTest::mouseClick(button("sbtnCap"), Qt::LeftButton);
        QVERIFY(button("sbtnCap")->isChecked());
        QCOMPARE(captions(), capitals);
        QTest::mouseClick(button("sbtnC1"), Qt::LeftButton);
        QTest::mouseClick(button("sbtnCap"), Qt::LeftButton);
        QCOMPARE(captions(), small);
        QTest::mouseClick(button("sbtnC1"), Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("\u00C7\u00E7"));
        QCOMPARE(clipboard->held, QStringLiteral("\u00C7\u00E7"));
        QVERIFY(!button("sbtnCap")->isChecked());
    }

    void doubleClickSwitchesTwice()
    {
        doubleClick(button("sbtnCap"));
        QCOMPARE(captions(), small);
        QVERIFY(!button("sbtnCap")->isChecked());
        doubleClick(button("sbtnA1"));
        QCOMPARE(text(), QStringLiteral("\u00E0\u00E0"));
    }

    void pressReleasedOutsideChangesNothing()
    {
        QToolButton* toggle = button("sbtnCap");
        QTest::mousePress(toggle, Qt::LeftButton);
        QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(captions(), small);
        QVERIFY(!toggle->isChecked());
    }

    void switchingTheCaseLeavesBoxAndClipboardAlone()
    {
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(button("sbtnCap"), Qt::LeftButton);
        QCOMPARE(captions(), capitals);
        QVERIFY(text().isEmpty());
        QVERIFY(clipboard->writes.isEmpty());
    }
};

QTEST_MAIN(AccentRowTest)
#include "accent_row_test.moc"
