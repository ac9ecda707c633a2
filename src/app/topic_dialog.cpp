/*
 * Offers the topics as a group of choice buttons under a greeting, on top of the shared choice
 * dialog. The constructor builds the buttons from the topic names, and Confirm() completes the
 * state and accepts. The state is held by reference and must outlive the dialog.
 */
#include "app/topic_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/window_style.h"
#include "lessons/pass_dialogs.h"
#include "text/text_pieces.h"
#include "text/ui/qt_text.h"
#include "text/win1251_literal.h"

namespace vertunya {

TChooseT9Exe::TChooseT9Exe(LessonState& state, QWidget* parent)
    : ChoiceDialog(state.TopicNumber, parent),
      state_(state),
      NamLab1(new QLabel(this)),
      ChooseBox(new QGroupBox(ToQString(" Выберите тему занятия: "_w), this)) {
    setWindowTitle(ToQString("Выбор темы занятия"_w));
    FixSizeAndCentre(*this, 390, 290);

    NamLab1->setObjectName("NamLab1");
    NamLab1->setFont(TimesPixels(17, true));
    NamLab1->setStyleSheet(QStringLiteral("color: %1").arg(kDarkRed.name()));
    NamLab1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    NamLab1->setGeometry(10, 14, 370, 26);
    NamLab1->setText(ToQString(Join({state.PupilName, "!"})));

    ChooseBox->setObjectName("ChooseBox");
    ChooseBox->setGeometry(30, 52, 330, 170);
    std::vector<std::string> names;
    // Topics are numbered from 1 but the list from 0, so names[0] belongs to topic 1.
    for (int topic = 1; topic <= kTopicCount; ++topic) names.push_back(TopicNameOf(topic));
    MakeChoiceButtons(*ChooseBox, names, {50, 85, 300});

    btnReady->setGeometry(145, 240, 100, 32);
}

void TChooseT9Exe::Confirm() {
    // TopicNumber must already hold the choice here; the name is stored before accept() so that
    // number and name agree once the dialog ends.
    state_.TopicName = TopicNameOf(state_.TopicNumber);
    accept();
}

}  // namespace vertunya
