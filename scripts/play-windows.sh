#!/usr/bin/env bash
# One lesson played twice with the same keys and clicks: on the Windows program, installed
# silently by its setup program into a fresh Wine, and on the Linux build of the same tree,
# each under a virtual display of 1024 x 768 without a window manager. Then what the two
# left is compared, and any difference that is not explained fails the play (exit 1).
#
#   bash scripts/play-windows.sh SETUP.exe      (bash scripts/windows.sh --check runs it)
#
# The lesson, in the topic «Вспомогательные алгоритмы»:
#   - the welcome window; the registration typed «Сидорова Мария» on the Russian layout;
#   - task 1 (the study task) judged right, its algorithm saved as put1.txt;
#   - task 2: a procedure described and called four times, judged right, saved as put2.txt;
#   - task 3: put1.txt loaded through the list's menu and saved again as put1-back.txt, then
#     judged: wrong, the comparison window refused;
#   - Выход, the journal, Завершение работы with its release key;
#   - the teacher's report (vertunya-course report) over the pupil's results folder.
# Compared:
#   - byte for byte: the saved algorithms (and put1-back.txt with put1.txt), the report's
#     HTML and CSV, and the results file once the fields that must differ are blanked: the
#     times of day ("started", "ended", "since", "at", "delivered"), the seconds spent on each
#     task and the machine's name; the report is made from these blanked files so that it
#     does not show the two runs' different clocks; the blanked fields themselves are
#     checked to be sound under Wine (a start minutes from the Linux one, lengths alike);
#   - the pictures of the same moments, window by window, within a tolerance for the fonts
#     (see same_picture below).
# Everything goes to build/windows/check: linux/ and windows/ with each side's pictures and
# files, pairs/ with each moment's two pictures side by side for a person to look at.
# The display is the first free one from $PLAY_DISPLAY (90 when unset).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
setup="$(cd "$(dirname "${1:?usage: play-windows.sh SETUP.exe}")" && pwd)/$(basename "$1")"
check="$root/build/windows/check"
linux_build="$root/build/play-windows-linux"
jobs="${VERTUNYA_JOBS:-$(nproc)}"

for tool in Xvfb xdotool setxkbmap import compare convert identify wine wineserver iconv; do
  command -v "$tool" >/dev/null || { echo "play-windows.sh: $tool is missing" >&2; exit 1; }
done
rm -rf "$check"
mkdir -p "$check/linux" "$check/windows" "$check/pairs"

# The Linux build reads the school's settings from a folder of its own, laid out as the setup
# program lays out ProgramData: the same settings file and bells as on Windows.
echo "== The Linux build to compare with"
bash "$root/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DVERTUNYA_SETTINGS_FILE="$linux_build/school/vertunya.ini" >/dev/null
cmake --build "$linux_build" -j "$jobs" --target vertunya vertunya-course >/dev/null
rm -rf "$linux_build/school" "$linux_build/program"
mkdir -p "$linux_build/school/Lessons" "$linux_build/program"
cp "$root/packaging/vertunya.ini" "$linux_build/school/"
cp "$root/data/Lessons/LesDuration.ini" "$linux_build/school/Lessons/"
cp -r "$root/data/Tasks" "$linux_build/program/"

xvfb_pid="" program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
display="${PLAY_DISPLAY:-90}"
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
setxkbmap us

# ---- The Windows side: a fresh Wine, the setup program run with /S ----
echo "== The setup program under Wine (display $DISPLAY)"
prefix="$root/build/windows/wine-check"
rm -rf "$prefix"
# shellcheck source=scripts/wine-prefix.sh
source "$root/scripts/wine-prefix.sh"
# The Linux program gets the same locale as Wine.
wine_start "$prefix"
# The metric-equal Liberation fonts stand in for Arial, Times New Roman and Courier New.
for font in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" \
  "Courier New=Liberation Mono"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" /d "${font#*=}" /f \
    </dev/null >/dev/null 2>&1
done
wine "$setup" /S </dev/null >/dev/null 2>&1
# Wine links the user's Documents and Desktop to the Linux home: here they are folders of
# the prefix, so that the pupil's files stay inside it.
for user_folder in "$prefix"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
  if [ -L "$user_folder" ]; then rm "$user_folder" && mkdir "$user_folder"; fi
