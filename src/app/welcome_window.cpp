#include "app/welcome_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <memory>

#include "app/finishing_window.h"
#include "app/information_window.h"
#include "app/journal_window.h"
#include "app/registration_dialog.h"
#include "app/topic_dialog.h"
#include "app/welcome_picture.h"
#include "app/window_style.h"
#include "app/work_kind_dialog.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

namespace {

constexpr int kWidth = 920;
constexpr int kHeight = 690;
// Widths of the status panels from left to right. The first two are fixed; the third is only a
// minimum, because that panel also takes the width left over.
constexpr std::array<int, 3> kPanelWidths = {250, 300, 150};

// The colour of a label's text through its palette: a style sheet would look the same but
// costs the window a style sheet style of its own, parsed and polished before it can show.
void SetTextColour(QLabel& label, const QColor& colour) {
    // Starting from the label's own palette keeps its other colours; only the text role changes.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

}  // namespace

// The references are kept, so state, services, messages and clock must outlive the window. pass_
// receives *this before the widget pointers are set, so its constructor must not call back into
// the host.
TfrmMainExe9::TfrmMainExe9(LessonState& state, LessonServices& services, Messages& messages,
                           const Clock& clock, std::function<void()> beep, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      state_(state),
      services_(services),
      messages_(messages),
      clock_(clock),
      beep_(std::move(beep)),
      pass_(state, *this, services, messages),
      picture_(new WelcomePicture),
      title_(new QLabel),
      subtitle_(new QLabel),
      topics_line_(new QLabel),
      btnStart(new QPushButton(ToQString("Старт"_w))),
      StatusBar(new QStatusBar),
      TimerMain(new QTimer(this)) {
    setObjectName("frmMainExe9");
    auto* central = new QWidget;
    setCentralWidget(central);
    setStatusBar(StatusBar);
    StatusBar->setObjectName("StatusBar");
    // The window has a fixed size, so a grip for resizing would have nothing to do.
    StatusBar->setSizeGripEnabled(false);
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel;
        // Object names count from 1, StatusPanel1 to StatusPanel3, like the panel numbers
        // SetStatusPanel takes.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumHeight(22);
        // As in a status bar of the desktop, the last panel reaches to the window's edge, so
        // that the countdown is never cut.
        const bool last = i + 1 == panels_.size();
        if (last) {
            panel->setMinimumWidth(kPanelWidths[i]);
        } else {
            panel->setFixedWidth(kPanelWidths[i]);
        }
        // Only the last panel has a stretch factor, so the spare width goes to it alone.
        StatusBar->addWidget(panel, last ? 1 : 0);
        panels_[i] = panel;
    }
    FixSizeAndCentre(*this, kWidth, kHeight);

    // The child widgets were created without a parent; giving them one here places them in the
    // central widget and lets it delete them.
    picture_->setParent(central);
    picture_->setObjectName("WelcomePicture");
    picture_->setGeometry(0, 0, kWidth, WelcomePicture::kHeight);

    const QColor ink(20, 40, 110);
    title_->setParent(central);
    title_->setObjectName("TitleLab");
    title_->setFont(TimesPixels(40, true));
    SetTextColour(*title_, ink);
    title_->setAlignment(Qt::AlignCenter);
    title_->setText(ToQString("«Вертуня-Уроки» 1.1"_w));
    // The rows below the picture are placed by hand, which works because the window cannot be
    // resized. From y = 440 down, the title takes 448..498, the subtitle 498..528, the topics
    // 530..556 and the button 568..610; the status bar lies under them.
    title_->setGeometry(0, WelcomePicture::kHeight + 8, kWidth, 50);

    subtitle_->setParent(central);
    subtitle_->setObjectName("SubtitleLab");
    subtitle_->setFont(TimesPixels(22, true));
    SetTextColour(*subtitle_, kDarkRed);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setText(ToQString("Уроки с графическим исполнителем «Вертуня»"_w));
    subtitle_->setGeometry(0, WelcomePicture::kHeight + 58, kWidth, 30);

    topics_line_->setParent(central);
    topics_line_->setObjectName("TopicsLab");
    topics_line_->setFont(TimesPixels(17, false));
    topics_line_->setAlignment(Qt::AlignCenter);
    topics_line_->setText(ToQString(
        "Линейные алгоритмы  •  Вспомогательные алгоритмы  •  Ветвления  •  Циклы  •  Сложные алгоритмы"_w));
    topics_line_->setGeometry(0, WelcomePicture::kHeight + 90, kWidth, 26);

    btnStart->setParent(central);
    btnStart->setObjectName("btnStart");
    QFont start_font = btnStart->font();
    start_font.setBold(true);
    start_font.setPointSize(14);
    btnStart->setFont(start_font);
    // Half the button's width is taken from the middle: 460 - 80 = 380, so it spans 380..540 of
    // 920.
    btnStart->setGeometry(kWidth / 2 - 80, WelcomePicture::kHeight + 128, 160, 42);
    connect(btnStart, &QPushButton::clicked, this, [this] { pass_.StartPressed(); });
    // Pupils press Enter on the focused "Старт" as on any button of the desktop.
    btnStart->installEventFilter(this);

    TimerMain->setObjectName("TimerMain");
    // The timer is only prepared here; it runs from StartLessonTimer until a tick asks for a stop.
    TimerMain->setInterval(1000);
    connect(TimerMain, &QTimer::timeout, this, &TfrmMainExe9::TimerMainTick);
}

void TfrmMainExe9::OfferViewChoice(const ViewChoice& current, bool is_the_pupils,
                                   std::function<void(const ViewChoice&)> chosen) {
    // A menu of the window itself, opened by the right mouse button or the menu key: the
    // window keeps its look, and the choice is at hand wherever the pupil clicks.
    view_menu_ = new QMenu(ToQString("Вид"_w), this);
    view_menu_->setObjectName("ViewMenu");
    setContextMenuPolicy(Qt::CustomContextMenu);
    setToolTip(ToQString("Правая кнопка мыши: крупнее окна и контраст поля"_w));
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (view_menu_->isEnabled()) view_menu_->popup(mapToGlobal(at));
    });
    auto* scales = new QActionGroup(view_menu_);
    const std::array<std::string_view, std::size(kScales)> names = {
        "Обычный размер"_w, "Крупнее: 125 %"_w, "Крупнее: 150 %"_w, "Вдвое крупнее: 200 %"_w};
    auto view = std::make_shared<ViewChoice>(current);
    auto tell = std::make_shared<std::function<void(const ViewChoice&)>>(std::move(chosen));
    // A scale the pupil did not choose (the desktop's, or the one a too small screen fell
    // back to) becomes the pupil's own when picked, so that the fall-back is not told again
    // at every start.
    auto kept = std::make_shared<bool>(is_the_pupils);
    for (std::size_t i = 0; i < names.size(); ++i) {
        QAction* item = view_menu_->addAction(ToQString(names[i]));
        item->setObjectName(QStringLiteral("ViewScale%1").arg(kScales[i]));
        item->setCheckable(true);
        item->setChecked(kScales[i] == current.ScalePercent);
        scales->addAction(item);
        connect(item, &QAction::triggered, this, [view, tell, kept, scale = kScales[i]] {
            if (view->ScalePercent == scale && *kept) return;
            view->ScalePercent = scale;
            *kept = true;
            (*tell)(*view);
        });
    }
    view_menu_->addSeparator();
    QAction* contrast = view_menu_->addAction(ToQString("Высокий контраст поля"_w));
    contrast->setObjectName("ViewHighContrast");
    contrast->setCheckable(true);
    contrast->setChecked(current.HighContrast);
    connect(contrast, &QAction::toggled, this, [view, tell, kept](bool on) {
        view->HighContrast = on;
        *kept = true;
        (*tell)(*view);
    });
}

