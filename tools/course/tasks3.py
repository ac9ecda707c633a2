"""Topic 3, branches: movable walls that stand in one of two places.

The program runs an algorithm once for every placement of the walls and compares the
trace of all the runs together with the optimal solution's, so a pattern here is the
union of the traces of all placements, and with point Б every run must end there. The
optimal solutions of the one-wall tasks were found by branch_search.py; the others are
built from those pieces. Every task also fails when any of its branches is replaced by
one of its parts (the checks try it).
"""

from course import Task
from model import (EAST, NORTH, SOUTH, IfNoWall, IfWall, Layout, Wall, algorithm, hline,
                   seq, statistics, vline)


def vdoor(x, doors, y0=0, y1=11):
    """A wall between the columns x and x + 1 from row y0 to row y1, open in the doors."""
    return [(x, y) for y in range(y0, y1 + 1) if y not in doors]


def hdoor(y, doors, x0=0, x1=11):
    """A wall between the rows y and y + 1 from column x0 to column x1, open in the doors."""
    return [(x, y) for x in range(x0, x1 + 1) if x not in doors]


def V(x, y):
    return Wall("V", x, y)


def H(x, y):
    return Wall("H", x, y)


def f12(start, direction, target=None, h=(), v=(), movable=()):
    return {12: Layout(12, start, direction, target, list(h), list(v), list(movable))}


BOTH = ["Стенка может стоять в одном из двух мест.",
        "Алгоритм должен работать при любом её положении."]
UNION = "На образце — след при обоих положениях стенки."
UNION_ALL = "На образце — след при всех положениях стенок."


def level1():
    return [
        Task(311, [
            "Учебная задача. Её решение уже записано в окне алгоритма.",
            "В стене две двери, одна закрыта. Приведите Вертуню в точку Б прыжками.",
            "Если впереди стена, Вертуня идёт через верхнюю дверь. В решении одно ветвление.",
        ], f12((4, 5), EAST, (6, 5), v=vdoor(5, (3, 5)), movable=[(V(5, 5), V(5, 3))]),
            algorithm(seq("J", IfWall("T J2 R J R J"), "J")), target=True, time=600, study=True,
            note="учебная: две двери, обход через верхнюю"),
        Task(312, [
            "Нарисуйте линию до стенки.",
            *BOTH,
            "На образце линия доведена до дальнего места стенки.",
        ], f12((1, 6), EAST, movable=[(V(5, 6), V(8, 6))]),
            algorithm(seq("S4", IfNoWall("S3"))), target=False, time=240,
            note="линия до стенки, ветвление без ИНАЧЕ"),
        Task(313, [
            "Приведите Вертуню в точку Б прыжками.",
            "В стене две двери, одна из них закрыта.",
            "Оба пути кончаются двумя прыжками: запишите их один раз, после ВСЁ.",
        ], f12((4, 9), NORTH, (2, 4), h=hdoor(6, (2, 4)), movable=[(H(4, 6), H(2, 6))]),
            algorithm(seq("J2", IfWall("T J2 R J", "J3 T"), "J2")), target=True, time=300,
            note="двери в горизонтальной стене, общие прыжки после ВСЁ",
            good=[("ветвление ЕСЛИ впереди НЕ стена, общие прыжки после ВСЁ",
                   algorithm(seq("J2", IfNoWall("J3 T", "T J2 R J"), "J2")))],
            wrong=[("каждая ветвь приводит в Б сама: общие прыжки не вынесены",
                    algorithm(seq("J2", IfWall("T J2 R J3", "J3 T J2")))),
                   ("то же с ЕСЛИ впереди НЕ стена",
                    algorithm(seq("J2", IfNoWall("J3 T J2", "T J2 R J3")))),
                   ("без ветвления",
                    algorithm("J5 T J2"))]),
        Task(314, [
            "Нарисуйте путь Вертуни через открытую дверь.",
            "Стенка стоит в одном из двух мест: алгоритм должен работать при любом.", UNION,
            "Общие команды обоих путей запишите один раз, после ВСЁ.",
        ], f12((2, 4), EAST, v=vdoor(5, (4, 6)), movable=[(V(5, 4), V(5, 6))]),
            algorithm(seq("S3", IfWall("R S2 T"), "S3")), target=False, time=300,
            note="путь через открытую дверь, общие команды после ВСЁ"),
        Task(315, [
            "Приведите Вертуню в точку Б по следу образца.",
            "На верхний этаж ведут две двери, одна из них закрыта.",
            "Через двери и дальше Вертуня прыгает.",
        ], f12((1, 8), EAST, (7, 3), h=hdoor(5, (4, 7)), movable=[(H(4, 5), H(7, 5))]),
            algorithm(seq("S3 T J2", IfWall("R J3 T", "J3 R"), "J3")), target=True,
            time=300, note="след до двери, затем прыжки на верхний этаж",
            good=[("общий поворот тоже после ВСЁ",
                   algorithm(seq("S3 T J2", IfWall("R J3", "J3 U"), "T J3"))),
                  ("ЕСЛИ впереди НЕ стена",
                   algorithm(seq("S3 T J2", IfNoWall("J3 R", "R J3 T"), "J3")))]),
    ]


