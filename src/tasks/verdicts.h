#pragma once

// The verdicts of the solution check: how the pupil's counts of commands, procedures,
// branches and loops are weighed against the optimal solution's once the executor has
// reached point Б and drawn the right trace, and every text the pupil is told.
// All texts are Windows-1251.

#include <string>
#include <string_view>

#include "text/win1251_literal.h"

namespace vertunya {

// The four counts the check weighs.
struct Counts {
    int Commands = 0;
    int Procedures = 0;
    int Branches = 0;
    int Loops = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

enum class VerdictBox {
    Information,  // a box with the caption "Сообщение"
    Offer,        // OfferComparison: the text and the question whether to compare
};

struct Verdict {
    VerdictBox Box = VerdictBox::Information;
    std::string Text;
    bool Solved = false;
};

// The words after a number, by its value: 1; 2, 3 or 4; any other.
std::string_view CommandWord(long long d);
std::string_view ProcedureWord(long long d);
std::string_view BranchWord(long long d);

// Rules A to D of a task on one field size.
Verdict WeighSingleSize(const Counts& pupil, const Counts& optimal);
// The commands table of a task on several field sizes.
Verdict WeighSeveralSizes(const Counts& pupil, const Counts& optimal);

namespace verdict_text {
inline constexpr std::string_view kMessageCaption = "Сообщение"_w;
inline constexpr std::string_view kComparisonCaption = "Сравните ваше решение с оптимальным"_w;
inline constexpr std::string_view kComparisonQuestion = "Показать оптимальное решение?"_w;
inline constexpr std::string_view kOptimal = "Поздравляем!\rВы нашли оптимальное решение!"_w;
inline constexpr std::string_view kMissedTarget =
    "Ваше решение НЕ верно!\rВы не попали в точку Б!"_w;
inline constexpr std::string_view kWrongTrace =
    "Ваше решение НЕ верно!\rНарисованный след не точен!"_w;
inline constexpr std::string_view kEarlyStop = "Ваше решение НЕ верно!"_w;
// The pupil pressed Stop during the check: the algorithm did not end, which is what the
// pupil is told, rather than what the half-run drew.
inline constexpr std::string_view kStoppedByPupil =
    "Проверка остановлена кнопкой «Стоп»:\rваш алгоритм не закончил работу.\r"
    "Задача не решена."_w;
inline constexpr std::string_view kStudySolved =
    "Задача была объявлена учебной.\rБаллы за решение не начисляются. "_w;
inline constexpr std::string_view kStudyNotSolved =
    "Задача была объявлена учебной.\rПравильное решение задачи не получено. "_w;
inline constexpr std::string_view kLessonOverCaption = "Урок заканчивается"_w;
inline constexpr std::string_view kLessonOver =
    "Истекло время урока, но ваше решение будет проверено."_w;
inline constexpr std::string_view kTaskOverCaption = "Проверка решения задачи"_w;
inline constexpr std::string_view kTaskOver =
    "Истекло время решения задачи, но ваше решение будет проверено."_w;
inline constexpr std::string_view kSaveCaption = "Сохранить алгоритм"_w;
inline constexpr std::string_view kSaveQuestion = "Сохранить текст алгоритма в файле?"_w;
}  // namespace verdict_text

// The failures of one size of a task on several sizes ("14x14", with a Latin x).
std::string SizeMissedTargetText(int n);
std::string SizeWrongTraceText(int n);
// The comparison question for a verdict text.
std::string ComparisonQuestionText(std::string_view text);

}  // namespace vertunya
