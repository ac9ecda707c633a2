"""Topic 4, loops: tasks posed on the fields 12x12 to 15x15.

The control run tries every size, so only an algorithm that walks "to the wall" works on
all of them: the commands the optimal solution makes on 12x12, written out in a row,
fail on some other size (the checks try it), and fail as wrong, not merely longer: a
run written out for 15x15 is stopped by the edge on 12x12 before the work after the loop.
A procedure stands only where the statement asks for one (the same loop used twice);
the right turn is three ПОВОРОТ, as the pages teach.
"""

from course import Task
from model import EAST, NORTH, Layout, WhileNoWall, WhileWall, algorithm, seq, vline

SIZES = (12, 13, 14, 15)
ALL_SIZES = "Поля разного размера: от 12x12 до 15x15."


def sizes(make):
    """A layout for every field size from a function of the size."""
    return {n: make(n) for n in SIZES}


def spiral_walls(n):
    """The walls of a corridor that winds to the middle of the field turning left."""
    path = []
    x0, y0, x1, y1 = 0, 0, n - 1, n - 1
    while x0 <= x1 and y0 <= y1:
        path += [(x, y1) for x in range(x0, x1 + 1)]
        path += [(x1, y) for y in range(y1 - 1, y0 - 1, -1)]
        if y0 < y1:
            path += [(x, y0) for x in range(x1 - 1, x0 - 1, -1)]
        if x0 < x1:
            path += [(x0, y) for y in range(y0 + 1, y1)]
        x0, y0, x1, y1 = x0 + 1, y0 + 1, x1 - 1, y1 - 1
    # A cell of the last ring can be visited twice by the loops above; keep the first.
    seen, order = set(), []
    for cell in path:
        if cell not in seen:
            seen.add(cell)
            order.append(cell)
    linked = set()
    for a, b in zip(order, order[1:]):
        linked.add((a, b))
        linked.add((b, a))
    h, v = [], []
    for x in range(n):
        for y in range(n):
            if x + 1 < n and ((x, y), (x + 1, y)) not in linked:
                v.append((x, y))
            if y + 1 < n and ((x, y), (x, y + 1)) not in linked:
                h.append((x, y))
    return order, h, v


def spiral(n):
    order, h, v = spiral_walls(n)
    return Layout(n, order[0], EAST, order[-1], h, v)


def block(n):
    """A block of walls in the middle of the field that grows with the field."""
    x0, y0, x1, y1 = 3, 3, n - 5, n - 5
    h = [(x, y0 - 1) for x in range(x0, x1 + 1)] + [(x, y1) for x in range(x0, x1 + 1)]
    v = [(x0 - 1, y) for y in range(y0, y1 + 1)] + [(x1, y) for y in range(y0, y1 + 1)]
    return Layout(n, (0, y1), EAST, (x1, y1 + 1), h, v)


def serpentine(n):
    """Four corridors from the left edge to the right edge, joined at alternate ends,
    and a dead end above the fourth."""
    bottom = n - 1
    h = []
    for k, y in enumerate(range(bottom - 1, bottom - 5, -1)):
        # The wall below corridor y is open at the right end for k even, else at the left.
        h += [(x, y) for x in range(0, n - 1)] if k % 2 == 0 else [(x, y) for x in range(1, n)]
    v = [(0, bottom - 4)]
    return Layout(n, (0, bottom), EAST, (0, bottom - 4), h, v)


