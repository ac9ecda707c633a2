/*
 * Finds the day's timetable file and turns its text into lesson times as fractions of a day, or
 * into a lesson length in minutes. Lines pass through a LessonFileLines cursor to
 * ReadParameterLine, which yields one "#name = value" at a time, and from there to the integer or
 * clock parser. Parameters are recognised by position, not by name, so calls on one cursor must
 * follow the order of the file. Faults are shown through Messages where they are found.
 */
#include "lessons/timetable.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "host/file_io.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// Compared as unsigned, since Cyrillic bytes of Windows-1251 are negative in a signed char and
// would count as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimBoth(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

// A whole text that is a decimal real number: a sign, digits with a point before any
// fraction, an exponent. Read the same whatever the system's decimal separator.
std::optional<double> ParseReal(std::string_view text) {
    // std::from_chars accepts no leading plus, so it is removed here. A second sign is refused, or
    // "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also understands "inf" and "nan", which isfinite keeps out; the `stop` test
    // refuses trailing text, as in "45x".
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Rounds to the nearest integer, a half to the even one; nothing beyond any clock or
// count that a timetable can mean.
std::optional<long long> RoundHalfToEven(double value) {
    // Written as a negation so that a NaN fails as well; the bound keeps the cast to long long
    // within range.
    if (!(std::fabs(value) < 1e18)) return std::nullopt;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<long long>(floor);
    // 2.5 has the even floor 2 and stays 2; 3.5 goes up to 4; -2.5 has the odd floor -3 and goes
    // up to -2.
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return result;
}

std::optional<long long> ParseRoundedReal(std::string_view text) {
    const std::optional<double> value = ParseReal(text);
    if (!value) return std::nullopt;
    return RoundHalfToEven(*value);
}

bool IsNumberRunCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

void ShowFileNotFound(Messages& messages, const std::string& path) {
    messages.ShowErrorBox(Join({"Невозможно найти файл\r"_w, path,
                                " !\r\rУбедитесь в правильности пути и имени файла."_w}));
}

void ShowEmptyFile(Messages& messages, const std::string& path) {
    messages.ShowErrorBox(Join({"Пустой файл!\r"_w, path}));
}

}  // namespace

double TimeOfDayAt(int hours, int minutes) { return (hours * 60 + minutes) / 1440.0; }

// Tries the weekday's file, then LesTimes.ini, then LesDuration.ini, and returns a default choice
// when none exists. A Saturday without Les6.ini goes on to LesTimes.ini, not to Les12345.ini,
// which serves the weekday values other than 6 and 7.
LessonFileChoice ChooseLessonFile(const std::string& program_dir, const CalendarDate& today) {
    std::string_view day_file = "Lessons\\Les12345.ini";
    if (today.Weekday == 7) day_file = "Lessons\\Les7.ini";
    if (today.Weekday == 6) day_file = "Lessons\\Les6.ini";
    for (const std::string_view name : {day_file, std::string_view("Lessons\\LesTimes.ini")}) {
        std::string path = ResolveDataPath(program_dir, name);
        if (FileExists(path)) return {LessonFileKind::Schedule, std::move(path)};
    }
    std::string path = ResolveDataPath(program_dir, "Lessons\\LesDuration.ini");
    if (FileExists(path)) return {LessonFileKind::Duration, std::move(path)};
    return {};
}

LessonFileLines::LessonFileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

// Moves past the line it returns and the blank ones before it. The returned copy is never empty,
// and ReadParameterLine relies on that when it looks at the first character.
std::optional<std::string> LessonFileLines::NextLine() {
    while (next_ < lines_.size()) {
        const std::string_view line = TrimBoth(lines_[next_++]);
        if (!line.empty()) return std::string(line);
    }
    return std::nullopt;
}

// Skips remarks until a line starts with #. A faulty line is already consumed on return, so a
// caller can go on to the next parameter by calling again. When the lines run out, the result
// comes back as constructed and no message is shown here.
ParameterLine ReadParameterLine(LessonFileLines& file, Messages& messages) {
    ParameterLine result;
    while (const std::optional<std::string> line = file.NextLine()) {
        if (line->front() != '#') continue;
        const std::string_view rest = std::string_view(*line).substr(1);
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            messages.ShowErrorBox(Join({"Ошибка в записи параметра\r#"_w, rest,
                                        "\r\rОтсутствует знак = между именем\r"
                                        "параметра и его значением."_w}));
            result.Status = ParameterStatus::Faulty;
            return result;
        }
        result.Name = std::string(rest.substr(0, equals));
        result.Value = std::string(TrimBoth(rest.substr(equals + 1)));
        if (result.Value.empty()) {
            messages.ShowErrorBox(Join({"Отсутствует значение параметра "_w, result.Name}));
            result.Status = ParameterStatus::Faulty;
            return result;
        }
        result.Status = ParameterStatus::Found;
        return result;
    }
    return result;
}

