// The help window: made hidden, shown beside a modal work window without blocking it,
// hidden on close and shown again where the pupil left it.

#include "tasks/ui/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace vertunya {

// Each test builds its own TfrmHelp9, so no scroll position or visibility carries over between
// them. Child widgets are reached by object name through findChild, which makes those names part
// of what the window must keep.
class HelpWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void IsMadeHiddenWithItsSectionsAndPictures();
    void ShowsBesideAModalWindowAndStaysUsable();
    void ClosingHidesItAndItReturnsWhereItWasScrolled();
};

// Checks run in two stages: hidden state, title and size before show(), then labels and pictures
// after it. The order matters because isVisible() on a child is false as long as its window is
// hidden.
void HelpWindowTest::IsMadeHiddenWithItsSectionsAndPictures() {
    TfrmHelp9 help;
    QVERIFY(!help.isVisible());
    QCOMPARE(help.windowTitle(),
             QString::fromUtf8("Графический исполнитель \"Вертуня\".  Справочная система."));
    QCOMPARE(help.size(), QSize(680, 536));

    struct Heading {
        const char* name;
        const char* text;
        bool underlined;
    };
    // Texts are compared exactly, so the trailing space in the last heading counts. The array
    // order is also the expected order down the page.
    const Heading headings[] = {
        {"HeadingCommands", "Набор команд", true},
        {"HeadingExample", "Пример простого алгоритма", false},
        {"HeadingConstructs", "Управляющие конструкции", false},
        {"HeadingProcedures", "Процедуры", false},
        {"HeadingEditing", "Ввод и редактирование алгоритма", true},
        {"HeadingRunning", "Выполнение алгоритма ", true},
    };
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // Starts below zero so that a first heading at y 0 still passes the strict comparison. Two
    // headings at the same height fail it.
    int previous_top = -1;
    for (const Heading& h : headings) {
        auto* label = help.findChild<QLabel*>(h.name);
        QVERIFY2(label, h.name);
        QCOMPARE(label->text(), QString::fromUtf8(h.text));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().underline(), h.underlined);
        QVERIFY(label->isVisible());
        // y() is relative to the label's parent, not to the screen, so scrolling the page does not
        // alter it.
        QVERIFY2(label->y() > previous_top, h.name);  // in this order down the page
        previous_top = label->y();
    }
    // This heading and its text must exist but stay hidden even while the window is shown.
    // Deleting the widgets fails the test just as showing them does.
    auto* more = help.findChild<QLabel*>("HeadingMore");
    QVERIFY(more);
    QCOMPARE(more->text(), QString::fromUtf8("Дополнительные возможности"));
    QVERIFY(!more->isVisible());
    QVERIFY(!help.findChild<QLabel*>("TextMore")->isVisible());

    const char* pictures[] = {"PictureStart", "PicturePattern", "PictureSlowRun", "PictureFastRun",
                              "PictureStop"};
    for (const char* name : pictures) {
        auto* label = help.findChild<QLabel*>(name);
        // The null check comes first, so a missing label fails with its name instead of being
        // dereferenced.
        QVERIFY2(label && !label->pixmap().isNull(), name);
        QVERIFY(label->isVisible());
    }
    QCOMPARE(help.findChild<QLabel*>("PictureStart")->pixmap().size(), QSize(105, 105));
    QCOMPARE(help.findChild<QLabel*>("PicturePattern")->pixmap().size(), QSize(105, 105));
    // The start shows the red executor and no trace; the pattern the grey trace that the
    // example algorithm leaves, and no executor.
    const auto count = [](const QImage& image, QColor colour) {
        // Adds one for each pixel of exactly the given colour. A blended edge pixel is not
        // counted, so the limits below are lower bounds or zero.
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        }
        return n;
    };
    const QImage start = help.findChild<QLabel*>("PictureStart")->pixmap().toImage();
    const QImage pattern = help.findChild<QLabel*>("PicturePattern")->pixmap().toImage();
    const QColor red(255, 0, 0);
    const QColor trace(128, 128, 128);
    QVERIFY(count(start, red) > 20);
    QCOMPARE(count(start, trace), 0);
    QCOMPARE(count(pattern, red), 0);
    // Two segments of a cell's length, five pixels wide.
    QVERIFY(count(pattern, trace) > 2 * 20 * 5);

    // The example algorithm, line for line.
    bool example_found = false;
    // The example's label is found by its first line rather than by name. The flag is needed
    // because the comparison inside the loop would never run, and so never fail, if no label began
    // that way.
    for (QLabel* label : help.findChildren<QLabel*>()) {
        if (label->text().startsWith(QString::fromUtf8("АЛГОРИТМ ПУТЬ_1\n"))) {
            example_found = true;
            QCOMPARE(label->text(), QString::fromUtf8("АЛГОРИТМ ПУТЬ_1\n"
                                                      "    Дано: Исполнитель в т.А\n"
                                                      "    Надо: Исполнитель в т.Б\n"
                                                      "НАЧ\n"
                                                      "    ШАГ\n"
                                                      "    ПОВОРОТ\n"
                                                      "    ПОВОРОТ\n"
                                                      "    ПОВОРОТ\n"
                                                      "    ПРЫЖОК\n"
                                                      "    ПОВОРОТ\n"
                                                      "    ШАГ\n"
                                                      "КОН"));
        }
    }
    QVERIFY(example_found);
}

