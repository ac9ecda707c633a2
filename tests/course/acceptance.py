#!/usr/bin/env python3
"""The bundled course's acceptance cases, judged by the course tool as the program judges.

For every task the course scripts write its other correct solutions (as pupils of its
level write them) and its wrong forms; the judge must solve the first, call every form
without the task's construct wrong (not merely longer) and refuse the rest.

    acceptance.py --tool build/test/tools/vertunya-course --data data [--jobs 4]
"""

import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# What the judge says when it calls a solution wrong: a missed point Б, an inexact trace,
# a run that stopped, or (one field size) a solution that has no loop where one is needed.
WRONG_WORDS = ("НЕ верно", "крайне не оптимальное")
STUDY_SOLVED = "Баллы за решение не начисляются"


def judge(tool, data, case, folder):
    number, ordinal, expected, name, why = case
    result = subprocess.run(
        [tool, "judge", "--data", data, "--task", number, "--ordinal", ordinal,
         os.path.join(folder, name)], capture_output=True)
    text = result.stdout.decode("utf-8", "replace")
    lines = text.splitlines()
    outcome = lines[-1].split("\t", 1)[1] if lines and lines[-1].startswith("outcome\t") else "?"
    if expected == "solved":
        good = outcome == "solved" or (outcome == "study task" and STUDY_SOLVED in text)
    elif expected == "wrong":
        good = (outcome in ("not solved", "study task") and STUDY_SOLVED not in text
                and any(w in text for w in WRONG_WORDS))
    else:
        good = outcome in ("not solved", "study task") and STUDY_SOLVED not in text
    if good:
        return None
    boxes = " | ".join(line.split("\t")[-1] for line in lines[:-1])
    return f"task {number}, {why} ({name}): expected {expected}, got {outcome}: {boxes}"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "course", "generate.py"),
                        "--no-write", "--cases", folder], check=True)
        with open(os.path.join(folder, "manifest.txt"), encoding="utf-8") as f:
            cases = [line.rstrip("\n").split("\t") for line in f if line.strip()]
        with ThreadPoolExecutor(args.jobs) as pool:
            failures = [f for f in pool.map(lambda c: judge(args.tool, args.data, c, folder), cases)
                        if f]
    kinds = {k: sum(1 for c in cases if c[2] == k) for k in ("solved", "wrong", "refused")}
    for failure in failures:
        print(failure)
    print(f"{len(cases)} cases ({kinds['solved']} correct, {kinds['wrong']} without the "
          f"construct, {kinds['refused']} other wrong), {len(failures)} judged otherwise")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
