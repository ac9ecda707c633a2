// Faults the monkey found in the work window, each played once by hand, and hostile files
// given to the window through its open dialog and its task folder: the pupil is told
// clearly, nothing crashes and nothing hangs.

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>

#include "editor/algorithm_file.h"
#include "host/file_io.h"
#include "host/ui/qt_messages.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/string_bounds.h"
#include "support/work_window_lesson.h"
#include "text/ui/qt_text.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

using namespace vertunya;
using testing::Find;
using testing::YieldProbe;

namespace {

const QRect kScreen(0, 0, 1024, 768);

void WriteBytes(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write a fixture");
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

class WorkWindowFaultsTest : public QObject {
    Q_OBJECT

  private:
    LessonState lesson_;
    testing::ScriptedMessages messages_;
    testing::SettableClock clock_;
    WorkWindowServices services_;
    QString folder_;

    std::unique_ptr<TfrmVeExe9> StartedWindow(std::vector<int> tasks,
                                              Messages* messages = nullptr) {
        lesson_.CurrentLevel.TaskCount = static_cast<int>(tasks.size());
        lesson_.CurrentLevel.WindowSize = static_cast<int>(tasks.size());
        lesson_.CurrentLevel.NeededCount = static_cast<int>(tasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i)
            lesson_.CurrentLevel.TaskNumbers[i] = tasks[i];
        auto w = std::make_unique<TfrmVeExe9>(lesson_, messages ? *messages : messages_, clock_,
                                              kScreen, services_);
        w->show();
        QApplication::processEvents();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        Find<QAction>(w.get(), "NMainWork")->trigger();
        return w;
    }

    static int RowCount(TfrmVeExe9& w) { return Find<QListWidget>(&w, "lstCom")->count(); }

    // A right click on lstCom; `inside` runs while the menu is open.
    static void WithContextMenu(TfrmVeExe9& w, const std::function<void(QMenu*)>& inside) {
        auto* list = Find<QListWidget>(&w, "lstCom");
        QMenu* menu = Find<QMenu>(&w, "ComMenu");
        QTimer::singleShot(0, &w, [menu, inside] {
            inside(menu);
            if (menu->isVisible()) menu->close();
            // A menu that the waits inside closed asked its loop to end while an inner loop
            // ran: on Windows, back from a posted call, that loop would sleep on.
            QAbstractEventDispatcher::instance()->wakeUp();
        });
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    }

    // The pupil clicks the item where the menu shows it, if the menu is still open.
    static void ClickItem(QMenu* menu, QAction* item) {
        if (menu->isVisible()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        }
    }

    // The task's time runs out while the pupil hesitates; Timer5 then judges.
    void LetTheTaskTimeRunOut(int seconds) {
        clock_.Advance(seconds);
        QTest::qWait(300);
    }

    bool Told(const std::string& text) const {
        for (const auto& box : messages_.shown) {
            if (box.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    QString Path(const char* name) const {
        return QDir(folder_).filePath(QString::fromLatin1(name));
    }

  private slots:
    void initTestCase() {
        folder_ = QDir::temp().filePath(
            QStringLiteral("vertunya_window_faults_%1").arg(QCoreApplication::applicationPid()));
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
    }

    void cleanupTestCase() { QDir(folder_).removeRecursively(); }

    void init() {
        lesson_ = LessonState{};
        lesson_.TopicName = std::string("Линейные алгоритмы"_w);
        lesson_.PupilName = std::string(" Иванов Пётр"_w);
        lesson_.ProgramDir = VERTUNYA_TEST_DATA_DIR "/work_window_data";
        lesson_.Level = 1;
        lesson_.CurrentLevel.PointsPerTask = 1.5;
        lesson_.PointsPerTask = {1.5, 2.0, 2.5, 3.0};
        lesson_.Levels[0].TaskCount = 2;
        lesson_.Levels[0].NeededCount = 2;
        clock_.SetTime(10, 0);
        lesson_.WorkEnd = (11 * 3600.0) / 86400.0;
        messages_ = testing::ScriptedMessages{};
        services_ = WorkWindowServices{};
    }

    // A time-out judges in Разработка, where the stage keeps Stop off; an endless loop in
    // the pupil's algorithm must still end by Stop.
    void stopEndsAJudgementThatATimeOutStartsInDevelopment() {
        auto w = StartedWindow({102, 101});
        // ПОКА впереди НЕ стена / НЦ / ПОВОРОТ / КЦ turns for ever in open field.
        QTest::keyClick(w->centralWidget(), Qt::Key_F8);
        Find<QPushButton>(w.get(), "ButtonWhileNot")->click();
        QTest::keyClick(w->centralWidget(), Qt::Key_F4);
        auto* stop = Find<QToolButton>(w.get(), "FixToolButtonStop");
        QVERIFY(!stop->isEnabled());
        bool stop_was_on = false;
        YieldProbe probe(w.get(), [&](int yield) {
            if (yield == 50) {
                stop_was_on = stop->isEnabled();
                stop->click();
            }
            // Without Stop nothing ends the loop: fail rather than hang.
            if (yield > 5000) qFatal("Stop did not end the judgement");
        });
        LetTheTaskTimeRunOut(61);
        QVERIFY(stop_was_on);
        QVERIFY(probe.Yields() >= 50);
        // The pupil stopped the check: told so, not solved; the next task waits, Stop off
        // again.
        QVERIFY(Told("Проверка остановлена кнопкой «Стоп»"));
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskNotSolved);
        QVERIFY(Find<QAction>(w.get(), "NMainBegin")->isEnabled());
        QVERIFY(!stop->isEnabled());
    }

    // A control run that seems endless tells the pupil so in the status bar, and Stop ends
    // it: the advice goes with the run, before the verdict is told over the window.
    void theEndlessRunMessageGoesWhenStopEndsTheRun() {
        // The message boxes are told what the status bar said when each opened.
        struct StatusAtBoxes : testing::ScriptedMessages {
            QStatusBar* bar = nullptr;
            std::vector<QString> status;
            void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
                status.push_back(bar->currentMessage());
                ScriptedMessages::Show(icon, caption, text);
            }
            bool Ask(std::string_view caption, std::string_view text) override {
                status.push_back(bar->currentMessage());
                return ScriptedMessages::Ask(caption, text);
            }
        } messages;
        auto w = StartedWindow({102, 101}, &messages);
        messages.bar = Find<QStatusBar>(w.get(), "StatusBar1");
        // ПОКА впереди НЕ стена / НЦ / ПОВОРОТ / КЦ turns for ever in open field.
        QTest::keyClick(w->centralWidget(), Qt::Key_F8);
        Find<QPushButton>(w.get(), "ButtonWhileNot")->click();
        QTest::keyClick(w->centralWidget(), Qt::Key_F4);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        QString told;
        QElapsedTimer waited;
        waited.start();
        YieldProbe probe(w.get(), [&](int) {
            if (!told.isEmpty()) return;
            told = messages.bar->currentMessage();
            if (!told.isEmpty()) Find<QToolButton>(w.get(), "FixToolButtonStop")->click();
            if (waited.elapsed() > 300'000) qFatal("the control run was never told endless");
        });
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        QVERIFY(told.startsWith(U8("Алгоритм, похоже, не заканчивается.")));
        bool stopped_told = false;
        for (const auto& box : messages.shown) {
            stopped_told = stopped_told || box.text.find("Проверка остановлена кнопкой «Стоп»") !=
                                               std::string::npos;
        }
        QVERIFY(stopped_told);
        QVERIFY(!messages.status.empty());
        for (const QString& under_box : messages.status) QCOMPARE(under_box, QString());
        QCOMPARE(messages.bar->currentMessage(), QString());
    }

    // The editing menu stays open while the task's time runs out; the judgement moves on to
    // the next task, and what the pupil then clicks in the menu must not act on it.
    void theEditingMenuClosesWhenATimeOutJudges() {
        const QString file = Path("kept.txt");
        const std::string kept("АЛГОРИТМ ПУТЬ_1\r\n    Дано: Исполнитель в т.А\r\n"_w);
        WriteBytes(file, kept);
        int dialogs = 0;
        services_.choose_open_file = [&](QWidget*) {
            ++dialogs;
            return std::optional<std::string>(file.toStdString());
        };
        services_.choose_save_file = services_.choose_open_file;
        auto w = StartedWindow({102, 102, 102, 101});
        for (const char* item : {"N11", "N10", "N4"}) {
            bool open_after = true;
            WithContextMenu(*w, [&](QMenu* menu) {
                LetTheTaskTimeRunOut(301);
                open_after = menu->isVisible();
                ClickItem(menu, Find<QAction>(w.get(), item));
            });
            // Before Начать: no algorithm, no Отладка, no dialog, the file untouched.
            QCOMPARE(RowCount(*w), 0);
            QVERIFY(!Find<QAction>(w.get(), "NMainDebug")->isEnabled());
            QCOMPARE(dialogs, 0);
            QCOMPARE(ReadFileBytes(file.toStdString()).value_or(""), kept);
            QVERIFY2(!open_after, item);
            Find<QAction>(w.get(), "NMainBegin")->trigger();
            Find<QAction>(w.get(), "NMainWork")->trigger();
        }
    }

    // The size menu left open likewise: a size picked after the judgement changes nothing.
    void theSizeMenuClosesWhenATimeOutJudges() {
        auto w = StartedWindow({108, 101});
        QMenu* sizes = Find<QMenu>(w.get(), "NMainSize");
        QMenuBar* bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(sizes->menuAction()).center());
        QVERIFY(sizes->isVisible());
        LetTheTaskTimeRunOut(121);
        const bool open_after = sizes->isVisible();
        QAction* fifteen = Find<QAction>(w.get(), "N1515");
        if (open_after) {
            QTest::mouseClick(sizes, Qt::LeftButton, {}, sizes->actionGeometry(fifteen).center());
        }
        // 12 x 12 is where the empty algorithm failed; 15 x 15 is never drawn.
        QCOMPARE(Find<QWidget>(w.get(), "PaintImage")->size(), QSize(500, 500));
        QVERIFY(Find<QAction>(w.get(), "NMainBegin")->isEnabled());
        QVERIFY(!open_after);
    }

    // A task whose files are broken has no algorithm: saving it would empty the pupil's file.
    void savingNoAlgorithmLeavesTheFileWhole() {
        const QString file = Path("whole.txt");
        const std::string whole("АЛГОРИТМ ПУТЬ_1\r\nКОН\r\n"_w);
        WriteBytes(file, whole);
        int dialogs = 0;
        services_.choose_save_file = [&](QWidget*) {
            ++dialogs;
            return std::optional<std::string>(file.toStdString());
        };
        auto w = StartedWindow({105, 101});
        QCOMPARE(RowCount(*w), 0);
        messages_.shown.clear();
        WithContextMenu(*w, [&](QMenu* menu) { ClickItem(menu, Find<QAction>(w.get(), "N10")); });
        QCOMPARE(dialogs, 0);
        QCOMPARE(ReadFileBytes(file.toStdString()).value_or(""), whole);
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown[0].text, std::string("Алгоритм пуст, сохранять нечего."));
        QCOMPARE(messages_.shown[0].caption, std::string("Предупреждение"));
    }

    // Hostile files through the open dialog: each loads line for line, runs and is stopped,
    // is judged, and is saved again byte for byte, each step in bounded time.
    void hostileAlgorithmFilesLoadRunAndAreJudged() {
        const std::string header(
            "АЛГОРИТМ ПУТЬ_1\r\n    Дано: Исполнитель в т.А\r\n    Надо: Исполнитель в т.Б\r\n"
            "НАЧ\r\n"_w);
        const std::string end("КОН\r\n"_w);
        std::string nested = header;
        // As deep as the algorithm files' line limit lets a text nest.
        for (int i = 0; i < 3000; ++i) nested += "ПОКА впереди НЕ стена\r\nНЦ\r\n"_w;
        nested += "ШАГ\r\n"_w;
        for (int i = 0; i < 3000; ++i) nested += "КЦ\r\n"_w;
        nested += end;
        const std::string long_line = header + std::string("ШАГ\r\n"_w) +
                                      std::string(200'000, static_cast<char>(0xD8)) + "\r\n" + end;
        std::string nul_bytes =
            header + std::string("\0\0ШАГ\r\nШАГ\0\r\n\0\r\nПОВ\0РОТ\r\n"_w) + end;
        nul_bytes.insert(nul_bytes.begin() + 3, '\0');
        const std::string utf8 =
            "АЛГОРИТМ ПУТЬ_1\r\n    Дано: Исполнитель в т.А\r\nНАЧ\r\n    ШАГ\r\nКОН\r\n";
        struct Case {
            const char* name;
            std::string bytes;
        };
        const std::vector<Case> cases = {
            {"nested 3000 deep", nested},
            {"a line of 200 kB", long_line},
            {"NUL bytes", nul_bytes},
            {"UTF-8 text", utf8},
            {"empty", ""},
        };
        const QString file = Path("hostile.txt");
        const QString saved = Path("saved.txt");
        services_.choose_open_file = [&](QWidget*) {
            return std::optional<std::string>(file.toStdString());
        };
        services_.choose_save_file = [&](QWidget*) {
            return std::optional<std::string>(saved.toStdString());
        };
        for (const Case& c : cases) {
            WriteBytes(file, c.bytes);
            QFile::remove(saved);
            messages_ = testing::ScriptedMessages{};
            // No comparison, then yes: save the algorithm.
            messages_.answers = {false, true};
            auto w = StartedWindow({101, 101});
            auto* stop = Find<QToolButton>(w.get(), "FixToolButtonStop");
            QElapsedTimer step;
            step.start();
            WithContextMenu(*w,
                            [&](QMenu* menu) { ClickItem(menu, Find<QAction>(w.get(), "N11")); });
            QVERIFY2(messages_.shown.empty(), c.name);
            QCOMPARE(RowCount(*w), static_cast<int>(SplitLines(c.bytes).size()));
            qInfo("%s: load %lld ms", c.name, static_cast<long long>(step.elapsed()));
            QVERIFY2(step.elapsed() < 20000, c.name);

            // A run at full speed, stopped at its 60th yield: however deep the text nests,
            // the run yields on its way down, so Stop ends it soon.
            Find<QAction>(w.get(), "NMainDebug")->trigger();
            step.restart();
            {
                YieldProbe probe(w.get(), [&](int yield) {
                    if (yield == 60) stop->click();
                });
                Find<QToolButton>(w.get(), "FixToolButtonResult")->click();
            }
            qInfo("%s: run %lld ms", c.name, static_cast<long long>(step.elapsed()));
            QVERIFY2(step.elapsed() < 20000, c.name);
            QVERIFY2(Find<QWidget>(w.get(), "FixToolButtonControlGo")->isEnabled(), c.name);

            // The judgement, stopped likewise, tells a verdict; the pupil saves the text.
            step.restart();
            {
                YieldProbe probe(w.get(), [&](int yield) {
                    if (yield == 60) stop->click();
                });
                Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
            }
            qInfo("%s: judgement %lld ms", c.name, static_cast<long long>(step.elapsed()));
            QVERIFY2(step.elapsed() < 20000, c.name);
            // A text that ends before the stop is judged as it stands.
            QVERIFY2(Told("Проверка остановлена кнопкой «Стоп»") || Told("Ваше решение НЕ верно!"),
                     c.name);
            QVERIFY2(Find<QAction>(w.get(), "NMainBegin")->isEnabled(), c.name);
            if (c.bytes.empty()) {
                QVERIFY(!QFile::exists(saved));
                QVERIFY(Told("Алгоритм пуст, сохранять нечего."));
            } else {
                QVERIFY2(
                    ReadFileBytes(saved.toStdString()) == AlgorithmFileBytes(SplitLines(c.bytes)),
                    c.name);
            }
        }
    }

    // A procedure whose name is 100 kB long: its rows are shown cut, but the name the pupil
    // picks in the list is the whole one, and a box that names it is cut too.
    void aNameOfManyKilobytesIsShownCutAndKeptWhole() {
        const std::string name(100'000, static_cast<char>(0xD8));
        const std::string bytes = std::string(
                                      "АЛГОРИТМ ПУТЬ_1\r\n    Дано: Исполнитель в т.А\r\n"
                                      "    Надо: Исполнитель в т.Б\r\nНАЧ\r\n    ДЕЛАЙ "_w) +
                                  name + std::string("\r\nКОН\r\nПРОЦЕДУРА "_w) + name +
                                  std::string("\r\nКОНЕЦ ПРОЦЕДУРЫ\r\n"_w);
        const QString file = Path("long_name.txt");
        const QString saved = Path("long_name_saved.txt");
        WriteBytes(file, bytes);
        services_.choose_open_file = [&](QWidget*) {
            return std::optional<std::string>(file.toStdString());
        };
        services_.choose_save_file = [&](QWidget*) {
            return std::optional<std::string>(saved.toStdString());
        };
        auto w = StartedWindow({101, 101});
        QElapsedTimer bound;
        bound.start();
        auto* menu = Find<QMenu>(w.get(), "ComMenu");
        WithContextMenu(*w, [&](QMenu*) { ClickItem(menu, Find<QAction>(w.get(), "N11")); });
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->item(6)->text().size(), qsizetype(kLongestShownText + 1));
        QVERIFY(list->item(6)->text().endsWith(QChar(0x2026)));
        // A call of the listed name: the name is described, so only the call goes in.
        auto* names = Find<QListWidget>(w.get(), "ListBoxProc");
        QTest::keyClick(w->centralWidget(), Qt::Key_F6);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(names->item(0)).center());
        QCOMPARE(list->count(), 9);
        // Describing it again is refused with its name, which the box shows cut.
        messages_.shown.clear();
        QTest::keyClick(w->centralWidget(), Qt::Key_F5);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(names->item(0)).center());
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QVERIFY(messages_.shown[0].text.size() > name.size());
        QVERIFY(MessageBoxText(Utf8ToWin1251(messages_.shown[0].text)).size() <=
                qsizetype(kLongestShownText + 1));
        // Saved, the text is whole.
        WithContextMenu(*w, [&](QMenu*) { ClickItem(menu, Find<QAction>(w.get(), "N10")); });
        std::string expected = bytes;
        const std::string call = std::string("    ДЕЛАЙ "_w) + name + "\r\n";
        expected.insert(expected.find("КОН\r\n"_w), call);
        QVERIFY(ReadFileBytes(saved.toStdString()) == expected);
        QVERIFY(bound.elapsed() < 20000);
    }

    // Hostile task files in a folder of their own: ten thousand walls, a statement line of
    // 10 MB with NUL bytes, a file in UTF-8, a reference that never moves, and the task
    // numbers 0 and 9999. Each task starts or is told to be broken, runs and is judged in
    // bounded time.
    void hostileTaskFilesStartRunAndAreJudged() {
        const QString dir = Path("hostile_course");
        QDir(dir).removeRecursively();
        // 10,000 fixed walls and three movable ones, none across the top row, where the
        // optimal solution walks from (0,0) to (2,0).
        std::string walls("# 109 0 1 0300\r\nДесять тысяч стен.\r\nZ\r\n0 00 00 000 02 00\r\n"_w);
        for (const char* kind : {"H\r\n", "V\r\n"}) {
            walls += kind;
            for (int i = 0; i < 5000; ++i) {
                const int x = i % 12;
                const int y = 1 + (i / 12) % 11;
                VERTUNYA_STRING_BOUNDS_BEGIN
                walls += " " + std::string(x < 10 ? "0" : "") + std::to_string(x) + " " +
                         std::string(y < 10 ? "0" : "") + std::to_string(y);
                VERTUNYA_STRING_BOUNDS_END
            }
            walls += "\r\n";
        }
        for (int i = 0; i < 3; ++i)
            walls +=
                "P\r\n H 0" + std::to_string(i + 3) + " 05 V 08 0" + std::to_string(i + 3) + "\r\n";
        walls += "E\r\n";
        WriteBytes(dir + "/Tasks/Pre/t109.txt", walls);
        WriteBytes(dir + "/Tasks/Dec/nro109.txt", std::string("ШАГ\r\nШАГ\r\n"_w));
        std::string statement = "# 110 0 1 0300\r\n" +
                                std::string(10'000'000, static_cast<char>(0xC0)) +
                                "\r\n\0\0\0\r\nZ\r\n0 00 00 000 02 00\r\nH\r\n 0\0 05\r\nE\r\n";
        WriteBytes(dir + "/Tasks/Pre/t110.txt", statement);
        WriteBytes(dir + "/Tasks/Dec/nro110.txt", std::string("ШАГ\r\nШАГ\r\n"_w));
        WriteBytes(dir + "/Tasks/Pre/t111.txt",
                   "# 111 0 1 0300\r\nЗадача в UTF-8.\r\nZ\r\n0 00 00 000 02 00\r\nE\r\n");
        WriteBytes(dir + "/Tasks/Dec/nro111.txt", "ШАГ\r\nШАГ\r\n");
        // A sound algorithm that leaves Вертуня on А: any algorithm would be judged right.
        WriteBytes(
            dir + "/Tasks/Pre/t112.txt",
            std::string("# 112 0 1 0300\r\nСтоит на месте.\r\nZ\r\n0 00 00 000 02 00\r\nE\r\n"_w));
        WriteBytes(dir + "/Tasks/Dec/nro112.txt",
                   std::string("ПОВОРОТ\r\nПОВОРОТ\r\nПОВОРОТ\r\nПОВОРОТ\r\n"_w));
        lesson_.ProgramDir = dir.toStdString();

        lesson_.CurrentLevel.TaskCount = 6;
        lesson_.CurrentLevel.WindowSize = 6;
        lesson_.CurrentLevel.NeededCount = 6;
        lesson_.CurrentLevel.TaskNumbers = {109, 110, 111, 112, 0, 9999};
        auto w = std::make_unique<TfrmVeExe9>(lesson_, messages_, clock_, kScreen, services_);
        w->show();
        struct Expected {
            int task;
            std::string told;  // UTF-8; empty when nothing need be told at the start
        };
        const std::vector<Expected> tasks = {
            {109, ""},
            {110, ""},
            {111, ""},
            {112,
             "Файл \\Tasks\\Dec\\nro112.txt не годится как оптимальное решение: оптимальное "
             "решение не сдвигает Вертуню с места, а у задачи есть т.Б"},
            {0, "Не найден файл Tasks\\Pre\\t0.txt"},
            {9999, "Не найден файл Tasks\\Pre\\t9999.txt"},
        };
        auto* stop = Find<QToolButton>(w.get(), "FixToolButtonStop");
        for (const Expected& t : tasks) {
            messages_ = testing::ScriptedMessages{};
            QElapsedTimer step;
            step.start();
            Find<QAction>(w.get(), "NMainBegin")->trigger();
            QVERIFY2(t.told.empty() || Told(t.told), std::to_string(t.task).c_str());
            Find<QAction>(w.get(), "NMainWork")->trigger();
            QTest::keyClick(w->centralWidget(), Qt::Key_F2);
            QTest::keyClick(w->centralWidget(), Qt::Key_F2);
            Find<QAction>(w.get(), "NMainDebug")->trigger();
            YieldProbe probe(w.get(), [&](int yield) {
                if (yield == 300) stop->click();
            });
            Find<QToolButton>(w.get(), "FixToolButtonResult")->click();
            Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
            QVERIFY2(step.elapsed() < 30000, std::to_string(t.task).c_str());
            // Every task is settled: the next waits for Начать, or the level is over.
            QVERIFY2(!messages_.shown.empty(), std::to_string(t.task).c_str());
            QVERIFY(w->isVisible() == (t.task != 9999));
            if (w->isVisible()) QVERIFY(Find<QAction>(w.get(), "NMainBegin")->isEnabled());
        }
        // Two steps along the top row solve the task of ten thousand walls.
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskSolved);
    }
};

QTEST_MAIN(WorkWindowFaultsTest)
#include "work_window_faults_test.moc"
