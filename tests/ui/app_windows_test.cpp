// The welcome window and the windows of the pupil's pass, driven as a pupil would: keys,
// clicks and double-clicks, with message boxes answered by the scripted messages.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/finishing_window.h"
#include "app/information_window.h"
#include "app/journal_window.h"
#include "app/registration_dialog.h"
#include "app/topic_dialog.h"
#include "app/welcome_window.h"
#include "app/work_kind_dialog.h"
#include "lessons/pupil_pass.h"
#include "support/fakes.h"
#include "text/ui/qt_text.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

using testing::ScriptedMessages;
using testing::SettableClock;
using testing::ShownMessage;

// Drives the welcome window and the dialogs of a pass by sending events to widgets found by object
// name, then checks texts, colours, messages and the LessonState the windows write to. A pass runs
// in modal windows inside the click on the start button, so a test queues its steps in a
// ModalScript first; the script's timer keeps firing while a window waits and plays the next step
// on it. FakeServices fills the same LessonState in place of real lessons, and ScriptedMessages
// records the boxes and gives the answers. Dialogs tested alone are only shown, so their result
// can be read straight after an event.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Types text key by key as the keyboard sends it: a Cyrillic letter arrives as its Unicode
// text with the key code of its capital.
void TypeText(QWidget* widget, const QString& text) {
    // QTest::keyClicks would turn the text into Latin-1 and lose the Cyrillic letters, so each key
    // event is built by hand. For "и", U+0438, the key code is that of "И", U+0418, and the text
    // stays "и".
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
    }
}

void PressEnter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

// A radio button answers a click on its circle and its text, not on the rest of its width.
QPoint OnCircle(QWidget* radio) { return QPoint(8, radio->height() / 2); }

template <typename T>
T* Child(QWidget* parent, const char* name) {
    // The search goes down through all nested widgets, so a button inside a group box is found as
    // well. When nothing is found the result is null, and the warning names the missing child
    // before a caller trips over the pointer.
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) qWarning("no child %s", name);
    return child;
}

// The lesson task table, the clock and the work window as a test plays them.
class FakeServices : public LessonServices {
  public:
    explicit FakeServices(LessonState& state) : state_(state) {}
    // What happens while the work window would be open; a test puts in the results the pupil is to
    // come back with. Left alone, it does nothing.
    std::function<void()> work_window = [] {};
    int work_windows = 0;

    // Levels count from 1 here and from 0 in the arrays, so level must be at least 1. Ten tasks at
    // 1.5 points each are what the journal's sums and cells are checked against later.
    bool LoadLevel(int, int level) override {
        state_.CurrentLevel.TaskCount = 10;
        state_.Levels[level - 1].TaskCount = 10;
        state_.PointsPerTask[level - 1] = 1.5;
        return true;
    }
    bool SetUpWorkPeriod() override { return true; }
    void RunWorkWindow() override {
        // Counted before the hook runs, so the hook already sees its own call in the number.
        ++work_windows;
        work_window();
    }
    // Goes out as the second part of each tick. While it is false the lesson timer goes on; once
    // it is true the next tick has to stop it.
    bool countdown_over = false;
    CountdownTick TimerMainTick() override { return {"  countdown", countdown_over}; }
    WorkPeriodLines InformationLines() override {
        return {"start line", "end line", "available line"};
    }
    // Differs from the line InformationLines gives, so that a test can tell the text written at
    // opening from the one the timer writes.
    std::string AvailableLineNow() override { return "available now"; }

  private:
    // The very state the windows work on, not a copy; it has to outlive this object.
    LessonState& state_;
};

// Plays one step on each modal window as it opens, in order. A window that opens with no
// step left is a failure and is shut.
class ModalScript : public QObject {
  public:
    using Step = std::function<void(QWidget*)>;
    // One step for each window expected, in the order they open. A step has to bring its window to
    // a close, or the next step does not get its turn.
    std::deque<Step> steps;
    // The test has to look at this list itself once the pass is over; a shut window fails nothing
    // on its own.
    QStringList failures;
    // Called when a window has to be shut, so that the pass can be led to its end.
    std::function<void()> on_give_up = [] {};

