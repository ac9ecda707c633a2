#!/usr/bin/env bash
# Builds the fuzz targets and runs each one for the given number of seconds (20 by
# default) over its corpus in fuzz/corpus/<target>/ and seeds made from the bundled course.
# Inputs that crash or hang are kept in fuzz/regressions/<target>/ and are replayed first
# on every later run.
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

# Seeds from the bundled course: its files as each target takes them (behind the bytes
# the target reads first) into `folder`, and into `folder`/large two inputs at and just
# beyond the reader's size limit (run once each: fuzzing inputs of a megabyte is slow).
seeds() {  # target, folder
  local t="$1" to="$2" head="" limit=$((1 << 20)) f i=0
  local files=()
  case "$t" in
    task_file) files=("$root"/data/Tasks/Pre/*.txt) ;;
    optimal_solution) files=("$root"/data/Tasks/Dec/*.txt); head='01' ;;
    lesson_table) files=("$root"/data/Tasks/lesZUV.txt); head='09' ;;
    timetable) files=("$root"/data/Lessons/*.ini "$root"/data/Lessons/examples/*.ini) ;;
    algorithm_file)
      files=("$root"/data/Tasks/Dec/*.txt)
      head="$(printf '%02x' $(seq 0 24) | tr -d '\n')"
      limit=$((256 << 10)) ;;
    interpreter) files=("$root"/data/Tasks/Dec/*.txt); head='0501' ;;
    results_file) files=("$root"/fuzz/corpus/results_file/*) ;;
  esac
  python3 - "$to" "$limit" "$head" "$t" "${files[@]}" <<'EOF'
import os, sys
folder, limit, head, target = sys.argv[1], int(sys.argv[2]), bytes.fromhex(sys.argv[3]), sys.argv[4]
sources = [f for f in sys.argv[5:] if os.path.isfile(f)]
for i, source in enumerate(sources):
    with open(source, "rb") as f, open(os.path.join(folder, "course-%d" % i), "wb") as out:
        out.write(head + f.read())
if sources and target != "interpreter":
    body = open(sources[0], "rb").read() or b"x\r\n"
    whole = body * (limit // len(body) + 2)
    os.makedirs(os.path.join(folder, "large"))
    open(os.path.join(folder, "large", "at-limit"), "wb").write(head + whole[:limit])
    open(os.path.join(folder, "large", "beyond-limit"), "wb").write(head + whole[:limit + 1])
EOF
}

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
  mkdir -p "$scratch/new" "$scratch/tmp" "$scratch/seeds"
  seeds "$t" "$scratch/seeds"
  if [ -d "$scratch/seeds/large" ]; then
    mv "$scratch/seeds/large" "$scratch/large"
    TMPDIR="$scratch/tmp" "$exe" -timeout=10 -rss_limit_mb=2048 "$scratch/large"/* >"$scratch.log" 2>&1 ||
      { echo "FAILED: $t on an input at its size limit"; tail -n 40 "$scratch.log"; status=1; }
  fi
  # The fuzzer's own scratch files go below $scratch, which goes however the fuzzer ends.
  if ! TMPDIR="$scratch/tmp" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 -artifact_prefix="$regressions/" \
      "$scratch/new" "$corpus" "$scratch/seeds" >"$scratch.log" 2>&1; then
    echo "FAILED: $t found a fault; the input is kept in fuzz/regressions/$t/"
    tail -n 40 "$scratch.log"
    status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' "$scratch.log" | tail -n 1 || true
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
