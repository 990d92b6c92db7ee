// A window closed again and again while it has the focus, then shown once more: one
// change of the focus inside it must tell the application of one new focus object.
#include "platform/qt_workarounds/focus_window_connections.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>
#include <memory>

class FocusWindowConnectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void aFocusChangeInAWindowClosedBeforeIsToldOnce_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<int>("notices");
        // Each closing while focused leaves Qt's connection behind: one notice more.
        QTest::newRow("Qt alone") << false << 6;
        QTest::newRow("connections of destroyed windows dropped") << true << 1;
    }

    void aFocusChangeInAWindowClosedBeforeIsToldOnce()
    {
        QFETCH(bool, dropped);
        QFETCH(int, notices);
        const std::unique_ptr<QObject> watch(dropped ? dropFocusConnectionsOfDestroyedWindows()
                                                     : nullptr);
        QWidget window;
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        const auto showActive = [&window] {
            window.show();
            window.activateWindow();
            return QTest::qWaitForWindowActive(&window);
        };
        for (int closing = 0; closing < 5; ++closing) {
            QVERIFY(showActive());
            window.close();
        }
        QVERIFY(showActive());
        first->setFocus();
        QSignalSpy focusObjectNotices(qApp, &QGuiApplication::focusObjectChanged);
        second->setFocus();
        QCOMPARE(focusObjectNotices.count(), notices);
    }
};

QTEST_MAIN(FocusWindowConnectionsTest)
#include "focus_window_connections_test.moc"
