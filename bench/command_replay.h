#pragma once

// The floor of a run: the lines that a run executed, decoded beforehand to one small code
// per executed (marked) line, replayed on the same world with the same wall grid and trace.
// Whatever an interpreter does, it has to mark every one of those lines (the pupil sees it as
// the current line) and carry out the commands among them, so a run can come near this
// replay but never beat it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "world/executor.h"
#include "world/field_view.h"

namespace vertunya::bench {

enum class ReplayCode : uint8_t { Other, Turn, Step, Jump };

// One executed line: its index in the text and what it does, in one word.
class ReplayStep {
  public:
    ReplayStep(int line, ReplayCode code)
        : word_(static_cast<uint32_t>(line) << 2 | static_cast<uint32_t>(code)) {}
    int Line() const { return static_cast<int>(word_ >> 2); }
    ReplayCode Code() const { return static_cast<ReplayCode>(word_ & 3u); }

  private:
    uint32_t word_;
};

// One run, from the mark of its line 0 to its last mark or yield.
struct ReplaySegment {
    bool silent = false;  // the whole-text form: silent steps
    Field field;
    ExecutorState start;
    Trace start_trace;  // the reference trace when silent, else the pupil's
    std::vector<ReplayStep> steps;
    ExecutorState end;
    Trace end_trace;
};

// Records what the runs on `world` mark. Give it as the world's host and view; `text` is the
// text whose lines the marks index (the drivers put the reference's lines into it for the
// reference run). Every run begins at line 0; the drivers clear the field after one run
// ends and before they put the executor back for the next.
class ReplayRecorder : public RunHost, public NullFieldView {
  public:
    void Watch(const World& world, const AlgorithmText& text) {
        world_ = &world;
        text_ = &text;
    }
    void Pause(int) override {}
    void Yield() override { Note(); }
    void LineMarked(int index) override;
    void ClearField() override { between_runs_ = true; }

    // The segments recorded so far, in the order of their runs.
    std::vector<ReplaySegment> TakeSegments();
    // The marks of the runs: their executed lines.
    int64_t Marks() const { return marks_; }

  private:
    void Note();

    const World* world_ = nullptr;
    const AlgorithmText* text_ = nullptr;
    std::vector<ReplaySegment> segments_;
    int64_t marks_ = 0;
    bool between_runs_ = true;
};

// Puts the world where the segment's run began, with its walls looked up in `grid`, as both
// forms of a run under the drivers look them up (not timed: the run's own set-up is not
// part of its lines).
void PrepareReplay(World& world, const ReplaySegment& segment, std::optional<WallGrid>& grid);

// The replay itself: each executed line marked (made the text's current line and told to the
// world's host) and its command carried out on the world.
template <bool kSilent>
void PlaySteps(World& world, AlgorithmText& text, const std::vector<ReplayStep>& steps) {
    RunHost& host = world.Host();
    for (const ReplayStep step : steps) {
        text.current = step.Line();
        host.LineMarked(step.Line());
        switch (step.Code()) {
            case ReplayCode::Turn:
                world.Turn();
                break;
            case ReplayCode::Step:
                if constexpr (kSilent) {
                    world.StepSilently();
                } else {
                    world.StepWithTrace();
                }
                break;
            case ReplayCode::Jump:
                world.Jump();
                break;
            default:
                break;
        }
    }
}

// `text` is the text the run marked its lines in.
inline void PlayReplay(World& world, AlgorithmText& text, const ReplaySegment& segment) {
    if (segment.silent) {
        PlaySteps<true>(world, text, segment.steps);
    } else {
        PlaySteps<false>(world, text, segment.steps);
    }
}

// True when the world ended the replay where the segment's run ended.
bool ReplayMatches(const World& world, const ReplaySegment& segment);

// Replays every segment once and throws unless each ends where its run ended.
void CheckReplay(World& world, AlgorithmText& text, const std::vector<ReplaySegment>& segments);

}  // namespace vertunya::bench
