#!/usr/bin/env python3
"""Writes the bundled course into data/: the lesson task table, the task files, the
optimal solutions, the study pages and the lesson timetables.

    python3 tools/course/generate.py            check every task, then write data/
    python3 tools/course/generate.py --search   also search the shortest linear solutions
    python3 tools/course/generate.py --show N   draw task N's fields and traces as text
    python3 tools/course/generate.py --list     the course's tasks, one line each
    python3 tools/course/generate.py --checker DIR
                                                also write every task's wrong approaches
                                                (algorithm files and a manifest) to DIR
    python3 tools/course/generate.py --pictures also draw the pictures: the patterns
                                                Tasks/Pat/nblack<N>.bmp and the study
                                                pages' fields Tasks/Hel/p<N>a.png ...
                                                (--tool names vertunya-pictures; by
                                                default build/tools/vertunya-pictures)

The pictures are drawn by the program's own field drawing, vertunya-pictures: the patterns
from the optimal solutions' traces, the study pages' fields from their worked examples.

Every file is written as Windows-1251 bytes with CR LF line ends, as the program reads it.
A task is written only after its checks pass (see course.check_task).
"""

from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import course  # noqa: E402
import fairness  # noqa: E402
import hints  # noqa: E402
import lessons  # noqa: E402
import pages  # noqa: E402
import proofs  # noqa: E402
import tasks1  # noqa: E402
import tasks2  # noqa: E402
import tasks3  # noqa: E402
import tasks4  # noqa: E402
import tasks5  # noqa: E402
from words import LETTER_OF, WORD_OF  # noqa: E402
from model import algorithm_lines, run, statistics  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))

# Pass rule and points of the levels 1..4: (latest tasks looked at, needed, points).
LEVEL_RULES = {1: (4, 3, "1.0"), 2: (4, 3, "1.5"), 3: (5, 3, "2.0"), 4: (5, 3, "3.0")}


def topics():
    table = {1: tasks1.levels(), 2: tasks2.levels(), 3: tasks3.levels(), 4: tasks4.levels(),
             5: tasks5.levels()}
    for levels in table.values():
        for tasks in levels:
            for task in tasks:
                task.proof = task.proof or proofs.PROOFS.get(task.number, "")
    return table


def all_tasks(table):
    for topic, levels in table.items():
        for level, tasks in enumerate(levels, start=1):
            for ordinal, task in enumerate(tasks, start=1):
                yield topic, level, ordinal, task


