# The seat's selection on Wayland, for the clipboard to reach programs without
# our focus: libwayland-client and the data-control protocol. Where either is
# missing (and on Windows) the build offers no seat selection.
include(${CMAKE_CURRENT_LIST_DIR}/WaylandProtocol.cmake)

function(zinpod_add_seat_clipboard target)
    if(NOT WIN32)
        pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET GLOBAL wayland-client)
        find_program(WAYLAND_SCANNER wayland-scanner)
        zinpod_find_wlr_protocol(data_control_xml wlr-data-control-unstable-v1)
    endif()
    if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_SCANNER OR NOT data_control_xml)
        if(NOT WIN32)
            message(WARNING "No wayland-client, wayland-scanner or data-control protocol: "
                "copies will not reach Wayland programs that have the focus")
        endif()
        target_sources(${target} PRIVATE platform/seat_clipboard_none.cpp)
        set(ZINPOD_SEAT_CLIPBOARD OFF CACHE INTERNAL "the Wayland seat clipboard is built")
        return()
    endif()
    message(STATUS "Data-control protocol: ${data_control_xml}")
    set(ZINPOD_SEAT_CLIPBOARD ON CACHE INTERNAL "the Wayland seat clipboard is built")
    zinpod_wayland_protocol(${target} ${data_control_xml})
    target_sources(${target} PRIVATE
        platform/linux/seat_clipboard.cpp
        platform/linux/selection_send.cpp
        platform/linux/wlr_data_control.cpp
        platform/linux/x11_active_window.cpp)
endfunction()
