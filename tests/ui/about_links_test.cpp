#include "core/link_targets.h"
#include "platform/desktop/open_link.h"
#include "platform/qt_text.h"
#include "ui/aboutZinpod.h"
#include "ui/muZinpod.h"
#include "ui/sorvelan.h"
#include "ui/widgets/click_label.h"
#include "widget_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

class AboutLinksTest : public MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<TfrmAboutZinpod> about;
    QStringList opened;

    QAction* trayItem(const QString& name) { return window->findChild<QAction*>(name); }
    // The main window's own label; the about window, its child, has one of the same name.
    QLabel* mainVersionLabel()
    {
        return window->findChild<QLabel*>(QStringLiteral("lbVer"), Qt::FindDirectChildrenOnly);
    }
    QLabel* aboutVersionLabel() { return about->findChild<QLabel*>(QStringLiteral("lbVer")); }
    void showPageHolding(QWidget* widget)
    {
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (const int index = pages->indexOf(w); index >= 0)
                pages->setCurrentIndex(index);
        }
    }
    static QColor textColour(const QWidget* widget)
    {
        return widget->palette().color(QPalette::WindowText);
    }

private slots:
    void init()
    {
        opened.clear();
        setLinkOpener([this](const QString& address) { opened << address; });
        openWindow();
        about = std::make_unique<TfrmAboutZinpod>(window.get());
        frmAboutZinpod = about.get();
    }

    void cleanup()
    {
        frmAboutZinpod = nullptr;
        about.reset();
        closeWindow();
        VersionText.clear();
        setLinkOpener({});
    }

    void aboutWindowIsFixedAndHasNoTitleBarButtons()
    {
        QCOMPARE(about->windowTitle(), QStringLiteral("진포드는..."));
        QCOMPARE(about->size(), QSize(294, 378));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!about->isVisible());
    }

    void changeLogHasItsLinesExactly()
    {
        const QStringList expected = {
            QStringLiteral("V2.0 ::: 2012/03/16"),
            QStringLiteral("* 복사 루틴 개선 (입력상자에 내용을 쓰면 "),
            QStringLiteral("자동으로 클립보드로 복사함)"),
            QStringLiteral("* 입력상자을 6줄로 늘임"),
            QStringLiteral("+ 새 이모티콘 분류 / 추가"),
            QStringLiteral("+ 얼굴 관련 특수 문자 추가"),
            QStringLiteral("+ SMS 문자 이모티콘 추가"),
            QStringLiteral("+ 애니메이션 이모티콘 링크 추가"),
            QStringLiteral("+ 이모티콘 관련 사이트 정보/팁 추가"),
            QString(),
            QStringLiteral("V1.2 ::: 2012/03/05"),
            QStringLiteral("* Windows XP / Vista / 7"),
            QStringLiteral("+ 트레이 상주 프로그램으로 바꿈"),
            QStringLiteral("+ 메뉴를 통해서 문자를 선택할 수 있음"),
            QStringLiteral("+ 기호 추가"),
            QStringLiteral("+ 기능 개선"),
            QString(),
            QStringLiteral("V1.0 ::: 2012/03/04"),
            QStringLiteral("* Public Beta"),
            QStringLiteral("+ 라틴어 악센트 / 특수 기호를 자동으로 "),
            QStringLiteral("클립보드에 복사"),
            QStringLiteral("+ 반투명하게 / 항상 위로 기능"),
        };
        auto* log = about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QStringList lines;
        for (QTextBlock block = log->document()->begin(); block.isValid(); block = block.next())
            lines << block.text();
        QCOMPARE(lines, expected);
        QVERIFY(log->isReadOnly());
    }

    void versionLabelFollowsTheCarriedTextOnEveryShowing()
    {
        QCOMPARE(aboutVersionLabel()->text(), QStringLiteral("Ver"));
        VersionText = QStringLiteral("V 2.0 beta");
        about->show();
        QCOMPARE(aboutVersionLabel()->text(), QStringLiteral("V 2.0 beta"));
        // Sized to its text, the left edge fixed.
        QCOMPARE(aboutVersionLabel()->x(), 75);
        QVERIFY(aboutVersionLabel()->width() >= aboutVersionLabel()->sizeHint().width());
        about->hide();
        VersionText = QStringLiteral("V3");
        about->show();
        QCOMPARE(aboutVersionLabel()->text(), QStringLiteral("V3"));
    }

    // The test program carries no version data.
    void mainVersionLabelReadsVAlone()
    {
        QCOMPARE(mainVersionLabel()->text(), QStringLiteral("V"));
    }

    void aboutItemCarriesTheMainLabelIntoTheModalWindow()
    {
        VersionText = QStringLiteral("stale");
        mainVersionLabel()->setText(QStringLiteral("V2.0.0.20"));
        bool wasModal = false;
        QString shown;
        QTimer::singleShot(0, about.get(), [&] {
            wasModal = QApplication::activeModalWidget() == about.get();
            shown = aboutVersionLabel()->text();
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("Button1")),
                              Qt::LeftButton);
        });
        trayItem(QStringLiteral("pmAboutZinpod"))->trigger();
        QVERIFY(wasModal);
        QCOMPARE(VersionText, QStringLiteral("V2.0.0.20"));
        QCOMPARE(shown, QStringLiteral("V2.0.0.20"));
        QVERIFY(!about->isVisible());
        QCOMPARE(trayItem(QStringLiteral("pmAboutZinpod"))->text(), QStringLiteral("진포드 V2.0"));
    }

    void aboutItemWhileOpenOpensNoSecondWindow()
    {
        bool nestedReturned = false;
        bool stillOpen = false;
        QTimer::singleShot(0, about.get(), [&] {
            trayItem(QStringLiteral("pmAboutZinpod"))->trigger();
            nestedReturned = true;
            stillOpen = about->isVisible() && QApplication::activeModalWidget() == about.get();
            about->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        trayItem(QStringLiteral("pmAboutZinpod"))->trigger();
        QVERIFY(nestedReturned);
        QVERIFY(stillOpen);
        QCOMPARE(window->findChildren<TfrmAboutZinpod*>().size(), 1);
    }

    // A window manager that minimises it anyway (openbox) gets it back on screen at once.
    void minimisedAboutWindowComesBack()
    {
        bool back = false;
        QTimer::singleShot(0, about.get(), [&] {
            about->setWindowState(Qt::WindowMinimized);
            back = QTest::qWaitFor([&] { return !about->isMinimized(); }) && about->isVisible();
            about->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        trayItem(QStringLiteral("pmAboutZinpod"))->trigger();
        QVERIFY(back);
    }

    // Whatever was on screen when the window opened is blocked, and only that: a main
    // window opened from the tray afterwards takes clicks.
    void aboutWindowBlocksOnlyWhatShowedAtItsOpening_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("main window shown before") << true;
        QTest::newRow("main window opened afterwards") << false;
    }

    void aboutWindowBlocksOnlyWhatShowedAtItsOpening()
    {
        QFETCH(bool, shownBefore);
        window->setVisible(shownBefore);
        QString inserted = QStringLiteral("not run");
        QTimer::singleShot(0, about.get(), [&] {
            trayItem(QStringLiteral("pmOpenMainWindow"))->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            // Through the window system, which holds back what a modal window blocks.
            const QWidget* letter = window->findChild<QWidget*>(QStringLiteral("sbtnA1"));
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              letter->mapTo(window.get(), letter->rect().center()));
            inserted = text();
            about->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        trayItem(QStringLiteral("pmAboutZinpod"))->trigger();
        QCOMPARE(inserted, shownBefore ? QString() : QStringLiteral("\u00E0"));
        QVERIFY(!about->isVisible());
    }

    // Only OK closes the window; Enter presses it, Esc and the window manager's close
    // do nothing.
    void onlyOkClosesTheAboutWindow()
    {
        bool afterEsc = false;
        bool afterClose = false;
        QTimer::singleShot(0, about.get(), [&] {
            QTest::keyClick(about.get(), Qt::Key_Escape);
            afterEsc = about->isVisible();
            QCloseEvent close; // as the window manager's close arrives
            QApplication::sendEvent(about->windowHandle(), &close);
            afterClose = about->isVisible();
            QTest::keyClick(about.get(), Qt::Key_Return);
        });
        trayItem(QStringLiteral("pmAboutZinpod"))->trigger();
        QVERIFY(afterEsc);
        QVERIFY(afterClose);
        QVERIFY(!about->isVisible());
    }

    // Centred on the work area at its first showing, not over the main window; then
    // back where the user left it.
    void aboutWindowKeepsItsPlace()
    {
        const QRect workArea = about->screen()->availableGeometry();
        window->move(workArea.topLeft() + QPoint(10, 10));
        about->show();
        QVERIFY((about->geometry().center() - workArea.center()).manhattanLength() <= 2);
        const QPoint moved = workArea.topLeft() + QPoint(40, 30);
        about->move(moved);
        about->hide();
        window->move(workArea.topLeft() + QPoint(200, 150));
        about->show();
        QCOMPARE(about->pos(), moved);
    }

    // The text model joins lines with CR LF; so does what the user copies out of the log.
    void aboutTextsJoinLinesWithCrLf()
    {
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("유니코드 문자/이모티콘을 쉽게 입력할 수 있게\r\n"
                                "도와주는 유틸리티입니다. Freeware 입니다."));
        auto* log = about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QTextCursor lines(log->document());
        lines.setPosition(0);
        lines.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        lines.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        log->setTextCursor(lines);
        log->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("V2.0 ::: 2012/03/16\r\n* 복사 루틴 개선 (입력상자에 내용을 쓰면 "
                                "\r\n자동으로 클립보드로 복사함)"));
    }

    void eachLinkOpensItsPage_data()
    {
        using link_targets::Role;
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("role");
        QTest::newRow("lbADLine") << "lbADLine" << int(Role::MakerHome);
        QTest::newRow("lbUpdate") << "lbUpdate" << int(Role::ProductPage);
        QTest::newRow("lbGoGIF") << "lbGoGIF" << int(Role::EmoticonPost);
        QTest::newRow("lbEmoticonsLinks") << "lbEmoticonsLinks" << int(Role::EmoticonPost);
        QTest::newRow("pmGIFEmoticons") << "pmGIFEmoticons" << int(Role::EmoticonPost);
        QTest::newRow("pmPandadog") << "pmPandadog" << int(Role::PandadogEmoticons);
        QTest::newRow("pmOnion") << "pmOnion" << int(Role::OnionEmoticons);
        QTest::newRow("pmRabbit") << "pmRabbit" << int(Role::RabbitEmoticons);
        QTest::newRow("pmYojo") << "pmYojo" << int(Role::YojoEmoticons);
    }

    // A label is clicked in the shown window; a tray item is chosen while it is hidden.
    void eachLinkOpensItsPage()
    {
        QFETCH(QString, trigger);
        QFETCH(int, role);
        const QString address = toQString(link_targets::linkTarget(link_targets::Role(role)));
        if (auto* label = window->findChild<ClickLabel*>(trigger)) {
            showPageHolding(label);
            QTest::mouseClick(label, Qt::LeftButton);
            QVERIFY(window->isVisible());
        } else {
            window->hide();
            trayItem(trigger)->trigger();
            QVERIFY(!window->isVisible());
        }
        QCOMPARE(opened, QStringList{address});
        QVERIFY(clipboard->writes.isEmpty());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void linkLabelsLightUpUnderTheMouse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("atRest");
        QTest::newRow("lbADLine") << "lbADLine" << QColor(192, 192, 192);
        QTest::newRow("lbUpdate") << "lbUpdate" << QColor(192, 192, 192);
        QTest::newRow("lbGoGIF") << "lbGoGIF" << QColor(0, 0, 0);
        QTest::newRow("lbEmoticonsLinks") << "lbEmoticonsLinks" << QColor(0, 0, 0);
    }

    void linkLabelsLightUpUnderTheMouse()
    {
        QFETCH(QString, name);
        QFETCH(QColor, atRest);
        auto* label = window->findChild<ClickLabel*>(name);
        showPageHolding(label);
        QCOMPARE(textColour(label), atRest);
        QTest::mouseMove(window.get(), label->mapTo(window.get(), label->rect().center()));
        QCOMPARE(textColour(label), QColor(120, 197, 237));
        QTest::mouseMove(window.get(), QPoint(5, window->height() / 2));
        QCOMPARE(textColour(label), atRest);
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(AboutLinksTest)
#include "about_links_test.moc"
