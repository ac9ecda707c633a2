/*
 * Turns the passes read from the results folder into the teacher's view. BuildRows keeps one pass
 * per pupil, measures it against the view's clocks and sorts the rows. Summarise counts over those
 * rows and finds each row's pass again by file name, so it needs the map the rows were built from.
 * MostFailedTasks goes over the passes themselves, so a pupil's earlier passes of the day count
 * there too. Nothing is kept between calls: results depend on the arguments alone.
 */
#include "lessons/class_rows.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// A day as a count of days, so that a difference comes out right across the end of a month or
// year.
std::chrono::sys_days DayOf(const RecordTime& time) {
    using namespace std::chrono;
    return sys_days(year_month_day(year(time.Year), month(static_cast<unsigned>(time.Month)),
                                   day(static_cast<unsigned>(time.Day))));
}

// The pupil a pass belongs to: the same name on whatever machine.
std::string PupilKey(const PassRecord& record) {
    // The line break keeps surname "Ab" with first name "c" apart from "A" with "bc".
    return Join({record.Surname, "\n", record.FirstName});
}

bool Today(const RecordTime& time, const RecordTime& now) {
    return time.Year == now.Year && time.Month == now.Month && time.Day == now.Day;
}

PupilRow RowOf(const ClassPass& pass, const ViewClock& clock, int quiet_minutes) {
    const PassRecord& record = pass.Record;
    PupilRow row;
    row.File = pass.File;
    row.PupilName = record.PupilName;
    row.Surname = record.Surname;
    row.FirstName = record.FirstName;
    row.Machine = record.Machine;
    row.TopicName = record.TopicName;
    row.Finished = record.Finished;
    row.Points = TotalsOf(record).Points;
    // The last attempt's level stands only while no task is in hand; a current task overrides it
    // below.
    if (!record.Attempts.empty()) row.Level = record.Attempts.back().Level;
    if (record.Current) {
        const CurrentTask& task = *record.Current;
        row.HasTask = true;
        row.Level = task.Level;
        row.TaskOrdinal = task.Ordinal;
        row.TaskNumber = task.TaskNumber;
        // Once the work is over the time stops where the file last changed.
        const RecordTime until = record.Finished ? record.Ended : clock.Now;
        // A pupil's machine running ahead of the teacher's would give a negative time, shown as 0.
        row.SecondsOnTask = std::max(0LL, SecondsBetween(task.Since, until));
        row.Runs = task.Runs;
        row.ControlRuns = task.ControlRuns;
    }
    // Levels count from 1 and the array from 0. Level 0 (nothing begun) or a number out of range
    // leaves Cells empty.
    if (row.Level >= 1 && row.Level <= kLevelCount) {
        const auto journal = JournalStateOf(record);
        const LevelResults& level = journal.Levels[static_cast<std::size_t>(row.Level - 1)];
        row.Cells.assign(level.TaskResults.begin(), level.TaskResults.begin() + level.TaskCount);
    }
    // Both times are file times, not the passes' own stamps; a change later than FileNow counts as
    // 0 seconds ago.
    row.SecondsSinceWrite = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::seconds>(clock.FileNow - pass.Changed).count());
    // Strictly longer: with 5 minutes allowed, 300 seconds is not yet quiet and 301 is.
    row.Quiet = !row.Finished && row.SecondsSinceWrite > quiet_minutes * 60LL;
    return row;
}

}  // namespace

// Whole days are added to the difference within the day: from 23:50 to 0:10 of the next day is
// 86400 + 600 - 85800 = 1200.
long long SecondsBetween(const RecordTime& from, const RecordTime& to) {
    const long long days = (DayOf(to) - DayOf(from)).count();
    return days * 86400 + to.Seconds - from.Seconds;
}