def level2():
    room_h = hline(3, 7, 2) + [(x, 7) for x in range(3, 8) if x != 5]
    room_v = vline(2, 3, 7) + [(7, y) for y in range(3, 8) if y != 5]
    return [
        Task(321, [
            "Выведите Вертуню из комнаты в точку Б прыжками.",
            "Из комнаты два выхода, один из них закрыт. Найдите самый короткий путь.",
            "Оба пути можно закончить одинаково: ПОВОРОТ и четыре прыжка после ВСЁ.",
        ], f12((5, 5), EAST, (9, 9), h=room_h, v=room_v, movable=[(V(7, 5), H(5, 7))]),
            algorithm(seq("J2", IfWall("U J2 T J4", "J2 U"), "T J4")), target=True,
            time=360, note="комната с двумя выходами",
            good=[("сначала проверка нижнего выхода",
                   algorithm(seq("J2", IfNoWall("J2 U", "U J2 T J4"), "T J4")))]),
        Task(322, [
            "Нарисуйте лесенку до стенки.",
            "Стенка стоит после второй или после четвёртой ступеньки.",
        ], f12((2, 9), EAST, movable=[(V(4, 7), V(6, 5))]),
            algorithm(seq("S T S R S T S R", IfNoWall("S T S R S T S R"))),
            target=False, time=360, note="лесенка до стенки и ветвление",
            good=[("ступенька процедурой",
                   algorithm(seq("@ступенька @ступенька", IfNoWall("@ступенька @ступенька")),
                             ступенька="S T S R"))]),
        Task(323, [
            "Приведите Вертуню в точку Б прыжками.",
            "В стене три двери. Одна или две из них закрыты.",
            "Проверяйте двери по очереди, начиная с верхней.",
        ], f12((2, 3), EAST, (6, 5), v=vdoor(5, (3, 5, 7)),
               movable=[(V(5, 3), V(5, 5)), (V(5, 5), V(5, 7))]),
            algorithm(seq("J3", IfNoWall("J R J2",
                                         seq("R J2 T", IfWall("R J2 T J T J2", "J"))))),
            target=True, time=420, note="три двери, вложенное ветвление"),
        Task(324, [
            "Нарисуйте дорожку до стенки и флажок у стенки.",
            *BOTH, UNION,
        ], f12((1, 8), EAST, movable=[(V(5, 8), V(8, 8))]),
            algorithm(seq("S4", IfNoWall("S3"), "T S3 T S T S T S")), target=False,
            time=360, note="дорожка до стенки и флажок"),
        Task(325, [
            "Приведите Вертуню в точку Б по следу образца.",
            "Коридор может быть перегорожен стенкой, тогда Вертуня идёт в обход.",
            "Стенка может стоять и в обходе.", UNION,
        ], f12((1, 6), EAST, (10, 6),
               h=hline(0, 11, 6) + [(x, 5) for x in range(12) if x not in (4, 6)]
               + hline(4, 6, 4),
               v=[(3, 5), (6, 5)], movable=[(V(4, 6), V(4, 5))]),
            algorithm(seq("S3", IfWall("T S R S2 R S T", "S2"), "S4")),
            target=True, time=420, note="обход по соседнему коридору"),
    ]


