"""Topic 5, complex algorithms: procedures, branches and loops together, and at the last
level procedures that call themselves under a wall test.

Movable walls and several field sizes come together here: the control run tries every
placement on every size. A procedure that calls itself remembers how far it went, which
no loop can do, so the tasks of the last level ask for exactly that.
"""

from course import Task
from model import (EAST, NORTH, SOUTH, IfNoWall, IfWall, Layout, Wall, WhileNoWall, WhileWall,
                   algorithm, seq)

SIZES = (12, 13, 14, 15)
ALL_SIZES = "Поля разного размера: от 12x12 до 15x15."
UNION = "На образце — след при всех положениях стенок."


# Where Вертуня starts in the recursion tasks: a different distance from every edge on
# every size, so that no loop to an edge and no fixed count of commands lands right.
SLOPE_START = {12: 9, 13: 11, 14: 10, 15: 12}  # row of А in 542
SLOPE_TOP = {12: 5, 13: 6, 14: 7, 15: 6}  # the row under the wall in 542
RETURN_START = {12: 3, 13: 6, 14: 4, 15: 8}  # column of А in 543
LINES_START = {12: 3, 13: 5, 14: 2, 15: 6}  # column of А in 544
RISE_START = {12: (4, 10), 13: (3, 11), 14: (6, 12), 15: (5, 11)}  # А in 545


def sizes(make):
    return {n: make(n) for n in SIZES}


def V(x, y):
    return Wall("V", x, y)


def H(x, y):
    return Wall("H", x, y)


def floor(n, holes, y=6):
    """The floor under row y: walls on the bottom edges of its cells, but for the holes."""
    return [(x, y) for x in range(n) if x not in holes]


def corridor(n, obstacles):
    """A corridor along row 6 with a ceiling that ends over the last cell; each obstacle
    either closes the corridor or the way round it below."""
    ceiling = [(x, 5) for x in range(n - 1)]
    movable = [(V(x, 6), H(x, 6)) for x in obstacles]
    return Layout(n, (0, 6), NORTH, (n - 1, 6), ceiling, [], movable)


def level1():
    return [
        Task(511, [
            "Учебная задача. Её решение уже записано в окне алгоритма.",
            "Нарисуйте дорожку по полу до правого края поля.",
            "Над ямами Вертуня прыгает.",
            "В цикле Вертуня поворачивается к полу и ветвлением проверяет,",
            "есть ли под ним пол.",
        ], {12: Layout(12, (0, 6), EAST, None, floor(12, (3, 4, 8)))},
            algorithm(WhileNoWall("R", IfWall("T S", "T J"))), target=False, time=600,
            study=True, note="учебная: цикл с ветвлением, дорожка над ямами"),
        Task(512, [
            "Допрыгайте до стенки, потом до верхнего края поля,",
            "а по верхнему краю пройдите шагами до левого угла — в точку Б.",
            "Стенка стоит в одном из двух мест.",
        ], {12: Layout(12, (1, 8), EAST, (0, 0), [], [], [(V(5, 8), V(8, 8))])},
            algorithm(seq(WhileNoWall("J"), "T", WhileNoWall("J"), "T", WhileNoWall("S"))),
            target=True, time=300, note="прыжки до стенки, где бы она ни стояла, и шаги до угла",
            good=[("прыжки до стены процедурой",
                   algorithm(seq("@прыжки T @прыжки T", WhileNoWall("S")),
                             прыжки=WhileNoWall("J")))]),
        Task(513, [
            "Нарисуйте полоску из квадратов до правого края поля,",
            "а у края — черту в одну клетку вниз.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, 6), EAST)),
            algorithm(seq(WhileNoWall("S T S T S T S T J"), "R S")),
            target=False, time=300, note="полоска квадратов до края"),
        Task(514, [
            "Допрыгайте до стены, прыжком пройдите через открытую дверь, допрыгайте",
            "до правого края поля и по нему до верхнего угла — в точку Б.",
            "В стене две двери, одна из них закрыта.", ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, 4), EAST, (n - 1, 0), [],
                                  [(n - 5, y) for y in range(n) if y not in (3, 5)],
                                  [(V(n - 5, 3), V(n - 5, 5))])),
            algorithm(seq(WhileNoWall("J"), "T J R", IfWall("R J2 T"), "J", WhileNoWall("J"),
                          "T", WhileNoWall("J"))),
            target=True, time=360, note="дверь в стене на разных полях",
            discovery=("Условие велит пройти дверь прыжком, и первый уровень так и решает. "
                       "Прыжок сквозь дверь может сделать и цикл прыжков до правого края: "
                       "на команду короче, это находка ученика; на следующем уровне (521) "
                       "так решает оптимальное."),
            good=[("прыжки до стены процедурой",
                   algorithm(seq("@прыжки T J R", IfWall("R J2 T"), "J @прыжки T @прыжки"),
                             прыжки=WhileNoWall("J"))),
                  ("прыжок сквозь дверь делает цикл: короче",
                   algorithm(seq(WhileNoWall("J"), "T J R", IfWall("R J2 T"), WhileNoWall("J"),
                                 "T", WhileNoWall("J")))),
                  ("прыжок в дверь в обеих ветвях: на 1 длиннее, засчитано",
                   algorithm(seq(WhileNoWall("J"), "T J R", IfWall("R J2 T J", "J"),
                                 WhileNoWall("J"), "T", WhileNoWall("J"))))]),
        Task(515, [
            "Нарисуйте гребёнку во всю ширину поля.",
            "Там, где над гребёнкой стенка, зуба нет.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, 6), EAST, None, [(2, 5), (5, 5), (6, 5), (n - 3, 5)])),
            algorithm(WhileNoWall("T", IfNoWall("S U S T", "R"), "S")), target=False, time=360,
            note="гребёнка с пропусками",
            discovery=("Каждая ветвь сама поворачивает Вертуню к правому краю: так пишет "
                       "ученик первого уровня. Если и без зуба развернуться (два ПОВОРОТ), обе "
                       "ветви кончаются лицом вниз, и поворот к краю становится общим после "
                       "ВСЁ: на команду короче, это находка."),
            good=[("разворот в обеих ветвях, поворот после ВСЁ: короче",
                   algorithm(WhileNoWall("T", IfNoWall("S U S", "U"), "T S"))),
                  ("зуб прыжком назад", algorithm(WhileNoWall("T", IfNoWall("S U J T", "R"), "S"))),
                  ("зуб процедурой",
                   algorithm(WhileNoWall("T", IfNoWall("@зуб", "R"), "S"), зуб="S U S T"))]),
    ]


