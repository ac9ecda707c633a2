// The editor played step by step against a small, literal model of the editing rules:
// after every step the lines, the current line, the procedure names, the statistics rows,
// the messages, the scroll target and the context menu must agree. The model is written
// the way the rules are told to a teacher (remove a line, look at the next one), not the
// way the editor does it, so that a settling of the current line that drifts, a recount
// that is missed or a scroll that is off shows at the first step where it happens.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor/editing.h"
#include "editor_test_support.h"
#include "support/fakes.h"

namespace vertunya {
namespace {

using testing::ScriptedMessages;

// Texts in the model are written in UTF-8 while the lines hold Windows-1251, one byte a letter, so
// literals pass through here before a comparison and the fixed offsets below count letters.
std::string W(std::string_view utf8) { return Utf8ToWin1251(utf8); }

bool Begins(std::string_view text, std::string_view utf8_prefix) {
    return StartsWith(text, W(utf8_prefix));
}

// Cuts leading bytes up to 32 only, tabs included; a trailing space stays, so "ПОВОРОТ " is not
// the command ПОВОРОТ. The unsigned cast matters: where char is signed, Windows-1251 letters are
// negative and would be cut as blanks. The result points into the given line.
std::string_view Trim(std::string_view line) {
    std::size_t k = 0;
    while (k < line.size() && static_cast<unsigned char>(line[k]) <= 32) ++k;
    return line.substr(k);
}

// An editing operation first returns an empty result if a run, a missing current line or the menu
// forbids it, then changes the lines, moves current, recounts where the rules ask for it and
// returns what happened, with the row to scroll to if there is one. Duel drives the model and
// reads its fields directly.
class EditingModel {
  public:
    std::vector<std::string> lines;
    int current = kNoLine;
    ProcedureNameList names;
    PupilStatistics statistics;
    ScriptedMessages messages;
    bool running = false;
    // Subtracted from the edited line's index to get the scroll target.
    int half_rows = 0;

    bool Has(int i) const { return i >= 0 && i < static_cast<int>(lines.size()); }
    // An index outside the text reads as an empty line, so look-aheads need no bounds check; where
    // a missing and a blank line differ, Has decides. The view must not be kept across a change to
    // lines.
    std::string_view T(int i) const { return Has(i) ? Trim(lines[std::size_t(i)]) : ""; }
    bool Is(int i, std::string_view utf8) const { return T(i) == W(utf8); }

    // Selecting a line: below "ТО" and "НЦ"; line 4 instead of the header and "НАЧ"; again
    // while the rule moves it, but never more often than the text has lines.
    int Settle(int i) const {
        for (std::size_t round = 0; round <= lines.size(); ++round) {
            if (!Has(i)) return kNoLine;
            int next = i;
            const std::string_view first10 = T(i).substr(0, 10);
            if (Is(i, "ТО") || Is(i, "НЦ")) {
                next = i + 1;
            } else if (first10 == W("АЛГОРИТМ П") || first10 == W("Дано: Испо") ||
                       first10 == W("Надо: Испо") || first10 == W("Надо: Восп") || Is(i, "НАЧ")) {
                // Line 4, or below the first "НАЧ" from line 3 on when there is one.
                next = 4;
                for (int j = static_cast<int>(lines.size()) - 1; j >= 3; --j) {
                    if (Is(j, "НАЧ")) next = j + 1;
                }
                if (!Has(next)) return kNoLine;
            }
            if (next == i) return i;
            i = next;
        }
        return Has(i) ? i : kNoLine;
    }

