#include "tasks/study_page.h"

#include "text/text_file.h"

namespace vertunya {

std::string StudyPagePath(const std::string& program_dir, int task_number) {
    const std::string relative = Join({"Tasks\\Hel\\p", IntToText(task_number), "p1.htm"});
    return ResolveDataPath(program_dir, relative);
}

std::string StudyPageCaption(int level) {
    return Join({"Задачи "_w, IntToText(level), "-го уровня сложности"_w});
}

bool FixToolButtonKeyClick(bool study_task, const ShowStudyPageFunction& show_page,
                           Messages& messages) {
    const bool shown = show_page();
    if (!shown) messages.Show(MessageIcon::Information, kNoHintCaption, kNoHintText);
    return study_task || shown;
}

}  // namespace vertunya
