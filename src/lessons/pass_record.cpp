/*
 * Writes the record of a pupil's pass as JSON, reads it back with the kind of each field checked,
 * and works out the journal state and totals from it. Texts change between Windows-1251 and UTF-8
 * at the border with JSON. While reading, the helpers share one fault string: the first error
 * fills it, later ones leave it alone, and reading may go on with default values. The caller gets
 * a record only if that string is still empty at the end. The points come from the same
 * computation that lays out the journal's rows.
 */
#include "lessons/pass_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "lessons/level_results_view.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

using Json = nlohmann::json;

// Marks the file as ours, so that a foreign JSON file in the folder is told apart.
constexpr std::string_view kFormatName = "vertunya-results";
// The reader accepts this number alone, so raising it makes it refuse the files already written. A
// field added later can instead be read as optional, as "judged" is.
constexpr int kFormatVersion = 1;

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    // The month must already be known to lie in 1..12, or the index leaves the table.
    return kDays[static_cast<std::size_t>(month - 1)];
}

std::optional<int> Digits(std::string_view text) {
    // Only digits: from_chars would also take a minus sign, and "-4" as an hour would be
    // written back as another time.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    // An empty text passes the digit test above and is refused here, as is a number too large for
    // int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The record's texts are Windows-1251; JSON strings are UTF-8.
std::string Utf8(const std::string& text) { return Win1251ToUtf8(text); }

// A JSON reader's fault is worth a line to the teacher, never a crash: every field is
// checked for its kind before it is taken.
struct Fields {
    // Both are references: the JSON value must outlive this object, and nested readers given the
    // same fault report into one string. That is also how const methods can write to it.
    const Json& object;
    std::string& fault;

    enum class Kind { Text, Integer, Number, Flag, List, Object };

    // A field that files of earlier versions lack: none when absent, a fault when it is
    // there in the wrong kind.
    const Json* Optional(const char* name, Kind kind) const {
        const auto found = object.find(name);
        // Only an absent name is let off. A null counts as present, so Get reports it as a fault.
        if (found == object.end()) return nullptr;
        return Get(name, kind);
    }
    // The pointer leads into the JSON value itself and lasts no longer than it. An absent field
    // and one of the wrong kind give the same message.
    const Json* Get(const char* name, Kind kind) const {
        const auto found = object.find(name);
        if (found != object.end() && Is(*found, kind)) return &*found;
        if (fault.empty()) fault = Join({"нет поля "_w, name});
        return nullptr;
    }
    // A whole number also passes as Number, so points written as 2 are accepted; 2.0 does not pass
    // as Integer.
    static bool Is(const Json& value, Kind kind) {
        switch (kind) {
            case Kind::Text:
                return value.is_string();
            case Kind::Integer:
                return value.is_number_integer();
            case Kind::Number:
                return value.is_number();
            case Kind::Flag:
                return value.is_boolean();
            case Kind::List:
                return value.is_array();
            case Kind::Object:
                return value.is_object();
        }
        return false;
    }
    std::string Text(const char* name) const {
        const Json* value = Get(name, Kind::Text);
        // A fault gives an empty text, which looks the same as a field that is really empty; only
        // the fault string tells them apart.
        return value ? Utf8ToWin1251(value->get<std::string>()) : std::string();
    }
    int Integer(const char* name) const {
        const Json* value = Get(name, Kind::Integer);
        if (!value) return 0;
        const auto number = value->get<long long>();
        // Clamped before the cast, so that a value too big for int keeps its sign and stays out of
        // range: a level of 5000000000 becomes 1000000 and is still refused.
        return static_cast<int>(std::clamp<long long>(number, -1000000, 1000000));
    }
    double Real(const char* name) const {
        const Json* value = Get(name, Kind::Number);
        if (!value) return 0.0;
        const double number = value->get<double>();
        // An infinity or NaN would spread through every sum made from the record.
        if (std::isfinite(number)) return number;
        if (fault.empty()) fault = Join({"неверное число в поле "_w, name});
        return 0.0;
    }
    bool Flag(const char* name) const {
        const Json* value = Get(name, Kind::Flag);
        return value ? value->get<bool>() : false;
    }
    RecordTime Time(const char* name) const {
        const std::string text = Text(name);
        if (auto time = ParseRecordTime(text)) return *time;
        // If the field was missing, Text has already told so; the empty text fails to parse too,
        // but the first message stands.
        if (fault.empty()) fault = Join({"неверное время в поле "_w, name});
        return {};
    }
};

// Reads each entry of a list, which must be an object, into `into`: the first entry that is
// not one (told by `not_object`) or the first fault of a reading ends the list, since the
// first fault is the one the teacher is told.
template <typename Entry, typename ReadEntry>
void ReadObjects(const Json& list, std::string& fault, std::string_view not_object,
                 std::vector<Entry>& into, ReadEntry read) {
    for (const Json& item : list) {
        if (!item.is_object()) {
            if (fault.empty()) fault = std::string(not_object);
            return;
        }
        // The entry reports into the caller's fault, so an error deep inside it ends this list as
        // well. A fault already present at the call ends the list at its first entry, which costs
        // nothing, as the record is refused anyway.
        Entry entry = read(Fields{item, fault});
        if (!fault.empty()) return;
        into.push_back(std::move(entry));
    }
}

std::vector<std::string> TextLines(const Json& lines, std::string& fault) {
    std::vector<std::string> text;
    for (const Json& line : lines) {
        if (!line.is_string()) {
            if (fault.empty()) fault = std::string("строка алгоритма записана не текстом"_w);
            // The lines read so far are dropped too: an algorithm is taken whole or not at all.
            return {};
        }
        text.push_back(Utf8ToWin1251(line.get<std::string>()));
    }
    return text;
}

TaskRecord ReadTask(const Fields& task) {
    TaskRecord entry;
    entry.TaskNumber = task.Integer("task");
    // The code is not limited to the known outcomes: a 7 is kept, and the journal colours it as
    // not yet done.
    entry.Code = task.Integer("outcome");
    entry.Points = task.Real("points");
    entry.SecondsUsed = task.Real("seconds");
    return entry;
}

LevelAttempt ReadLevel(const Fields& level) {
    LevelAttempt attempt;
    attempt.Level = level.Integer("level");
    attempt.PointsPerTask = level.Real("pointsPerTask");
    attempt.NeededCount = level.Integer("neededCount");
    attempt.WindowSize = level.Integer("windowSize");
    attempt.Passed = level.Flag("passed");
    std::string& fault = level.fault;
    // JournalStateOf turns the level into an array index. A missing level reads as 0 and ends up
    // here too, with the earlier message kept.
    if (attempt.Level < 1 || attempt.Level > kLevelCount) {
        if (fault.empty()) fault = std::string("номер уровня вне 1..4"_w);
    }
    const Json* tasks = level.Get("tasks", Fields::Kind::List);
    // Sixteen is the number of result slots a level has. The size is tested before any task is
    // read, so an overlong list is not walked.
    if (tasks && tasks->size() > kMaxTasksPerLevel && fault.empty()) {
        fault = std::string("больше 16 задач на уровне"_w);
    }
    if (tasks && fault.empty()) {
        ReadObjects(*tasks, fault, "задача записана не объектом"_w, attempt.Tasks, ReadTask);
    }
    return attempt;
}

JudgedAttempt ReadJudged(const Fields& entry) {
    JudgedAttempt attempt;
    attempt.Level = entry.Integer("level");
    attempt.Ordinal = entry.Integer("ordinal");
    attempt.TaskNumber = entry.Integer("task");
    attempt.Code = entry.Integer("outcome");
    attempt.At = entry.Time("at");
    attempt.Message = entry.Text("message");
    const Json* lines = entry.Optional("algorithm", Fields::Kind::List);
    // Whether the field is there matters, not its length: an empty list means that an empty
    // algorithm was kept, an absent one that no text was kept.
    attempt.TextKept = lines != nullptr;
    if (lines) attempt.Algorithm = TextLines(*lines, entry.fault);
    return attempt;
}

// The current task and the judged attempts, which older files do not have.
void ReadProgress(const Fields& fields, PassRecord& record) {
    std::string& fault = fields.fault;
    if (const Json* current = fields.Optional("currentTask", Fields::Kind::Object)) {
        const Fields task{*current, fault};
        CurrentTask read;
        read.Level = task.Integer("level");
        read.Ordinal = task.Integer("ordinal");
        read.TaskNumber = task.Integer("task");
        read.Since = task.Time("since");
        read.Runs = task.Integer("runs");
        read.ControlRuns = task.Integer("controlRuns");
        // Set even if one of its fields was faulty; the caller then discards the whole record.
        record.Current = read;
    }
    const Json* judged = fields.Optional("judged", Fields::Kind::List);
    if (!judged) return;
    ReadObjects(*judged, fault, "попытка записана не объектом"_w, record.Judged, ReadJudged);
}

}  // namespace

