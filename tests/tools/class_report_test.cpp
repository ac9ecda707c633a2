/*
 * Builds folders of saved passes with simulated machines, then checks what the class report makes
 * of them. ClassFolder and the blocks inside the tests play lessons whose files land in a shared
 * folder; CollectPasses reads them back as rows, and RunReport runs the whole command and loads
 * the page and the table it wrote. The page is compared with the journal computed from the lesson
 * still in memory, so a loss anywhere between saving and drawing shows. The table is parsed the
 * way a spreadsheet would do it and looked up by column name.
 */
#include "class_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "course_tool.h"
#include "host/file_io.h"
#include "lessons/level_results_view.h"
#include "lessons/pass_machine.h"
#include "support/planted_link.h"
#include "support/program_dir.h"
#include "support/string_bounds.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya::course_tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::Machine;
using testing::ProgramDir;

// Short names keep the played lessons readable as a line of outcomes.
constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;
constexpr TaskOutcome Y = TaskOutcome::Study;

// ComputeLevelResults needs rectangles for its bars, but the tests compare labels, sums and
// colours, so these positions do not affect any expectation.
const std::array<ResultBarRect, kLevelCount> kBars = {
    {{176, 208, 353, 25}, {176, 248, 353, 25}, {176, 288, 353, 25}, {176, 328, 353, 25}}};

// The cells of one pass's row as the page writes them, level after level.
std::vector<std::string> OutcomesOnPage(const std::string& page, const std::string& surname) {
    // The row is found by a surname cell without attributes and ends at the next closing tr. A
    // surname that is not on the page makes all the searches return npos, which is not below npos,
    // so the result is empty.
    const std::size_t row = page.find("<td>" + surname + "</td>");
    const std::size_t end = page.find("</tr>", row);
    std::vector<std::string> outcomes;
    for (std::size_t at = page.find("data-outcome=\"", row); at < end;
         at = page.find("data-outcome=\"", at + 1)) {
        // 14 is the length of data-outcome=" with its opening quote, so the substring starts at
        // the value and runs to the closing quote.
        const std::size_t from = at + 14;
        outcomes.push_back(page.substr(from, page.find('"', from) - from));
    }
    return outcomes;
}

// Flattens the journal into the words the page writes in data-outcome, in the same
// level-after-level order as OutcomesOnPage, so the two lists can be compared directly.
std::vector<std::string> JournalOutcomes(const LevelResultsView& journal) {
    std::vector<std::string> outcomes;
    for (const LevelResultsRow& row : journal.Rows) {
        for (const ResultCell& cell : row.Cells) {
            switch (cell.Colour) {
                case ResultCellColour::Solved:
                    outcomes.push_back("решена");
                    break;
                case ResultCellColour::NotSolved:
                    VERTUNYA_STRING_BOUNDS_BEGIN
                    outcomes.push_back("не решена");
                    VERTUNYA_STRING_BOUNDS_END
                    break;
                case ResultCellColour::Study:
                    outcomes.push_back("учебная");
                    break;
                case ResultCellColour::NotDone:
                    VERTUNYA_STRING_BOUNDS_BEGIN
                    outcomes.push_back("не выполнялась");
                    VERTUNYA_STRING_BOUNDS_END
                    break;
            }
        }
    }
    return outcomes;
}

// A class: two machines interleaved into the shared folder, one of them killed during its
// level, one whose folder was away and whose file came late; a foreign and a broken file.
struct ClassFolder {
    // The name has the form of a pass file, so the report opens it and must complain about its
    // contents; notes.txt has another form and is passed over.
    static constexpr const char* kBroken = "2026-12-21_09-10-00_pc-09_0badf11e.json";
    ProgramDir shared;
    ProgramDir home_a, home_b, home_c;
    // Members are destroyed in reverse order, so this one goes before the shared folder it was
    // given.
    testing::LinksRemovedBelow links{shared.Path()};
    // Held by pointer because the machines need the paths of the folders above and are made in the
    // constructor's body. They are also destroyed before those folders.
    std::unique_ptr<Machine> a, b, c;