    // The four flags stand for deleting a line, a construct, an ИНАЧЕ branch and a procedure, in
    // that order. An unknown line such as "что-то" falls through to the last return and gets all
    // four, as do ТО and НЦ, so the delete operations must check the line's kind again.
    ContextMenuState Menu() const {
        if (!Has(current)) return {};
        const int i = current;
        const std::string_view t = T(i);
        if (Is(i, "ШАГ") || Is(i, "ПРЫЖОК") || Is(i, "ПОВОРОТ") || t.empty() ||
            Begins(t, "ДЕЛАЙ") || Begins(t, "//"))
            return {true, false, false, false};
        if (Is(i, "ИНАЧЕ")) return {false, false, true, false};
        if (Begins(t, "ЕСЛИ") || Begins(t, "ПОКА")) return {false, true, false, false};
        if (Begins(t, "ПРОЦЕДУРА")) return {false, false, false, true};
        if (Is(i, "НАЧ") || Is(i, "КОН") || Is(i, "КЦ") || Is(i, "ВСЁ") ||
            Is(i, "КОНЕЦ ПРОЦЕДУРЫ") || Begins(t, "Дано") || Begins(t, "Надо") ||
            Begins(t, "АЛГОРИТМ"))
            return {};
        return {true, true, true, true};
    }

    // Counting is left to PupilStatistics, so what the model settles is when a recount happens:
    // the rows keep their old numbers until the next call.
    void Recount() { statistics.Recount(AlgorithmText{lines, current}); }
    void Warn(std::string_view utf8) {
        messages.Show(MessageIcon::Warning, W("Предупреждение"), W(utf8));
    }
    void WarnW(const std::string& text) {
        messages.Show(MessageIcon::Warning, W("Предупреждение"), text);
    }

    // Indent for a line inserted above the current one; callers have checked that a current line
    // exists. Closing lines stand further left than the body, so they add the difference: in a
    // branch at column 4, ИНАЧЕ stands at 7 and ВСЁ at 4, and 7 + 4 and 4 + 7 both give 11.
    std::string Base() const {
        const std::string& l = lines[std::size_t(current)];
        std::size_t spaces = l.size() - Trim(l).size();
        if (Is(current, "ВСЁ")) spaces += 7;
        if (Is(current, "КЦ") || Is(current, "ИНАЧЕ") || Is(current, "КОН") ||
            Is(current, "КОНЕЦ ПРОЦЕДУРЫ"))
            spaces += 4;
        return std::string(spaces, ' ');
    }
    bool CanAct() const { return !running && Has(current); }
    void InsertAt(int at, std::string line) { lines.insert(lines.begin() + at, std::move(line)); }
    void RemoveAt(int at) { lines.erase(lines.begin() + at); }
    // Rows below zero become 0: a target computed as 4 - 10 = -6 scrolls to the top.
    EditResult Scroll(int t) const { return {true, false, t < 0 ? 0 : t}; }
    // After a removal the next line has moved up to i. If there was none, an empty line is added
    // so that something can be selected.
    void SettleAfterRemoval(int i) {
        if (!Has(i)) lines.emplace_back();
        current = Settle(i);
    }
    // Replaces line ends one for one by spaces, since a name or comment must stay a single line:
    // "е\rж" becomes "е ж".
    static std::string Clean(std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c == '\r' || c == '\n') c = ' ';
        return out;
    }
    // The name starts at byte 10, after the nine letters of ПРОЦЕДУРА and a space. The min is for
    // a bare ПРОЦЕДУРА of nine bytes, where substr(10) would throw; its name is empty.
    bool Described(std::string_view name) const {
        for (const std::string& l : lines)
            if (Begins(Trim(l), "ПРОЦЕДУРА") &&
                Trim(l).substr(std::min<std::size_t>(10, Trim(l).size())) == name)
                return true;
        return false;
    }
    // The line closing the construct at `head`; none when the scan first meets "КОН", a
    // description or the end of the text: the file lacks it.
    int EndOf(int head, std::string_view utf8_head, std::string_view utf8_end) const {
        // Nested heads deepen the count. For ЕСЛИ, ЕСЛИ, ВСЁ, ВСЁ it goes 1, 2, 1, 0 and the
        // fourth line is returned; the decrement runs only on a line that is the closing one.
        int depth = 1;
        for (int j = head + 1; Has(j); ++j) {
            if (Begins(T(j), utf8_head))
                ++depth;
            else if (Is(j, utf8_end) && --depth == 0)
                return j;
            else if (Is(j, "КОН") || Is(j, "КОНЕЦ ПРОЦЕДУРЫ") || Begins(T(j), "ПРОЦЕДУРА"))
                return kNoLine;
        }
        return kNoLine;
    }

