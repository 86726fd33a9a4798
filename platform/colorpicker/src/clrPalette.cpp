/*
 * Draws a fixed grid of colour swatches, eight per row, and lets the user choose one with the
 * mouse or the arrow keys. CellRect places each swatch by index in a grid centred in the widget,
 * and IndexAt inverts that for hit tests, so painting, hovering and clicking share one layout. The
 * selected and hovered indices live in the widget and trigger a repaint when they change. A click,
 * Enter, Return or Space emits Click, and the listener reads SelectedIndex and Color to learn the
 * choice.
 */
#include "platform/colorpicker/clrPalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <array>

namespace platform::colorpicker {
namespace {

// Each cell is a kCell-pixel square with kGap pixels before it and after the last one, so one grid
// step is 18 + 3 = 21 pixels.
constexpr int kColumns = 8;
constexpr int kCell = 18;
constexpr int kGap = 3;

constexpr std::array<QRgb, clrPalette::Count> kColors = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF};

} // namespace

clrPalette::clrPalette(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves with no button held, which the hover outline and per-cell
    // tooltip need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setToolTip(QString());
}

void clrPalette::SetSelectedIndex(int index) {
    if (index >= 0 && index < Count) {
        selected_ = index;
        update();
    }
}

QColor clrPalette::Color(int index) const {
    return index >= 0 && index < Count ? QColor(kColors[static_cast<size_t>(index)]) : QColor();
}

QSize clrPalette::sizeHint() const {
    // Width is 3 + 8 * 21 = 171 pixels; the height adds one 21-pixel step for each row of eight.
    return {kGap + kColumns * (kCell + kGap), kGap + (Count / kColumns) * (kCell + kGap)};
}

QRect clrPalette::CellRect(int index) const {
    // The grid is centred in whatever size the window gives the palette.
    const QSize grid = sizeHint();
    const int x0 = std::max(0, (width() - grid.width()) / 2);
    const int y0 = std::max(0, (height() - grid.height()) / 2);
    // Example: index 10 is column 2, row 1, so its cell starts at (x0 + 45, y0 + 24).
    return {x0 + kGap + (index % kColumns) * (kCell + kGap),
            y0 + kGap + (index / kColumns) * (kCell + kGap), kCell, kCell};
}

int clrPalette::IndexAt(const QPoint& p) const {
    for (int i = 0; i < Count; ++i)
        if (CellRect(i).adjusted(-1, -1, 1, 1).contains(p))
            return i;
    return -1;
}

void clrPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < Count; ++i) {
        const QRect cell = CellRect(i);
        painter.fillRect(cell, Color(i));
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        // Hover is always outlined; the selection is outlined only while the widget has focus,
        // where the arrow keys act.
        if (i == hover_ || (i == selected_ && hasFocus())) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(cell.adjusted(-2, -2, 1, 1));
        }
    }
}

void clrPalette::mousePressEvent(QMouseEvent* event) {
    const int i = IndexAt(event->position().toPoint());
    if (i < 0 || event->button() != Qt::LeftButton)
        return;
    selected_ = i;
    update();
    emit Click();
}

void clrPalette::mouseMoveEvent(QMouseEvent* event) {
    const int i = IndexAt(event->position().toPoint());
    if (i != hover_) {
        hover_ = i;
        setToolTip(i >= 0 ? Color(i).name().toUpper() : QString());
        update();
    }
}

void clrPalette::leaveEvent(QEvent*) {
    hover_ = -1;
    update();
}

void clrPalette::keyPressEvent(QKeyEvent* event) {
    int i = selected_;
    switch (event->key()) {
    // Left and Right step through the list in order, running from the start of a row to the end of
    // the previous one and stopping at the first and last cell.
    case Qt::Key_Left: i = std::max(0, i - 1); break;
    case Qt::Key_Right: i = std::min(Count - 1, i + 1); break;
    case Qt::Key_Up: i = i >= kColumns ? i - kColumns : i; break;
    case Qt::Key_Down: i = i + kColumns < Count ? i + kColumns : i; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // These keys report the current selection without moving it.
    case Qt::Key_Space: emit Click(); return;
    case Qt::Key_Escape: hide(); return;
    default: QWidget::keyPressEvent(event); return;
    }
    selected_ = i;
    update();
}

} // namespace platform::colorpicker
