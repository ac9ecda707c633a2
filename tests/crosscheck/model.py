"""A second, independent account of the executor's rules, written from the rules alone.

It reads a course folder and a pupil's algorithm file exactly as the program does and
tells, line for line, what `vertunya-course judge` and `vertunya-course run` print: every
message box of the task start and of the control run with its verdict, or every mark,
pause and yield of a debug run. crosscheck.py compares the two; generate.py uses the
model to find tasks whose optimal solutions end cleanly.

Everything inside is Windows-1251 bytes, as in the program; only the printed lines are
UTF-8 text.

Where the rules leave the choice to the program, the model does as the program chose:
- A pupil's run in the tool is stopped, as if Stop were pressed, at the first yield after
  more than 1,000,000 lines were marked since the field was last cleared, with a line
  "stopped ..." that says so.
- A run that lacks a construct's closing line, nests calls deeper than 3000 or lines
  deeper than 6000, or (the whole-text form) marks more than 1,000,000 lines ends: StopFlag
  is set, the line under way makes no pause of its own, and a pupil's run tells the pupil
  at once.
- An optimal solution that refuses or ends so is broken: the task is not judged, the
  remaining wall placements are not run, and the pupil is told; the save question follows.
- A task file's sections count only when read to their "E" line; a task can be posed only
  with a whole 12x12 section; a file gives one message at most (its end, or its first
  fault: a field that is no number, a direction that is no right angle, a size digit
  outside 1-4, a fourth movable wall, a time limit outside 1-3599).
- A task that cannot be posed, or whose pattern is missing, is "not started" after the
  messages of all three loaders.
- A line that the text does not have is not marked by the run drivers.
"""

import os
import sys
import threading

# ---- Texts -----------------------------------------------------------------------------


def W(text):
    return text.encode("cp1251")


def num(n):
    return str(n).encode()


TURN = W("ПОВОРОТ")
STEP = W("ШАГ")
JUMP = W("ПРЫЖОК")
IF = W("ЕСЛИ")
IF_WALL = W("ЕСЛИ впереди стена")
IF_NO_WALL = W("ЕСЛИ впереди НЕ стена")
THEN = W("ТО")
ELSE = W("ИНАЧЕ")
END_IF = W("ВСЁ")
WHILE = W("ПОКА")
WHILE_WALL = W("ПОКА впереди стена")
WHILE_NO_WALL = W("ПОКА впереди НЕ стена")
LOOP_BEGIN = W("НЦ")
LOOP_END = W("КЦ")
PROC = W("ПРОЦЕДУРА")
PROC_END = W("КОНЕЦ ПРОЦЕДУРЫ")
CALL = W("ДЕЛАЙ")
END = W("КОН")
ALGORITHM = W("АЛГОРИТМ")
COMMENT = b"//"

GIVEN_LINE = W("    Дано: Исполнитель в т.А")
GOAL_TARGET = W("    Надо: Исполнитель в т.Б")
GOAL_PATTERN = W("    Надо: Воспроизвести образец")
BEGIN = W("НАЧ")

CAPTION_MESSAGE = W("Сообщение")
CAPTION_FAULT = W("Сообщение об ошибке в алгоритме")
CAPTION_REFUSAL = W("Вертуня выдает отказ")
CAPTION_REINSTALL = W('Ошибка. Переустановите "Вертуню"')
CAPTION_DEVELOPERS = W("Ошибка. Обратитесь к разработчикам")
CAPTION_COMPARE = W("Сравните ваше решение с оптимальным")

REFUSAL_SHORT = W("НЕ МОГУ - СТЕНА !!!")
REFUSAL_LONG = W(
    "НЕ МОГУ - СТЕНА !!!\r\r\rИсполнитель не может преодолеть стену\rни ШАГОМ ни ПРЫЖКОМ!!"
    "\rПОВОРОТ - это поворот на 90 градусов\rпротив часовой стрелки!"
)

# The bounds the program sets where the rules leave them open.
PUPIL_LINE_BOUND = 1_000_000  # the course tool's stand-in for the pupil's Stop button
WHOLE_TEXT_LINE_BUDGET = 1_000_000  # marks a reference run may make
MAX_CALL_DEPTH = 3000
MAX_NESTING_DEPTH = 6000

SPEEDS = {  # StatementPause, TurnPause, BlinkPause
    "do": (500, 100, 100),
    "quick": (10, 30, 100),
    "result": (0, 0, 10),
    "control": (0, 0, 100),
}


BLANKS = bytes(range(33))


def trim(line):
    """Drops the leading characters with codes 0..32; trailing ones stay."""
    return line.lstrip(BLANKS)


def split_lines(data):
    """CR LF, a CR alone or an LF alone end a line; a final line end adds no line."""
    lines = []
    current = bytearray()
    i = 0
    while i < len(data):
        c = data[i]
        if c == 13 or c == 10:
            lines.append(bytes(current))
            current = bytearray()
            if c == 13 and i + 1 < len(data) and data[i + 1] == 10:
                i += 1
        else:
            current.append(c)
        i += 1
    if current:
        lines.append(bytes(current))
    return lines


def read_lines(path):
    with open(path, "rb") as f:
        return split_lines(f.read())


def path_text(path):
    """A folder's name as messages show it: the host's name, in the code page."""
    return path.encode("cp1251", errors="replace")


def printable(text):
    """A message text as the tool prints it: UTF-8 on one line."""
    s = text.decode("cp1251")
    return s.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t")


# ---- Statistics ------------------------------------------------------------------------


class Statistics:
    def __init__(self, lines=()):
        self.commands = self.procedures = self.calls = 0
        self.branches = self.loops = self.lines = 0
        for line in lines:
            t = trim(line)
            if t in (STEP, JUMP, TURN):
                self.commands += 1
            if t.startswith(PROC):
                self.procedures += 1
            if t.startswith(CALL):
                self.calls += 1
            if t.startswith(IF):
                self.branches += 1
            if t.startswith(WHILE):
                self.loops += 1
            if t and not t.startswith(COMMENT):
                self.lines += 1


