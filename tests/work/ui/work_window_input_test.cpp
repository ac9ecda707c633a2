// The work window as the pupil's clicks and keys reach it: the highlighted row is the line
// where the next insertion goes, the choosers answer the keyboard, nothing edits while a
// judgement runs, the score is shown before the save question, and a wide screen keeps
// the gauge and the floating panels beside the field.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

using namespace vertunya;

namespace {

using testing::Find;

// Scripted answers, with a look at the window whenever a question is asked.
class WatchingMessages : public testing::ScriptedMessages {
  public:
    // Called with the caption in UTF-8 at the moment of asking. When unset, the question goes
    // straight to its scripted answer.
    std::function<void(const std::string& caption)> on_ask;
    bool Ask(std::string_view caption, std::string_view text) override {
        // The hook runs before the scripted answer is taken, so it sees the window while the
        // question is still open.
        if (on_ask) on_ask(Win1251ToUtf8(caption));
        return ScriptedMessages::Ask(caption, text);
    }
};

}  // namespace

class WorkWindowInputTest : public QObject {
    Q_OBJECT

  private:
    // The tests read results back from here after a judgement, and a second window in the same
    // test continues with the same lesson.
    LessonState lesson_;
    WatchingMessages messages_;
    testing::SettableClock clock_;
    WorkWindowServices services_;

    // services_ is handed over at this call, so a test that needs its own services must set them
    // first.
    std::unique_ptr<TfrmVeExe9> StartedWindow(QRect screen = QRect(0, 0, 1024, 768)) {
        return testing::StartedWorkWindow(lesson_, messages_, clock_, screen, services_);
    }

    static QListWidget* List(TfrmVeExe9& w) { return Find<QListWidget>(&w, "lstCom"); }

    // Indentation is dropped, so nested lines compare by their words alone. A row outside the
    // list, such as the -1 from Highlighted, gives an empty string, and the comparison fails
    // instead of crashing.
    static QString Trimmed(TfrmVeExe9& w, int row) {
        QListWidgetItem* item = List(w)->item(row);
        return item != nullptr ? item->text().trimmed() : QString();
    }

    // The one highlighted row, -1 for none or several.
    static int Highlighted(TfrmVeExe9& w) {
        const QList<QListWidgetItem*> selected = List(w)->selectedItems();
        return selected.size() == 1 ? List(w)->row(selected.front()) : -1;
    }

    // The key goes to the central widget whatever has the focus. Tests of the list's or a button's
    // own keys send them to that widget directly.
    static void Key(TfrmVeExe9& w, int key) {
        QTest::keyClick(w.centralWidget(), static_cast<Qt::Key>(key));
    }

