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

std::string Utf8(const std::string& text) { return Win1251ToUtf8(text); }

std::string Html(const std::string& utf8) { return HtmlEscaped(utf8); }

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

std::string ClockText(const RecordTime& time) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d:%02d", time.Seconds / 3600,
                  time.Seconds / 60 % 60);
    return buffer.data();
}

// Minutes and seconds of work, "12:05".
std::string DurationText(double seconds) {
    const long long whole = std::llround(std::max(0.0, seconds));
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%lld:%02lld", whole / 60, whole % 60);
    return buffer.data();
}

long long DayNumber(const RecordTime& time) {
    return time.Year * 10000LL + time.Month * 100LL + time.Day;
}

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

// A level's tasks for a spreadsheet: "1+ 2- 3у 4." (solved, not solved, study, not done).
std::string CellsText(const LevelResultsRow& row) {
    std::string text;
    for (const ResultCell& cell : row.Cells) {
        if (!text.empty()) text += ' ';
        text += std::to_string(cell.Number);
        switch (cell.Colour) {
            case ResultCellColour::Solved:
                text += "+";
                break;
            case ResultCellColour::NotSolved:
                text += "-";
                break;
            case ResultCellColour::Study:
                text += "у";
                break;
            case ResultCellColour::NotDone:
                text += ".";
                break;
        }
    }
    return text;
}

// The latest attempt at a level, whose tasks the journal shows.
const LevelAttempt* LatestAttempt(const PassRecord& record, int level) {
    const LevelAttempt* latest = nullptr;
    for (const LevelAttempt& attempt : record.Attempts) {
        if (attempt.Level == level) latest = &attempt;
    }
    return latest;
}

}  // namespace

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
            if (filter.From && DayNumber(record.Started) < DayNumber(*filter.From)) continue;
            if (filter.To && DayNumber(record.Started) > DayNumber(*filter.To)) continue;
            if (filter.Topic && record.TopicNumber != *filter.Topic) continue;
            ReportRow row;
            row.Record = std::move(*read.Record);
            row.File = file.Path;
            row.Journal = ComputeLevelResults(JournalStateOf(row.Record), kJournalBars, ',');
            row.Totals = TotalsOf(row.Record);
            rows.push_back(std::move(row));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
        const auto ka = std::make_tuple(RussianSortKey(a.Record.Surname),
                                        RussianSortKey(a.Record.FirstName), a.Record.Started);
        const auto kb = std::make_tuple(RussianSortKey(b.Record.Surname),
                                        RussianSortKey(b.Record.FirstName), b.Record.Started);
        return ka < kb;
    });
    return rows;
}

