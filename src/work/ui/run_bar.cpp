/*
 * Fills a fixed toolbar with picture-only buttons, all made by one helper that sets the name,
 * icon, size and spoken text and appends the button to the bar. The order of the calls in the
 * constructor is therefore the order from left to right. Nothing is connected to the buttons here;
 * they are kept in public members for other code to use.
 */
#include "work/ui/run_bar.h"

#include <QToolButton>

#include "text/ui/qt_text.h"
#include "work/ui/work_controls.h"
#include "work/ui/work_pictures.h"

namespace vertunya {

namespace {

// Each button shows a picture only; `spoken` is what a screen reader says for it.
QToolButton* MakeToolButton(QToolBar* bar, const char* name, ToolPicture picture,
                            const QString& hint, const QString& spoken) {
    auto* button = Named(new QToolButton(bar), name);
    button->setAccessibleName(spoken);
    button->setIcon(ToolIcon(picture));
    button->setIconSize(QSize(16, 16));
    // The fixed size keeps the buttons alike whatever the desktop style would choose, and leaves a
    // margin around the 16-pixel icon.
    button->setFixedSize(24, 23);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // The three speed buttons pass an empty hint, so no tooltip is set for them; their spoken name
    // is still there.
    if (!hint.isEmpty()) button->setToolTip(hint);
    bar->addWidget(button);
    return button;
}

}  // namespace

RunBar::RunBar(QWidget* parent, const LayoutRect& place) : QToolBar(parent) {
    setObjectName(QStringLiteral("ToolBarAlg"));
    Place(this, place);
    // Locked in place, since the bar stands at a set position in the window and must not be
    // dragged off it.
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setContentsMargins(0, 0, 0, 0);
    FixToolButtonDo =
        MakeToolButton(this, "FixToolButtonDo", ToolPicture::SlowRun, {}, U8("Выполнить медленно"));
    FixToolButtonQuick = MakeToolButton(this, "FixToolButtonQuick", ToolPicture::FastRun, {},
                                        U8("Выполнить быстро"));
    FixToolButtonResult = MakeToolButton(this, "FixToolButtonResult", ToolPicture::FullRun, {},
                                         U8("Выполнить сразу до конца"));
    addSeparator();
    FixToolButtonStop = MakeToolButton(this, "FixToolButtonStop", ToolPicture::Stop,
                                       U8("Прервать выполнение"), U8("Стоп"));
    // An empty widget of a button's size stands in for a missing button, which sets the next two
    // apart from Stop by more than a separator would.
    auto* gap = new QWidget(this);
    gap->setFixedSize(24, 23);
    addWidget(gap);
    // The pupil must know before pressing that a hint costs the task's points.
    FixToolButtonKey = MakeToolButton(
        this, "FixToolButtonKey", ToolPicture::StudyKey,
        U8("Посмотреть учебные материалы либо подсказку по задаче.\n"
           "После подсказки задача становится учебной: баллы за неё не начисляются."),
        U8("Подсказка по задаче"));
    FixToolButtonControlGo =
        MakeToolButton(this, "FixToolButtonControlGo", ToolPicture::ControlRun,
                       U8("Контрольный пуск. Ваше решение будет проверено. Переход к "
                          "следующей задаче"),
                       U8("Контрольный пуск"));
}

}  // namespace vertunya