    // Item rectangles are in viewport coordinates, hence the click on the viewport and not on the
    // list.
    static void ClickRow(TfrmVeExe9& w, int row) {
        QListWidget* list = List(w);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // After the pupil's action the highlight is the current line, and F2 puts ШАГ there.
    static void ExpectHighlightIsWhereF2Inserts(TfrmVeExe9& w, const char* after) {
        // The old line moves down and the highlight goes with it: with КЦ highlighted at row 8, F2
        // leaves ШАГ at 8 and КЦ at 9, still highlighted. A failed check here returns from this
        // helper only, and the calling test runs on; `after` tells which action failed.
        const int row = Highlighted(w);
        QVERIFY2(row >= 0, after);
        QCOMPARE(List(w)->currentRow(), row);
        const int rows = List(w)->count();
        Key(w, Qt::Key_F2);
        QCOMPARE(List(w)->count(), rows + 1);
        QVERIFY2(Trimmed(w, row) == QString::fromUtf8("ШАГ"), after);
        QCOMPARE(Highlighted(w), row + 1);
    }

    // Gives the topmost match. A missing row ends the whole test program, so callers need not
    // check the result.
    static int RowOf(TfrmVeExe9& w, const char* utf8) {
        for (int i = 0; i < List(w)->count(); ++i) {
            if (Trimmed(w, i) == QString::fromUtf8(utf8)) return i;
        }
        qFatal("no row %s", utf8);
    }

    // The task's time is over: the next ticks of Timer5 start the judgement.
    void RunOutTheTasksTime() { clock_.Advance(301.0); }

  private slots:
    void init() {
        lesson_ = testing::FirstLevelLesson(VERTUNYA_TEST_DATA_DIR "/work_window_data");
        lesson_.PupilName = std::string("Иванов"_w);
        // Both of the first two tasks are number 101, so the next task is the same as the one
        // before it.
        lesson_.CurrentLevel.TaskNumbers = {101, 101};
        clock_.SetTime(10, 0);
        messages_.shown.clear();
        messages_.answers.clear();
        // A test's hook holds references to that test's local variables, so it must not outlive
        // the test.
        messages_.on_ask = nullptr;
        services_ = WorkWindowServices{};
    }

    void theHighlightIsTheLineWhereTheNextInsertionGoes() {
        auto w = StartedWindow();
        // The branch makes its ИНАЧЕ line current, so the loop chosen next lands between ТО and
        // ИНАЧЕ, inside the first arm.
        Key(*w, Qt::Key_F7);
        Find<QPushButton>(w.get(), "ButtonIf")->click();
        Key(*w, Qt::Key_F8);
        Find<QPushButton>(w.get(), "ButtonWhileNot")->click();
        // 4 ЕСЛИ, 5 ТО, 6 ПОКА, 7 НЦ, 8 КЦ (current), 9 ИНАЧЕ, 10 ВСЁ, 11 КОН.
        ExpectHighlightIsWhereF2Inserts(*w, "the loop's insertion");
        // A click on an opening marker selects the line after it: НЦ is at row 7, and the
        // highlight goes to the ШАГ just inserted at 8.
        ClickRow(*w, RowOf(*w, "НЦ"));
        QCOMPARE(Trimmed(*w, Highlighted(*w)), QString::fromUtf8("ШАГ"));
        ExpectHighlightIsWhereF2Inserts(*w, "a click on НЦ");
        ClickRow(*w, RowOf(*w, "ТО"));
        QCOMPARE(Trimmed(*w, Highlighted(*w)), QString::fromUtf8("ПОКА впереди НЕ стена"));
        ExpectHighlightIsWhereF2Inserts(*w, "a click on ТО");
        // Rows 0 to 3 are the header, and a click there selects row 4, the first line that may be
        // pushed down. Each F2 leaves the highlight at 5, so the next click has to bring it back.
        for (int header = 0; header < 4; ++header) {
            ClickRow(*w, header);
            QCOMPARE(Highlighted(*w), 4);
            ExpectHighlightIsWhereF2Inserts(*w, "a click on a header line");
        }
        // Below the last line nothing is selected and the highlight stays.
        const int before = Highlighted(*w);
        // The list holds 19 rows by now, 12 from the constructs and 7 inserted steps. The click
        // needs blank space under them, four pixels above the viewport's bottom edge.
        QTest::mouseClick(List(*w)->viewport(), Qt::LeftButton, {},
                          QPoint(20, List(*w)->viewport()->height() - 4));
        QCOMPARE(Highlighted(*w), before);
        ExpectHighlightIsWhereF2Inserts(*w, "a click below the last line");
        // Up and Down, also onto the markers and the header.
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down,
                                  Qt::Key_Down, Qt::Key_Down, Qt::Key_Home}) {
            // Each F2 moves the highlight down one row, so Up returns to the ШАГ just inserted,
            // while Down goes one row further.
            QTest::keyClick(List(*w), key);
            ExpectHighlightIsWhereF2Inserts(*w, "a key");
        }
    }

    void choosersAnswerTheKeyboardOneAtATime() {
        auto w = StartedWindow();
        auto* branch = Find<QWidget>(w.get(), "PanelIf");
        auto* loop = Find<QWidget>(w.get(), "PanelWhile");
        auto* procedure = Find<QWidget>(w.get(), "PanelProc");
        auto* first = Find<QPushButton>(w.get(), "ButtonIf");
        auto* second = Find<QPushButton>(w.get(), "ButtonIfNot");
        Key(*w, Qt::Key_F7);
        QCOMPARE(QApplication::focusWidget(), first);
        // The focused button is marked: it looks otherwise than when the focus leaves it.
        const QImage focused = first->grab().toImage();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(first->grab().toImage() != focused);
        // Qt's push buttons answer Space by themselves, but Return outside a dialog only when set
        // up for it, so the two keys are checked separately.
        QTest::keyClick(second, Qt::Key_Return);
        QVERIFY(!branch->isVisible());
        QCOMPARE(Trimmed(*w, 4), QString::fromUtf8("ЕСЛИ впереди НЕ стена"));

        // Opening the loop chooser closes the branch chooser, the procedure panel both.
        Key(*w, Qt::Key_F7);
        Key(*w, Qt::Key_F8);
        QVERIFY(!branch->isVisible());
        QVERIFY(loop->isVisible());
        Key(*w, Qt::Key_F5);
        QVERIFY(!loop->isVisible());
        QVERIFY(procedure->isVisible());
        Key(*w, Qt::Key_F8);
        QVERIFY(!procedure->isVisible());
        QVERIFY(Find<QWidget>(w.get(), "PPButtonDoProc")->isEnabled());
        // The key goes to whatever has the focus, so this also checks that opening the chooser
        // moved the focus to its first button. The loop lands at row 6, on the branch's ИНАЧЕ:
        // opening and closing the panels did not move the insertion line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QVERIFY(!loop->isVisible());
        QCOMPARE(Trimmed(*w, 6), QString::fromUtf8("ПОКА впереди стена"));
        // Space still presses.
        Key(*w, Qt::Key_F8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!loop->isVisible());
        // Five lines at the start, four for the branch and three for each of two loops. A key that
        // pressed twice, or a chooser that inserted on closing, would change the sum.
        QCOMPARE(List(*w)->count(), 5 + 4 + 3 + 3);
    }

    void nothingEditsDuringAJudgementATimeOutStarts() {
        auto w = StartedWindow();
        // A loop without end on the open field: only Stop ends the judgement.
        Key(*w, Qt::Key_F8);
        Find<QPushButton>(w.get(), "ButtonWhileNot")->click();
        Key(*w, Qt::Key_F4);
        const int rows = List(*w)->count();
        // What the callback sees is kept and checked after the judgement, because a failed check
        // inside the callback would leave it before Stop is pressed. The -1 makes the test fail if
        // the callback never ran.
        bool chooser_opened = false, menu_opened = false, panel_opened = false;
        int rows_during = -1;
        // Set before the clock moves, so that it fires from the event loop while the judgement is
        // running.
        QTimer::singleShot(400, w.get(), [&] {
            QVERIFY(Find<QToolButton>(w.get(), "FixToolButtonStop")->isEnabled());
            for (const int key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F5, Qt::Key_F2}) Key(*w, key);
            QTest::keyClick(List(*w), Qt::Key_Delete);
            chooser_opened = Find<QWidget>(w.get(), "PanelIf")->isVisible() ||
                             Find<QWidget>(w.get(), "PanelWhile")->isVisible();
            panel_opened = Find<QWidget>(w.get(), "PanelProc")->isVisible();
            // Queued before the menu is asked for: an open menu may hold sendEvent until it
            // closes, and this closes it from within.
            QTimer::singleShot(0, w.get(), [&] {
                menu_opened = Find<QMenu>(w.get(), "ComMenu")->isVisible();
                Find<QMenu>(w.get(), "ComMenu")->close();
            });
            QListWidget* list = List(*w);
            const QPoint at = list->visualItemRect(list->item(4)).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                    list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &event);
            // If no menu opened, the queued look at it has not run yet; it must run before Stop
            // ends the judgement.
            QApplication::processEvents();
            rows_during = list->count();
            Find<QToolButton>(w.get(), "FixToolButtonStop")->click();
        });
        RunOutTheTasksTime();
        // Waiting here turns the event loop, which lets the window's timer notice the time-out and
        // the callback fire. A stopped judgement counts as not solved.
        QTRY_COMPARE_WITH_TIMEOUT(lesson_.Levels[0].TaskResults[0], kTaskNotSolved, 5000);
        QVERIFY(!chooser_opened);
        QVERIFY(!panel_opened);
        QVERIFY(!menu_opened);
        QCOMPARE(rows_during, rows);
    }

    void theScoreIsShownWhileTheSaveQuestionIsOpen() {
        auto w = StartedWindow();
        for (const int key : {Qt::Key_F2, Qt::Key_F2, Qt::Key_F4}) Key(*w, key);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        QString points;
        QColor mark;
        // Other questions are passed over. If this one is never asked, points stays empty and mark
        // invalid, and the checks below fail.
        messages_.on_ask = [&](const std::string& caption) {
            if (caption != "Сохранить алгоритм") return;
            points = Find<QLabel>(w.get(), "StatusPanel1")->text();
            const QImage marks = Find<QLabel>(w.get(), "BottomImage")->pixmap().toImage();
            mark = marks.pixelColor(4, marks.height() / 2);
        };
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskSolved);
        const QString point = QLocale::system().decimalPoint();
        QVERIFY2(points.endsWith(QStringLiteral("1") + point + QStringLiteral("5")) ||
                     points.endsWith(QStringLiteral("1,5")),
                 qPrintable(points));
        QCOMPARE(mark, QColor(0, 128, 0));
    }

    void aWideScreenKeepsTheGaugeAndThePanelsBesideTheField() {
        // The test and both windows share this object, so a dragged position outlives the window
        // where it was set.
        services_.panel_places = std::make_shared<FloatingPanelDrags>();
        auto w = StartedWindow(QRect(0, 0, 1920, 1080));
        const int unit = w->Geometry().Unit;
        const QRect field = Find<QWidget>(w.get(), "pnl1")->geometry();
        const QRect gauge = Find<QWidget>(w.get(), "TMPanel")->geometry();
        QVERIFY(gauge.left() > field.right());
        QVERIFY(gauge.left() - field.right() <= 2 * unit);
        auto* optimal = Find<QDockWidget>(w.get(), "pnlOptim");
        Find<QAction>(w.get(), "NMainOptim")->trigger();
        QVERIFY(optimal->isVisible());
        // The floating panel's position is in screen coordinates, so the field's rectangle is
        // converted to them before the two are compared.
        const QRect field_on_screen(w->centralWidget()->mapToGlobal(field.topLeft()), field.size());
        QVERIFY(!optimal->frameGeometry().intersects(field_on_screen));
        QVERIFY(optimal->x() > w->centralWidget()->mapToGlobal(gauge.topRight()).x());

        // Dragged away, it stays there through the task and in the next level's window.
        const QPoint dragged(300, 500);
        optimal->move(dragged);
        // The first trigger hides the panel and the second shows it again, which must not put it
        // back at its default place.
        Find<QAction>(w.get(), "NMainOptim")->trigger();
        Find<QAction>(w.get(), "NMainOptim")->trigger();
        QCOMPARE(optimal->pos(), dragged);
        // The first window is gone before the second is made, so the position can only come
        // through services_.
        w.reset();
        auto next = StartedWindow(QRect(0, 0, 1920, 1080));
        Find<QAction>(next.get(), "NMainOptim")->trigger();
        QCOMPARE(Find<QDockWidget>(next.get(), "pnlOptim")->pos(), dragged);
        // The pattern panel, never dragged, opens at its own place beside the field.
        QVERIFY(!services_.panel_places->Pattern.has_value());
    }
};

QTEST_MAIN(WorkWindowInputTest)
#include "work_window_input_test.moc"
