#pragma once

// The run host of the work window: pauses block the window thread, yields let waiting
// input be handled (the Stop button, the timers, repaints), and a marked line is shown
// in the algorithm list through a callback the window sets.
//
// A run without pauses paints at the screen's pace: its yields handle input at every line
// as always, but let the window paint at most once per frame; between frames a marked line
// only becomes the list's current row, and the field's presents wait. Every picture shows
// the list and the field as they stood at one yield. Runs with pauses, and a run line by
// line, paint every line.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <vector>

#include "world/run_host.h"

namespace vertunya {

class QtRunHost : public RunHost {
  public:
    QtRunHost();
    ~QtRunHost() override;
    QtRunHost(const QtRunHost&) = delete;
    QtRunHost& operator=(const QtRunHost&) = delete;

    // Brings the marks up to date and paints what was presented since the last pause, then
    // sleeps on a monotonic clock; no input is handled meanwhile. A pause of 0 does neither.
    void Pause(int ms) override;
    // A pause of 0 makes the run one that paints at the screen's pace.
    void StatementPause(int ms) override;
    // Handles waiting input; paints only when a frame is due in a run without pauses.
    void Yield() override;
    void StayResponsive() override;
    // Paints the line it stopped at, then handles the window's input, waiting for it,
    // until `released` holds: the pupil's next key, a speed button or Stop.
    void AwaitNextLine(const std::function<bool()>& released) override;
    // Calls the line callback, if one is set.
    void LineMarked(int index) override;
    // The run has returned: its last marks are brought into the window, whose event loop
    // then paints them; the next run paints every line until its pauses say otherwise.
    void EndRun();

    // The window shows line `index` as the current one: when `paint_now`, scrolled into
    // view and painted at once; otherwise it only becomes the current row, and the frame
    // callback brings the rest up to date before the next picture.
    void SetLineMarkedCallback(std::function<void(int index, bool paint_now)> callback) {
        line_marked_ = std::move(callback);
    }
    void SetFrameCallback(std::function<void()> callback) { frame_ = std::move(callback); }
    // The least time between two pictures of a run without pauses: one frame of the screen.
    // Zero paints every line, as runs with pauses do.
    void SetFrameInterval(std::chrono::milliseconds interval) { frame_interval_ = interval; }
    // Calls the endless-run callback, if one is set.
    void RunSeemsEndless() override;
    // The window tells the pupil that the control run seems not to end.
    void SetEndlessRunCallback(std::function<void()> callback) {
        endless_run_ = std::move(callback);
    }

  private:
    // Keeps the window's repaints back while a yield between frames handles input, and
    // brings the marks up to date when a message box or dialog opens in the middle of a run.
    class PaintHold : public QObject {
      public:
        explicit PaintHold(QtRunHost& host) : host_(host) {}
        // Handles waiting input; unless `paint`, the repaints wait for the next frame.
        void Handle(bool paint);
        // Sends the repaints held back on, to be painted with the next events handled.
        void Release();

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

      private:
        QtRunHost& host_;
        bool holding_ = false;
        int loop_level_ = 0;
        std::vector<QPointer<QObject>> held_;
    };

    void BringUpToDate();

    std::function<void(int, bool)> line_marked_;
    std::function<void()> frame_;
    std::function<void()> endless_run_;
    std::chrono::milliseconds frame_interval_{16};
    std::chrono::steady_clock::time_point next_frame_{};
    bool paced_ = false;
    // Marks made since the last picture that the frame callback has not brought in.
    bool marks_behind_ = false;
    PaintHold hold_;
    bool hold_installed_ = false;
};

}  // namespace vertunya