void HelpWindowTest::ShowsBesideAModalWindowAndStaysUsable() {
    TfrmHelp9 help;
    QDialog work_window;  // stands for the modal work window
    work_window.resize(300, 200);
    bool help_shown = false;
    bool still_modal = false;
    int scrolled_to = 0;
    // exec() blocks until the dialog closes, so the steps are queued first and run inside its
    // event loop. Results go into locals and are checked afterwards: a failing QVERIFY in here
    // would leave the lambda before accept(), and exec() would not return.
    QTimer::singleShot(0, &work_window, [&] {
        help.ShowHelp();  // "Справка"
        help_shown = QTest::qWaitForWindowExposed(&help) && help.isVisible();
        // Showing the help must not take over as the active modal widget, so the dialog still has
        // to hold that place.
        still_modal = QApplication::activeModalWidget() == &work_window;
        // A click on the scroll bar's track reaches the help window.
        QScrollBar* bar = help.ScrollBox()->verticalScrollBar();
        // A point 30 pixels above the bar's lower end, below the slider while the page is at the
        // top, so a click there scrolls down. It is mapped to the help window's coordinates
        // because the click is sent to the window, not to the bar; that way it passes through the
        // event handling where modality would block it.
        const QPoint track = bar->mapTo(&help, QPoint(bar->width() / 2, bar->height() - 30));
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, track);
        QTest::qWait(20);
        scrolled_to = bar->value();
        work_window.accept();
    });
    work_window.exec();
    QVERIFY(help_shown);
    QVERIFY(still_modal);
    QVERIFY(scrolled_to > 0);
    QVERIFY(help.isVisible());  // it outlives the work window
}

void HelpWindowTest::ClosingHidesItAndItReturnsWhereItWasScrolled() {
    auto* help = new TfrmHelp9;
    // A QPointer turns null when its object is deleted, which lets the test tell a window that was
    // hidden by close() from one that was destroyed.
    QPointer<TfrmHelp9> alive(help);
    help->ShowHelp();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QScrollBar* bar = help->ScrollBox()->verticalScrollBar();
    // The bar clamps values to its maximum, so the range must reach past 420 or the later
    // comparisons would not see that number.
    QVERIFY(bar->maximum() > 500);
    bar->setValue(420);

    // "Справка" again while it is open changes nothing.
    help->ShowHelp();
    QCOMPARE(bar->value(), 420);
    QVERIFY(help->isVisible());

    help->close();
    QCoreApplication::processEvents();
    QVERIFY(alive);
    QVERIFY(!help->isVisible());

    help->ShowHelp();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // The same bar pointer is read again, since reopening must reuse the existing window and its
    // scroll area.
    QCOMPARE(bar->value(), 420);
    // The window was made without a parent and closing only hides it, so the test frees it itself.
    delete help;
}

}  // namespace vertunya

QTEST_MAIN(vertunya::HelpWindowTest)
#include "help_window_test.moc"
