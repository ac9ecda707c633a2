#include "class_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "course_tool.h"
#include "host/file_io.h"
#include "lessons/level_results_view.h"
#include "lessons/pass_machine.h"
#include "support/program_dir.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya::course_tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::Machine;
using testing::ProgramDir;

constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;
constexpr TaskOutcome Y = TaskOutcome::Study;

const std::array<ResultBarRect, kLevelCount> kBars = {
    {{176, 208, 353, 25}, {176, 248, 353, 25}, {176, 288, 353, 25}, {176, 328, 353, 25}}};

// The cells of one pass's row as the page writes them, level after level.
std::vector<std::string> OutcomesOnPage(const std::string& page, const std::string& surname) {
    const std::size_t row = page.find("<td>" + surname + "</td>");
    const std::size_t end = page.find("</tr>", row);
    std::vector<std::string> outcomes;
    for (std::size_t at = page.find("data-outcome=\"", row); at < end;
         at = page.find("data-outcome=\"", at + 1)) {
        const std::size_t from = at + 14;
        outcomes.push_back(page.substr(from, page.find('"', from) - from));
    }
    return outcomes;
}

std::vector<std::string> JournalOutcomes(const LevelResultsView& journal) {
    std::vector<std::string> outcomes;
    for (const LevelResultsRow& row : journal.Rows) {
        for (const ResultCell& cell : row.Cells) {
            switch (cell.Colour) {
                case ResultCellColour::Solved:
                    outcomes.push_back("решена");
                    break;
                case ResultCellColour::NotSolved:
                    outcomes.push_back("не решена");
                    break;
                case ResultCellColour::Study:
                    outcomes.push_back("учебная");
                    break;
                case ResultCellColour::NotDone:
                    outcomes.push_back("не выполнялась");
                    break;
            }
        }
    }
    return outcomes;
}

// A class: two machines interleaved into the shared folder, one of them killed during its
// level, one whose folder was away and whose file came late; a foreign and a broken file.
struct ClassFolder {
    static constexpr const char* kBroken = "2026-12-21_09-10-00_pc-09_0badf11e.json";
    ProgramDir shared;
    ProgramDir home_a, home_b, home_c;
    std::unique_ptr<Machine> a, b, c;

    ClassFolder() {
        a = std::make_unique<Machine>(ResultsFolders{home_a.Path(), shared.Path()}, "pc-01",
                                      "Сидорова", "Анна");
        b = std::make_unique<Machine>(ResultsFolders{home_b.Path(), shared.Path()}, "pc-02",
                                      "Ёлкин", "Борис", CalendarDate{2026, 12, 22, 2});
        a->StartLevel(1, 4, 1.5);
        b->StartLevel(1, 4, 1.5);
        a->Outcome(S, 30);
        b->Outcome(F, 50);
        a->Outcome(S, 45);  // a passes level 1
        b->Outcome(Y, 20);
        a->StartLevel(2, 5, 2.5);
        a->Outcome(F, 60);
        b->Outcome(S, 70);
        a->Outcome(S, 90);
        a->results.WorkFinished();
        // b is killed here, with its level half done.
        const fs::path away = fs::path(home_c.Path()) / "share-away";
        c = std::make_unique<Machine>(ResultsFolders{home_c.Path(), away.string()}, "pc-03",
                                      "Абрамов", "Ефим");
        c->StartLevel(1, 4, 1.5);
        c->Outcome(S, 15);
        ResultsStore({home_c.Path(), shared.Path()}, c->clock).DeliverWaiting();
        WriteFileReplacing(shared.Path() + "/notes.txt", "Не забыть журнал\n");
        WriteFileReplacing(shared.Path() + "/" + kBroken, "{\"format\": \"vertunya-results\",");
        // What a killed save leaves, a hidden copy and a link are no passes of their own.
        const std::string whole = *ReadFileBytes(a->File(shared.Path()).string());
        WriteFileReplacing(shared.Path() + "/." + a->results.FileName() + ".saving-7-1-1~", whole);
        WriteFileReplacing(shared.Path() + "/.copy.json", whole);
        fs::create_symlink(a->File(shared.Path()),
                           fs::path(shared.Path()) / "2026-12-21_09-00-00_pc-01_00000000.json");
    }
};

