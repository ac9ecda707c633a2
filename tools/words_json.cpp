/*
 * Turns the command and condition tables into one JSON text with two arrays, "commands" and
 * "conditions". Each table row becomes one object, in table order; NameOf supplies the
 * identifiers, and the Windows-1251 words are converted to UTF-8 on the way.
 */
#include "words_json.h"

#include <nlohmann/json.hpp>

#include "algorithm/commands.h"
#include "algorithm/conditions.h"
#include "text/win1251.h"

namespace vertunya::course_tool {

namespace {

// The names the tools know the enums' values by, with every value named, so that a new one
// does not compile until it has its name.
const char* NameOf(Command command) {
    switch (command) {
        case Command::Step:
            return "Step";
        case Command::Jump:
            return "Jump";
        case Command::Turn:
            return "Turn";
        case Command::Describe:
            return "Describe";
        case Command::Call:
            return "Call";
        case Command::Branch:
            return "Branch";
        case Command::Loop:
            return "Loop";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

const char* NameOf(Condition condition) {
    switch (condition) {
        case Condition::Wall:
            return "Wall";
        case Condition::NoWall:
            return "NoWall";
        // None has no name of its own; WordsJson writes a null for it as an opposite and does not
        // call NameOf there.
        case Condition::None:
            break;
    }
    return "";
}

const char* NameOf(WorldQuestion question) {
    switch (question) {
        case WorldQuestion::WallAhead:
            return "WallAhead";
    }
    return "";
}

}  // namespace

std::string WordsJson() {
    // ordered_json keeps keys as inserted, where plain json would sort them.
    nlohmann::ordered_json commands = nlohmann::ordered_json::array();
    for (const CommandRow& row : kCommandTable) {
        nlohmann::ordered_json command = {
            {"command", NameOf(row.command)},
            {"executor", row.action == CommandAction::InsertLine},
            {"line", Win1251ToUtf8(row.keyword_line)},
            {"hot_key", row.hot_key},
        };
        // The "executor" flag tells a reader whether these four keys are present.
        if (row.action == CommandAction::InsertLine) {
            // A bare char would be written as a number. The letter is not converted, so it must be
            // ASCII: dump throws on invalid UTF-8.
            command["letter"] = std::string(1, row.letter);
            command["turn"] = row.effect.turn;
            command["moves"] = row.effect.moves;
            command["draws"] = row.effect.draws;
        }
        commands.push_back(command);
    }
    nlohmann::ordered_json conditions = nlohmann::ordered_json::array();
    for (const ConditionRow& row : kConditionTable) {
        conditions.push_back({
            {"condition", NameOf(row.condition)},
            {"branch_head", Win1251ToUtf8(row.branch_head)},
            {"loop_head", Win1251ToUtf8(row.loop_head)},
            {"question", NameOf(row.question)},
            {"holds_when", row.holds_when},
            {"opposite", row.opposite == Condition::None
                             ? nlohmann::ordered_json(nullptr)
                             : nlohmann::ordered_json(NameOf(row.opposite))},
        });
    }
    const nlohmann::ordered_json words = {{"commands", commands}, {"conditions", conditions}};
    return words.dump(2, ' ', false) + "\n";
}

}  // namespace vertunya::course_tool
