/*
 * Writes the course as one HTML page with a folder of pictures: a table of the levels, a section
 * for each task and an answer key. The levels and tasks are read first into two lists, and the
 * page is then built in memory from those lists, the pictures being drawn along the way by a
 * function the caller supplies. A level, task or picture that fails is reported, counted and left
 * out, and the rest of the book is still made. The count of such problems is the result, so zero
 * means a complete book.
 */
#include "course_book.h"

#include <filesystem>
#include <ostream>
#include <sstream>
#include <vector>

#include "course/course_check.h"
#include "course/task_bench.h"
#include "host/file_io.h"
#include "lessons/lesson_state.h"
#include "lessons/lesson_table.h"
#include "lessons/pass_dialogs.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/task_definition.h"
#include "text/html_text.h"
#include "text/win1251.h"

namespace vertunya::course_tool {

namespace {

// The data are Windows-1251; the book is UTF-8 HTML.
std::string Html(std::string_view win1251) { return HtmlEscaped(Win1251ToUtf8(win1251)); }

// Picks the Russian word form for a number from its last two digits: 1 and 21 take the first form,
// 2 to 4 and 22 the second, and 5, 11, 12 and 25 the third. The teens are the exception that the
// last digit alone would get wrong, also in 111 or 112.
std::string Count(int n, const char* one, const char* few, const char* many) {
    const int tens = n % 100;
    const int units = n % 10;
    const char* word = many;
    if (units == 1 && tens != 11) {
        word = one;
    } else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) {
        word = few;
    }
    return std::to_string(n) + " " + word;
}

std::string Commands(int n) { return Count(n, "команда", "команды", "команд"); }

// Whole minutes are told without seconds: 120 gives "2 мин" and 90 gives "1 мин 30 с".
std::string TimeText(int seconds) {
    std::string text = std::to_string(seconds / 60) + " мин";
    if (seconds % 60 != 0) text += " " + std::to_string(seconds % 60) + " с";
    return text;
}

// At the 160 pixels the style sheet gives each picture, a full row is 640 pixels wide before the
// table's own spacing.
constexpr int kPicturesInARow = 4;

// A task with the place where it was first met in the course; the points are those of that level.
// The sizes are in ascending order, and only a task that was read whole and whose solution passed
// its run becomes an entry in the book.
struct BookTask {
    int topic = 0;
    int level = 0;
    int ordinal = 0;
    double points = 0.0;
    TaskDefinition task;
    OptimalSolution optimal;
    std::vector<int> sizes;
};

// The rules are a copy, since the lesson state they are loaded into lasts for one level only.
struct BookLevel {
    int topic = 0;
    int level = 0;
    LevelSpec rules;
};

// What the control run accepts, in the teacher's words: the rule that the optimal
// solution's counts select, and the tolerance of a task on several sizes.
std::string AcceptedText(const BookTask& entry) {
    // The counts of the optimal solution choose the wording, so these branches must be kept in
    // step with the rule the control run applies. A task on several sizes is dealt with first and
    // returns on its own.
    const AlgorithmStatistics& o = entry.optimal.Statistics;
    const bool target = entry.task.HasTarget;
    std::string same = target ? "Вертуня должен прийти в точку Б, а след — совпасть со следом "
                                "оптимального решения"
                              : "след должен совпасть с образцом (со следом оптимального решения)";
    if (entry.task.SeveralSizes) {
        std::string sizes;
        for (int size : entry.sizes) {
            if (!sizes.empty()) sizes += ", ";
            sizes += SizeText(size);
        }
        std::string text = "Проверяется на полях " + sizes + ": на каждом " + same +
                           ". Меньше команд, чем в оптимальном, — засчитано, и программа "
                           "просит показать решение учителю; столько же — засчитано. ";
        // With 10 commands and 2 loops in the optimal solution, the text says that 11 to 15
        // commands pass with at most 2 loops and that 16 do not. With 8 commands or fewer it says
        // that nothing longer passes.
        if (o.Commands >= 9) {
            text += "Длиннее на 1–5 команд — засчитано, если циклов не больше " +
                    std::to_string(o.Loops) + "; длиннее больше чем на 5 — не засчитано.";
        } else {
            text +=
                "Любое более длинное решение не засчитывается (в оптимальном не больше "
                "8 команд).";
        }
        return text;
    }
    std::string text = "Проверяется на поле 12x12: " + same;
    const FieldLayout* layout = entry.task.LayoutFor(kMinFieldSize);
    if (layout != nullptr && layout->MovableWallCount > 0) text += " при каждом положении стенок";
    text += ". ";
    // The order matters: loops are looked at before branches, and branches before procedures. An
    // optimal solution with one loop and two branches is described by the loop rule alone, and its
    // branches are not mentioned.
    if (o.Loops > 0) {
        return text + "Решение без циклов не засчитывается; больше " + Commands(o.Commands) +
               " — не засчитано; столько же или меньше — засчитано.";
    }
    if (o.Branches > 0) {
        return text + "Нужно ровно " + Count(o.Branches, "ветвление", "ветвления", "ветвлений") +
               " и не больше " + Commands(o.Commands) +
               "; больше или меньше ветвлений — не засчитано.";
    }
    if (o.Procedures > 0) {
        // The forms here are genitive, as "не меньше" requires, so they differ from those in the
        // answer key: 1 gives "1 процедуры" and 2 gives "2 процедур".
        text += "Нужно не меньше " + Count(o.Procedures, "процедуры", "процедур", "процедур") +
                " и не больше " + Commands(o.Commands) + "; ";
    } else {
        text += "Нужно не больше " + Commands(o.Commands) + "; ";
    }
    // The ending is shared by solutions with procedures and by plain ones; the loop and branch
    // rules have returned before it.
    return text + "меньше — засчитано, и программа просит показать решение учителю.";
}

// Made for a single call of Write. The drawing function and the error stream are held by reference
// and must outlive the object; the lists and the problem count gather across the whole run, so a
// second Write would add to them.
class Book {
  public:
    Book(std::string dir, std::string out, const DrawBookPicture& draw, std::ostream& err)
        : dir_(std::move(dir)), out_(std::move(out)), draw_(draw), err_(err) {}

