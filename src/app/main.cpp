#include <QApplication>
#include <QLabel>

// The program directory is the folder the program is started in: the course folders
// Lessons and Tasks are read from there.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUVEK");
    QLabel window(QString::fromUtf8("Вертуня-Уроки 1.1\n\nОкна программы ещё строятся."));
    window.setWindowTitle(QString::fromUtf8("Вертуня-Уроки 1.1"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(480, 240);
    window.show();
    return QApplication::exec();
}
