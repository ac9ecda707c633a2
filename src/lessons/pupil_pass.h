#pragma once

// The pupil's pass through the program: registration, the choice of topic, the lesson
// clock, the information window and the cycle of work (lessons, the journal, the end of
// work), with the level loop of a lesson. Every decision of the pass is taken here; the
// windows only show what it asks for and report how they were closed.

#include <string>
#include <string_view>

#include "host/messages.h"
#include "lessons/lesson_state.h"

namespace vertunya {

// The welcome window and the modal windows that the pass opens. Each Run… call returns
// when its window has closed; the dialogs write their choices into the LessonState.
class PupilPassHost {
  public:
    virtual ~PupilPassHost() = default;

    // The welcome window.
    virtual void SetWelcomeCaption(std::string_view caption) = 0;
    // Panels 1..3 of the status bar.
    virtual void SetStatusPanel(int panel, std::string_view text) = 0;
    // The status bar's font while a pass runs: size 10, bold.
    virtual void UsePassStatusFont() = 0;
    // Shows "Старт" and puts the focus on it.
    virtual void ShowStartButton() = 0;
    virtual void HideStartButton() = 0;
    // Starts the welcome window's one-second lesson countdown.
    virtual void StartLessonTimer() = 0;
    // Closes the welcome window, which ends the program.
    virtual void CloseWelcomeWindow() = 0;

    // True when the pupil closed the dialog with "Готово" (PupilName is then set).
    virtual bool RunRegistrationDialog() = 0;
    // True when the topic was confirmed (TopicNumber and TopicName are then set).
    virtual bool RunTopicDialog() = 0;
    virtual void RunInformationWindow() = 0;
    // However the dialog is closed, WorkKind holds the kind selected in it.
    virtual void RunWorkKindDialog() = 0;
    virtual void RunJournalWindow() = 0;
    // Returns once the pupil has typed the release key and pressed "OK".
    virtual void RunFinishingWindow() = 0;
};

// One tick of the welcome window's lesson countdown.
struct CountdownTick {
    std::string PanelText;  // for panel 3 of the status bar
    bool Stop = false;      // the time is over: TimeIsUp is raised and the countdown stops
};

// The information window's lines about the period of work.
struct WorkPeriodLines {
    std::string Start;
    std::string End;
    std::string Available;
};

// The parts of the lesson that live outside the pass: the lesson task table, the lesson
// clock and the work window.
class LessonServices {
  public:
    virtual ~LessonServices() = default;

    // Loads the level's tasks into CurrentLevel and the level's entries of the
    // LessonState; false (after the table's own message) when it cannot.
    virtual bool LoadLevel(int topic, int level) = 0;
    // Sets WorkStart and WorkEnd; true when the welcome countdown is to run.
    virtual bool SetUpWorkPeriod() = 0;
    // The work window for the current level, shown modally; it records the outcomes, sets
    // LevelPassed of the level and may raise TimeIsUp.
    virtual void RunWorkWindow() = 0;

    // The welcome window's countdown, once a second while it runs.
    virtual CountdownTick TimerMainTick() = 0;
    // The information window's lines when it opens, from WorkStart and WorkEnd.
    virtual WorkPeriodLines InformationLines() = 0;
    // Its line of the time still available, rewritten once a second from the time now.
    virtual std::string AvailableLineNow() = 0;

    // The registered pupil starts work, and the pupil ends it through the finishing window:
    // the pass's results file begins and is closed (nothing by default).
    virtual void WorkStarted() {}
    virtual void WorkFinished() {}
};

class PupilPass {
  public:
    PupilPass(LessonState& state, PupilPassHost& host, LessonServices& services,
              Messages& messages);

    // The welcome window's first activation: the program directory is taken.
    void WelcomeActivated(std::string program_dir);
    // "Старт": one pass of the pupil, until it returns to waiting or the program ends.
    void StartPressed();
    // One turn of the cycle of work.
    void RunWorkCycle();
    // The kind of work "Урок": level after level until the pupil stops, fails to load a
    // level, passes them all or runs out of time.
    void RunLessonLevels();

  private:
    void ReturnToWaiting();

    LessonState& state_;
    PupilPassHost& host_;
    LessonServices& services_;
    Messages& messages_;
};

}  // namespace vertunya
