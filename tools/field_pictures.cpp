/*
 * Draws task fields into picture files from the command line, without a window. RunPicturesTool
 * turns the arguments into a PictureRequest and passes it to MakeFieldPicture, once for field or
 * failed and once per task for patterns. MakeFieldPicture loads the task, then either hands over
 * to the replay of a failed attempt or prepares a World on a FieldCanvas and draws a trace or a
 * run there. Both ways end in SavePicture, which encodes in memory before touching the disk.
 * Failures are told on the error stream and come back as false, which the command turns into exit
 * code 1; bad arguments give 2.
 */
#include "field_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <filesystem>
#include <set>
#include <sstream>

#include "algorithm/algorithm_text.h"
#include "editor/algorithm_file.h"
#include "host/file_io.h"
#include "lessons/lesson_state.h"
#include "lessons/lesson_table.h"
#include "tasks/attempt_replay.h"
#include "tasks/failed_case.h"
#include "tasks/optimal_solution.h"
#include "tasks/task_definition.h"
#include "tasks/ui/failed_case_picture.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"
#include "world/executor.h"
#include "world/interpreter.h"
#include "world/run_drivers.h"
#include "world/ui/field_canvas.h"

namespace vertunya {

namespace {

// Message boxes become lines on the error stream; questions are answered No.
class StreamMessages : public Messages {
  public:
    explicit StreamMessages(std::ostream& out) : out_(out) {}
    // The text arrives in Windows-1251 and the stream is UTF-8, so both parts are converted here;
    // the icon has no counterpart in a line of text and is dropped.
    void Show(MessageIcon, std::string_view caption, std::string_view text) override {
        out_ << Win1251ToUtf8(caption) << ": " << Win1251ToUtf8(text) << "\n";
        ++shown;
    }
    bool Ask(std::string_view, std::string_view) override { return false; }
    void ShowErrorBox(std::string_view text) override {
        out_ << Win1251ToUtf8(text) << "\n";
        ++shown;
    }
    int shown = 0;

