"""Tasks of the bundled course: their fields, statements and optimal solutions, the
judge's verdict as the program gives it, and the files the program reads."""

from __future__ import annotations

import copy
from dataclasses import dataclass, field as dc_field
from typing import Optional

from words import LETTER_OF
from model import (TURN, Algorithm, Call, Cmd, Comment, If, Layout, Refusal, Runaway, While,
                   algorithm_lines, run, statistics, with_parts)

TOPIC_NAMES = {
    1: "Линейные алгоритмы",
    2: "Вспомогательные алгоритмы",
    3: "Ветвления",
    4: "Циклы",
    5: "Сложные алгоритмы",
}


@dataclass
class Task:
    number: int
    statement: list
    layouts: dict  # size -> Layout
    solution: Algorithm
    target: bool  # the goal is point Б (else the pattern)
    time: int = 300
    study: bool = False
    show_pattern: Optional[bool] = None  # None: shown when the optimal solution draws
    wrong: list = dc_field(default_factory=list)  # [(why it must fail, Algorithm)]
    # Forms without the task's construct (a loop-only answer to a recursion task, say):
    # each must be wrong on some size or placement, not merely longer.
    plain: list = dc_field(default_factory=list)  # [(what it lacks, Algorithm)]
    # Other correct solutions, as a pupil of the level writes them: each must be solved.
    good: list = dc_field(default_factory=list)  # [(how it is written, Algorithm)]
    note: str = ""  # one line for the task list of the course
    # Why no shorter solution of the structure the statement asks exists, for a task that
    # no search covers whole; for the teacher and the author, never shown to the pupil.
    proof: str = ""
    # A shorter form the search near the reference finds that the statement does not ask
    # for (a turn split between a procedure and its call, say), left to the pupil as a
    # discovery, and why; the search then leaves the task alone.
    discovery: str = ""
    ordinal: int = 0  # place in its level, filled when the table is built

    @property
    def several_sizes(self):
        return len(self.layouts) > 1 or 12 not in self.layouts

    def shows_pattern(self):
        if self.show_pattern is not None:
            return self.show_pattern
        return any(reference_trace(self, size) for size in self.layouts)


# The work window shows three statement lines of about this many characters on a screen
# of 1024 x 768 (beside the pattern panel); a longer statement would be cut. The editor's
# check keeps the same figures: kShownStatementLines/Width in src/tasks/task_definition.h.
STATEMENT_WIDTH = 82
STATEMENT_LINES = 3


def shown_statement(task: Task) -> list:
    """The statement as the task file holds it: whole sentences joined into lines that
    the work window shows, and only where that is too long, words."""
    import re
    import textwrap
    text = " ".join(task.statement)
    sentences = re.findall(r"[^.!?]+[.!?]*\s*", text)
    lines, line = [], ""
    for sentence in (s.strip() for s in sentences):
        if not line:
            line = sentence
        elif len(line) + 1 + len(sentence) <= STATEMENT_WIDTH:
            line += " " + sentence
        else:
            lines.append(line)
            line = sentence
    if line:
        lines.append(line)
    if len(lines) > STATEMENT_LINES or any(len(l) > STATEMENT_WIDTH for l in lines):
        # The sizes stay together on one line: "от 12x12 до 15x15".
        glued = re.sub(r"от (\d+x\d+) до (\d+x\d+)", "от\u00a0\\1\u00a0до\u00a0\\2", text)
        lines = [line.replace("\u00a0", " ") for line in textwrap.wrap(glued, STATEMENT_WIDTH)]
    return lines


def called_names(items) -> set:
    """The procedures a sequence calls, inside its branches and loops too."""
    out = set()
    for item in items:
        if isinstance(item, Call):
            out.add(item.name)
        elif isinstance(item, If):
            out |= called_names(item.then) | called_names(item.otherwise or ())
        elif isinstance(item, While):
            out |= called_names(item.body)
    return out


def calls_itself(alg: Algorithm) -> bool:
    """A procedure of the algorithm calls itself, at once or through others."""
    for name, _ in alg.procedures:
        seen, todo = set(), [name]
        while todo:
            body = alg.procedure(todo.pop())
            for callee in called_names(body or ()):
                if callee == name:
                    return True
                if callee not in seen:
                    seen.add(callee)
                    todo.append(callee)
    return False


def at(layout: Layout, target):
    layout = copy.deepcopy(layout)
    layout.target = target
    return layout


