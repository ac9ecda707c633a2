/*
 * Builds fonts from an ordered list of family names; the style hint guides the choice when neither
 * name is available.
 */
#include "text/ui/window_fonts.h"

#include <QString>
#include <QStringList>

namespace vertunya {

QFont ArialFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont TimesFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    return font;
}

}  // namespace vertunya
