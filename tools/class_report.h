#pragma once

// The class report: every pass's results file from the given folders, one row per pupil and
// pass, sorted by surname, with each level's task cells in the journal's colours, the
// points, the levels passed and the time used. Written as a page to print (A4, landscape)
// and sort by a column, and as a table for a spreadsheet (UTF-8 with a byte-order mark,
// ';' between fields).

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lessons/level_results_view.h"
#include "lessons/pass_record.h"

namespace vertunya::course_tool {

struct ReportFilter {
    std::optional<RecordTime> From;  // the first day taken (its time of day is ignored)
    std::optional<RecordTime> To;    // the last day taken
    std::optional<int> Topic;
};

struct ReportRow {
    PassRecord Record;
    std::string File;          // where it was read
    LevelResultsView Journal;  // as the journal draws the pass
    PassTotals Totals;
};

// Reads every file in the folders (not their subfolders). A file that is no results file,
// or a broken one, is named on `err` in one line and skipped; a folder that cannot be read
// too. Rows come sorted by surname, first name and the start of the pass.
std::vector<ReportRow> CollectPasses(const std::vector<std::string>& folders,
                                     const ReportFilter& filter, std::ostream& err);

std::string ClassReportHtml(const std::vector<ReportRow>& rows, const ReportFilter& filter);
std::string ClassReportCsv(const std::vector<ReportRow>& rows);

// The journal's colour of a cell as CSS writes it.
std::string CellColourCss(ResultCellColour colour);

}  // namespace vertunya::course_tool
