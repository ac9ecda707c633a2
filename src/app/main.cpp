#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>
#include <optional>
#include <string>

#include "app/course_lesson_services.h"
#include "app/view_scale.h"
#include "app/welcome_window.h"
#include "host/folder_handle.h"
#include "host/ui/qt_messages.h"
#include "host/ui/system_clock.h"
#include "lessons/lesson_state.h"
#include "lessons/pass_results.h"
#include "lessons/results_store.h"
#include "lessons/school_settings.h"
#include "tasks/ui/help_window.h"
#include "text/ui/toolkit_words.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

// The program directory is the folder the program is started in: the course folders
// Lessons and Tasks are read from there, unless the school's settings name a teacher's own
// course folder, which brings its Tasks while the bells stay those of the school.
int main(int argc, char* argv[]) {
    using namespace vertunya;
    // A school account's file-size limit fails a results write like a full disk instead of
    // ending the pupil's work.
    IgnoreFileSizeSignal();
    // The view is chosen before the application object exists: the toolkit takes its scale
    // when it starts.
    const SchoolSettings settings = ReadSchoolSettings(VERTUNYA_SETTINGS_FILE);
    const std::string view_file = PupilViewFile();
    const SchoolSettings pupil_view = ReadSchoolSettings(view_file);
    const ViewChoice view = ChosenView(settings, pupil_view);
    AskForScale(view.ScalePercent, settings.ScalePercent || pupil_view.ScalePercent);
    const QString started_in = QDir::currentPath();
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUVEK");
    QTranslator toolkit_words;
    StartToolkit(toolkit_words);

    QtMessages messages;
    if (const std::optional<ScaleFallBack> fall_back = ScaleTooLargeForTheScreen()) {
        messages.Show(MessageIcon::Warning, "Масштаб окон"_w, fall_back->Text);
        StartAgainWithScale(fall_back->Percent, started_in);
        return 0;
    }
    LessonState state;
    // The bells stay the school's, whatever course is read: those of the folder the program
    // was started in, else those beside the settings (on Windows the timetable lives there,
    // apart from the program's own folder).
    const std::string start_folder =
        QFile::encodeName(QDir::toNativeSeparators(QDir::currentPath())).toStdString();
    const std::string bells = SchoolBellsFolder(start_folder, VERTUNYA_SETTINGS_FILE);
    if (!settings.CourseFolder.empty() || bells != start_folder) state.TimetableDir = bells;
    if (!settings.CourseFolder.empty()) {
        // A folder that is not there leaves the installed course in place.
        QDir::setCurrent(QFile::decodeName(settings.CourseFolder.c_str()));
    }
    const QString data_folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vertunya/results");
    SystemClock clock;
    ResultsStore results_store(
        {QFile::encodeName(data_folder).toStdString(), settings.ResultsFolder}, clock);
    // Passes whose files could not reach the teacher's folder last time go there now, and,
    // while any waits, as soon as the folder can be written again.
    results_store.DeliverWaiting();
    QTimer delivery;
    QObject::connect(&delivery, &QTimer::timeout, [&results_store] {
        if (results_store.SomethingWaits()) results_store.DeliverWaiting();
    });
    delivery.start(15000);
    PassResults results(state, clock, results_store,
                        Utf8ToWin1251(QSysInfo::machineHostName().toUtf8().toStdString()),
                        VERTUNYA_VERSION);
    // The help window lives for the whole run, hidden until "Справка" in the work window;
    // a study page gets a browser window of its own each time it is shown.
    TfrmHelp9 help;
    CourseLessonServices services(state, messages, clock, help, results);
    services.SetHighContrastField(view.HighContrast);

    TfrmMainExe9 welcome(state, services, messages, clock, [] { QApplication::beep(); });
    services.SetParentWidget(&welcome);
    // A new scale takes a new start of the program; the field's contrast follows at once.
    std::optional<int> start_again_at;
    ViewChoice in_force = view;
    in_force.ScalePercent = ScaleInForce(view.ScalePercent);
    const bool pupils_scale = pupil_view.ScalePercent == in_force.ScalePercent;
    welcome.OfferViewChoice(in_force, pupils_scale, [&](const ViewChoice& chosen) {
        SaveViewFile(view_file, chosen);
        services.SetHighContrastField(chosen.HighContrast);
        if (chosen.ScalePercent != in_force.ScalePercent) {
            start_again_at = chosen.ScalePercent;
            welcome.close();
        }
    });
    QObject::connect(&welcome, &TfrmMainExe9::WelcomeClosed, &app, &QApplication::quit);
    welcome.show();
    const int code = QApplication::exec();
    if (start_again_at) StartAgainWithScale(*start_again_at, started_in);
    return code;
}
