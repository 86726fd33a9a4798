#pragma once

#include "widgets/CorvelDesign.h"
#include "widgets/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPair>
#include <QString>
#include <QVector>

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

// A row of buttons of the array `name`, each 95 twips after the one before; each is also
// put into `array` at its index.
inline QVector<corvel::Corvel*> ButtonRow(QWidget* parent, const char* name,
                                          const QVector<QPair<int, int>>& indexAndWidth,
                                          int left, int top, QVector<corvel::Corvel*>& array) {
    QVector<corvel::Corvel*> row;
    for (const auto& [index, width] : indexAndWidth) {
        auto* b =
            CorvelDesign::Create(parent, Indexed(name, index), left, top, width, kButtonHeight);
        if (array.size() <= index)
            array.resize(index + 1);
        array[index] = b;
        row.append(b);
        left += width + 95;
    }
    return row;
}

} // namespace PageDesign
