# Sourced by the Windows build and the Windows play: a Wine prefix of our own, made and
# stopped the same way for the tests and for the installed program.
# A Wine of our own under build/, quiet and asking nothing; its server and services are
# started before any program, so that no test's output stays held by them.
wine_env() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine names its files on the Linux side in the locale's character set: without UTF-8 a
  # Russian name cannot be made at all.
  export LC_ALL=C.UTF-8
}
wine_start() {
  wine_env "$1"
  wineserver -k 2>/dev/null || true
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot -i </dev/null >/dev/null 2>&1 || true
  # The machine's own drive as a share, as Windows gives it to administrators: the tests reach
  # their folders by network paths (\\localhost\C$\...) through it.
  mkdir -p "$WINEPREFIX/dosdevices/unc/localhost"
  ln -sfn ../../c: "$WINEPREFIX/dosdevices/unc/localhost/c\$"
  # The windows are drawn for the fonts a real Windows has; Wine's own Tahoma stands in.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}
wine_stop() { wineserver -k 2>/dev/null || true; }