// A negative span reads "0:00". For 3723 seconds the parts are 3723 / 3600 = 1, 62 % 60 = 2 and
// 3723 % 60 = 3.
std::string DurationText(long long seconds) {
    seconds = std::max(0LL, seconds);
    std::array<char, 32> buffer{};
    if (seconds >= 3600) {
        std::snprintf(buffer.data(), buffer.size(), "%lld:%02lld:%02lld", seconds / 3600,
                      seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(buffer.data(), buffer.size(), "%lld:%02lld", seconds / 60, seconds % 60);
    }
    return buffer.data();
}

std::vector<PupilRow> BuildRows(const std::map<std::string, ClassPass>& passes,
                                const ViewClock& clock, int quiet_minutes, RowOrder order) {
    // Points into `passes`, which outlives this call; the rows made from it hold copies.
    std::map<std::string, const ClassPass*> latest;
    for (const auto& [name, pass] : passes) {
        const ClassPass*& kept = latest[PupilKey(pass.Record)];
        // A pupil's first pass finds a null pointer here. Of two passes started at the same second
        // the greater file name wins.
        if (!kept ||
            std::tie(kept->Record.Started, kept->File) < std::tie(pass.Record.Started, pass.File)) {
            kept = &pass;
        }
    }
    std::vector<PupilRow> rows;
    rows.reserve(latest.size());
    for (const auto& [key, pass] : latest) rows.push_back(RowOf(*pass, clock, quiet_minutes));
    // The file name comes last so that rows with equal name keys still have a fixed order from one
    // refresh to the next.
    const auto by_name = [](const PupilRow& a, const PupilRow& b) {
        return std::make_tuple(RussianSortKey(a.Surname), RussianSortKey(a.FirstName), a.File) <
               std::make_tuple(RussianSortKey(b.Surname), RussianSortKey(b.FirstName), b.File);
    };
    std::sort(rows.begin(), rows.end(), by_name);
    // Needs the sort by name before it: being stable, this one leaves pupils with equal times,
    // such as those with no task and 0 seconds, in name order.
    if (order == RowOrder::StuckFirst) {
        // Those still at work come before the finished, the longest on a task first.
        std::stable_sort(rows.begin(), rows.end(), [](const PupilRow& a, const PupilRow& b) {
            return std::make_tuple(a.Finished, -a.SecondsOnTask) <
                   std::make_tuple(b.Finished, -b.SecondsOnTask);
        });
    }
    return rows;
}

// Each row falls into exactly one of finished, quiet and working. Passed levels are counted apart
// from that, for quiet and finished pupils as well. A row whose file is not in `passes` is still
// counted in its group but adds nothing to the levels.
ClassSummary Summarise(const std::vector<PupilRow>& rows,
                       const std::map<std::string, ClassPass>& passes) {
    ClassSummary summary;
    for (const PupilRow& row : rows) {
        if (row.Finished) {
            ++summary.Finished;
        } else if (row.Quiet) {
            ++summary.Quiet;
        } else {
            ++summary.Working;
        }
        const auto pass = passes.find(row.File);
        if (pass == passes.end()) continue;
        const LessonState journal = JournalStateOf(pass->second.Record);
        for (std::size_t level = 0; level < kLevelCount; ++level) {
            if (journal.LevelPassed[level]) ++summary.PassedLevel[level];
        }
    }
    return summary;
}

std::string SummaryText(const ClassSummary& summary) {
    std::string text = Join({"Работают: "_w, IntToText(summary.Working), "   Закончили: "_w,
                             IntToText(summary.Finished), "   Прошли уровень "_w});
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        text += Join({level == 0 ? "" : ", ", IntToText(static_cast<long long>(level + 1)), ": ",
                      IntToText(summary.PassedLevel[level])});
    }
    return Join({text, "   Молчат: "_w, IntToText(summary.Quiet)});
}

// Dates are checked per attempt, not per pass: in a pass begun before midnight, yesterday's
// failures are left out.
std::vector<FailedTask> MostFailedTasks(const std::map<std::string, ClassPass>& passes,
                                        const RecordTime& today) {
    // Ordered by task number, which the stable sort at the end relies on for ties.
    std::map<int, FailedTask> by_task;
    for (const auto& [name, pass] : passes) {
        const std::vector<JudgedAttempt>& judged = pass.Record.Judged;
        for (std::size_t i = 0; i < judged.size(); ++i) {
            if (judged[i].Code != kTaskNotSolved || !Today(judged[i].At, today)) continue;
            FailedTask& task = by_task[judged[i].TaskNumber];
            task.TaskNumber = judged[i].TaskNumber;
            // Holds a place, not a copy: the index is good only while that pass's Judged list
            // stays as it is.
            task.Attempts.push_back({name, i});
        }
    }
    std::vector<FailedTask> tasks;
    for (auto& [number, task] : by_task) {
        // The names were taken from this same map, so at() finds each of them.
        std::sort(task.Attempts.begin(), task.Attempts.end(),
                  [&passes](const AttemptRef& a, const AttemptRef& b) {
                      return passes.at(a.File).Record.Judged[a.Index].At >
                             passes.at(b.File).Record.Judged[b.Index].At;
                  });
        tasks.push_back(std::move(task));
    }
    // Tasks 12 and 40 with three failures each stay in that order.
    std::stable_sort(tasks.begin(), tasks.end(), [](const FailedTask& a, const FailedTask& b) {
        return a.Attempts.size() > b.Attempts.size();
    });
    return tasks;
}

}  // namespace vertunya
