#include "command_replay.h"

#include <stdexcept>

namespace vertunya::bench {

namespace {

ReplayCode CodeOf(std::string_view line) {
    switch (RecogniseLine(line)) {
        case LineKind::Turn:
            return ReplayCode::Turn;
        case LineKind::Step:
            return ReplayCode::Step;
        case LineKind::Jump:
            return ReplayCode::Jump;
        default:
            return ReplayCode::Other;
    }
}

const Trace& TraceOf(const World& world, bool silent) {
    return silent ? world.ReferenceTrace : world.PupilTrace;
}

}  // namespace

void ReplayRecorder::LineMarked(int index) {
    // Every run marks its line 0 first; so does a placement of the walls just before it.
    // The drivers' own marks between a clearing of the field and the next run belong to no
    // run.
    if (index == 0) {
        between_runs_ = false;
        // The placement's mark, then the run's own: the first stands for no executed line.
        if (!segments_.empty() && segments_.back().steps.size() == 1) {
            segments_.pop_back();
            --marks_;
        }
        ReplaySegment segment;
        segment.silent = world_->SilentSteps;
        segment.field = world_->field;
        segment.start = world_->executor;
        segment.start_trace = TraceOf(*world_, segment.silent);
        segments_.push_back(std::move(segment));
    }
    if (between_runs_) return;
    ++marks_;
    segments_.back().steps.emplace_back(index,
                                        CodeOf(text_->lines[static_cast<std::size_t>(index)]));
    Note();
}

// The state after the last command so far: a run's last event is the mark of "КОН" (or a
// line after it) in the whole-text form and the yield after its last line in the stepwise one.
void ReplayRecorder::Note() {
    if (between_runs_) return;
    ReplaySegment& segment = segments_.back();
    segment.end = world_->executor;
    segment.end_trace = TraceOf(*world_, segment.silent);
}

std::vector<ReplaySegment> ReplayRecorder::TakeSegments() {
    std::vector<ReplaySegment> segments = std::move(segments_);
    segments_.clear();
    return segments;
}

void PrepareReplay(World& world, const ReplaySegment& segment, std::optional<WallGrid>& grid) {
    world.LookUpWallsIn(nullptr);
    grid.reset();
    world.field = segment.field;
    grid.emplace(world.field);
    world.executor = segment.start;
    world.SilentSteps = segment.silent;
    world.StopFlag = false;
    world.LookUpWallsIn(&*grid);
    (segment.silent ? world.ReferenceTrace : world.PupilTrace) = segment.start_trace;
}

bool ReplayMatches(const World& world, const ReplaySegment& segment) {
    return !world.StopFlag && world.executor == segment.end &&
           TraceOf(world, segment.silent) == segment.end_trace;
}

void CheckReplay(World& world, AlgorithmText& text, const std::vector<ReplaySegment>& segments) {
    std::optional<WallGrid> grid;
    for (const ReplaySegment& segment : segments) {
        PrepareReplay(world, segment, grid);
        PlayReplay(world, text, segment);
        if (!ReplayMatches(world, segment)) {
            throw std::runtime_error("a replay of the executed commands does not end as its run");
        }
    }
    world.LookUpWallsIn(nullptr);
}

}  // namespace vertunya::bench
