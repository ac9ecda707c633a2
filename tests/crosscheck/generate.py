"""Random but well-formed course folders and pupils' algorithms, from a fixed seed.

    python3 generate.py --out DIR [--seed S] [--tasks T]

writes DIR/Tasks/Pre/t<N>.txt, DIR/Tasks/Dec/nro<N>.txt, DIR/Tasks/Pat/nblack<N>.bmp where a
task shows its pattern, DIR/pupil/<N>_<i>.txt, and DIR/cases.json: the judge and run
invocations to compare. Every file is Windows-1251, and most end their lines with CR LF as
a school's files do; a few end them otherwise, as other editors write them.

A task's optimal solution is tried on the model first: most tasks keep only solutions
that end without a refusal under every wall placement of every size, and point Б is put
where they end. A few tasks are left broken on purpose, and so are some pupils' texts.
"""

import argparse
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402
from model import W  # noqa: E402

# ---- Algorithms as trees ----------------------------------------------------------------
# ("cmd", text) ("if", head, then, else or None) ("while", head, body) ("call", name)
# ("comment", text) ("empty",) ("raw", text): a line the editor never writes.

COMMANDS = [model.STEP, model.JUMP, model.TURN]
IF_HEADS = [model.IF_WALL, model.IF_NO_WALL]
WHILE_HEADS = [model.WHILE_WALL, model.WHILE_NO_WALL]
ODD_IF_HEADS = [W("ЕСЛИ впереди не стена"), W("ЕСЛИ стена"), W("ЕСЛИ впереди стена ")]
ODD_WHILE_HEADS = [W("ПОКА впереди не стена"), W("ПОКА"), W("ПОКА впереди  стена")]
NAMES = [W(n) for n in ("обход", "угол", "вперёд", "два шага", "Ёлка", "x1", "к_стене", "назад", "",
                        "угол ", "Елка")]
# What stands between ДЕЛАЙ or ПРОЦЕДУРА and the name: one character, whatever it is.
SEPARATORS = [b" ", b" ", b" ", b"_", b"\t", b"", b"  "]
COMMENTS = [W(c) for c in ("", "обход стены", "ШАГ", " до угла", "//")]
RAW_LINES = [W(r) for r in ("ШАГ ", "шаг", "Шаг", "ПОВОРОТ ВЛЕВО", "ТО", "НЦ", "ИНАЧЕ", "  ",
                            "ВСЕ", "ПРЫЖОК!", "КОН ", "\tШАГ")] + [
    b"\x00" + model.STEP, b"\x7f" + model.STEP, b"\xa0" + model.TURN, b"\x1f\x01" + model.JUMP,
    model.STEP + b"\x00", b"\x98\xff", model.PROC, model.CALL, model.CALL + b" ", model.END_IF + b"\r"]


class Generator:
    def __init__(self, rng):
        self.rng = rng

    def block(self, depth, names, length, odd=0.0):
        rng = self.rng
        nodes = []
        for _ in range(rng.randint(0, length)):
            r = rng.random()
            if r < 0.55 or depth <= 0:
                nodes.append(("cmd", rng.choice([model.STEP, model.STEP, model.JUMP, model.TURN])))
            elif r < 0.68:
                head = rng.choice(ODD_IF_HEADS) if rng.random() < odd else rng.choice(IF_HEADS)
                other = self.block(depth - 1, names, 3, odd) if rng.random() < 0.6 else None
                nodes.append(("if", head, self.block(depth - 1, names, 3, odd), other))
            elif r < 0.8:
                nodes.append(self.loop(depth, names, odd))
            elif r < 0.9 and names:
                nodes.append(("call", rng.choice(names)))
            elif r < 0.95:
                nodes.append(("comment", rng.choice(COMMENTS)))
            elif r < 0.98:
                nodes.append(("empty",))
            else:
                nodes.append(("raw", rng.choice(RAW_LINES)) if odd else ("cmd", model.TURN))
        return nodes

    def loop(self, depth, names, odd):
        rng = self.rng
        if rng.random() < odd:
            return ("while", rng.choice(ODD_WHILE_HEADS), self.block(depth - 1, names, 2, odd))
        if rng.random() < 0.7:
            # Walks on until a wall: ends on every field.
            first = rng.choice([model.STEP, model.STEP, model.JUMP])
            return ("while", model.WHILE_NO_WALL, [("cmd", first)] + self.block(depth - 1, names, 1, odd))
        return ("while", model.WHILE_WALL, [("cmd", model.TURN)] + self.block(depth - 1, [], 1, 0))

    def program(self, odd=0.0, size=8):
        """(main body, [(name, body)])."""
        rng = self.rng
        count = rng.choice([0, 0, 0, 1, 1, 2])
        names = rng.sample(NAMES, count)
        procedures = []
        for i, name in enumerate(names):
            # A procedure may call only those described before it: no endless recursion.
            procedures.append((name, self.block(2, names[:i], 4, odd)))
        if count and rng.random() < 0.15:
            # One that walks to the next wall by calling itself.
            name = rng.choice([n for n in NAMES if n not in names])
            procedures.append((name, [("if", model.IF_NO_WALL,
                                       [("cmd", model.STEP), ("call", name)], None)]))
            names.append(name)
        body = self.block(3, names, size, odd)
        if names and not any(node[0] == "call" for node in body):
            body.insert(rng.randint(0, len(body)), ("call", rng.choice(names)))
        return body, procedures


