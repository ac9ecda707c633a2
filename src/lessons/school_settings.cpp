/*
 * Turns the text of a teacher's settings file into a SchoolSettings value and works out what
 * follows from such settings: a pupil's view, a mark, the folder of the bells. ReadSchoolSettings
 * goes through the "#name = value" lines in order, passes each value to a small parser and adds a
 * fault for what it cannot accept, so one bad line does not stop the rest. Names and values are
 * compared as Windows-1251, while folder paths and the view file's text come out as UTF-8.
 */
#include "lessons/school_settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "host/file_io.h"
#include "text/course_text.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// Far above any real settings file.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

// The casts matter: Cyrillic letters in Windows-1251 lie above 127, are negative in a signed char
// and would be trimmed as blanks. The result is a view into the caller's text and must not outlive
// it.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

std::string LineFault(std::size_t line, std::string_view what) {
    return Join({"строка "_w, IntToText(static_cast<long long>(line)), ": "_w, what});
}

// "150", "150%" or "150 %"; nothing for any other value.
std::optional<int> ScaleOf(std::string_view value) {
    // Trimmed again because dropping the sign from "150 %" leaves "150 ", which would match no
    // scale.
    if (value.ends_with('%')) value = TrimBlanks(value.substr(0, value.size() - 1));
    for (const int scale : kScales) {
        if (value == IntToText(scale)) return scale;
    }
    return std::nullopt;
}

