; The Windows installer of Zinpod, built by packaging/windows/installer.cmake:
;   makensis -DVERSION=... -DSTAGE=<folder> -DFILES=<list.nsh> -DICON=<ico> -DOUTFILE=<exe>
;            -DPLUGINS=<folder of pending_renames.dll>
;            [-DSIGN=<command that signs the file named last>] zinpod.nsi
; A 64-bit installer, as the program is, for all users into Program Files, with a
; Start-menu shortcut and an entry in Add/Remove Programs; /S installs and
; uninstalls silently.
;
; Exit codes of the installer and of the uninstaller:
;   0  done
;   1  cancelled by the user
;   2  aborted: a file could not be written (NSIS's own code)
;   3  refused: Windows older than 10 (installer only)
;   4  refused: Zinpod is running
;   5  stopped: the copy installed in another folder could not be removed
;      (installer only)
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "${FILES}"
!addplugindir /amd64-unicode "${PLUGINS}"

!define PRODUCT "Zinpod"
!define PUBLISHER "Sorvelan"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zinpod"

Name "${PRODUCT} ${VERSION}"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the installed copy is, unless the user chooses another
; folder: the copy there is then removed first (RemoveCopyElsewhere).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow
; A file that cannot be written is tried again or stops the install (code 2):
; skipping it, as a silent install would by itself, leaves a broken program that
; counts as installed.
AllowSkipFiles off

!ifdef SIGN
    !uninstfinalize '${SIGN} "%1"' = 0
    !finalize '${SIGN} "%1"' = 0
!endif

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1042 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1042 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1042 "FileDescription" "${PRODUCT} ${VERSION} 설치"
VIAddVersionKey /LANG=1042 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "LegalCopyright" "sorvelan.com"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

; Qt 6 runs on Windows 10 and later only.
!macro RefuseOldWindows
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_ICONSTOP "진포드는 Windows 10 이상에서 실행됩니다." /SD IDOK
        SetErrorLevel 3
        Quit
    ${EndIf}
!macroend

; A running Zinpod holds its files open; its marker is the mutex that the program
; names in its source. A mutex that may not be opened (Zinpod started with other
; rights) is one all the same. The program cannot be asked to quit, so the user
; quits it and retries.
!searchparse /file "${__FILEDIR__}/../../src/platform/process/windows/instance_mutex.h" \
    `kInstanceMutexName[] = L"` INSTANCE_MUTEX `"`
!macro RefuseWhileRunning
    retry_running_check:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0 ?e'
    Pop $1
    ${If} $0 P<> 0
    ${OrIf} $1 = 5 ; ERROR_ACCESS_DENIED
        ${If} $0 P<> 0
            System::Call 'kernel32::CloseHandle(p r0)'
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "진포드가 실행 중입니다. 트레이 메뉴의 $\"끝내기$\"로 끝낸 뒤 다시 시도하세요." \
            /SD IDCANCEL IDRETRY retry_running_check
        SetErrorLevel 4
        Quit
    ${EndIf}
!macroend

Function .onInit
    !insertmacro RefuseOldWindows
    !insertmacro RefuseWhileRunning
    SetShellVarContext all
FunctionEnd

Function un.onInit
    !insertmacro RefuseWhileRunning
    SetShellVarContext all
FunctionEnd

; Starts the command line $R1 without waiting: $R6 is then its process, or 0 when it
; did not start, with the system's error in $R5.
Function StartCommand
    System::Alloc 104 ; STARTUPINFOW, zeroed
    Pop $R2
    System::Call '*$R2(i 104)' ; its size
    System::Alloc 24 ; PROCESS_INFORMATION
    Pop $R3
    System::Call 'kernel32::CreateProcessW(p 0, w R1, p 0, p 0, i 0, i 0, p 0, p 0, p R2, p R3) i .R4 ?e'
    Pop $R5
    StrCpy $R6 0
    ${If} $R4 <> 0
        System::Call '*$R3(p .R6, p .R7)'
        System::Call 'kernel32::CloseHandle(p R7)'
    ${EndIf}
    System::Free $R2
    System::Free $R3
FunctionEnd

; A copy installed in another folder is removed first, by its own silent uninstall
; command, so that the one entry in Add/Remove Programs names the one copy. Each
; wait for the uninstaller lasts a second; then the user waits on or starts it again
; (다시 시도), or stops the install (code 5), the old copy left to its uninstaller.
; A copy whose uninstaller is gone is no copy to remove.
Function RemoveCopyElsewhere
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "QuietUninstallString"
    ${If} $R0 == $INSTDIR
    ${OrIf} $R1 == ""
        Return
    ${EndIf}
    DetailPrint "$R0의 진포드를 제거하는 중입니다."
    StrCpy $R6 0
    ${Do}
        ${If} $R6 P= 0
            Call StartCommand
            ${If} $R6 P= 0
                ${If} $R5 = 2 ; ERROR_FILE_NOT_FOUND
                ${OrIf} $R5 = 3 ; ERROR_PATH_NOT_FOUND
                    Return
                ${EndIf}
            ${EndIf}
        ${EndIf}
        ${If} $R6 P<> 0
            System::Call 'kernel32::WaitForSingleObject(p R6, i 1000) i .R4'
            ${If} $R4 = 0 ; WAIT_OBJECT_0
                System::Call 'kernel32::GetExitCodeProcess(p R6, *i .R5)'
                System::Call 'kernel32::CloseHandle(p R6)'
                StrCpy $R6 0
                ${If} $R5 = 0
                    Return
                ${EndIf}
            ${EndIf}
        ${EndIf}
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R0에 설치된 진포드를 제거하지 못했습니다. 다시 시도하거나 취소하세요." /SD IDCANCEL IDRETRY`
            SetErrorLevel 5
            Quit
        ${EndIf}
    ${Loop}
FunctionEnd

Section "Zinpod"
    Call RemoveCopyElsewhere
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; An uninstall before the last restart left its uninstaller and the folder for
    ; that restart to delete; now they are this install's.
    pending_renames::forget "$INSTDIR" "$INSTDIR\uninstall.exe" ${INSTALLED_PATHS} /END
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zinpod.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zinpod.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; "_?=" (last, unquoted) keeps the uninstaller in place, so whoever starts it
    ; gets its real exit code instead of that of a copy of it started in %TEMP%.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro RemoveFiles
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; Running in place, the uninstaller cannot delete its own file: Windows does
    ; that, and removes the folder, at the next restart.
    Delete /REBOOTOK "$INSTDIR\uninstall.exe"
    RMDir /REBOOTOK "$INSTDIR"
SectionEnd
