/*
 * Turns calls made in reading order into labels stacked in one vertical layout. The public methods
 * append to that layout at once, so the order of calls is the order on the page, and End comes
 * last. The Make helpers only create and style a label; their callers decide where it goes, which
 * lets the same label stand alone or inside a row. Widgets belong to the page, not to the builder,
 * which may be gone before the page is shown.
 */
#include "tasks/ui/help_page.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"

namespace vertunya {

namespace {

constexpr int kTextPixelSize = 16;

QFont TextFont() {
    QFont font = ArialFont();
    font.setPixelSize(kTextPixelSize);
    return font;
}

}  // namespace

// Giving the page to the layout's constructor installs it there, so the page owns it; page must
// not be null and must not have a layout yet.
HelpPage::HelpPage(QWidget* page) : page_(page), layout_(new QVBoxLayout(page)) {
    layout_->setContentsMargins(16, 12, 16, 16);
    layout_->setSpacing(6);
}

QLabel* HelpPage::Heading(const char* text, bool underlined, const char* name) {
    auto* label = new QLabel(U8(text), page_);
    label->setObjectName(QString::fromUtf8(name));
    QFont font = TextFont();
    font.setBold(true);
    font.setUnderline(underlined);
    label->setFont(font);
    label->setWordWrap(true);
    // The extra gap parts a heading from the section above it; on an empty page there is none, so
    // the first heading starts right at the top margin.
    if (layout_->count() > 0) layout_->addSpacing(14);
    layout_->addWidget(label);
    return label;
}

QLabel* HelpPage::Text(const char* text) {
    QLabel* label = MakeText(text);
    layout_->addWidget(label);
    return label;
}

QLabel* HelpPage::Lines(const char* text) { return Lines(U8(text)); }

QLabel* HelpPage::Lines(const QString& text) {
    QLabel* label = MakeLines(text);
    layout_->addWidget(label);
    return label;
}

void HelpPage::LinesSideBySide(const QStringList& columns) {
    auto* row = new QHBoxLayout;
    for (const QString& column : columns) {
        if (row->count() > 0) row->addSpacing(24);
        row->addWidget(MakeLines(column));
    }
    // The stretch takes up the spare width, so the columns stay together at the left.
    row->addStretch(1);
    layout_->addLayout(row);
}

void HelpPage::FieldPictures() {
    auto* row = new QHBoxLayout;
    row->addSpacing(24);
    const auto column = [&](const QImage& image, const char* name, const char* caption) {
        auto* box = new QVBoxLayout;
        box->addWidget(MakePicture(image, name), 0, Qt::AlignHCenter);
        QLabel* text = MakeText(caption);
        text->setAlignment(Qt::AlignHCenter);
        box->addWidget(text);
        row->addLayout(box);
    };
    column(HelpStartPicture(), "PictureStart", "В начале");
    row->addSpacing(40);
    column(HelpPatternPicture(), "PicturePattern", "Образец");
    row->addStretch(1);
    layout_->addLayout(row);
}

// The button face is 24 x 23 and the picture 16 x 16 at (4, 3), which leaves 4 pixels left, right
// and below and 3 above. White top and left edges with grey right and bottom ones make it look
// raised.
void HelpPage::RunButton(RunButtonPicture picture, const char* name, const char* text) {
    auto* row = new QHBoxLayout;
    row->addSpacing(8);
    QImage button(24, 23, QImage::Format_RGB32);
    button.fill(page_->palette().color(QPalette::Button));
    {
        QPainter painter(&button);
        painter.setPen(Qt::white);
        painter.drawLine(0, 0, 23, 0);
        painter.drawLine(0, 0, 0, 22);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(23, 0, 23, 22);
        painter.drawLine(0, 22, 23, 22);
        painter.drawImage(4, 3, RunButtonImage(picture));
    }
    row->addWidget(MakePicture(button, name), 0, Qt::AlignTop);
    row->addSpacing(10);
    row->addWidget(MakeText(text), 1);
    layout_->addLayout(row);
}

// The stretch takes the height left over on a tall page, which would otherwise spread the sections
// apart.
void HelpPage::End() { layout_->addStretch(1); }

QLabel* HelpPage::MakeText(const char* text) const {
    auto* label = new QLabel(U8(text), page_);
    label->setFont(TextFont());
    // Plain text keeps the label from taking a character such as < for markup, and line breaks in
    // the text stay line breaks.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* HelpPage::MakeLines(const QString& text) const {
    auto* label = new QLabel(text, page_);
    label->setFont(TextFont());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setContentsMargins(24, 2, 0, 2);
    return label;
}

QLabel* HelpPage::MakePicture(const QImage& image, const char* name) const {
    auto* label = new QLabel(page_);
    label->setObjectName(QString::fromUtf8(name));
    label->setPixmap(QPixmap::fromImage(image));
    // A fixed size keeps the layout from stretching the label around its picture.
    label->setFixedSize(image.size());
    return label;
}

}  // namespace vertunya
