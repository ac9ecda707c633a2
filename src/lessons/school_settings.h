#pragma once

// The school's settings file, which a teacher edits (installed as
// /etc/vertunya/vertunya.ini): lines of the same form as the timetable files,
//   #Папка результатов = /srv/class/results
//   #Папка курса = /home/teacher/course
//   #Масштаб = 150
//   #Высокий контраст = да
//   #Оценка 5 = 10
// Here the parameter's name says which setting it is; unknown names and remarks are passed
// over. The file may be Windows-1251 or UTF-8 text. Paths are returned as the host names
// its files (UTF-8).

#include <optional>
#include <string>
#include <vector>

namespace vertunya {

// The points a pass needs at least for a mark in the class report.
struct MarkThreshold {
    int Mark = 5;  // 2..5
    double Points = 0.0;
};

struct SchoolSettings {
    // Where every pass's results file goes; empty: the pupil's own data folder.
    std::string ResultsFolder;
    // A teacher's own course (its Lessons and Tasks folders), read in place of the
    // installed one; empty: the folder the program starts in.
    std::string CourseFolder;
    // How large every window is drawn, in per cent: 100, 125, 150 or 200; none given: the
    // ordinary view. The same lines in the pupil's own view file take its place.
    std::optional<int> ScalePercent;
    // The field drawn in its high-contrast colours.
    std::optional<bool> HighContrast;
    // The school's marks, highest first; empty: the report gives no marks.
    std::vector<MarkThreshold> Marks;
    // What was wrong in the file, one Windows-1251 line each with its line number; the
    // program passes over them without a word, `vertunya-course check` prints them.
    std::vector<std::string> Faults;
};

// A file that is missing gives the defaults and no fault.
SchoolSettings ReadSchoolSettings(const std::string& path);

// The folder whose Lessons hold the school's bells while a teacher's own course is read:
// the one the program was started in (the installed course, whose Lessons are the
// school's), else the one beside the settings file, else the start folder all the same.
std::string SchoolBellsFolder(const std::string& start_folder, const std::string& settings_file);

inline constexpr int kScales[] = {100, 125, 150, 200};

// The view a pupil gets: the pupil's own choice where there is one, else the school's.
struct ViewChoice {
    int ScalePercent = 100;
    bool HighContrast = false;
    friend bool operator==(const ViewChoice&, const ViewChoice&) = default;
};
ViewChoice ChosenView(const SchoolSettings& school, const SchoolSettings& pupil);
// The pupil's view file that keeps a choice, as ReadSchoolSettings reads it (UTF-8).
std::string ViewFileText(const ViewChoice& view);

// The largest of kScales at which a screen of `width` × `height` pixels still holds the
// work window (1024 × 768 at the ordinary view); 100 for any smaller screen.
int LargestFittingScale(int width, int height);

// The highest mark whose threshold the points reach; 2 below every threshold; nothing
// without thresholds.
std::optional<int> MarkFor(double points, const std::vector<MarkThreshold>& marks);

}  // namespace vertunya
