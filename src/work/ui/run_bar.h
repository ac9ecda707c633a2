#pragma once

// The work window's run bar ToolBarAlg: the three speeds, Stop, the hint key and the
// control run, each a picture button with its hint.

#include <QToolBar>

#include "work/work_window_geometry.h"

class QToolButton;

namespace vertunya {

class RunBar : public QToolBar {
  public:
    RunBar(QWidget* parent, const LayoutRect& place);

    QToolButton* FixToolButtonDo = nullptr;
    QToolButton* FixToolButtonQuick = nullptr;
    QToolButton* FixToolButtonResult = nullptr;
    QToolButton* FixToolButtonStop = nullptr;
    QToolButton* FixToolButtonKey = nullptr;
    QToolButton* FixToolButtonControlGo = nullptr;
};

}  // namespace vertunya
