#include "pass_window.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/journal_window.h"
#include "attempts_view.h"
#include "text/ui/qt_text.h"

namespace vertunya {

PassWindow::PassWindow(const PassRecord& record, const std::string& course, int margin,
                       QWidget* parent)
    : QDialog(parent),
      journal_state_(JournalStateOf(record)),
      journal_(new TJourMyForm(journal_state_, this)),
      attempts_(new AttemptsView(course, margin, this)) {
    setObjectName("PassWindow");
    setWindowTitle(QString::fromUtf8("%1 — %2, %3")
                       .arg(ToQString(record.PupilName).trimmed(), ToQString(record.Machine),
                            ToQString(record.TopicName)));
    // The pupil's own journal, drawn by its own window, sits inside this one.
    journal_->setWindowFlags(Qt::Widget);
    // Without its "OK" the journal ends above where the button stood.
    journal_->setFixedSize(journal_->width(), 400);
    if (auto* ok = journal_->findChild<QPushButton*>("btnOK")) ok->hide();
    journal_->show();

    std::vector<ShownAttempt> shown;
    for (const JudgedAttempt& attempt : record.Judged) shown.push_back({"", attempt});
    const int latest = static_cast<int>(shown.size()) - 1;
    attempts_->SetAttempts(std::move(shown));
    attempts_->Choose(latest);

    auto* heading = new QLabel(QString::fromUtf8("Проверенные решения (последнее внизу):"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(journal_, 0, Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addWidget(attempts_, 1);
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(1000, screen.width() - 40), std::min(900, screen.height() - 60));
}

}  // namespace vertunya
