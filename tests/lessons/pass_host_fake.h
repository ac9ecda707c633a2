#pragma once

// A welcome window, dialogs and lesson services that log every call in one sequence and
// play the pupil from small scripts.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "lessons/pupil_pass.h"
#include "support/fakes.h"
#include "text/win1251.h"

namespace vertunya::testing {

class FakePassHost : public PupilPassHost, public LessonServices {
  public:
    explicit FakePassHost(LessonState& state) : state_(state) {}

    std::vector<std::string> log;  // UTF-8
    bool welcome_closed = false;

    // What the pupil does. Registration: true is "Готово".
    std::deque<bool> registration_answers;
    std::deque<int> topics;  // 0: the dialog is closed by its close box
    // The kind selected when the dialog closes; the end of work once the script runs out.
    std::deque<int> work_kinds;
    std::string pupil_name = " Иванов Петр";
    // Loads a level (filling CurrentLevel as the test likes); false when it fails.
    std::function<bool(int topic, int level)> load_level = [](int, int) { return true; };
    // What the pupil achieves in the work window of the current level.
    std::function<void()> work_window = [] {};
    bool clock_set_up = true;

    void SetWelcomeCaption(std::string_view caption) override {
        Add("caption " + Win1251ToUtf8(caption));
    }
    void SetStatusPanel(int panel, std::string_view text) override {
        Add("panel " + std::to_string(panel) + " [" + Win1251ToUtf8(text) + "]");
    }
    void UsePassStatusFont() override { Add("status font"); }
    void ShowStartButton() override { Add("show start"); }
    void HideStartButton() override { Add("hide start"); }
    void StartLessonTimer() override { Add("start timer"); }
    void CloseWelcomeWindow() override {
        welcome_closed = true;
        Add("close welcome");
    }
    bool RunRegistrationDialog() override {
        Add("registration");
        const bool ready = Next(registration_answers, false);
        if (ready) state_.PupilName = Utf8ToWin1251(pupil_name);
        return ready;
    }
    bool RunTopicDialog() override {
        Add("topic dialog " + std::to_string(state_.TopicNumber));
        const int topic = Next(topics, 0);
        if (topic == 0) return false;
        state_.TopicNumber = topic;
        state_.TopicName = Utf8ToWin1251("Тема " + std::to_string(topic));
        return true;
    }
    void RunInformationWindow() override { Add("information"); }
    void RunWorkKindDialog() override {
        Add("kind dialog " + std::to_string(state_.WorkKind));
        state_.WorkKind = Next(work_kinds, kWorkFinish);
    }
    void RunJournalWindow() override { Add("journal"); }
    void RunFinishingWindow() override { Add("finishing"); }

    bool LoadLevel(int topic, int level) override {
        Add("load " + std::to_string(topic) + " " + std::to_string(level));
        return load_level(topic, level);
    }
    bool SetUpWorkPeriod() override {
        Add("set up clock");
        return clock_set_up;
    }
    void RunWorkWindow() override {
        Add("work window " + std::to_string(state_.Level));
        work_window();
    }
    // The clock's texts are not the pass's business; the windows' tests give their own.
    CountdownTick TimerMainTick() override { return {}; }
    WorkPeriodLines InformationLines() override { return {}; }
    std::string AvailableLineNow() override { return {}; }

  private:
    template <typename T>
    static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    void Add(std::string entry) { log.push_back(std::move(entry)); }

    LessonState& state_;
};

}  // namespace vertunya::testing