def separator(rng, noise):
    return rng.choice(SEPARATORS) if noise and rng.random() < noise else b" "


def render(nodes, base, out, rng, noise):
    def indent(n):
        if noise and rng.random() < noise:
            return bytes(rng.choice([9, 32, 32, 1, 31]) for _ in range(rng.randint(0, 6)))
        return b" " * n

    for node in nodes:
        kind = node[0]
        if kind == "cmd":
            out.append(indent(base) + node[1])
        elif kind == "raw":
            out.append(indent(base) + node[1])
        elif kind == "call":
            out.append(indent(base) + model.CALL + separator(rng, noise) + node[1])
        elif kind == "comment":
            out.append(b"//" + node[1])
        elif kind == "empty":
            out.append(b"")
        elif kind == "if":
            out.append(indent(base) + node[1])
            out.append(indent(base) + b"   " + model.THEN)
            render(node[2], base + 7, out, rng, noise)
            if node[3] is not None:
                out.append(indent(base) + b"   " + model.ELSE)
                render(node[3], base + 7, out, rng, noise)
            out.append(indent(base) + model.END_IF)
        elif kind == "while":
            out.append(indent(base) + node[1])
            out.append(indent(base) + model.LOOP_BEGIN)
            render(node[2], base + 4, out, rng, noise)
            out.append(indent(base) + model.LOOP_END)


def whole_text(program, ordinal, has_target, rng, noise=0.0):
    body, procedures = program
    lines = model.skeleton_header(ordinal, has_target)
    render(body, 4, lines, rng, noise)
    lines.append(model.END)
    for name, proc_body in procedures:
        lines.append(model.PROC + separator(rng, noise) + name)
        render(proc_body, 4, lines, rng, noise)
        lines.append(model.PROC_END)
    return lines


def bare_text(program, rng):
    """The optimal solution's short form: the body alone, descriptions standing in it."""
    body, procedures = program
    lines = []
    render(body, 0, lines, rng, 0.0)
    for name, proc_body in procedures:
        lines.append(model.PROC + b" " + name)
        render(proc_body, 4, lines, rng, 0.0)
        lines.append(model.PROC_END)
    return lines


# ---- Pupils' variations of an optimal solution ------------------------------------------


def copy_tree(nodes):
    result = []
    for node in nodes:
        if node[0] == "if":
            result.append(("if", node[1], copy_tree(node[2]),
                           None if node[3] is None else copy_tree(node[3])))
        elif node[0] == "while":
            result.append(("while", node[1], copy_tree(node[2])))
        else:
            result.append(node)
    return result


