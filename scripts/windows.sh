#!/usr/bin/env bash
# Builds the program and the teachers' tools for Windows on Debian 12, with Debian's mingw-w64
# cross compiler, and writes their setup program build/windows/vertunya-<version>-setup.exe.
# Qt for Windows is built once from Debian's own qt6-base source into build/windows/qt and
# kept between runs.
#
#   bash scripts/windows.sh           build Qt (first time), the programs and the setup program
#   bash scripts/windows.sh --tests   the same, and run the core and window tests under Wine
#   bash scripts/windows.sh --check   the same, then install the setup program silently into
#                                     a fresh Wine prefix, play a lesson there and on the
#                                     Linux build, and compare (scripts/play-windows.sh)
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
    qt6-base-dev-tools qt6-translations-l10n googletest nlohmann-json3-dev python3 ccache
    xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick fonts-wine fonts-liberation
    fonts-dejavu-core)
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
  # The source lines point at the Debian mirror this machine's own apt already uses.
  local mirror
  mirror="$(sed -n 's/^URIs: *\([^ ]*\/debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    head -n 1)"
  [ -n "$mirror" ] || mirror="$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' \
    /etc/apt/sources.list 2>/dev/null)"
  if [ -z "$mirror" ]; then
    echo "windows.sh: no Debian mirror found in this machine's apt sources" >&2
    exit 1
  fi
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
    >"$apt/etc/sources.list"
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
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$out/src/qt6-base" -B "$build" -G Ninja "${launcher[@]}" \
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


# The JSON library is headers alone: Debian's copy is used through a root of its own, so that
# no header of this machine's C library comes into the Windows build with it.
stage_headers() {
  local sysroot="$out/sysroot"
  rm -rf "$sysroot"
  mkdir -p "$sysroot/include" "$sysroot/share/cmake"
  cp -r /usr/include/nlohmann "$sysroot/include/"
  cp -r /usr/share/cmake/nlohmann_json "$sysroot/share/cmake/"
}

build_programs() {
  echo "== The programs for Windows"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Warnings fail the build, as on Linux. The few test lines where the cross compiler's
  # optimiser warns of bounds inside the standard library's own string code are marked there.
  cmake -S "$root" -B "$out/release" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    "-DCMAKE_FIND_ROOT_PATH=$out/qt;$out/sysroot" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DVERTUNYA_WERROR=ON "${launcher[@]}" -DCMAKE_CXX_FLAGS= \
    -DVERTUNYA_SETTINGS_FILE=C:/ProgramData/Vertunya/vertunya.ini >/dev/null
  cmake --build "$out/release" -j "$jobs"
}

# Looks for a file in a folder whatever the letter case of its name.
has_file() { [ -n "$(find "$1" -maxdepth 1 -iname "$2" -print -quit)" ]; }

# What the setup program installs: the programs with every library they load beside them.
stage_files() {
  local stage="$out/stage" release="$out/release" qt="$out/qt"
  rm -rf "$stage"
  mkdir -p "$stage/program/platforms" "$stage/program/styles" "$stage/program/imageformats" \
    "$stage/program/translations" "$stage/program/examples" "$stage/school/Lessons"
  cp "$release/src/app/vertunya.exe" "$release/tools/vertunya-course.exe" \
    "$release/tools/vertunya-pictures.exe" "$release/tools/vertunya-editor.exe" "$stage/program/"
  local class_view
  class_view="$(find "$release/tools" -name vertunya-class.exe -print -quit)"
  [ -n "$class_view" ] && cp "$class_view" "$stage/program/"
  cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$stage/program/"
  cp "$qt/plugins/platforms/qwindows.dll" "$stage/program/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/program/styles/"
  cp "$qt/plugins/imageformats/"*.dll "$stage/program/imageformats/"
  cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/program/translations/"
  cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll \
    /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/program/"
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' \
    >"$stage/program/qt.conf"
  cp -r "$root/data/Tasks" "$stage/program/"
  cp -r "$root/data/Lessons/examples" "$stage/program/examples/Lessons"
  cp "$root/packaging/vertunya.ini" "$stage/school/"
  cp "$root/data/Lessons/LesDuration.ini" "$stage/school/Lessons/"

  # Every library a program or plugin names is beside it or one of Windows's own.
  local system32="$prefix_for_check/drive_c/windows/system32" missing=0
  while read -r dll; do
    case "$dll" in api-ms-win-* | ext-ms-win-*) continue ;; esac  # names the loader maps itself
    has_file "$stage/program" "$dll" && continue
    has_file "$system32" "$dll" && continue
    echo "missing beside the programs: $dll"
    missing=1
  done < <(find "$stage/program" -iname '*.exe' -o -iname '*.dll' | xargs -r -n1 \
    x86_64-w64-mingw32-objdump -p | sed -n 's/^\s*DLL Name: //p' | sort -u)
  [ "$missing" -eq 0 ]
}

make_setup() {
  local version
  version="$(sed -n 's/^project(vertunya VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
  setup="$out/vertunya-$version-setup.exe"
  makensis -V2 -DVERSION="$version" -DSTAGE="$out/stage" -DOUTFILE="$setup" \
    "$root/packaging/windows/vertunya.nsi"
  echo "Written: ${setup#"$root"/} ($(du -h "$setup" | cut -f1))"
}

# shellcheck source=scripts/wine-prefix.sh
source "$root/scripts/wine-prefix.sh"

# The faces the Linux suite draws its windows with: off screen, Qt for Windows reads the
# fonts of one folder (scripts/wine-run.sh names it).
gather_test_fonts() {
  rm -rf "$out/fonts"
  mkdir -p "$out/fonts"
  cp /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSerif*.ttf "$out/fonts/"
}

# The tests of the core (GoogleTest), of the windows (Qt Test) and of the tools under Wine:
# the same cases as on Linux, a POSIX case's Windows twin where the rule takes another form
# there, and the Windows-only ones.
run_tests() {
  echo "== The core's, the windows' and the tools' tests under Wine"
  gather_test_fonts
  wine_start "$out/wine-tests"
  trap wine_stop EXIT
  local status=0
  # The build's own checks (includes, the course's files, the Python tools) and the
  # file-size limit are Linux's. A test that hangs fails at its time limit.
  ctest --test-dir "$out/release" -L '^(core|window|program)$' -j "$jobs" --timeout 180 \
    --output-on-failure || status=$?
  wine_stop
  trap - EXIT
  return "$status"
}

mkdir -p "$out"
install_packages
build_qt
stage_headers
# The test programs are listed at build time by running them, under the same Wine.
prefix_for_check="$out/wine-tests"
wine_start "$prefix_for_check"
trap wine_stop EXIT
build_programs
stage_files
wine_stop
trap - EXIT
make_setup
case "$mode" in
  --tests) run_tests ;;
  --check) run_tests && bash "$root/scripts/play-windows.sh" "$setup" ;;
  "") ;;
  *) echo "usage: windows.sh [--tests|--check]" >&2; exit 2 ;;
esac