def write_text(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = "".join(line + "\r\n" for line in lines).encode("cp1251")
    with open(path, "wb") as f:
        f.write(data)


def table_lines(table):
    lines = []
    for topic, levels in table.items():
        lines.append("#{} {}".format(topic, course.TOPIC_NAMES[topic]))
        for level, tasks in enumerate(levels, start=1):
            window, needed, points = LEVEL_RULES[level]
            lines.append("@{} Уровень {}".format(level, level))
            lines.append("{:2d} {} {} {}  задач, из последних {} решить {}, баллов за задачу {}"
                         .format(len(tasks), window, needed, points, window, needed, points))
            lines.append(" ".join("{:03d}".format(t.number) for t in tasks))
        lines.append("% конец темы {}".format(topic))
        lines.append("")
    return lines[:-1]


def short_form(words):
    out = []
    i = 0
    letters = LETTER_OF
    while i < len(words):
        j = i
        while j < len(words) and words[j] == words[i]:
            j += 1
        n = j - i
        letter = letters[words[i]]
        if letter == "T" and n == 3:
            out.append("R")
        elif letter == "T" and n == 2:
            out.append("U")
        else:
            out.append(letter + (str(n) if n > 1 else ""))
        i = j
    return " ".join(out)


def ascii_field(layout, trace, end=None, placements=()):
    """The field as text: cells ".", trace "-" and "|", walls "#" and "=", А "A", Б "B",
    the executor's last cell "*"."""
    n = layout.size
    rows = [[" "] * (2 * n + 1) for _ in range(2 * n + 1)]
    for x in range(n):
        for y in range(n):
            rows[2 * y + 1][2 * x + 1] = "."
    for c in range(2 * n + 1):
        rows[0][c] = rows[2 * n][c] = "="
    for r in range(2 * n + 1):
        rows[r][0] = rows[r][2 * n] = "#"
    h = set(map(tuple, layout.hwalls))
    v = set(map(tuple, layout.vwalls))
    moving_h, moving_v = set(), set()
    for (p1, p2), s in zip(layout.movable, placements):
        w = p1 if s == 1 else p2
        (moving_h if w.orientation == "H" else moving_v).add((w.x, w.y))
    for x, y in h | moving_h:
        if 0 <= x < n and 0 <= y < n:
            rows[2 * y + 2][2 * x + 1] = "~" if (x, y) in moving_h else "="
    for x, y in v | moving_v:
        if 0 <= x < n and 0 <= y < n:
            rows[2 * y + 1][2 * x + 2] = "!" if (x, y) in moving_v else "#"
    for kind, x, y in trace:
        if kind == "H":
            rows[2 * y + 1][2 * x + 2] = "-"
        else:
            rows[2 * y + 2][2 * x + 1] = "|"
    sx, sy = layout.start
    rows[2 * sy + 1][2 * sx + 1] = "A"
    if layout.target is not None:
        tx, ty = layout.target
        rows[2 * ty + 1][2 * tx + 1] = "B"
    if end is not None:
        rows[2 * end[1] + 1][2 * end[0] + 1] = "*"
    return "\n".join("".join(r) for r in rows)


def show(task):
    print(f"Задача {task.number}: {task.note}")
    for line in task.statement:
        print("   ", line)
    for line in course.solution_file_lines(task):
        print("   |" + line)
    st = statistics(task.solution)
    print("    команд", st.commands, "процедур", st.procedures, "ветвлений", st.branches,
          "циклов", st.loops)
    for size, layout in sorted(task.layouts.items()):
        for placements in layout.variants():
            try:
                w = run(task.solution, layout, placements)
                print(f"  {size}x{size} {placements}: конец {(w.x, w.y)}")
                print(ascii_field(layout, w.trace, (w.x, w.y), placements))
            except Exception as e:  # noqa: BLE001
                print(f"  {size}x{size} {placements}: {e!r}")
                w = e.world
                print(ascii_field(layout, w.trace, (w.x, w.y), placements))


def near_copies(tasks, least=3):
    """Pairs of tasks whose optimal solutions, as the editor writes them, differ in fewer
    than `least` lines: each task must be a task of its own."""
    import difflib
    import itertools
    out = []
    bodies = {t.number: course.solution_file_lines(t)[4:] for t in tasks}
    for a, b in itertools.combinations(sorted(bodies), 2):
        matcher = difflib.SequenceMatcher(None, bodies[a], bodies[b], autojunk=False)
        differ = sum(max(i2 - i1, j2 - j1)
                     for op, i1, i2, j1, j2 in matcher.get_opcodes() if op != "equal")
        if differ < least:
            out.append(f"{a} and {b}: optimal solutions differ in {differ} lines")
    return out


def fairness_faults(table, numbers, tasks):
    """No page shows a solution, no page of a task without a pattern speaks of one, and
    every natural solution is accepted."""
    out = []
    examples = [(number, pages.page_example(key, numbers[number]).alg)
                for number, (_, _, key) in sorted(pages.wanted_pages(table).items())]
    out.extend(fairness.example_faults(examples, tasks))
    study = pages.study_pages(table, numbers)
    shown = dict(study)
    shown.update({n: page for n, (page, _) in hints.hint_pages(table, study).items()})
    for number, page in sorted(shown.items()):
        out.extend(fairness.pattern_faults(number, page, numbers[number].shows_pattern()))
    for task in tasks:
        out.extend(fairness.natural_faults(task, course.judge))
        out.extend(shorter_faults(task))
    return out


def searched_by_edits(task):
    """The tasks with loops or procedures: only the search near the reference covers
    them."""
    st = statistics(task.solution)
    return bool(st.procedures or st.loops)


def shorter_faults(task, depth=2):
    """A solution of the same structure found near the reference that the judge would
    praise as shorter than it: the reference is not the shortest."""
    if not searched_by_edits(task) or task.discovery:
        return []
    from structure_search import shorter_of_same_structure
    found, verdict = shorter_of_same_structure(task, course.judge, depth)
    if found is None or not str(verdict).startswith(("короче", "лучше")):
        return []
    text = " / ".join(line.strip() for line in algorithm_lines(found, 1, task.target)[4:])
    return [f"{task.number}: a solution of the same structure is judged {verdict}: {text}"]


def is_linear(task):
    st = statistics(task.solution)
    return st.procedures == 0 and st.branches == 0 and st.loops == 0 and st.calls == 0


def shortest_program():
    """Builds the C++ search once per source version, in the system's temporary folder."""
    import hashlib
    import subprocess
    import tempfile
    # The search itself lives in the course core; shortest.cpp is its command line.
    sources = [os.path.join(HERE, "shortest.cpp"),
               os.path.join(HERE, "..", "..", "src", "course", "shortest_route.cpp"),
               os.path.join(HERE, "..", "..", "src", "course", "shortest_route.h")]
    digest = hashlib.sha1(b"".join(open(s, "rb").read() for s in sources)).hexdigest()[:12]
    exe = os.path.join(tempfile.gettempdir(), f"vertunya-shortest-{digest}")
    if not os.path.exists(exe):
        subprocess.run(["g++", "-std=c++20", "-O2", "-I", os.path.join(HERE, "..", "..", "src"),
                        "-o", exe] + sources[:2], check=True)
    return exe


def search_linear(task):
    import subprocess
    layout = task.layouts[12]
    w = run(task.solution, layout)
    tx, ty = layout.target if layout.target is not None else (-1, -1)
    parts = [layout.size, layout.start[0], layout.start[1], layout.direction, tx, ty]
    parts += [len(layout.hwalls)] + [c for xy in layout.hwalls for c in xy]
    parts += [len(layout.vwalls)] + [c for xy in layout.vwalls for c in xy]
    segs = sorted(w.trace)
    parts += [len(segs)] + [c for kind, x, y in segs for c in (0 if kind == "H" else 1, x, y)]
    out = subprocess.run([shortest_program()], input=" ".join(map(str, parts)),
                         capture_output=True, text=True, check=True).stdout.strip()
    mine = statistics(task.solution).commands
    if out == "none":
        return f"{task.number}: no solution found"
    found = [WORD_OF[c] for c in out]
    if len(found) < mine:
        return f"{task.number}: SHORTER {len(found)} < {mine}: {short_form(found)}"
    return f"{task.number}: shortest {len(found)} (stored {mine})"


def search_procedures(task):
    """The fewest commands of a description of the optimal solution's run with as many
    procedures as it has; the pieces are named, so the teacher can see what a pupil who
    is praised as shorter has found."""
    from grammar_search import fewest
    world = run(task.solution, task.layouts[12])
    text = "".join(LETTER_OF[c] for c in world.commands)
    st = statistics(task.solution)
    cost, pieces = fewest(text, st.procedures)
    named = ", ".join(short_form([WORD_OF[c] for c in p])
                      for p in pieces)
    if cost < st.commands:
        return f"{task.number}: {cost} < {st.commands} with the pieces {named}"
    return f"{task.number}: {st.procedures} procedures, shortest {cost} (stored {st.commands})"


def is_one_branch(task):
    st = statistics(task.solution)
    layout = task.layouts.get(12)
    return (not task.several_sizes and len(layout.movable) == 1 and st.branches == 1
            and st.procedures == 0 and st.loops == 0)


def search_branch(task):
    """The fewest commands of an algorithm with one branch, for a task with one movable
    wall; traces longer than ten segments make the search too large and are skipped."""
    from branch_search import branch_cost, linear_cost
    layout = task.layouts[12]
    trace = course.reference_trace(task, 12)
    mine = statistics(task.solution).commands
    if len(trace) > 10:
        return f"{task.number}: branch search skipped, {len(trace)} segments"
    best, _ = branch_cost(layout, trace)
    plain, _ = linear_cost(layout, trace)
    note = "" if plain is None else f"; WITHOUT A BRANCH {plain}"
    if best is not None and best < mine:
        # With as many branches the judge calls fewer commands optimal too: no pupil is
        # praised as shorter, the reference is only the plainer way.
        return (f"{task.number}: shorter with one branch {best} < {mine}, judged optimal as "
                f"well{note}")
    return f"{task.number}: one branch shortest {best} (stored {mine}){note}"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--search", action="store_true")
    parser.add_argument("--show", type=int, action="append", default=[])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--no-write", action="store_true")
    parser.add_argument("--checker", help="folder for the wrong approaches of a course check")
    parser.add_argument("--cases", help="folder for the acceptance cases of every task")
    parser.add_argument("--pictures", action="store_true",
                        help="also draw the patterns and the study pages' pictures")
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "tools", "vertunya-pictures"),
                        help="the vertunya-pictures program")
    args = parser.parse_args()

    table = topics()
    numbers = {}
    failures = []
    for topic, level, ordinal, task in all_tasks(table):
        task.ordinal = ordinal
        if task.number in numbers:
            failures.append(f"{task.number}: twice in the table")
        numbers[task.number] = task
        if task.number // 100 != topic or (task.number // 10) % 10 != level \
                or task.number % 10 != ordinal:
            failures.append(f"{task.number}: number does not read topic {topic} level "
                            f"{level} place {ordinal}")
        if level == 1 and ordinal == 1 and not task.study:
            failures.append(f"{task.number}: the first task of a topic is a study task")
        try:
            course.check_task(task)
        except AssertionError as e:
            failures.append(str(e))

    every_task = [task for _, _, _, task in all_tasks(table)]
    failures.extend(near_copies(every_task))
    failures.extend(fairness_faults(table, numbers, every_task))

    for n in args.show:
        show(numbers[n])
    if args.list:
        for topic, level, ordinal, task in all_tasks(table):
            st = statistics(task.solution)
            goal = "Б" if task.target else "образец"
            sizes = ",".join(str(s) for s in sorted(task.layouts))
            print(f"{task.number} [{goal}; {sizes}; К{st.commands} П{st.procedures} "
                  f"В{st.branches} Ц{st.loops}] {task.note}")
    if args.search:
        from structure_search import every_filling
        unproved = []
        for task in every_task:
            # One edit more than the check makes: too slow for every run.
            for fault in shorter_faults(task, depth=3):
                print("SHORTER OF THE SAME STRUCTURE " + fault, flush=True)
            if not searched_by_edits(task):
                continue
            found, verdict = every_filling(task, course.judge)
            if found is not None:
                text = " / ".join(line.strip()
                                  for line in algorithm_lines(found, 1, task.target)[4:])
                print(f"{task.number}: SHORTER FILLING judged {verdict}: {text}", flush=True)
            elif verdict is None:
                unproved.append(task)
            else:
                print(f"{task.number}: every filling of its constructs with fewer commands, "
                      f"{verdict[4:]}: none solves it", flush=True)
        print("too many fillings to try: " + " ".join(str(t.number) for t in unproved),
              flush=True)
        print("of them without a written proof: "
              + " ".join(str(t.number) for t in unproved if not t.proof and not t.discovery),
              flush=True)
        for topic, _, _, task in all_tasks(table):
            if is_linear(task) and not task.several_sizes:
                print(search_linear(task), flush=True)
            elif is_one_branch(task):
                print(search_branch(task), flush=True)
            elif topic == 2:
                print(search_procedures(task), flush=True)
    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    if args.cases:
        write_acceptance_cases(args.cases, table)
    if args.no_write:
        return 0

    data = args.data
    write_text(os.path.join(data, "Tasks", "lesZUV.txt"), table_lines(table))
    for topic, level, ordinal, task in all_tasks(table):
        write_text(os.path.join(data, "Tasks", "Pre", f"t{task.number}.txt"),
                   course.task_file_lines(task))
        write_text(os.path.join(data, "Tasks", "Dec", f"nro{task.number}.txt"),
                   course.solution_file_lines(task))
    study = pages.study_pages(table, numbers)
    for number, html in study.items():
        path = os.path.join(data, "Tasks", "Hel", f"p{number}p1.htm")
        write_text(path, html.split("\n"))
    for number, (html, _) in hints.hint_pages(table, study).items():
        path = os.path.join(data, "Tasks", "Hel", f"p{number}p1.htm")
        write_text(path, html.split("\n"))
    for relative, lines in lessons.files().items():
        write_text(os.path.join(data, "Lessons", *relative.split("/")), lines)
    if args.checker:
        write_checker_cases(args.checker, table)
    if args.pictures:
        return write_pictures(args.tool, data, table)
    missing = [picture.name for key, example in sorted(pages.picture_examples(table).items())
               for picture in example.pictures(key)
               if not os.path.exists(os.path.join(data, "Tasks", "Hel", picture.name))]
    if missing:
        print("the study pages show pictures not drawn yet (" + ", ".join(missing)
              + "): run generate.py --pictures", file=sys.stderr)
    return 0


