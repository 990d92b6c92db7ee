# The seat's selection on Wayland, for the clipboard to reach programs without
# our focus: libwayland-client and the data-control protocol, in a module of its
# own that the program loads only where a Wayland display is (on X11 these
# libraries would only slow the start). A build with ZINPOD_WAYLAND_CLIPBOARD has
# them all, or its configuration stops and says what to install.
include(${CMAKE_CURRENT_LIST_DIR}/WaylandProtocol.cmake)
include(GNUInstallDirs)

# The first of the Debian packages in ARGN that apt can install here, for a message
# (their names differ between releases); all of them where apt knows none.
function(zinpod_debian_package out)
    foreach(name IN LISTS ARGN)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C apt-cache policy ${name}
            OUTPUT_VARIABLE policy ERROR_QUIET TIMEOUT 10)
        if(policy MATCHES "Candidate: [^(]")
            set(${out} ${name} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    list(JOIN ARGN " or " names)
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

if(ZINPOD_WAYLAND_CLIPBOARD)
    enable_language(C) # the protocol code that wayland-scanner writes
    pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET GLOBAL wayland-client)
    find_program(WAYLAND_SCANNER wayland-scanner)
    zinpod_find_wlr_protocol(ZINPOD_DATA_CONTROL_XML wlr-data-control-unstable-v1)
    set(missing)
    if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_SCANNER)
        list(APPEND missing libwayland-dev)
    endif()
    if(NOT ZINPOD_DATA_CONTROL_XML)
        zinpod_debian_package(protocols librust-wayland-protocols-wlr-dev librust-wayland-protocols-dev)
        list(APPEND missing ${protocols})
    endif()
    if(missing)
        list(JOIN missing " " missing)
        message(FATAL_ERROR "The Wayland seat's clipboard needs wayland-client, wayland-scanner "
            "and the data-control protocol: install ${missing}, or configure with "
            "-DZINPOD_WAYLAND_CLIPBOARD=OFF (copies then do not reach Wayland programs that have "
            "the focus)")
    endif()
    message(STATUS "Data-control protocol: ${ZINPOD_DATA_CONTROL_XML}")
endif()

set(ZINPOD_SEAT_CLIPBOARD_MODULE zinpod-seat-clipboard CACHE INTERNAL "the seat clipboard's module")
# A program's own modules go to lib/<multiarch>/<program> on Debian, under any prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(zinpod_module_dir lib/${CMAKE_LIBRARY_ARCHITECTURE}/zinpod)
else()
    set(zinpod_module_dir ${CMAKE_INSTALL_LIBDIR}/zinpod)
endif()
set(ZINPOD_SEAT_CLIPBOARD_MODULE_DIR ${zinpod_module_dir}
    CACHE INTERNAL "where the package puts the seat clipboard's module")

# The module from the MODULE sources, and in `target` the LOADER that opens it.
function(zinpod_add_seat_clipboard target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LOADER" "MODULE")
    set(module ${ZINPOD_SEAT_CLIPBOARD_MODULE})
    add_library(${module} MODULE ${arg_MODULE})
    zinpod_wayland_protocol(${module} ${ZINPOD_DATA_CONTROL_XML})
    target_include_directories(${module} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${module} PRIVATE Qt6::Gui PkgConfig::XCB)
    # Beside the program in the build tree, where the program looks first; only the
    # entry point is seen from outside.
    set_target_properties(${module} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
        CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

    target_sources(${target} PRIVATE ${arg_LOADER})
    # Where the package puts it, from the program's folder: the same under any prefix.
    file(RELATIVE_PATH installed /prefix/${CMAKE_INSTALL_BINDIR}
        /prefix/${ZINPOD_SEAT_CLIPBOARD_MODULE_DIR}/${module}.so)
    target_compile_definitions(${target} PRIVATE
        ZINPOD_SEAT_CLIPBOARD_FILE="${module}.so" ZINPOD_SEAT_CLIPBOARD_INSTALLED="${installed}")
    add_dependencies(${target} ${module})
endfunction()