std::string RecordTimeText(const RecordTime& time) {
    std::array<char, 32> buffer{};
    // Seconds count from midnight: 34215 gives hour 9, then 570 whole minutes, of which 30 remain
    // past the hour, and 15 seconds, so "09:30:15". The padding with zeros matters, since
    // ParseRecordTime takes exactly 19 characters.
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d", time.Year,
                  time.Month, time.Day, time.Seconds / 3600, time.Seconds / 60 % 60,
                  time.Seconds % 60);
    return buffer.data();
}

std::optional<RecordTime> ParseRecordTime(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    // The length test above guarantees that each of these pieces exists.
    const auto year = Digits(text.substr(0, 4));
    const auto month = Digits(text.substr(5, 2));
    const auto day = Digits(text.substr(8, 2));
    const auto hours = Digits(text.substr(11, 2));
    const auto minutes = Digits(text.substr(14, 2));
    const auto seconds = Digits(text.substr(17, 2));
    if (!year || !month || !day || !hours || !minutes || !seconds) return std::nullopt;
    // The month is tested before the day, because DaysInMonth may only be asked about a real
    // month. 2024-02-29 passes, 2023-02-29 is refused.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hours > 23 ||
        *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    return RecordTime{*year, *month, *day, *hours * 3600 + *minutes * 60 + *seconds};
}

