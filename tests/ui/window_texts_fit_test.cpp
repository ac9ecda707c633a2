// Every window of a pupil's pass, filled as the pupil sees it, shows each of its texts
// whole in the faces the program is laid out with (those of the Debian package's fonts).

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "app/finishing_window.h"
#include "app/information_window.h"
#include "app/journal_window.h"
#include "app/registration_dialog.h"
#include "app/topic_dialog.h"
#include "app/welcome_window.h"
#include "app/work_kind_dialog.h"
#include "lessons/pupil_pass.h"
#include "support/fakes.h"
#include "support/shown_pass_services.h"
#include "support/texts_fit.h"
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

// A long name of a pupil, the longest topic of the course, full journals.
LessonState PassState() {
    LessonState state;
    state.PupilName = Utf8ToWin1251(" Кузнецова Екатерина");
    state.TopicNumber = 2;
    state.TopicName = Utf8ToWin1251("Вспомогательные алгоритмы");
    state.WorkKind = kWorkJournal;
    for (int level = 0; level < kLevelCount; ++level) {
        // The list on the next line holds sixteen results, one for each task counted here, so a
        // change to one of the two means changing the other.
        state.Levels[level].TaskCount = 16;
        state.Levels[level].TaskResults = {1, -1, -1, 1, 1, 2, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1};
        state.PointsPerTask[level] = 2.5;
    }
    return state;
}

class WindowTextsFitTest : public QObject {
    Q_OBJECT

  private slots:
    void EveryWindowOfThePass() {
        LessonState state = PassState();
        testing::ScriptedMessages messages;
        testing::SettableClock clock;
        // A fixed date keeps whatever the windows write from the clock the same on each run.
        clock.today = CalendarDate{2024, 5, 17, 5};
        testing::ShownPassServices services;
        // The longest lines the information window can be given.
        services.lines = {std::string("Вы начинаете работу в 23 часа 59 мин."_w),
                          std::string("Вы заканчиваете работу в 23 часа 59 мин."_w),
                          std::string("В Вашем распоряжении 23 часа 59 мин."_w)};
        // The wait of 20 ms runs the event loop, so the window is laid out and painted before its
        // texts are measured. QVERIFY2 fails by returning, and here it returns from the lambda
        // alone: the test is marked failed, hide() is skipped for that window, and the windows
        // after it are still checked.
        const auto check = [](QWidget& window, const char* name) {
            window.show();
            QTest::qWait(20);
            const QStringList cut = testing::TextsThatDoNotFit(window);
            QVERIFY2(cut.isEmpty(), qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") +
                                               cut.join(QStringLiteral("; "))));
            window.hide();
        };
        {
            // One welcome window is checked in two states: as first built, then with its three
            // status panels, caption and font set as in a pass. Its block destroys it before the
            // next window is made, so each window is measured alone.
            TfrmMainExe9 welcome(state, services, messages, clock, [] {});
            check(welcome, "welcome");
            welcome.SetStatusPanel(1, state.PupilName);
            welcome.SetStatusPanel(2, " Урок"_w);
            welcome.UsePassStatusFont();
            welcome.HideStartButton();
            welcome.SetWelcomeCaption("Вспомогательные алгоритмы"_w);
            welcome.SetStatusPanel(3, services.TimerMainTick().PanelText);
            check(welcome, "welcome in a pass");
        }
        {
            TRegistrExe9Form dialog(state, messages, [] {});
            check(dialog, "registration");
        }
        {
            TChooseT9Exe dialog(state);
            check(dialog, "topic");
        }
        {
            TWishExe9Form window(state, services);
            check(window, "information");
        }
        {
            TTaskExe9Form dialog(state);
            check(dialog, "work kind");
        }
        {
            TJourMyForm window(state);
            check(window, "journal");
        }
        {
            TStopMyForm window(state, clock);
            check(window, "finishing");
        }
    }
};

}  // namespace
}  // namespace vertunya

// QTEST_MAIN makes the QApplication the widgets need and runs the private slots. The class sits in
// an unnamed namespace, so this line has to stay in the same file.
QTEST_MAIN(vertunya::WindowTextsFitTest)
#include "window_texts_fit_test.moc"
