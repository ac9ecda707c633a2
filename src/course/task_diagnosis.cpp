/*
 * Examines a task held in memory and tells the teacher, in Russian, what is wrong with it, chiefly
 * by running algorithms on it. A check that runs something builds its own Bench, prepares the task
 * there, gives it lines to run and then reads the world, the trace or the boxes shown.
 * DiagnoseTask goes from the statement and fields to the optimal solution, the alternatives and
 * lastly to simplified forms of the solution, and stops early where later checks would have
 * nothing to rest on. The same runs also serve to list executed commands and to look for a
 * shortest solution, while LoadHeldTask fills the held task from the course folder.
 */
#include "course/task_diagnosis.h"

#include <algorithm>

#include "algorithm/algorithm_text.h"
#include "algorithm/commands.h"
#include "course/course_check.h"
#include "course/course_folder.h"
#include "course/shortest_route.h"
#include "course/task_bench.h"
#include "host/file_io.h"
#include "tasks/solution_check.h"
#include "tasks/task_definition.h"
#include "tasks/verdicts.h"
#include "text/html_text.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"
#include "world/interpreter.h"

namespace vertunya {

namespace {

// Enough for any task a pupil can solve in a lesson; a loop that never ends stops here.
constexpr long long kDiagnosisLineBound = 200'000;

// The order of the members matters: the view refers to the host, and the bench to the view, the
// host and the messages, so each must be built after what it refers to. The host can be given the
// stop flag only in the constructor's body, when the world exists. These ties lead into the object
// itself, so a copy would still point at the first one.
struct Bench {
    BoundedRunHost host{kDiagnosisLineBound};
    CountingFieldView view{host};
    RecordedMessages messages;
    TaskBench bench{view, host, messages};
    Bench() { host.Attach(bench.world.StopFlag); }
};

bool Inside(CellPoint point, int size) {
    return point.X >= 0 && point.Y >= 0 && point.X < size && point.Y < size;
}

// The verdict of the control run on `lines` as the pupil's algorithm.
TaskOutcome JudgeLines(const HeldTask& task, const std::vector<std::string>& lines,
                       std::vector<ShownBox>* told = nullptr) {
    Bench b;
    b.bench.PrepareHeld(task.Definition, task.Solution, task.Ordinal);
    b.bench.SetAlgorithm(lines);
    // Boxes shown while the task was being prepared are dropped, so that `told` holds only what
    // the control run said.
    b.messages.Clear();
    const TaskOutcome outcome = b.bench.Judge(task.Definition.TaskNumber);
    if (told) *told = b.messages.Shown();
    return outcome;
}

// Runs `lines` as the pupil's debug run would on `size` under `variant`; false when the
// run is refused or does not end.
bool RunOn(Bench& b, const std::vector<std::string>& lines, const WallVariant& variant) {
    b.bench.SetAlgorithm(lines);
    b.bench.drivers.SetWallVariant(variant);
    World& world = b.bench.world;
    // The trace and the stop flag are left over from the previous run, and one Bench serves
    // several runs. Without clearing them, the segments of two runs would mix and an earlier stop
    // would count against this one. The new trace stays in the world for the caller to read.
    world.PupilTrace.Clear();
    world.StopFlag = false;
    Interpreter interpreter(world, b.bench.text);
    interpreter.RunLines(RunForm::Stepwise);
    return !world.StopFlag && interpreter.Fault() == RunFault::None;
}

// The form ends in Б (for a Б task) and draws the optimal solution's trace on every size
// and placement: a pupil could write it and be right.
bool RightEverywhere(const HeldTask& task, const std::vector<std::string>& form) {
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (!task.Definition.IsSizeAvailable(size)) continue;
        Bench b;
        b.bench.PrepareHeld(task.Definition, task.Solution, task.Ordinal);
        b.bench.SelectSize(size);
        ApplySpeed(b.bench.world, SpeedOf(SpeedSetting::ControlRun));
        std::vector<WallVariant> variants = WallVariants(b.bench.world.field.MovableWallCount);
        // A field without movable walls still needs one run, so an empty list gets one default
        // variant. Otherwise the loop below would be skipped and the form accepted untried.
        if (variants.empty()) variants.push_back({});
        for (const WallVariant& variant : variants) {
            if (!RunOn(b, b.bench.optimal.Lines, variant)) return false;
            // The trace must be copied, not referred to: the next RunOn clears the same PupilTrace
            // and fills it with the form's own segments, and a reference would compare that trace
            // with itself.
            const Trace reference = b.bench.world.PupilTrace;
            if (!RunOn(b, form, variant)) return false;
            const World& world = b.bench.world;
            if (task.Definition.HasTarget && (world.executor.X != world.field.Target.X ||
                                              world.executor.Y != world.field.Target.Y)) {
                return false;
            }
            if (!TracesEqual(world.PupilTrace, reference)) return false;
        }
    }
    return true;
}

std::vector<int> PlacementsOf(const WallVariant& variant) {
    std::vector<int> placements;
    for (int i = 0; i < variant.Count; ++i) {
        placements.push_back(variant.Placements[static_cast<std::size_t>(i)]);
    }
    return placements;
}

void CheckFields(const TaskDefinition& task, std::vector<std::string>& problems) {
    if (!task.HasUsableField12()) {
        problems.push_back(std::string(
            "Нет поля 12x12: с него задача начинается, без него она не может быть предложена."_w));
    }
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        const FieldLayout* layout = task.LayoutFor(size);
        // Only the 12x12 field is required; another size without a layout is passed over without a
        // problem.
        if (!layout) continue;
        const std::string where = Join({"Поле "_w, SizeText(size), ": "});
        if (!Inside(layout->Start, size))
            problems.push_back(where + std::string("точка А вне поля."_w));
        if (task.HasTarget && !Inside(layout->Target, size)) {
            problems.push_back(where + std::string("точка Б вне поля."_w));
        }
        for (int i = 0; i < layout->MovableWallCount; ++i) {
            const MovableWall& wall = layout->MovableWalls[static_cast<std::size_t>(i)];
            for (const WallSegment& placement : {wall.Placement1, wall.Placement2}) {
                if (!Inside({placement.X, placement.Y}, size)) {
                    problems.push_back(Join(
                        {where, "подвижная стенка "_w, IntToText(i + 1), " стоит вне поля."_w}));
                }
            }
            if (wall.Placement1 == wall.Placement2) {
                problems.push_back(Join({where, "оба положения подвижной стенки "_w,
                                         IntToText(i + 1), " совпадают."_w}));
            }
        }
    }
}

