// The course editor's window driven as a teacher drives it: a task opened, its field
// changed with the mouse, the change undone, the task saved; every task of the bundled
// course opened and saved unchanged gives its files byte for byte.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <filesystem>

#include "course/folder_history.h"
#include "course/ui/course_editor_window.h"
#include "editor/ui/algorithm_list.h"
#include "host/file_io.h"
#include "support/fakes.h"
#include "support/texts_fit.h"
#include "tasks/task_file_writer.h"
#include "text/win1251_literal.h"
#include "world/ui/field_canvas.h"

namespace vertunya {

class CourseEditorTest : public QObject {
    Q_OBJECT

  private:
    // A teacher's folder made from the bundled course; a window on it.
    struct Bench {
        QTemporaryDir temporary;
        std::string Path() const { return temporary.path().toStdString(); }
        testing::ScriptedMessages messages;
        int patterns_drawn = 0;
        CourseEditorWindow window{messages, [this](const std::string&, int) {
                                      ++patterns_drawn;
                                      return true;
                                  }};
        Bench() {
            std::filesystem::copy(std::string(VERTUNYA_SOURCE_DIR) + "/data", Path(),
                                  std::filesystem::copy_options::recursive);
        }
        std::string File(const std::string& relative) const {
            return ReadFileBytes(CourseFilePath(Path(), relative)).value_or("");
        }
    };

    // Presses and releases the left button at a picture point of the field.
    static void ClickField(FieldEditor* editor, QPoint point) {
        QWidget* picture = editor->Panel()->PaintImage;
        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, point);
    }

