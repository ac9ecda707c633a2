#include "tasks/ui/browser_window.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "tasks/study_page.h"
#include "text/text_file.h"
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
    // Links are followed here, by hand, so that nothing but local pages is ever opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &StudyPageView::FollowLink);
}

bool StudyPageView::LoadPage(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return false;
    const bool same_page = path == page_path_;
    const int scrolled_to = same_page ? verticalScrollBar()->value() : 0;
    page_path_ = path;
    page_folder_ = fs::path(path).parent_path().string();
    setSearchPaths({QString::fromStdString(page_folder_)});
    // The course's pages are written in Windows-1251 whatever they declare.
    setHtml(ToQString(*bytes));
    if (same_page) {
        // The scroll range is known only once the page is laid out.
        document()->documentLayout()->documentSize();
        verticalScrollBar()->setValue(scrolled_to);
    }
    return true;
}

std::string StudyPageView::LocalFileOf(const QUrl& link) const {
    if (!link.scheme().isEmpty() && !link.isLocalFile()) return {};
    if (link.isLocalFile()) return link.toLocalFile().toStdString();
    const std::string relative = link.path().toStdString();
    if (relative.empty()) return {};
    if (fs::path(relative).is_absolute()) return relative;
    return ResolveDataPath(page_folder_.empty() ? std::string(".") : page_folder_, relative);
}

QVariant StudyPageView::loadResource(int type, const QUrl& name) {
    const std::string path = LocalFileOf(name);
    if (path.empty()) return {};
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return {};
    switch (type) {
        case QTextDocument::ImageResource: {
            QImage image;
            image.loadFromData(ToByteArray(*bytes));
            return image.isNull() ? QVariant() : QVariant(image);
        }
        case QTextDocument::HtmlResource:
        case QTextDocument::StyleSheetResource:
            return ToQString(*bytes);
        default:
            return ToByteArray(*bytes);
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
    emit PageChanged(QString::fromStdString(path));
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
