"""The course author's model of the executor: fields, algorithms and a small runner.

The runner follows the program's own rules, read from its tables (words.py): each command
turns, moves and draws as its row says, the edge and the walls refuse a move, a segment is
recorded once, and each condition holds as the world answers its question. So the author
can try an optimal solution and the wrong approaches before writing the files.
The program's own interpreter has the last word: the course check runs the files.
"""

from __future__ import annotations

import itertools
from dataclasses import dataclass, field as dc_field
from typing import Optional

import words

EAST, NORTH, WEST, SOUTH = 0, 90, 180, 270

# ---------------------------------------------------------------------------------------
# Algorithms


@dataclass(frozen=True)
class Cmd:
    word: str  # "ШАГ", "ПРЫЖОК", "ПОВОРОТ"


@dataclass(frozen=True)
class Call:
    name: str


@dataclass(frozen=True)
class If:
    wall: bool  # True: "впереди стена", False: "впереди НЕ стена"
    then: tuple
    otherwise: Optional[tuple] = None


@dataclass(frozen=True)
class While:
    wall: bool
    body: tuple


def with_parts(item, rewrite):
    """A branch or loop with `rewrite` applied to each of its parts; any other item as it is."""
    if isinstance(item, If):
        return If(item.wall, rewrite(item.then),
                  None if item.otherwise is None else rewrite(item.otherwise))
    if isinstance(item, While):
        return While(item.wall, rewrite(item.body))
    return item


@dataclass(frozen=True)
class Comment:
    text: str


STEP, JUMP, TURN = (Cmd(words.BY_COMMAND[name]["line"]) for name in ("Step", "Jump", "Turn"))


def P(text: str) -> tuple:
    """A sequence written in short form: S step, J jump, T turn, R right turn (three
    turns), U about turn (two turns), @name a call; a digit after S, J, T repeats it."""
    items = []
    for token in text.split():
        if token.startswith("@"):
            items.append(Call(token[1:]))
            continue
        letter, count = token[0], token[1:]
        n = int(count) if count else 1
        word = {**{k: [Cmd(w)] for k, w in words.WORD_OF.items()}, "R": [TURN] * 3,
                "U": [TURN] * 2}[letter]
        items.extend(word * n)
    return tuple(items)


def seq(*parts) -> tuple:
    """Joins short-form strings and constructs into one sequence."""
    out = []
    for part in parts:
        if isinstance(part, str):
            out.extend(P(part))
        elif isinstance(part, tuple):
            out.extend(part)
        else:
            out.append(part)
    return tuple(out)


def IfWall(then, otherwise=None):
    return If(True, seq(then), None if otherwise is None else seq(otherwise))


def IfNoWall(then, otherwise=None):
    return If(False, seq(then), None if otherwise is None else seq(otherwise))


def WhileWall(*body):
    return While(True, seq(*body))


def WhileNoWall(*body):
    return While(False, seq(*body))


@dataclass
class Algorithm:
    main: tuple
    procedures: list = dc_field(default_factory=list)  # [(name, body)]

    def procedure(self, name):
        for n, body in self.procedures:
            if n == name:
                return body
        return None


def algorithm(main, **procedures) -> Algorithm:
    return Algorithm(seq(main), [(name, seq(body)) for name, body in procedures.items()])


# ---------------------------------------------------------------------------------------
# The text the editor would write


def condition_text(head: str, wall: bool) -> str:
    """The head line of a branch ("ЕСЛИ") or a loop ("ПОКА") on the condition `wall` names."""
    return words.OF_WALL[wall]["branch_head" if head == "ЕСЛИ" else "loop_head"]


def body_lines(items, base: int) -> list:
    pad = " " * base
    lines = []
    for item in items:
        if isinstance(item, Cmd):
            lines.append(pad + item.word)
        elif isinstance(item, Call):
            lines.append(pad + "ДЕЛАЙ " + item.name)
        elif isinstance(item, Comment):
            lines.append("//" + item.text)
        elif isinstance(item, If):
            lines.append(pad + condition_text("ЕСЛИ", item.wall))
            lines.append(pad + "   ТО")
            lines.extend(body_lines(item.then, base + 7))
            if item.otherwise is not None:
                lines.append(pad + "   ИНАЧЕ")
                lines.extend(body_lines(item.otherwise, base + 7))
            lines.append(pad + "ВСЁ")
        elif isinstance(item, While):
            lines.append(pad + condition_text("ПОКА", item.wall))
            lines.append(pad + "НЦ")
            lines.extend(body_lines(item.body, base + 4))
            lines.append(pad + "КЦ")
        else:
            raise TypeError(item)
    return lines


def algorithm_lines(alg: Algorithm, ordinal: int, has_target: bool) -> list:
    lines = [
        "АЛГОРИТМ ПУТЬ_" + str(ordinal),
        "    Дано: Исполнитель в т.А",
        "    Надо: Исполнитель в т.Б" if has_target else "    Надо: Воспроизвести образец",
        "НАЧ",
    ]
    lines.extend(body_lines(alg.main, 4))
    lines.append("КОН")
    for name, body in alg.procedures:
        lines.append("ПРОЦЕДУРА " + name)
        lines.extend(body_lines(body, 4))
        lines.append("КОНЕЦ ПРОЦЕДУРЫ")
    return lines


