#include "work/ui/condition_chooser.h"

#include <QPushButton>
#include <algorithm>

#include "work/ui/work_controls.h"

namespace vertunya {

ConditionChooser::ConditionChooser(QWidget* parent, const char* name, const Choice& first,
                                   const Choice& second)
    : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    MakeRaised(this);
    // The button that Return, Enter or Space would press is plainly marked.
    setStyleSheet(QStringLiteral(
        "QPushButton:focus { border: 2px solid palette(highlight); border-radius: 3px;"
        " background: palette(light); }"));
    First = MakeButton(this, first.name, QString::fromUtf8(first.caption),
                       QString::fromUtf8(first.hint));
    Second = MakeButton(this, second.name, QString::fromUtf8(second.caption),
                        QString::fromUtf8(second.hint));
    const int width = std::max(First->sizeHint().width(), Second->sizeHint().width()) + 12;
    const int height = std::max(First->sizeHint().height(), 25);
    First->setGeometry(4, 4, width, height);
    Second->setGeometry(4, 8 + height, width, height);
    resize(width + 8, 2 * height + 12);
    hide();
}

}  // namespace vertunya
