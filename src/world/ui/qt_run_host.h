#pragma once

// The run host of the work window: pauses block the window thread, yields let waiting
// input be handled (the Stop button, the timers, repaints), and a marked line is shown
// in the algorithm list through a callback the window sets.
//
// A run without pauses paints at the screen's pace and handles input at the pace of a
// person: a yield handles the window's input only once at least half a millisecond has
// passed since it last did (a count of yields decides when to look at the clock), and lets
// the window paint at most once per frame. Between those moments a marked line is only
// recorded, and the field's presents wait; before any input is handled, any picture is
// made, a box or dialog opens, a pause waits or the run ends, the list and the field are
// brought to where marking and presenting every line would have left them. Runs with
// pauses, and a run line by line, handle input and paint at every line.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <vector>

#include "algorithm/marked_rows.h"
#include "world/run_host.h"
#include "world/ui/field_canvas.h"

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
    // Handles waiting input; in a run without pauses only when it is due, and paints only
    // when a frame is due.
    void Yield() override;
    void StayResponsive() override;
    // Paints the line it stopped at, then handles the window's input, waiting for it,
    // until `released` holds: the pupil's next key, a speed button or Stop.
    void AwaitNextLine(const std::function<bool()>& released) override;
    // Calls the line callback, if one is set; in a run without pauses, and while the list is
    // hidden, it only follows the mark in the list's rows.
    void LineMarked(int index) override;
    // While the list is hidden (the optimal solution runs in its place) its marks are only
    // followed; before it is shown again it is brought to where they left it.
    void ShowAlgorithmList(bool shown) override;
    // The run has returned: its last marks are brought into the window, whose event loop
    // then paints them; the next run paints every line until its pauses say otherwise.
    void EndRun();

    // The window shows line `index` as the current one, scrolled into view and painted at
    // once.
    void SetLineMarkedCallback(std::function<void(int index)> callback) {
        line_marked_ = std::move(callback);
    }
    // Marks that are only followed start from where `from_list` says the list stands, and
    // `show` brings the list to where they left it, before input is handled or a picture is
    // made.
    void SetMarkedRowsCallbacks(std::function<MarkedRows()> from_list,
                                std::function<void(const MarkedRows&)> show) {
        marks_from_list_ = std::move(from_list);
        show_marks_ = std::move(show);
    }
    // The least time between two pictures of a run without pauses: one frame of the screen.
    // Zero paints every line, as runs with pauses do.
    void SetFrameInterval(std::chrono::milliseconds interval) { frame_interval_ = interval; }
    // The field whose presents wait with the marks in a run without pauses, or none. It
    // must outlive the host or be unset first.
    void SetFieldCanvas(FieldCanvas* canvas) { canvas_ = canvas; }
    // The least time between two handlings of input in a run without pauses: short enough
    // that nobody can tell, long enough that a line costs about what it costs headless.
    // Zero handles input at every yield, as runs with pauses do.
    static constexpr std::chrono::microseconds kInputInterval{500};
    void SetInputInterval(std::chrono::microseconds interval) { input_interval_ = interval; }
    // While the field is hidden (the optimal solution runs in its place) its presents wait,
    // as in a run without pauses, until it is shown again.
    void ShowFieldPanel(bool shown) override;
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

    using Clock = std::chrono::steady_clock;

    void BeginPacedRun();
    // The run paints every line from here on.
    void EndPacedRun();
    // Looks at the clock and handles input if it is due, painting if a frame is due.
    void HandleInputIfDue();
    void BringUpToDate();
    void HoldCanvas(bool hold);

    std::function<void(int)> line_marked_;
    std::function<MarkedRows()> marks_from_list_;
    std::function<void(const MarkedRows&)> show_marks_;
    std::function<void()> endless_run_;
    std::chrono::milliseconds frame_interval_{16};
    std::chrono::microseconds input_interval_{kInputInterval};
    FieldCanvas* canvas_ = nullptr;
    bool canvas_held_ = false;
    bool field_hidden_ = false;
    bool paced_ = false;
    bool list_hidden_ = false;
    // The marks since the list was last brought up to date, when marks_behind_.
    bool marks_behind_ = false;
    MarkedRows marks_;
    Clock::time_point next_frame_{};
    Clock::time_point next_input_{};
    Clock::time_point clock_read_{};
    // Yields until the clock is next read, and how many go between two reads: as many as
    // take about a tenth of the input interval, whatever a line costs.
    int yields_to_clock_ = 1;
    int yields_per_clock_ = 1;
    PaintHold hold_;
    bool hold_installed_ = false;
};

}  // namespace vertunya
