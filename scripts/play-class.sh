#!/usr/bin/env bash
# Plays a lesson of three pupils into one shared results folder with the real program, each
# on a virtual display of its own with real key and mouse input (xdotool), while the
# teacher's vertunya-class watches the folder on a fourth display. Not a test: it asserts
# nothing but that each window it waits for comes up; look at the pictures.
#   - Андреева: the study task judged, then a wrong solution of task 2 judged: its failed
#     case stays on her field; the teacher opens her pass and sees the same picture.
#   - Борисов: runs the study task again and again without judging it: the longest on a task.
#   - Васильева: starts the study task and does nothing more: gone quiet after a minute.
#
# Usage: scripts/play-class.sh [picture folder] [build folder]
#   (defaults: build/play-class and build/test). VERTUNYA_PLAY_DISPLAYS names the four
#   display numbers, the teacher's first (default: the first four free from 90 on).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/play-class}" && cd "${1:-$root/build/play-class}" && pwd)"
build="${2:-$root/build/test}"
program="$build/src/app/vertunya"
teacher="$build/tools/class_view/vertunya-class"
for tool in "$program" "$teacher"; do
  [ -x "$tool" ] || { echo "$tool is missing: build it first" >&2; exit 1; }
done

work="$(mktemp -d)"
cp -r "$root/data/Lessons" "$root/data/Tasks" "$work/"
# The pupils' program, without a settings file, writes into its data folder: one for all
# three here, as a shared folder would be.
export XDG_DATA_HOME="$work/shared"
results="$XDG_DATA_HOME/vertunya/results"
mkdir -p "$results"
# The teacher's own settings: a pupil is gone quiet after one minute.
export XDG_CONFIG_HOME="$work/teacher-config"
mkdir -p "$XDG_CONFIG_HOME/vertunya"
printf '[General]\nQuietMinutes=1\n' >"$XDG_CONFIG_HOME/vertunya/vertunya-class.conf"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

read -r -a displays <<<"${VERTUNYA_PLAY_DISPLAYS:-}"
if [ "${#displays[@]}" -ne 4 ]; then
  displays=()
  d=90
  while [ "${#displays[@]}" -lt 4 ]; do
    if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then displays+=("$d"); fi
    d=$((d + 1))
  done
fi
start_display() {  # number, size
  Xvfb ":$1" -screen 0 "${2}x24" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    DISPLAY=":$1" xdotool getmouselocation >/dev/null 2>&1 && return
    sleep 0.1
  done
}
start_display "${displays[0]}" 1280x1024
for d in "${displays[@]:1}"; do start_display "$d" 1024x768; done

# The helpers act on the display in $DISPLAY.
snap() {  # name
  sleep "${2:-0.6}"
  import -window root "$out/$1.png"
}
# shellcheck source=scripts/play-helpers.sh
source "$root/scripts/play-helpers.sh"
# Places on a 1024 x 768 screen: the tool bar's buttons.
slow=(232 32)
quick=(257 32)
full=(283 32)
control=(390 32)
T="Линейные алгоритмы"

pupil() {  # display number, surname, first name
  export DISPLAY=":$1"
  (cd "$work" && exec "$program" >>"$out/program.log" 2>&1) &
  pids+=($!)
  focus "Вертуня-Уроки"
  xdotool key Return
  focus "Введите фамилию и имя"
  type_text "$2"
  xdotool key Return
  type_text "$3"
  xdotool key Return Return
  focus "Выбор темы занятия"
  xdotool key Return
  answer "Информация" Return
  answer "Выберите вид работы" Return
}
begin_task() {  # study
  focus "^$T\$"
  xdotool key shift+F1
  sleep 1.2
  if [ "$1" = study ]; then answer "Задачи [0-9]-го уровня сложности" Escape; fi
  focus "^$T\$"
}
# The control run; every box answered with Esc up to the save question, said No to too.
judge() {
  focus "^$T\$"
  click "${control[@]}"
  local id name
  for _ in $(seq 20); do
    id="$(window "Сообщение|Сравните|Сохранить алгоритм\$")" || exit 1
    name="$(xdotool getwindowname "$id")"
    xdotool windowfocus --sync "$id"
    sleep 0.3
    xdotool key Escape
    sleep 0.8
    if [ "$name" = "Сохранить алгоритм" ]; then return; fi
  done
}

: >"$out/program.log"
echo "Playing on displays ${displays[*]} (the teacher on :${displays[0]}); pictures go to $out"
export DISPLAY=":${displays[0]}"
"$teacher" --data "$work" "$results" >>"$out/teacher.log" 2>&1 &
pids+=($!)
focus "Вертуня — класс"
snap teacher-empty

pupil "${displays[3]}" "васильева" "дарья"
begin_task study
snap pupil-vasilyeva

pupil "${displays[1]}" "андреева" "ольга"
begin_task study
xdotool key shift+F2
xdotool key shift+F3
judge
begin_task ordinary
xdotool key shift+F2
keys F2 F2 F2 F4 F4 F4 F2 F2 F2
xdotool key shift+F3
judge
snap pupil-andreeva-failed-case 1

pupil "${displays[2]}" "борисов" "игорь"
begin_task study
xdotool key shift+F2
xdotool key shift+F3
for _ in 1 2 3; do
  click "${full[@]}"
  sleep 1.5
done
snap pupil-borisov

export DISPLAY=":${displays[0]}"
focus "Вертуня — класс"
snap teacher-three-pupils 4
echo "A minute on: Борисов runs again and again, Андреева starts task 3, Васильева is quiet ..."
for round in 1 2 3 4; do
  sleep 12
  export DISPLAY=":${displays[2]}"
  focus "^$T\$"
  click "${full[@]}"
  if [ "$round" = 2 ]; then
    export DISPLAY=":${displays[1]}"
    begin_task ordinary
  fi
done
sleep 10
export DISPLAY=":${displays[0]}"
focus "Вертуня — класс"
snap teacher-one-gone-quiet 4
# The stuck first: the order chosen in the window.
xdotool key alt+F4 2>/dev/null || true
focus "Вертуня — класс"
click 560 50
xdotool key Down Return
snap teacher-stuck-first 4
click 560 50
xdotool key Up Return
# Андреева's pass: the first row by name, opened with Enter; its failed attempt's field is
# the one on her screen (pupil-andreeva-failed-case.png).
click 60 121
xdotool key Return
focus "Андреева Ольга"
snap teacher-pass-of-andreeva 2
xdotool key ctrl+Tab
snap teacher-pass-journal 1
xdotool key Escape
focus "Вертуня — класс"
# The task on which most attempts failed, opened from the list.
click 100 527
xdotool key Return
focus "Задача № "
snap teacher-failed-task 2
xdotool key Escape

# The field of the failed attempt on the teacher's screen against Андреева's own: the
# inside of her field is looked for in the teacher's picture, pixel for pixel.
convert "$out/pupil-andreeva-failed-case.png" -crop 480x480+461+143 +repage "$work/pupil-field.png"
convert "$out/teacher-pass-of-andreeva.png" -crop 560x560+545+45 +repage "$work/teacher-field.png"
differing="$(compare -metric AE -subimage-search "$work/teacher-field.png" "$work/pupil-field.png" \
  null: 2>&1 | head -n 1 || true)"
echo "The failed case on the teacher's screen beside Андреева's: $differing pixels differ (at the best place)"
