/*
 * Runs the subcommands of the command-line course tool. RunCourseTool picks a subcommand from its
 * table, parses the words after it into Arguments and calls its function; a UsageError thrown on
 * the way ends as a message, that subcommand's help and the usage exit code. Judge and Run share
 * one path: check the arguments, read the algorithm file, build a ToolBench, prepare the task in
 * it, hand over the lines, then run. While a run goes on, the bench calls back into ToolRunHost
 * and ToolFieldView, which count marked lines and yields and may set the world's stop flag. Result
 * lines go to `out`, while notes, warnings and totals for a person go to `err`, so `out` can be
 * read by programs.
 */
#include "course_tool.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <system_error>

#include "algorithm/algorithm_text.h"
#include "algorithm/line_kind.h"
#include "class_report.h"
#include "course/course_check.h"
#include "course/task_bench.h"
#include "editor/algorithm_file.h"
#include "editor/statistics.h"
#include "host/file_io.h"
#include "lessons/lesson_clock.h"
#include "lessons/lesson_state.h"
#include "lessons/lesson_table.h"
#include "lessons/level_results_view.h"
#include "lessons/school_settings.h"
#include "lessons/time_of_day.h"
#include "lessons/timetable_check.h"
#include "results_folder_check.h"
#include "tasks/optimal_solution.h"
#include "tasks/scoring.h"
#include "tasks/solution_check.h"
#include "tasks/task_definition.h"
#include "text/win1251.h"
#include "words_json.h"
#include "world/executor.h"
#include "world/run_drivers.h"

namespace vertunya::course_tool {

namespace {

// ---- Output ---------------------------------------------------------------------------

// Every box is printed as it is shown (when there is somewhere to print it) and kept;
// every question is answered No.
RecordedMessages ToolMessages(std::ostream* out) {
    // The lambda copies the pointer, so the stream must outlive the returned object. With a null
    // pointer nothing is printed but the boxes are still recorded: Check relies on that to read
    // them back through Shown() and print them under the level's name.
    return RecordedMessages([out](const ShownBox& box) {
        if (out) *out << BoxLine(box) << '\n';
    });
}

// A run host without a window: it prints the run's events when asked to, presses Stop at a
// chosen yield, and stops a pupil's run that does not end by itself.
class ToolRunHost : public RunHost {
  public:
    // `out` gets the notice of a run that was stopped for its length, `events` the line for each
    // pause, yield and mark. Either may be null, which silences that part and leaves the counting
    // as it is.
    ToolRunHost(std::ostream* out, std::ostream* events) : out_(out), events_(events) {}

    // Keeps the address of the flag, not its value, so the flag must live as long as the host is
    // used. Until this is called, Yield counts and prints but can stop nothing.
    void Attach(bool& stop_flag) { stop_flag_ = &stop_flag; }
    // Also sets the yield count back to zero, so yields made while the task was being prepared do
    // not shift the number given to StopAtYield. Call it right before the run that is to be
    // counted.
    void ShowEvents(std::ostream* events) {
        events_ = events;
        yields_ = 0;
    }
    // Zero means no stop at a yield: Yield raises its count before comparing, so the count is at
    // least 1 by then and never equals 0.
    void StopAtYield(long long yield) { stop_at_yield_ = yield; }
    // A new run (or wall variant) begins: the line count starts again.
    void StartCounting() { marked_ = 0; }

    // The length is printed, not waited for, so a run at any speed setting spends no time in its
    // pauses.
    void Pause(int ms) override {
        if (events_) *events_ << "pause " << ms << '\n';
    }
    void Yield() override {
        // Counted before the comparison below, which makes the first yield number 1. It is counted
        // even when no events are shown and no flag is attached.
        ++yields_;
        if (events_) *events_ << "yield\n";
        if (!stop_flag_) return;
        if (yields_ == stop_at_yield_) *stop_flag_ = true;
        // The bound itself is still allowed; one line more trips it. The test is made at a yield,
        // not at the mark, so a run can pass the bound by some lines before it is stopped. Asking
        // that the flag is not yet set keeps the notice from being repeated at later yields, and
        // from being printed at all when the stop came from the chosen yield just above.
        if (marked_ > kPupilLineBound && !*stop_flag_) {
            *stop_flag_ = true;
            if (out_) {
                *out_ << "stopped\tthe run did not end after " << kPupilLineBound
                      << " executed lines and was stopped as if Stop had been pressed\n";
            }
        }
    }
    // Only counts and prints. The decision to stop is left to Yield, where the stop flag is set.
    void LineMarked(int index) override {
        ++marked_;
        if (events_) *events_ << "mark " << index << '\n';
    }

  private:
    std::ostream* out_;
    std::ostream* events_;
    bool* stop_flag_ = nullptr;
    // The yield at which Stop is pressed; 0 for none.
    long long stop_at_yield_ = 0;
    // Runs on over all wall variants of a run: StartCounting leaves it alone and ShowEvents resets
    // it. With 40 yields in the first variant, a stop at yield 45 falls on the fifth yield of the
    // second.
    long long yields_ = 0;
    // Lines marked since the last ClearField. The bound therefore holds for each wall variant by
    // itself and not for their sum: two variants that each use six tenths of it both run to their
    // end.
    long long marked_ = 0;
};

// Draws nothing; a fresh picture is where every run and every wall variant begins.
class ToolFieldView : public NullFieldView {
  public:
    explicit ToolFieldView(ToolRunHost& host) : host_(host) {}
    void ClearField() override { host_.StartCounting(); }

  private:
    // A reference, so the host must be built before the view and outlive it; ToolBench ensures
    // this by the order of its members.
    ToolRunHost& host_;
};

// A clock that stands still at the time and day it was given, so that a work period can be worked
// out for a chosen moment instead of the present one. Its monotonic time is always 0, so a span
// measured with it comes out as zero.
class FixedClock : public Clock {
  public:
    FixedClock(double time_of_day, CalendarDate today) : time_(time_of_day), today_(today) {}
    double TimeOfDay() const override { return time_; }
    CalendarDate Today() const override { return today_; }
    int64_t MonotonicMs() const override { return 0; }

