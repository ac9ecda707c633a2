/*
 * Keeps a live picture of one results folder: a table of pupils, a summary line and a list of the
 * tasks failed most often today. The timer asks the reader to scan, the reader's signal brings a
 * snapshot to ShowSnapshot, and Rebuild derives the whole display from the snapshot held. Changing
 * the quiet limit or the row order only calls Rebuild, so it works from the data already read. The
 * windows opened from the table and the task list take their records from the same snapshot.
 */
#include "class_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "attempts_view.h"
#include "failed_attempts_window.h"
#include "pass_window.h"
#include "pupil_table.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

// Often enough to see a pupil start a task; rarely enough to leave a network folder alone.
constexpr int kRefreshMs = 3000;

// The failed cases are drawn as the pupils' work window draws its field in its default view,
// on a screen 1024 pixels wide: the same picture, pixel for pixel.
constexpr int kPupilsFieldUnit = 10;

// The clock is read once, so the date and the seconds of the day belong to the same moment even
// around midnight. Milliseconds are cut off: 10:05:05.900 is 36305900 ms and gives 36305.
RecordTime NowOfTeacher() {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(), now.date().day(),
            now.time().msecsSinceStartOfDay() / 1000};
}

}  // namespace

ClassWindow::ClassWindow(const QString& folder, std::string course, QSettings* settings,
                         QWidget* parent)
    : QWidget(parent),
      course_(std::move(course)),
      settings_(settings),
      margin_(kPupilsFieldUnit),
      lblFolder(new QLabel(this)),
      btnFolder(new QPushButton(U8("Выбрать папку…"), this)),
      spnQuiet(new QSpinBox(this)),
      cmbOrder(new QComboBox(this)),
      lblSummary(new QLabel(this)),
      table_(new PupilTable(this)),
      lstFailedTasks(new QListWidget(this)),
      lblStatus(new QLabel(this)),
      timer_(new QTimer(this)) {
    setObjectName("ClassWindow");
    setWindowTitle(U8("Вертуня — класс"));

    lblFolder->setObjectName("lblFolder");
    lblFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnFolder->setObjectName("btnFolder");
    spnQuiet->setObjectName("spnQuiet");
    spnQuiet->setRange(1, 90);
    // A null settings_ is allowed and means the default of 5 that is not remembered. The range
    // limits what was stored: 200 becomes 90, and text that is no number reads as 0 and becomes 1.
    // The signal is connected further down, so loading the value neither writes it back nor
    // rebuilds.
    spnQuiet->setValue(settings_ ? settings_->value(QStringLiteral("QuietMinutes"), 5).toInt() : 5);
    spnQuiet->setSuffix(U8(" мин"));
    spnQuiet->setAccessibleName(U8("Молчит, если файл не менялся дольше"));
    cmbOrder->setObjectName("cmbOrder");
    // Rebuild tells the orders apart by position, taking index 1 as the longest on a task first,
    // so these items must keep their places.
    cmbOrder->addItems({U8("по фамилии"), U8("сначала дольше всех на задаче")});
    cmbOrder->setAccessibleName(U8("Порядок строк"));
    lblSummary->setObjectName("lblSummary");
    QFont bold = lblSummary->font();
    bold.setBold(true);
    lblSummary->setFont(bold);
    lstFailedTasks->setObjectName("lstFailedTasks");
    lstFailedTasks->setAccessibleName(U8("Задачи с наибольшим числом неудачных решений сегодня"));
    lstFailedTasks->setMaximumHeight(130);
    lblStatus->setObjectName("lblStatus");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(U8("Папка результатов:"), this));
    top->addWidget(lblFolder, 1);
    top->addWidget(btnFolder);
    auto* options = new QHBoxLayout;
    auto* quiet_label = new QLabel(U8("Молчит, если файл не менялся дольше"), this);
    quiet_label->setBuddy(spnQuiet);
    options->addWidget(quiet_label);
    options->addWidget(spnQuiet);
    options->addSpacing(24);
    auto* order_label = new QLabel(U8("Порядок:"), this);
    order_label->setBuddy(cmbOrder);
    options->addWidget(order_label);
    options->addWidget(cmbOrder);
    options->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(lblSummary);
    layout->addWidget(table_, 1);
    layout->addWidget(new QLabel(U8("Задачи, на которых сегодня больше всего неудачных решений "
                                    "(откройте двойным щелчком):"),
                                 this));
    layout->addWidget(lstFailedTasks);
    layout->addWidget(lblStatus);

    connect(btnFolder, &QPushButton::clicked, this, &ClassWindow::ChooseFolder);
    connect(spnQuiet, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (settings_) settings_->setValue(QStringLiteral("QuietMinutes"), minutes);
        Rebuild();
    });
    connect(cmbOrder, &QComboBox::currentIndexChanged, this, [this] { Rebuild(); });
    connect(table_, &PupilTable::PassChosen, this, &ClassWindow::OpenPass);
    // The row number serves as an index into failed_tasks_, which Rebuild fills in step with the
    // list.
    connect(lstFailedTasks, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenFailedTask(lstFailedTasks->row(item)); });
    connect(&reader_, &FolderReader::Scanned, this, &ClassWindow::ShowSnapshot);
    connect(timer_, &QTimer::timeout, this, &ClassWindow::RefreshNow);
    timer_->start(kRefreshMs);
    // Left until the widgets exist and the signals are connected, because it writes to the labels,
    // rebuilds the table and asks for the first scan, whose result has to find ShowSnapshot
    // listening.
    UseFolder(folder);
    // On a classroom's 1024 x 768 screen the window, its folder button included, stays whole.
    const QRect screen = this->screen()->availableGeometry();
    // With 1024 x 728 available this gives min(1100, 984) = 984 by min(680, 668) = 668; the
    // margins leave room for the window's frame.
    resize(std::min(1100, screen.width() - 40), std::min(680, screen.height() - 60));
}

