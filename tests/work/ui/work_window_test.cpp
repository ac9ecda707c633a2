// The work window offscreen: its layout on a 1024-pixel screen, the stages and the hot
// keys. Message boxes are answered by the scripted messages.

#include "work/ui/work_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "algorithm/commands.h"
#include "editor/ui/algorithm_list.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "tasks/scoring.h"
#include "text/win1251.h"
#include "work/ui/time_gauge_strip.h"
#include "work/work_stages.h"

using namespace vertunya;

namespace {

// The expected pixel values in layoutOnA1024PixelScreen hold for this screen size alone.
// MakeWindow takes it by default, so tests that don't care about the screen also get a known
// layout.
const QRect kScreen1024(0, 0, 1024, 768);

using testing::Find;

}  // namespace

// Drives a real TfrmVeExe9 by the object names of its controls, then checks list rows, recorded
// boxes and the lesson's results. Qt Test calls init() before each test, which renews the lesson,
// the clock and the messages. A test then adjusts lesson_ and services_, builds its window and
// presses keys or buttons. The window works on these same members, so they must outlive it, which
// a window held in a test's local variable ensures. Renaming a control in the window breaks the
// lookups here.
class WorkWindowTest : public QObject {
    Q_OBJECT

  private:
    // The window records judgements in this very object, so tests read TaskResults and LevelPassed
    // from it after a run. Tests that need particular tasks change CurrentLevel before they build
    // the window.
    LessonState lesson_;
    // Collects the boxes in `shown` instead of opening them, so a judgement that asks questions
    // runs through without anyone to answer. A test with two phases clears `shown` between them.
    testing::ScriptedMessages messages_;
    // Lesson time moves only when a test moves it, while the window's Qt timers go on in real
    // time. After Advance() a test must therefore let the event loop run before the window can
    // notice the new time.
    testing::SettableClock clock_;

    // init() does not renew this member. A test that installs callbacks puts a default object back
    // at its end, because its lambdas hold references to local variables that are gone when it
    // returns.
    WorkWindowServices services_;

