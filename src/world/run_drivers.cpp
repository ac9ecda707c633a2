#include "world/run_drivers.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr std::string_view kMessageCaption = "Сообщение"_w;
constexpr std::string_view kErrorCaption = "Сообщение об ошибке в алгоритме"_w;

int MovableWallsOf(const Field& field) {
    return std::clamp(field.MovableWallCount, 0, kMaxMovableWalls);
}

// Sets the pupil's text and names aside for the optimal solution's and puts them back
// when the reference run leaves, whichever way it leaves. The optimal solution is copied
// into `aside` and `aside_names`, which keep its lines from one reference run to the next
// (so that copying it again finds its strings' room made), and the two are exchanged.
class PupilWorkAside {
  public:
    PupilWorkAside(AlgorithmText& text, ProcedureNameList& names, const AlgorithmText& reference,
                   const ProcedureNameList& reference_names, AlgorithmText& aside,
                   ProcedureNameList& aside_names)
        : text_(text), names_(names), aside_(aside), aside_names_(aside_names) {
        aside_ = reference;
        aside_names_ = reference_names;
        std::swap(text_, aside_);         // lstPup
        std::swap(names_, aside_names_);  // ListProcPup
    }
    ~PupilWorkAside() {
        std::swap(text_, aside_);
        std::swap(names_, aside_names_);
    }
    PupilWorkAside(const PupilWorkAside&) = delete;
    PupilWorkAside& operator=(const PupilWorkAside&) = delete;

  private:
    AlgorithmText& text_;
    ProcedureNameList& names_;
    AlgorithmText& aside_;
    ProcedureNameList& aside_names_;
};

// Keeps apart what one placement's run draws while the run's trace stays the union of
// all placements: the trace is set aside as the placement begins, and its own segments
// are added back, in the order walked, when it ends. The placement draws into a trace
// whose lists an earlier series of runs has left (`spare`), so that its steps do not
// grow new lists under every placement; the part keeps those lists as its own.
class VariantPart {
  public:
    VariantPart(Trace& trace, const ExecutorState& executor, std::vector<VariantRun>& runs,
                const WallVariant& variant, std::vector<Trace>& spare)
        : trace_(trace), executor_(executor), runs_(runs), so_far_(std::move(trace)) {
        if (!spare.empty()) {
            trace_ = std::move(spare.back());
            spare.pop_back();
        }
        trace_.Clear();
        // Room for a walk along two sides of the largest field, made once for the lists.
        trace_.HorizontalSteps.reserve(2 * kMaxFieldSize);
        trace_.VerticalSteps.reserve(2 * kMaxFieldSize);
        runs_.emplace_back().Variant = variant;
    }
    ~VariantPart() {
        VariantRun& run = runs_.back();
        run.Steps = std::move(trace_);
        run.End = executor_;
        so_far_.AddAll(run.Steps);
        trace_ = std::move(so_far_);
    }
    VariantPart(const VariantPart&) = delete;
    VariantPart& operator=(const VariantPart&) = delete;

  private:
    Trace& trace_;
    const ExecutorState& executor_;
    std::vector<VariantRun>& runs_;
    Trace so_far_;
};

// Forgets the parts of the last series of runs, keeping their lists for the next one.
void ForgetParts(std::vector<VariantRun>& runs, std::vector<Trace>& spare) {
    for (VariantRun& run : runs) spare.push_back(std::move(run.Steps));
    runs.clear();
}

// The walls of one placement, looked up in a grid while the pupil's run under it lasts:
// the wall timers are off and the window lets nothing change the field until the run ends.
class PlacementWalls {
  public:
    explicit PlacementWalls(World& world) : world_(world), grid_(world.field) {
        world_.LookUpWallsIn(&grid_);
    }
    ~PlacementWalls() { world_.LookUpWallsIn(nullptr); }
    PlacementWalls(const PlacementWalls&) = delete;
    PlacementWalls& operator=(const PlacementWalls&) = delete;

  private:
    World& world_;
    WallGrid grid_;
};

class RunningMark {
  public:
    explicit RunningMark(bool& running) : running_(running) { running_ = true; }
    ~RunningMark() { running_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    bool& running_;
};

}  // namespace

