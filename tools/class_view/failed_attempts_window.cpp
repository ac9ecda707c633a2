/*
 * Builds the dialog around one attempts view, which it fills, opens at the first attempt and
 * stretches over the whole window.
 */
#include "failed_attempts_window.h"

#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace vertunya {

FailedAttemptsWindow::FailedAttemptsWindow(int task_number, std::vector<ShownAttempt> attempts,
                                           const std::string& course, int margin, QWidget* parent)
    : QDialog(parent), attempts_(new AttemptsView(course, margin, this)) {
    setObjectName("FailedAttemptsWindow");
    setWindowTitle(
        QString::fromUtf8("Задача № %1: решения, не прошедшие проверку").arg(task_number));
    // Noted before the move, which may leave the vector empty; with no attempts nothing is chosen.
    const bool any = !attempts.empty();
    attempts_->SetAttempts(std::move(attempts));
    if (any) attempts_->Choose(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(attempts_);
    const QRect screen = this->screen()->availableGeometry();
    // On an available area of 1024 by 768 this gives 984 by 680.
    resize(std::min(1180, screen.width() - 40), std::min(680, screen.height() - 60));
}

}  // namespace vertunya
