/*
 * Builds a tooltip window from labels in a grid, then shapes it into a speech balloon. The
 * constructor settles the content and so the size; from that, showAt() has balloon_place::place()
 * choose the position and the arrow's side, kept in `placement`. outline() turns these into one
 * path, used for both the window's mask and paintEvent(), so the two match. The object must be
 * created with new, since closing deletes it.
 */
#include "platform/tray/xembed/tray_balloon.h"

#include "platform/qt_geometry.h"

#include <QBitmap>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <optional>

namespace {

constexpr int kPadding = 6;

std::optional<QStyle::StandardPixmap> pictureOf(QSystemTrayIcon::MessageIcon kind)
{
    switch (kind) {
    case QSystemTrayIcon::Information:
        return QStyle::SP_MessageBoxInformation;
    case QSystemTrayIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QSystemTrayIcon::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QSystemTrayIcon::NoIcon:
        break;
    }
    return std::nullopt;
}

QRect screenAt(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    // No screen contains a point in a gap between monitors; the primary one stands in.
    return (screen ? screen : QGuiApplication::primaryScreen())->geometry();
}

} // namespace

TrayBalloon::TrayBalloon(const QString& title, const QString& text,
                         QSystemTrayIcon::MessageIcon kind, int shownForMs)
    : QWidget(nullptr, Qt::ToolTip), timeoutMs(shownForMs)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    if (const std::optional<QStyle::StandardPixmap> picture = pictureOf(kind)) {
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        auto* pictureLabel = new QLabel(this);
        pictureLabel->setPixmap(style()->standardIcon(*picture, nullptr, this).pixmap(size));
        layout->addWidget(pictureLabel, 0, 0);
    }
    auto* titleLabel = new QLabel(title, this);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(titleLabel, 0, 1);
    auto* textLabel = new QLabel(text, this);
    textLabel->setTextFormat(Qt::PlainText);
    // A long text wraps at a third of the screen's width.
    const int widest = QGuiApplication::primaryScreen()->geometry().width() / 3;
    // On a screen 1920 wide the limit is 640: a text 900 wide is wrapped and fixed at 640 by the
    // height it then needs, while one 300 wide keeps its natural size.
    if (textLabel->sizeHint().width() > widest) {
        textLabel->setWordWrap(true);
        textLabel->setFixedSize(widest, textLabel->heightForWidth(widest));
    }
    layout->addWidget(textLabel, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

void TrayBalloon::showAt(const QRect& icon)
{
    using balloon_place::kArrowLength;
    // Measured before the margins below make room for the arrow, hence kArrowLength is added by
    // hand for place().
    const QSize box = sizeHint();
    const QRect screen = screenAt(icon.center());
    placement = balloon_place::place(toRect(icon), box.width(), box.height() + kArrowLength,
                                     {screen.x(), screen.y(), screen.width(), screen.height()});
    const int arrowTop = placement.arrowOnTop ? kArrowLength : 0;
    setContentsMargins(0, arrowTop, 0, kArrowLength - arrowTop);
    layout()->activate();
    // size() is right only after activate() has applied the new margins through the fixed-size
    // layout.
    setGeometry(QRect(toQPoint(placement.topLeft), size()));

    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    // The pen is set as well as the brush so that the mask includes the border line paintEvent()
    // draws along the same path.
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawPath(outline());
    painter.end();
    setMask(shape);
    show();
    // With zero or less no timer runs, and the balloon stays until something else closes it, such
    // as a click.
    if (timeoutMs > 0)
        timeout.start(timeoutMs, this);
}

// The box, rounded, and the arrow standing on its edge with one side upright at the tip.
QPainterPath TrayBalloon::outline() const
{
    using namespace balloon_place;
    const int boxTop = placement.arrowOnTop ? kArrowLength : 0;
    // With a height of 60 the last row is 59: under an arrow on top the box ends there, while an
    // arrow below has its tip there and the box ends kArrowLength higher.
    const int boxBottom = height() - 1 - (placement.arrowOnTop ? 0 : kArrowLength);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, boxTop, width() - 1, boxBottom - boxTop), kCornerRadius,
                       kCornerRadius);
    // One pixel inside the box, so that the two shapes overlap and united() leaves no border line
    // across the arrow's foot.
    const int edge = placement.arrowOnTop ? boxTop + 1 : boxBottom - 1;
    const int tipY = placement.arrowOnTop ? 0 : height() - 1;
    const int base = placement.tipX + (placement.arrowRightOfTip ? kArrowWidth : -kArrowWidth);
    QPainterPath arrow;
    arrow.moveTo(placement.tipX, edge);
    arrow.lineTo(placement.tipX, tipY);
    arrow.lineTo(base, edge);
    arrow.closeSubpath();
    return box.united(arrow);
}

void TrayBalloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor base = palette().color(QPalette::ToolTipBase);
    painter.setPen(base.darker(160));
    painter.setBrush(base);
    painter.drawPath(outline());
}

void TrayBalloon::mousePressEvent(QMouseEvent*)
{
    close();
}

void TrayBalloon::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timeout.timerId())
        close();
}
