/*
 * Drives a pupil's pass from the welcome window to the end of work with scripted dialogs, and
 * checks the order of what the pupil would see. A test fills in the answers of the host and
 * message fakes, sets the state to start from, calls the pass, then reads the host's log, the
 * messages shown and the state. Whole runs go through StartPressed; the level rules are checked by
 * calling RunLessonLevels directly, with topic and passed flags set by hand. Pass and fakes share
 * one LessonState, so what a work window writes is what the pass reads next.
 */
#include "lessons/pupil_pass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pass_host_fake.h"
#include "support/fakes.h"
#include "text/win1251_literal.h"

namespace vertunya::testing {
namespace {

using ::testing::ElementsAre;
using Icon = MessageIcon;

// GoogleTest builds a new fixture for each test, so flags, scripts and log never carry over
// between tests. A test that starts the pass twice has to clear the log itself.
class PupilPassTest : public ::testing::Test {
  protected:
    // Must stay the first member: members are built in the order of declaration, and both the host
    // and the pass are given this object when they are built.
    LessonState state;
    FakePassHost host{state};
    ScriptedMessages messages;
    // The host fills two of the constructor's places, so calls made through either one land in the
    // same log and their relative order can be checked.
    PupilPass pass{state, host, host, messages};

    // Every level loads with the given number of tasks.
    void LevelsHaveTasks(int count) {
        // The count is captured by value because the function runs long after this helper has
        // returned.
        host.load_level = [this, count](int, int) {
            state.CurrentLevel.TaskCount = count;
            return true;
        };
    }
    // The work window passes the levels listed, and raises TimeIsUp in the level given.
    void WorkWindowPasses(std::vector<int> passed, int time_up_in_level = 0) {
        // The list is copied into the function for the same reason. The default 0 for the time-up
        // level matches no level, as levels count from 1.
        host.work_window = [this, passed, time_up_in_level] {
            for (int level : passed) {
                // Flags are indexed from 0, so level 1 sets LevelPassed[0]. The fake only ever
                // raises a flag; a flag found cleared after the window was cleared by the pass.
                if (level == state.Level) state.LevelPassed[level - 1] = true;
            }
            if (state.Level == time_up_in_level) state.TimeIsUp = true;
        };
    }
};

// The three trailing spaces belong to the caption: step names are appended after them, and a
// return to waiting shows this text alone.
const std::string kBase = "\"Вертуня-Уроки\" 1.1   ";

TEST_F(PupilPassTest, FirstActivationTakesTheProgramDirectoryAndWaits) {
    pass.WelcomeActivated("/school/vertunya");
    EXPECT_EQ(state.ProgramDir, "/school/vertunya");
    EXPECT_THAT(host.log, ElementsAre("caption " + kBase + "Приглашение", "panel 1 []",
                                      "panel 2 []", "show start"));
}

TEST_F(PupilPassTest, AWholePassRunsEveryStepInOrderAndEndsTheProgram) {
    host.registration_answers = {true};
    host.topics = {4};
    // Each round's dialog opens on the kind taken before it: the log below shows 1 in the second
    // round, after the lesson, and 2 in the third, after the journal.
    host.work_kinds = {kWorkLesson, kWorkJournal, kWorkFinish};
    LevelsHaveTasks(5);
    WorkWindowPasses({1});
    messages.answers = {true, false};  // on to level 2; then not level 2 again

    pass.StartPressed();

    EXPECT_THAT(host.log, ElementsAre("panel 3 []", "status font",
                                      "caption " + kBase + "Приглашение; Регистрация", "hide start",
                                      "registration", "panel 1 [ Иванов Петр]",
                                      "caption " + kBase + "Приглашение; Регистрация; Выбор темы",
                                      "topic dialog 1", "panel 2 [Тема 4]", "set up clock",
                                      "start timer", "caption Тема 4", "information",
                                      // the cycle of work: a lesson of two levels
                                      "panel 2 []", "kind dialog 1", "panel 2 [ Урок]", "load 4 1",
                                      "work window 1", "load 4 2", "work window 2",
                                      // the journal
                                      "panel 2 []", "kind dialog 1", "panel 2 [ Журнал]", "journal",
                                      // the end of work
                                      "panel 2 []", "kind dialog 2", "panel 2 [ Завершение работы]",
                                      "finishing", "close welcome"));
    // A passed level offers the next one and a failed level offers itself again, so both questions
    // here name level 2: the first after passing 1, the second after failing 2.
    EXPECT_THAT(
        messages.shown,
        ElementsAre(ShownMessage{Icon::Information, "Сообщение", "Вы успешно прошли уровень 1"},
                    ShownMessage{Icon::Question, "Переход на следующий уровень сложности",
                                 "Xотите выполнить задания 2-го уровня сложности ?"},
                    ShownMessage{Icon::Warning, "Сообщение", "Вы не прошли уровень 2"},
                    ShownMessage{Icon::Question, "Переход на следующий уровень сложности",
                                 "Xотите выполнить задания 2-го уровня сложности ?"}));
    // The question begins with the Latin X, not the Cyrillic Х.
    EXPECT_EQ(messages.shown[1].text[0], 'X');
    EXPECT_EQ(state.WorkKind, kWorkFinish);
    // State text is compared with a _w literal, while the log and the messages are compared with
    // plain ones; a new check on the state needs the suffix too.
    EXPECT_EQ(state.WorkKindName, std::string("Завершение работы"_w));
    EXPECT_EQ(state.LastLevelPassed, 1);
}

TEST_F(PupilPassTest, ClosingRegistrationOrTopicDialogReturnsToWaitingWithoutReset) {
    // Both cases run on the same pass object, so the second also shows that a start can be
    // repeated after a cancelled one.
    for (const bool cancel_at_registration : {true, false}) {
        SCOPED_TRACE(cancel_at_registration ? "registration" : "topic");
        host.log.clear();
        state.TotalPoints = 7.5;
        state.PupilName = "old";
        host.registration_answers = {!cancel_at_registration};
        // Topic 0 stands for a dialog closed without a choice. In the registration case it is
        // never asked for.
        host.topics = {0};

        pass.StartPressed();

        const std::vector<std::string> tail(host.log.end() - 2, host.log.end());
        EXPECT_THAT(tail, ElementsAre("caption " + kBase, "show start"));
        EXPECT_EQ(state.TotalPoints, 7.5);
        EXPECT_FALSE(host.welcome_closed);
        if (cancel_at_registration) {
            // Four entries up to hiding the start button, the registration, then the caption and
            // the button again: no panel 1 entry, since no name was taken.
            EXPECT_EQ(host.log.size(), 7u);
            EXPECT_EQ(state.PupilName, "old");
        } else {
            // Nothing lies between the dialog and the return, so panel 2 never gets a topic, and
            // the 0 does not reach TopicNumber.
            EXPECT_EQ(host.log[host.log.size() - 3], "topic dialog 1");
            EXPECT_EQ(state.TopicNumber, 1);
        }
    }
}

TEST_F(PupilPassTest, AClockThatCannotBeSetUpStartsNoCountdownButThePassGoesOn) {
    host.registration_answers = {true};
    host.topics = {2};
    host.clock_set_up = false;
    pass.StartPressed();
    // The missing timer is the only step dropped: the information window still opens and the run
    // still reaches its end.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "start timer"), 0);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "information"), host.log.end());
    EXPECT_TRUE(host.welcome_closed);
}

TEST_F(PupilPassTest, StartOfWorkClearsPointsFlagsAndLevel) {
    host.registration_answers = {true};
    host.topics = {1};
    state.TotalPoints = 3;
    state.TimeIsUp = true;  // the welcome countdown ran out behind the information window
    state.WallWarningShown = true;
    state.Level = 3;
    // The level to play is the number of set flags plus one, so these four, if kept, would point
    // past level 4.
    state.LevelPassed = {true, true, true, true};
    host.work_kinds = {kWorkLesson};
    LevelsHaveTasks(0);
    pass.StartPressed();
    EXPECT_EQ(state.TotalPoints, 0.0);
    EXPECT_FALSE(state.TimeIsUp);
    EXPECT_FALSE(state.WallWarningShown);
    // Level 1 is loaded first: no level counts as passed any more.
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "load 1 1"), host.log.end());
}

