#include "pass_window.h"

#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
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
    // It only shows: the keys (Escape above all, which closes a dialog) go to this window.
    journal_->setFocusPolicy(Qt::NoFocus);
    for (QWidget* part : journal_->findChildren<QWidget*>()) part->setFocusPolicy(Qt::NoFocus);
    journal_->show();

    std::vector<ShownAttempt> shown;
    for (const JudgedAttempt& attempt : record.Judged) shown.push_back({"", attempt});
    const int latest = static_cast<int>(shown.size()) - 1;
    attempts_->SetAttempts(std::move(shown));
    attempts_->Choose(latest);

    // Two pages, so that the journal and the field of an attempt each keep their own size
    // on a classroom's screen.
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PassPages");
    auto* journal_page = new QWidget(pages);
    auto* journal_layout = new QVBoxLayout(journal_page);
    journal_layout->addWidget(journal_, 0, Qt::AlignHCenter | Qt::AlignTop);
    journal_layout->addStretch(1);
    pages->addTab(journal_page, QString::fromUtf8("Журнал"));
    pages->addTab(attempts_,
                  QString::fromUtf8("Проверенные решения: %1").arg(record.Judged.size()));
    pages->setCurrentIndex(record.Judged.empty() ? 0 : 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(1180, screen.width() - 40), std::min(700, screen.height() - 60));
}

}  // namespace vertunya
