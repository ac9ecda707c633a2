#pragma once

// The study-page browser: a task's local HTML page (Windows-1251 or UTF-8, with its
// pictures) in a window of its own. The page is shown as plain rich text: no scripts run
// and nothing outside the course's folder of pages is opened.

#include <QDialog>
#include <QImage>
#include <QTextBrowser>
#include <string>

class QLineEdit;
class QUrl;

namespace vertunya {

// Shows local pages and loads their pictures and style sheets from beside them,
// whatever the letter case of the file names on disk.
class StudyPageView : public QTextBrowser {
    Q_OBJECT

  public:
    explicit StudyPageView(QWidget* parent = nullptr);

    // The folder (its links resolved) that every page, picture and link shown must lie in.
    void SetPagesFolder(const std::string& resolved_folder);

    // Loads the page file; false when it cannot be read or lies outside the pages' folder
    // (the view is left as it was). A page beyond the size limit is told of in the view.
    // Loading the page already shown again keeps its scroll position.
    bool LoadPage(const std::string& path);
    const std::string& PagePath() const { return page_path_; }

    // Pictures and style sheets of the page: only local files, found beside the page.
    QVariant loadResource(int type, const QUrl& name) override;

  signals:
    // The pupil followed a link to another local page, which is now shown.
    void PageChanged(const QString& path);

  private:
    void FollowLink(const QUrl& link);
    // The file a relative or file: link of the current page names; empty for others.
    std::string LocalFileOf(const QUrl& link) const;
    QImage TooLargePicture(const std::string& message) const;

    std::string pages_folder_;
    std::string page_path_;
    std::string page_folder_;
};

// One showing of a study page; the caller shows it modally and destroys it.
class TFormBrowser : public QDialog {
    Q_OBJECT

  public:
    // `caption` is Windows-1251 (StudyPageCaption).
    TFormBrowser(const std::string& page_path, const std::string& caption,
                 QWidget* parent = nullptr);

    // True when the page named in EditNum was read and is shown.
    bool PageShown() const { return page_shown_; }

    // Loads the page named in EditNum; called every time the window becomes active.
    void FormActivate();

  protected:
    bool event(QEvent* event) override;

  private:
    QLineEdit* EditNum = nullptr;
    StudyPageView* WebBrowser1 = nullptr;
    bool page_shown_ = false;
};

// Builds the path of the task's study page and, when the page can be read, shows it
// modally in a new browser window captioned by the level. True when it was shown and
// the pupil has closed it; false when there was no page to show (nothing is shown and
// nothing is said then).
bool ShowStudyPage(const std::string& program_dir, int task_number, int level,
                   QWidget* parent = nullptr);

}  // namespace vertunya
