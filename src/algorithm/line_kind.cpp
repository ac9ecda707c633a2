#include "algorithm/line_kind.h"

#include <cstddef>

#include "algorithm/commands.h"

namespace vertunya {

using namespace line_text;

namespace {

using line_kind_detail::Is;

// The size test comes first so that the comparison never reads past the end of a line shorter than
// the prefix.
template <const std::string_view& kPrefix>
bool Begins(std::string_view t) {
    return t.size() >= kPrefix.size() &&
           __builtin_memcmp(t.data(), kPrefix.data(), kPrefix.size()) == 0;
}

// Needs a non-empty text. Case labels and the tested line both go through this conversion, so
// letters above 127 compare alike.
constexpr unsigned char Lead(std::string_view text) { return static_cast<unsigned char>(text[0]); }

// The first ten characters of a header line the skeleton writes, after its indentation.
constexpr std::string_view HeaderStart(std::string_view written) {
    while (!written.empty() && written.front() == ' ') written.remove_prefix(1);
    return written.substr(0, 10);
}
constexpr std::string_view kAlgorithmStart = HeaderStart(kAlgorithmName);
constexpr std::string_view kGivenStart = HeaderStart(kGiven);
constexpr std::string_view kGoalTargetStart = HeaderStart(kGoalTarget);
constexpr std::string_view kGoalPatternStart = HeaderStart(kGoalPattern);

// A text shorter than ten characters is compared whole and so differs from each of the full
// ten-character starts.
bool StartsLike(std::string_view t, std::string_view start) { return t.substr(0, 10) == start; }

// The texts of the constructs are told apart by their first character, and no text of one
// kind begins another kind's text, so the order of the tests within a character does not
// matter.
static_assert(Lead(kEnd) == Lead(kLoopEnd) && Lead(kEnd) == Lead(kProcedureEnd));
// These equalities let one case label stand for several texts. If a keyword changed its first
// character, its test would sit under a label it never reaches.
static_assert(Lead(kBegin) == Lead(kLoopBegin) && Lead(kBegin) == Lead(kGoalPrefix));
static_assert(Lead(kCallPrefix) == Lead(kGivenPrefix));
static_assert(Lead(kLoopPrefix) == Lead(kProcedurePrefix));

// Where the text from the character after `prefix` and its separator on begins: at the
// line's end when the line is shorter.
uint32_t NameFrom(std::string_view line, std::size_t blanks, std::string_view prefix) {
    // The separator is skipped without being looked at. For "    ДЕЛАЙ X" this is 4 + 5 + 1 = 10,
    // the place of X; for a bare "ДЕЛАЙ" 6 is cut to the length 5, since substr throws on a start
    // beyond the end.
    const std::size_t from = blanks + prefix.size() + 1;
    return static_cast<uint32_t>(from < line.size() ? from : line.size());
}

// The lines of the constructs and the header, which are no command of the executor.
void RecogniseConstruct(std::string_view line, std::size_t blanks, RecognisedLine& r) {
    const std::string_view t(line.data() + blanks, line.size() - blanks);
    switch (Lead(t)) {
        case Lead(kLoopPrefix):
            if (Begins<kLoopPrefix>(t)) {
                r.kind = LineKind::LoopHead;
                r.condition = LoopConditionOf(t);
            } else if (Begins<kProcedurePrefix>(t)) {
                r.kind = LineKind::ProcedureHead;
                r.name_from = NameFrom(line, blanks, kProcedurePrefix);
            }
            break;
        case Lead(kBranchPrefix):
            if (Begins<kBranchPrefix>(t)) {
                r.kind = LineKind::BranchHead;
                r.condition = BranchConditionOf(t);
            }
            break;
        case Lead(kThen):
            if (Is<kThen>(t)) r.kind = LineKind::Then;
            break;
        case Lead(kElse):
            if (Is<kElse>(t)) r.kind = LineKind::Else;
            break;
        case Lead(kBranchEnd):
            if (Is<kBranchEnd>(t)) r.kind = LineKind::BranchEnd;
            break;
        case Lead(kEnd):
            if (Is<kEnd>(t)) {
                r.kind = LineKind::End;
            } else if (Is<kLoopEnd>(t)) {
                r.kind = LineKind::LoopEnd;
            } else if (Is<kProcedureEnd>(t)) {
                r.kind = LineKind::ProcedureEnd;
            }
            break;
        case Lead(kBegin):
            if (Is<kBegin>(t)) {
                r.kind = LineKind::Begin;
            } else if (Is<kLoopBegin>(t)) {
                r.kind = LineKind::LoopBegin;
            } else if (Begins<kGoalPrefix>(t)) {
                r.kind = LineKind::Goal;
                r.skeleton_header =
                    StartsLike(t, kGoalTargetStart) || StartsLike(t, kGoalPatternStart);
            }
            break;
        case Lead(kCallPrefix):
            if (Begins<kCallPrefix>(t)) {
                r.kind = LineKind::Call;
                r.name_from = NameFrom(line, blanks, kCallPrefix);
            } else if (Begins<kGivenPrefix>(t)) {
                r.kind = LineKind::Given;
                r.skeleton_header = StartsLike(t, kGivenStart);
            }
            break;
        case Lead(kAlgorithmPrefix):
            if (Begins<kAlgorithmPrefix>(t)) {
                r.kind = LineKind::AlgorithmName;
                r.skeleton_header = StartsLike(t, kAlgorithmStart);
            }
            break;
        case Lead(kCommentPrefix):
            if (Begins<kCommentPrefix>(t)) r.kind = LineKind::Comment;
            break;
        default:
            break;
    }
}

}  // namespace

RecognisedLine line_kind_detail::RecogniseOtherLine(std::string_view line) {
    // The editor indents by spaces, four at a time mostly: take them four at once.
    std::size_t blanks = 0;
    // The bound keeps the four-byte read inside the line. Six spaces are taken as four here and
    // two by the next loop, which also takes tabs and other low codes; its unsigned cast keeps
    // Cyrillic letters, negative in a signed char, from counting as blanks.
    while (blanks + 4 <= line.size() && __builtin_memcmp(line.data() + blanks, "    ", 4) == 0) {
        blanks += 4;
    }
    while (blanks < line.size() && static_cast<unsigned char>(line[blanks]) <= 32) ++blanks;
    RecognisedLine r;
    r.indent = static_cast<uint32_t>(blanks);
    // Starts at the line's end so that Name() gives an empty text for kinds that carry no name.
    r.name_from = static_cast<uint32_t>(line.size());
    const std::string_view t(line.data() + blanks, line.size() - blanks);
    // A blank line keeps the default kind Empty. Returning here also guards RecogniseConstruct,
    // which reads the first character unchecked.
    if (t.empty()) return r;
    // The executor's commands are the table's: each is its keyword line exactly.
    for (const CommandRow& row : kCommandTable) {
        if (row.action == CommandAction::InsertLine && t == row.keyword_line) {
            r.kind = row.kind;
            return r;
        }
    }
    // Set before the call because RecogniseConstruct writes the kind only on a match.
    r.kind = LineKind::Other;
    RecogniseConstruct(line, blanks, r);
    return r;
}

std::string_view ProcedureHeadName(std::string_view line) {
    // The kind is not checked: the position comes from the indentation and the prefix length
    // alone, so "КОН" gives an empty name, 10 being cut to 3.
    return line.substr(NameFrom(line, RecogniseLine(line).indent, kProcedurePrefix));
}

std::string_view CallName(std::string_view line) {
    return line.substr(NameFrom(line, RecogniseLine(line).indent, kCallPrefix));
}

}  // namespace vertunya
