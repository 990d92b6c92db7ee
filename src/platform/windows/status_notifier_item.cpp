#include "platform/status_notifier_item.h"

// Windows has its own notification area; there is no watcher to register with.
struct StatusNotifierItem::Private
{};

StatusNotifierItem::StatusNotifierItem(QObject* parent) : QObject(parent) {}

StatusNotifierItem::~StatusNotifierItem() = default;

void StatusNotifierItem::setIcon(const QIcon&) {}

void StatusNotifierItem::setMenu(QMenu*) {}

void StatusNotifierItem::start() {}

bool StatusNotifierItem::isHosted() const
{
    return false;
}

bool StatusNotifierItem::isAsking() const
{
    return false;
}

void StatusNotifierItem::awaitAnswer(QDeadlineTimer) {}

void StatusNotifierItem::registerWithWatcher() {}

void StatusNotifierItem::setHosted(bool) {}