void CheckStatement(const HeldTask& held, std::vector<std::string>& problems) {
    const TaskDefinition& task = held.Definition;
    // The work window lists every line, empty ones too, up to the last written one.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < task.Statement.size(); ++i) {
        const std::string& line = task.Statement[i];
        if (line.empty()) continue;
        shown = i + 1;
        const std::string label =
            Join({"Строка условия "_w, IntToText(static_cast<long long>(i + 1))});
        if (line[0] == 'Z') {
            problems.push_back(
                label + std::string(" начинается с латинской Z: на ней условие оборвётся."_w));
        }
        // The text is in Windows-1251, where a character is one byte, so the size in bytes is also
        // the number of characters.
        if (static_cast<int>(line.size()) > kShownStatementWidth) {
            problems.push_back(Join({label, " длиннее "_w, IntToText(kShownStatementWidth),
                                     " знаков: в окне ученика она будет обрезана."_w}));
        }
    }
    if (shown == 0) problems.push_back(std::string("Условие задачи пусто."_w));
    if (shown > static_cast<std::size_t>(kShownStatementLines)) {
        problems.push_back(Join({"В окне ученика видны только "_w, IntToText(kShownStatementLines),
                                 " строки условия: строки после них ученик не увидит."_w}));
    }
    if (task.TimeLimit < 1 || task.TimeLimit > kMaxTimeLimit) {
        problems.push_back(std::string("Время на решение должно быть от 1 до 3599 секунд."_w));
    }
    // Either a page already in the course folder or a hint still held in memory satisfies a study
    // task.
    if (task.StudyTask && !held.HasPage && held.NewHint.empty()) {
        problems.push_back(
            std::string("Учебной задаче нужна учебная страница Tasks\\Hel\\p<N>p1.htm."_w));
    }
}

