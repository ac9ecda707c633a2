#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "field_pictures.h"
#include "host/folder_handle.h"

// Text on the field needs a GUI application; no window is ever shown, so the offscreen
// platform serves when no display is set.
int main(int argc, char* argv[]) {
    // A file-size limit on the teacher's account fails a write like a full disk, which is
    // told, instead of ending the tool half-way through a file.
    vertunya::IgnoreFileSizeSignal();
    vertunya::UseUtf8Console();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return vertunya::RunPicturesTool(args, std::cout, std::cerr);
}
