// What a screen reader finds in the pupil's windows: every field named by its label, and
// the painted results cells told level by level.

#include <QAccessible>
#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QSize>
#include <QTest>
#include <vector>

#include "app/journal_window.h"
#include "app/registration_dialog.h"
#include "app/view_scale.h"
#include "app/welcome_window.h"
#include "support/fakes.h"

namespace vertunya {
namespace {

// Asks the pupil's windows, through Qt's accessibility interface, for what a screen reader would
// tell, and checks how the view's scale and contrast are chosen. The window tests build a form on
// a LessonState of their own, show it and look its widgets up by object name. The scale tests open
// no window: they run tables of numbers through plain functions. One of them works on the
// environment of the whole process, so it has to put back what it touched.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The welcome window opens nothing in these tests.
class NoServices : public LessonServices {
  public:
    bool LoadLevel(int, int) override { return false; }
    bool SetUpWorkPeriod() override { return false; }
    void RunWorkWindow() override {}
    CountdownTick TimerMainTick() override { return {}; }
    WorkPeriodLines InformationLines() override { return {}; }
    std::string AvailableLineNow() override { return {}; }
};

class AppAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void registrationFieldsAreNamedByTheirLabels();
    void journalTellsEachLevelsTasks();
    void theWelcomeMenuChoosesTheViewAndKeepsTheWindowAsItWas();
    void aLargerDesktopFontBecomesTheScaleItReaches();
    void aChosenScaleIsTheOnlyScale();
    void aTooSmallScreenIsToldInItsOwnPixels();
};

// The name is asked for twice, once of the field itself and once of the label tied to it. A label
// that merely stands beside the field would satisfy the eye but not the second check.
void AppAccessibilityTest::registrationFieldsAreNamedByTheirLabels() {
    LessonState state;
    testing::ScriptedMessages messages;
    TRegistrExe9Form dialog(state, messages, [] {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const struct {
        const char* field;
        const char* name;
    } cases[] = {{"EditNam1", "Ваша фамилия:"}, {"EditNam2", "Ваше имя:"}};
    for (const auto& c : cases) {
        auto* edit = dialog.findChild<QLineEdit*>(c.field);
        QVERIFY(edit != nullptr);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(field != nullptr);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), U(c.name));
        // The label says whom it labels, as a screen reader follows it.
        const auto labelled = field->relations(QAccessible::Label);
        // first() must not be called on an empty list, so this check has to come before the next
        // line; its message names the field whose label is not tied to it.
        QVERIFY2(!labelled.isEmpty(), c.field);
        QCOMPARE(labelled.first().first->text(QAccessible::Name), U(c.name));
    }
}

// Levels counts from 0 and the bars from 1, so Levels[0] is told by LevelBar1. Levels[1] is left
// as LessonState makes it, and its bar has to say that there are no tasks instead of staying
// silent.
void AppAccessibilityTest::journalTellsEachLevelsTasks() {
    LessonState state;
    state.Levels[0].TaskCount = 3;
    state.Levels[0].TaskResults[0] = kTaskSolved;
    state.Levels[0].TaskResults[1] = kTaskNotSolved;
    state.Levels[0].TaskResults[2] = kTaskStudy;
    TJourMyForm journal(state);
    journal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&journal));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&journal);
    QCOMPARE(window->text(QAccessible::Name), U("Текущие результаты"));
    const struct {
        const char* bar;
        const char* name;
        const char* tasks;
    } cases[] = {
        {"LevelBar1", "Уровень сложности 1",
         "задача 1 решена, задача 2 не решена, задача 3 учебная"},
        {"LevelBar2", "Уровень сложности 2", "задач нет"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* bar =
            QAccessible::queryAccessibleInterface(journal.findChild<QFrame*>(c.bar));
        // Also catches a bar that is not found under its name: Qt answers a null object with a
        // null interface.
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->text(QAccessible::Name), U(c.name));
        QCOMPARE(bar->text(QAccessible::Description), U(c.tasks));
    }
}