done
installed="$prefix/drive_c/Program Files/Vertunya"
school="$prefix/drive_c/ProgramData/Vertunya"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Вертуня-Уроки"
for f in "$installed/vertunya.exe" "$installed/vertunya-course.exe" \
  "$installed/platforms/qwindows.dll" "$installed/Tasks/lesZUV.txt" "$installed/uninstall.exe" \
  "$school/vertunya.ini" "$school/Lessons/LesDuration.ini" "$menu/Вертуня-Уроки.lnk"; do
  [ -e "$f" ] || { echo "not installed: ${f#"$prefix"/}" >&2; exit 1; }
done
echo "installed silently: programs, course, school settings, Start-menu entries"
windows_user="$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public |
  head -n 1)"

# ---- The pupil's hands, the same on both sides ----
side="" shot=0 focused="" last_snap=""
snap() {  # name [seconds to wait first]
  sleep "${2:-1}"
  shot=$((shot + 1))
  last_snap="$check/$side/$(printf '%02d' "$shot")-$1.png"
  import -window root "$last_snap"
}
# A window by its caption; the play ends when it does not come up, since what follows would
# go to the wrong window.
focus() {
  local id
  id="$(timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -n 1)" ||
    true
  if [ -z "$id" ]; then
    echo "$side: no window \"$1\" came up" >&2
    snap missing-window 0
    exit 1
  fi
  focused="$id"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  # Wine takes the focus a moment after X gives it.
  sleep 1.5
}
answer() {  # caption, keys (several, split at spaces)
  focus "$1"
  # shellcheck disable=SC2086
  xdotool key $2
  sleep 1
}
# Wine reads the keys through the keyboard's layout: Russian letters are typed on a Russian
# layout, the rest on a Latin one.
type_russian() { setxkbmap ru; sleep 0.5; xdotool type --delay 150 "$1"; setxkbmap us; sleep 0.5; }
type_latin() { xdotool type --delay 100 "$1"; }
# A click at a place of the focused window's client area. Without a window manager the
# Linux windows have no frame; Wine keeps room for a caption above its windows.
click_in() {  # x, y, button
  local geometry left top
  geometry="$(xdotool getwindowgeometry --shell "$focused")"
  left="$(sed -n 's/^X=//p' <<<"$geometry")"
  top="$(sed -n 's/^Y=//p' <<<"$geometry")"
  xdotool mousemove $(($1 + ${left:-0})) $(($2 + ${top:-0})) click "${3:-1}"
  sleep 0.8
}
# A moment to compare: the whole screen, and one window's own area cut from it (the focused
# one, or the window of the caption given: a message box is seen over its window).
moment() {  # name [caption]
  snap "$1" 1
  local id="$focused" geometry
  if [ -n "${2:-}" ]; then id="$(xdotool search --onlyvisible --name "$2" | tail -n 1)"; fi
  geometry="$(xdotool getwindowgeometry --shell "$id")"
  eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$geometry")"
  convert "$last_snap" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
    "$check/$side/moment-$1.png"
}
row() { echo $((131 + 16 * $1)); }  # the middle of row n of the algorithm list
topic="^Вспомогательные алгоритмы\$"
# Начать, with the study page closed where one comes up.
begin_task() {  # study|ordinary
  focus "$topic"
  xdotool key shift+F1
  sleep 1.5
  if [ "$1" = study ]; then answer "Задачи 1-го уровня сложности" Escape; fi
  focus "$topic"
}
control_run() {
  focus "$topic"
  xdotool key shift+F3
  sleep 0.5
  click_in 390 32
}
# The list's menu: the last item loads, the one before it saves; keys, since the menus of
# the two styles differ in their items' heights.
list_menu() {  # row, Up presses
  focus "$topic"
  click_in 250 "$(row "$1")" 3
  sleep 0.5
  for _ in $(seq "$2"); do xdotool key Up; sleep 0.2; done
  xdotool key Return
}
save_as() {  # dialog caption, file name
  focus "$1"
  # A click on the dialog's margin: after the program's own boxes Wine may leave its
  # keyboard with another window until the dialog is clicked.
  click_in 4 4
  xdotool key ctrl+a
  type_latin "$2"
  xdotool key Return
  sleep 1.5
}