def vary(program, rng):
    """Changes that keep the trace (and some that do not), each moving some counts."""
    body, procedures = copy_tree(program[0]), [(n, copy_tree(b)) for n, b in program[1]]
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        r = rng.random()
        at = rng.randint(0, len(body))
        if r < 0.15:
            body[at:at] = [("cmd", model.TURN)] * 4
        elif r < 0.25:
            body[at:at] = [("cmd", model.STEP), ("cmd", model.TURN), ("cmd", model.TURN),
                           ("cmd", model.STEP), ("cmd", model.TURN), ("cmd", model.TURN)]
        elif r < 0.37 and body:
            # The same lines, called as a procedure.
            end = rng.randint(at, len(body))
            name = rng.choice([n for n in NAMES if n not in [p[0] for p in procedures]] or [W("ещё")])
            procedures.append((name, body[at:end]))
            body[at:end] = [("call", name)]
        elif r < 0.45:
            body.insert(at, ("while", rng.choice(ODD_WHILE_HEADS), []))
        elif r < 0.53:
            body.insert(at, ("if", rng.choice(IF_HEADS), [], None))
        elif r < 0.62 and body:
            end = rng.randint(at, len(body))
            body[at:end] = [("if", ODD_IF_HEADS[0], [("cmd", model.STEP)], body[at:end])]
        elif r < 0.7 and body:
            del body[rng.randrange(len(body))]
        elif r < 0.76 and body:
            i = rng.randrange(len(body))
            body.insert(i, body[i])
        elif r < 0.82 and body:
            i = rng.randrange(len(body))
            if body[i][0] == "cmd":
                body[i] = ("cmd", rng.choice(COMMANDS))
        elif r < 0.9:
            body.insert(at, ("comment", rng.choice(COMMENTS)))
            body.insert(rng.randint(0, len(body)), ("empty",))
        elif procedures:
            # A procedure's lines written out where it is called.
            name, proc_body = procedures.pop(rng.randrange(len(procedures)))
            body = [n for node in body for n in (proc_body if node == ("call", name) else [node])]
        else:
            body.insert(at, ("cmd", model.JUMP))
    return body, procedures


def deep_program(program, rng):
    """Calls that nest without end: straight, or under a branch that holds on a free way."""
    name = rng.choice(NAMES)
    if rng.random() < 0.5:
        body = [("cmd", model.TURN), ("call", name)]
    else:
        body = [("if", model.IF_NO_WALL, [("call", name)], None)]
    return ([("call", name)] + copy_tree(program[0]), [(name, body)] + list(program[1]))