# ---- The tool's window stand-ins -------------------------------------------------------


class TooLong(Exception):
    """A run marked more lines than the generator allows it."""


class Host:
    """Messages, run host and field view of the course tool, printing what it prints."""

    def __init__(self, events=False, stop_at=0, mark_limit=None):
        self.mark_limit = mark_limit
        self.total_marks = 0
        self.out = []
        self.events = events
        self.stop_at = stop_at
        self.yields = 0
        self.marked = 0
        self.world = None

    def show(self, icon, caption, text):
        self.out.append(icon + "\t" + printable(caption) + "\t" + printable(text))

    def ask(self, caption, text):
        self.show("question", caption, text)
        return False

    def clear_field(self):
        self.marked = 0

    def pause(self, ms):
        if self.events:
            self.out.append("pause %d" % ms)

    def mark(self, index):
        self.marked += 1
        self.total_marks += 1
        if self.mark_limit is not None and self.total_marks > self.mark_limit:
            raise TooLong()
        if self.events:
            self.out.append("mark %d" % index)

    def yield_(self):
        self.yields += 1
        if self.events:
            self.out.append("yield")
        world = self.world
        if self.yields == self.stop_at:
            world.stop = True
        if self.marked > PUPIL_LINE_BOUND and not world.stop:
            world.stop = True
            self.out.append(
                "stopped\tthe run did not end after %d executed lines and was stopped as if "
                "Stop had been pressed" % PUPIL_LINE_BOUND
            )


# ---- Field and executor ----------------------------------------------------------------


class Layout:
    def __init__(self):
        self.start = (0, 0)
        self.direction = 0
        self.target = (-1, -1)
        self.h = []
        self.v = []
        self.movable = []  # ((orientation, x, y), (orientation, x, y))


class Trace:
    def __init__(self):
        self.h = []
        self.v = []

    def add(self, horizontal, point):
        steps = self.h if horizontal else self.v
        if point not in steps:
            steps.append(point)

    def same_as(self, other):
        return (
            len(self.h) == len(other.h)
            and len(self.v) == len(other.v)
            and all(p in other.h for p in self.h)
            and all(p in other.v for p in self.v)
        )


class World:
    def __init__(self, host):
        self.host = host
        host.world = self
        self.size = 12
        self.layout = Layout()
        self.states = [0, 0, 0]
        self.x = self.y = 0
        self.direction = 0
        self.pupil = Trace()
        self.reference = Trace()
        self.stop = False
        self.silent = False
        self.statement_pause, self.turn_pause, self.blink_pause = SPEEDS["control"]
        self.wall_warning_shown = False
        self.has_target = False

    def set_speed(self, name):
        self.statement_pause, self.turn_pause, self.blink_pause = SPEEDS[name]

    def place_at_start(self):
        self.x, self.y = self.layout.start
        self.direction = self.layout.direction

    def has_wall(self, orientation, x, y):
        fixed = self.layout.h if orientation == b"H" else self.layout.v
        if (x, y) in fixed:
            return True
        for i, (p1, p2) in enumerate(self.layout.movable):
            if self.states[i] == 1 and p1 == (orientation, x, y):
                return True
            if self.states[i] == 2 and p2 == (orientation, x, y):
                return True
        return False

    def blocked(self):
        x, y, n = self.x, self.y, self.size
        d = self.direction
        if d == 0:
            return x + 1 > n - 1 or self.has_wall(b"V", x, y)
        if d == 90:
            return y - 1 < 0 or self.has_wall(b"H", x, y - 1)
        if d == 180:
            return x - 1 < 0 or self.has_wall(b"V", x - 1, y)
        if d == 270:
            return y + 1 > n - 1 or self.has_wall(b"H", x, y)
        return False

    def turn(self):
        self.host.pause(self.turn_pause)
        self.host.pause(self.turn_pause)
        self.direction += 90
        if self.direction == 360:
            self.direction = 0

    def move(self):
        d = self.direction
        if d == 0:
            self.x += 1
        elif d == 90:
            self.y -= 1
        elif d == 180:
            self.x -= 1
        elif d == 270:
            self.y += 1

    def step(self):
        if self.blocked():
            self.refuse()
            return
        x, y, d = self.x, self.y, self.direction
        segment = {0: (True, (x, y)), 90: (False, (x, y - 1)), 180: (True, (x - 1, y)),
                   270: (False, (x, y))}.get(d)
        if segment:
            (self.reference if self.silent else self.pupil).add(*segment)
        self.move()

    def jump(self):
        if self.blocked():
            self.refuse()
            return
        self.move()

    def refuse(self):
        self.stop = True
        for _ in range(40):
            self.host.pause(self.blink_pause)
        if self.wall_warning_shown:
            self.host.show("error", CAPTION_REFUSAL, REFUSAL_SHORT)
        else:
            self.host.show("error", CAPTION_REFUSAL, REFUSAL_LONG)
            self.wall_warning_shown = True


# ---- Interpreter -----------------------------------------------------------------------


def is_branch_head(t):
    return t == IF_WALL or t == IF_NO_WALL


def is_loop_head(t):
    return t == WHILE_WALL or t == WHILE_NO_WALL


