/*
 * Builds a hidden panel with a caption above a one-line text field, leaving it to other code to
 * show it and read the text.
 */
#include "work/ui/comment_panel.h"

#include <QLabel>
#include <QLineEdit>

#include "work/ui/work_controls.h"

namespace vertunya {

CommentPanel::CommentPanel(QWidget* parent, const LayoutRect& place) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelComment"));
    MakeRaised(this);
    Place(this, place);
    setToolTip(QString::fromUtf8("Введите любой текст."));
    CommentLabel = MakeLabel(this, "LabelComment", QString::fromUtf8("Введите текст комментария:"));
    CommentLabel->move(8, 6);
    EditComment = Named(new QLineEdit(this), "EditComment");
    // bottom() is the caption's last pixel row, so adding 5 leaves four free rows between them.
    EditComment->setGeometry(8, CommentLabel->geometry().bottom() + 5, 265, 24);
    EditComment->setToolTip(QString::fromUtf8("Введите любой текст в эту строку."));
    hide();
}

}  // namespace vertunya
