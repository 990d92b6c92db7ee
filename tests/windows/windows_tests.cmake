# The Windows build's own tests: the platform tests read this version resource
# through the system, and the program and its installer run under Wine on a private
# X session (tests/e2e/harness.py).
zinpod_add_version_data(TARGET platform_tests
    VERSION 3.1.4.1 PRODUCT_VERSION 1.0.0.0
    LANGUAGE 0x0409 CODE_PAGE 0x04B0
    STRINGS
        "FileVersion=3.1.4.1 (test)"
        "ProductName=Zinpod tests"
        "ProductVersion=1.0.0.0")
target_compile_definitions(platform_tests PRIVATE ZINPOD_PROGRAM_FILE="$<TARGET_FILE:zinpod>")

# Programs that act and look from the Windows side in the test sessions' prefixes,
# where no DLL folder is on the path.
foreach(tool IN ITEMS tray_notify window_styles window_texts clipboard_text run_command)
    add_executable(${tool} windows/${tool}.cpp)
    target_link_options(${tool} PRIVATE -static)
endforeach()
target_link_options(window_styles PRIVATE -municode)
target_link_options(window_texts PRIVATE -municode)
target_link_options(run_command PRIVATE -municode)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(wine_test_environment
    ZINPOD_WINDOWS_DIR=${PROJECT_BINARY_DIR}/Zinpod
    ZINPOD_INSTALLER=${PROJECT_BINARY_DIR}/Zinpod-${PROJECT_VERSION}-setup.exe
    ZINPOD_TRAY_NOTIFY=$<TARGET_FILE:tray_notify>
    ZINPOD_WINDOW_STYLES=$<TARGET_FILE:window_styles>
    ZINPOD_WINDOW_TEXTS=$<TARGET_FILE:window_texts>
    ZINPOD_CLIPBOARD_TEXT=$<TARGET_FILE:clipboard_text>
    ZINPOD_RUN_COMMAND=$<TARGET_FILE:run_command>
    ZINPOD_OBJDUMP=${CMAKE_OBJDUMP}
    # what the signing test builds a signed installer with
    ZINPOD_INSTALLER_SCRIPT=${PROJECT_SOURCE_DIR}/packaging/windows/installer.cmake
    ZINPOD_ICON=$<TARGET_PROPERTY:zinpod,ZINPOD_ICON>
    ZINPOD_MAKENSIS=${ZINPOD_MAKENSIS}
    ZINPOD_NSIS_PLUGINS=$<TARGET_FILE_DIR:pending_renames>
    ZINPOD_CMAKE=${CMAKE_COMMAND})
foreach(test_name IN ITEMS test_program test_installer test_signing)
    add_test(NAME wine.${test_name}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/../e2e/run_tests.py ${test_name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(wine.${test_name} PROPERTIES
        SKIP_RETURN_CODE 77
        ENVIRONMENT "${wine_test_environment}"
        TIMEOUT 600
        RESOURCE_LOCK wine_session)
endforeach()
