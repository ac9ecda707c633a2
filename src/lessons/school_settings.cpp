#include "lessons/school_settings.h"

#include <string_view>

#include "text/course_text.h"
#include "text/text_file.h"
#include "text/text_pieces.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

// Far above any real settings file.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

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
    if (value.ends_with('%')) value = TrimBlanks(value.substr(0, value.size() - 1));
    for (const int scale : kScales) {
        if (value == IntToText(scale)) return scale;
    }
    return std::nullopt;
}

}  // namespace

ViewChoice ChosenView(const SchoolSettings& school, const SchoolSettings& pupil) {
    ViewChoice view;
    view.ScalePercent = pupil.ScalePercent.value_or(school.ScalePercent.value_or(100));
    view.HighContrast = pupil.HighContrast.value_or(school.HighContrast.value_or(false));
    return view;
}

std::string ViewFileText(const ViewChoice& view) {
    return Win1251ToUtf8(Join({"Вид окон «Вертуни-Уроков», выбранный учеником.\n#Масштаб = "_w,
                               IntToText(view.ScalePercent), "\n#Высокий контраст = "_w,
                               view.HighContrast ? "да"_w : "нет"_w, "\n"}));
}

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
    return settings;
}

}  // namespace vertunya
