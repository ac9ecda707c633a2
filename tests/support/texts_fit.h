#pragma once

// Every text a window shows whole must fit its room in the faces the window is drawn
// with: a label, a button's caption, a group's title, a fixed list's rows, a menu bar's
// items. A text that is
// cut at an edge (with another face than the one the window was laid out for) is named
// with the control that shows it and the pixels it lacks.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <typeinfo>

namespace vertunya::testing {

inline QString ControlName(const QWidget* widget) {
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

inline int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// The texts of `window` and of everything in it, shown now, that do not fit.
inline QStringList TextsThatDoNotFit(const QWidget& window) {
    QStringList cut;
    const auto tell = [&cut](const QWidget* widget, const QString& text, int needed, int room) {
        cut << QStringLiteral("%1 «%2»: %3 px in %4 px")
                   .arg(ControlName(widget), text)
                   .arg(needed)
                   .arg(room);
    };
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->width() <= 0) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // A label of a class of its own paints its text itself (the field's strip
            // numbers squeeze theirs into the margin).
            if (typeid(*label) != typeid(QLabel)) continue;
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (text.trimmed().isEmpty() || label->wordWrap() || rich) continue;
            const int needed = WidestLine(label->fontMetrics(), text) + 2 * label->margin() +
                               std::max(label->indent(), 0);
            const int room = label->contentsRect().width();
            if (needed > room) tell(label, text, needed, room);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            const auto* tool = qobject_cast<const QToolButton*>(button);
            if (button->text().trimmed().isEmpty() ||
                (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)) {
                continue;
            }
            const int needed = button->sizeHint().width();
            if (needed > button->width()) tell(button, button->text(), needed, button->width());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            const int needed = group->fontMetrics().horizontalAdvance(group->title()) + 16;
            if (!group->title().isEmpty() && needed > group->width()) {
                tell(group, group->title(), needed, group->width());
            }
        } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            // A list that cannot scroll sideways must hold its rows whole.
            if (list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
            for (int row = 0; row < list->count(); ++row) {
                const QString text = list->item(row)->text();
                const int needed = list->fontMetrics().horizontalAdvance(text) + 4;
                if (needed > list->viewport()->width()) {
                    tell(list, text, needed, list->viewport()->width());
                }
            }
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
            for (QAction* action : bar->actions()) {
                const QRect place = bar->actionGeometry(action);
                if (action->isVisible() && place.right() >= bar->width()) {
                    tell(bar, action->text(), place.right() + 1, bar->width());
                }
            }
        }
    }
    return cut;
}

}  // namespace vertunya::testing
