#!/usr/bin/env bash
# Walks a pupil's pass through the program already running on a virtual display, typing
# through the X keyboard as a pupil types, and photographs each window it reaches:
# welcome, registration, topic, information, work kind, journal and the work window.
# Usage: scripts/snap-pass.sh DISPLAY FOLDER   (needs xdotool and imagemagick's import)
set -euo pipefail
export DISPLAY="$1"
out="$2"
mkdir -p "$out"
snap() {
  sleep 0.7
  import -window root "$out/$1.png"
}
# The display has no window manager: the keyboard is given to each window by its caption.
focus() {
  local window
  window="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | tail -n 1)"
  if [ -z "$window" ]; then
    echo "no window \"$1\" came up" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"
  sleep 0.3
}
focus "Вертуня-Уроки"
snap program_welcome
xdotool key Return                      # "Старт" has the focus
focus "Введите фамилию и имя"
snap program_registration_empty
xdotool type --delay 60 "ивdанов"        # the Latin d is refused
snap program_registration_refusal
xdotool key Return                      # the message box
focus "Введите фамилию и имя"
xdotool type --delay 60 "иванов"
xdotool key Return
xdotool type --delay 60 "петр"
snap program_registration
xdotool key Return                      # to "Готово"
xdotool key Return                      # "Готово"
focus "Выбор темы занятия"
xdotool key Down Down Down              # "Циклы"
snap program_topic
xdotool key Return
focus "Информация"
snap program_information
xdotool key Return                      # "Дальше"
focus "Выберите вид работы"
snap program_work_kind
xdotool key Down Return                 # "Журнал"
focus "Текущие результаты"
snap program_journal
xdotool key Return                      # the journal's OK
focus "Выберите вид работы"
xdotool key Up Return                   # "Работа"
focus "Циклы"                           # the work window has the topic's name
snap program_work
