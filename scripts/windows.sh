#!/usr/bin/env bash
# Builds the program and the teachers' tools for Windows on Debian 12, with Debian's mingw-w64
# cross compiler, and writes their setup program build/windows/vertunya-<version>-setup.exe.
# Qt for Windows is built once from Debian's own qt6-base source into build/windows/qt and
# kept between runs.
#
#   bash scripts/windows.sh           build Qt (first time), the programs and the setup program
#   bash scripts/windows.sh --tests   the same, and run the core and window tests under Wine
#   bash scripts/windows.sh --check   the same, then install the setup program silently into
#                                     a fresh Wine prefix and play a lesson there
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/windows"
jobs="${VERTUNYA_JOBS:-$(nproc)}"
mode="${1:-}"

qt_version=6.4.2
qt_source_version=6.4.2+dfsg-10
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

install_packages() {
  local packages=(cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix nsis wine wine64
    qt6-base-dev-tools googletest xvfb xauth xdotool x11-utils imagemagick fonts-wine)
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# Debian's qt6-base source, fetched with an apt configuration of our own so that the
# machine's /etc/apt needs no deb-src entries.
fetch_qt_source() {
  local src="$out/src/qt6-base"
  [ -f "$src/CMakeLists.txt" ] && return 0
  local apt="$out/apt"
  mkdir -p "$apt/lists/partial" "$apt/etc/sources.list.d" "$apt/cache/archives/partial" "$out/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
    "http://deb.debian.org/debian bookworm main" >"$apt/etc/sources.list"
  cat >"$apt/apt.conf" <<EOF
Dir::State::Lists "$apt/lists";
Dir::Etc::SourceList "$apt/etc/sources.list";
Dir::Etc::SourceParts "$apt/etc/sources.list.d";
Dir::Cache "$apt/cache";
EOF
  APT_CONFIG="$apt/apt.conf" apt-get update -qq
  (cd "$out/src" && APT_CONFIG="$apt/apt.conf" apt-get source -qq --download-only \
    "qt6-base=$qt_source_version")
  rm -rf "$src.partial"
  dpkg-source -q -x "$out/src/qt6-base_$qt_source_version.dsc" "$src.partial" >/dev/null
  mv "$src.partial" "$src"
}

build_qt() {
  local qt="$out/qt"
  [ -f "$qt/.built-$qt_source_version" ] && return 0
  fetch_qt_source
  echo "== Qt $qt_version for Windows (once; kept in build/windows/qt)"
  local build="$out/qt-build"
  rm -rf "$qt"
  # Only what the program and its tests use. The source lacks the tablet library, so tablet
  # events are off; Direct2D and OpenGL stay on because the platform plugin needs them.
  cmake -S "$out/src/qt6-base" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_opengl=ON -DFEATURE_vulkan=OFF \
    -DINPUT_openssl=no -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF >"$out/qt-configure.log"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build" >/dev/null
  touch "$qt/.built-$qt_source_version"
  rm -rf "$build"
}

mkdir -p "$out"
install_packages
build_qt
