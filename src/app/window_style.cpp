/*
 * Gives the windows their title-bar flags, their fixed size and place, and their fonts. Both font
 * functions start from the same private Times and differ only in the unit of size.
 */
#include "app/window_style.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "text/ui/window_fonts.h"

namespace vertunya {

Qt::WindowFlags DialogWithCloseBox() {
    // CustomizeWindowHint switches off the default title-bar hints, so only those named here
    // remain.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

Qt::WindowFlags WindowWithoutTitleButtons() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

void FixSizeAndCentre(QWidget& window, int width, int height) {
    window.setFixedSize(width, height);
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // With no screen at all the size is still fixed, but the window is not moved.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The area's own corner is added because a second screen need not begin at 0.
    window.move(area.left() + (area.width() - width) / 2,
                area.top() + (area.height() - height) / 2);
}

namespace {

QFont Times(bool bold) {
    QFont font = TimesFont();
    font.setBold(bold);
    return font;
}

}  // namespace

QFont TimesPixels(int pixels, bool bold) {
    QFont font = Times(bold);
    font.setPixelSize(pixels);
    return font;
}

QFont TimesPoints(int points, bool bold) {
    QFont font = Times(bold);
    font.setPointSize(points);
    return font;
}

}  // namespace vertunya
