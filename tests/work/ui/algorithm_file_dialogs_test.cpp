// The algorithm files' dialogs: where they start, what they remember, and that nothing in
// them changes the disk.

#include "work/ui/algorithm_file_dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "support/planted_link.h"

namespace vertunya {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Hidden entries count too, and the order is by name, so two listings can be compared directly. It
// holds names, not contents: a file rewritten in place would not show.
QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs `inspect` on the file dialog as soon as it is shown; the dialog is cancelled
// afterwards unless `inspect` closed it.
void WhenDialogShown(std::function<void(QFileDialog*)> inspect) {
    // Has to be called before the dialog is opened, because opening it blocks: the timer fires
    // inside the dialog's own event loop. If no file dialog is the active modal widget, `inspect`
    // is not run at all, so a test must also check something that `inspect` sets.
    QTimer::singleShot(0, [inspect] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        inspect(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

}  // namespace

// Qt Test runs initTestCase once and init before each test, so the environment is set before a
// test makes its first dialog. Each test gets an empty home folder of its own, while the settings
// folder is shared by the whole run.
class AlgorithmFileDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt's file dialog keeps its settings in the folder it first found: one for the whole
    // run, so that no dialog writes into a home already removed and leaves it behind.
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void init() {
        // Assigning the new folder deletes the one of the previous test with all it holds. HOME
        // then has to be set again, or it would name a folder that is gone.
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("HOME", home_->path().toUtf8());
    }

    void saveStartsInThePupilsFolderAndRemembersTheLastOne() {
        const QString course = home_->path() + "/course";
        QDir().mkpath(course + "/Tasks");
        AlgorithmFileDialogs dialogs(course.toStdString());
#ifdef _WIN32
        // Windows names the documents folder itself, whatever HOME says: "Вертуня" is made
        // there, at once.
        const QString pupil =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + U("/Вертуня");
        // rmdir removes an empty folder and fails on any other, so files already kept there
        // survive the test.
        QDir().rmdir(pupil);
#else
        // No documents folder: "Вертуня" in the home folder, made at once.
        const QString pupil = home_->path() + U("/Вертуня");
#endif
        QString started;
        WhenDialogShown([&](QFileDialog* dialog) { started = dialog->directory().absolutePath(); });
        // A cancelled dialog gives no path, yet the pupil's folder is expected to exist
        // afterwards: it is made for the dialog to start in, not when a file is saved.
        QCOMPARE(dialogs.ChooseToSave(nullptr), std::optional<std::string>());
        QCOMPARE(started, pupil);
        QVERIFY(QFileInfo(pupil).isDir());

        // The pupil saves elsewhere: the next dialog of either kind starts there.
        const QString other = home_->path() + "/other";
        QDir().mkpath(other);
        WhenDialogShown([&](QFileDialog* dialog) {
            dialog->setDirectory(other);
            dialog->selectFile("put1");
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // compile, and as the method is virtual the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        // The name was typed as "put1" without an extension, and the path must come back as
        // "put1.txt".
        QCOMPARE(dialogs.ChooseToSave(nullptr),
                 std::optional<std::string>((other + "/put1.txt").toStdString()));
        WhenDialogShown([&](QFileDialog* dialog) { started = dialog->directory().absolutePath(); });
        dialogs.ChooseToOpen(nullptr);
        QCOMPARE(started, other);

#ifndef _WIN32
        // With a documents folder, the pupil's folder is made there.
        QDir().mkpath(home_->path() + "/Documents");
        // A new object is used here: the one above remembers "other", while this one must fall
        // back to the pupil's folder, now under Documents.
        QCOMPARE(AlgorithmFileDialogs(course.toStdString()).StartFolder(),
                 home_->path() + U("/Documents/Вертуня"));
        // A course folder that holds the home folder is never the place to start.
        QVERIFY(!IsWithinFolder(AlgorithmFileDialogs(home_->path().toStdString()).StartFolder(),
                                home_->path().toStdString()));
#endif
    }

    void nothingInTheDialogsDeletesRenamesOrMakesAFile() {
        const QString folder = home_->path() + U("/Вертуня");
        QDir().mkpath(folder + "/sub");
        QFile victim(folder + "/victim.txt");
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("ШАГ\r\n");
        victim.close();
        const QStringList before = Listing(folder);
        AlgorithmFileDialogs dialogs(std::string{});
        for (const bool save : {true, false}) {
            // Faults are gathered and checked after the dialog has closed. A QVERIFY inside the
            // lambda would return from the lambda alone, and the test would go on.
            QStringList faults;
            WhenDialogShown([&](QFileDialog* dialog) {
                dialog->setDirectory(folder);
                auto* model = dialog->findChild<QFileSystemModel*>();
                if (!model || !model->isReadOnly()) faults << "the model can change files";
                // Let the folder be read, then pick the file as the pupil would.
                QTest::qWait(300);
                // Without a model the index stays invalid, and the steps below that need the file
                // are passed over; the missing model is already noted as a fault.
                const QModelIndex index =
                    model ? model->index(folder + "/victim.txt") : QModelIndex();
                if (model && (model->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsDropEnabled))) {
                    faults << "the file can be renamed or dropped on";
                }
                // The dialog has several views and shows some of them at a time, so the hidden
                // ones are skipped. The sidebar is excused from the context menu check but not
                // from the one on dragging.
                for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
                    if (!view->isVisible()) continue;
                    if (view->contextMenuPolicy() != Qt::NoContextMenu &&
                        view->objectName() != "sidebar") {
                        faults << view->objectName() + " has a context menu";
                    }
                    if (view->dragDropMode() != QAbstractItemView::NoDragDrop) {
                        faults << view->objectName() + " drags files";
                    }
                    // An index is valid just for views of its own model, which leaves out the
                    // sidebar with its separate list of places.
                    if (index.isValid() && view->model() == model) {
                        view->setCurrentIndex(index);
                        // Both keys go to the selected file, Delete to remove it and F2 to rename
                        // it. Whether they did anything is seen later, when the folder is listed
                        // again.
                        QTest::keyClick(view, Qt::Key_Delete);
                        QTest::keyClick(view, Qt::Key_F2);
                        const QPoint at = view->visualRect(index).center();
                        QContextMenuEvent menu(QContextMenuEvent::Mouse, at,
                                               view->viewport()->mapToGlobal(at));
                        QCoreApplication::sendEvent(view->viewport(), &menu);
                        // An open menu would take the input meant for the steps after it, so it is
                        // closed as soon as it is noted.
                        if (QApplication::activePopupWidget()) {
                            faults << "a menu came up";
                            QApplication::activePopupWidget()->close();
                        }
                    }
                }
                // These are the object names Qt gives its own actions. An action that is absent is
                // no fault; one that is present must be disabled, and it is triggered as well to
                // see that the folder does not change.
                for (const char* name :
                     {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}) {
                    auto* action = dialog->findChild<QAction*>(name);
                    if (action && action->isEnabled()) faults << QString(name) + " is enabled";
                    if (action) action->trigger();
                }
                if (auto* button = dialog->findChild<QToolButton*>("newFolderButton")) {
                    if (button->isVisible() || button->isEnabled()) faults << "a new-folder button";
                    button->click();
                }
                // Lets work queued by the keys, actions and clicks above happen before the dialog
                // is cancelled and the folder compared.
                QCoreApplication::processEvents();
            });
            if (save) {
                dialogs.ChooseToSave(nullptr);
            } else {
                dialogs.ChooseToOpen(nullptr);
            }
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
            // A file made, renamed or deleted would change this list of names, whichever of the
            // steps above did it.
            QCOMPARE(Listing(folder), before);
            QVERIFY(QFile::exists(folder + "/victim.txt"));
        }
    }

    void savingIntoTheCourseFolderIsRefused() {
        const QString course = home_->path() + "/course";
        QDir().mkpath(course + "/Tasks");
        AlgorithmFileDialogs dialogs(course.toStdString());
        bool warned = false;
        bool stayed_open = false;
        WhenDialogShown([&](QFileDialog* dialog) {
            dialog->setDirectory(course + "/Tasks");
            dialog->selectFile("put1.txt");
            // accept() is expected to open a warning box and block until it is closed. This timer,
            // queued beforehand, fires in the box's event loop, reads the text and closes the box;
            // set after accept(), it would come too late and the test would hang.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    warned = box->text().contains(U("алгоритмы не сохраняются"));
                    box->accept();
                }
            });
            static_cast<QDialog*>(dialog)->accept();
            // Read after the box is closed: the file dialog must still be up, so the pupil can
            // choose another folder. WhenDialogShown then cancels it, which is why no path comes
            // back below.
            stayed_open = dialog->isVisible();
        });
        QCOMPARE(dialogs.ChooseToSave(nullptr), std::optional<std::string>());
        QVERIFY(warned);
        QVERIFY(stayed_open);
        QCOMPARE(Listing(course + "/Tasks"), QStringList());

