/*
 * Shows a course as a tree of topics, levels and tasks, adds notes about tasks a strong pupil
 * never reaches, and turns a dropped task row into a call of the move callback. Fill rebuilds
 * every row from the course folder and stores topic, level and place numbers in the rows it can
 * later identify. Selection and drag and drop read those numbers back through PlaceOf, so no
 * separate map from rows to tasks has to be kept in step. Fill discards the old items, so a caller
 * that wants a row selected afterwards calls SelectPlace after it.
 */
#include "course/ui/course_tree.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "course/task_bench.h"
#include "course/task_diagnosis.h"
#include "tasks/task_definition.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

// The numbers stored under these roles count from 1, so a 0 read back means the row has no such
// part: a level row has place 0, a topic row has level and place 0.
constexpr int kTopicRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kPlaceRole = Qt::UserRole + 2;

QString SizesText(const TaskDefinition& task) {
    QStringList sizes;
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (task.IsSizeAvailable(size)) sizes << QString::number(size);
    }
    return sizes.join(QStringLiteral(", "));
}

// The largest count over the sizes that have a layout, or 0 when none has one. Layouts with 2, 5
// and 3 movable walls give 5.
int MovableWallsOfTask(const TaskDefinition& task) {
    int most = 0;
    for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
        if (const FieldLayout* layout = task.LayoutFor(size))
            most = std::max(most, layout->MovableWallCount);
    }
    return most;
}

// Seconds are padded to two digits: 125 gives "2:05".
QString TimeText(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Integer tenths with a decimal comma: 15 gives "1,5" and 20 gives "2,0".
QString PointsText(int tenths) { return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10); }

// A level or place left at 0 is not stored at all; PlaceOf reads the absent value as 0.
void SetPlace(QTreeWidgetItem* item, int topic, int level = 0, int place = 0) {
    item->setData(0, kTopicRole, topic);
    if (level > 0) item->setData(0, kLevelRole, level);
    if (place > 0) item->setData(0, kPlaceRole, place);
}

}  // namespace

CourseTree::CourseTree(QWidget* parent, Move move) : QTreeWidget(parent), move_(std::move(move)) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setObjectName("courseTree");
    setColumnCount(7);
    setHeaderLabels({U8("Задача"), U8("Условие (первая строка)"), U8("Цель"), U8("Поля"),
                     U8("Подв. стенок"), U8("Время"), U8("Учебная")});
    // Otherwise the last column would stretch over the spare room and ignore its width below.
    header()->setStretchLastSection(false);
    // The statement and the level's rule take what the short columns leave.
    const int widths[] = {125, 505, 65, 70, 90, 55, 65};
    for (int column = 0; column < 7; ++column) setColumnWidth(column, widths[column]);
}

// Absent data converts to 0, so a note row, which never gets SetPlace, yields zeros throughout.
// Callers tell the kinds of row apart by testing Ordinal and Level.
CourseTable::Place CourseTree::PlaceOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return {item->data(0, kTopicRole).toInt(), item->data(0, kLevelRole).toInt(),
            item->data(0, kPlaceRole).toInt()};
}

// Only a task row has a positive Ordinal; topic, level and note rows, or no current row, give
// nullopt.
std::optional<CourseTable::Place> CourseTree::SelectedPlace() const {
    const CourseTable::Place place = PlaceOf(currentItem());
    if (place.Ordinal <= 0) return std::nullopt;
    return place;
}

// When no row matches, the current row stays as it was.
void CourseTree::SelectPlace(const CourseTable::Place& place) {
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (PlaceOf(*it) == place) {
            setCurrentItem(*it);
            break;
        }
    }
}

// The tree never moves a row itself: the course moves the task with its files, and the
// tree is filled anew.
void CourseTree::dropEvent(QDropEvent* event) {
    // Both ends are taken as plain numbers, not item pointers, because the refill deletes the
    // items before the delayed call has finished with them.
    const CourseTable::Place from = PlaceOf(currentItem());
    const CourseTable::Place target = PlaceOf(itemAt(event->position().toPoint()));
    // With a move action reported, Qt's view would delete the dragged row itself once the drag
    // ends.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // Only tasks can be dragged, and only onto a level or a task. Topic rows, note rows and empty
    // space have level 0, so a drop there does nothing.
    if (from.Ordinal <= 0 || target.Level <= 0) return;
    // Dropped on a level: its first place. On a task: that task's place.
    const int place = target.Ordinal <= 0 ? 1 : target.Ordinal;
    // After the drag has ended: the move fills the tree anew.
    QTimer::singleShot(
        0, this, [this, from, target, place] { move_(from, target.Topic, target.Level, place); });
}