// Stands in front of the window's host during a debug run. When the run goes line by
// line, the first pause after each newly marked line waits for the pupil instead of a
// time; further pauses at the same mark (a construct's end) pass at once, so that every
// key press shows a line of its own.
class RunDrivers::LineGate : public RunHost {
  public:
    explicit LineGate(RunDrivers& drivers)
        : drivers_(drivers), host_(drivers.world_.ReplaceHost(*this)) {}
    ~LineGate() override { drivers_.world_.ReplaceHost(host_); }
    LineGate(const LineGate&) = delete;
    LineGate& operator=(const LineGate&) = delete;

    void Pause(int ms) override { host_.Pause(ms); }
    void Yield() override { host_.Yield(); }
    void LineMarked(int index) override {
        marked_ = true;
        host_.LineMarked(index);
    }
    void ShowAlgorithmList(bool shown) override { host_.ShowAlgorithmList(shown); }
    void ShowFieldPanel(bool shown) override { host_.ShowFieldPanel(shown); }
    void StayResponsive() override { host_.StayResponsive(); }
    void RunSeemsEndless() override { host_.RunSeemsEndless(); }
    void AwaitNextLine(const std::function<bool()>& released) override {
        host_.AwaitNextLine(released);
    }
    void StatementPause(int ms) override {
        const bool marked = std::exchange(marked_, false);
        if (!drivers_.line_by_line_ || drivers_.world_.StopFlag) {
            host_.StatementPause(ms);
            return;
        }
        if (!marked) return;
        drivers_.next_line_asked_ = false;
        host_.AwaitNextLine([this] {
            return drivers_.next_line_asked_ || !drivers_.line_by_line_ || drivers_.world_.StopFlag;
        });
        // Taken over by a speed button: this pause is then that speed's.
        if (!drivers_.line_by_line_) host_.StatementPause(drivers_.world_.StatementPause);
    }

  private:
    RunDrivers& drivers_;
    RunHost& host_;
    bool marked_ = false;
};

RunSpeed SpeedOf(SpeedSetting setting) {
    switch (setting) {
        case SpeedSetting::Do:
            return {500, 100, 100};
        case SpeedSetting::Quick:
            return {10, 30, 100};
        case SpeedSetting::Result:
            return {0, 0, 10};
        case SpeedSetting::ControlRun:
            return {0, 0, 100};
        case SpeedSetting::Creation:
            return {500, 100, 100};
    }
    return {};
}

void ApplySpeed(World& world, RunSpeed speed) {
    world.TurnPause = speed.TurnPause;
    world.BlinkPause = speed.BlinkPause;
    world.StatementPause = speed.StatementPause;
}

std::vector<WallVariant> WallVariants(int movable_wall_count) {
    const int k = std::clamp(movable_wall_count, 0, kMaxMovableWalls);
    std::vector<WallVariant> variants;
    if (k == 0) return variants;
    for (int number = 0; number < (1 << k); ++number) {
        WallVariant variant;
        variant.Count = k;
        // The first wall is the highest bit, so it changes slowest.
        for (int i = 0; i < k; ++i) {
            variant.Placements[static_cast<std::size_t>(i)] = ((number >> (k - 1 - i)) & 1) + 1;
        }
        variants.push_back(variant);
    }
    return variants;
}

void WriteVariantMessageText(const WallVariant& variant, std::string& text) {
    text = variant.Count == 1 ? "Алгоритм исполнен\rпри расположении стенки: "_w
                              : "Алгоритм исполнен\rпри расположении стенок: "_w;
    for (int i = 0; i < variant.Count; ++i) {
        text += IntToText(variant.Placements[static_cast<std::size_t>(i)]);
        text += ' ';
    }
}

std::string VariantMessageText(const WallVariant& variant) {
    std::string text;
    WriteVariantMessageText(variant, text);
    return text;
}

std::string BrokenReferenceText(const ReferenceRunResult& result) {
    std::string why;
    switch (result.Fault) {
        case RunFault::LineBudgetSpent:
            why = Join({"оно не заканчивается (выполнено больше "_w,
                        IntToText(Interpreter::kWholeTextLineBudget), " строк)."_w});
            break;
        case RunFault::CallsTooDeep:
            why = "процедуры в нём вызывают друг друга слишком глубоко."_w;
            break;
        case RunFault::NestingTooDeep:
            why = "команды в нём вложены друг в друга слишком глубоко."_w;
            break;
        case RunFault::MissingEndLine:
            why = Join({"в нём не хватает строки \""_w, result.MissingLine, "\"."_w});
            break;
        case RunFault::None:
            if (!result.Refused) return {};
            why = "Вертуня выдает отказ при его исполнении."_w;
            break;
    }
    return Join({"Оптимальное решение этой задачи испорчено:\r"_w, why,
                 "\rПроверить ваше решение невозможно,\rзадача не будет засчитана.\r"
                 "Сообщите об этом преподавателю."_w});
}