  private:
    double time_;
    CalendarDate today_;
};

// Pads with a zero to at least two digits and cuts nothing: 7 gives "07", 123 gives "123". The
// buffer has room for a 32-bit int of any value, sign and closing zero included.
std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// Turns a time of day into ЧЧ:ММ:СС, the form Period prints: hours 8, minutes 5 and seconds 0 come
// out as "08:05:00".
std::string ClockText(double time_of_day) {
    const ClockParts parts = SplitTime(time_of_day);
    return TwoDigits(parts.Hours) + ":" + TwoDigits(parts.Minutes) + ":" + TwoDigits(parts.Seconds);
}

// ---- Arguments --------------------------------------------------------------------------

struct UsageError {
    // What was wrong with the command line, without the program's name or a line end:
    // RunCourseTool puts the subcommand's name before it and the help after it. Throw it for
    // mistakes of the caller only, since the help text always follows.
    std::string Text;
};

// Accepts a text only if the whole of it is one decimal number: "12" and "-5" pass, while "",
// "12a", " 12" and "+12" do not, as from_chars skips no spaces and takes no plus sign. A number
// too large for long long is refused as well, through the error code. Leading zeros are fine, so
// "05" is 5.
std::optional<long long> ParseNumber(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The options (--name value) and the positional arguments of a subcommand.
class Arguments {
  public:
    // `first` is the index at which parsing starts, past the subcommand's name. Mistakes are
    // stored in error_ and not thrown, because RunCourseTool builds this object outside its try
    // block and lets --help win over a mistake elsewhere in the line.
    Arguments(const std::vector<std::string>& args, std::size_t first,
              const std::set<std::string>& known_options) {
        for (std::size_t i = first; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--help" || arg == "-h") {
                help_ = true;
            } else if (arg.starts_with("--")) {
                // An unknown option still takes the next word as its value, so that word does not
                // turn up among the positional arguments and cause a second, misleading complaint.
                // Parsing goes on, and a later mistake replaces the text of an earlier one.
                if (!known_options.contains(arg)) error_ = "неизвестный параметр " + arg;
                if (i + 1 >= args.size()) {
                    error_ = "параметру " + arg + " нужно значение";
                    break;
                }
                // The next word is taken as it is, even if it begins with dashes: in "--data
                // --task" the value of --data is "--task". The increment skips the value, so the
                // loop does not look at it again.
                options_[arg].push_back(args[++i]);
            } else {
                positional_.push_back(arg);
            }
        }
    }

    bool Help() const { return help_; }
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Positional() const { return positional_; }
    // The last value of an option given more than once.
    std::optional<std::string> Option(const std::string& name) const {
        // back() needs no check for an empty list: an option gets its entry in the map together
        // with its first value.
        const auto it = options_.find(name);
        if (it == options_.end()) return std::nullopt;
        return it->second.back();
    }
    // Every value of an option, in order.
    std::vector<std::string> All(const std::string& name) const {
        // An option that was not given yields an empty list and no error, so a caller that needs
        // at least one value must ask Required first, as Report does.
        const auto it = options_.find(name);
        return it == options_.end() ? std::vector<std::string>{} : it->second;
    }
    // Refuses an option that is absent. One given with an empty value passes here.
    std::string Required(const std::string& name) const {
        const auto value = Option(name);
        if (!value) throw UsageError{"не задан параметр " + name};
        return *value;
    }
    // Both bounds are included. The fallback is returned without being held against them, and Run
    // uses this: --stop-at-yield must be 1 or more when given, while its fallback 0 lies outside
    // the range and so can only mean that the option was left out. Without a fallback, an absent
    // option throws.
    long long Number(const std::string& name, long long low, long long high,
                     std::optional<long long> fallback = std::nullopt) const {
        const auto value = Option(name);
        if (!value) {
            if (fallback) return *fallback;
            throw UsageError{"не задан параметр " + name};
        }
        const auto number = ParseNumber(*value);
        if (!number || *number < low || *number > high) {
            throw UsageError{"параметр " + name + " — целое число от " + std::to_string(low) +
                             " до " + std::to_string(high) + ", а не «" + *value + "»"};
        }
        return *number;
    }

  private:
    bool help_ = false;
    // Empty while no mistake has been found; RunCourseTool takes any text here as a reason to
    // refuse the command line.
    std::string error_;
    std::map<std::string, std::vector<std::string>> options_;
    std::vector<std::string> positional_;
};

// The course folder from --data, checked to be a directory before any work starts. The error code
// form of is_directory does not throw for a path that cannot be examined; such a path is answered
// like a missing folder, with a usage error.
std::string DataDir(const Arguments& arguments) {
    const std::string dir = arguments.Required("--data");
    std::error_code error;
    if (!std::filesystem::is_directory(HostPath(dir), error)) {
        throw UsageError{"папки курса " + dir + " нет"};
    }
    return dir;
}

// Reads the argument at `index` without checking that it exists, so ExpectPositional must have
// been called first with a count above `index`. `what` names the argument in the message.
long long PositionalNumber(const Arguments& arguments, std::size_t index, const char* what,
                           long long low, long long high) {
    const auto number = ParseNumber(arguments.Positional()[index]);
    if (!number || *number < low || *number > high) {
        throw UsageError{std::string(what) + " — целое число от " + std::to_string(low) + " до " +
                         std::to_string(high)};
    }
    return *number;
}

// The count must match exactly, so a superfluous word is refused just as a missing one is. Report
// does not call this, since it takes extra words as further folders.
void ExpectPositional(const Arguments& arguments, std::size_t count, const char* what) {
    if (arguments.Positional().size() != count) throw UsageError{std::string("ожидается ") + what};
}

// ---- A task as the task start prepares it ----------------------------------------------

// The world of one task, without windows, with the tool's printing host and boxes.
struct ToolBench {
    // The order of these members matters, as they are built from top to bottom: the view needs the
    // host, and the bench needs the view, the host and the messages. They are destroyed in the
    // opposite order, so the bench goes before what it was given.
    ToolRunHost host;
    ToolFieldView view{host};
    RecordedMessages messages;
    TaskBench bench{view, host, messages};

