#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <functional>
#include <vector>

#include "host/ui/qt_messages.h"
#include "host/ui/system_clock.h"
#include "text/win1251_literal.h"
#include "world/ui/qt_run_host.h"

using namespace vertunya;

namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    QStringList button_texts;  // in the order of the standard buttons
};

// Waits for the next modal message box, notes what it shows and presses `press` on it.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        if (box->defaultButton()) seen.default_button = box->standardButton(box->defaultButton());
        for (const auto button : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No}) {
            if (QAbstractButton* shown = box->button(button)) seen.button_texts << shown->text();
        }
        box->button(press)->click();
    });
    timer->start();
}

}  // namespace

class HostsTest : public QObject {
    Q_OBJECT

  private slots:
    void pauseWaitsWithoutHandlingInputAndYieldHandlesIt();
    void lineMarkedReachesTheWindow();
    void messageTextBreaksLines();
    void showsMessageBoxes();
    void asksYesOrNo();
    void errorBoxHasTheToolkitsTitle();
    void systemClockTellsTimeAndDate();
};

void HostsTest::pauseWaitsWithoutHandlingInputAndYieldHandlesIt() {
    QtRunHost host;
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    host.Pause(60);
    QVERIFY(elapsed.elapsed() >= 60);
    QVERIFY(!handled);

    elapsed.restart();
    host.Pause(0);
    host.Pause(-5);
    QVERIFY(elapsed.elapsed() < 200);
    QVERIFY(!handled);
    host.Yield();  // what waited is handled at the next yield
    QVERIFY(handled);
}

void HostsTest::lineMarkedReachesTheWindow() {
    QtRunHost host;
    host.LineMarked(3);  // no window yet: nothing happens
    std::vector<int> marked;
    host.SetLineMarkedCallback([&](int index) { marked.push_back(index); });
    host.LineMarked(4);
    host.LineMarked(0);
    QCOMPARE(marked, (std::vector<int>{4, 0}));
}

void HostsTest::messageTextBreaksLines() {
    QCOMPARE(MessageBoxText("НЕ МОГУ - СТЕНА !!!\r\r\rИсполнитель\r\nни"_w),
             QString::fromUtf8("НЕ МОГУ - СТЕНА !!!\n\n\nИсполнитель\nни"));
    QCOMPARE(MessageBoxText(""), QString());
}

void HostsTest::showsMessageBoxes() {
    QtMessages messages;
    struct Case {
        MessageIcon icon;
        QMessageBox::Icon shown;
    };
    for (const Case& c : {Case{MessageIcon::Information, QMessageBox::Information},
                          Case{MessageIcon::Warning, QMessageBox::Warning},
                          Case{MessageIcon::Error, QMessageBox::Critical},
                          Case{MessageIcon::Question, QMessageBox::Question}}) {
        SeenBox seen;
        AnswerNextBox(seen, QMessageBox::Ok);
        messages.Show(c.icon, "Вертуня выдает отказ"_w, "НЕ МОГУ - СТЕНА !!!\rни ШАГОМ"_w);
        QCOMPARE(seen.icon, c.shown);
        QCOMPARE(seen.title, QString::fromUtf8("Вертуня выдает отказ"));
        QCOMPARE(seen.text, QString::fromUtf8("НЕ МОГУ - СТЕНА !!!\nни ШАГОМ"));
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.button_texts, QStringList{QStringLiteral("OK")});
    }
}

void HostsTest::asksYesOrNo() {
    QtMessages messages;
    for (const auto press : {QMessageBox::Yes, QMessageBox::No}) {
        SeenBox seen;
        AnswerNextBox(seen, press);
        const bool answer = messages.Ask("Сообщение"_w, "Сохранить алгоритм?"_w);
        QCOMPARE(answer, press == QMessageBox::Yes);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.title, QString::fromUtf8("Сообщение"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.default_button, QMessageBox::Yes);
        // The pupil reads Russian, not the toolkit's English "Yes" and "No".
        QCOMPARE(seen.button_texts,
                 (QStringList{QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));
    }
}

void HostsTest::errorBoxHasTheToolkitsTitle() {
    QtMessages messages;
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    messages.ShowErrorBox("Нет файла\rLes7.ini"_w);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, QString::fromUtf8("Ошибка"));
    QCOMPARE(seen.text, QString::fromUtf8("Нет файла\nLes7.ini"));
    QCOMPARE(seen.button_texts, QStringList{QStringLiteral("OK")});
}

void HostsTest::systemClockTellsTimeAndDate() {
    SystemClock clock;
    const int64_t start = clock.MonotonicMs();
    QVERIFY(start >= 0);
    QtRunHost host;
    host.Pause(30);
    QVERIFY(clock.MonotonicMs() - start >= 30);

    // Read twice round the system's own answer, so that a change of second or of day in
    // between is seen and the test tries again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QDate date_before = QDate::currentDate();
        const int ms_before = QTime::currentTime().msecsSinceStartOfDay();
        const double time_of_day = clock.TimeOfDay();
        const CalendarDate today = clock.Today();
        const int ms_after = QTime::currentTime().msecsSinceStartOfDay();
        if (ms_after < ms_before || QDate::currentDate() != date_before) continue;
        QVERIFY(time_of_day >= 0.0 && time_of_day < 1.0);
        const double ms = time_of_day * 86400000.0;
        QVERIFY(ms >= ms_before - 1 && ms <= ms_after + 1);
        QCOMPARE(today.Year, date_before.year());
        QCOMPARE(today.Month, date_before.month());
        QCOMPARE(today.Day, date_before.day());
        QCOMPARE(today.Weekday, date_before.dayOfWeek());
        return;
    }
    QFAIL("the clock kept changing day");
}

QTEST_MAIN(HostsTest)
#include "qt_hosts_test.moc"
