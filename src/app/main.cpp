#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTime>
#include <cmath>

#include "app/welcome_window.h"
#include "lessons/lesson_state.h"
#include "lessons/pupil_pass.h"
#include "text/ui/qt_text.h"
#include "text/win1251.h"
#include "world/clock.h"
#include "world/messages.h"

namespace vertunya {
namespace {

// Message boxes until the shared ones of the windows are in place.
class LocalMessageBoxes : public Messages {
  public:
    void Show(MessageIcon icon, std::string_view caption, std::string_view text) override {
        QMessageBox box(IconOf(icon), ToQString(caption), Lines(text), QMessageBox::Ok);
        box.exec();
    }
    bool Ask(std::string_view caption, std::string_view text) override {
        QMessageBox box(QMessageBox::Question, ToQString(caption), Lines(text),
                        QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    void ShowErrorBox(std::string_view text) override {
        QMessageBox box(QMessageBox::Critical, QString(), Lines(text), QMessageBox::Ok);
        box.exec();
    }

  private:
    static QMessageBox::Icon IconOf(MessageIcon icon) {
        switch (icon) {
            case MessageIcon::Information:
                return QMessageBox::Information;
            case MessageIcon::Warning:
                return QMessageBox::Warning;
            case MessageIcon::Error:
                return QMessageBox::Critical;
            case MessageIcon::Question:
                return QMessageBox::Question;
        }
        return QMessageBox::NoIcon;
    }
    static QString Lines(std::string_view text) {
        QString lines = ToQString(text);
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return lines;
    }
};

class SystemClock : public Clock {
  public:
    SystemClock() { monotonic_.start(); }
    double TimeOfDay() const override {
        return QTime::currentTime().msecsSinceStartOfDay() / 86'400'000.0;
    }
    CalendarDate Today() const override {
        const QDate today = QDate::currentDate();
        return {today.year(), today.month(), today.day(), today.dayOfWeek()};
    }
    int64_t MonotonicMs() const override { return monotonic_.elapsed(); }

  private:
    QElapsedTimer monotonic_;
};

// The lesson task table, the lesson clock and the work window are joined in here as they
// are finished. Until then the clock gives the work the usual 40 minutes from now and a
// lesson cannot be started.
class PendingLessonServices : public LessonServices {
  public:
    PendingLessonServices(LessonState& state, Messages& messages, const Clock& clock)
        : state_(state), messages_(messages), clock_(clock) {}

    bool LoadLevel(int, int) override {
        messages_.Show(MessageIcon::Information, "Сообщение"_w,
                       "Задачи уроков ещё не подключены к программе."_w);
        return false;
    }
    bool SetUpWorkPeriod() override {
        state_.WorkStart = clock_.TimeOfDay();
        state_.WorkEnd = state_.WorkStart + 40.0 / (24 * 60);
        return true;
    }
    void RunWorkWindow() override {}
    CountdownTick TimerMainTick() override {
        const double left = state_.WorkEnd - clock_.TimeOfDay();
        const long long seconds = std::llround(std::abs(left) * 86400.0);
        CountdownTick tick;
        const long long minutes = seconds / 60 % 60;
        tick.PanelText = minutes > 0
                             ? Join({"  До конца урока:  "_w, IntToText(minutes), " мин "_w,
                                     IntToText(seconds % 60), " сек"_w})
                             : Join({"  До конца урока:  "_w, IntToText(seconds % 60), " сек"_w});
        if (left < 0) {
            state_.TimeIsUp = true;
            tick.Stop = true;
        }
        return tick;
    }
    WorkPeriodLines InformationLines() override {
        return {Join({"Вы начинаете работу в "_w, HoursAndMinutes(state_.WorkStart)}),
                Join({"Вы заканчиваете работу в "_w, HoursAndMinutes(state_.WorkEnd)}),
                Available(state_.WorkEnd - state_.WorkStart)};
    }
    std::string AvailableLineNow() override {
        return Available(state_.WorkEnd - clock_.TimeOfDay());
    }

  private:
    static std::string HoursAndMinutes(double time) {
        const long long minutes = static_cast<long long>(time * 24 * 60);
        return Join({IntToText(minutes / 60), " час "_w, IntToText(minutes % 60), " мин."_w});
    }
    static std::string Available(double span) {
        const long long minutes = static_cast<long long>(span * 24 * 60);
        if (minutes / 60 > 0) return Join({"В Вашем распоряжении "_w, HoursAndMinutes(span)});
        return Join({"В Вашем распоряжении "_w, IntToText(minutes), " мин."_w});
    }

    LessonState& state_;
    Messages& messages_;
    const Clock& clock_;
};

}  // namespace
}  // namespace vertunya

// The program directory is the folder the program is started in: the course folders
// Lessons and Tasks are read from there.
int main(int argc, char* argv[]) {
    using namespace vertunya;
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZUVEK");

    LessonState state;
    LocalMessageBoxes messages;
    SystemClock clock;
    PendingLessonServices services(state, messages, clock);

    TfrmMainExe9 welcome(state, services, messages, clock, [] { QApplication::beep(); });
    // The study-page browser and the help window live for the whole run, hidden until the
    // work window asks for them: they are made here, beside the welcome window.
    QObject::connect(&welcome, &TfrmMainExe9::WelcomeClosed, &app, &QApplication::quit);
    welcome.show();
    return QApplication::exec();
}
