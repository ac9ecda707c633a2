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
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target vertunya vertunya-course >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/vertunya.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
path_line="$(sed -n 's/^Path=//p' "$entry")"
[ -x "$exec_line" ] || { echo "FAILED: the desktop entry's program $exec_line is missing"; exit 1; }
[ -d "$path_line/Tasks" ] && [ -d "$path_line/Lessons" ] || { echo "FAILED: no course in $path_line"; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/vertunya.svg" ] || { echo "FAILED: no icon"; exit 1; }

display=80
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$path_line" && exec "$exec_line") >/dev/null 2>&1 &
app=$!
if timeout 20 xdotool search --sync --onlyvisible --name "Вертуня-Уроки" >/dev/null; then
  echo "install check: the installed program shows its welcome window"
else
  echo "FAILED: the installed program showed no welcome window"
  exit 1
fi