# ---------------------------------------------------------------------------------------
# Runs and the verdict, as the control run gives them


def variant_worlds(alg: Algorithm, layout: Layout):
    """One run per wall variant; each item is (placements, world or the exception)."""
    out = []
    for placements in layout.variants():
        try:
            out.append((placements, run(alg, layout, placements)))
        except (Refusal, Runaway) as e:
            out.append((placements, e))
    return out


def reference_trace(task: Task, size: int) -> set:
    trace = set()
    for _, w in variant_worlds(task.solution, task.layouts[size]):
        if isinstance(w, Exception):
            raise AssertionError(f"task {task.number}: optimal solution fails on {size}: {w!r}")
        trace |= w.trace
    return trace


def verifying_run(alg: Algorithm, layout: Layout):
    """(stopped, union trace, last world) as the pupil's verifying run leaves them."""
    trace = set()
    last = None
    for placements, w in variant_worlds(alg, layout):
        if isinstance(w, Exception):
            trace |= w.world.trace
            return True, trace, w.world
        trace |= w.trace
        last = w
        if layout.movable and layout.target is not None and (w.x, w.y) != tuple(layout.target):
            return True, trace, last
    return False, trace, last


def word(d, one, few, many):
    if d == 1:
        return one
    if d in (2, 3, 4):
        return few
    return many


def judge(task: Task, alg: Algorithm):
    """(solved, verdict) for a pupil's algorithm, by the rules of the control run."""
    opt = statistics(task.solution)
    mine = statistics(alg)
    C, P, B, L = mine.commands, mine.procedures, mine.branches, mine.loops
    Co, Po, Bo, Lo = opt.commands, opt.procedures, opt.branches, opt.loops
    if not task.several_sizes:
        layout = task.layouts[12]
        ref = reference_trace(task, 12)
        stopped, trace, last = verifying_run(alg, layout)
        if stopped:
            return False, "НЕ верно (остановка)"
        if task.target and (last.x, last.y) != tuple(layout.target):
            return False, "не попали в Б"
        if trace != ref:
            return False, "след не точен"

        def commands_rule():
            if C == Co:
                return True, "оптимальное"
            if C < Co:
                return True, f"короче оптимального на {Co - C}"
            return False, f"длиннее на {C - Co}"

        if Po == 0 and Bo == 0 and Lo == 0:
            return commands_rule()
        if Bo == 0 and Lo == 0:
            if P < Po:
                return False, f"в оптимальном {Po} процедур"
            return commands_rule()
        if Lo == 0:
            if B == Bo:
                return (True, "оптимальное") if C <= Co else (False, f"длиннее на {C - Co}")
            if B > Bo:
                return False, "слишком много ветвлений"
            return False, f"в оптимальном {Bo} ветвлений"
        if L == 0:
            return False, "нужны циклы"
        if C > Co:
            return False, f"длиннее на {C - Co}"
        if C == Co and B == Bo and P == Po and L == Lo:
            return True, "оптимальное"
        if C < Co and B == Bo and P >= Po and L <= Lo:
            return True, "лучше оптимального"
        return True, "близкое к оптимальному"
    for size in sorted(task.layouts):
        layout = task.layouts[size]
        ref = reference_trace(task, size)
        stopped, trace, last = verifying_run(alg, layout)
        if task.target and (last is None or (last.x, last.y) != tuple(layout.target)):
            return False, f"{size}x{size}: не попали в Б"
        if trace != ref:
            return False, f"{size}x{size}: след не точен"
    if C < Co:
        return True, "короче оптимального"
    if C == Co:
        return True, "оптимальное" if (P, L, B) == (Po, Lo, Bo) else "отличается"
    d = C - Co
    if d > 5:
        return False, f"длиннее на {d}"
    if L > Lo:
        return False, f"длиннее на {d}, циклов больше"
    if Co >= 9:
        return True, f"длиннее на {d}, засчитано"
    return False, f"длиннее на {d}"


# ---------------------------------------------------------------------------------------
# Checks of a task before its files are written