    ClassFolder() {
        a = std::make_unique<Machine>(ResultsFolders{home_a.Path(), shared.Path()}, "pc-01",
                                      "Сидорова", "Анна");
        // Only this machine gets a date of its own, the 22nd; the filter test picks its pass out
        // by that day.
        b = std::make_unique<Machine>(ResultsFolders{home_b.Path(), shared.Path()}, "pc-02",
                                      "Ёлкин", "Борис", CalendarDate{2026, 12, 22, 2});
        // The arguments are the level, its number of tasks and the points for a solved task: four
        // cells appear for level 1, and two solved tasks give 2 * 1.5 = 3.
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
        // Only this pass is marked as finished. The second machine has no such call, and its row
        // must therefore say that the pass is not finished.
        a->results.WorkFinished();
        // b is killed here, with its level half done.
        const fs::path away = fs::path(home_c.Path()) / "share-away";
        // The machine's shared folder does not exist, so its pass stays in the home folder while
        // it is played.
        c = std::make_unique<Machine>(ResultsFolders{home_c.Path(), away.string()}, "pc-03",
                                      "Абрамов", "Ефим");
        c->StartLevel(1, 4, 1.5);
        c->Outcome(S, 15);
        // A second store with the same home but the real shared folder carries the waiting file
        // over. This is what makes the row say that the pass came late.
        ResultsStore({home_c.Path(), shared.Path()}, c->clock).DeliverWaiting();
        WriteFileReplacing(shared.Path() + "/notes.txt", "Не забыть журнал\n");
        // The text breaks off after a comma, so it cannot be parsed as JSON.
        WriteFileReplacing(shared.Path() + "/" + kBroken, "{\"format\": \"vertunya-results\",");
        // What a killed save leaves, a hidden copy and a link are no passes of their own.
        const std::string whole = *ReadFileBytes(a->File(shared.Path()).string());
        // All three extra entries carry or lead to a whole, valid pass. If one were read, a fourth
        // row would appear, so the row count of 3 covers them.
        WriteFileReplacing(shared.Path() + "/." + a->results.FileName() + ".saving-7-1-1~", whole);
        WriteFileReplacing(shared.Path() + "/.copy.json", whole);
        // The link's name has the form of a pass file, so only its being a link can keep it out.
        EXPECT_TRUE(testing::PlantLink(
            a->File(shared.Path()),
            fs::path(shared.Path()) / "2026-12-21_09-00-00_pc-01_00000000.json"));
    }
};

TEST(ClassReport, RowsAreSortedBySurnameAndDrawEachPassAsTheJournalDoes) {
    ClassFolder folder;
    std::ostringstream err;
    // An empty filter takes each day and topic.
    const std::vector<ReportRow> rows = CollectPasses({folder.shared.Path()}, {}, err);
    ASSERT_EQ(rows.size(), 3u);
    // А before Ё before С: Ё sorts right after Е, not after Я as its code would put it.
    EXPECT_EQ(Win1251ToUtf8(rows[0].Record.Surname), "Абрамов");
    EXPECT_EQ(Win1251ToUtf8(rows[1].Record.Surname), "Ёлкин");
    EXPECT_EQ(Win1251ToUtf8(rows[2].Record.Surname), "Сидорова");
    // The machines are listed in the order the rows must have, by surname, so that index i means
    // the same pupil in both.
    const Machine* machines[] = {folder.c.get(), folder.b.get(), folder.a.get()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The journal comes from the lesson in memory, not from the file, so equality means that
        // saving and reading back kept what the journal needs.
        const LevelResultsView journal = ComputeLevelResults(machines[i]->lesson, kBars, ',');
        EXPECT_EQ(rows[i].Journal.SumLabel, journal.SumLabel) << i;
        EXPECT_DOUBLE_EQ(rows[i].Totals.Points, journal.Sum) << i;
        EXPECT_EQ(JournalOutcomes(rows[i].Journal), JournalOutcomes(journal)) << i;
        for (std::size_t level = 0; level < kLevelCount; ++level) {
            EXPECT_EQ(rows[i].Journal.Rows[level].Label, journal.Rows[level].Label) << i;
        }
    }
    // Two tasks at 1.5 and one at 2.5 make 5.5, written with a decimal comma.
    EXPECT_EQ(Win1251ToUtf8(rows[2].Journal.SumLabel), "Сумма баллов = 5,5");
    EXPECT_EQ(rows[2].Totals.LevelsPassed, 1);
    EXPECT_TRUE(rows[0].Record.CameLate);
    EXPECT_FALSE(rows[1].Record.Finished);
    // A broken file named as a pass is named once; files of other names are not read.
    EXPECT_EQ(err.str(), PathString(fs::path(folder.shared.Path()) / ClassFolder::kBroken) +
                             ": не файл JSON\n");
}

