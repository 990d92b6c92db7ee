# Qt 6.8's QTRY_ macros narrow their timeout from the milliseconds' count to int in
# the code that uses them, which -Wconversion reports there (Qt 6.4 and 6.11 keep the
# types). Where the Qt at hand does, its test programs go without that warning: the
# builds on the other releases still check their conversions.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_LIBRARIES Qt6::Test)
set(CMAKE_REQUIRED_FLAGS "-fPIC -Wconversion -Werror")
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <QTest>
void waitForNothing() { QTRY_VERIFY(true); }
int main() { waitForNothing(); }
]] ZINPOD_QTRY_CONVERTS_NOTHING)
unset(CMAKE_REQUIRED_LIBRARIES)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)

set(zinpod_qt_test_options)
if(NOT ZINPOD_QTRY_CONVERTS_NOTHING)
    set(zinpod_qt_test_options -Wno-conversion)
endif()
