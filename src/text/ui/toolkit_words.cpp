/*
 * Sets the toolkit's style and loads its Russian translation. StartToolkit does both, the style
 * first.
 */
#include "text/ui/toolkit_words.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStyleFactory>
#include <QTranslator>

namespace vertunya {

void InstallToolkitWords(QTranslator& translator) {
    // When no translation is found, nothing is installed and the toolkit keeps its built-in words.
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

void StartToolkit(QTranslator& translator) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallToolkitWords(translator);
}

}  // namespace vertunya