def check_task(task: Task):
    """Raises AssertionError with the reason when the task is not sound."""
    n = task.number
    assert 100 <= n <= 999, n
    assert 12 in task.layouts, f"{n}: no 12x12 field"
    assert 1 <= len(task.statement) and all(task.statement), n
    assert all(not line.startswith("Z") for line in task.statement), n
    assert all(line == line.strip() for line in task.statement), f"{n}: blanks around a line"
    if any("обоих положениях стенки" in line for line in task.statement):
        assert all(len(l.movable) == 1 for l in task.layouts.values()), \
            f"{n}: the statement speaks of one movable wall"
    # Without a pattern the judge wants an empty trace, which the pupil cannot see.
    assert task.shows_pattern() or any("прыжк" in line.lower() for line in task.statement), \
        f"{n}: no pattern, yet the statement does not say the moves are jumps"
    # Where the judge refuses fewer procedures or another number of branches than the
    # reference has, the statement speaks of them.
    st = statistics(task.solution)
    said = " ".join(task.statement).lower()
    if not task.several_sizes and not st.loops:
        assert not st.branches or "ветвлени" in said, \
            f"{n}: the judge counts branches, the statement does not speak of them"
        assert st.branches or not st.procedures or "процедур" in said, \
            f"{n}: the judge counts procedures, the statement does not speak of them"
    shown = shown_statement(task)
    assert len(shown) <= STATEMENT_LINES and all(len(l) <= STATEMENT_WIDTH for l in shown), \
        f"{n}: the statement does not fit the work window: {shown}"
    assert 0 < task.time < 3600, n
    for size, layout in task.layouts.items():
        assert layout.size == size, n
        assert (layout.target is not None) == task.target, f"{n}: target on {size}"
        assert len(layout.movable) <= 3, n
        traces = []
        for placements, w in variant_worlds(task.solution, layout):
            assert not isinstance(w, Exception), \
                f"{n}: optimal solution fails on {size} {placements}: {w!r}"
            if task.target:
                assert (w.x, w.y) == tuple(layout.target), \
                    f"{n}: optimal solution ends at {(w.x, w.y)} on {size} {placements}"
            traces.append(w.trace)
        # The runs of all placements together draw the pattern; a placement that draws
        # nothing of it would make its part of the picture a puzzle.
        if not task.target and len(traces) > 1:
            assert all(traces), f"{n}: a placement draws nothing"
        for placements in layout.variants():
            walls = set()
            for (p1, p2), s in zip(layout.movable, placements):
                walls.add(p1 if s == 1 else p2)
            for w in walls:
                assert 0 <= w.x < size and 0 <= w.y < size, f"{n}: movable wall outside"
    solved, verdict = judge(task, task.solution)
    assert solved and verdict == "оптимальное", f"{n}: optimal solution judged {verdict}"
    for why, alg in wrong_approaches(task):
        solved, verdict = judge(task, alg)
        assert not solved, f"{n}: wrong approach '{why}' is judged {verdict}"
    for why, alg in plain_forms(task):
        solved, verdict = judge(task, alg)
        assert not solved and is_wrong(verdict), \
            f"{n}: plain form '{why}' is judged {verdict}, not wrong"
    for expected, why, alg in acceptance_cases(task):
        # The natural solutions kept beside the reference are judged by
        # fairness.natural_faults, which names every one refused.
        if expected == "solved" and (why, alg) not in task.good:
            solved, verdict = judge(task, alg)
            assert solved, f"{n}: correct solution '{why}' is judged {verdict}"


def acceptance_cases(task: Task):
    """(expected, how it is written, Algorithm) for the suite: the task's correct
    solutions, expected solved, and its plain forms and wrong approaches, expected
    wrong and refused. Besides the solutions written by hand, two forms every pupil may
    write: the optimal solution with a comment line, and with each right turn as a call
    of a procedure, which the judge counts as shorter."""
    out = [("solved", "с комментарием", with_comment(task.solution))]
    turned = right_turn_called(task.solution)
    if turned is not None:
        out.append(("solved", "поворот направо процедурой", turned))
    flipped = first_branch_flipped(task.solution)
    if flipped is not None:
        out.append(("solved", "ветвление с обратным условием", flipped))
    for why, alg in (("первая конструкция в процедуре", first_construct_called(task.solution)),
                     ("одинаковые вызовы подряд в процедуре", calls_grouped(task.solution)),
                     ("повторяющаяся часть процедурой", repeated_piece_called(task.solution))):
        if alg is not None:
            out.append(("solved", why, alg))
    out += [("solved", why, alg) for why, alg in task.good]
    out += [("wrong", why, alg) for why, alg in plain_forms(task)]
    out += [("refused", why, alg) for why, alg in task.wrong]
    return out


def with_comment(alg: Algorithm) -> Algorithm:
    return Algorithm((Comment(" решение ученика"),) + tuple(alg.main), list(alg.procedures))


