; The Windows installer: puts the game, its README and its licence in the player's own
; programs folder (%LOCALAPPDATA%\Programs\tumblewood, or the folder that /D= names), with a
; Start-menu shortcut and an entry in Apps & features, and writes the uninstaller that takes
; them away again. It installs for the player alone, so it never asks for an administrator.
; /S installs, and uninstalls, without a window.
;
; packaging/make-installer.cmake builds it with makensis, giving:
;   VERSION       the game's version      VERSION_QUAD  the same in Windows's four parts
;   PUBLISHER     the holders, as LICENSE names them, and COPYRIGHT, its copyright line
;   CONTENT_NOTE  what the game's jokes hold, which the welcome page says
;   STAGE         the folder of the files to install
;   ICON          the game's .ico         OUTFILE       the installer to write

Unicode true
; A 64-bit installer for a 64-bit game.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; A file that cannot be written stops the install; it is never skipped.
AllowSkipFiles off

!include LogicLib.nsh
!include MUI2.nsh
!include StrFunc.nsh
${StrStr}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tumblewood"
!define SHORTCUT "$SMPROGRAMS\tumblewood.lnk"

Name "tumblewood"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\tumblewood"
; Installing again goes where the game already is, so that it is replaced, not doubled.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" InstallLocation
ShowInstDetails show
ShowUninstDetails show

; The installer's own Properties.
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 ProductName "tumblewood"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "tumblewood ${VERSION} setup"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 LegalCopyright "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The first page tells the player what the game's jokes hold, before anything is installed. A
; silent install shows no page.
!define MUI_WELCOMEPAGE_TEXT \
  "Setup will install tumblewood ${VERSION} for you alone.$\r$\n$\r$\n${CONTENT_NOTE}$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; Ends the install as failed, with exit code 2, before the entry and the shortcut are made.
!macro FAIL message
  SetErrorLevel 2
  DetailPrint "${message}"
  Abort "${message}"
!macroend

; A folder named with /D= that NSIS finds unusable (a path through a file, say) it would
; quietly swap for the default one, and the game would land where the player did not ask:
; refuse instead. NSIS takes /D= off $CMDLINE, so it is looked for on the process's own.
Function .onInit
  System::Call 'kernel32::GetCommandLine() t .r0'
  ${StrStr} $1 $0 " /D="
  ${If} $1 != ""
    StrCpy $1 $1 "" 4
    ${If} $1 != $INSTDIR
    ${AndIf} $1 != "$INSTDIR\"
      SetErrorLevel 2
      MessageBox MB_OK|MB_ICONSTOP "Cannot install into $1: it cannot be made a folder." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "tumblewood" game
  ; A folder that cannot be made (a path through a file, say) fails the install here, with
  ; nothing written.
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    !insertmacro FAIL "Cannot make the folder $INSTDIR"
  ${EndIf}

  SetOutPath "$INSTDIR"
  ClearErrors
  File "${STAGE}\tumblewood.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\LICENSE"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    !insertmacro FAIL "Cannot write the game's files into $INSTDIR"
  ${EndIf}

  ; Started from the Start menu, a console program opens in a console window of its own.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tumblewood.exe" "" "$INSTDIR\tumblewood.exe" 0 \
    SW_SHOWNORMAL "" "Keep a pet bear alive"

  ; The entry in Apps & features (and Programs and Features). Writing it again replaces it.
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "tumblewood"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\tumblewood.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  ; In KiB: what the installer unpacks into the folder.
  SectionGetSize ${game} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" EstimatedSize $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

; Takes away what the installer made, and no more: a file that the player put in the folder
; stays, and so then does the folder.
Section "Uninstall"
  Delete "$INSTDIR\tumblewood.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The shortcut and the entry are the game's that was installed last: an uninstaller left in
  ; another folder by an earlier install takes its own files only.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" InstallLocation
  ${If} $0 == $INSTDIR
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
