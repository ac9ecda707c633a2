// What a screen reader finds in the pupil's windows: every field named by its label, and
// the painted results cells told level by level.

#include <QAccessible>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

#include "app/journal_window.h"
#include "app/registration_dialog.h"
#include "support/fakes.h"

namespace vertunya {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class AppAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void registrationFieldsAreNamedByTheirLabels();
    void journalTellsEachLevelsTasks();
};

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
        QVERIFY2(!labelled.isEmpty(), c.field);
        QCOMPARE(labelled.first().first->text(QAccessible::Name), U(c.name));
    }
}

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
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->text(QAccessible::Name), U(c.name));
        QCOMPARE(bar->text(QAccessible::Description), U(c.tasks));
    }
}

}  // namespace
}  // namespace vertunya

QTEST_MAIN(vertunya::AppAccessibilityTest)
#include "app_accessibility_test.moc"