    // Reading comes first because every section is built from the lists it fills. The picture
    // folder must exist before the task sections, which draw into it as they are written. The page
    // itself goes to disk last, when the names of the pictures that succeeded are known.
    int Write() {
        Read();
        std::error_code error;
        std::filesystem::create_directories(HostPath(out_) / "pictures", error);
        if (error) {
            err_ << "не удалось создать папку " << out_ << "/pictures: " << error.message() << '\n';
            // Nothing can be drawn or saved without the folder, so the book stops here; the added
            // one counts this failure along with those met while reading.
            return problems_ + 1;
        }
        std::ostringstream html;
        Head(html);
        Overview(html);
        for (const BookTask& entry : tasks_) TaskSection(html, entry);
        AnswerKey(html);
        html << "</body>\n</html>\n";
        const std::string path = PathString(HostPath(out_) / "index.html");
        if (WriteFileReplacing(path, html.str()) != SaveResult::Saved) {
            err_ << "не удалось записать " << path << '\n';
            ++problems_;
        }
        return problems_;
    }

  private:
    void Read() {
        for (int topic = 1; topic <= kTopicCount; ++topic) {
            for (int level = 1; level <= kLevelCount; ++level) {
                // Each level gets a fresh state, so nothing carries over from the one before.
                LessonState state;
                state.ProgramDir = dir_;
                int told = 0;
                RecordedMessages messages([&](const ShownBox&) { ++told; });
                if (!LoadLevel(dir_, topic, level, state, messages)) {
                    err_ << "тема " << topic << ", уровень " << level << ": не загружается\n";
                    ++problems_;
                    continue;
                }
                levels_.push_back({topic, level, state.CurrentLevel});
                const LevelSpec& rules = state.CurrentLevel;
                // The second bound keeps the index within the table of task numbers even if a
                // level claims more tasks than it may hold.
                for (int i = 0; i < rules.TaskCount && i < kMaxTasksPerLevel; ++i) {
                    ReadTask(topic, level, i + 1, rules.PointsPerTask,
                             rules.TaskNumbers[static_cast<std::size_t>(i)]);
                }
            }
        }
    }