// Each size and placement: the optimal solution, run as the pupil's, must end in Б and
// draw something of a pattern.
bool CheckRuns(const HeldTask& task, std::vector<std::string>& problems) {
    // False once a run does not end, hits a wall or misses Б. A solution that draws nothing is
    // added to the problems but leaves this true, so that DiagnoseTask still goes on to judge it.
    bool sound = true;
    bool draws = false;
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (!task.Definition.IsSizeAvailable(size)) continue;
        Bench b;
        b.bench.PrepareHeld(task.Definition, task.Solution, task.Ordinal);
        b.bench.SelectSize(size);
        b.bench.SetAlgorithm(b.bench.optimal.Lines);
        ApplySpeed(b.bench.world, SpeedOf(SpeedSetting::ControlRun));
        std::vector<WallVariant> variants = WallVariants(b.bench.world.field.MovableWallCount);
        if (variants.empty()) variants.push_back({});
        for (const WallVariant& variant : variants) {
            World& world = b.bench.world;
            b.bench.drivers.SetWallVariant(variant);
            world.PupilTrace.Clear();
            world.StopFlag = false;
            Interpreter interpreter(world, b.bench.text);
            interpreter.RunLines(RunForm::Stepwise);
            const std::string where =
                Join({"Поле "_w, PlaceText(size, PlacementsOf(variant)), ": "});
            // This test comes before the one for the stop flag because the line bound raises that
            // flag as well, and an endless loop would otherwise be reported as a wall. The host
            // keeps Stopped() set, so further variants on this Bench would be reported as endless
            // too; the break leaves them, and the next size starts with a new Bench.
            if (b.host.Stopped()) {
                problems.push_back(
                    where + std::string("оптимальное решение не кончается (цикл без конца?)."_w));
                sound = false;
                break;
            }
            if (world.StopFlag || interpreter.Fault() != RunFault::None) {
                problems.push_back(
                    Join({where, "оптимальное решение упирается в стену у клетки ("_w,
                          IntToText(world.executor.X), ", ", IntToText(world.executor.Y), ")."}));
                sound = false;
                // The run broke off midway, so neither its end point nor its drawing says anything
                // about the solution.
                continue;
            }
            if (task.Definition.HasTarget && (world.executor.X != world.field.Target.X ||
                                              world.executor.Y != world.field.Target.Y)) {
                problems.push_back(
                    where + std::string("оптимальное решение не приводит Вертуню в точку Б."_w));
                sound = false;
            }
            const bool drew = !world.PupilTrace.HorizontalSteps.empty() ||
                              !world.PupilTrace.VerticalSteps.empty();
            draws = draws || drew;
            // Where a pattern task has several wall placements, a placement with no drawing is
            // named separately. With a single placement per size, only the test after the loops
            // applies, and it asks for a drawing on at least one size.
            if (!task.Definition.HasTarget && variants.size() > 1 && !drew) {
                problems.push_back(where + std::string("оптимальное решение ничего не рисует."_w));
            }
        }
    }
    if (sound && !task.Definition.HasTarget && !draws) {
        problems.push_back(
            std::string("Задача на образец, а оптимальное решение ничего не рисует."_w));
    }
    return sound;
}

std::string ToldText(const std::vector<ShownBox>& told) {
    std::string text;
    for (const ShownBox& box : told) {
        // Questions and the plain notice that the algorithm was executed give no reason for a
        // refusal, so they are left out. The rest is joined into one line: boxes "A\rB" and "C"
        // become "A B / C".
        if (box.Icon == MessageIcon::Question || StartsWith(box.Text, "Алгоритм исполнен\r"_w))
            continue;
        if (!text.empty()) text += " / ";
        for (const char c : box.Text) text += c == '\r' ? ' ' : c;
    }
    return text;
}

}  // namespace