std::string ClassReportHtml(const std::vector<ReportRow>& rows, const ReportFilter& filter) {
    std::string period;
    if (filter.From) period += " с " + DayText(*filter.From);
    if (filter.To) period += " по " + DayText(*filter.To);
    if (filter.Topic) period += ", тема " + std::to_string(*filter.Topic);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Ведомость класса</title>\n<style>\n"
        "@page { size: A4 landscape; margin: 10mm; }\n"
        "body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; margin: 0; }\n"
        "h1 { font-size: 14pt; margin: 0 0 6pt 0; }\n"
        "table.report { border-collapse: collapse; width: 100%; }\n"
        "table.report th, table.report td { border: 1px solid #888; padding: 2pt 3pt; "
        "vertical-align: middle; }\n"
        "table.report th { background: #ddd; cursor: pointer; user-select: none; }\n"
        "table.report th.sorted-up::after { content: ' \\25B2'; }\n"
        "table.report th.sorted-down::after { content: ' \\25BC'; }\n"
        "table.report tr { break-inside: avoid; }\n"
        "td.num { text-align: right; white-space: nowrap; }\n"
        ".cells { display: flex; gap: 0; }\n"
        ".cell { flex: 1 1 0; min-width: 12pt; text-align: center; font-weight: bold; "
        "font-family: 'Times New Roman', serif; border: 1px solid #666; "
        "-webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
        ".label { font-size: 8pt; white-space: nowrap; }\n"
        ".late { color: #a00; }\n"
        "@media print { th { cursor: default; } }\n"
        "</style>\n</head>\n<body>\n";
    page += "<h1>Ведомость класса" + Html(period) + "</h1>\n";
    page += "<p>Проходов: " + std::to_string(rows.size()) +
            ". Щелчок по заголовку столбца сортирует таблицу.</p>\n";
    page +=
        "<table class=\"report\">\n<thead><tr>"
        "<th data-type=\"text\">Фамилия</th><th data-type=\"text\">Имя</th>"
        "<th data-type=\"number\">Тема</th><th data-type=\"text\">Начало</th>";
    for (int level = 1; level <= kLevelCount; ++level) {
        page += "<th data-type=\"number\">Уровень " + std::to_string(level) + "</th>";
    }
    page +=
        "<th data-type=\"number\">Баллы</th><th data-type=\"number\">Уровней пройдено</th>"
        "<th data-type=\"number\">Время</th><th data-type=\"text\">Компьютер</th>"
        "<th data-type=\"text\">Отметки</th></tr></thead>\n<tbody>\n";
    for (const ReportRow& row : rows) {
        const PassRecord& record = row.Record;
        char started_key[32];
        std::snprintf(started_key, sizeof started_key, "%08lld%05d", DayNumber(record.Started),
                      record.Started.Seconds);
        page += "<tr>";
        page += "<td>" + Html(Utf8(record.Surname)) + "</td>";
        page += "<td>" + Html(Utf8(record.FirstName)) + "</td>";
        page += "<td class=\"num\" data-sort=\"" + std::to_string(record.TopicNumber) +
                "\" title=\"" + Html(Utf8(record.TopicName)) + "\">" +
                std::to_string(record.TopicNumber) + "</td>";
        page += std::string("<td data-sort=\"") + started_key + "\">" + DayText(record.Started) +
                " " + ClockText(record.Started) + "</td>";
        for (int level = 1; level <= kLevelCount; ++level) {
            const LevelResultsRow& journal = row.Journal.Rows[static_cast<std::size_t>(level - 1)];
            const LevelAttempt* attempt = LatestAttempt(record, level);
            char points[32];
            std::snprintf(points, sizeof points, "%.6f", journal.Points);
            page += std::string("<td data-sort=\"") + points + "\">";
            if (!journal.Cells.empty()) {
                page += "<div class=\"cells\">";
                for (const ResultCell& cell : journal.Cells) {
                    std::string title = "Задача " + std::to_string(cell.Number);
                    if (attempt && cell.Number <= static_cast<int>(attempt->Tasks.size())) {
                        const TaskRecord& task =
                            attempt->Tasks[static_cast<std::size_t>(cell.Number - 1)];
                        title += " (№ " + std::to_string(task.TaskNumber) +
                                 "): " + OutcomeWord(cell.Colour) + ", " +
                                 DurationText(task.SecondsUsed);
                    }
                    page += "<span class=\"cell\" data-outcome=\"" +
                            std::string(OutcomeWord(cell.Colour)) +
                            "\" style=\"background:" + CellColourCss(cell.Colour) + "\" title=\"" +
                            Html(title) + "\">" + std::to_string(cell.Number) + "</span>";
                }
                page += "</div>";
            }
            page += "<div class=\"label\">" + Html(Utf8(journal.Label)) + "</div></td>";
        }
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.6f", row.Journal.Sum);
        page += std::string("<td class=\"num\" data-sort=\"") + sum + "\">" +
                Html(Utf8(FormatPoints(row.Journal.Sum, ','))) + "</td>";
        page += "<td class=\"num\">" + std::to_string(row.Totals.LevelsPassed) + "</td>";
        page += "<td class=\"num\" data-sort=\"" +
                std::to_string(std::llround(row.Totals.SecondsUsed)) + "\">" +
                DurationText(row.Totals.SecondsUsed) + "</td>";
        page += "<td>" + Html(Utf8(record.Machine)) + "</td>";
        std::string marks;
        if (record.CameLate) marks += "<span class=\"late\">пришёл позже</span> ";
        if (!record.Finished) marks += "не завершён";
        page += "<td>" + marks + "</td>";
        page += "</tr>\n";
    }
    page += "</tbody>\n</table>\n";
    page +=
        "<p>Клетки задач окрашены, как в журнале: зелёная — решена, красная — не решена, "
        "жёлтая — учебная, серая — не выполнялась. «Пришёл позже» — файл результатов попал в "
        "общую папку при следующем запуске программы.</p>\n"
        "<script>\n"
        "document.querySelectorAll('table.report th').forEach(function (th, column) {\n"
        "  th.addEventListener('click', function () {\n"
        "    var body = th.closest('table').tBodies[0];\n"
        "    var up = !th.classList.contains('sorted-up');\n"
        "    th.parentNode.querySelectorAll('th').forEach(function (other) {\n"
        "      other.classList.remove('sorted-up', 'sorted-down');\n"
        "    });\n"
        "    th.classList.add(up ? 'sorted-up' : 'sorted-down');\n"
        "    var number = th.dataset.type === 'number';\n"
        "    function key(row) {\n"
        "      var cell = row.cells[column];\n"
        "      var text = cell.dataset.sort !== undefined ? cell.dataset.sort : cell.textContent;\n"
        "      return number ? parseFloat(text) || 0 : text.toLowerCase();\n"
        "    }\n"
        "    var rows = Array.prototype.slice.call(body.rows);\n"
        "    rows.sort(function (a, b) {\n"
        "      var x = key(a), y = key(b);\n"
        "      var order = number ? x - y : x.localeCompare(y, 'ru');\n"
        "      return up ? order : -order;\n"
        "    });\n"
        "    rows.forEach(function (row) { body.appendChild(row); });\n"
        "  });\n"
        "});\n"
        "</script>\n</body>\n</html>\n";
    return page;
}

