/*
 * Turns recorded lesson passes into a class report, either a self-contained HTML page or a
 * semicolon-separated table. CollectPasses reads folders, filters the passes, attaches journal
 * results and totals, and sorts by name and start. Its rows must then go through GroupByPupil or
 * EveryPass, because both writers take pupils rather than rows; heading.AllPasses has to match
 * that choice, since it decides whether the count column appears. Record text is Windows-1251 and
 * is converted to UTF-8 as it is written, while the Russian wording typed here is already UTF-8
 * unless it carries the _w suffix.
 */
#include "class_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "lessons/results_folder.h"
#include "text/html_text.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya::course_tool {

namespace fs = std::filesystem;

namespace {

// The journal's bars, so that the cells are the very ones the journal draws.
constexpr std::array<ResultBarRect, kLevelCount> kJournalBars = {
    {{176, 208, 353, 25}, {176, 248, 353, 25}, {176, 288, 353, 25}, {176, 328, 353, 25}}};

// Text must pass through here exactly once: record fields, faults and formatted points come in
// Windows-1251, and converting text that is already UTF-8 would garble it.
std::string Utf8(const std::string& text) { return Win1251ToUtf8(text); }

// Takes UTF-8, so record fields are wrapped as Html(Utf8(...)), conversion first and escaping
// second.
std::string Html(const std::string& utf8) { return HtmlEscaped(utf8); }

// Quotes a field only when it holds the separator, a quote or a line break, and doubles the quotes
// inside: 5"a becomes "5""a". A comma needs no quoting because the separator is a semicolon, so
// points such as 12,5 stay bare.
std::string CsvField(const std::string& utf8) {
    if (utf8.find_first_of(";\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string DayText(const RecordTime& time) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d.%02d.%04d", time.Day, time.Month, time.Year);
    return buffer.data();
}

// Seconds counts from midnight and the odd seconds are dropped, not rounded: 3725 gives 3725 /
// 3600 = 1 and 3725 / 60 % 60 = 2, so 01:02.
std::string ClockText(const RecordTime& time) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d:%02d", time.Seconds / 3600,
                  time.Seconds / 60 % 60);
    return buffer.data();
}

// Packs the day into one number whose digits read year, month, day, so comparing numbers compares
// days: day 31 of month 1 adds 131 and day 1 of month 2 adds 201. It is good for order and
// equality only; the difference of two such numbers is not a count of days.
long long DayNumber(const RecordTime& time) {
    return time.Year * 10000LL + time.Month * 100LL + time.Day;
}

// The words serve both as the cell's tooltip and as its data-outcome attribute, and the legend
// under the HTML table repeats them, so a change of wording belongs in all these places. NotDone
// leaves the switch and shares the final return with a value outside the enum.
const char* OutcomeWord(ResultCellColour colour) {
    switch (colour) {
        case ResultCellColour::Solved:
            return "решена";
        case ResultCellColour::NotSolved:
            return "не решена";
        case ResultCellColour::Study:
            return "учебная";
        case ResultCellColour::NotDone:
            break;
    }
    return "не выполнялась";
}

// The sign a task's cell carries beside its colour, so that no outcome is told by colour
// alone: solved, not solved, a study task; a task not done has none.
const char* OutcomeSign(ResultCellColour colour) {
    // These signs are UTF-8 literals that go out without conversion. The legend in ClassReportHtml
    // explains each of them and has to change along with them.
    switch (colour) {
        case ResultCellColour::Solved:
            return "✓";
        case ResultCellColour::NotSolved:
            return "✗";
        case ResultCellColour::Study:
            return "?";
        case ResultCellColour::NotDone:
            break;
    }
    return "";
}

// A level's tasks for a spreadsheet: "1✓ 2✗ 3? 4" (solved, not solved, study, not done).
std::string CellsText(const LevelResultsRow& row) {
    // The space goes in before each cell but the first, so a row without cells gives an empty
    // string and there is no trailing space to trim.
    std::string text;
    for (const ResultCell& cell : row.Cells) {
        if (!text.empty()) text += ' ';
        text += std::to_string(cell.Number) + OutcomeSign(cell.Colour);
    }
    return text;
}

// The latest attempt at a level, whose tasks the journal shows.
const LevelAttempt* LatestAttempt(const PassRecord& record, int level) {
    // The loop runs on without a break, so a later entry for the same level replaces an earlier
    // one; with attempts at levels 1, 2, 2 the third is returned for level 2. "Latest" thus means
    // last in the list, not compared by time. Null means the level was never attempted, and both
    // writers leave its cells empty. The pointer leads into the record, which must outlive it.
    const LevelAttempt* latest = nullptr;
    for (const LevelAttempt& attempt : record.Attempts) {
        if (attempt.Level == level) latest = &attempt;
    }
    return latest;
}

}  // namespace