std::string PlaceText(int size, const std::vector<int>& placements) {
    std::string text = SizeText(size);
    if (placements.empty()) return text;
    text += placements.size() == 1 ? std::string(", положение стенки"_w)
                                   : std::string(", положение стенок"_w);
    for (const int placement : placements) text += " " + IntToText(placement);
    return text;
}

// Unrolls the optimal solution into the executor commands it really carried out on one size, in
// order: a loop that makes three steps gives three step lines. The result is empty when the size
// is not available or the run was stopped.
std::vector<std::string> ExecutedCommands(const HeldTask& task, int size) {
    Bench b;
    b.bench.PrepareHeld(task.Definition, task.Solution, task.Ordinal);
    if (!b.bench.SelectSize(size)) return {};
    b.bench.SetAlgorithm(b.bench.optimal.Lines);
    ApplySpeed(b.bench.world, SpeedOf(SpeedSetting::ControlRun));
    // One list of commands can come from one placement only, so every movable wall is put in its
    // first.
    WallVariant first;
    first.Count = b.bench.world.field.MovableWallCount;
    for (int i = 0; i < first.Count; ++i) first.Placements[static_cast<std::size_t>(i)] = 1;
    b.bench.drivers.SetWallVariant(first);
    std::vector<int> marks;
    b.host.KeepMarks(&marks);
    b.bench.world.StopFlag = false;
    Interpreter interpreter(b.bench.world, b.bench.text);
    interpreter.RunLines(RunForm::Stepwise);
    if (b.bench.world.StopFlag) return {};
    std::vector<std::string> commands;
    for (const int index : marks) {
        if (index < 0 || index >= b.bench.text.LineCount()) continue;
        const std::string& line = b.bench.text.lines[static_cast<std::size_t>(index)];
        const LineKind kind = RecogniseLine(line);
        // Loop heads, conditions and other control lines are marked as well. Dropping them leaves
        // a straight row of commands that can be run with no control lines around it.
        if (IsExecutorCommand(kind)) {
            commands.push_back(Join({"    ", TrimLeading(line)}));
        }
    }
    return commands;
}

std::vector<std::string> BranchReplaced(const std::vector<std::string>& lines, std::size_t head,
                                        bool by_then) {
    if (head >= lines.size() || RecogniseLine(lines[head]) != LineKind::BranchHead) return {};
    // Zero can stand for "not found" because the search starts at head + 1, which is at least 1.
    std::size_t then_line = 0;
    std::size_t else_line = 0;
    std::size_t end_line = 0;
    int depth = 0;
    for (std::size_t i = head + 1; i < lines.size() && end_line == 0; ++i) {
        const LineKind kind = RecogniseLine(lines[i]);
        // Depth counts the branches opened inside this one. Their THEN, ELSE and end lines are met
        // at depth 1 or more and are not taken for those of the outer branch.
        if (kind == LineKind::BranchHead) ++depth;
        if (depth == 0 && kind == LineKind::Then && then_line == 0) then_line = i;
        if (depth == 0 && kind == LineKind::Else) else_line = i;
        if (kind == LineKind::BranchEnd) {
            if (depth == 0) {
                end_line = i;
            } else {
                --depth;
            }
        }
    }
    if (then_line == 0 || end_line == 0) return {};
    std::vector<std::string> replaced(lines.begin(), lines.begin() + static_cast<long>(head));
    const std::size_t then_end = else_line != 0 ? else_line : end_line;
    // A branch without ELSE has an empty second part: both bounds are then end_line, nothing is
    // copied, and the whole branch disappears from the result.
    const std::size_t from = by_then ? then_line + 1 : (else_line != 0 ? else_line + 1 : end_line);
    const std::size_t to = by_then ? then_end : end_line;
    replaced.insert(replaced.end(), lines.begin() + static_cast<long>(from),
                    lines.begin() + static_cast<long>(to));
    replaced.insert(replaced.end(), lines.begin() + static_cast<long>(end_line + 1), lines.end());
    return replaced;
}

