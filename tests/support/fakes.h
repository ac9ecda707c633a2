#pragma once

// Test doubles for the four outward interfaces: they record what the core asked for and
// answer questions from a script.

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/messages.h"
#include "text/win1251.h"
#include "world/field_view.h"
#include "world/run_host.h"

namespace vertunya::testing {

// Records every drawing call as one line of text, e.g. "DrawMarker 2 3 90".
class RecordingFieldView : public FieldView {
  public:
    std::vector<std::string> calls;

    void SetFieldSize(int n) override { Add("SetFieldSize " + std::to_string(n)); }
    void ClearField() override { Add("ClearField"); }
    void DrawFixedWalls(const Field&) override { Add("DrawFixedWalls"); }
    void DrawMovableWall(const Field&, int i, int p) override {
        Add("DrawMovableWall " + std::to_string(i) + " " + std::to_string(p));
    }
    void DrawWallGhost(const Field&, int i, int p) override {
        Add("DrawWallGhost " + std::to_string(i) + " " + std::to_string(p));
    }
    void DrawPointMark(int x, int y, std::string_view letter) override {
        Add("DrawPointMark " + std::to_string(x) + " " + std::to_string(y) + " " +
            Win1251ToUtf8(letter));
    }
    void DrawMarker(int x, int y, int angle) override {
        Add("DrawMarker " + std::to_string(x) + " " + std::to_string(y) + " " +
            std::to_string(angle));
    }
    void DrawRefusalMarker(int x, int y, int direction) override {
        Add("DrawRefusalMarker " + std::to_string(x) + " " + std::to_string(y) + " " +
            std::to_string(direction));
    }
    void SaveUnderMarker(int x, int y) override {
        Add("SaveUnderMarker " + std::to_string(x) + " " + std::to_string(y));
    }
    void RestoreUnderMarker(int x, int y) override {
        Add("RestoreUnderMarker " + std::to_string(x) + " " + std::to_string(y));
    }
    void SetTracePen() override { Add("SetTracePen"); }
    void DrawTraceSegment(int x1, int y1, int x2, int y2) override {
        Add("DrawTraceSegment " + std::to_string(x1) + " " + std::to_string(y1) + " " +
            std::to_string(x2) + " " + std::to_string(y2));
    }
    void PresentField() override { Add("PresentField"); }

    // Calls and pauses in one sequence when a host shares the log.
    std::vector<std::string>* shared_log = nullptr;

  private:
    void Add(std::string call) {
        if (shared_log) shared_log->push_back(call);
        calls.push_back(std::move(call));
    }
};

// Records pauses, yields and marks; can press Stop at the k-th yield.
class RecordingRunHost : public RunHost {
  public:
    std::vector<std::string> events;  // "pause 500", "yield", "mark 4"
    std::vector<int> pauses;
    std::vector<int> marks;
    int yields = 0;
    int stop_at_yield = 0;      // 1-based; 0 never
    bool* stop_flag = nullptr;  // set at that yield
    std::function<void()> on_yield;
    std::vector<std::string>* shared_log = nullptr;

    void Pause(int ms) override {
        pauses.push_back(ms);
        Add("pause " + std::to_string(ms));
    }
    void Yield() override {
        ++yields;
        Add("yield");
        if (stop_flag && yields == stop_at_yield) *stop_flag = true;
        if (on_yield) on_yield();
    }
    void LineMarked(int index) override {
        marks.push_back(index);
        Add("mark " + std::to_string(index));
    }
    // A run line by line stopped: the line last marked is kept, then `on_await` plays the
    // pupil. A stop it does not release would wait for ever; the run is then stopped.
    std::vector<int> awaited_marks;
    std::function<void()> on_await;
    int unreleased_awaits = 0;
    void AwaitNextLine(const std::function<bool()>& released) override {
        awaited_marks.push_back(marks.empty() ? -1 : marks.back());
        if (on_await) on_await();
        if (!released()) {
            ++unreleased_awaits;
            if (stop_flag) *stop_flag = true;
        }
    }
    // Kept apart from `events`, which tests compare line for line.
    std::vector<std::string> visibility;  // "lstCom hidden", "pnlMain shown" ...
    void ShowAlgorithmList(bool shown) override {
        visibility.push_back(shown ? "lstCom shown" : "lstCom hidden");
    }
    void ShowFieldPanel(bool shown) override {
        visibility.push_back(shown ? "pnlMain shown" : "pnlMain hidden");
    }
    // The number of lines marked by each time the run was said to seem endless.
    std::vector<std::size_t> endless_at_mark;
    void RunSeemsEndless() override { endless_at_mark.push_back(marks.size()); }

  private:
    void Add(std::string event) {
        if (shared_log) shared_log->push_back(event);
        events.push_back(std::move(event));
    }
};

struct ShownMessage {
    MessageIcon icon;
    std::string caption;  // UTF-8, for readable test failures
    std::string text;     // UTF-8
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
    friend void PrintTo(const ShownMessage& shown, std::ostream* out) {
        *out << "{icon " << static_cast<int>(shown.icon) << ", \"" << shown.caption << "\", \""
             << shown.text << "\"}";
    }
};

// Logs every box in UTF-8 and answers questions from a queue (No when it runs out).
class ScriptedMessages : public Messages {
  public:
    std::vector<ShownMessage> shown;
    std::deque<bool> answers;

    void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
        shown.push_back({icon, Win1251ToUtf8(caption), Win1251ToUtf8(text)});
    }
    bool Ask(std::string_view caption, std::string_view text) override {
        shown.push_back({MessageIcon::Question, Win1251ToUtf8(caption), Win1251ToUtf8(text)});
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowErrorBox(std::string_view text) override {
        shown.push_back({MessageIcon::Error, "", Win1251ToUtf8(text)});
    }
};

class SettableClock : public Clock {
  public:
    double time_of_day = 0.0;
    CalendarDate today;
    int64_t monotonic_ms = 0;

    double TimeOfDay() const override { return time_of_day; }
    CalendarDate Today() const override { return today; }
    int64_t MonotonicMs() const override { return monotonic_ms; }

    // Time passes up to the given time of day (across midnight when it is earlier): the
    // monotonic count moves on by as much.
    void SetTime(int hours, int minutes, int seconds = 0) {
        const double next = (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
        double passed = next - time_of_day;
        if (passed < 0) passed += 1.0;
        monotonic_ms += std::llround(passed * 86'400'000.0);
        time_of_day = next;
    }
    // Time passes: both clocks move on by as many seconds.
    void Advance(double seconds) {
        time_of_day += seconds / 86400.0;
        monotonic_ms += std::llround(seconds * 1000.0);
    }
    // The school's clock is set to another time: no time passes.
    void SetClockTo(int hours, int minutes, int seconds = 0) {
        time_of_day = (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
    }
};

}  // namespace vertunya::testing
