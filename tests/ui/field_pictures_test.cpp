#include "field_pictures.h"

#include <QImage>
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
    }
};

QTEST_MAIN(FieldPicturesTest)
#include "field_pictures_test.moc"