class Interpreter:
    def __init__(self, world, lines, stepwise):
        self.world = world
        self.host = world.host
        self.lines = lines
        self.stepwise = stepwise
        self.fault = None  # (kind, missing line)
        self.call_depth = 0
        self.nesting = 0
        self.marked = 0

    # -- helpers
    def text(self, i, missing):
        if i < 0 or i >= len(self.lines):
            self.end_with_fault("missing", missing)
            return None
        return trim(self.lines[i])

    def end_with_fault(self, kind, missing=b""):
        # The program's choice: a fault ends the run as a stop does, and a pupil's run
        # tells it at once.
        if self.fault is not None:
            return
        self.fault = (kind, missing)
        self.world.stop = True
        if self.stepwise:
            self.host.show("error", CAPTION_FAULT, fault_text(self.fault))

    def ended(self):
        return self.world.stop or self.fault is not None

    def mark(self, i):
        self.host.mark(i)
        self.marked += 1
        if not self.stepwise and self.marked > WHOLE_TEXT_LINE_BUDGET:
            self.end_with_fault("budget")

    def wait(self):
        self.host.pause(self.world.statement_pause)

    def yield_and_test(self):
        if self.stepwise:
            self.host.yield_()
        return self.ended()

    def condition(self, t, loop):
        wall, no_wall = (WHILE_WALL, WHILE_NO_WALL) if loop else (IF_WALL, IF_NO_WALL)
        if t == wall:
            return self.world.blocked()
        if t == no_wall:
            return not self.world.blocked()
        return False

    # -- routines
    def execute_line(self, c):
        if self.nesting >= MAX_NESTING_DEPTH:
            self.end_with_fault("nesting")
            return c
        self.nesting += 1
        self.mark(c)
        t = trim(self.lines[c])
        if t == TURN:
            self.world.turn()
        elif t == STEP:
            self.world.step()
        elif t == JUMP:
            self.world.jump()
        elif t.startswith(IF):
            c = self.execute_branch(c)
        elif t.startswith(WHILE):
            c = self.execute_loop(c)
        elif t.startswith(PROC):
            c = self.skip_description(c)
        elif t.startswith(CALL):
            self.execute_call(c)
        self.nesting -= 1
        if self.fault is not None:
            return c
        self.wait()
        return c

    def execute_branch(self, c):
        head = trim(self.lines[c])
        self.mark(c)
        self.wait()
        if self.condition(head, loop=False):
            c += 1
            if self.text(c, THEN) is None:
                return c
            self.mark(c)
            self.wait()
            c += 1
            while True:
                t = self.text(c, END_IF)
                if t is None:
                    return c
                if t == ELSE or t == END_IF:
                    break
                c = self.execute_line(c)
                if self.yield_and_test():
                    return c
                c += 1
            if t == ELSE:
                depth = 1
                while True:
                    c += 1
                    t = self.text(c, END_IF)
                    if t is None:
                        return c
                    if is_branch_head(t):
                        depth += 1
                    elif t == END_IF:
                        if depth == 1:
                            self.mark(c)
                            self.wait()
                            break
                        depth -= 1
            else:
                self.mark(c)
                self.wait()
        else:
            c += 2
            depth = 1
            while True:
                t = self.text(c, END_IF)
                if t is None:
                    return c
                if is_branch_head(t):
                    depth += 1
                if (t == ELSE or t == END_IF) and depth == 1:
                    break
                if t == END_IF:
                    depth -= 1
                c += 1
            if t == ELSE:
                self.mark(c)
                self.wait()
                c += 1
                while True:
                    t = self.text(c, END_IF)
                    if t is None:
                        return c
                    if t == END_IF:
                        self.mark(c)
                        self.wait()
                        break
                    c = self.execute_line(c)
                    if self.yield_and_test():
                        return c
                    c += 1
            else:
                self.mark(c)
                self.wait()
        return c

    def execute_loop(self, c):
        head = trim(self.lines[c])
        saved = c
        while self.condition(head, loop=True):
            self.mark(c)
            self.wait()
            c += 1
            if self.text(c, LOOP_BEGIN) is None:
                return c
            self.mark(c)
            self.wait()
            depth = 1
            c += 1
            while depth > 0:
                t = self.text(c, LOOP_END)
                if t is None:
                    return c
                if t == LOOP_END:
                    depth -= 1
                    self.mark(c)
                    self.wait()
                else:
                    c = self.execute_line(c)
                if self.yield_and_test():
                    return c
                c += 1
            c = saved
        self.mark(c)
        self.wait()
        c += 2
        depth = 1
        while True:
            t = self.text(c, LOOP_END)
            if t is None:
                return c
            if t == LOOP_END:
                depth -= 1
                if depth == 0:
                    break
            elif is_loop_head(t):
                depth += 1
            c += 1
        return c

    def skip_description(self, c):
        c += 1
        while True:
            t = self.text(c, PROC_END)
            if t is None:
                return c
            if t == PROC_END:
                return c
            c += 1

    def execute_call(self, c):
        self.wait()
        name = trim(self.lines[c])[6:]
        for j in range(len(self.lines)):
            t = trim(self.lines[j])
            if t.startswith(PROC) and t[10:] == name:
                if self.call_depth >= MAX_CALL_DEPTH:
                    self.end_with_fault("calls")
                    return
                self.call_depth += 1
                self.run_body(j)
                self.call_depth -= 1
                return

    def run_body(self, j):
        """The body of the procedure described at line j."""
        self.mark(j)
        self.wait()
        b = j + 1
        while True:
            t = self.text(b, PROC_END)
            if t is None:
                return
            if t == PROC_END:
                self.mark(b)
                self.wait()
                return
            if self.yield_and_test():
                return
            b = self.execute_line(b)
            if self.yield_and_test():
                return
            b += 1

    def run_lines(self):
        i = 0
        n = len(self.lines)
        if self.stepwise:
            while i < n and self.lines[i] != END:
                i = self.execute_line(i)
                self.host.yield_()
                if self.ended():
                    return i
                i += 1
            return i
        while i < n and self.fault is None:
            i = self.execute_line(i)
            i += 1
        return i


