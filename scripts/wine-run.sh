#!/usr/bin/env bash
# Runs a Windows program of the cross-build under Wine: ctest and GoogleTest's discovery call
# it for every test program. The Wine prefix is the build's own, quiet, and asks nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# Wine names its files on the Linux side in the locale's character set: Russian names need
# UTF-8.
export LC_ALL=C.UTF-8
# The compiler's runtime and Qt's libraries, where the programs find them on a real machine
# beside themselves.
runtime="Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"
export WINEPATH="$runtime;Z:$root/build/windows/qt/bin${WINEPATH:+;$WINEPATH}"
# Qt under Windows writes its messages and QtTest its results to the debugger when no console
# is attached: to stderr and stdout instead, for ctest to show.
export QT_FORCE_STDERR_LOGGING=1
# Off screen, Qt for Windows finds its fonts in one folder only: the faces the Linux suite
# draws with, gathered by windows.sh.
fonts="$root/build/windows/fonts"
if [ -d "$fonts" ]; then export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-Z:$fonts}"; fi
# Wine keeps the QT_ variables of the Linux side from Windows programs; WINEQT_X reaches
# them as QT_X.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# Now and then Wine fails to start a program, finding the place of its shared data taken by
# a randomly placed map ("failed to map the shared user data"): without the randomness the
# place is found free.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R wine "$@"
fi
exec wine "$@"
