#pragma once

// The one place where the windows turn Windows-1251 text into QString and back.

#include <QString>
#include <string>
#include <string_view>

namespace vertunya {

// The windows' own words, written in the source as UTF-8.
inline QString U8(const char* utf8) { return QString::fromUtf8(utf8); }

QString ToQString(std::string_view win1251);
std::string FromQString(const QString& text);

// A study page's or style sheet's bytes as text: UTF-8 when its <meta charset> says so, or
// when it names none and is a UTF-8 course text; Windows-1251 otherwise.
QString PageToQString(std::string_view bytes);

// A text as a list row or a message box shows it: a loaded file may hold a line of many
// megabytes, whose every repaint would stop the window for seconds, so only its first
// kLongestShownText characters are shown, followed by an ellipsis. The text itself stays
// whole; only what is shown is cut.
inline constexpr std::size_t kLongestShownText = 1000;
QString ShownText(std::string_view win1251);

}  // namespace vertunya
