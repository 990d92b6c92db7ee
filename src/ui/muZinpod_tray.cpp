// Life in the tray: the icon, its menu with the quick-copy submenus, opening and
// hiding the window, quitting and the end of the session.
#include "platform/case_mapping.h"
#include "platform/clipboard.h"
#include "platform/tray_icon.h"
#include "ui/controls.h"
#include "ui/muZinpod.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QSessionManager>

std::vector<std::u16string> LatinMenuTexts;
std::vector<std::u16string> SpecialSymbols;

namespace {

// Menu captions show every character: a lone '&' would become an access key.
QString menuCaption(std::u16string_view text)
{
    return toQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QMenu* submenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    sub->menuAction()->setObjectName(QLatin1String(name));
    return sub;
}

struct SiteItem
{
    const char* name;
    const char16_t* caption;
    link_targets::Role target;
};

constexpr SiteItem kSiteItems[] = {
    {"pmPandadog", u"판다독 이모티콘 (무료사용-상업적이용은안됨)",
     link_targets::Role::PandadogEmoticons},
    {"pmOnion", u"양파 이모티콘 (저작권정보표시-상업적사용안됨)",
     link_targets::Role::OnionEmoticons},
    {"pmRabbit", u"토끼 이모티콘 (저작권정보표시-상업적사용안됨)",
     link_targets::Role::RabbitEmoticons},
    {"pmYojo", u"요조 이모티콘 (저작권정보표시-무료사용)", link_targets::Role::YojoEmoticons},
};

} // namespace

void TfrmZinpod::createTrayMenu()
{
    PopupTray = new QMenu(this);
    PopupTray->setObjectName(QStringLiteral("PopupTray"));
    connect(menuItem(PopupTray, "pmAboutZinpod", QStringLiteral("진포드 V2.0")),
            &QAction::triggered, this, &TfrmZinpod::pmAboutZinpodClick);
    menuSeparator(PopupTray, "N3");

    QMenu* sites = submenu(PopupTray, "N6", QStringLiteral("이모티콘 사이트"));
    QAction* gifs = menuItem(sites, "pmGIFEmoticons", QStringLiteral("GIF 이모티콘 모음"));
    sites->setDefaultAction(gifs);
    connect(gifs, &QAction::triggered, this,
            [this] { OpenLink(link_targets::linkTarget(link_targets::Role::EmoticonPost)); });
    menuSeparator(sites, "N9");
    for (const SiteItem& site : kSiteItems) {
        connect(menuItem(sites, site.name, toQString(site.caption)), &QAction::triggered, this,
                [this, &site] { OpenLink(link_targets::linkTarget(site.target)); });
    }
    menuSeparator(PopupTray, "N7");

    for (const quick_copy::Submenu& quickCopy : quick_copy::kSubmenus)
        submenu(PopupTray, quickCopy.name.data(), toQString(quickCopy.caption));
    menuSeparator(PopupTray, "N2");

    QAction* open = menuItem(PopupTray, "pmOpenMainWindow", QStringLiteral("열기"));
    PopupTray->setDefaultAction(open);
    connect(open, &QAction::triggered, this, &TfrmZinpod::pmOpenMainWindowClick);
    menuSeparator(PopupTray, "N4");
    connect(menuItem(PopupTray, "pmTerminateNow", QStringLiteral("끝내기")), &QAction::triggered,
            this, &TfrmZinpod::pmTerminateNowClick);
}

void TfrmZinpod::createTrayIcon()
{
    CoolTrayIcon1 = new CoolTrayIcon(this);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setIcon(QIcon(QStringLiteral(":/assets/zinpod.png")));
    CoolTrayIcon1->setPopupMenu(PopupTray);
    CoolTrayIcon1->setLeftPopup(true);
    connect(CoolTrayIcon1, &CoolTrayIcon::startup, this, &TfrmZinpod::CoolTrayIcon1Startup);
    CoolTrayIcon1->finishLoading();
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager&) { queryEndSession(); }, Qt::DirectConnection);
}

bool TfrmZinpod::startsVisible() const
{
    return CoolTrayIcon1->showMainForm();
}

void TfrmZinpod::CoolTrayIcon1Startup(bool& showMainForm)
{
    showMainForm = false;
}

void TfrmZinpod::buildQuickCopySubmenus()
{
    for (const quick_copy::Submenu& quickCopy : quick_copy::kSubmenus) {
        auto* menu = findChild<QMenu*>(QLatin1String(quickCopy.name.data()));
        menu->clear();
        for (std::size_t i = 1; i <= quickCopyItemCount(quickCopy); ++i) {
            std::u16string caption = quickCopySourceText(quickCopy, i);
            if (quick_copy::showsUpperCase(quickCopy.source))
                caption = toUpperUnits(caption);
            QAction* item = menu->addAction(menuCaption(caption));
            item->setObjectName(
                QString::fromStdString(quick_copy::itemName(quickCopy.itemPrefix, i)));
            connect(item, &QAction::triggered, this,
                    [this, &quickCopy, item] { quickCopyItemClick(quickCopy, item); });
        }
    }
}

std::size_t TfrmZinpod::quickCopyItemCount(const quick_copy::Submenu& submenu) const
{
    switch (submenu.source) {
    case quick_copy::Source::LatinLower:
    case quick_copy::Source::LatinUpper:
        return LatinMenuTexts.size();
    case quick_copy::Source::SpecialSymbols:
        return SpecialSymbols.size();
    case quick_copy::Source::DropDownList:
        return std::size_t(findChild<QComboBox*>(QLatin1String(submenu.listName.data()))->count() -
                           1);
    }
    return 0;
}

std::u16string TfrmZinpod::quickCopySourceText(const quick_copy::Submenu& submenu,
                                               std::size_t i) const
{
    switch (submenu.source) {
    case quick_copy::Source::LatinLower:
    case quick_copy::Source::LatinUpper:
        return LatinMenuTexts[i - 1];
    case quick_copy::Source::SpecialSymbols:
        return SpecialSymbols[i - 1];
    case quick_copy::Source::DropDownList:
        return toU16(
            findChild<QComboBox*>(QLatin1String(submenu.listName.data()))->itemText(int(i)));
    }
    return {};
}

// Puts the item's one text on the clipboard; the window and the box stay as they are.
void TfrmZinpod::quickCopyItemClick(const quick_copy::Submenu& submenu, QAction* item)
{
    const std::optional<std::size_t> index =
        quick_copy::itemIndex(item->objectName().toStdString(), submenu.itemPrefix.size());
    if (!index || *index == 0 || *index > quickCopyItemCount(submenu))
        return;
    std::u16string text = quickCopySourceText(submenu, *index);
    if (quick_copy::copiesUpperCase(submenu.source))
        text = toUpperUnits(text);
    writeClipboardText(toQString(text));
}

void TfrmZinpod::pmOpenMainWindowClick()
{
    CoolTrayIcon1->ShowMainWindow();
}

// No question and nothing to save: the loop ends and takes the icon with it.
void TfrmZinpod::pmTerminateNowClick()
{
    Terminating = true;
    QCoreApplication::exit(0);
}

void TfrmZinpod::FormCloseQuery(bool& canClose)
{
    canClose = Terminating;
    if (!Terminating)
        CoolTrayIcon1->HideMainWindow();
}

// The end of the session is never refused, and the close query, which would
// refuse it, does not run while the session ends.
void TfrmZinpod::queryEndSession()
{
    sessionEnding = true;
}

void TfrmZinpod::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    if (!sessionEnding && !qApp->isSavingSession())
        FormCloseQuery(canClose);
    event->setAccepted(canClose);
}