// Two welcome windows are built alike, and only one is offered the view menu; the other serves as
// the picture to compare with, so no stored image is needed.
void AppAccessibilityTest::theWelcomeMenuChoosesTheViewAndKeepsTheWindowAsItWas() {
    LessonState plain_state;
    LessonState state;
    NoServices services;
    testing::ScriptedMessages messages;
    testing::SettableClock clock;
    TfrmMainExe9 plain(plain_state, services, messages, clock, [] {});
    TfrmMainExe9 welcome(state, services, messages, clock, [] {});
    std::vector<ViewChoice> chosen;
    // The first argument is the view in force, the second whether the pupil chose it. The callback
    // gathers what is told, so the size of the list shows how often it was called.
    welcome.OfferViewChoice({100, false}, true,
                            [&](const ViewChoice& view) { chosen.push_back(view); });
    plain.show();
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    // The menu opens from the window itself, which looks as it always did.
    QCOMPARE(welcome.grab().toImage(), plain.grab().toImage());
    auto* menu = welcome.findChild<QMenu*>("ViewMenu");
    QVERIFY(menu != nullptr);
    QCOMPARE(welcome.contextMenuPolicy(), Qt::CustomContextMenu);
    // Stands in for a right click: under the CustomContextMenu policy Qt answers one with this
    // signal.
    emit welcome.customContextMenuRequested(QPoint(40, 40));
    QTRY_VERIFY(menu->isVisible());
    menu->close();

    welcome.findChild<QAction*>("ViewScale150")->trigger();
    welcome.findChild<QAction*>("ViewHighContrast")->trigger();
    welcome.findChild<QAction*>("ViewScale150")->trigger();  // as it is: nothing to tell
    QCOMPARE(chosen.size(), std::size_t{2});
    // Each choice carries the whole view, not only the part that changed: 150 comes with the
    // contrast still off, then the contrast comes with the 150 picked before it.
    QCOMPARE(chosen[0], (ViewChoice{150, false}));
    QCOMPARE(chosen[1], (ViewChoice{150, true}));
    QVERIFY(welcome.findChild<QAction*>("ViewScale150")->isChecked());
    QVERIFY(!welcome.findChild<QAction*>("ViewScale100")->isChecked());
    // The scale a too small screen fell back to, picked as it is, becomes the pupil's own,
    // once.
    TfrmMainExe9 fallen_back(state, services, messages, clock, [] {});
    std::vector<ViewChoice> kept;
    // With false as the second argument the same 100 counts as not yet chosen, so the first
    // trigger is told although nothing changes on the screen. From then on it is the pupil's own,
    // and the second trigger adds nothing.
    fallen_back.OfferViewChoice({100, true}, false,
                                [&](const ViewChoice& view) { kept.push_back(view); });
    fallen_back.findChild<QAction*>("ViewScale100")->trigger();
    fallen_back.findChild<QAction*>("ViewScale100")->trigger();
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0], (ViewChoice{100, true}));
    // Once a pass has begun the view stays as it is.
    welcome.HideStartButton();
    QVERIFY(!welcome.findChild<QMenu*>("ViewMenu")->isEnabled());
    welcome.ShowStartButton();
    QVERIFY(welcome.findChild<QMenu*>("ViewMenu")->isEnabled());
}

// The scale is the highest of 100, 125, 150 and 200 that the font reaches against 96 dpi: 120 / 96
// is 1.25 and gives 125, while 119 falls just short and stays at 100. Smaller fonts do not go
// below 100, and 288, three times the ordinary, stops at 200.
void AppAccessibilityTest::aLargerDesktopFontBecomesTheScaleItReaches() {
    const struct {
        int dpi;
        int scale;
    } cases[] = {{72, 100},  {96, 100},  {119, 100}, {120, 125}, {144, 150},
                 {168, 150}, {191, 150}, {192, 200}, {288, 200}};
    for (const auto& c : cases) QCOMPARE(ScaleOfFont(c.dpi), c.scale);
}

