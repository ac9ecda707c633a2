/*
 * Turns a kind-of-work number into its Windows-1251 name; a number outside the three known kinds
 * gives an empty text, not a failure.
 */
#include "lessons/lesson_state.h"

#include "text/win1251_literal.h"

namespace vertunya {

std::string WorkKindNameOf(int work_kind) {
    switch (work_kind) {
        case kWorkLesson:
            return std::string("Урок"_w);
        case kWorkJournal:
            return std::string("Журнал"_w);
        case kWorkFinish:
            return std::string("Завершение работы"_w);
        default:
            return {};
    }
}

}  // namespace vertunya
