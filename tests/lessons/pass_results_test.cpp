/*
 * Checks the results file of a pass: what is written after each step, where it goes when the
 * shared folder is away, and whether it reads back whole. The pass tests drive a Machine, whose
 * scoring reports starts, runs and outcomes to PassResults, and then read the folders from disk
 * instead of asking the objects. A level must be started before outcomes are given, and time moves
 * only when the test advances the clock. The later tests work on PassRecord and its JSON directly,
 * including spoilt files, and the last one reads the school's settings.
 */
#include "lessons/pass_results.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/file_io.h"
#include "lessons/level_results_view.h"
#include "lessons/pass_machine.h"
#include "lessons/pass_record.h"
#include "lessons/results_store.h"
#include "lessons/school_settings.h"
#include "lessons/time_of_day.h"
#include "support/fakes.h"
#include "support/program_dir.h"
#include "tasks/scoring.h"
#include "tasks/verdicts.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDir;

using testing::Machine;
// In the file these outcomes appear as the codes 1, -1 and 2; a task not yet done is 0.
constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;
constexpr TaskOutcome Y = TaskOutcome::Study;

// The results files in a folder, by name.
std::map<std::string, PassRecord> ResultsIn(const fs::path& folder) {
    // The iterator takes an error code, so a folder that does not exist gives an empty map instead
    // of an exception. The tests rely on this for a waiting folder that may not be there.
    std::map<std::string, PassRecord> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        const auto bytes = ReadFileBytes(entry.path().string());
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a map. The check after it then keeps the empty result from being
        // read.
        EXPECT_TRUE(bytes) << entry.path();
        if (!bytes) continue;
        PassRecordRead read = PassRecordFromJson(*bytes);
        EXPECT_TRUE(read.Record) << entry.path() << ": " << Win1251ToUtf8(read.Fault);
        if (read.Record) found[entry.path().filename().string()] = *read.Record;
    }
    return found;
}

// The list keeps the order of the tasks in the level, with a 0 for each one still to be done, so
// its length is the level's task count.
std::vector<int> Codes(const LevelAttempt& attempt) {
    std::vector<int> codes;
    for (const TaskRecord& task : attempt.Tasks) codes.push_back(task.Code);
    return codes;
}

// Two machines write into one shared folder in turn. Each must keep to its own file, and the last
// write of one must not cost the other any outcome.
TEST(PassResults, TwoMachinesInterleavedKeepOneFileEachWithAllTheirOutcomes) {
    ProgramDir shared;
    ProgramDir home_a;
    ProgramDir home_b;
    // The home folder comes first and the shared one second; each machine has its own home.
    Machine a({home_a.Path(), shared.Path()}, "pc-01", "Иванов", "Пётр");
    Machine b({home_b.Path(), shared.Path()}, "pc-02", "Сидорова", "Анна");
    a.StartLevel(1, 5, 1.5);
    b.StartLevel(1, 5, 1.5);
    a.Outcome(F, 40);
    b.Outcome(S, 65);
    a.Outcome(Y, 10);
    b.Outcome(S, 30);  // b passes level 1 at its second task
    a.Outcome(S, 100);

    const auto files = ResultsIn(shared.Path());
    ASSERT_EQ(files.size(), 2u);
    ASSERT_NE(a.results.FileName(), b.results.FileName());
    // The name begins with the moment the pass started, 9:00 on the machine's clock, and the
    // machine's name, so it stays the same while later outcomes are written.
    EXPECT_THAT(a.results.FileName(), ::testing::StartsWith("2026-12-21_09-00-00_pc-01_"));
    const PassRecord& ra = files.at(a.results.FileName());
    const PassRecord& rb = files.at(b.results.FileName());
    EXPECT_EQ(Win1251ToUtf8(ra.Surname), "Иванов");
    EXPECT_EQ(Win1251ToUtf8(ra.FirstName), "Пётр");
    EXPECT_EQ(ra.Machine, "pc-01");
    EXPECT_EQ(ra.ProgramVersion, "1.1");
    EXPECT_EQ(ra.TopicNumber, 2);
    ASSERT_EQ(ra.Attempts.size(), 1u);
    EXPECT_THAT(Codes(ra.Attempts[0]), ::testing::ElementsAre(-1, 2, 1, 0, 0));
    // Machine numbers tasks as level * 100 + position, so the third task of level 1 is 103.
    EXPECT_EQ(ra.Attempts[0].Tasks[2].TaskNumber, 103);
    EXPECT_DOUBLE_EQ(ra.Attempts[0].Tasks[2].Points, 1.5);
    // The study outcome earns nothing; only a solved task carries the level's points.
    EXPECT_DOUBLE_EQ(ra.Attempts[0].Tasks[1].Points, 0.0);
    // A tolerance and not equality, to allow for rounding in the clock's arithmetic.
    EXPECT_NEAR(ra.Attempts[0].Tasks[0].SecondsUsed, 40, 1e-6);
    EXPECT_NEAR(ra.Attempts[0].Tasks[2].SecondsUsed, 100, 1e-6);
    // One task solved, while the level needs two.
    EXPECT_FALSE(ra.Attempts[0].Passed);
    EXPECT_EQ(RecordTimeText(ra.Started), "2026-12-21T09:00:00");
    // 40 + 10 + 100 seconds after 9:00; the end of the record moves with each outcome, though the
    // pass is not over.
    EXPECT_EQ(RecordTimeText(ra.Ended), "2026-12-21T09:02:30");
    EXPECT_THAT(Codes(rb.Attempts[0]), ::testing::ElementsAre(1, 1, 0, 0, 0));
    EXPECT_TRUE(rb.Attempts[0].Passed);
    EXPECT_FALSE(ra.CameLate);
    // Nothing waited and nothing was left half-written.
    EXPECT_FALSE(fs::exists(a.store.WaitingFolder()));
    // Counts every entry of the folder, whatever its kind, so a leftover temporary file would show
    // up here.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.Path()), fs::directory_iterator()), 2);
}

