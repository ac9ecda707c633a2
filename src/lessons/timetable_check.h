#pragma once

// The teacher's check of the timetable files in a course's Lessons folder: every fault the
// program would meet there, named with its file and line, so that a typing error is found
// before a pupil meets its box. Texts are Windows-1251.

#include <string>
#include <vector>

namespace vertunya {

struct TimetableFault {
    std::string File;  // "Lessons/Les12345.ini"
    int Line = 0;      // 1-based; 0 for the file as a whole
    std::string Text;  // the program's own message on one line, or the check's own words
};

// Checks Lessons/Les7.ini, Les12345.ini, Les6.ini, LesTimes.ini (schedules) and
// LesDuration.ini (the lesson length) of the course folder, each that exists. Besides what
// the program reports, a lesson that ends before it starts (or when it starts), a lesson
// that starts before the one above it has ended, and lessons beyond the 14 that are read
// are faults.
std::vector<TimetableFault> CheckTimetableFiles(const std::string& course_dir);

// "Lessons/Les12345.ini, строка 7: ..." (Windows-1251).
std::string TimetableFaultLine(const TimetableFault& fault);

}  // namespace vertunya
