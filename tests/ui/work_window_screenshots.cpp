// Opens the work window on the screen it is started on and saves pictures of it in the
// stages the pupil passes through. Run by scripts/screenshots-work-window.sh under Xvfb.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "editor/ui/work_window.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "text/win1251.h"

using namespace vertunya;

namespace {

// Keeps the event loop turning for `ms` milliseconds instead of sleeping, so paints and timers of
// the window go on. The loop ends because processEvents also delivers the timeout that makes the
// single-shot timer inactive.
void Settle(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    while (timer.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The whole screen, so that floating panels and boxes are in the picture too.
void Shot(const QString& folder, const QString& name) {
    // Windows and panels opened by the step before need time to be mapped and painted; a grab
    // taken at once could miss them.
    Settle(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen->grabWindow(0);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", path.toLocal8Bit().constData());
}

// Looks the action up by object name. Qt ignores trigger() on a disabled action, so the window
// must already be in a stage that enables it.
void Action(QWidget& window, const char* name) {
    window.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    Settle(50);
}

void Click(QWidget& window, const char* name) {
    window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    Settle(50);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The first argument is the folder and the second the start of each file name; without them
    // the pictures go to the current folder as work-*.png.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("work");
    QDir().mkpath(folder);

    vertunya::LessonState lesson;
    lesson.ProgramDir = std::string(VERTUNYA_TEST_DATA_DIR) + "/work_window_data";
    lesson.PupilName = std::string(" Иванов Пётр"_w);
    lesson.TopicName = std::string("Линейные алгоритмы"_w);
    lesson.Level = 1;
    lesson.CurrentLevel.TaskCount = 2;
    lesson.CurrentLevel.WindowSize = 2;
    lesson.CurrentLevel.NeededCount = 2;
    // Level 1 takes 1.5 points, the first of the four values in the lesson's own PointsPerTask
    // below. In the same way TaskCount 2 matches the two task numbers.
    lesson.CurrentLevel.PointsPerTask = 1.5;
    lesson.CurrentLevel.TaskNumbers = {101, 102};
    lesson.PointsPerTask = {1.5, 2.0, 2.5, 3.0};
    // Counted in days, 11.0 / 24.0 is 11:00, an hour after the 10:00 the clock is set to.
    lesson.WorkEnd = 11.0 / 24.0;
    vertunya::testing::ScriptedMessages messages;
    vertunya::testing::SettableClock clock;
    clock.SetTime(10, 0);

    vertunya::TfrmVeExe9 window(lesson, messages, clock, vertunya::DefaultScreenArea(),
                                vertunya::DefaultWorkWindowServices());
    window.show();
    Shot(folder, prefix + QStringLiteral("-before-start"));
    // Begin has to come first: before it the other menu items are disabled, and triggering
    // NMainWork would do nothing.
    Action(window, "NMainBegin");
    Action(window, "NMainWork");
    // A loop, a branch inside it and a procedure, as a pupil would build them.
    Click(window, "PPButtonWhile");
    Click(window, "ButtonWhileNot");
    Click(window, "PPButtonStep");
    // PPButtonIf opens a chooser and ButtonIf answers it. The "-branch-chooser" picture is taken
    // between these two clicks.
    Click(window, "PPButtonIf");
    Click(window, "ButtonIf");
    Click(window, "PPButtonTurn");
    Click(window, "PPButtonDoProc");
    // PPButtonDoProc asks for a procedure's name. The text is set directly, and Return is sent to
    // the same field to confirm it.
    window.findChild<QLineEdit*>(QStringLiteral("EditNewProc"))->setText(QStringLiteral("zigzag"));
    QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("EditNewProc")), Qt::Key_Return);
    Action(window, "NMainOptim");
    Shot(folder, prefix + QStringLiteral("-development"));
    Click(window, "PPButtonIf");
    Shot(folder, prefix + QStringLiteral("-branch-chooser"));
    // Escape leaves the chooser unanswered, so that it does not stand in the picture of the
    // procedure panel.
    QTest::keyClick(window.findChild<QPushButton*>(QStringLiteral("ButtonIf")), Qt::Key_Escape);
    Click(window, "PPButtonProc");
    Shot(folder, prefix + QStringLiteral("-procedure-panel"));
    return 0;
}
