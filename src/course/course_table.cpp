/*
 * Turns the lines of the lesson task table into topics, levels and task numbers, and writes them
 * back in the same columns. ParseCourseTable walks the lines with one cursor and gives up at the
 * first line that does not fit, so a caller gets either a whole table or a numbered reason.
 * CourseTableLines is its counterpart: the two share one column layout, and a change to one needs
 * the same change in the other. The remaining methods search the table held in memory or work out
 * which tasks of a level stay out of reach.
 */
#include "course/course_table.h"

#include <cstdio>
#include <set>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number with leading blanks or zeros and nothing after its digits.
std::optional<int> Number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // An empty or blank field is no number, and the limit of six characters keeps the value at
    // 999999 or less, so that it cannot overflow an int. A blank after the digits is refused
    // below: "  7" gives 7, but "7 " gives nothing.
    if (i == text.size() || text.size() - i > 6) return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string Digit(int value) { return std::string(1, static_cast<char>('0' + value % 10)); }

std::string LineProblem(std::size_t index, std::string_view what) {
    return Join({"Таблица уроков Tasks\\lesZUV.txt, строка "_w,
                 IntToText(static_cast<long long>(index + 1)), ": ", what});
}

}  // namespace

// The first topic with the number wins, since the parser does not refuse a repeated one. The
// pointer leads into Topics, so adding or removing topics may leave it dangling.
CourseTopic* CourseTable::FindTopic(int topic) {
    for (CourseTopic& entry : Topics) {
        if (entry.Number == topic) return &entry;
    }
    return nullptr;
}

CourseLevel* CourseTable::FindLevel(int topic, int level) {
    CourseTopic* entry = FindTopic(topic);
    if (!entry) return nullptr;
    for (CourseLevel& candidate : entry->Levels) {
        if (candidate.Number == level) return &candidate;
    }
    return nullptr;
}

const CourseLevel* CourseTable::FindLevel(int topic, int level) const {
    return const_cast<CourseTable*>(this)->FindLevel(topic, level);
}

std::vector<CourseTable::Place> CourseTable::PlacesOf(int task_number) const {
    std::vector<Place> places;
    for (const CourseTopic& topic : Topics) {
        for (const CourseLevel& level : topic.Levels) {
            for (std::size_t i = 0; i < level.TaskNumbers.size(); ++i) {
                if (level.TaskNumbers[i] == task_number) {
                    places.push_back({topic.Number, level.Number, static_cast<int>(i + 1)});
                }
            }
        }
    }
    return places;
}

std::vector<int> CourseTable::AllTasks() const {
    std::vector<int> tasks;
    std::set<int> seen;
    for (const CourseTopic& topic : Topics) {
        for (const CourseLevel& level : topic.Levels) {
            for (const int number : level.TaskNumbers) {
                // The set only tells whether a number has been met; the vector keeps the order of
                // first meeting, so 5, 3, 5 gives 5, 3.
                if (seen.insert(number).second) tasks.push_back(number);
            }
        }
    }
    return tasks;
}

CourseTableRead ParseCourseTable(const std::vector<std::string>& lines) {
    CourseTable table;
    std::size_t i = 0;
    auto skip_empty = [&] {
        while (i < lines.size() && lines[i].empty()) ++i;
    };
    // The cursor is captured by reference, so the message names the line reached at the moment of
    // failure. When the lines have run out, that is the number just after the last line.
    auto fail = [&](std::string_view what) {
        return CourseTableRead{std::nullopt, LineProblem(i, what)};
    };
    while (true) {
        skip_empty();
        if (i >= lines.size()) break;
        const std::string& head = lines[i];
        if (head.size() < 2 || head[0] != '#' || !IsDigit(head[1])) {
            return fail("ожидался заголовок темы \"#<номер> <название>\"."_w);
        }
        CourseTopic topic;
        topic.Number = head[1] - '0';
        topic.Title = head.substr(2);
        ++i;
        while (true) {
            skip_empty();
            if (i >= lines.size()) return fail("тема не закончена строкой \"%\"."_w);
            const std::string& line = lines[i];
            // The first character can be read because skip_empty has passed over the empty lines.
            if (line[0] == '%') {
                topic.EndText = line.substr(1);
                ++i;
                break;
            }
            if (line.size() < 2 || line[0] != '@' || !IsDigit(line[1])) {
                return fail("ожидался заголовок уровня \"@<номер> <название>\"."_w);
            }
            CourseLevel level;
            level.Number = line[1] - '0';
            level.Title = line.substr(2);
            ++i;
            skip_empty();
            if (i >= lines.size()) return fail("после заголовка уровня нет строки его правила."_w);
            const std::string& rule = lines[i];
            // The rule is read by fixed columns: in " 5 4 3 1.0" columns 0 and 1 give 5 tasks,
            // column 3 the window 4, column 5 the 3 needed, and columns 7 and 9 make 10 tenths.
            // Whatever follows column 9 is ignored, which lets the writer put the rule in words
            // there.
            const std::optional<int> count = Number(std::string_view(rule).substr(0, 2));
            if (rule.size() < 10 || !count || !IsDigit(rule[3]) || !IsDigit(rule[5]) ||
                !IsDigit(rule[7]) || !IsDigit(rule[9]) || *count < 1 ||
                *count > kMaxTasksPerLevel) {
                return fail("строка правила уровня должна иметь вид \" 5 4 3 1.0\"."_w);
            }
            level.WindowSize = rule[3] - '0';
            level.NeededCount = rule[5] - '0';
            level.PointsTenths = (rule[7] - '0') * 10 + (rule[9] - '0');
            ++i;
            skip_empty();
            if (i >= lines.size()) return fail("после правила уровня нет строки номеров задач."_w);
            const std::string& numbers = lines[i];
            for (int k = 0; k < *count; ++k) {
                // Each number takes three columns and a separator, so the third one starts at
                // column 8. The length is tested before the cut because substr throws when its
                // start lies beyond the end. Numbers past the count are not read.
                const std::size_t first = static_cast<std::size_t>(4 * k);
                const std::optional<int> number =
                    first < numbers.size() ? Number(std::string_view(numbers).substr(first, 3))
                                           : std::nullopt;
                if (!number) {
                    return fail(
                        "номеров задач меньше, чем задач в уровне, или номер записан неверно."_w);
                }
                level.TaskNumbers.push_back(*number);
            }
            ++i;
            topic.Levels.push_back(std::move(level));
        }
        table.Topics.push_back(std::move(topic));
    }
    if (table.Topics.empty())
        return CourseTableRead{std::nullopt, LineProblem(0, "в таблице нет ни одной темы."_w)};
    return CourseTableRead{std::move(table), {}};
}

