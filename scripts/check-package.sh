#!/usr/bin/env bash
# Installs the Debian package with apt on a bare Debian 12 root (made with debootstrap and
# kept in build/debroot-cache, never in the repository), then checks what a school needs:
# the program, the tool, the menu entry and icon in place; the installed course passes
# `vertunya-course check`; a timetable and a duration the teacher edited in /etc/vertunya
# survive reinstalling the package. Needs root (debootstrap, chroot).
#   bash scripts/check-package.sh [PACKAGE.deb]   (by default the one scripts/package.sh made)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="${1:-$(ls "$root"/build/package/vertunya_*_amd64.deb | tail -n 1)}"
cache="$root/build/debroot-cache/root"
if [ ! -x "$cache/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
  rm -rf "$cache"
  mkdir -p "$(dirname "$cache")"
  debootstrap --variant=minbase bookworm "$cache" http://deb.debian.org/debian >/dev/null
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
fail() { echo "FAILED: $*"; exit 1; }

in_root apt-get update -qq >/dev/null
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq /tmp/vertunya.deb >"$root/build/check-package-apt.log" 2>&1 ||
  { tail -n 20 "$root/build/check-package-apt.log"; fail "apt could not install the package"; }

for file in /usr/bin/vertunya /usr/bin/vertunya-course /usr/share/applications/vertunya.desktop \
  /usr/share/icons/hicolor/scalable/apps/vertunya.svg /usr/share/man/man1/vertunya.1.gz \
  /usr/share/man/man1/vertunya-course.1.gz /usr/share/doc/vertunya/copyright \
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
