/*
 * Builds a fresh message box for each call, turns the program's Windows-1251 text into the
 * toolkit's strings and blocks in exec until the pupil closes the box. The three kinds of box
 * share the same preparation: plain text, then button names, then exec.
 */
#include "host/ui/qt_messages.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "text/ui/qt_text.h"

namespace vertunya {

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    // Reached only by a value outside the enumerators; the box then has no icon.
    return QMessageBox::NoIcon;
}

// The buttons speak Russian whatever translation of the toolkit is installed.
void NameButtons(QMessageBox& box) {
    // button() gives null for a button the box was not built with, so one helper serves both the
    // OK boxes and the Yes/No box.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(QStringLiteral("OK"));
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QString::fromUtf8("Да"));
    if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QString::fromUtf8("Нет"));
}

}  // namespace

QString MessageBoxText(std::string_view win1251) {
    QString text = ShownText(win1251);
    // The pair goes first: replacing '\r' alone would turn "\r\n" into two breaks. "a\r\nb\rc"
    // becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void QtMessages::Show(MessageIcon icon, std::string_view caption, std::string_view text) {
    QMessageBox box(BoxIcon(icon), ToQString(caption), MessageBoxText(text), QMessageBox::Ok,
                    parent_);
    // Without this the toolkit guesses the format, and a text that looks like markup would be
    // rendered as such.
    box.setTextFormat(Qt::PlainText);
    NameButtons(box);
    box.exec();
}

bool QtMessages::Ask(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::Question, ToQString(caption), MessageBoxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    NameButtons(box);
    // Escape or closing the box counts as No, the toolkit's escape button here, so only a real Yes
    // gives true.
    return box.exec() == QMessageBox::Yes;
}

void QtMessages::ShowErrorBox(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8("Ошибка"), MessageBoxText(text),
                    QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    NameButtons(box);
    box.exec();
}

}  // namespace vertunya