// The legend in ClassReportHtml names these colours in words, so the two must stay in step.
// PassCellsHtml puts white text on the solved and not solved colours and keeps dark text on the
// other two.
std::string CellColourCss(ResultCellColour colour) {
    switch (colour) {
        case ResultCellColour::Solved:
            return "rgb(0,128,0)";
        case ResultCellColour::NotSolved:
            return "rgb(255,0,0)";
        case ResultCellColour::Study:
            return "rgb(255,255,0)";
        case ResultCellColour::NotDone:
            break;
    }
    // The button face of the windows the journal is drawn in.
    return "rgb(239,239,239)";
}

// A folder or file that cannot be used costs one line on err and is skipped, so one bad file does
// not stop the report; a pass outside the filter is dropped without a message. Each of the three
// filter parts applies only if it is set.
std::vector<ReportRow> CollectPasses(const std::vector<std::string>& folders,
                                     const ReportFilter& filter, std::ostream& err) {
    std::vector<ReportRow> rows;
    for (const std::string& folder : folders) {
        ResultsFolderRead listing = ReadResultsFolder(folder);
        if (!listing.Readable) {
            err << folder << ": " << Utf8(std::string("папка не читается"_w)) << '\n';
            continue;
        }
        for (ResultsFileRead& file : listing.Files) {
            if (file.Status == ReadStatus::TooLarge) {
                err << file.Path << ": " << Utf8(std::string("слишком большой файл"_w)) << '\n';
                continue;
            }
            if (file.Status != ReadStatus::Read) {
                err << file.Path << ": " << Utf8(std::string("файл не читается"_w)) << '\n';
                continue;
            }
            PassRecordRead& read = file.Pass;
            if (!read.Record) {
                err << file.Path << ": " << Utf8(read.Fault) << '\n';
                continue;
            }
            const PassRecord& record = *read.Record;
            // Both ends are inclusive and compare whole days, so the clock time in From or To has
            // no effect: a pass started late on the To day still counts.
            if (filter.From && DayNumber(record.Started) < DayNumber(*filter.From)) continue;
            if (filter.To && DayNumber(record.Started) > DayNumber(*filter.To)) continue;
            if (filter.Topic && record.TopicNumber != *filter.Topic) continue;
            ReportRow row;
            // From here on record names a moved-from value, which is why the filters run before
            // this line and the steps below read row.Record. The journal and totals are worked out
            // once here and then reused by grouping, sorting and both writers.
            row.Record = std::move(*read.Record);
            row.File = file.Path;
            row.Journal = ComputeLevelResults(JournalStateOf(row.Record), kJournalBars, ',');
            row.Totals = TotalsOf(row.Record);
            rows.push_back(std::move(row));
        }
    }
    // Orders by surname, first name and then start, using the Russian sort key instead of raw
    // bytes. GroupByPupil keeps the order in which it first meets each pupil, so this sort also
    // sets the order of pupils in the report. Rows equal in all three parts stay in the order they
    // were read.
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
        const auto ka = std::make_tuple(RussianSortKey(a.Record.Surname),
                                        RussianSortKey(a.Record.FirstName), a.Record.Started);
        const auto kb = std::make_tuple(RussianSortKey(b.Record.Surname),
                                        RussianSortKey(b.Record.FirstName), b.Record.Started);
        return ka < kb;
    });
    return rows;
}

namespace {

// Answers whether a ranks ahead of b: more levels passed wins, then the larger sum, then the later
// start. A pass with 2 levels and 10 points beats one with 1 level and 15. The comparison is
// strict, as the standard algorithms require, so a pass never beats its equal.
bool BetterPass(const ReportRow& a, const ReportRow& b) {
    return std::make_tuple(a.Totals.LevelsPassed, a.Journal.Sum, a.Record.Started) >
           std::make_tuple(b.Totals.LevelsPassed, b.Journal.Sum, b.Record.Started);
}

// Spells out the sort keys as text, so two passes belong to one pupil when both names have equal
// keys, the same keys CollectPasses sorts by. The comma after each number keeps 1,23 apart from
// 12,3, and the bar keeps the end of a surname from running into the first name.
std::string PupilKeyOf(const PassRecord& record) {
    std::string key;
    for (int part : RussianSortKey(record.Surname)) key += std::to_string(part) + ",";
    key += "|";
    for (int part : RussianSortKey(record.FirstName)) key += std::to_string(part) + ",";
    return key;
}

}  // namespace

