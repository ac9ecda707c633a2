// The course editor's field editor runs a solution at full speed as the work window does:
// at the screen's pace, ending with the field and the marked list as painting every line
// leaves them.

#include "course/ui/field_editor.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "course/task_diagnosis.h"
#include "course/task_draft.h"
#include "editor/ui/algorithm_list.h"
#include "support/fakes.h"
#include "text/win1251_literal.h"

using namespace vertunya;

// Q_OBJECT in a .cpp file needs its moc output included at the end of the same file; QTEST_MAIN
// then supplies main and runs the private slots as tests.
class FieldEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void aFastRunEndsAsPaintingEveryLine();
};

void FieldEditorTest::aFastRunEndsAsPaintingEveryLine() {
    std::vector<std::string> lines = {
        std::string("АЛГОРИТМ ПУТЬ_1"_w), std::string("    Дано: Исполнитель в т.А"_w),
        std::string("    Надо: Исполнитель в т.Б"_w), std::string("НАЧ"_w)};
    // With four lines before and КОН after, the 60 turns make 65 lines, more than a list 300
    // pixels high can show, so the run has to scroll it.
    for (int i = 0; i < 60; ++i) lines.emplace_back("    ПОВОРОТ"_w);
    lines.emplace_back("КОН"_w);
    struct Seen {
        QImage field;
        QImage list;
        int first_row = 0;
        int current_row = 0;
    };
    // Index 0 is the run with no frame interval, the reference; index 1 is the run at 16 ms.
    std::vector<Seen> seen;
    for (const auto interval : {std::chrono::milliseconds(0), std::chrono::milliseconds(16)}) {
        testing::ScriptedMessages messages;
        // Loaded anew in both passes, so the second run does not start from what the first left in
        // the draft.
        std::optional<HeldTask> held = LoadHeldTask(VERTUNYA_SOURCE_DIR "/data", 111, 1, messages);
        QVERIFY(held.has_value());
        TaskDraft draft(std::move(*held));
        FieldEditor editor(8, messages);
        editor.SetDraft(&draft);
        editor.SetRunFrameInterval(interval);
        editor.show();
        AlgorithmList list;
        list.resize(250, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        AlgorithmText text;
        text.lines = lines;
        list.ShowText(text);
        editor.Run(lines, SpeedSetting::Result, list);
        QApplication::processEvents();
        seen.push_back({editor.grab().toImage(), list.grab().toImage(), list.FirstVisibleRow(),
                        list.currentRow()});
    }
    // Without scrolling, equal first rows would prove nothing, so the reference itself must have
    // moved.
    QVERIFY(seen[0].first_row > 0);
    QCOMPARE(seen[1].first_row, seen[0].first_row);
    QCOMPARE(seen[1].current_row, seen[0].current_row);
    QVERIFY(seen[1].list == seen[0].list);
    QVERIFY(seen[1].field == seen[0].field);
}

QTEST_MAIN(FieldEditorTest)
#include "field_editor_test.moc"