TEST(ClassReport, RowsAreSortedBySurnameAndDrawEachPassAsTheJournalDoes) {
    ClassFolder folder;
    std::ostringstream err;
    const std::vector<ReportRow> rows = CollectPasses({folder.shared.Path()}, {}, err);
    ASSERT_EQ(rows.size(), 3u);
    // А before Ё before С: Ё sorts right after Е, not after Я as its code would put it.
    EXPECT_EQ(Win1251ToUtf8(rows[0].Record.Surname), "Абрамов");
    EXPECT_EQ(Win1251ToUtf8(rows[1].Record.Surname), "Ёлкин");
    EXPECT_EQ(Win1251ToUtf8(rows[2].Record.Surname), "Сидорова");
    const Machine* machines[] = {folder.c.get(), folder.b.get(), folder.a.get()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelResultsView journal = ComputeLevelResults(machines[i]->lesson, kBars, ',');
        EXPECT_EQ(rows[i].Journal.SumLabel, journal.SumLabel) << i;
        EXPECT_DOUBLE_EQ(rows[i].Totals.Points, journal.Sum) << i;
        EXPECT_EQ(JournalOutcomes(rows[i].Journal), JournalOutcomes(journal)) << i;
        for (std::size_t level = 0; level < kLevelCount; ++level) {
            EXPECT_EQ(rows[i].Journal.Rows[level].Label, journal.Rows[level].Label) << i;
        }
    }
    EXPECT_EQ(Win1251ToUtf8(rows[2].Journal.SumLabel), "Сумма баллов = 5,5");
    EXPECT_EQ(rows[2].Totals.LevelsPassed, 1);
    EXPECT_TRUE(rows[0].Record.CameLate);
    EXPECT_FALSE(rows[1].Record.Finished);
    // A broken file named as a pass is named once; files of other names are not read.
    EXPECT_EQ(err.str(), folder.shared.Path() + "/" + ClassFolder::kBroken + ": не файл JSON\n");
}

TEST(ClassReport, TheCommandWritesThePageAndTheTableWithTheJournalsCells) {
    ClassFolder folder;
    ProgramDir out;
    const std::string file = out.Path() + "/7b";
    std::ostringstream stdout_text, err;
    ASSERT_EQ(RunCourseTool({"report", "--results", folder.shared.Path(), "--out", file},
                            stdout_text, err),
              kExitDone)
        << err.str();
    const auto page = ReadFileBytes(file + ".html");
    const auto table = ReadFileBytes(file + ".csv");
    ASSERT_TRUE(page && table);
    const LevelResultsView journal_a = ComputeLevelResults(folder.a->lesson, kBars, ',');
    EXPECT_EQ(OutcomesOnPage(*page, "Сидорова"), JournalOutcomes(journal_a));
    EXPECT_THAT(*page, HasSubstr("size: A4 landscape"));
    EXPECT_THAT(*page, HasSubstr("background:rgb(0,128,0)"));
    EXPECT_THAT(*page, HasSubstr("background:rgb(255,0,0)"));
    EXPECT_THAT(*page, HasSubstr("background:rgb(255,255,0)"));
    EXPECT_THAT(*page, HasSubstr("пришёл позже"));
    EXPECT_LT(page->find("Абрамов"), page->find("Ёлкин"));
    EXPECT_LT(page->find("Ёлкин"), page->find("Сидорова"));

    ASSERT_EQ(table->substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = SplitLines(table->substr(3));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("Фамилия;Имя;Тема;Номер темы;Начало;Конец;"
                                                "Уровень 1: задачи;Уровень 1: баллы;"));
    EXPECT_THAT(lines[3], ::testing::StartsWith("Сидорова;Анна;Вспомогательные алгоритмы;2;"
                                                "21.12.2026 09:00;21.12.2026 09:03;"
                                                "1+ 2+ 3. 4.;3;1- 2+ 3. 4. 5.;2,5;;0;;0;5,5;1;"
                                                "3:45;pc-01;нет;да;"));
}

TEST(ClassReport, DaysAndTopicChooseThePassesAndBadArgumentsAreTold) {
    ClassFolder folder;
    std::ostringstream err;
    ReportFilter only_the_22nd;
    only_the_22nd.From = RecordTime{2026, 12, 22, 0};
    only_the_22nd.To = RecordTime{2026, 12, 22, 0};
    const auto rows = CollectPasses({folder.shared.Path()}, only_the_22nd, err);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Win1251ToUtf8(rows[0].Record.Surname), "Ёлкин");
    ReportFilter topic_three;
    topic_three.Topic = 3;
    EXPECT_TRUE(CollectPasses({folder.shared.Path()}, topic_three, err).empty());
    // Two folders, one of them missing: the missing one is named and the other is read.
    std::ostringstream err2;
    EXPECT_EQ(
        CollectPasses({folder.shared.Path(), folder.shared.Path() + "/none"}, {}, err2).size(), 3u);
    EXPECT_THAT(err2.str(), HasSubstr("none: папка не читается"));

    std::ostringstream out, usage;
    EXPECT_EQ(RunCourseTool({"report", "--results", folder.shared.Path(), "--from", "21.12.2026",
                             "--out", "x"},
                            out, usage),
              kExitUsage);
    EXPECT_THAT(usage.str(), HasSubstr("параметр --from — день ГГГГ-ММ-ДД, а не «21.12.2026»"));
}

}  // namespace
}  // namespace vertunya::course_tool
