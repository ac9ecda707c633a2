#pragma once

// The class report: the passes' results files from the given folders, by default one row
// per pupil (the pupil's best pass, with the others a click away), sorted by surname, with
// each level's task cells in the journal's colours and signs, the points, the mark from the
// school's thresholds, where the pupil stopped, the tasks solved and tried and the time
// used. Written as a page to print (A4, landscape) and sort by a column, and as a table for
// a spreadsheet (UTF-8 with a byte-order mark, ';' between fields, durations as h:mm:ss).

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lessons/level_results_view.h"
#include "lessons/pass_record.h"
#include "lessons/school_settings.h"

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

// Reads the results files in the folders (not their subfolders; only names of results
// files, see ReadResultsFolder). A broken file is named on `err` in one line and skipped; a
// folder that cannot be read too. Rows come sorted by surname, first name and the start of
// the pass.
std::vector<ReportRow> CollectPasses(const std::vector<std::string>& folders,
                                     const ReportFilter& filter, std::ostream& err);

// One pupil's passes: the best one (most levels passed, then most points, then the latest)
// and the others in the order they were started.
struct PupilPasses {
    ReportRow Best;
    std::vector<ReportRow> Others;
};
// The rows grouped by pupil (surname and first name, whatever their letter case), in the
// rows' order.
std::vector<PupilPasses> GroupByPupil(const std::vector<ReportRow>& rows);
// Each row a group of its own: the report of every pass.
std::vector<PupilPasses> EveryPass(const std::vector<ReportRow>& rows);

struct ReportHeading {
    std::string ClassName;             // --class, or empty
    std::vector<std::string> Folders;  // named when there is no class name
    ReportFilter Filter;
    std::vector<MarkThreshold> Marks;  // none: no mark column
    bool AllPasses = false;            // every pass its own row, not one per pupil
};

std::string ClassReportHtml(const std::vector<PupilPasses>& pupils, const ReportHeading& heading);
std::string ClassReportCsv(const std::vector<PupilPasses>& pupils, const ReportHeading& heading);

// The journal's colour of a cell as CSS writes it.
std::string CellColourCss(ResultCellColour colour);

// A duration as a teacher reads it, "2 мин 05 с", and as a spreadsheet does, "0:02:05".
std::string DurationWords(double seconds);
std::string DurationClock(double seconds);

// Where the pass ended: the level and task in hand, the tasks solved and tried.
struct PassProgress {
    int Level = 0;  // 0: no level was started
    int Task = 0;   // the task's place in the level; 0 when the level was passed
    int Solved = 0;
    int Tried = 0;
};
PassProgress ProgressOf(const PassRecord& record);

}  // namespace vertunya::course_tool
