#!/usr/bin/env bash
# Shows a study page that names pictures and pages outside the course's Tasks/Hel in every
# way a page can (absolute paths, file: links, ../ chains, symbolic links out of the
# folder), with the real program under a virtual display and strace; clicks each of its
# links; fails when anything outside was opened while the page was shown.
#   bash scripts/check-study-pages.sh [BUILD_DIR]   (default: build/test)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
program="$build/src/app/vertunya"
for tool in Xvfb xdotool strace; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || cmake --build "$build" --target vertunya >/dev/null
# xdotool matches the windows' Russian captions only in a UTF-8 locale.
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
cp -r "$root/data/Lessons" "$root/data/Tasks" "$work/"
echo "outside" >"$work/outside.htm"
cp "$root/data/Tasks/Hel/p111a.png" "$work/outside.png"
hel="$work/Tasks/Hel"
ln -s /etc/hostname "$hel/evil.png"
ln -s "$work" "$hel/up"
ln -s /etc "$hel/etc"
cat >"$hel/p111p1.htm" <<'HTML'
<html><head><meta charset="utf-8"></head><body><p>Страница в UTF-8</p>
<img src="/etc/passwd"><img src="file:///etc/group"><img src="../../../../../../etc/shadow">
<img src="../../outside.png"><img src="evil.png"><img src="up/outside.png"><img src="etc/issue">
<img src="p111a.png"><table>
<tr><td><a href="file:///etc/passwd"><h1>ССЫЛКА-ОДИН</h1></a></td></tr>
<tr><td><a href="../../outside.htm"><h1>ССЫЛКА-ДВА</h1></a></td></tr>
<tr><td><a href="up/outside.htm"><h1>ССЫЛКА-ТРИ</h1></a></td></tr>
<tr><td><a href="/etc/os-release"><h1>ССЫЛКА-ЧЕТЫРЕ</h1></a></td></tr>
<tr><td><a href="etc/motd.htm"><h1>ССЫЛКА-ПЯТЬ</h1></a></td></tr>
</table></body></html>
HTML
display=80
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
tracer=""
cleanup() {
  [ -n "$tracer" ] && kill $(pgrep -P "$tracer") "$tracer" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$work" && exec strace -f -qq -tt -e trace=openat,open,openat2 -o "$work/strace.log" "$program" \
  >/dev/null 2>&1) &
tracer=$!
focus() {
  local id
  id="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | tail -n 1)"
  [ -n "$id" ] || { echo "FAILED: no window \"$1\" came up"; exit 1; }
  xdotool windowfocus --sync "$id"
  sleep 0.5
  window_id="$id"
}
focus "Вертуня-Уроки"; xdotool key Return
focus "Введите фамилию и имя"
xdotool type --delay 100 "иванов"; xdotool key Return
xdotool type --delay 100 "петр"; xdotool key Return Return
focus "Выбор темы занятия"; xdotool key Return
focus "Информация"; xdotool key Return
focus "Выберите вид работы"; xdotool key Return
focus "^Линейные алгоритмы\$"
mark="$(date +%H:%M:%S.%N)"
xdotool key shift+F1   # task 111 is a study task: its page opens at its start
focus "Задачи 1-го уровня сложности"
eval "$(xdotool getwindowgeometry --shell "$window_id")"
for y in 273 303 333 363 393; do
  xdotool mousemove $((X + 60)) $((Y + y)) click 1
  sleep 0.5
done
xdotool key Escape
sleep 0.5
kill $(pgrep -P "$tracer") 2>/dev/null
wait "$tracer" 2>/dev/null
tracer=""
opened="$(awk -v m="$mark" '$2 >= m' "$work/strace.log" | grep -v ENOENT)"
grep -q 'Tasks/Hel/p111p1.htm' <<<"$opened" || { echo "FAILED: the page was not shown"; exit 1; }
outside="$(grep -E '"(/etc/|[^"]*outside\.|[^"]*/etc/)' <<<"$opened" || true)"
if [ -n "$outside" ]; then
  echo "FAILED: opened outside the course while the page was shown:"
  echo "$outside"
  exit 1
fi
echo "study pages: nothing outside Tasks/Hel was opened while the page was shown and followed"
