#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>

#include "app/course_lesson_services.h"
#include "app/welcome_window.h"
#include "host/folder_handle.h"
#include "host/ui/qt_messages.h"
#include "host/ui/system_clock.h"
#include "lessons/lesson_state.h"
#include "lessons/pass_results.h"
#include "lessons/results_store.h"
#include "lessons/school_settings.h"
#include "tasks/ui/help_window.h"
#include "text/win1251.h"

// The program directory is the folder the program is started in: the course folders
// Lessons and Tasks are read from there, unless the school's settings name a teacher's own
// course folder, which brings its Tasks while the bells stay those of the school.
int main(int argc, char* argv[]) {
    using namespace vertunya;
    // A school account's file-size limit fails a results write like a full disk instead of
    // ending the pupil's work.
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUVEK");
    // The toolkit's own words (the file dialogs' columns, the edit fields' menus) in Russian,
    // when its translation is installed; the program's texts do not depend on it.
    QTranslator toolkit_words;
    if (toolkit_words.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkit_words);
    }

    const SchoolSettings settings = ReadSchoolSettings(VERTUNYA_SETTINGS_FILE);
    LessonState state;
    if (!settings.CourseFolder.empty()) {
        // The bells stay the school's: those of the folder the program was started in (the
        // installed course, whose Lessons are the school's), else those beside the settings.
        QString school = QDir::currentPath();
        const QString beside_settings =
            QFileInfo(QFile::decodeName(VERTUNYA_SETTINGS_FILE)).absolutePath();
        if (!QFileInfo(school + QStringLiteral("/Lessons")).isDir() &&
            QFileInfo(beside_settings + QStringLiteral("/Lessons")).isDir()) {
            school = beside_settings;
        }
        state.TimetableDir = QFile::encodeName(QDir::toNativeSeparators(school)).toStdString();
        // A folder that is not there leaves the installed course in place.
        QDir::setCurrent(QFile::decodeName(settings.CourseFolder.c_str()));
    }
    const QString data_folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vertunya/results");
    QtMessages messages;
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

    TfrmMainExe9 welcome(state, services, messages, clock, [] { QApplication::beep(); });
    services.SetParentWidget(&welcome);
    QObject::connect(&welcome, &TfrmMainExe9::WelcomeClosed, &app, &QApplication::quit);
    welcome.show();
    return QApplication::exec();
}
