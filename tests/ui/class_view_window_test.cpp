/*
 * Checks the teacher's view of a class against the pupil's side that produces its data. One test
 * drives a work window into a failed control run, takes the outcome it reports, replays it from
 * the course and the algorithm's text, and compares both pictures pixel by pixel. The other lets
 * two simulated machines write into one temporary folder and then walks the class window from its
 * table to a pass and to a task's failed attempts. A snapshot of that folder is taken after the
 * last write and compared at the end, so no pupil may write once it exists.
 */
#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <map>

#include "algorithm/algorithm_text.h"
#include "algorithm/line_kind.h"
#include "app/journal_window.h"
#include "attempts_view.h"
#include "class_window.h"
#include "failed_attempts_window.h"
#include "host/file_io.h"
#include "lessons/pass_machine.h"
#include "pass_window.h"
#include "pupil_table.h"
#include "support/work_window_lesson.h"
#include "tasks/attempt_replay.h"
#include "tasks/ui/failed_case_picture.h"
#include "tasks/verdicts.h"
#include "work/ui/work_window.h"
#include "world/ui/field_panel.h"

namespace vertunya {

namespace {

namespace fs = std::filesystem;
using testing::Find;

// The macro has to expand to a string literal, because the path is joined to it by literal
// concatenation.
const std::string kCourse = VERTUNYA_SOURCE_DIR "/tests/work/ui/work_window_data";

// Qt numbers the days of the week from 1 for Monday to 7 for Sunday, and that number goes on
// unchanged as the fourth value: a Wednesday gives 3.
CalendarDate Today() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day(), today.dayOfWeek()};
}

// Every file of the folder with its bytes and time, to see that nothing was touched.
std::map<std::string, std::pair<std::string, fs::file_time_type>> FolderState(const QString& dir) {
    // A map sorts by file name, so two snapshots compare equal whatever order the directory
    // iterator delivers, which is unspecified.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> state;
    for (const auto& entry : fs::directory_iterator(dir.toStdString())) {
        // The time stands beside the bytes so that a file rewritten with the same content still
        // counts as touched.
        state[entry.path().filename().string()] = {*ReadFileBytes(entry.path().string()),
                                                   entry.last_write_time()};
    }
    return state;
}

}  // namespace

class ClassViewWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // The pupil's work window after a wrong control run, and the teacher's picture of the
    // same attempt built from the course and the attempt's text alone.
    void aFailedAttemptIsDrawnPixelForPixelAsTheWorkWindowDrewIt_data() {
        // The second column lists object names of buttons to click in order, so each row is a
        // whole pupil's program. It has to be one that the control run rejects.
        QTest::addColumn<int>("task");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("one size, point Б missed") << 101 << QStringList{"PPButtonStep"};
        QTest::newRow("a movable wall, a refusal")
            << 102 << QStringList{"PPButtonTurn", "PPButtonTurn", "PPButtonTurn",
                                  "PPButtonStep", "PPButtonStep", "PPButtonStep"};
        QTest::newRow("several sizes and movable walls")
            << 108 << QStringList{"PPButtonStep", "PPButtonStep", "PPButtonJump"};
    }
    void aFailedAttemptIsDrawnPixelForPixelAsTheWorkWindowDrewIt() {
        QFETCH(int, task);
        QFETCH(QStringList, buttons);
        LessonState lesson = testing::FirstLevelLesson(kCourse);
        lesson.CurrentLevel.TaskNumbers = {task, 101};
        testing::ScriptedMessages messages;
        testing::SettableClock clock;
        clock.SetTime(10, 0);
        WorkWindowServices services;
        // Declared before the window and so destroyed after it: the callback holds a reference to
        // this vector for as long as the window may call it.
        std::vector<RecordedOutcome> recorded;
        services.progress.OutcomeRecorded = [&](const RecordedOutcome& outcome) {
            recorded.push_back(outcome);
        };
        auto w =
            testing::StartedWorkWindow(lesson, messages, clock, QRect(0, 0, 1024, 768), services);
        for (const QString& button : buttons) {
            Find<QAbstractButton>(w.get(), button.toLatin1().constData())->click();
        }
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        // Nothing waits between the click and this check, so the control run must have finished
        // and reported by the time click() returns.
        QCOMPARE(recorded.size(), std::size_t{1});
        QCOMPARE(recorded[0].Code, kTaskNotSolved);
        const QImage pupil_field = Find<FieldPanel>(w.get(), "pnl1")->Canvas().FieldBitmap();
        const QImage pupil_legend = Find<QLabel>(w.get(), "lblTraceLegend")
                                        ->pixmap()
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);

        const AttemptReplay replay =
            ReplayAttempt(kCourse, task, recorded[0].Ordinal, recorded[0].Algorithm);
        // Both are checked before the case is dereferenced below; a replay with a fault or without
        // a failed case has no picture to compare.
        QVERIFY(replay.Fault.empty());
        QVERIFY(replay.Case);
        // The teacher's window draws at the unit of the pupil's screen 1024 pixels wide.
        const ClassWindow class_window(QString(), kCourse, nullptr);
        // Compared before the pictures, since a different unit would shift everything and make the
        // pixel comparison fail without showing why.
        QCOMPARE(class_window.FieldUnit(), w->Geometry().Unit);
        const QImage teacher = FailedCasePicture(*replay.Case, class_window.FieldUnit());
        // The teacher's picture holds the field with the legend directly beneath it, both from x
        // 0: for a field 500 pixels high the legend is cut out from y 500. QImage equality
        // includes the format, hence the conversions to RGB32.
        QCOMPARE(teacher.copy(0, 0, pupil_field.width(), pupil_field.height()),
                 pupil_field.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(teacher.copy(0, pupil_field.height(), pupil_legend.width(), pupil_legend.height()),
                 pupil_legend);
    }

    // Two pupils write through the program's own pass; the window shows them, opens a
    // pass with its journal and its failed case, opens a task's failed attempts, and
    // leaves every file as it was.
    void theWindowShowsTheClassAndOpensAPassWithoutTouchingTheFolder() {
        // Each machine gets a home of its own, while both write to the shared folder, the one
        // folder the class window is given.
        QTemporaryDir shared;
        QTemporaryDir home_a;
        QTemporaryDir home_b;
        testing::Machine a({home_a.path().toStdString(), shared.path().toStdString()}, "pc-01",
                           "Сидорова", "Анна", Today());
        testing::Machine b({home_b.path().toStdString(), shared.path().toStdString()}, "pc-02",
                           "Ёлкин", "Борис", Today());
        a.StartLevel(1, 2, 1.5);
        b.StartLevel(1, 2, 1.5);
        a.Outcome(TaskOutcome::Solved, 30, {std::string(verdict_text::kOptimal), {}});
        // Task 101 of the course: one step east of А misses Б.
        b.lesson.CurrentLevel.TaskNumbers[0] = 101;
        std::vector<std::string> one_step = MakeSkeleton(1, true).lines;
        // Index 4 puts the command right behind the skeleton's first four lines.
        one_step.insert(one_step.begin() + 4, std::string("    ШАГ"_w));
        b.Outcome(TaskOutcome::NotSolved, 40, {std::string(verdict_text::kMissedTarget), one_step});
        const auto before = FolderState(shared.path());

        ClassWindow window(shared.path(), kCourse, nullptr);
        QSignalSpy shown(&window, &ClassWindow::Shown);
        window.show();
        // wait() counts signals that arrive while it runs, so Shown has to come from the event
        // loop and not from inside show(). The same holds for the refresh at the end.
        QVERIFY(shown.wait(5000));
        // The window fits the screen as far as its least size allows.
        const QRect room = window.screen()->availableGeometry();
        QVERIFY(window.width() <= std::max(window.minimumWidth(), room.width()));
        QVERIFY(window.height() <= std::max(window.minimumHeight(), room.height()));
        PupilTable* table = window.Table();
        // The pupil of pc-02 stands above the one of pc-01, so the rows follow neither the machine
        // names nor the order in which the passes began.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, PupilTable::kPupil)->text(), QString::fromUtf8("Ёлкин Борис"));
        QCOMPARE(table->item(1, PupilTable::kMachine)->text(), QStringLiteral("pc-01"));
        QCOMPARE(table->item(1, PupilTable::kPoints)->text(), QStringLiteral("1,5"));
        QCOMPARE(table->item(0, PupilTable::kState)->text(), QString::fromUtf8("работает"));
        QCOMPARE(
            Find<QLabel>(&window, "lblSummary")->text(),
            QString::fromUtf8(
                "Работают: 2   Закончили: 0   Прошли уровень 1: 0, 2: 0, 3: 0, 4: 0   Молчат: 0"));
        auto* failed = Find<QListWidget>(&window, "lstFailedTasks");
        QCOMPARE(failed->count(), 1);
        QVERIFY(failed->item(0)->text().contains(QStringLiteral("101")));

        // The pass window is looked up at once, so OpenPass must have created it as a child of the
        // class window when it returns.
        window.OpenPass(table->FileOfRow(0));
        auto* pass = window.findChild<PassWindow*>();
        QVERIFY(pass);
        // The attempts' page first, the journal's beside it.
        auto* pages = Find<QTabWidget>(pass, "PassPages");
        QCOMPARE(pages->currentWidget(), pass->Attempts());
        // Index 0 is the journal and 1 the attempts, although the window opens on the attempts.
        // The journal becomes visible when its page is made current.
        pages->setCurrentIndex(0);
        QVERIFY(pass->Journal()->isVisible());
        pages->setCurrentIndex(1);
        // The one outcome of this pass is a failure, so it adds no points.
        QCOMPARE(Find<QLabel>(pass->Journal(), "LabelSumAll")->text(),
                 QString::fromUtf8("Сумма баллов = 0"));
        QCOMPARE(pass->Attempts()->List()->count(), 1);
        QVERIFY(Find<QPlainTextEdit>(pass, "txtAlgorithm")
                    ->toPlainText()
                    .contains(QString::fromUtf8("ШАГ")));
        QVERIFY(Find<QLabel>(pass, "lblMessage")->text().contains(QString::fromUtf8("точку Б")));
        QVERIFY(!pass->Attempts()->Picture()->pixmap().isNull());
        pass->close();

        // The argument is a position in the list of failed tasks, not the task's number: 0 stands
        // for task 101 here.
        window.OpenFailedTask(0);
        auto* attempts = window.findChild<FailedAttemptsWindow*>();
        QVERIFY(attempts);
        QVERIFY(attempts->Attempts()->List()->item(0)->text().startsWith(
            QString::fromUtf8("Ёлкин Борис")));
        QVERIFY(!attempts->Attempts()->Picture()->pixmap().isNull());

        window.RefreshNow();
        QVERIFY(shown.wait(5000));
        QCOMPARE(FolderState(shared.path()), before);
    }
};

}  // namespace vertunya

// This macro supplies main() with a QApplication, which widgets need. The moc output is included
// after the class because the class is defined in a source file, not in a header.
QTEST_MAIN(vertunya::ClassViewWindowTest)
#include "class_view_window_test.moc"
