#!/usr/bin/env bash
# Builds the benchmarks (Release, in build/bench) and runs each beside its floor, then
# prints the ratios. Every ratio is taken from one run of one program, both sides turn about
# in every iteration, the median of five repetitions, so that it holds on a machine that
# other work shares.
#   bash scripts/bench.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTUNYA_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target interpreter_bench control_run_bench canvas_bench work_window_bench window_run_bench class_view_bench \
  minimal_window minimal_text_window startup_probe vertunya >/dev/null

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
run_bench work_window_bench --benchmark_min_time=0.1
run_bench window_run_bench --benchmark_min_time=0.2
run_bench class_view_bench --benchmark_min_time=0.2

# Start-up: the program and the minimal window, turn about, on a display of their own
# (Xvfb picks a free display number itself and tells it, and does not reset between
# clients, which would refuse the next one for a moment); the program starts in the
# course folder when there is one, as scripts/run.sh starts it.
program_dir="$root/data"
[ -d "$program_dir" ] || program_dir="$root"
: >"$out/startup_program.txt"
: >"$out/startup_minimal.txt"
: >"$out/startup_text.txt"
: >"$out/startup.log"
display_file="$out/display"
: >"$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>"$out/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start; see $out/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"
probe_failed() {
  echo "The start-up probe failed:" >&2
  cat "$out/startup.log" >&2
  exit 1
}
for _ in $(seq 21); do
  "$build/bench/startup_probe" 1 300 -- "$build/bench/minimal_window" \
    >>"$out/startup_minimal.txt" 2>>"$out/startup.log" || probe_failed
  "$build/bench/startup_probe" 1 300 -- "$build/bench/minimal_text_window" \
    >>"$out/startup_text.txt" 2>>"$out/startup.log" || probe_failed
  (cd "$program_dir" && "$build/bench/startup_probe" 1 300 -- "$build/src/app/vertunya") \
    >>"$out/startup_program.txt" 2>>"$out/startup.log" || probe_failed
done
# The runs in the windows once more on the virtual display, as the pupil's screen paints them.
QT_QPA_PLATFORM=xcb "$build/bench/window_run_bench" --benchmark_format=json \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_filter='Window|Editor' >"$out/window_run_bench_xcb.json" 2>"$out/window_run_bench_xcb.log"
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
trap - EXIT

