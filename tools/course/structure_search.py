"""Shorter solutions of the same structure as a reference, for the tasks with loops and
procedures, where no exhaustive search is small enough.

The search starts from the reference and tries every edit of one of these kinds, then
every pair of them: a command or a run of turns removed, a run of turns made another
(a right turn a left one, say), a turn put in before or after any item, and an item next
to every call of a procedure moved into the procedure (or its first or last item moved
out to every call). These are the ways a pupil finds a shorter description of the same
drawing: folding the move to the next part into the part's procedure, or turning left
where the reference turns right. Each result is judged as a pupil's solution; one that
is solved with fewer counted commands and no fewer procedures, branches and loops than
the statement asks is reported.

That search is not a proof: what it does not find may still exist. `every_filling` is
one where the space is small: it keeps the reference's branches, loops and calls where
they stand and fills the places between them with every row of fewer commands in all.
Where even that is too large, the generator names the task, so that its reference keeps
a written reason (the task's `proof`) why nothing shorter exists.
"""

from __future__ import annotations

from model import TURN, Algorithm, Call, Cmd, If, While, statistics, with_parts


def _sequences(alg: Algorithm):
    """Paths to every sequence of the algorithm: ("main",) or ("proc", name), then the
    indices and parts that lead into branches and loops."""
    out = []

    def walk(items, path):
        out.append(path)
        for i, item in enumerate(items):
            if isinstance(item, If):
                walk(item.then, path + ((i, "then"),))
                if item.otherwise is not None:
                    walk(item.otherwise, path + ((i, "else"),))
            elif isinstance(item, While):
                walk(item.body, path + ((i, "body"),))

    walk(alg.main, ("main",))
    for name, body in alg.procedures:
        walk(body, ("proc", name))
    return out


def _root(path):
    return 2 if path[0] == "proc" else 1


def _get(alg: Algorithm, path):
    items = alg.main if path[0] == "main" else alg.procedure(path[1])
    for i, part in path[_root(path):]:
        item = items[i]
        items = item.body if part == "body" else item.then if part == "then" else item.otherwise
    return tuple(items)


def _set(alg: Algorithm, path, new):
    def rebuild(items, rest):
        if not rest:
            return tuple(new)
        (i, part), rest = rest[0], rest[1:]
        item = items[i]
        if part == "body":
            item = While(item.wall, rebuild(item.body, rest))
        elif part == "then":
            item = If(item.wall, rebuild(item.then, rest), item.otherwise)
        else:
            item = If(item.wall, item.then, rebuild(item.otherwise, rest))
        return tuple(items[:i]) + (item,) + tuple(items[i + 1:])

    rest = path[_root(path):]
    if path[0] == "main":
        return Algorithm(rebuild(alg.main, rest), list(alg.procedures))
    return Algorithm(alg.main, [(n, rebuild(b, rest) if n == path[1] else b)
                                for n, b in alg.procedures])


def turn_runs(items):
    """(start, length) of every maximal run of ПОВОРОТ."""
    out, i = [], 0
    while i < len(items):
        if items[i] == TURN:
            j = i
            while j < len(items) and items[j] == TURN:
                j += 1
            out.append((i, j - i))
            i = j
        else:
            i += 1
    return out


def _local_edits(alg: Algorithm):
    for path in _sequences(alg):
        items = _get(alg, path)
        for i, item in enumerate(items):
            if isinstance(item, Cmd) and item != TURN:
                yield _set(alg, path, items[:i] + items[i + 1:])
        for start, length in turn_runs(items):
            for k in range(4):
                if k != length:
                    yield _set(alg, path, items[:start] + (TURN,) * k + items[start + length:])
        for i in range(len(items) + 1):
            if (i < len(items) and items[i] == TURN) or (i and items[i - 1] == TURN):
                continue  # a run of turns is changed above
            yield _set(alg, path, items[:i] + (TURN,) + items[i:])


def _call_sites(alg: Algorithm, name):
    sites = []
    for path in _sequences(alg):
        for i, item in enumerate(_get(alg, path)):
            if item == Call(name):
                sites.append((path, i))
    return sites


def _apply_at_sites(alg, sites, change):
    """change(items, i) -> new items; applied from the last site of each sequence on, so
    that the indices of the earlier ones stay right."""
    by_path = {}
    for path, i in sites:
        by_path.setdefault(path, []).append(i)
    # Sequences nested in others are rewritten first (their paths are longer).
    for path in sorted(by_path, key=len, reverse=True):
        items = _get(alg, path)
        for i in sorted(by_path[path], reverse=True):
            items = change(items, i)
            if items is None:
                return None
        alg = _set(alg, path, items)
    return alg


def _fold_edits(alg: Algorithm):
    for name, body in alg.procedures:
        sites = _call_sites(alg, name)
        if not sites:
            continue
        before = {(_get(alg, p)[i - 1] if i else None) for p, i in sites}
        after = {(_get(alg, p)[i + 1] if i + 1 < len(_get(alg, p)) else None)
                 for p, i in sites}
        if len(before) == 1 and None not in before:
            item = next(iter(before))
            moved = _apply_at_sites(alg, sites, lambda items, i: items[:i - 1] + items[i:])
            if moved is not None:
                yield _set(moved, ("proc", name), (item,) + tuple(body))
        if len(after) == 1 and None not in after:
            item = next(iter(after))
            moved = _apply_at_sites(alg, sites, lambda items, i: items[:i + 1] + items[i + 2:])
            if moved is not None:
                yield _set(moved, ("proc", name), tuple(body) + (item,))
        if body:
            first, last = body[0], body[-1]
            out = _apply_at_sites(alg, sites, lambda items, i: items[:i] + (first,) + items[i:])
            if out is not None:
                yield _set(out, ("proc", name), tuple(body[1:]))
            out = _apply_at_sites(alg, sites, lambda items, i: items[:i + 1] + (last,) + items[i + 1:])
            if out is not None:
                yield _set(out, ("proc", name), tuple(body[:-1]))