// Takes the leading run of number characters and ignores what follows it: "45 мин" gives 45. The
// run itself must parse completely, so "1-2" gives nothing, and "7.5" is rounded to 8.
std::optional<long long> ParseIntegerValue(std::string_view value) {
    std::size_t start = 0;
    while (start < value.size() &&
           (value[start] == ' ' || value[start] == '\t' || value[start] == '\b')) {
        ++start;
    }
    std::size_t end = start;
    while (end < value.size() && IsNumberRunCharacter(value[end])) ++end;
    return ParseRoundedReal(value.substr(start, end - start));
}

std::optional<long long> ReadIntegerParameter(LessonFileLines& file, Messages& messages) {
    const ParameterLine parameter = ReadParameterLine(file, messages);
    // A faulty line and a file that has run out end here alike; for the faulty line
    // ReadParameterLine has already shown its own message, so two boxes follow each other.
    if (parameter.Status != ParameterStatus::Found) {
        messages.ShowErrorBox("Ошибка ввода данных!\r\rНеполный список параметров в файле."_w);
        return std::nullopt;
    }
    const std::optional<long long> value = ParseIntegerValue(parameter.Value);
    if (!value) {
        messages.ShowErrorBox(Join({"Ошибка при вводе параметра "_w, parameter.Name, "!"}));
    }
    return value;
}

// Divides at the first colon and allows blanks around both parts: "8 : 30" gives 510 / 1440, about
// 0.354. In "8:30:15" the minutes are "30:15", which is no number, so the text is refused.
std::optional<double> ParseClockTime(std::string_view text, Messages& messages) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        messages.ShowErrorBox(Join({"Ошибка в записи времени урока!\r\rВремя урока = "_w, text,
                                    "\r\rОтсутствует знак : между значениями\rчасов и минут."_w}));
        return std::nullopt;
    }
    const std::string_view hour_text = TrimBoth(text.substr(0, colon));
    const std::string_view minute_text = TrimBoth(text.substr(colon + 1));

    const std::optional<long long> hours = ParseRoundedReal(hour_text);
    if (!hours) {
        messages.ShowErrorBox(Join({"Ошибка в записи часа!\r\rЧас = "_w, hour_text}));
        return std::nullopt;
    }
    // Tested after rounding, so "23.5" becomes 24 and is refused. The test also ensures that the
    // cast to int below keeps the value.
    if (*hours < 0 || *hours > 23) {
        messages.ShowErrorBox(Join({"Ошибка в записи часа!\rЧас = "_w, hour_text,
                                    "\r\rЗначение часа должно принадлежать\r"
                                    "интервалу от 0 до 23."_w}));
        return std::nullopt;
    }
    const std::optional<long long> minutes = ParseRoundedReal(minute_text);
    if (!minutes) {
        messages.ShowErrorBox(Join({"Ошибка в записи минут!\r\rМинуты = "_w, minute_text}));
        return std::nullopt;
    }
    if (*minutes < 0 || *minutes > 59) {
        messages.ShowErrorBox(Join({"Ошибка в записи минут!\rМинуты = "_w, minute_text,
                                    "\r\rЗначение минут должно принадлежать\r"
                                    "интервалу от 0 до 59."_w}));
        return std::nullopt;
    }
    return TimeOfDayAt(static_cast<int>(*hours), static_cast<int>(*minutes));
}