        // Only Lessons and Tasks are the course's own: a pupil's folder beside them is not.
        QVERIFY(IsWithinCourseData(course + "/Lessons/new.txt", course.toStdString()));
        // "TasksOld" begins with "Tasks", so comparing the paths as plain text without a separator
        // would wrongly count it in.
        QVERIFY(!IsWithinCourseData(course + "/TasksOld/put1.txt", course.toStdString()));
        const QString files = course + "/files";
        QDir().mkpath(files);
        WhenDialogShown([&](QFileDialog* dialog) {
            dialog->setDirectory(files);
            dialog->selectFile("put1");
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(dialogs.ChooseToSave(nullptr),
                 std::optional<std::string>((files + "/put1.txt").toStdString()));
    }

    // A link whose target is not there (any more) leads into the course all the same.
    void aLinkIntoTheCourseIsTheCourses() {
        const QString course = home_->path() + "/course";
        // The links stand inside the course folder but outside Lessons and Tasks, so it is their
        // targets, not their own place, that make them the course's.
        const QString links = course + "/links";
        QDir().mkpath(course + "/Tasks");
        QDir().mkpath(links);
        const testing::LinksRemovedBelow planted(links.toStdU16String());
        QFile target(course + "/Tasks/new.txt");
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        QVERIFY(testing::PlantLink((course + "/Tasks/new.txt").toStdU16String(),
                                   (links + "/dangling.txt").toStdU16String()));
        // A chain of two: second.txt leads to dangling.txt, and that to Tasks/new.txt. Once the
        // target is removed the chain has no existing end, so it has to be followed link by link.
        QVERIFY(testing::PlantLink((links + "/dangling.txt").toStdU16String(),
                                   (links + "/second.txt").toStdU16String()));
        QVERIFY(target.remove());
        if (!QFileInfo(links + "/dangling.txt").isSymLink()) {
            // Put back, for the links to be found and removed.
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.close();
            QSKIP("Wine shows a link whose target is gone as no file at all, not as a link");
        }
        QVERIFY(IsWithinCourseData(links + "/dangling.txt", course.toStdString()));
        QVERIFY(IsWithinCourseData(links + "/second.txt", course.toStdString()));
        // plain.txt is neither a link nor an existing file, which shows that the links folder
        // itself is not counted as the course's.
        QVERIFY(!IsWithinCourseData(links + "/plain.txt", course.toStdString()));
    }

    // The course's folders however a path reaches them: through a link to a folder or to a
    // file in them, and on Windows in other letter case and with either separator.
    void theCoursesFoldersAreTheCoursesHoweverTheyAreReached() {
        const QString course = home_->path() + U("/Курс");
        const QString elsewhere = home_->path() + "/elsewhere";
        QDir().mkpath(course + "/Tasks/Pre");
        QDir().mkpath(course + "/Lessons");
        QDir().mkpath(elsewhere);
        const testing::LinksRemovedBelow planted(elsewhere.toStdU16String());
        QFile task(course + "/Tasks/Pre/t111.txt");
        QVERIFY(task.open(QIODevice::WriteOnly));
        task.close();
        QVERIFY(testing::PlantLink((course + "/Tasks").toStdU16String(),
                                   (elsewhere + "/tasks").toStdU16String()));
        QVERIFY(testing::PlantLink((course + "/Tasks/Pre/t111.txt").toStdU16String(),
                                   (elsewhere + "/alg.txt").toStdU16String()));
        const std::string folder = course.toStdString();
        // The link itself, a new file and an existing one through it, a file in a folder "New"
        // that does not exist yet, and a link to a single file. For the fourth, the link must be
        // resolved though the last two parts of the path are missing.
        for (const QString& inside :
             {elsewhere + "/tasks", elsewhere + "/tasks/new.txt", elsewhere + "/tasks/Pre/t111.txt",
              elsewhere + "/tasks/New/new.txt", elsewhere + "/alg.txt"}) {
            QVERIFY2(IsWithinCourseData(inside, folder), qPrintable(inside));
        }
        for (const QString& outside :
             {elsewhere + "/new.txt", course + "/TasksOld/new.txt", course + "/new.txt"}) {
            QVERIFY2(!IsWithinCourseData(outside, folder), qPrintable(outside));
        }
#ifdef _WIN32
        // The folder's name is Cyrillic, so the change of case has to be matched for letters
        // beyond ASCII too.
        const QString other_case = course.toUpper();
        for (const QString& inside :
             {other_case + "/TASKS/new.txt", other_case + "/tasks/pre/T111.TXT",
              course + "/lessons/new/new.txt", QDir::toNativeSeparators(course + "/Tasks/new.txt"),
              course + "\\Lessons/new.txt"}) {
            QVERIFY2(IsWithinCourseData(inside, folder), qPrintable(inside));
        }
        // Here the course folder itself is given in lower case with backslashes, while the path
        // keeps the first spelling: the comparison must hold whichever side differs.
        const std::string spelled_otherwise =
            QDir::toNativeSeparators(course.toLower()).toStdString();
        QVERIFY(IsWithinCourseData(course + "/Tasks/new.txt", spelled_otherwise));
        QVERIFY(!IsWithinCourseData(course + "/new.txt", spelled_otherwise));
#endif
    }

  private:
    // A member of the test object, so it outlives each test's home folder and is removed when the
    // run ends.
    QTemporaryDir config_;
    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace vertunya

QTEST_MAIN(vertunya::AlgorithmFileDialogsTest)
#include "algorithm_file_dialogs_test.moc"
