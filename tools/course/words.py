"""The executor's words as the program's own tables hold them (words.json, written by
`vertunya-course words --json` and held to the tables by a test of the suite): the commands
with their letters in the short form and what each does, the conditions with their head
lines and the question each asks. The course tools keep no copies of their own."""

from __future__ import annotations

import json
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "words.json"),
          encoding="utf-8") as _file:
    _WORDS = json.load(_file)

# The executor commands, each a dict: command, line (the word), letter, turn, moves, draws.
COMMANDS = [c for c in _WORDS["commands"] if c["executor"]]
BY_WORD = {c["line"]: c for c in COMMANDS}
BY_COMMAND = {c["command"]: c for c in COMMANDS}
LETTER_OF = {c["line"]: c["letter"] for c in COMMANDS}
WORD_OF = {c["letter"]: c["line"] for c in COMMANDS}

# The conditions, each a dict: condition, branch_head, loop_head, question, holds_when, opposite.
CONDITIONS = _WORDS["conditions"]
BY_CONDITION = {c["condition"]: c for c in CONDITIONS}
# The model writes a head's condition as whether a wall ahead makes it hold.
OF_WALL = {c["holds_when"]: c for c in CONDITIONS if c["question"] == "WallAhead"}
assert all(c["opposite"] is None or BY_CONDITION[c["opposite"]]["opposite"] == c["condition"]
           for c in CONDITIONS)