play_lesson() {
  focus "Вертуня-Уроки"
  moment welcome
  xdotool key Return
  focus "Введите фамилию и имя"
  type_russian "сидорова"
  xdotool key Return
  type_russian "мария"
  moment registration
  xdotool key Return Return
  focus "Выбор темы занятия"
  xdotool key Down Return
  answer "Информация" Return
  answer "Выберите вид работы" Return
  # Wine names the work window before it has its place and size: it is waited for until
  # it spans the screen's width.
  local spans=0
  for _ in $(seq 40); do
    focus "$topic"
    spans="$(xdotool getwindowgeometry --shell "$focused" | sed -n 's/^WIDTH=//p')"
    [ "${spans:-0}" -lt 1000 ] || break
  done
  moment work-window

  # Task 1, the study task: its algorithm stands in the list; judged as it is.
  begin_task study
  xdotool key shift+F2
  control_run
  focus "Сообщение"
  moment judged-right "$topic"
  xdotool key Return
  answer "Сообщение" Return
  answer "Сохранить алгоритм\$" Return
  save_as "Сохранить алгоритм в файле" put1

  # Task 2: the procedure «ступенька» described and called four times.
  begin_task ordinary
  xdotool key shift+F2
  xdotool key F5
  focus "$topic"
  click_in 200 286
  type_russian "ступенька"
  xdotool key Return
  local k
  for k in F2 F2 F4 F4 F4 F2 F4; do xdotool key "$k"; sleep 0.2; done
  click_in 250 "$(row 4)"
  for _ in 1 2 3 4; do
    xdotool key F6
    sleep 0.5
    click_in 180 170
  done
  moment procedure-written
  control_run
  focus "Сообщение"
  moment procedure-judged "$topic"
  xdotool key Return
  answer "Сохранить алгоритм\$" Return
  save_as "Сохранить алгоритм в файле" put2

  # Task 3: put1.txt loaded and saved again untouched, then judged: wrong here.
  begin_task ordinary
  xdotool key shift+F2
  list_menu 0 1
  save_as "Укажите имя открываемого файла" put1.txt
  focus "$topic"
  moment loaded
  list_menu 0 2
  save_as "Сохранить алгоритм в файле" put1-back
  control_run
  focus "Сравните ваше решение с оптимальным"
  moment judged-wrong "$topic"
  xdotool key Escape
  answer "Сохранить алгоритм\$" Escape

  # The end of the lesson: task 4 begun and left by Выход, the journal, the finishing
  # window and its release key.
  begin_task ordinary
  click_in 885 8
  answer "Сообщение" Return
  answer "Переход на следующий уровень сложности" Escape
  answer "Выберите вид работы" "Down Return"
  focus "Текущие результаты"
  moment journal
  xdotool key Return
  answer "Выберите вид работы" "Down Return"
  focus "Завершение работы"
  moment finishing
  local today
  today="$(date +%d)"
  xdotool type "${today: -1}"
  xdotool key Return
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "$side: the program did not end after the finishing window" >&2
    exit 1
  fi
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

echo "== The lesson under Wine"
side=windows shot=0
(cd "$installed" && exec wine vertunya.exe </dev/null >"$check/windows/program.log" 2>&1) &
program_pid=$!
play_lesson
windows_documents="$windows_user/Documents/Вертуня"
windows_results="$windows_user/AppData/Local/vertunya/results"

echo "== The lesson on Linux"
side=linux shot=0
linux_home="$check/linux/home"
mkdir -p "$linux_home/Documents"
(cd "$linux_build/program" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR \
  HOME="$linux_home" "$linux_build/src/app/vertunya" </dev/null >"$check/linux/program.log" 2>&1) &
program_pid=$!
play_lesson
linux_documents="$linux_home/Documents/Вертуня"
linux_results="$linux_home/.local/share/vertunya/results"
wineserver -k 2>/dev/null || true

# ---- What the two left ----
failures=0
fail() { echo "DIFFERENT: $*" >&2; failures=$((failures + 1)); }
same_bytes() {  # what, linux file, windows file
  if [ ! -f "$2" ] || [ ! -f "$3" ]; then
    fail "$1: missing ($( [ -f "$2" ] || echo "Linux " )$( [ -f "$3" ] || echo Windows))"
  elif cmp -s "$2" "$3"; then
    echo "same bytes: $1 ($(wc -c <"$2") bytes)"
  else
    fail "$1: $(cmp "$2" "$3" 2>&1 | head -n 1)"
  fi
}
for name in put1 put2 put1-back; do
  same_bytes "Documents/Вертуня/$name.txt" "$linux_documents/$name.txt" \
    "$windows_documents/$name.txt"
done
same_bytes "put1.txt loaded and saved again" "$windows_documents/put1.txt" \
  "$windows_documents/put1-back.txt"
# Bytes as the program writes them everywhere: Windows-1251 lines ending in CR LF, no line
# end doubled by a text-mode write.
if [ -f "$windows_documents/put1.txt" ] && { grep -q $'\r\r' "$windows_documents/put1.txt" ||
  [ "$(head -n 1 "$windows_documents/put1.txt" | iconv -f CP1251 -t UTF-8)" != $'АЛГОРИТМ ПУТЬ_1\r' ]; }; then
  fail "put1.txt is not Windows-1251 with CR LF"
fi

# One results file on each side, in its folder. The copies with the times and the machine
# blanked get the same name, since the name holds the time and the machine too.
results_file() { find "$1" -maxdepth 1 -name '*.json' 2>/dev/null; }
blank() {  # results file, copy
  sed -E -e 's/^( *"(started|ended|since|at|delivered)": )"[^"]*"/\1"2000-01-01T00:00:00"/' \
    -e 's/^( *"seconds": )[0-9.eE+-]+/\10.0/' -e 's/^( *"machine": )"[^"]*"/\1"machine"/' \
    "$1" >"$2"
}
declare -A results_folders=([linux]="$linux_results" [windows]="$windows_results")
for s in linux windows; do
  folder="${results_folders[$s]}"
  files="$(results_file "$folder")"
  if [ -z "$files" ] || [ "$(wc -l <<<"$files")" -ne 1 ]; then
    fail "$s: not one results file in ${folder#"$root"/}: ${files:-none}"
    continue
  fi
  echo "$s: results file ${files#"$root"/}"
  cp "$files" "$check/$s/"
  mkdir -p "$check/$s/blanked"
  blank "$files" "$check/$s/blanked/2000-01-01_00-00-00_machine_00000000.json"
done
same_bytes "the results file (times and machine blanked)" \
  "$check/linux/blanked/2000-01-01_00-00-00_machine_00000000.json" \
  "$check/windows/blanked/2000-01-01_00-00-00_machine_00000000.json"
# What was blanked must still be sound on Windows: its clock and its machine's name. The two
# plays follow each other with the same waits, so their passes start minutes apart, last
# about as long, and spend about as long on each task.
times="$(python3 - "${results_folders[linux]}" "${results_folders[windows]}" <<'EOF' || true
import datetime, glob, json, sys
passes = []
for folder in sys.argv[1:]:
    files = glob.glob(folder + "/*.json")
    if len(files) != 1:
        sys.exit(0)
    with open(files[0], encoding="utf-8") as f:
        passes.append(json.load(f))
linux, windows = passes
def at(text): return datetime.datetime.fromisoformat(text)
def spent(p): return [t["seconds"] for level in p["levels"] for t in level["tasks"]]
def length(p): return (at(p["ended"]) - at(p["started"])).total_seconds()
faults = []
if abs((at(windows["started"]) - at(linux["started"])).total_seconds()) > 900:
    faults.append(f'started {windows["started"]} under Wine, {linux["started"]} on Linux')
if not 0.5 * length(linux) <= length(windows) <= 2 * length(linux) + 60:
    faults.append(f'the pass lasted {length(windows):.0f} s under Wine, {length(linux):.0f} s on Linux')
for task, (w, l) in enumerate(zip(spent(windows), spent(linux)), 1):
    if not 0.5 * l - 5 <= w <= 2 * l + 30:
        faults.append(f"task {task}: {w:.0f} s under Wine, {l:.0f} s on Linux")
if not windows["machine"]:
    faults.append("no machine name under Wine")
print("; ".join(faults))
EOF
)"
if [ -n "$times" ]; then fail "the blanked fields: $times"; else echo "sound: the times and the machine's name"; fi