def level2():
    return [
        Task(521, [
            "В стене две двери, одна из них закрыта.",
            "Найдите открытую дверь, прыжком пройдите в неё",
            "и допрыгайте до правого верхнего угла — в точку Б.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST, (n - 1, 0), [],
                                  [(4, y) for y in range(n) if y not in (3, 6)],
                                  [(V(4, 6), V(4, 3))])),
            algorithm(seq(WhileNoWall("J"), WhileWall("T J R"), WhileNoWall("J"), "T",
                          WhileNoWall("J"))),
            target=True, time=420, note="цикл находит открытую дверь",
            proof=("Цикл прыжков до стены (1), цикл вдоль стены с поворотом к ней и обратно "
                   "и прыжком (5), цикл прыжков сквозь дверь до правого края (1), поворот "
                   "вверх (1) и цикл прыжков до угла (1): 9. Правый край и угол на каждом "
                   "поле свои, поэтому оба последних пути — циклы."),
            good=[("прыжки до стены процедурой",
                   algorithm(seq("@прыжки", WhileWall("T J R"), "@прыжки T @прыжки"),
                             прыжки=WhileNoWall("J"))),
                  ("прыжок в дверь отдельно: на команду длиннее, засчитано",
                   algorithm(seq(WhileNoWall("J"), WhileWall("T J R"), "J", WhileNoWall("J"),
                                 "T", WhileNoWall("J")))),
                  ("сначала вверх, потом вправо: на 4 команды длиннее, засчитано",
                   algorithm(seq(WhileNoWall("J"), WhileWall("T J R"), "J T", WhileNoWall("J"),
                                 "R", WhileNoWall("J"))))]),
        Task(522, [
            "Нарисуйте ёлочку до верхнего края поля, как на образце.",
            "Опишите одну ветку процедурой: от ствола и обратно к нему.",
            "Подумайте, куда смотрит Вертуня, когда вернётся к стволу.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (5, n - 1), NORTH)),
            algorithm(WhileNoWall("T @ветка @ветка R S"), ветка="S U S"),
            target=False, time=420, note="ёлочка: цикл и процедура",
            good=[("ветка с разворотом к стволу: на 2 длиннее, засчитано",
                   algorithm(WhileNoWall("T @ветка U @ветка T S"), ветка="S U S U")),
                  ("обе ветки одной процедурой: на 4 длиннее, засчитано",
                   algorithm(WhileNoWall("@ветки S"), ветки="T S U S2 U S R"))]),
        Task(523, [
            "Приведите Вертуню по коридору в точку Б по следу образца.",
            "Стенка либо перегораживает коридор (её обходят снизу), либо стоит внизу.",
            "На образце — след при обоих положениях стенки. Над точкой Б потолка нет.",
        ], {12: corridor(12, (5,))},
            algorithm(WhileWall("R", IfWall("R S T S T S", "S T"))),
            target=True, time=420, note="коридор с возможной стенкой"),
        Task(524, [
            "Нарисуйте рамку по краю поля и квадратики во всех её углах,",
            "как на образце. Опишите сторону рамки с квадратиком процедурой.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST)),
            algorithm("@сторона @сторона @сторона @сторона",
                      сторона=seq(WhileNoWall("S"), "T S T S T S T S T")),
            target=False, time=420, note="рамка с квадратиками"),
        Task(525, [
            "Приведите Вертуню в точку Б прыжками по верхнему краю поля",
            "через две стены.",
            "В каждой стене две двери, одна из них закрыта.",
            "Опишите проход через стену процедурой.", ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, 0), EAST, (n - 1, 0), [],
                                  [(3, y) for y in range(n) if y not in (2, 4)]
                                  + [(n - 5, y) for y in range(n) if y not in (2, 4)],
                                  [(V(3, 2), V(3, 4)), (V(n - 5, 4), V(n - 5, 2))])),
            algorithm(seq("@стена @стена", WhileNoWall("J")),
                      стена=seq(WhileNoWall("J"), "R J2 T", IfWall("R J2 T"), "J T",
                                WhileNoWall("J"), "R")),
            target=True, time=420, note="две стены с дверями"),
    ]


