#pragma once

// The study page of a task and the hint button that opens it.

#include <functional>
#include <string>
#include <string_view>

#include "host/messages.h"
#include "text/win1251_literal.h"

namespace vertunya {

inline constexpr std::string_view kNoHintCaption = "Сообщение"_w;
inline constexpr std::string_view kNoHintText =
    "Подсказка по задаче отсутствует. Используйте пункт меню \"Оптимально\""_w;

// "Tasks\Hel\p<N>p1.htm" under the program directory, found whatever the letter case of
// its names on disk.
std::string StudyPagePath(const std::string& program_dir, int task_number);

// The folder `path` names with its symbolic links resolved; empty when there is none.
std::string ResolvedFolder(const std::string& path);

// The file that a study page's link or picture names, found whatever the letter case of
// its names on disk: `target` is a path relative to `page_folder`, or an absolute one,
// with '/' or '\\' between names. Only files within `root` (the course's Tasks\Hel, its
// links resolved) are ever found: every step of the way is resolved and checked before
// the next one is looked at, so that nothing outside is opened, not even to look into a
// folder. Empty when the file is outside, missing or no regular file.
std::string StudyPageFile(const std::string& root, const std::string& page_folder,
                          std::string_view target);

// The browser window's caption: "Задачи <level>-го уровня сложности" (Windows-1251).
std::string StudyPageCaption(int level);

// Shows the study page modally; true only when the page was really shown to the pupil.
using ShowStudyPageFunction = std::function<bool()>;

// The hint button. Shows the page; when there is none to show, tells the pupil so. An
// ordinary task becomes a study task only once its page has been shown and closed.
// Returns the task's new StudyTask flag.
bool FixToolButtonKeyClick(bool study_task, const ShowStudyPageFunction& show_page,
                           Messages& messages);

}  // namespace vertunya