// The table as a spreadsheet reads it: the byte-order mark, the heading above the table, an
// empty line, then the columns' names and a row per line, fields between ';' and quotes.
struct SpreadsheetTable {
    std::vector<std::string> Heading;
    std::vector<std::string> Names;
    std::vector<std::vector<std::string>> Rows;

    // A missing column or row fails the test or returns a text no cell holds, so a wrong lookup
    // cannot pass as an empty cell.
    std::string At(std::size_t row, const std::string& name) const {
        const auto column = std::find(Names.begin(), Names.end(), name);
        EXPECT_NE(column, Names.end()) << name;
        if (column == Names.end() || row >= Rows.size()) return "<none>";
        return Rows[row].at(static_cast<std::size_t>(column - Names.begin()));
    }
};

// Splits one line with a quote flag. For example "a;b""c";d gives a;b"c and d: the first semicolon
// is inside quotes, and the doubled quote stands for one. The list starts with one field, so an
// empty line gives a single empty field.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // This must be tested before the plain quote below, which would otherwise close the field
        // at the first half of a doubled quote.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

SpreadsheetTable ReadSpreadsheet(const std::string& bytes) {
    SpreadsheetTable table;
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = SplitLines(bytes.substr(3));
    EXPECT_GE(lines.size(), 3u);
    // EXPECT_GE records a failure but goes on, so this return keeps the indexing below within the
    // lines.
    if (lines.size() < 3) return table;
    table.Heading = CsvFields(lines[0]);
    EXPECT_EQ(lines[1], "");
    table.Names = CsvFields(lines[2]);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        table.Rows.push_back(CsvFields(lines[i]));
        // A separator left unquoted inside a value would widen its row, which this comparison
        // catches.
        EXPECT_EQ(table.Rows.back().size(), table.Names.size()) << lines[i];
    }
    return table;
}

// "h:mm:ss" back to seconds, as a spreadsheet takes a duration.
long SecondsOf(const std::string& duration) {
    int hours = -1, minutes = -1, seconds = -1;
    // Fewer than three numbers give -1, a value no expected duration has. "0:01:40" gives 0 + 60 +
    // 40 = 100.
    if (std::sscanf(duration.c_str(), "%d:%2d:%2d", &hours, &minutes, &seconds) != 3) return -1;
    return hours * 3600L + minutes * 60L + seconds;
}

struct Report {
    int Exit = -1;
    std::string Out, Err, Page, Table;
};