# The teacher's report of each build over its own blanked results, each run in its side's
# folder. The table's last column names the results file by its path, which each system
# spells with its own separator: «blanked\» is read as «blanked/» in the Windows table.
printf '#Оценка 5 = 4\n#Оценка 4 = 3\n#Оценка 3 = 1\n' >"$check/marks.ini"
(cd "$check/linux" && "$linux_build/tools/vertunya-course" report --results blanked --class 7б \
  --settings ../marks.ini --out report >/dev/null) || fail "linux: the report was not made"
(cd "$check/windows" && wine "$installed/vertunya-course.exe" report --results blanked \
  --class 7б --settings ../marks.ini --out report </dev/null >/dev/null 2>&1) ||
  fail "windows: the report was not made"
wineserver -k 2>/dev/null || true
same_bytes "report.html" "$check/linux/report.html" "$check/windows/report.html"
# The lesson as played: the study task ?, the procedure task solved, the third not.
grep -q ';1? 2✓ 3✗ 4 5;' "$check/windows/report.csv" 2>/dev/null ||
  fail "the report does not show the tasks as played (1? 2✓ 3✗)"
if [ -f "$check/windows/report.csv" ]; then
  sed 's#;blanked\\\([^;]*\)$#;blanked/\1#' "$check/windows/report.csv" \
    >"$check/windows/report-separator.csv"