    // A task that stands in several levels is shown once, where it first stands.
    void ReadTask(int topic, int level, int ordinal, double points, int number) {
        for (const BookTask& known : tasks_) {
            if (known.task.TaskNumber == number) return;
        }
        // The braces follow the order of the fields in BookTask; the definition, the solution and
        // the sizes start empty and are filled below.
        BookTask entry{topic, level, ordinal, points, {}, {}, {}};
        RecordedMessages messages;
        const bool posed = LoadTaskDefinition(dir_, number, entry.task, messages);
        // The definition has to be loaded before this, as its HasTarget is passed on. The solution
        // is tried even when the definition failed, so that the faults of both are told together.
        const OptimalLoadResult optimal = LoadOptimalSolution(
            dir_, number, ordinal, entry.task.HasTarget, entry.optimal, messages);
        std::vector<std::string> faults;
        // Any message shown during loading counts as a fault, even when both loads report success.
        for (const ShownBox& box : messages.Shown()) faults.push_back(EscapedText(box.Text));
        if (posed && optimal == OptimalLoadResult::Loaded && faults.empty()) {
            // A damaged answer never enters the key: the solution must do the task.
            BoundedRunHost host(kCheckLineBound);
            CountingFieldView view(host);
            TaskBench bench(view, host, messages);
            // The bench is built on the host, so its stop flag can be attached only once both
            // exist, and before the reference run starts.
            host.Attach(bench.world.StopFlag);
            bench.task = entry.task;
            bench.optimal = entry.optimal;
            bench.SelectSize(kMinFieldSize);
            const std::string fault = bench.ReferenceRunFault();
            if (!fault.empty())
                faults.push_back("Tasks\\Dec\\nro" + std::to_string(number) +
                                 ".txt: " + EscapedText(fault));
        }
        // The one place where a task is turned away, whatever the cause: all its faults go on one
        // line and count as one problem. It is not kept in the list, so a task standing in two
        // levels is read and reported again at the second.
        if (!posed || optimal != OptimalLoadResult::Loaded || !faults.empty()) {
            err_ << "задача " << number << ": не читается целиком, в книгу не вошла";
            for (const std::string& fault : faults) err_ << ": " << fault;
            err_ << '\n';
            ++problems_;
            return;
        }
        // Going upwards puts the smallest size first, and the pictures and the answer key's list
        // of sizes follow that order.
        for (int size = kMinFieldSize; size <= kMaxFieldSize; ++size) {
            if (entry.task.IsSizeAvailable(size)) entry.sizes.push_back(size);
        }
        tasks_.push_back(std::move(entry));
    }

    // The picture's file name under the book's folder, once drawn; empty when it failed.
    std::string Picture(int number, int size, bool pattern, const std::vector<int>& placements) {
        // Task 5 on 12x12 with the walls in places 1 and 2 becomes pictures/t5s12_12.png, and its
        // pattern without placements pictures/t5p12.png. Each placement is a single digit, 1 or 2,
        // so the digits need no separator.
        std::string name =
            "pictures/t" + std::to_string(number) + (pattern ? "p" : "s") + std::to_string(size);
        if (!placements.empty()) name += "_";
        for (int place : placements) name += std::to_string(place);
        name += ".png";
        BookPicture picture{dir_,    number,     size,
                            pattern, placements, PathString(HostPath(out_) / name)};
        std::ostringstream why;
        // A missing drawing function is treated like a failed drawing, so each picture asked for
        // then counts as a problem.
        if (!draw_ || !draw_(picture, why)) {
            err_ << "задача " << number << ": рисунок " << name << " не нарисован"
                 << (why.str().empty() ? "" : ": ") << why.str() << '\n';
            ++problems_;
            return {};
        }
        return name;
    }