def fault_text(fault):
    kind, missing = fault
    if kind == "calls":
        return (W("Процедуры вызывают друг друга слишком глубоко\r(больше ")
                + str(MAX_CALL_DEPTH).encode() + W(" вложенных вызовов).\rВыполнение алгоритма прервано."))
    if kind == "nesting":
        return W("Команды алгоритма вложены друг в друга слишком глубоко.\r"
                 "Выполнение алгоритма прервано.")
    return (W('В алгоритме не хватает строки "') + missing
            + W('": конструкция не закончена.\rВыполнение алгоритма прервано.'))


# ---- Run drivers -----------------------------------------------------------------------


def wall_variants(k):
    if k == 0:
        return []
    variants = [()]
    for _ in range(k):
        variants = [v + (p,) for v in variants for p in (1, 2)]
    return variants


class Drivers:
    def __init__(self, world, lines):
        self.world = world
        self.host = world.host
        self.lines = lines  # the pupil's algorithm

    def mark_line(self, index):
        if 0 <= index < len(self.lines):
            self.host.mark(index)

    def set_wall_variant(self, variant):
        self.host.clear_field()
        self.world.place_at_start()
        self.mark_line(0)
        for i, placement in enumerate(variant):
            self.world.states[i] = placement

    def pupil_run(self):
        """One stepwise run; True when it was cut short."""
        interpreter = Interpreter(self.world, self.lines, stepwise=True)
        end = interpreter.run_lines()
        return end, self.world.stop

    def debug_run(self, test_target=False):
        world = self.world
        self.host.clear_field()
        world.place_at_start()
        self.mark_line(4)
        world.stop = False
        world.pupil = Trace()
        k = len(world.layout.movable)
        if k == 0:
            end, stopped = self.pupil_run()
            if not stopped:
                self.mark_line(end)
            return
        end = 0
        for variant in wall_variants(k):
            self.set_wall_variant(variant)
            end, stopped = self.pupil_run()
            if stopped:
                return
            if k == 1:
                text = W("Алгоритм исполнен\rпри расположении стенки: ")
            else:
                text = W("Алгоритм исполнен\rпри расположении стенок: ")
            for p in variant:
                text += str(p).encode() + b" "
            self.host.show("information", CAPTION_MESSAGE, text)
            if test_target and world.has_target and (world.x, world.y) != world.layout.target:
                world.stop = True
                self.host.show("error", CAPTION_FAULT, W("Вы не попали в точку Б!"))
                return
        self.mark_line(end)

    def reference_run(self, reference_lines):
        """Returns None for a clean run, else why the optimal solution is broken."""
        world = self.world
        self.host.clear_field()
        world.place_at_start()
        if 4 < len(reference_lines):
            self.host.mark(4)
        world.statement_pause = 0
        world.turn_pause = 0
        world.silent = True
        world.stop = False
        world.reference = Trace()
        broken = None
        k = len(world.layout.movable)
        runs = wall_variants(k) if k else [None]
        refused = False
        for variant in runs:
            if variant is not None:
                self.host.clear_field()
                world.place_at_start()
                if len(reference_lines) > 0:
                    self.host.mark(0)
                for i, placement in enumerate(variant):
                    world.states[i] = placement
            interpreter = Interpreter(world, reference_lines, stepwise=False)
            interpreter.run_lines()
            if interpreter.fault is not None:
                broken = interpreter.fault
                break
            if world.stop:
                # A broken solution is not run under the other placements.
                refused = True
                break
        world.silent = False
        if broken is not None:
            return broken
        if refused:
            return ("refused", b"")
        return None


def broken_reference_text(why):
    kind, missing = why
    if kind == "budget":
        reason = (W("оно не заканчивается (выполнено больше ") + str(WHOLE_TEXT_LINE_BUDGET).encode()
                  + W(" строк)."))
    elif kind == "calls":
        reason = W("процедуры в нём вызывают друг друга слишком глубоко.")
    elif kind == "nesting":
        reason = W("команды в нём вложены друг в друга слишком глубоко.")
    elif kind == "missing":
        reason = W('в нём не хватает строки "') + missing + W('".')
    else:
        reason = W("Вертуня выдает отказ при его исполнении.")
    return (W("Оптимальное решение этой задачи испорчено:\r") + reason
            + W("\rПроверить ваше решение невозможно,\rзадача не будет засчитана.\r"
                "Сообщите об этом преподавателю."))


# ---- Task file -------------------------------------------------------------------------


class TaskDefinition:
    def __init__(self):
        self.number = 0
        self.shows_pattern = False
        self.has_target = False
        self.time_limit = 300
        self.study = False
        self.statement = []
        self.several = False
        self.layouts = {}  # size -> Layout, whole sections only


def find_data_file(program_dir, relative):
    """The file under the program folder, whatever the letter case of its names."""
    path = program_dir
    for part in relative.split("\\"):
        candidate = os.path.join(path, part)
        if not os.path.exists(candidate) and os.path.isdir(path):
            for entry in os.listdir(path):
                if entry.lower() == part.lower():
                    candidate = os.path.join(path, entry)
                    break
        path = candidate
    return path


def columns(line, first, last):
    """Columns first..last (1-based) of a line; shorter where the line ends before them."""
    return line[first - 1:last]


def parse_field(text):
    """A number field as the program reads it: blanks, a sign, digits and nothing else."""
    i = 0
    while i < len(text) and text[i] == 32:
        i += 1
    negative = False
    if i < len(text) and text[i] in b"+-":
        negative = text[i] == ord("-")
        i += 1
    start = i
    value = 0
    while i < len(text) and 48 <= text[i] <= 57:
        if i - start >= 9:
            return None
        value = value * 10 + text[i] - 48
        i += 1
    if i == start or i != len(text):
        return None
    return -value if negative else value


