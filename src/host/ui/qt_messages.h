#pragma once

// Message boxes of the program: modal, with the icon, caption and text the program gives.
// A '\r' in a text is a line break.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string_view>

#include "host/messages.h"

namespace vertunya {

// The text of a box as the toolkit wants it: '\r' (and "\r\n") become line breaks.
QString MessageBoxText(std::string_view win1251);

class QtMessages : public Messages {
  public:
    // The boxes are modal over `parent` (none: over the whole program).
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}

    void SetParentWidget(QWidget* parent) { parent_ = parent; }

    void Show(MessageIcon icon, std::string_view caption, std::string_view text) override;
    // Yes and No, Yes the default button.
    bool Ask(std::string_view caption, std::string_view text) override;
    // The error icon, the toolkit's title "Ошибка" and one OK button.
    void ShowErrorBox(std::string_view text) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace vertunya