fi
same_bytes "report.csv (the path's separator read as /)" "$check/linux/report.csv" \
  "$check/windows/report-separator.csv"

# The pictures. Both sides draw in the same style, but the toolkit's own font is the system's
# (Tahoma 8 pt under Wine, DejaVu Sans 9 pt on Linux) and Wine draws glyphs with its own
# engine, so the words of buttons, labels, lists and boxes differ in width and shape; a
# floating panel's caption and a box's buttons are the system's. Pixels are compared in
# blocks of 8 x 8 by their mean colour. Two limits, measured on this lesson's pairs:
#   - at most 2.5 % of the blocks may differ by more than a fifth of the full range (the
#     fonts alone gave up to 1.4 %; the algorithm list left blank, 3.3 %);
#   - the differences may not crowd: in at most 6 squares of 4 x 4 blocks may half of the
#     blocks differ by more than 15 % (the fonts alone: up to 3; the same window with
#     another task's trace and box, 16; with the list blank, 16).
# A window of another size, a missing, blank or other window, a field or trace drawn
# otherwise or a panel missing fail it; a single word changed does not, which the byte
# comparisons and a person's look at pairs/ are for.
same_picture() {  # moment
  local linux="$check/linux/moment-$1.png" windows="$check/windows/moment-$1.png"
  local pair="$check/pairs/$1.png"
  if [ ! -f "$linux" ] || [ ! -f "$windows" ]; then fail "picture $1: missing"; return; fi
  convert "$linux" "$windows" -background '#808080' -splice 8x0 +append "$pair"
  local linux_size windows_size
  linux_size="$(identify -format '%wx%h' "$linux")"
  windows_size="$(identify -format '%wx%h' "$windows")"
  if [ "$linux_size" != "$windows_size" ]; then
    fail "picture $1: the window is $linux_size on Linux, $windows_size under Wine"
    return
  fi
  local small="$check/pairs/.small" blocks differing
  mkdir -p "$small"
  convert "$linux" -scale 12.5% "$small/linux-$1.png"
  convert "$windows" -scale 12.5% "$small/windows-$1.png"
  blocks="$(identify -format '%[fx:w*h]' "$small/linux-$1.png")"
  differing="$(compare -metric AE -fuzz 20% "$small/linux-$1.png" "$small/windows-$1.png" \
    null: 2>&1)" || true
  compare -fuzz 15% -highlight-color white -lowlight-color black -compose src \
    "$small/linux-$1.png" "$small/windows-$1.png" "$small/mask-$1.png" 2>/dev/null || true
  local crowded
  crowded="$(convert "$small/mask-$1.png" -colorspace gray -filter box -resize 25% \
    -threshold 49% -format '%[fx:round(mean*w*h)]' info:)"
  local percent
  percent="$((100 * differing / blocks)).$((1000 * differing / blocks % 10))"
  if [ $((1000 * differing)) -gt $((25 * blocks)) ]; then
    fail "picture $1: $differing of $blocks blocks differ ($percent %)"
  elif [ "$crowded" -gt 6 ]; then
    fail "picture $1: the differences crowd in $crowded places"
  else
    echo "same picture: $1 ($percent % of the blocks differ, crowded in $crowded places)"
  fi
}
for m in welcome registration work-window judged-right procedure-written procedure-judged \
  loaded judged-wrong journal finishing; do
  same_picture "$m"
done

echo "pictures: ${check#"$root"/}/pairs (Linux on the left, Wine on the right)"
if [ "$failures" -ne 0 ]; then
  echo "play-windows.sh: $failures differences" >&2
  exit 1
fi
echo "The Windows program played the lesson as the Linux build did."