// Splits the rows by pupil and then takes the best pass out of each group. Pupils come out in
// order of first appearance, and the other passes keep the order of the input, which after
// CollectPasses is by start.
std::vector<PupilPasses> GroupByPupil(const std::vector<ReportRow>& rows) {
    std::vector<PupilPasses> pupils;
    std::vector<std::vector<ReportRow>> passes;
    // Runs parallel to passes: keys[i] names the pupil whose rows are in passes[i], so both must
    // grow together, and the position found in one serves as the index into the other.
    std::vector<std::string> keys;
    for (const ReportRow& row : rows) {
        const std::string key = PupilKeyOf(row.Record);
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found == keys.end()) {
            keys.push_back(key);
            passes.push_back({row});
        } else {
            passes[static_cast<std::size_t>(found - keys.begin())].push_back(row);
        }
    }
    for (std::vector<ReportRow>& own : passes) {
        // BetterPass puts the better pass first, so the "smallest" element is the best one, and
        // the first of equals wins. A group is created with a row in it, so best can be
        // dereferenced.
        const auto best = std::min_element(own.begin(), own.end(), BetterPass);
        PupilPasses pupil;
        // The copy has to come before the erase, which removes the element best points to. After
        // the erase the group holds just the other passes.
        pupil.Best = *best;
        own.erase(best);
        pupil.Others = std::move(own);
        pupils.push_back(std::move(pupil));
    }
    return pupils;
}

// Gives every row an entry of its own with no others, so the writers can handle ungrouped passes
// with the same loops. A pupil with three passes appears three times and AboutText counts three
// pupils. Use it together with heading.AllPasses set, which leaves out the count column.
std::vector<PupilPasses> EveryPass(const std::vector<ReportRow>& rows) {
    std::vector<PupilPasses> pupils;
    for (const ReportRow& row : rows) pupils.push_back({row, {}});
    return pupils;
}

std::string DurationWords(double seconds) {
    // Rounding happens once, before the split into units, so the parts always carry over properly:
    // 59.6 becomes 60 and prints as 1 minute 00 seconds, not as 60 seconds. Negative times count
    // as zero.
    const long long whole = std::llround(std::max(0.0, seconds));
    std::array<char, 48> buffer{};
    if (whole >= 3600) {
        std::snprintf(buffer.data(), buffer.size(), "%lld ч %02lld мин %02lld с", whole / 3600,
                      whole / 60 % 60, whole % 60);
    } else if (whole >= 60) {
        std::snprintf(buffer.data(), buffer.size(), "%lld мин %02lld с", whole / 60, whole % 60);
    } else {
        std::snprintf(buffer.data(), buffer.size(), "%lld с", whole);
    }
    return buffer.data();
}

// The spreadsheet's form of a duration. Hours are always present and not limited to a day, so 45
// seconds gives 0:00:45 and 3725 gives 1:02:05.
std::string DurationClock(double seconds) {
    const long long whole = std::llround(std::max(0.0, seconds));
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return buffer.data();
}

// Counts tried and solved tasks over every attempt, repeats included, so a level played twice adds
// its tasks twice. The stopping place, in contrast, comes from the last attempt in the list alone.
PassProgress ProgressOf(const PassRecord& record) {
    PassProgress progress;
    for (const LevelAttempt& attempt : record.Attempts) {
        for (const TaskRecord& task : attempt.Tasks) {
            if (task.Code != kTaskNotDone) ++progress.Tried;
            if (task.Code == kTaskSolved) ++progress.Solved;
        }
    }
    if (record.Attempts.empty()) return progress;
    const LevelAttempt& last = record.Attempts.back();
    progress.Level = last.Level;
    // A passed level returns before Task is set, and ProgressWords reads Task 0 as "level passed".
    if (last.Passed) return progress;
    // Starts from the last task and moves back to the first one not done, counted from 1. Codes
    // done, done, not done, not done give 3; if every task was done but the level was not passed,
    // the last task stands.
    progress.Task = static_cast<int>(last.Tasks.size());
    for (std::size_t k = 0; k < last.Tasks.size(); ++k) {
        if (last.Tasks[k].Code == kTaskNotDone) {
            progress.Task = static_cast<int>(k) + 1;
            break;
        }
    }
    return progress;
}

