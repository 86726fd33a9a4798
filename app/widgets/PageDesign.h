#pragma once

#include "widgets/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QString>

// The small pieces every page's design is made of; places and sizes in twips.
namespace PageDesign {

// A page's container as designed, and the height of its buttons.
constexpr int kPageWidth = 8160;
constexpr int kPageHeight = 5985;
constexpr int kButtonHeight = 375;

template <typename W> W* Place(W* widget, int left, int top, int width, int height) {
    Twips::Move(widget, left, top, width, height);
    return widget;
}

inline QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top, int width,
                        int height = 255) {
    return Place(new QLabel(text, parent), left, top, width, height);
}

// A sunken horizontal line.
inline QFrame* NewLine(QWidget* parent, int y, int x1 = 0, int x2 = kPageWidth) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return Place(line, x1, y, x2 - x1, 30);
}

// The object name of a member of a control array: "Corvel2(3)".
inline QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace PageDesign