std::vector<std::pair<int, int>> TasksSharingASolution(
    const std::vector<std::pair<int, std::vector<std::string>>>& solutions) {
    // What the solution does: its lines without the header and without comments or blanks
    // (a bare file is the main part itself), each trimmed of its indentation.
    auto body = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        // A file that starts with the algorithm's header line has its main part from the fifth
        // line on. If it is shorter than that, the loop does not run and the body is empty.
        const bool whole = !lines.empty() && StartsWith(lines[0], line_text::kAlgorithmPrefix);
        for (std::size_t i = whole ? 4 : 0; i < lines.size(); ++i) {
            const LineKind kind = RecogniseLine(lines[i]);
            if (kind == LineKind::Comment || kind == LineKind::Empty) continue;
            kept.emplace_back(TrimLeading(lines[i]));
        }
        return kept;
    };
    std::vector<std::pair<int, int>> shared;
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        const std::vector<std::string> first = body(solutions[i].second);
        // Two empty bodies would compare equal, so a solution with nothing in it is not matched at
        // all.
        if (first.empty()) continue;
        for (std::size_t j = i + 1; j < solutions.size(); ++j) {
            // One task may be listed with several solutions, and two alike under the same number
            // are no pair. The comparison is of text, so the same route written with other
            // commands does not match.
            if (solutions[i].first == solutions[j].first || body(solutions[j].second) != first)
                continue;
            // The smaller number goes first, so that a match found as 7 and 3 and another found as
            // 3 and 7 give the single pair (3, 7). The search below then keeps a pair from being
            // listed twice.
            const std::pair<int, int> pair{std::min(solutions[i].first, solutions[j].first),
                                           std::max(solutions[i].first, solutions[j].first)};
            if (std::find(shared.begin(), shared.end(), pair) == shared.end())
                shared.push_back(pair);
        }
    }
    return shared;
}

std::optional<std::vector<std::string>> ShortestSolution(const HeldTask& task, std::string& why) {
    const FieldLayout* layout = task.Definition.LayoutFor(kMinFieldSize);
    // A found route is a fixed row of commands for one field. It could not adapt to another size
    // or to a wall that moves, so such tasks are refused before any search.
    if (task.Definition.SeveralSizes || !layout || layout->MovableWallCount > 0) {
        why = "Кратчайшее решение ищется для задачи на одном поле 12x12 без подвижных стенок."_w;
        return std::nullopt;
    }
    if (task.Solution.empty()) {
        why = "Сначала запишите решение: его след задаёт, что нужно нарисовать."_w;
        return std::nullopt;
    }
    Bench b;
    b.bench.PrepareHeld(task.Definition, task.Solution, task.Ordinal);
    ApplySpeed(b.bench.world, SpeedOf(SpeedSetting::ControlRun));
    // This run is also the source of the search's input: it leaves the wanted trace in PupilTrace,
    // which is read below together with the walls of the world's field.
    if (!RunOn(b, b.bench.optimal.Lines, {})) {
        why = "Записанное решение не доходит до конца на поле 12x12."_w;
        return std::nullopt;
    }
    RouteProblem problem;
    problem.Size = kMinFieldSize;
    problem.StartX = layout->Start.X;
    problem.StartY = layout->Start.Y;
    problem.StartDirection = layout->StartDirection;
    if (task.Definition.HasTarget) {
        problem.TargetX = layout->Target.X;
        problem.TargetY = layout->Target.Y;
    }
    for (const CellPoint& wall : b.bench.world.field.HorizontalWalls)
        problem.HorizontalWalls.push_back({wall.X, wall.Y});
    for (const CellPoint& wall : b.bench.world.field.VerticalWalls)
        problem.VerticalWalls.push_back({wall.X, wall.Y});
    // The first number is the segment's kind as RouteProblem defines it: 0 for a horizontal
    // segment and 1 for a vertical one.
    for (const CellPoint& step : b.bench.world.PupilTrace.HorizontalSteps)
        problem.Trace.push_back({0, step.X, step.Y});
    for (const CellPoint& step : b.bench.world.PupilTrace.VerticalSteps)
        problem.Trace.push_back({1, step.X, step.Y});
    // A few million states answer at once; more would keep the teacher waiting.
    const std::optional<std::string> route = ShortestRoute(problem, 3'000'000);
    if (!route) {
        why = "Поиск не уложился в отведённое ему время: след слишком длинный."_w;
        return std::nullopt;
    }
    // The four header lines are taken over from the completed solution, so only the main part is
    // replaced by the route. `why` is not touched on success.
    std::vector<std::string> lines(b.bench.optimal.Lines.begin(),
                                   b.bench.optimal.Lines.begin() + 4);
    for (const char letter : *route) {
        const std::string_view command = letter == 'S'   ? line_text::kStep
                                         : letter == 'J' ? line_text::kJump
                                                         : line_text::kTurn;
        lines.push_back(Join({"    ", command}));
    }
    lines.emplace_back(line_text::kEnd);
    return lines;
}

