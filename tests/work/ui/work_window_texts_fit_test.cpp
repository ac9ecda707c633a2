// The work window shows each of its texts whole, at each stage and with its panels open,
// in the faces the program is laid out with (those of the Debian package's fonts).

#include <QAction>
#include <QTest>
#include <memory>

#include "lessons/lesson_state.h"
#include "support/fakes.h"
#include "support/texts_fit.h"
#include "support/work_window_lesson.h"
#include "work/ui/work_window.h"

using namespace vertunya;
using testing::Find;

class WorkWindowTextsFitTest : public QObject {
    Q_OBJECT

  private slots:
    void EveryStageAndPanel() {
        LessonState lesson = testing::FirstLevelLesson(VERTUNYA_TEST_DATA_DIR "/work_window_data");
        testing::ScriptedMessages messages;
        testing::SettableClock clock;
        clock.SetTime(10, 0);
        auto window =
            testing::StartedWorkWindow(lesson, messages, clock, QRect(0, 0, 1024, 768), {});
        const auto check = [&](const char* where) {
            QTest::qWait(20);
            const QStringList cut = testing::TextsThatDoNotFit(*window);
            QVERIFY2(cut.isEmpty(), qPrintable(QString::fromLatin1(where) + QStringLiteral(": ") +
                                               cut.join(QStringLiteral("; "))));
        };
        check("development");
        for (const char* panel : {"NMainPattern", "NMainOptim"}) {
            Find<QAction>(window.get(), panel)->trigger();
        }
        check("with the pattern and the optimal solution");
        Find<QAction>(window.get(), "NMainDebug")->trigger();
        check("debugging");
    }
};

QTEST_MAIN(WorkWindowTextsFitTest)
#include "work_window_texts_fit_test.moc"
