#pragma once

// The pictures of the work window's menu bar and tool bar, drawn here in code.

#include <QIcon>
#include <QPixmap>

namespace vertunya {

// The menu bar's image list: 18 pictures of 16 × 16, in pairs, the enabled look at an
// even index and the disabled look after it (0/1 Начать, 2/3 Разработка, 4/5 Отладка,
// 6/7 unused, 8/9 Образец, 10/11 Оптимально, 12/13 Справка, 14/15 Размер поля,
// 16/17 Выход).
inline constexpr int kMenuPictureCount = 18;
QPixmap MenuPicture(int index);

enum class ToolPicture {
    SlowRun,     // one green triangle
    FastRun,     // two green triangles
    FullRun,     // three green triangles
    Stop,        // red octagon reading STOP
    StudyKey,    // a key: study materials
    ControlRun,  // a chequered flag: the control run
};
// A 16 × 16 picture with a greyed look for the disabled button.
QIcon ToolIcon(ToolPicture picture);

}  // namespace vertunya
