#pragma once

// The statement's editor, with guides where the work window cuts: a line after the widest
// line it shows uncut, and one under the last line it shows. The guides count characters in
// a font where every character is as wide, exactly as the editor's check counts them, so a
// line that ends before the guide is never reported (and shows whole in the pupil's window).

#include <QPlainTextEdit>

namespace vertunya {

class StatementEdit : public QPlainTextEdit {
  public:
    explicit StatementEdit(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vertunya
