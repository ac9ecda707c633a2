#pragma once

// The lesson task table Tasks\lesZUV.txt: for each lesson topic and each level, the tasks
// the pupil gets, how many must be solved and the points for each. The program never
// holds the whole table: each level is looked up in the file when it is about to begin.

#include <cstddef>
#include <string>
#include <vector>

#include "host/messages.h"
#include "lessons/lesson_state.h"

namespace vertunya {

// Lines of the table taken one by one as they are, blanks included.
class LessonTableReader {
  public:
    LessonTableReader(std::vector<std::string> lines, Messages& messages);

    // The next line of non-zero length. When the file ends first, "Ошибка в файле задач"
    // is told (once for the file) and the line that the previous call gave stands as the
    // result, so that the caller goes on with it.
    std::string ReadNonEmptyLine();

    // No line is left to read.
    bool AtEnd() const { return next_ >= lines_.size(); }
    // A read has met the end of the file: from then on every read repeats its line.
    bool MetEnd() const { return met_end_; }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string previous_;
    bool met_end_ = false;
    Messages& messages_;
};

// Finds the block of `level` in the section of `topic` in ⟨program_dir⟩\Tasks\lesZUV.txt
// (its name matched whatever the letter case) and reads it into state.CurrentLevel, and
// the level's count, needed count and points into its entries of `state`, each field as
// soon as it is read: a load that fails part-way leaves the fields read before the fault.
// A level outside 1..4 has no entries and only CurrentLevel is written. A count outside
// 1..16 is refused with the count message, and so is a task-number line that the file
// ends before. Every failure is told; returns success.
bool LoadLevel(const std::string& program_dir, int topic, int level, LessonState& state,
               Messages& messages);

}  // namespace vertunya
