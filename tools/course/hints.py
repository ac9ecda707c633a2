"""Hint pages, Tasks/Hel/p<N>p1.htm, for every task that has no study page: what to look
for, the task's own field at the start (drawn by the program's field drawing), and the
construct that helps, never the solution. The hint button shows the page; opening it
makes the task a study task, which the page says too.
"""

from __future__ import annotations

import html

from course import TOPIC_NAMES, calls_itself, shown_statement
from model import statistics
from pages import page_start

# The pictures of the field at the start: 12x12 and, for a task on several sizes, 15x15.
# A movable wall is drawn in its first place, its other place dotted, as on the screen.

LOOK_FOR = {
    1: ("Посмотрите на образец: где Вертуня поворачивает, где след прерывается (там "
        "он прыгает), сколько клеток в каждом отрезке — сосчитайте их по сетке поля. "
        "Поворот направо — это три ПОВОРОТ подряд."),
    2: ("Найдите на образце одинаковые части. Одну такую часть опишите процедурой и "
        "вызывайте её командой ДЕЛАЙ. Посмотрите, где и куда лицом Вертуня должен стоять "
        "в конце процедуры, чтобы следующий вызов начался правильно."),
    3: ("Посмотрите, где может стоять каждая подвижная стенка: на картинке ниже она "
        "нарисована в одном месте, а пунктиром — в другом. Там, где путь при разных "
        "положениях расходится, нужно ветвление. Команды, общие для всех положений, "
        "пишите до ЕСЛИ или после ВСЁ."),
    4: ("Сравните поля разного размера на картинках ниже: что на них одинаково, а что "
        "растёт вместе с полем? Всё, что зависит от размера поля, делает цикл ПОКА: "
        "Вертуня повторяет команды, пока не упрётся в стену."),
}

# A task without a pattern: the judge wants no trace at all.
LOOK_FOR_JUMPS = ("Образца здесь нет: Вертуня не должен оставить ни одного следа, поэтому "
                  "все ходы — ПРЫЖОК. Найдите на поле самый короткий путь: где Вертуня "
                  "поворачивает, сколько клеток в каждом отрезке — сосчитайте их по сетке "
                  "поля. Поворот направо — это три ПОВОРОТ подряд.")
NO_PATTERN = ("Образца в этой задаче нет: Вертуня не оставляет следа и ходит только "
              "прыжками.")

# Topic 5 puts the constructs together: the hint names those this task needs.
LOOK_FOR_MIXED = {
    "sizes": "Сравните поля разного размера на картинках ниже: что растёт вместе с полем?",
    "loops": "Что повторяется до стены, делает цикл ПОКА.",
    "branches": ("Где путь при разных положениях подвижной стенки расходится, нужно "
                 "ветвление; в цикле оно проверяет стену на каждом шаге."),
    "procedures": "Одинаковую часть пути или рисунка описывает процедура.",
}

RECURSION = ("Здесь нужно запомнить, сколько раз Вертуня что-то сделал, и потом повторить "
             "столько же: это умеет процедура, которая вызывает сама себя внутри "
             "ветвления, пока впереди нет стены. Цикл этого не умеет.")

NOTE = ("Вы открыли эту страницу кнопкой подсказки, поэтому задача стала учебной: баллы "
        "за неё не начисляются. Следующие задачи уровня принесут баллы как обычно.")


def count_words(n, one, few, many):
    if n % 10 == 1 and n % 100 != 11:
        return f"{n} {one}"
    if n % 10 in (2, 3, 4) and n % 100 not in (12, 13, 14):
        return f"{n} {few}"
    return f"{n} {many}"


def constructs(task, topic):
    """What the judge will look for, in words: the constructs of the optimal solution
    that the topic teaches."""
    st = statistics(task.solution)
    recursive = calls_itself(task.solution)
    parts = []
    if topic == 2 or (st.procedures and not recursive):
        parts.append(count_words(st.procedures, "процедура", "процедуры", "процедур"))
    if recursive:
        parts.append("процедура, которая вызывает сама себя")
    if st.branches:
        parts.append(count_words(st.branches, "ветвление", "ветвления", "ветвлений"))
    if st.loops:
        parts.append("циклы ПОКА")
    if not parts:
        return "Здесь не нужны ни процедуры, ни ветвления, ни циклы: только команды."
    return "В решении: " + ", ".join(parts) + "."


class HintPicture:
    def __init__(self, name, size, placements, caption):
        self.name = name
        self.size = size
        self.placements = placements
        self.caption = caption


def hint_pictures(task, first=0):
    """The pictures of the task's field at the start; their letters begin after `first`
    pictures of the page (a study page has its example's pictures first)."""
    sizes = [12] + ([15] if task.several_sizes and 15 in task.layouts else [])
    out = []
    for size in sizes:
        caption = f"Поле {size}x{size}"
        if task.layouts[size].movable:
            caption += "; пунктиром — другое место подвижной стенки"
        name = f"p{task.number}{chr(ord('a') + first + len(out))}.png"
        out.append(HintPicture(name, size, (), caption))
    return out


def hint_section(task, topic, first=0):
    """What to look for, the constructs and the field of the task: the body of its hint
    page, and the last part of a level's study page shown for its first task."""
    recursive = calls_itself(task.solution)
    if topic == 5:
        st = statistics(task.solution)
        wanted = [("sizes", task.several_sizes), ("loops", st.loops),
                  ("branches", st.branches and not recursive),
                  ("procedures", st.procedures and not recursive)]
        look = " ".join(LOOK_FOR_MIXED[k] for k, on in wanted if on)
    elif topic == 1 and not task.shows_pattern():
        look = LOOK_FOR_JUMPS
    else:
        look = LOOK_FOR[topic]
    if recursive:
        look += " " + RECURSION
    if not task.shows_pattern() and topic != 1:
        look += " " + NO_PATTERN
    parts = [
        "<h3>На что посмотреть в этой задаче</h3>",
        f"<p>{html.escape(look)}</p>",
        f"<p>Главное в этой задаче: {html.escape(task.note)}.</p>",
        f"<p>{html.escape(constructs(task, topic))}</p>",
        "<h3>Поле задачи в начале</h3>",
        '<table cellspacing="2" cellpadding="2"><tr>',
    ]
    for k, picture in enumerate(hint_pictures(task, first)):
        if k and k % 2 == 0:
            parts.append("</tr><tr>")
        parts.append(f'<td align="center" valign="top"><img src="{picture.name}"><br>'
                     f"{html.escape(picture.caption)}</td>")
    parts.append("</tr></table>")
    return parts


def hint_html(task, topic, level):
    heading = f"Тема «{TOPIC_NAMES[topic]}», уровень {level}"
    # No task number on the page: a teacher who moves the task keeps its page right.
    title = "Подсказка к задаче"
    parts = page_start(title, heading)
    # One statement line a line of the file too, so that the text keeps its breaks
    # wherever it is read.
    parts.append("<p>" + "<br>\n".join(html.escape(line) for line in shown_statement(task))
                 + "</p>")
    parts += hint_section(task, topic)
    parts += [f"<p><i>{html.escape(NOTE)}</i></p>", "</body>", "</html>"]
    return "\n".join(parts)


def hint_pages(table, has_page):
    """{task number: (html, pictures)} for every task without a study page."""
    out = {}
    for topic, levels in table.items():
        for level, tasks in enumerate(levels, start=1):
            for task in tasks:
                if task.number not in has_page:
                    out[task.number] = (hint_html(task, topic, level), hint_pictures(task))
    return out
