/*
 * Draws a menu bar whose items carry a picture and a hint. SetItemLook stores both as properties
 * on the QAction; the style finds the action again while painting and reads the picture from it,
 * and the bar's event handler reads the hint when a tooltip is due. Measuring and painting share
 * one font and one caption form, and their pixel offsets must be changed together.
 */
#include "work/ui/work_menu_bar.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolTip>

#include "work/ui/work_pictures.h"

namespace vertunya {

namespace {

constexpr int kMenuFontPoints = 9;

QAction* ActionOf(const QStyleOption* option, const QWidget* widget) {
    const auto* bar = qobject_cast<const QMenuBar*>(widget);
    if (bar == nullptr || option == nullptr) return nullptr;
    // The style option does not carry the action, so it is looked up by position, at the middle of
    // the item's rectangle. The result is null when the widget is not a menu bar.
    return bar->actionAt(option->rect.center());
}

QFont MenuFont(const QWidget* widget) {
    QFont font = widget != nullptr ? widget->font() : QFont();
    font.setPointSize(kMenuFontPoints);
    return font;
}

// Mnemonic marks are removed, so they are neither measured nor drawn.
QString Caption(const QString& text) {
    QString caption = text;
    caption.remove(QLatin1Char('&'));
    return caption;
}

}  // namespace

QSize WorkMenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                         const QSize& size, const QWidget* widget) const {
    if (type == CT_MenuBarItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            const QFontMetrics metrics(MenuFont(widget));
            // The 24 pixels are the 20 before the text in drawControl and 4 after it: a caption 50
            // wide makes an item of 74. The 2 added to the height match the text's offset from the
            // top.
            return {metrics.horizontalAdvance(Caption(item->text)) + 24, metrics.height() + 2};
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int WorkMenuBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const {
    switch (metric) {
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_MenuBarPanelWidth:
            // With no spacing or margins the items lie edge to edge and start at the bar's corner.
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void WorkMenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    const QPalette& palette = option->palette;
    const QColor menu_colour = palette.color(QPalette::Active, QPalette::Window);
    if (element == CE_MenuBarEmptyArea) {
        painter->fillRect(option->rect, menu_colour);
        return;
    }
    if (element != CE_MenuBarItem) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr) return;
    const QRect r = item->rect;
    const bool enabled = (item->state & State_Enabled) != 0;
    // Sunken covers the item that is pressed, so it stays highlighted like one under the mouse.
    const bool highlighted = (item->state & (State_Selected | State_Sunken)) != 0;

    // The font and pen set below would otherwise carry over to whatever this painter draws next.
    painter->save();
    painter->setFont(MenuFont(widget));
    // The picture: the enabled or the disabled one, at the item's left edge.
    painter->fillRect(r, menu_colour);
    const QAction* action = ActionOf(option, widget);
    if (action != nullptr && action->property(kMenuPictureProperty).isValid()) {
        // Pictures come in pairs, the enabled one first: an item set to 4 shows 4 when enabled and
        // 5 when disabled. An action without the property gets no picture, but its text keeps the
        // same place.
        const int picture = action->property(kMenuPictureProperty).toInt() + (enabled ? 0 : 1);
        painter->drawPixmap(r.left(), r.top() + 2, MenuPicture(picture));
    }
    // The text area right of the picture.
    const QRect text_area(r.left() + 16, r.top(), r.width() - 16, r.height());
    QColor text_colour;
    if (enabled) {
        painter->fillRect(text_area, highlighted
                                         ? palette.color(QPalette::Active, QPalette::Highlight)
                                         : menu_colour);
        text_colour =
            highlighted ? QColor(Qt::white) : palette.color(QPalette::Active, QPalette::WindowText);
    } else {
        // A disabled item gets no highlight, even under the mouse.
        painter->fillRect(text_area, menu_colour);
        text_colour = palette.color(QPalette::Disabled, QPalette::WindowText);
    }
    painter->setPen(text_colour);
    const QFontMetrics metrics(painter->font());
    // drawText takes the baseline, so the ascent is added to put the top of the text 2 pixels
    // below the item's top.
    painter->drawText(QPoint(r.left() + 20, r.top() + 2 + metrics.ascent()), Caption(item->text));
    painter->restore();
}

WorkMenuBar::WorkMenuBar(QWidget* parent) : QMenuBar(parent), style_(new WorkMenuBarStyle()) {
    // setStyle does not take ownership; as a child of the bar, the style is deleted with it.
    style_->setParent(this);
    setStyle(style_);
    // A native menu bar would be drawn by the desktop, and the style's painting would not be used.
    setNativeMenuBar(false);
    QFont f = font();
    f.setPointSize(kMenuFontPoints);
    setFont(f);
}

void WorkMenuBar::SetItemLook(QAction* action, int picture, const QString& hint) {
    action->setProperty(kMenuPictureProperty, picture);
    action->setProperty(kMenuHintProperty, hint);
    action->setToolTip(hint);
}

bool WorkMenuBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QAction* action = actionAt(help->pos());
        const QString hint =
            action != nullptr ? action->property(kMenuHintProperty).toString() : QString();
        // No action under the mouse, or one without a hint, also takes down a hint still showing
        // from a neighbouring item.
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), hint, this);
        }
        return true;
    }
    return QMenuBar::event(event);
}

}  // namespace vertunya
