#!/usr/bin/env bash
# Installs the program into a scratch prefix, starts it the way the desktop menu does
# (the entry's command in the entry's folder) under a virtual display, and checks that
# the welcome window appears.
#   bash scripts/check-install.sh [BUILD_DIR]   (a configured build; by default a Release one)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
prefix="$(mktemp -d)"
build="${1:-$root/build/install-check}"
trap 'rm -rf "$prefix"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; true' EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTUNYA_TESTS=OFF >/dev/null
fi
# Everything, so that every program with an install() line is there to install.
cmake --build "$build" -j "${VERTUNYA_JOBS:-4}" >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/vertunya.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
path_line="$(sed -n 's/^Path=//p' "$entry")"
[ -x "$exec_line" ] || { echo "FAILED: the desktop entry's program $exec_line is missing"; exit 1; }
[ -d "$path_line/Tasks" ] && [ -d "$path_line/Lessons" ] || { echo "FAILED: no course in $path_line"; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/vertunya.svg" ] || { echo "FAILED: no icon"; exit 1; }
# The course editor's entry names its program, which answers --help without a display.
editor="$(sed -n 's/^Exec=//p' "$prefix/share/applications/vertunya-editor.desktop" 2>/dev/null)"
[ -n "$editor" ] && [ -x "$editor" ] && "$editor" --help >/dev/null ||
  { echo "FAILED: the course editor's desktop entry names no working program"; exit 1; }
# So does the class view's, in the Education menu, with its manual page.
class_entry="$prefix/share/applications/vertunya-class.desktop"
class_view="$(sed -n 's/^Exec=//p' "$class_entry" 2>/dev/null)"
[ -n "$class_view" ] && [ -x "$class_view" ] && "$class_view" --help >/dev/null &&
  grep -q '^Categories=Education;' "$class_entry" ||
  { echo "FAILED: the class view's desktop entry names no working program"; exit 1; }
[ -f "$prefix/share/man/man1/vertunya-class.1.gz" ] || { echo "FAILED: no manual page of vertunya-class"; exit 1; }

display=80
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$path_line" && exec "$exec_line") >/dev/null 2>&1 &
app=$!
# Whatever the locale (a fresh machine has none set), the window is found by its X class
# and its title compared as the bytes xprop writes in the C locale: "Вертуня-Уроки" in
# UTF-8, each byte beyond ASCII as an octal escape.
title='\320\222\320\265\321\200\321\202\321\203\320\275\321\217-\320\243\321\200\320\276\320\272\320\270'
found=""
for _ in $(seq 40); do
  for id in $(LC_ALL=C xdotool search --onlyvisible --classname vertunya 2>/dev/null); do
    if LC_ALL=C xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null | grep -qF "$title"; then found=1; fi
  done
  [ -n "$found" ] && break
  sleep 0.5
done
if [ -n "$found" ]; then
  echo "install check: the installed program shows its welcome window"
else
  echo "FAILED: the installed program showed no welcome window"
  exit 1
fi