LessonSchedule ReadLessonSchedule(const std::string& path, Messages& messages) {
    LessonSchedule schedule;
    const BoundedRead read = ReadCourseFile(path);
    if (read.Status == ReadStatus::TooLarge) {
        messages.ShowErrorBox(TooLargeFileText(path, kCourseFileLimit));
        schedule.Broken = true;
        return schedule;
    }
    const std::optional<std::string> bytes =
        read.Status == ReadStatus::Read ? std::optional(read.Bytes) : std::nullopt;
    if (!bytes) {
        ShowFileNotFound(messages, path);
        schedule.Broken = true;
        return schedule;
    }
    if (bytes->empty()) {
        ShowEmptyFile(messages, path);
        schedule.Broken = true;
        return schedule;
    }
    LessonFileLines file(SplitLines(*bytes));

    // The first parameter counts as the reserve whatever its name, and the cursor then stands
    // before the first lesson.
    const std::optional<long long> reserve = ReadIntegerParameter(file, messages);
    if (!reserve) {
        messages.ShowErrorBox("Ошибка в записи остатка!"_w);
        schedule.Broken = true;
    } else if (*reserve < 1 || *reserve > 10) {
        // A readable number out of range leaves ReserveMinutes as constructed, and the lessons are
        // still read.
        messages.ShowErrorBox(Join({"Ошибка:   Остаток = "_w, IntToText(*reserve),
                                    " !\r\rОстаток должен принадлежать интервалу [1, 10]."_w}));
    } else {
        schedule.ReserveMinutes = static_cast<int>(*reserve);
    }

    while (!file.AtEnd()) {
        const ParameterLine lesson = ReadParameterLine(file, messages);
        // Remarks at the end of the file also arrive here without a parameter; the loop's own test
        // then ends it.
        if (lesson.Status != ParameterStatus::Found) continue;
        // Tested before the value is parsed, so the first lesson over the limit brings one message
        // and ends the reading.
        if (schedule.Lessons.size() >= kMaxLessons) {
            // The lesson clock has room for so many lessons and no more.
            messages.ShowErrorBox(Join({"В расписании больше 14 уроков!\r\rУрок "_w, lesson.Value,
                                        " и следующие за ним не учитываются."_w}));
            break;
        }
        const std::size_t semicolon = lesson.Value.find(';');
        if (semicolon == std::string::npos) {
            messages.ShowErrorBox(
                Join({"Ошибка в записи времени урока!\rВремя урока = "_w, lesson.Value,
                      "\r\rОтсутствует знак ; между временами\r"
                      "начала и конца урока."_w}));
            continue;
        }
        const std::string_view value = lesson.Value;
        schedule.Broken = false;
        // When the start cannot be read the end is not parsed, so one lesson does not bring a
        // message for each of its times.
        const std::optional<double> start = ParseClockTime(value.substr(0, semicolon), messages);
        if (!start) {
            schedule.Broken = true;
            continue;
        }
        schedule.Broken = false;
        const std::optional<double> end = ParseClockTime(value.substr(semicolon + 1), messages);
        if (!end) {
            schedule.Broken = true;
            continue;
        }
        // "8:30;9:15" is stored as about 0.354 and 0.385. Lessons keep the order of the file, and
        // one that was refused leaves no gap: the next takes its place in the list.
        schedule.Lessons.push_back({*start, *end});
    }
    return schedule;
}

// Changes the caller's duration in place. A file that is too large, empty or cannot be read leaves
// it as it was; a missing, unreadable or out-of-range number sets kDefaultLessonMinutes.
void ReadLessonDuration(const std::string& path, LessonDuration& duration, Messages& messages) {
    const BoundedRead read = ReadCourseFile(path);
    if (read.Status == ReadStatus::TooLarge) {
        messages.ShowErrorBox(TooLargeFileText(path, kCourseFileLimit));
        return;
    }
    const std::optional<std::string> bytes =
        read.Status == ReadStatus::Read ? std::optional(read.Bytes) : std::nullopt;
    if (!bytes) {
        ShowFileNotFound(messages, path);
        return;
    }
    if (bytes->empty()) {
        ShowEmptyFile(messages, path);
        return;
    }
    LessonFileLines file(SplitLines(*bytes));
    const std::optional<long long> minutes = ReadIntegerParameter(file, messages);
    if (!minutes) {
        duration.Minutes = kDefaultLessonMinutes;
        return;
    }
    // Checked while still a long long: cast to int first, a huge number could land inside the
    // allowed range.
    if (*minutes < 1 || *minutes > kMaxLessonMinutes) {
        messages.ShowErrorBox(Join({"Ошибка:   Продолжительность урока = "_w, IntToText(*minutes),
                                    " !\r\rПродолжительность урока должна принадлежать "
                                    "интервалу [1, 300]."_w}));
        duration.Minutes = kDefaultLessonMinutes;
        return;
    }
    duration.Minutes = static_cast<int>(*minutes);
}

}  // namespace vertunya