    // --- The operations. ---
    void Skeleton(int ordinal, bool target) {
        lines = {W("АЛГОРИТМ ПУТЬ_") + std::to_string(ordinal), W("    Дано: Исполнитель в т.А"),
                 W(target ? "    Надо: Исполнитель в т.Б" : "    Надо: Воспроизвести образец"),
                 W("НАЧ"), W("КОН")};
        current = 4;
        statistics.Reset();
    }
    bool Load(std::vector<std::string> text) {
        if (running) return false;
        lines = std::move(text);
        current = Settle(4);
        // The names are collected without a check for repeats, so two descriptions of а put it in
        // the list twice.
        names.clear();
        for (const std::string& l : lines)
            if (Begins(Trim(l), "ПРОЦЕДУРА"))
                names.emplace_back(Trim(l).substr(std::min<std::size_t>(10, Trim(l).size())));
        Recount();
        return true;
    }
    int Select(int i) {
        if (!running && Has(i)) current = Settle(i);
        return current;
    }
    // The run may have stopped on ТО or a header line, which cannot stay selected for editing, so
    // current is settled once more.
    void EndRun() {
        running = false;
        current = Settle(current);
    }
    EditResult Command(std::string_view utf8) {
        if (!CanAct()) return {};
        const int i = current;
        InsertAt(i, Base() + W(utf8));
        // The old line moved down by one and stays current, so repeated commands follow each other
        // in the order given.
        current = i + 1;
        Recount();
        return Scroll(i - half_rows);
    }
    EditResult Branch(bool wall) {
        if (!CanAct()) return {};
        const int i = current;
        const std::string base = Base();
        // Four insertions at the same index build the branch from its last line up: ЕСЛИ ends at
        // i, ТО at i + 1, ИНАЧЕ at i + 2, ВСЁ at i + 3. Current becomes ИНАЧЕ, so the next
        // insertion fills the ТО part.
        InsertAt(i, base + W("ВСЁ"));
        InsertAt(i, base + W("   ИНАЧЕ"));
        InsertAt(i, base + W("   ТО"));
        InsertAt(i, base + W(wall ? "ЕСЛИ впереди стена" : "ЕСЛИ впереди НЕ стена"));
        current = i + 2;
        Recount();
        return Scroll(i - half_rows + 3);
    }
    EditResult Loop(bool wall) {
        if (!CanAct()) return {};
        const int i = current;
        const std::string base = Base();
        InsertAt(i, base + W("КЦ"));
        InsertAt(i, base + W("НЦ"));
        InsertAt(i, base + W(wall ? "ПОКА впереди стена" : "ПОКА впереди НЕ стена"));
        // This is КЦ, below ПОКА at i and НЦ at i + 1, so the next insertion goes inside the loop.
        current = i + 2;
        Recount();
        return Scroll(i - half_rows + 2);
    }
    // Takes a name as it comes, an empty one included; EnterName adds the checks for a name typed
    // as new. Describing appends the description at the end of the text, while calling inserts
    // ДЕЛАЙ above the current line and appends a description only if the name has none.
    EditResult Apply(bool describe, std::string_view raw) {
        if (!CanAct()) return {};
        const std::string n = Clean(raw);
        if (describe && Described(n)) {
            WarnW(W("Процедура с именем ") + n + W(" уже описана"));
            return {false, true, std::nullopt};
        }
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
        if (describe) {
            lines.push_back(W("ПРОЦЕДУРА ") + n);
            lines.push_back(W("КОНЕЦ ПРОЦЕДУРЫ"));
            // The closing line becomes current, so the body is filled in above it.
            current = static_cast<int>(lines.size()) - 1;
            Recount();
            return Scroll(current - half_rows);
        }
        const int i = current;
        InsertAt(i, Base() + W("ДЕЛАЙ ") + n);
        if (!Described(n)) {
            lines.push_back(W("ПРОЦЕДУРА ") + n);
            lines.push_back(W("КОНЕЦ ПРОЦЕДУРЫ"));
        }
        current = i + 1;
        Recount();
        return Scroll(i + 1 - half_rows);
    }
    EditResult EnterName(bool describe, std::string_view field) {
        if (!CanAct()) return {};
        const std::string n = Clean(field);
        if (n.empty()) {
            Warn("Введите имя новой процедуры");
            return {false, true, std::nullopt};
        }
        if (n[0] >= '0' && n[0] <= '9') {
            Warn("Имя процедуры должно начинаться с буквы");
            return {false, true, std::nullopt};
        }
        // A name already listed is refused in both modes; one that only the text knows is refused
        // for a description but may still be called.
        if (std::find(names.begin(), names.end(), n) != names.end() || (describe && Described(n))) {
            WarnW(W("Процедура с именем ") + n + W(" уже описана"));
            return {false, true, std::nullopt};
        }
        return Apply(describe, n);
    }
    EditResult EmptyLine() {
        if (!CanAct()) return {};
        // Neither this nor a comment recounts, so the rows keep the numbers of the last recount,
        // and the editor must do the same.
        InsertAt(current, "");
        ++current;
        return {true, false, std::nullopt};
    }
    EditResult Comment(std::string_view text) {
        if (!CanAct()) return {};
        const int i = current;
        InsertAt(i, "//" + Clean(text));
        current = i + 1;
        return Scroll(i - half_rows);
    }
    EditResult DeleteLine() {
        if (!CanAct() || !Menu().DeleteLine) return {};
        const int i = current;
        RemoveAt(i);
        SettleAfterRemoval(i);
        Recount();
        return {true, false, std::nullopt};
    }
    EditResult DeleteKey() {
        if (!CanAct()) return {};
        const std::string_view t = T(current);
        // Narrower than the menu: the key leaves ТО, НЦ and unknown lines alone, though the menu
        // allows deleting them.
        const bool allowed = Is(current, "ШАГ") || Is(current, "ПРЫЖОК") ||
                             Is(current, "ПОВОРОТ") || t.empty() || Begins(t, "ДЕЛАЙ") ||
                             Begins(t, "//");
        return allowed ? DeleteLine() : EditResult{};
    }
    EditResult DeleteConstruct() {
        if (!CanAct() || !Menu().DeleteConstruct) return {};
        const int i = current;
        EditResult result;
        const bool branch = Begins(T(i), "ЕСЛИ");
        if (branch || Begins(T(i), "ПОКА")) {
            const char* head = branch ? "ЕСЛИ" : "ПОКА";
            const char* end = branch ? "ВСЁ" : "КЦ";
            // Looked for first, because the removal loop below has no bounds check and relies on
            // the closing line being there.
            if (EndOf(i, head, end) == kNoLine) {
                Warn(branch ? "Ветвление не удалено: в алгоритме нет его строки ВСЁ."
                            : "Цикл не удалён: в алгоритме нет его строки КЦ.");
                result.Refused = true;
            } else {
                // Removing line i brings the next one to i. For ЕСЛИ, ТО, ИНАЧЕ, ВСЁ three
                // removals bring up ВСЁ, the depth reaches 0, and the removal after the loop takes
                // ВСЁ itself.
                for (int depth = 1; depth > 0;) {
                    RemoveAt(i);
                    if (Begins(T(i), head))
                        ++depth;
                    else if (Is(i, end))
                        --depth;
                }
                RemoveAt(i);
                SettleAfterRemoval(i);
                result.Done = true;
            }
        }
        Recount();
        return result;
    }
    EditResult DeleteElse() {
        if (!CanAct() || !Menu().DeleteElse) return {};
        const int i = current;
        EditResult result;
        if (Is(i, "ИНАЧЕ")) {
            // Depth 1 is the branch this ИНАЧЕ belongs to, so branches nested in the ИНАЧЕ part
            // are passed over whole.
            if (EndOf(i, "ЕСЛИ", "ВСЁ") == kNoLine) {
                Warn("Ветвь ИНАЧЕ не удалена: в алгоритме нет строки ВСЁ этого ветвления.");
                result.Refused = true;
            } else {
                for (int depth = 1; depth > 0;) {
                    RemoveAt(i);
                    if (Begins(T(i), "ЕСЛИ"))
                        ++depth;
                    else if (Is(i, "ВСЁ"))
                        --depth;
                }
                SettleAfterRemoval(i);
                result.Done = true;
            }
        }
        Recount();
        return result;
    }
    EditResult DeleteProcedure() {
        if (!CanAct() || !Menu().DeleteProcedure) return {};
        const int i = current;
        if (!Begins(T(i), "ПРОЦЕДУРА")) {
            Recount();
            return {};
        }
        const std::string name(T(i).substr(std::min<std::size_t>(10, T(i).size())));
        // Calls are looked for in the whole text, the procedure's own body included, so a
        // procedure that calls itself is refused too. This refusal does not recount, unlike the
        // one for a missing end.
        for (const std::string& l : lines) {
            const std::string_view t = Trim(l);
            if (Begins(t, "ДЕЛАЙ") && t.substr(std::min<std::size_t>(6, t.size())) == name) {
                Warn("Нельзя удалить процедуру \rесли не удалён хоть один из её вызовов !!!");
                return {false, true, std::nullopt};
            }
        }
        bool closed = false;
        // КОН or another description before the closing line means this one was never closed;
        // without this check the removal below would run into lines of other parts or past the
        // end.
        for (int j = i + 1; Has(j) && !Is(j, "КОН") && !Begins(T(j), "ПРОЦЕДУРА"); ++j) {
            if (Is(j, "КОНЕЦ ПРОЦЕДУРЫ")) {
                closed = true;
                break;
            }
        }
        if (!closed) {
            Warn("Процедура не удалена: в алгоритме нет строки КОНЕЦ ПРОЦЕДУРЫ этого описания.");
            Recount();
            return {false, true, std::nullopt};
        }
        if (auto it = std::find(names.begin(), names.end(), name); it != names.end())
            names.erase(it);
        RemoveAt(i);
        for (bool removed_end = false; !removed_end;) {
            // Tested before the removal, so the closing line is still removed and then ends the
            // loop.
            removed_end = Is(i, "КОНЕЦ ПРОЦЕДУРЫ");
            RemoveAt(i);
        }
        SettleAfterRemoval(i);
        Recount();
        return {true, false, std::nullopt};
    }
    EditResult DeleteBody(int ordinal, bool target) {
        if (running) return {};
        Skeleton(ordinal, target);
        names.clear();
        return {true, false, std::nullopt};
    }
};

// Lines a loaded file may hold, the editor's own and others, at various depths.
const char* const kLoadedLines[] = {"АЛГОРИТМ ПУТЬ_2",
                                    "    Дано: Исполнитель в т.А",
                                    "    Надо: Исполнитель в т.Б",
                                    "Надо: Воспроизвести образец",
                                    "НАЧ",
                                    "КОН",
                                    "  КОН",
                                    "ШАГ",
                                    "    ПРЫЖОК",
                                    "ПОВОРОТ ",
                                    "ЕСЛИ впереди стена",
                                    "  ЕСЛИ впереди НЕ стена",
                                    "   ТО",
                                    "ТО",
                                    "   ИНАЧЕ",
                                    "ВСЁ",
                                    "ПОКА впереди стена",
                                    "НЦ",
                                    "    НЦ",
                                    "КЦ",
                                    "ПРОЦЕДУРА а",
                                    "ПРОЦЕДУРА",
                                    "КОНЕЦ ПРОЦЕДУРЫ",
                                    "ДЕЛАЙ а",
                                    "  ДЕЛАЙ б",
                                    "// заметка",
                                    "",
                                    "   ",
                                    "что-то",
                                    "\tШАГ"};

// Applies the same randomly drawn operations to the editor and the model and compares the two
// after them. One generator supplies the values for both sides, so a seed repeats the whole
// sequence.
class Duel {
  public:
    explicit Duel(unsigned seed) : random_(seed), editor_(editor_messages_) {}

