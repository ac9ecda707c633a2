#!/usr/bin/env bash
# Plays a lesson with the real program under a virtual display, as a pupil would: the
# keyboard and the mouse through xdotool (Cyrillic typed with the keyboard layout), a
# picture of the whole screen after every step. Not a test: it asserts nothing but that
# each window it waits for comes up; look at the pictures.
#
#   1. Topic "Линейные алгоритмы" on 1024 x 768: registration with a refused Latin letter,
#      the information window, Урок, a study task with its page, Разработка, Отладка and the
#      three speeds, Stop, Справка, the control run of a right and of a wrong solution, the
#      comparison window, saving an algorithm and loading it through the context menu, the
#      level's end, the next-level question, Журнал, Завершение работы and its release key.
#   2. Topic "Ветвления": a movable wall, its placement messages, a branch from the chooser
#      and the deletion of ИНАЧЕ through the context menu; a refusal at a wall.
#   3. Topic "Циклы": the size menu on several sizes, the 15 x 15 field, the pattern panel
#      dragged away, Выход and the question to do the level again.
#   4. Topic "Вспомогательные алгоритмы": a procedure described and called, a comment.
#   5. A one-minute lesson: the time runs out while the pupil works; Журнал comes up.
#   6. The welcome and the work window on 1920 x 1080.
#
# Usage: scripts/play-lesson.sh [picture folder] [build folder]
#   (defaults: build/play-lesson and build; the program is built there when missing, and a
#   sanitized build folder may be given to watch for memory faults while playing)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/play-lesson}" && cd "${1:-$root/build/play-lesson}" && pwd)"
build="${2:-$root/build}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
program="$build/src/app/vertunya"

for tool in Xvfb xdotool import python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: scripts/install-deps.sh installs xvfb and xdotool," \
      "scripts/screenshots.sh imagemagick" >&2
    exit 1
  fi
done
if [ ! -x "$program" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build" --target vertunya >/dev/null
fi

# The course is played from a copy, so that nothing is written beside data/.
work="$(mktemp -d)"
cp -r "$root/data/Lessons" "$root/data/Tasks" "$work/"
files="$work/files"
mkdir -p "$files"

xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {  # size
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  local display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && return
    sleep 0.1
  done
}

start_program() {  # course folder
  (cd "$1" && exec "$program" >>"$out/program.log" 2>&1) &
  program_pid=$!
}

stop_program() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
  fi
}

shot=0
snap() {  # name
  sleep "${2:-0.6}"
  shot=$((shot + 1))
  import -window root "$out/$(printf '%03d' "$shot")-$1.png"
}

# The display has no window manager: a window gets the keyboard by its caption.
# shellcheck source=scripts/play-helpers.sh
source "$root/scripts/play-helpers.sh"
# What a window manager's close box does: WM_DELETE_WINDOW to the window.
close_box() {  # caption
  local id
  id="$(window "$1")" || exit 1
  python3 - "$id" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
event = ClientMessage(type=33, display=display, window=int(sys.argv[1]), format=32)
event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush(display)
EOF
  sleep 0.6
}

# Places on a 1024 x 768 screen: the tool bar's buttons and the menu bar's items.
slow=(232 32)
quick=(257 32)
full=(283 32)
stop=(315 32)
hint=(364 32)
control=(390 32)
menu_help=(645 8)
menu_optimal=(530 8)
menu_size=(770 8)
menu_quit=(885 8)
row() { echo $((131 + 16 * $1)); }  # the middle of row n of the algorithm list

# From the welcome window to the work window: a pupil, a topic (0..4 Down presses), Урок.
enter_lesson() {  # surname, first name, downs
  focus "Вертуня-Уроки"
  xdotool key Return
  focus "Введите фамилию и имя"
  type_text "$1"
  xdotool key Return
  type_text "$2"
  xdotool key Return Return
  focus "Выбор темы занятия"
  for _ in $(seq "$3"); do xdotool key Down; done
  xdotool key Return
  answer "Информация" Return
  answer "Выберите вид работы" Return
}
# Начать, and the study page closed when it comes up.
begin_task() {  # topic, study
  focus "^$1\$"
  xdotool key shift+F1
  sleep 1.2
  if [ "$2" = study ]; then answer "Задачи [0-9]-го уровня сложности" Escape; fi
  focus "^$1\$"
}
# The control run, every box answered with Esc (no comparison) up to the save question,
# which is said No to as well.
judge_and_move_on() {  # topic
  focus "^$1\$"
  click "${control[@]}"
  local id name
  for _ in $(seq 20); do
    id="$(window "Сообщение|Сравните|Сохранить алгоритм\$|Проверка решения|Урок заканчивается")" ||
      exit 1
    name="$(xdotool getwindowname "$id")"
    xdotool windowfocus --sync "$id"
    sleep 0.3
    xdotool key Escape
    sleep 0.8
    if [ "$name" = "Сохранить алгоритм" ]; then return; fi
  done
}

