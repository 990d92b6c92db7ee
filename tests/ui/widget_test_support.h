// Shared by the widget tests: a clipboard that records every write and can be
// told to refuse, the main window shown over it, and a way to answer the modal error box.
#pragma once

#include "platform/clipboard/clipboard.h"
#include "platform/qt_text.h"
#include "platform/tray/fake_tray_backend.h"
#include "platform/tray/tray_icon.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

class FakeClipboard : public ClipboardBackend
{
public:
    struct State
    {
        QStringList writes;
        QString held;
        bool refuse = false;
    };

    explicit FakeClipboard(std::shared_ptr<State> shared) : state(std::move(shared)) {}

    bool setText(const QString& text, QString& error) override
    {
        if (state->refuse) {
            error = QStringLiteral("held by another program");
            return false;
        }
        state->writes << text;
        state->held = text;
        return true;
    }

    std::optional<QString> text(QString& error) override
    {
        if (state->refuse) {
            error = QStringLiteral("held by another program");
            return std::nullopt;
        }
        return state->held;
    }

private:
    std::shared_ptr<State> state;
};

inline std::shared_ptr<FakeClipboard::State> installFakeClipboard()
{
    auto state = std::make_shared<FakeClipboard::State>();
    setClipboardBackend(std::make_unique<FakeClipboard>(state));
    return state;
}

// The main window, shown over a fresh fake clipboard, and its input box. Each test
// class's init() calls openWindow() and its cleanup() closeWindow(), around its own set-up.
class MainWindowFixture : public QObject
{
protected:
    std::unique_ptr<TfrmZinpod> window;
    InputBox* box = nullptr;
    std::shared_ptr<FakeClipboard::State> clipboard;

    void openWindow()
    {
        clipboard = installFakeClipboard();
        // The offscreen platform has no tray: one of the test's own holds the icon.
        CoolTrayIcon::setBackendMaker([](QObject* parent) {
            return std::vector<TrayBackend*>{new FakeTrayBackend(parent, true)};
        });
        window = std::make_unique<TfrmZinpod>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        box = window->findChild<InputBox*>(QStringLiteral("Memo1"));
        QVERIFY(box);
    }

    // Terminating belongs to the whole process: no test may leave it set for the next.
    void closeWindow()
    {
        window.reset();
        box = nullptr;
        setClipboardBackend(nullptr);
        CoolTrayIcon::setBackendMaker(nullptr);
        Terminating = false;
    }

    QString text() const { return toQString(box->modelText()); }

    void select(int start, int end)
    {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
};

// Closes the next modal message box once it shows, recording its caption, its text,
// the window it stands over and whether it stays on top.
struct ErrorBoxWatcher
{
    QString caption;
    QString text;
    QWindow* transientParent = nullptr;
    bool staysOnTop = false;

    void arm()
    {
        QTimer::singleShot(0, [this] { closeWhenShown(); });
    }

private:
    void closeWhenShown()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            transientParent = box->windowHandle()->transientParent();
            staysOnTop = box->windowHandle()->flags() & Qt::WindowStaysOnTopHint;
            box->accept();
            return;
        }
        QTimer::singleShot(10, [this] { closeWhenShown(); });
    }
};

// What a real double click delivers: press, release, double-click press, release.
// (QTest::mouseDClick sends the double-click event alone.)
inline void doubleClick(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, centre);
    QMouseEvent press(QEvent::MouseButtonDblClick, centre, widget->mapToGlobal(centre),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, centre);
}