class TaskReader:
    """Reads the lines of non-zero length. A file gets one message at most: its end where
    a line is needed, or the first fault of its content; the end, and a fault that leaves
    the rest unreadable, stop the reading for good."""

    def __init__(self, lines, full_path, host):
        self.lines = lines
        self.next = 0
        self.line_number = 0
        self.full_path = full_path
        self.host = host
        self.reported = False
        self.stopped = False

    def read(self):
        if self.stopped:
            return None
        while self.next < len(self.lines):
            line = self.lines[self.next]
            self.next += 1
            if line:
                self.line_number = self.next
                return line
        self.stopped = True
        if not self.reported:
            self.reported = True
            self.host.show("error", CAPTION_DEVELOPERS, W("Ошибка в файле задач"))
        return None

    def report(self, detail):
        if self.reported:
            return
        self.reported = True
        self.host.show("error", CAPTION_DEVELOPERS,
                       W("Ошибка в файле задач ") + self.full_path + b"\r" + detail)

    def stop_reading(self, detail):
        self.report(detail)
        self.stopped = True

    def label(self):
        return W("Строка ") + num(self.line_number) + b": "

    def number(self, line, first, last):
        value = parse_field(columns(line, first, last))
        if value is None:
            self.stop_reading(self.label() + W("в столбцах ") + num(first) + b"-" + num(last)
                              + W(" должно стоять число."))
        return value

    def section(self, size, header, has_target):
        """The layout of one size, or None unless the section was read to its "E" line."""
        if self.stopped or size < 12 or size > 15:
            return None
        layout = Layout()
        x = self.number(header, 3, 4)
        if x is None:
            return None
        y = self.number(header, 6, 7)
        if y is None:
            return None
        direction = self.number(header, 9, 11)
        if direction is None:
            return None
        if direction not in (0, 90, 180, 270):
            self.stop_reading(self.label() + W("направление исполнителя в т.А должно быть 0, 90, 180 "
                                               "или 270."))
            return None
        layout.start = (x, y)
        layout.direction = direction
        if has_target:
            tx = self.number(header, 13, 14)
            if tx is None:
                return None
            ty = self.number(header, 16, 17)
            if ty is None:
                return None
            layout.target = (tx, ty)
        while True:
            record = self.read()
            if record is None:
                return None
            marker = record[:1]
            if marker == b"E":
                return layout
            if marker not in (b"H", b"V", b"P"):
                continue
            data = self.read()
            if data is None:
                return None
            if marker in (b"H", b"V"):
                walls = layout.h if marker == b"H" else layout.v
                k = 1
                while 6 * k <= len(data):
                    wx = self.number(data, 6 * k - 4, 6 * k - 3)
                    if wx is None:
                        return None
                    wy = self.number(data, 6 * k - 1, 6 * k)
                    if wy is None:
                        return None
                    walls.append((wx, wy))
                    k += 1
                continue
            values = []
            for first, last in ((4, 5), (7, 8), (12, 13), (15, 16)):
                value = self.number(data, first, last)
                if value is None:
                    return None
                values.append(value)
            if len(layout.movable) >= 3:
                self.report(self.label() + W("в поле ") + num(size) + b"x" + num(size)
                            + W(" больше трёх подвижных стен; лишние стены не учитываются."))
                continue
            layout.movable.append(((data[1:2], values[0], values[1]), (data[9:10], values[2], values[3])))


def load_task(program_dir, number, host):
    """The task definition and whether the task can be posed (a whole 12x12 field)."""
    task = TaskDefinition()
    relative = "Tasks\\Pre\\t%d.txt" % number
    path = find_data_file(program_dir, relative)
    if not os.path.isfile(path):
        host.show("error", CAPTION_REINSTALL, W("Не найден файл ") + relative.encode())
        return task, False
    full_path = path_text(program_dir + "\\" + relative)
    reader = TaskReader(read_lines(path), full_path, host)
    header = reader.read()
    if header is None:
        return task, False
    if header[:1] != b"#" or columns(header, 3, 5) != num(number):
        host.show("error", CAPTION_DEVELOPERS, W("Не та задача в файле ") + full_path)
        return task, False
    task.number = number
    task.shows_pattern = header[6:7] == b"1"
    task.has_target = header[8:9] == b"1"
    if len(header) >= 14:
        limit = parse_field(columns(header, 11, 14))
        if limit is not None and 1 <= limit <= 3599:
            task.time_limit = limit
        else:
            reader.report(reader.label() + W("время на решение в столбцах 11-14 должно быть числом "
                                             "секунд от 1 до 3599; задаче дано 300 секунд."))
    task.study = len(header) >= 16 and header[15:16] == b"@"
    while True:
        line = reader.read()
        if line is None or line[:1] == b"Z":
            break
        task.statement.append(line)
    if line is not None:
        line = reader.read()
    if line is not None and line[:1] == b"0":
        layout = reader.section(12, line, task.has_target)
        if layout is not None:
            task.layouts[12] = layout
    elif line is not None:
        task.several = True
        while True:
            digit = line[0]
            if digit < ord("1") or digit > ord("4"):
                reader.stop_reading(reader.label() + W("размер поля должен быть задан цифрой от 1 до 4."))
                break
            size = digit - ord("0") + 11
            layout = reader.section(size, line, task.has_target)
            if layout is None:
                break
            task.layouts[size] = layout
            line = reader.read()
            if line is None or line[:1] == b"F":
                break
    if 12 not in task.layouts:
        reader.report(W("В файле нет описания поля 12x12: задача не может быть предложена."))
    return task, 12 in task.layouts



# ---- Optimal solution and pattern ------------------------------------------------------


def skeleton_header(ordinal, has_target):
    return [W("АЛГОРИТМ ПУТЬ_") + str(ordinal).encode(), GIVEN_LINE,
            GOAL_TARGET if has_target else GOAL_PATTERN, BEGIN]


