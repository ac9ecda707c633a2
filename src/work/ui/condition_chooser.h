#pragma once

// A chooser of the work window (PanelIf, PanelWhile): opened by the command panel's
// ВЕТВЛЕНИЕ or ЦИКЛ, it offers the construct with each condition of the table, one button
// each, named, captioned and hinted as the table says.

#include <QFrame>
#include <vector>

#include "algorithm/conditions.h"

class QPushButton;

namespace vertunya {

class ConditionChooser : public QFrame {
  public:
    // `loop`: the loop's chooser; the branch's otherwise.
    ConditionChooser(QWidget* parent, const char* name, bool loop);

    // The buttons in the table's order: the first has the focus when the chooser opens.
    std::vector<QPushButton*> Buttons;
    bool IsButton(const QObject* object) const;
};

}  // namespace vertunya
