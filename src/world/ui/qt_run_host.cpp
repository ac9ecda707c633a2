#include "world/ui/qt_run_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <chrono>
#include <thread>

namespace vertunya {

void QtRunHost::Pause(int ms) {
    if (ms <= 0) return;
    // The frames presented since the last pause are painted now, so that the pupil sees
    // each one for the whole pause; only repaints are handled, no input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // sleep_until may wake early on some systems; wait out the rest.
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
}

void QtRunHost::Yield() { QCoreApplication::processEvents(); }

void QtRunHost::StayResponsive() { QCoreApplication::processEvents(); }

void QtRunHost::AwaitNextLine(const std::function<bool()>& released) {
    while (!released()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtRunHost::LineMarked(int index) {
    if (line_marked_) line_marked_(index);
}

void QtRunHost::RunSeemsEndless() {
    if (endless_run_) endless_run_();
}

}  // namespace vertunya
