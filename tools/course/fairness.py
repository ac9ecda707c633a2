"""Checks that keep the course fair beyond each task's own checks: no page shows a
solution of a task, no page of a task without a pattern speaks of one, and the natural
solutions kept beside a reference are all accepted.
"""

from __future__ import annotations

import html
import re

from model import TURN, Algorithm, Call, Cmd, If, While
from structure_search import turn_runs


def _turns_mirrored(items):
    """The sequence with left and right swapped: a run of k ПОВОРОТ becomes 4 - k."""
    items = tuple(items)
    out, last = [], 0
    for start, length in turn_runs(items):
        out.extend(items[last:start])
        out.extend([TURN] * ((4 - length % 4) % 4))
        last = start + length
    out.extend(items[last:])
    return tuple(out)


def _canon(alg: Algorithm, items, mirrored=False, path=()):
    """A body with every call replaced by what it calls, so that two algorithms that
    differ only in the names of their procedures compare equal."""
    if mirrored:
        items = _turns_mirrored(tuple(items))
    out = []
    for item in items:
        if isinstance(item, Call):
            if item.name in path:
                out.append(("again", path.index(item.name)))
            else:
                body = alg.procedure(item.name) or ()
                out.append(("call", _canon(alg, body, mirrored, path + (item.name,))))
        elif isinstance(item, If):
            out.append(("if", item.wall, _canon(alg, item.then, mirrored, path),
                        None if item.otherwise is None
                        else _canon(alg, item.otherwise, mirrored, path)))
        elif isinstance(item, While):
            out.append(("while", item.wall, _canon(alg, item.body, mirrored, path)))
        elif isinstance(item, Cmd):
            out.append(item.word)
    return tuple(out)


def bodies(alg: Algorithm, mirrored=False) -> set:
    """The main part and every procedure of the algorithm, each with what it calls."""
    out = {_canon(alg, alg.main, mirrored)}
    for name, body in alg.procedures:
        out.add(_canon(alg, body, mirrored, (name,)))
    return out


# A procedure of a solution this long is the task's own work: a page that shows it whole
# hands it over, while a shorter one (a turn, a step and a jump) is any drawing's piece.
LEAST_SHOWN_COMMANDS = 4


def commands_in(body) -> int:
    """The counted commands of a compared body, in its branches, loops and what it calls
    (a call of the procedure it is in counts nothing)."""
    count = 0
    for item in body or ():
        if isinstance(item, str):
            count += 1
        elif item[0] == "call":
            count += commands_in(item[1])
        elif item[0] == "if":
            count += commands_in(item[2]) + commands_in(item[3])
        elif item[0] == "while":
            count += commands_in(item[2])
    return count


def gives_away(example: Algorithm, solution: Algorithm, taught=frozenset()) -> bool:
    """The example shows the solution, also with left and right swapped: the solution's
    main part is a whole body of the example (or the example itself), or the example
    describes every procedure of the solution and the solution adds nothing but their
    calls, or the example describes all of two or more procedures the solution asks for,
    or a whole body of the example is a procedure of the solution of at least
    LEAST_SHOWN_COMMANDS commands that is not among the `taught` ones."""
    shown = bodies(example)
    only_calls = all(isinstance(item, Call) for item in solution.main)
    for mirrored in (False, True):
        if _canon(solution, solution.main, mirrored) in shown:
            return True
        procedures = [_canon(solution, body, mirrored, (name,))
                      for name, body in solution.procedures]
        if procedures and all(p in shown for p in procedures) \
                and (only_calls or len(procedures) >= 2):
            return True
        if any(p in shown and p not in taught and commands_in(p) >= LEAST_SHOWN_COMMANDS
               for p in procedures):
            return True
    return False


def solutions_of(task):
    """The optimal solution and every accepted alternative kept beside it."""
    return [("оптимальное", task.solution)] + [(why, alg) for why, alg in task.good]


def taught_procedures(tasks) -> set:
    """The procedures of the study tasks' solutions, either way round: every pupil finds
    them written in the editor, so a page may show them as pieces of another drawing."""
    out = set()
    for task in tasks:
        if task.study:
            for mirrored in (False, True):
                out |= {_canon(task.solution, body, mirrored, (name,))
                        for name, body in task.solution.procedures}
    return out


def example_faults(examples, tasks):
    """examples: [(task number whose page it is, Algorithm)]. A study task's page may
    show its own solution, which is written in the editor when the task starts; no page may
    show a solution of any other task, nor a level's first task its own."""
    taught = taught_procedures(tasks)
    out = []
    for owner, example in examples:
        for task in tasks:
            # A study task's solution is written in the editor for every pupil anyway.
            if task.study:
                continue
            for why, alg in solutions_of(task):
                if gives_away(example, alg, taught):
                    out.append(f"page of {owner}: its example shows the solution of {task.number} "
                               f"({why})")
                    break
    return out


# The sentences with which a page says there is no pattern.
NO_PATTERN_WORDS = ("Образца здесь нет", "Образца в этой задаче нет")


def pattern_faults(number, page_html, has_pattern):
    """A page of a task without a pattern speaks of none; its examples' algorithm lines
    (their goal line may name one) do not count."""
    if has_pattern:
        return []
    text = re.sub(r"<pre.*?</pre>", " ", page_html, flags=re.S)
    text = html.unescape(re.sub(r"<[^>]+>", " ", text))
    for words in NO_PATTERN_WORDS:
        text = text.replace(words, "")
    if "образ" in text.lower():
        return [f"{number}: the page speaks of a pattern the task does not have"]
    return []


def natural_faults(task, judge):
    """Every natural solution kept beside the reference (good=[...]) is accepted; all
    that are refused are named, not only the first."""
    out = []
    for why, alg in task.good:
        solved, verdict = judge(task, alg)
        if not solved:
            out.append(f"{task.number}: natural solution '{why}' is refused: {verdict}")
    return out
