#pragma once

// The three ways an algorithm is run on the field: the pupil's debug run at one of three
// speeds, the silent run of the task's optimal solution that yields the reference trace,
// and the verifying run of the control run. Each is a series of runs, one per placement
// of the movable walls. Between runs three timers make the movable walls jump, so that the
// pupil sees that they move; the window owns the timers, this class says which are on.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "text/win1251_literal.h"
#include "world/executor.h"
#include "world/interpreter.h"

namespace vertunya {

// The pauses a run uses, in milliseconds.
struct RunSpeed {
    int StatementPause = 500;
    int TurnPause = 100;
    int BlinkPause = 100;
    friend bool operator==(const RunSpeed&, const RunSpeed&) = default;
};

enum class SpeedSetting {
    Do,          // FixToolButtonDo: slow
    Quick,       // FixToolButtonQuick: fast
    Result,      // FixToolButtonResult: full speed
    ControlRun,  // the control run
    Creation,    // the settings when the work window is created
};

RunSpeed SpeedOf(SpeedSetting setting);
void ApplySpeed(World& world, RunSpeed speed);

// One placement number, 1 or 2, for each of the `count` movable walls.
struct WallVariant {
    std::array<int, kMaxMovableWalls> Placements{};
    int Count = 0;
    friend bool operator==(const WallVariant&, const WallVariant&) = default;
};

// The 2^k variants in their order, the first wall changing slowest; none for k = 0.
std::vector<WallVariant> WallVariants(int movable_wall_count);

// "Алгоритм исполнен\rпри расположении стенки: 1 " and its plural form (Windows-1251).
std::string VariantMessageText(const WallVariant& variant);
// The same, written over `text`, whose room is used again.
void WriteVariantMessageText(const WallVariant& variant, std::string& text);

// What became of a reference run. Anything but a clean end means the task's optimal
// solution is broken and no solution can be judged against its trace.
struct ReferenceRunResult {
    bool Refused = false;  // a command of the optimal solution was refused
    RunFault Fault = RunFault::None;
    std::string MissingLine;  // for RunFault::MissingEndLine, Windows-1251
    bool Complete() const { return !Refused && Fault == RunFault::None; }
};

// The pupil's message for a broken reference run (Windows-1251); empty for a clean one.
std::string BrokenReferenceText(const ReferenceRunResult& result);
inline constexpr std::string_view kBrokenTaskCaption = "Ошибка. Обратитесь к разработчикам"_w;

// One placement's own part of a run: the segments drawn under it alone, and where the
// executor stood when the run under it ended. Without movable walls a run has one part,
// of a variant with no walls.
struct VariantRun {
    WallVariant Variant;
    Trace Steps;
    ExecutorState End;
};

// The alternation timers of the movable walls: Timer1, Timer2, Timer3.
inline constexpr std::array<int, kMaxMovableWalls> kWallTimerIntervalsMs = {5000, 5050, 5100};

class RunDrivers {
  public:
    // `text` and `names` are the pupil's algorithm and its ProcedureNameList as the work
    // window holds them.
    RunDrivers(World& world, AlgorithmText& text, ProcedureNameList& names);
    RunDrivers(const RunDrivers&) = delete;
    RunDrivers& operator=(const RunDrivers&) = delete;

    // Field, executor and marker back at the start, the picture without trace, and the
    // movable walls in the variant's placements.
    void SetWallVariant(const WallVariant& variant);

    // A click on a speed button: the speed's pauses, then DebugRun. While a run is in
    // progress it starts nothing, so that a click handled at a yield cannot start a run
    // inside a run; a debug run going line by line goes on from there at that speed.
    void SpeedButtonClick(SpeedSetting speed);
    // F10. Starts a debug run that stops at every line it marks, with the slow run's turns
    // and blinks and the pupil's key in place of each pause between lines; in that run it
    // goes on by one line, and a debug run at another speed stops at its next line. Marks,
    // yields and the trace are those of any debug run. Does nothing in the control run.
    void LineByLineClick();
    // The debug run in progress stops at each line and waits for the pupil.
    bool LineByLine() const { return line_by_line_; }
    // FixToolButtonStop.
    void StopButtonClick() {
        world_.StopFlag = true;
        stop_pressed_ = true;
    }
    // The last pupil's run was ended by Stop (a time-out inside a debug run presses it too),
    // not by a refusal or a missed point Б.
    bool StoppedByPupil() const { return stop_pressed_; }

    void DebugRun();
    // Runs the optimal solution silently under every variant; leaves the ReferenceTrace.
    // The pupil's lines, current line and procedure names are put back exactly.
    ReferenceRunResult ReferenceRun(const AlgorithmText& reference,
                                    const ProcedureNameList& reference_names);
    // DebugRun plus the point Б test after each variant; leaves the PupilTrace, the
    // executor where the run ended and StopFlag.
    void VerifyingRun();

    void ShowMovableWalls();
    void ToggleMovableWall(int i);

    // A tick of timer i (0..2). A tick of a timer that is off is stale and does nothing.
    void WallTimerTick(int i);
    bool WallTimerOn(int i) const;
    const std::array<bool, kMaxMovableWalls>& WallTimers() const { return wall_timers_; }

    // The parts of the last pupil's run and of the last reference run, placement by
    // placement in the order run; a run that ended early has no parts after the one it
    // ended in. What the field shows of a failed check is taken from them.
    const std::vector<VariantRun>& PupilVariantRuns() const { return pupil_runs_; }
    const std::vector<VariantRun>& ReferenceVariantRuns() const { return reference_runs_; }

    // A pupil's run (DebugRun or VerifyingRun) is executing; the window is yielding to it.
    bool Running() const { return running_; }

    World& TheWorld() { return world_; }
    // The pupil's algorithm as the window holds it.
    const AlgorithmText& PupilText() const { return text_; }

  private:
    class LineGate;

    // Makes a line current and shows it; a line the text does not have is not marked.
    void MarkLine(int index);
    // The start of DebugRun and VerifyingRun: the executor at А, the line after НАЧ
    // marked, no Stop pending and no trace yet.
    void BeginPupilRun();
    // The stepwise runs of DebugRun and VerifyingRun.
    void RunPupilVariants(bool test_target);
    void SwitchOffWallTimers(int movable_wall_count);

    World& world_;
    AlgorithmText& text_;
    ProcedureNameList& names_;
    std::array<bool, kMaxMovableWalls> wall_timers_{};
    std::vector<VariantRun> pupil_runs_;
    std::vector<VariantRun> reference_runs_;
    // WallVariants(k) for every k, made once.
    std::array<std::vector<WallVariant>, kMaxMovableWalls + 1> variants_;
    // Lists of parts forgotten, for the parts of the next series (see VariantPart).
    std::vector<Trace> spare_traces_;
    // The optimal solution while it runs, and the pupil's work while it waits beside it.
    AlgorithmText reference_text_;
    ProcedureNameList reference_names_;
    // The text of the last placement's message.
    std::string message_;
    bool running_ = false;
    bool debug_running_ = false;
    bool line_by_line_ = false;
    bool next_line_asked_ = false;
    bool stop_pressed_ = false;
};

}  // namespace vertunya