// The value of --out is a stem: the command adds .html and .csv to it. A file that was not written
// comes back as an empty string, so check Exit before looking at the contents.
Report RunReport(std::vector<std::string> args, const std::string& file) {
    args.insert(args.begin(), "report");
    args.insert(args.end(), {"--out", file});
    std::ostringstream out, err;
    Report report;
    report.Exit = RunCourseTool(args, out, err);
    report.Out = out.str();
    report.Err = err.str();
    report.Page = ReadFileBytes(file + ".html").value_or("");
    report.Table = ReadFileBytes(file + ".csv").value_or("");
    return report;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search moves on by one character, so overlapping matches would be counted as well; the
    // tags counted here cannot overlap.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Follows the played outcomes through both outputs: the colour, sign, title and duration of a cell
// on the page, then the same passes as plain text in the table.
TEST(ClassReport, TheCommandWritesThePageAndTheTableWithTheJournalsCells) {
    ClassFolder folder;
    ProgramDir out;
    const Report report = RunReport({"--results", folder.shared.Path()}, out.Path() + "/7b");
    ASSERT_EQ(report.Exit, kExitDone) << report.Err;
    const std::string& page = report.Page;
    const LevelResultsView journal_a = ComputeLevelResults(folder.a->lesson, kBars, ',');
    EXPECT_EQ(OutcomesOnPage(page, "Сидорова"), JournalOutcomes(journal_a));
    EXPECT_THAT(page, HasSubstr("size: A4 landscape"));
    // Each outcome has its sign beside its colour.
    EXPECT_THAT(
        page,
        HasSubstr(
            "background:rgb(0,128,0);color:#fff\" title=\"Задача 1 (№ 101): решена, 30 с\">1✓"));
    EXPECT_THAT(
        page, HasSubstr("background:rgb(255,0,0);color:#fff\" title=\"Задача 1 (№ 201): не решена, "
                        "1 мин 00 с\">1✗"));
    EXPECT_THAT(page, HasSubstr("background:rgb(255,255,0)\" title=\"Задача 2 (№ 102): учебная, "
                                "20 с\">2?"));
    EXPECT_THAT(page, HasSubstr("доставлен позже, 21.12.2026 09:00"));
    EXPECT_THAT(page, ::testing::Not(HasSubstr("0 * 0 = 0")));
    EXPECT_THAT(page, HasSubstr("<h1>Ведомость: " + folder.shared.Path() + "</h1>"));
    EXPECT_THAT(page, HasSubstr("Дни: 21.12.2026 – 22.12.2026. Тема: 2 «Вспомогательные "
                                "алгоритмы». Учеников: 3, проходов: 3."));
    // Compares the first place of each surname on the page, which gives the order of the rows.
    EXPECT_LT(page.find("Абрамов"), page.find("Ёлкин"));
    EXPECT_LT(page.find("Ёлкин"), page.find("Сидорова"));

    const SpreadsheetTable table = ReadSpreadsheet(report.Table);
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.At(2, "Фамилия"), "Сидорова");
    EXPECT_EQ(table.At(2, "Начало"), "21.12.2026 09:00");
    // Level 1 was passed after two solved tasks, so tasks 3 and 4 were not done and stand without
    // a sign.
    EXPECT_EQ(table.At(2, "Уровень 1: задачи"), "1✓ 2✓ 3 4");
    EXPECT_EQ(table.At(2, "Уровень 1: баллы"), "3");
    EXPECT_EQ(table.At(2, "Уровень 2: задачи"), "1✗ 2✓ 3 4 5");
    // Levels never reached are empty, not a product of zeros.
    EXPECT_EQ(table.At(2, "Уровень 3: задачи"), "");
    EXPECT_EQ(table.At(2, "Уровень 3: баллы"), "");
    EXPECT_EQ(table.At(2, "Баллы"), "5,5");
    EXPECT_EQ(table.At(2, "Остановился: уровень"), "2");
    // In level 2 the pupil failed task 1 and solved task 2 without passing the level, so work
    // stopped at task 3.
    EXPECT_EQ(table.At(2, "Остановился: задача"), "3");
    EXPECT_EQ(table.At(2, "Решено задач"), "3");
    // Two tasks of each level were started, and the failed one counts here but not among the
    // solved.
    EXPECT_EQ(table.At(2, "Начато задач"), "4");
    // 30 + 45 + 60 + 90 seconds of work.
    EXPECT_EQ(SecondsOf(table.At(2, "Время работы (ч:мм:сс)")), 225);
    EXPECT_EQ(table.At(0, "Доставлен позже"), "21.12.2026 09:00");
    EXPECT_EQ(table.At(1, "Завершён"), "нет");
    // Without thresholds in the settings there is no mark.
    EXPECT_EQ(std::count(table.Names.begin(), table.Names.end(), "Оценка"), 0);
}

