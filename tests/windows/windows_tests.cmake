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

# Runs in the test sessions' prefixes, where no DLL folder is on the path.
add_executable(tray_notify windows/tray_notify.cpp)
target_link_options(tray_notify PRIVATE -static)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(test_name IN ITEMS test_program test_installer)
    add_test(NAME wine.${test_name}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/../e2e/run_tests.py ${test_name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(wine.${test_name} PROPERTIES
        SKIP_RETURN_CODE 77
        ENVIRONMENT "ZINPOD_WINDOWS_DIR=${PROJECT_BINARY_DIR}/Zinpod;ZINPOD_INSTALLER=${PROJECT_BINARY_DIR}/Zinpod-${PROJECT_VERSION}-setup.exe;ZINPOD_TRAY_NOTIFY=$<TARGET_FILE:tray_notify>;ZINPOD_OBJDUMP=${CMAKE_OBJDUMP}"
        TIMEOUT 600
        RESOURCE_LOCK wine_session)
endforeach()
