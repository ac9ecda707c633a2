; The setup program for classroom computers running Windows. scripts/windows.sh lays out the
; files in STAGE and calls makensis with VERSION, STAGE and OUTFILE.
;
;   Program Files\Vertunya     the programs, the libraries beside them, the course (Tasks)
;   ProgramData\Vertunya       what a teacher edits: vertunya.ini and the timetable (Lessons);
;                              kept by a reinstall, an upgrade and the uninstaller
;   Documents\Вертуня          each pupil's algorithms (made by the program; never removed)
;
; "vertunya-<version>-setup.exe /S" installs silently, for a whole room at once.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define APP "Вертуня-Уроки"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vertunya"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vertunya"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Программа" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; An upgrade replaces the programs and the course as a whole.
  RMDir /r "$INSTDIR\Tasks"
  File /r "${STAGE}\program\*.*"

  ; The school's own files are written once and then belong to the teacher.
  SetOutPath "$APPDATA\Vertunya"
  SetOverwrite off
  File /r "${STAGE}\school\*.*"
  SetOverwrite on

  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\${APP}"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\vertunya.exe" "" "$INSTDIR\vertunya.exe" 0
  CreateShortcut "$SMPROGRAMS\${APP}\Редактор курса.lnk" "$INSTDIR\vertunya-editor.exe" "" "$INSTDIR\vertunya-editor.exe" 0
  IfFileExists "$INSTDIR\vertunya-class.exe" 0 +2
    CreateShortcut "$SMPROGRAMS\${APP}\Класс на уроке.lnk" "$INSTDIR\vertunya-class.exe" "" "$INSTDIR\vertunya-class.exe" 0
  CreateShortcut "$SMPROGRAMS\${APP}\Настройки школы.lnk" "$APPDATA\Vertunya"
  CreateShortcut "$SMPROGRAMS\${APP}\Удалить ${APP}.lnk" "$INSTDIR\uninstall.exe"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vertunya.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The school's settings and timetable (ProgramData\Vertunya), the pupils' algorithms and
; their results stay: a reinstall finds them as they were.
Section "Uninstall"
  RMDir /r "$SMPROGRAMS\${APP}"
  RMDir /r "$INSTDIR\Tasks"
  RMDir /r "$INSTDIR\examples"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\*.txt"
  Delete "$INSTDIR\qt.conf"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