std::string HintPageBytes(int task_number, const std::vector<std::string>& hint) {
    std::string page =
        Join({"<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
              "content=\"text/html; charset=windows-1251\">\r\n<title>",
              "Подсказка к задаче "_w, IntToText(task_number),
              "</title>\r\n</head>\r\n<body style=\"font-size: 14px;\">\r\n<h3>",
              "Подсказка к задаче "_w, IntToText(task_number), "</h3>\r\n"});
    for (const std::string& line : hint) {
        // An empty hint line gives no paragraph; the lines that have text become one paragraph
        // each.
        if (line.empty()) continue;
        // The teacher's text is shown as text, never as markup.
        page += Join({"<p>", HtmlEscaped(line), "</p>\r\n"});
    }
    page += "</body>\r\n</html>\r\n";
    return page;
}

std::optional<HeldTask> LoadHeldTask(const std::string& course_dir, int number, int ordinal,
                                     Messages& messages) {
    HeldTask held;
    held.Ordinal = ordinal;
    if (!LoadTaskDefinition(course_dir, number, held.Definition, messages)) return std::nullopt;
    const std::string solution =
        ResolveDataPath(course_dir, Join({"Tasks\\Dec\\nro", IntToText(number), ".txt"}));
    // A solution file that cannot be read leaves an empty solution and does not fail the load.
    // DiagnoseTask then reports it as not written, while a definition that does not load yields no
    // task at all.
    held.Solution = ReadTextLines(solution).value_or(std::vector<std::string>{});
    for (int k = 1; k <= kMaxAlternatives; ++k) {
        std::optional<std::vector<std::string>> lines =
            ReadTextLines(ResolveDataPath(course_dir, AlternativeFileName(number, k)));
        // The alternatives are numbered from 1 without gaps: with files 1 and 3 present and 2
        // missing, only the first is held.
        if (!lines) break;
        held.Alternatives.push_back(std::move(*lines));
    }
    held.HasPage = FileExists(
        ResolveDataPath(course_dir, Join({"Tasks\\Hel\\p", IntToText(number), "p1.htm"})));
    return held;
}

