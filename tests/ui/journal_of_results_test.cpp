// The journal drawn from a pass's results file is the very picture the journal window
// showed the pupil: the class report's cells rest on that.

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "app/journal_window.h"
#include "host/file_io.h"
#include "lessons/pass_machine.h"
#include "lessons/pass_record.h"

namespace vertunya {
namespace {

class JournalOfResultsTest : public QObject {
    Q_OBJECT

  private slots:
    void theFileDrawsTheJournalThePupilSaw();
};

QImage Drawn(const LessonState& state) {
    TJourMyForm window(state);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    return window.grab().toImage();
}

void JournalOfResultsTest::theFileDrawsTheJournalThePupilSaw() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    testing::Machine machine({home.path().toStdString(), ""}, "pc-09", "Жукова", "Вера");
    machine.StartLevel(1, 5, 1.5);
    machine.Outcome(TaskOutcome::Solved, 30);
    machine.Outcome(TaskOutcome::Study, 30);
    machine.Outcome(TaskOutcome::Solved, 30);
    machine.Outcome(TaskOutcome::Solved, 30);  // passed
    machine.StartLevel(2, 6, 2.5);
    machine.Outcome(TaskOutcome::NotSolved, 30);
    machine.Outcome(TaskOutcome::Solved, 30);

    const auto bytes = ReadFileBytes(machine.File(home.path().toStdString()).string());
    QVERIFY(bytes);
    const PassRecordRead read = PassRecordFromJson(*bytes);
    QVERIFY(read.Record);

    const QImage live = Drawn(machine.lesson);
    const QImage from_file = Drawn(JournalStateOf(*read.Record));
    QVERIFY(!live.isNull());
    QCOMPARE(from_file, live);
    // A pass that differs by one cell draws differently, so the comparison can fail.
    machine.Outcome(TaskOutcome::Solved, 30);
    QVERIFY(Drawn(machine.lesson) != from_file);
}

}  // namespace
}  // namespace vertunya

QTEST_MAIN(vertunya::JournalOfResultsTest)
#include "journal_of_results_test.moc"
