#include "field_pictures.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

#include "text/win1251.h"

using namespace vertunya;

// The pattern of task 106 of the window fixtures: start (2, 5) facing east, "ШАГ ШАГ".
class FieldPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void PatternIsTheOptimalTraceOnA250PixelField() {
        QTemporaryDir dir;
        PictureRequest request;
        request.program_dir = VERTUNYA_WINDOW_DATA_DIR;
        request.task_number = 106;
        request.optimal_trace = true;
        request.output_path = dir.filePath("p.bmp").toStdString();
        std::ostringstream errors;
        QVERIFY2(MakeFieldPicture(request, errors), errors.str().c_str());
        const QImage picture(QString::fromStdString(request.output_path));
        QCOMPARE(picture.size(), QSize(250, 250));
        // Cells of 20 pixels, centres at 20k + 15 (+1 for the trace line): the trace runs
        // from (2, 5) to (4, 5) and stops there.
        const int y = 5 * 20 + 15 + 1;
        QCOMPARE(QColor(picture.pixel(3 * 20 + 15, y)), QColor(128, 128, 128));
        QCOMPARE(QColor(picture.pixel(4 * 20 + 15 - 3, y)), QColor(128, 128, 128));
        QVERIFY(QColor(picture.pixel(5 * 20 + 15, y)) != QColor(128, 128, 128));
    }

    void FieldAfterAnAlgorithmAndErrors() {
        QTemporaryDir dir;
        std::ostringstream out, err;
        const std::string data = VERTUNYA_WINDOW_DATA_DIR;
        QCOMPARE(RunPicturesTool({"field", "--data", data, "--task", "106", "--out",
                                  dir.filePath("f.png").toStdString()},
                                 out, err),
                 0);
        QCOMPARE(QImage(dir.filePath("f.png")).size(), QSize(250, 250));
        QCOMPARE(RunPicturesTool({"field", "--data", data, "--task", "998", "--out",
                                  dir.filePath("g.png").toStdString()},
                                 out, err),
                 1);
        QCOMPARE(RunPicturesTool({"field", "--task", "x"}, out, err), 2);
        QCOMPARE(RunPicturesTool({}, out, err), 2);
        // Bad use and a missing file are told in Russian with code 2.
        const std::pair<std::vector<std::string>, std::string> mistakes[] = {
            {{"field", "--data", "/no/such/course", "--task", "106", "--out", "x.png"},
             "vertunya-pictures: папки курса /no/such/course нет\n"},
            {{"failed", "--data", data, "--task", "106", "--algorithm", "/no/such.txt", "--out",
              "x.png"},
             "vertunya-pictures: файла алгоритма /no/such.txt нет, или он не читается\n"},
            {{"drwa", "--data", data}, "vertunya-pictures: неизвестная команда «drwa»\n"},
        };
        for (const auto& [args, told] : mistakes) {
            std::ostringstream quiet, complaint;
            QCOMPARE(RunPicturesTool(args, quiet, complaint), 2);
            QVERIFY2(complaint.str().starts_with(told), complaint.str().c_str());
        }
        std::ostringstream help;
        QCOMPARE(RunPicturesTool({"--help"}, help, err), 0);
        QVERIFY(help.str().find("Коды завершения") != std::string::npos);
    }

    // Task 102: start (1, 1) facing east, a movable wall under (3, 3) or right of (3, 4).
    // The algorithm goes down to row 4 and east through (3, 4), which only the second
    // placement blocks.
    void FieldUnderAChosenPlacement() {
        QTemporaryDir dir;
        const auto picture = [&](std::vector<int> placements, const QString& name) {
            PictureRequest request;
            request.program_dir = VERTUNYA_WINDOW_DATA_DIR;
            request.task_number = 102;
            request.placements = std::move(placements);
            request.output_path = dir.filePath(name).toStdString();
            return request;
        };
        std::ostringstream errors;
        PictureRequest before = picture({2}, "before.png");
        QVERIFY2(MakeFieldPicture(before, errors), errors.str().c_str());
        PictureRequest after = picture({1}, "after.png");
        for (const char* line : {"НАЧ", "ПОВОРОТ", "ПОВОРОТ", "ПОВОРОТ", "ШАГ", "ШАГ", "ШАГ",
                                 "ПОВОРОТ", "ШАГ", "ШАГ", "ШАГ", "КОН"}) {
            after.algorithm.push_back(Utf8ToWin1251(line));
        }
        QVERIFY2(MakeFieldPicture(after, errors), errors.str().c_str());
        PictureRequest refused = after;
        refused.placements = {2};
        refused.output_path = dir.filePath("refused.png").toStdString();
        QVERIFY(!MakeFieldPicture(refused, errors));

        // The wall right of (3, 4) runs down from (85, 85), the one under (3, 3) right from
        // (65, 85): each picture draws its placement solid and the other dotted, the trace
        // along row 4 (y 96) crossing neither point looked at.
        const QImage second(dir.filePath("before.png"));
        const QImage first(dir.filePath("after.png"));
        const QColor ghost(192, 192, 192);
        QCOMPARE(QColor(second.pixel(70, 86)), ghost);
        QVERIFY(QColor(second.pixel(86, 90)) != ghost);
        QCOMPARE(QColor(first.pixel(86, 90)), ghost);
        QVERIFY(QColor(first.pixel(70, 86)) != ghost);
        // The run drew its trace along row 4 up to (4, 4).
        QCOMPARE(QColor(first.pixel(3 * 20 + 15, 4 * 20 + 15 + 1)), QColor(128, 128, 128));

        std::ostringstream out, err;
        const std::string data = VERTUNYA_WINDOW_DATA_DIR;
        const std::string file = dir.filePath("x.png").toStdString();
        QCOMPARE(RunPicturesTool(
                     {"field", "--data", data, "--task", "102", "--placement", "2", "--out", file},
                     out, err),
                 0);
        // One wall only; no placement 3; a pattern shows both placements anyway.
        QCOMPARE(RunPicturesTool({"field", "--data", data, "--task", "102", "--placement", "1,2",
                                  "--out", file},
                                 out, err),
                 1);
        for (const char* bad : {"3", "12", "1,", ",1", "", "1,2,1,2"}) {
            QCOMPARE(RunPicturesTool({"field", "--data", data, "--task", "102", "--placement", bad,
                                      "--out", file},
                                     out, err),
                     2);
        }
        QCOMPARE(RunPicturesTool({"patterns", "--data", data, "--placement", "1", "106"}, out, err),
                 2);
    }

    // Task 102 again, judged: the optimal walk is four steps east along row 1 to Б (5, 1).
    // The algorithm jumps down to (3, 3) and looks south: under placement 1 the wall is
    // there and it walks back and right; under placement 2 it steps down once (extra),
    // jumps back and jumps over (3, 1) (missed) before its last step. Only placement 2 fails.
    void FailedCaseShowsThePlacementThatFailedWithThreeKindsOfSegment() {
        QTemporaryDir dir;
        PictureRequest request;
        request.program_dir = VERTUNYA_WINDOW_DATA_DIR;
        request.task_number = 102;
        request.failed_case = true;
        request.output_path = dir.filePath("failed.png").toStdString();
        for (const char* line : {"АЛГОРИТМ ПУТЬ_1",
                                 "НАЧ",
                                 "ШАГ",
                                 "ШАГ",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПРЫЖОК",
                                 "ПРЫЖОК",
                                 "ЕСЛИ впереди стена",
                                 "ТО",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПРЫЖОК",
                                 "ПРЫЖОК",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ШАГ",
                                 "ШАГ",
                                 "ИНАЧЕ",
                                 "ШАГ",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПРЫЖОК",
                                 "ПРЫЖОК",
                                 "ПРЫЖОК",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПОВОРОТ",
                                 "ПРЫЖОК",
                                 "ШАГ",
                                 "ВСЁ",
                                 "КОН"}) {
            request.algorithm.push_back(Utf8ToWin1251(line));
        }
        std::ostringstream errors;
        QVERIFY2(MakeFieldPicture(request, errors), errors.str().c_str());
        const QImage picture(QString::fromStdString(request.output_path));
        // The field of 250 pixels, the legend's line under it, which may be wider.
        QVERIFY(picture.width() >= 250);
        QVERIFY(picture.height() > 250 + 8);
        const QColor grey(128, 128, 128);
        const QColor blue(0, 64, 224);
        const QColor red(224, 0, 0);
        const QColor ghost(192, 192, 192);
        // Cells of 20 pixels: the trace runs through y 36 on row 1 and x 76 in column 3.
        QCOMPARE(QColor(picture.pixel(46, 36)), grey);   // (1, 1)-(2, 1): in both
        QCOMPARE(QColor(picture.pixel(106, 36)), grey);  // (4, 1)-(5, 1): in both
        QCOMPARE(QColor(picture.pixel(83, 36)), blue);   // (3, 1)-(4, 1): missed, a dash
        QVERIFY(QColor(picture.pixel(81, 36)) != blue);  // and a gap between two dashes
        QCOMPARE(QColor(picture.pixel(76, 92)), red);    // (3, 3)-(3, 4): extra
        // Placement 2 stands: the wall right of (3, 4) solid, the one under (3, 3) dotted.
        QCOMPARE(QColor(picture.pixel(70, 86)), ghost);
        QVERIFY(QColor(picture.pixel(86, 90)) != ghost);
        // The executor where the run ended, on Б facing east: its glyph right of the centre.
        int glyph = 0;
        for (int y = 28; y <= 42; ++y) {
            for (int x = 119; x <= 126; ++x) {
                const QColor c(picture.pixel(x, y));
                if (c == QColor(255, 0, 0) || c == QColor(128, 0, 0)) ++glyph;
            }
        }
        QVERIFY(glyph > 3);
        // The legend shows the three pens.
        QSet<QRgb> legend;
        for (int y = 250; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) legend.insert(picture.pixel(x, y));
        }
        for (int y = 0; y < 250; ++y) {
            for (int x = 250; x < picture.width(); ++x) {
                QCOMPARE(QColor(picture.pixel(x, y)), ghost);  // beside the field: plain
            }
        }
        QVERIFY(legend.contains(grey.rgb()));
        QVERIFY(legend.contains(blue.rgb()));
        QVERIFY(legend.contains(red.rgb()));

        // A right solution fails nowhere: there is nothing to draw.
        PictureRequest right = request;
        right.algorithm.clear();
        for (const char* line : {"НАЧ", "ШАГ", "ШАГ", "ШАГ", "ШАГ", "КОН"}) {
            right.algorithm.push_back(Utf8ToWin1251(line));
        }
        right.output_path = dir.filePath("right.png").toStdString();
        QVERIFY(!MakeFieldPicture(right, errors));
        QVERIFY(!QFile::exists(dir.filePath("right.png")));

        std::ostringstream out, err;
        const std::string data = VERTUNYA_WINDOW_DATA_DIR;
        QCOMPARE(RunPicturesTool({"failed", "--data", data, "--task", "102", "--out",
                                  dir.filePath("x.png").toStdString()},
                                 out, err),
                 2);
    }
};

QTEST_MAIN(FieldPicturesTest)
#include "field_pictures_test.moc"
