#include <QApplication>

#include "app/course_lesson_services.h"
#include "app/welcome_window.h"
#include "lessons/lesson_state.h"
#include "world/ui/qt_messages.h"
#include "world/ui/system_clock.h"

// The program directory is the folder the program is started in: the course folders
// Lessons and Tasks are read from there.
int main(int argc, char* argv[]) {
    using namespace vertunya;
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUVEK");

    LessonState state;
    QtMessages messages;
    SystemClock clock;
    CourseLessonServices services(state, messages, clock);

    TfrmMainExe9 welcome(state, services, messages, clock, [] { QApplication::beep(); });
    services.SetParentWidget(&welcome);
    // The study-page browser and the help window live for the whole run, hidden until the
    // work window asks for them: they are made here, beside the welcome window, and handed
    // to the work window through the lesson services.
    QObject::connect(&welcome, &TfrmMainExe9::WelcomeClosed, &app, &QApplication::quit);
    welcome.show();
    return QApplication::exec();
}