def level3():
    return [
        Task(531, [
            "Приведите Вертуню в точку Б по следу образца: на нём все положения стенок.",
            "Две стенки перегораживают коридор (обход сверху) или стоят над ним.",
            "Под точкой Б пола нет. Обход кончайте лицом к полу. Поля от 12x12 до 15x15.",
        ], sizes(lambda n: Layout(n, (0, 6), SOUTH, (n - 1, 6), [(x, 6) for x in range(n - 1)],
                                  [], [(V(x, 6), H(x, 5)) for x in (3, n - 4)])),
            algorithm(WhileWall("T", IfWall("T S R S R S", "S R"))),
            target=True, time=480, note="коридор с полом: обход стенок сверху на разных полях",
            good=[("обход кончается лицом вправо, поворот к полу после ВСЁ: на 1 длиннее, "
                   "засчитано", algorithm(WhileWall("T", IfWall("T S R S R S T", "S"), "R")))]),
        Task(532, [
            "Нарисуйте дорожку по полу до правого края поля.",
            "Над ямами Вертуня прыгает, а у каждой ямы ставит вешку:",
            "черту вверх в одну клетку.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, 6), EAST, None, floor(n, (3, 4, n - 4)))),
            algorithm(WhileNoWall("R", IfWall("T S", "U S U J T J"))), target=False, time=480,
            note="дорожка над ямами с вешками"),
        Task(533, [
            "Пройдите по нижнему краю поля вправо, перелезая через две стенки,",
            "а у края поднимитесь на клетку — в точку Б.",
            "Путь до стенки и перелезание опишите одной процедурой.",
            "Каждая стенка стоит в одном из двух мест. Поля от 12x12 до 15x15.",
        ], sizes(lambda n: Layout(n, (0, n - 1), EAST, (n - 1, n - 2), [], [],
                                  [(V(2, n - 1), V(4, n - 1)),
                                   (V(n - 5, n - 1), V(n - 3, n - 1))])),
            algorithm(seq("@через @через", WhileNoWall("S"), "T S"),
                      через=seq(WhileNoWall("S"), "T S R S R S T")),
            target=True, time=480, note="перелезть через две стенки, путь и перелезание процедурой",
            proof=("Перелезание — вверх, вправо, вниз и снова вправо лицом: ПОВОРОТ, ШАГ, "
                   "три ПОВОРОТ, ШАГ, три ПОВОРОТ, ШАГ, ПОВОРОТ, 11 команд; с циклом шагов до "
                   "стенки — 12 в процедуре. После второй стенки — цикл шагов до края, "
                   "поворот и шаг вверх: 3. Меньше 15 не выходит."),
            good=[("подъём на клетку процедурой в цикле в цикле",
                   algorithm(seq(WhileNoWall("S"), "@вверх",
                                 WhileNoWall("S R S T", WhileNoWall("S"), "@вверх")),
                             вверх="T S R"))],
            wrong=[("цикл в цикле без процедуры: циклов больше",
                    algorithm(seq(WhileNoWall("S"), "T S R",
                                  WhileNoWall("S R S T", WhileNoWall("S"), "T S R")))),
                   ("путь до стенки вне процедуры: циклов больше",
                    algorithm(seq(WhileNoWall("S"), "@через", WhileNoWall("S"), "@через",
                                  WhileNoWall("S"), "T S"),
                              через="T S R S R S T")),
                   ("перелезание выписано дважды, хотя просят процедуру",
                    algorithm(seq(WhileNoWall("S"), "T S R S R S T", WhileNoWall("S"),
                                  "T S R S R S T", WhileNoWall("S"), "T S")))]),
        Task(534, [
            "Нарисуйте две ёлочки рядом, как на образце: обе — во всю высоту поля.",
            "Опишите ёлочку процедурой.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (3, n - 1), NORTH)),
            algorithm("@ёлочка R J4 R @ёлочка",
                      ёлочка=WhileNoWall("S T S U S S U S R")),
            target=False, time=480, note="две ёлочки"),
        Task(535, [
            "Нарисуйте лесенку до стенки, а потом такую же лесенку вниз до пола.",
            "Стенка стоит в одном из двух мест.", UNION,
        ], {12: Layout(12, (0, 11), NORTH, None, [], [], [(H(3, 7), H(5, 5))])},
            algorithm(seq(WhileNoWall("S R S T"), "R S R", WhileNoWall("S T S R"))),
            target=False, time=480, note="лесенка до стенки и вниз"),
    ]


def level4():
    return [
        Task(541, [
            "Переведите Вертуню прыжками в точку Б: Б на столько же клеток левее А,",
            "на сколько край поля правее А. Цикл не поможет: процедура должна",
            "вызывать сама себя, пока впереди нет стены. Поля от 12x12 до 15x15.",
        ], sizes(lambda n: Layout(n, (8, 6), EAST, (17 - n, 6))),
            algorithm("@зеркало", зеркало=IfNoWall("J @зеркало J2", "U")),
            target=True, time=600, note="симметрия: процедура вызывает сама себя",
            plain=[("циклы до краёв", algorithm(seq(WhileNoWall("J"), "U", WhileNoWall("J"))))]),
        Task(542, [
            "Нарисуйте горку: лестницу вверх до стенки и такую же лестницу вниз.",
            "Стенка на каждом поле на своей высоте.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (0, SLOPE_START[n]), NORTH, None,
                                  [(x, SLOPE_TOP[n] - 1) for x in range(n)])),
            algorithm("@горка", горка=IfNoWall("S R S T @горка S R S T", "R")),
            target=False, time=600, note="горка: вниз столько же ступенек, сколько вверх",
            discovery=("Ступенька вверх и ступенька вниз — по шесть команд, разворот у стенки — "
                   "поворот направо. Короче на одну выходит, только если последний ПОВОРОТ "
                   "ступеньки вниз вынести после ВСЁ, а разворот записать двумя ПОВОРОТ: "
                   "это находка, условие её не просит."),
            good=[("ступенька процедурой",
                   algorithm("@горка", горка=IfNoWall("@вверх @горка @вверх", "R"),
                             вверх="S R S T"))],
            plain=[("две лестницы циклами", algorithm(seq(
                WhileNoWall("S R S T"), "R", WhileNoWall("S R S T")))),
                   ("вниз до нижнего края", algorithm(seq(
                       WhileNoWall("S R S T"), "R S R", WhileNoWall("S T S R"))))]),
        Task(543, [
            "Нарисуйте линию до правого края поля и вернитесь в точку Б.",
            "Б — клетка, с которой Вертуня начал путь.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (RETURN_START[n], 7), EAST, (RETURN_START[n], 7))),
            algorithm("@туда", туда=IfNoWall("S @туда S", "U")),
            target=True, time=600, note="туда и обратно",
            good=[("обратно прыжками", algorithm("@туда", туда=IfNoWall("S @туда J", "U")))],
            plain=[("цикл туда и цикл обратно", algorithm(seq(
                WhileNoWall("S"), "U", WhileNoWall("S")))),
                   ("обратно прыжками от края", algorithm(seq(
                       WhileNoWall("S"), "U", WhileNoWall("J"), "U J3")))]),
        Task(544, [
            "Нарисуйте линию до правого края поля, а под ней —",
            "обратную линию такой же длины.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, (LINES_START[n], 4), EAST)),
            algorithm("@линия", линия=IfNoWall("S @линия S", "R J R")),
            target=False, time=600, note="две линии одной длины",
            plain=[("вторая линия циклом", algorithm(seq(
                WhileNoWall("S"), "R J R", WhileNoWall("S"))))]),
        Task(545, [
            "Допрыгайте до правого края поля, а у края прыжками поднимитесь",
            "на столько же клеток, сколько было от Вертуни до края, — в точку Б.",
            ALL_SIZES,
        ], sizes(lambda n: Layout(n, RISE_START[n], EAST,
                                  (n - 1, RISE_START[n][1] - (n - 1 - RISE_START[n][0])))),
            algorithm("@подъём", подъём=IfNoWall("J @подъём J", "T")),
            target=True, time=600, note="расстояние до края переносится вверх",
            plain=[("циклы до краёв", algorithm(seq(WhileNoWall("J"), "T", WhileNoWall("J"))))]),
    ]


def levels():
    return [level1(), level2(), level3(), level4()]