// "10", "7,5" or "7.5": a number of points, not negative.
std::optional<double> PointsValue(std::string_view text) {
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text has to be a number: "7,5" becomes "7.5" and passes, while "10 б" stops before
    // the end and is refused.
    if (error != std::errc() || end != number.data() + number.size() || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

// The space at the end is part of the prefix: a line named "Оценка5" is no mark line and is
// reported as an unknown parameter.
constexpr std::string_view kMarkName = "Оценка "_w;

// "#Оценка 5 = 10": the mark's threshold; a fault names what is wrong with it.
void ReadMark(std::string_view name, std::string_view value, std::size_t line,
              SchoolSettings& settings) {
    const std::string_view digit = TrimBlanks(name.substr(kMarkName.size()));
    if (digit.size() != 1 || digit[0] < '2' || digit[0] > '5') {
        settings.Faults.push_back(
            LineFault(line, Join({"оценка бывает от 2 до 5, а не "_w, digit})));
        return;
    }
    const int mark = digit[0] - '0';
    const std::optional<double> points = PointsValue(value);
    if (!points) {
        settings.Faults.push_back(
            LineFault(line, Join({"порог оценки "_w, digit, " — число баллов, а не "_w, value})));
        return;
    }
    // The first threshold for a mark stands; a repeated one is reported and dropped.
    for (const MarkThreshold& known : settings.Marks) {
        if (known.Mark == mark) {
            settings.Faults.push_back(
                LineFault(line, Join({"порог оценки "_w, digit, " уже задан выше"_w})));
            return;
        }
    }
    settings.Marks.push_back({mark, *points});
}

// A higher mark needs more points than a lower one.
void CheckMarkOrder(SchoolSettings& settings) {
    std::sort(settings.Marks.begin(), settings.Marks.end(),
              [](const MarkThreshold& a, const MarkThreshold& b) { return a.Mark > b.Mark; });
    // After the sort only neighbours need comparing. Equal thresholds are a fault too: 5 = 10 with
    // 4 = 10 names marks 5 and 4, yet both stay in the list.
    for (std::size_t i = 1; i < settings.Marks.size(); ++i) {
        const MarkThreshold& higher = settings.Marks[i - 1];
        const MarkThreshold& lower = settings.Marks[i];
        if (lower.Points >= higher.Points) {
            settings.Faults.push_back(
                Join({"оценка "_w, IntToText(higher.Mark),
                      " должна требовать больше баллов, чем оценка "_w, IntToText(lower.Mark)}));
        }
    }
}

}  // namespace

// The optionals tell "not chosen" from "chosen as no", so a pupil's own нет overrides the school's
// да. With 150 from the school, a pupil without a scale gets 150 and one who chose 100 gets 100.
ViewChoice ChosenView(const SchoolSettings& school, const SchoolSettings& pupil) {
    ViewChoice view;
    view.ScalePercent = pupil.ScalePercent.value_or(school.ScalePercent.value_or(100));
    view.HighContrast = pupil.HighContrast.value_or(school.HighContrast.value_or(false));
    return view;
}

// The first line has no #, so the reader passes over it. The names and the words да and нет must
// stay spelled as ReadSchoolSettings compares them, or the choice is lost on the next reading.
std::string ViewFileText(const ViewChoice& view) {
    return Win1251ToUtf8(Join({"Вид окон «Вертуни-Уроков», выбранный учеником.\n#Масштаб = "_w,
                               IntToText(view.ScalePercent), "\n#Высокий контраст = "_w,
                               view.HighContrast ? "да"_w : "нет"_w, "\n"}));
}

// kScales rises, so the last scale that fits is the largest. Multiplying instead of dividing keeps
// the test exact: 1920 × 1080 passes 125 (108000 >= 96000) but not 150 (108000 < 115200).
int LargestFittingScale(int width, int height) {
    int fitting = 100;
    for (const int scale : kScales) {
        if (static_cast<long long>(width) * 100 >= 1024LL * scale &&
            static_cast<long long>(height) * 100 >= 768LL * scale) {
            fitting = scale;
        }
    }
    return fitting;
}

// Taking the maximum makes the order of the thresholds unimportant. With 5 = 10, 4 = 7.5 and 3 =
// 5, 8 points give 4 and 3 points give 2.
std::optional<int> MarkFor(double points, const std::vector<MarkThreshold>& marks) {
    if (marks.empty()) return std::nullopt;
    int best = 2;
    for (const MarkThreshold& mark : marks) {
        // A point's tenth written as 7,5 must reach 7,5 however the sum was added up.
        if (points + 1e-9 >= mark.Points) best = std::max(best, mark.Mark);
    }
    return best;
}

SchoolSettings ReadSchoolSettings(const std::string& path) {
    SchoolSettings settings;
    if (!FileExists(path)) return settings;
    // Read no further than the limit: a huge file must not eat the memory first.
    const BoundedRead read = ReadBoundedFile(path, kLargestSettingsFile);
    if (read.Status == ReadStatus::TooLarge) {
        settings.Faults.push_back(Join({"файл больше "_w, LimitText(kLargestSettingsFile),
                                        " и не читается: так велик файл настроек не бывает"_w}));
        return settings;
    }
    if (read.Status != ReadStatus::Read) {
        settings.Faults.push_back(std::string("файл не читается"_w));
        return settings;
    }
    // A teacher may type the file in any editor: it is read as every course file is.
    const std::string text = CourseText(read.Bytes);
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = TrimBlanks(lines[i]);
        if (line.empty() || line.front() != '#') continue;
        const std::string_view rest = line.substr(1);
        // The first = divides the line, so a folder's path may itself contain one.
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            settings.Faults.push_back(LineFault(i + 1, "нет знака = между именем и значением"_w));
            continue;
        }
        const std::string_view name = TrimBlanks(rest.substr(0, equals));
        const std::string_view value = TrimBlanks(rest.substr(equals + 1));
        if (name == "Масштаб"_w) {
            const std::optional<int> scale = ScaleOf(value);
            if (scale) {
                // A later valid line replaces an earlier one, unlike the mark thresholds.
                settings.ScalePercent = scale;
            } else {
                settings.Faults.push_back(LineFault(
                    i + 1, Join({"масштаб может быть 100, 125, 150 или 200, а не "_w, value})));
            }
            continue;
        }
        if (name == "Высокий контраст"_w) {
            if (value == "да"_w || value == "нет"_w) {
                settings.HighContrast = value == "да"_w;
            } else {
                settings.Faults.push_back(LineFault(
                    i + 1, Join({"высокий контраст может быть да или нет, а не "_w, value})));
            }
            continue;
        }
        std::string* setting = nullptr;
        if (name.starts_with(kMarkName)) {
            if (value.empty()) {
                settings.Faults.push_back(
                    LineFault(i + 1, Join({"нет значения параметра "_w, name})));
            } else {
                ReadMark(name, value, i + 1, settings);
            }
            continue;
        }
        if (name == "Папка результатов"_w) {
            setting = &settings.ResultsFolder;
        } else if (name == "Папка курса"_w) {
            setting = &settings.CourseFolder;
        } else {
            settings.Faults.push_back(LineFault(i + 1, Join({"неизвестный параметр "_w, name})));
            continue;
        }
        if (value.empty()) {
            settings.Faults.push_back(LineFault(i + 1, Join({"нет значения параметра "_w, name})));
            continue;
        }
        *setting = Win1251ToUtf8(value);
    }
    // Needs all the thresholds at once, since the file may list them in any order.
    CheckMarkOrder(settings);
    return settings;
}

std::string SchoolBellsFolder(const std::string& start_folder, const std::string& settings_file) {
    const auto has_lessons = [](const std::filesystem::path& folder) {
        return FolderExists(PathString(folder / "Lessons"));
    };
    if (has_lessons(HostPath(start_folder))) return start_folder;
    std::error_code error;
    // Made absolute first because a bare name such as "vertunya.ini" has an empty parent path. A
    // failure is reported through `error`, and the start folder is then returned.
    const std::filesystem::path beside =
        std::filesystem::absolute(HostPath(settings_file), error).parent_path();
    if (!error && has_lessons(beside)) return PathString(beside);
    return start_folder;
}

}  // namespace vertunya
