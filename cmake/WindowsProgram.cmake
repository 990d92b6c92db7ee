# What makes zinpod.exe a Windows program: the GUI subsystem, the icon and the
# manifest as resources, and a folder that holds the program with exactly the DLLs
# it needs (`cmake --install`), from which makensis builds the installer.

if(NOT WIN32)
    return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(zinpod_windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
# Given a certificate and its key (PEM files), the build signs zinpod.exe, the
# uninstaller and the installer; without them it signs nothing. The environment's
# ZINPOD_SIGN_CERT and ZINPOD_SIGN_KEY, where set, win over the cached values.
set(ZINPOD_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM)")
set(ZINPOD_SIGN_KEY "" CACHE FILEPATH "Private key of the code-signing certificate (PEM)")
foreach(setting IN ITEMS ZINPOD_SIGN_CERT ZINPOD_SIGN_KEY)
    if(DEFINED ENV{${setting}})
        set(${setting} "$ENV{${setting}}" CACHE FILEPATH "" FORCE)
    endif()
endforeach()

function(zinpod_make_windows_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    set(zinpod_ico ${CMAKE_CURRENT_BINARY_DIR}/zinpod.ico)
    set_target_properties(${target} PROPERTIES ZINPOD_ICON ${zinpod_ico})
    # The sizes Windows shows the program at (title bar, taskbar, lists, Explorer) on
    # common display scales; the small ones are drawn for their size.
    set(pictures)
    foreach(size IN ITEMS 16 20 24 32 40 64 256)
        list(APPEND pictures ${PROJECT_SOURCE_DIR}/assets/zinpod-${size}.png)
    endforeach()
    list(INSERT pictures 5 ${PROJECT_SOURCE_DIR}/assets/zinpod.png) # 48 px
    add_custom_command(
        OUTPUT ${zinpod_ico}
        COMMAND Python3::Interpreter ${zinpod_windows_dir}/make_ico.py ${zinpod_ico} ${pictures}
        DEPENDS ${zinpod_windows_dir}/make_ico.py ${pictures}
        COMMENT "Packing the program icon"
        VERBATIM)
    set(zinpod_manifest ${CMAKE_CURRENT_BINARY_DIR}/zinpod.manifest)
    configure_file(${zinpod_windows_dir}/zinpod.manifest.in ${zinpod_manifest} @ONLY)
    configure_file(${zinpod_windows_dir}/zinpod.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zinpod.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/zinpod.rc ${zinpod_ico})
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/zinpod.rc PROPERTIES
        OBJECT_DEPENDS "${zinpod_ico};${zinpod_manifest}")
    zinpod_install_windows_program(${target} ${zinpod_ico})
endfunction()

# The compiler's runtime DLLs that Qt and the program link against.
function(zinpod_compiler_dll out name)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler's ${name} was not found")
    endif()
    set(${out} ${path} PARENT_SCOPE)
endfunction()

# Debian's Qt (from 6.6) leaves the plugins out of find_package(Qt6): each plugin
# has a package of its own beside its module's, imported here.
function(zinpod_import_qt_plugin module plugin)
    find_package(Qt6${plugin} CONFIG REQUIRED PATHS ${Qt6${module}_DIR} NO_DEFAULT_PATH)
endfunction()

# Every plugin of a type among a module's packages: Widgets' native style is
# qwindowsvistastyle in Qt 6.4 and qmodernwindowsstyle from 6.7.
function(zinpod_qt_plugins_of_type out module type)
    file(GLOB packages RELATIVE ${Qt6${module}_DIR} ${Qt6${module}_DIR}/Qt6*PluginConfig.cmake)
    set(plugins)
    foreach(package IN LISTS packages)
        string(REGEX REPLACE "^Qt6(.*)Config\\.cmake$" "\\1" plugin ${package})
        zinpod_import_qt_plugin(${module} ${plugin})
        get_target_property(plugin_type Qt6::${plugin} QT_PLUGIN_TYPE)
        if(plugin_type STREQUAL type)
            list(APPEND plugins Qt6::${plugin})
        endif()
    endforeach()
    if(NOT plugins)
        message(FATAL_ERROR "Qt's ${module} offers no ${type} plugin")
    endif()
    set(${out} ${plugins} PARENT_SCOPE)
endfunction()

function(zinpod_install_windows_program target icon)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    install(FILES
        $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
    # libssp holds the stack protector of the hardened build.
    foreach(name IN ITEMS libgcc_s_seh-1.dll libssp-0.dll libstdc++-6.dll libwinpthread-1.dll)
        zinpod_compiler_dll(dll ${name})
        install(FILES ${dll} DESTINATION .)
    endforeach()
    # Plugins Qt loads by name: the platform, the native style, the GIF reader.
    zinpod_import_qt_plugin(Gui QWindowsIntegrationPlugin)
    zinpod_import_qt_plugin(Gui QGifPlugin)
    zinpod_qt_plugins_of_type(styles Widgets styles)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    foreach(style IN LISTS styles)
        install(FILES $<TARGET_FILE:${style}> DESTINATION styles)
    endforeach()
    install(FILES $<TARGET_FILE:Qt6::QGifPlugin> DESTINATION imageformats)
    # Debian's compiler runtime and the Qt build keep their symbols; the shipped copies need none.
    install(CODE "
        file(GLOB_RECURSE dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${dlls} COMMAND_ERROR_IS_FATAL ANY)")

    find_program(ZINPOD_MAKENSIS makensis)
    if(NOT ZINPOD_MAKENSIS)
        return()
    endif()
    add_subdirectory(${zinpod_windows_dir}/pending_renames ${PROJECT_BINARY_DIR}/pending_renames)
    set(stage ${PROJECT_BINARY_DIR}/Zinpod)
    set(installer ${PROJECT_BINARY_DIR}/Zinpod-${PROJECT_VERSION}-setup.exe)
    add_custom_command(
        OUTPUT ${installer}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage} --strip
        COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUT=${installer} -DVERSION=${PROJECT_VERSION}
            -DICON=${icon} -DMAKENSIS=${ZINPOD_MAKENSIS} -DPLUGINS=$<TARGET_FILE_DIR:pending_renames>
            -DSIGN_CERT=${ZINPOD_SIGN_CERT} -DSIGN_KEY=${ZINPOD_SIGN_KEY}
            -P ${zinpod_windows_dir}/installer.cmake
        DEPENDS ${target} pending_renames ${icon} ${zinpod_windows_dir}/zinpod.nsi ${zinpod_windows_dir}/file_list.cmake
            ${zinpod_windows_dir}/installer.cmake ${zinpod_windows_dir}/sign.cmake
            ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        COMMENT "Building the installer ${installer}"
        VERBATIM)
    add_custom_target(installer ALL DEPENDS ${installer})
endfunction()