RecordTime RecordTimeOf(const Clock& clock) {
    const CalendarDate today = clock.Today();
    // The time is a fraction of a day: 0.4375 gives 37800, which is 10:30:00. In the last half
    // second of the day rounding gives 86400; unclamped, that would be written as 24:00:00, which
    // ParseRecordTime refuses.
    const auto seconds = static_cast<int>(std::lround(clock.TimeOfDay() * 86400.0));
    return {today.Year, today.Month, today.Day, std::clamp(seconds, 0, 86399)};
}

std::string PassRecordToJson(const PassRecord& record) {
    // Attempts keep their order in the file, since JournalStateOf lets the last one at a level
    // win. The names of the fields must match those the Read functions ask for.
    Json attempts = Json::array();
    for (const LevelAttempt& attempt : record.Attempts) {
        Json tasks = Json::array();
        for (const TaskRecord& task : attempt.Tasks) {
            tasks.push_back({{"task", task.TaskNumber},
                             {"outcome", task.Code},
                             {"points", task.Points},
                             {"seconds", task.SecondsUsed}});
        }
        attempts.push_back({{"level", attempt.Level},
                            {"pointsPerTask", attempt.PointsPerTask},
                            {"neededCount", attempt.NeededCount},
                            {"windowSize", attempt.WindowSize},
                            {"passed", attempt.Passed},
                            {"tasks", std::move(tasks)}});
    }
    Json judged = Json::array();
    for (const JudgedAttempt& attempt : record.Judged) {
        Json entry = {{"level", attempt.Level},           {"ordinal", attempt.Ordinal},
                      {"task", attempt.TaskNumber},       {"outcome", attempt.Code},
                      {"at", RecordTimeText(attempt.At)}, {"message", Utf8(attempt.Message)}};
        // Written even when the algorithm has no lines, so that TextKept comes back as it was.
        if (attempt.TextKept) {
            Json lines = Json::array();
            for (const std::string& line : attempt.Algorithm) lines.push_back(Utf8(line));
            entry["algorithm"] = std::move(lines);
        }
        judged.push_back(std::move(entry));
    }
    Json file = {
        {"format", kFormatName},
        {"formatVersion", kFormatVersion},
        {"surname", Utf8(record.Surname)},
        {"firstName", Utf8(record.FirstName)},
        {"pupilName", Utf8(record.PupilName)},
        {"topic", record.TopicNumber},
        {"topicName", Utf8(record.TopicName)},
        {"started", RecordTimeText(record.Started)},
        {"ended", RecordTimeText(record.Ended)},
        {"finished", record.Finished},
        {"machine", Utf8(record.Machine)},
        {"programVersion", Utf8(record.ProgramVersion)},
        {"cameLate", record.CameLate},
        {"levels", std::move(attempts)},
        {"judged", std::move(judged)},
    };
    // This time and the current task are left out when there is none; the reader takes their
    // absence as none.
    if (record.Delivered) file["delivered"] = RecordTimeText(*record.Delivered);
    if (record.Current) {
        const CurrentTask& task = *record.Current;
        file["currentTask"] = {{"level", task.Level},     {"ordinal", task.Ordinal},
                               {"task", task.TaskNumber}, {"since", RecordTimeText(task.Since)},
                               {"runs", task.Runs},       {"controlRuns", task.ControlRuns}};
    }
    // A name that is not valid UTF-8 (a host name in another code) is replaced, not fatal.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

PassRecordRead PassRecordFromJson(std::string_view bytes) {
    PassRecordRead read;
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    const Json file = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (file.is_discarded()) {
        read.Fault = std::string("не файл JSON"_w);
        return read;
    }
    // The tests below run from left to right, so the iterator is used only once it is known to
    // point at a field.
    const auto format = file.is_object() ? file.find("format") : file.end();
    if (!file.is_object() || format == file.end() || !format->is_string() ||
        format->get<std::string>() != kFormatName) {
        read.Fault = std::string("не файл результатов Вертуни"_w);
        return read;
    }
    std::string fault;
    const Fields fields{file, fault};
    // Another version returns at once, before its different fields could be reported as missing. A
    // missing or mistyped version has already set the fault and is told at the end.
    if (fields.Integer("formatVersion") != kFormatVersion && fault.empty()) {
        read.Fault = std::string("неизвестная версия файла результатов"_w);
        return read;
    }
    PassRecord record;
    record.Surname = fields.Text("surname");
    record.FirstName = fields.Text("firstName");
    record.PupilName = fields.Text("pupilName");
    record.TopicNumber = fields.Integer("topic");
    record.TopicName = fields.Text("topicName");
    record.Started = fields.Time("started");
    record.Ended = fields.Time("ended");
    record.Finished = fields.Flag("finished");
    record.Machine = fields.Text("machine");
    record.ProgramVersion = fields.Text("programVersion");
    record.CameLate = fields.Flag("cameLate");
    // Only a delivered pass has the time it arrived.
    if (file.contains("delivered")) record.Delivered = fields.Time("delivered");
    // The values read above are not tested one by one; whatever fault they left is caught before
    // the record is handed over.
    if (const Json* levels = fields.Get("levels", Fields::Kind::List)) {
        ReadObjects(*levels, fault, "уровень записан не объектом"_w, record.Attempts, ReadLevel);
    }
    if (fault.empty()) ReadProgress(fields, record);
    if (!fault.empty()) {
        read.Fault = std::move(fault);
        return read;
    }
    read.Record = std::move(record);
    return read;
}

LessonState JournalStateOf(const PassRecord& record) {
    LessonState state;
    state.PupilName = record.PupilName;
    state.TopicNumber = record.TopicNumber;
    state.TopicName = record.TopicName;
    for (const LevelAttempt& attempt : record.Attempts) {
        // A record need not come from the reader, which has its own check, so a level outside the
        // table is skipped here.
        if (attempt.Level < 1 || attempt.Level > kLevelCount) continue;
        const auto index = static_cast<std::size_t>(attempt.Level - 1);
        LevelResults& results = state.Levels[index];
        // A level may be attempted again and the last attempt replaces the earlier one. Without
        // the reset, codes 4 and 5 of a five-task attempt would remain behind a later one of three
        // tasks.
        results = LevelResults{};
        results.TaskCount =
            static_cast<int>(std::min<std::size_t>(attempt.Tasks.size(), kMaxTasksPerLevel));
        results.NeededCount = attempt.NeededCount;
        for (int k = 0; k < results.TaskCount; ++k) {
            results.TaskResults[static_cast<std::size_t>(k)] =
                attempt.Tasks[static_cast<std::size_t>(k)].Code;
        }
        state.PointsPerTask[index] = attempt.PointsPerTask;
        // This too follows the last attempt: a level passed once and then repeated without success
        // counts as not passed.
        state.LevelPassed[index] = attempt.Passed;
    }
    return state;
}

PassTotals TotalsOf(const PassRecord& record) {
    PassTotals totals;
    const LessonState state = JournalStateOf(record);
    // Empty bars give meaningless pixel positions, but only the sum is used here, and it does not
    // depend on them.
    totals.Points = ComputeLevelResults(state, {}, '.').Sum;
    for (bool passed : state.LevelPassed) totals.LevelsPassed += passed ? 1 : 0;
    // Time is added over every attempt, while points and passed levels count the last attempt at
    // each level. Two attempts at level 1 of 300 and 200 seconds give 500 seconds, but the points
    // of the second alone.
    for (const LevelAttempt& attempt : record.Attempts) {
        for (const TaskRecord& task : attempt.Tasks) totals.SecondsUsed += task.SecondsUsed;
    }
    return totals;
}

}  // namespace vertunya
