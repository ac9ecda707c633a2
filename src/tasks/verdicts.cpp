/*
 * Decides from two sets of counts whether a solution is accepted, and composes the message that
 * goes with the decision. WeighSingleSize picks its rule by which counts of the optimal solution
 * are zero and hands several cases to WeighCommands, which compares lengths alone;
 * WeighSeveralSizes starts from the length and turns to the other counts afterwards. Both build
 * their result through Info or Offer, where the kind of box and the Solved flag are set
 * independently. No state is kept between calls, and the first matching test wins, so the order of
 * the tests is part of the rules.
 */
#include "tasks/verdicts.h"

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

enum class NumberForm { One, Few, Many };

NumberForm FormOf(long long d) {
    if (d == 1) return NumberForm::One;
    if (d >= 2 && d <= 4) return NumberForm::Few;
    return NumberForm::Many;
}

Verdict Info(std::string_view text, bool solved) {
    return {VerdictBox::Information, std::string(text), solved};
}

Verdict Offer(std::string text, bool solved) {
    return {VerdictBox::Offer, std::move(text), solved};
}

std::string LongerBy(int d) {
    // CommandWord brings its own leading blank, as does the piece after it, because Join adds no
    // separator: 3 gives "на 3 команды длиннее".
    return Join({"Ваше решение верное,\rно оно на "_w, IntToText(d), CommandWord(d),
                 " длиннее оптимального."_w});
}

std::string NotOptimalBecause(int count, std::string_view word) {
    return Join(
        {"Ваше решение верное, но не оптимальное.\rОбратите внимание: в оптимальном "
         "решении "_w,
         IntToText(count), word, ".", "\r", "Ваше решение засчитано не будет!"_w});
}

// The commands rule of a task on one size.
Verdict WeighCommands(const Counts& pupil, const Counts& optimal) {
    const int c = pupil.Commands;
    const int co = optimal.Commands;
    if (c == co) return Info(verdict_text::kOptimal, true);
    // A shorter solution is accepted as well. Subtracting this way round keeps the number
    // positive: 7 commands against 10 read "на 3 команды короче".
    if (c < co) {
        return Info(
            Join({"Поздравляем!\rВы нашли решение на "_w, IntToText(co - c), CommandWord(co - c),
                  " короче оптимального!"_w, "\r", "Срочно покажите его преподавателю!"_w}),
            true);
    }
    return Offer(
        Join({LongerBy(c - co), "\r", "А в задаче требовалось найти ОПТИМАЛЬНОЕ решение!"_w}),
        false);
}

}  // namespace

std::string_view CommandWord(long long d) {
    switch (FormOf(d)) {
        case NumberForm::One:
            return " команду"_w;
        case NumberForm::Few:
            return " команды"_w;
        case NumberForm::Many:
            break;
    }
    return " команд"_w;
}

std::string_view ProcedureWord(long long d) {
    switch (FormOf(d)) {
        case NumberForm::One:
            return " процедура"_w;
        case NumberForm::Few:
            return " процедуры"_w;
        case NumberForm::Many:
            break;
    }
    return " процедур"_w;
}

std::string_view BranchWord(long long d) {
    switch (FormOf(d)) {
        case NumberForm::One:
            return " ветвление"_w;
        case NumberForm::Few:
            return " ветвления"_w;
        case NumberForm::Many:
            break;
    }
    return " ветвлений"_w;
}

