#!/usr/bin/env bash
# Builds the benchmarks (Release, in build/bench) and runs each beside its floor, then
# prints the ratios. Every ratio is taken from one run of one program, medians of a few
# repetitions, so that it holds on a machine that other work shares.
#   bash scripts/bench.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTUNYA_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target interpreter_bench control_run_bench canvas_bench \
  minimal_window startup_probe vertunya >/dev/null

out="$build/results"
mkdir -p "$out"
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

run_bench() {  # name, then benchmark arguments
  local name="$1"
  shift
  QT_QPA_PLATFORM=offscreen "$build/bench/$name" --benchmark_format=json \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" \
    >"$out/$name.json" 2>"$out/$name.log"
}
echo "Running the benchmarks (about a minute) ..."
run_bench interpreter_bench --benchmark_min_time=0.2
run_bench control_run_bench --benchmark_min_time=0.3
run_bench canvas_bench --benchmark_min_time=0.2

# Start-up: the program and the minimal window, turn about, each on the same private
# display; the program starts in the course folder when there is one, as scripts/run.sh
# starts it.
program_dir="$root/data"
[ -d "$program_dir" ] || program_dir="$root"
: >"$out/startup_program.txt"
: >"$out/startup_minimal.txt"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  probe="$1"; minimal="$2"; program="$3"; dir="$4"; out="$5"
  for round in 1 2 3 4 5 6 7 8 9 10 11; do
    "$probe" 1 300 -- "$minimal" >>"$out/startup_minimal.txt"
    (cd "$dir" && "$probe" 1 300 -- "$program") >>"$out/startup_program.txt"
  done
' _ "$build/bench/startup_probe" "$build/bench/minimal_window" "$build/src/app/vertunya" \
  "$program_dir" "$out" 2>"$out/startup.log"

# One figure of a benchmark's median in the JSON report, which puts every field on a line
# of its own: "name": "BM_ControlRun_median", ... "real_time": 2.2e+05, ...
column_of() {  # file, benchmark name, field
  awk -v name="\"$2_median\"," -v field="\"$3\":" '
    $1 == "\"name\":" { current = $2 }
    current == name && $1 == field { sub(/,$/, "", $2); print $2 + 0; exit }
  ' "$1"
}
# Counters that are rates turned over come in seconds.
ns() { awk -v s="$1" 'BEGIN { print s * 1e9 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median_of() {  # file, key (ms or rss_kb); skips the first, warming round
  sed -n 's/.*'"$2"'=\([0-9.]*\).*/\1/p' "$1" | tail -n +2 | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
max_of() { sed -n 's/.*'"$2"'=\([0-9.]*\).*/\1/p' "$1" | sort -g | tail -n 1; }

i="$out/interpreter_bench.json"
c="$out/control_run_bench.json"
v="$out/canvas_bench.json"
echo
echo "Machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo
echo "Interpreter, whole-text form, ns per executed line (goal: at most 3x its floor)"
for k in 0 1 2; do
  label=("linear 2000" "spiral loops" "spiral recursion")
  run=$(ns "$(column_of "$i" "BM_WholeTextRun/$k" ns_per_line)")
  floor=$(ns "$(column_of "$i" "BM_Floor_TrimAndRecognise/$k" ns_per_line)")
  printf '  %-18s %8.1f ns  floor %8.1f ns  ratio %s\n' "${label[$k]}" "$run" "$floor" \
    "$(ratio "$run" "$floor")"
done
echo "Control run of the heaviest task (goal: at most 2x its lines, under 50 ms)"
run=$(column_of "$c" BM_ControlRun real_time)
floor=$(column_of "$c" BM_Floor_ControlRunLines real_time)
lines=$(column_of "$c" BM_ControlRun executed_lines)
printf '  %.0f lines  %8.1f us  floor %8.1f us  ratio %s  (%.2f ms)\n' "$lines" "$run" "$floor" \
  "$(ratio "$run" "$floor")" "$(awk -v t="$run" 'BEGIN { print t / 1000 }')"
echo "Field picture (floor: one copy of the whole FieldBitmap)"
copy=$(column_of "$v" BM_Floor_FieldBitmapCopy real_time)
present=$(column_of "$v" BM_PresentField real_time)
per_command=$(ns "$(column_of "$v" BM_DebugRun2000 ns_per_command)")
printf '  copy of the picture   %10.0f ns\n' "$copy"
printf '  PresentField          %10.0f ns  ratio %s\n' "$present" "$(ratio "$present" "$copy")"
printf '  debug run, a command  %10.0f ns  ratio %s  (goal: at most 2x, below 1x)\n' \
  "$per_command" "$(ratio "$per_command" "$copy")"
echo "Start-up to the first window shown, medians of 10 (goal: at most 1.5x, +30 MB)"
p_ms=$(median_of "$out/startup_program.txt" ms)
m_ms=$(median_of "$out/startup_minimal.txt" ms)
p_kb=$(max_of "$out/startup_program.txt" rss_kb)
m_kb=$(max_of "$out/startup_minimal.txt" rss_kb)
printf '  vertunya %7.1f ms  minimal %7.1f ms  ratio %s\n' "$p_ms" "$m_ms" "$(ratio "$p_ms" "$m_ms")"
printf '  peak memory: vertunya %.1f MB  minimal %.1f MB  above it %.1f MB\n' \
  "$(awk -v k="$p_kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$m_kb" 'BEGIN { print k / 1024 }')" \
  "$(awk -v a="$p_kb" -v b="$m_kb" 'BEGIN { print (a - b) / 1024 }')"
echo
echo "Raw figures: $out"
