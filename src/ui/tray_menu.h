// The tray menu PopupTray: the about item, the emoticon sites, the seven quick-copy
// submenus, "열기" and "끝내기". It builds its items and tells what was chosen; the
// main window acts on it.
#pragma once

#include "core/quick_copy.h"

#include <QMenu>
#include <array>
#include <cstddef>

class TrayMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TrayMenu(QWidget* parent);

    // A step of the window's creation: each quick-copy submenu gets its items, item i
    // named by the submenu's prefix and i.
    void buildQuickCopySubmenus();
    // The quick-copy submenu that holds the item; null for anything else.
    const quick_copy::Submenu* quickCopySubmenuOf(const QObject* item) const;

signals:
    void aboutChosen();
    void siteChosen(std::size_t site);                        // a row of quick_copy::kSiteItems
    void quickCopyChosen(std::size_t submenu, QAction* item); // a row of quick_copy::kSubmenus
    void openChosen();
    void terminateChosen();

private:
    std::array<QMenu*, quick_copy::kSubmenus.size()> quickCopyMenus{};
};