    ModalScript() {
        // The timer fires inside the event loop of a modal window, which is what lets a step run
        // while the click that opened the window has not yet returned.
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(10);
    }

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // The same window as at the last poll has had its step already; without this check one
        // window would use up the steps of those after it.
        if (modal == current_) {
            // A step that failed half-way leaves its window open: shut it so that the
            // test ends and tells its failure.
            if (++polls_on_current_ > 200) Shut(modal, "left open");
            return;
        }
        current_ = modal;
        polls_on_current_ = 0;
        if (steps.empty()) {
            Shut(modal, "unexpected");
            return;
        }
        // The step is moved out before pop_front destroys its place in the queue, so it can run
        // after the queue has gone on to the next.
        Step step = std::move(steps.front());
        steps.pop_front();
        // A QVERIFY or QCOMPARE that fails in a step returns from the step alone. The window then
        // stays open, and the polls that follow shut it.
        step(modal);
    }

    // Dropping the steps that are left makes each later window count as unexpected, so it is shut
    // as well and no step meant for another window is played on it.
    void Shut(QWidget* modal, const char* why) {
        failures << QString::fromLatin1(why) + QLatin1Char(' ') + modal->metaObject()->className();
        steps.clear();
        // Has to come before the window is shut: the pass goes on as soon as the window's loop
        // ends, and must by then find the state that leads it out.
        on_give_up();
        // Calling QDialog's own done by its full name passes over any override in the window's
        // class, so a window that refuses to close is ended too. A modal window that is not a
        // dialog is left as it is.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->QDialog::done(QDialog::Accepted);
    }

    QTimer timer_;
    // Turns null when the window is destroyed, so a new window that happens to get the same
    // address is not taken for the old one.
    QPointer<QWidget> current_;
    // Starts again with each new window. The limit of 200 polls, 10 ms apart, gives a window about
    // two seconds before it is shut.
    int polls_on_current_ = 0;
};

class AppWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this before the first test. The journal's points are checked with a decimal
    // comma, as in "1,5", which this locale brings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void welcomeWindowWaitsWithItsCaptionAndPanels();
    void closingRegistrationBringsBackStart();
    void aWholePassOfThePupil();
    void registrationRefusesLatinLettersAndEmptyNames();
    void registrationHoldsPastesAndInputMethodsToTheRule();
    void registrationTidiesLongNames();
    void topicDialogConfirmsWithEnterAtOnce();
    void workKindDialogTakesTheSelectionWhenClosed();
    void finishingWindowKeepsThePupilUntilTheKey();
    void journalClosesLikeOk();
    void timersRewriteTheCountdownAndTheTimeAvailable();

  private:
    LessonState state_;
};

// Looks at the window before anything is pressed: the start button is there, the three panels are
// empty and the lesson timer is made but not running.
void AppWindowsTest::welcomeWindowWaitsWithItsCaptionAndPanels() {
    LessonState state;
    FakeServices services(state);
    ScriptedMessages messages;
    SettableClock clock;
    TfrmMainExe9 welcome(state, services, messages, clock, [] {});
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));

    QCOMPARE(welcome.windowTitle(), U("\"Вертуня-Уроки\" 1.1   Приглашение"));
    // Nothing in the test sets the folder, so it has to be the window that filled it in.
    QVERIFY(!state.ProgramDir.empty());
    auto* start = Child<QPushButton>(&welcome, "btnStart");
    QVERIFY(start && start->isVisible());
    QCOMPARE(start->text(), U("Старт"));
    QVERIFY(start->font().bold());
    QVERIFY(!(welcome.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(welcome.windowFlags() & Qt::WindowMaximizeButtonHint));
    for (const auto& [name, width] :
         {std::pair{"StatusPanel1", 250}, {"StatusPanel2", 300}, {"StatusPanel3", 150}}) {
        auto* panel = Child<QLabel>(&welcome, name);
        QVERIFY(panel);
        // The last panel reaches to the window's edge.
        if (std::string_view(name) == "StatusPanel3") {
            QVERIFY(panel->width() >= width);
        } else {
            QCOMPARE(panel->width(), width);
        }
        QCOMPARE(panel->text(), QString());
    }
    auto* timer = Child<QTimer>(&welcome, "TimerMain");
    QVERIFY(timer && !timer->isActive());
    QCOMPARE(timer->interval(), 1000);
}