def right_turn_called(alg: Algorithm):
    """The algorithm with every run of three ПОВОРОТ replaced by a call of "направо";
    None when it has no right turn."""
    found = [False]

    def rewrite(items):
        out = []
        i = 0
        items = tuple(items)
        while i < len(items):
            item = items[i]
            if items[i:i + 3] == (TURN, TURN, TURN) and items[i + 3:i + 4] != (TURN,):
                out.append(Call("направо"))
                found[0] = True
                i += 3
                continue
            out.append(with_parts(item, rewrite))
            i += 1
        return tuple(out)

    new = Algorithm(rewrite(alg.main), [(n, rewrite(b)) for n, b in alg.procedures])
    if not found[0]:
        return None
    new.procedures.append(("направо", (TURN, TURN, TURN)))
    return new


def first_construct_called(alg: Algorithm):
    """The first branch or loop of the main part described as a procedure and called
    there, as a pupil who likes procedures writes it; the same commands, one more
    procedure."""
    for i, item in enumerate(alg.main):
        if isinstance(item, (If, While)):
            main = alg.main[:i] + (Call("часть"),) + alg.main[i + 1:]
            return Algorithm(main, list(alg.procedures) + [("часть", (item,))])
    return None


def calls_grouped(alg: Algorithm):
    """Two equal calls in a row in the main part replaced by a call of a procedure that
    makes both; None when there are none."""
    for i in range(len(alg.main) - 1):
        a, b = alg.main[i], alg.main[i + 1]
        if isinstance(a, Call) and a == b:
            main = alg.main[:i] + (Call("дважды"),) + alg.main[i + 2:]
            return Algorithm(main, list(alg.procedures) + [("дважды", (a, b))])
    return None


def repeated_piece_called(alg: Algorithm):
    """For a linear solution: its most profitable repeated piece as a procedure (the
    commands run in the same order, so the trace is the same); it counts as shorter."""
    if alg.procedures or not all(isinstance(item, Cmd) for item in alg.main):
        return None
    from grammar_search import fewest
    letter = LETTER_OF
    text = "".join(letter[item.word] for item in alg.main)
    cost, pieces = fewest(text, 1)
    if not pieces or cost >= len(text):
        return None
    piece = pieces[0]
    word = {v: Cmd(k) for k, v in letter.items()}
    main, i = [], 0
    while i < len(text):
        if text.startswith(piece, i):
            main.append(Call("часть"))
            i += len(piece)
        else:
            main.append(word[text[i]])
            i += 1
    return Algorithm(tuple(main), [("часть", tuple(word[c] for c in piece))])


def first_branch_flipped(alg: Algorithm):
    """The algorithm with its first branch that has an ИНАЧЕ part written the other way
    round: the opposite condition, the parts swapped. None when there is no such branch."""
    done = [False]

    def rewrite(items):
        out = []
        for item in items:
            if isinstance(item, If) and item.otherwise and not done[0]:
                done[0] = True
                item = If(not item.wall, item.otherwise, item.then)
            else:
                item = with_parts(item, rewrite)
            out.append(item)
        return tuple(out)

    main = rewrite(alg.main)
    procedures = [(n, rewrite(b)) for n, b in alg.procedures]
    return Algorithm(main, procedures) if done[0] else None


def is_wrong(verdict: str) -> bool:
    """A verdict that calls the solution wrong, or (one size) demands the loops."""
    return any(part in verdict for part in ("НЕ верно", "не попали", "не точен", "нужны циклы"))


def plain_forms(task: Task):
    """The forms without the task's construct: each branch replaced by one of its parts,
    the 12x12 run of a task on several sizes written out, and the task's own."""
    out = list(task.plain)
    out.extend(branch_removals(task.solution))
    out.extend(branch_free_forms(task.solution))
    if task.several_sizes:
        for size in sorted(task.layouts):
            out.append((f"команды поля {size}x{size} подряд", unrolled_for(task, size)))
    elif statistics(task.solution).loops:
        out.append(("команды без цикла подряд", unrolled_for(task, 12)))
    return out


def wrong_approaches(task: Task):
    """The task's own wrong approaches and its plain forms."""
    return list(task.wrong) + list(plain_forms(task))


