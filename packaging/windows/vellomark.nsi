; The Windows installer of Vellomark: for the person installing it without administrator
; rights, for all users when run elevated; a Start menu entry; Vellomark under "Open with"
; for the pictures it reads; an entry in Apps and features whose uninstaller takes all of
; it away again. Silent with /S; /CurrentUser or /AllUsers choose the scope.
;
; packaging/windows/make-installer.sh builds it, defining
;   VERSION   the program's version, e.g. 1.0.0
;   FILES     a generated script with the SetOutPath and File commands for every file of
;             the staged program (vellomark.exe and everything beside it)
;   UNFILES   a generated script that deletes exactly those files and their folders
;   OUTFILE   the installer to write
;   ICON      the program's icon (app/icons/vellomark.ico)

; A 64-bit installer, as the program is: it runs on 64-bit Windows (and 64-bit Wine) only,
; and sees the 64-bit registry and Program Files.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Vellomark"
!define EXE "vellomark.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PROGID "Vellomark.Picture"
!define APPLICATION_KEY "Software\Classes\Applications\${EXE}"
; QSettings' place for the organisation "Vellomark" and the application "vellomark".
!define SETTINGS_KEY "Software\Vellomark"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) Vellomark"

; The program's own icon on the installer and the uninstaller.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The picture types Vellomark opens: each lists Vellomark's picture class among the
; applications that open it (Explorer's "Open with").
!macro ForEachPictureType MACRO
    !insertmacro ${MACRO} ".jpg"
    !insertmacro ${MACRO} ".jpeg"
    !insertmacro ${MACRO} ".jpe"
    !insertmacro ${MACRO} ".jfif"
    !insertmacro ${MACRO} ".png"
    !insertmacro ${MACRO} ".bmp"
    !insertmacro ${MACRO} ".dib"
    !insertmacro ${MACRO} ".gif"
    !insertmacro ${MACRO} ".webp"
    !insertmacro ${MACRO} ".tif"
    !insertmacro ${MACRO} ".tiff"
    !insertmacro ${MACRO} ".heic"
    !insertmacro ${MACRO} ".heif"
!macroend

!macro OpenWith EXTENSION
    WriteRegNone SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
    WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" "${EXTENSION}" ""
!macroend

; Takes Vellomark out of a type's list, and the type's keys with it where nothing else is
; left in them (keys that Windows or other programs hold are left alone).
!macro NoLongerOpenWith EXTENSION
    DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
!macroend

Section "${PRODUCT}"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
        SW_SHOWNORMAL "" "Presentation templates from built-in backgrounds or your own pictures"

    WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Picture"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegStr SHCTX "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr SHCTX "${APPLICATION_KEY}\DefaultIcon" "" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    !insertmacro ForEachPictureType OpenWith

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; SHCNE_ASSOCCHANGED: Explorer reads the associations anew.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    !include "${UNFILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ; The per-user programs folder, when this was the first program in it.
    ${If} $MultiUser.InstallMode == "CurrentUser"
        GetKnownFolderPath $0 {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; FOLDERID_UserProgramFiles
        ${If} $0 == ""
            StrCpy $0 "$LOCALAPPDATA\Programs"
        ${EndIf}
        ${If} "$0\${PRODUCT}" == "$INSTDIR"
            RMDir "$0"
        ${EndIf}
    ${EndIf}

    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro ForEachPictureType NoLongerOpenWith
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    DeleteRegKey SHCTX "${APPLICATION_KEY}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; A user's own keys that the installation made, if nothing else has come into them.
    ${If} $MultiUser.InstallMode == "CurrentUser"
        DeleteRegKey /ifempty HKCU "Software\Classes\Applications"
        DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
    ${EndIf}
    ; The settings of the person uninstalling (slide shape, views, colours). Templates they
    ; made are their documents and stay.
    DeleteRegKey HKCU "${SETTINGS_KEY}\vellomark"
    DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"

    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    ; The uninstaller runs from a copy of itself in the temporary folder, which Windows
    ; removes at the next restart. NSIS asks for the copy's folder there before the copy,
    ; which leaves the folder behind; asking again, file first, takes both.
    ${If} "$EXEDIR" != "$INSTDIR"
        Delete /REBOOTOK "$EXEPATH"
        RMDir /REBOOTOK "$EXEDIR"
    ${EndIf}
SectionEnd