    ToolBench(std::ostream* out, std::ostream* events)
        : host(out, events), messages(ToolMessages(out)) {
        // Possible only here in the body: the flag is part of the bench's world, which is built
        // after the host.
        host.Attach(bench.world.StopFlag);
    }
};

// The bytes of a pupil's algorithm file, read as the pupil's program reads it: no further
// than its limit, so that a huge file is refused at once.
std::string ReadAlgorithm(const std::string& path) {
    const BoundedRead read = ReadAlgorithmBytes(path);
    if (read.Status == ReadStatus::TooLarge) {
        throw UsageError{"файл алгоритма " + path + " больше " +
                         Win1251ToUtf8(LimitText(kAlgorithmFileLimit)) +
                         ": такой файл не откроет и программа ученика"};
    }
    // Every other status short of a full read shares one message, so the caller gets either the
    // complete bytes or a usage error. The bytes are returned undecoded; TellAboutTheFile converts
    // lines only when it prints them.
    if (read.Status != ReadStatus::Read) {
        throw UsageError{"файла алгоритма " + path + " нет, или он не читается"};
    }
    return read.Bytes;
}

// The task must be in the course: without its file the task start would only tell the
// pupil to reinstall the program.
void ExpectTask(const std::string& dir, int number) {
    // The number is not padded: task 7 is looked for as t7.txt.
    const std::string relative = "Tasks\\Pre\\t" + std::to_string(number) + ".txt";
    if (!FileExists(ResolveDataPath(dir, relative))) {
        throw UsageError{"в курсе " + dir + " нет задачи " + std::to_string(number) + " (файла " +
                         "Tasks/Pre/t" + std::to_string(number) + ".txt)"};
    }
}

// ---- Subcommands -------------------------------------------------------------------------

constexpr std::string_view kMainHelp =
    "vertunya-course: проверка задач и курса Вертуни из командной строки.\n"
    "\n"
    "Использование: vertunya-course КОМАНДА [ПАРАМЕТРЫ]\n"
    "(подробнее: vertunya-course КОМАНДА --help)\n"
    "\n"
    "  judge   контрольный прогон задачи на файле алгоритма\n"
    "  run     отладочный прогон, событие за событием\n"
    "  level   загрузить один уровень темы из таблицы заданий\n"
    "  period  рассчитать время работы в день недели и час\n"
    "  check   проверить весь курс: уровни, файлы задач, решения, образцы, страницы, расписание\n"
    "  book    записать книгу курса для печати, с ответами для учителя\n"
    "  report  таблица класса по файлам результатов учеников\n"
    "  words   команды и условия исполнителя в JSON (words --json), для программ курса\n"
    "\n"
    "Вывод в UTF-8. Коды завершения: 0 — готово (решена, загружен, рассчитано, ошибок нет),\n"
    "1 — отрицательный ответ (не решена, не загружен, нет времени работы, найдены ошибки),\n"
    "2 — неверные параметры или файл, который не прочесть.\n";

// The line bound and the default ordinal are spelled out in this text, not formed from
// kPupilLineBound or from the fallback in Judge, so a change there has to be repeated here. The
// same goes for the outcome words, which OutcomeName supplies.
constexpr std::string_view kJudgeHelp =
    "Использование: vertunya-course judge --data ПАПКА --task N [--ordinal K] ФАЙЛ_АЛГОРИТМА\n"
    "\n"
    "Готовит задачу N курса из ПАПКИ (в ней лежат Tasks и Lessons), как это делает начало\n"
    "задачи, берёт файл алгоритма как решение ученика K-й задачи её уровня (по умолчанию K = 1)\n"
    "и выполняет контрольный прогон, на каждый вопрос отвечая «Нет». Печатает по строке на\n"
    "каждое окно сообщения в порядке показа:\n"
    "ЗНАЧОК<TAB>ЗАГОЛОВОК<TAB>ТЕКСТ (ЗНАЧОК: information, warning, error или question; перевод\n"
    "строки внутри ТЕКСТА записан как \\r), затем строку outcome<TAB>solved (решена), not solved\n"
    "(не решена), study task (учебная), not judged (собственное решение задачи испорчено) или\n"
    "not started (начало задачи остановилось до прогона). Эти строки читают программы, поэтому\n"
    "они остаются такими.\n"
    "Прогон ученика, который сам не кончается, останавливается после 1000000 выполненных строк,\n"
    "как будто нажата «Стоп», о чём говорит строка stopped<TAB>....\n"
    "Перед прогоном в поток ошибок выводится предупреждение, если файл записан не в Windows-1251\n"
    "или в нём есть строки, которых редактор не пишет; после прогона — баллы за исход.\n"
    "Код завершения: 0 — решена или учебная, 1 — любой другой исход, 2 — неверные параметры.\n";

// The default size stands here as a number while Run takes kMinFieldSize; keep the two in step.
constexpr std::string_view kRunHelp =
    "Использование: vertunya-course run --data ПАПКА --task N [--ordinal K] [--size S]\n"
    "                           [--speed do|quick|result] [--stop-at-yield Y] ФАЙЛ_АЛГОРИТМА\n"
    "\n"
    "Готовит задачу N, как judge, выбирает поле размера S (по умолчанию 12), ставит паузы\n"
    "кнопки скорости (по умолчанию result) и выполняет отладочный прогон файла алгоритма,\n"
    "печатая по строке на каждое событие: mark I, pause MS, yield и каждое окно сообщения,\n"
    "как judge. --stop-at-yield Y нажимает «Стоп» на Y-м yield прогона, считая с 1 по всем\n"
    "положениям стенок. Затем: end X Y НАПРАВЛЕНИЕ, stop 0 или stop 1, trace H x,y ...\n"
    "и trace V x,y .... Эти строки читают программы, поэтому они остаются такими.\n"
    "Код завершения: 0 — после прогона, 1 — начало задачи остановилось, 2 — неверные параметры\n"
    "или размер поля, которого у задачи нет.\n";

// The ranges of topic and level are written out here, while Level checks against kTopicCount and
// kLevelCount.
constexpr std::string_view kLevelHelp =
    "Использование: vertunya-course level --data ПАПКА ТЕМА УРОВЕНЬ\n"
    "\n"
    "Загружает УРОВЕНЬ (1..4) ТЕМЫ (1..5) из Tasks\\lesZUV.txt в ПАПКЕ. Печатает его строки\n"
    "сообщений, если они есть, затем строку КолвоЗадач РазмерОкна НужноРешить БалловЗаЗадачу\n"
    "(баллы как 1.5) и строку номеров задач, или строку failed (не загружен).\n"
    "Код завершения: 0 — загружен, 1 — не загружен, 2 — неверные параметры.\n";

constexpr std::string_view kPeriodHelp =
    "Использование: vertunya-course period --data ПАПКА --weekday D --at ЧЧ:ММ\n"
    "\n"
    "Рассчитывает время работы по расписанию уроков в ПАПКА\\Lessons в день недели D\n"
    "(1 — понедельник .. 7 — воскресенье) в ЧЧ:ММ. Печатает строки сообщений, затем\n"
    "start ЧЧ:ММ:СС и end ЧЧ:ММ:СС, или no clock, когда время работы не рассчитать.\n"
    "Код завершения: 0 — рассчитано, 1 — нет времени работы, 2 — неверные параметры.\n";

constexpr std::string_view kCheckHelp =
    "Использование: vertunya-course check --data ПАПКА [--settings ФАЙЛ]\n"
    "\n"
    "Проверяет весь курс: каждый уровень каждой темы загружается из таблицы заданий; каждая\n"
    "названная в нём задача читается без сообщений, и у неё есть оптимальное решение, образец,\n"
    "если она его показывает, и страница, если она учебная; её собственное оптимальное решение,\n"
    "проверенное как решение ученика на всех размерах поля и положениях стенок, признаётся\n"
    "оптимальным и решённым (учебная задача: этот вердикт, затем её учебное сообщение); каждый\n"
    "файл расписания в ПАПКА/Lessons читается без ошибок, с файлом и строкой каждой ошибки;\n"
    "а с --settings (настройки школы, /etc/vertunya/vertunya.ini) — его строки, названные\n"
    "в нём папки и расписание школы в папке Lessons рядом с ним: звонки всегда оттуда, какой\n"
    "бы курс ни читался (в поток ошибок выводится, откуда они).\n"
    "Печатает по строке на ошибку. Код завершения: 0 — ошибок нет, 1 — найдены ошибки,\n"
    "2 — неверные параметры.\n";

// What a teacher should know about an algorithm file before its verdict: a file typed in
// UTF-8 (the program reads Windows-1251, so its Russian lines mean nothing to it) and lines
// the editor never writes, which the run passes over (a mistyped "ШАГГ").
void TellAboutTheFile(const std::string& path, const std::string& bytes,
                      const std::vector<std::string>& lines, std::ostream& err) {
    // An empty file gets this one warning, as there is no line left to say anything about.
    if (lines.empty()) {
        err << "Внимание: файл " << path
            << " пуст: в нём нет ни одной строки, так что и алгоритма нет.\n";
        return;
    }
    // Both the whole file and a single line must pass the test before the file is called UTF-8, so
    // one line that passes in a file that does not is no reason for this warning. The line is
    // printed unconverted because it is UTF-8 already. Returning after it spares the teacher a
    // second warning for each of the same lines below.
    if (IsUtf8BeyondAscii(bytes)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (IsUtf8BeyondAscii(lines[i])) {
                err << "Внимание: файл " << path
                    << " записан в UTF-8, а не в Windows-1251; программа не узнает в нём ни "
                       "одной русской команды (первая такая строка "
                    << i + 1 << ": «" << lines[i] << "»).\n";
                return;
            }
        }
    }
    constexpr int kLinesTold = 20;
    int told = 0;
    int others = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (RecogniseLine(lines[i]).kind != LineKind::Other) continue;
        // `told` goes on rising past the limit, and lines beyond it are only counted. With 23
        // unknown lines the first 20 are printed one by one and the closing note speaks of 3 more.
        if (told++ < kLinesTold) {
            err << "Внимание: " << path << ", строка " << i + 1 << ": «" << Win1251ToUtf8(lines[i])
                << "» — такой строки редактор не пишет; при выполнении она пропускается.\n";
        } else {
            ++others;
        }
    }
    if (others > 0) err << "Внимание: и ещё " << others << " таких строк.\n";
}

