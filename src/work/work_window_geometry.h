#pragma once

// Where the controls of the work window stand. Everything follows the layout unit U; on
// a screen 1024 pixels wide U is 10 and the client area is 686 pixels high.

#include <optional>
#include <vector>

#include "editor/algorithm_rows.h"

namespace vertunya {

struct LayoutRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// The layout unit: the screen width div 100, made smaller where the window would not fit
// the screen's height (the area left for it, less the caption and the menu bar), or where
// the gauge strip beside the field would not fit the width. Never below 4.
int LayoutUnitFor(int screen_width, int available_height, int non_client_height);

// The height of the client area below the menu bar: 686 at U 10.
int ClientHeightFor(int unit);

struct WorkWindowGeometry {
    int Unit = 10;
    int ClientWidth = 1024;
    int ClientHeight = 686;
    LayoutRect ToolBar;        // ToolBarAlg
    LayoutRect TaskPanel;      // pnlTskNew
    LayoutRect CommandPanel;   // PPPanelSystCom
    LayoutRect AlgorithmList;  // lstCom
    LayoutRect FieldPanel;     // pnl1
    LayoutRect FieldInner;     // pnlMain, inside pnl1
    LayoutRect Statistics;     // ListStatist
    int MarksTop = 0;          // QNmbLab, NQBevel, TimeIntLab1, TimeIntLab2
    int MarksHeight = 0;       // NQBevel
    int MarksWidth = 0;        // NQBevel
    LayoutRect GaugeStrip;     // TMPanel
    int TimerLabelLeft = 0;    // TimerLab
    int TimerLabelTop = 0;
    int CheckTimerLeft = 0;     // CheckTimer, at the label's top
    LayoutRect StatusBar;       // StatusBar1
    LayoutRect ProcedurePanel;  // PanelProc, over the command panel
    LayoutRect CommentPanel;    // PanelComment, over the algorithm list
    // Half the rows of lstCom, for scrolling the edit position to the middle.
    int HalfRows = 16;
};

struct LayoutPoint {
    int Left = 0;
    int Top = 0;
    friend bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

// Where the floating "Образец" and "Оптимально" panels open, in the client area.
struct FloatingPanelPlaces {
    LayoutPoint Pattern;
    LayoutPoint Optimal;
};

// Over the right end of the task panel, both at one place, as on a screen 1024 pixels
// wide; beside the field, right of the gauge, where the screen leaves room for a panel
// `width` pixels wide there.
FloatingPanelPlaces PlaceFloatingPanels(const WorkWindowGeometry& geometry, int width,
                                        int pattern_height, int optimal_height);

// Where a floating panel, now at `panel`, stands while a verdict is told, so that nothing
// of `keep_clear` (the algorithm and the field with its failed case) is under it: where it
// is when that is clear already; else right of `keep_clear`, below it or left of it,
// inside `screen` and clear of the places `taken` by other panels; none when the screen
// has no such room, and the panel is then hidden.
std::optional<LayoutRect> PlaceClearOf(const LayoutRect& panel, const LayoutRect& keep_clear,
                                       const LayoutRect& screen,
                                       const std::vector<LayoutRect>& taken);

// The field picture's side for an n × n field with this unit as its margin.
int FieldPictureSide(int unit, int n);

WorkWindowGeometry ComputeWorkWindowGeometry(int unit, int screen_width);

}  // namespace vertunya
