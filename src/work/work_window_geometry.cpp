#include "work/work_window_geometry.h"

#include <algorithm>

namespace vertunya {

namespace {
constexpr int kToolBarBottom = 26;
// Client height = kToolBarBottom + kClientUnits * U.
constexpr int kClientUnits = 66;
constexpr int kMinUnit = 4;
}  // namespace

int LayoutUnitFor(int screen_width, int available_height, int non_client_height) {
    int unit = screen_width / 100;
    // The field ends at 96U; the gauge strip, its label and its box need the rest.
    unit = std::min(unit, screen_width / 101);
    const int height_for_client = available_height - non_client_height - kToolBarBottom;
    unit = std::min(unit, height_for_client / kClientUnits);
    return std::max(unit, kMinUnit);
}

int ClientHeightFor(int unit) { return kToolBarBottom + kClientUnits * unit; }

int FieldPictureSide(int unit, int n) {
    const int cell = 48 * unit / n;
    return n * cell + 2 * unit;
}

WorkWindowGeometry ComputeWorkWindowGeometry(int unit, int screen_width) {
    const int u = unit;
    WorkWindowGeometry g;
    g.Unit = u;
    g.ClientWidth = screen_width;
    g.ClientHeight = ClientHeightFor(u);
    g.ToolBar = {217, 1, 272, 25};

    g.CommandPanel.Left = u;
    g.CommandPanel.Width = 12 * u;
    g.AlgorithmList.Left = g.CommandPanel.Right() + u;
    g.AlgorithmList.Width = 29 * u;
    g.FieldPanel.Left = g.AlgorithmList.Right() + u;
    g.FieldPanel.Width = 52 * u;
    g.FieldPanel.Height = 52 * u;

    g.TaskPanel.Left = u;
    g.TaskPanel.Top = g.ToolBar.Bottom() + u;
    g.TaskPanel.Width = g.FieldPanel.Right() - u;
    g.TaskPanel.Height = 6 * u;

    g.CommandPanel.Top = g.TaskPanel.Bottom() + u;
    g.AlgorithmList.Top = g.CommandPanel.Top;
    g.AlgorithmList.Height = g.FieldPanel.Height;
    g.FieldPanel.Top = g.AlgorithmList.Top;
    g.FieldInner = {u, u, 50 * u, 50 * u};

    g.Statistics.Left = g.CommandPanel.Left;
    g.Statistics.Width = g.CommandPanel.Width;
    g.Statistics.Height = 13 * u;
    g.Statistics.Top = g.AlgorithmList.Bottom() - g.Statistics.Height;
    g.CommandPanel.Height = g.Statistics.Top - u - g.CommandPanel.Top;

    g.MarksTop = g.AlgorithmList.Bottom() + 2 * u;
    g.MarksHeight = 2 * u - 2;
    g.MarksWidth = 30 * u;

    // Beside the field, as on a screen 1024 pixels wide (14 pixels off at U 10), so that a
    // wide screen leaves its spare width right of the gauge and not between it and the field.
    g.GaugeStrip.Left = g.FieldPanel.Right() + u + 4;
    g.GaugeStrip.Top = g.AlgorithmList.Top + 5;
    g.GaugeStrip.Width = 2 * u;
    g.GaugeStrip.Height = FieldPictureSide(u, 12);
    g.TimerLabelTop = g.GaugeStrip.Bottom() + 20;
    g.TimerLabelLeft = g.GaugeStrip.Left - 10;
    g.CheckTimerLeft = g.TimerLabelLeft - 20;

    g.StatusBar = {0, g.ClientHeight - 2 * u, screen_width, 2 * u};
    // At U 10 the two panels stand at (8, 136) and (120, 240).
    g.ProcedurePanel = {u - 2, g.CommandPanel.Top + 3 * u, 265, 169};
    g.CommentPanel = {12 * u, g.CommandPanel.Top + 134 * u / 10, 281, 65};
    g.HalfRows = g.AlgorithmList.Height / kAlgorithmRowHeight / 2;
    return g;
}

FloatingPanelPlaces PlaceFloatingPanels(const WorkWindowGeometry& g, int width, int pattern_height,
                                        int optimal_height) {
    const int u = g.Unit;
    const int top = g.TaskPanel.Top;
    // Right of the gauge, where the screen is wide enough to leave the field free; the
    // optimal panel under the pattern when both fit above the status bar.
    const int beside = g.GaugeStrip.Right() + u;
    if (beside + width <= g.ClientWidth) {
        const int below = top + pattern_height + u;
        const bool stacked = below + optimal_height <= g.StatusBar.Top;
        return {{beside, top}, {beside, stacked ? below : top}};
    }
    const LayoutPoint over{g.TaskPanel.Right() - width + 20, top};
    return {over, over};
}

namespace {

bool Overlap(const LayoutRect& a, const LayoutRect& b) {
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

bool Inside(const LayoutRect& inner, const LayoutRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

}  // namespace

std::optional<LayoutRect> PlaceClearOf(const LayoutRect& panel, const LayoutRect& keep_clear,
                                       const LayoutRect& screen,
                                       const std::vector<LayoutRect>& taken) {
    constexpr int kGap = 4;
    const int w = panel.Width;
    const int h = panel.Height;
    // Beside the kept area the panel keeps its height on the screen where it can; below it,
    // its place across.
    const int top = std::clamp(panel.Top, screen.Top, std::max(screen.Top, screen.Bottom() - h));
    const int left = std::clamp(panel.Left, screen.Left, std::max(screen.Left, screen.Right() - w));
    const LayoutRect candidates[] = {
        panel,
        {keep_clear.Right() + kGap, top, w, h},
        {keep_clear.Right() + kGap, keep_clear.Top, w, h},
        {left, keep_clear.Bottom() + kGap, w, h},
        {keep_clear.Left - kGap - w, top, w, h},
        {keep_clear.Left - kGap - w, keep_clear.Top, w, h},
    };
    for (LayoutRect candidate : candidates) {
        if (!Inside(candidate, screen) || Overlap(candidate, keep_clear)) continue;
        // Another panel there already: the next free place down the same column.
        for (const LayoutRect& other : taken) {
            if (Overlap(candidate, other)) candidate.Top = other.Bottom() + kGap;
        }
        if (!Inside(candidate, screen) || Overlap(candidate, keep_clear)) continue;
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const LayoutRect& other) { return Overlap(candidate, other); })) {
            continue;
        }
        return candidate;
    }
    return std::nullopt;
}

}  // namespace vertunya