TEST_F(PupilPassTest, TheKindOfWorkDialogShowsTheKindLastTaken) {
    state.WorkKind = kWorkJournal;
    host.work_kinds = {kWorkJournal};
    // One call makes one round of dialog, panel and work; the repeated rounds appear only in a run
    // from StartPressed.
    pass.RunWorkCycle();
    EXPECT_THAT(host.log,
                ElementsAre("panel 2 []", "kind dialog 2", "panel 2 [ Журнал]", "journal"));
    EXPECT_EQ(state.WorkKindName, std::string("Журнал"_w));
}

// The level loop.

TEST_F(PupilPassTest, PassingLevelThreeOffersLevelFourAndPassingFourEndsTheLesson) {
    // Two flags are set, so play starts at level 3. One answer is enough, because passing level 4
    // asks no question.
    state.TopicNumber = 3;
    state.LevelPassed = {true, true, false, false};
    LevelsHaveTasks(4);
    WorkWindowPasses({3, 4});
    messages.answers = {true};
    pass.RunLessonLevels();
    EXPECT_THAT(host.log, ElementsAre("load 3 3", "work window 3", "load 3 4", "work window 4"));
    EXPECT_THAT(
        messages.shown,
        ElementsAre(ShownMessage{Icon::Information, "Сообщение", "Вы успешно прошли уровень 3"},
                    ShownMessage{Icon::Question, "Переход на следующий уровень сложности",
                                 "Xотите выполнить задания 4-го уровня сложности ?"},
                    ShownMessage{Icon::Information, "Сообщение", "Вы успешно прошли уровень 4"},
                    ShownMessage{Icon::Information, "Сообщение",
                                 "Вы успешно прошли все уровни этого урока !"}));
    EXPECT_EQ(state.LastLevelPassed, 4);
}