// Returns the number of warnings: unreachable tasks that were just placed, plus the entries
// TasksSharingASolution reports. Grey notes are shown but not counted.
int CourseTree::Fill(const CourseFolder& course, const std::optional<CourseTable::Place>& placed) {
    clear();
    int warnings = 0;
    // Gathered over all levels before the comparison, so that tasks in different topics are
    // compared as well.
    Solutions solutions;
    for (const CourseTopic& topic : course.Table().Topics) {
        auto* topic_item = new QTreeWidgetItem(
            this, {U8("Тема %1").arg(topic.Number), ToQString(topic.Title).trimmed()});
        SetPlace(topic_item, topic.Number);
        for (const CourseLevel& level : topic.Levels) {
            const QString rule =
                U8("%1 задач; пройден, когда из последних %2 решены %3; %4 балла за задачу")
                    .arg(level.TaskNumbers.size())
                    .arg(level.WindowSize)
                    .arg(level.NeededCount)
                    .arg(PointsText(level.PointsTenths));
            auto* level_item =
                new QTreeWidgetItem(topic_item, {U8("Уровень %1").arg(level.Number), rule});
            SetPlace(level_item, topic.Number, level.Number);
            // Task rows go in first, so the notes stand below them; the study flags returned here
            // are what the reachability check needs.
            const std::vector<bool> study =
                AddTaskRows(level_item, course.Dir(), topic.Number, level, solutions);
            warnings += AddUnreachableRows(level_item, topic.Number, level, study, placed);
        }
    }
    warnings += static_cast<int>(TasksSharingASolution(solutions).size());
    expandAll();
    return warnings;
}

// The result runs parallel to level.TaskNumbers, one flag per task, and each readable task's
// solution is appended to `solutions`.
std::vector<bool> CourseTree::AddTaskRows(QTreeWidgetItem* level_item,
                                          const std::string& course_dir, int topic,
                                          const CourseLevel& level, Solutions& solutions) {
    std::vector<bool> study;
    for (std::size_t i = 0; i < level.TaskNumbers.size(); ++i) {
        const int number = level.TaskNumbers[i];
        // Collects the loader's messages locally, so an unreadable file shows up as text in its
        // row instead of interrupting the fill.
        RecordedMessages quiet;
        const std::optional<HeldTask> held =
            LoadHeldTask(course_dir, number, static_cast<int>(i + 1), quiet);
        QStringList columns = {QStringLiteral("%1. %2").arg(i + 1).arg(number)};
        if (held) {
            const TaskDefinition& task = held->Definition;
            columns << (task.Statement.empty() ? QString() : ToQString(task.Statement.front()))
                    << (task.HasTarget ? U8("т.Б") : U8("образец")) << SizesText(task)
                    << QString::number(MovableWallsOfTask(task)) << TimeText(task.TimeLimit)
                    << (task.StudyTask ? U8("да") : QString());
            study.push_back(task.StudyTask);
            solutions.emplace_back(number, held->Solution);
        } else {
            columns << U8("файл задачи не читается");
            // A flag is still pushed for an unreadable task, or those of later tasks would shift
            // to the wrong places. Its solution is left out of the comparison.
            study.push_back(false);
        }
        auto* task_item = new QTreeWidgetItem(level_item, columns);
        task_item->setToolTip(1, columns.size() > 1 ? columns[1] : QString());
        SetPlace(task_item, topic, level.Number, static_cast<int>(i + 1));
    }
    return study;
}

int CourseTree::AddUnreachableRows(QTreeWidgetItem* level_item, int topic, const CourseLevel& level,
                                   const std::vector<bool>& study,
                                   const std::optional<CourseTable::Place>& placed) {
    int warnings = 0;
    for (const int place : UnreachablePlaces(level, study)) {
        // Places count from 1 and the vector from 0: place 7 is TaskNumbers[6].
        const int number = level.TaskNumbers[static_cast<std::size_t>(place - 1)];
        // Topic, level and place must all match, so with `placed` at topic 2, level 1, place 7,
        // the same place in another level gets the grey note.
        const bool just_placed =
            placed && *placed == CourseTable::Place{topic, level.Number, place};
        const QString text =
            just_placed ? U8("Сильный ученик не получит только что поставленную сюда задачу %1 "
                             "(место %2): он проходит уровень раньше; её получат те, кто ещё "
                             "не выполнил правило уровня.")
                        : U8("Сильный ученик задачу %1 (место %2) не получит: она для тех, "
                             "кто ещё не выполнил правило уровня (он проходит уровень раньше).");
        // The row is given no place numbers, so it can be neither dragged as a task nor used as a
        // drop target.
        auto* row = new QTreeWidgetItem(
            level_item, {just_placed ? U8("   (!)") : U8("   (i)"), text.arg(number).arg(place)});
        // The sentence is usually wider than its column, so the tooltip carries the full text.
        row->setToolTip(1, row->text(1));
        const QColor colour = just_placed ? QColor(180, 0, 0) : QColor(90, 90, 90);
        row->setForeground(0, colour);
        row->setForeground(1, colour);
        if (just_placed) ++warnings;
    }
    return warnings;
}

}  // namespace vertunya