TEST(PassResults, AKilledProgramLeavesEveryOutcomeButTheOneItWasKilledBefore) {
    ProgramDir home;
    // Held by pointer so that the test can drop the machine in mid-pass, without WorkFinished. The
    // empty second folder means that no shared folder is set, and the file is kept at home.
    auto machine =
        std::make_unique<Machine>(ResultsFolders{home.Path(), ""}, "pc-03", "Петров", "Иван");
    machine->StartLevel(1, 4, 2.0);
    machine->Outcome(S, 20);
    machine->Outcome(F, 20);
    // Taken before the reset, since the name comes from the machine's results object.
    const fs::path file = machine->File(home.Path());
    // Killed here: nothing more is written, and what is on disk is whole.
    machine.reset();
    const auto files = ResultsIn(home.Path());
    ASSERT_EQ(files.size(), 1u);
    const PassRecord& record = files.begin()->second;
    EXPECT_EQ(files.begin()->first, file.filename().string());
    EXPECT_THAT(Codes(record.Attempts.at(0)), ::testing::ElementsAre(1, -1, 0, 0));
    // Only the call to WorkFinished marks a pass as finished, so a report can tell a broken-off
    // pass from a complete one.
    EXPECT_FALSE(record.Finished);
}

// Follows one file through the detour: written to the waiting folder while the shared one is
// missing, kept through a start that cannot deliver it, and moved once the folder exists.
TEST(PassResults, AFolderThatCannotBeWrittenSendsTheFileHomeUntilTheNextStart) {
    ProgramDir home;
    ProgramDir parent;
    // The shared folder is not there (a network folder not mounted): it is never created.
    const fs::path shared = fs::path(parent.Path()) / "class-7b";
    {
        // The inner block ends this machine's life before the next start is played, so the stores
        // below find the file on disk alone.
        Machine m({home.Path(), shared.string()}, "pc-04", "Орлова", "Мария");
        m.StartLevel(1, 3, 1.0);
        m.Outcome(S, 10);
        m.Outcome(S, 10);
        m.results.WorkFinished();
        EXPECT_FALSE(fs::exists(shared));
        const auto waiting = ResultsIn(m.store.WaitingFolder());
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_TRUE(waiting.begin()->second.Finished);
    }
    // The next start with the folder still missing delivers nothing and loses nothing.
    testing::SettableClock clock;
    // A new store on the same folders stands for the next start of the program.
    ResultsStore still_missing({home.Path(), shared.string()}, clock);
    EXPECT_EQ(still_missing.DeliverWaiting(), 0);
    fs::create_directories(shared);
    ResultsStore next_start({home.Path(), shared.string()}, clock);
    EXPECT_EQ(next_start.DeliverWaiting(), 1);
    const auto delivered = ResultsIn(shared);
    ASSERT_EQ(delivered.size(), 1u);
    // The mark is set for a file delivered from the waiting folder; one written straight to the
    // shared folder does not have it.
    EXPECT_TRUE(delivered.begin()->second.CameLate);
    EXPECT_THAT(Codes(delivered.begin()->second.Attempts.at(0)), ::testing::ElementsAre(1, 1, 0));
    // Delivery empties the waiting folder, so a further start has nothing to send twice.
    EXPECT_TRUE(ResultsIn(next_start.WaitingFolder()).empty());
}

