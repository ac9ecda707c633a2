#!/usr/bin/env bash
# Builds the Debian package build/package/vertunya_<version>_amd64.deb from the install rules
# (packaging/install.cmake): a Release build for the prefix /usr, so that the program reads
# /etc/vertunya and the menu entry starts it in /usr/share/vertunya.
#   bash scripts/package.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/package-build"
# The maintainer the package names: VERTUNYA_MAINTAINER, else the one who commits here.
maintainer="${VERTUNYA_MAINTAINER:-$(git -C "$root" config user.name) <$(git -C "$root" config user.email)>}"
case "$maintainer" in
  *@*.*\>) ;;
  *) echo "package.sh: name the maintainer: VERTUNYA_MAINTAINER='Name <address>'" >&2; exit 2 ;;
esac
# Debian's hardening: stack protector, fortified functions, full RELRO and immediate binding.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DVERTUNYA_MAINTAINER="$maintainer" \
  -DVERTUNYA_SETTINGS_FILE=/etc/vertunya/vertunya.ini -DVERTUNYA_TESTS=OFF >/dev/null
cmake --build "$build" -j "${VERTUNYA_JOBS:-4}"
mkdir -p "$root/build/package"
(cd "$build" && cpack -G DEB -B "$root/build/package" >/dev/null)
rm -rf "$root/build/package/_CPack_Packages"
ls "$root"/build/package/vertunya_*_amd64.deb
