// The study-page browser and the hint button's rule, on a course folder holding one
// Windows-1251 page with a picture.

#include "tasks/ui/browser_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>

#include "host/file_io.h"
#include "support/fakes.h"
#include "support/planted_link.h"
#include "tasks/study_page.h"
#include "text/text_pieces.h"
#include "text/win1251.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;

const std::string kCourse = std::string(VERTUNYA_TEST_DATA_DIR) + "/study_pages";

// Runs `inspect` on the modal window as soon as it is shown, then closes it.
void WhenModalShown(std::function<void(QWidget*)> inspect, bool* seen) {
    *seen = false;
    QTimer::singleShot(0, [inspect = std::move(inspect), seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        *seen = true;
        inspect(modal);
        modal->close();
    });
}

StudyPageView* ViewOf(QWidget* window) { return window->findChild<StudyPageView*>("WebBrowser1"); }

}  // namespace

class BrowserWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void ShowsTheWindows1251PageWithItsPicture();
    void MissingPageShowsNothing();
    void BecomingActiveLoadsThePageAgainWhereItWasScrolled();
    void FollowsLocalLinksOnlyAndKeepsThemInEditNum();
    void HintButtonMakesAStudyTaskOnlyAfterThePageWasShown();
    void ShowsNothingFromOutsideThePagesFolder();
    void ShowsAUtf8PageAndTellsOfAPageTooLarge();
};

void BrowserWindowTest::ShowsTheWindows1251PageWithItsPicture() {
    bool seen = false;
    QString caption;
    QString text;
    QImage picture;
    QString edit_num;
    bool edit_num_visible = true;
    QSize size;
    WhenModalShown(
        [&](QWidget* window) {
            caption = window->windowTitle();
            size = window->size();
            StudyPageView* view = ViewOf(window);
            text = view->toPlainText();
            view->grab();  // lays the page out, which loads its pictures
            picture = view->document()
                          ->resource(QTextDocument::ImageResource, QUrl("Images/Vertunya.BMP"))
                          .value<QImage>();
            auto* field = window->findChild<QLineEdit*>("EditNum");
            edit_num = field->text();
            edit_num_visible = field->isVisible();
        },
        &seen);
    QVERIFY(ShowStudyPage(kCourse, 7, 2));
    QVERIFY(seen);
    QCOMPARE(caption, QString::fromUtf8("Задачи 2-го уровня сложности"));
    QCOMPARE(size, QSize(820, 569));
    QVERIFY2(text.contains(QString::fromUtf8("Учебная задача 7: обход стены")), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("Ёлка, ёж и ВСЁ")));
    QVERIFY(!text.contains(QString::fromUtf8("скрипт")));
    // The page names its picture in another letter case than the file on disk.
    QCOMPARE(picture.size(), QSize(20, 10));
    QCOMPARE(picture.pixelColor(5, 5), QColor(255, 0, 0));
    QVERIFY(!edit_num_visible);
    QCOMPARE(fs::path(edit_num.toStdString()), fs::path(kCourse) / "Tasks" / "Hel" / "p7p1.htm");
}

void BrowserWindowTest::MissingPageShowsNothing() {
    bool seen = false;
    WhenModalShown([](QWidget*) {}, &seen);
    QVERIFY(!ShowStudyPage(kCourse, 8, 1));
    QCoreApplication::processEvents();
    QVERIFY(!seen);
    QVERIFY(!ShowStudyPage(kCourse + "/nowhere", 7, 1));
}