void ClassWindow::UseFolder(const QString& folder) {
    folder_ = folder;
    // Dropping the old snapshot makes the Rebuild below empty the table and the task list at once,
    // so the former folder's pupils are not shown under the new folder's name while it is being
    // read.
    snapshot_.reset();
    lblFolder->setText(folder.isEmpty() ? U8("(не выбрана)") : folder);
    lblStatus->setText(folder.isEmpty() ? U8("Выберите папку, в которую пишут результаты ученики.")
                                        : U8("Читаю папку…"));
    // The reader must have the new folder before RefreshNow asks it to scan.
    reader_.SetFolder(folder);
    Rebuild();
    RefreshNow();
}

void ClassWindow::ChooseFolder() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, U8("Папка результатов класса"), folder_);
    // A cancelled dialog returns an empty string, and the current folder then stays in use. Only a
    // folder picked here is saved; one passed to the constructor is not written to the settings.
    if (chosen.isEmpty()) return;
    if (settings_) settings_->setValue(QStringLiteral("ResultsFolder"), chosen);
    UseFolder(chosen);
}

void ClassWindow::RefreshNow() { reader_.Refresh(); }

void ClassWindow::ShowSnapshot(std::shared_ptr<const ClassSnapshot> snapshot) {
    if (!snapshot || snapshot->Folder != folder_) return;  // read before another was chosen
    QElapsedTimer timer;
    timer.start();
    // The parameter is empty after the move, so everything below reads through snapshot_, which
    // also keeps the scan referred to alive.
    snapshot_ = std::move(snapshot);
    Rebuild();
    const FolderScan& scan = snapshot_->Scan;
    lblStatus->setText(
        scan.FolderRead
            ? U8("Обновлено в %1. Файлов результатов в папке: %2, прочитано заново: %3, "
                 "пропущено до следующего раза (пишутся или испорчены): %4.")
                  .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
                  .arg(scan.Listed)
                  .arg(scan.Read)
                  .arg(scan.Skipped)
            : U8("Папка недоступна: %1. Повторю через несколько секунд.").arg(folder_));
    // Nanoseconds to microseconds, 2500000 becoming 2500. The time covers rebuilding the display
    // and writing the status, not the scan, and it is stored before Shown so that a listener finds
    // it up to date.
    last_show_us_ = timer.nsecsElapsed() / 1000;
    emit Shown();
}

