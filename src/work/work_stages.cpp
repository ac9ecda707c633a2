#include "work/work_stages.h"

#include <cstddef>

namespace vertunya {

namespace {

using S = StageSetting;

// One row per item, in the order of StageItem; the columns are Before start, Начать,
// Разработка and Отладка. What the task start enables afterwards (Разработка, the size
// menu, the study button) is done by the task start itself, not by the entry.
constexpr std::array<std::array<StageSetting, kWorkStageCount>, kStageItemCount> kTable = {{
    /* MenuBegin     */ {S::On, S::Off, S::Off, S::Off},
    /* MenuWork      */ {S::Off, S::Off, S::Off, S::On},
    /* MenuDebug     */ {S::Off, S::Off, S::On, S::Off},
    /* MenuPattern   */ {S::Off, S::Off, S::On, S::Off},
    /* MenuOptim     */ {S::Off, S::Off, S::On, S::Off},
    /* MenuHelp      */ {S::Off, S::On, S::On, S::On},
    /* MenuSize      */ {S::Off, S::Off, S::Keep, S::Keep},
    /* MenuQuit      */ {S::Off, S::On, S::On, S::On},
    /* RunButtons    */ {S::Off, S::Off, S::Off, S::On},
    /* KeyButton     */ {S::Off, S::Off, S::Keep, S::Keep},
    /* CommandPanel  */ {S::Off, S::Off, S::On, S::Off},
    /* AlgorithmList */ {S::Off, S::Off, S::On, S::Off},
    /* Statistics    */ {S::Hidden, S::Hidden, S::Shown, S::Keep},
    /* TimeGauge     */ {S::Covered, S::ShownIfTicked, S::Keep, S::Keep},
}};

}  // namespace

StageSetting StageSettingOf(WorkStage stage, StageItem item) {
    return kTable[static_cast<std::size_t>(item)][static_cast<std::size_t>(stage)];
}

StageSetting CommandStageSetting(WorkStage stage, const CommandRow& row) {
    bool on = false;
    switch (stage) {
        case WorkStage::BeforeStart:
            on = row.stages.before_start;
            break;
        case WorkStage::Begin:
            on = row.stages.begin;
            break;
        case WorkStage::Development:
            on = row.stages.development;
            break;
        case WorkStage::Debugging:
            on = row.stages.debugging;
            break;
    }
    return on ? StageSetting::On : StageSetting::Off;
}

std::string_view StageItemName(StageItem item) {
    switch (item) {
        case StageItem::MenuBegin:
            return "MenuBegin";
        case StageItem::MenuWork:
            return "MenuWork";
        case StageItem::MenuDebug:
            return "MenuDebug";
        case StageItem::MenuPattern:
            return "MenuPattern";
        case StageItem::MenuOptim:
            return "MenuOptim";
        case StageItem::MenuHelp:
            return "MenuHelp";
        case StageItem::MenuSize:
            return "MenuSize";
        case StageItem::MenuQuit:
            return "MenuQuit";
        case StageItem::RunButtons:
            return "RunButtons";
        case StageItem::KeyButton:
            return "KeyButton";
        case StageItem::CommandPanel:
            return "CommandPanel";
        case StageItem::AlgorithmList:
            return "AlgorithmList";
        case StageItem::Statistics:
            return "Statistics";
        case StageItem::TimeGauge:
            return "TimeGauge";
    }
    return "?";
}

}  // namespace vertunya
