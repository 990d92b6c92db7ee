#include "ui/tray_menu.h"

#include "platform/desktop/case_mapping.h"
#include "platform/qt_text.h"
#include "ui/controls.h"

#include <QAction>

namespace {

// Menu captions show every character: a lone '&' would become an access key.
QString menuCaption(std::u16string_view text)
{
    return toQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent)
{
    named(this, "PopupTray");
    connect(menuItem(this, "pmAboutZinpod", QStringLiteral("진포드 V2.0")), &QAction::triggered,
            this, &TrayMenu::aboutChosen);
    menuSeparator(this, "N3");

    QMenu* sites = submenu(this, "N6", QStringLiteral("이모티콘 사이트"));
    for (std::size_t row = 0; row < quick_copy::kSiteItems.size(); ++row) {
        const quick_copy::SiteItem& site = quick_copy::kSiteItems[row];
        QAction* item = menuItem(sites, site.name, toQString(site.caption));
        connect(item, &QAction::triggered, this, [this, row] { emit siteChosen(row); });
        if (row == 0) {
            sites->setDefaultAction(item);
            menuSeparator(sites, "N9");
        }
    }
    menuSeparator(this, "N7");

    for (std::size_t row = 0; row < quick_copy::kSubmenus.size(); ++row) {
        const quick_copy::Submenu& quickCopy = quick_copy::kSubmenus[row];
        quickCopyMenus[row] = submenu(this, quickCopy.name, toQString(quickCopy.caption));
    }
    menuSeparator(this, "N2");

    QAction* open = menuItem(this, "pmOpenMainWindow", QStringLiteral("열기"));
    setDefaultAction(open);
    connect(open, &QAction::triggered, this, &TrayMenu::openChosen);
    menuSeparator(this, "N4");
    connect(menuItem(this, "pmTerminateNow", QStringLiteral("끝내기")), &QAction::triggered, this,
            &TrayMenu::terminateChosen);
}

void TrayMenu::buildQuickCopySubmenus()
{
    for (std::size_t row = 0; row < quick_copy::kSubmenus.size(); ++row) {
        const quick_copy::Submenu& quickCopy = quick_copy::kSubmenus[row];
        QMenu* menu = quickCopyMenus[row];
        menu->clear();
        const std::vector<std::u16string_view> texts = quick_copy::itemTexts(quickCopy);
        for (std::size_t i = 1; i <= texts.size(); ++i) {
            std::u16string caption(texts[i - 1]);
            if (quick_copy::showsUpperCase(quickCopy.source))
                caption = toUpperUnits(caption);
            QAction* item = named(menu->addAction(menuCaption(caption)),
                                  quick_copy::itemName(quickCopy.itemPrefix, i));
            connect(item, &QAction::triggered, this,
                    [this, row, item] { emit quickCopyChosen(row, item); });
        }
    }
}

const quick_copy::Submenu* TrayMenu::quickCopySubmenuOf(const QObject* item) const
{
    for (std::size_t row = 0; row < quickCopyMenus.size(); ++row) {
        if (item && item->parent() == quickCopyMenus[row])
            return &quick_copy::kSubmenus[row];
    }
    return nullptr;
}