def line_kind(line):
    t = trim(line)
    if not t:
        return "empty"
    if t in (STEP, JUMP, TURN):
        return "command"
    for prefix, kind in ((WHILE, "loop"), (PROC, "procedure"), (IF, "branch")):
        if t.startswith(prefix):
            return kind
    exact = {THEN: "then", ELSE: "else", END_IF: "body", END: "end", LOOP_END: "body",
             PROC_END: "procedure end", BEGIN: "begin", LOOP_BEGIN: "body"}
    if t in exact:
        return exact[t]
    for prefix, kind in ((W("Надо"), "header"), (CALL, "command"), (W("Дано"), "header"),
                         (ALGORITHM, "name"), (COMMENT, "empty")):
        if t.startswith(prefix):
            return kind
    return "other"


def algorithm_fault(lines):
    """(index, reason) where a reference stops being an algorithm as the editor writes it."""
    for i, line in enumerate(lines):
        kind, t = line_kind(line), trim(line)
        if kind == "other" or (kind == "branch" and not is_branch_head(t)) or (
                kind == "loop" and not is_loop_head(t)):
            return i, W("такой строки редактор не пишет")
    if not lines or line_kind(lines[0]) != "name" or trim(lines[0]) != lines[0]:
        return 0, W("нет заголовка АЛГОРИТМ")
    i = 1
    while i < len(lines) and line_kind(lines[i]) in ("header", "empty"):
        i += 1
    if i == len(lines) or lines[i] != BEGIN:
        return i, W("после заголовка нет строки НАЧ")
    in_procedure, after_end, head = False, False, 0
    for i in range(i + 1, len(lines)):
        kind = line_kind(lines[i])
        if kind == "procedure":
            if in_procedure:
                return i, W("процедура внутри процедуры")
            in_procedure, head = True, i
        elif kind == "procedure end":
            if not in_procedure:
                return i, W("КОНЕЦ ПРОЦЕДУРЫ без строки ПРОЦЕДУРА")
            in_procedure = False
        elif kind == "end":
            if in_procedure:
                return head, W("процедура без строки КОНЕЦ ПРОЦЕДУРЫ")
            if after_end:
                return i, W("вторая строка КОН")
            if lines[i] != END:
                return i, W("КОН не с начала строки")
            after_end = True
        elif kind == "empty":
            pass
        elif after_end and not in_procedure:
            return i, W("после КОН строка вне процедуры")
        elif kind in ("name", "header", "begin"):
            return i, W("строка не на своём месте")
    if in_procedure:
        return head, W("процедура без строки КОНЕЦ ПРОЦЕДУРЫ")
    if not after_end:
        return len(lines), W("нет строки КОН")
    return None


def load_optimal(program_dir, number, ordinal, has_target, host):
    relative = "Tasks\\Dec\\nro%d.txt" % number
    path = find_data_file(program_dir, relative)
    if not os.path.isfile(path):
        host.show("error", CAPTION_REINSTALL, W("Не найден файл ") + relative.encode())
        return [], Statistics()
    lines = read_lines(path)
    if not lines:
        host.show("error", CAPTION_REINSTALL, W("Файл \\") + relative.encode() + W(" пуст"))
        return [], Statistics()
    file_count = len(lines)
    if not lines[0].startswith(ALGORITHM):
        lines = skeleton_header(ordinal, has_target) + lines + [END]
    fault = algorithm_fault(lines)
    if fault:
        index, reason = fault
        added = 0 if len(lines) == file_count else 4
        where = b""
        if added <= index < added + file_count:
            where = W("строка ") + num(index - added + 1) + b": "
        host.show("error", CAPTION_REINSTALL,
                  W("Файл \\") + relative.encode() +
                  W(" не алгоритм (испорчен или сохранён не в Windows-1251 и не в UTF-8): ") +
                  where + reason)
        return None, Statistics()
    return lines, Statistics(lines)


def pattern_missing(program_dir, number, shows_pattern, host):
    if not shows_pattern:
        return False
    relative = "Tasks\\Pat\\nblack%d.bmp" % number
    if os.path.isfile(find_data_file(program_dir, relative)):
        return False
    host.show("error", CAPTION_REINSTALL, W("Не найден файл ") + relative.encode())
    return True


# ---- Verdicts --------------------------------------------------------------------------


def word(d, one, few, many):
    if d == 1:
        return W(one)
    if 2 <= d <= 4:
        return W(few)
    return W(many)


def command_word(d):
    return word(d, " команду", " команды", " команд")


