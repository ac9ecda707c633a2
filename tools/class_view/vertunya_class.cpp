#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <string_view>

#include "class_window.h"
#include "host/folder_handle.h"
#include "lessons/school_settings.h"
#include "text/ui/toolkit_words.h"

// vertunya-class [--data COURSE] [RESULTS_FOLDER]: the teacher's live view of the class.
// The results folder is the one named on the command line, or the one last chosen in the
// window, or the school settings' «Папка результатов».

namespace {

using namespace vertunya;

// The course the pupils work on: the school's own when the settings name one, else the one
// installed with the program, or the folder it is built from when it runs from its build
// tree.
QString PupilsCourse(const SchoolSettings& settings) {
    QStringList candidates;
    if (!settings.CourseFolder.empty()) candidates << QString::fromStdString(settings.CourseFolder);
    candidates << QStringLiteral(VERTUNYA_INSTALLED_COURSE)
               << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vertunya")
               << QStringLiteral(VERTUNYA_SOURCE_COURSE);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate + QStringLiteral("/Tasks/lesZUV.txt"))) {
            return QDir(candidate).canonicalPath();
        }
    }
    return {};
}

constexpr const char* kUsage =
    "Использование: vertunya-class [--data ПАПКА_КУРСА] [ПАПКА_РЕЗУЛЬТАТОВ]\n"
    "Класс на уроке для учителя: по строке на каждого ученика, работающего сегодня, из общей\n"
    "папки результатов, перечитываемой каждые несколько секунд, с журналом ученика, его\n"
    "проверенными решениями и случаями, на которых они ошиблись. Без папки берёт ту, что\n"
    "выбрана в окне в прошлый раз, или папку результатов из настроек школы. В папку ничего\n"
    "не пишет.\n"
    "Коды завершения: 0 — окно закрыто, 2 — неверные параметры.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // A file-size limit on the teacher's account fails a write like a full disk, which is
    // told, instead of ending the tool half-way through a file.
    vertunya::IgnoreFileSizeSignal();
    // The usage is told before the toolkit starts, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The arguments as the toolkit decodes them on each host (wide ones on Windows).
    QString course_arg;
    QString folder_arg;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--data") && i + 1 < args.size()) {
            course_arg = args[++i];
        } else if (args[i].startsWith(QChar('-'))) {
            std::fprintf(stderr, "vertunya-class: неизвестный параметр %s\n\n",
                         args[i].toLocal8Bit().constData());
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            folder_arg = args[i];
        }
    }
    QApplication::setApplicationName(QStringLiteral("vertunya-class"));
    QApplication::setOrganizationName(QStringLiteral("vertunya"));
    QTranslator toolkit_words;
    StartToolkit(toolkit_words);
    const SchoolSettings school = ReadSchoolSettings(VERTUNYA_SETTINGS_FILE);
    QSettings remembered;
    QString folder = folder_arg;
    if (folder.isEmpty()) folder = remembered.value(QStringLiteral("ResultsFolder")).toString();
    if (folder.isEmpty()) folder = QString::fromStdString(school.ResultsFolder);
    const QString course = course_arg.isEmpty() ? PupilsCourse(school) : course_arg;

    ClassWindow window(folder, course.toStdString(), &remembered);
    window.show();
    return QApplication::exec();
}