// The points the outcome earns in the level of the lesson task table that holds the task.
void TellThePoints(const std::string& dir, int number, TaskOutcome outcome, std::ostream& err) {
    // Searches the levels in order of topic and then level and stops at the first one that holds
    // the task, so a task listed in several levels is told with the points of the earliest. Each
    // level is loaded into a fresh state, and one that does not load is passed over in silence:
    // its boxes go to a recorder that prints nothing.
    for (int topic = 1; topic <= kTopicCount; ++topic) {
        for (int level = 1; level <= kLevelCount; ++level) {
            LessonState state;
            RecordedMessages quiet = ToolMessages(nullptr);
            if (!LoadLevel(dir, topic, level, state, quiet)) continue;
            const LevelSpec& rules = state.CurrentLevel;
            // The second condition keeps the index inside the table of task numbers should the
            // level's count be larger than the table.
            for (int i = 0; i < rules.TaskCount && i < kMaxTasksPerLevel; ++i) {
                if (rules.TaskNumbers[static_cast<std::size_t>(i)] != number) continue;
                // Only Solved earns the points. A study task gets 0 here although Judge ends it
                // with the exit code for success.
                const double points = outcome == TaskOutcome::Solved ? rules.PointsPerTask : 0.0;
                err << "Баллы: " << Win1251ToUtf8(FormatPoints(points, ',')) << " (тема " << topic
                    << ", уровень " << level << ", за решённую задачу "
                    << Win1251ToUtf8(FormatPoints(rules.PointsPerTask, ',')) << ")\n";
                return;
            }
        }
    }
    err << "Баллы: задача " << number
        << " не входит ни в один уровень таблицы заданий, баллов за неё нет.\n";
}

constexpr std::string_view kBookHelp =
    "Использование: vertunya-course book --data ПАПКА --out ПАПКА_КНИГИ\n"
    "\n"
    "Записывает ПАПКА_КНИГИ/index.html — книгу курса, чтобы открыть в браузере и напечатать:\n"
    "таблицу тем и уровней (задачи, время, баллы, условия прохождения, учебные задачи), каждую\n"
    "задачу с условием, полями в начале на каждом размере и образцом, нарисованными самой\n"
    "программой в ПАПКА_КНИГИ/pictures, и ответы: каждое оптимальное решение, как его пишет\n"
    "редактор, его счёт команд и что принимает проверка.\n"
    "Называет каждый уровень или задачу, которые не прочесть, и пропускает их. Код завершения:\n"
    "0 — записана целиком, 1 — найдены ошибки, 2 — неверные параметры.\n";

