#!/usr/bin/env bash
# Plays a pupil's pass with the real program under a virtual display (keyboard and mouse
# through xdotool) and shows where its results file went. Three passes:
#   1. no settings: the file appears in the pupil's data folder ($XDG_DATA_HOME);
#   2. the settings name a shared folder: the file appears there;
#   3. the shared folder is missing (a network folder not mounted): the file waits in the
#      pupil's data folder and is delivered at the next start, once the folder is back;
#   4. (run as root, played as the user nobody) the shared folder is read-only: the same,
#      delivered once the folder may be written again.
# Run as root, it then plays a classroom of real users (made with useradd: a teacher and two
# pupils), each program traced by strace:
#   5. a classmate replaces the pupil's file in an open folder (0777) by a link to the
#      pupil's ~/.bashrc: nothing is written through it, the pass goes on under a new name;
#   6. the pupil's waiting folder is a link to the shared folder: it is never used;
#   7. the pupil saves the algorithm through a link whose target in Tasks does not exist yet:
#      the save is refused and nothing appears in Tasks;
#   8. the program runs under ulimit -f 1: it goes on, no side file is left;
#   9. the recommended folder (mode 3773): each pupil's file is 0640 in the teachers' group,
#      the classmate can neither list nor read it, the teacher's report reads both;
#  10. the folder is closed to the pupils during the pass and opened again: the waiting
#      file arrives while the program still runs, marked with the time it arrived.
# The program is built in build/play-results with its settings file inside the scratch
# folder, so that nothing outside it is read or written. The users and groups the script
# made are removed when it ends, however it ends.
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
made_users=() made_groups=()  # the classroom this run made, and so removes
cleanup() {
  if [ -n "$program_pid" ]; then
    # A program under strace is the tracer's child: it goes first.
    pkill -P "$program_pid" 2>/dev/null || true
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  # The users before the groups, which are their own; a user is removed once none of its
  # processes is left.
  local name
  for name in "${made_users[@]}"; do
    for _ in $(seq 25); do userdel "$name" 2>/dev/null && break; sleep 0.2; done
    ! getent passwd "$name" >/dev/null || echo "play-results: the user $name is left" >&2
  done
  for name in "${made_groups[@]}"; do
    groupdel "$name" 2>/dev/null || echo "play-results: the group $name is left" >&2
  done
  rm -rf "$work"
  true
}
trap cleanup EXIT
# Interrupted, the script still leaves the machine as it found it.
trap 'exit 130' INT
trap 'exit 143' TERM
display="${PLAY_DISPLAY:-93}"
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
  [ -z "${between:-}" ] || eval "$between"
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
  [ -z "${save_as:-}" ] || save_through "$save_as"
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
  if [ -n "${must_live:-}" ] && ! kill -0 "$program_pid" 2>/dev/null; then
    echo "FAILED: the program ended during the pass"; exit 1
  fi
  [ -z "${keep_running:-}" ] || return 0
  # A program under strace is the tracer's child: it goes first.
  pkill -P "$program_pid" 2>/dev/null || true
  kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
