#pragma once

// What the course editor draws over the field for its movable walls, which the pupil's
// drawing tells apart from fixed ones only by a small number: each movable wall in a
// colour of its own, hatched, where it stands in the placement shown, and dashed where it
// stands in the other one, each place labelled with the wall's number and the place's
// ("1:1", "1:2"), so that neither the colour nor the line alone has to tell it.

#include <QWidget>
#include <vector>

#include "world/field.h"

namespace vertunya {

class MovableWallMarks : public QWidget {
    Q_OBJECT

  public:
    explicit MovableWallMarks(QWidget* field_picture);

    // The walls of `field` with `placement` (1 or 2) shown, on cells of `cell` pixels after
    // a margin of `margin`; the marks cover the field picture.
    void Show(const Field& field, int placement, int margin, int cell);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Follows the field picture's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<MovableWall> walls_;
    int placement_ = 1;
    int margin_ = 0;
    int cell_ = 0;
};

}  // namespace vertunya
