#pragma once

// The run host of the work window: pauses block the window thread, yields let waiting
// input be handled (the Stop button, the timers, repaints), and a marked line is shown
// in the algorithm list at once through a callback the window sets.

#include <functional>

#include "world/run_host.h"

namespace vertunya {

class QtRunHost : public RunHost {
  public:
    // Paints what was presented since the last pause, then sleeps on a monotonic clock;
    // no input is handled meanwhile. A pause of 0 does neither.
    void Pause(int ms) override;
    // QCoreApplication::processEvents().
    void Yield() override;
    void StayResponsive() override;
    // Handles the window's input, waiting for it, until `released` holds: the pupil's
    // next key, a speed button or Stop.
    void AwaitNextLine(const std::function<bool()>& released) override;
    // Calls the line callback, if one is set.
    void LineMarked(int index) override;

    // The window selects row `index` of lstCom and repaints the list at once.
    void SetLineMarkedCallback(std::function<void(int)> callback) {
        line_marked_ = std::move(callback);
    }
    // Calls the endless-run callback, if one is set.
    void RunSeemsEndless() override;
    // The window tells the pupil that the control run seems not to end.
    void SetEndlessRunCallback(std::function<void()> callback) {
        endless_run_ = std::move(callback);
    }

  private:
    std::function<void(int)> line_marked_;
    std::function<void()> endless_run_;
};

}  // namespace vertunya
