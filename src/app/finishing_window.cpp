/*
 * Keeps "OK" disabled until the typed character equals the release key, and lets the button's
 * enabled state decide whether the window may close. Each showing and each window activation works
 * the key out again from the clock. reject() and closeEvent() both test the button, so enabling it
 * anywhere else would also open those ways out.
 */
#include "app/finishing_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "text/win1251_literal.h"

namespace vertunya {

TStopMyForm::TStopMyForm(const LessonState& state, const Clock& clock, QWidget* parent)
    : LevelResultsWindow(state, "Завершение работы"_w, "Вы закончили выполнение работы по теме:"_w,
                         690, parent),
      clock_(clock) {
    setFocusPolicy(Qt::StrongFocus);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TStopMyForm::BuildReleaseKey() {
    const char key = ReleaseKeyOf(clock_.Today());
    // Yesterday's key no longer releases the window.
    if (key != release_key_) btnOK->setEnabled(false);
    release_key_ = key;
}

bool TStopMyForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) BuildReleaseKey();
    return LevelResultsWindow::event(event);
}

void TStopMyForm::showEvent(QShowEvent* event) {
    BuildReleaseKey();
    LevelResultsWindow::showEvent(event);
    // Every showing starts locked, even after an earlier unlock; the focus goes to the window so
    // that key presses reach keyPressEvent.
    btnOK->setEnabled(false);
    setFocus(Qt::OtherFocusReason);
}

void TStopMyForm::keyPressEvent(QKeyEvent* event) {
    if (event->text() == QString(QChar(release_key_))) {
        btnOK->setEnabled(true);
        btnOK->setFocus(Qt::OtherFocusReason);
        return;
    }
    // QDialog would turn Escape into reject(), which accepts once "OK" is enabled.
    if (event->key() == Qt::Key_Escape) return;
    LevelResultsWindow::keyPressEvent(event);
}

void TStopMyForm::reject() {
    if (btnOK->isEnabled()) accept();
}

void TStopMyForm::closeEvent(QCloseEvent* event) {
    if (btnOK->isEnabled()) {
        event->accept();
        accept();
    } else {
        event->ignore();
    }
}

}  // namespace vertunya