int BookCommand(const Arguments& arguments, std::ostream& err, const DrawBookPicture& draw) {
    const std::string dir = DataDir(arguments);
    const std::string folder = arguments.Required("--out");
    ExpectPositional(arguments, 0, "больше ничего");
    // A std::function may be empty, and calling an empty one throws. Asking before WriteCourseBook
    // turns that into a plain usage error and leaves the output folder untouched.
    if (!draw) throw UsageError{"в этой сборке нет рисования полей для рисунков книги"};
    // The problems themselves have been told on `err` by the time this returns; only their number
    // is left to report. A book with problems leaves out what could not be read and ends with the
    // negative exit code.
    const int problems = WriteCourseBook(dir, folder, draw, err);
    if (problems > 0) {
        err << "Найдено ошибок: " << problems << "\n";
        return kExitNegative;
    }
    return kExitDone;
}

// Everything that can be wrong with the command line or the file is checked before the bench is
// built, so a usage error leaves `out` empty.
int Judge(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const std::string dir = DataDir(arguments);
    const int number = static_cast<int>(arguments.Number("--task", 0, 999));
    const int ordinal = static_cast<int>(arguments.Number("--ordinal", 1, kMaxTasksPerLevel, 1));
    ExpectPositional(arguments, 1, "один ФАЙЛ_АЛГОРИТМА");
    ExpectTask(dir, number);
    const std::string bytes = ReadAlgorithm(arguments.Positional()[0]);
    std::vector<std::string> lines = SplitLines(bytes);
    TellAboutTheFile(arguments.Positional()[0], bytes, lines, err);
    // Pushes the warnings out before the first box line, so that they stand ahead of the verdict
    // when both streams end up in the same terminal or log.
    err.flush();

    ToolBench tool(&out, nullptr);
    TaskBench& bench = tool.bench;
    // A reference that could call any algorithm right is refused as the program refuses it.
    if (!bench.Prepare(dir, number, ordinal) || !bench.ReferenceStands(number)) {
        out << "outcome\tnot started\n";
        return kExitNegative;
    }
    // Comes after Prepare, and empties `lines`: do not read them below this point.
    bench.SetAlgorithm(std::move(lines));
    const TaskOutcome outcome = bench.Judge(number);
    out << "outcome\t" << OutcomeName(outcome) << '\n';
    out.flush();
    TellThePoints(dir, number, outcome, err);
    // A study task counts as success, so a script checking a whole course by exit codes need not
    // treat it apart.
    return outcome == TaskOutcome::Solved || outcome == TaskOutcome::Study ? kExitDone
                                                                           : kExitNegative;
}

// Each step is put after a space, so no space trails: the steps (3,4) and (4,4) under 'H' give
// "trace H 3,4 4,4", and an empty trace gives just "trace H". Readers must expect the line even
// when nothing was drawn.
std::string TraceLine(char letter, const std::vector<CellPoint>& steps) {
    std::string line = std::string("trace ") + letter;
    for (const CellPoint& step : steps) {
        line += ' ' + std::to_string(step.X) + ',' + std::to_string(step.Y);
    }
    return line;
}

int Run(const Arguments& arguments, std::ostream& out) {
    const std::string dir = DataDir(arguments);
    const int number = static_cast<int>(arguments.Number("--task", 0, 999));
    const int ordinal = static_cast<int>(arguments.Number("--ordinal", 1, kMaxTasksPerLevel, 1));
    const int size =
        static_cast<int>(arguments.Number("--size", kMinFieldSize, kMaxFieldSize, kMinFieldSize));
    const long long stop_at = arguments.Number("--stop-at-yield", 1, 1'000'000'000'000LL, 0LL);
    const std::string speed_name = arguments.Option("--speed").value_or("result");
    // Set to the same value as the default name above; the last branch below lets "result" through
    // unchanged and refuses any name not known.
    SpeedSetting speed = SpeedSetting::Result;
    if (speed_name == "do") {
        speed = SpeedSetting::Do;
    } else if (speed_name == "quick") {
        speed = SpeedSetting::Quick;
    } else if (speed_name != "result") {
        throw UsageError{"--speed — do, quick или result, а не «" + speed_name + "»"};
    }
    ExpectPositional(arguments, 1, "один ФАЙЛ_АЛГОРИТМА");
    ExpectTask(dir, number);
    std::vector<std::string> lines = SplitLines(ReadAlgorithm(arguments.Positional()[0]));

    // The events stream is null for now: boxes shown while the task is prepared are printed,
    // pauses, yields and marks from that time are not.
    ToolBench tool(&out, nullptr);
    TaskBench& bench = tool.bench;
    if (!bench.Prepare(dir, number, ordinal)) {
        out << "outcome\tnot started\n";
        return kExitNegative;
    }
    // For the smallest size nothing is selected, which relies on Prepare leaving the bench at that
    // size. A size inside the permitted range may still be one this task lacks, and that is
    // treated as a mistake of the command line, not as a failed run.
    if (size != kMinFieldSize && !bench.SelectSize(size)) {
        throw UsageError{"у задачи " + std::to_string(number) + " нет поля размера " +
                         std::to_string(size)};
    }
    bench.SetAlgorithm(std::move(lines));
    // Only the run itself is shown event by event; its yields are counted from 1.
    tool.host.ShowEvents(&out);
    // The order is fixed: ShowEvents has just reset the yield count, and the stop has to be set
    // before the button starts the run.
    tool.host.StopAtYield(stop_at);
    // Runs the algorithm to its end before returning; the lines below read the final position, the
    // flag and the traces straight from the world.
    bench.drivers.SpeedButtonClick(speed);

    const World& shown = bench.world;
    out << "end " << shown.executor.X << ' ' << shown.executor.Y << ' ' << shown.executor.Direction
        << '\n';
    out << "stop " << (shown.StopFlag ? 1 : 0) << '\n';
    out << TraceLine('H', shown.PupilTrace.HorizontalSteps) << '\n';
    out << TraceLine('V', shown.PupilTrace.VerticalSteps) << '\n';
    return kExitDone;
}