    int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void StartFromSkeleton() {
        const int ordinal = 1 + Below(16);
        const bool target = Below(2) == 0;
        editor_.NewSkeleton(ordinal, target);
        model_.Skeleton(ordinal, target);
        editor_.ProcedureNames().clear();
        model_.names.clear();
        const int h = Below(20);
        editor_.SetHalfRows(h);
        model_.half_rows = h;
        Compare("skeleton", {}, {});
    }

    void StartFromLoadedText() {
        std::vector<std::string> lines;
        // Often the editor's own header shifted down by comments, so that "НАЧ" is not line 3.
        if (Below(2) == 0) {
            for (int k = Below(3); k > 0; --k) lines.push_back(W("// выше"));
            for (const char* l : {"АЛГОРИТМ ПУТЬ_1", "    Дано: Исполнитель в т.А",
                                  "    Надо: Исполнитель в т.Б", "НАЧ"})
                lines.push_back(W(l));
        }
        for (int k = Below(12); k > 0; --k)
            lines.push_back(W(kLoadedLines[Below(std::size(kLoadedLines))]));
        if (Below(3) > 0) lines.push_back(W("КОН"));
        // Fills both sides first, so the load has an earlier text to replace, and sets the half
        // rows, which the model's Load leaves alone.
        StartFromSkeleton();
        ASSERT_EQ(editor_.LoadLines(lines), model_.Load(lines));
        Compare("load", {}, {});
    }