class Check:
    """The control run of one task on the pupil's algorithm, every question answered No."""

    def __init__(self, host, task, optimal_lines, optimal_stats, pupil_lines):
        self.host = host
        self.task = task
        self.optimal_lines = optimal_lines
        self.o = optimal_stats
        self.p = Statistics(pupil_lines)
        self.world = World(host)
        self.drivers = Drivers(self.world, pupil_lines)

    def info(self, text):
        self.host.show("information", CAPTION_MESSAGE, text)

    def offer(self, text):
        self.host.ask(CAPTION_COMPARE, text + W("\rПоказать оптимальное решение?"))

    def select_size(self, size):
        world = self.world
        world.size = size
        world.layout = self.task.layouts[size]
        world.has_target = self.task.has_target
        world.states = [0, 0, 0]
        self.host.clear_field()
        world.place_at_start()
        world.states = [1 if i < len(world.layout.movable) else 0 for i in range(3)]

    def longer_by(self, d):
        return W("Ваше решение верное,\rно оно на ") + num(d) + command_word(d) + W(" длиннее оптимального.")

    def not_optimal(self, count, w):
        return (W("Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном решении ")
                + num(count) + w + b"." + b"\r" + W("Ваше решение засчитано не будет!"))

    def commands_rule(self):
        c, co = self.p.commands, self.o.commands
        if c == co:
            self.info(W("Поздравляем!\rВы нашли оптимальное решение!"))
            return True
        if c < co:
            self.info(W("Поздравляем!\rВы нашли решение на ") + num(co - c) + command_word(co - c)
                      + W(" короче оптимального!") + b"\r" + W("Срочно покажите его преподавателю!"))
            return True
        self.offer(self.longer_by(c - co) + b"\r" + W("А в задаче требовалось найти ОПТИМАЛЬНОЕ решение!"))
        return False

    def judge_single(self):
        world = self.world
        if self.task.has_target and (world.x, world.y) != world.layout.target:
            self.offer(W("Ваше решение НЕ верно!\rВы не попали в точку Б!"))
            return False
        if not world.pupil.same_as(world.reference):
            self.offer(W("Ваше решение НЕ верно!\rНарисованный след не точен!"))
            return False
        o, p = self.o, self.p
        if o.procedures == 0 and o.branches == 0 and o.loops == 0:
            return self.commands_rule()
        if o.branches == 0 and o.loops == 0:
            if p.procedures < o.procedures:
                self.offer(self.not_optimal(o.procedures, word(o.procedures, " процедура", " процедуры",
                                                               " процедур")))
                return False
            return self.commands_rule()
        if o.loops == 0:
            if p.branches == o.branches and p.commands <= o.commands:
                self.info(W("Поздравляем!\rВы нашли оптимальное решение!"))
                return True
            if p.branches == o.branches:
                self.offer(self.longer_by(p.commands - o.commands) + b"\r"
                           + W("А в задаче требовалось найти ОПТИМАЛЬНОЕ решение!"))
                return False
            if p.branches > o.branches:
                self.offer(W("Ваше решение неверно,\r в нём слишком много ветвлений !!!"))
                return False
            self.offer(self.not_optimal(o.branches, word(o.branches, " ветвление", " ветвления",
                                                         " ветвлений")))
            return False
        if p.loops == 0:
            self.offer(W("Ваше решение крайне не оптимальное !!!\rЭту задачу необходимо решать с "
                         "использованием циклов !!! \rВаше решение засчитано не будет!"))
            return False
        if p.commands > o.commands:
            self.offer(self.longer_by(p.commands - o.commands) + b"\r"
                       + W("А в задаче требовалось найти ОПТИМАЛЬНОЕ решение!"))
            return False
        if (p.commands == o.commands and p.branches == o.branches and p.procedures == o.procedures
                and p.loops == o.loops):
            self.info(W("Поздравляем!\rВы нашли оптимальное решение!"))
            return True
        if (p.commands < o.commands and p.branches == o.branches and p.procedures >= o.procedures
                and p.loops <= o.loops):
            self.info(W("Поздравляем!\rВы нашли решение лучше оптимального!"))
            return True
        self.info(W("Вы нашли решение близкое к оптимальному!"))
        return True

    def reference_and_verify(self):
        """The two runs on the current size; False when the optimal solution is broken."""
        why = self.drivers.reference_run(self.optimal_lines)
        if why is not None:
            self.host.show("error", CAPTION_DEVELOPERS, broken_reference_text(why))
            return False
        self.drivers.debug_run(test_target=True)
        return True

    def reference_stands_trial(self, number):
        """The task start's run of the optimal solution on 12x12: False when it is refused."""
        self.select_size(12)
        why = self.drivers.reference_run(self.optimal_lines)
        world = self.world
        stands = why is None
        if why is not None:
            self.host.show("error", CAPTION_DEVELOPERS, broken_reference_text(why))
        else:
            drew = bool(world.reference.h or world.reference.v)
            moved = (world.x, world.y) != world.layout.start
            fault = None
            if (self.task.shows_pattern or not self.task.has_target) and not drew:
                fault = W("оптимальное решение ничего не рисует, а задача — воспроизвести образец")
            elif self.task.has_target and not moved and not drew:
                fault = W("оптимальное решение не сдвигает Вертуню с места, а у задачи есть т.Б")
            if fault is not None:
                self.host.show("error", CAPTION_REINSTALL,
                               W("Файл \\Tasks\\Dec\\nro") + num(number)
                               + W(".txt не годится как оптимальное решение: ") + fault)
                stands = False
        self.select_size(12)
        return stands

    def check_size(self, n):
        self.select_size(n)
        if not self.reference_and_verify():
            return None
        world = self.world
        prefix = W("Ваше решение НЕ верно!\rПри испытании на поле размера ") + num(n) + b"x" + num(n) + b"\r"
        if self.task.has_target and (world.x, world.y) != world.layout.target:
            self.offer(prefix + W("Вы не попали в точку Б!"))
            return False
        if not world.pupil.same_as(world.reference):
            self.offer(prefix + W("Нарисованный след не точен!"))
            return False
        return True

    def judge_several(self):
        for n in (12, 13, 14, 15):
            if n in self.task.layouts:
                passed = self.check_size(n)
                if passed is None:
                    return None
                if not passed:
                    return False
        o, p = self.o, self.p
        c, co = p.commands, o.commands
        if c < co:
            self.info(W("Поздравляем!\rВы нашли решение короче оптимального!\rСрочно покажите его "
                        "преподавателю!"))
            return True
        if c == co:
            if p.procedures == o.procedures and p.loops == o.loops and p.branches == o.branches:
                self.info(W("Поздравляем!\rВы нашли оптимальное решение!"))
            else:
                self.info(W("Ваше решение отличается от оптимального,\rно оно будет засчитано как верное!"))
            return True
        d = c - co
        refused = (self.longer_by(d) + b"\r" + W("А в задаче требовалось найти ОПТИМАЛЬНОЕ решение!")
                   + b"\r" + W("Ваше решение не будет засчитано!"))
        if d > 5:
            self.offer(refused)
            return False
        if p.loops > o.loops:
            self.offer(self.longer_by(d) + b"\r" + W("Возможно, следует более рационально использовать "
                                                     "процедуры.") + b"\r" + W("Решение засчитано не будет."))
            return False
        if co >= 9:
            self.offer(self.longer_by(d) + b"\r" + W("Возможно, часть команд используется нерационально.")
                       + b"\r" + W("На этот раз ваше решение будет засчитано."))
            return True
        self.offer(refused)
        return False

    def conclude(self):
        """solved, not solved, study task or not judged."""
        task = self.task
        if not task.several:
            self.select_size(12)
            if not self.reference_and_verify():
                return "not judged"
            if self.world.stop:
                self.offer(W("Ваше решение НЕ верно!"))
                return "not solved"
            judgement = self.judge_single
        else:
            judgement = self.judge_several
        verdict = judgement()
        if verdict is None:
            return "not judged"
        if task.study:
            if verdict:
                self.info(W("Задача была объявлена учебной.\rБаллы за решение не начисляются. "))
            else:
                self.info(W("Задача была объявлена учебной.\rПравильное решение задачи не получено. "))
            return "study task"
        return "solved" if verdict else "not solved"

    def control_run(self):
        outcome = self.conclude()
        self.host.ask(W("Сохранить алгоритм"), W("Сохранить текст алгоритма в файле?"))
        return outcome


