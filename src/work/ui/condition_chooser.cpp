/*
 * Builds a column of equal buttons from the table of conditions, taking either the loop's or the
 * branch's wording from each row. All buttons are made and measured first and only then placed,
 * since each needs the size of the largest.
 */
#include "work/ui/condition_chooser.h"

#include <QPushButton>
#include <algorithm>

#include "text/ui/qt_text.h"
#include "work/ui/work_controls.h"

namespace vertunya {

ConditionChooser::ConditionChooser(QWidget* parent, const char* name, bool loop) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    MakeRaised(this);
    // The button that Return, Enter or Space would press is plainly marked.
    setStyleSheet(QStringLiteral(
        "QPushButton:focus { border: 2px solid palette(highlight); border-radius: 3px;"
        " background: palette(light); }"));
    int width = 0;
    int height = 25;
    for (const ConditionRow& row : kConditionTable) {
        const ConditionChoice& choice = loop ? row.loop_choice : row.branch_choice;
        QPushButton* button = MakeButton(this, std::string(choice.button).c_str(),
                                         ToQString(choice.caption), ToQString(choice.hint));
        width = std::max(width, button->sizeHint().width() + 12);
        height = std::max(height, button->sizeHint().height());
        Buttons.push_back(button);
    }
    int top = 4;
    for (QPushButton* button : Buttons) {
        button->setGeometry(4, top, width, height);
        top += height + 4;
    }
    // The last step of top already includes the gap under the last button, which serves as the
    // lower margin: three buttons 25 high start at 4, 33 and 62, and the panel is 91 high.
    resize(width + 8, top);
    hide();
}

bool ConditionChooser::IsButton(const QObject* object) const {
    return std::find(Buttons.begin(), Buttons.end(), object) != Buttons.end();
}

}  // namespace vertunya
