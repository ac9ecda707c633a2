// A monkey at the work window: thousands of random clicks, keys and menu choices, runs at
// the three speeds stopped at random yields, control runs answered at random and time-outs
// brought on by the settable clock, over a level whose tasks have movable walls, several
// field sizes, a study task, a pattern and broken files. After every action the pupil's
// algorithm must keep the structure the editor promises and the window must still answer.
//
// The seed fixes the walk, as far as the timers' real ticks let it. VERTUNYA_MONKEY_SEED
// and VERTUNYA_MONKEY_STEPS choose another walk and its length for a longer run on demand:
//   VERTUNYA_MONKEY_SEED=7 VERTUNYA_MONKEY_STEPS=20000
//   build/test/tests/work/ui/work_window_monkey_test
// (with QT_QPA_PLATFORM=offscreen where there is no display).

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "algorithm/commands.h"
#include "editor/algorithm_file.h"
#include "editor/editor_test_support.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "text/ui/qt_text.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

using namespace vertunya;

namespace {

const QRect kScreen(0, 0, 1024, 768);

// The level the monkey works: movable walls on several sizes, one wall, several sizes
// without walls, a study task, a pattern, a task without its optimal solution and one
// without its pattern.
constexpr std::array<int, 8> kTasks = {108, 102, 104, 103, 108, 106, 105, 107};

unsigned SeedFromEnvironment() {
    const char* text = std::getenv("VERTUNYA_MONKEY_SEED");
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                            : 1u;
}

int StepsFromEnvironment() {
    const char* text = std::getenv("VERTUNYA_MONKEY_STEPS");
    const int steps = text != nullptr ? std::atoi(text) : 0;
    return steps > 0 ? steps : 2000;
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The offscreen platform says at every popup that it cannot raise or grab; thousands of
// such lines would hide what matters.
QtMessageHandler test_handler = nullptr;
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    test_handler(type, context, text);
}

}  // namespace

class WorkWindowMonkey : public QObject {
    Q_OBJECT

  private:
    std::mt19937 random_;
    LessonState lesson_;
    testing::ScriptedMessages messages_;
    testing::SettableClock clock_;
    std::unique_ptr<TfrmVeExe9> window_;
    int windows_made_ = 0;
    QString folder_;
    QTimer* idle_ = nullptr;

    // What the walk did, so that a walk that never reached the runs fails.
    int runs_started_ = 0;
    int stops_pressed_ = 0;
    int control_runs_ = 0;
    int run_actions_ = 0;
    int menus_used_ = 0;
    int saves_ = 0;
    int loads_ = 0;
    int structure_checks_ = 0;
    // The slot saved during the action and the bytes it must hold; -1 for none.
    int saved_slot_ = -1;
    std::string saved_bytes_;
    // The file loaded during the action. A loaded text need not keep the editor's
    // structure; until the pupil starts over, only its bounds are checked.
    std::string loaded_path_;
    bool broken_text_ = false;
    int max_lines_ = 0;

    // The run in progress, as seen from its yields.
    int run_yields_ = 0;
    int next_stop_ = 0;
    int stop_cap_ = 300;
    QStringList rows_in_run_;

