#pragma once

// The toolkit's own words (the file dialogs' columns, the edit fields' menus) in Russian,
// when its translation is installed; the program's texts do not depend on it.

class QTranslator;

namespace vertunya {

// Loads the toolkit's Russian words into `translator` and installs it in the running
// application; the translator must live as long as the windows that show the words.
void InstallToolkitWords(QTranslator& translator);

}  // namespace vertunya
