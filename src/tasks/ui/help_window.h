#pragma once

// The help window: a fixed reference on the executor, its commands, the constructs, the
// procedures, the editor and the runs. It is made once when the program starts, shown by
// "Справка" beside the work window and only hidden when the pupil closes it, so it opens
// again where the pupil left it.

#include <QWidget>

class QCloseEvent;
class QScrollArea;

namespace vertunya {

class TfrmHelp9 : public QWidget {
    Q_OBJECT

  public:
    // Made hidden.
    explicit TfrmHelp9(QWidget* parent = nullptr);

    // "Справка": shows the window without blocking the window the pupil works in, even
    // when that window is modal. A window already shown is only brought to the front, as
    // it is.
    void ShowHelp();

    QScrollArea* ScrollBox() const { return ScrollBox_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FormClose();

    QScrollArea* ScrollBox_ = nullptr;
};

}  // namespace vertunya
