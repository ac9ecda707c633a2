/*
 * Stacks captions and command buttons in one column. Both helpers place a control at top_ and then
 * move top_ below it, so the order of calls in the constructor is the order on screen.
 */
#include "work/ui/command_panel.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "text/ui/qt_text.h"
#include "work/ui/work_controls.h"

namespace vertunya {

CommandPanel::CommandPanel(QWidget* parent, int unit, const LayoutRect& place)
    : QFrame(parent), unit_(unit), top_(unit / 2) {
    setObjectName(QStringLiteral("PPPanelSystCom"));
    setFrameShape(QFrame::StyledPanel);
    // Sized before anything is added: AddLabel and AddButtons both read width().
    Place(this, place);
    const int group_gap = unit;
    AddLabel(0, "LabelSystem1", "Система ");
    AddLabel(1, "LabelSystem2", "команд");
    top_ += unit / 3;
    AddButtons(CommandGroup::Executor);
    top_ += group_gap;
    AddLabel(2, "LabelProcedures", "Процедуры");
    top_ += unit / 3;
    AddButtons(CommandGroup::Procedures);
    top_ += group_gap;
    AddLabel(3, "LabelControl1", "Управляющие ");
    AddLabel(4, "LabelControl2", "структуры");
    top_ += unit / 3;
    AddButtons(CommandGroup::Control);
}

void CommandPanel::AddLabel(std::size_t index, const char* name, const char* text) {
    QLabel* label = MakeLabel(this, name, QString::fromUtf8(text));
    label->setAlignment(Qt::AlignHCenter);
    label->setGeometry(0, top_, width(), label->height());
    top_ += label->height();
    labels_[index] = label;
}

// The buttons of a group of the table of commands, in the table's order.
void CommandPanel::AddButtons(CommandGroup group) {
    // Integer arithmetic with a floor of 23 pixels: a unit of 10 gives 25, a unit of 8 would give
    // 20 and so gets 23.
    const int button_height = std::max(23, 5 * unit_ / 2);
    const int button_left = unit_ * 6 / 10;
    const int button_width = width() - 2 * button_left;
    for (const CommandRow& row : kCommandTable) {
        if (row.group != group) continue;
        QPushButton* button = MakeButton(this, std::string(row.button).c_str(),
                                         ToQString(row.caption), ToQString(row.hint));
        button->setGeometry(button_left, top_, button_width, button_height);
        top_ += button_height + unit_ / 2;
        // Stored by the command's value, not by its place on the panel, because Button() looks it
        // up that way; each value must therefore be below the table's row count.
        buttons_[static_cast<std::size_t>(row.command)] = button;
    }
}

}  // namespace vertunya
