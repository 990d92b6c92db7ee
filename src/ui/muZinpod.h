// The main window: the input box with its auto-copy and menu, the accent row, the
// character pages, the drop-down lists and greeting presets, the links, and the
// tray icon with its menu.
#pragma once

#include "core/catalogue.h"
#include "core/link_targets.h"
#include "core/quick_copy.h"

#include <QString>
#include <QWidget>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CoolTrayIcon;
class InputBox;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

// Process-wide tables and flags filled by the creation sequence.
extern std::vector<std::u16string> AccentLetters;
extern std::vector<std::u16string> LatinMenuTexts;
extern std::vector<std::u16string> SpecialSymbols;
extern bool Terminating;

// The program file's FileVersion, or the empty text.
QString GetFileVersionText();

class TfrmZinpod : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmZinpod(QWidget* parent = nullptr);

    bool startsVisible() const;

    // The one way the program puts text into the box.
    void InsertAtCaret(std::u16string_view text);
    void InsertButtonCaption(QObject* sender);
    void sbtnA1Click(QObject* sender);
    void Memo1Change();

    void ShowAccentRow();
    void AccentRowToUpper();
    void AccentRowToLower();
    void sbtnCapClick();

    void dropDownListChange(QComboBox* list);
    void greetingClick(const catalogue::Greeting& greeting);

    void pmCopyNowClick();
    void pmPasteClick();
    void pmEmptyMemoClick();
    void pmTransparentlyClick();
    void pmAlwaysOnTopClick();

    // The one way the program opens a web page.
    void OpenLink(std::u16string_view address);

    void CoolTrayIcon1Startup(bool& showMainForm);
    void FormCloseQuery(bool& canClose);
    // The session is ending: consent, and let every close go ahead.
    void queryEndSession();
    void pmOpenMainWindowClick();
    void pmTerminateNowClick();
    void pmAboutZinpodClick();
    void quickCopyItemClick(const quick_copy::Submenu& submenu, QAction* item);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createHeaderBand();
    void createInputBox();
    void createAccentRow();
    void createClearPictures();
    void createPages();
    void createCharacterPage(QWidget* page, std::span<const catalogue::CharButton> buttons);
    void createGreetingPage(QWidget* page);
    void createPictureAndTipsPages(QWidget* gifPage, QWidget* tipsPage);
    void createDropDownLists();
    void createStatusBar();
    void createBoxMenu();
    void createTrayMenu();
    void createTrayIcon();
    void connectLinks();
    void setTabOrder();

    void FormCreate();
    void setUpDropDownLists();
    void buildQuickCopySubmenus();
    std::size_t quickCopyItemCount(const quick_copy::Submenu& submenu) const;
    // Item i's text as its source holds it (from 1), read when asked.
    std::u16string quickCopySourceText(const quick_copy::Submenu& submenu, std::size_t i) const;
    void openBoxMenu(const QPoint& at);
    void flash(const QColor& colour);

    InputBox* Memo1 = nullptr;
    QToolButton* sbtnCap = nullptr;
    std::array<QToolButton*, 13> accentButtons{};
    QLabel* lbVer = nullptr;
    QTabWidget* PageControl1 = nullptr;
    std::vector<QComboBox*> dropDownLists;
    QMenu* PopupMenu1 = nullptr;
    QAction* pmTransparently = nullptr;
    QAction* pmAlwaysOnTop = nullptr;
    QMenu* PopupTray = nullptr;
    CoolTrayIcon* CoolTrayIcon1 = nullptr;
    bool placed = false;
    bool snapping = false;
    bool sessionEnding = false;
};