int Level(const Arguments& arguments, std::ostream& out) {
    const std::string dir = DataDir(arguments);
    // Must come first: the two reads below index the positional arguments without a check of their
    // own.
    ExpectPositional(arguments, 2, "ТЕМА и УРОВЕНЬ");
    const int topic = static_cast<int>(PositionalNumber(arguments, 0, "ТЕМА", 1, kTopicCount));
    const int level = static_cast<int>(PositionalNumber(arguments, 1, "УРОВЕНЬ", 1, kLevelCount));
    LessonState state;
    state.ProgramDir = dir;
    RecordedMessages messages = ToolMessages(&out);
    if (!LoadLevel(dir, topic, level, state, messages)) {
        out << "failed\n";
        return kExitNegative;
    }
    const LevelSpec& level_spec = state.CurrentLevel;
    out << level_spec.TaskCount << ' ' << level_spec.WindowSize << ' ' << level_spec.NeededCount
        << ' ' << PointsText(level_spec.PointsPerTask, '.') << '\n';
    // Prints at most as many numbers as the table holds, even if the count on the line above is
    // larger. The space goes before each number but the first; a level with no tasks gives an
    // empty line, so the output keeps its two lines.
    for (int i = 0; i < level_spec.TaskCount && i < kMaxTasksPerLevel; ++i) {
        if (i > 0) out << ' ';
        out << level_spec.TaskNumbers[static_cast<std::size_t>(i)];
    }
    out << '\n';
    return kExitDone;
}

int Period(const Arguments& arguments, std::ostream& out) {
    const std::string dir = DataDir(arguments);
    const int weekday = static_cast<int>(arguments.Number("--weekday", 1, 7));
    const std::string at = arguments.Required("--at");
    const std::size_t colon = at.find(':');
    // Without a colon substr takes the whole text as hours, but the minutes are then missing and
    // the time is refused. "8:05" gives 8 and 5, and "8:5" means the same; "8:05:00" fails because
    // "05:00" is not a number.
    const auto hours = ParseNumber(std::string_view(at).substr(0, colon));
    const auto minutes = colon == std::string::npos
                             ? std::nullopt
                             : ParseNumber(std::string_view(at).substr(colon + 1));
    if (!hours || !minutes || *hours < 0 || *hours > 23 || *minutes < 0 || *minutes > 59) {
        throw UsageError{"--at — время ЧЧ:ММ, а не «" + at + "»"};
    }
    ExpectPositional(arguments, 0, "больше ничего");
    CalendarDate today;
    // The weekday is the one part of the date filled in; the others keep their defaults, so a
    // result that depended on the calendar day would mean nothing here.
    today.Weekday = weekday;
    const FixedClock clock(TimeOfDayOf(static_cast<int>(*hours), static_cast<int>(*minutes)),
                           today);
    LessonState state;
    state.ProgramDir = dir;
    RecordedMessages messages = ToolMessages(&out);
    LessonClock lesson_clock(state, clock, messages);
    const WorkPeriodSetUp how = lesson_clock.SetUpWorkPeriod();
    // These two results mean that no period could be set up, and the times in the state must not
    // be printed then. Any other result goes on to print the start and the end that
    // SetUpWorkPeriod left there.
    if (how == WorkPeriodSetUp::NoProgramDir || how == WorkPeriodSetUp::BrokenSchedule) {
        out << "no clock\n";
        return kExitNegative;
    }
    out << "start " << ClockText(state.WorkStart) << '\n';
    out << "end " << ClockText(state.WorkEnd) << '\n';
    return kExitDone;
}

// The bells are always the school's: those in Lessons beside the settings file
// (/etc/vertunya/Lessons when installed), else those of the course checked; a teacher's own
// course brings its tasks only. Told on the error stream, as a note; the school's timetable
// is checked too when it is not the course's. Returns the faults found there.
int TellWhereTheBellsAre(const std::string& dir, const std::string& settings_file,
                         const SchoolSettings& settings, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code error;
    // absolute() matters for a bare file name: "vertunya.ini" alone has an empty parent path,
    // while its absolute form leads to the current folder. The error code is shared by the calls
    // below and not read; each failure shows in the returned value instead.
    const fs::path beside = fs::absolute(HostPath(settings_file), error).parent_path();
    const bool school_folder = fs::is_directory(beside / "Lessons", error);
    const fs::path school = school_folder ? beside / "Lessons" : HostPath(dir) / "Lessons";
    // Resolves links and dots for display. If that fails the path comes back empty, and the
    // unresolved one is shown in its place.
    const fs::path shown = fs::weakly_canonical(school, error);
    err << "Звонки: из " << PathString(shown.empty() ? school : shown) << " (расписание школы)";
    if (!settings.CourseFolder.empty()) {
        err << "; папка курса " << settings.CourseFolder
            << " приносит задачи, её собственная папка Lessons не читается";
    }
    err << ".\n";
    int faults = 0;
    // equivalent() compares the folders themselves and not their spelling, so a link to the
    // course's Lessons counts as the same folder. Skipping it then avoids telling each fault
    // twice, as Check goes through the course's own timetable afterwards. If the comparison fails
    // it gives false, and the school's folder is checked.
    if (school_folder && !fs::equivalent(school, HostPath(dir) / "Lessons", error)) {
        // The checker is given the folder that contains Lessons, not Lessons itself, just as Check
        // gives it the course folder.
        for (const TimetableFault& fault : CheckTimetableFiles(PathString(beside))) {
            // Dividing by an empty name adds a closing separator, so the fault line can follow the
            // folder directly. This prefix sets the school's faults apart from those of the
            // course, which Check prints without one.
            out << PathString(beside / "") << Win1251ToUtf8(TimetableFaultLine(fault)) << '\n';
            ++faults;
        }
    }
    return faults;
}