    // Services and lesson tasks have to be set before this call. The window is shown and pending
    // events are handled here because isVisible() is false for a child of a hidden window, and
    // sizes are settled only once the layout has run.
    std::unique_ptr<TfrmVeExe9> MakeWindow(QRect screen = kScreen1024) {
        auto window = std::make_unique<TfrmVeExe9>(lesson_, messages_, clock_, screen, services_);
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Начать and Разработка on the level's current task.
    std::unique_ptr<TfrmVeExe9> StartedWindow() {
        // The order matters: before the start NMainBegin is the one enabled menu item, and
        // NMainWork becomes usable only when the start has finished.
        auto w = MakeWindow();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        Find<QAction>(w.get(), "NMainWork")->trigger();
        return w;
    }

    // Gives the texts from top to bottom as shown, indents included. Callers often read one row
    // with value(i), which yields an empty string for a missing row, so a short list fails a
    // comparison instead of crashing.
    static QStringList Rows(TfrmVeExe9& w, const char* list) {
        QStringList rows;
        auto* l = Find<QListWidget>(&w, list);
        for (int i = 0; i < l->count(); ++i) rows << l->item(i)->text();
        return rows;
    }

    // The menu event a right click on row `row` brings; the menu is closed by the caller.
    static void OpenContextMenu(QListWidget* list, int row) {
        // The event goes to the viewport, in whose coordinates visualItemRect() answers, and the
        // global point is there to place the menu. sendEvent() returns only when the menu has
        // closed, so a caller must queue a timer that closes it before calling.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    }

    // The boxes shown so far as "caption|text".
    QStringList Shown() const {
        // Caption and text in one string let a single comparison check the number of boxes, their
        // order and their wording. The "\r" inside a text is kept as it is.
        QStringList shown;
        for (const auto& box : messages_.shown) {
            shown << QString::fromStdString(box.caption + "|" + box.text);
        }
        return shown;
    }

    // The window writes points with the system's decimal sign, so the expected text has to follow
    // the machine: "1,5" under a Russian locale, "1.5" under an English one. A sign that is not
    // one ASCII character, such as the Arabic one, is expected as a comma.
    static QString DecimalPoint() {
        const QString point = QLocale::system().decimalPoint();
        return point.size() == 1 && point.front().unicode() < 128 ? point : QStringLiteral(",");
    }

    // Rows count from zero. In the five-line skeleton rows 0 to 3 are the head down to "НАЧ" and
    // row 4 is "КОН", which is why 4 turns up so often as the expected value. An empty list gives
    // -1.
    static int CurrentRow(TfrmVeExe9& w) { return Find<QListWidget>(&w, "lstCom")->currentRow(); }

    // The controls each row of the stage table stands for, as "enabled" or "visible".
    static std::vector<bool> ItemStates(TfrmVeExe9& w, StageItem item) {
        // Returns one flag for each control, since one row of the table can stand for several:
        // RunButtons gives five flags, MenuBegin one. The caller compares each flag separately, so
        // a single button left in the wrong state is noticed.
        auto action = [&](const char* name) { return Find<QAction>(&w, name)->isEnabled(); };
        auto widget = [&](const char* name) { return Find<QWidget>(&w, name)->isEnabled(); };
        switch (item) {
            case StageItem::MenuBegin:
                return {action("NMainBegin")};
            case StageItem::MenuWork:
                return {action("NMainWork")};
            case StageItem::MenuDebug:
                return {action("NMainDebug")};
            case StageItem::MenuPattern:
                return {action("NMainPattern")};
            case StageItem::MenuOptim:
                return {action("NMainOptim")};
            case StageItem::MenuHelp:
                return {action("NMainHelp")};
            case StageItem::MenuSize:
                return {action("NMainSizeItem")};
            case StageItem::MenuQuit:
                return {action("NMainQuit")};
            case StageItem::RunButtons:
                return {widget("FixToolButtonDo"), widget("FixToolButtonQuick"),
                        widget("FixToolButtonResult"), widget("FixToolButtonStop"),
                        widget("FixToolButtonControlGo")};
            case StageItem::KeyButton:
                return {widget("FixToolButtonKey")};
            case StageItem::CommandPanel:
                return {
                    widget("LabelSystem1"),   widget("LabelSystem2"),  widget("LabelProcedures"),
                    widget("LabelControl1"),  widget("LabelControl2"), widget("PPButtonStep"),
                    widget("PPButtonJump"),   widget("PPButtonTurn"),  widget("PPButtonProc"),
                    widget("PPButtonDoProc"), widget("PPButtonIf"),    widget("PPButtonWhile")};
            case StageItem::AlgorithmList:
                return {widget("lstCom")};
            case StageItem::Statistics:
                return {Find<QWidget>(&w, "ListStatist")->isVisible()};
            case StageItem::TimeGauge:
                // TMPanel is a cover lying over the gauge, so the gauge counts as shown when the
                // cover is hidden. ForceItem turns the state round in the same way.
                return {!Find<QWidget>(&w, "TMPanel")->isVisible()};
        }
        // A value added to StageItem needs its own case above. An empty list would give the loop
        // in eachStageEntrySetsItsColumn nothing to compare.
        return {};
    }

    // Puts every control of a row into one state, so that "left as it was" can be seen.
    static void ForceItem(TfrmVeExe9& w, StageItem item, bool state) {
        // Used just for rows whose setting is Keep, where the state before the stage entry must be
        // known to tell whether it survived. On and Off rows are compared with a fixed result and
        // need no forcing.
        auto action = [&](const char* name) { Find<QAction>(&w, name)->setEnabled(state); };
        auto widget = [&](const char* name) { Find<QWidget>(&w, name)->setEnabled(state); };
        switch (item) {
            case StageItem::MenuSize:
                action("NMainSizeItem");
                break;
            case StageItem::KeyButton:
                widget("FixToolButtonKey");
                break;
            case StageItem::Statistics:
                Find<QWidget>(&w, "ListStatist")->setVisible(state);
                break;
            case StageItem::TimeGauge:
                Find<QWidget>(&w, "TMPanel")->setVisible(!state);
                break;
            default:
                // Aborts the run when the stage table says Keep for a row not handled above. Such
                // a row needs a case here that mirrors the one in ItemStates.
                qFatal("no forcing for this row");
        }
    }

  private slots:
    void init() {
        // The macro has to be a string literal, because it is joined to the path at compile time.
        // Loading the lesson afresh wipes the results and task numbers the previous test left.
        lesson_ = testing::FirstLevelLesson(VERTUNYA_TEST_DATA_DIR "/work_window_data");
        // Ten o'clock is an hour before the end of the lesson, which
        // gaugeShrinksAsTheTasksTimeRunsOut relies on for its countdown text.
        clock_.SetTime(10, 0);
        messages_ = testing::ScriptedMessages{};
    }

    void layoutOnA1024PixelScreen() {
        auto w = MakeWindow();
        // Unit is the pixel size the layout is scaled by. With 10 the field panel pnl1, 52 units
        // wide, comes to the 520 pixels checked below.
        QCOMPARE(w->Geometry().Unit, 10);
        QCOMPARE(w->Geometry().HalfRows, 16);
        // 686 is the client height left of the screen's 768 after the frame and the menu. The
        // status bar must end exactly there, which is checked again further down.
        QCOMPARE(w->centralWidget()->height(), 686);
        QCOMPARE(w->width(), 1024);
        QCOMPARE(Find<QWidget>(w.get(), "lstCom")->size(), QSize(290, 520));
        QCOMPARE(Find<QWidget>(w.get(), "pnl1")->size(), QSize(520, 520));
        QCOMPARE(Find<QWidget>(w.get(), "ToolBarAlg")->geometry(), QRect(217, 1, 272, 25));
        QCOMPARE(Find<QWidget>(w.get(), "PanelProc")->geometry(), QRect(8, 136, 265, 169));
        QCOMPARE(Find<QWidget>(w.get(), "PanelComment")->geometry(), QRect(120, 240, 281, 65));
        for (const char* name :
             {"FixToolButtonDo", "FixToolButtonStop", "FixToolButtonControlGo"}) {
            QCOMPARE(Find<QWidget>(w.get(), name)->size(), QSize(24, 23));
        }
        const QFont list_font = Find<QWidget>(w.get(), "lstCom")->font();
        QCOMPARE(list_font.pixelSize(), 13);
        // The status bar's three panels, at the bottom of the client area.
        QCOMPARE(Find<QWidget>(w.get(), "StatusPanel1")->width(), 250);
        QCOMPARE(Find<QWidget>(w.get(), "StatusPanel2")->width(), 380);
        // The lesson countdown's panel is 150 pixels or as wide as its widest text needs: a
        // timetable can leave any count of hours up to 23, each with its own word.
        auto* countdown = Find<QLabel>(w.get(), "StatusPanel3");
        int widest = 150;
        // Below an hour the text carries seconds, so each second is tried; from 3600 on, steps of
        // a minute are enough. That makes 3599 texts and then 1380 more, up to 23 hours 59
        // minutes.
        for (int left = 1; left < 86400; left += left < 3600 ? 1 : 60) {
            // LessonLeftText() takes the time left as a fraction of a day, so half an hour is 1800
            // / 86400, about 0.0208. It returns Windows-1251 text, which must become UTF-8 before
            // Qt can show it.
            countdown->setText(
                QString::fromStdString(Win1251ToUtf8(LessonLeftText(left / 86400.0))));
            widest = std::max(widest, countdown->sizeHint().width());
            QVERIFY2(countdown->sizeHint().width() <= countdown->width(),
                     qPrintable(countdown->text()));
        }
        // The loop proved that no text is cut off. This equality adds the other half: the panel is
        // no wider than the widest text or the minimum of 150 pixels asks for.
        QCOMPARE(countdown->width(), widest);
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        // The same holds for right() in the checks of the marks row.
        QCOMPARE(Find<QWidget>(w.get(), "StatusBar1")->geometry().bottom() + 1, 686);
        // The controls of the task marks row do not overlap one another.
        const QRect label = Find<QWidget>(w.get(), "QNmbLab")->geometry();
        const QRect frame = Find<QWidget>(w.get(), "NQBevel")->geometry();
        const QRect limit1 = Find<QWidget>(w.get(), "TimeIntLab1")->geometry();
        // The gaps are fixed: 5 pixels between the label and the frame, 50 between the frame and
        // the first time label. right() + 1 is the first free pixel after a control.
        QCOMPARE(frame.left(), label.right() + 1 + 5);
        QCOMPARE(limit1.left(), frame.right() + 1 + 50);
        QCOMPARE(frame.top(), 646);
        // Every control lies inside the client area.
        for (QWidget* child : w->centralWidget()->findChildren<QWidget*>()) {
            // findChildren() also finds grandchildren, whose geometry is relative to their own
            // parent. Only direct children can be compared with the central widget's rectangle.
            if (child->parentWidget() != w->centralWidget()) continue;
            QVERIFY2(w->centralWidget()->rect().contains(child->geometry()),
                     qPrintable(child->objectName()));
        }
    }

    void layoutOnAWideScreenFitsItsHeight() {
        auto w = MakeWindow(QRect(0, 0, 1920, 1080));
        QCOMPARE(w->width(), 1920);
        // The width is filled completely but the height is only bounded, so on a wide screen it is
        // the height that limits the unit. A unit of 14 would make pnl1 52 * 14 = 728 pixels wide.
        QVERIFY(w->height() <= 1080);
        QVERIFY(w->Geometry().Unit >= 14);
        QCOMPARE(Find<QWidget>(w.get(), "pnl1")->width(), 52 * w->Geometry().Unit);
    }

    void menuCaptionsKeepTheirBlanks() {
        auto w = MakeWindow();
        QCOMPARE(Find<QAction>(w.get(), "NMainBegin")->text(),
                 QString::fromUtf8("Начать              "));
        QCOMPARE(Find<QAction>(w.get(), "NMainQuit")->text(), QString::fromUtf8("Выход       "));
        QCOMPARE(Find<QAction>(w.get(), "NMainSizeItem")->text(),
                 QString::fromUtf8("Размер поля       "));
        // The ampersand marks the second 4 as the key that picks this item. text() returns it
        // along with the caption, so it belongs to the expected string.
        QCOMPARE(Find<QAction>(w.get(), "N1414")->text(), QString::fromUtf8("14 х 1&4"));
        const QList<QAction*> items = w->menuBar()->actions();
        QCOMPARE(items.size(), 8);
        QCOMPARE(items.front()->objectName(), QStringLiteral("NMainBegin"));
        QCOMPARE(items.back()->objectName(), QStringLiteral("NMainQuit"));
        QCOMPARE(Find<QAction>(w.get(), "NMainHelp")->property("menuHint").toString(),
                 QString::fromUtf8("О \"вертуне\""));
        // property() gives an invalid value for a name that was never set, and its string is
        // empty. An item without a hint therefore passes whether the hint was left out or set to
        // nothing.
        QVERIFY(Find<QAction>(w.get(), "NMainPattern")->property("menuHint").toString().isEmpty());
        QCOMPARE(Find<QWidget>(w.get(), "FixToolButtonStop")->toolTip(),
                 QString::fromUtf8("Прервать выполнение"));
        QCOMPARE(Find<QWidget>(w.get(), "PPButtonStep")->toolTip(),
                 QString::fromUtf8("ШАГ – перемещение \"Вертуни\" на один шаг вперёд с "
                                   "рисованием следа "));
        // An item is as wide as its caption and 24 pixels more: the blanks widen it.
        const QRect begin = w->menuBar()->actionGeometry(items.front());
        const QFontMetrics metrics(w->menuBar()->font());
        // horizontalAdvance() counts trailing blanks, unlike a bounding rectangle, which is why
        // the caption's padding shows up in the width.
        QCOMPARE(begin.width(), metrics.horizontalAdvance(items.front()->text()) + 24);
    }

    void eachStageEntrySetsItsColumn() {
        const std::array<WorkStage, 4> stages = {WorkStage::BeforeStart, WorkStage::Begin,
                                                 WorkStage::Development, WorkStage::Debugging};
        for (WorkStage stage : stages) {
            for (StageItem item : kAllStageItems) {
                // The expected outcome is read from the stage table itself, so this checks that
                // the window obeys the table, not that the table is right. Changing a setting
                // there needs no change here.
                const StageSetting setting = StageSettingOf(stage, item);
                // For a Keep row the two passes force the row off and on and expect it to stay so.
                // For other rows they vary only the tick of the time gauge, which decides
                // ShownIfTicked and must not disturb the rest.
                for (bool before : {false, true}) {
                    auto w = MakeWindow();
                    auto* tick = Find<QCheckBox>(w.get(), "CheckTimer");
                    tick->setChecked(before);
                    // Forcing comes after the tick is set, because ticking may itself move the
                    // cover of the gauge, and before EnterStage(), whose effect is being measured.
                    if (setting == StageSetting::Keep) ForceItem(*w, item, before);
                    w->EnterStage(stage);
                    bool expected = before;
                    switch (setting) {
                        case StageSetting::Keep:
                            expected = before;
                            break;
                        case StageSetting::On:
                        case StageSetting::Shown:
                            expected = true;
                            break;
                        case StageSetting::Off:
                        case StageSetting::Hidden:
                        case StageSetting::Covered:
                            expected = false;
                            break;
                        case StageSetting::ShownIfTicked:
                            // Read after the stage entry, so the gauge is compared with the tick
                            // as it stands then.
                            expected = tick->isChecked();
                            break;
                    }
                    for (bool state : ItemStates(*w, item)) {
                        QVERIFY2(state == expected,
                                 qPrintable(QStringLiteral("%1 in stage %2")
                                                .arg(QString::fromLatin1(StageItemName(item)))
                                                .arg(static_cast<int>(stage))));
                    }
                }
            }
        }
    }

    void beforeStartOnlyBeginIsEnabledButTheCloseBoxCloses() {
        auto w = MakeWindow();
        for (QAction* item : w->menuBar()->actions()) {
            QCOMPARE(item->isEnabled(), item->objectName() == QStringLiteral("NMainBegin"));
        }
        // NMainQuit is disabled at this point, so the window's own close box is the way out.
        // close() returns true when the window accepts at once, unlike in the middle of a slow
        // run.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
    }

    void hotKeysClickTheirButtonOnlyWhileItIsEnabled() {
        auto w = MakeWindow();
        auto* comment = Find<QLineEdit>(w.get(), "EditComment");
        for (const CommandRow& row : kCommandTable) {
            // hot_key counts from 1, and Qt numbers its function keys one after another: hot key 7
            // gives Key_F1 + 6, which is F7.
            const auto key = static_cast<Qt::Key>(Qt::Key_F1 + row.hot_key - 1);
            const std::string button(row.button);
            // One spy covers the three stages and is never reset, so the later counts build on the
            // earlier ones.
            QSignalSpy clicks(Find<QPushButton>(w.get(), button.c_str()), &QPushButton::clicked);
            w->EnterStage(WorkStage::BeforeStart);
            QTest::keyClick(w->centralWidget(), key);
            w->EnterStage(WorkStage::Debugging);
            QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), key);
            // The key is pressed once before the start and once in Отладка, so each stage in which
            // the button is enabled adds one click. A command usable only in Разработка gives 0
            // here and 2 after the last comparison.
            const int outside = (row.stages.before_start ? 1 : 0) + (row.stages.debugging ? 1 : 0);
            QCOMPARE(clicks.count(), outside);
            w->EnterStage(WorkStage::Development);
            // Whatever has the focus, and whatever Ctrl or Alt say.
            QTest::keyClick(comment, key);
            QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), key, Qt::ControlModifier);
            QCOMPARE(clicks.count(), outside + (row.stages.development ? 2 : 0));
        }
    }

    void shiftKeysActOnTheMenuOnlyWhenItsItemIsEnabled() {
        auto w = MakeWindow();
        // In Qt the shortcut of a menu action works only while its window is the active one.
        w->activateWindow();
        w->EnterStage(WorkStage::Debugging);
        QSignalSpy work(Find<QAction>(w.get(), "NMainWork"), &QAction::triggered);
        QSignalSpy jump(Find<QPushButton>(w.get(), "PPButtonJump"), &QPushButton::clicked);
        // From Отладка this leads back to Разработка, as the enabled ШАГ button shows. That also
        // disables NMainWork, so the same keys pressed a second time must find it unusable.
        QTest::keyClick(w->centralWidget(), Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(work.count(), 1);
        QVERIFY(Find<QWidget>(w.get(), "PPButtonStep")->isEnabled());
        // In Разработка Shift+F2 does nothing, and Shift+F3 is Отладка's, not ПРЫЖОК.
        QSignalSpy step(Find<QPushButton>(w.get(), "PPButtonStep"), &QPushButton::clicked);
        // The dangerous outcome is that Shift is ignored and the key counts as plain F2, inserting
        // a step. The spy on PPButtonStep would show that.
        QTest::keyClick(w->centralWidget(), Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(work.count(), 1);
        QCOMPARE(step.count(), 0);
        QSignalSpy debug(Find<QAction>(w.get(), "NMainDebug"), &QAction::triggered);
        QTest::keyClick(w->centralWidget(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(debug.count(), 1);
        QCOMPARE(jump.count(), 0);
    }

    void patternClickedTwiceLeavesThePanelAsItWas() {
        auto w = MakeWindow();
        w->EnterStage(WorkStage::Development);
        auto* pattern = Find<QWidget>(w.get(), "pnlPattern");
        QVERIFY(!pattern->isVisible());
        // The item switches the panel over each time: hidden, shown, hidden again.
        Find<QAction>(w.get(), "NMainPattern")->trigger();
        QVERIFY(pattern->isVisible());
        Find<QAction>(w.get(), "NMainPattern")->trigger();
        QVERIFY(!pattern->isVisible());
    }

    void beginShowsTheTaskAndItsSkeleton() {
        auto w = MakeWindow();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        QVERIFY(messages_.shown.empty());
        QCOMPARE(Rows(*w, "lstTsk"),
                 QStringList({QString::fromUtf8("Доведите Вертуню из точки А в точку Б"),
                              QString::fromUtf8("и поверните его на север.")}));
        QCOMPARE(Rows(*w, "lstCom"),
                 QStringList({QString::fromUtf8("АЛГОРИТМ ПУТЬ_1"),
                              QString::fromUtf8("    Дано: Исполнитель в т.А"),
                              QString::fromUtf8("    Надо: Исполнитель в т.Б"),
                              QString::fromUtf8("НАЧ"), QString::fromUtf8("КОН")}));
        // "КОН" is current so that the first command goes in just above it, inside the body.
        QCOMPARE(CurrentRow(*w), 4);
        // The total counts the head and the end along with the body, so the bare skeleton already
        // has 5 lines.
        QCOMPARE(Rows(*w, "ListStatist").value(8), QString::fromUtf8("Итого:  строк   .....5"));
        // The start has finished: Разработка is on, the editor still off.
        QVERIFY(Find<QAction>(w.get(), "NMainWork")->isEnabled());
        QVERIFY(!Find<QWidget>(w.get(), "PPButtonStep")->isEnabled());
        QVERIFY(!Find<QAction>(w.get(), "NMainSizeItem")->isEnabled());
    }

    void hotKeyInsertsWhileTheCommentFieldHasTheFocus() {
        auto w = StartedWindow();
        Find<QAction>(w.get(), "N7")->trigger();
        auto* comment = Find<QLineEdit>(w.get(), "EditComment");
        QVERIFY(Find<QWidget>(w.get(), "PanelComment")->isVisible());
        // The key goes to the comment field itself, as it would while the pupil is typing there.
        // The window must take it before the field does.
        QTest::keyClick(comment, Qt::Key_F2);
        QTest::keyClick(comment, Qt::Key_F2);
        QTest::keyClick(comment, Qt::Key_F4);
        QCOMPARE(Rows(*w, "lstCom").mid(4),
                 QStringList({QString::fromUtf8("    ШАГ"), QString::fromUtf8("    ШАГ"),
                              QString::fromUtf8("    ПОВОРОТ"), QString::fromUtf8("КОН")}));
        // A command goes in above the current line, and "КОН" stays current while it moves down:
        // three commands take it from row 4 to row 7.
        QCOMPARE(CurrentRow(*w), 7);
        QCOMPARE(Rows(*w, "ListStatist").value(2), QString::fromUtf8("команд     ..............3"));
        // The comment itself goes in with Enter, above the current line.
        comment->insert(QString::fromUtf8("два шага"));
        QTest::keyClick(comment, Qt::Key_Return);
        QVERIFY(!Find<QWidget>(w.get(), "PanelComment")->isVisible());
        // The comment takes row 7, unindented, and pushes "КОН" to row 8. With 5 skeleton lines, 3
        // commands and 1 comment the list has 9 rows, the count expected again after the key in
        // Отладка.
        QCOMPARE(Rows(*w, "lstCom").value(7), QString::fromUtf8("//два шага"));
        // In Отладка the same key does nothing.
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), Qt::Key_F2);
        QCOMPARE(Rows(*w, "lstCom").size(), 9);
    }

    void branchChooserOpensBesideItsButton() {
        auto w = StartedWindow();
        QTest::keyClick(w->centralWidget(), Qt::Key_F7);
        auto* chooser = Find<QWidget>(w.get(), "PanelIf");
        auto* panel = Find<QWidget>(w.get(), "PPPanelSystCom");
        auto* opener = Find<QWidget>(w.get(), "PPButtonIf");
        QVERIFY(chooser->isVisible());
        // The opener's top is relative to its panel, so the panel's own top is added to reach the
        // chooser's coordinates. The chooser starts at the first pixel to the right of the panel.
        QCOMPARE(chooser->pos(), QPoint(panel->geometry().right() + 1,
                                        panel->geometry().top() + opener->geometry().top()));
        // Esc on its button only hides it.
        QTest::keyClick(Find<QWidget>(w.get(), "ButtonIf"), Qt::Key_Escape);
        QVERIFY(!chooser->isVisible());
        // Opening the chooser inserts nothing. The branch is built only when one of its buttons is
        // pressed, so after Esc the skeleton still has its 5 lines.
        QCOMPARE(Rows(*w, "lstCom").size(), 5);
        QTest::keyClick(w->centralWidget(), Qt::Key_F7);
        Find<QPushButton>(w.get(), "ButtonIf")->click();
        QVERIFY(!chooser->isVisible());
        QCOMPARE(Rows(*w, "lstCom").mid(4, 4),
                 QStringList({QString::fromUtf8("    ЕСЛИ впереди стена"),
                              QString::fromUtf8("       ТО"), QString::fromUtf8("       ИНАЧЕ"),
                              QString::fromUtf8("    ВСЁ")}));
        // The current line is "ИНАЧЕ", row 6, so the next command lands above it and thus in the
        // "ТО" part, as the F2 further down shows by its deeper indent.
        QCOMPARE(CurrentRow(*w), 6);
        // The Delete key leaves a branch head alone and removes a command.
        Find<QListWidget>(w.get(), "lstCom")->setCurrentRow(4);
        QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), Qt::Key_Delete);
        // The branch added 4 lines to the skeleton's 5. Taking only its head would leave the other
        // three without a beginning, so Delete must change nothing here.
        QCOMPARE(Rows(*w, "lstCom").size(), 9);
        Find<QListWidget>(w.get(), "lstCom")->setCurrentRow(6);
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        QCOMPARE(Rows(*w, "lstCom").value(6), QString::fromUtf8("           ШАГ"));
        // After the insertion the current line is no longer the new command, so it is selected
        // again before Delete. The list goes from 9 rows to 10 and back to 9.
        Find<QListWidget>(w.get(), "lstCom")->setCurrentRow(6);
        QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), Qt::Key_Delete);
        QCOMPARE(Rows(*w, "lstCom").size(), 9);
        QCOMPARE(Rows(*w, "lstCom").value(6), QString::fromUtf8("       ИНАЧЕ"));
    }

    void selectingALineIsAdjusted() {
        auto w = StartedWindow();
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        QTest::keyClick(w->centralWidget(), Qt::Key_F8);
        Find<QPushButton>(w.get(), "ButtonWhileNot")->click();
        // Lines: 4 head, 5 НЦ, 6 КЦ (current), 7 КОН.
        QCOMPARE(CurrentRow(*w), 6);
        // Up onto НЦ makes the line below it current again.
        list->setFocus();
        // The key first moves the selection from row 6 to row 5, the "НЦ" line, and the window
        // then corrects it to row 6. A command inserted there goes into the loop's body.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(CurrentRow(*w), 6);
        // A click on the head works; a click on a header line gives line 4.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(4)).center());
        QCOMPARE(CurrentRow(*w), 4);
        // Rows 0 to 3 are the fixed head. Row 4 is the first place where a command may go, so a
        // click higher up ends there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(CurrentRow(*w), 4);
        // A right click leaves the current line where it is.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->item(6)).center());
        // Queued before the menu opens, because OpenContextMenu() does not return until the menu
        // is closed. The timer fires inside the menu's own event loop.
        QTimer::singleShot(0, w.get(), [&] { Find<QMenu>(w.get(), "ComMenu")->close(); });
        OpenContextMenu(list, 6);
        QCOMPARE(CurrentRow(*w), 4);
    }

    void procedurePanelDescribesAndCalls() {
        auto w = StartedWindow();
        auto* describe = Find<QPushButton>(w.get(), "PPButtonProc");
        auto* call = Find<QPushButton>(w.get(), "PPButtonDoProc");
        auto* panel = Find<QWidget>(w.get(), "PanelProc");
        auto* field = Find<QLineEdit>(w.get(), "EditNewProc");
        auto* names = Find<QListWidget>(w.get(), "ListBoxProc");
        QTest::keyClick(w->centralWidget(), Qt::Key_F6);
        QVERIFY(panel->isVisible());
        // While the panel is open the button for the other action is disabled: opened by F6 to
        // call, it blocks describing, and opened by F5 it blocks calling. Closing the panel
        // enables both again.
        QVERIFY(!describe->isEnabled());
        QVERIFY(call->isEnabled());
        // A name beginning with a digit is refused and the panel stays open.
        QTest::keyClicks(field, QStringLiteral("1a"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown.back().text,
                 std::string("Имя процедуры должно начинаться с буквы"));
        QVERIFY(panel->isVisible());
        field->clear();
        field->insert(QString::fromUtf8("круг"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!panel->isVisible());
        QVERIFY(describe->isEnabled());
        // Calling an unknown name adds the call above "КОН" and an empty description after it.
        // That is 1 and 2 lines on top of the 5, so 8 rows, and the refused second description
        // must leave them at 8.
        QCOMPARE(Rows(*w, "lstCom").mid(4),
                 QStringList({QString::fromUtf8("    ДЕЛАЙ круг"), QString::fromUtf8("КОН"),
                              QString::fromUtf8("ПРОЦЕДУРА круг"),
                              QString::fromUtf8("КОНЕЦ ПРОЦЕДУРЫ")}));
        QCOMPARE(names->count(), 1);
        // Describing it again is refused; Enter in the list closes the panel whatever
        // became of the name.
        QTest::keyClick(w->centralWidget(), Qt::Key_F5);
        QVERIFY(!call->isEnabled());
        // The new name stayed selected; with one name Up and Down stay on it.
        QCOMPARE(names->currentRow(), 0);
        QTest::keyClick(names, Qt::Key_Up);
        QCOMPARE(names->currentRow(), 0);
        QTest::keyClick(names, Qt::Key_Down);
        QCOMPARE(names->currentRow(), 0);
        QTest::keyClick(names, Qt::Key_Return);
        QCOMPARE(messages_.shown.back().text, std::string("Процедура с именем круг уже описана"));
        QVERIFY(!panel->isVisible());
        QVERIFY(describe->isEnabled());
        QVERIFY(call->isEnabled());
        QCOMPARE(Rows(*w, "lstCom").size(), 8);
    }

    void contextMenuIsEnabledByTheCurrentLine() {
        auto w = StartedWindow();
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        auto* menu = Find<QMenu>(w.get(), "ComMenu");
        QTest::keyClick(w->centralWidget(), Qt::Key_F7);
        Find<QPushButton>(w.get(), "ButtonIfNot")->click();
        list->setCurrentRow(4);
        std::vector<bool> seen;
        // The states are read while the menu is open, since they are set for the current line as
        // it opens. Row 4 is the head of a branch.
        QTimer::singleShot(0, w.get(), [&] {
            for (const char* name : {"N1", "N3", "N2", "N6", "N4", "N5", "N7", "N10", "N11"}) {
                seen.push_back(Find<QAction>(w.get(), name)->isEnabled());
            }
            menu->close();
        });
        OpenContextMenu(list, 4);
        // The flags follow the order of the names in the timer. On a branch head N3, which removes
        // the whole construction, is offered, while N1, N2 and N6 are not.
        QCOMPARE(seen,
                 (std::vector<bool>{false, true, false, false, true, true, true, true, true}));
        // Удалить конструкцию on the head removes the whole branch.
        Find<QAction>(w.get(), "N3")->trigger();
        QCOMPARE(Rows(*w, "lstCom").size(), 5);
    }

    void saveAndLoadGoThroughTheirDialogs() {
        const QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString folder = temporary.path();
        const std::string path = QDir(folder).filePath(QStringLiteral("a.txt")).toStdString();
        // Each callback stands in for a dialog and returns the chosen path at once. The path is
        // captured by reference, so it has to live as long as the window may ask for it.
        services_.choose_save_file = [&](QWidget*) { return std::optional<std::string>(path); };
        services_.choose_open_file = [&](QWidget*) { return std::optional<std::string>(path); };
        auto w = StartedWindow();
        Find<QAction>(w.get(), "N10")->trigger();
        QFile saved(QString::fromStdString(path));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds one byte for each character and two for each line end. The skeleton's
        // lines have 15, 27, 27, 3 and 3 characters, together 75, and five line ends add 10, which
        // makes 85.
        QCOMPARE(saved.size(), 85);
        saved.close();
        QTest::keyClick(w->centralWidget(), Qt::Key_F3);
        // The extra command makes the screen differ from the file, so that the return to 5 rows
        // proves the file replaced the algorithm.
        QCOMPARE(Rows(*w, "lstCom").size(), 6);
        Find<QAction>(w.get(), "N11")->trigger();
        QCOMPARE(Rows(*w, "lstCom").size(), 5);
        QCOMPARE(CurrentRow(*w), 4);
        QVERIFY(Find<QAction>(w.get(), "NMainDebug")->isEnabled());
        // A cancelled dialog changes nothing.
        services_.choose_open_file = [](QWidget*) { return std::optional<std::string>(); };
        auto other = StartedWindow();
        QTest::keyClick(other->centralWidget(), Qt::Key_F3);
        Find<QAction>(other.get(), "N11")->trigger();
        QCOMPARE(Rows(*other, "lstCom").size(), 6);
        services_ = WorkWindowServices{};
    }

    void fileDialogsSpeakRussian() {
        struct Case {
            std::function<std::optional<std::string>(QWidget*)> choose;
            const char* title;
            const char* accept;
        };
        for (const Case& c :
             {Case{ChooseAlgorithmFileToSave, "Сохранить алгоритм в файле", "Сохранить"},
              Case{ChooseAlgorithmFileToOpen, "Укажите имя открываемого файла", "Открыть"}}) {
            QString title;
            QStringList labels;
            QStringList buttons;
            // choose() blocks until its dialog closes, so the timer is queued first and runs
            // inside the dialog's event loop. The results are gathered in local variables and
            // compared after the dialog has gone, when a failed check cannot leave it open.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;
                title = dialog->windowTitle();
                for (const auto part :
                     {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                      QFileDialog::Accept, QFileDialog::Reject}) {
                    labels << dialog->labelText(part);
                }
                for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    // A button's text is set separately from the label that labelText() reports,
                    // so both are checked. The buttons can be found only because this is Qt's own
                    // dialog, as a native one has no child widgets.
                    if (button->isVisible()) buttons << button->text();
                }
                dialog->reject();
            });
            // Rejecting the dialog must come back as an empty optional, the same answer the window
            // takes for a cancelled choice.
            QCOMPARE(c.choose(nullptr), std::optional<std::string>());
            QCOMPARE(title, QString::fromUtf8(c.title));
            QCOMPARE(labels,
                     (QStringList{QString::fromUtf8("Папка:"), QString::fromUtf8("Имя файла:"),
                                  QString::fromUtf8("Тип файлов:"), QString::fromUtf8(c.accept),
                                  QString::fromUtf8("Отмена")}));
            // The buttons the pupil presses show the same words.
            QVERIFY2(buttons.contains(QString::fromUtf8(c.accept)), qPrintable(buttons.join('|')));
            QVERIFY2(buttons.contains(QString::fromUtf8("Отмена")), qPrintable(buttons.join('|')));
        }
    }

    void studyTaskStartsWithTheOptimalSolutionAndItsPage() {
        lesson_.CurrentLevel.TaskNumbers = {103, 101};
        std::vector<int> pages;
        services_.show_study_page = [&](QWidget*, const std::string& dir, int task, int level) {
            if (dir == lesson_.ProgramDir && level == 1) pages.push_back(task);
            // Returning false tells the window that there is no page for the task. Only calls with
            // the right folder and level are recorded, so a wrong argument shows up as a missing
            // entry in `pages`.
            return false;
        };
        auto w = MakeWindow();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        // The start asks for the page without being told to. A missing page passes silently here:
        // the single message counted at the end comes from the hint button.
        QCOMPARE(pages, std::vector<int>{103});
        QCOMPARE(Rows(*w, "lstCom").size(), 10);
        QCOMPARE(Rows(*w, "lstCom").value(4), QString::fromUtf8("    ДЕЛАЙ два"));
        QCOMPARE(CurrentRow(*w), 4);
        // The ready solution brings a procedure with it, so the name list must be filled from the
        // loaded text and not only by what the pupil types.
        QCOMPARE(Rows(*w, "ListBoxProc"), QStringList{QString::fromUtf8("два")});
        QVERIFY(Find<QWidget>(w.get(), "FixToolButtonKey")->isEnabled());
        // Before it is pressed, the hint button tells that a hint costs the task's points.
        QVERIFY(Find<QToolButton>(w.get(), "FixToolButtonKey")
                    ->toolTip()
                    .contains(QString::fromUtf8("баллы за неё не начисляются")));
        // Its page is missing: the hint button says so and the task stays a study task.
        Find<QToolButton>(w.get(), "FixToolButtonKey")->click();
        QCOMPARE(pages, (std::vector<int>{103, 103}));
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown.back().text,
                 std::string("Подсказка по задаче отсутствует. Используйте пункт меню "
                             "\"Оптимально\""));
        services_ = WorkWindowServices{};
    }

    void aLevelIsPlayedToItsEnd() {
        auto w = MakeWindow();
        auto* status1 = Find<QLabel>(w.get(), "StatusPanel1");
        QCOMPARE(Find<QLabel>(w.get(), "StatusPanel2")->text(),
                 QString::fromUtf8("Уровень: 1 (1") + DecimalPoint() +
                     QString::fromUtf8("5 баллов за задачу).  Требуется решить: 2 из 2 задач"));
        // The first task: Начать, Разработка, F2 F2 F4, Отладка, a run at full speed.
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        QCOMPARE(Find<QLabel>(w.get(), "TimeIntLab2")->text(), QString::fromUtf8(" 5 мин 0 сек"));
        Find<QAction>(w.get(), "NMainWork")->trigger();
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F2, Qt::Key_F4}) {
            QTest::keyClick(w->centralWidget(), key);
        }
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Find<QToolButton>(w.get(), "FixToolButtonResult")->click();
        QVERIFY(messages_.shown.empty());
        // The run ended on "КОН", which is marked; the buttons are back.
        QCOMPARE(CurrentRow(*w), 7);
        QVERIFY(Find<QWidget>(w.get(), "FixToolButtonControlGo")->isEnabled());
        QVERIFY(Find<QWidget>(w.get(), "FixToolButtonKey")->isEnabled());
        // The control run: the verdict, the save question, and the next task waits.
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        // The whole exchange happens inside the click: the control run, the verdict, the save
        // question and the passage to the next task. By the time click() returns, the results can
        // be read.
        QCOMPARE(Shown(),
                 QStringList({QString::fromUtf8("Сообщение|Поздравляем!\rВы нашли оптимальное "
                                                "решение!"),
                              QString::fromUtf8("Сохранить алгоритм|Сохранить текст алгоритма в "
                                                "файле?")}));
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskSolved);
        QVERIFY(status1->text().endsWith(QString::fromUtf8("Сумма баллов = 1") + DecimalPoint() +
                                         QStringLiteral("5")));
        QVERIFY(w->isVisible());
        // Judging the task clears its algorithm, covers the gauge and goes back to the state
        // before the start. The next task's clock must not run until the pupil begins it.
        QVERIFY(Rows(*w, "lstCom").isEmpty());
        QVERIFY(Find<QAction>(w.get(), "NMainBegin")->isEnabled());
        QVERIFY(!Find<QWidget>(w.get(), "FixToolButtonControlGo")->isEnabled());
        QVERIFY(Find<QWidget>(w.get(), "TMPanel")->isVisible());
        // The second task has a movable wall; the pupil judges an empty algorithm and says
        // No to every question: the level ends and the window closes.
        messages_.shown.clear();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        Find<QAction>(w.get(), "NMainWork")->trigger();
        QVERIFY(Find<QTimer>(w.get(), "Timer1")->isActive());
        QVERIFY(!Find<QTimer>(w.get(), "Timer2")->isActive());
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        // The run fails with the wall in its first place, so there is no box for a second one. The
        // verdict on the algorithm comes first, then the offer to compare, then the save question.
        QCOMPARE(Shown(),
                 QStringList({QString::fromUtf8("Сообщение|Алгоритм исполнен\rпри расположении "
                                                "стенки: 1 "),
                              QString::fromUtf8("Сообщение об ошибке в алгоритме|Вы не попали в "
                                                "точку Б!"),
                              QString::fromUtf8("Сравните ваше решение с оптимальным|Ваше решение "
                                                "НЕ верно!\rПоказать оптимальное решение?"),
                              QString::fromUtf8("Сохранить алгоритм|Сохранить текст алгоритма в "
                                                "файле?")}));
        QCOMPARE(lesson_.Levels[0].TaskResults[1], kTaskNotSolved);
        // One task of the required two is solved, so the level is not passed. With no task left
        // the window closes itself and its timers must stop.
        QVERIFY(!lesson_.LevelPassed[0]);
        QVERIFY(!w->isVisible());
        QVERIFY(!Find<QTimer>(w.get(), "Timer5")->isActive());
    }

    void closingDuringASlowRunStopsTheRunFirst() {
        lesson_.CurrentLevel.TaskNumbers = {102, 101};
        auto w = StartedWindow();
        for (int i = 0; i < 4; ++i) QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        // Starts as true so that the test fails if the timer that calls close() never fires.
        // `locked`, empty at first, guards against the same thing.
        bool closed_at_once = true;
        // The click does not return until the run ends, so it is made from a timer inside
        // ShowModal(). The later timer can still fire because the slow run handles events between
        // its steps.
        QTimer::singleShot(50, w.get(),
                           [&] { Find<QToolButton>(w.get(), "FixToolButtonDo")->click(); });
        std::vector<bool> locked;
        QTimer::singleShot(700, w.get(), [&] {
            // In the middle of the run the stage commands, the size menu and Выход are off.
            for (const char* name : {"NMainWork", "NMainSizeItem", "NMainQuit"}) {
                locked.push_back(!Find<QAction>(w.get(), name)->isEnabled());
            }
            closed_at_once = w->close();
        });
        // Returns when the window has closed, which happens here only after the run has noticed
        // the request and stopped.
        w->ShowModal();
        // The close waited for the run, which ended at its next yield without a message.
        QVERIFY(!closed_at_once);
        QCOMPARE(locked, (std::vector<bool>{true, true, true}));
        QVERIFY(!w->isVisible());
        QVERIFY(messages_.shown.empty());
        // A run broken off by closing is no attempt at the task, so nothing may be recorded for
        // it.
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskNotDone);
        // The window is destroyed first, and then the events still queued are handled, to show
        // that none of them reaches back to it.
        w.reset();
        QApplication::processEvents();
    }

    void timeOutDuringADebugRunJudgesAfterTheRun() {
        // With a single task in the level the judgement also ends the level, which is why the
        // window must be closed at the end.
        lesson_.CurrentLevel.TaskCount = 1;
        lesson_.CurrentLevel.TaskNumbers = {102};
        auto w = StartedWindow();
        for (int i = 0; i < 4; ++i) QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        // The task's minute runs out while the first placement is being run.
        QTimer::singleShot(600, w.get(), [&] { clock_.Advance(61.0); });
        Find<QToolButton>(w.get(), "FixToolButtonDo")->click();
        // The debug run ended without its placement message; the control run then ran
        // whole, both placements included.
        QCOMPARE(Shown(),
                 QStringList({QString::fromUtf8("Проверка решения задачи|Истекло время решения "
                                                "задачи, но ваше решение будет проверено."),
                              QString::fromUtf8("Сообщение|Алгоритм исполнен\rпри расположении "
                                                "стенки: 1 "),
                              QString::fromUtf8("Сообщение|Алгоритм исполнен\rпри расположении "
                                                "стенки: 2 "),
                              QString::fromUtf8("Сообщение|Поздравляем!\rВы нашли оптимальное "
                                                "решение!"),
                              QString::fromUtf8("Сохранить алгоритм|Сохранить текст алгоритма в "
                                                "файле?")}));
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskSolved);
        QVERIFY(!w->isVisible());
    }

    // The task's five minutes run out, and Timer5 ticks: the control run judges the task
    // and, said No to, the next task waits before its start.
    void RunOutTheTasksTime() {
        // One second more than the five minutes, so the limit is surely passed. qWait() handles
        // events for 300 milliseconds, long enough for the window's timer to tick and the whole
        // judgement to run before it returns.
        clock_.Advance(301.0);
        QTest::qWait(300);
    }

    // The next task is untouched: no algorithm, only Начать, nothing judged.
    void CheckTheNextTaskWaits(TfrmVeExe9& w) {
        // The first result shows that the task was judged, the second that the next one was not
        // touched. A failed check returns from this helper only, so the calling test goes on, but
        // it is still reported as failed.
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskNotSolved);
        QCOMPARE(lesson_.Levels[0].TaskResults[1], kTaskNotDone);
        QVERIFY(Rows(w, "lstCom").isEmpty());
        QVERIFY(Find<QAction>(&w, "NMainBegin")->isEnabled());
        for (const char* name : {"NMainWork", "NMainDebug"}) {
            QVERIFY2(!Find<QAction>(&w, name)->isEnabled(), name);
        }
    }

    void aFileChosenAfterATimeOutIsNotLoadedIntoTheNextTask() {
        // Both tasks are the same, so the next one has the same five minutes.
        lesson_.CurrentLevel.TaskNumbers = {101, 101};
        const QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString folder = temporary.path();
        const std::string path = QDir(folder).filePath(QStringLiteral("a.txt")).toStdString();
        services_.choose_save_file = [&](QWidget*) { return std::optional<std::string>(path); };
        // The pupil opens the load dialog and is still choosing when the time runs out.
        services_.choose_open_file = [&](QWidget*) {
            RunOutTheTasksTime();
            return std::optional<std::string>(path);
        };
        auto w = StartedWindow();
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        // Saves a real algorithm under the path the load dialog will return. The file can be read,
        // so if the next task stays empty, it is because the choice was dropped.
        Find<QAction>(w.get(), "N10")->trigger();
        Find<QAction>(w.get(), "N11")->trigger();
        // front() of an empty list is undefined, so this check has to come first.
        QVERIFY(!messages_.shown.empty());
        QVERIFY(messages_.shown.front().text.starts_with("Истекло время решения задачи"));
        CheckTheNextTaskWaits(*w);
        services_ = WorkWindowServices{};
    }

    void aTextSavedAcrossATimeOutIsTheOneThePupilAskedToSave() {
        lesson_.CurrentLevel.TaskNumbers = {101, 101};
        const QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString folder = temporary.path();
        const std::string path = QDir(folder).filePath(QStringLiteral("b.txt")).toStdString();
        services_.choose_save_file = [&](QWidget*) {
            RunOutTheTasksTime();
            return std::optional<std::string>(path);
        };
        auto w = StartedWindow();
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        Find<QAction>(w.get(), "N10")->trigger();
        // By now the window holds the next task with an empty algorithm. A text read after the
        // dialog closed would be empty, so it has to be taken before the dialog opens.
        CheckTheNextTaskWaits(*w);
        QFile saved(QString::fromStdString(path));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The skeleton and one command make 6 lines, each ended by a line break. Splitting at the
        // breaks gives one more, empty piece after the last, hence 7.
        QCOMPARE(QList<QByteArray>(saved.readAll().split('\n')).size(), 7);
        services_ = WorkWindowServices{};
    }

    void aMenuItemChosenAfterATimeOutDoesNothing() {
        lesson_.CurrentLevel.TaskNumbers = {101, 101};
        auto w = StartedWindow();
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        auto* list = Find<QListWidget>(w.get(), "lstCom");
        QTimer::singleShot(0, w.get(), [&] {
            RunOutTheTasksTime();
            // "Удалить тело алгоритма" would put a skeleton into the next task.
            Find<QAction>(w.get(), "N4")->trigger();
            Find<QMenu>(w.get(), "ComMenu")->close();
            // The menu closed by the judgement inside the wait asked its loop to end while
            // an inner loop ran: on Windows, back from a posted call, it would sleep on.
            QAbstractEventDispatcher::instance()->wakeUp();
        });
        OpenContextMenu(list, 4);
        CheckTheNextTaskWaits(*w);
    }

    void aStudyPageOutlivingItsTaskLeavesTheNextTaskWaiting() {
        lesson_.CurrentLevel.TaskNumbers = {103, 101};
        // The time runs out while the page is still open, in the middle of the start. When the
        // page returns, the start must stop there and not carry on with the task that has taken
        // its place.
        services_.show_study_page = [&](QWidget*, const std::string&, int, int) {
            RunOutTheTasksTime();
            return true;
        };
        auto w = MakeWindow();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        // A study task keeps its own mark when time runs out, not kTaskNotSolved. That is why
        // CheckTheNextTaskWaits() does not fit here and the checks are written out.
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskStudy);
        QCOMPARE(lesson_.Levels[0].TaskResults[1], kTaskNotDone);
        QVERIFY(Find<QAction>(w.get(), "NMainBegin")->isEnabled());
        QVERIFY(!Find<QAction>(w.get(), "NMainWork")->isEnabled());
        QVERIFY(Rows(*w, "lstCom").isEmpty());
        services_ = WorkWindowServices{};
    }

    void closingTheWindowClosesTheFileDialogLeftOpen() {
        // The real dialog is needed here, since a callback that returns at once would leave
        // nothing open to close.
        services_.choose_open_file = ChooseAlgorithmFileToOpen;
        auto w = StartedWindow();
        bool dialog_was_open = false;
        // Runs inside the dialog's event loop, while the click on N11 is still waiting for an
        // answer. The cast doubles as proof that the dialog was up at that moment.
        QTimer::singleShot(0, w.get(), [&] {
            dialog_was_open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            w->close();
        });
        // Should the window fail to close it, the dialog is closed here, and the test fails.
        QTimer::singleShot(2000, [] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        QElapsedTimer elapsed;
        elapsed.start();
        Find<QAction>(w.get(), "N11")->trigger();
        QVERIFY(dialog_was_open);
        QVERIFY(!w->isVisible());
        // Tells the two ways of closing apart: the window does it at once, the fallback only after
        // 2000 milliseconds.
        QVERIFY(elapsed.elapsed() < 1500);
        QCOMPARE(Rows(*w, "lstCom").size(), 5);
        services_ = WorkWindowServices{};
    }

    void sizeMenuOffersTheTasksSizesAndKeepsTheAlgorithm() {
        lesson_.CurrentLevel.TaskNumbers = {104, 101};
        auto w = StartedWindow();
        QVERIFY(Find<QAction>(w.get(), "NMainSizeItem")->isEnabled());
        const std::vector<bool> usable = {Find<QAction>(w.get(), "N1212")->isEnabled(),
                                          Find<QAction>(w.get(), "N1313")->isEnabled(),
                                          Find<QAction>(w.get(), "N1414")->isEnabled(),
                                          Find<QAction>(w.get(), "N1515")->isEnabled()};
        // The order is 12, 13, 14, 15: this task can be set on fields of 12 and 14 cells, and the
        // other two sizes are disabled.
        QCOMPARE(usable, (std::vector<bool>{true, false, true, false}));
        QTest::keyClick(w->centralWidget(), Qt::Key_F2);
        auto* picture = Find<QWidget>(w.get(), "PaintImage");
        QCOMPARE(picture->size(), QSize(500, 500));
        Find<QAction>(w.get(), "N1414")->trigger();
        // 14 cells of 34 pixels and the margins.
        QCOMPARE(picture->size(), QSize(496, 496));
        QCOMPARE(Rows(*w, "lstCom").size(), 6);
        QCOMPARE(Rows(*w, "lstCom").value(4), QString::fromUtf8("    ШАГ"));
    }

    void aTaskThatCannotBePosedIsPassedOver() {
        lesson_.CurrentLevel.TaskNumbers = {105, 101};
        auto w = StartedWindow();
        QCOMPARE(Shown(),
                 QStringList{QString::fromUtf8("Ошибка. Переустановите \"Вертуню\"|Не найден файл "
                                               "Tasks\\Dec\\nro105.txt")});
        // The start failed on the missing file, so there is no skeleton. The stages can still be
        // entered, which gives the pupil a way past the task through the control run.
        QVERIFY(Rows(*w, "lstCom").isEmpty());
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        QVERIFY(!Find<QWidget>(w.get(), "FixToolButtonResult")->isEnabled());
        messages_.shown.clear();
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown[0].caption, std::string("Ошибка. Обратитесь к разработчикам"));
        // An unposed task is not held against the pupil: it stays kTaskNotDone and the level moves
        // on.
        QCOMPARE(lesson_.Levels[0].TaskResults[0], kTaskNotDone);
        // The next task waits for Начать.
        QVERIFY(w->isVisible());
        QVERIFY(Find<QAction>(w.get(), "NMainBegin")->isEnabled());
    }

    void patternIsShownAndAMissingOneStopsTheStart() {
        lesson_.CurrentLevel.TaskNumbers = {106, 107};
        auto w = MakeWindow();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        QVERIFY(messages_.shown.empty());
        QVERIFY(Find<QWidget>(w.get(), "pnlPattern")->isVisible());
        QVERIFY(Find<QAction>(w.get(), "NMainPattern")->isVisible());
        QCOMPARE(Find<QLabel>(w.get(), "imagePattern")->pixmap().size(), QSize(64, 64));
        // A pattern task has no point Б: the skeleton says so.
        QCOMPARE(Rows(*w, "lstCom").value(2), QString::fromUtf8("    Надо: Воспроизвести образец"));
        Find<QAction>(w.get(), "NMainWork")->trigger();
        Find<QAction>(w.get(), "NMainDebug")->trigger();
        // Judges the bare skeleton just to get to the next task. The pattern belongs to the first
        // task and must disappear with it.
        Find<QToolButton>(w.get(), "FixToolButtonControlGo")->click();
        QVERIFY(!Find<QWidget>(w.get(), "pnlPattern")->isVisible());
        // The next task's pattern file is missing: the error, and no algorithm.
        messages_.shown.clear();
        Find<QAction>(w.get(), "NMainBegin")->trigger();
        QCOMPARE(Shown(), QStringList{QString::fromUtf8("Ошибка. Переустановите \"Вертуню\"|Не "
                                                        "найден файл Tasks\\Pat\\nblack107.bmp")});
        QVERIFY(Rows(*w, "lstCom").isEmpty());
        // As with a missing task file, the pupil can go on to Разработка and Отладка and so pass
        // the task over.
        QVERIFY(Find<QAction>(w.get(), "NMainWork")->isEnabled());
    }

    void gaugeShrinksAsTheTasksTimeRunsOut() {
        auto w = StartedWindow();
        auto* gauge = dynamic_cast<TimeGaugeStrip*>(Find<QWidget>(w.get(), "TimeGauge"));
        QVERIFY(gauge != nullptr);
        // The value before the first tick of the window's timer, read straight after the start
        // without waiting.
        QCOMPARE(gauge->Left(), -1);
        // Half of the task's five minutes.
        clock_.Advance(150.0);
        // The gauge follows on the window's next tick in real time, so the check is repeated for
        // up to two seconds. With 150 of 300 seconds left it must stand at 180.
        QTRY_COMPARE_WITH_TIMEOUT(gauge->Left(), 180, 2000);
        // The clock went from 10:00 to 10:02:30, and the lesson ends at 11:00, so 57 minutes 30
        // seconds remain.
        QCOMPARE(Find<QLabel>(w.get(), "StatusPanel3")->text(),
                 QString::fromUtf8("  До конца урока:   57 мин  30 сек"));
        const QImage picture = gauge->grab().toImage();
        const QColor face = gauge->palette().color(QPalette::Button);
        // The strip fills from the bottom, so 180 coloured rows reach up to height - 180. The row
        // above them must already have the plain background.
        QCOMPARE(picture.pixelColor(gauge->width() / 2, gauge->height() - 181), face);
        // 20 pixels from the bottom is well inside the filled part. The colour is tested loosely,
        // as bluish and not the background, so that its exact shade may vary.
        QVERIFY(picture.pixelColor(gauge->width() / 2, gauge->height() - 20).blue() > 80);
        QVERIFY(picture.pixelColor(gauge->width() / 2, gauge->height() - 20) != face);
    }

    void timerBoxCoversAndShowsTheGauge() {
        auto w = MakeWindow();
        auto* tick = Find<QCheckBox>(w.get(), "CheckTimer");
        auto* cover = Find<QWidget>(w.get(), "TMPanel");
        QVERIFY(tick->isChecked());
        // Before the start the gauge is covered although the box is ticked: the tick counts only
        // from the stage that allows the gauge.
        QVERIFY(cover->isVisible());
        w->EnterStage(WorkStage::Begin);
        QVERIFY(!cover->isVisible());
        // In this stage a click on the box acts at once, without a new stage entry.
        tick->click();
        QVERIFY(cover->isVisible());
        tick->click();
        QVERIFY(!cover->isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the private slots as tests.
// The class is defined in a .cpp file, so the moc output has to be included below it for Q_OBJECT
// to link.
QTEST_MAIN(WorkWindowTest)
#include "work_window_test.moc"
