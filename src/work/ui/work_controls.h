#pragma once

// The small makers that every part of the work window builds its controls with: each
// control carries its name as its objectName and stands where the geometry puts it.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "work/work_window_geometry.h"

namespace vertunya {

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline void Place(QWidget* widget, const LayoutRect& r) {
    widget->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->adjustSize();
    return label;
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                               const QString& hint) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A panel that opens over the others: raised, and filled so that nothing shows through.
inline void MakeRaised(QFrame* panel) {
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
}

}  // namespace vertunya
