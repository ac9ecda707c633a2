// Opens the work window on the screen it is started on and saves pictures of it in the
// stages the pupil passes through. Run by scripts/screenshots-work-window.sh under Xvfb.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "host/ui/qt_messages.h"
#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/work_window_lesson.h"
#include "text/win1251_literal.h"
#include "work/ui/work_window.h"

using namespace vertunya;

namespace {

// Runs the event loop for at least `ms` milliseconds instead of sleeping, so that painting, the
// window's timers and the box answerer go on meanwhile. A handler that opens a box can make the
// wait longer.
void Settle(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    while (timer.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The whole screen, so that floating panels and boxes are in the picture too.
void Shot(const QString& folder, const QString& name) {
    // Gives a panel or box that has just been opened 300 ms to be painted before the screen is
    // grabbed.
    Settle(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen->grabWindow(0);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", path.toLocal8Bit().constData());
}

// The slots behind trigger() run before it returns, so a command that opens a message box comes
// back here after the box has been answered from its own event loop.
void Action(QWidget& window, const char* name) {
    window.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    Settle(50);
}

void Click(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    button->click();
    Settle(50);
}

void Key(QWidget& window, Qt::Key key) {
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("lstCom")), key);
    Settle(30);
}

// Answers every message box as the pupil would who says No; before answering the boxes
// named in `wanted`, in order, it takes their picture.
class BoxAnswerer : public QObject {
  public:
    // Polling is needed because a message box holds up the code that opened it: the timer goes on
    // firing inside the box's own loop and finds the box there.
    BoxAnswerer(QString folder, QStringList wanted) : folder_(folder), wanted_(wanted) {
        timer_.setInterval(250);
        connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
        timer_.start();
    }

  private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Shot() runs the event loop, so this timer can fire again while the same box is up.
        // Without `busy_` that second call would spend the next name on it.
        if (box == nullptr || busy_) return;
        busy_ = true;
        if (!wanted_.isEmpty()) Shot(folder_, wanted_.takeFirst());
        // No is preferred; a box without it is closed by Ok, and one with neither by the first of
        // its buttons.
        QAbstractButton* answer = box->button(QMessageBox::No);
        if (answer == nullptr) answer = box->button(QMessageBox::Ok);
        if (answer == nullptr && !box->buttons().isEmpty()) answer = box->buttons().front();
        if (answer != nullptr) answer->click();
        busy_ = false;
    }

    QString folder_;
    QStringList wanted_;
    QTimer timer_;
    bool busy_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("work");
    QDir().mkpath(folder);

    vertunya::LessonState lesson = vertunya::testing::FirstLevelLesson(
        std::string(VERTUNYA_TEST_DATA_DIR) + "/work_window_data");
    QtMessages messages;
    vertunya::testing::SettableClock clock;
    clock.SetTime(10, 0);
    BoxAnswerer answerer(
        folder,
        {prefix + QStringLiteral("-verdict"), prefix + QStringLiteral("-save-question"),
         prefix + QStringLiteral("-placement-message"), prefix + QStringLiteral("-missed-point"),
         prefix + QStringLiteral("-comparison-offer")});

    vertunya::TfrmVeExe9 window(lesson, messages, clock, vertunya::DefaultScreenArea(),
                                vertunya::DefaultWorkWindowServices());
    messages.SetParentWidget(&window);
    window.show();
    Shot(folder, prefix + QStringLiteral("-before-start"));
    Action(window, "NMainBegin");
    Action(window, "NMainWork");
    // A loop, a branch inside it and a procedure, as a pupil would build them.
    Click(window, "PPButtonWhile");
    Click(window, "ButtonWhileNot");
    Click(window, "PPButtonStep");
    Click(window, "PPButtonIf");
    Click(window, "ButtonIf");
    Click(window, "PPButtonTurn");
    Click(window, "PPButtonDoProc");
    window.findChild<QLineEdit*>(QStringLiteral("EditNewProc"))->setText(QStringLiteral("zigzag"));
    QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("EditNewProc")), Qt::Key_Return);
    Action(window, "NMainOptim");
    Shot(folder, prefix + QStringLiteral("-development"));
    Click(window, "PPButtonIf");
    Shot(folder, prefix + QStringLiteral("-branch-chooser"));
    QTest::keyClick(window.findChild<QPushButton*>(QStringLiteral("ButtonIf")), Qt::Key_Escape);
    Click(window, "PPButtonProc");
    Shot(folder, prefix + QStringLiteral("-procedure-panel"));
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("ListBoxProc")), Qt::Key_Escape);
    Action(window, "NMainOptim");

    // The solution of the first task, run slowly, then judged.
    Action(window, "N4");
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F2, Qt::Key_F4}) Key(window, key);
    Action(window, "NMainDebug");
    QTimer::singleShot(1300, &window, [&] { Shot(folder, prefix + QStringLiteral("-run")); });
    Click(window, "FixToolButtonDo");
    Click(window, "FixToolButtonControlGo");
    Shot(folder, prefix + QStringLiteral("-next-task"));

    // The second task judged with an empty algorithm: the boxes against the pupil.
    Action(window, "NMainBegin");
    Action(window, "NMainWork");
    Shot(folder, prefix + QStringLiteral("-movable-wall"));
    Action(window, "NMainDebug");
    Click(window, "FixToolButtonControlGo");
    return 0;
}