    // The first fault met inside a handler, told when the action returns.
    std::string fault_;
    std::deque<std::string> recent_;
    std::mutex recent_mutex_;
    std::atomic<int> step_{0};
    std::atomic<int64_t> progress_ms_{0};
    std::atomic<bool> watching_{false};

    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }

    static int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void Note(std::string what) {
        progress_ms_ = NowMs();
        const std::lock_guard<std::mutex> lock(recent_mutex_);
        recent_.push_back(std::to_string(step_) + ": " + std::move(what));
        if (recent_.size() > 40) recent_.pop_front();
    }

    std::string Recent() {
        const std::lock_guard<std::mutex> lock(recent_mutex_);
        std::string out;
        for (const std::string& line : recent_) out += "  " + line + "\n";
        return out;
    }

    void Fault(const std::string& what) {
        if (fault_.empty()) fault_ = what;
    }

    template <class T>
    T* Find(const char* name) const {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("no control %s", name);
        return found;
    }

    // --- The lesson and the window. ---

    void NewLesson() {
        lesson_ = LessonState{};
        lesson_.TopicName = std::string("Линейные алгоритмы"_w);
        lesson_.PupilName = std::string(" Иванов Пётр"_w);
        lesson_.ProgramDir = VERTUNYA_TEST_DATA_DIR "/work_window_data";
        lesson_.Level = 1 + windows_made_ % kLevelCount;
        LevelSpec& level = lesson_.CurrentLevel;
        level.TaskCount = static_cast<int>(kTasks.size());
        level.WindowSize = 3;
        level.NeededCount = 3;
        level.PointsPerTask = 1.5;
        for (std::size_t i = 0; i < kTasks.size(); ++i) {
            level.TaskNumbers[i] =
                kTasks[(i + static_cast<std::size_t>(windows_made_)) % kTasks.size()];
        }
        lesson_.PointsPerTask = {1.5, 2.0, 2.5, 3.0};
        LevelResults& results = lesson_.Levels[static_cast<std::size_t>(lesson_.Level - 1)];
        results.TaskCount = level.TaskCount;
        results.NeededCount = level.NeededCount;
        clock_.SetTime(10, 0);
        lesson_.WorkStart = clock_.time_of_day;
        lesson_.WorkEnd = (11 * 3600.0) / 86400.0;
    }

    WorkWindowServices Services() {
        WorkWindowServices services;
        // Input is handled at every yield even in runs without pauses: the walk's clicks and
        // keys then land inside runs however fast the machine is, not only at the rare
        // yields where half a millisecond has passed. The pace tests cover that interval.
        services.run_input_interval = std::chrono::microseconds(0);
        services.show_help = [this] { Note("help shown"); };
        services.show_study_page = [this](QWidget*, const std::string&, int, int) {
            return OneIn(2);
        };
        services.open_comparison = [this](QWidget*, const std::vector<std::string>& pupil,
                                          const std::vector<std::string>& optimal, int) {
            Note("comparison of " + std::to_string(pupil.size()) + " and " +
                 std::to_string(optimal.size()) + " lines");
        };
        services.choose_save_file = [this](QWidget*) { return ChooseFile(true); };
        services.choose_open_file = [this](QWidget*) { return ChooseFile(false); };
        return services;
    }

    // Texts no editor builds: constructs without their ends, a file too short to have a
    // current line, nesting past the depth where runs yield on the way down, a procedure
    // that calls itself, stray markers and nameless heads.
    static const std::vector<std::vector<std::string>>& BrokenTexts() {
        static const std::vector<std::vector<std::string>> texts = [] {
            const std::vector<std::string> header = {
                std::string("АЛГОРИТМ ПУТЬ_1"_w), std::string("    Дано: Исполнитель в т.А"_w),
                std::string("    Надо: Исполнитель в т.Б"_w), std::string("НАЧ"_w)};
            std::vector<std::vector<std::string>> all;
            std::vector<std::string> open = header;
            for (std::string_view line :
                 {"ЕСЛИ впереди стена"_w, "ШАГ"_w, "ПОКА впереди НЕ стена"_w, "НЦ"_w, "ШАГ"_w,
                  "КОН"_w, "ДЕЛАЙ а"_w, "ПРОЦЕДУРА а"_w, "ДЕЛАЙ б"_w}) {
                open.emplace_back(line);
            }
            all.push_back(open);
            all.push_back({std::string("АЛГОРИТМ"_w), std::string("ШАГ"_w), std::string("ШАГ"_w)});
            std::vector<std::string> deep = header;
            for (int i = 0; i < 120; ++i) {
                deep.emplace_back("ПОКА впереди НЕ стена"_w);
                deep.emplace_back("НЦ"_w);
            }
            deep.emplace_back("ПОВОРОТ"_w);
            for (int i = 0; i < 120; ++i) deep.emplace_back("КЦ"_w);
            for (std::string_view line : {"ДЕЛАЙ р"_w, "КОН"_w, "ПРОЦЕДУРА р"_w, "ПРЫЖОК"_w,
                                          "ДЕЛАЙ р"_w, "КОНЕЦ ПРОЦЕДУРЫ"_w}) {
                deep.emplace_back(line);
            }
            all.push_back(deep);
            std::vector<std::string> stray = header;
            for (std::string_view line :
                 {"мусор"_w, "\t\tШАГ"_w, "   ИНАЧЕ"_w, "ВСЁ"_w, "КЦ"_w, "КОНЕЦ ПРОЦЕДУРЫ"_w, ""_w,
                  "//"_w, "ПРОЦЕДУРА"_w, "ДЕЛАЙ"_w, "ЕСЛИ впереди не стена"_w, "   ТО"_w,
                  "ШАГ "_w}) {
                stray.emplace_back(line);
            }
            all.push_back(stray);
            return all;
        }();
        return texts;
    }

    std::string Broken(int i) const {
        return QDir(folder_).filePath(QStringLiteral("broken%1.txt").arg(i)).toStdString();
    }

    std::string Slot(int i) const {
        return QDir(folder_).filePath(QStringLiteral("slot%1.txt").arg(i)).toStdString();
    }

    // The pupil picks one of four files, the folder itself, a file in a folder that does
    // not exist, or cancels.
    std::optional<std::string> ChooseFile(bool saving) {
        (saving ? saves_ : loads_)++;
        switch (Below(8)) {
            case 0:
                Note(saving ? "save cancelled" : "load cancelled");
                return std::nullopt;
            case 1:
                return folder_.toStdString();
            case 2:
                return QDir(folder_).filePath(QStringLiteral("no/such/folder.txt")).toStdString();
            case 3:
                if (!saving) {
                    const int broken = Below(static_cast<int>(BrokenTexts().size()));
                    Note("load broken text " + std::to_string(broken));
                    loaded_path_ = Broken(broken);
                    return loaded_path_;
                }
                [[fallthrough]];
            default: {
                const int slot = Below(4);
                Note(std::string(saving ? "save to" : "load from") + " slot " +
                     std::to_string(slot) + " with " +
                     std::to_string(Find<QListWidget>("lstCom")->count()) + " lines shown");
                if (saving) {
                    // What the pupil sees is what the file must hold.
                    std::vector<std::string> lines;
                    for (const QString& row : Rows()) lines.push_back(FromQString(row));
                    saved_slot_ = slot;
                    saved_bytes_ = AlgorithmFileBytes(lines);
                } else {
                    loaded_path_ = Slot(slot);
                }
                return Slot(slot);
            }
        }
    }

    void MakeWindow() {
        window_.reset();
        NewLesson();
        ++windows_made_;
        window_ = std::make_unique<TfrmVeExe9>(lesson_, messages_, clock_, kScreen, Services());
        // The walls jump every five seconds in class; here they jump all the time, so that
        // their ticks meet runs, menus and starts.
        const std::array<const char*, 3> wall_timers = {"Timer1", "Timer2", "Timer3"};
        for (std::size_t i = 0; i < wall_timers.size(); ++i) {
            Find<QTimer>(wall_timers[i])->setInterval(40 + 5 * static_cast<int>(i));
        }
        window_->show();
        window_->activateWindow();
        QApplication::processEvents();
        Note("window " + std::to_string(windows_made_) + " for level " +
             std::to_string(lesson_.Level));
    }

    // --- What the pupil does. ---

    // A click where the pupil would click on `target`: the widget on top there gets it.
    void ClickAt(QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton,
                 bool twice = false) {
        if (!target->isVisible()) return;
        QWidget* top = target->window();
        const QPoint in_top = target->mapTo(top, local);
        QWidget* hit = top->childAt(in_top);
        if (hit == nullptr) hit = top;
        const QPoint at = hit->mapFrom(top, in_top);
        if (twice) {
            QTest::mouseDClick(hit, button, {}, at);
        } else {
            QTest::mouseClick(hit, button, {}, at);
        }
    }

    void Click(QWidget* target) { ClickAt(target, target->rect().center()); }

    void ClickRow(QListWidget* list, bool twice = false) {
        if (list->count() == 0 || OneIn(10)) {
            ClickAt(list->viewport(),
                    QPoint(Below(std::max(1, list->viewport()->width())),
                           Below(std::max(1, list->viewport()->height()))),
                    Qt::LeftButton, twice);
            return;
        }
        QListWidgetItem* item = list->item(Below(list->count()));
        list->scrollToItem(item);
        ClickAt(list->viewport(), list->visualItemRect(item).center(), Qt::LeftButton, twice);
    }

    void ClickMenuItem(const char* name) {
        QAction* action = Find<QAction>(name);
        QMenuBar* bar = window_->menuBar();
        const QRect place = bar->actionGeometry(action);
        if (!action->isVisible() || place.isEmpty()) return;
        Note(std::string("menu ") + name);
        ++menus_used_;
        ClickAt(bar, place.center());
    }

    QWidget* KeyTarget() const {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && focus->window() == window_.get()) return focus;
        return window_.get();
    }

    void PressKey() {
        static const std::array<Qt::Key, 19> keys = {
            Qt::Key_F2,     Qt::Key_F3,    Qt::Key_F4,     Qt::Key_F5,      Qt::Key_F6,
            Qt::Key_F7,     Qt::Key_F8,    Qt::Key_Delete, Qt::Key_Up,      Qt::Key_Down,
            Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab,     Qt::Key_Space,
            Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
        QWidget* target = KeyTarget();
        if (OneIn(6)) {
            const Qt::Key key = std::array{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3}[Below(3)];
            Note("Shift+F" + std::to_string(key - Qt::Key_F1 + 1) + " to " +
                 target->objectName().toStdString());
            QTest::keyClick(target, key, Qt::ShiftModifier);
            return;
        }
        const Qt::Key key = keys[static_cast<std::size_t>(Below(static_cast<int>(keys.size())))];
        const Qt::KeyboardModifiers modifiers = OneIn(12) ? Qt::ControlModifier : Qt::NoModifier;
        Note("key " + QKeySequence(key).toString().toStdString() + " to " +
             target->objectName().toStdString());
        QTest::keyClick(target, key, modifiers);
    }

    void TypeText() {
        static const std::array<const char*, 9> texts = {"а",   "круг", "1x", " обход",   "_",
                                                         "шаг", "Б",    "",   "два слова"};
        QWidget* target = KeyTarget();
        const QString text = QString::fromUtf8(texts[static_cast<std::size_t>(Below(9))]);
        Note("typed '" + Utf8(text) + "' into " + target->objectName().toStdString());
        for (const QChar c : text) {
            // Letters as the keyboard sends them: a key code and the character typed.
            const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                                : c == u' ' ? Qt::Key_Space
                                            : Qt::Key_A;
            QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
            target = KeyTarget();
        }
    }

    void ClickSomeControl() {
        // Every button of the table of commands, then the choosers' and panels' controls.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> all;
            for (const CommandRow& row : kCommandTable) all.emplace_back(row.button);
            for (const char* other :
                 {"ButtonIf", "ButtonIfNot", "ButtonWhile", "ButtonWhileNot", "CheckTimer",
                  "FixToolButtonStop", "FixToolButtonKey", "EditNewProc", "EditComment"}) {
                all.emplace_back(other);
            }
            return all;
        }();
        const std::string& name =
            names[static_cast<std::size_t>(Below(static_cast<int>(names.size())))];
        Note("click " + name);
        Click(Find<QWidget>(name.c_str()));
    }

    void ClickAnywhere() {
        QWidget* client = window_->centralWidget();
        const QPoint at(Below(client->width()), Below(client->height()));
        QWidget* hit = client->childAt(at);
        Note("click at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " on " +
             (hit != nullptr ? hit->objectName().toStdString() : std::string("nothing")));
        ClickAt(client, at, OneIn(5) ? Qt::RightButton : Qt::LeftButton);
    }

    void ChooseStage() {
        static const std::array<const char*, 8> items = {"NMainBegin",   "NMainWork",  "NMainDebug",
                                                         "NMainPattern", "NMainOptim", "NMainHelp",
                                                         "NMainBegin",   "NMainDebug"};
        const char* item = items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
        ClickMenuItem(item);
    }

    // The pupil opens the size menu, perhaps dawdles while the task's time runs out, and
    // then picks a size.
    void UseSizeMenu() {
        QMenu* sizes = Find<QMenu>("NMainSize");
        QMenuBar* bar = window_->menuBar();
        ClickAt(bar, bar->actionGeometry(sizes->menuAction()).center());
        Note("size menu opened: " + std::string(sizes->isVisible() ? "shown" : "not shown"));
        if (!sizes->isVisible()) return;
        ++menus_used_;
        if (OneIn(4)) Dawdle();
        if (!sizes->isVisible()) return;
        const QList<QAction*> items = sizes->actions();
        QAction* item = items[Below(static_cast<int>(items.size()))];
        Note("size item " + Utf8(item->text()));
        ClickAt(sizes, sizes->actionGeometry(item).center());
        if (sizes->isVisible()) sizes->close();
    }

    // The task's time or the lesson's runs on while the pupil hesitates.
    void Dawdle() {
        const int kind = Below(10);
        if (kind == 0) {
            clock_.Advance(130.0);
            Note("the task's time is over");
        } else if (kind == 1 && OneIn(8)) {
            clock_.time_of_day = lesson_.WorkEnd + 1.0 / 86400.0;
            Note("the lesson is over");
        } else {
            clock_.Advance(Below(8));
        }
        // Timer5 ticks every 100 ms; a shorter wait lets the walls' timers in.
        QTest::qWait(kind <= 1 || OneIn(10) ? 120 : 10);
    }

    // A right click on a row of lstCom; the menu opens and the pupil picks an item.
    void UseContextMenu() {
        auto* list = Find<QListWidget>("lstCom");
        if (!list->isVisible() || !list->isEnabled()) return;
        QMenu* menu = Find<QMenu>("ComMenu");
        QPoint at(4, 4);
        if (list->count() > 0) {
            QListWidgetItem* item = list->item(Below(list->count()));
            list->scrollToItem(item);
            at = list->visualItemRect(item).center();
        }
        ++menus_used_;
        QTimer::singleShot(0, window_.get(), [this, menu] {
            if (OneIn(5)) Dawdle();
            if (!menu->isVisible()) return;
            const QList<QAction*> items = menu->actions();
            // Files are the rarer choice in class, but they bring texts no editor builds.
            QAction* item = OneIn(4) ? Find<QAction>(OneIn(2) ? "N11" : "N10")
                                     : items[Below(static_cast<int>(items.size()))];
            Note("context item " + item->objectName().toStdString() +
                 (item->isEnabled() ? "" : " (off)"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            if (menu->isVisible()) menu->close();
        });
        Note("context menu on lstCom");
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    }

    // A speed button; the run is stopped at a random yield.
    void StartRun() {
        const int speed = Below(20);
        const char* name = speed == 0 ? "FixToolButtonDo"
                                      : (speed < 8 ? "FixToolButtonQuick" : "FixToolButtonResult");
        // A slow run shows each line for half a second: it is stopped after a line or two.
        auto* button = Find<QToolButton>(name);
        Note(std::string("run ") + name + (button->isEnabled() ? "" : " (off)"));
        if (!button->isEnabled()) {
            Click(button);
            return;
        }
        ++runs_started_;
        const int cap = stop_cap_;
        stop_cap_ = speed == 0 ? 2 : (speed < 8 ? 30 : 300);
        Click(button);
        stop_cap_ = cap;
    }

    void StartControlRun() {
        auto* button = Find<QToolButton>("FixToolButtonControlGo");
        Note(std::string("control run") + (button->isEnabled() ? "" : " (off)"));
        if (button->isEnabled()) ++control_runs_;
        Click(button);
    }

    // Every few actions the pupil closes the window by its close box or by Выход.
    void CloseWindow() {
        if (OneIn(2)) {
            ClickMenuItem("NMainQuit");
        } else {
            Note("close box");
            window_->close();
        }
    }

    // What a pupil at work would do next: start the task, build a few lines, debug it,
    // judge it.
    void Proceed() {
        const bool begin = Find<QAction>("NMainBegin")->isEnabled();
        const bool editing = Find<QWidget>("PPButtonStep")->isEnabled();
        const bool debugging = Find<QWidget>("FixToolButtonControlGo")->isEnabled();
        if (begin) {
            ClickMenuItem("NMainBegin");
        } else if (editing) {
            if (OneIn(4)) {
                ClickMenuItem("NMainDebug");
            } else {
                const std::array<Qt::Key, 8> keys = {Qt::Key_F2, Qt::Key_F2, Qt::Key_F3,
                                                     Qt::Key_F4, Qt::Key_F6, Qt::Key_F7,
                                                     Qt::Key_F8, Qt::Key_F5};
                const Qt::Key key = keys[static_cast<std::size_t>(Below(8))];
                Note("hot key F" + std::to_string(key - Qt::Key_F1 + 1));
                QTest::keyClick(KeyTarget(), key);
            }
        } else if (debugging) {
            if (OneIn(5)) {
                StartControlRun();
            } else if (OneIn(3)) {
                ClickMenuItem("NMainWork");
            } else {
                StartRun();
            }
        } else {
            ClickMenuItem("NMainWork");
        }
    }

    void Act() {
        const int roll = Below(100);
        if (roll < 25) {
            Proceed();
        } else if (roll < 37) {
            PressKey();
        } else if (roll < 42) {
            TypeText();
        } else if (roll < 52) {
            ClickSomeControl();
        } else if (roll < 59) {
            Note("row of lstCom");
            ClickRow(Find<QListWidget>("lstCom"), OneIn(8));
        } else if (roll < 62) {
            Note("row of ListBoxProc");
            ClickRow(Find<QListWidget>("ListBoxProc"));
        } else if (roll < 68) {
            ChooseStage();
        } else if (roll < 71) {
            UseSizeMenu();
        } else if (roll < 77) {
            UseContextMenu();
        } else if (roll < 85) {
            StartRun();
        } else if (roll < 88) {
            StartControlRun();
        } else if (roll < 93) {
            ClickAnywhere();
        } else if (roll < 99) {
            Dawdle();
        } else if (OneIn(3)) {
            CloseWindow();
        }
    }

    // --- What the pupil does while a run yields. ---

    // A run or a judgement holds the window: the stage commands and Выход are all off.
    bool Locked() const {
        return window_ != nullptr && window_->isVisible() &&
               !Find<QAction>("NMainBegin")->isEnabled() &&
               !Find<QAction>("NMainQuit")->isEnabled();
    }

    QStringList Rows() const {
        QStringList rows;
        auto* list = Find<QListWidget>("lstCom");
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }

    // Called once per pass of the event loop, so at every yield of a run.
    void OnIdle() {
        if (!Locked()) {
            run_yields_ = 0;
            return;
        }
        progress_ms_ = NowMs();
        // The text must not change while a run or a judgement lasts.
        if (run_yields_ == 0) {
            rows_in_run_ = Rows();
        } else if (run_yields_ % 8 == 0 && Rows() != rows_in_run_) {
            Fault("the algorithm changed during a run");
        }
        // Runs are mostly short: half the stops come within the first few lines.
        if (++run_yields_ == 1)
            next_stop_ = 1 + Below(OneIn(2) ? std::min(stop_cap_, 6) : stop_cap_);
        if (run_yields_ > 20000) {
            qFatal("step %d: a run goes on for 20000 yields although Stop was pressed %d times\n%s",
                   step_.load(), stops_pressed_, Recent().c_str());
        }
        if (run_yields_ >= next_stop_) {
            auto* stop = Find<QToolButton>("FixToolButtonStop");
            Note("Stop at yield " + std::to_string(run_yields_) +
                 (stop->isEnabled() ? "" : " (Stop is off)"));
            ++stops_pressed_;
            Click(stop);
            next_stop_ = run_yields_ + 1 + Below(stop_cap_);
            return;
        }
        if (!OneIn(12)) return;
        ++run_actions_;
        switch (Below(9)) {
            case 0:
            case 1:
                PressKey();
                break;
            case 2:
            case 3:
                ClickSomeControl();
                break;
            case 4:
                ChooseStage();
                break;
            case 5:
                StartRun();
                break;
            case 6:
                if (OneIn(20)) {
                    clock_.time_of_day = lesson_.WorkEnd + 1.0 / 86400.0;
                    Note("the lesson is over during a run");
                } else {
                    clock_.Advance((OneIn(3) ? 130.0 : 2.0));
                    Note("clock moved during a run");
                }
                break;
            case 7:
                if (OneIn(3)) UseContextMenu();
                break;
            case 8:
                if (OneIn(6)) {
                    Note("close box during a run");
                    window_->close();
                } else {
                    StartControlRun();
                }
                break;
        }
    }

    // --- What must hold after every action. ---

    std::string CheckWindow() {
        if (!window_->isVisible()) return {};
        if (Locked()) return "the window is still locked for a run that has ended";
        if (QApplication::activePopupWidget() != nullptr) return "a menu was left open";
        auto* list = Find<QListWidget>("lstCom");
        if (!list->isVisible()) return "the algorithm list is hidden";
        if (!Find<QWidget>("pnlMain")->isVisible()) return "the field is hidden";
        const bool begin = Find<QAction>("NMainBegin")->isEnabled();
        const bool editing = Find<QWidget>("PPButtonStep")->isEnabled();
        const bool debugging = Find<QWidget>("FixToolButtonControlGo")->isEnabled();
        if (editing && debugging) return "Разработка and Отладка are both on";
        if (begin && (editing || debugging || Find<QAction>("NMainDebug")->isEnabled() ||
                      Find<QAction>("NMainWork")->isEnabled())) {
            return "a stage is on before Начать";
        }
        if (list->isEnabled() != editing) return "lstCom and the command panel disagree";
        if (begin && list->count() > 0) return "an algorithm stands before Начать";

        AlgorithmText text;
        for (int i = 0; i < list->count(); ++i)
            text.lines.push_back(FromQString(list->item(i)->text()));
        text.current = list->currentRow();
        max_lines_ = std::max(max_lines_, text.LineCount());
        if (text.lines.empty()) {
            broken_text_ = false;
            return {};
        }
        ProcedureNameList names;
        auto* name_list = Find<QListWidget>("ListBoxProc");
        for (int i = 0; i < name_list->count(); ++i) {
            names.push_back(FromQString(name_list->item(i)->text()));
        }
        const std::string fault = testing::StructureFault(text, names);
        if (broken_text_) {
            // A loaded broken text: every line stays inside it, and once the pupil starts
            // over the editor's structure holds again.
            if (text.current < -1 || text.current >= text.LineCount())
                return "current row outside the text";
            broken_text_ = !fault.empty();
            return {};
        }
        ++structure_checks_;
        if (fault.empty()) return {};
        std::string dump = fault + "\n";
        for (int i = 0; i < text.LineCount(); ++i) {
            dump += (i == text.current ? "> " : "  ") +
                    Win1251ToUtf8(text.lines[static_cast<std::size_t>(i)]) + "\n";
        }
        return dump;
    }

    // A save writes the algorithm the pupil sees, whole, or leaves the file as it was.
    std::string CheckSavedFile() {
        if (saved_slot_ < 0) return {};
        const std::optional<std::string> bytes = ReadFileBytes(Slot(saved_slot_));
        const int slot = saved_slot_;
        saved_slot_ = -1;
        if (bytes && *bytes != saved_bytes_) {
            return "slot " + std::to_string(slot) + " does not hold what was saved";
        }
        return {};
    }

  private slots:
    void initTestCase() {
        test_handler = qInstallMessageHandler(QuietOffscreen);
        folder_ = QDir::temp().filePath(
            QStringLiteral("vertunya_monkey_%1").arg(QCoreApplication::applicationPid()));
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
        for (std::size_t i = 0; i < BrokenTexts().size(); ++i) {
            QVERIFY(WriteFileReplacing(Broken(static_cast<int>(i)),
                                       AlgorithmFileBytes(BrokenTexts()[i])) == SaveResult::Saved);
        }
    }

    void cleanupTestCase() {
        window_.reset();
        QDir(folder_).removeRecursively();
    }

    void thousandsOfRandomActionsKeepTheAlgorithmWhole() {
        const unsigned seed = SeedFromEnvironment();
        const int steps = StepsFromEnvironment();
        random_.seed(seed);
        qInfo("monkey seed %u, %d steps", seed, steps);

        idle_ = new QTimer(this);
        idle_->setInterval(0);
        connect(idle_, &QTimer::timeout, this, &WorkWindowMonkey::OnIdle);
        idle_->start();

        // A handler that loops without ever yielding is told here, not as a silent time-out.
        watching_ = true;
        progress_ms_ = NowMs();
        std::thread watchdog([this] {
            while (watching_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (watching_ && NowMs() - progress_ms_ > 60000) {
                    std::fprintf(stderr, "step %d: no progress for a minute\n%s", step_.load(),
                                 Recent().c_str());
                    std::abort();
                }
            }
        });

        MakeWindow();
        QElapsedTimer walk;
        walk.start();
        for (step_ = 0; step_ < steps; ++step_) {
            while (messages_.answers.size() < 6) messages_.answers.push_back(OneIn(2));
            if (messages_.shown.size() > 1000) messages_.shown.clear();
            // Each action's runs are counted from their first yield.
            run_yields_ = 0;
            // An action that never ends spins: its bound is one of the processor's time,
            // which a busy machine does not stretch as it stretches the clock's.
            QElapsedTimer action;
            action.start();
            const std::clock_t action_cpu = std::clock();
            Act();
            const long long cpu_ms =
                static_cast<long long>(std::clock() - action_cpu) * 1000 / CLOCKS_PER_SEC;
            if (cpu_ms > 20000 || action.elapsed() > 180000) {
                Fault("an action took " + std::to_string(cpu_ms) + " ms of the processor, " +
                      std::to_string(action.elapsed()) + " ms in all");
            }
            if (!loaded_path_.empty() && window_->isVisible()) {
                QStringList loaded;
                for (const std::string& line :
                     AlgorithmFileLines(ReadFileBytes(loaded_path_).value_or(""))) {
                    loaded << ToQString(line);
                }
                if (Rows() == loaded) broken_text_ = true;
            }
            loaded_path_.clear();
            if (fault_.empty()) fault_ = CheckWindow();
            if (fault_.empty()) fault_ = CheckSavedFile();
            if (!fault_.empty()) break;
            if (!window_->isVisible()) MakeWindow();
        }
        watching_ = false;
        watchdog.join();
        idle_->stop();
        const std::string report = "seed " + std::to_string(seed) + ", step " +
                                   std::to_string(step_) + ": " + fault_ + "\nlast actions:\n" +
                                   Recent();
        // The whole report goes to the log; a test message is cut short.
        if (!fault_.empty()) std::fprintf(stderr, "%s", report.c_str());
        QVERIFY2(fault_.empty(), fault_.c_str());
        qInfo(
            "%d windows, %d runs, %d stops, %d control runs, %d actions during runs, "
            "%d menus, %d saves, %d loads, %d structure checks, at most %d lines, %lld ms",
            windows_made_, runs_started_, stops_pressed_, control_runs_, run_actions_, menus_used_,
            saves_, loads_, structure_checks_, max_lines_, static_cast<long long>(walk.elapsed()));
        // The walk reached what it is for.
        QVERIFY(runs_started_ > steps / 50);
        QVERIFY(stops_pressed_ > steps / 100);
        QVERIFY(control_runs_ > steps / 200);
        QVERIFY(run_actions_ > 0);
        QVERIFY(structure_checks_ > steps / 4);
        QVERIFY(max_lines_ > 12 || steps < 1000);
    }
};

int main(int argc, char** argv) {
    // A long walk asked for from the environment outlasts the test library's five minutes.
    if (qEnvironmentVariableIsSet("VERTUNYA_MONKEY_STEPS") &&
        !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    WorkWindowMonkey test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "work_window_monkey_test.moc"