void TfrmMainExe9::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (activated_once_) return;
    activated_once_ = true;
    // The folder's name stays in the file system's own encoding: it is used to open files,
    // and messages turn it into text themselves.
    const QByteArray folder = QFile::encodeName(QDir::toNativeSeparators(QDir::currentPath()));
    pass_.WelcomeActivated(
        std::string(folder.constData(), static_cast<std::size_t>(folder.size())));
}

bool TfrmMainExe9::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnStart && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the number pad. Outside a QDialog a push
        // button is not an auto-default button, so it cannot be relied on to react to them itself.
        // Returning true ends the event here, so one key press gives no more than one click.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnStart->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMainExe9::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // The base class runs first because it settles whether the event is accepted; a refused close
    // must not announce the end of the program.
    if (event->isAccepted()) emit WelcomeClosed();
}

void TfrmMainExe9::TimerMainTick() {
    const CountdownTick tick = services_.TimerMainTick();
    // The text is set before the stop is looked at, so the last tick's text stays in the panel.
    // Ticks also arrive while a modal window is open, because exec() runs an event loop of its
    // own.
    SetStatusPanel(3, tick.PanelText);
    if (tick.Stop) TimerMain->stop();
}

void TfrmMainExe9::SetWelcomeCaption(std::string_view caption) {
    setWindowTitle(ToQString(caption));
}

