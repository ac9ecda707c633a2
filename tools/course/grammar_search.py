"""The fewest counted commands of a solution with a given number of procedures, for a
task of topic 2: the commands the optimal solution executes, in its order, described by
procedures whose bodies are pieces of that sequence (a body may call the others).

Only ШАГ, ПРЫЖОК and ПОВОРОТ count and a call is free, so the cost of a description is
the length of every body after its calls plus the length of the main part after its
calls. The search tries every pair of pieces that occur at least twice (and every single
piece), which is the whole space for one or two procedures; for more it keeps the best
pairs and adds one piece at a time.
"""

from __future__ import annotations

import itertools
from functools import lru_cache


def parse_cost(text: str, pieces) -> int:
    """The fewest counted commands of text written with calls of the pieces."""
    n = len(text)
    best = [0] + [n + 1] * n
    for i in range(1, n + 1):
        best[i] = best[i - 1] + 1
        for p in pieces:
            k = len(p)
            if k <= i and text[i - k:i] == p and best[i - k] < best[i]:
                best[i] = best[i - k]
    return best[n]


def description_cost(text: str, pieces) -> int:
    """Main part and bodies together; a body calls only the shorter pieces, so no piece
    calls itself."""
    total = parse_cost(text, pieces)
    for p in pieces:
        total += parse_cost(p, [q for q in pieces if len(q) < len(p)])
    return total


def candidates(text: str):
    out = set()
    n = len(text)
    for length in range(2, n // 2 + 1):
        for i in range(n - length + 1):
            piece = text[i:i + length]
            if text.count(piece) >= 2:
                out.add(piece)
    return sorted(out)


def fewest(text: str, procedures: int):
    """(cost, pieces) of the best description with exactly `procedures` pieces."""
    pieces = candidates(text)
    if procedures == 0 or not pieces:
        return len(text), ()
    if procedures == 1:
        return min((description_cost(text, [p]), (p,)) for p in pieces)
    pairs = sorted((description_cost(text, list(pair)), pair)
                   for pair in itertools.combinations(pieces, 2))
    if procedures == 2:
        return pairs[0]
    best = pairs[:200]
    for _ in range(procedures - 2):
        grown = set()
        for _, chosen in best:
            for p in pieces:
                if p not in chosen:
                    grown.add(tuple(sorted(chosen + (p,))))
        best = sorted((description_cost(text, list(c)), c) for c in grown)[:200]
    return best[0]
