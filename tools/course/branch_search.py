"""The fewest commands with which one branch solves a task with one movable wall.

The algorithm has the form: commands, one branch with a command row in each part, commands.
Both placements of the wall are run side by side: the rows outside the branch move both
executors, the branch sends each executor into its own part by its own wall test. Every
step must walk a segment of the optimal solution's trace, the two runs together must
draw all of it, and with point Б both must end there. `linear_cost` is the same search
without a branch: when it succeeds the task can be solved with a branch that does nothing.
"""

from __future__ import annotations

import heapq

from model import DELTA, World


def _worlds(layout):
    return [World(layout, p) for p in layout.variants()]


def _moves(world, state, index):
    """(word, new state) for the three commands from state = (x, y, d, mask)."""
    x, y, d, mask = state
    out = [("ПОВОРОТ", (x, y, (d + 90) % 360, mask))]
    world.x, world.y, world.d = x, y, d
    if not world.blocked():
        dx, dy = DELTA[d]
        out.append(("ПРЫЖОК", (x + dx, y + dy, d, mask)))
        seg = world.segment()
        if seg in index:
            out.append(("ШАГ", (x + dx, y + dy, d, mask | (1 << index[seg]))))
    return out


def _search(layout, trace, with_branch, limit):
    worlds = _worlds(layout)
    assert len(worlds) == 2, "one movable wall"
    segments = sorted(trace)
    index = {s: i for i, s in enumerate(segments)}
    full = (1 << len(segments)) - 1
    target = tuple(layout.target) if layout.target is not None else None
    s0 = (layout.start[0], layout.start[1], layout.direction, 0)
    start = (0, s0, s0)
    best = {start: 0}
    queue = [(0, start)]
    parent = {start: None}
    count = 0
    while queue:
        g, node = heapq.heappop(queue)
        if best.get(node, 1 << 30) < g:
            continue
        stage, a, b = node
        done = (a[3] | b[3]) == full and (target is None or (a[:2] == target and b[:2] == target))
        if done and (stage == 2 or (stage == 0 and not with_branch)):
            path = []
            while parent[node] is not None:
                node, step = parent[node]
                path.append(step)
            return g, list(reversed(path))
        count += 1
        if count > limit:
            raise RuntimeError("search too large")
        nexts = []
        if stage in (0, 2):
            for (w1, na), (w2, nb) in zip(_moves(worlds[0], a, index), _moves(worlds[1], b, index)):
                if w1 == w2:
                    nexts.append((1, (stage, na, nb), ("both", w1)))
            if stage == 0 and with_branch:
                wa = _blocked(worlds[0], a)
                wb = _blocked(worlds[1], b)
                if wa != wb:
                    nexts.append((0, (1, a, b), ("branch", wa)))
        else:
            for w1, na in _moves(worlds[0], a, index):
                nexts.append((1, (1, na, b), ("first", w1)))
            for w2, nb in _moves(worlds[1], b, index):
                nexts.append((1, (1, a, nb), ("second", w2)))
            nexts.append((0, (2, a, b), ("join", None)))
        for cost, nxt, step in nexts:
            ng = g + cost
            if ng < best.get(nxt, 1 << 30):
                best[nxt] = ng
                parent[nxt] = (node, step)
                heapq.heappush(queue, (ng, nxt))
    return None, None


def _blocked(world, state):
    world.x, world.y, world.d = state[0], state[1], state[2]
    return world.blocked()


def branch_cost(layout, trace, limit=4_000_000):
    return _search(layout, trace, True, limit)


def linear_cost(layout, trace, limit=4_000_000):
    return _search(layout, trace, False, limit)


def branch_algorithm(path):
    """The algorithm that a path of branch_cost describes."""
    from model import Cmd, If, Algorithm
    prefix, first, second, suffix = [], [], [], []
    first_wall = None
    stage = 0
    for kind, word in path:
        if kind == "branch":
            first_wall = word
            stage = 1
        elif kind == "join":
            stage = 2
        elif kind == "both":
            (prefix if stage == 0 else suffix).append(Cmd(word))
        elif kind == "first":
            first.append(Cmd(word))
        else:
            second.append(Cmd(word))
    walled, open_ = (first, second) if first_wall else (second, first)
    if walled:
        branch = If(True, tuple(walled), tuple(open_) if open_ else None)
    else:
        branch = If(False, tuple(open_), None)
    return Algorithm(tuple(prefix) + (branch,) + tuple(suffix), [])
