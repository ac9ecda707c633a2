#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "field_pictures.h"

// Text on the field needs a GUI application; no window is ever shown, so the offscreen
// platform serves when no display is set.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return vertunya::RunPicturesTool(args, std::cout, std::cerr);
}
