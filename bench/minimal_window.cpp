// The floor of the program's start-up: the least a Qt Widgets program does to show one
// window, an empty one.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(480, 240);
    window.show();
    return QApplication::exec();
}
