#include "world/ui/field_panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstring>

#include "text/ui/qt_text.h"
#include "text/ui/window_fonts.h"
#include "world/executor.h"
#include "world/field_description.h"

namespace vertunya {

namespace {

const char* const kFieldHint = "Рабочее поле для Вертуни ";

// The numbers of the strips are Arial as tall as the margin, leading included.
QFont StripFont(int margin) {
    QFont font = ArialFont();
    int pixels = margin;
    for (; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= margin) break;
    }
    font.setPixelSize(pixels);
    return font;
}

// A number of a strip. A row's strip is only the margin wide, too narrow for "10" .. "14"
// at a small margin: such a number is squeezed to the strip's width rather than cut off.
class StripNumber : public QLabel {
  public:
    StripNumber(int number, QWidget* strip) : QLabel(QString::number(number), strip) {
        setContentsMargins(0, 0, 0, 0);
        setMargin(0);
        // The size comes from the font inherited from the strip, so the strip must have its font
        // before its numbers are made.
        adjustSize();
    }

    // At most `width` wide, its text squeezed when it needs more.
    void FitWidth(int width) { resize(std::min(sizeHint().width(), width), sizeHint().height()); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int advance = metrics.horizontalAdvance(text());
        if (advance > width() && advance > 0) {
            // Only the horizontal scale shrinks: a text 12 wide in a label 8 wide is drawn at
            // 8/12, so it ends at the right edge with its height unchanged.
            painter.scale(static_cast<double>(width()) / advance, 1.0);
        }
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(0, metrics.ascent(), text());
    }
};

// What a screen reader finds at the field: a picture named by the field's hint, described
// by the field in words.
class FieldPanelAccessible : public QAccessibleWidget {
  public:
    explicit FieldPanelAccessible(FieldPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Graphic) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Description) {
            const QString text = static_cast<const FieldPanel*>(widget())->FieldText();
            if (!text.isEmpty()) return text;
        }
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface* FieldPanelAccessibleFactory(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<FieldPanel*>(object)) return new FieldPanelAccessible(panel);
    return nullptr;
}

}  // namespace

FieldPicture::FieldPicture(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background first, so the picture has to cover the whole widget;
    // GeometryChanged gives the widget the picture's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldPicture::ShowPicture(const QImage& picture, const QRect& changed) {
    if (picture_.size() != picture.size() || picture_.format() != picture.format()) {
        // A deep copy gives the widget pixels of its own, which later calls patch in place.
        picture_ = picture.copy();
        // Painted now, not when the event loop next runs: a run shows every frame before
        // its pause.
        repaint();
        return;
    }
    // Clipping to the picture keeps the row copies below inside both images, which have equal size
    // and format here.
    const QRect area = changed & picture.rect();
    if (area.isEmpty()) return;
    const qsizetype row_bytes = static_cast<qsizetype>(area.width()) * picture.depth() / 8;
    // Offsets are in bytes: at 32 bits a pixel, an area starting at x = 10 and 5 wide copies 20
    // bytes from byte 40 of each row.
    const qsizetype offset = static_cast<qsizetype>(area.left()) * picture.depth() / 8;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(picture_.scanLine(y) + offset, picture.constScanLine(y) + offset,
                    static_cast<std::size_t>(row_bytes));
    }
    update(area);
}

void FieldPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

FieldPanel::FieldPanel(int margin, const FieldColours& colours, QWidget* parent)
    : QFrame(parent), canvas_(margin, colours) {
    static const bool accessible_installed =
        (QAccessible::installFactory(&FieldPanelAccessibleFactory), true);
    (void)accessible_installed;
    setObjectName(QStringLiteral("pnl1"));
    const QString hint = QString::fromUtf8(kFieldHint);
    setToolTip(hint);
    setAccessibleName(hint.trimmed());
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    const int unit = canvas_.Margin();
    setFixedSize(canvas_.PanelSize(), canvas_.PanelSize());

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setToolTip(hint);
    pnlMain->setAutoFillBackground(true);
    QPalette main_palette = pnlMain->palette();
    main_palette.setColor(QPalette::Window, QColor(211, 211, 211));
    pnlMain->setPalette(main_palette);
    pnlMain->move(unit, unit);

    PaintImage = new FieldPicture(pnlMain);
    PaintImage->setObjectName(QStringLiteral("PaintImage"));
    PaintImage->setToolTip(hint);
    PaintImage->move(0, 0);

    const QFont strip_font = StripFont(unit);
    PanelX = new QWidget(this);
    PanelX->setObjectName(QStringLiteral("PanelX"));
    PanelX->setToolTip(hint);
    PanelX->setFont(strip_font);
    PanelX->move(2, 2);
    PanelY = new QWidget(this);
    PanelY->setObjectName(QStringLiteral("PanelY"));
    PanelY->setToolTip(hint);
    PanelY->setFont(strip_font);
    PanelY->move(2, 2);
    for (int i = 0; i < kLabelCount; ++i) {
        ColumnLabels[static_cast<std::size_t>(i)] = new StripNumber(i, PanelX);
        RowLabels[static_cast<std::size_t>(i)] = new StripNumber(i, PanelY);
    }

    canvas_.SetSurface(this);
    canvas_.SetFieldSize(kMinFieldSize);
    // A screen reader listening while the frame was being made has been given the frame's
    // plain answer; it is dropped, so that the next question finds the field's own.
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(this);
    if (answer != nullptr && dynamic_cast<FieldPanelAccessible*>(answer) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(answer));
    }
}

// The canvas is a member and outlives this body, so it must let go of the surface first.
FieldPanel::~FieldPanel() { canvas_.SetSurface(nullptr); }

void FieldPanel::GeometryChanged() {
    const int unit = canvas_.Margin();
    const int picture = canvas_.PictureSize();
    pnlMain->setGeometry(unit, unit, picture, picture);
    PaintImage->setGeometry(0, 0, picture, picture);
    PanelX->setGeometry(2, 2, picture + unit, unit - 2);
    // Each strip starts at 2 and is unit - 2 thick, so it ends where pnlMain begins.
    PanelY->setGeometry(2, 2, unit - 2, picture);
    for (int i = 0; i < kLabelCount; ++i) {
        // With unit 10, half cell 20 and cell 40, number 3 stands at 20 + 20 + 120 = 160. Row
        // numbers from the field size upward land below the strip's end and are clipped by it.
        const int along = 2 * unit + canvas_.HalfCell() + i * canvas_.CellSize();
        ColumnLabels[static_cast<std::size_t>(i)]->move(along, 0);
        auto* row = static_cast<StripNumber*>(RowLabels[static_cast<std::size_t>(i)]);
        row->move(0, along);
        // The strip must already have its new geometry, since its width is the limit.
        row->FitWidth(PanelY->width());
    }
}

QString FieldPanel::FieldText() const {
    if (world_ == nullptr) return {};
    return ToQString(DescribeField(world_->field, world_->executor, world_->PupilTrace));
}

void FieldPanel::AnnounceField() {
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void FieldPanel::Present(const QImage& picture, const QRect& changed) {
    PaintImage->ShowPicture(picture, changed);
}

}  // namespace vertunya
