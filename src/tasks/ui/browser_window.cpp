#include "tasks/ui/browser_window.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "host/file_io.h"
#include "tasks/study_page.h"
#include "text/ui/qt_text.h"

namespace vertunya {

namespace fs = std::filesystem;

namespace {

QByteArray ToByteArray(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool IsPageFile(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension == ".htm" || extension == ".html";
}

}  // namespace

StudyPageView::StudyPageView(QWidget* parent) : QTextBrowser(parent) {
    // Links are followed here, by hand, so that nothing but the course's pages is opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &StudyPageView::FollowLink);
}

void StudyPageView::SetPagesFolder(const std::string& resolved_folder) {
    pages_folder_ = resolved_folder;
}

bool StudyPageView::LoadPage(const std::string& path) {
    const std::string file = StudyPageFile(pages_folder_, pages_folder_, path);
    if (file.empty()) return false;
    const BoundedRead read = ReadBoundedFile(file, kStudyPageLimit);
    if (read.Status == ReadStatus::Unreadable) return false;
    const bool same_page = file == page_path_;
    const int scrolled_to = same_page ? verticalScrollBar()->value() : 0;
    page_path_ = file;
    page_folder_ = fs::path(file).parent_path().string();
    // Laying out a page too large or of too many tags would stop the window for seconds.
    const std::string name = PathText(fs::path(file).filename().string());
    if (read.Status == ReadStatus::TooLarge) {
        setPlainText(ToQString(TooLargeFileText(name, kStudyPageLimit)));
        return true;
    }
    if (static_cast<std::size_t>(std::count(read.Bytes.begin(), read.Bytes.end(), '<')) >
        kStudyPageTagLimit) {
        setPlainText(ToQString(TooManyTagsText(name, kStudyPageTagLimit)));
        return true;
    }
    setHtml(PageToQString(read.Bytes));
    if (same_page) {
        // The scroll range is known only once the page is laid out.
        document()->documentLayout()->documentSize();
        verticalScrollBar()->setValue(scrolled_to);
    }
    return true;
}

std::string StudyPageView::LocalFileOf(const QUrl& link) const {
    if (!link.scheme().isEmpty() && !link.isLocalFile()) return {};
    const std::string target =
        link.isLocalFile() ? link.toLocalFile().toStdString() : link.path().toStdString();
    return StudyPageFile(pages_folder_, page_folder_, target);
}

// A picture too large to read is shown as its message, where the picture would stand, so
// that the page tells which file it could not show.
QImage StudyPageView::TooLargePicture(const std::string& message) const {
    const QString text = ToQString(message);
    const QFontMetrics metrics(font());
    const QRect room = metrics.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, text);
    QImage image(room.width() + 12, room.height() + 12, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::darkRed);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(room.translated(6, 6), Qt::TextWordWrap, text);
    return image;
}

QVariant StudyPageView::loadResource(int type, const QUrl& name) {
    // What is not given here the text document would look for by itself, by the name as
    // written and relative to the current folder: so a picture or page refused here is
    // answered with an empty one, never with nothing.
    const auto nothing = [type]() -> QVariant {
        if (type == QTextDocument::ImageResource) {
            QImage blank(1, 1, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            return blank;
        }
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
            return QString(QLatin1String(""));
        }
        return QByteArray("");
    };
    const std::string path = LocalFileOf(name);
    if (path.empty()) return nothing();
    const std::size_t limit =
        type == QTextDocument::ImageResource ? kPagePictureLimit : kStudyPageLimit;
    const BoundedRead read = ReadBoundedFile(path, limit);
    if (read.Status == ReadStatus::TooLarge && type == QTextDocument::ImageResource) {
        return TooLargePicture(
            TooLargeFileText(PathText(fs::path(path).filename().string()), kPagePictureLimit));
    }
    if (read.Status != ReadStatus::Read) return nothing();
    switch (type) {
        case QTextDocument::ImageResource: {
            QImage image;
            image.loadFromData(ToByteArray(read.Bytes));
            return image.isNull() ? nothing() : QVariant(image);
        }
        case QTextDocument::HtmlResource:
        case QTextDocument::StyleSheetResource:
            return PageToQString(read.Bytes);
        default:
            return ToByteArray(read.Bytes);
    }
}

void StudyPageView::FollowLink(const QUrl& link) {
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const std::string path = LocalFileOf(link);
    if (path.empty() || !IsPageFile(path) || !LoadPage(path)) return;
    if (link.hasFragment()) scrollToAnchor(link.fragment());
    emit PageChanged(QString::fromStdString(page_path_));
}

TFormBrowser::TFormBrowser(const std::string& page_path, const std::string& caption,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFormBrowser"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(ToQString(caption));

    // The page path travels in a hidden field, as the page being shown.
    EditNum = new QLineEdit(this);
    EditNum->setObjectName(QStringLiteral("EditNum"));
    EditNum->setText(QString::fromStdString(page_path));
    EditNum->hide();

    WebBrowser1 = new StudyPageView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The page's own folder, the course's Tasks\Hel, bounds all that the pupil may see.
    WebBrowser1->SetPagesFolder(ResolvedFolder(fs::path(page_path).parent_path().string()));
    connect(WebBrowser1, &StudyPageView::PageChanged, EditNum, &QLineEdit::setText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    // The window is 839 x 612 with its frame; the page fills the inside.
    resize(820, 569);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(839 / 2, 612 / 2));
    }
    FormActivate();
}

void TFormBrowser::FormActivate() {
    page_shown_ = WebBrowser1->LoadPage(EditNum->text().toStdString()) || page_shown_;
}

bool TFormBrowser::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

bool ShowStudyPage(const std::string& program_dir, int task_number, int level, QWidget* parent) {
    const std::string path = StudyPagePath(program_dir, task_number);
    if (!FileExists(path)) return false;
    auto window = std::make_unique<TFormBrowser>(path, StudyPageCaption(level), parent);
    if (!window->PageShown()) return false;
    window->exec();
    return true;
}

}  // namespace vertunya
