#pragma once

// The task's time gauge: bands from dark blue at the bottom to almost white at the top,
// covered from the top in the button-face colour as the task's time runs out.

#include <QWidget>

namespace vertunya {

class TimeGaugeStrip : public QWidget {
  public:
    explicit TimeGaugeStrip(QWidget* parent = nullptr);

    // The pixels of the gauge left, counted up from the strip's bottom; -1 for a full gauge.
    void SetLeft(int pixels);
    int Left() const { return left_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int left_ = -1;
};

}  // namespace vertunya