std::string PassRuleText(const CourseLevel& level) {
    const std::string points =
        Join({Digit(level.PointsTenths / 10), ".", Digit(level.PointsTenths)});
    return Join({"задач, из последних "_w, IntToText(level.WindowSize), " решить "_w,
                 IntToText(level.NeededCount), ", баллов за задачу "_w, points});
}

std::vector<std::string> CourseTableLines(const CourseTable& table) {
    std::vector<std::string> lines;
    for (std::size_t t = 0; t < table.Topics.size(); ++t) {
        const CourseTopic& topic = table.Topics[t];
        if (t > 0) lines.emplace_back();
        lines.push_back(Join({"#", Digit(topic.Number), topic.Title}));
        for (const CourseLevel& level : topic.Levels) {
            lines.push_back(Join({"@", Digit(level.Number), level.Title}));
            char count[8];
            std::snprintf(count, sizeof count, "%2d", static_cast<int>(level.TaskNumbers.size()));
            lines.push_back(Join({count, " ", Digit(level.WindowSize), " ",
                                  Digit(level.NeededCount), " ", Digit(level.PointsTenths / 10),
                                  ".", Digit(level.PointsTenths), "  ", PassRuleText(level)}));
            std::string numbers;
            for (std::size_t k = 0; k < level.TaskNumbers.size(); ++k) {
                char number[8];
                // Leading zeros keep the number three columns wide, as the reader's step of four
                // columns requires.
                std::snprintf(number, sizeof number, "%03d", level.TaskNumbers[k] % 1000);
                if (k > 0) numbers += ' ';
                numbers += number;
            }
            lines.push_back(numbers);
        }
        lines.push_back(Join({"%", topic.EndText}));
    }
    return lines;
}

std::vector<int> UnreachablePlaces(const CourseLevel& level, const std::vector<bool>& study) {
    // The pupil who solves everything: a mark 1 for each task that is not a study task.
    const int count = static_cast<int>(level.TaskNumbers.size());
    std::vector<int> marks(static_cast<std::size_t>(count), 0);
    for (int k = 1; k <= count; ++k) {
        const bool is_study = static_cast<std::size_t>(k - 1) < study.size() &&
                              study[static_cast<std::size_t>(k - 1)];
        if (is_study) continue;
        marks[static_cast<std::size_t>(k - 1)] = 1;
        // The window holds the last WindowSize places up to k, fewer at the start of the level.
        // With five tasks, window 4 and 3 needed, the level is passed at place 3 and places 4 and
        // 5 are returned; with a study task at place 2 it is passed at place 4, leaving only 5.
        const int from = k < level.WindowSize ? 1 : k - level.WindowSize + 1;
        int solved = 0;
        for (int j = from; j <= k; ++j) solved += marks[static_cast<std::size_t>(j - 1)];
        if (solved >= level.NeededCount) {
            std::vector<int> unreachable;
            for (int j = k + 1; j <= count; ++j) unreachable.push_back(j);
            return unreachable;
        }
    }
    return {};
}

}  // namespace vertunya
