# The seat's selection on Wayland, for the clipboard to reach programs without
# our focus: libwayland-client and the data-control protocol, in a module of its
# own that the program loads only where a Wayland display is (on X11 these
# libraries would only slow the start). Where either is missing (and on Windows)
# the build offers no seat selection.
include(${CMAKE_CURRENT_LIST_DIR}/WaylandProtocol.cmake)
include(GNUInstallDirs)

set(ZINPOD_SEAT_CLIPBOARD_MODULE zinpod-seat-clipboard CACHE INTERNAL "the seat clipboard's module")
# A program's own modules go to lib/<multiarch>/<program> on Debian, under any prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(zinpod_module_dir lib/${CMAKE_LIBRARY_ARCHITECTURE}/zinpod)
else()
    set(zinpod_module_dir ${CMAKE_INSTALL_LIBDIR}/zinpod)
endif()
set(ZINPOD_SEAT_CLIPBOARD_MODULE_DIR ${zinpod_module_dir}
    CACHE INTERNAL "where the package puts the seat clipboard's module")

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

    set(module ${ZINPOD_SEAT_CLIPBOARD_MODULE})
    add_library(${module} MODULE
        platform/linux/seat_clipboard.cpp
        platform/linux/seat_clipboard_module.cpp
        platform/linux/selection_send.cpp
        platform/linux/wlr_data_control.cpp
        platform/linux/x11_active_window.cpp)
    zinpod_wayland_protocol(${module} ${data_control_xml})
    target_include_directories(${module} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${module} PRIVATE Qt6::Gui PkgConfig::XCB)
    # Beside the program in the build tree, where the program looks first; only the
    # entry point is seen from outside.
    set_target_properties(${module} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
        CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

    target_sources(${target} PRIVATE platform/linux/seat_clipboard_loader.cpp)
    # Where the package puts it, from the program's folder: the same under any prefix.
    file(RELATIVE_PATH installed /prefix/${CMAKE_INSTALL_BINDIR}
        /prefix/${ZINPOD_SEAT_CLIPBOARD_MODULE_DIR}/${module}.so)
    target_compile_definitions(${target} PRIVATE
        ZINPOD_SEAT_CLIPBOARD_FILE="${module}.so" ZINPOD_SEAT_CLIPBOARD_INSTALLED="${installed}")
    add_dependencies(${target} ${module})
endfunction()
