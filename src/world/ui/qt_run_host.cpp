#include "world/ui/qt_run_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <thread>

namespace vertunya {

QtRunHost::QtRunHost() : hold_(*this) {}

QtRunHost::~QtRunHost() {
    if (hold_installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(&hold_);
    }
}

namespace {

// The most yields between two looks at the clock: a line costs at least a few nanoseconds,
// so even then the clock is read every few microseconds.
constexpr int kMostYieldsPerClock = 1024;

}  // namespace

void QtRunHost::Pause(int ms) {
    if (ms <= 0) return;
    BringUpToDate();
    hold_.Release();
    // The frames presented since the last pause are painted now, so that the pupil sees
    // each one for the whole pause; only repaints are handled, no input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    // sleep_until may wake early on some systems; wait out the rest.
    while (Clock::now() < until) std::this_thread::sleep_until(until);
}

void QtRunHost::StatementPause(int ms) {
    // At every line of a run: the run without pauses goes on at once.
    if (ms <= 0 && paced_) return;
    if (ms <= 0 && frame_interval_.count() > 0) {
        BeginPacedRun();
    } else if (paced_) {
        EndPacedRun();
    }
    Pause(ms);
}

void QtRunHost::BeginPacedRun() {
    paced_ = true;
    const Clock::time_point now = Clock::now();
    // The first picture of the run at the screen's pace comes a frame from now; what
    // waited before the run is handled at its first yield, as a run with pauses does.
    next_frame_ = now + frame_interval_;
    next_input_ = now;
    clock_read_ = now;
    yields_to_clock_ = yields_per_clock_ = 1;
    if (!hold_installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(&hold_);
        hold_installed_ = true;
    }
    HoldCanvas(true);
}

void QtRunHost::EndPacedRun() {
    paced_ = false;
    BringUpToDate();
    HoldCanvas(field_hidden_);
    hold_.Release();
}

void QtRunHost::ShowFieldPanel(bool shown) {
    field_hidden_ = !shown;
    HoldCanvas(paced_ || field_hidden_);
}

void QtRunHost::HoldCanvas(bool hold) {
    if (canvas_held_ == hold) return;
    canvas_held_ = hold;
    if (canvas_) canvas_->HoldPresents(hold);
}

void QtRunHost::Yield() {
    if (!paced_) {
        QCoreApplication::processEvents();
        return;
    }
    if (--yields_to_clock_ > 0) return;
    HandleInputIfDue();
}

void QtRunHost::HandleInputIfDue() {
    Clock::time_point now = Clock::now();
    // As many yields to the next look as took about a tenth of the input interval since the
    // last: a run of cheap lines looks seldom, one of dear lines often.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - clock_read_);
    const auto aim = std::chrono::duration_cast<std::chrono::nanoseconds>(input_interval_) / 10;
    const std::int64_t per_clock =
        since.count() <= 0 ? kMostYieldsPerClock : yields_per_clock_ * aim.count() / since.count();
    yields_per_clock_ =
        static_cast<int>(std::clamp<std::int64_t>(per_clock, 1, kMostYieldsPerClock));
    yields_to_clock_ = yields_per_clock_;
    clock_read_ = now;
    if (now < next_input_) return;
    const bool frame = now >= next_frame_;
    BringUpToDate();
    hold_.Handle(frame);
    // A box or dialog that opened while input was handled let the field go.
    if (paced_) HoldCanvas(true);
    // The time that handling took is not the lines'.
    now = Clock::now();
    clock_read_ = now;
    next_input_ = now + input_interval_;
    if (frame) next_frame_ = now + frame_interval_;
}

void QtRunHost::StayResponsive() {
    if (!paced_) {
        QCoreApplication::processEvents();
        return;
    }
    if (--yields_to_clock_ > 0) return;
    HandleInputIfDue();
}

void QtRunHost::AwaitNextLine(const std::function<bool()>& released) {
    if (paced_) {
        EndPacedRun();
    } else {
        BringUpToDate();
        hold_.Release();
    }
    while (!released()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtRunHost::LineMarked(int index) {
    if (!paced_ && !list_hidden_) {
        if (line_marked_) line_marked_(index);
        return;
    }
    if (!marks_behind_) {
        marks_ = marks_from_list_ ? marks_from_list_() : MarkedRows{};
        marks_behind_ = true;
    }
    marks_.Mark(index);
}

void QtRunHost::ShowAlgorithmList(bool shown) {
    if (shown) BringUpToDate();
    list_hidden_ = !shown;
}

void QtRunHost::EndRun() { EndPacedRun(); }

void QtRunHost::BringUpToDate() {
    if (marks_behind_ && show_marks_) show_marks_(marks_);
    marks_behind_ = false;
    if (canvas_held_ && canvas_) canvas_->PresentHeld();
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
        host_.HoldCanvas(false);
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