int Check(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const std::string dir = DataDir(arguments);
    ExpectPositional(arguments, 0, "больше ничего");
    int problems = 0;
    int levels = 0;
    // Tasks already examined. One that stands in several levels is checked once, at its place in
    // the first of them, and the size of the set is the number of tasks in the closing line.
    std::set<int> checked;
    for (int topic = 1; topic <= kTopicCount; ++topic) {
        for (int level = 1; level <= kLevelCount; ++level) {
            LessonState state;
            state.ProgramDir = dir;
            RecordedMessages messages = ToolMessages(nullptr);
            const bool loaded = LoadLevel(dir, topic, level, state, messages);
            const std::string name =
                "тема " + std::to_string(topic) + ", уровень " + std::to_string(level) + ": ";
            // A box counts as a problem even when the level loads: a correct course loads without
            // showing any.
            for (const ShownBox& box : messages.Shown()) {
                out << name << BoxLine(box) << '\n';
                ++problems;
            }
            if (!loaded) {
                // A level that failed without a box gets a line of its own, so each failure adds
                // at least one to the count and the exit code cannot come out as success.
                if (messages.Shown().empty()) {
                    out << name << "не загружается\n";
                    ++problems;
                }
                continue;
            }
            ++levels;
            const LevelSpec& level_spec = state.CurrentLevel;
            // Counts from 1 because `i` is also the task's ordinal in its level, which
            // CheckCourseTask expects; the array is therefore read at i - 1.
            for (int i = 1; i <= level_spec.TaskCount && i <= kMaxTasksPerLevel; ++i) {
                const int number = level_spec.TaskNumbers[static_cast<std::size_t>(i - 1)];
                if (!checked.insert(number).second) continue;
                for (const std::string& problem : CheckCourseTask(dir, number, i)) {
                    out << problem << '\n';
                    ++problems;
                }
            }
        }
    }
    // The school's settings, when named: their lines and the folders they name.
    if (const auto settings_file = arguments.Option("--settings")) {
        const SchoolSettings settings = ReadSchoolSettings(*settings_file);
        std::vector<std::string> faults;
        // Converted here so that the whole list is in UTF-8, like the texts added below, and can
        // be printed in one loop without further conversion.
        for (const std::string& fault : settings.Faults) faults.push_back(Win1251ToUtf8(fault));
        std::error_code error;
        if (!std::filesystem::exists(HostPath(*settings_file), error))
            faults.push_back("файла нет");
        if (!settings.ResultsFolder.empty()) {
            for (std::string& weakness : ResultsFolderWeaknesses(settings.ResultsFolder)) {
                faults.push_back(std::move(weakness));
            }
        }
        // Looks for Tasks inside the folder and not just for the folder, because a course folder
        // without it is not used. An empty setting names no folder and is no fault.
        if (!settings.CourseFolder.empty() &&
            !std::filesystem::is_directory(HostPath(settings.CourseFolder) / "Tasks", error)) {
            faults.push_back("в папке курса " + settings.CourseFolder +
                             " нет папки Tasks: программа возьмёт установленный курс");
        }
        for (const std::string& fault : faults) {
            out << *settings_file << ": " << fault << '\n';
            ++problems;
        }
        // The faults have been printed by the call already; only their number is added.
        problems += TellWhereTheBellsAre(dir, *settings_file, settings, out, err);
    }
    // The timetable, file by file and line by line, in the teacher's language.
    for (const TimetableFault& fault : CheckTimetableFiles(dir)) {
        out << Win1251ToUtf8(TimetableFaultLine(fault)) << '\n';
        ++problems;
    }
    // The total goes to `err`, so `out` holds the faults alone, one to a line, and is empty for a
    // course without problems. In the success note `levels` counts the levels that loaded.
    if (problems > 0) {
        err << "Найдено ошибок: " << problems << "\n";
        return kExitNegative;
    }
    err << "Ошибок нет: уровней " << levels << ", задач " << checked.size() << "\n";
    return kExitDone;
}

constexpr std::string_view kReportHelp =
    "Использование: vertunya-course report --results ПАПКА [--results ПАПКА...] --out ФАЙЛ\n"
    "                [--from ГГГГ-ММ-ДД] [--to ГГГГ-ММ-ДД] [--topic N] [--class ИМЯ]\n"
    "                [--passes best|all] [--settings ФАЙЛ]\n"
    "\n"
    "Читает файлы результатов учеников в ПАПКАХ (только файлы с именами файлов результатов,\n"
    "не скрытые и не вложенные папки) и пишет ведомость класса: по строке на ученика — его лучший\n"
    "проход (больше всего пройденных уровней, затем баллов) и число проходов; --passes all —\n"
    "по строке на каждый проход. В строке: клетки задач каждого уровня в цветах журнала со\n"
    "знаками ✓ ✗ ?, баллы, оценка, пройденные уровни, где ученик остановился, решённые и\n"
    "начатые задачи, время работы.\n"
    "ФАЙЛ.html — страница для браузера (щелчок по заголовку столбца сортирует по нему, щелчок\n"
    "по строке открывает другие проходы ученика; печатается на A4 альбомной), ФАЙЛ.csv —\n"
    "таблица для электронной таблицы (UTF-8 с меткой порядка байтов, поля через «;», время\n"
    "как ч:мм:сс). --from и --to берут проходы, начатые в эти дни и между ними, --topic —\n"
    "проходы темы N (1..5), --class — имя класса в заголовке (иначе — папки). Оценки берутся\n"
    "из файла настроек школы (--settings, строки «#Оценка 5 = 10» — от скольких баллов);\n"
    "без порогов столбца оценок нет. Испорченный файл результатов называется в одной строке\n"
    "потока ошибок и пропускается.\n"
    "Код завершения: 0 — записан, 2 — неверные параметры, папка не читается или отчёт не\n"
    "записать.\n";

// Completes the day with midnight so that the parser for record times can read it. Both --from and
// --to come back as the start of their day, so anything that compares passes with --to must itself
// take in the rest of that day. An absent option gives no value, which means no limit on that
// side.
std::optional<RecordTime> DayOption(const Arguments& arguments, const std::string& name) {
    const auto value = arguments.Option(name);
    if (!value) return std::nullopt;
    const auto day = ParseRecordTime(*value + "T00:00:00");
    if (!day) throw UsageError{"параметр " + name + " — день ГГГГ-ММ-ДД, а не «" + *value + "»"};
    return day;
}

