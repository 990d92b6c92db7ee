// A menu whose submenu item is highlighted, painted again and again as a user's moves
// over it repaint it, with a pixmap of the test's own in a small QPixmapCache: a style
// that files every paint's arrow under a new key pushes that pixmap out.
#include "platform/qt_workarounds/menu_arrow_pixmaps.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <memory>

namespace {

const QString kOwnPixmap = QStringLiteral("menu-arrow-test-own-pixmap");

// The second of two submenu items highlighted, so that the arrows of both kinds show.
QImage paintHighlightedSubmenu(QStyle* style, int times)
{
    QMenu menu;
    menu.setStyle(style);
    menu.addAction(QStringLiteral("item"));
    menu.addMenu(QStringLiteral("submenu"));
    QMenu* highlighted = menu.addMenu(QStringLiteral("highlighted"));
    menu.popup(QPoint(10, 10));
    menu.setActiveAction(highlighted->menuAction());
    QImage image(menu.size(), QImage::Format_ARGB32);
    for (int i = 0; i < times; ++i) {
        image.fill(Qt::transparent);
        menu.render(&image);
    }
    return image;
}

} // namespace

class MenuArrowPixmapsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(16); // KiB; each pixmap counts one at least
    }

    void aHighlightedSubmenuArrowIsFoundAgain_data()
    {
        QTest::addColumn<bool>("reused");
        QTest::addColumn<bool>("ownPixmapStays");
        QTest::newRow("Fusion alone") << false << false;
        QTest::newRow("Fusion reusing menu arrows") << true << true;
    }

    void aHighlightedSubmenuArrowIsFoundAgain()
    {
        QFETCH(bool, reused);
        QFETCH(bool, ownPixmapStays);
        const QString fusion = QStringLiteral("Fusion");
        const std::unique_ptr<QStyle> style(reused ? styleReusingMenuArrowPixmaps(fusion)
                                                   : QStyleFactory::create(fusion));
        QPixmap own(8, 8);
        own.fill(Qt::red);
        QPixmapCache::insert(kOwnPixmap, own);
        paintHighlightedSubmenu(style.get(), 50);
        QCOMPARE(QPixmapCache::find(kOwnPixmap, &own), ownPixmapStays);
    }

    void reusedArrowsLookTheSame()
    {
        const QString fusion = QStringLiteral("Fusion");
        const std::unique_ptr<QStyle> alone(QStyleFactory::create(fusion));
        const std::unique_ptr<QStyle> reusing(styleReusingMenuArrowPixmaps(fusion));
        QCOMPARE(paintHighlightedSubmenu(reusing.get(), 2),
                 paintHighlightedSubmenu(alone.get(), 2));
    }
};

QTEST_MAIN(MenuArrowPixmapsTest)
#include "menu_arrow_pixmaps_test.moc"
