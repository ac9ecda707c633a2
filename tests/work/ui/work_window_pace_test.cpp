// Runs without pauses paint at the screen's pace. What the pupil sees when such a run ends,
// or when a message stops it, is what painting every line showed; Stop and a time-out still
// end the run within a line, at every speed.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/algorithm_file.h"
#include "editor/ui/algorithm_list.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

using namespace vertunya;
using testing::Find;
using testing::YieldProbe;

namespace {

std::vector<std::string> Header() {
    return {std::string("АЛГОРИТМ ПУТЬ_1"_w), std::string("    Дано: Исполнитель в т.А"_w),
            std::string("    Надо: Исполнитель в т.Б"_w), std::string("НАЧ"_w)};
}

// Turns the whole way down a text longer than the list shows.
std::vector<std::string> StraightText() {
    std::vector<std::string> lines = Header();
    for (int i = 0; i < 60; ++i) lines.emplace_back("    ПОВОРОТ"_w);
    lines.emplace_back("КОН"_w);
    return lines;
}

// A call at the top of a procedure described at the bottom: the marks jump down past the
// view and back up above it.
std::vector<std::string> CallingText() {
    std::vector<std::string> lines = Header();
    lines.emplace_back("    ДЕЛАЙ П"_w);
    for (int i = 0; i < 40; ++i) lines.emplace_back("    ПОВОРОТ"_w);
    for (const char* line : {"КОН", "ПРОЦЕДУРА П", "    ПОВОРОТ", "КОНЕЦ ПРОЦЕДУРЫ"}) {
        lines.emplace_back(std::string(Utf8ToWin1251(line)));
    }
    return lines;
}

// Walks to a wall, turns, walks to the next wall and steps into it: the trail grows at
// every step and the refusal blinks and tells its message.
std::vector<std::string> WalkingText() {
    std::vector<std::string> lines = Header();
    for (int wall = 0; wall < 2; ++wall) {
        for (const char* line : {"    ПОКА впереди НЕ стена", "    НЦ", "        ШАГ", "    КЦ"}) {
            lines.emplace_back(std::string(Utf8ToWin1251(line)));
        }
        lines.emplace_back(wall == 0 ? "    ПОВОРОТ"_w : "    ШАГ"_w);
    }
    lines.emplace_back("КОН"_w);
    return lines;
}

// Turns for ever in the open field.
std::vector<std::string> EndlessText() {
    std::vector<std::string> lines = Header();
    for (const char* line :
         {"    ПОКА впереди НЕ стена", "    НЦ", "        ПОВОРОТ", "    КЦ", "КОН"}) {
        lines.emplace_back(std::string(Utf8ToWin1251(line)));
    }
    return lines;
}

// The window's picture without what the lesson's timers draw (the time gauge and the lesson
// countdown): on a loaded machine a timer may fire during one run and not the other.
QImage RunPicture(QWidget* window) {
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    for (const char* name : {"TimeGauge", "StatusPanel3"}) {
        const auto* widget = Find<QWidget>(window, name);
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        painter.fillRect(area, Qt::black);
    }
    return picture;
}

// Each message is shown over the work window as a box would be, and the window's picture is
// taken under it.
class PicturedMessages : public testing::ScriptedMessages {
  public:
    QWidget* window = nullptr;
    std::vector<QImage> pictures;

    void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
        Take();
        ScriptedMessages::Show(icon, caption, text);
    }
    bool Ask(std::string_view caption, std::string_view text) override {
        Take();
        return ScriptedMessages::Ask(caption, text);
    }

  private:
    void Take() {
        if (window == nullptr) return;
        QWidget box(nullptr, Qt::Dialog);
        box.resize(100, 50);
        box.show();
        pictures.push_back(RunPicture(window));
    }
};

// A work window of the tests' lesson with `lines` loaded, at Отладка.
struct Rig {
    Rig(const std::vector<std::string>& lines, std::chrono::milliseconds interval) {
        lesson = testing::FirstLevelLesson(VERTUNYA_TEST_DATA_DIR "/work_window_data");
        clock.SetTime(10, 0);
        WorkWindowServices services;
        services.run_frame_interval = interval;
        window = testing::WorkWindowAtDebug(lesson, messages, clock, folder.path(), lines,
                                            std::move(services));
        messages.window = window.get();
    }
    AlgorithmList* List() const { return Find<AlgorithmList>(window.get(), "lstCom"); }

    QTemporaryDir folder;
    LessonState lesson;
    testing::SettableClock clock;
    PicturedMessages messages;
    std::unique_ptr<TfrmVeExe9> window;
};

}  // namespace

class WorkWindowPaceTest : public QObject {
    Q_OBJECT

  private slots:
    void picturesAreThoseOfPaintingEveryLine();
    void stopEndsTheRunWithinALineAtEverySpeed();
    void aTimeOutEndsARunWithoutPauses();
    void inputIsHandledSoonDuringALongRunWithoutPauses();
};

