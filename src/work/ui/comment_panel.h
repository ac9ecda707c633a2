#pragma once

// The work window's comment panel PanelComment: a line for the comment that the editing
// menu's «Вставить комментарии» puts into the algorithm.

#include <QFrame>

#include "work/work_window_geometry.h"

class QLabel;
class QLineEdit;

namespace vertunya {

class CommentPanel : public QFrame {
  public:
    CommentPanel(QWidget* parent, const LayoutRect& place);

    QLabel* CommentLabel = nullptr;
    QLineEdit* EditComment = nullptr;
};

}  // namespace vertunya