def level3():
    corridor_h = hline(0, 11, 6) + hline(0, 11, 4)
    return [
        Task(331, [
            "Приведите Вертуню в точку Б по следу образца.",
            "В трёх местах коридор может быть перегорожен: стенку обходят поверху.",
            "Проход мимо стенки опишите процедурой с одним ветвлением.",
            UNION_ALL,
        ], f12((0, 6), EAST, (11, 6), h=corridor_h,
               movable=[(V(2, 6), V(2, 5)), (V(5, 6), V(5, 5)), (V(8, 6), V(8, 5))]),
            algorithm("S2 @проход S2 @проход S2 @проход S2",
                      проход=IfWall("T S R S R S T", "S")),
            target=True, time=480, note="три возможные стенки в коридоре, ветвление в процедуре"),
        Task(332, [
            "Нарисуйте три линии до стенок.",
            "Каждая стенка стоит в одном из двух мест.", UNION_ALL,
            "Опишите линию вместе с переходом к началу следующей",
            "процедурой с одним ветвлением.",
        ], f12((1, 3), EAST,
               movable=[(V(5, 3), V(8, 3)), (V(5, 5), V(8, 5)), (V(5, 7), V(8, 7))]),
            algorithm("@линия @линия @линия",
                      линия=seq("S4", IfNoWall("S3 U J3", "U"), "J4 T J2 T")),
            target=False, time=480, note="три линии до стенок"),
        Task(333, [
            "Приведите Вертуню в точку Б прыжками.",
            "Стенка закрывает одну из двух дверей в первой стене.",
            "За нижней дверью есть вторая стена с двумя дверями,",
            "одна из них тоже закрыта.",
        ], f12((1, 3), EAST, (7, 3), v=vdoor(2, (3, 6)) + vdoor(5, (6, 8), 5, 11),
               h=[(x, 4) for x in range(3, 12) if x != 7],
               movable=[(V(2, 3), V(2, 6)), (V(5, 6), V(5, 8))]),
            algorithm(seq("J", IfNoWall("J5", seq("R J3 T J3", IfWall("R J2 T J2 T J2", "J2 T"),
                                                    "J3")))),
            target=True, time=480, note="вложенное ветвление: вторая стена за нижней дверью"),
        Task(334, [
            "Нарисуйте лесенку до стенки.",
            "Две стенки стоят так, что лесенка кончается",
            "после второй, после четвёртой или после шестой ступеньки.",
        ], f12((1, 10), EAST, movable=[(V(3, 8), V(7, 4)), (V(5, 6), V(7, 4))]),
            algorithm(seq("S T S R S T S R", IfNoWall("S T S R S T S R"),
                          IfNoWall("S T S R S T S R"))),
            target=False, time=480, note="лесенка с тремя возможными концами"),
        Task(335, [
            "Приведите Вертуню в точку Б по следу образца.",
            "На пути две перегородки. Каждую можно обойти сверху или снизу,",
            "но одна из дорог закрыта стенкой.", UNION_ALL,
        ], f12((0, 6), EAST, (11, 6), v=[(2, 6), (6, 6)],
               movable=[(H(2, 5), H(2, 6)), (H(6, 5), H(6, 6))]),
            algorithm(seq("S2 T", IfWall("U S T S T S R", "S R S R S T"),
                          "S3 T", IfWall("U S T S T S R", "S R S R S T"), "S4")),
            target=True, time=480, note="две перегородки: обход сверху или снизу"),
    ]


