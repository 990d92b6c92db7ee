// A QMenu offered over the session bus as com.canonical.dbusmenu, for trays that
// draw an item's menu themselves (XFCE's panel on the right button, every host when
// the program is a native Wayland client). The host's menu has no bold default
// item: the protocol cannot say which one it is.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

class QMenu;

// The bus tells the call being answered to this object, as the adaptor's parent.
class DBusMenuExporter : public QObject, protected QDBusContext
{
    Q_OBJECT
    friend class DBusMenuAdaptor;

public:
    DBusMenuExporter(QMenu* menu, QObject* parent);

    // Puts the menu on `path` of `bus`.
    bool exportOn(QDBusConnection bus, const QString& path);
};