// Here the folder returns while the pass is still running, so the next outcome goes straight to it
// and the waiting copy, by now out of date, has to disappear.
TEST(PassResults, AFolderThatComesBackDuringThePassTakesTheNewestFileAndNothingWaits) {
    ProgramDir home;
    ProgramDir parent;
    const fs::path shared = fs::path(parent.Path()) / "share";
    Machine m({home.Path(), shared.string()}, "pc-05", "Орлов", "Олег");
    m.StartLevel(1, 3, 1.0);
    m.Outcome(F, 10);
    EXPECT_EQ(ResultsIn(m.store.WaitingFolder()).size(), 1u);
    fs::create_directories(shared);
    m.Outcome(S, 10);
    EXPECT_TRUE(ResultsIn(m.store.WaitingFolder()).empty());
    // So a later start cannot put the older copy over it.
    EXPECT_EQ(ResultsStore({home.Path(), shared.string()}, m.clock).DeliverWaiting(), 0);
    const auto files = ResultsIn(shared);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files.begin()->second.CameLate);
    // The first outcome was recorded while the folder was away and is still here: each write holds
    // the whole pass, not just the latest step.
    EXPECT_THAT(Codes(files.begin()->second.Attempts.at(0)), ::testing::ElementsAre(-1, 1, 0));
}

// Compares two drawings of the same pass, one from the live lesson and one from the file. Level 2
// is played twice, and the journal shows only its latest attempt, while the file keeps all three
// attempts.
TEST(PassResults, TheFileDrawsLikeTheJournalOfThePassAcrossRepeatedLevels) {
    ProgramDir home;
    Machine m({home.Path(), ""}, "pc-06", "Кузнецов", "Илья");
    m.StartLevel(1, 4, 1.5);
    m.Outcome(S, 5);
    m.Outcome(S, 5);  // passed
    m.StartLevel(2, 5, 2.5);
    m.Outcome(F, 5);
    m.Outcome(F, 5);
    m.Outcome(S, 5);
    m.Outcome(F, 5);
    m.Outcome(F, 5);  // not passed; offered again
    // Starting the level again clears its results in the lesson but adds a new attempt to the
    // record.
    m.StartLevel(2, 5, 2.5);
    m.Outcome(Y, 5);
    m.Outcome(S, 5);
    const auto files = ResultsIn(home.Path());
    ASSERT_EQ(files.size(), 1u);
    const PassRecord& record = files.begin()->second;
    ASSERT_EQ(record.Attempts.size(), 3u);

    const std::array<ResultBarRect, kLevelCount> bars = {
        {{176, 208, 353, 25}, {176, 248, 353, 25}, {176, 288, 353, 25}, {176, 328, 353, 25}}};
    const LevelResultsView journal = ComputeLevelResults(m.lesson, bars, ',');
    // The record is first turned back into a lesson state, so both sides go through the same
    // drawing code and any difference comes from the file.
    const LevelResultsView from_file = ComputeLevelResults(JournalStateOf(record), bars, ',');
    EXPECT_EQ(from_file.SumLabel, journal.SumLabel);
    // 2 * 1,5 from level 1 and 1 * 2,5 from the second attempt at level 2. Counting the first
    // attempt too would give 8.
    EXPECT_EQ(Win1251ToUtf8(journal.SumLabel), "Сумма баллов = 5,5");
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        const LevelResultsRow& want = journal.Rows[level];
        const LevelResultsRow& got = from_file.Rows[level];
        EXPECT_EQ(got.Label, want.Label) << "level " << level + 1;
        // The sizes must agree before the cells are compared by index.
        ASSERT_EQ(got.Cells.size(), want.Cells.size()) << "level " << level + 1;
        for (std::size_t k = 0; k < want.Cells.size(); ++k) {
            EXPECT_EQ(got.Cells[k].Colour, want.Cells[k].Colour);
            EXPECT_EQ(got.Cells[k].Left, want.Cells[k].Left);
        }
    }
    const PassTotals totals = TotalsOf(record);
    EXPECT_DOUBLE_EQ(totals.Points, journal.Sum);
    // Level 2 has one solved task in each attempt and needs two in one, so only level 1 counts.
    EXPECT_EQ(totals.LevelsPassed, 1);
}