namespace {

std::string ProgressWords(const PassProgress& progress) {
    if (progress.Level == 0) return "—";
    const std::string level = "ур. " + std::to_string(progress.Level);
    if (progress.Task == 0) return level + " пройден";
    return level + ", зад. " + std::to_string(progress.Task);
}

// CameLate and Delivered are separate facts: a late pass may have no delivery time, so Delivered
// is tested before it is read and the words then stand without a time.
std::string LateWords(const PassRecord& record) {
    if (!record.CameLate) return "";
    if (!record.Delivered) return "доставлен позже";
    return "доставлен позже, " + DayText(*record.Delivered) + " " + ClockText(*record.Delivered);
}

// The days the report covers: those chosen, or else those of its passes.
std::string DaysText(const std::vector<PupilPasses>& pupils, const ReportFilter& filter) {
    // A chosen bound is kept as it is, and only a missing one is filled from the passes. With no
    // filter, passes on days 3, 5 and 4 give the range 3 to 5. A one-sided "from" or "to" text
    // appears only when one bound was chosen and there are no passes to supply the other.
    std::optional<RecordTime> first = filter.From;
    std::optional<RecordTime> last = filter.To;
    for (const PupilPasses& pupil : pupils) {
        std::vector<const ReportRow*> rows = {&pupil.Best};
        for (const ReportRow& other : pupil.Others) rows.push_back(&other);
        for (const ReportRow* row : rows) {
            if (!filter.From && (!first || row->Record.Started < *first))
                first = row->Record.Started;
            if (!filter.To && (!last || *last < row->Record.Started)) last = row->Record.Started;
        }
    }
    if (!first && !last) return "";
    if (!first) return "по " + DayText(*last);
    if (!last) return "с " + DayText(*first);
    // Compares by day because first and last carry clock times; two passes on the same morning
    // should print one date, not a range.
    if (DayNumber(*first) == DayNumber(*last)) return DayText(*first);
    return DayText(*first) + " – " + DayText(*last);
}

// Lists the distinct topics found in the passes, sorted by number. Number and name together decide
// what is distinct, so one number recorded under two names is listed twice.
std::string TopicsText(const std::vector<PupilPasses>& pupils, const ReportFilter& filter) {
    std::vector<std::pair<int, std::string>> topics;
    for (const PupilPasses& pupil : pupils) {
        std::vector<const ReportRow*> rows = {&pupil.Best};
        for (const ReportRow& other : pupil.Others) rows.push_back(&other);
        for (const ReportRow* row : rows) {
            const std::pair<int, std::string> topic = {row->Record.TopicNumber,
                                                       Utf8(row->Record.TopicName)};
            if (std::find(topics.begin(), topics.end(), topic) == topics.end()) {
                topics.push_back(topic);
            }
        }
    }
    std::sort(topics.begin(), topics.end());
    // With no passes there is no name to show, so the chosen topic is given by its number alone.
    if (filter.Topic && topics.empty()) return "тема " + std::to_string(*filter.Topic);
    std::string text;
    for (const auto& [number, name] : topics) {
        text += text.empty() ? "" : ", ";
        text += std::to_string(number) + " «" + name + "»";
    }
    if (text.empty()) return "";
    return (topics.size() == 1 ? "тема " : "темы ") + text;
}

// The class name and folders are written without conversion, so the heading must already hold them
// in UTF-8. Escaping is left to the caller: the page uses Html and the table CsvField.
std::string TitleText(const ReportHeading& heading) {
    if (!heading.ClassName.empty()) return "Ведомость класса " + heading.ClassName;
    std::string folders;
    for (const std::string& folder : heading.Folders) {
        folders += folders.empty() ? "" : ", ";
        folders += folder;
    }
    return "Ведомость: " + folders;
}

// The heading's second line: the days, the topic and how many pupils and passes.
std::string AboutText(const std::vector<PupilPasses>& pupils, const ReportHeading& heading) {
    std::size_t passes = 0;
    // The best pass is kept outside Others, hence the 1 added for each pupil.
    for (const PupilPasses& pupil : pupils) passes += 1 + pupil.Others.size();
    std::string text;
    const std::string days = DaysText(pupils, heading.Filter);
    if (!days.empty()) text += "Дни: " + days + ". ";
    const std::string topics = TopicsText(pupils, heading.Filter);
    // TopicsText starts with its own word for "topic" or "topics"; cutting through the first space
    // drops it, since this line has its own label. That first word must therefore stay a single
    // word followed by a space.
    if (!topics.empty()) text += "Тема: " + topics.substr(topics.find(' ') + 1) + ". ";
    text += "Учеников: " + std::to_string(pupils.size()) + ", проходов: " + std::to_string(passes) +
            ".";
    return text;
}

// Gives the value for data-sort, which the page's script reads with parseFloat. The displayed
// points cannot serve, as parseFloat stops at a comma and would read 12,5 as 12. The decimal mark
// printed here follows the C locale, which is a point by default.
std::string SortNumber(double value) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.6f", value);
    return buffer.data();
}

