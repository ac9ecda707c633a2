#pragma once

// What the work window tests share: the lesson they open the window on and the look-up of
// a control by its name.

#include <QObject>
#include <QString>
#include <string>
#include <utility>

#include "lessons/lesson_state.h"
#include "text/win1251.h"

namespace vertunya::testing {

// Topic 1, level 1 of the tasks 101 and 102 from `program_dir`, both needed, 1,5 points a
// task; the lesson ends at 11:00. Set the clock to 10:00 to have an hour of it left.
inline LessonState FirstLevelLesson(std::string program_dir) {
    LessonState lesson;
    lesson.TopicName = std::string("Линейные алгоритмы"_w);
    lesson.PupilName = std::string(" Иванов Пётр"_w);
    lesson.ProgramDir = std::move(program_dir);
    lesson.Level = 1;
    lesson.CurrentLevel.TaskCount = 2;
    lesson.CurrentLevel.WindowSize = 2;
    lesson.CurrentLevel.NeededCount = 2;
    lesson.CurrentLevel.PointsPerTask = 1.5;
    lesson.CurrentLevel.TaskNumbers = {101, 102};
    lesson.PointsPerTask = {1.5, 2.0, 2.5, 3.0};
    lesson.Levels[0].TaskCount = 2;
    lesson.Levels[0].NeededCount = 2;
    lesson.WorkEnd = (11 * 3600.0) / 86400.0;
    return lesson;
}

// The control `name` of the window; without it the test cannot go on.
template <class T>
T* Find(QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
}

}  // namespace vertunya::testing
