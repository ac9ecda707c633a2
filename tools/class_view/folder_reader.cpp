/*
 * Keeps slow folder reads off the window's thread. Refresh queues a read on the worker, which
 * lives on the reader's thread and keeps its folder state between reads. The finished snapshot
 * comes back as a queued signal, clears the busy flag and is passed on, so at most one read is
 * under way.
 */
#include "folder_reader.h"

#include <QDate>
#include <QElapsedTimer>

namespace vertunya {

// Lives on the reading thread; only that thread touches the folder's state.
class FolderReader::Worker : public QObject {
    Q_OBJECT

  public:
    void Read(const QString& folder) {
        if (!folder_ || current_ != folder) {
            folder_ = std::make_unique<ClassFolder>(folder.toStdString());
            current_ = folder;
        }
        QElapsedTimer timer;
        timer.start();
        const QDate today = QDate::currentDate();
        auto snapshot = std::make_shared<ClassSnapshot>();
        snapshot->Folder = folder;
        snapshot->Scan =
            folder_->Refresh({today.year(), today.month(), today.day(), today.dayOfWeek()});
        snapshot->Passes = folder_->Passes();
        snapshot->ReadMicroseconds = timer.nsecsElapsed() / 1000;
        emit Done(std::shared_ptr<const ClassSnapshot>(std::move(snapshot)));
    }

  signals:
    void Done(std::shared_ptr<const ClassSnapshot> snapshot);

  private:
    std::unique_ptr<ClassFolder> folder_;
    QString current_;
};

FolderReader::FolderReader(QObject* parent) : QObject(parent), worker_(new Worker) {
    qRegisterMetaType<std::shared_ptr<const ClassSnapshot>>();
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    // With this object as context the handler runs on its thread, so the busy flag needs no lock;
    // it is cleared first so that a slot may ask for the next refresh.
    connect(worker_, &Worker::Done, this, [this](std::shared_ptr<const ClassSnapshot> snapshot) {
        busy_ = false;
        emit Scanned(std::move(snapshot));
    });
    thread_.start();
}

FolderReader::~FolderReader() {
    // A read in progress is waited out: quit takes effect once the worker returns to its event
    // loop.
    thread_.quit();
    thread_.wait();
}

void FolderReader::SetFolder(const QString& folder) { folder_ = folder; }

void FolderReader::Refresh() {
    if (busy_ || folder_.isEmpty()) return;
    busy_ = true;
    // The folder is captured by value, as SetFolder may change it before the read starts.
    QMetaObject::invokeMethod(worker_,
                              [worker = worker_, folder = folder_] { worker->Read(folder); });
}

}  // namespace vertunya

#include "folder_reader.moc"