void ClassWindow::Rebuild() {
    // A static empty map gives the reference something lasting to bind to when there is no
    // snapshot. Both branches are const lvalues of one type, so the passes are not copied.
    static const std::map<std::string, ClassPass> kNone;
    const auto& passes = snapshot_ ? snapshot_->Passes : kNone;
    // Two clocks are taken together: calendar time to set against the records, and the file
    // system's own clock, whose values can be compared with files' modification times. The same
    // reading serves both the rows and the failed tasks.
    const ViewClock clock{NowOfTeacher(), std::filesystem::file_time_type::clock::now()};
    const RowOrder order = cmbOrder->currentIndex() == 1 ? RowOrder::StuckFirst : RowOrder::ByName;
    const std::vector<PupilRow> rows = BuildRows(passes, clock, spnQuiet->value(), order);
    table_->SetRows(rows);
    lblSummary->setText(ToQString(SummaryText(Summarise(rows, passes))));
    // The task chosen in the list stays chosen across refreshes.
    const int chosen = lstFailedTasks->currentRow();
    // Remembered by task number because a refresh can move a task to another row. It must be read
    // before failed_tasks_ is replaced, since the row refers to the old vector; -1 stands for no
    // choice.
    const int chosen_task = chosen >= 0 && chosen < static_cast<int>(failed_tasks_.size())
                                ? failed_tasks_[static_cast<std::size_t>(chosen)].TaskNumber
                                : -1;
    failed_tasks_ = MostFailedTasks(passes, clock.Now);
    lstFailedTasks->clear();
    for (const FailedTask& task : failed_tasks_) {
        lstFailedTasks->addItem(U8("Задача № %1 — неудачных решений: %2")
                                    .arg(task.TaskNumber)
                                    .arg(task.Attempts.size()));
        // The task just added is the last row, hence count() - 1. If task 12 moves from row 0 to
        // row 2, row 2 becomes current; if it has left the list, nothing is chosen. Setting the
        // current row does not activate it, so no window opens.
        if (task.TaskNumber == chosen_task)
            lstFailedTasks->setCurrentRow(lstFailedTasks->count() - 1);
    }
}

void ClassWindow::OpenPass(const std::string& file) {
    if (!snapshot_) return;
    // Passes are keyed by file, and a file may have gone from the snapshot since the row was
    // drawn, so a missing one is simply ignored.
    const auto pass = snapshot_->Passes.find(file);
    if (pass == snapshot_->Passes.end()) return;
    auto* window = new PassWindow(pass->second.Record, course_, margin_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void ClassWindow::OpenFailedTask(int index) {
    if (!snapshot_ || index < 0 || index >= static_cast<int>(failed_tasks_.size())) return;
    const FailedTask& task = failed_tasks_[static_cast<std::size_t>(index)];
    std::vector<ShownAttempt> attempts;
    for (const AttemptRef& ref : task.Attempts) {
        // at() and the plain index rely on failed_tasks_ having been built from this very
        // snapshot: each change of snapshot_ is followed by Rebuild before control returns to the
        // event loop. A new path that replaces the snapshot has to do the same.
        const PassRecord& record = snapshot_->Passes.at(ref.File).Record;
        // The name and the attempt are copied, so the window's list does not depend on the
        // snapshot, which a later scan may replace while the window is open.
        attempts.push_back({record.PupilName, record.Judged[ref.Index]});
    }
    auto* window =
        new FailedAttemptsWindow(task.TaskNumber, std::move(attempts), course_, margin_, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

}  // namespace vertunya
