// A second reference for the start-up: the least a Qt Widgets program does to show one
// window with one line of Russian text. Its one label is laid out in the window, as every
// real window lays out its parts, so the window needs the font's measures before it is
// mapped, as every such window does; beside the empty window it shows what loading the
// fonts costs, which any window with text pays once.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QString::fromUtf8("Вертуня"), &window));
    window.resize(480, 240);
    window.show();
    return QApplication::exec();
}