// The environment AskForScale leaves for the toolkit, from the one it found. A desktop's own
// scale (Xft.dpi, the display's scale) is the toolkit's: a chosen scale switches it off, so
// that the two are never multiplied, and keeps the letters at the windows' size.
void AppAccessibilityTest::aChosenScaleIsTheOnlyScale() {
    const QByteArray names[] = {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"};
    // A null pointer stands for a variable that is not set, which differs from one set to an empty
    // value.
    struct Environment {
        const char* scale;
        const char* font_dpi;
        const char* desktop_scale;
    };
    // With nothing chosen, a font of 144 dpi gives 144 / 96 = 1.5 and the percent is not used. A
    // chosen percent wins over the font: 125 gives 1.25 although the font asks for 1.5. A scale
    // factor already in the environment wins over both and only the font is set to 96.
    const struct {
        const char* what;
        Environment before;
        int percent;
        bool chosen;
        Environment after;
    } cases[] = {
        {"the desktop's own", {}, 100, false, {}},
        {"a larger desktop font", {nullptr, "144", nullptr}, 100, false, {"1.5", "96", "0"}},
        {"the ordinary view chosen", {}, 100, true, {"1", "96", "0"}},
        {"a larger view chosen", {}, 150, true, {"1.5", "96", "0"}},
        {"chosen over a larger font", {nullptr, "144", nullptr}, 125, true, {"1.25", "96", "0"}},
        {"a scale already asked for", {"2", "120", nullptr}, 125, true, {"2", "96", nullptr}},
    };
    for (const auto& c : cases) {
        const Environment& before = c.before;
        // Variables that the case leaves out are removed, not skipped, or the values written for
        // the case before would leak into this one.
        for (const auto& [name, value] : {std::pair{names[0], before.scale},
                                          {names[1], before.font_dpi},
                                          {names[2], before.desktop_scale}}) {
            if (value != nullptr) {
                qputenv(name.constData(), value);
            } else {
                qunsetenv(name.constData());
            }
        }
        AskForScale(c.percent, c.chosen);
        const Environment& after = c.after;
        for (const auto& [name, value] : {std::pair{names[0], after.scale},
                                          {names[1], after.font_dpi},
                                          {names[2], after.desktop_scale}}) {
            // Whether the variable is set is checked apart from its value, since qgetenv gives an
            // empty array for an unset variable too.
            QVERIFY2(qEnvironmentVariableIsSet(name.constData()) == (value != nullptr),
                     qPrintable(QStringLiteral("%1: %2").arg(c.what, name)));
            if (value != nullptr) QCOMPARE(qgetenv(name.constData()), QByteArray(value));
        }
    }
    // The environment belongs to the process, so the last case's values would otherwise stay for
    // whatever runs next.
    for (const QByteArray& name : names) qunsetenv(name.constData());
}

// The message about a screen too small for the scale names the screen's pixels, which the
// toolkit reports only divided by the scale and rounded.
void AppAccessibilityTest::aTooSmallScreenIsToldInItsOwnPixels() {
    const int lengths[] = {600, 768, 800, 900, 1024, 1080, 1280, 1366, 1440, 1920};
    for (const double ratio : {1.25, 1.5, 2.0}) {
        for (const int pixels : lengths) {
            // QSize rounds when multiplied, as the toolkit does. Multiplying back is not enough:
            // 768 at 1.25 becomes 614, which gives 767.5, and 1366 at 1.5 becomes 911, which gives
            // 1366.5. The first has to end above its half and the second below it.
            const int logical = (QSize(pixels, pixels) * (qreal(1) / ratio)).width();
            QVERIFY2(ScreenPixels(logical, ratio) == pixels,
                     qPrintable(QStringLiteral("%1 at %2").arg(pixels).arg(ratio)));
        }
    }
}

}  // namespace
}  // namespace vertunya

// Writes a main that makes the QApplication and runs the private slots in the order they are
// declared. The class is declared in this source, so its moc output has to be included after it.
QTEST_MAIN(vertunya::AppAccessibilityTest)
#include "app_accessibility_test.moc"
