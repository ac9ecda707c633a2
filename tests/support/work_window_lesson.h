#pragma once

// What the work window tests share: the lesson they open the window on, the look-up of a
// control by its name and the window started on the lesson.

#include <QAction>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/algorithm_file.h"
#include "host/clock.h"
#include "host/messages.h"
#include "lessons/lesson_state.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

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

// The window shown and active, at Начать and Разработка on the level's current task.
inline std::unique_ptr<TfrmVeExe9> StartedWorkWindow(LessonState& lesson, Messages& messages,
                                                     const Clock& clock, QRect screen,
                                                     WorkWindowServices services) {
    auto w = std::make_unique<TfrmVeExe9>(lesson, messages, clock, screen, std::move(services));
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window is not active");
    Find<QAction>(w.get(), "NMainBegin")->trigger();
    Find<QAction>(w.get(), "NMainWork")->trigger();
    return w;
}

// The window started as StartedWorkWindow starts it, with `lines` loaded as the pupil's
// algorithm through the open dialog (from a file it writes in `folder`), at Отладка.
inline std::unique_ptr<TfrmVeExe9> WorkWindowAtDebug(LessonState& lesson, Messages& messages,
                                                     const Clock& clock, const QString& folder,
                                                     const std::vector<std::string>& lines,
                                                     WorkWindowServices services) {
    const std::string path = (folder + QStringLiteral("/text.txt")).toStdString();
    AlgorithmText text;
    text.lines = lines;
    SaveAlgorithmFile(path, text, messages);
    services.choose_open_file = [path](QWidget*) { return std::optional<std::string>(path); };
    auto w =
        StartedWorkWindow(lesson, messages, clock, QRect(0, 0, 1024, 768), std::move(services));
    Find<QAction>(w.get(), "N11")->trigger();
    Find<QAction>(w.get(), "NMainDebug")->trigger();
    return w;
}

// Calls `at_yield` at every pass of the event loop while a run or a judgement holds the
// window (its stage commands and Выход all off), that is at every yield of the run that
// handles input (in a run without pauses, about every half millisecond).
class YieldProbe : public QObject {
  public:
    YieldProbe(QWidget* window, std::function<void(int)> at_yield)
        : window_(window), at_yield_(std::move(at_yield)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            auto off = [this](const char* name) {
                return !window_->findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
            };
            if (window_->isVisible() && off("NMainBegin") && off("NMainQuit")) {
                at_yield_(++yields_);
            }
        });
        timer_.start();
    }
    int Yields() const { return yields_; }

  private:
    QWidget* window_;
    std::function<void(int)> at_yield_;
    QTimer timer_;
    int yields_ = 0;
};

}  // namespace vertunya::testing