    void Step() {
        const int kind = Below(20);
        const bool describe = Below(2) == 0;
        const bool wall = Below(2) == 0;
        // Names that try the rules: a digit first, an empty one, spaces inside and in front, and a
        // line end.
        static const char* const names[] = {"а", "б", "в г", "1x", "", "_", " д", "е\rж"};
        const std::string name = W(names[Below(std::size(names))]);
        const int lines = static_cast<int>(model_.lines.size());
        EditResult real, literal;
        std::string what;
        switch (kind) {
            case 0:
            case 1:
            case 2: {
                // From -1 to one past the last line, so both sides of the valid range are tried.
                const int index = Below(lines + 2) - 1;
                what = "select " + std::to_string(index);
                real.FirstVisibleRow = editor_.SelectLine(index);
                literal.FirstVisibleRow = model_.Select(index);
                break;
            }
            case 3: {
                // A run marks lines and may end at any of them; nothing edits meanwhile.
                const int marked = Below(lines + 1) - 1;
                what = "run ending at " + std::to_string(marked);
                editor_.SetRunInProgress(true);
                model_.running = true;
                editor_.Text().current = marked;
                model_.current = marked;
                // Edits during a run must return the empty result and change nothing on either
                // side; the second pair of results is compared after the run has ended.
                real = editor_.InsertCommand(Command::Step);
                literal = model_.Command("ШАГ");
                Compare(what + " (during)", real, literal);
                real = editor_.DeleteLine();
                literal = model_.DeleteLine();
                editor_.SetRunInProgress(false);
                model_.EndRun();
                break;
            }
            case 4:
                what = "command";
                real = editor_.InsertCommand(Command::Jump);
                literal = model_.Command("ПРЫЖОК");
                break;
            case 5:
                what = "branch";
                real = editor_.InsertBranch(wall ? Condition::Wall : Condition::NoWall);
                literal = model_.Branch(wall);
                break;
            case 6:
                what = "loop";
                real = editor_.InsertLoop(wall ? Condition::Wall : Condition::NoWall);
                literal = model_.Loop(wall);
                break;
            case 7:
                what = "apply name " + Win1251ToUtf8(name);
                real = editor_.ApplyProcedureName(Mode(describe), name);
                literal = model_.Apply(describe, name);
                break;
            case 8:
                what = "enter name " + Win1251ToUtf8(name);
                real = editor_.EnterNewProcedureName(Mode(describe), name);
                literal = model_.EnterName(describe, name);
                break;
            case 9:
                what = "empty line";
                real = editor_.InsertEmptyLine();
                literal = model_.EmptyLine();
                break;
            case 10:
                what = "comment";
                real = editor_.InsertComment(name);
                literal = model_.Comment(name);
                break;
            case 11:
                what = "delete line";
                real = editor_.DeleteLine();
                literal = model_.DeleteLine();
                break;
            case 12:
                what = "Delete key";
                real = editor_.PressDeleteKey();
                literal = model_.DeleteKey();
                break;
            case 13:
            case 14:
                what = "delete construct";
                real = editor_.DeleteConstruct();
                literal = model_.DeleteConstruct();
                break;
            case 15:
                what = "delete else";
                real = editor_.DeleteElse();
                literal = model_.DeleteElse();
                break;
            case 16:
            case 17:
                what = "delete procedure";
                real = editor_.DeleteProcedure();
                literal = model_.DeleteProcedure();
                break;
            case 18:
                what = "delete body";
                real = editor_.DeleteBody(3, wall);
                literal = model_.DeleteBody(3, wall);
                break;
            case 19:
                what = "command twice";
                editor_.InsertCommand(Command::Turn);
                model_.Command("ПОВОРОТ");
                real = editor_.InsertCommand(Command::Step);
                literal = model_.Command("ШАГ");
                break;
        }
        Compare(what, real, literal);
    }