// For tests that expect a single file. With none it reports a failure and returns an empty record,
// so the caller must still check what it reads from an optional field.
PassRecord OnlyFileIn(const fs::path& folder) {
    const auto files = ResultsIn(folder);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? PassRecord{} : files.begin()->second;
}

// The file is read again after each step, because a teacher may look at it in the middle of a
// task, long before an outcome exists.
TEST(PassResults, TheFileTellsTheTaskInHandAndItsRunsAsSoonAsTheyHappen) {
    ProgramDir shared;
    ProgramDir home;
    Machine m({home.Path(), shared.Path()}, "pc-07", "Орлова", "Вера");
    m.StartLevel(1, 3, 1.0);  // task 101 set up at 9:00
    PassRecord record = OnlyFileIn(shared.Path());
    ASSERT_TRUE(record.Current);
    EXPECT_EQ(record.Current->Level, 1);
    EXPECT_EQ(record.Current->Ordinal, 1);
    EXPECT_EQ(record.Current->TaskNumber, 101);
    EXPECT_EQ(RecordTimeText(record.Current->Since), "2026-12-21T09:00:00");
    EXPECT_EQ(record.Current->Runs, 0);

    m.clock.Advance(40);
    // The count goes from the scoring through the listener to the results, which write the file at
    // once.
    m.scoring->CountRun();
    EXPECT_EQ(OnlyFileIn(shared.Path()).Current->Runs, 1);
    m.scoring->CountRun();
    m.scoring->CountControlRun();
    record = OnlyFileIn(shared.Path());
    // The control run is counted apart and does not raise the number of ordinary runs.
    EXPECT_EQ(record.Current->Runs, 2);
    EXPECT_EQ(record.Current->ControlRuns, 1);
    EXPECT_TRUE(record.Judged.empty());

    // One line has blanks at both ends, to show that the text is stored without trimming.
    const std::vector<std::string> algorithm = {Utf8ToWin1251("АЛГОРИТМ Ход"),
                                                Utf8ToWin1251("НАЧАЛО"), Utf8ToWin1251("  ШАГ "),
                                                Utf8ToWin1251("КОНЕЦ")};
    // This call judges task 101 and, as the level goes on, also starts task 102; the file read
    // next therefore shows both steps.
    m.Outcome(F, 20, {std::string(verdict_text::kWrongTrace), algorithm});
    record = OnlyFileIn(shared.Path());
    ASSERT_EQ(record.Judged.size(), 1u);
    const JudgedAttempt& judged = record.Judged[0];
    EXPECT_EQ(judged.Level, 1);
    EXPECT_EQ(judged.Ordinal, 1);
    EXPECT_EQ(judged.TaskNumber, 101);
    EXPECT_EQ(judged.Code, kTaskNotSolved);
    // 40 seconds before the runs and 20 more with the outcome make 9:01:00, which is also when the
    // next task begins.
    EXPECT_EQ(RecordTimeText(judged.At), "2026-12-21T09:01:00");
    EXPECT_EQ(judged.Message, verdict_text::kWrongTrace);
    EXPECT_EQ(judged.Algorithm, algorithm);  // blanks kept, byte for byte
    // The next task began at once, with no runs on it yet.
    ASSERT_TRUE(record.Current);
    EXPECT_EQ(record.Current->TaskNumber, 102);
    EXPECT_EQ(RecordTimeText(record.Current->Since), "2026-12-21T09:01:00");
    EXPECT_EQ(record.Current->Runs, 0);
    EXPECT_EQ(record.Current->ControlRuns, 0);

    // A new level's window: no task in hand until its first task is set up.
    m.lesson.Level = 2;
    m.lesson.CurrentLevel.TaskCount = 2;
    m.results.LevelStarted();
    EXPECT_FALSE(OnlyFileIn(shared.Path()).Current);
}

