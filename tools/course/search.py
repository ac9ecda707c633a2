"""The shortest sequence of ШАГ, ПРЫЖОК and ПОВОРОТ that draws a given trace.

A linear task's optimal solution is found by search, not by hand: every command costs
one, a step may only walk a segment of the wanted trace (any other segment would spoil
it), and the search ends when every segment is drawn and, for a task with point Б, the
executor stands on Б. The number of segments still to draw is a lower bound of what is
left, so the first goal taken from the queue is a shortest solution.

The executor must also reach an end of a segment still to draw before it draws it, which
makes the bound tighter and the search quick enough for the largest patterns.
"""

from __future__ import annotations

import heapq

from model import DELTA, Layout, World


def shortest_linear(layout: Layout, trace: set, target=None, limit=3_000_000):
    world = World(layout)
    segments = sorted(trace)
    index = {s: i for i, s in enumerate(segments)}
    full = (1 << len(segments)) - 1
    n = layout.size

    def blocked(x, y, d):
        world.x, world.y, world.d = x, y, d
        return world.blocked()

    def seg(x, y, d):
        world.x, world.y, world.d = x, y, d
        return world.segment()

    ends = []
    for kind, sx, sy in segments:
        ends.append(((sx, sy), (sx + 1, sy) if kind == "H" else (sx, sy + 1)))

    def h(x, y, mask):
        # Each segment still to draw takes one ШАГ; before the first of them the
        # executor must walk or jump to one of its ends without drawing anything new.
        left = 0
        near = 1 << 30
        for i, (a, b) in enumerate(ends):
            if not mask >> i & 1:
                left += 1
                near = min(near, abs(x - a[0]) + abs(y - a[1]), abs(x - b[0]) + abs(y - b[1]))
        if left:
            return left + near
        if target is not None:
            return abs(x - target[0]) + abs(y - target[1])
        return 0

    start = (layout.start[0], layout.start[1], layout.direction, 0)
    queue = [(h(start[0], start[1], 0), 0, start)]  # ties: the deeper state first
    parent = {start: None}
    cost = {start: 0}
    expanded = 0
    while queue:
        f, g, state = heapq.heappop(queue)
        g = -g
        if cost.get(state, 1 << 30) < g:
            continue
        x, y, d, mask = state
        if mask == full and (target is None or (x, y) == tuple(target)):
            words = []
            while parent[state] is not None:
                state, word = parent[state]
                words.append(word)
            return list(reversed(words))
        expanded += 1
        if expanded > limit:
            raise RuntimeError("search too large")
        moves = [("ПОВОРОТ", (x, y, (d + 90) % 360, mask))]
        if not blocked(x, y, d):
            dx, dy = DELTA[d]
            nx, ny = x + dx, y + dy
            if 0 <= nx < n and 0 <= ny < n:
                moves.append(("ПРЫЖОК", (nx, ny, d, mask)))
                s = seg(x, y, d)
                if s in index:
                    moves.append(("ШАГ", (nx, ny, d, mask | (1 << index[s]))))
        for word, nxt in moves:
            ng = g + 1
            if ng < cost.get(nxt, 1 << 30):
                cost[nxt] = ng
                parent[nxt] = (state, word)
                heapq.heappush(queue, (ng + h(nxt[0], nxt[1], nxt[3]), -ng, nxt))
    return None
