// Checked on Qt 6.4.2 (Debian 12) by running it, and on Qt 6.8.2 (Debian 13) by
// reading its source, which has the same code.
//
// Fusion draws a submenu item's arrow from QPixmapCache, under a key that holds the
// palette's cacheKey(). For the highlighted item it draws with a copy of the menu's
// palette whose arrow colour it has just changed, and every such copy gets a cacheKey
// of its own, even with the same colours: each paint of a highlighted submenu item
// adds a pixmap that is never found again, until the cache's 10,240 entries are full.
// Every quick copy through the tray menu highlights a submenu item, so the resident
// memory grew by some kilobytes a copy. Here each menu arrow is drawn with one kept
// palette for each set of colours, whose key stays the same.
//
// tests/platform/qt_workarounds/menu_arrow_pixmaps_test.cpp shows whether it is still
// needed: its row "Fusion alone" fails once Qt's own style finds the arrow again.
#include "platform/qt_workarounds/menu_arrow_pixmaps.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <deque>

namespace {

class MenuArrowPaletteStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!item || (element != PE_IndicatorArrowRight && element != PE_IndicatorArrowLeft)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem sameKey = *item;
        sameKey.palette = keptPalette(item->palette);
        sameKey.palette.setCurrentColorGroup(item->palette.currentColorGroup());
        QProxyStyle::drawPrimitive(element, &sameKey, painter, widget);
    }

private:
    // A menu's arrows come in a few sets of colours (normal, highlighted, disabled);
    // a theme's change brings new ones, which take the oldest one's place.
    static constexpr std::size_t kMostKept = 8;

    const QPalette& keptPalette(const QPalette& palette) const
    {
        for (const QPalette& kept : keptPalettes) {
            if (kept.cacheKey() == palette.cacheKey() || kept == palette)
                return kept;
        }
        if (keptPalettes.size() == kMostKept)
            keptPalettes.pop_front();
        return keptPalettes.emplace_back(palette);
    }

    mutable std::deque<QPalette> keptPalettes;
};

} // namespace

QStyle* styleReusingMenuArrowPixmaps(const QString& styleName)
{
    return new MenuArrowPaletteStyle(styleName);
}

void reuseMenuArrowPixmaps()
{
    QApplication::setStyle(styleReusingMenuArrowPixmaps(QApplication::style()->name()));
}