// The pass of level 1 is still announced before the time warning. The scripted yes must remain
// unused, which proves the loop stopped before asking.
TEST_F(PupilPassTest, TimeRunningOutInAPassedLevelEndsTheLoopAndSelectsTheJournal) {
    state.TopicNumber = 1;
    state.WorkKind = kWorkLesson;
    LevelsHaveTasks(6);
    WorkWindowPasses({1}, 1);
    messages.answers = {true};
    pass.RunLessonLevels();
    EXPECT_THAT(
        messages.shown,
        ElementsAre(ShownMessage{Icon::Information, "Сообщение", "Вы успешно прошли уровень 1"},
                    ShownMessage{Icon::Warning, "Сообщение", "Истекло время  урока"}));
    EXPECT_EQ(state.WorkKind, kWorkJournal);
    EXPECT_EQ(state.Level, 1);
    EXPECT_FALSE(messages.answers.empty()) << "no question once the time is up";
}

// The window passes nothing here, so level 2's flag can end up false only if the pass cleared it.
// LastLevelPassed is 1 although level 1's own flag was never set: it follows from the level
// played.
TEST_F(PupilPassTest, TheFlagOfTheLevelIsClearedBeforeItsWorkWindow) {
    state.TopicNumber = 2;
    state.LevelPassed = {false, true, false, false};  // counts level 2 as the one to play
    LevelsHaveTasks(3);
    pass.RunLessonLevels();
    EXPECT_THAT(host.log, ElementsAre("load 2 2", "work window 2"));
    EXPECT_FALSE(state.LevelPassed[1]);
    EXPECT_EQ(state.LastLevelPassed, 1);
    EXPECT_EQ(messages.shown.at(0).text, "Вы не прошли уровень 2");
}

TEST_F(PupilPassTest, ALevelWithoutTasksOpensNoWindowAndCountsAsNotPassed) {
    state.TopicNumber = 5;
    LevelsHaveTasks(0);
    pass.RunLessonLevels();
    EXPECT_THAT(host.log, ElementsAre("load 5 1"));
    EXPECT_EQ(messages.shown.at(0),
              (ShownMessage{Icon::Warning, "Сообщение", "Вы не прошли уровень 1"}));
    // The same level is offered again, as after any failed level. With no answer scripted, the
    // loop ends after this single load.
    EXPECT_EQ(messages.shown.at(1).text, "Xотите выполнить задания 1-го уровня сложности ?");
}

TEST_F(PupilPassTest, AFailedLoadEndsTheLoopWithoutAMessageOfItsOwn) {
    state.TopicNumber = 1;
    state.WorkKind = kWorkLesson;
    host.load_level = [this](int, int level) {
        // The count is set even when the load of level 2 fails, so the loop ends because of the
        // false result and not because the level is empty.
        state.CurrentLevel.TaskCount = 2;
        return level == 1;
    };
    WorkWindowPasses({1});
    messages.answers = {true};
    pass.RunLessonLevels();
    EXPECT_THAT(host.log, ElementsAre("load 1 1", "work window 1", "load 1 2"));
    // The two messages are the success of level 1 and the offer of level 2. The kind of work stays
    // the lesson, unlike when time runs out.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(state.WorkKind, kWorkLesson);
}

}  // namespace
}  // namespace vertunya::testing
