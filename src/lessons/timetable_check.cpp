/*
 * Puts each timetable file through the program's own parsing functions and collects what they
 * complain of as faults with line numbers. A file is read whole and split into lines, its # lines
 * become Parameter records, and the file's name decides whether these get the duration check or
 * the schedule check. The parsing functions report through a Messages object that stores the
 * texts, so Caught has to follow each parsing step to tie them to the right line. The faults of
 * one file are sorted before the next file begins.
 */
#include "lessons/timetable_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "host/file_io.h"
#include "host/messages.h"
#include "lessons/timetable.h"
#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// Catches the readers' error boxes as text instead of showing them.
class CaughtBoxes : public Messages {
  public:
    void Show(MessageIcon, std::string_view, std::string_view text) override { Keep(text); }
    bool Ask(std::string_view, std::string_view text) override {
        Keep(text);
        return false;
    }
    void ShowErrorBox(std::string_view text) override { Keep(text); }

    // Hands over the texts and empties the list in one step, so that a text is reported once and
    // not again for a later line.
    std::vector<std::string> Take() { return std::exchange(texts_, {}); }

  private:
    // A box's line breaks become blanks, so that a fault is one line of the report.
    void Keep(std::string_view text) {
        // A break adds at most one blank, and none at the start: for "a", CR, LF, "b" the result
        // is "a b", because the LF finds the blank that the CR left.
        std::string line;
        for (char c : text) {
            if (c == '\r' || c == '\n') {
                if (!line.empty() && line.back() != ' ') line += ' ';
            } else {
                line += c;
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        texts_.push_back(std::move(line));
    }
    std::vector<std::string> texts_;
};

// The casts matter where char is signed: Windows-1251 letters have codes above 127, would turn
// negative and be cut off as blanks. The result points into the caller's text, which has to
// outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

// Adds a half before the cast, which cuts downwards, because a fraction of a day may land just
// under the whole minute. For 8:05 the product is about 485; 485 / 60 = 8 and 485 % 60 = 5, so a
// zero goes before the 5.
std::string ClockText(double time) {
    const auto minutes = static_cast<int>(time * 24 * 60 + 0.5);
    std::string text = IntToText(minutes / 60) + ":";
    if (minutes % 60 < 10) text += "0";
    return text + IntToText(minutes % 60);
}

class FileCheck {
  public:
    FileCheck(std::string name, std::vector<TimetableFault>& faults)
        : name_(std::move(name)), faults_(faults) {}

    void Fault(int line, std::string text) { faults_.push_back({name_, line, std::move(text)}); }
    // Turns the boxes caught since the last call into faults at this line; called too late, it
    // would give them a later line's number.
    void Caught(int line) {
        for (std::string& text : boxes_.Take()) Fault(line, std::move(text));
    }
    Messages& Boxes() { return boxes_; }

  private:
    std::string name_;
    std::vector<TimetableFault>& faults_;
    CaughtBoxes boxes_;
};

struct Parameter {
    int Line = 0;
    std::string Name;
    std::string Value;
};

// The parameter lines of a file with their line numbers; a line that the reader would
// refuse is told and left out.
std::vector<Parameter> ParametersOf(const std::vector<std::string>& lines, FileCheck& check) {
    std::vector<Parameter> parameters;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() != '#') continue;
        // The reader gets a file of this single line, since on the whole file it would run on to
        // the next # line and the line number would be lost.
        LessonFileLines one({std::string(line)});
        const ParameterLine parameter = ReadParameterLine(one, check.Boxes());
        check.Caught(static_cast<int>(i + 1));
        if (parameter.Status == ParameterStatus::Found) {
            parameters.push_back({static_cast<int>(i + 1), parameter.Name, parameter.Value});
        }
    }
    return parameters;
}

// Tells a value that is no integer and returns nothing, so that the callers skip their range test
// and the line gets one fault instead of two.
std::optional<long long> IntegerOf(const Parameter& parameter, FileCheck& check) {
    const std::optional<long long> value = ParseIntegerValue(parameter.Value);
    if (!value)
        check.Fault(parameter.Line, Join({"Ошибка при вводе параметра "_w, parameter.Name, "!"}));
    return value;
}