// Attempts are numbered from 0 to 24 across two rounds of a 16-task level. All 25 keep their
// message, but the text of an algorithm stays only with the latest 20, so numbers 0 to 4 lose
// theirs.
TEST(PassResults, OnlyTheLatestTwentyAttemptsKeepTheirAlgorithmCutAtTheFileLimit) {
    ProgramDir home;
    Machine m({home.Path(), ""}, "pc-08", "Смирнов", "Олег");
    // A text far beyond what an algorithm file may hold.
    const std::vector<std::string> huge(40000, std::string(10, 'x'));
    int made = 0;
    for (int level_round = 0; level_round < 2; ++level_round) {
        m.StartLevel(1, 16, 1.0);
        // k starts again with each round and made does not, so the first round gives 16 attempts
        // and the second the other 9.
        for (int k = 0; k < 16 && made < 25; ++k, ++made) {
            std::vector<std::string> text = {"attempt " + std::to_string(made)};
            if (made == 22) text = huge;
            m.Outcome(F, 10, {"told " + std::to_string(made), text});
        }
    }
    const PassRecord record = OnlyFileIn(home.Path());
    ASSERT_EQ(record.Judged.size(), 25u);
    for (std::size_t i = 0; i < record.Judged.size(); ++i) {
        const JudgedAttempt& attempt = record.Judged[i];
        EXPECT_EQ(attempt.Message, "told " + std::to_string(i));
        // The flag tells a text that was dropped from one that was empty when judged.
        EXPECT_EQ(attempt.TextKept, i >= 5) << i;
        if (i < 5) {
            EXPECT_TRUE(attempt.Algorithm.empty()) << i;
        } else if (i == 22) {
            std::size_t bytes = 0;
            // Two bytes are added to each line for its line end, as the file would hold it.
            for (const std::string& line : attempt.Algorithm) bytes += line.size() + 2;
            EXPECT_LE(bytes, kAlgorithmFileLimit);
            // The cut falls between whole lines of 12 bytes, so less than one line's room may be
            // left under the limit.
            EXPECT_GT(bytes, kAlgorithmFileLimit - 12);
        } else {
            EXPECT_EQ(attempt.Algorithm, std::vector<std::string>{"attempt " + std::to_string(i)});
        }
    }
}

// The earlier format has neither a current task nor judged attempts. Both must come back empty
// instead of making the file unreadable.
TEST(PassRecordFile, AFileOfTheEarlierFormatStillReadsAndDrawsItsJournal) {
    const auto bytes =
        ReadFileBytes(std::string(VERTUNYA_TEST_DATA_DIR) + "/fixtures/results/earlier_pass.json");
    ASSERT_TRUE(bytes);
    const PassRecordRead read = PassRecordFromJson(*bytes);
    ASSERT_TRUE(read.Record) << Win1251ToUtf8(read.Fault);
    EXPECT_FALSE(read.Record->Current);
    EXPECT_TRUE(read.Record->Judged.empty());
    const LessonState journal = JournalStateOf(*read.Record);
    EXPECT_EQ(Win1251ToUtf8(journal.PupilName), " Петрова Мария");
    EXPECT_EQ(journal.Levels[0].TaskCount, 3);
    EXPECT_EQ(journal.Levels[0].TaskResults[0], kTaskSolved);
    EXPECT_EQ(journal.Levels[0].TaskResults[1], kTaskNotSolved);
    EXPECT_DOUBLE_EQ(TotalsOf(*read.Record).Points, 1.5);
    // Saved again, it keeps every field it had.
    const PassRecordRead again = PassRecordFromJson(PassRecordToJson(*read.Record));
    ASSERT_TRUE(again.Record);
    // The texts are compared, so a value that changed on its way through the reader would show as
    // a difference.
    EXPECT_EQ(PassRecordToJson(*again.Record), PassRecordToJson(*read.Record));
}

