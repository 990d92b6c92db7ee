# Test programs of the Windows build run under Wine, each in the build's own Wine
# prefix; GoogleTest is built for the target from Debian's source.
set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Wine finds the DLLs of Qt and of the compiler's runtime in their own folders.
get_target_property(zinpod_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(zinpod_qt_bin ${zinpod_qt_core_dll} DIRECTORY)
set(zinpod_dll_folders ${zinpod_qt_bin})
foreach(name IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    zinpod_compiler_dll(dll ${name})
    get_filename_component(folder ${dll} DIRECTORY)
    string(APPEND zinpod_dll_folders ":${folder}")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_test.sh
    ${CMAKE_BINARY_DIR}/wine-prefix ${zinpod_dll_folders})

# The prefix is made once, before any test program runs in it, so that parallel
# tests never meet a prefix in the making; and its wineserver runs until the last of
# them has ended, so that none meets a server on its way out.
add_test(NAME wine.prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 200)
add_test(NAME wine.prefix_end COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
set_tests_properties(wine.prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
set(zinpod_program_test_properties FIXTURES_REQUIRED wine_prefix)
