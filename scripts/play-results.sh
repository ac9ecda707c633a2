#!/usr/bin/env bash
# Plays a pupil's pass with the real program under a virtual display (keyboard and mouse
# through xdotool) and shows where its results file went. Three passes:
#   1. no settings: the file appears in the pupil's data folder ($XDG_DATA_HOME);
#   2. the settings name a shared folder: the file appears there;
#   3. the shared folder is missing (a network folder not mounted): the file waits in the
#      pupil's data folder and is delivered at the next start, once the folder is back;
#   4. (run as root, played as the user nobody) the shared folder is read-only: the same,
#      delivered once the folder may be written again.
# The program is built in build/play-results with its settings file inside the scratch
# folder, so that nothing outside it is read or written.
#   bash scripts/play-results.sh [picture folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/play-results}" && cd "${1:-$root/build/play-results}" && pwd)"
work="$(mktemp -d)"
settings="$work/vertunya.ini"
build="$root/build/play-results-build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVERTUNYA_SETTINGS_FILE="$settings" >/dev/null
cmake --build "$build" --target vertunya >/dev/null
program="$build/src/app/vertunya"
cp -r "$root/data/Lessons" "$root/data/Tasks" "$work/"
export XDG_DATA_HOME="$work/home-data"
home_results="$XDG_DATA_HOME/vertunya/results"

xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  true
}
trap cleanup EXIT
display=93
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

focus() {
  local id
  id="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -n 1)" || true
  [ -n "$id" ] || { echo "no window \"$1\" came up" >&2; import -window root "$out/stuck.png"; exit 1; }
  xdotool windowfocus --sync "$id"
  sleep 0.3
}
# One pass: registration, the first topic, Урок, the first task judged as it stands.
runner=()  # empty: as the user running the script
start() {
  (cd "$work" && exec "${runner[@]}" "$program" >>"$out/program.log" 2>&1) &
  program_pid=$!
}
play_pass() {  # surname, first name, picture
  start
  program_pid=$!
  focus "Вертуня-Уроки"
  xdotool key Return
  focus "Введите фамилию и имя"
  xdotool type --delay 120 "$1"
  xdotool key Return
  xdotool type --delay 120 "$2"
  xdotool key Return Return
  focus "Выбор темы занятия"
  xdotool key Return
  focus "Информация"
  xdotool key Return
  focus "Выберите вид работы"
  xdotool key Return
  focus "^Линейные алгоритмы\$"
  sleep 0.5
  xdotool mousemove 35 8 click 1   # Начать
  sleep 1.5
  # A study task opens its page first.
  if xdotool search --onlyvisible --name "Задачи 1-го уровня сложности" >/dev/null 2>&1; then
    focus "Задачи 1-го уровня сложности"
    xdotool key Escape
  fi
  focus "^Линейные алгоритмы\$"
  xdotool mousemove 170 8 click 1   # Разработка
  sleep 0.5
  xdotool mousemove 300 8 click 1   # Отладка
  sleep 0.5
  xdotool mousemove 390 32 click 1  # the control run
  sleep 1.5
  import -window root "$out/$3.png"
  # The verdict's boxes and the save question: Esc to each.
  for _ in $(seq 6); do
    local id
    id="$(xdotool search --onlyvisible --name "Сообщение|Сравните|Сохранить алгоритм\$" 2>/dev/null |
      tail -n 1)" || true
    [ -n "$id" ] || break
    xdotool windowfocus --sync "$id"
    sleep 0.3
    xdotool key Escape
    sleep 0.8
  done
  kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
show() {  # folder
  echo "  $1:"
  find "$1" -name '*.json' -printf '    %P\n' 2>/dev/null | sort
}

: >"$out/program.log"
echo "1. no settings file"
play_pass "иванов" "петр" pass-1
show "$home_results"
first="$(find "$home_results" -maxdepth 1 -name '*.json' | head -n 1)"
[ -n "$first" ] || { echo "FAILED: no results file in $home_results"; exit 1; }
grep -q '"outcome": [12-]' "$first" || { echo "FAILED: the outcome is not in $first"; exit 1; }
cp "$first" "$out/pass-1.json"

echo "2. the settings name a shared folder"
mkdir -p "$work/share"
printf '#Папка результатов = %s\n' "$work/share" >"$settings"
play_pass "сидорова" "анна" pass-2
show "$work/share"
[ "$(find "$work/share" -name '*.json' | wc -l)" = 1 ] || { echo "FAILED: nothing in the shared folder"; exit 1; }

echo "3. the shared folder is missing"
printf '#Папка результатов = %s\n' "$work/share-later" >"$settings"
play_pass "петров" "илья" pass-3
show "$home_results/waiting"
[ "$(find "$home_results/waiting" -name '*.json' | wc -l)" = 1 ] || { echo "FAILED: nothing waits"; exit 1; }
mkdir -p "$work/share-later"
start
focus "Вертуня-Уроки"
echo "  after the next start:"
show "$work/share-later"
[ "$(find "$work/share-later" -name '*.json' | wc -l)" = 1 ] || { echo "FAILED: not delivered"; exit 1; }
grep -q '"cameLate": true' "$work/share-later"/*.json || { echo "FAILED: not marked late"; exit 1; }
cp "$work/share-later"/*.json "$out/pass-3-late.json"
kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true
program_pid=""

if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  echo "4. the shared folder is read-only (played as the user nobody)"
  chmod 755 "$work"
  export XDG_DATA_HOME="$work/nobody-data" HOME="$work/nobody-home"
  mkdir -p "$XDG_DATA_HOME" "$HOME" "$work/share-ro"
  chown nobody "$XDG_DATA_HOME" "$HOME"
  chmod 555 "$work/share-ro"
  printf '#Папка результатов = %s\n' "$work/share-ro" >"$settings"
  chmod 644 "$settings"
  runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  play_pass "орлова" "мария" pass-4
  show "$XDG_DATA_HOME/vertunya/results/waiting"
  [ "$(find "$XDG_DATA_HOME/vertunya/results/waiting" -name '*.json' | wc -l)" = 1 ] ||
    { echo "FAILED: nothing waits after the read-only folder"; exit 1; }
  [ -z "$(ls -A "$work/share-ro")" ] || { echo "FAILED: the read-only folder was written"; exit 1; }
  chmod 777 "$work/share-ro"
  start
  focus "Вертуня-Уроки"
  echo "  after the next start, the folder writable again:"
  show "$work/share-ro"
  grep -q '"cameLate": true' "$work/share-ro"/*.json || { echo "FAILED: not delivered late"; exit 1; }
fi
echo "play-results: every pass left its file where it belongs; pictures and files in $out"
