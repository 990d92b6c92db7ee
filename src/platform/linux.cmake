# Linux: the X server where Qt offers no call, the session bus, and the Wayland
# seat's clipboard in a module of its own.
target_sources(zinpod_platform PRIVATE
    clipboard/x11/clipboard_ownership.cpp
    clipboard/x11/selection_read.cpp

    desktop/linux/desktop_open.cpp

    process/display_server.h
    process/linux/display.cpp
    process/linux/process_start.cpp
    process/linux/version_resource.cpp
    process/posix/quit_on_signals.cpp
    process/posix/single_instance.cpp

    qt_workarounds/accessibility_bridge_bound.cpp
    qt_workarounds/bus_addresses_for_qt.cpp
    qt_workarounds/multiple_request_guard.cpp
    qt_workarounds/windows_vista_style_none.cpp

    session_bus/bus_probe.cpp
    session_bus/bus_probe.h
    session_bus/session_bus.cpp
    session_bus/session_bus_connection.h

    tray/linux/desktop_notification.cpp
    tray/linux/tray_backends.cpp
    tray/status_notifier/dbus_menu.cpp
    tray/status_notifier/status_notifier_item.cpp
    tray/xembed/system_tray.cpp
    tray/xembed/tray_balloon.cpp
    tray/xembed/tray_icon_window.cpp
    tray/xembed/xembed_tray_icon.cpp

    window/x11/stay_on_top.cpp
    window/x11/window_actions.cpp

    x11/x11_accessibility_bus.cpp
    x11/x11_atom.h
    x11/x11_connection.h
)
target_link_libraries(zinpod_platform PRIVATE PkgConfig::XCB Qt6::DBus)

# The seat's clipboard through data control, in a module of its own that only a
# Wayland session loads; it asks the X server which window is active.
if(ZINPOD_WAYLAND_CLIPBOARD)
    zinpod_add_seat_clipboard(zinpod_platform
        LOADER clipboard/wayland/seat_clipboard_loader.cpp
        MODULE
            clipboard/wayland/seat_clipboard_data_control.cpp
            clipboard/wayland/seat_clipboard_module.cpp
            clipboard/wayland/selection_send.cpp
            clipboard/wayland/wlr_data_control.cpp
            x11/x11_active_window.cpp)
endif()
