#pragma once

// The lesson's parts as the program uses them: the lesson task table of the course in the
// program directory, the lesson clock and the work window.

#include <memory>

#include "host/clock.h"
#include "host/messages.h"
#include "lessons/lesson_clock.h"
#include "lessons/lesson_state.h"
#include "lessons/pupil_pass.h"

class QWidget;

namespace vertunya {

class TfrmHelp9;
class PassResults;
class AlgorithmFileDialogs;
struct FloatingPanelDrags;

class CourseLessonServices : public LessonServices {
  public:
    // The work window is opened over `parent` and shows `help` on "Справка"; the pass's
    // levels and outcomes are kept in `results`.
    CourseLessonServices(LessonState& state, Messages& messages, const Clock& clock,
                         TfrmHelp9& help, PassResults& results, QWidget* parent = nullptr);

    void SetParentWidget(QWidget* parent) { parent_ = parent; }
    // The field of every work window opened from now on in its high-contrast colours.
    void SetHighContrastField(bool high_contrast) { high_contrast_field_ = high_contrast; }

    bool LoadLevel(int topic, int level) override;
    bool SetUpWorkPeriod() override;
    void RunWorkWindow() override;
    CountdownTick TimerMainTick() override;
    WorkPeriodLines InformationLines() override;
    std::string AvailableLineNow() override;
    void WorkStarted() override;
    void WorkFinished() override;

  private:
    LessonState& state_;
    Messages& messages_;
    LessonClock lesson_clock_;
    const Clock& clock_;
    TfrmHelp9& help_;
    PassResults& results_;
    QWidget* parent_;
    // Where the pupil has dragged the floating panels, for every level's window.
    std::shared_ptr<FloatingPanelDrags> panel_places_;
    // The algorithm files' dialogs for the whole run: they remember the pupil's last folder.
    std::shared_ptr<AlgorithmFileDialogs> file_dialogs_;
    bool high_contrast_field_ = false;
};

}  // namespace vertunya
