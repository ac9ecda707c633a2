// Any text at all, run in both forms on a field with a few walls: no crash, no hang, no
// read past the last line.

#include <cstddef>
#include <cstdint>

#include "algorithm/algorithm_text.h"
#include "fuzz_support.h"
#include "text/text_file.h"
#include "world/executor.h"
#include "world/interpreter.h"

using namespace vertunya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int stop_at = data[0] * 7 + 1;
    const int start_direction = (data[1] % 4) * 90;
    AlgorithmText text;
    text.lines = SplitLines(fuzz::AsText(data + 2, size - 2));

    NullFieldView view;
    fuzz::QuietMessages messages;
    bool warned = false;
    NullRunHost host;
    World world(view, host, messages, warned);
    fuzz::StoppingHost stepwise_host(stop_at);
    World stepwise(view, stepwise_host, messages, warned);
    stepwise_host.stop_flag = &stepwise.StopFlag;

    for (World* w : {&stepwise, &world}) {
        w->field.Size = 12;
        w->field.VerticalWalls = {{3, 3}, {5, 0}};
        w->field.HorizontalWalls = {{2, 2}};
        w->field.MovableWallCount = 1;
        w->field.MovableWalls[0] = {{'H', 6, 6}, {'V', 6, 6}, 1};
        w->executor = {4, 4, static_cast<int16_t>(start_direction)};
        w->StatementPause = 0;
        w->TurnPause = 0;
        w->BlinkPause = 0;
    }
    Interpreter(stepwise, text).RunLines(RunForm::Stepwise);
    world.SilentSteps = true;
    Interpreter whole(world, text);
    whole.SetLineBudget(20000);  // the real budget is larger; a smaller one keeps fuzzing quick
    whole.RunLines(RunForm::WholeText);
    return 0;
}