// A class in which pupils started again: one row per pupil with the best pass, its mark
// from the school's thresholds and the number of passes, the others a click away; or every
// pass its own row.
TEST(ClassReport, OneRowPerPupilWithTheBestPassAndItsMark) {
    ProgramDir shared, home, out;
    const ResultsFolders folders{home.Path(), shared.Path()};
    {
        Machine first(folders, "pc-01", "Петров", "Иван", CalendarDate{2026, 12, 21, 1});
        first.StartLevel(1, 4, 1.5);
        first.Outcome(S, 10);
        first.Outcome(S, 10);  // level 1 passed: 3 points
        first.StartLevel(2, 4, 2.5);
        first.Outcome(F, 10);
        // Started again the next day and left at once, the name typed in capitals.
        Machine empty(folders, "pc-01", "ПЕТРОВ", "ИВАН", CalendarDate{2026, 12, 22, 2});
        // The level is started but no task gets an outcome, so this pass has no points and cannot
        // be the best one.
        empty.StartLevel(1, 4, 1.5);
        Machine best(folders, "pc-02", "Петров", "Иван", CalendarDate{2026, 12, 23, 3});
        best.StartLevel(1, 4, 1.5);
        best.Outcome(S, 10);
        best.Outcome(S, 20);
        best.StartLevel(2, 4, 2.5);
        best.Outcome(S, 30);
        best.Outcome(S, 40);  // both levels passed: 3 + 5 points
        Machine once(folders, "pc-03", "Орлова", "Мария", CalendarDate{2026, 12, 21, 1});
        once.StartLevel(1, 4, 1.5);
        once.Outcome(S, 19);
    }
    // Two of the pupils' sums lie exactly on a threshold: 8 points must give 5 and 1.5 must give
    // 3, so reaching a threshold is enough.
    const std::string settings =
        out.Write("vertunya.ini", "#Оценка 5 = 8\n#Оценка 4 = 4,5\n#Оценка 3 = 1,5\n");
    const Report report = RunReport(
        {"--results", shared.Path(), "--class", "7б", "--settings", settings}, out.Path() + "/7b");
    ASSERT_EQ(report.Exit, kExitDone) << report.Err;
    EXPECT_EQ(report.Err, "");
    EXPECT_EQ(report.Out, "Отчёт: учеников 2, проходов 4, в " + out.Path() + "/7b.html и " +
                              out.Path() + "/7b.csv\n");
    EXPECT_THAT(report.Page, HasSubstr("<h1>Ведомость класса 7б</h1>"));
    // One best row per pupil. The two hidden rows are the other passes of the pupil with three;
    // the pupil with one pass adds none.
    EXPECT_EQ(Count(report.Page, "<tr class=\"best\">"), 2u);
    EXPECT_EQ(Count(report.Page, "<tr class=\"other\" hidden>"), 2u);
    EXPECT_THAT(report.Page, HasSubstr("aria-expanded=\"false\" title=\"Показать другие "
                                       "проходы\">3 ▸</button>"));
    EXPECT_THAT(report.Page, HasSubstr("<td class=\"num mark\">5</td>"));
    // The best pass took 10 + 20 + 30 + 40 = 100 seconds.
    EXPECT_THAT(report.Page, HasSubstr(">1 мин 40 с</td>"));
    EXPECT_THAT(report.Page, HasSubstr(">19 с</td>"));

    const SpreadsheetTable table = ReadSpreadsheet(report.Table);
    EXPECT_EQ(table.Heading.at(0), "Ведомость класса 7б");
    EXPECT_EQ(table.Heading.at(1),
              "Дни: 21.12.2026 – 23.12.2026. Тема: 2 «Вспомогательные "
              "алгоритмы». Учеников: 2, проходов: 4.");
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.At(0, "Фамилия"), "Орлова");
    EXPECT_EQ(table.At(0, "Оценка"), "3");
    EXPECT_EQ(SecondsOf(table.At(0, "Время работы (ч:мм:сс)")), 19);
    EXPECT_EQ(table.At(0, "Время работы (ч:мм:сс)"), "0:00:19");
    EXPECT_EQ(table.At(0, "Проходов"), "1");
    EXPECT_EQ(table.At(1, "Фамилия"), "Петров");
    EXPECT_EQ(table.At(1, "Начало"), "23.12.2026 09:00");
    EXPECT_EQ(table.At(1, "Баллы"), "8");
    EXPECT_EQ(table.At(1, "Оценка"), "5");
    EXPECT_EQ(table.At(1, "Уровней пройдено"), "2");
    EXPECT_EQ(table.At(1, "Остановился: уровень"), "2");
    EXPECT_EQ(table.At(1, "Остановился: задача"), "");  // the level was passed
    EXPECT_EQ(table.At(1, "Решено задач"), "4");
    EXPECT_EQ(SecondsOf(table.At(1, "Время работы (ч:мм:сс)")), 100);
    // The pass typed in capitals is counted too, so pupils are matched without regard to case.
    EXPECT_EQ(table.At(1, "Проходов"), "3");

    const Report all =
        RunReport({"--results", shared.Path(), "--passes", "all", "--settings", settings},
                  out.Path() + "/all");
    ASSERT_EQ(all.Exit, kExitDone) << all.Err;
    const SpreadsheetTable every = ReadSpreadsheet(all.Table);
    // With all passes shown the pupil's rows run by date: row 1 is the 21st, row 2 the empty
    // restart of the 22nd, row 3 the best pass. The capitals do not move the restart elsewhere.
    ASSERT_EQ(every.Rows.size(), 4u);
    EXPECT_EQ(std::count(every.Names.begin(), every.Names.end(), "Проходов"), 0);
    // The empty restart earns nothing; the first pass 3 points, mark 3.
    EXPECT_EQ(every.At(1, "Начало"), "21.12.2026 09:00");
    EXPECT_EQ(every.At(1, "Оценка"), "3");
    EXPECT_EQ(every.At(2, "Баллы"), "0");
    EXPECT_EQ(every.At(2, "Оценка"), "2");
    EXPECT_EQ(every.At(2, "Остановился: задача"), "1");
    EXPECT_EQ(Count(all.Page, "<tr class=\"other\""), 0u);
}

