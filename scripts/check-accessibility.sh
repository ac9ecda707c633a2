#!/usr/bin/env bash
# What a screen reader finds in the program: starts it under a virtual display with the
# desktop's accessibility bus (AT-SPI), walks it as a pupil does (the welcome window, the
# registration, Урок, Начать, a few commands, a run at full speed and the control run's
# verdict) and writes the tree
# of every window it passes, one object a line with its role, name and description, and a
# picture of the screen beside each tree. It fails when a window does not come up, when a
# control of the work window has no name, or when the field's text does not follow the run.
#
# Usage: scripts/check-accessibility.sh [output folder] [build folder]
#   (defaults: build/accessibility and build; needs Xvfb, xdotool, imagemagick,
#   at-spi2-core and python3-pyatspi)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/accessibility}" && cd "${1:-$root/build/accessibility}" && pwd)"
build="${2:-$root/build}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
program="$build/src/app/vertunya"

# A session bus of our own, so that the accessibility bus it starts is ours too.
if [ -z "${CHECK_ACCESSIBILITY_SESSION:-}" ]; then
  set +e
  env CHECK_ACCESSIBILITY_SESSION=1 dbus-run-session -- bash "$0" "$out" "$build" 2>&1 |
    grep -v 'Failed to set fd limit'
  exit "${PIPESTATUS[0]}"
fi

for tool in Xvfb xdotool import dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
# The bindings come with the system's own Python, whatever other one comes first.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || {
  echo "python3-pyatspi is missing: apt-get install python3-pyatspi at-spi2-core" >&2
  exit 1
}
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi2-core is missing" >&2; exit 1; }
if [ ! -x "$program" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build" --target vertunya >/dev/null
fi

work="$(mktemp -d)"
cp -r "$root/data/Lessons" "$root/data/Tasks" "$work/"
xvfb_pid=""
program_pid=""
bus_pid=""
cleanup() {
  for pid in "$program_pid" "$bus_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

display=120
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
sleep 1

# The program speaks to the bus whether or not a screen reader is running; its results and
# settings stay in the scratch folder.
(cd "$work" && exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config" "$program" >"$out/program.log" 2>&1) &
program_pid=$!

window() {  # caption (a regular expression)
  local id
  id="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -n 1)"
  [ -n "$id" ] || { echo "no window \"$1\" came up" >&2; exit 1; }
  xdotool windowfocus --sync "$id"
  sleep 0.4
}

dump() {  # name: the tree of every window of the program, and a picture of the screen
  sleep 0.8
  import -window root "$out/$1.png"
  "$python" - "$out/$1.txt" <<'EOF'
import sys
import pyatspi

def walk(node, depth, lines):
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
        states = node.getState()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING) and depth > 1:
        return
    line = "  " * depth + role
    if name:
        line += ' "' + name + '"'
    if description:
        line += " — " + description.replace("\n", " ")
    lines.append(line)
    for i in range(min(node.childCount, 400)):
        walk(node.getChildAtIndex(i), depth + 1, lines)

desktop = pyatspi.Registry.getDesktop(0)
lines = []
for i in range(desktop.childCount):
    application = desktop.getChildAtIndex(i)
    if application is not None and application.name == "ZUVEK":
        walk(application, 0, lines)
with open(sys.argv[1], "w", encoding="utf-8") as tree:
    tree.write("\n".join(lines) + "\n")
EOF
  echo "  $1: $(wc -l <"$out/$1.txt") objects"
}

echo "Trees and pictures go to $out"
window "Вертуня-Уроки"
dump 1-welcome
xdotool key Return
window "Введите фамилию и имя"
dump 2-registration
xdotool type --delay 120 "сидорова"
xdotool key Return
xdotool type --delay 120 "мария"
xdotool key Return Return
window "Выбор темы занятия"
xdotool key Return
window "Информация"
xdotool key Return
window "Выберите вид работы"
xdotool key Return
window "^Линейные алгоритмы\$"
xdotool key shift+F1
window "Задачи 1-го уровня сложности"
xdotool key Escape
window "^Линейные алгоритмы\$"
xdotool key shift+F2
sleep 0.5
xdotool key F2 F2 F4 F2
sleep 0.5
dump 3-work-window
xdotool key shift+F3
sleep 0.5
xdotool mousemove 283 32 click 1   # the full-speed button
sleep 2
dump 4-after-a-run
# The control run: its verdict is a box a screen reader reads as it appears.
xdotool mousemove 390 32 click 1
window "Сравните ваше решение с оптимальным|Сообщение"
dump 5-verdict

# What must hold: every push and tool button of the work window has a name, the field is
# described, and its text follows the run.
tree="$out/3-work-window.txt"
field_line() { grep -m 1 'image "Рабочее поле для Вертуни" — Вертуня: ' "$1" || true; }
status=0
if grep -E '^\s*(push button|toggle button|check box)( —|$)' "$tree"; then
  echo "FAIL: a button without a name (above)" >&2
  status=1
fi
before="$(field_line "$tree")"
after="$(field_line "$out/4-after-a-run.txt")"
if [ -z "$before" ] || [ -z "$after" ]; then
  echo "FAIL: the field has no text" >&2
  status=1
elif [[ "$before" != *"Следа нет."* ]] || [[ "$after" != *"След: "* ]]; then
  echo "FAIL: the field's text does not follow the run:" >&2
  echo "  before: $before" >&2
  echo "  after:  $after" >&2
  status=1
else
  echo "The field before the run: ${before#*— }"
  echo "and after it: ${after#*— }"
fi
grep -Eq '^\s*(alert|dialog) "(Сравните ваше решение с оптимальным|Сообщение)"' \
  "$out/5-verdict.txt" && grep -q 'label "Ваше решение' "$out/5-verdict.txt" ||
  { echo "FAIL: the verdict box is not found with its text" >&2; status=1; }
grep -q 'text "Ваша фамилия:"' "$out/2-registration.txt" ||
  { echo "FAIL: the surname field has no name" >&2; status=1; }
[ "$status" = 0 ] && echo "The trees hold what a screen reader needs."
exit "$status"