    static void Head(std::ostream& html) {
        html << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<title>Книга курса</title>\n<style>\n"
                "@page { size: A4; margin: 14mm; }\n"
                "body { font-family: sans-serif; font-size: 11pt; }\n"
                "table.overview { border-collapse: collapse; width: 100%; }\n"
                "table.overview td, table.overview th { border: 1px solid #888; padding: 3px 5px;"
                " vertical-align: top; }\n"
                ".task { page-break-inside: avoid; break-inside: avoid;"
                " border-top: 1px solid #888; padding-top: 4px; margin-top: 8px; }\n"
                ".pictures td { text-align: center; vertical-align: top; font-size: 9pt; }\n"
                ".pictures img { width: 160px; }\n"
                "pre.long { column-count: 3; }\n"
                ".key { page-break-before: always; break-before: page; }\n"
                ".answer { page-break-inside: avoid; break-inside: avoid; }\n"
                "pre { font-size: 9.5pt; margin: 2px 0 2px 12px; }\n"
                "</style>\n</head>\n<body>\n<h1>Книга курса</h1>\n";
    }

    // Built from the levels, not from the tasks, so a task used in two levels appears in both rows
    // although its section is printed once.
    void Overview(std::ostream& html) const {
        html << "<h2>Темы и уровни</h2>\n"
                "<p>Задачи уровня идут в том порядке, в котором их получает ученик. "
                "Учебные задачи (отмечены *) открываются с записанным решением и своей "
                "учебной страницей и баллов не приносят.</p>\n"
                "<table class=\"overview\">\n<tr><th>Тема</th><th>Уровень</th><th>Задачи и "
                "время на задачу</th><th>Баллов за задачу</th><th>Уровень пройден</th></tr>\n";
        for (const BookLevel& level : levels_) {
            html << "<tr><td>" << level.topic << ". " << Html(TopicNameOf(level.topic))
                 << "</td><td>" << level.level << "</td><td>";
            for (int i = 0; i < level.rules.TaskCount && i < kMaxTasksPerLevel; ++i) {
                const int number = level.rules.TaskNumbers[static_cast<std::size_t>(i)];
                html << (i ? ", " : "") << number;
                // A number with no entry, because its task was turned away, stays in the row bare,
                // without a time or a star.
                for (const BookTask& entry : tasks_) {
                    if (entry.task.TaskNumber != number) continue;
                    html << (entry.task.StudyTask ? "*" : "") << " ("
                         << TimeText(entry.task.TimeLimit) << ")";
                }
            }
            html << "</td><td>" << PointsText(level.rules.PointsPerTask, ',') << "</td><td>решено "
                 << level.rules.NeededCount << " из последних " << level.rules.WindowSize
                 << " задач</td></tr>\n";
        }
        html << "</table>\n";
    }

    // Not const, unlike the other two sections, because drawing a picture may raise the problem
    // count.
    void TaskSection(std::ostream& html, const BookTask& entry) {
        const TaskDefinition& task = entry.task;
        html << "<div class=\"task\">\n<h3>Задача " << task.TaskNumber << "</h3>\n<p><i>Тема "
             << entry.topic << ", уровень " << entry.level << ", задача " << entry.ordinal
             << " уровня; " << (task.HasTarget ? "цель — точка Б" : "цель — образец") << "; время "
             << TimeText(task.TimeLimit) << (task.StudyTask ? "; учебная задача" : "")
             << ".</i></p>\n<p>";
        for (std::size_t i = 0; i < task.Statement.size(); ++i) {
            html << (i ? "<br>" : "") << Html(task.Statement[i]);
        }
        html << "</p>\n<table class=\"pictures\"><tr>\n";
        bool movable = false;
        int in_row = 0;
        for (int size : entry.sizes) {
            const int walls = task.LayoutFor(size)->MovableWallCount;
            movable = movable || walls > 0;
            // On 12x12 every placement of the movable walls has a picture of its own; the
            // other sizes show the first places, the second ones dotted.
            const int shown = size == kMinFieldSize ? 1 << walls : 1;
            // The bits of the variant are the places of the walls, the highest bit first. Two
            // walls give 1 << 2 = 4 pictures, with places 1 1, 1 2, 2 1 and 2 2; variant 1 has
            // bits 0 and 1 and so gives 1 2. Without movable walls there is one picture and no
            // places.
            for (int variant = 0; variant < shown; ++variant) {
                std::vector<int> placements;
                std::string places;
                // The size test stands in the loop's condition, so on the larger sizes no place is
                // listed and the drawing gets an empty list.
                for (int wall = walls - 1; size == kMinFieldSize && wall >= 0; --wall) {
                    placements.push_back((variant >> wall & 1) + 1);
                    places += (places.empty() ? "" : ", ") + std::to_string(placements.back());
                }
                const std::string start = Picture(task.TaskNumber, size, false, placements);
                // Picture has already reported and counted the failure; the cell is skipped so
                // that the page has no broken image and the row no gap.
                if (start.empty()) continue;
                // The count is compared before it is raised: the fifth picture finds 4, opens a
                // new row and sets the count to 1, for itself.
                if (in_row++ == kPicturesInARow) {
                    html << "</tr><tr>\n";
                    in_row = 1;
                }
                html << "<td><img src=\"" << start << "\"><br>Поле " << size << "x" << size
                     << " в начале" << (places.empty() ? "" : "; стенки: " + places) << "</td>\n";
            }
        }
        // Patterns begin on a row of their own, one for each size and without placements, whatever
        // the walls.
        if (task.ShowsPattern) {
            html << "</tr><tr>\n";
            for (int size : entry.sizes) {
                const std::string pattern = Picture(task.TaskNumber, size, true, {});
                if (!pattern.empty()) {
                    html << "<td><img src=\"" << pattern << "\"><br>Образец, " << size << "x"
                         << size << "</td>\n";
                }
            }
        }
        html << "</tr></table>\n";
        // The explanation appears once for a task, if any of its sizes has movable walls.
        if (movable) {
            html << "<p>Подвижные стенки: «стенки: 1, 2» — первая стоит в первом месте, "
                    "вторая во втором; другое место каждой нарисовано пунктиром. Алгоритм "
                    "проверяется при каждом положении стенок"
                 << (task.ShowsPattern ? ", образец — след при всех положениях" : "") << ".</p>\n";
        }
        html << "</div>\n";
    }

