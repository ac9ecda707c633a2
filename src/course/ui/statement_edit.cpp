/*
 * Paints the text as usual, then lays two dashed red guides over it, placed by character width and
 * line height and tied to the content offset so that they scroll with the text.
 */
#include "course/ui/statement_edit.h"

#include <QPainter>
#include <QTextBlock>

#include "tasks/task_definition.h"

namespace vertunya {

StatementEdit::StatementEdit(QWidget* parent) : QPlainTextEdit(parent) {
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(10);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void StatementEdit::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    const QPointF offset = contentOffset();
    const int x = static_cast<int>(offset.x() + document()->documentMargin()) +
                  fontMetrics().horizontalAdvance(QString(kShownStatementWidth, QLatin1Char('m')));
    painter.drawLine(x, 0, x, viewport()->height());
    // Without wrapping every line is a block of the same height.
    const QRectF first = blockBoundingGeometry(document()->firstBlock()).translated(offset);
    // With three lines scrolled off the top, first.top() lies about three line heights above zero,
    // so the guide moves up by as much.
    const int y = static_cast<int>(first.top() + kShownStatementLines * first.height());
    painter.drawLine(0, y, viewport()->width(), y);
}

}  // namespace vertunya
