# zinpod_add_version_data(TARGET <target> VERSION <a.b.c.d> PRODUCT_VERSION <a.b.c.d>
#                         LANGUAGE <0x..> CODE_PAGE <0x..> STRINGS <key=value>...)
#
# Gives TARGET its version data: make_version_data turns the description into a
# source that places the VS_VERSIONINFO block in the ".zinpod_version" section of
# the program file. The tool links zinpod_core, which holds the block's encoder.
# Call it in the directory that defines TARGET: the generated source belongs there.
# Windows builds carry the same data as a real version resource, compiled from a
# generated .rc file.

function(zinpod_add_version_data)
    cmake_parse_arguments(PARSE_ARGV 0 arg ""
        "TARGET;VERSION;PRODUCT_VERSION;LANGUAGE;CODE_PAGE" "STRINGS")
    foreach(required IN ITEMS TARGET VERSION PRODUCT_VERSION LANGUAGE CODE_PAGE)
        if(NOT DEFINED arg_${required})
            message(FATAL_ERROR "zinpod_add_version_data: ${required} is required")
        endif()
    endforeach()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zinpod_add_version_data: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(WIN32)
        zinpod_write_version_resource()
        return()
    endif()

    if(NOT TARGET make_version_data)
        add_executable(make_version_data
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/make_version_data.cpp)
        target_link_libraries(make_version_data PRIVATE zinpod_core)
    endif()

    set(description
        ${arg_LANGUAGE} ${arg_CODE_PAGE} ${arg_VERSION} ${arg_PRODUCT_VERSION} ${arg_STRINGS})
    # Rewritten only when the description changes, so every generator rebuilds the
    # source then and only then.
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_version_description.txt)
    string(REPLACE ";" "\n" stamp_text "${description}")
    set(previous_text "")
    if(EXISTS ${stamp})
        file(READ ${stamp} previous_text)
    endif()
    if(NOT previous_text STREQUAL stamp_text)
        file(WRITE ${stamp} "${stamp_text}")
    endif()

    set(output ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_version_data.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND make_version_data ${output} ${description}
        DEPENDS make_version_data ${stamp}
        COMMENT "Generating the version data of ${arg_TARGET}"
        VERBATIM)
    target_sources(${arg_TARGET} PRIVATE ${output})
endfunction()

# The Windows form of the same description: a VERSIONINFO resource with one string
# table under the one translation. Uses the caller's arg_* variables.
macro(zinpod_write_version_resource)
    string(REPLACE "." "," file_version_commas ${arg_VERSION})
    string(REPLACE "." "," product_version_commas ${arg_PRODUCT_VERSION})
    math(EXPR language_value "${arg_LANGUAGE}")
    math(EXPR code_page_value "${arg_CODE_PAGE}")
    math(EXPR block_value "(${language_value} << 16) | ${code_page_value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${block_value} 2 -1 block_digits)
    string(LENGTH ${block_digits} block_length)
    while(block_length LESS 8)
        string(PREPEND block_digits 0)
        math(EXPR block_length "${block_length} + 1")
    endwhile()
    string(TOUPPER ${block_digits} block_name)
    set(string_lines "")
    foreach(entry IN LISTS arg_STRINGS)
        string(FIND "${entry}" "=" separator)
        string(SUBSTRING "${entry}" 0 ${separator} key)
        math(EXPR value_start "${separator} + 1")
        string(SUBSTRING "${entry}" ${value_start} -1 value)
        string(REPLACE "\"" "\"\"" value "${value}")
        string(APPEND string_lines "            VALUE \"${key}\", \"${value}\"\n")
    endforeach()
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_version.rc)
    file(CONFIGURE OUTPUT ${resource} CONTENT [==[
#include <winver.h>

VS_VERSION_INFO VERSIONINFO
FILEVERSION @file_version_commas@
PRODUCTVERSION @product_version_commas@
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "@block_name@"
        BEGIN
@string_lines@        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", @arg_LANGUAGE@, @code_page_value@
    END
END
]==] @ONLY)
    target_sources(${arg_TARGET} PRIVATE ${resource})
endmacro()
