#pragma once

// A chooser of the work window (PanelIf, PanelWhile): opened by the command panel's
// ВЕТВЛЕНИЕ or ЦИКЛ, it offers the construct with each of its two conditions.

#include <QFrame>

class QPushButton;

namespace vertunya {

class ConditionChooser : public QFrame {
  public:
    // One of the chooser's buttons: its name, caption and hint.
    struct Choice {
        const char* name;
        const char* caption;
        const char* hint;
    };

    ConditionChooser(QWidget* parent, const char* name, const Choice& first, const Choice& second);

    QPushButton* First = nullptr;
    QPushButton* Second = nullptr;
};

}  // namespace vertunya
