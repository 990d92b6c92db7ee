# Windows: Win32 and the shell.
target_sources(zinpod_platform PRIVATE
    clipboard/windows/clipboard_ownership.cpp
    clipboard/windows/selection_read.cpp

    desktop/windows/desktop_open.cpp

    process/windows/display.cpp
    process/windows/instance_mutex.h
    process/windows/process_start.cpp
    process/windows/quit_on_signals.cpp
    process/windows/single_instance.cpp
    process/windows/version_resource.cpp

    qt_workarounds/accessibility_bridge_bound_none.cpp
    qt_workarounds/multiple_request_guard_none.cpp
    qt_workarounds/windows_vista_style.cpp

    session_bus/windows/session_bus.cpp

    tray/windows/desktop_notification.cpp
    tray/windows/docked_tray_icon.cpp
    tray/windows/tray_backends.cpp

    window/windows/stay_on_top.cpp
    window/windows/window_actions.cpp
)
target_link_libraries(zinpod_platform PRIVATE version)
