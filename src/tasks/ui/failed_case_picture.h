#pragma once

// A failed case as the work window's field shows it after a wrong control run: both traces
// over each other and the executor where the pupil's run ended, with the legend under the
// field.

#include <QImage>

#include "tasks/failed_case.h"

namespace vertunya {

// The field picture and the legend, one above the other, on the button-face colour.
// margin: the work window's layout unit (the screen width in pixels divided by 100).
QImage FailedCasePicture(const FailedCase& failed, int margin);

}  // namespace vertunya
