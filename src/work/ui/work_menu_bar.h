#pragma once

// The work window's menu bar, drawn by the window itself: every item shows its picture
// (the enabled or the disabled one) left of its caption, and its hint when the mouse
// rests on it.

#include <QMenuBar>
#include <QProxyStyle>

class QAction;

namespace vertunya {

// Action properties that the bar reads.
inline constexpr const char* kMenuPictureProperty = "menuPicture";  // int, the enabled picture
inline constexpr const char* kMenuHintProperty = "menuHint";        // QString, may be empty

class WorkMenuBarStyle : public QProxyStyle {
    Q_OBJECT
  public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};

class WorkMenuBar : public QMenuBar {
    Q_OBJECT
  public:
    explicit WorkMenuBar(QWidget* parent = nullptr);

    // The item's picture pair starts at `picture`; `hint` may be empty.
    static void SetItemLook(QAction* action, int picture, const QString& hint);

  protected:
    bool event(QEvent* event) override;

  private:
    WorkMenuBarStyle* style_;
};

}  // namespace vertunya
