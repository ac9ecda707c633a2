#pragma once

// The class's table: one row per pupil working today. Enter or a double click opens the
// pupil's pass.

#include <QTableWidget>
#include <string>
#include <vector>

#include "lessons/class_rows.h"

namespace vertunya {

class PupilTable : public QTableWidget {
    Q_OBJECT

  public:
    enum Column {
        kPupil,
        kMachine,
        kTopic,
        kLevel,
        kTask,
        kOnTask,
        kRuns,
        kControlRuns,
        kPoints,
        kCells,
        kState,
        kColumnCount
    };

    explicit PupilTable(QWidget* parent = nullptr);

    // Shows the rows in their order; the pupil selected stays selected.
    void SetRows(const std::vector<PupilRow>& rows);
    // The file of the pass in a row, empty when there is none.
    std::string FileOfRow(int row) const;

  signals:
    void PassChosen(const std::string& file);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::vector<std::string> files_;
};

// What the state column says of a row: at work, gone quiet (and for how long), finished.
QString RowStateText(const PupilRow& row);

}  // namespace vertunya
