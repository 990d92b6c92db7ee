/*
 * Hands the picture, visibility and balloon on to one QSystemTrayIcon, and turns the presses Qt
 * names into a TrayClick for whoever is connected to clicked().
 */
#include "platform/tray/windows/docked_tray_icon.h"

DockedTrayIcon::DockedTrayIcon(QObject* parent) : TrayBackend(parent)
{
    connect(&icon, &QSystemTrayIcon::activated, this, &DockedTrayIcon::onActivated);
}

void DockedTrayIcon::setIcon(const QIcon& picture)
{
    icon.setIcon(picture);
}

void DockedTrayIcon::setVisible(bool visible)
{
    icon.setVisible(visible);
}

// Qt tells a left press as Trigger and a right one as Context; a double click comes
// as Trigger, then DoubleClick.
void DockedTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    std::optional<TrayClick::Button> button;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        button = TrayClick::Button::Left;
        break;
    case QSystemTrayIcon::Context:
        button = TrayClick::Button::Right;
        break;
    case QSystemTrayIcon::MiddleClick:
        button = TrayClick::Button::Middle;
        break;
    case QSystemTrayIcon::DoubleClick:
        button = TrayClick::Button::Double;
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
    // Unknown leaves this empty and is dropped, as TrayClick has no button for it.
    if (!button)
        return;
    // Qt's signal carries no position, so hostPoint stays empty.
    TrayClick click{*button, std::nullopt, std::nullopt};
    // The place is sent only for a shown icon with a valid rectangle; otherwise iconRect stays
    // empty, and the receiver must do without it.
    if (const QRect geometry = icon.geometry(); icon.isVisible() && geometry.isValid())
        click.iconRect = geometry;
    emit clicked(click);
}

void DockedTrayIcon::showMessage(const QString& title, const QString& text,
                                 QSystemTrayIcon::MessageIcon kind, int timeoutMs)
{
    icon.showMessage(title, text, kind, timeoutMs);
}
