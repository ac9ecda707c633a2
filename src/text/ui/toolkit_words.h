#pragma once

// The toolkit as every program of the system starts it: one look on every system, and the
// toolkit's own words (the file dialogs' columns, the edit fields' menus) in Russian when
// its translation is installed; the program's texts do not depend on it.

class QTranslator;

namespace vertunya {

// Loads the toolkit's Russian words into `translator` and installs it in the running
// application; the translator must live as long as the windows that show the words.
void InstallToolkitWords(QTranslator& translator);

// Right after the application object exists: the style the windows are laid out and
// coloured for, on every system (the Windows style paints its own pale selection over the
// lists' highlight colours, and its taller list rows cut off a list's last line), then the
// toolkit's words as InstallToolkitWords puts them.
void StartToolkit(QTranslator& translator);

}  // namespace vertunya
