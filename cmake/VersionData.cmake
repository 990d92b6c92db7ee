# zinpod_add_version_data(TARGET <target> VERSION <a.b.c.d> PRODUCT_VERSION <a.b.c.d>
#                         LANGUAGE <0x..> CODE_PAGE <0x..> STRINGS <key=value>...)
#
# Gives TARGET its version data: make_version_data turns the description into a
# source that places the VS_VERSIONINFO block in the ".zinpod_version" section of
# the program file. The tool links zinpod_core, which holds the block's encoder.
# Call it in the directory that defines TARGET: the generated source belongs there.
# Windows builds carry the same data as a .rc version resource instead.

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
