#include "work/ui/algorithm_file_dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <utility>

#include "host/file_io.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

// A resolved path, also for a file or folders that do not exist yet: the deepest part that
// exists is resolved and the rest joined to it.
QString PlaceOf(const QString& path) {
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    // A link whose target does not exist yet is saved at its target: that target is where
    // the file would be.
    for (int hops = 0; hops < 40 && info.isSymLink() && !info.exists(); ++hops) {
        info = QFileInfo(QDir::cleanPath(QDir(info.absolutePath())
                                             .absoluteFilePath(info.symLinkTarget().isEmpty()
                                                                   ? info.fileName()
                                                                   : info.symLinkTarget())));
    }
    QStringList missing;
    while (!info.exists() && !info.isRoot() && !info.filePath().isEmpty()) {
        missing.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    // The file layer follows every link the system has (the toolkit's own canonical path
    // passes over a junction on Windows) and names the place as the disk spells it.
    const std::string located =
        info.exists() ? ResolvedPath(info.absoluteFilePath().toStdString()) : std::string();
    QString resolved = located.empty() ? info.absoluteFilePath() : QString::fromStdString(located);
    for (const QString& part : missing) resolved += QLatin1Char('/') + part;
    return QDir::cleanPath(QDir::fromNativeSeparators(resolved));
}

// The toolkit's own file dialog with all that changes the disk taken out: the model is
// read-only (no rename, no delete, no drop), the new-folder button and the context menus
// are gone, and the Delete key does nothing. Only the file being saved is written, and
// that by the program after the dialog has closed.
class AlgorithmFileDialog : public QFileDialog {
  public:
    AlgorithmFileDialog(QWidget* parent, const char* title, QFileDialog::AcceptMode mode,
                        const char* accept_word, std::string course_folder)
        : QFileDialog(parent, U8(title)), course_folder_(std::move(course_folder)) {
        setOption(QFileDialog::DontUseNativeDialog, true);
        // Before the words: a change of mode puts the toolkit's own words back.
        setAcceptMode(mode);
        setOption(QFileDialog::ReadOnly, true);
        // The file dialogs' own words in Russian, whether or not the toolkit's translation
        // is installed on the school's computer.
        setLabelText(QFileDialog::LookIn, U8("Папка:"));
        setLabelText(QFileDialog::FileName, U8("Имя файла:"));
        setLabelText(QFileDialog::FileType, U8("Тип файлов:"));
        setLabelText(QFileDialog::Accept, U8(accept_word));
        setLabelText(QFileDialog::Reject, U8("Отмена"));
        for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
            view->setContextMenuPolicy(Qt::NoContextMenu);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            view->setDragEnabled(false);
            view->setAcceptDrops(false);
            view->setDragDropMode(QAbstractItemView::NoDragDrop);
            view->installEventFilter(this);
        }
        for (const char* name : {"newFolderButton"}) {
            if (auto* button = findChild<QToolButton*>(QLatin1String(name))) {
                button->setEnabled(false);
                button->hide();
            }
        }
        for (const char* name : {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}) {
            if (auto* action = findChild<QAction*>(QLatin1String(name))) {
                action->setEnabled(false);
                action->setVisible(false);
            }
        }
        for (QShortcut* shortcut : findChildren<QShortcut*>()) shortcut->setEnabled(false);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (acceptMode() == QFileDialog::AcceptSave && !chosen.isEmpty() &&
            IsWithinCourseData(chosen.front(), course_folder_) &&
            !QFileInfo(chosen.front()).isDir()) {
            QMessageBox::warning(this, U8("Предупреждение"),
                                 U8("В папку с уроками и задачами алгоритмы не сохраняются.\n"
                                    "Выберите другую папку."));
            return;
        }
        QFileDialog::accept();
    }

    // Runs the dialog: the file chosen, whose folder becomes `last_folder`, or none when
    // the pupil cancelled.
    std::optional<std::string> Choose(QString& last_folder) {
        if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return {};
        const QString chosen = selectedFiles().front();
        last_folder = QFileInfo(chosen).absolutePath();
        return chosen.toStdString();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2 ||
                key->matches(QKeySequence::Delete)) {
                event->accept();
                return true;
            }
        }
        return QFileDialog::eventFilter(watched, event);
    }

  private:
    std::string course_folder_;
};

}  // namespace

bool IsWithinFolder(const QString& path, const std::string& folder) {
    if (folder.empty()) return false;
    return IsSameOrWithin(PlaceOf(path).toStdString(),
                          PlaceOf(QString::fromStdString(folder)).toStdString());
}

bool IsWithinCourseData(const QString& path, const std::string& course_folder) {
    if (course_folder.empty()) return false;
    const QDir course(QString::fromStdString(course_folder));
    return IsWithinFolder(path, course.filePath(QStringLiteral("Lessons")).toStdString()) ||
           IsWithinFolder(path, course.filePath(QStringLiteral("Tasks")).toStdString());
}

QString PupilAlgorithmFolder(const std::string& course_folder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QStringList bases;
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) bases << documents;
    bases << QDir::homePath();
    for (const QString& base : bases) {
        const QString folder = QDir(base).filePath(U8("Вертуня"));
        if (IsWithinFolder(folder, course_folder)) continue;
        if (QDir().mkpath(folder)) return folder;
    }
    // A course kept in the pupil's home, or a home where nothing can be made.
    const QString home = QDir::homePath();
    return IsWithinFolder(home, course_folder) ? QDir::tempPath() : home;
}

AlgorithmFileDialogs::AlgorithmFileDialogs(std::string course_folder)
    : course_folder_(std::move(course_folder)) {}

QString AlgorithmFileDialogs::StartFolder() const {
    if (!last_folder_.isEmpty() && QFileInfo(last_folder_).isDir() &&
        !IsWithinFolder(last_folder_, course_folder_)) {
        return last_folder_;
    }
    return PupilAlgorithmFolder(course_folder_);
}

std::optional<std::string> AlgorithmFileDialogs::ChooseToSave(QWidget* parent) {
    AlgorithmFileDialog dialog(parent, "Сохранить алгоритм в файле", QFileDialog::AcceptSave,
                               "Сохранить", course_folder_);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(U8("текстовый (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(StartFolder());
    dialog.selectFile(QStringLiteral("NoName"));
    // Replacing an existing file is what the pupil asked for; no second question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    return dialog.Choose(last_folder_);
}

std::optional<std::string> AlgorithmFileDialogs::ChooseToOpen(QWidget* parent) {
    AlgorithmFileDialog dialog(parent, "Укажите имя открываемого файла", QFileDialog::AcceptOpen,
                               "Открыть", course_folder_);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(U8("текстовые (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(StartFolder());
    return dialog.Choose(last_folder_);
}

}  // namespace vertunya
