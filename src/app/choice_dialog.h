#pragma once

// A dialog in which the pupil picks one of a few numbered choices with radio buttons made
// when the dialog is made: a click or the cursor keys select, a double-click or Enter
// confirms, "Готово" confirms the selected one.

#include <QDialog>
#include <string>
#include <vector>

class QPushButton;
class QRadioButton;

namespace vertunya {

struct ChoiceButtonsLayout {
    int Left = 0;      // in the dialog
    int FirstTop = 0;  // in the dialog; each next one 24 pixels lower
    int Width = 0;
};

class ChoiceDialog : public QDialog {
    Q_OBJECT

  public:
    // selected is the number (1-based) of the choice the dialog shows and changes.
    ChoiceDialog(int& selected, QWidget* parent);

    QRadioButton* ChoiceButton(int number) const;

  protected:
    // Makes one radio button per name inside container, placed as the dialog's coordinates
    // say; the buttons are then in the tab order before btnReady.
    void MakeChoiceButtons(QWidget& container, const std::vector<std::string>& names,
                           const ChoiceButtonsLayout& layout);
    // "Готово" and its equivalents.
    virtual void Confirm() { accept(); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QPushButton* btnReady;

  private:
    int NumberOf(QObject* button) const;
    int CheckedNumber() const;

    int& selected_;
    std::vector<QRadioButton*> buttons_;
    bool shown_once_ = false;
};

}  // namespace vertunya
