#!/usr/bin/env bash
# Checks the Debian package with lintian (no error, no warning), installs it with apt on a
# bare Debian 12 root (made with debootstrap and kept in build/debroot-cache, never in the
# repository), then checks what a school needs: the programs, the menu entry and icon in
# place; the installed course passes `vertunya-course check`; the windows of a pupil's pass,
# photographed inside the root, look as those of the source tree's program; a timetable,
# a duration and settings the teacher edited in /etc/vertunya survive reinstalling and an
# unattended upgrade. Needs root (debootstrap, chroot), Xvfb, xdotool and imagemagick.
#   bash scripts/check-package.sh [PACKAGE.deb]   (by default the one scripts/package.sh made)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="${1:-$(ls "$root"/build/package/vertunya_*_amd64.deb | tail -n 1)}"
cache="$root/build/debroot-cache/root"
fail() { echo "FAILED: $*"; exit 1; }

command -v lintian >/dev/null || apt-get install -y -qq lintian >/dev/null
lintian --fail-on error,warning "$deb" >"$root/build/check-package-lintian.log" 2>&1 ||
  { cat "$root/build/check-package-lintian.log"; fail "lintian finds errors or warnings"; }
echo "package check: lintian finds no error and no warning"
if [ ! -x "$cache/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
  rm -rf "$cache"
  mkdir -p "$(dirname "$cache")"
  # The Debian mirror this machine's own apt already uses.
  mirror="$(sed -n 's/^URIs: *\([^ ]*\/debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)"
  [ -n "$mirror" ] || mirror="$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' \
    /etc/apt/sources.list 2>/dev/null)"
  [ -n "$mirror" ] || fail "no Debian mirror found in this machine's apt sources"
  debootstrap --variant=minbase bookworm "$cache" "$mirror" >/dev/null
fi
# A fresh copy for every check: nothing of an earlier one is left on it.
target="$root/build/debroot-check"
rm -rf "$target"
cp -a "$cache" "$target"
cleanup() {
  umount "$target/proc" 2>/dev/null || true
  rm -rf "$target"
}
trap cleanup EXIT
mount -t proc proc "$target/proc"
cp /etc/resolv.conf "$target/etc/resolv.conf"
cp "$deb" "$target/tmp/vertunya.deb"
in_root() { chroot "$target" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

in_root apt-get update -qq >/dev/null
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq /tmp/vertunya.deb >"$root/build/check-package-apt.log" 2>&1 ||
  { tail -n 20 "$root/build/check-package-apt.log"; fail "apt could not install the package"; }

for file in /usr/bin/vertunya /usr/bin/vertunya-course /usr/bin/vertunya-pictures \
  /usr/share/applications/vertunya.desktop \
  /usr/share/icons/hicolor/scalable/apps/vertunya.svg /usr/share/man/man1/vertunya.1.gz \
  /usr/share/man/man1/vertunya-course.1.gz /usr/share/man/man1/vertunya-pictures.1.gz \
  /usr/share/doc/vertunya/copyright /usr/share/doc/vertunya/changelog.gz \
  /etc/vertunya/vertunya.ini /etc/vertunya/Lessons/LesDuration.ini /usr/share/vertunya/Tasks/lesZUV.txt; do
  [ -e "$target$file" ] || fail "$file is not installed"
done
grep -qx 'Exec=/usr/bin/vertunya' "$target/usr/share/applications/vertunya.desktop" || fail "the menu entry's command"
grep -qx 'Path=/usr/share/vertunya' "$target/usr/share/applications/vertunya.desktop" || fail "the menu entry's folder"
[ "$(readlink "$target/usr/share/vertunya/Lessons")" = /etc/vertunya/Lessons ] || fail "the course's Lessons is no link to /etc"
for program in "$target"/usr/bin/vertunya*; do
  in_root ldd "/usr/bin/${program##*/}" | grep -q 'not found' && fail "${program##*/} misses a library"
done
in_root dpkg-query -W -f='${Conffiles}\n' vertunya | grep -q '/etc/vertunya/Lessons/LesDuration.ini' ||
  fail "the timetable is no conffile"
in_root vertunya-course check --data /usr/share/vertunya >"$root/build/check-package-course.log" 2>&1 ||
  { tail -n 20 "$root/build/check-package-course.log"; fail "the installed course does not pass check"; }
# Started as the menu starts it (in the entry's folder), it keeps running until stopped.
set +e
chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  sh -c 'cd /usr/share/vertunya && exec timeout 5 /usr/bin/vertunya' >"$root/build/check-package-run.log" 2>&1
started=$?
set -e
[ "$started" = 124 ] || { cat "$root/build/check-package-run.log"; fail "the installed program did not start"; }
echo "package check: installed; the program starts; the installed course passes vertunya-course check"

# The windows of a pupil's pass, photographed inside the root and beside it from the source
# tree's program of the same build: the installed fonts must draw them alike. Both run on
# virtual displays of this machine; the root's program reaches its display by TCP.
shots="$root/build/check-package-shots"
rm -rf "$shots"
program="$root/build/package-build/src/app/vertunya"
[ -x "$program" ] || fail "no program of the package's build at $program (run scripts/package.sh)"
Xvfb :28 -screen 0 1024x768x24 -listen tcp -ac >/dev/null 2>&1 &
installed_display=$!
Xvfb :18 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
source_display=$!
trap 'kill $installed_display $source_display 2>/dev/null || true; cleanup' EXIT
sleep 2
chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY=127.0.0.1:28 \
  sh -c 'cd /usr/share/vertunya && exec timeout 120 /usr/bin/vertunya' >"$root/build/check-package-x.log" 2>&1 &
(cd "$root/data" && DISPLAY=:18 timeout 120 "$program" >/dev/null 2>&1) &
bash "$root/scripts/snap-pass.sh" 127.0.0.1:28 "$shots/installed" || fail "the installed program's pass"
bash "$root/scripts/snap-pass.sh" :18 "$shots/source" || fail "the source tree's pass"
for picture in "$shots"/installed/*.png; do
  name="${picture##*/}"
  # The clock in the status bars differs; the rest must be the same to a few pixels.
  differ="$(compare -metric AE -fuzz 10% "$picture" "$shots/source/$name" /dev/null 2>&1 || true)"
  echo "package check: $name differs from the source tree's in $differ pixels"
  [ "${differ%%.*}" -lt 4000 ] 2>/dev/null || fail "$name looks otherwise installed (see $shots)"
done
kill $installed_display $source_display 2>/dev/null || true

# The teacher's edits: a duration, a day's timetable of the school's own, the settings.
LC_ALL=C sed -i 's/^#\(.*\)= *45/#\1= 40/' "$target/etc/vertunya/Lessons/LesDuration.ini"
grep -q '= 40' "$target/etc/vertunya/Lessons/LesDuration.ini" || fail "could not edit the duration"
cp "$target/usr/share/doc/vertunya/examples/Lessons/LesTimes.ini" "$target/etc/vertunya/Lessons/LesTimes.ini"
echo '#Папка результатов = /srv/class' >>"$target/etc/vertunya/vertunya.ini"
before="$(cat "$target/etc/vertunya/Lessons/LesDuration.ini" "$target/etc/vertunya/vertunya.ini" | md5sum)"
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq --reinstall /tmp/vertunya.deb >>"$root/build/check-package-apt.log" 2>&1 ||
  fail "apt could not reinstall the package"
after="$(cat "$target/etc/vertunya/Lessons/LesDuration.ini" "$target/etc/vertunya/vertunya.ini" | md5sum)"
[ "$before" = "$after" ] || fail "reinstalling changed the teacher's files"
[ -f "$target/etc/vertunya/Lessons/LesTimes.ini" ] || fail "reinstalling removed the teacher's timetable"
echo "package check: the edited duration, timetable and settings survive a reinstall"

# A later version over the edited files, with no one at the keyboard (stdin closed): an
# unchanged conffile that the school edited is kept without a question.
next="$root/build/check-package-next"
rm -rf "$next"
dpkg-deb -R "$deb" "$next"
sed -i 's/^Version: .*/&+1/' "$next/DEBIAN/control"
dpkg-deb -b --root-owner-group "$next" "$target/tmp/vertunya-next.deb" >/dev/null
rm -rf "$next"
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq /tmp/vertunya-next.deb </dev/null \
  >>"$root/build/check-package-apt.log" 2>&1 || fail "the unattended upgrade stopped"
in_root dpkg-query -W -f='${Version}' vertunya | grep -q '+1$' || fail "the upgrade was not installed"
after="$(cat "$target/etc/vertunya/Lessons/LesDuration.ini" "$target/etc/vertunya/vertunya.ini" | md5sum)"
[ "$before" = "$after" ] || fail "the upgrade changed the teacher's files"
echo "package check: an unattended upgrade keeps the edited files"

# A teacher's course, with a Lessons folder of its own, named in the settings: the bells
# stay the school's, and the check says so.
mkdir -p "$target/root/course/Lessons"
cp -a "$target/usr/share/vertunya/Tasks" "$target/root/course/"
cp "$target/etc/vertunya/Lessons/LesDuration.ini" "$target/root/course/Lessons/"
echo '#Папка курса = /root/course' >>"$target/etc/vertunya/vertunya.ini"
bells="$(in_root vertunya-course check --data /usr/share/vertunya --settings /etc/vertunya/vertunya.ini 2>&1 || true)"
grep -q 'Звонки: из /etc/vertunya/Lessons (расписание школы); папка курса /root/course' <<<"$bells" ||
  { echo "$bells"; fail "the check does not name the school's bells"; }
echo "package check: with a teacher's course the check names /etc/vertunya/Lessons as the bells"