std::vector<std::string> DiagnoseTask(const HeldTask& task) {
    std::vector<std::string> problems;
    CheckStatement(task, problems);
    CheckFields(task.Definition, problems);
    // The checks from here on run the solution, so without one the problems of the statement and
    // the fields are the whole answer.
    if (task.Solution.empty()) {
        problems.push_back(std::string("Оптимальное решение не записано."_w));
        return problems;
    }
    if (const std::string fault =
            SolutionFileFault(task.Solution, task.Ordinal, task.Definition.HasTarget);
        !fault.empty()) {
        problems.push_back(Join({"Оптимальное решение — не алгоритм: "_w, fault}));
        return problems;
    }
    // The order of the two conditions matters: CheckRuns is not reached without a usable 12x12
    // field, and it adds its own problems before its result ends the diagnosis.
    if (!task.Definition.HasUsableField12() || !CheckRuns(task, problems)) return problems;

    Bench b;
    b.bench.PrepareHeld(task.Definition, task.Solution, task.Ordinal);
    const std::vector<std::string> optimal = b.bench.optimal.Lines;
    std::vector<ShownBox> told;
    const TaskOutcome outcome = JudgeLines(task, optimal, &told);
    // A study task has an outcome of its own, so expecting Solved there would refuse every correct
    // one.
    const TaskOutcome expected =
        task.Definition.StudyTask ? TaskOutcome::Study : TaskOutcome::Solved;
    bool optimal_found = false;
    for (const ShownBox& box : told)
        optimal_found = optimal_found || box.Text == verdict_text::kOptimal;
    // The right outcome is not enough: the box with the optimal verdict must have been shown as
    // well. When either is missing, the later checks are not made, since they rely on this
    // solution as the measure.
    if (outcome != expected || !optimal_found) {
        problems.push_back(
            Join({"Оптимальное решение, проверенное как решение ученика, не принято: "_w,
                  ToldText(told)}));
        return problems;
    }

    // The other correct solutions are judged as a pupil's on an ordinary task (a study task
    // gives no verdict of its own).
    HeldTask ordinary = task;
    // The flag is changed in a copy, and the caller's task stays a study task.
    ordinary.Definition.StudyTask = false;
    for (std::size_t k = 0; k < task.Alternatives.size(); ++k) {
        std::vector<ShownBox> alternative_told;
        const TaskOutcome alternative = JudgeLines(
            ordinary,
            CompleteOptimalLines(task.Alternatives[k], task.Ordinal, task.Definition.HasTarget),
            &alternative_told);
        // A refused alternative is reported and the loop goes on, so that one diagnosis names all
        // of them.
        if (alternative != TaskOutcome::Solved) {
            problems.push_back(
                Join({"Другое верное решение "_w, IntToText(static_cast<long long>(k + 1)),
                      " не принято: "_w, ToldText(alternative_told)}));
        }
    }

    const AlgorithmStatistics counts = b.bench.optimal.Statistics;
    // Tests whether the loop is needed. The commands executed on 12x12 are written out in a row
    // under the same header and tried on every available size. If a loop makes 11 steps on 12x12
    // and more on a larger field, the row of 11 fails there and nothing is reported. With one size
    // the row would naturally fit, so the test is made only for several.
    if (counts.Loops > 0 && task.Definition.SeveralSizes) {
        std::vector<std::string> unrolled(optimal.begin(), optimal.begin() + 4);
        for (std::string& command : ExecutedCommands(task, kMinFieldSize))
            unrolled.push_back(command);
        unrolled.emplace_back(line_text::kEnd);
        if (RightEverywhere(task, unrolled)) {
            problems.push_back(std::string(
                "Задача решается без цикла: команды поля 12x12, записанные подряд, принимаются на всех полях. Сделайте поля разными."_w));
        }
    }
    for (std::size_t i = 0; i < optimal.size(); ++i) {
        if (RecogniseLine(optimal[i]) != LineKind::BranchHead) continue;
        // Each branch is tried alone, nested ones included, with the others left in place. If
        // either part by itself is right on every size and placement, the condition decides
        // nothing and the fields do not force the pupil to use it. The line number in the message
        // counts from 1 in the completed solution, header included.
        for (const bool by_then : {true, false}) {
            const std::vector<std::string> replaced = BranchReplaced(optimal, i, by_then);
            if (replaced.empty()) continue;
            if (RightEverywhere(task, replaced)) {
                problems.push_back(Join({"Задача решается без ветвления: ветвление в строке "_w,
                                         IntToText(static_cast<long long>(i + 1)),
                                         by_then ? ", заменённое частью ТО, принимается."_w
                                                 : ", заменённое частью ИНАЧЕ, принимается."_w}));
            }
        }
    }
    return problems;
}

}  // namespace vertunya