def edits(alg: Algorithm):
    yield from _local_edits(alg)
    yield from _fold_edits(alg)


def _key(alg: Algorithm):
    return (alg.main, tuple(alg.procedures))


def shorter_of_same_structure(task, judge, depth=2, limit=200_000):
    """(algorithm, verdict) of a shorter solution found within `depth` edits of the
    reference, else (None, number of algorithms judged)."""
    ref = statistics(task.solution)
    seen = {_key(task.solution)}
    frontier = [task.solution]
    judged = 0
    for _ in range(depth):
        grown = []
        for alg in frontier:
            for new in edits(alg):
                key = _key(new)
                if key in seen:
                    continue
                seen.add(key)
                grown.append(new)
                st = statistics(new)
                if st.commands >= ref.commands or st.procedures < ref.procedures \
                        or st.branches < ref.branches or st.loops < min(ref.loops, 1):
                    continue
                judged += 1
                if judged > limit:
                    return None, judged
                try:
                    solved, verdict = judge(task, new)
                except AssertionError:
                    continue
                if solved:
                    return new, verdict
        frontier = grown
    return None, judged


def _strings(most):
    """Every row of ШАГ, ПРЫЖОК and ПОВОРОТ of up to `most` commands, without four
    ПОВОРОТ in a row (they turn Вертуня round to where he stood), by length."""
    rows = {0: [()]}
    for length in range(1, most + 1):
        rows[length] = [r + (c,) for r in rows[length - 1] for c in (Cmd("ШАГ"),
                                                                     Cmd("ПРЫЖОК"), TURN)
                        if not (c == TURN and r[-3:] == (TURN,) * 3)]
    return rows


def _skeleton(items):
    """The items with every run of commands taken out: a list of constructs and calls,
    with a slot (None) before, between and after them, and the skeletons of their parts."""
    out = [None]
    for item in items:
        if isinstance(item, Cmd):
            continue
        out += [with_parts(item, _skeleton), None]
    return tuple(out)


def _slots(skeleton):
    count = 0
    for item in skeleton:
        if item is None:
            count += 1
        elif isinstance(item, If):
            count += _slots(item.then) + (0 if item.otherwise is None else _slots(item.otherwise))
        elif isinstance(item, While):
            count += _slots(item.body)
    return count


def _fill(skeleton, rows):
    """The skeleton with its slots filled by the rows, in order; returns the items and
    the rows left."""
    out = []
    for item in skeleton:
        if item is None:
            out.extend(rows[0])
            rows = rows[1:]
        elif isinstance(item, If):
            then, rows = _fill(item.then, rows)
            otherwise = None
            if item.otherwise is not None:
                otherwise, rows = _fill(item.otherwise, rows)
            out.append(If(item.wall, then, otherwise))
        elif isinstance(item, While):
            body, rows = _fill(item.body, rows)
            out.append(While(item.wall, body))
        else:
            out.append(item)
    return tuple(out), rows


def every_filling(task, judge, limit=300_000):
    """Every way to fill the reference's constructs and calls with fewer commands than it
    has, each judged: (algorithm, verdict) of the first that is solved, (None, "all N
    tried") when there is none, or (None, None) when there are more than `limit`."""
    ref = task.solution
    budget = statistics(ref).commands - 1
    bodies = [ref.main] + [body for _, body in ref.procedures]
    skeletons = [_skeleton(b) for b in bodies]
    counts = [_slots(s) for s in skeletons]
    slots = sum(counts)
    # How many fillings there are, before any is built: the search either ends or is not
    # started. rows[k] counts the rows of k commands (e[j]: those ending in j turns).
    ends = [1, 0, 0, 0]
    sizes = [1]
    for _ in range(budget):
        ends = [2 * sum(ends), ends[0], ends[1], ends[2]]
        sizes.append(sum(ends))
    ways = [1] + [0] * budget  # ways[c]: fillings of the slots so far costing c
    for _ in range(slots):
        ways = [sum(ways[c - k] * sizes[k] for k in range(c + 1)) for c in range(budget + 1)]
    total = sum(ways)
    if total > limit:
        return None, None
    rows = _strings(budget)

    def choose(left, budget):
        if not left:
            yield ()
            return
        for k in range(budget + 1):
            for row in rows[k]:
                for rest in choose(left - 1, budget - k):
                    yield (row,) + rest

    for chosen in choose(slots, budget):
        filled, i = [], 0
        for skeleton, count in zip(skeletons, counts):
            items, _ = _fill(skeleton, chosen[i:i + count])
            filled.append(items)
            i += count
        alg = Algorithm(filled[0], [(name, body) for (name, _), body
                                    in zip(ref.procedures, filled[1:])])
        try:
            solved, verdict = judge(task, alg)
        except AssertionError:
            continue
        if solved:
            return alg, verdict
    return None, f"all {total} tried"
