#pragma once

// The journal: the results so far, opened between spells of work.

#include "app/level_results_window.h"

namespace vertunya {

class TJourMyForm : public LevelResultsWindow {
    Q_OBJECT

  public:
    explicit TJourMyForm(const LessonState& state, QWidget* parent = nullptr);

    // A close request from the desktop (or Escape) acts like "OK": nothing is lost by it.
    void reject() override { accept(); }

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vertunya
