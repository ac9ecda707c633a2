#pragma once

// The whole lesson task table Tasks\lesZUV.txt as the course editor holds it: every topic
// with its levels, each level's pass rule, points and task numbers in their order. The
// program itself looks up one level at a time; the editor reads and writes the table
// whole, in the same columns.

#include <optional>
#include <string>
#include <vector>

#include "lessons/lesson_state.h"

namespace vertunya {

struct CourseLevel {
    int Number = 1;
    // What follows "@<digit>" on the level's header line, e.g. " Уровень 1".
    std::string Title;
    int WindowSize = 1;
    int NeededCount = 1;
    // Points in tenths: 15 is 1.5 points; the table holds one whole digit and one tenth.
    int PointsTenths = 10;
    std::vector<int> TaskNumbers;
    friend bool operator==(const CourseLevel&, const CourseLevel&) = default;
};

struct CourseTopic {
    int Number = 1;
    std::string Title;    // after "#<digit>": " Линейные алгоритмы"
    std::string EndText;  // after "%": " конец темы 1"
    std::vector<CourseLevel> Levels;
    friend bool operator==(const CourseTopic&, const CourseTopic&) = default;
};

struct CourseTable {
    std::vector<CourseTopic> Topics;

    CourseTopic* FindTopic(int topic);
    CourseLevel* FindLevel(int topic, int level);
    const CourseLevel* FindLevel(int topic, int level) const;
    // Every level that names the task, as (topic, level, place from 1).
    struct Place {
        int Topic = 0;
        int Level = 0;
        int Ordinal = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    std::vector<Place> PlacesOf(int task_number) const;
    // Every task number once, in the order of the table.
    std::vector<int> AllTasks() const;
};

// The table read from its lines, or the reason in Russian (Windows-1251) why the editor
// cannot hold it.
struct CourseTableRead {
    std::optional<CourseTable> Table;
    std::string Problem;
};
CourseTableRead ParseCourseTable(const std::vector<std::string>& lines);

// The table's lines as the course is written: each parameter line followed by the pass
// rule in words, topics parted by an empty line.
std::vector<std::string> CourseTableLines(const CourseTable& table);

// "Задач, из последних 4 решить 3, ..." in the words a teacher reads: the pass rule.
std::string PassRuleText(const CourseLevel& level);

// The places (from 1) of the level's tasks that a pupil who solves every task given to
// him never reaches, because the level is passed before them. Study tasks are given as
// their places; they earn no solved mark and so do not count toward the pass.
std::vector<int> UnreachablePlaces(const CourseLevel& level, const std::vector<bool>& study);

}  // namespace vertunya