// The faults come in order of how far the reader gets: not JSON at all, JSON of another kind, an
// unknown version, then a missing or wrongly typed field. Each has its own message.
TEST(PassRecordFile, ForeignAndBrokenFilesAreToldApartAndNeverCrashTheReader) {
    struct Case {
        const char* bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"", "не файл JSON"},
        {"{\"format\": \"vertunya-results\", \"levels\": [", "не файл JSON"},
        {"[1, 2, 3]", "не файл результатов Вертуни"},
        {"{\"name\": \"package.json\"}", "не файл результатов Вертуни"},
        {"{\"format\": 5}", "не файл результатов Вертуни"},
        {"{\"format\": \"vertunya-results\", \"formatVersion\": 7}",
         "неизвестная версия файла результатов"},
        {"{\"format\": \"vertunya-results\", \"formatVersion\": 1, \"surname\": 5}",
         "нет поля surname"},
    };
    for (const Case& c : cases) {
        const PassRecordRead read = PassRecordFromJson(c.bytes);
        EXPECT_FALSE(read.Record) << c.bytes;
        EXPECT_EQ(Win1251ToUtf8(read.Fault), c.fault) << c.bytes;
    }
    // A whole record with one task's outcome written as text.
    PassRecord record;
    record.Attempts.push_back({1, 1.0, 2, 3, {{5, 1, 1.0, 3.0}}, false});
    std::string bytes = PassRecordToJson(record);
    const std::size_t at = bytes.find("\"outcome\": 1");
    // If the writer ever spaced its JSON differently, the search would fail here, and the test
    // would not go on with an unspoilt record.
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 12, "\"outcome\": \"1\"");
    // A value of the wrong type is told in the same words as a missing field.
    EXPECT_EQ(Win1251ToUtf8(PassRecordFromJson(bytes).Fault), "нет поля outcome");

    // The fields that earlier files lack may be absent, but not of the wrong kind.
    record.Current = CurrentTask{1, 1, 5, {}, 2, 0};
    // One judged attempt with one line of text gives every list in the file something to spoil.
    record.Judged.push_back({1, 1, 5, kTaskNotSolved, {}, "", {"ШАГ"}, true});
    const std::string whole = PassRecordToJson(record);
    // Each row replaces one piece of a good file so that it stays valid JSON. For currentTask the
    // old object moves under a key named x, which keeps the braces in balance.
    const struct {
        const char* from;
        const char* to;
        const char* fault;
    } spoilt[] = {
        {"\"runs\": 2", "\"runs\": \"2\"", "нет поля runs"},
        {"\"currentTask\": {", "\"currentTask\": 7, \"x\": {", "нет поля currentTask"},
        {"\"judged\": [", "\"judged\": [5, ", "попытка записана не объектом"},
        {"\"levels\": [", "\"levels\": [5, ", "уровень записан не объектом"},
        {"\"tasks\": [", "\"tasks\": [5, ", "задача записана не объектом"},
        // The first fault of a list is told, not a later one.
        {"\"tasks\": [", "\"tasks\": [{}, 5, ", "нет поля task"},
        {"\"algorithm\": [", "\"algorithm\": [1, ", "строка алгоритма записана не текстом"},
    };
    for (const auto& case_ : spoilt) {
        // A new copy for each row, so the faults never add up and the message can only come from
        // this one.
        std::string spoilt_bytes = whole;
        const std::size_t found = spoilt_bytes.find(case_.from);
        ASSERT_NE(found, std::string::npos) << case_.from << whole;
        spoilt_bytes.replace(found, std::string_view(case_.from).size(), case_.to);
        const PassRecordRead read = PassRecordFromJson(spoilt_bytes);
        EXPECT_FALSE(read.Record) << case_.from;
        EXPECT_EQ(Win1251ToUtf8(read.Fault), case_.fault) << case_.from;
    }
}