# ---- The two subcommands ---------------------------------------------------------------


def prepare(program_dir, number, ordinal, host):
    task, posed = load_task(program_dir, number, host)
    optimal_lines, optimal_stats = load_optimal(program_dir, number, ordinal, task.has_target, host)
    missing = pattern_missing(program_dir, number, task.shows_pattern, host)
    # A reference that is no algorithm is never judged against.
    ready = posed and not missing and optimal_lines is not None
    return task, optimal_lines or [], optimal_stats, ready


def start(command, program_dir, number, ordinal, algorithm_path):
    """The start `judge` and `run` share: (None, (host, task, pupil's lines, optimal lines,
    optimal statistics)) for a task ready to be judged or run, else (the lines the tool
    ends with, None): the course has no such task, or the task cannot be started."""
    if not os.path.isfile(find_data_file(program_dir, "Tasks\\Pre\\t%d.txt" % number)):
        return ["exit 2: vertunya-course %s: в курсе %s нет задачи %d (файла Tasks/Pre/t%d.txt)"
                % (command, program_dir, number, number)], None
    pupil = read_lines(algorithm_path)
    host = Host()
    task, optimal_lines, optimal_stats, ready = prepare(program_dir, number, ordinal, host)
    if not ready:
        return host.out + ["outcome\tnot started", "exit 1"], None
    return None, (host, task, pupil, optimal_lines, optimal_stats)


def judge(program_dir, number, ordinal, algorithm_path):
    """The lines `vertunya-course judge` prints, then `exit` and its exit code."""
    ended, started = start("judge", program_dir, number, ordinal, algorithm_path)
    if ended is not None:
        return ended
    host, task, pupil, optimal_lines, optimal_stats = started
    check = Check(host, task, optimal_lines, optimal_stats, pupil)
    if optimal_lines and not check.reference_stands_trial(number):
        return host.out + ["outcome\tnot started", "exit 1"]
    outcome = check.control_run()
    code = 0 if outcome in ("solved", "study task") else 1
    return host.out + ["outcome\t" + outcome, "exit %d" % code]


def run(program_dir, number, ordinal, algorithm_path, size=12, speed="result", stop_at=0):
    """The lines `vertunya-course run` prints, then `exit` and its exit code."""
    ended, started = start("run", program_dir, number, ordinal, algorithm_path)
    if ended is not None:
        return ended
    host, task, pupil, optimal_lines, optimal_stats = started
    if size not in task.layouts:
        # The tool refuses such a size as a bad argument, after the task start's messages.
        host.out.append("exit 2: vertunya-course run: у задачи %d нет поля размера %d" % (number, size))
        return host.out
    check = Check(host, task, optimal_lines, optimal_stats, pupil)
    check.select_size(size)
    world = check.world
    host.events = True
    host.stop_at = stop_at
    host.yields = 0
    world.set_speed(speed)
    check.drivers.debug_run()
    host.out.append("end %d %d %d" % (world.x, world.y, world.direction))
    host.out.append("stop %d" % (1 if world.stop else 0))
    host.out.append("trace H" + "".join(" %d,%d" % p for p in world.pupil.h))
    host.out.append("trace V" + "".join(" %d,%d" % p for p in world.pupil.v))
    host.out.append("exit 0")
    return host.out


def with_deep_stack(function, *args, **kwargs):
    """Runs the model on a thread with room for the deepest nesting of calls."""
    result = {}

    def body():
        try:
            result["value"] = function(*args, **kwargs)
        except BaseException as error:  # handed to the caller
            result["error"] = error

    sys.setrecursionlimit(200000)
    threading.stack_size(512 * 1024 * 1024)
    thread = threading.Thread(target=body)
    thread.start()
    thread.join()
    if "error" in result:
        raise result["error"]
    return result["value"]


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["judge", "run"])
    parser.add_argument("--data", required=True)
    parser.add_argument("--task", type=int, required=True)
    parser.add_argument("--ordinal", type=int, default=1)
    parser.add_argument("--size", type=int, default=12)
    parser.add_argument("--speed", default="result")
    parser.add_argument("--stop-at-yield", type=int, default=0)
    parser.add_argument("algorithm")
    a = parser.parse_args()
    if a.command == "judge":
        lines = with_deep_stack(judge, a.data, a.task, a.ordinal, a.algorithm)
    else:
        lines = with_deep_stack(run, a.data, a.task, a.ordinal, a.algorithm, a.size, a.speed,
                                a.stop_at_yield)
    for line in lines or []:
        print(line)