// The cells of one pass's row, from the surname to the notes.
std::string PassCellsHtml(const ReportRow& row, const ReportHeading& heading) {
    // Returns only the td elements; the caller opens and closes the row and adds the count cell.
    // Their order must match the header in ClassReportHtml, because the script sorts by column
    // position.
    const PassRecord& record = row.Record;
    std::array<char, 32> started_key{};
    // A fixed width of 8 digits for the day and 5 for the seconds makes text order the same as
    // time order. Without the padding, 3725 seconds would sort after 36000; as 03725 it comes
    // first.
    std::snprintf(started_key.data(), started_key.size(), "%08lld%05d", DayNumber(record.Started),
                  record.Started.Seconds);
    std::string cells;
    cells += "<td>" + Html(Utf8(record.Surname)) + "</td>";
    cells += "<td>" + Html(Utf8(record.FirstName)) + "</td>";
    cells += "<td class=\"num\" data-sort=\"" + std::to_string(record.TopicNumber) + "\" title=\"" +
             Html(Utf8(record.TopicName)) + "\">" + std::to_string(record.TopicNumber) + "</td>";
    cells += std::string("<td data-sort=\"") + started_key.data() + "\">" +
             DayText(record.Started) + " " + ClockText(record.Started) + "</td>";
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelResultsRow& journal = row.Journal.Rows[static_cast<std::size_t>(level - 1)];
        const LevelAttempt* attempt = LatestAttempt(record, level);
        // The sort value -1 puts a level never reached below one that earned 0 points. With an
        // empty value the script would fall back to 0 and mix the two.
        if (!attempt) {
            // A level never reached stays empty.
            cells += "<td data-sort=\"-1\"></td>";
            continue;
        }
        cells += "<td data-sort=\"" + SortNumber(journal.Points) + "\">";
        if (!journal.Cells.empty()) {
            cells += "<div class=\"cells\">";
            for (const ResultCell& cell : journal.Cells) {
                std::string title = "Задача " + std::to_string(cell.Number);
                // Cell numbers start at 1 and tasks are indexed from 0. A cell beyond the
                // attempt's own tasks keeps a title with just its number, so the index below stays
                // within the list.
                if (cell.Number <= static_cast<int>(attempt->Tasks.size())) {
                    const TaskRecord& task =
                        attempt->Tasks[static_cast<std::size_t>(cell.Number - 1)];
                    title +=
                        " (№ " + std::to_string(task.TaskNumber) + "): " + OutcomeWord(cell.Colour);
                    if (cell.Colour != ResultCellColour::NotDone) {
                        title += ", " + DurationWords(task.SecondsUsed);
                    }
                }
                cells += "<span class=\"cell\" data-outcome=\"" +
                         std::string(OutcomeWord(cell.Colour)) +
                         "\" style=\"background:" + CellColourCss(cell.Colour) +
                         (cell.Colour == ResultCellColour::Solved ||
                                  cell.Colour == ResultCellColour::NotSolved
                              ? ";color:#fff"
                              : "") +
                         "\" title=\"" + Html(title) + "\">" + std::to_string(cell.Number) +
                         OutcomeSign(cell.Colour) + "</span>";
            }
            cells += "</div>";
        }
        cells += "<div class=\"label\">" + Html(Utf8(journal.Label)) + "</div></td>";
    }
    cells += "<td class=\"num\" data-sort=\"" + SortNumber(row.Journal.Sum) + "\">" +
             Html(Utf8(FormatPoints(row.Journal.Sum, ','))) + "</td>";
    // The header writes its mark column whenever heading.Marks is not empty, and this cell has to
    // appear in the same cases, or the cells after it would shift by one column.
    if (const std::optional<int> mark = MarkFor(row.Journal.Sum, heading.Marks)) {
        cells += "<td class=\"num mark\">" + std::to_string(*mark) + "</td>";
    }
    cells += "<td class=\"num\">" + std::to_string(row.Totals.LevelsPassed) + "</td>";
    const PassProgress progress = ProgressOf(record);
    // The shown text mixes words and numbers, so sorting uses level * 100 + task: level 2, task 3
    // gives 203. This keeps levels apart as long as a level has fewer than 100 tasks.
    cells += "<td data-sort=\"" + std::to_string(progress.Level * 100 + progress.Task) + "\">" +
             ProgressWords(progress) + "</td>";
    cells += "<td class=\"num\" data-sort=\"" + std::to_string(progress.Solved) + "\">" +
             std::to_string(progress.Solved) + " из " + std::to_string(progress.Tried) + "</td>";
    cells += "<td class=\"num\" data-sort=\"" +
             std::to_string(std::llround(row.Totals.SecondsUsed)) + "\">" +
             DurationWords(row.Totals.SecondsUsed) + "</td>";
    cells += "<td>" + Html(Utf8(record.Machine)) + "</td>";
    std::string notes;
    if (record.CameLate) notes += "<span class=\"late\">" + LateWords(record) + "</span> ";
    if (!record.Finished) notes += "не завершён";
    cells += "<td>" + notes + "</td>";
    return cells;
}

}  // namespace

