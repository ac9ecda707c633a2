// Any bytes as an optimal solution: loaded (bare or whole), counted, then run in the
// whole-text form as the reference run does.

#include "fuzz_support.h"
#include "scratch_dir.h"
#include "tasks/optimal_solution.h"
#include "world/executor.h"
#include "world/interpreter.h"

using namespace vertunya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto& dir = fuzz::Scratch();
    dir.Write("Tasks/Dec/nro7.txt", fuzz::AsText(data + 1, size - 1));
    fuzz::QuietMessages messages;
    OptimalSolution solution;
    // Both choices come from the whole first byte, so they are not independent: 0x80 gives ordinal
    // 9 with a target, and ordinals run from 0 to 16.
    const int ordinal = data[0] % 17;
    const bool has_target = (data[0] & 0x80) != 0;
    // Any result but Loaded ends the input here, so only lines the loader accepted are run.
    if (LoadOptimalSolution(dir.Path(), 7, ordinal, has_target, solution, messages) !=
        OptimalLoadResult::Loaded) {
        return 0;
    }
    AlgorithmText text;
    text.lines = solution.Lines;
    NullFieldView view;
    NullRunHost host;
    bool warned = true;
    World world(view, host, messages, warned);
    world.field.Size = 13;
    world.field.VerticalWalls = {{2, 2}};
    world.executor = {1, 1, kEast};
    world.StatementPause = 0;
    world.TurnPause = 0;
    world.SilentSteps = true;
    Interpreter interpreter(world, text);
    // This host is given no stop flag, unlike StoppingHost, so the line budget is what ends a
    // solution that loops forever.
    interpreter.SetLineBudget(20000);
    interpreter.RunLines(RunForm::WholeText);
    return 0;
}
