#!/usr/bin/env bash
# Pictures of the work window on a 1024 x 768 and a 1920 x 1080 screen under Xvfb, in the
# stages the pupil passes through. Usage: scripts/screenshots-work-window.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/screenshots}"
build="$root/build"
mkdir -p "$out"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target work_window_screenshots >/dev/null

shoot() {
  local display="$1" size="$2" name="$3"
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  # Wait for the server to accept clients.
  for _ in $(seq 50); do
    if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 || [ -e "/tmp/.X11-unix/X$display" ]; then break; fi
    sleep 0.1
  done
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$build/tests/work/ui/work_window_screenshots" "$out" "$name" || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}

shoot 98 1024x768 work-1024
shoot 97 1920x1080 work-1920
ls "$out"
