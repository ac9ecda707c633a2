#pragma once

// The teacher's live view of the class: who works on what and for how long, who has gone
// quiet, the class's summary and the tasks on which most attempts failed today, read from
// the shared results folder every few seconds. It only reads.

#include <QWidget>
#include <memory>
#include <string>

#include "folder_reader.h"
#include "lessons/class_rows.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSettings;
class QSpinBox;
class QTimer;

namespace vertunya {

class PupilTable;

class ClassWindow : public QWidget {
    Q_OBJECT

  public:
    // folder: the results folder to read; course: the course the pupils work on, for
    // their failed cases; settings: where a folder chosen in the window is remembered
    // (none: nothing is remembered).
    ClassWindow(const QString& folder, std::string course, QSettings* settings,
                QWidget* parent = nullptr);

    // Reads the folder now, without waiting for the timer.
    void RefreshNow();
    // Shows a refresh's result: the rows, the summary and the failed tasks.
    void ShowSnapshot(std::shared_ptr<const ClassSnapshot> snapshot);
    // The window's own time for the last snapshot shown, in microseconds.
    qint64 LastShowMicroseconds() const { return last_show_us_; }

    void OpenPass(const std::string& file);
    void OpenFailedTask(int index);

    PupilTable* Table() const { return table_; }
    // The layout unit at which the failed cases are drawn.
    int FieldUnit() const { return margin_; }
    const QString& Folder() const { return folder_; }

  signals:
    // A snapshot has been shown (the tests wait for it).
    void Shown();

  private:
    void ChooseFolder();
    void UseFolder(const QString& folder);
    void Rebuild();

    QString folder_;
    std::string course_;
    QSettings* settings_;
    int margin_;
    FolderReader reader_;
    std::shared_ptr<const ClassSnapshot> snapshot_;
    std::vector<FailedTask> failed_tasks_;
    qint64 last_show_us_ = 0;

    QLabel* lblFolder;
    QPushButton* btnFolder;
    QSpinBox* spnQuiet;
    QComboBox* cmbOrder;
    QLabel* lblSummary;
    PupilTable* table_;
    QListWidget* lstFailedTasks;
    QLabel* lblStatus;
    QTimer* timer_;
};

}  // namespace vertunya
