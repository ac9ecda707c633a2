#include "lessons/class_folder.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>

#include "host/file_io.h"
#include "lessons/results_store.h"

namespace vertunya {

namespace fs = std::filesystem;

namespace {

// "2026-12-21" of a pass's file name.
std::string DayPrefix(const CalendarDate& day) {
    std::string text(10, '0');
    const auto put = [&text](std::size_t at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) {
            text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        }
    };
    put(0, day.Year, 4);
    text[4] = '-';
    put(5, day.Month, 2);
    text[7] = '-';
    put(8, day.Day, 2);
    return text;
}

CalendarDate DayBefore(const CalendarDate& day) {
    using namespace std::chrono;
    const sys_days days =
        sys_days(year_month_day(year(day.Year), month(static_cast<unsigned>(day.Month)),
                                std::chrono::day(static_cast<unsigned>(day.Day)))) -
        std::chrono::days(1);
    const year_month_day before(days);
    return {static_cast<int>(before.year()),
            static_cast<int>(static_cast<unsigned>(before.month())),
            static_cast<int>(static_cast<unsigned>(before.day())), 1};
}

bool OnDay(const RecordTime& time, const CalendarDate& day) {
    return time.Year == day.Year && time.Month == day.Month && time.Day == day.Day;
}

// A file written in the last moments may still be settling on a network folder, with the
// same time and size as a moment before: it is read again until it has been quiet a while.
constexpr auto kSettling = std::chrono::seconds(3);

}  // namespace

ClassFolder::ClassFolder(std::string folder) : folder_(std::move(folder)) {}

FolderScan ClassFolder::Refresh(const CalendarDate& today) {
    FolderScan scan;
    const std::string today_prefix = DayPrefix(today);
    const std::string yesterday_prefix = DayPrefix(DayBefore(today));
    std::set<std::string> present;
    std::error_code error;
    fs::directory_iterator it(HostPath(folder_), error);
    if (error) {
        scan.FolderRead = false;
        return scan;
    }
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            scan.FolderRead = false;
            break;
        }
        const std::string name = PathString(it->path().filename());
        if (!IsResultsFileName(name)) continue;
        ++scan.Listed;
        // Only the passes of today (and one begun before midnight) are looked at: a year's
        // files cost no more than their names.
        if (name.compare(0, today_prefix.size(), today_prefix) != 0 &&
            name.compare(0, yesterday_prefix.size(), yesterday_prefix) != 0) {
            continue;
        }
        present.insert(name);
        std::error_code entry_error;
        // A link is never followed: it could lead a reader anywhere.
        if (!it->is_regular_file(entry_error) || IsLink(PathString(it->path()))) continue;
        FileStamp stamp{it->last_write_time(entry_error), it->file_size(entry_error)};
        if (entry_error) continue;
        const auto seen = seen_.find(name);
        const bool settling = now - stamp.Modified < kSettling;
        if (seen != seen_.end() && seen->second.Stamp == stamp && !settling) continue;
        Seen& look = seen_[name];
        look.Stamp = stamp;
        look.Whole = false;
        ++scan.Read;
        const BoundedRead bytes = ReadBoundedFile(PathString(it->path()), kResultsFileLimit);
        if (bytes.Status == ReadStatus::TooLarge) {
            ++scan.Skipped;
            continue;
        }
        // A file replaced or grown while it was read is taken at the next refresh.
        if (bytes.Status != ReadStatus::Read || bytes.Bytes.size() != stamp.Size) {
            look.Stamp = {};
            ++scan.Skipped;
            continue;
        }
        PassRecordRead read = PassRecordFromJson(bytes.Bytes);
        if (!read.Record) {
            ++scan.Skipped;
            continue;
        }
        look.Whole = true;
        if (!OnDay(read.Record->Started, today) && !OnDay(read.Record->Ended, today)) {
            passes_.erase(name);
            continue;
        }
        const auto shown = passes_.find(name);
        auto changed = now;
        if (shown == passes_.end()) {
            changed = std::min(stamp.Modified, now);
        } else if (shown->second.Stamp == stamp) {
            changed = shown->second.Changed;  // read again only while settling
        }
        passes_[name] = ClassPass{name, stamp, std::move(*read.Record), changed};
    }
    // A file that is gone (a pass removed by the teacher) leaves the view.
    for (auto pass = passes_.begin(); pass != passes_.end();) {
        pass = present.count(pass->first) ? std::next(pass) : passes_.erase(pass);
    }
    for (auto look = seen_.begin(); look != seen_.end();) {
        look = present.count(look->first) ? std::next(look) : seen_.erase(look);
    }
    return scan;
}

}  // namespace vertunya
