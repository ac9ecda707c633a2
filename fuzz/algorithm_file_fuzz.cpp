// Any bytes as a pupil's algorithm file: loaded, run stepwise with Stop pressed at a
// chosen yield, then edited by operations that the input's first bytes choose.

#include "editor/algorithm_file.h"
#include "editor/editing.h"
#include "fuzz_support.h"
#include "scratch_dir.h"
#include "world/executor.h"
#include "world/interpreter.h"

using namespace vertunya;

namespace {

// A condition of the table, picked by the operation.
Condition ConditionFrom(uint8_t op) {
    return kConditionTable[op % kConditionTable.size()].condition;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Byte 0 sets when Stop is pressed, bytes 1 to 24 are the editing operations, and the rest is
    // the file's text, which is empty when the input has exactly 25 bytes.
    constexpr std::size_t kOperationBytes = 24;
    if (size < kOperationBytes + 1) return 0;
    const auto& dir = fuzz::Scratch();
    const std::string path = dir.Write(
        "pupil.txt", fuzz::AsText(data + kOperationBytes + 1, size - kOperationBytes - 1));
    fuzz::QuietMessages messages;
    AlgorithmEditor editor(messages, 16);
    if (!LoadAlgorithmFile(path, editor, messages)) return 0;

    NullFieldView view;
    // The host counts yields from 1, so the added 1 lets a zero byte stop at the first yield; a
    // byte of 255 stops at the 766th.
    fuzz::StoppingHost host(data[0] * 3 + 1);
    bool warned = true;
    World world(view, host, messages, warned);
    // The host has to exist before the world that takes it, so the flag can be connected only
    // here; until then its Yield presses nothing.
    host.stop_flag = &world.StopFlag;
    world.field.Size = 12;
    world.field.HorizontalWalls = {{4, 4}};
    world.executor = {3, 3, kSouth};
    world.StatementPause = 0;
    world.TurnPause = 0;
    world.BlinkPause = 0;
    editor.SetRunInProgress(true);
    Interpreter(world, editor.Text()).RunLines(RunForm::Stepwise);
    editor.SetRunInProgress(false);

    for (std::size_t i = 1; i <= kOperationBytes; ++i) {
        const uint8_t op = data[i];
        editor.SelectLine(op % 32);
        switch ((op >> 5) % 8) {
            case 0:
                // The remainder keeps to Step, Jump and Turn, the commands whose action is
                // InsertLine.
                editor.InsertCommand(static_cast<Command>(op % 3));
                break;
            case 1:
                editor.InsertBranch(ConditionFrom(op));
                break;
            case 2:
                editor.InsertLoop(ConditionFrom(op));
                break;
            case 3:
                editor.EnterNewProcedureName(
                    op & 1 ? ProcedurePanelMode::Call : ProcedurePanelMode::Describe,
                    std::string(1, static_cast<char>('a' + op % 4)));
                break;
            case 4:
                editor.DeleteLine();
                break;
            case 5:
                editor.DeleteConstruct();
                break;
            case 6:
                op & 1 ? editor.DeleteElse() : editor.DeleteProcedure();
                break;
            default:
                op & 1 ? editor.PressDeleteKey() : editor.InsertComment("x");
                break;
        }
    }
    return 0;
}