void TfrmMainExe9::SetStatusPanel(int panel, std::string_view text) {
    // Panels count from 1, so panel 3 is panels_[2]. A number outside 1..3 is ignored.
    if (panel < 1 || panel > static_cast<int>(panels_.size())) return;
    panels_[static_cast<std::size_t>(panel - 1)]->setText(ToQString(text));
}

void TfrmMainExe9::UsePassStatusFont() {
    for (QLabel* panel : panels_) {
        // Each panel's own font is changed in size and weight only, so its family stays as it was.
        QFont font = panel->font();
        font.setPointSize(10);
        font.setBold(true);
        panel->setFont(font);
    }
}

void TfrmMainExe9::ShowStartButton() {
    if (view_menu_ != nullptr) view_menu_->setEnabled(true);
    btnStart->show();
    btnStart->setFocus(Qt::OtherFocusReason);
}

void TfrmMainExe9::HideStartButton() {
    // A change of scale starts the program again, which a pass must not undergo.
    if (view_menu_ != nullptr) view_menu_->setEnabled(false);
    btnStart->hide();
}

void TfrmMainExe9::StartLessonTimer() { TimerMain->start(); }

// Goes through closeEvent like the title bar's close box, so WelcomeClosed is emitted in this case
// too.
void TfrmMainExe9::CloseWelcomeWindow() { close(); }

bool TfrmMainExe9::RunRegistrationDialog() {
    TRegistrExe9Form dialog(state_, messages_, beep_, this);
    // exec() returns only after the dialog has closed. False tells the pass that the pupil left it
    // without confirming.
    return dialog.exec() == QDialog::Accepted;
}

bool TfrmMainExe9::RunTopicDialog() {
    TChooseT9Exe dialog(state_, this);
    return dialog.exec() == QDialog::Accepted;
}

void TfrmMainExe9::RunInformationWindow() {
    TWishExe9Form window(state_, services_, this);
    window.exec();
}

void TfrmMainExe9::RunWorkKindDialog() {
    TTaskExe9Form dialog(state_, this);
    // The result code is dropped: the choice reaches the pass through state_, not through a return
    // value.
    dialog.exec();
}

void TfrmMainExe9::RunJournalWindow() {
    TJourMyForm window(state_, this);
    window.exec();
}

void TfrmMainExe9::RunFinishingWindow() {
    TStopMyForm window(state_, clock_, this);
    window.exec();
}

}  // namespace vertunya
