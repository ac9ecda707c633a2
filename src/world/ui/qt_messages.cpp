/*
 * Shows Windows-1251 messages as Qt boxes that block in exec() until they are closed. Body texts
 * go through MessageBoxText and captions through ToQString; only Ask reports which button was
 * chosen.
 */
#include "world/ui/qt_messages.h"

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
    // Reached only by a value that no case names; such a box has no icon.
    return QMessageBox::NoIcon;
}

}  // namespace

QString MessageBoxText(std::string_view win1251) {
    QString text = ShownText(win1251);
    // Pairs go first: replacing lone '\r' first would turn "a\r\nb" into "a\n\nb", with a blank
    // line between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void QtMessages::Show(MessageIcon icon, std::string_view caption, std::string_view text) {
    QMessageBox box(BoxIcon(icon), ToQString(caption), MessageBoxText(text), QMessageBox::Ok,
                    parent_);
    // Under Qt's default AutoText, a message that looks like HTML would be rendered as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessages::Ask(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::Question, ToQString(caption), MessageBoxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter answers Yes, the default button; Escape counts as No, so dismissing the box returns
    // false.
    return box.exec() == QMessageBox::Yes;
}

void QtMessages::ShowErrorBox(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8("Ошибка"), MessageBoxText(text),
                    QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace vertunya
