#!/usr/bin/env python3
"""The generator's fairness checks: each fails on a small course that has the fault and
passes on the bundled course.

    fairness_test.py
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "course"))

import course  # noqa: E402
import fairness  # noqa: E402
import generate  # noqa: E402
from model import EAST, NORTH, IfWall, Layout, Wall, WhileNoWall, algorithm, seq  # noqa: E402


def field(start=(2, 8), direction=EAST, target=None):
    return {12: Layout(12, start, direction, target)}


def jumps_task(statement):
    """A task without a pattern: three jumps to Б, which draws nothing."""
    return course.Task(901, statement, field(target=(5, 8)), algorithm("J3"), target=True,
                       time=120)


class WalkingStatement(unittest.TestCase):
    def test_a_task_without_a_pattern_must_say_jumps(self):
        with self.assertRaisesRegex(AssertionError, "does not say the moves are jumps"):
            course.check_task(jumps_task(["Приведите Вертуню в точку Б."]))
        for words in ("Приведите Вертуню в точку Б прыжками.", "ПРЫЖКАМИ — в точку Б."):
            course.check_task(jumps_task([words]))

    def test_a_pattern_task_need_not(self):
        task = course.Task(902, ["Нарисуйте линию, как на образце."], field(),
                           algorithm("S3"), target=False, time=120)
        course.check_task(task)


class CountedConstructs(unittest.TestCase):
    def test_the_statement_speaks_of_what_the_judge_counts(self):
        squares = algorithm("@квадрат @квадрат", квадрат="S T S T S T S T J2")
        branch = algorithm(seq("S2", IfWall("T S R S R S", "S2")))
        walls = {12: Layout(12, (2, 8), EAST, None, [], [],
                            [(Wall("V", 4, 8), Wall("V", 8, 8))])}
        cases = [("procedures", squares, field(), "Нарисуйте два квадрата.",
                  "Опишите квадрат процедурой."),
                 ("branches", branch, walls, "Обойдите стенку.",
                  "В решении одно ветвление.")]
        for why, solution, layouts, silent, told in cases:
            with self.subTest(why):
                with self.assertRaisesRegex(AssertionError, "the judge counts " + why):
                    course.check_task(course.Task(903, [silent], layouts, solution,
                                                  target=False))
                course.check_task(course.Task(903, [silent, told], layouts, solution,
                                              target=False))


class HintHoldingASolution(unittest.TestCase):
    # The solution of a task with two procedures, and a loop task's.
    squares = course.Task(911, ["Нарисуйте два квадрата."], field(),
                          algorithm("@квадрат @квадрат", квадрат="@сторона @сторона "
                                    "@сторона @сторона J2", сторона="S T"), target=False)
    loop = course.Task(912, ["Нарисуйте рамку."], {12: Layout(12, (0, 11), EAST)},
                       algorithm("@край @край @край @край", край=seq(WhileNoWall("S"), "T")),
                       target=False)
    # A branch task that turns left where a mirror of it turns right.
    branch = course.Task(913, ["Пройдите."], field(),
                         algorithm(seq(IfWall("T S R S R S", "S R"))), target=False)
    # One procedure among other commands: the way round a wall, and a turn of one command.
    passage = course.Task(915, ["Пройдите коридор."], field(),
                          algorithm("S2 @проход S2 @проход @влево S2", проход=IfWall(
                              "T S R S R S T", "S"), влево="T"), target=False)
    # A study task's step, written in the editor for every pupil.
    study = course.Task(916, ["Учебная."], field(), algorithm("@ступенька @ступенька",
                        ступенька="S T S R J2"), target=False, study=True)
    steps = course.Task(917, ["Нарисуйте ступеньки."], field(),
                        algorithm("@ступенька @ступенька S", ступенька="S T S R J2"),
                        target=False)

    def faults(self, example):
        return fairness.example_faults([(900, example)], [
            self.squares, self.loop, self.branch, self.passage, self.study, self.steps])

    def test_pages_that_give_a_solution_away(self):
        cases = [
            ("the same algorithm, procedures renamed",
             algorithm("@a @a", a="@b @b @b @b J2", b="S T"), 911),
            ("the loop task's main part as a procedure of the example",
             algorithm("@рамка J", рамка="@x @x @x @x", x=seq(WhileNoWall("S"), "T")), 912),
            ("every procedure of the solution, called three times",
             algorithm("@квадрат @квадрат @квадрат",
                       квадрат="@сторона @сторона @сторона @сторона J2", сторона="S T"), 911),
            ("the branch task mirrored",
             algorithm(seq(IfWall("R S T S T S", "S T"))), 913),
            ("one procedure of a solution among other commands",
             algorithm("S @обход S @обход S", обход=IfWall("T S R S R S T", "S")), 915),
            ("that procedure mirrored, inside a loop",
             algorithm(WhileNoWall("@обход"), обход=IfWall("R S T S T S R", "S")), 915),
        ]
        for why, example, number in cases:
            with self.subTest(why):
                found = self.faults(example)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"solution of {number}", found[0])

    def test_examples_of_the_method_pass(self):
        cases = [
            ("one procedure of the two", algorithm("@сторона @сторона", сторона="S T")),
            ("another drawing with procedures",
             algorithm("@крест J3 @крест", крест="@луч @луч @луч @луч", луч="S U J T")),
            ("a loop with another body", algorithm(WhileNoWall("S J"))),
            ("a solution's procedure of one turn", algorithm("S @влево S", влево="T")),
            ("a study task's procedure in another drawing",
             algorithm("@ступенька J @ступенька", ступенька="S T S R J2")),
        ]
        for why, example in cases:
            with self.subTest(why):
                self.assertEqual(self.faults(example), [])

    def test_a_study_task_may_show_its_own_solution(self):
        study = course.Task(914, ["Учебная."], field(), algorithm("S2 T S2"), target=False,
                            study=True)
        self.assertEqual(fairness.example_faults([(914, study.solution)], [study]), [])

    def test_a_page_of_a_task_without_a_pattern(self):
        page = "<p>Посмотрите на образец.</p><pre>    Надо: Воспроизвести образец</pre>"
        self.assertEqual(len(fairness.pattern_faults(901, page, False)), 1)
        self.assertEqual(fairness.pattern_faults(901, page, True), [])
        quiet = "<p>Образца здесь нет: только прыжки.</p><pre>Надо: Воспроизвести образец</pre>"
        self.assertEqual(fairness.pattern_faults(901, quiet, False), [])


class NonShortestReference(unittest.TestCase):
    @staticmethod
    def stairs(solution):
        """Two steps up with a jump after each: the jump belongs in the step's procedure."""
        return course.Task(921, ["Нарисуйте лесенку. Опишите ступеньку процедурой."],
                           field(direction=EAST), solution, target=False)

    def test_a_move_left_outside_the_procedure_is_found(self):
        task = self.stairs(algorithm("@ступенька J @ступенька J", ступенька="S T S R"))
        found = generate.shorter_faults(task)
        self.assertEqual(len(found), 1, found)
        self.assertIn("короче оптимального", found[0])

    def test_the_folded_reference_passes(self):
        task = self.stairs(algorithm("@ступенька @ступенька", ступенька="S T S R J"))
        self.assertEqual(generate.shorter_faults(task), [])

    def test_a_proof_does_not_silence_the_search_but_a_discovery_does(self):
        task = self.stairs(algorithm("@ступенька J @ступенька J", ступенька="S T S R"))
        task.proof = "ничего короче нет"
        self.assertEqual(len(generate.shorter_faults(task)), 1)
        task.discovery = "прыжок в процедуре — находка ученика"
        self.assertEqual(generate.shorter_faults(task), [])


