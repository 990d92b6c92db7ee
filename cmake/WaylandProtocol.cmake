# Client code for a Wayland protocol from its XML, as Debian installs it:
# wayland-scanner writes the header and the interface code into the build tree.
function(zinpod_wayland_protocol target xml)
    get_filename_component(name ${xml} NAME_WE)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/wayland)
    set(header ${generated}/${name}-client-protocol.h)
    set(code ${generated}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header} ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml}
        VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${generated})
    target_link_libraries(${target} PRIVATE PkgConfig::WAYLAND_CLIENT)
endfunction()

# The wlroots protocols' XML as librust-wayland-protocols-dev (Debian 12) or
# librust-wayland-protocols-wlr-dev (Debian 13 and later) installs it, the newest
# copy when there are several; empty when there is none.
function(zinpod_find_wlr_protocol out name)
    file(GLOB found
        /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable/${name}.xml)
    list(SORT found COMPARE NATURAL ORDER DESCENDING)
    list(POP_FRONT found xml)
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