  private slots:
    // Every text of both tabs shows whole in the faces the program is laid out with.
    void EveryTextFitsItsRoom() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.resize(1024, 740);
        bench.window.show();
        auto* tabs = bench.window.findChild<QTabWidget*>("tabs");
        QVERIFY(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == 1) bench.window.OpenTask(2, 2, 1);
            tabs->setCurrentIndex(tab);
            QTest::qWait(20);
            const QStringList cut = testing::TextsThatDoNotFit(bench.window);
            QVERIFY2(cut.isEmpty(), qPrintable(tabs->tabText(tab) + QStringLiteral(": ") +
                                               cut.join(QStringLiteral("; "))));
        }
    }

    // «В уровень…» opens at the task's own place; the move, undone with Ctrl+Z, leaves the
    // folder as a copy taken before it, and Ctrl+Y does it again. «Отменить» is enabled
    // only when the page shown has something to take back.
    void AMoveBetweenLevelsIsUndoneFileForFile() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.show();
        bench.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bench.window));
        const std::string tasks = bench.Path() + "/Tasks";
        const std::optional<FolderSnapshot> before = TakeSnapshot(tasks);
        QVERIFY(before);
        QVERIFY(!bench.window.actUndo->isEnabled());
        bench.window.courseTree->SelectPlace({1, 1, 3});
        int opened_at = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* place = dialog->findChild<QSpinBox*>("spnPlace");
            opened_at = place->value();
            dialog->findChild<QSpinBox*>("spnLevel")->setValue(2);
            place->setValue(1);
            QPushButton* move =
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QCOMPARE(move->text(), QStringLiteral("Переместить"));
            move->click();
        });
        bench.window.findChild<QPushButton*>("btnMove")->click();
        QCOMPARE(opened_at, 3);
        QCOMPARE(bench.window.Course()->Table().FindLevel(1, 2)->TaskNumbers.front(), 121);
        const std::optional<FolderSnapshot> moved = TakeSnapshot(tasks);
        QVERIFY(moved && moved->Files != before->Files);
        QVERIFY(bench.window.actUndo->isEnabled());
        QVERIFY(!bench.window.actRedo->isEnabled());

        // The test platform gives the window no focus back after the dialog.
        bench.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bench.window));
        QTest::keyClick(bench.window.courseTree, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(TakeSnapshot(tasks)->Files == before->Files);
        QVERIFY(TakeSnapshot(tasks)->Folders == before->Folders);
        QCOMPARE(bench.window.Course()->Table().FindLevel(1, 1)->TaskNumbers.size(), 5u);
        QVERIFY(!bench.window.actUndo->isEnabled());
        QVERIFY(bench.window.actRedo->isEnabled());
        QTest::keyClick(bench.window.courseTree, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(TakeSnapshot(tasks)->Files == moved->Files);

        // On the task's page the same keys belong to the task's edits, of which there are none.
        bench.window.OpenTask(1, 1, 1);
        QCOMPARE(bench.window.tabs->currentIndex(), 1);
        QVERIFY(!bench.window.actUndo->isEnabled());
        bench.window.tabs->setCurrentIndex(0);
        QVERIFY(bench.window.actUndo->isEnabled());
    }

    // «Правило…» on a level row: «Отмена» leaves the rule as it was, the accepting button
    // writes the three numbers, the points in tenths.
    void ALevelsRuleIsWrittenOnlyWhenTheDialogIsAccepted() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.show();
        bench.window.courseTree->SelectPlace({1, 1, 0});
        const CourseLevel before = *bench.window.Course()->Table().FindLevel(1, 1);
        const auto answer = [](QDialogButtonBox::StandardButton button) {
            QTimer::singleShot(0, [button] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                dialog->findChild<QSpinBox*>("spnWindow")->setValue(3);
                dialog->findChild<QSpinBox*>("spnNeeded")->setValue(2);
                dialog->findChild<QDoubleSpinBox*>("spnPoints")->setValue(1.5);
                dialog->findChild<QDialogButtonBox*>()->button(button)->click();
            });
        };
        auto* rule = bench.window.findChild<QPushButton*>("btnRule");
        answer(QDialogButtonBox::Cancel);
        rule->click();
        QVERIFY(*bench.window.Course()->Table().FindLevel(1, 1) == before);
        answer(QDialogButtonBox::Ok);
        rule->click();
        const CourseLevel* after = bench.window.Course()->Table().FindLevel(1, 1);
        QCOMPARE(after->WindowSize, 3);
        QCOMPARE(after->NeededCount, 2);
        QCOMPARE(after->PointsTenths, 15);
        QVERIFY(after->TaskNumbers == before.TaskNumbers);
    }

    // The editor marks each movable wall in both its places, the shown one hatched.
    void MovableWallsAreMarkedInBothPlaces() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.resize(1024, 740);
        bench.window.show();
        bench.window.OpenTask(3, 1, 2);
        auto* marks = bench.window.fieldEditor->findChild<QWidget*>("MovableWallMarks");
        QVERIFY(marks && marks->isVisible());
        QTest::qWait(20);
        const FieldCanvas& canvas = bench.window.fieldEditor->Panel()->Canvas();
        const QImage shown = bench.window.fieldEditor->Panel()->PaintImage->grab().toImage();
        const MovableWall& wall = bench.window.Draft()->Definition().LayoutFor(12)->MovableWalls[0];
        // The pixels of the wall's colour along each of its places: many where it stands,
        // fewer (a dashed line) where it may stand.
        const auto coloured = [&](const WallSegment& place) {
            int count = 0;
            const bool vertical = place.Orientation == 'V';
            const int m = canvas.Margin();
            const int c = canvas.CellSize();
            const QPoint from = vertical ? QPoint(m + (place.X + 1) * c, m + place.Y * c)
                                         : QPoint(m + place.X * c, m + (place.Y + 1) * c);
            for (int along = 2; along < c - 2; ++along) {
                for (int across = -2; across <= 2; ++across) {
                    const QPoint p =
                        from + (vertical ? QPoint(across, along) : QPoint(along, across));
                    const QColor colour = shown.pixelColor(p);
                    count += colour.red() > 200 && colour.green() > 90 && colour.green() < 150 &&
                             colour.blue() < 60;
                }
            }
            return count;
        };
        const int standing = coloured(wall.Placement1);
        const int other = coloured(wall.Placement2);
        QVERIFY2(standing > 20 && other > 3 && standing > other,
                 qPrintable(QStringLiteral("%1 %2").arg(standing).arg(other)));
    }

    void EveryBundledTaskSavedUnchangedIsItsFiles() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        int tasks = 0;
        for (const CourseTopic& topic : bench.window.Course()->Table().Topics) {
            for (const CourseLevel& level : topic.Levels) {
                for (std::size_t i = 0; i < level.TaskNumbers.size(); ++i) {
                    const std::string number = std::to_string(level.TaskNumbers[i]);
                    const std::string task = "Tasks\\Pre\\t" + number + ".txt";
                    const std::string solution = "Tasks\\Dec\\nro" + number + ".txt";
                    const std::string task_bytes = bench.File(task);
                    const std::string solution_bytes = bench.File(solution);
                    bench.window.OpenTask(topic.Number, level.Number, static_cast<int>(i + 1));
                    QVERIFY(bench.window.Draft() != nullptr);
                    QVERIFY2(!bench.window.Draft()->Modified(), number.c_str());
                    QVERIFY(bench.window.SaveTask());
                    QVERIFY2(bench.File(task) == task_bytes, number.c_str());
                    QVERIFY2(bench.File(solution) == solution_bytes, number.c_str());
                    ++tasks;
                }
            }
        }
        QCOMPARE(tasks, 100);
        QVERIFY(bench.messages.shown.empty());
    }

    void AWallDrawnWithTheMouseIsUndoneAndSaved() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.OpenTask(1, 1, 2);
        FieldEditor* editor = bench.window.fieldEditor;
        const FieldCanvas& canvas = editor->Panel()->Canvas();
        // The right edge of cell (5, 5), in the middle of its height.
        const QPoint edge(canvas.Margin() + 6 * canvas.CellSize(),
                          canvas.Margin() + 5 * canvas.CellSize() + canvas.HalfCell());
        QCOMPARE(editor->HitAt(edge), (FieldHit{FieldHit::Kind::RightEdge, {5, 5}}));
        ClickField(editor, edge);
        QCOMPARE(bench.window.Draft()->Definition().LayoutFor(12)->VerticalWalls,
                 (std::vector<CellPoint>{{5, 5}}));
        QVERIFY(bench.window.Draft()->Modified());
        bench.window.actUndo->trigger();
        QVERIFY(bench.window.Draft()->Definition().LayoutFor(12)->VerticalWalls.empty());
        bench.window.actRedo->trigger();

        // А dragged from its cell (3, 3) to (1, 1).
        QWidget* picture = editor->Panel()->PaintImage;
        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, canvas.CellCentre(3, 3));
        QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, canvas.CellCentre(1, 1));
        QCOMPARE(bench.window.Draft()->Definition().LayoutFor(12)->Start, (CellPoint{1, 1}));
        // The check speaks at once: the solution now runs into the field's edge.
        QVERIFY(bench.window.lstProblems->count() > 0);
        QVERIFY(
            bench.window.lstProblems->item(0)->text().startsWith(QString::fromUtf8("Поле 12x12")));

        QVERIFY(bench.window.SaveTask());
        QVERIFY(!bench.window.Draft()->Modified());
        QCOMPARE(bench.patterns_drawn, 1);  // task 112 shows a pattern
        testing::ScriptedMessages messages;
        TaskDefinition saved;
        QVERIFY(LoadTaskDefinition(bench.Path(), 112, saved, messages));
        QCOMPARE(saved.LayoutFor(12)->VerticalWalls, (std::vector<CellPoint>{{5, 5}}));
        QCOMPARE(saved.LayoutFor(12)->Start, (CellPoint{1, 1}));
    }

    // A strong pupil passes a level before its last tasks: the bundled course's remedial
    // tasks are told as such, not warned of; a task the teacher has just moved there is.
    void OnlyATaskJustPutBeyondTheStrongPupilsReachIsWarnedOf() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        auto marks = [&bench](const char* mark) {
            int count = 0;
            for (QTreeWidgetItemIterator it(bench.window.courseTree); *it; ++it)
                count += (*it)->text(0) == QString::fromUtf8(mark);
            return count;
        };
        auto select = [&bench](int place) {
            for (QTreeWidgetItemIterator it(bench.window.courseTree); *it; ++it) {
                if ((*it)->data(0, Qt::UserRole).toInt() == 1 &&
                    (*it)->data(0, Qt::UserRole + 1).toInt() == 1 &&
                    (*it)->data(0, Qt::UserRole + 2).toInt() == place)
                    bench.window.courseTree->setCurrentItem(*it);
            }
        };
        auto press = [&bench](const char* name) {
            bench.window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
        };
        const QString none = QString::fromUtf8("Предупреждений: 0.");
        QVERIFY(bench.window.lblCourse->text().endsWith(none));
        QCOMPARE(marks("   (!)"), 0);
        QCOMPARE(marks("   (i)"), 35);

        select(4);
        press("btnDown");  // 114 to the fifth place, where a strong pupil never comes
        QCOMPARE(marks("   (!)"), 1);
        QCOMPARE(marks("   (i)"), 34);
        QVERIFY(bench.window.lblCourse->text().endsWith(QString::fromUtf8("Предупреждений: 1.")));

        select(3);
        press("btnUp");  // the last move is to a place every pupil reaches
        QCOMPARE(marks("   (!)"), 0);
        QVERIFY(bench.window.lblCourse->text().endsWith(none));
        QVERIFY(bench.messages.shown.empty());
    }

    // A task without a page gets one from the hint the teacher writes, and the page shows
    // the text as text.
    void AHintBecomesTheTasksPage() {
        Bench bench;
        std::filesystem::remove(CourseFilePath(bench.Path(), "Tasks\\Hel\\p113p1.htm"));
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.OpenTask(1, 1, 3);
        QVERIFY(bench.window.edtHint->isEnabled());
        bench.window.edtHint->setPlainText(
            QString::fromUtf8("Сначала нарисуйте столбик <буквы>.\nПотом перекладину."));
        QCOMPARE(bench.window.Draft()->Task().NewHint.size(), std::size_t{2});
        QVERIFY(bench.window.SaveTask());
        const std::string bytes = bench.File("Tasks\\Hel\\p113p1.htm");
        QVERIFY(bytes.find("&lt;") != std::string::npos);
        QVERIFY(bytes.find("charset=windows-1251") != std::string::npos);
        QVERIFY(!bench.window.edtHint->isEnabled());
        QVERIFY(!bench.window.Draft()->Modified());
    }

    // After a run the list marks where the field leaves Вертуня: the line that Stop or a
    // refusal ended the run at, or КОН after a run to the end.
    void AStoppedRunKeepsItsLineMarked() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.OpenTask(1, 1, 2);
        bench.window.show();
        AlgorithmList* list = bench.window.recorder->lstCom;
        const int end = static_cast<int>(bench.window.recorder->Lines().size()) - 1;
        bench.window.btnResult->click();
        QCOMPARE(list->currentRow(), end);

        // Stop in the middle of a run: the line marked then stays marked.
        int marked_at_stop = -1;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (marked_at_stop < 0 && list->currentRow() == 8) {
                marked_at_stop = list->currentRow();
                bench.window.btnStop->click();
            }
        });
        poll.start();
        bench.window.btnQuick->click();
        poll.stop();
        QCOMPARE(marked_at_stop, 8);
        QCOMPARE(list->currentRow(), marked_at_stop);
        // The teacher goes on from there: a command goes in above the marked line.
        bench.window.recorder->PPButtonTurn->click();
        QCOMPARE(bench.window.recorder->Lines()[static_cast<std::size_t>(marked_at_stop)],
                 std::string("    ПОВОРОТ"_w));
        bench.window.actUndo->trigger();

        // Twelve more steps run into the wall: the refused step stays marked.
        for (int i = 0; i < 12; ++i) bench.window.recorder->PPButtonStep->click();
        bench.window.btnResult->click();
        const int refused = list->currentRow();
        QVERIFY(refused > end - 1 && refused < end + 12);
        QCOMPARE(bench.window.recorder->Lines()[static_cast<std::size_t>(refused)],
                 std::string("    ШАГ"_w));
        QVERIFY(!bench.messages.shown.empty());
    }

    void TheSolutionIsRecordedWithTheCommandPanel() {
        Bench bench;
        QVERIFY(bench.window.OpenCourse(bench.Path()));
        bench.window.OpenTask(1, 1, 2);
        const std::size_t before = bench.window.Draft()->Task().Solution.size();
        bench.window.recorder->PPButtonStep->click();
        QCOMPARE(bench.window.Draft()->Task().Solution.size(), before + 1);
        QCOMPARE(
            bench.window.lstProblems->item(0)->text(),
            QString::fromUtf8("Поле 12x12: оптимальное решение не приводит Вертуню в точку Б."));
        bench.window.actUndo->trigger();
        QCOMPARE(bench.window.Draft()->Task().Solution.size(), before);
        QCOMPARE(bench.window.recorder->Lines().size(), before);
        // The hot keys of the table of commands, pressed in the algorithm list.
        QTest::keyClick(bench.window.recorder->lstCom, Qt::Key_F4);
        QCOMPARE(bench.window.Draft()->Task().Solution.size(), before + 1);
        bench.window.actUndo->trigger();

        // Another correct solution, recorded with the same buttons: at first an empty
        // skeleton, which the check refuses by its number; it is saved beside the optimal one.
        bench.window.btnAddAlternative->click();
        QCOMPARE(bench.window.cmbSolution->currentIndex(), 1);
        QCOMPARE(bench.window.Draft()->Task().Alternatives.size(), std::size_t{1});
        bench.window.recorder->PPButtonJump->click();
        QCOMPARE(bench.window.Draft()->Task().Alternatives[0].size(), std::size_t{6});
        QCOMPARE(bench.window.Draft()->Task().Solution.size(), before);
        bool named = false;
        for (int i = 0; i < bench.window.lstProblems->count(); ++i) {
            named = named || bench.window.lstProblems->item(i)->text().startsWith(
                                 QString::fromUtf8("Другое верное решение 1 не принято"));
        }
        QVERIFY(named);
        QVERIFY(bench.window.SaveTask());
        QVERIFY(!bench.File("Tasks\\Alt\\alt112_1.txt").empty());
        bench.window.btnRemoveAlternative->click();
        QVERIFY(bench.window.Draft()->Task().Alternatives.empty());
        QVERIFY(bench.window.SaveTask());
        QVERIFY(bench.File("Tasks\\Alt\\alt112_1.txt").empty());
    }
};

}  // namespace vertunya

QTEST_MAIN(vertunya::CourseEditorTest)
#include "course_editor_test.moc"