// Builds the whole page in one string with its styles and script inside, so it opens without other
// files. Each pupil gets a tbody of their own, with the best pass as the first row and the others
// hidden below it, and the script relies on that layout.
std::string ClassReportHtml(const std::vector<PupilPasses>& pupils, const ReportHeading& heading) {
    const bool grouped = !heading.AllPasses;
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        Html(TitleText(heading)) +
        "</title>\n<style>\n"
        "@page { size: A4 landscape; margin: 10mm; }\n"
        "body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; margin: 0; }\n"
        "h1 { font-size: 14pt; margin: 0 0 4pt 0; }\n"
        "p { margin: 0 0 6pt 0; }\n"
        "table.report { border-collapse: collapse; width: 100%; }\n"
        "table.report th, table.report td { border: 1px solid #888; padding: 2pt 3pt; "
        "vertical-align: middle; }\n"
        "table.report th { background: #ddd; cursor: pointer; user-select: none; }\n"
        "table.report th.sorted-up::after { content: ' \\25B2'; }\n"
        "table.report th.sorted-down::after { content: ' \\25BC'; }\n"
        "table.report tr { break-inside: avoid; }\n"
        "tr.other td { background: #f4f4f4; font-size: 9pt; }\n"
        "td.num { text-align: right; white-space: nowrap; }\n"
        "td.mark { font-weight: bold; font-size: 12pt; text-align: center; }\n"
        "button.more { font: inherit; cursor: pointer; }\n"
        ".cells { display: flex; gap: 0; }\n"
        ".cell { flex: 1 1 0; min-width: 14pt; text-align: center; font-weight: bold; "
        "font-family: 'DejaVu Sans', Arial, sans-serif; border: 1px solid #666; "
        "-webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
        ".label { font-size: 8pt; white-space: nowrap; }\n"
        ".late { color: #a00; }\n"
        "@media print { th { cursor: default; } button.more { border: none; background: none; } "
        ".hint { display: none; } }\n"
        "</style>\n</head>\n<body>\n";
    page += "<h1>" + Html(TitleText(heading)) + "</h1>\n";
    page += "<p>" + Html(AboutText(pupils, heading)) + "</p>\n";
    // With nothing to show the page closes here, so this branch has to write its own closing tags.
    if (pupils.empty()) {
        page += "<p>Файлов результатов за выбранные дни и тему нет.</p>\n</body>\n</html>\n";
        return page;
    }
    page += std::string("<p class=\"hint\">Щелчок по заголовку столбца сортирует таблицу.") +
            (grouped ? " У каждого ученика показан лучший проход (больше всего пройденных "
                       "уровней, затем баллов); щелчок по строке открывает другие его проходы."
                     : "") +
            "</p>\n";
    page +=
        "<table class=\"report\">\n<thead><tr>"
        "<th data-type=\"text\">Фамилия</th><th data-type=\"text\">Имя</th>"
        "<th data-type=\"number\">Тема</th><th data-type=\"text\">Начало</th>";
    for (int level = 1; level <= kLevelCount; ++level) {
        page += "<th data-type=\"number\">Уровень " + std::to_string(level) + "</th>";
    }
    page += "<th data-type=\"number\">Баллы</th>";
    // A column added or moved here needs the same change in PassCellsHtml, in the same place, for
    // the header and cells to line up.
    if (!heading.Marks.empty()) page += "<th data-type=\"number\">Оценка</th>";
    page +=
        "<th data-type=\"number\">Уровней пройдено</th>"
        "<th data-type=\"number\">Остановился</th>"
        "<th data-type=\"number\">Решено из начатых</th>"
        "<th data-type=\"number\">Время</th><th data-type=\"text\">Компьютер</th>"
        "<th data-type=\"text\">Отметки</th>";
    if (grouped) page += "<th data-type=\"number\">Проходов</th>";
    page += "</tr></thead>\n";
    for (const PupilPasses& pupil : pupils) {
        page += "<tbody>\n<tr class=\"best\">" + PassCellsHtml(pupil.Best, heading);
        if (grouped) {
            const std::string count = std::to_string(1 + pupil.Others.size());
            // The button, with its arrow, appears only if there are other passes to open. The
            // script looks for this very arrow when it flips the button, so the two must use the
            // same character.
            page += "<td class=\"num\" data-sort=\"" + count + "\">";
            page += pupil.Others.empty()
                        ? count
                        : "<button type=\"button\" class=\"more\" aria-expanded=\"false\" "
                          "title=\"Показать другие проходы\">" +
                              count + " ▸</button>";
            page += "</td>";
        }
        page += "</tr>\n";
        // These rows take an empty last cell in place of the pass count. They start hidden and are
        // shown by the button or by a click on the best row.
        for (const ReportRow& other : pupil.Others) {
            page +=
                "<tr class=\"other\" hidden>" + PassCellsHtml(other, heading) + "<td></td></tr>\n";
        }
        page += "</tbody>\n";
    }
    page += "</table>\n";
    page +=
        "<p>Клетки задач окрашены, как в журнале, и помечены: ✓ зелёная — решена, ✗ красная — "
        "не решена, ? жёлтая — учебная, серая без знака — не выполнялась. Уровень, до которого "
        "ученик не дошёл, пуст. «Остановился» — уровень и задача, на которых закончился проход. "
        "«Решено из начатых» — задачи прохода со всеми повторами уровней. «Доставлен позже» — "
        "общая папка была недоступна, и файл попал в неё позже, во время, которое указано.";
    if (!heading.Marks.empty()) {
        page += " Оценка по баллам:";
        for (const MarkThreshold& mark : heading.Marks) {
            page += " " + std::to_string(mark.Mark) + " — от " +
                    Utf8(FormatPoints(mark.Points, ',')) + ";";
        }
        // Each threshold ends in a semicolon, and the last one is turned into a comma so the
        // sentence can run on to the closing words. The loop has run at least once here, and the
        // semicolon is a single byte, so replacing the last char is enough. The thresholds appear
        // in the order of heading.Marks.
        page.back() = ',';
        page += " ниже — 2.";
    }
    // Sorting moves whole tbody elements by the key in their first row, so other passes travel
    // with their pupil. A first click sorts upwards and the next one downwards. The column number
    // is the header's position among all the report's th elements, which works because there is
    // one table with one header row. The button stops its click from spreading, since the row
    // around it has the same toggle and the two would cancel out.
    page +=
        "</p>\n<script>\n"
        "document.querySelectorAll('table.report th').forEach(function (th, column) {\n"
        "  th.addEventListener('click', function () {\n"
        "    var table = th.closest('table');\n"
        "    var up = !th.classList.contains('sorted-up');\n"
        "    th.parentNode.querySelectorAll('th').forEach(function (other) {\n"
        "      other.classList.remove('sorted-up', 'sorted-down');\n"
        "    });\n"
        "    th.classList.add(up ? 'sorted-up' : 'sorted-down');\n"
        "    var number = th.dataset.type === 'number';\n"
        "    function key(body) {\n"
        "      var cell = body.rows[0].cells[column];\n"
        "      var text = cell.dataset.sort !== undefined ? cell.dataset.sort : cell.textContent;\n"
        "      return number ? parseFloat(text) || 0 : text.toLowerCase();\n"
        "    }\n"
        "    var bodies = Array.prototype.slice.call(table.tBodies);\n"
        "    bodies.sort(function (a, b) {\n"
        "      var x = key(a), y = key(b);\n"
        "      var order = number ? x - y : x.localeCompare(y, 'ru');\n"
        "      return up ? order : -order;\n"
        "    });\n"
        "    bodies.forEach(function (body) { table.appendChild(body); });\n"
        "  });\n"
        "});\n"
        "document.querySelectorAll('button.more').forEach(function (button) {\n"
        "  function toggle() {\n"
        "    var open = button.getAttribute('aria-expanded') !== 'true';\n"
        "    button.setAttribute('aria-expanded', open ? 'true' : 'false');\n"
        "    button.textContent = button.textContent.replace(open ? '▸' : '▾', open ? '▾' : '▸');\n"
        "    button.closest('tbody').querySelectorAll('tr.other').forEach(function (row) {\n"
        "      row.hidden = !open;\n"
        "    });\n"
        "  }\n"
        "  button.addEventListener('click', function (event) {\n"
        "    event.stopPropagation();\n"
        "    toggle();\n"
        "  });\n"
        "  button.closest('tr').addEventListener('click', toggle);\n"
        "});\n"
        "</script>\n</body>\n</html>\n";
    return page;
}