# One figure of a benchmark in the JSON report, the median of its repetitions. The report
# puts every field on a line of its own:
# "name": "BM_ControlRun/manual_time_median", ... "ratio": 1.8, ...
median_of_json() {  # file, benchmark name, field
  awk -v name="\"$2_median\"," -v field="\"$3\":" '
    $1 == "\"name\":" { current = $2 }
    current == name && $1 == field { sub(/,$/, "", $2); print $2 + 0; exit }
  ' "$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median_of() {  # file, key (ms or rss_kb); skips the first, warming round
  sed -n 's/.*'"$2"'=\([0-9.]*\).*/\1/p' "$1" | tail -n +2 | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
least_of() {  # file, key; skips the first, warming round
  sed -n 's/.*'"$2"'=\([0-9.]*\).*/\1/p' "$1" | tail -n +2 | sort -g | head -n 1
}
paired_ratio_median() {  # program file, floor file, key: the median of the ratios of the
  # starts made in the same round (turn about), the first, warming round skipped
  paste -d ' ' <(sed -n 's/.*'"$3"'=\([0-9.]*\).*/\1/p' "$1") <(sed -n 's/.*'"$3"'=\([0-9.]*\).*/\1/p' "$2") |
    tail -n +2 | awk '$2 > 0 { print $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
max_of() { sed -n 's/.*'"$2"'=\([0-9.]*\).*/\1/p' "$1" | sort -g | tail -n 1; }

i="$out/interpreter_bench.json"
c="$out/control_run_bench.json"
v="$out/canvas_bench.json"
echo
echo "Machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo
echo "Interpreter, whole-text form, ns per executed line, beside a replay of its commands"
echo "(one code per executed line), turn about in every iteration, medians of five"
echo "(goal: at most 2x its replay)"
for k in 0 1 2; do
  label=("linear 2000" "spiral loops" "spiral recursion")
  run=$(median_of_json "$i" "BM_RunBesideFloor/$k" run_ns_per_line)
  floor=$(median_of_json "$i" "BM_RunBesideFloor/$k" floor_ns_per_line)
  printf '  %-18s %8.1f ns  replay %8.1f ns  ratio %.2f\n' "${label[$k]}" "$run" "$floor" \
    "$(median_of_json "$i" "BM_RunBesideFloor/$k" ratio)"
done
echo "Control run of the heaviest task beside the replays of its runs (goal: at most 2x, under 50 ms)"
run=$(median_of_json "$c" BM_ControlRun/manual_time run_us)
floor=$(median_of_json "$c" BM_ControlRun/manual_time floor_us)
lines=$(median_of_json "$c" BM_ControlRun/manual_time executed_lines)
printf '  %.0f lines  %8.1f us  replay %8.1f us  ratio %.2f  (%.2f ms)\n' "$lines" "$run" "$floor" \
  "$(median_of_json "$c" BM_ControlRun/manual_time ratio)" \
  "$(awk -v t="$run" 'BEGIN { print t / 1000 }')"
echo "Field picture"
printf '  PresentField         %8.0f ns  copy of its rectangle %6.0f ns  ratio %.2f  (goal: at most 2x)\n' \
  "$(median_of_json "$v" BM_PresentField/manual_time present_ns)" \
  "$(median_of_json "$v" BM_PresentField/manual_time copy_ns)" \
  "$(median_of_json "$v" BM_PresentField/manual_time ratio)"
printf '  debug run, a command %8.0f ns  replay %8.0f ns  ratio %.2f  (goal: at most 2x)\n' \
  "$(median_of_json "$v" BM_DebugRun2000/manual_time run_ns_per_command)" \
  "$(median_of_json "$v" BM_DebugRun2000/manual_time floor_ns_per_command)" \
  "$(median_of_json "$v" BM_DebugRun2000/manual_time ratio)"
w="$out/work_window_bench.json"
echo "Editing, each with its repaint, beside the same on 100 lines turn about, medians of five"
echo "(goal: at most 2 ms and at most 2x the same on 100 lines; loading at most 100 ms)"
edit_row() {  # label, benchmark prefix, long size: both lengths timed turn about in one run
  local b="$2/$3/manual_time"
  printf '  %-28s %9.1f us  on 100 lines %9.1f us  long/short %.2f\n' "$1" \
    "$(median_of_json "$w" "$b" long_us)" "$(median_of_json "$w" "$b" short_us)" \
    "$(median_of_json "$w" "$b" ratio)"
}
load_row() {  # label, benchmark prefix, long size
  printf '  %-28s %9.1f ms\n' "$1" \
    "$(awk -v t="$(median_of_json "$w" "$2/$3/manual_time" real_time)" 'BEGIN { print t / 1000 }')"
}
echo " the work window on 10000 lines (the most an algorithm file may hold)"
load_row "loading the file" BM_WindowLoad 10000
edit_row "selecting a line by a click" BM_WindowSelect 10000
edit_row "PageDown or PageUp" BM_WindowPage 10000
edit_row "inserting ШАГ" BM_WindowInsert 10000
echo " the algorithm list and the editor on 100000 lines"
load_row "loading the lines" BM_ListLoad 100000
edit_row "selecting a line by a click" BM_ListSelect 100000
edit_row "PageDown or PageUp" BM_ListPage 100000
edit_row "inserting ШАГ" BM_ListInsert 100000
echo "Runs in the real windows beside the same run headless, turn about, medians (goal: at"
echo "most 2x headless per executed line from 1000 lines up, the fixed part at most 20 ms: at"
echo "most 20 ms above headless on 10 lines); \"every line\" paints and handles input at every"
echo "line, as these runs did before"
run_row() {  # json, label, benchmark
  printf '  %-34s %9.2f ms  headless %8.3f ms  above %8.2f ms  ratio %8.0f\n' "$2" \
    "$(median_of_json "$1" "$3/manual_time" window_ms)" \
    "$(median_of_json "$1" "$3/manual_time" headless_ms)" \
    "$(median_of_json "$1" "$3/manual_time" above_ms)" \
    "$(median_of_json "$1" "$3/manual_time" ratio)"
}
slope_row() {  # json, label, shorter benchmark, longer one, their executed lines
  local json="$1" label="$2" short="$3/manual_time" long="$4/manual_time"
  awk -v label="$label" -v n1="$5" -v n2="$6" \
    -v w1="$(median_of_json "$json" "$short" window_ms)" \
    -v w2="$(median_of_json "$json" "$long" window_ms)" \
    -v h1="$(median_of_json "$json" "$short" headless_ms)" \
    -v h2="$(median_of_json "$json" "$long" headless_ms)" 'BEGIN {
      w = (w2 - w1) / (n2 - n1) * 1e6; h = (h2 - h1) / (n2 - n1) * 1e6
      printf "  %-34s %7.1f ns  headless %7.1f ns  ratio %5.2f\n", label, w, h, (h > 0 ? w / h : 0) }'
}
for platform in offscreen xcb; do
  r="$out/window_run_bench.json"
  [ "$platform" = xcb ] && r="$out/window_run_bench_xcb.json"
  # The machine's load when the benchmark program started (1, 5 and 15 minutes), as Google
  # Benchmark reports it: other work on a shared machine slows the window's side most.
  echo " on Qt's $platform platform, machine load $(tr -d '\n' <"$r" |
    sed -n 's/.*"load_avg": \[\([^]]*\)\].*/\1/p' | tr -s ' ')"
  for lines in 10 1000 10000; do
    run_row "$r" "fast run, $lines lines" "BM_WindowFastRun/$lines/0"
    run_row "$r" "fast run, $lines lines, every line" "BM_WindowFastRun/$lines/1"
  done
  for lines in 10 1000 10000; do
    run_row "$r" "control run, $lines lines" "BM_WindowControlRun/$lines/0"
    run_row "$r" "control run, $lines lines, every line" "BM_WindowControlRun/$lines/1"
  done
  for lines in 100000 1000000; do
    run_row "$r" "fast run, $lines lines" "BM_WindowFastRun/$lines/0"
    run_row "$r" "control run, $lines lines" "BM_WindowControlRun/$lines/0"
  done
  for lines in 10000 100000; do
    run_row "$r" "a walk, $lines lines" "BM_WindowFastWalk/$lines/0"
  done
  for lines in 10 1000 10000 100000 1000000; do
    run_row "$r" "course editor, $lines lines" "BM_EditorFastRun/$lines"
  done
  echo "  per executed line, between two lengths of a text of one shape:"
  for pair in "10000 100000" "100000 1000000"; do
    read -r a b <<<"$pair"
    slope_row "$r" "fast run, $a to $b" "BM_WindowFastRun/$a/0" "BM_WindowFastRun/$b/0" "$a" "$b"
    slope_row "$r" "control run, $a to $b" "BM_WindowControlRun/$a/0" \
      "BM_WindowControlRun/$b/0" "$a" "$b"
    slope_row "$r" "course editor, $a to $b" "BM_EditorFastRun/$a" "BM_EditorFastRun/$b" "$a" "$b"
  done
  slope_row "$r" "a walk, 10000 to 100000" "BM_WindowFastWalk/10000/0" \
    "BM_WindowFastWalk/100000/0" 10000 100000
