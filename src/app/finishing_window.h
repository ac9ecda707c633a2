#pragma once

// The finishing window: the last results, shown until the pupil types the release key
// (the last digit of today's day of the month) and presses "OK"; then the program ends.

#include "app/level_results_window.h"
#include "host/clock.h"

namespace vertunya {

class TStopMyForm : public LevelResultsWindow {
    Q_OBJECT

  public:
    TStopMyForm(const LessonState& state, const Clock& clock, QWidget* parent = nullptr);

    // Escape and a close request from the desktop do not end the work without the key;
    // once the key has been typed, a close request acts like "OK".
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The key from today's date; a window left open over midnight takes the new day's.
    void BuildReleaseKey();

    const Clock& clock_;
    char release_key_ = '0';
};

}  // namespace vertunya
