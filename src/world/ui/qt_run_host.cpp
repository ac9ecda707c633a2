#include "world/ui/qt_run_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <thread>

namespace vertunya {

QtRunHost::QtRunHost() : hold_(*this) {}

QtRunHost::~QtRunHost() {
    if (hold_installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(&hold_);
    }
}

void QtRunHost::Pause(int ms) {
    if (ms <= 0) return;
    BringUpToDate();
    hold_.Release();
    // The frames presented since the last pause are painted now, so that the pupil sees
    // each one for the whole pause; only repaints are handled, no input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // sleep_until may wake early on some systems; wait out the rest.
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
}

void QtRunHost::StatementPause(int ms) {
    const bool paced = ms <= 0 && frame_interval_.count() > 0;
    if (paced && !paced_) {
        // The first picture of the run at the screen's pace comes a frame from now.
        next_frame_ = std::chrono::steady_clock::now() + frame_interval_;
        if (!hold_installed_ && QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->installEventFilter(&hold_);
            hold_installed_ = true;
        }
    }
    paced_ = paced;
    Pause(ms);
}

void QtRunHost::Yield() {
    if (!paced_) {
        QCoreApplication::processEvents();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool frame = now >= next_frame_;
    if (frame) {
        BringUpToDate();
        next_frame_ = now + frame_interval_;
    }
    hold_.Handle(frame);
}

void QtRunHost::StayResponsive() {
    if (paced_) {
        hold_.Handle(false);
    } else {
        QCoreApplication::processEvents();
    }
}

void QtRunHost::AwaitNextLine(const std::function<bool()>& released) {
    paced_ = false;
    BringUpToDate();
    hold_.Release();
    while (!released()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtRunHost::LineMarked(int index) {
    if (paced_) marks_behind_ = true;
    if (line_marked_) line_marked_(index, !paced_);
}

void QtRunHost::EndRun() {
    BringUpToDate();
    hold_.Release();
    paced_ = false;
}

void QtRunHost::BringUpToDate() {
    if (!marks_behind_) return;
    marks_behind_ = false;
    if (frame_) frame_();
}

void QtRunHost::RunSeemsEndless() {
    if (endless_run_) endless_run_();
}

void QtRunHost::PaintHold::Handle(bool paint) {
    if (paint) {
        Release();
        QCoreApplication::processEvents();
        return;
    }
    // What is held stays held until the next picture: sending it on at every yield would
    // wake the event loop at every line.
    holding_ = true;
    loop_level_ = QThread::currentThread()->loopLevel();
    QCoreApplication::processEvents();
    holding_ = false;
}

void QtRunHost::PaintHold::Release() {
    holding_ = false;
    // Posted again, what was held is painted by the next events handled.
    for (const QPointer<QObject>& receiver : held_) {
        if (receiver) {
            QCoreApplication::postEvent(receiver, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
    }
    held_.clear();
}

bool QtRunHost::PaintHold::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        // A box, dialog or menu over the run shows the window as the run left it, and
        // its own event loop paints as always: what the last yields held back for the next
        // frame is sent on now, held or not at this moment.
        host_.BringUpToDate();
        Release();
    } else if (type == QEvent::UpdateRequest && holding_ &&
               QThread::currentThread()->loopLevel() == loop_level_) {
        for (const QPointer<QObject>& receiver : held_) {
            if (receiver == watched) return true;
        }
        held_.emplace_back(watched);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vertunya
