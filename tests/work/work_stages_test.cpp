#include "work/work_stages.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "work/work_window_geometry.h"

namespace vertunya {
namespace {

// The table of the stages as the work window's description gives it, column by column:
// Before start, Начать, Разработка, Отладка. "—" leaves the item as it was; "on*" is
// "off, then on/enabled by the task start", which the entry itself leaves off.
struct StageRow {
    StageItem item;
    std::array<const char*, 4> cells;
};

constexpr std::array<StageRow, kStageItemCount> kDescribedTable = {{
    {StageItem::MenuBegin, {"on", "off", "off", "off"}},
    {StageItem::MenuWork, {"off", "on*", "off", "on"}},
    {StageItem::MenuDebug, {"off", "off", "on", "off"}},
    {StageItem::MenuPattern, {"off", "off", "on", "off"}},
    {StageItem::MenuOptim, {"off", "off", "on", "off"}},
    {StageItem::MenuHelp, {"off", "on", "on", "on"}},
    {StageItem::MenuSize, {"off", "on*", "—", "—"}},
    {StageItem::MenuQuit, {"off", "on", "on", "on"}},
    {StageItem::RunButtons, {"off", "off", "off", "on"}},
    {StageItem::KeyButton, {"off", "on*", "—", "—"}},
    {StageItem::CommandPanel, {"off", "off", "on", "off"}},
    {StageItem::AlgorithmList, {"off", "off", "on", "off"}},
    {StageItem::Statistics, {"hidden", "hidden", "shown", "—"}},
    {StageItem::TimeGauge, {"covered", "shown if ticked", "—", "—"}},
}};

StageSetting FromDescription(const std::string& cell) {
    if (cell == "on") return StageSetting::On;
    if (cell == "off" || cell == "on*") return StageSetting::Off;
    if (cell == "—") return StageSetting::Keep;
    if (cell == "hidden") return StageSetting::Hidden;
    if (cell == "shown") return StageSetting::Shown;
    if (cell == "covered") return StageSetting::Covered;
    if (cell == "shown if ticked") return StageSetting::ShownIfTicked;
    ADD_FAILURE() << "unknown cell " << cell;
    return StageSetting::Keep;
}

TEST(WorkStagesTest, EveryCellIsAsDescribed) {
    constexpr std::array<WorkStage, 4> stages = {WorkStage::BeforeStart, WorkStage::Begin,
                                                 WorkStage::Development, WorkStage::Debugging};
    for (const StageRow& row : kDescribedTable) {
        for (std::size_t column = 0; column < stages.size(); ++column) {
            EXPECT_EQ(StageSettingOf(stages[column], row.item), FromDescription(row.cells[column]))
                << StageItemName(row.item) << ", stage column " << column;
        }
    }
}

TEST(WorkStagesTest, BeforeStartLeavesOnlyBeginEnabled) {
    for (StageItem item : kAllStageItems) {
        const StageSetting s = StageSettingOf(WorkStage::BeforeStart, item);
        EXPECT_NE(s, StageSetting::Keep) << StageItemName(item);
        EXPECT_EQ(s == StageSetting::On, item == StageItem::MenuBegin) << StageItemName(item);
    }
}

TEST(WorkStagesTest, EveryCommandButtonIsEnabledWithTheCommandPanel) {
    // A button on a panel that is switched off would be a control the pupil cannot read.
    for (const CommandRow& row : kCommandTable) {
        for (WorkStage stage : {WorkStage::BeforeStart, WorkStage::Begin, WorkStage::Development,
                                WorkStage::Debugging}) {
            EXPECT_EQ(CommandStageSetting(stage, row),
                      StageSettingOf(stage, StageItem::CommandPanel))
                << row.button << ", stage " << static_cast<int>(stage);
        }
    }
}

TEST(WorkWindowGeometryTest, ScreenOf1024PixelsGivesTheDescribedLayout) {
    EXPECT_EQ(LayoutUnitFor(1024, 768, 40), 10);
    const WorkWindowGeometry g = ComputeWorkWindowGeometry(10, 1024);
    EXPECT_EQ(g.ClientHeight, 686);
    EXPECT_EQ(g.AlgorithmList.Width, 290);
    EXPECT_EQ(g.AlgorithmList.Height, 520);
    EXPECT_EQ(g.FieldPanel.Width, 520);
    EXPECT_EQ(g.FieldPanel.Height, 520);
    EXPECT_EQ(g.FieldInner, (LayoutRect{10, 10, 500, 500}));
    EXPECT_EQ(g.HalfRows, 16);
    EXPECT_EQ(g.ToolBar, (LayoutRect{217, 1, 272, 25}));
    // Each control one unit from its neighbour, as laid out by role.
    EXPECT_EQ(g.TaskPanel.Top, 36);
    EXPECT_EQ(g.CommandPanel.Top, g.TaskPanel.Bottom() + 10);
    EXPECT_EQ(g.AlgorithmList.Left, g.CommandPanel.Right() + 10);
    EXPECT_EQ(g.FieldPanel.Left, g.AlgorithmList.Right() + 10);
    EXPECT_EQ(g.TaskPanel.Right(), g.FieldPanel.Right());
    EXPECT_EQ(g.Statistics.Bottom(), g.AlgorithmList.Bottom());
    EXPECT_EQ(g.MarksTop, g.AlgorithmList.Bottom() + 20);
    EXPECT_EQ(g.GaugeStrip, (LayoutRect{974, g.AlgorithmList.Top + 5, 20, 500}));
    EXPECT_EQ(g.TimerLabelTop, g.GaugeStrip.Bottom() + 20);
    EXPECT_EQ(g.TimerLabelLeft, 964);
    EXPECT_EQ(g.CheckTimerLeft, 944);
    EXPECT_EQ(g.ProcedurePanel, (LayoutRect{8, 136, 265, 169}));
    EXPECT_EQ(g.CommentPanel, (LayoutRect{120, 240, 281, 65}));
    EXPECT_EQ(g.StatusBar.Bottom(), 686);
}

TEST(WorkWindowGeometryTest, UnitKeepsTheWindowOnTheScreen) {
    struct Case {
        int width, height, non_client, unit;
    };
    constexpr std::array<Case, 5> cases = {{
        {1920, 1080, 50, 15},  // the height decides: 26 + 66 * 15 = 1016
        {1280, 1024, 50, 12},  // the width decides
        {1600, 1200, 50, 15},  // 16 would put the gauge strip into the field
        {1024, 600, 50, 7},    // a low screen
        {300, 200, 50, 4},     // never below four
    }};
    for (const Case& c : cases) {
        const int unit = LayoutUnitFor(c.width, c.height, c.non_client);
        EXPECT_EQ(unit, c.unit) << c.width << "x" << c.height;
        const WorkWindowGeometry g = ComputeWorkWindowGeometry(unit, c.width);
        if (unit == 4) continue;  // a screen too small for any layout gets the smallest
        EXPECT_LE(g.ClientHeight + c.non_client, c.height) << c.width << "x" << c.height;
        EXPECT_LE(g.GaugeStrip.Right(), c.width);
        EXPECT_LT(g.FieldPanel.Right(), g.GaugeStrip.Left);
    }
}

// A wide screen keeps the window one piece: the gauge stands beside the field at every size,
// and the floating panels open beside the field only where there is room for them.
TEST(WorkWindowGeometryTest, WideScreensKeepTheGaugeAndPanelsBesideTheField) {
    struct Case {
        int width, height, unit;
        bool beside;
    };
    constexpr int kPanelWidth = 272, kPatternHeight = 300, kOptimalHeight = 260;
    for (const Case c : {Case{1024, 768, 10, false}, Case{1280, 1024, 12, false},
                         Case{1920, 1080, 15, true}, Case{2560, 1440, 20, true}}) {
        const int unit = LayoutUnitFor(c.width, c.height, 50);
        ASSERT_EQ(unit, c.unit) << c.width;
        const WorkWindowGeometry g = ComputeWorkWindowGeometry(unit, c.width);
        EXPECT_EQ(g.GaugeStrip.Left - g.FieldPanel.Right(), unit + 4) << c.width;
        const FloatingPanelPlaces places =
            PlaceFloatingPanels(g, kPanelWidth, kPatternHeight, kOptimalHeight);
        if (!c.beside) {
            // Over the right end of the task panel, both at one place.
            EXPECT_EQ(places.Pattern,
                      (LayoutPoint{g.TaskPanel.Right() - kPanelWidth + 20, g.TaskPanel.Top}))
                << c.width;
            EXPECT_EQ(places.Optimal, places.Pattern) << c.width;
            continue;
        }
        EXPECT_GT(places.Pattern.Left, g.GaugeStrip.Right()) << c.width;
        EXPECT_LE(places.Pattern.Left + kPanelWidth, g.ClientWidth) << c.width;
        EXPECT_EQ(places.Pattern.Top, g.TaskPanel.Top) << c.width;
        EXPECT_EQ(places.Optimal.Left, places.Pattern.Left) << c.width;
        EXPECT_GE(places.Optimal.Top, places.Pattern.Top + kPatternHeight) << c.width;
        EXPECT_LE(places.Optimal.Top + kOptimalHeight, g.StatusBar.Top) << c.width;
    }
    // A screen too low to stack them puts the optimal panel where the pattern is.
    WorkWindowGeometry low = ComputeWorkWindowGeometry(7, 1920);
    const FloatingPanelPlaces low_places = PlaceFloatingPanels(low, kPanelWidth, 300, 260);
    EXPECT_EQ(low_places.Optimal, low_places.Pattern);
}

}  // namespace
}  // namespace vertunya