// Position alone decides the meaning: the first parameter is the reserve, the rest are lessons. A
// faulty reserve does not stop the check of the lessons.
void CheckSchedule(const std::vector<Parameter>& parameters, FileCheck& check) {
    if (parameters.empty()) {
        check.Fault(0, std::string("Ошибка ввода данных! Неполный список параметров в файле."_w));
        return;
    }
    if (const auto reserve = IntegerOf(parameters.front(), check)) {
        if (*reserve < 1 || *reserve > 10) {
            // Named as the file names it (the examples say "Запас").
            std::string_view name = parameters.front().Name;
            while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32)
                name.remove_suffix(1);
            check.Fault(parameters.front().Line,
                        Join({"#"_w, name, " = ", IntToText(*reserve),
                              ": это минуты до звонка, когда работа кончается, от 1 до 10"_w}));
        }
    }
    // The end of the lesson above; plain values, since GCC's optimiser warns of an optional
    // read here as if it could be unset.
    bool has_previous = false;
    double previous_end = 0.0;
    int lessons = 0;
    for (std::size_t i = 1; i < parameters.size(); ++i) {
        const Parameter& lesson = parameters[i];
        const std::size_t semicolon = lesson.Value.find(';');
        // Such a line is not counted as a lesson and leaves the end that the next lesson is
        // compared with unchanged.
        if (semicolon == std::string::npos) {
            check.Fault(lesson.Line,
                        Join({"Ошибка в записи времени урока! Время урока = "_w, lesson.Value,
                              " Отсутствует знак ; между временами начала и конца урока."_w}));
            continue;
        }
        const std::string_view value = lesson.Value;
        const std::optional<double> parsed_start =
            ParseClockTime(value.substr(0, semicolon), check.Boxes());
        // The end is parsed only after a good start, so a line with two wrong times tells of the
        // start alone.
        const std::optional<double> parsed_end =
            parsed_start ? ParseClockTime(value.substr(semicolon + 1), check.Boxes())
                         : std::nullopt;
        check.Caught(lesson.Line);
        if (!parsed_start || !parsed_end) continue;
        const double start = parsed_start.value_or(0.0);
        const double end = parsed_end.value_or(0.0);
        // Only lessons with two readable times are counted. The fifteenth gets this fault, and so
        // does each one after it.
        if (++lessons > static_cast<int>(kMaxLessons)) {
            check.Fault(lesson.Line,
                        Join({"урок сверх "_w, IntToText(static_cast<long long>(kMaxLessons)),
                              ": программа читает только первые "_w,
                              IntToText(static_cast<long long>(kMaxLessons)), " уроков"_w}));
            continue;
        }
        // A lesson may start at the very minute the one above ends: after 08:30 ; 09:15 a start of
        // 09:10 is told, and 09:15 is not.
        if (end <= start) {
            check.Fault(lesson.Line,
                        Join({"урок кончается ("_w, ClockText(end),
                              ") не позже, чем начинается ("_w, ClockText(start), ")"}));
        } else if (has_previous && start < previous_end) {
            check.Fault(lesson.Line, Join({"урок начинается ("_w, ClockText(start),
                                           ") раньше, чем кончается урок строкой выше ("_w,
                                           ClockText(previous_end), ")"}));
        }
        // Set even after a lesson that was just told as faulty, so the next one is measured
        // against the nearest line above with two readable times.
        previous_end = end;
        has_previous = true;
    }
}

// Looks at the first parameter only. The bound 300 is written out here and in the message, and has
// to agree with kMaxLessonMinutes.
void CheckDuration(const std::vector<Parameter>& parameters, FileCheck& check) {
    if (parameters.empty()) {
        check.Fault(0, std::string("Ошибка ввода данных! Неполный список параметров в файле."_w));
        return;
    }
    if (const auto minutes = IntegerOf(parameters.front(), check)) {
        if (*minutes < 1 || *minutes > 300) {
            check.Fault(
                parameters.front().Line,
                Join({"Ошибка:   Продолжительность урока = "_w, IntToText(*minutes),
                      " ! Продолжительность урока должна принадлежать интервалу [1, 300]."_w}));
        }
    }
}

}  // namespace

std::vector<TimetableFault> CheckTimetableFiles(const std::string& course_dir) {
    std::vector<TimetableFault> faults;
    for (const char* name :
         {"Les7.ini", "Les12345.ini", "Les6.ini", "LesTimes.ini", "LesDuration.ini"}) {
        const std::string shown = std::string("Lessons/") + name;
        const std::string path = ResolveDataPath(course_dir, std::string("Lessons\\") + name);
        if (!FileExists(path)) continue;
        FileCheck check(shown, faults);
        const BoundedRead read = ReadCourseFile(path);
        if (read.Status == ReadStatus::TooLarge) {
            check.Fault(0, TooLargeFileText(shown, kCourseFileLimit));
            continue;
        }
        if (read.Status != ReadStatus::Read) {
            check.Fault(0, std::string("файл не читается"_w));
            continue;
        }
        if (read.Bytes.empty()) {
            check.Fault(0, std::string("Пустой файл!"_w));
            continue;
        }
        const std::size_t first = faults.size();
        const std::vector<Parameter> parameters = ParametersOf(SplitLines(read.Bytes), check);
        // Compared through string_view because name is a plain pointer, and == on two pointers
        // would compare addresses.
        if (std::string_view(name) == "LesDuration.ini") {
            CheckDuration(parameters, check);
        } else {
            CheckSchedule(parameters, check);
        }
        // In the order of the file's lines, as the teacher reads it.
        std::stable_sort(
            faults.begin() + static_cast<std::ptrdiff_t>(first), faults.end(),
            [](const TimetableFault& a, const TimetableFault& b) { return a.Line < b.Line; });
    }
    return faults;
}

std::string TimetableFaultLine(const TimetableFault& fault) {
    if (fault.Line == 0) return Join({fault.File, ": ", fault.Text});
    return Join({fault.File, ", строка "_w, IntToText(fault.Line), ": ", fault.Text});
}

}  // namespace vertunya