TEST(ClassReport, DurationsAreWrittenWithTheirUnits) {
    struct Case {
        double seconds;
        const char* words;
        const char* clock;
    };
    // Seconds are rounded before they are split into units, so 59.6 becomes a full minute and not
    // 60 seconds. 3725.4 is 3600 + 2 * 60 + 5. A negative duration is shown as zero.
    const Case cases[] = {
        {0, "0 с", "0:00:00"},
        {19, "19 с", "0:00:19"},
        {59.6, "1 мин 00 с", "0:01:00"},
        {125, "2 мин 05 с", "0:02:05"},
        {3725.4, "1 ч 02 мин 05 с", "1:02:05"},
        {-3, "0 с", "0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DurationWords(c.seconds), c.words) << c.seconds;
        EXPECT_EQ(DurationClock(c.seconds), c.clock) << c.seconds;
    }
}

// Every folder given is read; one that is not there ends the report with a message; one
// without results says so.
TEST(ClassReport, EveryFolderIsReadAndAMissingOrEmptyOneIsTold) {
    ClassFolder folder;
    ProgramDir other, empty, out;
    {
        Machine m({other.Path(), other.Path()}, "pc-09", "Яковлев", "Лев");
        m.StartLevel(1, 4, 1.5);
    }
    const Report both = RunReport({"--results", folder.shared.Path(), "--results", other.Path()},
                                  out.Path() + "/both");
    ASSERT_EQ(both.Exit, kExitDone) << both.Err;
    // Three passes of the class folder and one from the other folder.
    EXPECT_EQ(ReadSpreadsheet(both.Table).Rows.size(), 4u);

    const Report missing =
        RunReport({"--results", folder.shared.Path(), "--results", other.Path() + "/none"},
                  out.Path() + "/m");
    EXPECT_EQ(missing.Exit, kExitUsage);
    EXPECT_EQ(missing.Err,
              "vertunya-course report: папка результатов " + other.Path() + "/none не найдена\n");
    // The missing folder is noticed before anything is written, although the first folder could be
    // read.
    EXPECT_FALSE(fs::exists(out.Path() + "/m.html"));

    const Report nothing = RunReport({"--results", empty.Path()}, out.Path() + "/e");
    // An empty folder is no mistake in the arguments: the command succeeds, writes its page and
    // tells about it on stderr.
    EXPECT_EQ(nothing.Exit, kExitDone);
    EXPECT_EQ(nothing.Err, "В папке нет файлов результатов.\n");
    EXPECT_THAT(nothing.Page, HasSubstr("Файлов результатов за выбранные дни и тему нет."));
}

TEST(ClassReport, AFileOfTheEarlierFormatMakesItsRow) {
    ProgramDir shared;
    const auto earlier = ReadFileBytes(std::string(VERTUNYA_SOURCE_DIR) +
                                       "/tests/lessons/fixtures/results/earlier_pass.json");
    ASSERT_TRUE(earlier);
    // The copy needs a name in the form of a pass file, since files of other names are not read.
    WriteFileReplacing(shared.Path() + "/2026-12-21_09-00-00_pc-11_00000001.json", *earlier);
    std::ostringstream err;
    const std::vector<ReportRow> rows = CollectPasses({shared.Path()}, {}, err);
    EXPECT_EQ(err.str(), "");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Win1251ToUtf8(rows[0].Record.Surname), "Петрова");
    EXPECT_EQ(JournalOutcomes(rows[0].Journal),
              (std::vector<std::string>{"решена", "не решена", "не выполнялась"}));
    EXPECT_DOUBLE_EQ(rows[0].Totals.Points, 1.5);
}

