#pragma once

// The welcome window: the program's main window. It shows the picture and the title,
// waits for "Старт" and stays behind every window of the pupil's pass.

#include <QMainWindow>
#include <functional>

#include "host/clock.h"
#include "host/messages.h"
#include "lessons/lesson_state.h"
#include "lessons/pupil_pass.h"
#include "lessons/school_settings.h"

class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

namespace vertunya {

class WelcomePicture;

class TfrmMainExe9 : public QMainWindow, public PupilPassHost {
    Q_OBJECT

  public:
    // beep sounds the system's default beep for the registration dialog.
    TfrmMainExe9(LessonState& state, LessonServices& services, Messages& messages,
                 const Clock& clock, std::function<void()> beep, QWidget* parent = nullptr);

    // Gives the window a menu «Вид», opened by the right mouse button or the menu key, in
    // which the pupil chooses the scale and the field's contrast; `chosen` is told of each
    // choice. `current` is the view in force; unless its scale `is_the_pupils` (the one in
    // the pupil's own file), picking that scale is a choice too. Without it the window has
    // no menu.
    void OfferViewChoice(const ViewChoice& current, bool is_the_pupils,
                         std::function<void(const ViewChoice&)> chosen);

    // PupilPassHost
    void SetWelcomeCaption(std::string_view caption) override;
    void SetStatusPanel(int panel, std::string_view text) override;
    void UsePassStatusFont() override;
    void ShowStartButton() override;
    void HideStartButton() override;
    void StartLessonTimer() override;
    void CloseWelcomeWindow() override;
    bool RunRegistrationDialog() override;
    bool RunTopicDialog() override;
    void RunInformationWindow() override;
    void RunWorkKindDialog() override;
    void RunJournalWindow() override;
    void RunFinishingWindow() override;

  signals:
    // The welcome window has closed: the program ends.
    void WelcomeClosed();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void TimerMainTick();

    LessonState& state_;
    LessonServices& services_;
    Messages& messages_;
    const Clock& clock_;
    std::function<void()> beep_;
    PupilPass pass_;
    WelcomePicture* picture_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* topics_line_;
    QPushButton* btnStart;
    QStatusBar* StatusBar;
    std::array<QLabel*, 3> panels_{};
    QTimer* TimerMain;
    // The menu «Вид», while the pupil may change the view: only before a pass begins.
    QMenu* view_menu_ = nullptr;
    bool activated_once_ = false;
};

}  // namespace vertunya
