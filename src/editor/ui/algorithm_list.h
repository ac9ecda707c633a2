#pragma once

// The algorithm list lstCom: one row of 16 pixels per line of the pupil's algorithm. A
// right click opens the editing menu without moving the current line; the Delete key is
// handed to the window; every other key moves the current line as a list does.

#include <QListWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "algorithm/algorithm_text.h"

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
    // Records `index` as the line marked from the program and nothing else: the list's
    // current row and scroll wait for ShowMarkedLine, so that a run marking many lines
    // between two looks at the list pays a few comparisons a line. ShowMarkedLine then
    // leaves the list exactly as MarkLine on every one of those lines would have left it,
    // shown or hidden, only not painted.
    void MarkLineForNextFrame(int index) {
        if (!marks_.recording) BeginMarks();
        marks_.row = index;
        if (index < 0 || index >= marks_.count) return;
        // Where scrolling the row into view leaves the list: rows of one height, so a row
        // above the view comes to the top, one below it to the bottom, one in it stays.
        int to = marks_.top;
        if (index < to) {
            to = index;
        } else if (index - to >= marks_.rows) {
            to = std::max(0, index - marks_.rows + 1);
        }
        marks_.top = std::min(to, marks_.last_top);
    }
    void ShowMarkedLine();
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
    // Starts recording marks from where the list stands.
    void BeginMarks();
    // Brings the rows to `lines`; true when any row changed.
    bool UpdateRows(const std::vector<std::string>& lines);

    bool programmatic_ = false;
    // The lines the rows show, as the text held them.
    std::vector<std::string> shown_;
    // The row the program last made current; the list shows no other.
    int shown_row_ = -1;
    // What the marks since the last ShowMarkedLine left: the row and the first visible row
    // that scrolling each into view comes to, in rows of one height.
    struct Marks {
        bool recording = false;
        int row = kNoLine;
        int top = 0;
        int rows = 1;
        int last_top = 0;
        int count = 0;
    };
    Marks marks_;
};

}  // namespace vertunya