// Writes one line per pupil entry, from the best pass only; when grouped, other passes show up
// just in the count column. The fields below must follow the order of the names list, including
// its optional mark and count columns.
std::string ClassReportCsv(const std::vector<PupilPasses>& pupils, const ReportHeading& heading) {
    const bool grouped = !heading.AllPasses;
    // The byte-order mark tells a spreadsheet the file is UTF-8.
    std::string csv = "\xEF\xBB\xBF";
    // Captures csv by reference and appends to it. Every field goes through CsvField, so callers
    // pass plain UTF-8 text without quoting it themselves.
    auto add_line = [&csv](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) csv += ';';
            csv += CsvField(fields[i]);
        }
        csv += "\r\n";
    };
    // The heading above the table, then an empty line.
    add_line({TitleText(heading), AboutText(pupils, heading)});
    csv += "\r\n";
    std::vector<std::string> names = {"Фамилия", "Имя", "Тема", "Номер темы", "Начало", "Конец"};
    // Each level takes two columns, tasks and points, and the row loop pushes two fields for each
    // level even when it was not reached, which keeps later columns in place.
    for (int level = 1; level <= kLevelCount; ++level) {
        names.push_back("Уровень " + std::to_string(level) + ": задачи");
        names.push_back("Уровень " + std::to_string(level) + ": баллы");
    }
    names.push_back("Баллы");
    if (!heading.Marks.empty()) names.push_back("Оценка");
    for (const char* name :
         {"Уровней пройдено", "Остановился: уровень", "Остановился: задача", "Решено задач",
          "Начато задач", "Время работы (ч:мм:сс)", "Компьютер", "Доставлен позже", "Завершён"}) {
        names.push_back(name);
    }
    if (grouped) names.push_back("Проходов");
    names.push_back("Файл");
    add_line(names);
    for (const PupilPasses& pupil : pupils) {
        const ReportRow& row = pupil.Best;
        const PassRecord& record = row.Record;
        std::vector<std::string> fields = {
            Utf8(record.Surname),
            Utf8(record.FirstName),
            Utf8(record.TopicName),
            std::to_string(record.TopicNumber),
            DayText(record.Started) + " " + ClockText(record.Started),
            DayText(record.Ended) + " " + ClockText(record.Ended)};
        for (int level = 1; level <= kLevelCount; ++level) {
            const LevelResultsRow& journal = row.Journal.Rows[static_cast<std::size_t>(level - 1)];
            // Tells a level never attempted from one that earned nothing: the first leaves both
            // fields empty, the second shows its points.
            const bool reached = LatestAttempt(record, level) != nullptr;
            fields.push_back(reached ? CellsText(journal) : "");
            fields.push_back(reached ? Utf8(FormatPoints(journal.Points, ',')) : "");
        }
        fields.push_back(Utf8(FormatPoints(row.Journal.Sum, ',')));
        if (const std::optional<int> mark = MarkFor(row.Journal.Sum, heading.Marks)) {
            fields.push_back(std::to_string(*mark));
        }
        fields.push_back(std::to_string(row.Totals.LevelsPassed));
        const PassProgress progress = ProgressOf(record);
        // A zero level or task is written as an empty field, so a passed level shows its number
        // with no task beside it.
        fields.push_back(progress.Level > 0 ? std::to_string(progress.Level) : "");
        fields.push_back(progress.Task > 0 ? std::to_string(progress.Task) : "");
        fields.push_back(std::to_string(progress.Solved));
        fields.push_back(std::to_string(progress.Tried));
        fields.push_back(DurationClock(row.Totals.SecondsUsed));
        fields.push_back(Utf8(record.Machine));
        // Three outcomes share this column: not late, late with the delivery time when it is
        // known, and late with a plain "yes" when it is not.
        fields.push_back(!record.CameLate ? "нет"
                         : record.Delivered
                             ? DayText(*record.Delivered) + " " + ClockText(*record.Delivered)
                             : "да");
        fields.push_back(record.Finished ? "да" : "нет");
        if (grouped) fields.push_back(std::to_string(1 + pupil.Others.size()));
        // The path goes out as it was read, without conversion, and lets a reader trace the line
        // back to its results file.
        fields.push_back(row.File);
        add_line(fields);
    }
    return csv;
}

}  // namespace vertunya::course_tool