# Answers the save question with Yes and names the file in the save dialog.
save_through() {  # path
  for _ in $(seq 6); do
    if xdotool search --onlyvisible --name "Сохранить алгоритм\$" >/dev/null 2>&1; then
      focus "Сохранить алгоритм\$"
      xdotool key Return
      focus "Сохранить алгоритм в файле"
      xdotool type --delay 60 "$1"
      xdotool key Return
      sleep 1
      import -window root "$out/save-refused.png"
      xdotool search --onlyvisible --name "^Предупреждение\$" >/dev/null 2>&1 ||
        { echo "FAILED: the save was not refused"; exit 1; }
      return
    fi
    local id
    id="$(xdotool search --onlyvisible --name "Сообщение|Сравните" 2>/dev/null | tail -n 1)" || true
    [ -n "$id" ] && { xdotool windowfocus --sync "$id"; sleep 0.3; xdotool key Escape; }
    sleep 0.8
  done
  echo "FAILED: no save question came"; exit 1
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
  kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true
  program_pid=""
fi
if [ "$(id -u)" = 0 ] && command -v useradd >/dev/null && command -v strace >/dev/null; then
  # Each one made is noted at once, so that a failure right after it still removes it.
  for g in vtteachers vtpupils; do
    getent group "$g" >/dev/null || { groupadd "$g"; made_groups+=("$g"); }
  done
  for u in vtteacher:vtteachers vtpupila:vtpupils vtpupilb:vtpupils; do
    getent passwd "${u%%:*}" >/dev/null || { useradd -M -g "${u#*:}" "${u%%:*}"; made_users+=("${u%%:*}"); }
  done
  chmod 755 "$work"
  as_pupil() {  # user, then the pupil's environment for the program
    export HOME="$work/home-$1" XDG_DATA_HOME="$work/home-$1/.local/share"
    mkdir -p "$XDG_DATA_HOME"
    chown -R "$1:vtpupils" "$HOME"
    chmod 700 "$HOME"
    runner=(strace -f -qq -e trace=openat,rename,renameat,renameat2,unlink,unlinkat,linkat
            -o "$out/strace-$2.txt" setpriv --reuid="$1" --regid=vtpupils --init-groups "${3:-env}")
  }
  written_through() {  # strace file, path: any open for writing of the path
    grep -E "\"$2\".*O_(WRONLY|RDWR|CREAT|TRUNC)" "$1" || true
  }
  # A pupil's file is 640 with the teachers' group wherever the folder has set-group-ID.
  mkdir -p "$work/share-open" "$work/share-class"
  chmod 777 "$work/share-open"
  chown vtteacher:vtteachers "$work/share-class"
  chmod 3773 "$work/share-class"
  chmod 644 "$settings"

  echo "5. a classmate plants a link to the pupil's .bashrc at the pupil's file (folder 0777)"
  printf '#Папка результатов = %s\n' "$work/share-open" >"$settings"
  as_pupil vtpupila planted-link
  bashrc="$HOME/.bashrc"
  echo 'export PS1="$ "' >"$bashrc"; chown vtpupila "$bashrc"
  between='f="$(ls "$work/share-open"/*.json | head -n 1)";
    setpriv --reuid=vtpupilb --regid=vtpupils --init-groups sh -c "rm -f \"$f\" && ln -s \"$bashrc\" \"$f\""'
  play_pass "кузнецов" "илья" pass-5
  between=""
  show "$work/share-open"
  [ "$(cat "$bashrc")" = 'export PS1="$ "' ] || { echo "FAILED: .bashrc was written"; exit 1; }
  [ -z "$(written_through "$out/strace-planted-link.txt" "$bashrc")" ] ||
    { echo "FAILED: the program opened .bashrc for writing"; exit 1; }
  [ "$(find "$work/share-open" -type l | wc -l)" = 1 ] || { echo "FAILED: the link is gone"; exit 1; }
  grep -l '"outcome": [12-]' "$work/share-open"/*.json >/dev/null ||
    { echo "FAILED: the pass's outcome did not arrive under a new name"; exit 1; }

  echo "6. the pupil's waiting folder is a link to the shared folder"
  mkdir -p "$XDG_DATA_HOME/vertunya/results"
  ln -s "$work/share-open" "$XDG_DATA_HOME/vertunya/results/waiting"
  chown -R -h vtpupila:vtpupils "$XDG_DATA_HOME"
  before="$(find "$work/share-open" -name '*.json' -type f | sort)"
  as_pupil vtpupila linked-waiting
  play_pass "кузнецов" "илья" pass-6
  show "$work/share-open"
  after="$(find "$work/share-open" -name '*.json' -type f | sort)"
  for f in $before; do
    echo "$after" | grep -qx "$f" || { echo "FAILED: $f was removed through the link"; exit 1; }
  done
  ! grep -E 'unlinkat\(.*waiting' "$out/strace-linked-waiting.txt" ||
    { echo "FAILED: something was removed through the waiting link"; exit 1; }

  echo "7. a save through a dangling link into Tasks"
  chmod 777 "$work/Tasks"
  mkdir -p "$HOME/algorithms"
  ln -s "$work/Tasks/stolen.txt" "$HOME/algorithms/to-tasks.txt"
  chown -R -h vtpupila:vtpupils "$HOME/algorithms"
  as_pupil vtpupila dangling-save
  save_as="$HOME/algorithms/to-tasks.txt"
  play_pass "кузнецов" "илья" pass-7
  save_as=""
  chmod 755 "$work/Tasks"
  [ ! -e "$work/Tasks/stolen.txt" ] || { echo "FAILED: the save went into Tasks"; exit 1; }
  echo "  nothing was written into Tasks"

  echo "8. ulimit -f 1 (a file-size limit of 1 KB) in the recommended folder"
  printf '#Папка результатов = %s\n' "$work/share-class" >"$settings"
  as_pupil vtpupilb file-size-limit bash
  runner+=(-c 'ulimit -f 1; exec "$0"')
  must_live=1
  play_pass "соколова" "вера" pass-8
  must_live=""
  sides="$(find "$work/share-class" "$XDG_DATA_HOME" -name '.*saving*' 2>/dev/null)"
  [ -z "$sides" ] || { echo "FAILED: side files left: $sides"; exit 1; }
  echo "  the program went on, no side file left"

  echo "9. two pupils in the recommended folder (mode 3773)"
  as_pupil vtpupila class-a
  play_pass "кузнецов" "илья" pass-9a
  as_pupil vtpupilb class-b
  play_pass "соколова" "вера" pass-9b
  stat -c '    %n %U:%G %a' "$work/share-class"/*.json
  for f in "$work/share-class"/*.json; do
    [ "$(stat -c '%G %a' "$f")" = "vtteachers 640" ] || { echo "FAILED: $f is not 640 vtteachers"; exit 1; }
  done
  a_file="$(find "$work/share-class" -user vtpupila -name '*.json' | head -n 1)"
  if setpriv --reuid=vtpupilb --regid=vtpupils --init-groups cat "$a_file" >/dev/null 2>&1 ||
     setpriv --reuid=vtpupilb --regid=vtpupils --init-groups ls "$work/share-class" >/dev/null 2>&1 ||
     setpriv --reuid=vtpupilb --regid=vtpupils --init-groups rm -f "$a_file" 2>/dev/null; then
    echo "FAILED: a classmate could list, read or remove a pupil's file"; exit 1
  fi
  report="$root/build/play-results-build/tools/vertunya-course"
  cmake --build "$build" --target vertunya-course >/dev/null
  mkdir "$work/report"
  chown vtteacher "$work/report"
  setpriv --reuid=vtteacher --regid=vtteachers --init-groups "$report" report \
    --results "$work/share-class" --class 7б --out "$work/report/vertunya-class-7b"
  cp "$work/report/vertunya-class-7b.html" "$work/report/vertunya-class-7b.csv" "$out/"
  grep -q 'соколова\|Соколова' "$out/vertunya-class-7b.csv" || { echo "FAILED: the report lacks a pupil"; exit 1; }

  echo "10. the folder is read-only during the pass and writable again before it ends"
  chmod 3771 "$work/share-class"
  as_pupil vtpupila during-the-pass
  rm "$XDG_DATA_HOME/vertunya/results/waiting"  # the link of 6.
  keep_running=1
  play_pass "кузнецов" "илья" pass-10
  keep_running=""
  before="$(find "$work/share-class" -name '*.json' | wc -l)"
  chmod 3773 "$work/share-class"
  arrived=""
  for _ in $(seq 40); do
    arrived="$(grep -l '"delivered"' "$work/share-class"/*.json 2>/dev/null || true)"
    [ -n "$arrived" ] && break
    sleep 1
  done
  kill -0 "$program_pid" 2>/dev/null || { echo "FAILED: the program ended"; exit 1; }
  pkill -P "$program_pid" 2>/dev/null || true
  kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true
  program_pid=""
  [ -n "$arrived" ] || { echo "FAILED: the waiting pass did not arrive during the pass"; exit 1; }
  echo "  files before: $before; arrived while the program ran: $(basename "$arrived")"
  grep -o '"delivered": "[^"]*"' "$arrived" | sed 's/^/  /'
  chmod 644 "$work"/share-*/* 2>/dev/null || true
fi
echo "play-results: every pass left its file where it belongs; pictures and files in $out"