@dataclass
class Statistics:
    commands: int = 0
    procedures: int = 0
    calls: int = 0
    branches: int = 0
    loops: int = 0

    def key(self):
        return (self.commands, self.procedures, self.branches, self.loops)


def statistics(alg: Algorithm) -> Statistics:
    st = Statistics()

    def walk(items):
        for item in items:
            if isinstance(item, Cmd):
                st.commands += 1
            elif isinstance(item, Call):
                st.calls += 1
            elif isinstance(item, If):
                st.branches += 1
                walk(item.then)
                if item.otherwise is not None:
                    walk(item.otherwise)
            elif isinstance(item, While):
                st.loops += 1
                walk(item.body)

    walk(alg.main)
    for _, body in alg.procedures:
        st.procedures += 1
        walk(body)
    return st


# ---------------------------------------------------------------------------------------
# Fields


@dataclass(frozen=True)
class Wall:
    orientation: str  # "H": bottom edge of (x, y); "V": right edge of (x, y)
    x: int
    y: int


@dataclass
class Layout:
    size: int
    start: tuple
    direction: int
    target: Optional[tuple] = None
    hwalls: list = dc_field(default_factory=list)
    vwalls: list = dc_field(default_factory=list)
    movable: list = dc_field(default_factory=list)  # [(Wall, Wall)]

    def variants(self):
        """Placement numbers of the movable walls, the first wall changing slowest."""
        if not self.movable:
            return [()]
        return list(itertools.product((1, 2), repeat=len(self.movable)))


def hline(x0, x1, y):
    """Walls on the bottom edges of the cells x0..x1 of row y."""
    return [(x, y) for x in range(x0, x1 + 1)]


def vline(x, y0, y1):
    """Walls on the right edges of the cells y0..y1 of column x."""
    return [(x, y) for y in range(y0, y1 + 1)]


class Refusal(Exception):
    pass


class Runaway(Exception):
    pass


DELTA = {EAST: (1, 0), NORTH: (0, -1), WEST: (-1, 0), SOUTH: (0, 1)}


class World:
    def __init__(self, layout: Layout, placements=()):
        self.n = layout.size
        self.h = set(map(tuple, layout.hwalls))
        self.v = set(map(tuple, layout.vwalls))
        for (p1, p2), state in zip(layout.movable, placements):
            w = p1 if state == 1 else p2
            (self.h if w.orientation == "H" else self.v).add((w.x, w.y))
        self.x, self.y = layout.start
        self.d = layout.direction
        self.trace = set()  # ("H", x, y) / ("V", x, y) as the program records them
        self.commands = []  # the executed commands in order

    def blocked(self, x=None, y=None, d=None):
        x = self.x if x is None else x
        y = self.y if y is None else y
        d = self.d if d is None else d
        n = self.n
        if d == EAST:
            return x + 1 > n - 1 or (x, y) in self.v
        if d == NORTH:
            return y - 1 < 0 or (x, y - 1) in self.h
        if d == WEST:
            return x - 1 < 0 or (x - 1, y) in self.v
        if d == SOUTH:
            return y + 1 > n - 1 or (x, y) in self.h
        return False

    def segment(self):
        x, y, d = self.x, self.y, self.d
        return {EAST: ("H", x, y), NORTH: ("V", x, y - 1), WEST: ("H", x - 1, y),
                SOUTH: ("V", x, y)}[d]

    def holds(self, wall):
        """Whether the condition of a head (see If.wall) holds here."""
        condition = words.OF_WALL[wall]
        answers = {"WallAhead": self.blocked}
        return answers[condition["question"]]() == condition["holds_when"]

    def do(self, word):
        self.commands.append(word)
        effect = words.BY_WORD[word]
        self.d = (self.d + effect["turn"]) % 360
        if not effect["moves"]:
            return
        if self.blocked():
            raise Refusal((self.x, self.y, self.d, word))
        if effect["draws"]:
            self.trace.add(self.segment())
        dx, dy = DELTA[self.d]
        self.x += dx
        self.y += dy


def run(alg: Algorithm, layout: Layout, placements=(), limit=20000):
    """Runs the algorithm; returns the world at the end. Raises Refusal or Runaway."""
    world = World(layout, placements)
    budget = [limit]

    def tick():
        budget[0] -= 1
        if budget[0] < 0:
            raise Runaway()

    def execute(items, depth):
        if depth > 200:
            raise Runaway()
        for item in items:
            tick()
            if isinstance(item, Cmd):
                world.do(item.word)
            elif isinstance(item, Call):
                body = alg.procedure(item.name)
                if body is not None:
                    execute(body, depth + 1)
            elif isinstance(item, If):
                if world.holds(item.wall):
                    execute(item.then, depth)
                elif item.otherwise is not None:
                    execute(item.otherwise, depth)
            elif isinstance(item, While):
                while world.holds(item.wall):
                    tick()
                    execute(item.body, depth)

    try:
        execute(alg.main, 0)
    except (Refusal, Runaway) as e:
        e.world = world  # where the run stopped, with the steps made until then
        raise
    return world


def linear(words) -> Algorithm:
    return Algorithm(tuple(Cmd(w) for w in words), [])
