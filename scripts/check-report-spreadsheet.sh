#!/usr/bin/env bash
# Opens the class report's table in LibreOffice Calc (headless, the text import of a Russian
# spreadsheet) and checks that it reads what a teacher needs: the time of work as a duration
# (2 min 05 s, not 2 hours), the points as numbers with a decimal comma, one row per pupil.
# Installs LibreOffice Calc from Debian when it is missing.
#   bash scripts/check-report-spreadsheet.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v soffice >/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends libreoffice-calc-nogui >/dev/null
fi
build="$root/build/check-report"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERTUNYA_WITH_UI=OFF \
  -DVERTUNYA_TESTS=OFF >/dev/null
cmake --build "$build" --target vertunya-course >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/results"

# Three pupils, one of whom started twice: work of 19 s, 2 min 05 s and 1 h 02 min 05 s.
python3 - "$work/results" <<'EOF'
import json, os, sys
folder = sys.argv[1]
def task(number, outcome, seconds, points):
    return {"task": number, "outcome": outcome, "points": points, "seconds": seconds}
def write(name, surname, first, start, tasks, points):
    record = {
        "format": "vertunya-results", "formatVersion": 1,
        "surname": surname, "firstName": first, "pupilName": " " + surname + " " + first,
        "topic": 2, "topicName": "Вспомогательные алгоритмы",
        "started": start, "ended": start, "finished": True, "machine": "pc-01",
        "programVersion": "1.1", "cameLate": False, "judged": [],
        "levels": [{"level": 1, "pointsPerTask": points, "neededCount": 2, "windowSize": 3,
                    "passed": False, "tasks": tasks}],
    }
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        json.dump(record, out, ensure_ascii=False)
write("2026-12-21_09-00-00_pc-01_00000001.json", "Орлова", "Мария", "2026-12-21T09:00:00",
      [task(101, 1, 19.0, 1.5), task(102, 0, 0.0, 0.0)], 1.5)
write("2026-12-21_09-00-00_pc-02_00000002.json", "Петров", "Иван", "2026-12-21T09:00:00",
      [task(101, -1, 5.0, 0.0), task(102, 0, 0.0, 0.0)], 1.5)
write("2026-12-21_10-00-00_pc-02_00000003.json", "Петров", "Иван", "2026-12-21T10:00:00",
      [task(101, 1, 60.0, 2.5), task(102, 1, 65.0, 2.5), task(103, 0, 0.0, 0.0)], 2.5)
write("2026-12-21_09-00-00_pc-03_00000004.json", "Сидорова", "Анна", "2026-12-21T09:00:00",
      [task(101, 1, 3600.0, 1.5), task(102, -1, 125.0, 0.0)], 1.5)
EOF
"$build/tools/vertunya-course" report --results "$work/results" --class 7б --out "$work/7b" >/dev/null
# The text import as a Russian Calc does it: ';' between fields, '"' around texts, UTF-8,
# from the first line, the Russian locale (1049).
HOME="$work" timeout 180 soffice --headless --infilter="CSV:59,34,76,1,,1049" \
  --convert-to fods --outdir "$work" "$work/7b.csv" >/dev/null 2>&1
python3 - "$work/7b.fods" <<'EOF'
import re, sys
xml = open(sys.argv[1], encoding="utf-8").read()
rows = []
for row in re.findall(r"<table:table-row[^>]*>(.*?)</table:table-row>", xml, re.S):
    cells = []
    for attrs, body in re.findall(r"<table:table-cell([^>]*?)(?:/>|>(.*?)</table:table-cell>)", row, re.S):
        repeat = re.search(r'number-columns-repeated="(\d+)"', attrs)
        kind = re.search(r'office:value-type="([^"]+)"', attrs)
        value = re.search(r'office:(?:time-)?value="([^"]+)"', attrs)
        text = re.sub(r"<[^>]+>", "", body or "").strip()
        cell = (kind.group(1) if kind else "", value.group(1) if value else "", text)
        cells.extend([cell] * (int(repeat.group(1)) if repeat else 1))
    rows.append(cells)
names = [text for _, _, text in rows[2]]
table = [dict(zip(names, row)) for row in rows[3:] if row and row[0][2]]
want = {
    "Орлова": ("PT00H00M19S", "1.5"),
    "Петров": ("PT00H02M05S", "5"),
    "Сидорова": ("PT01H02M05S", "1.5"),
}
failed = False
if len(table) != 3:
    print("FAILED: %d rows instead of one per pupil" % len(table)); failed = True
for row in table:
    surname = row["Фамилия"][2]
    duration = row["Время работы (ч:мм:сс)"]
    points = row["Баллы"]
    print("  %-9s time %-8s read as %-4s %s; points %s read as %s %s" % (
        surname, duration[2], duration[0], duration[1], points[2], points[0], points[1]))
    time, total = want[surname]
    if duration[0] != "time" or duration[1] != time:
        print("FAILED: %s's time of work is not the duration %s" % (surname, time)); failed = True
    if points[0] != "float" or points[1] != total:
        print("FAILED: %s's points are not the number %s" % (surname, total)); failed = True
sys.exit(1 if failed else 0)
EOF
echo "check-report-spreadsheet: LibreOffice reads the durations and the points as they are meant"
