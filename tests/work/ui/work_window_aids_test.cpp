// The work window's keys for taking edits back and bringing them again, and F10, which
// walks a debug run line by line until a speed button takes it over or Stop ends it.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

using namespace vertunya;
using testing::Find;

class WorkWindowAidsTest : public QObject {
    Q_OBJECT

  private:
    LessonState lesson_;
    testing::ScriptedMessages messages_;
    testing::SettableClock clock_;

    std::unique_ptr<TfrmVeExe9> StartedWindow() {
        return testing::StartedWorkWindow(lesson_, messages_, clock_, QRect(0, 0, 1024, 768),
                                          WorkWindowServices{});
    }

    static QListWidget* List(TfrmVeExe9& w) { return Find<QListWidget>(&w, "lstCom"); }

    static QStringList Rows(TfrmVeExe9& w) {
        QStringList rows;
        for (int i = 0; i < List(w)->count(); ++i) rows << List(w)->item(i)->text();
        return rows;
    }

    static int Highlighted(TfrmVeExe9& w) {
        const QList<QListWidgetItem*> selected = List(w)->selectedItems();
        return selected.size() == 1 ? List(w)->row(selected.front()) : -1;
    }

    static void Key(TfrmVeExe9& w, int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(w.centralWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    // Presses F10 every few milliseconds while a line-by-line run lasts and notes each line
    // it stops at; `at_stop(k)` is told of the k-th stop (from 1) and may end the walk.
    struct Walker {
        TfrmVeExe9* window = nullptr;
        QTimer timer;
        QList<int> stops;
        QList<bool> speed_buttons_on;
        std::function<bool(int)> at_stop;  // false: stop pressing F10
        bool pressing = true;

        void Start() {
            timer.setInterval(15);
            QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
            timer.start();
        }
        void Tick() {
            const int row = Highlighted(*window);
            if (stops.isEmpty() || stops.back() != row) {
                stops << row;
                speed_buttons_on << Find<QToolButton>(window, "FixToolButtonQuick")->isEnabled();
                if (at_stop && !at_stop(static_cast<int>(stops.size()))) pressing = false;
            }
            if (pressing) Key(*window, Qt::Key_F10);
        }
    };

  private slots:
    void init() {
        lesson_ = testing::FirstLevelLesson(VERTUNYA_TEST_DATA_DIR "/work_window_data");
        lesson_.PupilName = std::string("Иванов"_w);
        lesson_.CurrentLevel.TaskNumbers = {101, 101};
        clock_.SetTime(10, 0);
        messages_.shown.clear();
        messages_.answers.clear();
    }

    void undoAndRedoKeysActInDevelopmentOnly() {
        auto w = StartedWindow();
        const QStringList skeleton = Rows(*w);
        Key(*w, Qt::Key_F2);
        const QStringList one = Rows(*w);
        Key(*w, Qt::Key_F4);
        Key(*w, Qt::Key_F3);
        const QStringList three = Rows(*w);
        const int highlighted = Highlighted(*w);
        Key(*w, Qt::Key_Z, Qt::ControlModifier);
        Key(*w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(*w), one);
        Key(*w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(*w), skeleton);
        QCOMPARE(Highlighted(*w), 4);
        Key(*w, Qt::Key_Y, Qt::ControlModifier);
        Key(*w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Key(*w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Rows(*w), three);
        QCOMPARE(Highlighted(*w), highlighted);
        // The statistics follow: three commands.
        QVERIFY(Find<QListWidget>(w.get(), "ListStatist")
                    ->findItems(QStringLiteral("3"), Qt::MatchEndsWith)
                    .size() >= 1);

        // In Отладка the text stays as it is.
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Key(*w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(*w), three);
        Find<QAction>(w.get(), "NMainWork")->trigger();
        Key(*w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(*w).size(), three.size() - 1);
    }

    void f10WalksARunLineByLineAndASpeedButtonTakesOver() {
        auto w = StartedWindow();
        // Three turns: nothing is refused, wherever the executor faces.
        for (int i = 0; i < 3; ++i) Key(*w, Qt::Key_F4);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Walker walker;
        walker.window = w.get();
        QList<int> still;
        walker.at_stop = [&](int k) {
            if (k == 3) {
                // Without the key the run waits at its line.
                walker.pressing = false;
                for (int i = 0; i < 10; ++i) {
                    QTest::qWait(20);
                    still << Highlighted(*w);
                }
                walker.pressing = true;
                return true;
            }
            if (k == 6) {
                Find<QToolButton>(w.get(), "FixToolButtonQuick")->click();
                return false;
            }
            return true;
        };
        walker.Start();
        Key(*w, Qt::Key_F10);  // returns when the run has ended
        walker.timer.stop();
        // The header lines, then the first two turns; the quick run did the rest.
        QCOMPARE(walker.stops.mid(0, 6), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(still, QList<int>(10, 2));
        for (const bool on : walker.speed_buttons_on.mid(0, 6)) QVERIFY(on);
        QCOMPARE(Highlighted(*w), 7);  // КОН, where every run ends
        QVERIFY(Find<QToolButton>(w.get(), "FixToolButtonDo")->isEnabled());
    }

    void stopEndsARunLineByLine() {
        auto w = StartedWindow();
        for (int i = 0; i < 3; ++i) Key(*w, Qt::Key_F4);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Walker walker;
        walker.window = w.get();
        walker.at_stop = [&](int k) {
            if (k < 5) return true;
            Find<QToolButton>(w.get(), "FixToolButtonStop")->click();
            return false;
        };
        walker.Start();
        Key(*w, Qt::Key_F10);
        walker.timer.stop();
        QCOMPARE(walker.stops, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(Highlighted(*w), 4);
        QVERIFY(Find<QToolButton>(w.get(), "FixToolButtonDo")->isEnabled());
    }
};

QTEST_MAIN(WorkWindowAidsTest)
#include "work_window_aids_test.moc"
