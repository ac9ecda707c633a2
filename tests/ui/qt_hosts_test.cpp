#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "host/ui/qt_messages.h"
#include "host/ui/system_clock.h"
#include "text/win1251_literal.h"
#include "world/ui/qt_run_host.h"

using namespace vertunya;

namespace {

// Counts its paints.
// A small window that counts its paints; shown and settled before a run begins.
class PaintCounter : public QWidget {
  public:
    int paints = 0;

    bool ShowAndSettle() {
        resize(50, 50);
        show();
        if (!QTest::qWaitForWindowExposed(this)) return false;
        QApplication::processEvents();
        return true;
    }

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Holds copies rather than a pointer to the box, because the checks run after the call that showed
// it has returned. The defaults stand for "nothing seen", so a box that lacks a default button
// leaves NoButton here.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    QStringList button_texts;  // in the order of the standard buttons
};

// Waits for the next modal message box, notes what it shows and presses `press` on it.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    // Allocated on the heap because this function returns before the box opens. The caller's
    // `seen` is held by reference and must live until the box has been answered.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no modal widget, or one that is not a message box, the cast gives null and the
        // timer tries again 5 ms later.
        if (!box) return;
        // Stopped at the first box so that one call answers one box. deleteLater() is used because
        // the timer is still emitting the signal that runs this lambda.
        timer->stop();
        timer->deleteLater();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        if (box->defaultButton()) seen.default_button = box->standardButton(box->defaultButton());
        // A fixed order, independent of how the platform lays out its buttons. button() gives null
        // for those the box lacks, so a yes-or-no box yields two texts.
        for (const auto button : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No}) {
            if (QAbstractButton* shown = box->button(button)) seen.button_texts << shown->text();
        }
        // Comes last, since the click closes the box. `press` must be one of the buttons shown.
        box->button(press)->click();
    });
    timer->start();
}

}  // namespace

class HostsTest : public QObject {
    Q_OBJECT

  private slots:
    void pauseWaitsWithoutHandlingInputAndYieldHandlesIt();
    void lineMarkedReachesTheWindow();
    void aRunWithoutPausesPaintsOncePerFrame();
    void aBoxOverARunPaintsWhatTheRunHeldBack();
    void aRunWithoutPausesHandlesInputSoonButSeldom();
    void messageTextBreaksLines();
    void showsMessageBoxes();
    void asksYesOrNo();
    void errorBoxHasTheToolkitsTitle();
    void systemClockTellsTimeAndDate();
};

