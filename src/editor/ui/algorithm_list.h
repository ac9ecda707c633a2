#pragma once

// The algorithm list lstCom: one row of 16 pixels per line of the pupil's algorithm. A
// right click opens the editing menu without moving the current line; the Delete key is
// handed to the window; every other key moves the current line as a list does.

#include <QListWidget>

#include "algorithm/algorithm_text.h"

namespace vertunya {

class AlgorithmList : public QListWidget {
    Q_OBJECT
  public:
    explicit AlgorithmList(QWidget* parent = nullptr);

    // Shows the text's lines and its current line (none for kNoLine). Setting the rows
    // from the program is not the pupil's selecting and emits no LineSelected.
    void ShowText(const AlgorithmText& text);
    // Makes `index` current from the program and paints the list at once.
    void MarkLine(int index);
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
    void SetRowQuietly(int index);

    bool programmatic_ = false;
    // The row the program last made current; the list shows no other.
    int shown_row_ = -1;
};

}  // namespace vertunya