// Fills every part of a record with awkward values: letters outside А..я, the last second of a day
// and the first of a year, a carriage return in a message, and empty and indented lines.
TEST(PassRecordFile, ARecordSurvivesItsFileWithEveryField) {
    PassRecord record;
    record.Surname = Utf8ToWin1251("Ёлкина");
    record.FirstName = Utf8ToWin1251("Юлия");
    record.PupilName = Utf8ToWin1251(" Ёлкина Юлия");
    record.TopicNumber = 5;
    record.TopicName = Utf8ToWin1251("Циклы");
    // The last number counts seconds from midnight: 23:59:59 here, and 0 for midnight itself in
    // the line below.
    record.Started = {2026, 2, 28, 3600 * 23 + 59 * 60 + 59};
    record.Ended = {2027, 1, 1, 0};
    record.Finished = true;
    record.Machine = "kab-12";
    // Every text is converted, the program's version too.
    record.ProgramVersion = Utf8ToWin1251("1.1 бета");
    record.CameLate = true;
    record.Delivered = RecordTime{2027, 1, 1, 600};
    record.Attempts.push_back({3, 0.5, 2, 4, {{301, 1, 0.5, 12.5}, {302, -1, 0, 300}}, true});
    record.Current = CurrentTask{3, 2, 302, {2027, 1, 1, 0}, 4, 1};
    record.Judged.push_back({3,
                             1,
                             301,
                             kTaskSolved,
                             {2026, 12, 31, 86399},
                             Utf8ToWin1251("Поздравляем!\rВы нашли"),
                             {"A", "", " B"},
                             true});
    // No text and the flag false: an attempt whose algorithm was dropped, beside one whose text is
    // kept.
    record.Judged.push_back({3, 2, 302, kTaskNotSolved, {2027, 1, 1, 0}, "", {}, false});
    const std::string json = PassRecordToJson(record);
    // Russian letters stand in the file as plain UTF-8, not as escapes, so it can be read in an
    // editor.
    EXPECT_NE(json.find("\"surname\": \"Ёлкина\""), std::string::npos) << json;
    const PassRecordRead read = PassRecordFromJson(json);
    ASSERT_TRUE(read.Record) << Win1251ToUtf8(read.Fault);
    // Writing the record that was read must give the same text, which compares all written fields
    // at once.
    EXPECT_EQ(PassRecordToJson(*read.Record), json);
    EXPECT_EQ(Win1251ToUtf8(read.Record->ProgramVersion), "1.1 бета");
    EXPECT_EQ(read.Record->Delivered, record.Delivered);
    // A pass that never waited has no time of delivery, in the file or read back.
    record.Delivered.reset();
    EXPECT_EQ(PassRecordToJson(record).find("delivered"), std::string::npos);
    EXPECT_FALSE(PassRecordFromJson(PassRecordToJson(record)).Record->Delivered);
    // 2026 is not a leap year, so this day does not exist; the same day in 2024 is accepted below.
    EXPECT_FALSE(ParseRecordTime("2026-02-29T10:00:00"));
    EXPECT_FALSE(ParseRecordTime("2026-12-21 10:00:00"));
    // Each text has the right length and its separators in place, so only a check for digits
    // rejects it; a number parser that takes a sign would let it through.
    for (const char* signed_field : {"2026-12-21T-4:22:15", "2026-12-21T10:-1:15",
                                     "-026-12-21T10:00:00", "2026-12-21T10:00:+5"}) {
        EXPECT_FALSE(ParseRecordTime(signed_field)) << signed_field;
    }
    EXPECT_TRUE(ParseRecordTime("2024-02-29T10:00:00"));
}

// The same settings are read from a UTF-8 and a Windows-1251 file and must give the same result.
// The folders come back as UTF-8 in both cases, the faults as Windows-1251.
TEST(SchoolSettings, ReadsTheTeachersFoldersInEitherCodeAndNamesTheFaultyLines) {
    ProgramDir dir;
    // The first line has no # and is passed over without a fault. Blanks around names and values
    // are dropped, but the one inside the folder's name stays.
    const std::string utf8_text =
        "Настройки школы\n"
        "#Папка результатов = /srv/класс 7б/results  \n"
        "  #Папка курса=/home/учитель/курс\n"
        "#Папка рисунков = /tmp\n"
        "#Папка курса /tmp\n";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"utf8.ini", utf8_text}, {"cp1251.ini", Utf8ToWin1251(utf8_text)}};
    for (const auto& file : files) {
        const std::string path = dir.Path() + "/" + file.name;
        ASSERT_EQ(WriteFileReplacing(path, file.bytes), SaveResult::Saved);
        const SchoolSettings settings = ReadSchoolSettings(path);
        EXPECT_EQ(settings.ResultsFolder, "/srv/класс 7б/results") << file.name;
        EXPECT_EQ(settings.CourseFolder, "/home/учитель/курс") << file.name;
        // A faulty line does not stop the reading: both good folders are kept, and each fault
        // names its line, counted from 1.
        ASSERT_EQ(settings.Faults.size(), 2u) << file.name;
        EXPECT_EQ(Win1251ToUtf8(settings.Faults[0]),
                  "строка 4: неизвестный параметр Папка рисунков");
        EXPECT_EQ(Win1251ToUtf8(settings.Faults[1]),
                  "строка 5: нет знака = между именем и значением");
    }
    // A missing file is no fault; it means that nothing has been set.
    const SchoolSettings none = ReadSchoolSettings(dir.Path() + "/missing.ini");
    EXPECT_TRUE(none.ResultsFolder.empty());
    EXPECT_TRUE(none.Faults.empty());
}

}  // namespace
}  // namespace vertunya
