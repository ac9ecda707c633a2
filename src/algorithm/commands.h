#pragma once

// The table of commands: one row for every button of the command panel, the executor's
// commands and the constructs the editor inserts. The command panel, its hot keys and
// stages, the window's connections, the course editor's recorder, the editor's command
// lines, the recogniser's command lines, the statistics, the course tools' words
// (vertunya-course words --json) and the table tests are all made from it. A new executor
// command is a new row with its Command and LineKind values and the world's operation;
// the compiler then names each switch over the kinds that lacks it (the interpreter's, the
// optimal solution's body lines, the tools' names).

#include <array>
#include <cstdint>
#include <string_view>

#include "algorithm/line_kind.h"

namespace vertunya {

enum class Command : uint8_t { Step, Jump, Turn, Describe, Call, Branch, Loop };

// What pressing the command's button does.
enum class CommandAction : uint8_t {
    InsertLine,         // an executor command: its keyword line goes above the current line
    DescribeProcedure,  // opens the procedure panel to describe a procedure
    CallProcedure,      // opens the procedure panel to call one
    ChooseBranch,       // opens the branch's condition chooser
    ChooseLoop,         // opens the loop's condition chooser
};

// The groups of the command panel, each under its own caption, in this order.
enum class CommandGroup : uint8_t { Executor, Procedures, Control };

// The stages of the work window that enable the command's button: before the start, at
// "Начать", in "Разработка", in "Отладка".
struct CommandStages {
    bool before_start = false;
    bool begin = false;
    bool development = false;
    bool debugging = false;
};

// What an executor command does, as its World operation carries it out (the world's tests
// hold the two to each other): it turns to the left by `turn` degrees, then moves one cell
// ahead when `moves`, drawing its trace when `draws`. Nothing for a construct.
struct CommandEffect {
    int turn;
    bool moves;
    bool draws;
};

inline constexpr CommandEffect kNoEffect{0, false, false};

struct CommandRow {
    Command command;
    CommandAction action;
    CommandGroup group;
    // The kind of the line the command writes (of the head, for a construct).
    LineKind kind;
    // The text it writes after the indentation (the head's beginning, for a construct);
    // Windows-1251.
    std::string_view keyword_line;
    // The button's object name, its caption and its hint (Windows-1251).
    std::string_view button;
    std::string_view caption;
    std::string_view hint;
    // The function key that presses the button: 2 for F2.
    int hot_key;
    CommandStages stages;
    // An executor command's letter in the course tools' short form of a sequence ('S' for
    // ШАГ), and what it does; 0 and kNoEffect for the others.
    char letter;
    CommandEffect effect;
};

inline constexpr CommandStages kWhileEditing{false, false, true, false};

inline constexpr std::array<CommandRow, 7> kCommandTable = {{
    {Command::Step,
     CommandAction::InsertLine,
     CommandGroup::Executor,
     LineKind::Step,
     line_text::kStep,
     "PPButtonStep",
     "ШАГ            F2"_w,
     "ШАГ – перемещение \"Вертуни\" на один шаг вперёд с рисованием следа "_w,
     2,
     kWhileEditing,
     'S',
     {0, true, true}},
    {Command::Jump,
     CommandAction::InsertLine,
     CommandGroup::Executor,
     LineKind::Jump,
     line_text::kJump,
     "PPButtonJump",
     "ПРЫЖОК   F3"_w,
     "ПРЫЖОК – перемещение Вертуни на один шаг вперёд без рисования следа "_w,
     3,
     kWhileEditing,
     'J',
     {0, true, false}},
    {Command::Turn,
     CommandAction::InsertLine,
     CommandGroup::Executor,
     LineKind::Turn,
     line_text::kTurn,
     "PPButtonTurn",
     "ПОВОРОТ   F4"_w,
     "ПОВОРОТ – поворот на 90 градусов против часовой стрелки "_w,
     4,
     kWhileEditing,
     'T',
     {90, false, false}},
    {Command::Describe, CommandAction::DescribeProcedure, CommandGroup::Procedures,
     LineKind::ProcedureHead, line_text::kProcedureHead, "PPButtonProc", "ОПИСАНИЕ F5"_w,
     "Вставить в алгоритм описание процедуры "_w, 5, kWhileEditing, 0, kNoEffect},
    {Command::Call, CommandAction::CallProcedure, CommandGroup::Procedures, LineKind::Call,
     line_text::kCall, "PPButtonDoProc", "ВЫЗОВ        F6"_w,
     "Вставить в алгоритм вызов процедуры "_w, 6, kWhileEditing, 0, kNoEffect},
    {Command::Branch, CommandAction::ChooseBranch, CommandGroup::Control, LineKind::BranchHead,
     line_text::kBranchPrefix, "PPButtonIf", "ВЕТВЛЕНИЕ  F7"_w,
     "Вставить в алгоритм управляющую структуру \"Ветвление\" "_w, 7, kWhileEditing, 0, kNoEffect},
    {Command::Loop, CommandAction::ChooseLoop, CommandGroup::Control, LineKind::LoopHead,
     line_text::kLoopPrefix, "PPButtonWhile", "ЦИКЛ            F8"_w,
     "Вставить в алгоритм управляющую структуру \"Цикл\""_w, 8, kWhileEditing, 0, kNoEffect},
}};

// The row of a command.
const CommandRow& CommandRowOf(Command command);

// The executor command a line of this kind is (an InsertLine row), or nullptr.
const CommandRow* ExecutorCommandOf(LineKind kind);

// A line of this kind is one of the executor's commands.
inline bool IsExecutorCommand(LineKind kind) { return ExecutorCommandOf(kind) != nullptr; }

}  // namespace vertunya
