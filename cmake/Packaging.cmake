# Installs Zinpod into the standard places of a Linux desktop and packs that tree
# as a Debian package: `cpack -G DEB` in the build directory.

# Desktop entries, hicolor icons and .deb packages belong to Linux desktops.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

include(GNUInstallDirs)

set(zinpod_app_id com.sorvelan.Zinpod)
set(zinpod_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
# Debian names the documentation folder after the package, not after the project.
set(zinpod_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zinpod)
set(zinpod_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Explicit modes, so that a checkout's file modes or the builder's umask never
# reach the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(zinpod_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS zinpod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(ZINPOD_WAYLAND_CLIPBOARD)
    install(TARGETS ${ZINPOD_SEAT_CLIPBOARD_MODULE}
        LIBRARY DESTINATION ${ZINPOD_SEAT_CLIPBOARD_MODULE_DIR} PERMISSIONS ${zinpod_data_permissions})
endif()
install(FILES ${zinpod_packaging_dir}/${zinpod_app_id}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications PERMISSIONS ${zinpod_data_permissions})
install(FILES ${zinpod_packaging_dir}/${zinpod_app_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo PERMISSIONS ${zinpod_data_permissions})
install(FILES ${PROJECT_SOURCE_DIR}/assets/zinpod.png
    DESTINATION ${zinpod_icon_dir}/48x48/apps RENAME ${zinpod_app_id}.png
    PERMISSIONS ${zinpod_data_permissions})
install(FILES ${PROJECT_SOURCE_DIR}/assets/zinpod-256.png
    DESTINATION ${zinpod_icon_dir}/256x256/apps RENAME ${zinpod_app_id}.png
    PERMISSIONS ${zinpod_data_permissions})
install(FILES ${PROJECT_SOURCE_DIR}/assets/zinpod.svg
    DESTINATION ${zinpod_icon_dir}/scalable/apps RENAME ${zinpod_app_id}.svg
    PERMISSIONS ${zinpod_data_permissions})

# Debian wants the changelog compressed at the highest level and without a time
# stamp in the gzip header, so that rebuilds give the same bytes.
find_program(ZINPOD_GZIP gzip REQUIRED)
set(zinpod_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
add_custom_command(
    OUTPUT ${zinpod_changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${zinpod_packaging_dir}/changelog.Debian ${zinpod_changelog}
    COMMAND ${ZINPOD_GZIP} -9nf ${zinpod_changelog}
    DEPENDS ${zinpod_packaging_dir}/changelog.Debian
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
add_custom_target(zinpod_changelog ALL DEPENDS ${zinpod_changelog}.gz)
install(FILES ${zinpod_packaging_dir}/copyright ${zinpod_changelog}.gz
    DESTINATION ${zinpod_doc_dir} PERMISSIONS ${zinpod_data_permissions})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zinpod)
# All four parts: CPack would drop the fourth one by default.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR sorvelan.com)
set(CPACK_PACKAGE_CONTACT "Zinpod maintainers <zinpod@sorvelan.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tray tool to type Unicode symbols, accented letters and emoticons")
set(CPACK_PACKAGE_DESCRIPTION
    "Zinpod lives in the notification area and helps to type what the keyboard
lacks: Unicode symbols, accented Latin letters and the parts of text
emoticons. Every text built in its window is copied to the clipboard at once,
ready to paste into any program, and frequent symbols can be copied straight
from the tray menu. Its interface is in Korean.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://sorvelan.com/zinpod/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is Korean and the catalogue spans CJK, Latin and Arabic forms:
# without these fonts most buttons would show empty boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-dejavu-core, fonts-hosny-amiri")
# Links open through xdg-open where no desktop environment answers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