def level1():
    return [
        Task(411, [
            "Учебная задача. Её решение уже записано в окне алгоритма.",
            "Приведите Вертуню к правому краю поля, а там шагом вверх — в точку Б.",
            ALL_SIZES,
            "ПОКА впереди НЕ стена повторяет ШАГ до стены.",
        ], sizes(lambda n: Layout(n, (1, 6), EAST, (n - 1, 5))),
            algorithm(seq(WhileNoWall("S"), "T S")), target=True, time=600, study=True,
            note="учебная: шаги до стены"),
        Task(412, [
            "Допрыгайте до верхнего края поля, а потом пройдите по нему",
            "шагами до левого верхнего угла — в точку Б.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (n - 4, n - 3), NORTH, (0, 0))),
            algorithm(seq(WhileNoWall("J"), "T", WhileNoWall("S"))), target=True, time=240,
            note="прыжки до края, шаги до угла"),
        Task(413, [
            "Нарисуйте пунктирную линию до правого края поля,",
            "а у края — черту в одну клетку вниз.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, ((n - 1) % 2, 5), EAST)),
            algorithm(seq(WhileNoWall("S J"), "R S")), target=False, time=240,
            note="пунктир до края"),
        Task(414, [
            "Нарисуйте лесенку из левого нижнего угла поля в правый верхний,",
            "а в правом верхнем углу — шаг влево по краю поля.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST)),
            algorithm(seq(WhileNoWall("S T S R"), "U S")), target=False, time=300,
            note="лесенка через всё поле",
            good=[("разворот в конце как два поворота направо",
                   algorithm(seq(WhileNoWall("S T S R"), "R R S")))]),
        Task(415, [
            "В стене есть проход. Вертуня стоит у стены и смотрит на неё.",
            "Найдите проход и пройдите сквозь него в точку Б прыжками.",
            "Цикл ПОКА впереди стена повторяется, пока перед Вертуней стена.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (5, n - 2), EAST, (6, 3), [],
                                  [(5, y) for y in range(n) if y != 3])),
            algorithm(seq(WhileWall("T J R"), "J")), target=True, time=300,
            note="поиск прохода: ПОКА впереди стена"),
    ]


def level2():
    return [
        Task(421, [
            "Прыжками пройдите через проход в стене, спуститесь за ней до нижнего края",
            "и прыгните вправо — в точку Б. Проход выше Вертуни.",
            "Одинаковые циклы прыжков опишите процедурой.", ALL_SIZES,
        ], sizes(lambda n: Layout(n, (1, {12: 9, 13: 10, 14: 12, 15: 11}[n]), EAST, (7, n - 1),
                                  [], [(5, y) for y in range(n)
                                       if y != {12: 4, 13: 6, 14: 3, 15: 7}[n]])),
            algorithm(seq("@прыжки", WhileWall("T J R"), "J R @прыжки T J"),
                      прыжки=WhileNoWall("J")),
            target=True, time=360, note="проход в стене, прыжки до стены процедурой",
            good=[("лишний прыжок перед циклом",
                   algorithm(seq("J @прыжки", WhileWall("T J R"), "J R @прыжки T J"),
                             прыжки=WhileNoWall("J"))),
                  ("подъём тоже процедурой",
                   algorithm("@прыжки @подъём J R @прыжки T J", прыжки=WhileNoWall("J"),
                             подъём=WhileWall("T J R"))),
                  ("поиск прохода и прыжок в него процедурой, как на странице урока",
                   algorithm("@прыжки @проход R @прыжки T J", прыжки=WhileNoWall("J"),
                             проход=seq(WhileWall("T J R"), "J")))],
            wrong=[("циклы прыжков выписаны дважды, хотя просят процедуру",
                    algorithm(seq(WhileNoWall("J"), WhileWall("T J R"), "J R",
                                  WhileNoWall("J"), "T J"))),
                   ("вверх до края поля и вправо: там стена без прохода",
                    algorithm("@прыжки T @прыжки R J R @прыжки T J",
                              прыжки=WhileNoWall("J")))]),
        Task(422, [
            "Нарисуйте рамку по краю поля.",
            ALL_SIZES,
            "Все четыре стороны рамки рисуются одинаково:",
            "опишите сторону процедурой.",
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST)),
            algorithm("@сторона @сторона @сторона @сторона",
                      сторона=seq(WhileNoWall("S"), "T")),
            target=False, time=360, note="рамка по краю поля, цикл в процедуре"),
        Task(423, [
            "Нарисуйте гребёнку во всю ширину поля.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, 6), EAST)),
            algorithm(WhileNoWall("T S U S T S")), target=False, time=360,
            note="гребёнка до края"),
        Task(424, [
            "Найдите проход в стене, пройдите сквозь него",
            "и дойдите до правого края поля в точку Б.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (4, n - 2), EAST, (n - 1, 2), [],
                                  [(4, y) for y in range(n) if y != 2])),
            algorithm(seq(WhileWall("T J R"), WhileNoWall("S"))), target=True, time=360,
            note="проход в стене и шаги до края"),
        Task(425, [
            "Нарисуйте флаг на мачте: мачта — от Вертуни до верхнего края поля,",
            "флаг — квадрат в одну клетку слева от верхушки мачты.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (n - 3, n - 1), NORTH)),
            algorithm(seq(WhileNoWall("S"), "T S T S T S")), target=False, time=360,
            note="мачта до края и флаг"),
    ]


def level3():
    return [
        Task(431, [
            "Заштрихуйте поле вертикальными линиями, как на образце.",
            ALL_SIZES,
            "Подумайте, какой цикл должен стоять внутри другого цикла.",
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST)),
            algorithm(WhileNoWall("T", WhileNoWall("S"), "U", WhileNoWall("J"), "T J")),
            target=False, time=480, note="штриховка: цикл в цикле",
            good=[("линия рисуется сверху вниз",
                   algorithm(WhileNoWall("T", WhileNoWall("J"), "U", WhileNoWall("S"), "T J")))]),
        Task(432, [
            "В двух стенах есть по проходу. Прыжками пройдите сквозь обе стены",
            "и встаньте сразу за второй стеной в точку Б.",
            "Путь до стены и проход сквозь неё опишите одной процедурой.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST, (n - 3, 3), [],
                                  [(3, y) for y in range(n) if y != 6]
                                  + [(n - 4, y) for y in range(n) if y != 3])),
            algorithm("@проход @проход",
                      проход=seq(WhileNoWall("J"), WhileWall("T J R"), "J")),
            target=True, time=480, note="два прохода, циклы в процедуре"),
        Task(433, [
            "Нарисуйте рамку по краю поля с зубчиками внутрь, как на образце.",
            "Опишите сторону рамки процедурой.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST)),
            algorithm("@сторона @сторона @сторона @сторона",
                      сторона=seq(WhileNoWall("T S U S T S"), "T")),
            target=False, time=480, note="рамка с зубчиками"),
        Task(434, [
            "Обойдите прыжками огороженный участок посреди поля сверху и справа,",
            "до клетки под его правым нижним углом — в точку Б.",
            ALL_SIZES,
            "Обход вдоль стены, пока она впереди, и прыжок за угол опишите процедурой.",
        ], sizes(block),
            algorithm(seq(WhileNoWall("J"), "@вдоль R @вдоль R @вдоль"),
                      вдоль=seq(WhileWall("T J R"), "J")),
            target=True, time=480, note="обход огороженного участка",
            discovery=("Прыжки до участка, три обхода с прыжком за угол и два поворота направо "
                   "между ними нужны все. Короче выходит, только если поворот направо "
                   "делится между процедурой (ПОВОРОТ в её конце) и основным алгоритмом "
                   "(два ПОВОРОТ после вызова): это находка, а не то, что просит условие."),
            good=[("прыжок за угол в основном алгоритме: на 2 команды длиннее, засчитано",
                   algorithm(seq(WhileNoWall("J"), "@вдоль J R @вдоль J R @вдоль J"),
                             вдоль=WhileWall("T J R")))]),
        Task(435, [
            "Нарисуйте горку: лестницу вверх до верхнего края поля",
            "и лестницу вниз до правого края.",
            "Обе лестницы рисует одна процедура.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 7), NORTH)),
            algorithm("@лестница R @лестница", лестница=WhileNoWall("S R S T")),
            target=False, time=480, note="горка из двух лестниц"),
    ]


def level4():
    return [
        Task(441, [
            "Нарисуйте на всём поле решётку из квадратов, как на образце.",
            "Опишите процедурами линию и ряд линий поперёк поля. Линия — поворот налево,",
            "путь туда и обратно и снова поворот налево.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST)),
            algorithm("@линия @полосы T @линия @полосы",
                      линия=seq("T", WhileNoWall("S"), "U", WhileNoWall("J"), "T"),
                      полосы=WhileNoWall("J @линия")),
            target=False, time=600, note="решётка во всё поле",
            proof=("Линия — цикл шагов до края, разворот (два ПОВОРОТ) и цикл прыжков "
                   "назад: 4; следующая линия начинается на клетку дальше, поперёк линии, "
                   "поэтому до линии и после неё нужно по повороту (2) и между линиями "
                   "прыжок (1). Обе серии линий идут в разные стороны: между ними ещё "
                   "один ПОВОРОТ. Меньше 4 + 2 + 1 + 1 = 8 не выходит."),
            wrong=[("сначала линии вдоль нижнего края, поворот направо: на 5 длиннее",
                    algorithm("@линия @полосы U @линия @полосы",
                              линия=seq(WhileNoWall("S"), "U", WhileNoWall("J"), "R"),
                              полосы=WhileNoWall("J R @линия"))),
                   ("поворот перед линией в основном алгоритме и в цикле: на 2 длиннее",
                    algorithm("T @линия @полосы U @линия @полосы",
                              линия=seq(WhileNoWall("S"), "U", WhileNoWall("J"), "T"),
                              полосы=WhileNoWall("J T @линия")))]),
        Task(442, [
            "Пройдите по коридору, который закручивается к середине поля,",
            "до его конца — в точку Б.",
            ALL_SIZES,
        ], sizes(spiral),
            algorithm(WhileNoWall(WhileNoWall("S"), "T")), target=True, time=600,
            note="спиральный коридор"),
        Task(443, [
            "Нарисуйте змейку, как на образце: вверх до края поля, шаг вправо,",
            "вниз до края, шаг вправо — и так до правого края поля.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, ((n - 1) % 2, n - 1), EAST)),
            algorithm(WhileNoWall("T", WhileNoWall("S"), "R S R", WhileNoWall("S"), "T S")),
            target=False, time=600, note="змейка до правого края"),
        Task(444, [
            "Пройдите по извилистому коридору до тупика в точку Б.",
            ALL_SIZES,
        ], sizes(serpentine),
            algorithm(WhileNoWall(WhileNoWall("S"), "T S T", WhileNoWall("S"), "R S R")),
            target=True, time=600, note="извилистый коридор"),
        Task(445, [
            "В трёх стенах есть по проходу. Прыжками пройдите сквозь все стены",
            "и встаньте сразу за третьей стеной в точку Б.",
            "Проход в третьей стене ниже, чем во второй.",
            "Проход вверх через стену опишите процедурой.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST, (n - 2, 6), [],
                                  [(2, y) for y in range(n) if y != 5]
                                  + [(5, y) for y in range(n) if y != 2]
                                  + [(n - 3, y) for y in range(n) if y != 6])),
            algorithm(seq("@вверх @вверх", WhileNoWall("J"), WhileWall("R J T"), "J"),
                      вверх=seq(WhileNoWall("J"), WhileWall("T J R"))),
            target=True, time=600, note="три прохода: вверх и вниз",
            good=[("прыжок в проход внутри процедуры: на команду длиннее, засчитано",
                   algorithm(seq("@вверх @вверх", WhileNoWall("J"), WhileWall("R J T"), "J"),
                             вверх=seq(WhileNoWall("J"), WhileWall("T J R"), "J")))],
            proof=("До каждой стены нужен цикл прыжков (1), вдоль стены — цикл с поворотом "
                   "к стене и обратно и прыжком (5 и для третьей стены 5); в проход "
                   "Вертуню проводит следующий цикл прыжков, а за третьей стеной нужен "
                   "один прыжок: 1 + 5 в процедуре, 1 + 5 + 1 в основном, 13. Поворот к "
                   "стене и обратно — это ПОВОРОТ и три ПОВОРОТ, иначе Вертуня не смотрит "
                   "на стену при проверке.")),
    ]


def levels():
    return [level1(), level2(), level3(), level4()]