# Texts of the interpreter's own edge cases, after the header lines: the main body, "КОН"
# and the descriptions, one string of lines each.
EDGE_TEXTS = [
    "КОН",
    "ШАГ\n   КОН\nПРОЦЕДУРА а\nПОВОРОТ\nКОНЕЦ ПРОЦЕДУРЫ\nШАГ",
    "ЕСЛИ впереди стена\n   ТО\nПОВОРОТ\nВСЁ\nШАГ\nКОН",
    "ЕСЛИ впереди стена\n   ТО\nЕСЛИ впереди НЕ стена\n   ТО\nШАГ\n   ИНАЧЕ\nПРЫЖОК\nВСЁ\n"
    "   ИНАЧЕ\nПОВОРОТ\nШАГ\nВСЁ\nКОН",
    "ПОКА впереди НЕ стена\nНЦ\nШАГ\nКЦ\nПОВОРОТ\nКОН",
    "ПОКА впереди НЕ стена\nНЦ\nКЦ\nКОН",
    "ДЕЛАЙ к стене\nКОН\nПРОЦЕДУРА к стене\nЕСЛИ впереди НЕ стена\n   ТО\nШАГ\nДЕЛАЙ к стене\n"
    "ВСЁ\nКОНЕЦ ПРОЦЕДУРЫ",
    "ДЕЛАЙ нет такой\nШАГ\nКОН",
    "ДЕЛАЙ а\nКОН\nПРОЦЕДУРА а\nШАГ\nКОНЕЦ ПРОЦЕДУРЫ\nПРОЦЕДУРА а\nПОВОРОТ\nКОНЕЦ ПРОЦЕДУРЫ",
    "ДЕЛАЙ а\nДЕЛАЙ а\nКОН\nПРОЦЕДУРА а\nШАГ\nПОВОРОТ\nШАГ\nКОНЕЦ ПРОЦЕДУРЫ",
    "ЕСЛИ впереди не стена\n   ТО\nШАГ\n   ИНАЧЕ\nПОВОРОТ\nВСЁ\nПОКА впереди не стена\nНЦ\nШАГ\nКЦ\nКОН",
    "ДЕЛАЙ\nДЕЛАЙ \nКОН\nПРОЦЕДУРА\nШАГ\nКОНЕЦ ПРОЦЕДУРЫ",
    "ДЕЛАЙ \nКОН\nПРОЦЕДУРАx\nПОВОРОТ\nКОНЕЦ ПРОЦЕДУРЫ",
    "//ШАГ\nШАГ \n\tШАГ\n  \n\nКОН",
    "ДЕЛАЙ два шага\nКОН\nПРОЦЕДУРА два шага\nШАГ\nШАГ\nКОНЕЦ ПРОЦЕДУРЫ",
    "ПОКА впереди НЕ стена\nНЦ\nПОКА впереди не стена\nНЦ\nКЦ\nШАГ\nКЦ\nКОН",
    "ЕСЛИ впереди стена\n   ТО\n   ИНАЧЕ\nЕСЛИ впереди не стена\n   ТО\nВСЁ\nШАГ\nВСЁ\nКОН",
    "ПРОЦЕДУРА внутри\nШАГ\nКОНЕЦ ПРОЦЕДУРЫ\nДЕЛАЙ внутри\nКОН",
    # Constructs nested deeper than a run may go, and the same depth passed over.
    "ЕСЛИ впереди НЕ стена\n   ТО\n" * 6100 + "ШАГ\n" + "ВСЁ\n" * 6100 + "КОН",
    "ПОКА впереди НЕ стена\nНЦ\n" * 6100 + "ШАГ\n" + "КЦ\n" * 6100 + "КОН",
    "ЕСЛИ впереди стена\n   ТО\n" * 7000 + "ШАГ\n" + "ВСЁ\n" * 7000 + "КОН",
]


def edge_text(index, ordinal, has_target):
    lines = model.skeleton_header(ordinal, has_target)
    return lines + [W(line) for line in EDGE_TEXTS[index % len(EDGE_TEXTS)].split("\n")]


def break_text(lines, rng):
    """A loaded file's text that the editor would never have written."""
    lines = list(lines)
    r = rng.random()
    closing = [i for i, line in enumerate(lines)
               if model.trim(line) in (model.END_IF, model.LOOP_END, model.PROC_END, model.ELSE,
                                       model.THEN, model.LOOP_BEGIN)]
    if r < 0.35 and closing:
        del lines[rng.choice(closing)]
    elif r < 0.45:
        lines = [line for line in lines if line != model.END]
    elif r < 0.55:
        lines = lines[: rng.randint(0, min(6, len(lines)))]
    elif r < 0.65 and len(lines) > 5:
        i = rng.randrange(4, len(lines))
        j = rng.randrange(4, len(lines))
        lines[i], lines[j] = lines[j], lines[i]
    elif r < 0.75:
        lines.insert(rng.randint(0, len(lines)), rng.choice(RAW_LINES))
    elif r < 0.85:
        lines = [b"   " + line if model.trim(line) == model.END else line for line in lines]
    else:
        lines = lines[: rng.randint(4, max(4, len(lines)))]
    return lines


# ---- Fields and task files --------------------------------------------------------------


def two(rng, value):
    """A two-column number as a teacher may write it: 07, or a blank and 7."""
    if 0 <= value < 10 and rng.random() < 0.3:
        return " %d" % value
    return "%02d" % value


