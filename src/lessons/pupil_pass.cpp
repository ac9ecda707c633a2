/*
 * Leads one pupil from the start button through registration, topic and lesson clock into a cycle
 * that asks for a kind of work until the finish is chosen. Dialogs and services answer through the
 * shared LessonState, so a step reads there what an earlier call has written. The window calls are
 * modal, so the whole pass runs inside one call of StartPressed.
 */
#include "lessons/pupil_pass.h"

#include <utility>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr std::string_view kCaptionBase = "\"Вертуня-Уроки\" 1.1   "_w;
constexpr std::string_view kMessageCaption = "Сообщение"_w;

}  // namespace

PupilPass::PupilPass(LessonState& state, PupilPassHost& host, LessonServices& services,
                     Messages& messages)
    : state_(state), host_(host), services_(services), messages_(messages) {}

void PupilPass::WelcomeActivated(std::string program_dir) {
    state_.ProgramDir = std::move(program_dir);
    host_.SetWelcomeCaption(Join({kCaptionBase, "Приглашение"_w}));
    host_.SetStatusPanel(1, "");
    host_.SetStatusPanel(2, "");
    host_.ShowStartButton();
}

void PupilPass::StartPressed() {
    host_.SetStatusPanel(3, "");
    host_.UsePassStatusFont();
    host_.SetWelcomeCaption(Join({kCaptionBase, "Приглашение; Регистрация"_w}));
    host_.HideStartButton();

    if (!host_.RunRegistrationDialog()) {
        ReturnToWaiting();
        return;
    }
    host_.SetStatusPanel(1, state_.PupilName);

    host_.SetWelcomeCaption(Join({kCaptionBase, "Приглашение; Регистрация; Выбор темы"_w}));
    state_.TopicNumber = 1;
    if (!host_.RunTopicDialog()) {
        ReturnToWaiting();
        return;
    }

    host_.SetStatusPanel(2, state_.TopicName);
    // A clock that cannot be set up has told why; the pass goes on without a countdown.
    if (services_.SetUpWorkPeriod()) host_.StartLessonTimer();
    host_.SetWelcomeCaption(state_.TopicName);

    // The window's lines are made from WorkStart and WorkEnd, so the work period has to be set up
    // before it opens.
    host_.RunInformationWindow();

    state_.TotalPoints = 0.0;
    state_.WorkKind = kWorkLesson;
    state_.TimeIsUp = false;
    state_.WallWarningShown = false;
    state_.Level = 1;
    // RunLessonLevels works out its first level from these flags; one left set would skip a level.
    state_.LevelPassed.fill(false);
    services_.WorkStarted();
    do {
        RunWorkCycle();
    } while (state_.WorkKind != kWorkFinish);
}

void PupilPass::ReturnToWaiting() {
    host_.SetWelcomeCaption(kCaptionBase);
    host_.ShowStartButton();
}

void PupilPass::RunWorkCycle() {
    host_.SetStatusPanel(2, "");
    host_.RunWorkKindDialog();
    state_.WorkKindName = WorkKindNameOf(state_.WorkKind);
    host_.SetStatusPanel(2, Join({" ", state_.WorkKindName}));
    switch (state_.WorkKind) {
        case kWorkLesson:
            RunLessonLevels();
            break;
        case kWorkJournal:
            host_.RunJournalWindow();
            break;
        case kWorkFinish:
            // The results are closed before the window opens, because it stays up until the
            // release key is typed.
            services_.WorkFinished();
            host_.RunFinishingWindow();
            host_.CloseWelcomeWindow();
            break;
        default:
            break;
    }
}

void PupilPass::RunLessonLevels() {
    bool go_on = true;
    state_.Level = 1;
    for (int level = 1; level <= kLevelCount - 1; ++level) {
        // Counts the passed levels: with 1 and 2 passed the work begins at 3. The last level is
        // left out of the count, so Level cannot exceed kLevelCount.
        if (state_.LevelPassed[level - 1]) ++state_.Level;
    }
    do {
        if (!services_.LoadLevel(state_.TopicNumber, state_.Level)) break;
        const int level = state_.Level;
        // Cleared after the load, so a level that fails to load keeps its earlier result. A level
        // without tasks opens no window to set the flag again and counts as not passed.
        state_.LevelPassed[level - 1] = false;
        if (state_.CurrentLevel.TaskCount > 0) services_.RunWorkWindow();

        state_.LastLevelPassed = level;
        if (state_.LevelPassed[level - 1]) {
            messages_.Show(MessageIcon::Information, kMessageCaption,
                           Join({"Вы успешно прошли уровень "_w, IntToText(level)}));
        } else {
            messages_.Show(MessageIcon::Warning, kMessageCaption,
                           Join({"Вы не прошли уровень "_w, IntToText(level)}));
            // One less than Level, so the test below leaves Level alone and the same level is
            // offered again: failing 2 gives 1 and the question names 2, while passing 2 gives 2
            // and it names 3.
            state_.LastLevelPassed = level - 1;
        }

        // Time is tested first: when it is over, even passing the last level brings this message
        // and not the one for all levels.
        if (state_.TimeIsUp) {
            messages_.Show(MessageIcon::Warning, kMessageCaption, "Истекло время  урока"_w);
            go_on = false;
        } else if (state_.LastLevelPassed == kLevelCount) {
            messages_.Show(MessageIcon::Information, kMessageCaption,
                           "Вы успешно прошли все уровни этого урока !"_w);
            go_on = false;
        }

        if (go_on) {
            if (state_.LastLevelPassed == state_.Level) ++state_.Level;
            // The question begins with the Latin X, as the pupils have always seen it.
            go_on = messages_.Ask("Переход на следующий уровень сложности"_w,
                                  Join({"Xотите выполнить задания "_w, IntToText(state_.Level),
                                        "-го уровня сложности ?"_w}));
        }
    } while (go_on);

    // Out of time: the kind-of-work dialog comes up with the journal selected.
    if (state_.TimeIsUp) state_.WorkKind = kWorkJournal;
}

}  // namespace vertunya
