# Hardening of every build that ships, as Debian builds its own packages: stack
# protector, stack clash protection, fortified libc calls on optimised builds,
# control-flow protection (x86's -fcf-protection, AArch64's branch protection), a
# position-independent executable and read-only relocations bound at start. Each flag
# is used only where the compiler and linker take it, so a build gets the subset its
# target has. Sanitizer and fuzz builds, which ship nothing, go without: their
# run-time wants the plain calls.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

if(ZINPOD_SANITIZE OR ZINPOD_FUZZ)
    return()
endif()

set(zinpod_code_flags -fstack-protector-strong -fcf-protection -mbranch-protection=standard)
# Windows probes every stack growth itself, and MinGW's GCC 12 fails on the flag
# (an internal error in its SEH prologue).
if(NOT WIN32)
    list(APPEND zinpod_code_flags -fstack-clash-protection)
endif()
foreach(flag IN LISTS zinpod_code_flags)
    string(MAKE_C_IDENTIFIER "ZINPOD_CXX_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    # Also at the link: MinGW then adds the library its stack protector lives in.
    if(${has_flag})
        add_compile_options(${flag})
        add_link_options(${flag})
    endif()
endforeach()

# Fortified calls need the optimiser; a flag of the same value from outside is no clash.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)

check_pie_supported(LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

foreach(flag "LINKER:-z,relro,-z,now" "LINKER:--dynamicbase" "LINKER:--nxcompat")
    string(MAKE_C_IDENTIFIER "ZINPOD_LINKER_HAS${flag}" has_flag)
    check_linker_flag(CXX "${flag}" ${has_flag})
    if(${has_flag})
        add_link_options("${flag}")
    endif()
endforeach()