def random_layout(rng, n, odd):
    layout = model.Layout()
    layout.start = (rng.randrange(n), rng.randrange(n))
    if odd and rng.random() < 0.05:
        layout.start = (rng.choice([-1, n, n + 3]), rng.randrange(n))  # А beyond the field
    layout.direction = rng.choice([0, 90, 180, 270])
    for walls, wide, high in ((layout.h, n, n - 1), (layout.v, n - 1, n)):
        for _ in range(rng.choice([0, 2, 5, 10, 20, 30])):
            walls.append((rng.randrange(wide), rng.randrange(high)))
        if walls and rng.random() < 0.2:
            walls.append(rng.choice(walls))  # the same wall twice
        if odd and rng.random() < 0.2:
            walls.append((rng.randrange(n, 20), rng.randrange(20)))  # beyond the field
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
        placements = []
        for _ in range(2):
            if rng.random() < 0.5:
                placements.append((b"H", rng.randrange(n), rng.randrange(n - 1)))
            else:
                placements.append((b"V", rng.randrange(n - 1), rng.randrange(n)))
        if odd and rng.random() < 0.1:
            placements[1] = (b"X", placements[1][1], placements[1][2])
        layout.movable.append(tuple(placements))
    return layout


def near_start(rng, layout, n):
    """A wall or two beside point А, so that the executor meets walls soon."""
    x, y = layout.start
    for _ in range(rng.randint(0, 3)):
        d = rng.randrange(4)
        if d == 0 and x < n - 1:
            layout.v.append((x + rng.randint(0, 3), y))
        elif d == 1 and y > 0:
            layout.h.append((x, y - 1))
        elif d == 2 and x > 0:
            layout.v.append((x - 1, y))
        elif y < n - 1:
            layout.h.append((x, y + rng.randint(0, 3)))


def section_lines(rng, digit, layout, has_target, odd, flaw=None):
    fmt_target = ""
    if has_target:
        fmt_target = " %s %s" % (two(rng, layout.target[0]), two(rng, layout.target[1]))
    elif rng.random() < 0.5:
        fmt_target = " %02d %02d" % (rng.randrange(15), rng.randrange(15))
    direction = "%03d" % layout.direction if rng.random() < 0.7 else "%3d" % layout.direction
    if flaw == "direction":
        direction = rng.choice(["045", "360", " -0", "9 0"])
    lines = ["%s %s %s %s%s" % (digit, two(rng, layout.start[0]), two(rng, layout.start[1]), direction,
                                fmt_target)]
    records = []
    for letter, walls in (("H", layout.h), ("V", layout.v)):
        pending = list(walls)
        while pending:
            take = rng.randint(1, max(1, len(pending)))
            chunk, pending = pending[:take], pending[take:]
            data = "".join(" %s %s" % (two(rng, x), two(rng, y)) for x, y in chunk)
            if rng.random() < 0.15:
                data += " 0"  # a trailing incomplete entry
            records.append([letter + rng.choice(["", "", " стены"]), data])
        if not walls and rng.random() < 0.2:
            records.append([letter, rng.choice([" ", " ", ""])])  # a data line with no entry
    for p1, p2 in layout.movable:
        records.append(["P", " %s %02d %02d %s %02d %02d" % (p1[0].decode(), p1[1], p1[2],
                                                             p2[0].decode(), p2[1], p2[2])])
    # The order of the fixed walls' records matters for nothing but their lists' order.
    movable_records = [r for r in records if r[0] == "P"]
    fixed_records = [r for r in records if r[0] != "P"]
    order = fixed_records + movable_records
    if rng.random() < 0.3:
        # Movable walls may stand before and among the fixed ones, still in their order.
        merged = []
        fixed = list(fixed_records)
        for r in movable_records:
            while fixed and rng.random() < 0.5:
                merged.append(fixed.pop(0))
            merged.append(r)
        order = merged + fixed
    if flaw == "fourth":
        order += [["P", " V 01 01 H 02 02"]] * (4 - len(layout.movable))
    elif flaw == "number":
        order.insert(rng.randint(0, len(order)), [rng.choice("HV"), rng.choice([" 0a 01", " 01 1 ", " 01 +1 -2 03"])])
    elif flaw == "short":
        order.append(["P", " H 01 01 V 02"])
    for marker, data in order:
        if odd and rng.random() < 0.1:
            lines.append(rng.choice([" примечание", "Q", "#"]))
        if odd and rng.random() < 0.1:
            lines.append("")
        lines.append(marker)
        if odd and rng.random() < 0.05:
            lines.append("")  # skipped: the data line is the next one of some length
        lines.append(data)
    lines.append(rng.choice(["E", "E", "E конец"]))
    return lines


