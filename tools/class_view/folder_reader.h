#pragma once

// Reads the results folder on a thread of its own, so that the window stays responsive
// while a slow network folder is listed and its changed files are read.

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

#include "lessons/class_folder.h"

namespace vertunya {

// One refresh's result: today's passes as read whole, and what the refresh found.
struct ClassSnapshot {
    QString Folder;
    std::map<std::string, ClassPass> Passes;
    FolderScan Scan;
    qint64 ReadMicroseconds = 0;  // the reading thread's time
};

class FolderReader : public QObject {
    Q_OBJECT

  public:
    explicit FolderReader(QObject* parent = nullptr);
    ~FolderReader() override;

    // Reads `folder` from now on; forgets what was read of another.
    void SetFolder(const QString& folder);
    // Asks for a refresh; ignored while one is still running.
    void Refresh();
    bool Busy() const { return busy_; }

  signals:
    void Scanned(std::shared_ptr<const ClassSnapshot> snapshot);

  private:
    class Worker;
    QThread thread_;
    Worker* worker_;
    QString folder_;
    bool busy_ = false;
};

}  // namespace vertunya
