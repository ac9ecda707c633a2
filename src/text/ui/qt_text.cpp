/*
 * Converts between the program's Windows-1251 bytes and QString, going through UTF-8 in both
 * directions; study pages may skip that step when their bytes are already UTF-8.
 */
#include "text/ui/qt_text.h"

#include "text/course_text.h"
#include "text/win1251.h"

namespace vertunya {

QString ToQString(std::string_view win1251) {
    const std::string utf8 = Win1251ToUtf8(win1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString ShownText(std::string_view win1251) {
    // One byte is one character here, so the cut cannot split one: 1001 bytes show as 1000
    // characters and the ellipsis.
    if (win1251.size() <= kLongestShownText) return ToQString(win1251);
    return ToQString(win1251.substr(0, kLongestShownText)) + QChar(0x2026);
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToWin1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString PageToQString(std::string_view bytes) {
    const std::string charset = DeclaredPageCharset(bytes);
    // Any other declared charset means Windows-1251, whatever the bytes look like.
    const bool utf8 =
        charset == "utf-8" || charset == "utf8" || (charset.empty() && IsUtf8CourseText(bytes));
    if (!utf8) return ToQString(bytes);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace vertunya
