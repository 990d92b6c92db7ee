# The project's warnings: -Wall and -Wextra everywhere, and for its C++ also names
# that shadow others, conversions that may change a value, and null dereferences the
# optimiser can see. With ZINPOD_WERROR (on in CMakePresets.json, which the tests
# use) each of them stops the build; a plain build only shows them. The C here is
# the protocol code wayland-scanner writes, which is not ours to hold to them.
option(ZINPOD_WERROR "Stop the build at any warning of the project's C++" OFF)

add_compile_options(-Wall -Wextra
    "$<$<COMPILE_LANGUAGE:CXX>:-Wshadow;-Wconversion;-Wnull-dereference>")
if(ZINPOD_WERROR)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
endif()
