/*
 * Settles the scale the windows are drawn at through three environment variables, and saves the
 * pupil's choice of view. AskForScale puts the variables into this process, where they count only
 * if the application object does not exist yet; the functions that read the primary screen need
 * that object. If the screen proves too small, the percent in ScaleFallBack can go to
 * StartAgainWithScale, which hands the same variables to a new process.
 */
#include "app/view_scale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QtGlobal>
#include <cmath>

#include "text/text_pieces.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr char kScaleVariable[] = "QT_SCALE_FACTOR";
constexpr char kFontDpiVariable[] = "QT_FONT_DPI";
constexpr char kDesktopScaleVariable[] = "QT_ENABLE_HIGHDPI_SCALING";

// 125 gives "1.25" and 100 gives "1", with a decimal point in every locale.
QByteArray FactorOf(int percent) { return QByteArray::number(percent / 100.0, 'g', 4); }

}  // namespace

std::string PupilViewFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QFile::encodeName(folder + QStringLiteral("/vertunya/view.ini")).toStdString();
}

bool SaveViewFile(const std::string& path, const ViewChoice& view) {
    const QString name = QFile::decodeName(path.c_str());
    // QSaveFile creates no folders, so a pupil without the configuration folder gets it here; if
    // that fails, the open below fails too.
    QDir().mkpath(QFileInfo(name).absolutePath());
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string text = ViewFileText(view);
    file.write(text.data(), static_cast<qint64>(text.size()));
    // A failed write also makes commit return false and leaves the old file as it was, so the
    // write needs no check of its own.
    return file.commit();
}

int ScaleOfFont(int dots_per_inch) {
    int reached = 100;
    for (const int scale : kScales) {
        // The last match wins, so kScales must rise. Multiplying both sides avoids fractions: 120
        // dpi gives 12000 >= 125 * 96 and reaches 125, while 143 gives 14300 < 150 * 96 and stays
        // there.
        if (dots_per_inch * 100 >= scale * 96) reached = scale;
    }
    return reached;
}

std::vector<std::pair<const char*, QByteArray>> ScaleEnvironment(int percent) {
    return {{kDesktopScaleVariable, "0"},
            {kFontDpiVariable, "96"},
            {kScaleVariable, FactorOf(percent)}};
}

void AskForScale(int percent, bool chosen) {
    bool font_given = false;
    const int font_dpi = qEnvironmentVariableIntValue(kFontDpiVariable, &font_given);
    // A value that is unset or not a whole number leaves font_given false and counts as no larger
    // font.
    const bool larger_font = font_given && font_dpi > 96;
    // A program begun by StartAgainWithScale comes through here as well, and so keeps the scale it
    // was given.
    if (qEnvironmentVariableIsSet(kScaleVariable)) {
        if (larger_font) qputenv(kFontDpiVariable, "96");
        return;
    }
    if (!chosen) {
        if (!larger_font) return;
        // The percent passed in is dropped here: a font of 144 dpi asks for 150, and the font
        // itself goes back to 96 below.
        percent = ScaleOfFont(font_dpi);
    }
    for (const auto& [name, value] : ScaleEnvironment(percent)) qputenv(name, value);
}

int ScreenPixels(int logical, double ratio) {
    // The toolkit rounds pixels / ratio to the logical length, so at 150 % both 1024 and
    // 1025 pixels give 683; a screen's own length is the even one.
    const qreal step = qreal(1) / ratio;
    int found = -1;
    const int last = static_cast<int>(std::ceil((logical + 0.5) * ratio));
    // For 853 at 1.5 the loop tries 1278 to 1281; 1279 and 1280 both round to 853, and the even
    // 1280 replaces 1279.
    for (int pixels = static_cast<int>(std::floor((logical - 0.5) * ratio)); pixels <= last;
         ++pixels) {
        if (qRound(pixels * step) != logical) continue;
        if (found < 0 || (pixels % 2 == 0 && found % 2 != 0)) found = pixels;
    }
    return found < 0 ? static_cast<int>(std::lround(logical * ratio)) : found;
}

int ScaleInForce(int asked) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return asked;
    const int in_force = static_cast<int>(std::lround(screen->devicePixelRatio() * 100));
    for (const int scale : kScales) {
        if (scale == in_force) return scale;
    }
    return asked;
}

std::optional<ScaleFallBack> ScaleTooLargeForTheScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    const double ratio = screen->devicePixelRatio();
    const QSize logical = screen->geometry().size();
    // The sizes compared are logical: 1920 × 1080 at 150 % is 1280 × 720, too low for 768. At a
    // ratio of 1 or less there is nothing to fall back from.
    if (ratio <= 1.0 || (logical.width() >= 1024 && logical.height() >= 768)) return std::nullopt;
    const int width = ScreenPixels(logical.width(), ratio);
    const int height = ScreenPixels(logical.height(), ratio);
    const int in_force = static_cast<int>(std::lround(ratio * 100));
    ScaleFallBack fall_back;
    fall_back.Percent = LargestFittingScale(width, height);
    fall_back.Text =
        Join({"Экран слишком мал для масштаба "_w, IntToText(in_force),
              " %:\rв нём окнам нужен экран не меньше "_w, IntToText(1024LL * in_force / 100), "x",
              IntToText(768LL * in_force / 100), " точек,\rа у этого экрана "_w, IntToText(width),
              "x", IntToText(height), ".\rОкна будут показаны в масштабе "_w,
              IntToText(fall_back.Percent), " %."_w});
    return fall_back;
}

void StartAgainWithScale(int percent, const QString& folder) {
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    // The first argument is the program's own name, which setProgram already supplies.
    process.setArguments(QCoreApplication::arguments().mid(1));
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Exactly the scale asked for: a desktop scale multiplied into it would ask for the same
    // fall-back at every new start.
    for (const auto& [name, value] : ScaleEnvironment(percent)) {
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    process.setProcessEnvironment(environment);
    // Detached, since a child still tied to `process` would be killed when that object is
    // destroyed on return.
    process.startDetached();
}

}  // namespace vertunya
