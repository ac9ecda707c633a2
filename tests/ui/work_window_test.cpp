// The work window offscreen: its layout on a 1024-pixel screen, the stages and the hot
// keys. Message boxes are answered by the scripted messages.

#include "editor/ui/work_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "editor/ui/algorithm_list.h"
#include "editor/work_stages.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "text/win1251.h"

using namespace vertunya;

namespace {

// The default screen of MakeWindow. The exact pixel numbers in layoutOnA1024PixelScreen hold for
// this size.
const QRect kScreen1024(0, 0, 1024, 768);

// Searches the whole tree below `window` by object name and type. A missing control ends the run
// through qFatal with its name, so callers use the result without a null check. Asking for QWidget
// finds a control of any widget class.
template <class T>
T* Find(QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
}

}  // namespace

// QTest runs the private slots one after another on a single object, with init() before each test.
// The tests build their own windows, so what one does to its controls does not reach the next.
class WorkWindowTest : public QObject {
    Q_OBJECT

  private:
    // Members rather than locals of MakeWindow, because the window is built on them and they have
    // to outlive it.
    LessonState lesson_;
    testing::ScriptedMessages messages_;
    testing::SettableClock clock_;

    // Returns a window that is already shown: isVisible() is false for a child of a hidden window,
    // so the visibility checks would otherwise fail. The events are processed so that showing and
    // layout are done before a test measures anything.
    std::unique_ptr<TfrmVeExe9> MakeWindow(QRect screen = kScreen1024) {
        auto window =
            std::make_unique<TfrmVeExe9>(lesson_, messages_, clock_, screen, WorkWindowServices{});
        window->show();
        QApplication::processEvents();
        return window;
    }

