// The work window for every pupil: the floating panels never take the keys, every button
// answers Return and Space, Tab never reaches the Таймер box, and a screen reader finds a
// name for every control, the field in words and the marks of the task strip.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "lessons/lesson_state.h"
#include "support/contrast.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"
#include "world/ui/field_panel.h"

using namespace vertunya;
using testing::Contrast;
using testing::Find;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The contrast of a row's text: its most distant pixel against the row's end, where no
// text reaches.
double RowContrast(const QImage& picture, const QRect& row) {
    const QRgb background = picture.pixel(row.right() - 4, row.center().y());
    double best = 1.0;
    for (int y = row.top() + 1; y < row.bottom(); ++y) {
        for (int x = row.left() + 2; x < row.right() - 4; ++x) {
            best = std::max(best, Contrast(picture.pixel(x, y), background));
        }
    }
    return best;
}

QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text().trimmed();
    return rows;
}

}  // namespace

// Scripted answers, with a look at the window whenever a box is shown.
class WatchingMessages : public testing::ScriptedMessages {
  public:
    std::function<void()> on_box;
    void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
        if (on_box) on_box();
        ScriptedMessages::Show(icon, caption, text);
    }
    bool Ask(std::string_view caption, std::string_view text) override {
        if (on_box) on_box();
        return ScriptedMessages::Ask(caption, text);
    }
};

class WorkWindowAccessTest : public QObject {
    Q_OBJECT

  private:
    LessonState lesson_;
    WatchingMessages messages_;
    testing::SettableClock clock_;

    // On the smallest screen, where the panels stand over the task and the field.
    std::unique_ptr<TfrmVeExe9> StartedWindow() {
        const QRect screen(0, 0, 1024, 768);
        return testing::StartedWorkWindow(lesson_, messages_, clock_, screen, {});
    }

  private slots:
    void init() {
        lesson_ = testing::FirstLevelLesson(VERTUNYA_TEST_DATA_DIR "/work_window_data");
        lesson_.CurrentLevel.TaskNumbers = {101, 101};
        clock_.SetTime(10, 0);
        messages_.shown.clear();
        messages_.answers.clear();
        messages_.on_box = nullptr;
    }

