/*
 * Puts one task of a course through the steps a pupil's answer goes through and turns whatever
 * goes wrong into Russian lines in UTF-8. CheckCourseTask works in stages: it loads the task's
 * files, tries the reference run, then has the bench judge the optimal solution as if a pupil had
 * written it. A stage that finds a problem before judging ends the check, because the next one
 * builds on what it loaded. Message boxes land in a RecordedMessages list, and the helpers above
 * it sort those boxes, compare them and put them on one line.
 */
#include "course/course_check.h"

#include "host/file_io.h"
#include "tasks/verdicts.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// The switch has no default, so a compiler can warn when a new icon is added; the return after it
// serves a value outside the enumeration.
std::string_view IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return "information";
        case MessageIcon::Warning:
            return "warning";
        case MessageIcon::Error:
            return "error";
        case MessageIcon::Question:
            return "question";
    }
    return "information";
}

// Only the start of the text is compared, so whatever follows the carriage return may differ from
// box to box.
bool IsVariantMessage(const ShownBox& box) {
    return box.Icon == MessageIcon::Information && box.Caption == verdict_text::kMessageCaption &&
           StartsWith(box.Text, "Алгоритм исполнен\r"_w);
}

bool IsSaveQuestion(const ShownBox& box) {
    return box.Icon == MessageIcon::Question && box.Text == verdict_text::kSaveQuestion;
}

// A task without a pattern is judged on an empty trace: a pupil who walks fails with no
// picture to compare, unless the statement says that the moves are jumps.
// A named constant: clang 14 crashes on this literal written inside the call.
constexpr std::string_view kJumpsStem = "прыжк"_w;

// Lowers a copy of the line byte by byte and looks for the stem, so "Прыжками" and "прыжком" both
// match. In Windows-1251 the capitals А..Я are 0xC0..0xDF and the small letters lie 0x20 higher:
// П, 0xCF, becomes п, 0xEF.
bool StatementSaysJumps(const std::vector<std::string>& statement) {
    for (const std::string& line : statement) {
        std::string lower = line;
        for (char& c : lower) {
            // Where char is signed, a Cyrillic byte is negative and would fail the range test
            // below without this cast.
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0xC0 && byte <= 0xDF) c = static_cast<char>(byte + 0x20);
        }
        if (lower.find(kJumpsStem) != std::string::npos) return true;
    }
    return false;
}

std::string BoxesText(const std::vector<ShownBox>& boxes) {
    std::string text;
    for (const ShownBox& box : boxes) {
        if (!text.empty()) text += " | ";
        text += EscapedText(box.Caption) + ": " + EscapedText(box.Text);
    }
    return text;
}

}  // namespace

// Converting to UTF-8 first is harmless to the loop: the bytes of a multi-byte character are 0x80
// or above, so none of them can pass for a control character.
std::string EscapedText(std::string_view win1251) {
    std::string text;
    for (const char c : Win1251ToUtf8(win1251)) {
        switch (c) {
            case '\r':
                text += "\\r";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                text += c;
        }
    }
    return text;
}

// A tab inside the caption or text comes out as a backslash and a t, so the two real tabs remain
// the field separators.
std::string BoxLine(const ShownBox& box) {
    return Join({IconName(box.Icon), "\t", EscapedText(box.Caption), "\t", EscapedText(box.Text)});
}

std::string_view OutcomeName(TaskOutcome outcome) {
    switch (outcome) {
        case TaskOutcome::Solved:
            return "solved";
        case TaskOutcome::NotSolved:
            return "not solved";
        case TaskOutcome::Study:
            return "study task";
        case TaskOutcome::NotJudged:
            return "not judged";
    }
    return "not judged";
}