std::string ClassReportCsv(const std::vector<ReportRow>& rows) {
    // The byte-order mark tells a spreadsheet the file is UTF-8.
    std::string csv = "\xEF\xBB\xBF";
    std::vector<std::string> heading = {"Фамилия", "Имя", "Тема", "Номер темы", "Начало", "Конец"};
    for (int level = 1; level <= kLevelCount; ++level) {
        heading.push_back("Уровень " + std::to_string(level) + ": задачи");
        heading.push_back("Уровень " + std::to_string(level) + ": баллы");
    }
    for (const char* name : {"Баллы", "Уровней пройдено", "Время работы", "Компьютер",
                             "Пришёл позже", "Завершён", "Файл"}) {
        heading.push_back(name);
    }
    auto add_line = [&csv](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) csv += ';';
            csv += CsvField(fields[i]);
        }
        csv += "\r\n";
    };
    add_line(heading);
    for (const ReportRow& row : rows) {
        const PassRecord& record = row.Record;
        std::vector<std::string> fields = {
            Utf8(record.Surname),
            Utf8(record.FirstName),
            Utf8(record.TopicName),
            std::to_string(record.TopicNumber),
            DayText(record.Started) + " " + ClockText(record.Started),
            DayText(record.Ended) + " " + ClockText(record.Ended)};
        for (const LevelResultsRow& level : row.Journal.Rows) {
            fields.push_back(CellsText(level));
            fields.push_back(Utf8(FormatPoints(level.Points, ',')));
        }
        fields.push_back(Utf8(FormatPoints(row.Journal.Sum, ',')));
        fields.push_back(std::to_string(row.Totals.LevelsPassed));
        fields.push_back(DurationText(row.Totals.SecondsUsed));
        fields.push_back(Utf8(record.Machine));
        fields.push_back(record.CameLate ? "да" : "нет");
        fields.push_back(record.Finished ? "да" : "нет");
        fields.push_back(row.File);
        add_line(fields);
    }
    return csv;
}

}  // namespace vertunya::course_tool