void BrowserWindowTest::BecomingActiveLoadsThePageAgainWhereItWasScrolled() {
    const QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const fs::path dir = temporary.path().toStdString();
    fs::create_directories(dir);
    const std::string page = (dir / "p3p1.htm").string();
    const auto write_page = [&](const char* word) {
        std::string html = "<html><body>";
        for (int i = 0; i < 100; ++i) html += Join({"<p>", word, " ", IntToText(i), "</p>"});
        html += "</body></html>";
        QCOMPARE(WriteFileReplacing(page, Utf8ToWin1251(html)), SaveResult::Saved);
    };
    write_page("первый");

    TFormBrowser window(page, Utf8ToWin1251("Задачи 1-го уровня сложности"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StudyPageView* view = ViewOf(&window);
    QVERIFY(window.PageShown());
    QVERIFY(view->toPlainText().contains(QString::fromUtf8("первый 99")));
    view->verticalScrollBar()->setValue(300);
    QCOMPARE(view->verticalScrollBar()->value(), 300);

    // The page changes on disk while the pupil is in another window.
    write_page("второй");
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    QVERIFY(view->toPlainText().contains(QString::fromUtf8("второй 99")));
    QVERIFY(!view->toPlainText().contains(QString::fromUtf8("первый")));
    QCOMPARE(view->verticalScrollBar()->value(), 300);

    // A page that has gone keeps what is shown.
    fs::remove(page);
    QCoreApplication::sendEvent(&window, &activate);
    QVERIFY(view->toPlainText().contains(QString::fromUtf8("второй 99")));
}

void BrowserWindowTest::FollowsLocalLinksOnlyAndKeepsThemInEditNum() {
    const std::string first = StudyPagePath(kCourse, 7);
    TFormBrowser window(first, Utf8ToWin1251("Задачи 1-го уровня сложности"));
    StudyPageView* view = ViewOf(&window);
    auto* edit_num = window.findChild<QLineEdit*>("EditNum");

    emit view->anchorClicked(QUrl("http://example.org/"));
    QVERIFY(view->toPlainText().contains(QString::fromUtf8("Учебная задача 7")));
    QCOMPARE(view->loadResource(QTextDocument::ImageResource, QUrl("http://example.org/a.gif"))
                 .value<QImage>()
                 .size(),
             QSize(1, 1));

    emit view->anchorClicked(QUrl("p7p2.htm"));
    QVERIFY(view->toPlainText().contains(QString::fromUtf8("Вторая страница")));
    QCOMPARE(fs::path(edit_num->text().toStdString()),
             fs::path(kCourse) / "Tasks" / "Hel" / "p7p2.htm");

    // Becoming active again shows the page the pupil went to.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    QVERIFY(view->toPlainText().contains(QString::fromUtf8("Вторая страница")));
}

void BrowserWindowTest::HintButtonMakesAStudyTaskOnlyAfterThePageWasShown() {
    struct Case {
        int task_number;
        bool study_task;
        bool expected_study_task;
        bool expected_window;
    };
    const Case cases[] = {
        {7, false, true, true},    // the page was shown and closed: no points any more
        {8, false, false, false},  // no page: the box, and the task stays ordinary
        {8, true, true, false},    // a study task without a page: the box
    };
    for (const Case& c : cases) {
        testing::ScriptedMessages messages;
        bool seen = false;
        WhenModalShown([](QWidget*) {}, &seen);
        const bool study = FixToolButtonKeyClick(
            c.study_task, [&] { return ShowStudyPage(kCourse, c.task_number, 1); }, messages);
        QCoreApplication::processEvents();
        QCOMPARE(study, c.expected_study_task);
        QCOMPARE(seen, c.expected_window);
        QCOMPARE(messages.shown.size(), std::size_t(c.expected_window ? 0 : 1));
        if (!c.expected_window) {
            QCOMPARE(QString::fromStdString(messages.shown[0].text),
                     QString::fromUtf8("Подсказка по задаче отсутствует. Используйте пункт "
                                       "меню \"Оптимально\""));
            QCOMPARE(QString::fromStdString(messages.shown[0].caption),
                     QString::fromUtf8("Сообщение"));
        }
    }
}

// A course whose page names pictures and pages outside Tasks\Hel in every way a page
// can: none is loaded and no link to them is followed.
void BrowserWindowTest::ShowsNothingFromOutsideThePagesFolder() {
    const QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const fs::path dir = temporary.path().toStdString();
    fs::create_directories(dir / "Tasks" / "Hel");
    const std::string secret_page = "<html><body>Чужая страница</body></html>";
    QCOMPARE(WriteFileReplacing((dir / "outside.htm").string(), Utf8ToWin1251(secret_page)),
             SaveResult::Saved);
    fs::copy_file(fs::path(kCourse) / "Tasks" / "Hel" / "images" / "vertunya.bmp",
                  dir / "outside.bmp");
    const testing::LinksRemovedBelow planted(dir);
    QVERIFY(testing::PlantLink(dir / "outside.htm", dir / "Tasks" / "Hel" / "link.htm"));
    QVERIFY(testing::PlantLink(dir, dir / "Tasks" / "Hel" / "up"));
    const std::string page = (dir / "Tasks" / "Hel" / "p1p1.htm").string();
    QCOMPARE(WriteFileReplacing(page, Utf8ToWin1251("<html><body>Своя страница</body></html>")),
             SaveResult::Saved);

    TFormBrowser window(page, Utf8ToWin1251("Задачи 1-го уровня сложности"));
    StudyPageView* view = ViewOf(&window);
    QVERIFY(window.PageShown());
    const QString outside_bmp = QString::fromStdString((dir / "outside.bmp").string());
    const QString outside_htm = QString::fromStdString((dir / "outside.htm").string());
    const QUrl links[] = {
        QUrl("/etc/passwd"),
        QUrl::fromLocalFile("/etc/passwd"),
        QUrl::fromLocalFile(outside_bmp),
        QUrl("../../outside.bmp"),
        QUrl("up/outside.bmp"),
        QUrl("../../outside.htm"),
        QUrl::fromLocalFile(outside_htm),
        QUrl("link.htm"),
        QUrl("up/outside.htm"),
    };
    for (const QUrl& link : links) {
        // An empty picture and an empty page: given nothing at all, the text document
        // would open the file by itself.
        const QImage picture =
            view->loadResource(QTextDocument::ImageResource, link).value<QImage>();
        QCOMPARE(picture.size(), QSize(1, 1));
        QCOMPARE(view->loadResource(QTextDocument::HtmlResource, link), QVariant(QString("")));
        emit view->anchorClicked(link);
        QVERIFY2(view->toPlainText().contains(QString::fromUtf8("Своя страница")),
                 qPrintable(link.toString()));
    }
    // The course's own picture, by a link that stays inside, is shown.
    fs::copy_file(dir / "outside.bmp", dir / "Tasks" / "Hel" / "own.bmp");
    QVERIFY(view->loadResource(QTextDocument::ImageResource, QUrl("./own.bmp"))
                .value<QImage>()
                .width() > 1);
}

void BrowserWindowTest::ShowsAUtf8PageAndTellsOfAPageTooLarge() {
    const QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const fs::path dir = temporary.path().toStdString();
    fs::create_directories(dir);
    const std::string page = (dir / "p2p1.htm").string();
    // The charset says UTF-8: shown as UTF-8 even though the text is all ASCII but one word.
    QCOMPARE(WriteFileReplacing(page,
                                "<html><head><meta charset=\"utf-8\"></head>"
                                "<body>Страница в UTF-8</body></html>"),
             SaveResult::Saved);
    {
        TFormBrowser window(page, Utf8ToWin1251("Задачи 1-го уровня сложности"));
        QVERIFY(ViewOf(&window)->toPlainText().contains(QString::fromUtf8("Страница в UTF-8")));
    }
    // A page beyond the limit is not laid out: the window tells of it at once.
    QCOMPARE(WriteFileReplacing(page, std::string(kStudyPageLimit + 1, 'x')), SaveResult::Saved);
    QElapsedTimer timer;
    timer.start();
    TFormBrowser window(page, Utf8ToWin1251("Задачи 1-го уровня сложности"));
    QVERIFY(window.PageShown());
    QCOMPARE(ViewOf(&window)->toPlainText(),
             QString::fromUtf8("Файл p2p1.htm слишком велик: в нём больше 1 МБ.\nТакой файл "
                               "не читается."));
    QVERIFY(timer.elapsed() < 1000);
    // So is a small page of very many tags: thousands of pictures take minutes to lay out.
    std::string pictures = "<html><body>";
    for (std::size_t i = 0; i <= kStudyPageTagLimit; ++i) pictures += "<img src=\"a.png\">";
    QCOMPARE(WriteFileReplacing(page, pictures), SaveResult::Saved);
    timer.restart();
    TFormBrowser busy(page, Utf8ToWin1251("Задачи 1-го уровня сложности"));
    QCOMPARE(ViewOf(&busy)->toPlainText(),
             QString::fromUtf8("Файл p2p1.htm слишком сложен: в нём больше 2000 тегов.\nТакой "
                               "файл не читается."));
    QVERIFY(timer.elapsed() < 1000);

    // A picture beyond its limit is not read: its message stands in its place.
    QCOMPARE(WriteFileReplacing(page, "<html><body><img src=\"big.bmp\"></body></html>"),
             SaveResult::Saved);
    QCOMPARE(
        WriteFileReplacing((dir / "big.bmp").string(), std::string(kPagePictureLimit + 1, 'B')),
        SaveResult::Saved);
    TFormBrowser with_picture(page, Utf8ToWin1251("Задачи 1-го уровня сложности"));
    StudyPageView* view = ViewOf(&with_picture);
    view->grab();
    const QImage told =
        view->document()->resource(QTextDocument::ImageResource, QUrl("big.bmp")).value<QImage>();
    QVERIFY2(told.width() > 100 && told.height() > 20, qPrintable(QString::number(told.width())));
    int dark = 0;
    for (int y = 6; y < told.height() - 6; ++y) {
        for (int x = 6; x < told.width() - 6; ++x) dark += told.pixelColor(x, y).value() < 100;
    }
    QVERIFY(dark > 0);
}

}  // namespace vertunya

QTEST_MAIN(vertunya::BrowserWindowTest)
#include "browser_window_test.moc"