    // The controls each row of the stage table stands for, as "enabled" or "visible".
    static std::vector<bool> ItemStates(TfrmVeExe9& w, StageItem item) {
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
                // One row can stand for several controls. The caller compares every value
                // returned, so a single button left in the wrong state fails the row.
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
                // Inverted, since TMPanel lies over the gauge: true means the cover is hidden and
                // the gauge can be seen.
                return {!Find<QWidget>(&w, "TMPanel")->isVisible()};
        }
        return {};
    }

    // Puts every control of a row into one state, so that "left as it was" can be seen.
    static void ForceItem(TfrmVeExe9& w, StageItem item, bool state) {
        auto action = [&](const char* name) { Find<QAction>(&w, name)->setEnabled(state); };
        auto widget = [&](const char* name) { Find<QWidget>(&w, name)->setEnabled(state); };
        // Four rows can be forced. Should the stage table give Keep to another row, the default
        // branch stops the run, and a case has to be added here.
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
                // Inverted in the same way as in ItemStates, so that a forced true is read back as
                // true.
                Find<QWidget>(&w, "TMPanel")->setVisible(!state);
                break;
            default:
                qFatal("no forcing for this row");
        }
    }

  private slots:
    // Gives every test a new lesson and empty messages, so that no answer or shown text is left
    // over from the one before. The clock is not reset; no test of this class sets it.
    void init() {
        lesson_ = LessonState{};
        lesson_.TopicName = std::string("Линейные алгоритмы"_w);
        messages_ = testing::ScriptedMessages{};
    }

    void layoutOnA1024PixelScreen() {
        auto w = MakeWindow();
        // The unit is the base of the sizes: the board panel pnl1 is 52 units wide, here 52 * 10 =
        // 520 pixels. A change of the unit therefore shows up in several of the checks below.
        QCOMPARE(w->Geometry().Unit, 10);
        QCOMPARE(w->Geometry().HalfRows, 16);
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
        QCOMPARE(Find<QWidget>(w.get(), "StatusPanel3")->width(), 150);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. It
        // has to equal the 686 pixels of the client area's height.
        QCOMPARE(Find<QWidget>(w.get(), "StatusBar1")->geometry().bottom() + 1, 686);
        // The controls of the task marks row do not overlap one another.
        const QRect label = Find<QWidget>(w.get(), "QNmbLab")->geometry();
        const QRect frame = Find<QWidget>(w.get(), "NQBevel")->geometry();
        const QRect limit1 = Find<QWidget>(w.get(), "TimeIntLab1")->geometry();
        // right() is likewise the last column inside, so right() + 1 is the first free one. The
        // frame begins 5 pixels after the label, and the time limit 50 pixels after the frame.
        QCOMPARE(frame.left(), label.right() + 1 + 5);
        QCOMPARE(limit1.left(), frame.right() + 1 + 50);
        QCOMPARE(frame.top(), 646);
        // Every control lies inside the client area.
        for (QWidget* child : w->centralWidget()->findChildren<QWidget*>()) {
            // findChildren also returns nested widgets, whose geometry is relative to their own
            // parent. Comparing those with the client area would mean nothing, so they are passed
            // over.
            if (child->parentWidget() != w->centralWidget()) continue;
            QVERIFY2(w->centralWidget()->rect().contains(child->geometry()),
                     qPrintable(child->objectName()));
        }
    }

    // Checks relations instead of fixed pixels: the unit grows to 14 or more, which makes the
    // board at least 52 * 14 = 728 pixels wide, while the window still fits into the 1080 pixels
    // of height.
    void layoutOnAWideScreenFitsItsHeight() {
        auto w = MakeWindow(QRect(0, 0, 1920, 1080));
        QCOMPARE(w->width(), 1920);
        QVERIFY(w->height() <= 1080);
        QVERIFY(w->Geometry().Unit >= 14);
        QCOMPARE(Find<QWidget>(w.get(), "pnl1")->width(), 52 * w->Geometry().Unit);
    }

    void menuCaptionsKeepTheirBlanks() {
        auto w = MakeWindow();
        // The trailing blanks are part of the expected text: trimming the caption anywhere on its
        // way to the menu fails the comparison.
        QCOMPARE(Find<QAction>(w.get(), "NMainBegin")->text(),
                 QString::fromUtf8("Начать              "));
        QCOMPARE(Find<QAction>(w.get(), "NMainQuit")->text(), QString::fromUtf8("Выход       "));
        QCOMPARE(Find<QAction>(w.get(), "NMainSizeItem")->text(),
                 QString::fromUtf8("Размер поля       "));
        // The ampersand is Qt's mark for the mnemonic, and text() returns it with the caption.
        // Here it stands before the last 4.
        QCOMPARE(Find<QAction>(w.get(), "N1414")->text(), QString::fromUtf8("14 х 1&4"));
        const QList<QAction*> items = w->menuBar()->actions();
        QCOMPARE(items.size(), 8);
        QCOMPARE(items.front()->objectName(), QStringLiteral("NMainBegin"));
        QCOMPARE(items.back()->objectName(), QStringLiteral("NMainQuit"));
        // An item is as wide as its caption and 24 pixels more: the blanks widen it.
        const QRect begin = w->menuBar()->actionGeometry(items.front());
        const QFontMetrics metrics(w->menuBar()->font());
        // horizontalAdvance counts trailing blanks, which a bounding rectangle of the text would
        // leave out.
        QCOMPARE(begin.width(), metrics.horizontalAdvance(items.front()->text()) + 24);
    }

    // Goes through the stage table: each of the four stages with each row, once from a cleared and
    // once from a ticked timer box. The expected state comes from StageSettingOf, so this checks
    // that EnterStage obeys the table, not that the table itself is right.
    void eachStageEntrySetsItsColumn() {
        const std::array<WorkStage, 4> stages = {WorkStage::BeforeStart, WorkStage::Begin,
                                                 WorkStage::Development, WorkStage::Debugging};
        for (WorkStage stage : stages) {
            for (StageItem item : kAllStageItems) {
                const StageSetting setting = StageSettingOf(stage, item);
                for (bool before : {false, true}) {
                    // A new window for every combination, so that an earlier stage entry cannot
                    // have put the controls into the expected state.
                    auto w = MakeWindow();
                    auto* tick = Find<QCheckBox>(w.get(), "CheckTimer");
                    // Set before ForceItem, so that if the tick moves the gauge's cover, the
                    // forced state still has the last word.
                    tick->setChecked(before);
                    // Keep can be seen only against a known start. With false and true both tried,
                    // an entry that sets or clears the control fails in one of the two rounds.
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
                            // Read after EnterStage, so the expectation follows the box as it
                            // stands once the stage has been entered.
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

    // The comparison works both ways: Begin must be enabled and every other item disabled.
    // NMainQuit is among the disabled ones, yet the window can still be closed.
    void beforeStartOnlyBeginIsEnabledButTheCloseBoxCloses() {
        auto w = MakeWindow();
        for (QAction* item : w->menuBar()->actions()) {
            QCOMPARE(item->isEnabled(), item->objectName() == QStringLiteral("NMainBegin"));
        }
        // close() returns false when the window refuses the close event, so this fails if closing
        // is tied to the stage.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
    }

    // Tries every key in a stage where its button must stay silent, then in Development where it
    // must answer. The spy watches the button's clicked signal, so the key has to go through the
    // button itself.
    void hotKeysClickTheirButtonOnlyWhileItIsEnabled() {
        auto w = MakeWindow();
        struct HotKey {
            Qt::Key key;
            const char* button;
        };
        const std::array<HotKey, 7> keys = {{{Qt::Key_F2, "PPButtonStep"},
                                             {Qt::Key_F3, "PPButtonJump"},
                                             {Qt::Key_F4, "PPButtonTurn"},
                                             {Qt::Key_F5, "PPButtonProc"},
                                             {Qt::Key_F6, "PPButtonDoProc"},
                                             {Qt::Key_F7, "PPButtonIf"},
                                             {Qt::Key_F8, "PPButtonWhile"}}};
        auto* comment = Find<QLineEdit>(w.get(), "EditComment");
        for (const HotKey& k : keys) {
            // Made anew for each key, and before the first stage, so the counts below cover this
            // key alone.
            QSignalSpy clicks(Find<QPushButton>(w.get(), k.button), &QPushButton::clicked);
            w->EnterStage(WorkStage::BeforeStart);
            QTest::keyClick(w->centralWidget(), k.key);
            w->EnterStage(WorkStage::Debugging);
            QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), k.key);
            // Still zero after two presses, one before the start and one in Debugging, each sent
            // to a different widget.
            QCOMPARE(clicks.count(), 0);
            w->EnterStage(WorkStage::Development);
            // Whatever has the focus, and whatever Ctrl or Alt say.
            QTest::keyClick(comment, k.key);
            QTest::keyClick(Find<QWidget>(w.get(), "lstCom"), k.key, Qt::ControlModifier);
            // One click from the comment field, which must not keep the key for itself, and one
            // from the list with Ctrl held.
            QCOMPARE(clicks.count(), 2);
        }
    }

    void shiftKeysActOnTheMenuOnlyWhenItsItemIsEnabled() {
        auto w = MakeWindow();
        w->activateWindow();
        w->EnterStage(WorkStage::Debugging);
        QSignalSpy work(Find<QAction>(w.get(), "NMainWork"), &QAction::triggered);
        // Watches the button of plain F3 from the start of the test, so the last check covers
        // every key pressed here.
        QSignalSpy jump(Find<QPushButton>(w.get(), "PPButtonJump"), &QPushButton::clicked);
        QTest::keyClick(w->centralWidget(), Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(work.count(), 1);
        // The step button is enabled in Development and not in Debugging, so this shows that the
        // key really changed the stage and did not merely send the signal.
        QVERIFY(Find<QWidget>(w.get(), "PPButtonStep")->isEnabled());
        // In Разработка Shift+F2 does nothing, and Shift+F3 is Отладка's, not ПРЫЖОК.
        QSignalSpy step(Find<QPushButton>(w.get(), "PPButtonStep"), &QPushButton::clicked);
        QTest::keyClick(w->centralWidget(), Qt::Key_F2, Qt::ShiftModifier);
        // The count stays at 1 from the first press: in Development the item is disabled. The key
        // must not fall through to the button of plain F2 either, as the next check shows.
        QCOMPARE(work.count(), 1);
        QCOMPARE(step.count(), 0);
        QSignalSpy debug(Find<QAction>(w.get(), "NMainDebug"), &QAction::triggered);
        QTest::keyClick(w->centralWidget(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(debug.count(), 1);
        QCOMPARE(jump.count(), 0);
    }

    // The menu item works as a switch: the first trigger shows the panel and the second hides it
    // again.
    void patternClickedTwiceLeavesThePanelAsItWas() {
        auto w = MakeWindow();
        w->EnterStage(WorkStage::Development);
        auto* pattern = Find<QWidget>(w.get(), "pnlPattern");
        QVERIFY(!pattern->isVisible());
        Find<QAction>(w.get(), "NMainPattern")->trigger();
        QVERIFY(pattern->isVisible());
        Find<QAction>(w.get(), "NMainPattern")->trigger();
        QVERIFY(!pattern->isVisible());
    }

    void timerBoxCoversAndShowsTheGauge() {
        auto w = MakeWindow();
        auto* tick = Find<QCheckBox>(w.get(), "CheckTimer");
        auto* cover = Find<QWidget>(w.get(), "TMPanel");
        // Before the start the gauge is covered although the box is ticked. The tick counts from
        // Begin on, where the cover goes away and then follows each click on the box.
        QVERIFY(tick->isChecked());
        QVERIFY(cover->isVisible());
        w->EnterStage(WorkStage::Begin);
        QVERIFY(!cover->isVisible());
        tick->click();
        QVERIFY(cover->isVisible());
        tick->click();
        QVERIFY(!cover->isVisible());
    }
};

// Supplies main() with a QApplication. The .moc file has to be included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(WorkWindowTest)
#include "work_window_test.moc"