def write_pictures(tool, data, table):
    """The patterns of the pattern tasks and the pictures of the study pages, drawn by
    vertunya-pictures. A page's example becomes a task file in a temporary folder, so
    that the tool draws its field as the program would."""
    if not os.access(tool, os.X_OK):
        print(f"{tool}: not found; build the program first or name it with --tool",
              file=sys.stderr)
        return 1
    subprocess.run([tool, "patterns", "--data", data], check=True, stdout=subprocess.DEVNULL)
    hel = os.path.join(data, "Tasks", "Hel")
    made = set()
    with tempfile.TemporaryDirectory() as folder:
        for key, example in sorted(pages.picture_examples(table).items()):
            task = course.Task(key, ["Пример учебной страницы."], example.layouts, example.alg,
                               example.target)
            write_text(os.path.join(folder, "Tasks", "Pre", f"t{key}.txt"),
                       course.task_file_lines(task))
            algorithm_file = os.path.join(folder, f"example{key}.txt")
            write_text(algorithm_file, example.lines())
            for picture in example.pictures(key):
                command = [tool, "field", "--data", folder, "--task", str(key),
                           "--size", str(picture.size), "--margin", str(pages.PICTURE_MARGIN),
                           "--out", os.path.join(hel, picture.name)]
                if picture.placements:
                    command += ["--placement", ",".join(map(str, picture.placements))]
                if picture.after:
                    command += ["--algorithm", algorithm_file]
                subprocess.run(command, check=True)
                made.add(picture.name)
    # The hint pages' pictures: each task's own field at the start, from data/ itself;
    # a level's first task that is no study task has them after its page's example.
    study = pages.wanted_pages(table)
    numbers = {t.number: t for _, _, _, t in all_tasks(table)}
    task_pictures = [pictures for _, pictures in hints.hint_pages(table, study).values()]
    for number, (_, _, key) in study.items():
        if not numbers[number].study:
            example = pages.picture_examples(table)[key]
            task_pictures.append(hints.hint_pictures(numbers[number],
                                                     len(example.pictures(key))))
    for pictures in task_pictures:
        for picture in pictures:
            number = int(re.match(r"p(\d+)", picture.name).group(1))
            command = [tool, "field", "--data", data, "--task", str(number),
                       "--size", str(picture.size), "--margin", str(pages.PICTURE_MARGIN),
                       "--out", os.path.join(hel, picture.name)]
            if picture.placements:
                command += ["--placement", ",".join(map(str, picture.placements))]
            subprocess.run(command, check=True)
            made.add(picture.name)
    for name in os.listdir(hel):
        if re.fullmatch(r"p\d+[a-z]\.png", name) and name not in made:
            os.remove(os.path.join(hel, name))
    return 0


