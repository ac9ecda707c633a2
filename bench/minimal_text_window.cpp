// A second reference for the start-up: the least a Qt Widgets program does to show one
// window with one line of Russian text. Beside the empty window it shows what loading
// the fonts costs, which any window with text pays once.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QString::fromUtf8("Вертуня"));
    window.resize(480, 240);
    window.show();
    return QApplication::exec();
}