def branch_removals(alg: Algorithm):
    """Each branch of the text in turn replaced by its then part, and by its else part."""
    out = []

    def walk(items, path):
        for i, item in enumerate(items):
            if isinstance(item, If):
                out.append(path + [i])
                walk(item.then, path + [i, "then"])
                if item.otherwise is not None:
                    walk(item.otherwise, path + [i, "else"])
            elif isinstance(item, While):
                walk(item.body, path + [i, "body"])

    def replace(items, path, part):
        i = path[0]
        item = items[i]
        if len(path) == 1:
            new = item.then if part == "then" else (item.otherwise or ())
            return items[:i] + tuple(new) + items[i + 1:]
        kind = path[1]
        if isinstance(item, If):
            if kind == "then":
                item = If(item.wall, replace(item.then, path[2:], part), item.otherwise)
            else:
                item = If(item.wall, item.then, replace(item.otherwise, path[2:], part))
        else:
            item = While(item.wall, replace(item.body, path[2:], part))
        return items[:i] + (item,) + items[i + 1:]

    bodies = [("main", alg.main)] + list(alg.procedures)
    for name, body in bodies:
        out.clear()
        walk(body, [])
        for path in list(out):
            for part in ("then", "else"):
                new_body = replace(body, path, part)
                if name == "main":
                    yield f"ветвление заменено ветвью {part}", Algorithm(new_body, alg.procedures)
                else:
                    procs = [(n, new_body if n == name else b) for n, b in alg.procedures]
                    yield f"ветвление в {name} заменено ветвью {part}", Algorithm(alg.main, procs)


def branch_free_forms(alg: Algorithm, most: int = 3):
    """The algorithm with every branch replaced by one of its parts, in each combination
    of parts: the solutions free of branches a pupil may try (for up to `most` branches)."""
    if statistics(alg).branches > most:
        return

    def variants(items):
        """Every way to write the items with each branch replaced by a part."""
        if not items:
            yield ()
            return
        head, rest = items[0], items[1:]
        if isinstance(head, If):
            heads = [v for part in (head.then, head.otherwise or ())
                     for v in variants(tuple(part))]
        elif isinstance(head, While):
            heads = [(While(head.wall, body),) for body in variants(tuple(head.body))]
        else:
            heads = [(head,)]
        for h in heads:
            for r in variants(rest):
                yield tuple(h) + r

    if not statistics(alg).branches:
        return
    bodies = [alg.main] + [body for _, body in alg.procedures]
    choices = [list(dict.fromkeys(variants(tuple(b)))) for b in bodies]
    import itertools
    for k, combo in enumerate(itertools.product(*choices), start=1):
        procs = [(name, body) for (name, _), body in zip(alg.procedures, combo[1:])]
        yield f"без ветвлений, вариант {k}", Algorithm(combo[0], procs)


def unrolled_for(task: Task, size: int) -> Algorithm:
    """The commands the optimal solution executes on one size, written out in a row."""
    layout = task.layouts[size]
    w = run(task.solution, layout, layout.variants()[0])
    return Algorithm(tuple(Cmd(c) for c in w.commands), [])


# ---------------------------------------------------------------------------------------
# Files


def task_file_lines(task: Task) -> list:
    header = "# {:03d} {} {} {:04d}".format(
        task.number, 1 if task.shows_pattern() else 0, 1 if task.target else 0, task.time)
    if task.study:
        header += " @"
    lines = [header]
    lines.extend(shown_statement(task))
    lines.append("Z")

    def section(digit, layout: Layout):
        tx, ty = layout.target if layout.target is not None else (-1, -1)
        out = ["{} {:02d} {:02d} {:03d} {:02d} {:02d}".format(
            digit, layout.start[0], layout.start[1], layout.direction, tx, ty)]
        for marker, walls in (("H", layout.hwalls), ("V", layout.vwalls)):
            walls = list(walls)
            for k in range(0, len(walls), 10):
                out.append(marker)
                out.append("".join(" {:02d} {:02d}".format(x, y) for x, y in walls[k:k + 10]))
        for p1, p2 in layout.movable:
            out.append("P")
            out.append(" {} {:02d} {:02d} {} {:02d} {:02d}".format(
                p1.orientation, p1.x, p1.y, p2.orientation, p2.x, p2.y))
        out.append("E")
        return out

    if not task.several_sizes:
        lines.extend(section("0", task.layouts[12]))
    else:
        for size in sorted(task.layouts):
            lines.extend(section(str(size - 11), task.layouts[size]))
        lines.append("F")
    return lines


def solution_file_lines(task: Task) -> list:
    return algorithm_lines(task.solution, task.ordinal, task.target)