def bmp_bytes():
    # A 1x1 picture; only its being there matters to the judge.
    pixels = b"\xff\xff\xff\x00"
    header = b"BM" + (54 + len(pixels)).to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + (1).to_bytes(4, "little") + (1).to_bytes(4, "little")
    info += (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + b"\0" * 24
    return header + info + pixels


def encode(lines, rng, odd=False):
    ending = b"\r\n"
    if odd:
        ending = rng.choice([b"\r\n", b"\r\n", b"\n", b"\r"])
    data = ending.join(lines)
    if not (odd and rng.random() < 0.3):
        data += ending
    return data


def encode_text(lines_text, rng):
    return encode([W(line) for line in lines_text], rng, odd=rng.random() < 0.1)


class Task:
    pass


def simulate(layout, size, lines, limit):
    """The optimal solution's ends over the wall variants, or None when it refuses or runs
    too long."""
    host = model.Host(mark_limit=limit)
    world = model.World(host)
    world.size = size
    world.layout = layout
    world.silent = True
    ends = []
    variants = model.wall_variants(len(layout.movable)) or [()]
    try:
        for variant in variants:
            world.states = list(variant) + [0] * (3 - len(variant))
            world.place_at_start()
            world.stop = False
            interpreter = model.Interpreter(world, lines, stepwise=False)
            interpreter.run_lines()
            if world.stop or interpreter.fault:
                return None
            ends.append((world.x, world.y))
    except model.TooLong:
        return None
    return ends


def pupil_ends(task, lines, limit):
    """True when the pupil's text ends by itself on every size and variant."""
    host = model.Host(mark_limit=limit)
    for size, layout in task.layouts.items():
        world = model.World(host)
        world.size = size
        world.layout = layout
        drivers = model.Drivers(world, lines)
        try:
            drivers.debug_run()
        except model.TooLong:
            return False
    return True


def pad(program, rng):
    """The author's solution with a detour that draws nothing new: a pupil can do better."""
    body, procedures = copy_tree(program[0]), program[1]
    for _ in range(rng.randint(1, 2)):
        at = rng.randint(0, len(body))
        if rng.random() < 0.6:
            body[at:at] = [("cmd", model.TURN)] * 4
        else:
            body[at:at] = [("cmd", model.STEP), ("cmd", model.TURN), ("cmd", model.TURN),
                           ("cmd", model.STEP), ("cmd", model.TURN), ("cmd", model.TURN)]
    return body, procedures


def spoil(program, lines, rng):
    """An optimal solution that no pupil can be judged against."""
    r = rng.random()
    body, procedures = copy_tree(program[0]), list(program[1])
    if r < 0.35:
        # Walks off the field under the first placement at the latest.
        return whole_text((body + [("cmd", model.STEP)] * 16, procedures), 1, True, rng), "refuses"
    if r < 0.6:
        closing = [i for i, line in enumerate(lines)
                   if model.trim(line) in (model.END_IF, model.LOOP_END, model.PROC_END)]
        if closing:
            lines = list(lines)
            del lines[rng.choice(closing)]
            return lines, "unfinished"
    if r < 0.85:
        name = W("вечно")
        procedures.append((name, [("cmd", model.TURN), ("call", name)]))
        return whole_text(([("call", name)] + body, procedures), 1, True, rng), "recursion"
    spin = ("while", model.WHILE_NO_WALL, [("cmd", model.TURN)] * 4)
    spin_wall = ("while", model.WHILE_WALL, [("cmd", model.TURN)] * 4)
    return whole_text(([spin, spin_wall] + body, procedures), 1, True, rng), "endless"


def make_task(rng, gen, number, odd):
    task = Task()
    task.number = number
    task.shows_pattern = rng.random() < 0.25
    task.has_target = rng.random() < 0.6
    task.study = rng.random() < 0.15
    task.ordinal = rng.randint(1, 16)
    sizes = [12]
    task.several = rng.random() < 0.6
    if task.several:
        sizes += [s for s in (13, 14, 15) if rng.random() < 0.6]
    task.layouts = {}
    for attempt in range(40):
        base = gen.program(odd=0.0, size=rng.choice([3, 6, 10, 16]))
        program = pad(base, rng) if rng.random() < 0.25 else base
        lines = whole_text(program, task.ordinal, task.has_target, rng)
        layouts = {}
        ok = True
        for n in sizes:
            for _ in range(6):
                layout = random_layout(rng, n, odd)
                near_start(rng, layout, n)
                ends = simulate(layout, n, lines, 20000)
                if ends is not None and (not task.has_target or len(set(ends)) == 1 or attempt > 30):
                    layout.target = ends[0] if task.has_target else (-1, -1)
                    layouts[n] = layout
                    break
            else:
                ok = False
                break
        if ok:
            break
    else:
        # No solution found that ends cleanly: the task is judged broken.
        layouts = {n: random_layout(rng, n, False) for n in sizes}
        for layout in layouts.values():
            layout.target = (rng.randrange(12), rng.randrange(12)) if task.has_target else (-1, -1)
    task.base = base
    task.program = program
    task.layouts = layouts
    task.optimal_lines = lines
    task.spoilt = None
    if rng.random() < 0.05:
        task.optimal_lines, task.spoilt = spoil(program, lines, rng)
    return task


def task_file_lines(rng, task, odd, flaw=None):
    time = rng.randint(1, 3599)
    if flaw == "time":
        time = rng.choice([0, 3600, 9999])
    flags = "# %d %s %s" % (task.number, "1" if task.shows_pattern else rng.choice("0020"),
                            "1" if task.has_target else rng.choice("002"))
    r = rng.random()
    if task.study:
        header = flags + " %04d @" % time + rng.choice(["", "", " учебная"])
    elif r < 0.1:
        header = flags + " 030"  # 13 characters: 300 seconds
    elif r < 0.2:
        header = flags + (" %4d" % time)
    elif r < 0.3:
        header = flags + (" %04d " % time)
    elif r < 0.35:
        header = flags + (" %04d x" % time)
    else:
        header = flags + (" %04d" % time)
    lines = [header]
    for _ in range(rng.choice([0, 1, 1, 2, 3])):
        lines.append(rng.choice(["Дойдите до т.Б", "Нарисуйте образец", "   ", "Обойдите стену и вернитесь",
                                 "Ещё одна строка условия"]))
        if odd and rng.random() < 0.2:
            lines.append("")
    lines.append(rng.choice(["Z", "Z", "Zконец условия"]))
    if not task.several:
        lines += section_lines(rng, "0", task.layouts[12], task.has_target, odd, flaw)
        if rng.random() < 0.2:
            lines += ["1 00 00 000", "E"]  # after the one section nothing is read
    else:
        order = sorted(task.layouts)
        if rng.random() < 0.3:
            rng.shuffle(order)
        if flaw == "no12":
            order.remove(12)
        for n in order:
            lines += section_lines(rng, str(n - 11), task.layouts[n], task.has_target, odd, flaw)
            flaw = None
        if flaw == "digit" or (flaw is None and odd and rng.random() < 0.05):
            lines += ["5 01 01 000", "E"]
        lines.append(rng.choice(["F", "F", "F конец"]))
        if rng.random() < 0.2:
            lines.append("лишняя строка")
    return lines


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def generate(out, seed, task_count, algorithms_per_task=8):
    rng = random.Random(seed)
    gen = Generator(rng)
    cases = []
    numbers = rng.sample(range(100, 1000), task_count)
    for index, number in enumerate(numbers):
        odd = rng.random() < 0.25
        task = make_task(rng, gen, number, odd)
        flaw = None
        if rng.random() < 0.08:
            flaw = rng.choice(["time", "direction", "fourth", "number", "short", "no12", "digit"])
        file_lines = task_file_lines(rng, task, odd, flaw)
        fault = rng.random()
        pre = os.path.join(out, "Tasks", "Pre", "t%d.txt" % number)
        if fault < 0.02:
            pass  # no task file
        elif fault < 0.04:
            file_lines[0] = file_lines[0].replace("# %d" % number, "# %d" % (number + 1 if number < 999 else 100))
            write(pre, encode_text(file_lines, rng))
        elif fault < 0.08:
            write(pre, encode_text(file_lines[: rng.randint(1, len(file_lines) - 1)], rng))
        else:
            write(pre, encode_text(file_lines, rng))
        dec = os.path.join(out, "Tasks", "Dec", "nro%d.txt" % number)
        r = rng.random()
        if r < 0.02:
            pass  # no optimal solution
        elif r < 0.03:
            write(dec, b"")
        elif r < 0.55:
            write(dec, encode(bare_text(task.program, rng), rng, odd=rng.random() < 0.1))
        elif r < 0.57:
            write(dec, encode([b"   " + line if i == 0 else line for i, line in enumerate(task.optimal_lines)], rng))
        else:
            write(dec, encode(task.optimal_lines, rng))
        if task.shows_pattern and rng.random() < 0.92:
            write(os.path.join(out, "Tasks", "Pat", "nblack%d.bmp" % number), bmp_bytes())

        for i in range(algorithms_per_task):
            r = rng.random()
            if i == 0 and rng.random() < 0.5:
                lines, kind = edge_text(index, task.ordinal, task.has_target), "edge"
            elif r < 0.12:
                lines, kind = whole_text(task.program, task.ordinal, task.has_target, rng,
                                         noise=rng.choice([0, 0, 0.3])), "optimal"
            elif r < 0.2 and task.base is not task.program:
                program = task.base if rng.random() < 0.5 else vary(task.base, rng)
                lines, kind = whole_text(program, task.ordinal, task.has_target, rng), "shorter"
            elif r < 0.23:
                lines, kind = whole_text(deep_program(task.program, rng), task.ordinal,
                                         task.has_target, rng), "deep"
            elif r < 0.55:
                lines, kind = whole_text(vary(task.program, rng), task.ordinal, task.has_target, rng,
                                         noise=rng.choice([0, 0.1])), "varied"
            elif r < 0.8:
                program = gen.program(odd=rng.choice([0.0, 0.1]), size=rng.choice([4, 8, 14]))
                lines, kind = whole_text(program, task.ordinal, task.has_target, rng,
                                         noise=rng.choice([0, 0.2])), "random"
            else:
                lines = whole_text(vary(task.program, rng), task.ordinal, task.has_target, rng)
                lines, kind = break_text(lines, rng), "broken"
            if kind not in ("broken", "edge") and not pupil_ends(task, lines, 30000):
                if rng.random() < 0.9:
                    lines = whole_text(task.program, task.ordinal, task.has_target, rng)
                    kind = "optimal"
                else:
                    kind = "endless"
            name = "%d_%d.txt" % (number, i)
            write(os.path.join(out, "pupil", name), encode(lines, rng, odd=rng.random() < 0.15))
            ordinal = task.ordinal if rng.random() < 0.9 else rng.randint(1, 16)
            short = rng.random() < 0.3
            cases.append({"command": "judge", "task": number, "ordinal": ordinal,
                          "algorithm": os.path.join("pupil", name), "kind": kind, "short": short})
            sizes = sorted(task.layouts)
            run_case = {"command": "run", "task": number, "ordinal": ordinal,
                        "algorithm": os.path.join("pupil", name), "kind": kind, "short": short,
                        "size": rng.choice(sizes), "speed": rng.choice(["do", "quick", "result"])}
            if kind in ("endless", "edge") or rng.random() < 0.4:
                run_case["stop_at"] = rng.randint(1, 60 if kind != "endless" else 400)
            cases.append(run_case)
    with open(os.path.join(out, "cases.json"), "w") as f:
        json.dump(cases, f, indent=0, ensure_ascii=False)
    return cases


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes a random course and pupils' algorithms.")
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--tasks", type=int, default=20)
    parser.add_argument("--per-task", type=int, default=8)
    a = parser.parse_args()
    made = model.with_deep_stack(generate, a.out, a.seed, a.tasks, a.per_task)
    print("%d cases in %s" % (len(made), a.out))