class EveryFilling(unittest.TestCase):
    @staticmethod
    def dashes(solution):
        """A dashed line: the jump after each dash belongs in the dash's procedure."""
        return course.Task(922, ["Нарисуйте пунктир. Опишите штрих процедурой."], field(),
                           solution, target=False)

    def test_a_shorter_filling_of_the_same_constructs_is_found(self):
        from structure_search import every_filling
        found, verdict = every_filling(self.dashes(algorithm("@штрих J @штрих J", штрих="S")),
                                       course.judge)
        self.assertIsNotNone(found)
        self.assertIn("короче", verdict)

    def test_the_shortest_is_proved_by_trying_every_filling(self):
        from structure_search import every_filling
        found, verdict = every_filling(self.dashes(algorithm("@штрих @штрих", штрих="S J")),
                                       course.judge)
        self.assertIsNone(found)
        self.assertRegex(verdict, r"^all \d+ tried$")

    def test_too_many_fillings_are_not_tried(self):
        from structure_search import every_filling
        task = self.dashes(algorithm("@штрих @штрих", штрих="S J"))
        self.assertEqual(every_filling(task, course.judge, limit=10), (None, None))


class NaturalSolutions(unittest.TestCase):
    def test_every_refused_natural_solution_is_named(self):
        task = course.Task(931, ["Нарисуйте линию."], field(start=(2, 8), direction=NORTH),
                           algorithm("S3"), target=False,
                           good=[("по шагу", algorithm("S S S")),
                                 ("с лишним поворотом", algorithm("S3 T")),
                                 ("с двумя", algorithm("S3 U"))])
        found = fairness.natural_faults(task, course.judge)
        self.assertEqual(len(found), 2, found)
        self.assertTrue(all("is refused" in line for line in found))


class BundledCourse(unittest.TestCase):
    def test_no_fault(self):
        table = generate.topics()
        numbers = {}
        for _, _, ordinal, task in generate.all_tasks(table):
            task.ordinal = ordinal
            numbers[task.number] = task
        tasks = list(numbers.values())
        self.assertEqual(generate.fairness_faults(table, numbers, tasks), [])


if __name__ == "__main__":
    unittest.main()