void HostsTest::pauseWaitsWithoutHandlingInputAndYieldHandlesIt() {
    QtRunHost host;
    bool handled = false;
    // A zero timer fires as soon as events are processed, so `handled` reveals whether a call let
    // the event loop run.
    QTimer::singleShot(0, [&] { handled = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    host.Pause(60);
    QVERIFY(elapsed.elapsed() >= 60);
    QVERIFY(!handled);

    elapsed.restart();
    // Zero and negative pauses must return at once. The 200 ms limit is loose to allow for a busy
    // machine.
    host.Pause(0);
    host.Pause(-5);
    QVERIFY(elapsed.elapsed() < 200);
    QVERIFY(!handled);
    host.Yield();  // what waited is handled at the next yield
    QVERIFY(handled);
}

void HostsTest::lineMarkedReachesTheWindow() {
    QtRunHost host;
    host.LineMarked(3);  // no window yet: nothing happens
    std::vector<int> marked;
    host.SetLineMarkedCallback([&](int index) { marked.push_back(index); });
    host.LineMarked(4);
    host.LineMarked(0);
    // The 3 sent before the callback was set is dropped, not delivered later, and index 0 is
    // passed on like any other.
    QCOMPARE(marked, (std::vector<int>{4, 0}));
}

// Lines marked and presented at every yield: a run without pauses paints them once a frame,
// however many lines the frame holds, and handles input only now and then (what waited
// before the run at its first yield); a run with pauses, or with no frame interval, handles
// input and paints at every line. The marks are brought in before each picture and at the
// end of the run.
void HostsTest::aRunWithoutPausesPaintsOncePerFrame() {
    struct Case {
        const char* name;
        int statement_pause;
        std::chrono::milliseconds interval;
        bool every_line;
    };
    const Case cases[] = {
        {"no pause", 0, std::chrono::milliseconds(16), false},
        {"no pause, no frame interval", 0, std::chrono::milliseconds(0), true},
        {"pause of 1 ms", 1, std::chrono::milliseconds(16), true},
    };
    for (const Case& c : cases) {
        PaintCounter widget;
        QVERIFY(widget.ShowAndSettle());
        QtRunHost host;
        host.SetFrameInterval(c.interval);
        int painted_now = 0;
        int brought_in = 0;
        int last_brought_in = kNoLine;
        host.SetLineMarkedCallback([&](int) { ++painted_now; });
        host.SetMarkedRowsCallbacks(
            [] {
                return MarkedRows{kNoLine, 0, 10, 30, 40};
            },
            [&](const MarkedRows& marks) {
                ++brought_in;
                last_brought_in = marks.row;
            });
        int handled = 0;
        QTimer input;
        input.setInterval(0);
        QObject::connect(&input, &QTimer::timeout, [&] { ++handled; });
        input.start();
        widget.paints = 0;
        constexpr int kLines = 40;
        QElapsedTimer elapsed;
        elapsed.start();
        for (int line = 0; line < kLines; ++line) {
            host.LineMarked(line);
            widget.update();
            host.StatementPause(c.statement_pause);
            host.Yield();
        }
        const qint64 ms = elapsed.elapsed();
        host.EndRun();
        if (c.every_line) {
            QVERIFY2(handled >= kLines, c.name);
            QVERIFY2(widget.paints >= kLines - 1, c.name);
            QVERIFY2(painted_now == kLines && brought_in == 0, c.name);
        } else {
            // One picture a frame of 16 ms, and one more at a frame's edge.
            QVERIFY2(widget.paints <= ms / 16 + 2, c.name);
            QVERIFY2(handled >= 1 && handled < kLines / 2, c.name);
            QVERIFY2(brought_in >= 1 && last_brought_in == kLines - 1, c.name);
            // The first line is marked before the run knows its pause.
            QVERIFY2(painted_now == 1, c.name);
        }
        // What was held back is painted when the window's events are next handled.
        const int before = widget.paints;
        QApplication::processEvents();
        QVERIFY2(widget.paints == before + (c.every_line ? 0 : 1), c.name);
    }
}

// A message box that opens in the middle of a run without pauses (a verdict, a placement's
// message) shows the window as the run left it, whatever was held for the next frame.
void HostsTest::aBoxOverARunPaintsWhatTheRunHeldBack() {
    PaintCounter widget;
    QVERIFY(widget.ShowAndSettle());
    QtRunHost host;
    // No frame comes due while the run lasts: only the box can have it painted.
    host.SetFrameInterval(std::chrono::hours(1));
    host.SetLineMarkedCallback([](int) {});
    for (int line = 0; line < 3; ++line) {
        host.LineMarked(line);
        widget.update();
        host.StatementPause(0);
        host.Yield();
    }
    const int before = widget.paints;
    QDialog box;
    box.show();
    QApplication::processEvents();
    QApplication::processEvents();
    QVERIFY(widget.paints > before);
    box.close();
    host.EndRun();
}

// A long run of cheap lines without pauses: most yields handle nothing, yet an event posted
// while it goes on is handled within about a millisecond (the median, which a busy machine
// that takes the processor away now and then does not move), and every one is handled.
void HostsTest::aRunWithoutPausesHandlesInputSoonButSeldom() {
    QtRunHost host;
    // A list of 100 rows showing 10: the marks run down it over and over.
    MarkedRows shown;
    host.SetMarkedRowsCallbacks(
        [] {
            return MarkedRows{kNoLine, 0, 10, 90, 100};
        },
        [&](const MarkedRows& marks) { shown = marks; });
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> late_ns;
    qint64 posted_at = -1;
    struct Handled : QObject {
        std::function<void()> on_event;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            on_event();
            return true;
        }
    } handler;
    handler.on_event = [&] {
        late_ns.push_back(clock.nsecsElapsed() - posted_at);
        posted_at = -1;
    };
    int handlings = 0;
    QTimer input;
    input.setInterval(0);
    QObject::connect(&input, &QTimer::timeout, [&] { ++handlings; });
    input.start();
    host.StatementPause(0);
    long long yields = 0;
    qint64 next_post = 0;
    while (clock.elapsed() < 300) {
        for (int line = 0; line < 100; ++line) {
            host.LineMarked(line);
            host.StatementPause(0);
            host.Yield();
        }
        yields += 100;
        const qint64 now = clock.nsecsElapsed();
        if (posted_at < 0 && now >= next_post) {
            posted_at = now;
            next_post = now + 3'000'000;
            QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        }
    }
    host.EndRun();
    QCOMPARE(shown.row, 99);
    QCOMPARE(shown.top, 90);
    QVERIFY2(late_ns.size() >= 20, std::to_string(late_ns.size()).c_str());
    std::sort(late_ns.begin(), late_ns.end());
    const qint64 median = late_ns[late_ns.size() / 2];
    qInfo(
        "%lld yields, %d handlings, posted events handled after %lld µs (median), %lld µs "
        "(most)",
        yields, handlings, median / 1000, late_ns.back() / 1000);
    QVERIFY2(median <= 1'500'000, std::to_string(median).c_str());
    QVERIFY2(handlings < yields / 100, std::to_string(handlings).c_str());
}

void HostsTest::messageTextBreaksLines() {
    // Each lone \r becomes one line break, so three give three, while \r\n counts as a single
    // break.
    QCOMPARE(MessageBoxText("НЕ МОГУ - СТЕНА !!!\r\r\rИсполнитель\r\nни"_w),
             QString::fromUtf8("НЕ МОГУ - СТЕНА !!!\n\n\nИсполнитель\nни"));
    QCOMPARE(MessageBoxText(""), QString());
}

void HostsTest::showsMessageBoxes() {
    QtMessages messages;
    struct Case {
        MessageIcon icon;
        QMessageBox::Icon shown;
    };
    for (const Case& c : {Case{MessageIcon::Information, QMessageBox::Information},
                          Case{MessageIcon::Warning, QMessageBox::Warning},
                          Case{MessageIcon::Error, QMessageBox::Critical},
                          Case{MessageIcon::Question, QMessageBox::Question}}) {
        // Made afresh for each case, so values left by the previous box cannot satisfy the checks.
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        messages.Show(c.icon, "Вертуня выдает отказ"_w, "НЕ МОГУ - СТЕНА !!!\rни ШАГОМ"_w);
        QCOMPARE(seen.icon, c.shown);
        QCOMPARE(seen.title, QString::fromUtf8("Вертуня выдает отказ"));
        QCOMPARE(seen.text, QString::fromUtf8("НЕ МОГУ - СТЕНА !!!\nни ШАГОМ"));
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.button_texts, QStringList{QStringLiteral("OK")});
    }
}