int Report(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    // Called for its exception alone, as All would return an empty list for a missing option.
    arguments.Required("--results");
    std::vector<std::string> folders = arguments.All("--results");
    // Words without an option name are taken as further folders. When a shell expands a pattern
    // after --results into three names, the first becomes the option's value and the other two
    // arrive here.
    for (const std::string& folder : arguments.Positional()) folders.push_back(folder);
    const std::string file = arguments.Required("--out");
    ReportHeading heading;
    heading.Folders = folders;
    heading.ClassName = arguments.Option("--class").value_or("");
    heading.Filter.From = DayOption(arguments, "--from");
    heading.Filter.To = DayOption(arguments, "--to");
    // Asked first because Number throws for an absent option, and here an absent topic means all
    // topics.
    if (arguments.Option("--topic")) {
        heading.Filter.Topic = static_cast<int>(arguments.Number("--topic", 1, kTopicCount));
    }
    const std::string passes = arguments.Option("--passes").value_or("best");
    if (passes != "best" && passes != "all") {
        throw UsageError{"параметр --passes — best или all, а не «" + passes + "»"};
    }
    heading.AllPasses = passes == "all";
    if (const auto settings_file = arguments.Option("--settings")) {
        const SchoolSettings settings = ReadSchoolSettings(*settings_file);
        // Faults in the settings are told but do not stop the report; whatever marks could be read
        // are used.
        for (const std::string& fault : settings.Faults) {
            err << *settings_file << ": " << Win1251ToUtf8(fault) << '\n';
        }
        heading.Marks = settings.Marks;
    }
    // A folder that is not there is a mistyped name or a share not mounted: no report.
    bool readable = true;
    // Goes through every folder before giving up, so one run names all that cannot be opened.
    // Constructing the iterator is the test: it opens the folder and sets the error code if that
    // fails. The exists() call then tells a missing folder from one that may not be read.
    for (const std::string& folder : folders) {
        std::error_code error;
        if (std::filesystem::directory_iterator(folder, error); error) {
            err << "vertunya-course report: папка результатов " << folder
                << (std::filesystem::exists(folder, error) ? " не читается" : " не найдена")
                << '\n';
            readable = false;
        }
    }
    if (!readable) return kExitUsage;
    const std::vector<ReportRow> rows = CollectPasses(folders, heading.Filter, err);
    // Both ways give the same type, so the two writers below need not know which was chosen beyond
    // what the heading tells them.
    const std::vector<PupilPasses> pupils =
        heading.AllPasses ? EveryPass(rows) : GroupByPupil(rows);
    // Both texts are complete before the first file is written, so the page and the table come
    // from the same rows. They are saved one after the other: if the second fails, the first stays
    // written.
    for (const auto& [name, bytes] : {std::pair{file + ".html", ClassReportHtml(pupils, heading)},
                                      std::pair{file + ".csv", ClassReportCsv(pupils, heading)}}) {
        // A full disk is no mistake of the command line: no usage after it.
        if (WriteFileReplacing(name, bytes) != SaveResult::Saved) {
            err << "vertunya-course report: не удалось записать " << name << '\n';
            return kExitUsage;
        }
    }
    // No rows is not an error: both files have been written, just without pupils, and the exit
    // code is still success. The note mentions the chosen days and topic only if a filter was set.
    if (rows.empty()) {
        err << "В папке нет файлов результатов"
            << (heading.Filter.From || heading.Filter.To || heading.Filter.Topic
                    ? " за выбранные дни и тему"
                    : "")
            << ".\n";
    }
    out << "Отчёт: учеников " << pupils.size() << ", проходов " << rows.size() << ", в " << file
        << ".html и " << file << ".csv\n";
    return kExitDone;
}

}  // namespace

int RunCourseTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const DrawBookPicture& draw) {
    // Help that was asked for goes to `out` with success. No arguments at all is a usage error, so
    // the same text goes to `err`.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << kMainHelp;
        return args.empty() ? kExitUsage : kExitDone;
    }
    // `options` is the full list of names Arguments accepts for a subcommand; reading an option in
    // the subcommand's function is not enough, it must be listed here too or it is refused as
    // unknown.
    struct Command {
        std::string_view help;
        std::set<std::string> options;
    };
    const std::map<std::string, Command> commands = {
        {"judge", {kJudgeHelp, {"--data", "--task", "--ordinal"}}},
        {"run",
         {kRunHelp, {"--data", "--task", "--ordinal", "--size", "--speed", "--stop-at-yield"}}},
        {"level", {kLevelHelp, {"--data"}}},
        {"period", {kPeriodHelp, {"--data", "--weekday", "--at"}}},
        {"check", {kCheckHelp, {"--data", "--settings"}}},
        {"book", {kBookHelp, {"--data", "--out"}}},
        {"report",
         {kReportHelp,
          {"--results", "--from", "--to", "--topic", "--out", "--class", "--passes",
           "--settings"}}},
    };
    // Handled ahead of the table, since --json takes no value while Arguments would demand one for
    // every name with two dashes.
    if (args[0] == "words") {
        if (args.size() == 2 && args[1] == "--json") {
            out << WordsJson();
            return kExitDone;
        }
        err << "Использование: vertunya-course words --json\n";
        return kExitUsage;
    }
    const auto command = commands.find(args[0]);
    if (command == commands.end()) {
        err << "vertunya-course: неизвестная команда «" << args[0] << "»\n\n" << kMainHelp;
        return kExitUsage;
    }
    // Safe outside the try block only as long as the constructor reports its mistakes through
    // Error() and throws no UsageError.
    const Arguments arguments(args, 1, command->second.options);
    if (arguments.Help()) {
        out << command->second.help;
        return kExitDone;
    }
    try {
        // Raised now, after Help() has had its turn, so that a request for help is answered even
        // beside a mistake.
        if (!arguments.Error().empty()) throw UsageError{arguments.Error()};
        if (args[0] == "judge") return Judge(arguments, out, err);
        if (args[0] == "run") return Run(arguments, out);
        if (args[0] == "level") return Level(arguments, out);
        if (args[0] == "period") return Period(arguments, out);
        if (args[0] == "book") return BookCommand(arguments, err, draw);
        if (args[0] == "report") return Report(arguments, out, err);
        // Whatever is left in the table at this point is "check". A new subcommand needs both an
        // entry in the table and a line above, or it would run this one.
        return Check(arguments, out, err);
    } catch (const UsageError& error) {
        // Lines already written to `out` stay there: Run can show boxes from preparing the task
        // and then refuse its field size. Exceptions of other types are not caught here and pass
        // to the caller.
        err << "vertunya-course " << args[0] << ": " << error.Text << "\n\n"
            << command->second.help;
        return kExitUsage;
    }
}

}  // namespace vertunya::course_tool