  private:
    // Held by reference: the stream must outlive this object.
    std::ostream& out_;
};

// Each movable wall stands in its chosen placement, the other one dotted, as the work
// window shows it between two changes.
void PlaceMovableWalls(FieldCanvas& canvas, Field& field, const std::vector<int>& placements) {
    // Walls and placements are matched by index. A wall past the end of the list gets placement 1,
    // so an empty list puts every wall there. Placements are 1 or 2, so 3 - p is the other one:
    // for p = 2 the ghost goes to 1.
    for (int i = 0; i < field.MovableWallCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int p = k < placements.size() ? placements[k] : 1;
        canvas.DrawWallGhost(field, i, 3 - p);
        canvas.DrawMovableWall(field, i, p);
        // The field must agree with the picture: an algorithm run later, or a field copied from
        // this one, starts from this State.
        field.MovableWalls[k].State = p;
    }
}

// Returns false after one line on errors, whether the encoding or the writing failed.
bool SavePicture(const QImage& picture, const std::string& path, std::ostream& errors) {
    // A field picture has a handful of colours: an indexed picture keeps the course small.
    const QImage indexed =
        picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // Made in memory and saved as the program saves its files: the toolkit's own file
    // writing tells no failure of the disk, and would leave a cut picture behind.
    QByteArray bytes;
    // The buffer writes into bytes, so bytes must stay alive until the file has been written from
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The path's suffix alone picks the format: "field.png" is encoded as png, "nblack7.bmp" as
    // bmp.
    const QByteArray format = QFileInfo(QString::fromStdString(path)).suffix().toLatin1();
    // The order matters: when encoding fails, the || stops before WriteFileReplacing, and a
    // picture already at that path is left alone.
    if (!indexed.save(&buffer, format.constData()) ||
        WriteFileReplacing(path, std::string_view(bytes.constData(), bytes.size())) !=
            SaveResult::Saved) {
        errors << "не удалось записать " << path << "\n";
        return false;
    }
    return true;
}

// Replays the attempt and draws the case it failed on. No World or canvas of MakeFieldPicture is
// involved; the replay gets the folder, task number, algorithm and size directly.
bool MakeFailedCasePicture(const PictureRequest& request, std::ostream& errors) {
    const AttemptReplay replay =
        ReplayAttempt(request.program_dir, request.task_number, 1, request.algorithm, request.size);
    // Fault is looked at before Case: a replay that broke down says nothing about the algorithm,
    // and without this check it could be mistaken for one that succeeded.
    if (!replay.Fault.empty()) {
        errors << "задача " << request.task_number << ": " << Win1251ToUtf8(replay.Fault) << "\n";
        return false;
    }
    // No case means the algorithm passed. There is nothing to draw, so this counts as a failure
    // too and no file is written.
    if (!replay.Case) {
        errors << "задача " << request.task_number
               << ": алгоритм доходит до конца по оптимальному следу; ничего не сорвалось\n";
        return false;
    }
    return SavePicture(FailedCasePicture(*replay.Case, request.margin), request.output_path,
                       errors);
}

}  // namespace

// Makes one picture. The kind is chosen in this order: failed_case, then optimal_trace, then a
// non-empty algorithm; with none of them the field is drawn as it stands before a run.
bool MakeFieldPicture(const PictureRequest& request, std::ostream& errors) {
    StreamMessages messages(errors);
    TaskDefinition task;
    // Loaded before the branch for failed_case as well, so an unreadable task is reported the same
    // way for every kind of picture.
    if (!LoadTaskDefinition(request.program_dir, request.task_number, task, messages)) {
        errors << "задача " << request.task_number << ": не читается\n";
        return false;
    }
    if (request.failed_case) return MakeFailedCasePicture(request, errors);
    FieldCanvas canvas(request.margin);
    NullRunHost host;
    bool warned = true;
    World world(canvas, host, messages, warned);
    // The size goes in before the layout is selected: SelectFieldLayout is given the task and the
    // field, and no size apart from them.
    world.field.Size = static_cast<int16_t>(request.size);
    if (!SelectFieldLayout(task, world.field)) {
        errors << "задача " << request.task_number << ": нет поля " << request.size << "x"
               << request.size << "\n";
        return false;
    }
    // Checked after the layout is selected, because the number of movable walls belongs to the
    // field. Fewer placements than walls are fine, the rest stand in 1; with two walls, "1,2,1" is
    // refused.
    if (request.placements.size() > static_cast<std::size_t>(world.field.MovableWallCount)) {
        errors << "задача " << request.task_number << ": подвижных стенок "
               << world.field.MovableWallCount << ", а не " << request.placements.size() << "\n";
        return false;
    }
    canvas.SetFieldSize(request.size);
    canvas.ClearField();
    world.PlaceExecutorAtStart();
    PlaceMovableWalls(canvas, world.field, request.placements);
    ApplySpeed(world, RunSpeed{0, 0, 0});

    if (request.optimal_trace) {
        OptimalSolution optimal;
        if (LoadOptimalSolution(request.program_dir, request.task_number, 1, task.HasTarget,
                                optimal, messages) != OptimalLoadResult::Loaded) {
            errors << "задача " << request.task_number << ": нет оптимального решения\n";
            return false;
        }
        // The reference run draws nothing; its trace is drawn afterwards over the field as
        // it stands at the start, the executor on point А.
        NullFieldView silent_view;
        World silent(silent_view, host, messages, warned);
        // The reference run works on its own copy of the prepared field, with the same size,
        // layout and wall placements, so world.field keeps the starting state for the drawing
        // below.
        silent.field = world.field;
        // RunDrivers takes a pupil's text and names; only the reference is run here, so both stay
        // empty.
        AlgorithmText pupil;
        ProcedureNameList pupil_names;
        RunDrivers drivers(silent, pupil, pupil_names);
        AlgorithmText reference;
        reference.lines = optimal.Lines;
        const ReferenceRunResult result = drivers.ReferenceRun(reference, optimal.ProcedureNames);
        // A run that broke off leaves a partial trace, which would pass for a full pattern; no
        // picture is made of it.
        if (!result.Complete()) {
            errors << "задача " << request.task_number << ": "
                   << Win1251ToUtf8(BrokenReferenceText(result)) << "\n";
            return false;
        }
        // The pattern is the trace over every placement, so both placements of each movable
        // wall are shown dotted; the marks of А and Б stay readable on top of the trace.
        canvas.ClearField();
        // A step is stored as its starting point and runs towards the larger coordinate: (3, 5) is
        // drawn from (3, 5) to (4, 5) here, and from (3, 5) to (3, 6) among the vertical steps.
        for (const CellPoint& s : silent.ReferenceTrace.HorizontalSteps) {
            canvas.DrawTraceSegment(s.X, s.Y, s.X + 1, s.Y);
        }
        for (const CellPoint& s : silent.ReferenceTrace.VerticalSteps) {
            canvas.DrawTraceSegment(s.X, s.Y, s.X, s.Y + 1);
        }
        canvas.DrawPointMark(world.field.Start.X, world.field.Start.Y, "А"_w);
        canvas.DrawPointMark(world.field.Target.X, world.field.Target.Y, "Б"_w);
        canvas.DrawFixedWalls(world.field);
        for (int i = 0; i < world.field.MovableWallCount; ++i) {
            canvas.DrawWallGhost(world.field, i, 1);
            canvas.DrawWallGhost(world.field, i, 2);
        }
    } else if (!request.algorithm.empty()) {
        AlgorithmText text;
        text.lines = request.algorithm;
        // Runs on the visible world, so what the run draws lands on the same canvas, over the
        // walls already placed.
        Interpreter(world, text).RunLines(RunForm::Stepwise);
        // A run that did not reach its end is reported instead of being saved half done.
        if (world.StopFlag) {
            errors << "задача " << request.task_number << ": алгоритм не дошёл до конца\n";
            return false;
        }
    }
    return SavePicture(canvas.FieldBitmap(), request.output_path, errors);
}

namespace {

// The exit codes listed at the end are a promise to scripts; keep them in step with the returns of
// RunPicturesTool.
const char kUsage[] =
    "vertunya-pictures: рисунки полей задач, нарисованные рисованием поля самой программы.\n"
    "\n"
    "  vertunya-pictures patterns --data ПАПКА [N ...]\n"
    "      пишет Tasks/Pat/nblack<N>.bmp для каждой задачи таблицы заданий, которая показывает\n"
    "      образец (или для названных задач N): поле 12x12 со следом оптимального решения при\n"
    "      всех положениях стенок, 250 x 250 точек.\n"
    "  vertunya-pictures field --data ПАПКА --task N [--size S] [--margin M]\n"
    "                          [--placement P[,P[,P]]] [--algorithm ФАЙЛ] --out ФАЙЛ.png|.bmp\n"
    "      поле задачи до прогона или после того, как алгоритм из ФАЙЛА выполнен до конца;\n"
    "      --placement ставит каждую подвижную стенку по очереди в её место 1 или 2 (1, если\n"
    "      не сказано).\n"
    "  vertunya-pictures failed --data ПАПКА --task N --algorithm ФАЙЛ [--size S] [--margin M]\n"
    "                           --out ФАЙЛ.png|.bmp\n"
    "      проверяет алгоритм из ФАЙЛА, как контрольный прогон, и рисует случай, на котором он\n"
    "      ошибся: размер и положение стенок, след оптимального решения и ученика друг на друге\n"
    "      (серый — у обоих, синий пунктир — пропущено, красный — лишнее), исполнителя, где\n"
    "      кончился прогон ученика, и подпись под полем.\n"
    "\n"
    "Коды завершения: 0 — записан, 1 — рисунок не сделать, 2 — неверные параметры или файл,\n"
    "который не прочесть.\n";

// "1,2,1": the placement of each movable wall in turn.
bool ParsePlacements(const std::string& text, std::vector<int>& placements) {
    placements.clear();
    // Digits stand at even positions and commas at odd ones, hence the step of 2. "12" fails at
    // once because its second character is not a comma.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        if ((text[i] != '1' && text[i] != '2') || (i + 1 < text.size() && text[i + 1] != ',')) {
            return false;
        }
        placements.push_back(text[i] - '0');
    }
    // The loop lets "1," through, since the comma is where it belongs, so a trailing comma is
    // refused here, as are an empty text and more entries than kMaxMovableWalls. After a refusal
    // placements may hold the part already read.
    return !placements.empty() && !text.ends_with(',') &&
           placements.size() <= static_cast<std::size_t>(kMaxMovableWalls);
}