RunDrivers::RunDrivers(World& world, AlgorithmText& text, ProcedureNameList& names)
    : world_(world), text_(text), names_(names) {
    for (int k = 0; k <= kMaxMovableWalls; ++k) {
        variants_[static_cast<std::size_t>(k)] = WallVariants(k);
    }
}

void RunDrivers::MarkLine(int index) {
    if (!text_.HasLine(index)) return;
    text_.current = index;
    world_.Host().LineMarked(index);
}

void RunDrivers::SetWallVariant(const WallVariant& variant) {
    world_.View().ClearField();
    world_.PlaceExecutorAtStart();
    MarkLine(0);
    const int k = std::min(variant.Count, MovableWallsOf(world_.field));
    for (int i = 0; i < k; ++i) {
        const int placement = variant.Placements[static_cast<std::size_t>(i)];
        world_.View().DrawWallGhost(world_.field, i, 3 - placement);
        world_.View().DrawMovableWall(world_.field, i, placement);
        world_.field.MovableWalls[static_cast<std::size_t>(i)].State = placement;
    }
}

void RunDrivers::SpeedButtonClick(SpeedSetting speed) {
    if (running_) {
        if (line_by_line_) {
            ApplySpeed(world_, SpeedOf(speed));
            line_by_line_ = false;
        }
        return;
    }
    ApplySpeed(world_, SpeedOf(speed));
    DebugRun();
}

void RunDrivers::LineByLineClick() {
    if (running_) {
        if (!debug_running_) return;
        if (line_by_line_) {
            next_line_asked_ = true;
        } else {
            line_by_line_ = true;
            world_.StatementPause = 0;
        }
        return;
    }
    ApplySpeed(world_, SpeedOf(SpeedSetting::Do));
    world_.StatementPause = 0;
    line_by_line_ = true;
    DebugRun();
}

void RunDrivers::SwitchOffWallTimers(int movable_wall_count) {
    wall_timers_[0] = false;
    if (movable_wall_count >= 2) wall_timers_[1] = false;
    if (movable_wall_count == 3) wall_timers_[2] = false;
}

void RunDrivers::BeginPupilRun() {
    world_.View().ClearField();
    world_.PlaceExecutorAtStart();
    MarkLine(4);
    world_.View().PresentField();
    world_.StopFlag = false;
    stop_pressed_ = false;
    world_.PupilTrace.Clear();
}

void RunDrivers::DebugRun() {
    if (running_) return;
    const RunningMark mark(running_);
    const RunningMark debug(debug_running_);
    BeginPupilRun();
    {
        LineGate gate(*this);
        RunPupilVariants(false);
    }
    line_by_line_ = false;
}

void RunDrivers::VerifyingRun() {
    if (running_) return;
    const RunningMark mark(running_);
    BeginPupilRun();
    RunPupilVariants(true);
}

void RunDrivers::RunPupilVariants(bool test_target) {
    Interpreter interpreter(world_, text_);
    // Only the control run says so: a pupil watches a debug run of their own run its lines.
    interpreter.WatchForEndlessRun(test_target);
    ForgetParts(pupil_runs_, spare_traces_);
    const int k = MovableWallsOf(world_.field);
    if (k == 0) {
        int end = 0;
        {
            const PlacementWalls walls(world_);
            const VariantPart part(world_.PupilTrace, world_.executor, pupil_runs_, {},
                                   spare_traces_);
            end = interpreter.RunLines(RunForm::Stepwise);
        }
        if (!world_.StopFlag) MarkLine(end);
        return;
    }
    SwitchOffWallTimers(k);
    int end = 0;
    // The runs under the placements are one run of the text, which nothing edits while
    // it lasts: the lines are recognised once.
    bool first = true;
    for (const WallVariant& variant : variants_[static_cast<std::size_t>(k)]) {
        SetWallVariant(variant);
        world_.View().PresentField();
        {
            const PlacementWalls walls(world_);
            const VariantPart part(world_.PupilTrace, world_.executor, pupil_runs_, variant,
                                   spare_traces_);
            end = first ? interpreter.RunLines(RunForm::Stepwise)
                        : interpreter.RunLinesAgain(RunForm::Stepwise);
            first = false;
        }
        if (world_.StopFlag) return;
        WriteVariantMessageText(variant, message_);
        world_.MessageBoxes().Show(MessageIcon::Information, kMessageCaption, message_);
        // Timers still tick while the message box is open; a stop raised there (the lesson
        // running out) ends the run before the next variant begins.
        if (world_.StopFlag) return;
        const Field& field = world_.field;
        if (test_target && field.HasTarget &&
            (world_.executor.X != field.Target.X || world_.executor.Y != field.Target.Y)) {
            world_.StopFlag = true;
            world_.MessageBoxes().Show(MessageIcon::Error, kErrorCaption,
                                       "Вы не попали в точку Б!"_w);
            return;
        }
    }
    MarkLine(end);
}

