#pragma once

// The picture across the top of the welcome window: a field with walls, points А and Б,
// the executor at the end of its trace, and the algorithm that drew that trace.

#include <QWidget>

namespace vertunya {

class WelcomePicture : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kHeight = 440;

    explicit WelcomePicture(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vertunya