TEST(ClassReport, DaysAndTopicChooseThePassesAndBadArgumentsAreTold) {
    ClassFolder folder;
    std::ostringstream err;
    ReportFilter only_the_22nd;
    // From and To are the same day, and that day's pass is still taken, so both ends belong to the
    // range.
    only_the_22nd.From = RecordTime{2026, 12, 22, 0};
    only_the_22nd.To = RecordTime{2026, 12, 22, 0};
    const auto rows = CollectPasses({folder.shared.Path()}, only_the_22nd, err);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Win1251ToUtf8(rows[0].Record.Surname), "Ёлкин");
    ReportFilter topic_three;
    topic_three.Topic = 3;
    // The class works on topic 2, so a filter for topic 3 leaves nothing.
    EXPECT_TRUE(CollectPasses({folder.shared.Path()}, topic_three, err).empty());
    // Two folders, one of them missing: the missing one is named and the other is read.
    std::ostringstream err2;
    // CollectPasses itself tolerates a missing folder and reports it; refusing to make the report
    // at all is the command's decision.
    EXPECT_EQ(
        CollectPasses({folder.shared.Path(), folder.shared.Path() + "/none"}, {}, err2).size(), 3u);
    EXPECT_THAT(err2.str(), HasSubstr("none: папка не читается"));

    std::ostringstream out, usage;
    // The date is in the order used on the page, but the parameter wants year, month, day.
    EXPECT_EQ(RunCourseTool({"report", "--results", folder.shared.Path(), "--from", "21.12.2026",
                             "--out", "x"},
                            out, usage),
              kExitUsage);
    EXPECT_THAT(usage.str(), HasSubstr("параметр --from — день ГГГГ-ММ-ДД, а не «21.12.2026»"));
}

}  // namespace
}  // namespace vertunya::course_tool
