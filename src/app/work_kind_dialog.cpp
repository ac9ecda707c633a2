/*
 * Lays out the dialog that offers three kinds of work, leaving the buttons and `state.WorkKind` to
 * ChoiceDialog.
 */
#include "app/work_kind_dialog.h"

#include <QGroupBox>
#include <QPushButton>

#include "app/window_style.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

TTaskExe9Form::TTaskExe9Form(LessonState& state, QWidget* parent)
    : ChoiceDialog(state.WorkKind, parent), TaskBox(new QGroupBox(this)) {
    setWindowTitle(ToQString("   Выберите вид работы"_w));
    FixSizeAndCentre(*this, 290, 230);

    TaskBox->setObjectName("TaskBox");
    TaskBox->setGeometry(30, 24, 230, 156);
    MakeChoiceButtons(
        *TaskBox,
        {WorkKindNameOf(kWorkLesson), WorkKindNameOf(kWorkJournal), WorkKindNameOf(kWorkFinish)},
        {55, 56, 160});

    // Centred like the box above: 95 + 100 + 95 = 290, and 10 below its lower edge at 180.
    btnReady->setGeometry(95, 190, 100, 30);
}

}  // namespace vertunya