echo "Playing; pictures go to $out"
: >"$out/program.log"

# ---- 1. Линейные алгоритмы ----
start_display 1024x768
start_program "$work"
T="Линейные алгоритмы"
focus "Вертуня-Уроки"
snap welcome
xdotool key Return
focus "Введите фамилию и имя"
snap registration
type_text "сидd"
snap latin-letter-refused 1
answer "Переключите алфавит!" Return
focus "Введите фамилию и имя"
xdotool key BackSpace
type_text "сидорова"
xdotool key Return
xdotool key Return   # an empty first name
snap first-name-missing 1
answer "Введите имя!" Return
focus "Введите фамилию и имя"
type_text "мария"
snap registration-filled
xdotool key Return Return
focus "Выбор темы занятия"
snap topic
xdotool key Return
focus "Информация"
snap information
xdotool key Return
focus "Выберите вид работы"
snap work-kind
xdotool key Return
focus "^$T\$"
snap work-window-before-start

# Task 1, a study task: its page, then the three speeds.
xdotool key shift+F1
focus "Задачи 1-го уровня сложности"
snap study-page 1
xdotool key Escape
focus "^$T\$"
xdotool key shift+F2
snap development
xdotool key shift+F3
click "${slow[@]}"
snap slow-run-under-way 2
sleep 6
snap slow-run-done
click "${quick[@]}"
snap quick-run 2
click "${full[@]}"
snap full-speed-run 1
click "${slow[@]}"
sleep 1.5
click "${stop[@]}"
snap stopped 1
click "${hint[@]}"
snap hint-page 1
answer "Задачи 1-го уровня сложности" Escape
focus "^$T\$"
click "${menu_help[@]}"
snap help 1
close_box "Справочная система"
focus "^$T\$"
click "${control[@]}"
snap verdict-right 1.5
answer "Сообщение" Return
snap study-task-message
answer "Сообщение" Return
snap save-question
answer "Сохранить алгоритм\$" Return
focus "Сохранить алгоритм в файле"
snap save-dialog
xdotool key ctrl+a
type_text "$files/put1"
xdotool key Return
sleep 1
[ -f "$files/put1.txt" ] || echo "the algorithm was not saved" >&2

# Task 2: a wrong solution (one ШАГ too few), the comparison window.
begin_task "$T" ordinary
xdotool key shift+F2
keys F2 F2 F2 F4 F4 F4 F2 F2 F2
snap wrong-solution
xdotool key shift+F3
click "${control[@]}"
snap verdict-wrong 1.5
answer "Сравните ваше решение с оптимальным" Return
focus "Правильное решение"
snap comparison-window 1
xdotool key Return
answer "Сохранить алгоритм\$" Escape

# Task 3: the saved file loaded through the context menu, then the body deleted and the
# right solution built.
begin_task "$T" ordinary
xdotool key shift+F2
click 250 "$(row 4)" 3
snap context-menu
click 370 "$(($(row 4) + 190))"
focus "Укажите имя открываемого файла"
type_text "$files/put1.txt"
xdotool key Return
sleep 1
focus "^$T\$"
snap loaded
click 250 "$(row 4)" 3
click 350 "$(($(row 4) + 98))"
snap body-deleted
keys F2 F2 F2 F2 F2 F4 F4 F4 F2 F2 F2
xdotool key shift+F3
judge_and_move_on "$T"

# Tasks 4 and 5, right: the level is passed.
begin_task "$T" ordinary
xdotool key shift+F2
keys F4 F4 F3 F3 F3 F4 F3 F3 F3 F3
xdotool key shift+F3
judge_and_move_on "$T"
begin_task "$T" ordinary
xdotool key shift+F2
keys F2 F2 F4 F2 F2 F4 F2 F2 F4 F2 F2
xdotool key shift+F3
snap last-task
judge_and_move_on "$T"
focus "Сообщение"
snap level-passed
xdotool key Return
focus "Переход на следующий уровень сложности"
snap next-level-question
xdotool key Escape
answer "Выберите вид работы" "Down Return"
focus "Текущие результаты"
snap journal
xdotool key Return
answer "Выберите вид работы" "Down Return"
focus "Завершение работы"
snap finishing-window
today="$(date +%d)"
release="${today: -1}"
xdotool type "$(((release + 1) % 10))"
snap wrong-key-ok-still-off
xdotool type "$release"
snap release-key-typed
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "the program did not end after the finishing window" >&2
  stop_program