// Both bounds are inclusive, and value is left untouched on failure. Comparing used with the
// length rejects tails: "12x" stops after 2 of 3 characters. std::stoi throws on text without a
// number and on overflow, and both become false.
bool ParseNumber(const std::string& text, int low, int high, int& value) {
    try {
        std::size_t used = 0;
        const int parsed = std::stoi(text, &used);
        if (used != text.size() || parsed < low || parsed > high) return false;
        value = parsed;
        return true;
    } catch (...) {
        return false;
    }
}

// The pattern tasks of every topic and level of the lesson table.
std::set<int> PatternTasks(const std::string& dir, std::ostream& err) {
    // A set, because a task may appear in several levels: each number is kept once, and the
    // patterns are then made in ascending order.
    std::set<int> numbers;
    // Messages from loading go into this stream and are dropped. A level or task that does not
    // load is passed over, so one gap in the course does not stop the search.
    std::ostringstream quiet;
    StreamMessages messages(quiet);
    for (int topic = 1; topic <= kTopicCount; ++topic) {
        for (int level = 1; level <= kLevelCount; ++level) {
            LessonState state;
            if (!LoadLevel(dir, topic, level, state, messages)) continue;
            for (int i = 0; i < state.CurrentLevel.TaskCount; ++i) {
                const int number = state.CurrentLevel.TaskNumbers[static_cast<std::size_t>(i)];
                TaskDefinition task;
                if (LoadTaskDefinition(dir, number, task, messages) && task.ShowsPattern) {
                    numbers.insert(number);
                }
            }
        }
    }
    if (numbers.empty()) err << "в " << dir << " нет ни одной задачи с образцом\n";
    return numbers;
}

}  // namespace

int RunPicturesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help that was asked for goes to out with code 0; a call without arguments gets the same text
    // on err with code 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    // The name is not checked until the options have been parsed, so with an unknown command a bad
    // option or a missing --data is reported first.
    const std::string command = args[0];
    PictureRequest request;
    std::vector<int> numbers;
    std::string algorithm_path;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Guards every read of args[i + 1]. An option that stands last without its value matches
        // none of the branches that need one and ends as an unknown parameter.
        const bool has_value = i + 1 < args.size();
        if (a == "--help") {
            out << kUsage;
            return 0;
        } else if (a == "--data" && has_value) {
            request.program_dir = args[++i];
        } else if (a == "--out" && has_value) {
            request.output_path = args[++i];
        } else if (a == "--algorithm" && has_value) {
            algorithm_path = args[++i];
        } else if (a == "--placement" && has_value) {
            if (!ParsePlacements(args[i + 1], request.placements)) {
                err << "vertunya-pictures: --placement — места стенок через запятую, 1 или 2, а не "
                       "«"
                    << args[i + 1] << "»\n";
                return 2;
            }
            ++i;
        } else if ((a == "--task" || a == "--size" || a == "--margin") && has_value) {
            int value = 0;
            // The accepted ranges are 0 to 999 for a task, 12 to 15 for a size and 2 to 40 for a
            // margin. The index moves on only after the check, so the error can still quote the
            // value.
            const bool ok = a == "--task"   ? ParseNumber(args[i + 1], 0, 999, value)
                            : a == "--size" ? ParseNumber(args[i + 1], 12, 15, value)
                                            : ParseNumber(args[i + 1], 2, 40, value);
            if (!ok) {
                err << "vertunya-pictures: неверное значение " << a << ": «" << args[i + 1]
                    << "»\n";
                return 2;
            }
            ++i;
            if (a == "--task") request.task_number = value;
            if (a == "--size") request.size = value;
            if (a == "--margin") request.margin = value;
        } else if (command == "patterns" && a[0] != '-') {
            int value = 0;
            if (!ParseNumber(a, 0, 999, value)) {
                err << "vertunya-pictures: «" << a << "» — не номер задачи\n";
                return 2;
            }
            numbers.push_back(value);
        } else {
            err << "vertunya-pictures: непонятный параметр «" << a << "»\n\n" << kUsage;
            return 2;
        }
    }
    if (request.program_dir.empty()) {
        err << "vertunya-pictures: не задан параметр --data ПАПКА\n";
        return 2;
    }
    // The overload with an error code does not throw: a path that cannot be examined is reported
    // like a folder that is not there.
    if (std::error_code error; !std::filesystem::is_directory(request.program_dir, error)) {
        err << "vertunya-pictures: папки курса " << request.program_dir << " нет\n";
        return 2;
    }
    if (command == "patterns") {
        if (!request.placements.empty()) {
            err << "vertunya-pictures: образец показывает все положения стенок; --placement — для "
                   "field\n";
            return 2;
        }
        // The lesson table is searched only when no task was named. Named tasks are taken as
        // given, without asking whether they show a pattern.
        if (numbers.empty()) {
            const std::set<int> found = PatternTasks(request.program_dir, err);
            numbers.assign(found.begin(), found.end());
        }
        int failed = 0;
        for (int number : numbers) {
            // A fresh copy for each task. Size, margin and output path are set here, so values
            // given for them on the command line have no effect on a pattern.
            PictureRequest pattern = request;
            pattern.task_number = number;
            pattern.size = 12;
            pattern.margin = kPatternMargin;
            pattern.optimal_trace = true;
            pattern.output_path = ResolveDataPath(
                request.program_dir, "Tasks\\Pat\\nblack" + std::to_string(number) + ".bmp");
            // One failed task does not stop the others; it is counted, and the whole command then
            // ends with 1.
            if (MakeFieldPicture(pattern, err)) {
                out << "task " << number << ": " << pattern.output_path << "\n";
            } else {
                ++failed;
            }
        }
        // An empty list is a failure too: PatternTasks has already said that it found nothing.
        return failed == 0 && !numbers.empty() ? 0 : 1;
    }
    if (command == "field" || command == "failed") {
        request.failed_case = command == "failed";
        // For field the algorithm is optional, for failed there is nothing to replay without it.
        if (request.failed_case && algorithm_path.empty()) {
            err << "vertunya-pictures: для failed нужен --algorithm ФАЙЛ\n";
            return 2;
        }
        if (request.output_path.empty()) {
            err << "vertunya-pictures: не задан параметр --out ФАЙЛ\n";
            return 2;
        }
        if (!algorithm_path.empty()) {
            // Read as the pupil's program reads it, no further than its limit.
            const BoundedRead read = ReadAlgorithmBytes(algorithm_path);
            // Told apart from the other read failures because its message names the limit.
            if (read.Status == ReadStatus::TooLarge) {
                err << "vertunya-pictures: файл алгоритма " << algorithm_path << " больше "
                    << Win1251ToUtf8(LimitText(kAlgorithmFileLimit))
                    << ": такой файл не откроет и программа ученика\n";
                return 2;
            }
            if (read.Status != ReadStatus::Read) {
                err << "vertunya-pictures: файла алгоритма " << algorithm_path
                    << " нет, или он не читается\n";
                return 2;
            }
            // A file that gives no lines leaves the algorithm empty, and field then draws the
            // state before a run.
            request.algorithm = AlgorithmFileLines(read.Bytes);
        }
        return MakeFieldPicture(request, err) ? 0 : 1;
    }
    err << "vertunya-pictures: неизвестная команда «" << command << "»\n\n" << kUsage;
    return 2;
}

}  // namespace vertunya
