#pragma once

// The stages of work on a task in the work window and what each stage switches on. The
// window has no stage variable of its own: a stage is what its entry last set, and every
// entry reads the one table below.

#include <array>
#include <string_view>

#include "algorithm/commands.h"

namespace vertunya {

enum class WorkStage {
    BeforeStart,  // the window is new, or the next task waits for "Начать"
    Begin,        // "Начать": the task is being started
    Development,  // "Разработка": the pupil edits the algorithm
    Debugging,    // "Отладка": the pupil runs the algorithm
};
inline constexpr int kWorkStageCount = 4;

// What a stage entry does with one item of the window.
enum class StageSetting {
    Keep,           // left as it was
    Off,            // disabled
    On,             // enabled
    Hidden,         // not shown
    Shown,          // shown
    Covered,        // the time gauge is covered
    ShownIfTicked,  // the time gauge is shown when the "Таймер" box is ticked, else covered
};

// The items that the stages switch, one per row of the table.
enum class StageItem {
    MenuBegin,      // "Начать"
    MenuWork,       // "Разработка"
    MenuDebug,      // "Отладка"
    MenuPattern,    // "Образец"
    MenuOptim,      // "Оптимально"
    MenuHelp,       // "Справка"
    MenuSize,       // "Размер поля"
    MenuQuit,       // "Выход"
    RunButtons,     // the three speed buttons, Stop and the control run button
    KeyButton,      // the study materials button
    CommandPanel,   // the command panel's labels and buttons
    AlgorithmList,  // lstCom
    Statistics,     // ListStatist
    TimeGauge,      // the task's time gauge
};
inline constexpr int kStageItemCount = 14;

inline constexpr std::array<StageItem, kStageItemCount> kAllStageItems = {
    StageItem::MenuBegin,  StageItem::MenuWork,  StageItem::MenuDebug,    StageItem::MenuPattern,
    StageItem::MenuOptim,  StageItem::MenuHelp,  StageItem::MenuSize,     StageItem::MenuQuit,
    StageItem::RunButtons, StageItem::KeyButton, StageItem::CommandPanel, StageItem::AlgorithmList,
    StageItem::Statistics, StageItem::TimeGauge,
};

// What entering `stage` does with `item`.
StageSetting StageSettingOf(WorkStage stage, StageItem item);

// What entering `stage` does with the button of a command: its row of the table of
// commands names the stages that enable it; every other stage disables it.
StageSetting CommandStageSetting(WorkStage stage, const CommandRow& row);

// The item's name for messages of tests and tools.
std::string_view StageItemName(StageItem item);

}  // namespace vertunya
