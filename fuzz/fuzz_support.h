#pragma once

// What the fuzz targets share: quiet stand-ins for the windows and a way to split the
// input into lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/messages.h"
#include "world/field_view.h"
#include "world/run_host.h"

namespace vertunya::fuzz {

class QuietMessages : public Messages {
  public:
    void Show(MessageIcon, std::string_view, std::string_view) override {}
    bool Ask(std::string_view, std::string_view) override { return answer_ = !answer_; }
    void ShowErrorBox(std::string_view) override {}

  private:
    bool answer_ = false;
};

// Presses Stop at a chosen yield and, whatever happens, after a bound of yields, as a
// pupil would when a run never ends.
class StoppingHost : public RunHost {
  public:
    explicit StoppingHost(int stop_at_yield) : stop_at_(stop_at_yield) {}
    // The run's own flag, known once its world exists.
    bool* stop_flag = nullptr;
    void Pause(int) override {}
    void Yield() override {
        ++yields_;
        if (stop_flag && (yields_ == stop_at_ || yields_ >= kMaxYields)) *stop_flag = true;
    }
    void LineMarked(int) override {}

  private:
    static constexpr int kMaxYields = 20000;
    int stop_at_;
    int yields_ = 0;
};

inline std::string_view AsText(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vertunya::fuzz
