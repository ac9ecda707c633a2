// Pictures of the welcome window and of every window of the pupil's pass, for looking at:
// each window is filled as a pupil would see it, grabbed and saved as a PNG with its
// caption drawn above it as a title bar (the test display has no window manager).
//
//   app_screenshots <folder>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <cstdio>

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
#include "text/win1251.h"
#include "text/win1251_literal.h"

namespace vertunya {
namespace {

void Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    QTest::qWait(50);
    const QPixmap body = window.grab();
    const int bar = 28;
    QImage picture(body.width() + 2, body.height() + bar + 1, QImage::Format_RGB32);
    picture.fill(QColor(60, 60, 70));
    QPainter painter(&picture);
    painter.fillRect(1, 1, body.width(), bar - 1, QColor(40, 80, 150));
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption is drawn with its blanks as they are: leading blanks shift it right.
    painter.drawText(QRect(8, 1, body.width() - 16, bar - 1), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawPixmap(1, bar, body);
    painter.end();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    if (!picture.save(path)) std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
    window.hide();
}

void Type(QWidget* widget, const char* utf8) {
    for (const QChar ch : QString::fromUtf8(utf8)) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
    }
}

}  // namespace
}  // namespace vertunya

int main(int argc, char* argv[]) {
    using namespace vertunya;
    QApplication app(argc, argv);
    // Points are shown as a Russian school sees them, with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    LessonState state;
    testing::ScriptedMessages messages;
    testing::SettableClock clock;
    clock.today = CalendarDate{2024, 5, 17, 5};
    testing::ShownPassServices services;

    {
        TfrmMainExe9 welcome(state, services, messages, clock, [] {});
        Save(welcome, folder, "welcome");
    }
    {
        TfrmMainExe9 welcome(state, services, messages, clock, [] {});
        welcome.show();
        welcome.SetStatusPanel(1, " Иванов Петр"_w);
        welcome.SetStatusPanel(2, " Урок"_w);
        welcome.UsePassStatusFont();
        welcome.HideStartButton();
        welcome.SetWelcomeCaption("Циклы"_w);
        welcome.SetStatusPanel(3, services.TimerMainTick().PanelText);
        Save(welcome, folder, "welcome_in_a_pass");
    }
    {
        TRegistrExe9Form dialog(state, messages, [] {});
        dialog.show();
        Type(dialog.findChild<QLineEdit*>("EditNam1"), "Иванов");
        Save(dialog, folder, "registration");
    }
    state.PupilName = Utf8ToWin1251(" Иванов Петр");
    state.TopicNumber = 4;
    state.TopicName = Utf8ToWin1251("Вспомогательные алгоритмы");
    {
        TChooseT9Exe dialog(state);
        Save(dialog, folder, "topic");
    }
    {
        TWishExe9Form window(state, services);
        Save(window, folder, "information");
    }
    state.WorkKind = kWorkJournal;
    {
        TTaskExe9Form dialog(state);
        Save(dialog, folder, "work_kind");
    }
    // Two levels played: the first passed, the second under way with 16 tasks.
    state.Levels[0].TaskCount = 10;
    state.Levels[0].TaskResults = {1, 1, -1, 1, 2, 1, 1, 1};
    state.PointsPerTask[0] = 1.5;
    state.Levels[1].TaskCount = 16;
    state.Levels[1].TaskResults = {1, -1, -1, 1, 1, 2, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1};
    state.PointsPerTask[1] = 2.5;
    {
        TJourMyForm window(state);
        Save(window, folder, "journal");
    }
    {
        TStopMyForm window(state, clock);
        Save(window, folder, "finishing");
    }
    return 0;
}