    void aClickOnAPanelLeavesTheKeysToTheWindow() {
        auto w = StartedWindow();
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        for (const char* item : {"NMainPattern", "NMainOptim"}) {
            Find<QAction>(w.get(), item)->trigger();
        }
        for (const char* name : {"pnlPattern", "pnlOptim"}) {
            // The pupil was working in the algorithm list.
            list->setFocus();
            auto* panel = Find<QDockWidget>(w.get(), name);
            QVERIFY(panel->isVisible());
            QTest::mouseClick(panel->widget(), Qt::LeftButton, {}, QPoint(20, 20));
            // A desktop that gives a clicked window the keyboard whatever it asks.
            panel->activateWindow();
            QApplication::processEvents();
            QApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), w.get());
            // F2 as the pupil presses it next, to whatever has the keyboard now.
            const int rows = list->count();
            QWidget* keys = QApplication::focusWidget();
            QVERIFY(keys != nullptr && keys->window() == w.get());
            QTest::keyClick(keys, Qt::Key_F2);
            QCOMPARE(list->count(), rows + 1);
        }
    }

    // While the verdict is told nothing stands over the algorithm or the field: on the
    // smallest screen the panels are hidden, on a wide one they stand beside the field; at
    // the next Начать they are back where they were.
    void thePanelsStandClearOfTheFieldWhileAVerdictIsTold() {
        for (const QRect screen : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080)}) {
            auto w = testing::StartedWorkWindow(lesson_, messages_, clock_, screen, {});
            auto* pattern = Find<QDockWidget>(w.get(), "pnlPattern");
            auto* optimal = Find<QDockWidget>(w.get(), "pnlOptim");
            Find<QAction>(w.get(), "NMainOptim")->trigger();
            QVERIFY(optimal->isVisible());
            // Dragged by the pupil over the field.
            const QWidget* field = Find<QWidget>(w.get(), "pnl1");
            const QPoint dragged = field->mapToGlobal(QPoint(100, 100));
            optimal->move(dragged);
            const QRect kept = QRect(Find<QWidget>(w.get(), "lstCom")->mapToGlobal(QPoint(0, 0)),
                                     Find<QWidget>(w.get(), "lstCom")->size())
                                   .united(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
            int boxes = 0;
            messages_.on_box = [&] {
                ++boxes;
                for (QDockWidget* panel : {pattern, optimal}) {
                    if (!panel->isVisible()) continue;
                    QVERIFY(!panel->frameGeometry().intersects(kept));
                    QVERIFY(screen.contains(panel->frameGeometry()));
                }
                if (screen.width() > 1024) QVERIFY(optimal->isVisible());
            };
            Find<QAction>(w.get(), "NMainDebug")->trigger();
            messages_.answers = {false, false};
            Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
            QVERIFY(boxes >= 2);
            messages_.on_box = nullptr;
            Find<QAction>(w.get(), "NMainBegin")->trigger();
            Find<QAction>(w.get(), "NMainWork")->trigger();
            Find<QAction>(w.get(), "NMainOptim")->trigger();
            QVERIFY(optimal->isVisible());
            QCOMPARE(optimal->pos(), dragged);
        }
    }

    void returnAndSpacePressEveryFocusedButton() {
        auto w = StartedWindow();
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            auto* step = Find<QPushButton>(w.get(), "PPButtonStep");
            step->setFocus();
            const int rows = list->count();
            QTest::keyClick(step, key);
            QCOMPARE(list->count(), rows + 1);
        }
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            auto* slow = Find<QToolButton>(w.get(), "FixToolButtonResult");
            QSignalSpy runs(slow, &QToolButton::clicked);
            slow->setFocus();
            QTest::keyClick(slow, key);
            QCOMPARE(runs.count(), 1);
        }
    }

    void tabNeverReachesTheTimerBox() {
        auto w = StartedWindow();
        auto* timer = Find<QCheckBox>(w.get(), "CheckTimer");
        QVERIFY(timer->isChecked());
        Find<QWidget>(w.get(), "lstCom")->setFocus();
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != timer);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            // Space on whatever Tab reached may insert a command; it never unticks the box.
            QVERIFY(timer->isChecked());
            if (Find<QWidget>(w.get(), "PanelProc")->isVisible() ||
                Find<QWidget>(w.get(), "PanelIf")->isVisible() ||
                Find<QWidget>(w.get(), "PanelWhile")->isVisible() ||
                Find<QWidget>(w.get(), "PanelComment")->isVisible()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        }
    }

    void spaceAppliesANameOfTheProcedureList() {
        auto w = StartedWindow();
        auto* field = Find<QLineEdit>(w.get(), "EditNewProc");
        auto* names = Find<QListWidget>(w.get(), "ListBoxProc");
        QTest::keyClick(w->centralWidget(), Qt::Key_F5);
        field->insert(U("круг"));
        QTest::keyClick(field, Qt::Key_Return);
        // Calling it: the name chosen in the list with Space, as with Enter.
        QTest::keyClick(w->centralWidget(), Qt::Key_F6);
        QVERIFY(Find<QWidget>(w.get(), "PanelProc")->isVisible());
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        QCOMPARE(Rows(list).count(U("ДЕЛАЙ круг")), 0);
        names->setFocus();
        names->setCurrentRow(0);
        QTest::keyClick(names, Qt::Key_Space);
        QVERIFY(!Find<QWidget>(w.get(), "PanelProc")->isVisible());
        QCOMPARE(Rows(list).count(U("ДЕЛАЙ круг")), 1);
    }

    void theLockedListReadsOnEveryLine() {
        auto w = StartedWindow();
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        const QImage open = list->grab().toImage();
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        QVERIFY(!list->isEnabled());
        const QImage locked = list->grab().toImage();
        // The lock shows: the list's background is not what it was.
        const QPoint blank = list->viewport()->geometry().bottomRight() - QPoint(3, 3);
        QVERIFY(open.pixel(blank) != locked.pixel(blank));
        for (int row = 0; row < list->count(); ++row) {
            const QRect rect =
                list->visualItemRect(list->item(row)).translated(list->viewport()->pos());
            const double contrast = RowContrast(locked, rect);
            QVERIFY2(contrast >= 4.5,
                     qPrintable(QStringLiteral("row %1: %2").arg(row).arg(contrast)));
        }
        QVERIFY(!list->selectedItems().isEmpty());
        // Before Начать the list is off as it ever was.
        TfrmVeExe9 fresh(lesson_, messages_, clock_, QRect(0, 0, 1024, 768), {});
        const QListWidget plain;
        QCOMPARE(Find<QListWidget>(&fresh, "lstCom")
                     ->palette()
                     .color(QPalette::Disabled, QPalette::Base),
                 plain.palette().color(QPalette::Disabled, QPalette::Base));
    }

    // Windows gives an inactive window a grey highlight: the current line must not fade
    // while a floating panel or a box has the keyboard.
    void theCurrentLineKeepsItsHighlightInAnInactiveWindow() {
        const QPalette system = QApplication::palette();
        QPalette windows_like = system;
        windows_like.setColor(QPalette::Inactive, QPalette::Highlight, QColor(240, 240, 240));
        windows_like.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
        QApplication::setPalette(windows_like);
        auto w = StartedWindow();
        const QPalette list = Find<QListWidget>(w.get(), "lstCom")->palette();
        QApplication::setPalette(system);
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
            QCOMPARE(list.color(QPalette::Inactive, role), list.color(QPalette::Active, role));
        }
    }

    void aScreenReaderFindsANameForEveryControl() {
        auto w = StartedWindow();
        const struct {
            const char* control;
            const char* name;
        } cases[] = {
            {"FixToolButtonDo", "Выполнить медленно"},
            {"FixToolButtonQuick", "Выполнить быстро"},
            {"FixToolButtonResult", "Выполнить сразу до конца"},
            {"FixToolButtonStop", "Стоп"},
            {"FixToolButtonKey", "Подсказка по задаче"},
            {"FixToolButtonControlGo", "Контрольный пуск"},
            {"CheckTimer", "Таймер: показывать время на задачу"},
        };
        for (const auto& c : cases) {
            QAccessibleInterface* control =
                QAccessible::queryAccessibleInterface(Find<QWidget>(w.get(), c.control));
            QVERIFY(control != nullptr);
            QCOMPARE(control->text(QAccessible::Name), U(c.name));
        }
        // The time limit's label and value as one name; the gauge's time left in words.
        QAccessibleInterface* limit =
            QAccessible::queryAccessibleInterface(Find<QLabel>(w.get(), "TimeIntLab2"));
        QVERIFY(limit->text(QAccessible::Name).startsWith(U("Время на ответ: ")));
        QVERIFY(limit->text(QAccessible::Name).size() > U("Время на ответ: ").size());
        clock_.Advance(1.0);
        QTest::qWait(250);
        QAccessibleInterface* gauge =
            QAccessible::queryAccessibleInterface(Find<QWidget>(w.get(), "TimeGauge"));
        QVERIFY2(gauge->text(QAccessible::Name).startsWith(U("Таймер: на задачу осталось ")),
                 qPrintable(gauge->text(QAccessible::Name)));
    }

    void theFieldAndTheTaskStripAreToldAfterARun() {
        auto w = StartedWindow();
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Find<QToolButton>(w.get(), "FixToolButtonResult")->click();
        QAccessibleInterface* field =
            QAccessible::queryAccessibleInterface(Find<FieldPanel>(w.get(), "pnl1"));
        const QString told = field->text(QAccessible::Description);
        QVERIFY2(told.contains(U("След: 2 отрезка.")), qPrintable(told));
        QVERIFY2(told.startsWith(U("Вертуня: столбец ")), qPrintable(told));

        // The control run: the strip tells the first task's mark.
        messages_.answers = {false, false};
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        QAccessibleInterface* strip =
            QAccessible::queryAccessibleInterface(Find<QLabel>(w.get(), "BottomImage"));
        const QString marks = strip->text(QAccessible::Description);
        QVERIFY2(marks.startsWith(U("задача 1 ")) && marks.contains(U("задача 2 не решалась")),
                 qPrintable(marks));
        QVERIFY(!marks.startsWith(U("задача 1 не решалась")));
    }
};

QTEST_MAIN(WorkWindowAccessTest)
#include "work_window_access_test.moc"
