#pragma once

// Modal message boxes. Texts are Windows-1251; a '\r' inside a text is a line break.

#include <string_view>

namespace vertunya {

enum class MessageIcon { Information, Warning, Error, Question };

class Messages {
  public:
    virtual ~Messages() = default;
    // A message box with one OK button.
    virtual void Show(MessageIcon icon, std::string_view caption, std::string_view text) = 0;
    // A question with the question icon and the buttons Yes and No; true on Yes.
    virtual bool Ask(std::string_view caption, std::string_view text) = 0;
    // The toolkit's own error dialog: error icon, its own title, one OK button.
    virtual void ShowErrorBox(std::string_view text) = 0;
};

}  // namespace vertunya
