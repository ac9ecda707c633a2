#!/usr/bin/env python3
"""data/ is what the course scripts write: every text file the scripts write (the lesson
task table, task files, optimal solutions, study and hint pages, lesson files) is written
again into a temporary folder and compared with data/ byte for byte. A course changed in
tools/course/ but not written again, or a file of data/ edited by hand, is named.

    up_to_date.py [--data data]
"""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TEXTS = (".txt", ".htm", ".ini")


def texts(folder):
    out = set()
    for where, _, names in os.walk(folder):
        for name in names:
            if name.endswith(TEXTS):
                out.add(os.path.relpath(os.path.join(where, name), folder))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "course", "generate.py"),
                        "--data", folder], check=True, stderr=subprocess.DEVNULL)
        written = texts(folder)
        problems = [f"{name}: not in {args.data}" for name in sorted(written - texts(args.data))]
        problems += [f"{name}: differs from what the scripts write" for name in sorted(written)
                     if os.path.exists(os.path.join(args.data, name))
                     and not filecmp.cmp(os.path.join(folder, name),
                                         os.path.join(args.data, name), shallow=False)]
    for problem in problems:
        print(problem)
    print(f"{len(written)} files written, {len(problems)} out of date"
          + ("; write the course again: python3 tools/course/generate.py --pictures"
             if problems else ""))
    return 1 if problems or not written else 0


if __name__ == "__main__":
    sys.exit(main())
