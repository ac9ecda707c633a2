"""Compares vertunya-course with an independent model of the rules, case by case.

A quick run (the ctest does this):
    python3 tests/crosscheck/crosscheck.py --tool build/tools/vertunya-course --cases 300
The full run, a few thousand cases on 8 processes:
    python3 tests/crosscheck/crosscheck.py --tool build/tools/vertunya-course --cases 6000 --jobs 8
Other seeds find other faults: --seed S. --keep DIR leaves the generated course there.

Each case is one `judge` or one `run` (at one of the three speeds, often with Stop
pressed at some yield) of a generated pupil's algorithm on a generated task. The tool's
output and the model's must agree line for line; the first differing lines of every
failing case are printed, then `N passed, M failed`. The exit code is 1 on any difference.
"""

import argparse
import collections
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402
import model  # noqa: E402

PER_TASK = 8  # algorithms per task; each is judged once and run once


def tool_command(tool, data, case):
    # Options at their defaults are left out now and then, as a teacher leaves them out.
    short = case.get("short", False)
    command = [tool, case["command"], "--data", data, "--task", str(case["task"])]
    if not (short and case["ordinal"] == 1):
        command += ["--ordinal", str(case["ordinal"])]
    if case["command"] == "run":
        if not (short and case["size"] == 12):
            command += ["--size", str(case["size"])]
        if not (short and case["speed"] == "result"):
            command += ["--speed", case["speed"]]
        if case.get("stop_at"):
            command += ["--stop-at-yield", str(case["stop_at"])]
    return command + [os.path.join(data, case["algorithm"])]


def model_lines(data, case):
    path = os.path.join(data, case["algorithm"])
    if case["command"] == "judge":
        return model.judge(data, case["task"], case["ordinal"], path)
    return model.run(data, case["task"], case["ordinal"], path, case["size"], case["speed"],
                     case.get("stop_at", 0))


def compare(job):
    tool, data, index, case = job
    command = tool_command(tool, data, case)
    done = subprocess.run(command, capture_output=True, timeout=600)
    got = done.stdout.decode("utf-8", errors="replace").splitlines()
    if done.returncode == 2:
        error = done.stderr.decode("utf-8", "replace").strip().splitlines() or [""]
        got.append("exit 2: %s" % error[0])
    else:
        got.append("exit %d" % done.returncode)
    try:
        expected = model.with_deep_stack(model_lines, data, case)
    except Exception as error:  # a fault of the model is a failing case too
        expected = ["model failed: %r" % error]
    # What was told, with its numbers and the folder's name left out.
    told = [re.sub(r"[0-9]+", "#", line.replace(data, "DIR")) for line in expected
            if not line.startswith(("mark ", "pause ", "yield", "end ", "trace ", "stop "))]
    if got == expected:
        return index, None, told
    first = next((i for i in range(min(len(got), len(expected))) if got[i] != expected[i]),
                 min(len(got), len(expected)))
    report = ["case %d (%s, %s): %s" % (index, case["command"], case["kind"],
                                        " ".join(command[1:]))]
    for i in range(max(0, first - 3), first):
        report.append("    same   %5d  %s" % (i, got[i]))
    for i in range(first, first + 4):
        if i < len(got) or i < len(expected):
            report.append("    tool   %5d  %s" % (i, got[i] if i < len(got) else "<none>"))
            report.append("    model  %5d  %s" % (i, expected[i] if i < len(expected) else "<none>"))
    report.append("    (%d lines from the tool, %d from the model)" % (len(got), len(expected)))
    return index, "\n".join(report), told


def main():
    parser = argparse.ArgumentParser(description="Crosschecks vertunya-course with the model.")
    parser.add_argument("--tool", required=True, help="the vertunya-course program")
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--keep", help="generate the course into this folder and keep it")
    parser.add_argument("--show", type=int, default=20, help="failing cases to print in full")
    parser.add_argument("--coverage", action="store_true",
                        help="also count how often each message and outcome was met")
    a = parser.parse_args()

    # A school's folder may well have a Russian name, and messages show it.
    data = a.keep or tempfile.mkdtemp(prefix="vertunya-crosscheck-уроки-")
    if a.keep:
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
    try:
        tasks = max(1, -(-a.cases // (2 * PER_TASK)))
        cases = model.with_deep_stack(generate.generate, data, a.seed, tasks, PER_TASK)[: a.cases]
        jobs = [(os.path.abspath(a.tool), data, i, case) for i, case in enumerate(cases)]
        if a.jobs > 1:
            with multiprocessing.Pool(a.jobs) as pool:
                results = list(pool.imap_unordered(compare, jobs))
        else:
            results = [compare(job) for job in jobs]
        failures = [report for _, report, _ in sorted(results) if report]
        if a.coverage:
            met = collections.Counter(line for _, _, told in results for line in told)
            for line, count in sorted(met.items(), key=lambda item: -item[1]):
                print("%6d  %s" % (count, line))
        for report in failures[: a.show]:
            print(report)
        if len(failures) > a.show:
            print("... and %d more failing cases" % (len(failures) - a.show))
        print("%d passed, %d failed" % (len(cases) - len(failures), len(failures)))
        return 1 if failures else 0
    finally:
        if not a.keep:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