else
  program_pid=""
fi

# ---- 2. Ветвления ----
start_program "$work"
T="Ветвления"
enter_lesson "петров" "иван" 2
begin_task "$T" study
snap movable-wall 5.5
xdotool key shift+F2
xdotool key shift+F3
click "${quick[@]}"
focus "Сообщение"
snap placement-1 0.3
xdotool key Return
focus "Сообщение"
snap placement-2 0.3
xdotool key Return
judge_and_move_on "$T"
begin_task "$T" ordinary
xdotool key shift+F2
keys F2 F2 F2 F2 F7
snap branch-chooser
click 221 421
keys F2 F2 F2
click 200 "$(row 13)"
click 200 "$(row 13)" 3
click 296 "$(($(row 13) + 58))"
snap else-deleted
xdotool key shift+F3
judge_and_move_on "$T"
begin_task "$T" ordinary
xdotool key shift+F2
keys F3 F3 F3 F3
xdotool key shift+F3
click "${quick[@]}"
focus "Вертуня выдает отказ"
snap refusal 0.3
xdotool key Return
stop_program

# ---- 3. Циклы ----
start_program "$work"
T="Циклы"
enter_lesson "орлов" "павел" 3
begin_task "$T" study
click "${menu_size[@]}"
snap size-menu
click 770 92
snap size-15 1
xdotool mousemove 760 62 mousedown 1
sleep 0.2
xdotool mousemove 700 200
sleep 0.2
xdotool mousemove 600 450 mouseup 1
snap pattern-dragged 1
xdotool key shift+F2
xdotool key shift+F3
click "${quick[@]}"
snap loop-on-15 3
judge_and_move_on "$T"
begin_task "$T" ordinary
click "${menu_quit[@]}"
focus "Сообщение"
snap level-not-passed
xdotool key Return
focus "Переход на следующий уровень сложности"
snap same-level-again
xdotool key Escape
stop_program

# ---- 4. Вспомогательные алгоритмы ----
start_program "$work"
T="Вспомогательные алгоритмы"
enter_lesson "белова" "анна" 1
begin_task "$T" study
xdotool key shift+F2
xdotool key shift+F3
judge_and_move_on "$T"
begin_task "$T" ordinary
xdotool key shift+F2
xdotool key F5
snap procedure-panel
click 200 286
type_text "ступенька"
xdotool key Return
keys F2 F2 F4 F4 F4 F2 F4
click 250 "$(row 4)"
for _ in 1 2 3 4; do
  xdotool key F6
  sleep 0.4
  click 180 170
done
click 250 "$(row 8)" 3
click 330 "$(($(row 8) + 134))"
type_text "лесенка"
xdotool key Return
snap procedure-and-comment
xdotool key shift+F3
click "${full[@]}"
snap procedure-run 2
judge_and_move_on "$T"
stop_program

# ---- 5. A one-minute lesson ----
short="$work/short"
mkdir -p "$short/Lessons"
cp -r "$work/Tasks" "$short/"
printf '#\xc4\xeb\xe8\xf2\xe5\xeb\xfc\xed\xee\xf1\xf2\xfc = 1\r\n' >"$short/Lessons/LesDuration.ini"
start_program "$short"
T="Линейные алгоритмы"
enter_lesson "кузнецов" "олег" 0
begin_task "$T" study
xdotool key shift+F2
keys F2 F2
timeout 90 xdotool search --sync --onlyvisible --name "Урок заканчивается" >/dev/null
snap lesson-time-up 0.3
for _ in 1 2 3 4 5 6; do
  if xdotool search --onlyvisible --name "Выберите вид работы" >/dev/null 2>&1; then break; fi
  answer "Урок заканчивается|Сообщение|Сравните|Сохранить алгоритм\$" Escape
done
focus "Выберите вид работы"
snap journal-chosen-after-time-up
stop_program

# ---- 6. 1920 x 1080 ----
start_display 1920x1080
start_program "$work"
T="Сложные алгоритмы"
focus "Вертуня-Уроки"
snap wide-welcome
enter_lesson "смирнов" "денис" 4
begin_task "$T" study
xdotool key shift+F2
snap wide-work-window
stop_program

echo "Done: $shot pictures in $out"