done
r="$out/window_run_bench.json"
printf '  the whole course, each task on its optimal solution (%.0f tasks):\n' \
  "$(median_of_json "$r" BM_CourseInWindow/iterations:1/manual_time tasks)"
run_row "$r" "control runs in the window" "BM_CourseInWindow/iterations:1"
k="$out/class_view_bench.json"
echo "The class's view on a folder of 10000 results files, 30 of them today's, beside listing"
echo "the folder's names (goal: the start under 1 s, a refresh with 30 writers under 50 ms of"
echo "the window's time)"
printf '  start: read and shown %8.1f ms  listing %8.1f ms\n' \
  "$(median_of_json "$k" BM_ClassViewStart/manual_time start_ms)" \
  "$(median_of_json "$k" BM_ClassViewStart/manual_time list_ms)"
printf '  refresh: reading thread %6.1f ms  window %6.2f ms  listing %8.1f ms\n' \
  "$(median_of_json "$k" BM_ClassViewRefresh/manual_time read_ms)" \
  "$(median_of_json "$k" BM_ClassViewRefresh/manual_time window_ms)" \
  "$(median_of_json "$k" BM_ClassViewRefresh/manual_time list_ms)"
echo "Start-up to the first window shown, 20 starts of each turn about"
echo "(goal: at most 1.3x the window with one label, the median of the rounds' ratios;"
echo " peak memory at most 10 MB above the bare window)"
p_ms=$(least_of "$out/startup_program.txt" ms)
m_ms=$(least_of "$out/startup_minimal.txt" ms)
t_ms=$(least_of "$out/startup_text.txt" ms)
printf '  vertunya beside the window with one label: ratio %s  (least %.1f and %.1f ms: %s;\n' \
  "$(paired_ratio_median "$out/startup_program.txt" "$out/startup_text.txt" ms)" "$p_ms" "$t_ms" \
  "$(ratio "$p_ms" "$t_ms")"
printf '    medians %.1f and %.1f ms)\n' "$(median_of "$out/startup_program.txt" ms)" \
  "$(median_of "$out/startup_text.txt" ms)"
printf '  bare window %7.1f ms: vertunya is %s of it\n' "$m_ms" "$(ratio "$p_ms" "$m_ms")"
p_kb=$(max_of "$out/startup_program.txt" rss_kb)
m_kb=$(max_of "$out/startup_minimal.txt" rss_kb)
printf '  peak memory: vertunya %.1f MB  bare window %.1f MB  above it %.1f MB\n' \
  "$(awk -v k="$p_kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$m_kb" 'BEGIN { print k / 1024 }')" \
  "$(awk -v a="$p_kb" -v b="$m_kb" 'BEGIN { print (a - b) / 1024 }')"
echo
echo "Raw figures: $out"
