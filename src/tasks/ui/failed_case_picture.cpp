/*
 * Draws the compared traces on a canvas of its own and joins that canvas's field bitmap and trace
 * legend into one image.
 */
#include "tasks/ui/failed_case_picture.h"

#include <QPainter>
#include <algorithm>

#include "world/ui/field_canvas.h"

namespace vertunya {

QImage FailedCasePicture(const FailedCase& failed, int margin) {
    FieldCanvas canvas(margin);
    canvas.SetFieldSize(failed.TheField.Size);
    canvas.DrawTraceComparison(failed.TheField, failed.Compared(), failed.PupilEnd);
    const QImage field = canvas.FieldBitmap();
    const QImage legend = canvas.TraceLegend();
    // The wider part sets the width so that neither is cut; the fill shows beside the narrower
    // one.
    QImage picture(std::max(field.width(), legend.width()), field.height() + legend.height(),
                   QImage::Format_RGB32);
    picture.fill(canvas.Colours().ButtonFace);
    QPainter painter(&picture);
    painter.drawImage(0, 0, field);
    painter.drawImage(0, field.height(), legend);
    painter.end();
    return picture;
}

}  // namespace vertunya
