#include "work/ui/run_bar.h"

#include <QToolButton>

#include "work/ui/work_controls.h"
#include "work/ui/work_pictures.h"

namespace vertunya {

namespace {

QString U8(const char* utf8) { return QString::fromUtf8(utf8); }

QToolButton* MakeToolButton(QToolBar* bar, const char* name, ToolPicture picture,
                            const QString& hint) {
    auto* button = Named(new QToolButton(bar), name);
    button->setIcon(ToolIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 23);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    if (!hint.isEmpty()) button->setToolTip(hint);
    bar->addWidget(button);
    return button;
}

}  // namespace

RunBar::RunBar(QWidget* parent, const LayoutRect& place) : QToolBar(parent) {
    setObjectName(QStringLiteral("ToolBarAlg"));
    Place(this, place);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setContentsMargins(0, 0, 0, 0);
    FixToolButtonDo = MakeToolButton(this, "FixToolButtonDo", ToolPicture::SlowRun, {});
    FixToolButtonQuick = MakeToolButton(this, "FixToolButtonQuick", ToolPicture::FastRun, {});
    FixToolButtonResult = MakeToolButton(this, "FixToolButtonResult", ToolPicture::FullRun, {});
    addSeparator();
    FixToolButtonStop =
        MakeToolButton(this, "FixToolButtonStop", ToolPicture::Stop, U8("Прервать выполнение"));
    auto* gap = new QWidget(this);
    gap->setFixedSize(24, 23);
    addWidget(gap);
    // The pupil must know before pressing that a hint costs the task's points.
    FixToolButtonKey = MakeToolButton(
        this, "FixToolButtonKey", ToolPicture::StudyKey,
        U8("Посмотреть учебные материалы либо подсказку по задаче.\n"
           "После подсказки задача становится учебной: баллы за неё не начисляются."));
    FixToolButtonControlGo =
        MakeToolButton(this, "FixToolButtonControlGo", ToolPicture::ControlRun,
                       U8("Контрольный пуск. Ваше решение будет проверено. Переход к "
                          "следующей задаче"));
}

}  // namespace vertunya
