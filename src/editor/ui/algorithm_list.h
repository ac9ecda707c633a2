#pragma once

// The algorithm list lstCom: one row of 16 pixels per line of the pupil's algorithm. A
// right click opens the editing menu without moving the current line; the Delete key is
// handed to the window; every other key moves the current line as a list does.

#include <QListWidget>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"
#include "algorithm/marked_rows.h"

namespace vertunya {

class AlgorithmList : public QListWidget {
    Q_OBJECT
  public:
    explicit AlgorithmList(QWidget* parent = nullptr);

    // Shows the text's lines and its current line (none for kNoLine). Setting the rows
    // from the program is not the pupil's selecting and emits no LineSelected. Only the rows
    // an edit inserted, removed or changed are touched, so that an edit of a long text
    // costs what the edit changed.
    void ShowText(const AlgorithmText& text);
    // Makes `index` the current row (none for kNoLine), when only the current line moved.
    void ShowCurrentLine(int index);
    // Makes `index` current from the program, scrolls it into view and paints the list at
    // once.
    void MarkLine(int index);
    // Where the list stands now, to follow marks from: a run that marks many lines between
    // two looks at the list records them there, and ShowMarks then leaves the list exactly
    // as MarkLine on every one of those lines would have left it, shown or hidden, only not
    // painted.
    MarkedRows MarksFromHere() const;
    void ShowMarks(const MarkedRows& marks);
    // Makes row t (the first row when t is negative) the first visible row.
    void ScrollToRow(int t);
    int FirstVisibleRow() const;

  signals:
    // The pupil made row `index` current by a click or a key.
    void LineSelected(int index);
    void DeletePressed();
    // A right click at `global_pos`.
    void MenuRequested(const QPoint& global_pos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Brings the rows to `lines`; true when any row changed.
    bool UpdateRows(const std::vector<std::string>& lines);

    bool programmatic_ = false;
    // The lines the rows show, as the text held them.
    std::vector<std::string> shown_;
    // The row the program last made current; the list shows no other.
    int shown_row_ = -1;
};

}  // namespace vertunya