void HostsTest::asksYesOrNo() {
    QtMessages messages;
    // Both answers are tried, so an Ask() that returned a constant would fail one round.
    for (const auto press : {QMessageBox::Yes, QMessageBox::No}) {
        SeenBox seen;
        AnswerNextBox(seen, press);
        const bool answer = messages.Ask("Сообщение"_w, "Сохранить алгоритм?"_w);
        QCOMPARE(answer, press == QMessageBox::Yes);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.title, QString::fromUtf8("Сообщение"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.default_button, QMessageBox::Yes);
        // The pupil reads Russian, not the toolkit's English "Yes" and "No".
        QCOMPARE(seen.button_texts,
                 (QStringList{QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));
    }
}

void HostsTest::errorBoxHasTheToolkitsTitle() {
    QtMessages messages;
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    messages.ShowErrorBox("Нет файла\rLes7.ini"_w);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, QString::fromUtf8("Ошибка"));
    QCOMPARE(seen.text, QString::fromUtf8("Нет файла\nLes7.ini"));
    QCOMPARE(seen.button_texts, QStringList{QStringLiteral("OK")});
}

void HostsTest::systemClockTellsTimeAndDate() {
    SystemClock clock;
    const int64_t start = clock.MonotonicMs();
    QVERIFY(start >= 0);
    QtRunHost host;
    host.Pause(30);
    // Relies on Pause() lasting at least the time asked for, as the first test checks.
    QVERIFY(clock.MonotonicMs() - start >= 30);

    // Read twice round the system's own answer, so that a change of second or of day in
    // between is seen and the test tries again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QDate date_before = QDate::currentDate();
        const int ms_before = QTime::currentTime().msecsSinceStartOfDay();
        const double time_of_day = clock.TimeOfDay();
        const CalendarDate today = clock.Today();
        const int ms_after = QTime::currentTime().msecsSinceStartOfDay();
        // Midnight between the two time readings makes the second smaller; midnight just after
        // date_before was read shows up as a changed date. Either way the readings cannot be
        // compared, and the next attempt starts over.
        if (ms_after < ms_before || QDate::currentDate() != date_before) continue;
        QVERIFY(time_of_day >= 0.0 && time_of_day < 1.0);
        // TimeOfDay() is a fraction of a day, and a day has 86,400,000 ms: noon, 0.5, gives
        // 43,200,000. The 1 ms margin on both sides absorbs rounding.
        const double ms = time_of_day * 86400000.0;
        QVERIFY(ms >= ms_before - 1 && ms <= ms_after + 1);
        QCOMPARE(today.Year, date_before.year());
        QCOMPARE(today.Month, date_before.month());
        QCOMPARE(today.Day, date_before.day());
        // Qt counts weekdays from 1 for Monday to 7 for Sunday, and Weekday must follow the same
        // numbering.
        QCOMPARE(today.Weekday, date_before.dayOfWeek());
        return;
    }
    // Reached only when all three attempts were skipped, since a completed round returns above.
    QFAIL("the clock kept changing day");
}

QTEST_MAIN(HostsTest)
#include "qt_hosts_test.moc"
