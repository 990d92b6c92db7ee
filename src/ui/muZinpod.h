// The main window: the input box with its auto-copy and menu, the accent row, the
// character pages, the drop-down lists and greeting presets, the links, and the
// tray icon with its menu.
//
// One class over several files, group by group below; each group's members stand
// in the file named above it. Handlers carry the names the controls' events are
// known by (sbtnA1Click serves every character button, Image1Click the three
// clear pictures); shared work sits behind them.
#pragma once

#include "core/catalogue.h"
#include "core/input_text.h"

#include <QString>
#include <QWidget>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ClickLabel;
class CoolTrayIcon;
class InputBox;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TrayMenu;

// Process-wide: the accent row's letters as it shows them, and whether "끝내기" was chosen.
extern std::vector<std::u16string> AccentLetters;
extern bool Terminating;

// The program file's FileVersion, or the empty text.
QString GetFileVersionText();

class TfrmZinpod : public QWidget
{
    Q_OBJECT

public:
    // muZinpod.cpp: the window itself, its creation sequence, tab order, place and snap.
    explicit TfrmZinpod(QWidget* parent = nullptr);
    bool startsVisible() const;

    // muZinpod_input.cpp: the input box, the insertion rule and auto-copy.
    // The one way the program puts text into the box.
    void InsertAtCaret(std::u16string_view text);
    void InsertButtonCaption(QObject* sender);
    void sbtnA1Click(QObject* sender);
    void Memo1Change();

    // muZinpod_accent.cpp: the accent row and its capital toggle.
    void ShowAccentRow();
    void AccentRowToUpper();
    void AccentRowToLower();
    void sbtnCapClick();

    // muZinpod_lists.cpp: the eight drop-down lists.
    void cbSimpleEmoticonsChange(QObject* sender);
    void cbDescEmoticonsChange(QObject* sender);
    void cbNumbersChange(QObject* sender);
    void cbMathChange(QObject* sender);
    void cbMusicalChange(QObject* sender);
    void cbArrowsChange(QObject* sender);
    void cbLinesChange(QObject* sender);
    void cbShapesChange(QObject* sender);

    // muZinpod_pages.cpp: the tab control, the character pages and the greetings.
    void SpeedButton128Click(QObject* sender);
    void SpeedButton129Click(QObject* sender);
    void SpeedButton130Click(QObject* sender);
    void SpeedButton131Click(QObject* sender);
    void SpeedButton13212Click(QObject* sender);
    void SpeedButton133Click(QObject* sender);
    void SpeedButton134Click(QObject* sender);
    void SpeedButton135Click(QObject* sender);
    void SpeedButton136Click(QObject* sender);
    void SpeedButton137Click(QObject* sender);

    // muZinpod_boxmenu.cpp: the box's menu, its flashes and the two window options.
    void pmCopyNowClick();
    void pmPasteClick();
    void pmEmptyMemoClick();
    void Image1Click();
    void pmTransparentlyClick();
    void pmAlwaysOnTopClick();

    // muZinpod_links.cpp: the web links, from the labels and the tray's site items.
    // The one way the program opens a web page.
    void OpenLink(std::u16string_view address);
    void lbADLineClick();
    void lbUpdateClick();
    void lbGoGIFClick();
    void lbEmoticonsLinksClick();
    void lbADLineMouseEnter();
    void lbADLineMouseLeave();
    void lbUpdateMouseEnter();
    void lbUpdateMouseLeave();
    void lbGoGIFMouseEnter();
    void lbGoGIFMouseLeave();
    void lbEmoticonsLinksMouseEnter();
    void lbEmoticonsLinksMouseLeave();
    void pmGIFEmoticonsClick();
    void pmPandadogClick();
    void pmOnionClick();
    void pmRabbitClick();
    void pmYojoClick();

    // muZinpod_version.cpp: the version label and the about window.
    void pmAboutZinpodClick();

    // muZinpod_tray.cpp: life in the tray, the quick copies, closing and the session's end.
    void CoolTrayIcon1Startup(bool& showMainForm);
    void FormCloseQuery(bool& canClose);
    void pmOpenMainWindowClick();
    void pmTerminateNowClick();
    void LatinLowerItemClick(QObject* sender);
    void LatinUpperItemClick(QObject* sender);
    void SimpleEmoticonItemClick(QObject* sender);
    void DescEmoticonItemClick(QObject* sender);
    void ArrowItemClick(QObject* sender);
    void NumberItemClick(QObject* sender);
    void SpecialItemClick(QObject* sender);

protected:
    // muZinpod.cpp
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // muZinpod_tray.cpp
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // muZinpod.cpp
    void FormCreate();
    void setTabOrder();
    bool placed = false;
    bool snapping = false;

    // muZinpod_layout.cpp: the fixed frame, the picture and tips pages, the status bar.
    void createHeaderBand();
    void createClearPictures();
    void createPictureAndTipsPages(QWidget* gifPage, QWidget* tipsPage);
    void createStatusBar();
    QLabel* lbVer = nullptr;

    // muZinpod_input.cpp
    void createInputBox();
    void applyEdit(const input_text::Edit& edit);
    // The auto-copy of the box's whole text.
    void copyWhole(const std::u16string& text);
    InputBox* Memo1 = nullptr;

    // muZinpod_accent.cpp
    void createAccentRow();
    QToolButton* sbtnCap = nullptr;
    std::array<QToolButton*, 13> accentButtons{};

    // muZinpod_lists.cpp
    void createDropDownLists();
    void setUpDropDownLists();
    void dropDownListChange(QObject* sender);
    std::vector<QComboBox*> dropDownLists; // in the catalogue's order

    // muZinpod_pages.cpp
    void createPages();
    void createCharacterPage(QWidget* page, std::span<const catalogue::CharButton> buttons);
    void createGreetingPage(QWidget* page);
    void greetingClick(QObject* sender);
    QTabWidget* PageControl1 = nullptr;
    std::vector<QToolButton*> greetingButtons; // in the catalogue's order

    // muZinpod_boxmenu.cpp
    void createBoxMenu();
    void openBoxMenu(const QPoint& at);
    void flash(const QColor& colour);
    QMenu* PopupMenu1 = nullptr;
    QAction* pmTransparently = nullptr;
    QAction* pmAlwaysOnTop = nullptr;

    // muZinpod_links.cpp
    void connectLinkLabel(ClickLabel* label, void (TfrmZinpod::*click)(),
                          void (TfrmZinpod::*enter)(), void (TfrmZinpod::*leave)());
    ClickLabel* lbADLine = nullptr;
    ClickLabel* lbUpdate = nullptr;
    ClickLabel* lbGoGIF = nullptr;
    ClickLabel* lbEmoticonsLinks = nullptr;

    // muZinpod_tray.cpp
    void createTrayMenu();
    void createTrayIcon();
    void copyQuickCopyItem(QObject* sender);
    void putBackFromMinimised();
    TrayMenu* PopupTray = nullptr;
    CoolTrayIcon* CoolTrayIcon1 = nullptr;
    bool quitRequested = false;
};
