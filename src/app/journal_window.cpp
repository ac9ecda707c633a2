/*
 * Gives the shared results window the journal's caption, first line and width of 650, and makes
 * "OK" accept it.
 */
#include "app/journal_window.h"

#include <QPushButton>

#include "text/win1251_literal.h"

namespace vertunya {

TJourMyForm::TJourMyForm(const LessonState& state, QWidget* parent)
    : LevelResultsWindow(state, "Текущие результаты"_w, "Вы выполняете задание по теме:"_w, 650,
                         parent) {
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TJourMyForm::showEvent(QShowEvent* event) {
    LevelResultsWindow::showEvent(event);
    // With the focus on the button, Space or Enter closes the journal straight away.
    btnOK->setFocus(Qt::OtherFocusReason);
}

}  // namespace vertunya