Verdict WeighSingleSize(const Counts& pupil, const Counts& optimal) {
    const Counts& p = pupil;
    const Counts& o = optimal;
    // The tests go from an optimal solution of plain commands up to one with loops, and each
    // relies on the earlier ones having returned.
    if (o.Procedures == 0 && o.Branches == 0 && o.Loops == 0) return WeighCommands(p, o);
    if (o.Branches == 0 && o.Loops == 0) {
        // Too few procedures refuse the solution before its length is looked at: with 1 against 2,
        // even fewer commands do not help.
        if (p.Procedures < o.Procedures) {
            return Offer(NotOptimalBecause(o.Procedures, ProcedureWord(o.Procedures)), false);
        }
        return WeighCommands(p, o);
    }
    if (o.Loops == 0) {
        if (p.Branches == o.Branches) {
            // A shorter solution gets the same text as an equally long one here, so the call below
            // is reached only with more commands than the optimum.
            if (p.Commands <= o.Commands) return Info(verdict_text::kOptimal, true);
            return WeighCommands(p, o);  // the longer message
        }
        if (p.Branches > o.Branches) {
            return Offer(std::string("Ваше решение неверно,\r в нём слишком много ветвлений !!!"_w),
                         false);
        }
        return Offer(NotOptimalBecause(o.Branches, BranchWord(o.Branches)), false);
    }
    // From here the optimal solution has loops, and a pupil's solution without them is refused
    // whatever its length.
    if (p.Loops == 0) {
        return Offer(std::string("Ваше решение крайне не оптимальное !!!\rЭту задачу необходимо "
                                 "решать с использованием циклов !!! \rВаше решение засчитано "
                                 "не будет!"_w),
                     false);
    }
    if (p.Commands > o.Commands) return WeighCommands(p, o);
    // Equality covers all four counts, not only the commands.
    if (p == o) return Info(verdict_text::kOptimal, true);
    // Being better takes fewer commands with the same branches, no fewer procedures and no more
    // loops. Against commands 10, procedures 1, branches 1, loops 2, a pupil's 9, 1, 1, 2 is
    // better, while 9, 0, 1, 2 falls through to "close to optimal", which is still accepted.
    if (p.Commands < o.Commands && p.Branches == o.Branches && p.Procedures >= o.Procedures &&
        p.Loops <= o.Loops) {
        return Info("Поздравляем!\rВы нашли решение лучше оптимального!"_w, true);
    }
    return Info("Вы нашли решение близкое к оптимальному!"_w, true);
}

Verdict WeighSeveralSizes(const Counts& pupil, const Counts& optimal) {
    const int c = pupil.Commands;
    const int co = optimal.Commands;
    if (c < co) {
        return Info(
            "Поздравляем!\rВы нашли решение короче оптимального!\rСрочно покажите его "
            "преподавателю!"_w,
            true);
    }
    if (c == co) {
        // Equal length is enough to be accepted; the remaining counts only choose between the two
        // texts.
        if (pupil == optimal) return Info(verdict_text::kOptimal, true);
        return Info(
            "Ваше решение отличается от оптимального,\rно оно будет засчитано как верное!"_w, true);
    }
    const int d = c - co;
    const std::string not_counted =
        Join({LongerBy(d), "\r", "А в задаче требовалось найти ОПТИМАЛЬНОЕ решение!"_w, "\r",
              "Ваше решение не будет засчитано!"_w});
    // From here on d is at least 1. An excess of 6 or more is refused at once; 1 to 5 goes on to
    // the loops and then to the size of the optimum.
    if (d > 5) return Offer(not_counted, false);
    if (pupil.Loops > optimal.Loops) {
        return Offer(Join({LongerBy(d), "\r",
                           "Возможно, следует более рационально использовать процедуры."_w, "\r",
                           "Решение засчитано не будет."_w}),
                     false);
    }
    // A small excess is forgiven only when the optimum itself has 9 commands or more: 14 against 9
    // is accepted, 9 against 8 is not. The box still offers the comparison although Solved is
    // true.
    if (co >= 9) {
        return Offer(
            Join({LongerBy(d), "\r", "Возможно, часть команд используется нерационально."_w, "\r",
                  "На этот раз ваше решение будет засчитано."_w}),
            true);
    }
    return Offer(not_counted, false);
}

std::string SizeMissedTargetText(int n) {
    // The bare "x" and "\r" need no _w suffix, since ASCII bytes are the same in Windows-1251.
    return Join({"Ваше решение НЕ верно!\rПри испытании на поле размера "_w, IntToText(n), "x",
                 IntToText(n), "\r", "Вы не попали в точку Б!"_w});
}

std::string SizeWrongTraceText(int n) {
    return Join({"Ваше решение НЕ верно!\rПри испытании на поле размера "_w, IntToText(n), "x",
                 IntToText(n), "\r", "Нарисованный след не точен!"_w});
}

std::string ComparisonQuestionText(std::string_view text) {
    return Join({text, "\r", verdict_text::kComparisonQuestion});
}

}  // namespace vertunya
