#pragma once

// The work window's command panel PPPanelSystCom: a button for every row of the table of
// commands, in its three groups under their captions.

#include <QFrame>
#include <array>
#include <cstddef>

#include "algorithm/commands.h"
#include "work/work_window_geometry.h"

class QLabel;
class QPushButton;

namespace vertunya {

class CommandPanel : public QFrame {
  public:
    // `unit` is the layout unit the buttons' sizes and gaps are taken from.
    CommandPanel(QWidget* parent, int unit, const LayoutRect& place);

    QPushButton* Button(Command command) const {
        return buttons_[static_cast<std::size_t>(command)];
    }
    // The groups' captions, switched with the panel's stage.
    const std::array<QLabel*, 5>& Labels() const { return labels_; }

  private:
    void AddLabel(std::size_t index, const char* name, const char* text);
    void AddButtons(CommandGroup group);

    int unit_;
    // Where the next caption or button goes.
    int top_;
    std::array<QLabel*, 5> labels_{};
    std::array<QPushButton*, kCommandTable.size()> buttons_{};
};

}  // namespace vertunya