    // HasFailure covers the whole running test, so a failed ASSERT in a start method, which only
    // leaves that method, stops the steps too.
    bool Diverged() const { return ::testing::Test::HasFailure(); }

  private:
    static ProcedurePanelMode Mode(bool describe) {
        return describe ? ProcedurePanelMode::Describe : ProcedurePanelMode::Call;
    }

    // EXPECT and not ASSERT, so a divergence is shown in full. The messages are compared as the
    // whole history since the start, as neither side clears them.
    void Compare(const std::string& what, const EditResult& real, const EditResult& literal) {
        SCOPED_TRACE("after " + what);
        EXPECT_EQ(real.Done, literal.Done);
        EXPECT_EQ(real.Refused, literal.Refused);
        EXPECT_EQ(real.FirstVisibleRow, literal.FirstVisibleRow);
        EXPECT_EQ(editor_.Text().lines, model_.lines);
        EXPECT_EQ(editor_.Text().current, model_.current);
        EXPECT_EQ(editor_.ProcedureNames(), model_.names);
        EXPECT_EQ(editor_.Statistics().Rows(), model_.statistics.Rows());
        EXPECT_EQ(editor_.MenuState(), model_.Menu());
        EXPECT_EQ(editor_messages_.shown, model_.messages.shown);
    }

    std::mt19937 random_;
    // Declared before the editor, which is constructed with it, and so built before it and
    // destroyed after it.
    ScriptedMessages editor_messages_;
    AlgorithmEditor editor_;
    EditingModel model_;
};

TEST(EditingModel, TheEditorFollowsTheRulesStepByStep) {
    // Odd seeds start from loaded texts and even ones from skeletons, 150 of each, for at most 300
    // x 60 = 18000 steps.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Duel duel(seed);
        if (seed % 2 == 0) {
            duel.StartFromSkeleton();
        } else {
            duel.StartFromLoadedText();
        }
        for (int step = 0; step < 60 && !duel.Diverged(); ++step) duel.Step();
        if (duel.Diverged()) return;
    }
}

}  // namespace
}  // namespace vertunya