std::vector<std::string> CheckCourseTask(const std::string& dir, int number, int ordinal) {
    std::vector<std::string> problems;
    // The teacher reads these lines: they are in Russian, sent out in UTF-8 like the boxes.
    const std::string name = Win1251ToUtf8("задача "_w) + std::to_string(number) + ": ";
    // The bench is built on the view, the host and the message list, so they are declared before
    // it and outlive it. The stop flag belongs to the bench's world, which is why the host is
    // attached to it afterwards.
    BoundedRunHost host(kCheckLineBound);
    CountingFieldView view(host);
    RecordedMessages messages;
    TaskBench bench(view, host, messages);
    host.Attach(bench.world.StopFlag);
    // The definition is loaded first because the two loads after it depend on HasTarget and
    // ShowsPattern. A failure does not stop the loading, so one call reports the several files a
    // task lacks.
    const bool posed = LoadTaskDefinition(dir, number, bench.task, messages);
    const OptimalLoadResult optimal =
        LoadOptimalSolution(dir, number, ordinal, bench.task.HasTarget, bench.optimal, messages);
    const PatternChoice pattern = LoadPattern(dir, number, bench.task.ShowsPattern, messages);
    for (const ShownBox& box : messages.Shown()) problems.push_back(name + BoxLine(box));
    if (!posed)
        problems.push_back(name +
                           Win1251ToUtf8("задачу не поставить: у неё нет целого поля 12x12"_w));
    if (optimal != OptimalLoadResult::Loaded)
        problems.push_back(name + Win1251ToUtf8("нет оптимального решения"_w));
    if (bench.task.ShowsPattern && pattern.Decision != PatternDecision::Shown) {
        problems.push_back(name + Win1251ToUtf8("нет рисунка образца"_w));
    }
    // For task 111 this looks for Tasks\Hel\p111p1.htm.
    if (bench.task.StudyTask) {
        const std::string page =
            ResolveDataPath(dir, "Tasks\\Hel\\p" + std::to_string(number) + "p1.htm");
        if (!FileExists(page)) problems.push_back(name + Win1251ToUtf8("нет учебной страницы"_w));
    }
    // From here on the task is posed, its optimal solution is loaded and a pattern it shows has
    // been found.
    if (!problems.empty()) return problems;

    bench.SelectSize(kMinFieldSize);
    // A reference solution that fails to run ends the check, since a verdict measured against it
    // would mean nothing. The fault is joined in Windows-1251 and converted together with the file
    // name.
    if (const std::string fault = bench.ReferenceRunFault(); !fault.empty()) {
        problems.push_back(name + Win1251ToUtf8(Join({"Tasks\\Dec\\nro"_w, IntToText(number),
                                                      ".txt: "_w, fault})));
        return problems;
    }
    // The list is cleared just before judging, so that what it holds afterwards comes from Judge
    // alone.
    bench.SetAlgorithm(bench.optimal.Lines);
    messages.Clear();
    const TaskOutcome outcome = bench.Judge(number);
    std::vector<ShownBox> told;
    // Variant messages and the question about saving accompany the judging and are not verdicts,
    // so they are left out of the comparison.
    for (const ShownBox& box : messages.Shown()) {
        if (!IsVariantMessage(box) && !IsSaveQuestion(box)) told.push_back(box);
    }
    // An ordinary task must give one box and the outcome Solved; a study task must give two, in
    // this order, and the outcome Study.
    std::vector<std::string_view> expected = {verdict_text::kOptimal};
    if (bench.task.StudyTask) expected.push_back(verdict_text::kStudySolved);
    // The counts are compared before the loop, which keeps expected[i] in range.
    bool as_expected = told.size() == expected.size() &&
                       outcome == (bench.task.StudyTask ? TaskOutcome::Study : TaskOutcome::Solved);
    for (std::size_t i = 0; as_expected && i < told.size(); ++i) {
        as_expected = told[i].Icon == MessageIcon::Information && told[i].Text == expected[i];
    }
    if (!as_expected) {
        problems.push_back(
            name +
            Win1251ToUtf8("её оптимальное решение, проверенное как решение ученика, даёт "_w) +
            std::string(OutcomeName(outcome)) + Win1251ToUtf8(" после: "_w) + BoxesText(told));
    }
    if (posed && !bench.task.ShowsPattern && !StatementSaysJumps(bench.task.Statement)) {
        problems.push_back(name + Win1251ToUtf8("образца нет, а в условии не сказано, что "
                                                "Вертуня идёт прыжками"_w));
    }
    return problems;
}

}  // namespace vertunya