void AppWindowsTest::closingRegistrationBringsBackStart() {
    LessonState state;
    FakeServices services(state);
    ScriptedMessages messages;
    SettableClock clock;
    TfrmMainExe9 welcome(state, services, messages, clock, [] {});
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    auto* start = Child<QPushButton>(&welcome, "btnStart");

    ModalScript script;
    // Two rounds show that a cancelled registration can be started again; the name typed in the
    // first must not turn up in the second.
    for (int round = 0; round < 2; ++round) {
        script.steps.push_back([&](QWidget* dialog) {
            QVERIFY(qobject_cast<TRegistrExe9Form*>(dialog));
            QCOMPARE(welcome.windowTitle(), U("\"Вертуня-Уроки\" 1.1   Приглашение; Регистрация"));
            QVERIFY(!start->isVisible());
            // A new opening starts with empty fields.
            QCOMPARE(Child<QLineEdit>(dialog, "EditNam1")->text(), QString());
            TypeText(Child<QLineEdit>(dialog, "EditNam1"), U("иванов"));
            dialog->close();  // the close box
        });
        // Once with the mouse, once with Enter on the focused button.
        if (round == 0) {
            // Returns only when the dialog has been closed by the step, so the checks below see
            // the window after the pass was given up.
            QTest::mouseClick(start, Qt::LeftButton);
        } else {
            QTest::keyClick(start, Qt::Key_Return);
        }
        QVERIFY2(script.failures.isEmpty(), qPrintable(script.failures.join("; ")));
        // The stage names are gone from the caption and only the program's part is left, with its
        // trailing blanks.
        QCOMPARE(welcome.windowTitle(), U("\"Вертуня-Уроки\" 1.1   "));
        QVERIFY(start->isVisible());
        QCOMPARE(welcome.focusWidget(), start);
    }
    QVERIFY(script.steps.empty());
    QVERIFY(welcome.isVisible());
}

