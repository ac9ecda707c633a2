#pragma once

// The one place where the windows turn Windows-1251 text into QString and back.

#include <QString>
#include <string>
#include <string_view>

namespace vertunya {

QString ToQString(std::string_view win1251);
std::string FromQString(const QString& text);

}  // namespace vertunya