// The same run painted every line and at the screen's pace: the window under each message
// and when the run has ended is the same, pixel for pixel.
void WorkWindowPaceTest::picturesAreThoseOfPaintingEveryLine() {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* button;
    };
    const Case cases[] = {
        {"fast run, straight", StraightText(), "FixToolButtonResult"},
        {"fast run, a call", CallingText(), "FixToolButtonResult"},
        {"control run, straight", StraightText(), "FixToolButtonControlGo"},
        {"control run, a call", CallingText(), "FixToolButtonControlGo"},
        {"fast run, a walk into a wall", WalkingText(), "FixToolButtonResult"},
        {"control run, a walk into a wall", WalkingText(), "FixToolButtonControlGo"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<QImage>> pictures;
        int scrolled_to = 0;
        for (const auto interval : {std::chrono::milliseconds(0), std::chrono::milliseconds(16)}) {
            Rig rig(c.lines, interval);
            // The lesson's countdown, shown at the level timer's ticks, stands in the status
            // bar before the run and after it alike.
            QTest::qWait(150);
            Find<QAbstractButton>(rig.window.get(), c.button)->click();
            scrolled_to = std::max(scrolled_to, rig.List()->FirstVisibleRow());
            QTest::qWait(150);
            rig.messages.pictures.push_back(RunPicture(rig.window.get()));
            pictures.push_back(rig.messages.pictures);
        }
        QVERIFY2(pictures[0].size() == pictures[1].size(), c.name);
        for (std::size_t i = 0; i < pictures[0].size(); ++i) {
            QVERIFY2(pictures[0][i] == pictures[1][i], c.name);
        }
        // The fast runs end with the list scrolled down; the control runs stop on a message.
        QVERIFY2(scrolled_to > 0 || pictures[0].size() > 1, c.name);
    }
}

void WorkWindowPaceTest::stopEndsTheRunWithinALineAtEverySpeed() {
    struct Case {
        const char* button;
        int stop_at;
    };
    for (const Case& c : {Case{"FixToolButtonDo", 3}, Case{"FixToolButtonQuick", 20},
                          Case{"FixToolButtonResult", 200}}) {
        Rig rig(EndlessText(), std::chrono::milliseconds(16));
        auto* stop = Find<QToolButton>(rig.window.get(), "FixToolButtonStop");
        YieldProbe count(rig.window.get(), [&](int yield) {
            if (yield == c.stop_at) stop->click();
            if (yield > 100'000) qFatal("Stop did not end the run");
        });
        Find<QToolButton>(rig.window.get(), c.button)->click();
        QVERIFY2(count.Yields() <= c.stop_at + 1, c.button);
    }
}

// The task's time runs out in a fast run of an endless loop: the run ends and the task is
// judged. The judgement runs the loop for ever too, until Stop ends it.
void WorkWindowPaceTest::aTimeOutEndsARunWithoutPauses() {
    Rig rig(EndlessText(), std::chrono::milliseconds(16));
    auto* stop = Find<QToolButton>(rig.window.get(), "FixToolButtonStop");
    bool time_up = false;
    int ticked_at = 0;
    std::unique_ptr<YieldProbe> count;
    count = std::make_unique<YieldProbe>(rig.window.get(), [&](int yield) {
        if (yield == 100) {
            rig.clock.Advance(3600);
            time_up = true;
        }
        if (ticked_at > 0 && yield == ticked_at + 1000) stop->click();
        if (yield > 10'000'000) qFatal("the time-out did not end the run");
    });
    QObject::connect(Find<QTimer>(rig.window.get(), "Timer5"), &QTimer::timeout, [&] {
        if (time_up && ticked_at == 0) ticked_at = count->Yields();
    });
    Find<QToolButton>(rig.window.get(), "FixToolButtonResult")->click();
    QApplication::processEvents();
    QVERIFY(ticked_at > 0);
    bool told = false;
    for (const auto& box : rig.messages.shown) {
        told = told || box.text.find("Проверка остановлена кнопкой «Стоп»") != std::string::npos;
    }
    QVERIFY(told);
    QCOMPARE(rig.lesson.Levels[0].TaskResults[0], kTaskNotSolved);
}

// A fast run of an endless loop goes on for a while: the window's input is handled about
// every half millisecond all the way (the median gap between two handlings, which a busy
// machine taking the processor away now and then does not move), a timer that comes due
// meanwhile is handled, and Stop then ends the run.
void WorkWindowPaceTest::inputIsHandledSoonDuringALongRunWithoutPauses() {
    Rig rig(EndlessText(), std::chrono::milliseconds(16));
    auto* stop = Find<QToolButton>(rig.window.get(), "FixToolButtonStop");
    QElapsedTimer clock;
    std::vector<qint64> handled_at;
    bool timer_fired = false;
    QTimer::singleShot(100, [&] { timer_fired = true; });
    YieldProbe count(rig.window.get(), [&](int) {
        handled_at.push_back(clock.nsecsElapsed());
        if (timer_fired && clock.elapsed() >= 200) stop->click();
        if (clock.elapsed() > 60'000) qFatal("Stop did not end the run");
    });
    clock.start();
    Find<QToolButton>(rig.window.get(), "FixToolButtonResult")->click();
    QVERIFY(timer_fired);
    QVERIFY(handled_at.size() >= 50);
    std::vector<qint64> gaps;
    for (std::size_t i = 1; i < handled_at.size(); ++i) {
        gaps.push_back(handled_at[i] - handled_at[i - 1]);
    }
    std::sort(gaps.begin(), gaps.end());
    const qint64 median = gaps[gaps.size() / 2];
    qInfo("%zu handlings in %lld ms, median gap %lld µs", handled_at.size(),
          static_cast<long long>(clock.elapsed()), median / 1000);
    QVERIFY2(median <= 1'500'000, std::to_string(median).c_str());
    // Stop ended the run: the speed buttons are on again.
    QVERIFY(Find<QToolButton>(rig.window.get(), "FixToolButtonResult")->isEnabled());
}

QTEST_MAIN(WorkWindowPaceTest)
#include "work_window_pace_test.moc"