ReferenceRunResult RunDrivers::ReferenceRun(const AlgorithmText& reference,
                                            const ProcedureNameList& reference_names) {
    world_.View().ClearField();
    world_.PlaceExecutorAtStart();
    world_.Host().ShowAlgorithmList(false);
    ReferenceRunResult result;
    {
        const PupilWorkAside aside(text_, names_, reference, reference_names, reference_text_,
                                   reference_names_);
        MarkLine(4);
        world_.StatementPause = 0;
        world_.TurnPause = 0;
        world_.SilentSteps = true;
        world_.Host().ShowFieldPanel(false);
        world_.StopFlag = false;
        world_.ReferenceTrace.Clear();

        Interpreter interpreter(world_, text_);
        ForgetParts(reference_runs_, spare_traces_);
        // The optimal solution's lines are recognised once for all the placements.
        bool first = true;
        const auto run_once = [&](const WallVariant& variant) {
            const VariantPart part(world_.ReferenceTrace, world_.executor, reference_runs_, variant,
                                   spare_traces_);
            if (first) {
                interpreter.RunLines(RunForm::WholeText);
            } else {
                interpreter.RunLinesAgain(RunForm::WholeText);
            }
            first = false;
            result.Fault = interpreter.Fault();
            result.MissingLine = interpreter.MissingLine();
            // Nothing can press Stop here (no yields): a set flag is a refusal or a fault.
            result.Refused = world_.StopFlag && result.Fault == RunFault::None;
        };
        const int k = MovableWallsOf(world_.field);
        if (k == 0) {
            run_once({});
        } else {
            for (const WallVariant& variant : variants_[static_cast<std::size_t>(k)]) {
                SetWallVariant(variant);
                run_once(variant);
                // A broken solution is not run again under the other placements: its trace
                // is of no use and every further refusal would blink and speak again.
                if (!result.Complete()) break;
            }
        }
    }
    world_.SilentSteps = false;
    world_.Host().ShowFieldPanel(true);
    world_.Host().ShowAlgorithmList(true);
    return result;
}

void RunDrivers::ShowMovableWalls() {
    Field& field = world_.field;
    for (MovableWall& wall : field.MovableWalls) wall.State = 0;
    const int k = MovableWallsOf(field);
    for (int i = 0; i < k; ++i) {
        world_.View().DrawWallGhost(field, i, 2);
        world_.View().DrawMovableWall(field, i, 1);
        field.MovableWalls[static_cast<std::size_t>(i)].State = 1;
    }
    for (int i = 0; i < k; ++i) wall_timers_[static_cast<std::size_t>(i)] = true;
    world_.View().PresentField();
}

void RunDrivers::ToggleMovableWall(int i) {
    Field& field = world_.field;
    if (i < 0 || i >= MovableWallsOf(field)) return;
    MovableWall& wall = field.MovableWalls[static_cast<std::size_t>(i)];
    // A grid of the walls as they stood would go on answering for the old placement.
    if (wall.State == 1 || wall.State == 2) world_.LookUpWallsIn(nullptr);
    if (wall.State == 1) {
        wall.State = 2;
        world_.View().DrawWallGhost(field, i, 1);
        world_.View().DrawMovableWall(field, i, 2);
        world_.View().PresentField();
    } else if (wall.State == 2) {
        wall.State = 1;
        world_.View().DrawWallGhost(field, i, 2);
        world_.View().DrawMovableWall(field, i, 1);
        world_.View().PresentField();
    }
}

bool RunDrivers::WallTimerOn(int i) const {
    return i >= 0 && i < kMaxMovableWalls && wall_timers_[static_cast<std::size_t>(i)];
}

void RunDrivers::WallTimerTick(int i) {
    if (WallTimerOn(i)) ToggleMovableWall(i);
}

}  // namespace vertunya