// Everything down to the click on the start button only prepares the pass: the steps are queued
// here and run later, inside that click. They check the welcome window's panels and caption as
// they go, since these change from one stage to the next.
void AppWindowsTest::aWholePassOfThePupil() {
    LessonState state;
    FakeServices services(state);
    ScriptedMessages messages;
    SettableClock clock;
    clock.today = CalendarDate{2024, 5, 17, 5};
    int beeps = 0;
    TfrmMainExe9 welcome(state, services, messages, clock, [&] { ++beeps; });
    QSignalSpy closed(&welcome, &TfrmMainExe9::WelcomeClosed);
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    auto panel = [&](const char* name) { return Child<QLabel>(&welcome, name)->text(); };

    // The pupil comes back from level 1 with five tasks of ten tried: three solved, the third not
    // solved and the fifth a study one. The other five keep no result.
    services.work_window = [&] {
        state.Levels[0].TaskResults = {1, 1, -1, 1, 2};
        state.LevelPassed[0] = true;
    };
    messages.answers = {false};  // no, not on to level 2

    ModalScript script;
    // The pass leads back to the choice of work until the finish is chosen, so after a failure
    // that choice is made for it; otherwise the test would not end.
    script.on_give_up = [&] { state.WorkKind = kWorkFinish; };
    // Registration: a Latin letter among the small Cyrillic ones is refused.
    script.steps.push_back([&](QWidget* dialog) {
        QVERIFY(qobject_cast<TRegistrExe9Form*>(dialog));
        auto* surname = Child<QLineEdit>(dialog, "EditNam1");
        // The refused "d" wipes what was typed and leaves one blank, so "иванов" goes in after a
        // blank. By the time the dialog is done the blank is gone and the first letter is a
        // capital.
        TypeText(surname, U("ив"));
        TypeText(surname, U("d"));
        QCOMPARE(beeps, 1);
        QCOMPARE(surname->text(), U(" "));
        TypeText(surname, U("иванов"));
        PressEnter(surname);
        TypeText(Child<QLineEdit>(dialog, "EditNam2"), U("петр"));
        QTest::mouseClick(Child<QPushButton>(dialog, "btnReady"), Qt::LeftButton);
        QCOMPARE(surname->text(), U("Иванов"));
        QCOMPARE(Child<QLineEdit>(dialog, "EditNam2")->text(), U("Петр"));
    });
    // The topic: "Циклы" by a double-click.
    script.steps.push_back([&](QWidget* dialog) {
        QVERIFY(qobject_cast<TChooseT9Exe*>(dialog));
        QCOMPARE(panel("StatusPanel1"), U(" Иванов Петр"));
        QCOMPARE(welcome.windowTitle(),
                 U("\"Вертуня-Уроки\" 1.1   Приглашение; Регистрация; Выбор темы"));
        QCOMPARE(Child<QLabel>(dialog, "NamLab1")->text(), U(" Иванов Петр!"));
        QVERIFY(Child<QRadioButton>(dialog, "ChoiceButton1")->isChecked());
        auto* cycles = Child<QRadioButton>(dialog, "ChoiceButton4");
        QCOMPARE(cycles->text(), U("Циклы"));
        // One double-click both selects the topic and confirms it; the next window to open is
        // already the information window.
        QTest::mouseDClick(cycles, Qt::LeftButton, {}, OnCircle(cycles));
    });
    // The information window.
    script.steps.push_back([&](QWidget* window) {
        QCOMPARE(window->windowTitle(), U("   Информация"));
        QCOMPARE(welcome.windowTitle(), U("Циклы"));
        QCOMPARE(panel("StatusPanel2"), U("Циклы"));
        QVERIFY(Child<QTimer>(&welcome, "TimerMain")->isActive());
        QCOMPARE(Child<QLabel>(window, "NamLab1")->text(), U(" Иванов Петр!"));
        QCOMPARE(Child<QLabel>(window, "BtimeLab")->text(), U("start line"));
        QCOMPARE(Child<QLabel>(window, "EtimeLab")->text(), U("end line"));
        QCOMPARE(Child<QLabel>(window, "IntTimeLab")->text(), U("available line"));
        QVERIFY(Child<QTimer>(window, "Timer6")->isActive());
        QTest::mouseClick(Child<QPushButton>(window, "btnNext"), Qt::LeftButton);
    });
    // "Урок", selected at first.
    script.steps.push_back([&](QWidget* dialog) {
        QVERIFY(qobject_cast<TTaskExe9Form*>(dialog));
        QCOMPARE(dialog->windowTitle(), U("   Выберите вид работы"));
        QCOMPARE(panel("StatusPanel2"), QString());
        QVERIFY(Child<QRadioButton>(dialog, "ChoiceButton1")->isChecked());
        QTest::mouseClick(Child<QPushButton>(dialog, "btnReady"), Qt::LeftButton);
    });
    // "Журнал" after the level.
    script.steps.push_back([&](QWidget* dialog) {
        // The work window ran once between this dialog and the one before. It is no modal widget
        // here but a plain call, so it takes no step from the script.
        QCOMPARE(services.work_windows, 1);
        auto* journal = Child<QRadioButton>(dialog, "ChoiceButton2");
        QTest::mouseClick(journal, Qt::LeftButton, {}, OnCircle(journal));
        QTest::mouseClick(Child<QPushButton>(dialog, "btnReady"), Qt::LeftButton);
    });
    script.steps.push_back([&](QWidget* window) {
        QVERIFY(qobject_cast<TJourMyForm*>(window));
        QCOMPARE(panel("StatusPanel2"), U(" Журнал"));
        QCOMPARE(window->windowTitle(), U("Текущие результаты"));
        QCOMPARE(Child<QLabel>(window, "NamLab1")->text(), U(" Иванов Петр!"));
        QCOMPARE(Child<QLabel>(window, "MesLab2")->text(), U("\"Циклы\"."));
        // Three solved tasks at 1.5 points make 4.5; the unsolved and the study task add nothing.
        // Level 2 was declined and so not loaded, which leaves its line at zeros and the sum at
        // 4.5.
        QCOMPARE(Child<QLabel>(window, "ResultLab1")->text(), U("3 * 1,5 = 4,5"));
        QCOMPARE(Child<QLabel>(window, "ResultLab2")->text(), U("0 * 0 = 0"));
        QCOMPARE(Child<QLabel>(window, "LabelSumAll")->text(), U("Сумма баллов = 4,5"));
        // The cells of level 1, 34 pixels wide from 2 pixels inside the bar; sampled in the
        // top left corner of each, clear of its sign and its number.
        const QImage picture = window->grab().toImage();
        const QRect bar = Child<QFrame>(window, "LevelBar1")->geometry();
        // Cells count from 1: the third is sampled at 2 + 34 * 2 + 1 = 71 pixels from the bar's
        // left edge.
        auto cell = [&](int k) {
            return picture.pixelColor(bar.left() + 2 + 34 * (k - 1) + 1, bar.top() + 3);
        };
        // Beside the colour a dark sign in the cell's left half tells the outcome; a task
        // not yet done has none. The three signs differ from one another.
        auto sign = [&](int k) {
            QImage half =
                picture.copy(bar.left() + 2 + 34 * (k - 1), bar.top() + 2, 16, bar.height() - 4);
            for (int y = 0; y < half.height(); ++y) {
                for (int x = 0; x < half.width(); ++x) {
                    // Reduces the cell to its dark sign, so that signs can be compared whatever
                    // the colour behind them. The limit is close: the green of a solved task, 0,
                    // 128, 0, has a grey of 64 and just turns white with the rest of the
                    // background.
                    half.setPixelColor(x, y, qGray(half.pixel(x, y)) < 60 ? Qt::black : Qt::white);
                }
            }
            return half;
        };
        // Tasks 6 and 10 were not tried, so their halves have to be alike and serve as the picture
        // of no sign.
        const QImage blank = sign(6);
        QCOMPARE(blank, sign(10));
        QVERIFY(sign(1) != blank);
        QCOMPARE(sign(1), sign(2));
        QVERIFY(sign(3) != blank && sign(3) != sign(1));
        QVERIFY(sign(5) != blank && sign(5) != sign(1) && sign(5) != sign(3));
        QVERIFY(Child<QFrame>(window, "LevelBar1")
                    ->accessibleDescription()
                    .startsWith(U("задача 1 решена, задача 2 решена, задача 3 не решена, "
                                  "задача 4 решена, задача 5 учебная, задача 6 не решалась")));
        QCOMPARE(cell(1), QColor(0, 128, 0));
        QCOMPARE(cell(2), QColor(0, 128, 0));
        QCOMPARE(cell(3), QColor(255, 0, 0));
        QCOMPARE(cell(4), QColor(0, 128, 0));
        QCOMPARE(cell(5), QColor(255, 255, 0));
        // A task not tried is painted in the window's own button colour, so the expected value is
        // taken from the palette and not written as a number.
        QCOMPARE(cell(6), window->palette().color(QPalette::Button));
        QCOMPARE(cell(10), window->palette().color(QPalette::Button));
        QTest::mouseClick(Child<QPushButton>(window, "btnOK"), Qt::LeftButton);
    });
    // The end of work.
    script.steps.push_back([&](QWidget* dialog) {
        QVERIFY(Child<QRadioButton>(dialog, "ChoiceButton2")->isChecked());
        auto* finish = Child<QRadioButton>(dialog, "ChoiceButton3");
        QTest::mouseDClick(finish, Qt::LeftButton, {}, OnCircle(finish));
    });
    script.steps.push_back([&](QWidget* window) {
        QVERIFY(qobject_cast<TStopMyForm*>(window));
        QCOMPARE(panel("StatusPanel2"), U(" Завершение работы"));
        auto* ok = Child<QPushButton>(window, "btnOK");
        QVERIFY(!ok->isEnabled());
        // The key is the last digit of the day on the clock, so on the 17th a 6 leaves the button
        // off and a 7 turns it on. The wrong digit before it does no harm.
        QTest::keyClick(window, '6');
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(window, '7');  // the 17th
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    // The whole pass happens inside this one click, which returns when the last window has closed.
    QTest::mouseClick(Child<QPushButton>(&welcome, "btnStart"), Qt::LeftButton);

    // Comes first because a shut window also empties the queue, and the check of the steps alone
    // would then pass.
    QVERIFY2(script.failures.isEmpty(), qPrintable(script.failures.join("; ")));
    QVERIFY(script.steps.empty());
    QCOMPARE(state.PupilName, Utf8ToWin1251(" Иванов Петр"));
    QCOMPARE(state.TopicNumber, 4);
    QCOMPARE(state.WorkKind, kWorkFinish);
    QVERIFY(!welcome.isVisible());
    QCOMPARE(closed.count(), 1);
    // In the order shown: the refused letter, the level passed, and the question that the scripted
    // answer declines.
    const std::vector<ShownMessage> expected = {
        {MessageIcon::Warning, "Переключите алфавит!",
         "В имени и фамилии допустимы\rтолько русские буквы!"},
        {MessageIcon::Information, "Сообщение", "Вы успешно прошли уровень 1"},
        {MessageIcon::Question, "Переход на следующий уровень сложности",
         "Xотите выполнить задания 2-го уровня сложности ?"}};
    QVERIFY(messages.shown == expected);
}

// Text that comes into a name by any way but a key (a paste of either clipboard, an input
// method's commit) meets the same rule, and "Готово" checks both names again.
void AppWindowsTest::registrationHoldsPastesAndInputMethodsToTheRule() {
    // Each way starts from a field with good letters in it and tries to bring in "John1". The
    // outcome must be the same as for a wrong key: one beep, one warning and a field with a single
    // blank.
    LessonState state;
    ScriptedMessages messages;
    int beeps = 0;
    TRegistrExe9Form dialog(state, messages, [&] { ++beeps; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* surname = Child<QLineEdit>(&dialog, "EditNam1");
    auto* first_name = Child<QLineEdit>(&dialog, "EditNam2");
    const ShownMessage refused{MessageIcon::Warning, "Переключите алфавит!",
                               "В имени и фамилии допустимы\rтолько русские буквы!"};

    const std::function<void(QLineEdit*)> ways[] = {
        [](QLineEdit* field) {
            QGuiApplication::clipboard()->setText("John1");
            field->paste();
        },
        [](QLineEdit* field) {
            QInputMethodEvent commit;
            // An input method hands over its text as a whole in one event, with no key press at
            // all.
            commit.setCommitString("John1");
            QCoreApplication::sendEvent(field, &commit);
        },
        [](QLineEdit* field) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            // Only some platforms have the clipboard that a middle click pastes from. Returning
            // without a paste is told apart by the loop below, which sees that no message was
            // added.
            if (!clipboard->supportsSelection()) return;
            clipboard->setText("John1", QClipboard::Selection);
            QTest::mouseClick(field, Qt::MiddleButton);
        },
    };
    int refusals = 0;
    for (const auto& put : ways) {
        // The Russian letters put in first make a refusal visible: if the field were left alone
        // they would still be there.
        surname->setText(U("ива"));
        const std::size_t before = messages.shown.size();
        put(surname);
        if (messages.shown.size() == before) {
            // The platform has no selection clipboard: nothing came in at all.
            QCOMPARE(surname->text(), U("ива"));
            continue;
        }
        ++refusals;
        QCOMPARE(surname->text(), U(" "));
        QVERIFY(messages.shown.back() == refused);
    }
    // The paste and the input method have to be refused on each platform; the third way counts
    // only where it exists.
    QVERIFY(refusals >= 2);
    QCOMPARE(beeps, refusals);

    // Russian letters come in by a paste as they do by keys.
    surname->clear();
    QGuiApplication::clipboard()->setText(U("Иванов"));
    surname->paste();
    QCOMPARE(surname->text(), U("Иванов"));
    QCOMPARE(beeps, refusals);

    // Whatever the field was given, "Готово" does not take a Latin name.
    first_name->setText("Peter");
    // Forgets the earlier boxes, so that the one found below can only come from the click on the
    // button.
    messages.shown.clear();
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnReady"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(messages.shown == std::vector<ShownMessage>{refused});
    QCOMPARE(first_name->text(), U(" "));
    QVERIFY(state.PupilName.empty());
    // The refusal left the dialog usable: with a Russian name in place the same button takes both
    // names, and the small first letter becomes a capital.
    first_name->setText(U("петр"));
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnReady"), Qt::LeftButton);
    QCOMPARE(state.PupilName, Utf8ToWin1251(" Иванов Петр"));
}

void AppWindowsTest::registrationRefusesLatinLettersAndEmptyNames() {
    LessonState state;
    ScriptedMessages messages;
    int beeps = 0;
    TRegistrExe9Form dialog(state, messages, [&] { ++beeps; });
    dialog.show();
    // Waits for the window to be active, not only visible, because hasFocus is false for any
    // widget of an inactive window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* surname = Child<QLineEdit>(&dialog, "EditNam1");
    auto* first_name = Child<QLineEdit>(&dialog, "EditNam2");
    QVERIFY(surname->hasFocus());
    // Yellow marks the field that has the focus. It has to move on with the focus, so both fields
    // are checked now and again after Enter.
    QCOMPARE(surname->palette().color(QPalette::Base), QColor(Qt::yellow));
    QVERIFY(first_name->palette().color(QPalette::Base) != QColor(Qt::yellow));

    // Ё is not among the letters of a name; a blank, a comma and backspace are.
    TypeText(surname, U("а, б"));
    QTest::keyClick(surname, Qt::Key_Backspace);
    QCOMPARE(surname->text(), U("а, "));
    QCOMPARE(beeps, 0);
    TypeText(surname, U("Ё"));
    QCOMPARE(beeps, 1);
    QCOMPARE(surname->text(), U(" "));
    QCOMPARE(messages.shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(messages.shown[0].text),
             U("В имени и фамилии допустимы\rтолько русские буквы!"));

    // Leaving a surname of blanks: it is refused, emptied and keeps the focus.
    PressEnter(surname);
    QCOMPARE(messages.shown.size(), std::size_t{2});
    QVERIFY(messages.shown[1] == (ShownMessage{MessageIcon::Warning, "Введите фамилию!",
                                               "Ошибка!\r\rВы не ввели свою фамилию."}));
    QCOMPARE(surname->text(), QString());
    QVERIFY(surname->hasFocus());

    TypeText(surname, U("сидоров"));
    PressEnter(surname);
    QVERIFY(first_name->hasFocus());
    QCOMPARE(first_name->palette().color(QPalette::Base), QColor(Qt::yellow));
    QVERIFY(surname->palette().color(QPalette::Base) != QColor(Qt::yellow));
    // The count is still two: leaving the field with a proper surname brings no new box.
    QCOMPARE(messages.shown.size(), std::size_t{2});

    // "Готово" with no first name keeps the dialog open.
    TypeText(first_name, U("  "));
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnReady"), Qt::LeftButton);
    QCOMPARE(messages.shown.size(), std::size_t{3});
    QVERIFY(messages.shown[2] == (ShownMessage{MessageIcon::Warning, "Введите имя!",
                                               "Ошибка!\r\rВы не ввели свое имя."}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(first_name->text(), QString());
    QVERIFY(first_name->hasFocus());
    // Rejected is also the value a QDialog starts with, so together with the visible window and
    // the empty name it shows that nothing was confirmed.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(state.PupilName.empty());
}

void AppWindowsTest::registrationTidiesLongNames() {
    LessonState state;
    ScriptedMessages messages;
    TRegistrExe9Form dialog(state, messages, [] {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* surname = Child<QLineEdit>(&dialog, "EditNam1");
    // Two blanks and 24 letters go in and 20 letters come out, from "а" to "у". The blanks must
    // therefore go before the cut: cutting to 20 characters first would leave only 18 letters.
    TypeText(surname, U("  абвгдежзийклмнопрстуфхцч"));
    PressEnter(surname);
    TypeText(Child<QLineEdit>(&dialog, "EditNam2"), U(" анна "));
    // Enter leads from the first name to "Готово", and Enter there presses it.
    PressEnter(Child<QLineEdit>(&dialog, "EditNam2"));
    auto* ready = Child<QPushButton>(&dialog, "btnReady");
    QVERIFY(ready->hasFocus());
    PressEnter(ready);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(surname->text(), U("Абвгдежзийклмнопрсту"));
    // The state's name has a blank before each of its two parts; the blanks typed around "анна"
    // are not kept.
    QCOMPARE(ToQString(state.PupilName), U(" Абвгдежзийклмнопрсту Анна"));
    QVERIFY(messages.shown.empty());
}

// Enter on the selected radio button has to finish the dialog without a press on its own button.
// The places are checked too: the fifth button stands four rows of 24 pixels below the first, at
// 85 + 96 = 181 in the dialog's coordinates although its parent is another widget.
void AppWindowsTest::topicDialogConfirmsWithEnterAtOnce() {
    LessonState state;
    state.PupilName = Utf8ToWin1251(" Иванов Петр");
    state.TopicNumber = 1;
    TChooseT9Exe dialog(state);
    QCOMPARE(dialog.windowTitle(), U("Выбор темы занятия"));
    QCOMPARE(Child<QGroupBox>(&dialog, "ChooseBox")->title(), U(" Выберите тему занятия: "));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* first = Child<QRadioButton>(&dialog, "ChoiceButton1");
    QVERIFY(first->isChecked());
    QVERIFY(first->hasFocus());
    // The buttons stand where the dialog says, inside the group box.
    QCOMPARE(Child<QRadioButton>(&dialog, "ChoiceButton5")->mapTo(&dialog, QPoint(0, 0)),
             QPoint(50, 85 + 4 * 24));
    PressEnter(first);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ToQString(state.TopicName), U("Линейные алгоритмы"));
}

void AppWindowsTest::workKindDialogTakesTheSelectionWhenClosed() {
    LessonState state;
    state.WorkKind = kWorkJournal;  // as after the time ran out
    TTaskExe9Form dialog(state);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(Child<QRadioButton>(&dialog, "ChoiceButton2")->isChecked());
    QCOMPARE(Child<QRadioButton>(&dialog, "ChoiceButton2")->text(), U("Журнал"));
    // The arrow moves the selection from the second button to the third, and the state has to
    // follow at once, before the dialog is closed.
    QTest::keyClick(Child<QRadioButton>(&dialog, "ChoiceButton2"), Qt::Key_Down);
    QCOMPARE(state.WorkKind, kWorkFinish);
    dialog.close();
    QCOMPARE(state.WorkKind, kWorkFinish);
}

// Walks through the rule of the key over two days: the 20th is released by 0 and the 21st by 1,
// each time after a wrong digit that must change nothing.
void AppWindowsTest::finishingWindowKeepsThePupilUntilTheKey() {
    LessonState state;
    SettableClock clock;
    clock.today = CalendarDate{2024, 5, 20, 1};
    TStopMyForm window(state, clock);
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* ok = Child<QPushButton>(&window, "btnOK");
    QCOMPARE(Child<QLabel>(&window, "MesLab1")->text(),
             U("Вы закончили выполнение работы по теме:"));
    // Nothing was played on this state, so each line of results has to show zeros and not stay
    // empty.
    QCOMPARE(Child<QLabel>(&window, "ResultLab4")->text(), U("0 * 0 = 0"));
    // A close request and Escape are refused while the key has not been typed.
    window.close();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QTest::keyClick(&window, '2');
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(&window, '0');
    QVERIFY(ok->isEnabled());
    // The focus goes to the button as soon as it is enabled, so that Enter alone can end the work.
    QVERIFY(ok->hasFocus());

    // Left open over midnight: when the window becomes active again the key is the new
    // day's, and the old one no longer releases it.
    clock.today = CalendarDate{2024, 5, 21, 2};
    QEvent activate(QEvent::WindowActivate);
    // The event is sent by hand because the window has been active all along; the new date is
    // taken up when this event arrives.
    QCoreApplication::sendEvent(&window, &activate);
    QVERIFY(!ok->isEnabled());
    // The button had the focus before it was disabled; the window takes it back before the next
    // digit is typed.
    window.setFocus();
    QTest::keyClick(&window, '0');
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(&window, '1');
    QVERIFY(ok->isEnabled());
    // Becoming active again the same day leaves the typed key good.
    QCoreApplication::sendEvent(&window, &activate);
    QVERIFY(ok->isEnabled());

    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

// A plain QDialog gives Rejected when it is closed. This one has to give Accepted, the same result
// as its button, although its frame offers no close box.
void AppWindowsTest::journalClosesLikeOk() {
    LessonState state;
    TJourMyForm window(state);
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void AppWindowsTest::timersRewriteTheCountdownAndTheTimeAvailable() {
    LessonState state;
    FakeServices services(state);
    ScriptedMessages messages;
    SettableClock clock;
    TfrmMainExe9 welcome(state, services, messages, clock, [] {});
    welcome.show();
    auto* timer = Child<QTimer>(&welcome, "TimerMain");
    welcome.StartLessonTimer();
    // Set before the first tick, which comes a second after the start, so that this single tick
    // has to write the panel and also stop the timer.
    services.countdown_over = true;
    // The wait of up to three seconds leaves room for the one-second interval on a slow machine
    // and ends as soon as the text is there.
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(&welcome, "StatusPanel3")->text(), U("  countdown"),
                              3000);
    QVERIFY(!timer->isActive());

    TWishExe9Form window(state, services);
    window.show();
    // Has to be read right after the window is shown, before its own timer replaces the line.
    QCOMPARE(Child<QLabel>(&window, "IntTimeLab")->text(), U("available line"));
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(&window, "IntTimeLab")->text(), U("available now"),
                              3000);
    window.close();
    // A window that is closed but still exists must not go on asking the services for the time.
    QVERIFY(!Child<QTimer>(&window, "Timer6")->isActive());
}

}  // namespace
}  // namespace vertunya

// Makes the application and runs the test slots; the moc output comes after it because this source
// itself declares a class with Q_OBJECT.
QTEST_MAIN(vertunya::AppWindowsTest)
#include "app_windows_test.moc"
