/*
 * Replays an algorithm on a World with a silent view and reports the first case it fails. The task
 * and its optimal solution are loaded first; then, size by size, the reference run is followed by
 * the verifying run of the pupil's algorithm, and FindFailedCase looks at the outcome. Fault is
 * filled when the judging itself could not be done and Case when the algorithm failed; both stay
 * empty when it passed.
 */
#include "tasks/attempt_replay.h"

#include "algorithm/algorithm_text.h"
#include "host/messages.h"
#include "tasks/optimal_solution.h"
#include "tasks/task_definition.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"
#include "world/interpreter.h"
#include "world/run_drivers.h"
#include "world/run_host.h"

namespace vertunya {

namespace {

// The runs are silent: what they would tell is of no use to the replay; the first message
// of a broken course is kept to say why nothing could be judged.
class QuietMessages : public Messages {
  public:
    void Show(MessageIcon, std::string_view, std::string_view text) override { Keep(text); }
    bool Ask(std::string_view, std::string_view) override { return false; }
    void ShowErrorBox(std::string_view text) override { Keep(text); }
    std::string first;

  private:
    void Keep(std::string_view text) {
        if (first.empty()) first = text;
    }
};

// A pupil's run that never ends is ended, as a pupil would press Stop.
class BoundedRunHost : public NullRunHost {
  public:
    static constexpr long long kYieldBound = 2'000'000;
    // The flag goes up at yield 2,000,001; the count runs on even while no flag is attached.
    void Yield() override {
        if (++yields_ > kYieldBound && stop_flag) *stop_flag = true;
    }
    // Called between the reference run and the pupil's, so that the yields of the first are not
    // charged to the second.
    void Restart() { yields_ = 0; }
    bool* stop_flag = nullptr;

  private:
    long long yields_ = 0;
};

}  // namespace

AttemptReplay ReplayAttempt(const std::string& program_dir, int task_number, int ordinal,
                            const std::vector<std::string>& algorithm, int single_size) {
    AttemptReplay replay;
    QuietMessages messages;
    TaskDefinition task;
    if (!LoadTaskDefinition(program_dir, task_number, task, messages)) {
        replay.Fault =
            Join({"задача "_w, IntToText(task_number), " не читается: "_w, messages.first});
        return replay;
    }
    OptimalSolution optimal;
    if (LoadOptimalSolution(program_dir, task_number, ordinal, task.HasTarget, optimal, messages) !=
        OptimalLoadResult::Loaded) {
        replay.Fault = Join({"у задачи "_w, IntToText(task_number), " нет оптимального решения"_w});
        return replay;
    }
    NullFieldView silent_view;
    bool warned = true;
    BoundedRunHost host;
    World world(silent_view, host, messages, warned);
    // Attached only here, since the World takes the host in its constructor and its flag does not
    // exist before that.
    host.stop_flag = &world.StopFlag;
    AlgorithmText pupil;
    pupil.lines = algorithm;
    ProcedureNameList names = CollectProcedureNames(pupil);
    RunDrivers drivers(world, pupil, names);
    AlgorithmText reference;
    reference.lines = optimal.Lines;
    for (int n = kMinFieldSize; n <= kMaxFieldSize; ++n) {
        if (task.SeveralSizes ? !task.IsSizeAvailable(n) : n != single_size) continue;
        world.field = Field{};
        world.field.Size = static_cast<int16_t>(n);
        if (!SelectFieldLayout(task, world.field)) continue;
        ApplySpeed(world, SpeedOf(SpeedSetting::ControlRun));
        const ReferenceRunResult result = drivers.ReferenceRun(reference, optimal.ProcedureNames);
        // An incomplete reference run leaves nothing to judge against, so the replay ends with a
        // fault instead of a case held against the pupil.
        if (!result.Complete()) {
            replay.Fault = BrokenReferenceText(result);
            return replay;
        }
        host.Restart();
        drivers.VerifyingRun();
        replay.Case = FindFailedCase(drivers, world.field, world.StopFlag);
        if (replay.Case) return replay;
    }
    return replay;
}

}  // namespace vertunya
