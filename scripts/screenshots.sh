#!/usr/bin/env bash
# Makes pictures of the welcome window and of every window of the pupil's pass, to look at
# before a change is handed on. Two kinds:
#   - each window filled as a pupil would see it, grabbed by the program itself
#     (app_screenshots), with its caption drawn above it;
#   - the real program under a virtual display, driven through the X keyboard (Cyrillic
#     typed with the keyboard layout, as a pupil types it), photographed whole.
# Usage: scripts/screenshots.sh [folder]   (default: build/screenshots)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/screenshots}"
build="$root/build/screenshots-build"
mkdir -p "$out"

bash "$root/scripts/install-deps.sh"
# import (for photographing the screen) is needed only here, so only this script installs it.
if ! command -v import >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target vertunya app_screenshots >/dev/null

# A display of its own, 1024 by 768, on the first free number from 90 up.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

"$build/tests/ui/app_screenshots" "$out"

# The real program, started in the course folder when there is one.
cd "$root/data" 2>/dev/null || cd "$root"
"$build/src/app/vertunya" >/dev/null 2>&1 &
program_pid=$!
bash "$root/scripts/snap-pass.sh" "$DISPLAY" "$out"
echo "Pictures in $out:"
ls "$out"
