#!/usr/bin/env bash
# Builds the fuzz targets and runs each one for the given number of seconds (20 by
# default) over its corpus in fuzz/corpus/<target>/. Inputs that crash or hang are kept
# in fuzz/regressions/<target>/ and are replayed first on every later run.
#   bash scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
bash "$root/scripts/install-deps.sh"

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERTUNYA_FUZZ=ON -DVERTUNYA_WITH_UI=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
for t in "${targets[@]}"; do cmake --build "$build" --target "${t}_fuzz" >/dev/null; done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  exe="$build/fuzz/${t}_fuzz"
  corpus="$root/fuzz/corpus/$t"
  regressions="$root/fuzz/regressions/$t"
  mkdir -p "$regressions"
  shopt -s nullglob
  kept=("$regressions"/*)
  shopt -u nullglob
  if [ ${#kept[@]} -gt 0 ]; then
    echo "== $t: replaying ${#kept[@]} kept inputs"
    "$exe" -timeout=10 "${kept[@]}" >/dev/null 2>&1 || { echo "FAILED: $t on a kept input"; status=1; }
  fi
  echo "== $t: fuzzing for ${seconds}s"
  scratch="$(mktemp -d)"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$regressions/" "$scratch" "$corpus" >"$scratch.log" 2>&1; then
    echo "FAILED: $t found a fault; the input is kept in fuzz/regressions/$t/"
    tail -n 40 "$scratch.log"
    status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' "$scratch.log" | tail -n 1 || true
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
