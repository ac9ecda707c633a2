#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "course/course_folder.h"
#include "course/ui/course_editor_window.h"
#include "field_pictures.h"
#include "host/file_io.h"
#include "host/folder_handle.h"
#include "host/ui/qt_messages.h"
#include "text/ui/qt_text.h"
#include "text/ui/toolkit_words.h"

// vertunya-editor [COURSE_FOLDER]: the course editor for teachers. It edits a teacher's
// own copy of the course, never the course installed for the pupils: on its first start
// it offers to make that copy, and it remembers where it is.
namespace {

using namespace vertunya;

// The course installed with the program: beside it in share/, or the folder it is built
// from when it runs from its build tree.
QString InstalledCourse() {
    // The program's own folder is known only once the QApplication exists, so this must not be
    // called before main has made it.
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {QStringLiteral(VERTUNYA_INSTALLED_COURSE), here + QStringLiteral("/../share/vertunya"),
          QStringLiteral(VERTUNYA_SOURCE_COURSE)}) {
        // A candidate counts only if the lesson table is in it, so an empty or half-removed folder
        // is passed over. The first match wins, and its canonical path has links and ".."
        // resolved.
        if (QFileInfo::exists(candidate + QStringLiteral("/Tasks/lesZUV.txt"))) {
            return QDir(candidate).canonicalPath();
        }
    }
    return {};
}

// The teacher's course folder: the one remembered, or a new copy of the installed course.
QString ChooseCourse(QSettings& settings) {
    const QString remembered = settings.value(QStringLiteral("CourseFolder")).toString();
    // The remembered folder is checked at each start. If it was moved or deleted, the teacher gets
    // the offer of a new copy instead of an error.
    if (!remembered.isEmpty() &&
        QFileInfo::exists(remembered + QStringLiteral("/Tasks/lesZUV.txt"))) {
        return remembered;
    }
    const QString installed = InstalledCourse();
    if (installed.isEmpty()) {
        QMessageBox::critical(nullptr, U8("Вертуня — редактор курса"),
                              U8("Не найден курс, установленный вместе с программой."));
        return {};
    }
    const QString suggested =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + U8("/Курс Вертуни");
    QMessageBox ask(
        QMessageBox::Question, U8("Вертуня — редактор курса"),
        U8("Редактор меняет только вашу собственную копию курса, а не курс, установленный "
           "для учеников.\n\nСделать копию установленного курса в папке\n%1 ?")
            .arg(suggested),
        QMessageBox::NoButton);
    QPushButton* here = ask.addButton(U8("Да, в этой папке"), QMessageBox::AcceptRole);
    QPushButton* elsewhere = ask.addButton(U8("Выбрать другую папку…"), QMessageBox::ActionRole);
    ask.addButton(U8("Отмена"), QMessageBox::RejectRole);
    ask.exec();
    QString target;
    // Closing the question or pressing the cancel button matches neither pointer, and a cancelled
    // folder dialog returns an empty string. In these cases target stays empty and nothing is
    // copied.
    if (ask.clickedButton() == here) {
        target = suggested;
    } else if (ask.clickedButton() == elsewhere) {
        target = QFileDialog::getExistingDirectory(
            nullptr, U8("Папка для копии курса"),
            QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    }
    if (target.isEmpty()) return {};
    std::string problem;
    if (!CopyCourse(installed.toStdString(), target.toStdString(), problem)) {
        QMessageBox::critical(nullptr, U8("Вертуня — редактор курса"), ToQString(problem));
        return {};
    }
    // The folder is remembered only after the copy succeeded; otherwise the next start could take
    // an incomplete copy for the teacher's course.
    settings.setValue(QStringLiteral("CourseFolder"), target);
    return target;
}

constexpr const char* kUsage =
    "Использование: vertunya-editor [ПАПКА_КУРСА]\n"
    "Редактор курса для учителя. Без папки открывает копию курса, с которой работали в прошлый\n"
    "раз, или предлагает сделать её из установленного курса. Курс, установленный для\n"
    "учеников, он никогда не меняет.\n"
    "Коды завершения: 0 — окно закрыто, 1 — курс не открыт, 2 — неверные параметры или папка\n"
    "без курса.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // A file-size limit on the teacher's account fails a write like a full disk, which is
    // told, instead of ending the tool half-way through a file.
    vertunya::IgnoreFileSizeSignal();
    if (argc > 1) {
        const std::string_view first = argv[1];
        const bool help = first == "--help" || first == "-h";
        std::error_code error;
        // A mistake on the command line is told before any window opens.
        if (help || first.starts_with('-') || argc > 2) {
            std::fputs(help ? "" : "vertunya-editor: неверные параметры\n\n", stderr);
            std::fputs(kUsage, help ? stdout : stderr);
            return help ? 0 : 2;
        }
        if (!std::filesystem::is_directory(std::filesystem::path(first) / "Tasks", error)) {
            std::fprintf(stderr, "vertunya-editor: в папке %s нет курса (папки Tasks)\n", argv[1]);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vertunya-editor"));
    QApplication::setOrganizationName(QStringLiteral("vertunya"));
    QTranslator toolkit_words;
    StartToolkit(toolkit_words);
    QSettings settings;
    const QStringList args = QApplication::arguments();
    const QString course = args.size() > 1 ? args[1] : ChooseCourse(settings);
    if (course.isEmpty()) return 1;
    const QString installed = InstalledCourse();
    if (!installed.isEmpty() && SameFolder(course.toStdString(), installed.toStdString())) {
        QMessageBox::critical(nullptr, U8("Вертуня — редактор курса"),
                              U8("Это курс, установленный для учеников: его редактор не меняет. "
                                 "Откройте свою копию курса."));
        return 1;
    }

    QtMessages messages;
    CourseEditorWindow window(messages, [](const std::string& dir, int number) {
        PictureRequest request;
        request.program_dir = dir;
        request.task_number = number;
        request.optimal_trace = true;
        request.output_path = PathString(HostPath(dir) / "Tasks" / "Pat" /
                                         ("nblack" + std::to_string(number) + ".bmp"));
        std::ostringstream errors;
        return MakeFieldPicture(request, errors);
    });
    messages.SetParentWidget(&window);
    window.SetInstalledCourse(installed.toStdString());
    QObject::connect(&window, &CourseEditorWindow::CourseChosen, &window,
                     [&settings](const QString& dir) {
                         settings.setValue(QStringLiteral("CourseFolder"), dir);
                     });
    if (!window.OpenCourse(course.toStdString())) return 1;
    window.resize(1024, 740);
    window.show();
    return QApplication::exec();
}
