#pragma once

// The field panel of the work window, pnl1: a square of 52 layout units holding the field
// picture PaintImage on the panel pnlMain, and the strips PanelX and PanelY with the
// numbers of the columns and rows. The panel owns the canvas the world draws into; every
// present of the canvas is painted on PaintImage before the run's next pause or yield.

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>

#include "world/ui/field_canvas.h"

namespace vertunya {

class World;

// The visible field picture: the last picture the canvas presented. It keeps a picture of
// its own, so that drawing on after a present never has to copy the whole field first.
class FieldPicture : public QWidget {
    Q_OBJECT

  public:
    explicit FieldPicture(QWidget* parent = nullptr);

    // Takes the rectangle `changed` of the picture (all of it when the size differs, which
    // is painted at once) and has that rectangle painted; several presents of one instant
    // are painted together, before a run's next pause (QtRunHost) or when events are next
    // handled.
    void ShowPicture(const QImage& picture, const QRect& changed);
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

class FieldPanel : public QFrame, private FieldSurface {
    Q_OBJECT

  public:
    // margin: the layout unit, the screen width in pixels divided by 100.
    explicit FieldPanel(int margin, const FieldColours& colours = ClassicFieldColours(),
                        QWidget* parent = nullptr);
    ~FieldPanel() override;

    // The world's FieldView.
    FieldCanvas& Canvas() { return canvas_; }

    // The world whose field, executor and trace the panel tells a screen reader of, or
    // none. It must outlive the panel or be unset first.
    void DescribeWorld(const World* world) { world_ = world; }
    // The field in words as it stands now: a screen reader reads it whenever it asks, so
    // that it is up to date after every command without any work per command.
    QString FieldText() const;
    // Has a screen reader read the field's text again: at the end of a run.
    void AnnounceField();
    const FieldCanvas& Canvas() const { return canvas_; }

    static constexpr int kLabelCount = 16;

    QWidget* pnlMain = nullptr;
    FieldPicture* PaintImage = nullptr;
    QWidget* PanelX = nullptr;
    QWidget* PanelY = nullptr;
    // "0" ... "15" along the top and down the left side.
    std::array<QLabel*, kLabelCount> ColumnLabels{};
    std::array<QLabel*, kLabelCount> RowLabels{};

  private:
    void GeometryChanged() override;
    void Present(const QImage& picture, const QRect& changed) override;

    FieldCanvas canvas_;
    const World* world_ = nullptr;
};

}  // namespace vertunya
