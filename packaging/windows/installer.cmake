# cmake -DSTAGE=<folder> -DOUT=<setup.exe> -DVERSION=<x.y.z.w> -DICON=<ico> -DMAKENSIS=<makensis>
#       -DPLUGINS=<folder of pending_renames.dll>
#       [-DSIGN_CERT=<certificate.pem> -DSIGN_KEY=<key.pem>] -P installer.cmake
# Builds the installer from the staged program folder. Given a certificate and its
# key, it signs zinpod.exe before packing it, the uninstaller as makensis writes it,
# and the installer itself.
cmake_minimum_required(VERSION 3.25)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(files ${OUT}.files.nsh)
execute_process(COMMAND ${CMAKE_COMMAND} -DSTAGE=${STAGE} -DOUT=${files} -P ${here}/file_list.cmake
    COMMAND_ERROR_IS_FATAL ANY)
set(sign "")
if(SIGN_CERT OR SIGN_KEY)
    if(NOT EXISTS "${SIGN_CERT}" OR NOT EXISTS "${SIGN_KEY}")
        message(FATAL_ERROR "Signing needs both a certificate and its key: '${SIGN_CERT}', '${SIGN_KEY}'")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DCERT=${SIGN_CERT} -DKEY=${SIGN_KEY} -P ${here}/sign.cmake ${STAGE}/zinpod.exe
        COMMAND_ERROR_IS_FATAL ANY)
    # makensis runs it through the shell, with the file to sign as the last word.
    set(sign "-DSIGN=\"${CMAKE_COMMAND}\" \"-DCERT=${SIGN_CERT}\" \"-DKEY=${SIGN_KEY}\" -P \"${here}/sign.cmake\"")
endif()
execute_process(
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
        -DVERSION=${VERSION} -DSTAGE=${STAGE} -DICON=${ICON} -DFILES=${files} -DOUTFILE=${OUT}
        -DPLUGINS=${PLUGINS}
        ${sign} ${here}/zinpod.nsi
    COMMAND_ERROR_IS_FATAL ANY)