def write_acceptance_cases(folder, table):
    """Every task's correct solutions and wrong forms as algorithm files, and a manifest:
    task, ordinal, what the judge must say (solved, wrong or refused), file, how it is
    written. The suite judges them all with vertunya-course."""
    os.makedirs(folder, exist_ok=True)
    manifest = []
    for topic, level, ordinal, task in all_tasks(table):
        for k, (expected, why, alg) in enumerate(course.acceptance_cases(task), start=1):
            name = f"a{task.number}_{k}.txt"
            write_text(os.path.join(folder, name), algorithm_lines(alg, ordinal, task.target))
            manifest.append(f"{task.number}\t{ordinal}\t{expected}\t{name}\t{why}")
    with open(os.path.join(folder, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(manifest) + "\n")


def write_checker_cases(folder, table):
    """The wrong approaches of every task as algorithm files, for a course check that
    expects each of them to be refused; the manifest names the task of each file."""
    os.makedirs(folder, exist_ok=True)
    manifest = []
    for topic, level, ordinal, task in all_tasks(table):
        cases = course.wrong_approaches(task)
        for k, (why, alg) in enumerate(cases, start=1):
            name = f"w{task.number}_{k}.txt"
            write_text(os.path.join(folder, name), algorithm_lines(alg, ordinal, task.target))
            manifest.append(f"{task.number} {name} {why}")
    write_text(os.path.join(folder, "manifest.txt"), manifest)


if __name__ == "__main__":
    sys.exit(main())