    void AnswerKey(std::ostream& html) const {
        html << "<div class=\"key\"><h2>Ответы</h2>\n<p>Оптимальное решение каждой задачи так, "
                "как его пишет редактор, его команды, процедуры, ветвления и циклы и то, что "
                "проверка засчитывает. Считаются только ШАГ, ПРЫЖОК и ПОВОРОТ; вызов процедуры "
                "не считается, поэтому решение, в котором команды завёрнуты в процедуры (даже "
                "по одной), выходит короче оптимального.</p>\n</div>\n";
        for (const BookTask& entry : tasks_) {
            const AlgorithmStatistics& o = entry.optimal.Statistics;
            // A long linear solution runs in columns, so that the key stays short.
            const bool long_text = entry.optimal.Lines.size() > 24;
            // A solution of 25 lines or more gets the class that the style sheet sets in three
            // columns.
            html << "<div class=\"answer\">\n<h3>Задача " << entry.task.TaskNumber << "</h3>\n<pre"
                 << (long_text ? " class=\"long\"" : "") << ">";
            // The line breaks are kept as they are by the pre element; the text is still escaped,
            // since a line may hold characters that mean something in HTML.
            for (const std::string& line : entry.optimal.Lines) html << Html(line) << '\n';
            html << "</pre>\n<p>" << Commands(o.Commands) << ", "
                 << Count(o.Procedures, "процедура", "процедуры", "процедур") << ", "
                 << Count(o.Branches, "ветвление", "ветвления", "ветвлений") << ", "
                 << Count(o.Loops, "цикл", "цикла", "циклов") << ".<br>" << AcceptedText(entry)
                 << (entry.task.StudyTask ? " Задача учебная: баллов не приносит." : "")
                 << "</p>\n</div>\n";
        }
    }

    std::string dir_;
    std::string out_;
    const DrawBookPicture& draw_;
    std::ostream& err_;
    std::vector<BookLevel> levels_;
    std::vector<BookTask> tasks_;
    int problems_ = 0;
};

}  // namespace

// The book lives only for this one statement, which is why it can hold references to the drawing
// function and the error stream.
int WriteCourseBook(const std::string& program_dir, const std::string& out_folder,
                    const DrawBookPicture& draw, std::ostream& err) {
    return Book(program_dir, out_folder, draw, err).Write();
}

}  // namespace vertunya::course_tool