def level4():
    return [
        Task(341, [
            "Приведите Вертуню в точку Б прыжками.",
            "На пути три стены, в каждой две двери, одна из них закрыта.",
            "Первая и третья стены одинаковые.",
        ], f12((0, 5), EAST, (11, 5), v=vdoor(2, (5, 7)) + vdoor(5, (3, 5)) + vdoor(8, (5, 7)),
               movable=[(V(2, 5), V(2, 7)), (V(5, 5), V(5, 3)), (V(8, 5), V(8, 7))]),
            algorithm(seq("J2", IfWall("R J2 T J T J2 R", "J"), "J2",
                          IfWall("T J2 R J R J2 T", "J"), "J2",
                          IfWall("R J2 T J T J2 R", "J"), "J2")),
            target=True, time=600, note="три стены с дверями, две одинаковые",
            wrong=[("одно ветвление в процедуре вместо двух одинаковых",
                    algorithm(seq("J2 @вниз J2", IfWall("T J2 R J R J2 T", "J"), "J2 @вниз J2"),
                              вниз=IfWall("R J2 T J T J2 R", "J")))]),
        Task(342, [
            "Нарисуйте забор из трёх столбиков.",
            "Над каждым столбиком может стоять стенка: тогда столбик низкий.",
            "Каждая стенка стоит в одном из двух мест.", UNION_ALL,
        ], f12((2, 8), EAST, movable=[(H(2, 5), H(2, 3)), (H(4, 5), H(4, 3)), (H(6, 5), H(6, 3))]),
            algorithm(seq("T S2", IfNoWall("S2 U J2", "U"), "J2 T J2",
                          "T S2", IfNoWall("S2 U J2", "U"), "J2 T J2",
                          "T S2", IfNoWall("S2 U J2", "U"), "J2 T J2")),
            target=False, time=600, note="забор из столбиков разной высоты"),
        Task(343, [
            "Приведите Вертуню в точку Б по следу образца.",
            "В трёх местах коридор может быть перегорожен.",
            "От самой стенки наверх не подняться: обход начинается на клетку раньше.",
            UNION_ALL,
        ], f12((0, 6), EAST, (11, 6), h=[(x, 5) for x in (2, 5, 8)],
               movable=[(V(2, 6), V(2, 5)), (V(5, 6), V(5, 5)), (V(8, 6), V(8, 5))]),
            algorithm(seq("S2", IfWall("U J R S R S2 R S T", "S"),
                          "S2", IfWall("U J R S R S2 R S T", "S"),
                          "S2", IfWall("U J R S R S2 R S T", "S"), "S2")),
            target=True, time=600, note="три стенки в коридоре, обход с возвратом",
            good=[("обход процедурой, ветвления в основном алгоритме",
                   algorithm(seq("S2", IfWall("@обход", "S"), "S2", IfWall("@обход", "S"),
                                 "S2", IfWall("@обход", "S"), "S2"),
                             обход="U J R S R S2 R S T"))]),
        Task(344, [
            "Нарисуйте две лесенки до стенок.",
            "Каждая стенка стоит после второй или после четвёртой ступеньки.", UNION_ALL,
        ], f12((0, 11), EAST, movable=[(V(2, 9), V(4, 7)), (V(6, 3), V(8, 1))]),
            algorithm(seq("S T S R S T S R", IfNoWall("S T S R S T S R", "T J2 R J2"),
                          "T J2 R S T S R S T S R", IfNoWall("S T S R S T S R"))),
            target=False, time=600, note="две лесенки до стенок",
            good=[("ступенька процедурой",
                   algorithm(seq("@ступенька @ступенька",
                                 IfNoWall("@ступенька @ступенька", "T J2 R J2"),
                                 "T J2 R @ступенька @ступенька",
                                 IfNoWall("@ступенька @ступенька")),
                             ступенька="S T S R"))]),
        Task(345, [
            "Приведите Вертуню в точку Б прыжками.",
            "В стене три двери. Две стенки закрывают одну или две из них.",
            "Проверьте сначала среднюю дверь, потом правую.",
        ], f12((4, 2), SOUTH, (4, 10), h=hdoor(6, (2, 4, 6)),
               movable=[(H(4, 6), H(2, 6)), (H(6, 6), H(2, 6))]),
            algorithm(seq("J4", IfWall(seq("T J2 R", IfNoWall("J2 R J2 T", "R J4 T J2 T J2 R")),
                                       "J2"), "J2")),
            target=True, time=600, note="три двери, две стенки, вложенное ветвление"),
    ]


BRANCH_COUNT = {1: "В решении одно ветвление.", 2: "В решении два ветвления.",
                3: "В решении три ветвления."}


def with_branch_count(tasks):
    """The judge refuses a solution with more or fewer branches than the optimal one,
    so every statement says how many there are (unless it already speaks of them)."""
    for task in tasks:
        if not any("ветвлени" in line for line in task.statement):
            task.statement.append(BRANCH_COUNT[statistics(task.solution).branches])
    return tasks


def levels():
    return [with_branch_count(level()) for level in (level1, level2, level3, level4)]
