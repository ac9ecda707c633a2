#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the plain build first, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

echo "== Plain build"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERTUNYA_WERROR=ON >/dev/null
cmake --build "$root/build/test" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"

echo "== Installed program starts from its desktop entry"
bash "$root/scripts/check-install.sh" "$root/build/test"

echo "== Sanitized build (ASan + UBSan)"
cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERTUNYA_WERROR=ON \
  -DVERTUNYA_SANITIZE=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

echo "== Fuzz targets, briefly, over their corpora"
bash "$root/scripts/fuzz.sh" 20
