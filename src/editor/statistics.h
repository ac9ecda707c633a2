#pragma once

// How many commands, procedures, calls, branches, loops and lines an algorithm has: shown
// to the pupil beside the algorithm and weighed against the optimal solution by the check.

#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"

namespace vertunya {

// Counted over every line of a text, the header and the descriptions after "КОН" included.
struct AlgorithmStatistics {
    int Commands = 0;    // the executor's commands ("ШАГ" ...), exactly
    int Procedures = 0;  // lines beginning with "ПРОЦЕДУРА"
    int Calls = 0;       // lines beginning with "ДЕЛАЙ"
    int Branches = 0;    // lines beginning with "ЕСЛИ"
    int Loops = 0;       // lines beginning with "ПОКА"
    int Lines = 0;       // every line that is neither empty nor a comment
    friend bool operator==(const AlgorithmStatistics&, const AlgorithmStatistics&) = default;
};

// The four counts of the pupil's algorithm that the solution check reads.
struct StoredStatistics {
    int Commands = 0;
    int Procedures = 0;
    int Branches = 0;
    int Loops = 0;
    friend bool operator==(const StoredStatistics&, const StoredStatistics&) = default;
};

AlgorithmStatistics CountStatistics(const std::vector<std::string>& lines);
AlgorithmStatistics CountStatistics(const AlgorithmText& text);

// The nine rows of the statistics list for these counts.
std::vector<std::string> StatisticsResultRows(const AlgorithmStatistics& statistics);
// The nine fixed rows shown for a new skeleton; their spacing differs from the result rows.
std::vector<std::string> StatisticsResetRows();

// The pupil's statistics as the work window shows them and the check reads them.
class PupilStatistics {
  public:
    // Counts the text, stores its four counts and fills the rows with the result rows.
    void Recount(const AlgorithmText& text);
    // Sets the four stored counts to 0 and fills the rows with the reset rows.
    void Reset();

    const StoredStatistics& Stored() const { return stored_; }
    // The rows of the statistics list, in order; empty until the first recount or reset.
    const std::vector<std::string>& Rows() const { return rows_; }

  private:
    StoredStatistics stored_;
    std::vector<std::string> rows_;
};

}  // namespace vertunya
