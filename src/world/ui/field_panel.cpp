#include "world/ui/field_panel.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <cstring>

namespace vertunya {

namespace {

const char* const kFieldHint = "Рабочее поле для Вертуни ";

// The numbers of the strips are Arial as tall as the margin, leading included.
QFont StripFont(int margin) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    int pixels = margin;
    for (; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= margin) break;
    }
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

FieldPicture::FieldPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldPicture::ShowPicture(const QImage& picture, const QRect& changed) {
    if (picture_.size() != picture.size() || picture_.format() != picture.format()) {
        picture_ = picture.copy();
        // Painted now, not when the event loop next runs: a run shows every frame before
        // its pause.
        repaint();
        return;
    }
    const QRect area = changed & picture.rect();
    if (area.isEmpty()) return;
    const qsizetype row_bytes = static_cast<qsizetype>(area.width()) * picture.depth() / 8;
    const qsizetype offset = static_cast<qsizetype>(area.left()) * picture.depth() / 8;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(picture_.scanLine(y) + offset, picture.constScanLine(y) + offset,
                    static_cast<std::size_t>(row_bytes));
    }
    repaint(area);
}

void FieldPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

FieldPanel::FieldPanel(int margin, const FieldColours& colours, QWidget* parent)
    : QFrame(parent), canvas_(margin, colours) {
    setObjectName(QStringLiteral("pnl1"));
    const QString hint = QString::fromUtf8(kFieldHint);
    setToolTip(hint);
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
        for (QWidget* strip : {PanelX, PanelY}) {
            auto* label = new QLabel(QString::number(i), strip);
            label->setContentsMargins(0, 0, 0, 0);
            label->setMargin(0);
            label->adjustSize();
            (strip == PanelX ? ColumnLabels : RowLabels)[static_cast<std::size_t>(i)] = label;
        }
    }

    canvas_.SetSurface(this);
    canvas_.SetFieldSize(kMinFieldSize);
}

FieldPanel::~FieldPanel() { canvas_.SetSurface(nullptr); }

void FieldPanel::GeometryChanged() {
    const int unit = canvas_.Margin();
    const int picture = canvas_.PictureSize();
    pnlMain->setGeometry(unit, unit, picture, picture);
    PaintImage->setGeometry(0, 0, picture, picture);
    PanelX->setGeometry(2, 2, picture + unit, unit - 2);
    PanelY->setGeometry(2, 2, unit - 2, picture);
    for (int i = 0; i < kLabelCount; ++i) {
        const int along = 2 * unit + canvas_.HalfCell() + i * canvas_.CellSize();
        ColumnLabels[static_cast<std::size_t>(i)]->move(along, 0);
        RowLabels[static_cast<std::size_t>(i)]->move(0, along);
    }
}

void FieldPanel::Present(const QImage& picture, const QRect& changed) {
    PaintImage->ShowPicture(picture, changed);
}

}  // namespace vertunya
