/*
 * Draws the speech balloon as a frameless, always-on-top window that takes no input. Its size
 * follows the font, the shape set by SetShape and the number of lines held. SetShape and SetLines
 * both end in Resize, which fixes the size and, once a character rect is known, re-runs PointAt so
 * the resized balloon stays placed. PointAt chooses above or below and records that choice in
 * tailDown_, which paintEvent reads to put the body and tail on matching sides. A factory
 * installed once per process exposes the balloon to accessibility as static text named by its
 * lines.
 */
#include "BalloonWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

namespace platform::agent {

namespace {
constexpr int Padding = 10;
constexpr int Tail = 14;

// The words are painted; exposed as the balloon's name, they can be followed in braille.
class BalloonWindowAccessible : public QAccessibleWidget {
public:
    explicit BalloonWindowAccessible(QWidget* balloon)
        : QAccessibleWidget(balloon, QAccessible::StaticText) {}
};

// Qt asks every installed factory; returning null for any other object leaves it to other
// factories and the default handling.
QAccessibleInterface* balloonWindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::agent::BalloonWindow") && object &&
        object->isWidgetType())
        return new BalloonWindowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

BalloonWindow::BalloonWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The function-local static runs the lambda once, so only the first balloon installs the
    // factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(balloonWindowFactory);
        return true;
    }();
    (void)factoryInstalled;
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    Resize();
}

void BalloonWindow::SetShape(int lines, int charsPerLine) {
    // Both values are floored at 1, so SetShape(0, 28) still gives one line and a nonzero width.
    maxLines_ = std::max(1, lines);
    charsPerLine_ = std::max(1, charsPerLine);
    Resize();
}

void BalloonWindow::SetLines(const QStringList& lines) {
    if (lines == lines_)
        return;
    // Lines past maxLines_ are dropped: six lines with maxLines_ 4 keep the first four.
    lines_ = lines.mid(0, maxLines_);
    setAccessibleName(lines_.join(u' '));
    Resize();
    update();
}

void BalloonWindow::Resize() {
    const QFontMetrics fm(font());
    // Average character width times charsPerLine_: at 7 px and 28 characters, 7*28 + 20 = 216 px.
    const int width = fm.averageCharWidth() * charsPerLine_ + 2 * Padding;
    // At least one line is reserved even with no text, and never more than maxLines_.
    const int shown = std::clamp(int(lines_.size()), 1, maxLines_);
    const int height = fm.lineSpacing() * shown + 2 * Padding + Tail;
    setFixedSize(width, height);
    // A null rect means PointAt has not run yet; otherwise the new height is placed again against
    // the character.
    if (!character_.isNull())
        PointAt(character_);
}

void BalloonWindow::PointAt(const QRect& character) {
    character_ = character;
    const QScreen* screen = QGuiApplication::screenAt(character.center());
    const QRect area = screen ? screen->availableGeometry() : QRect();
    int x = character.center().x() - width() / 2;
    int y = character.top() - height();
    tailDown_ = true;
    if (!area.isNull()) {
        // A character that is on a screen keeps its balloon there.
        if (y < area.top()) {
            y = character.bottom();
            tailDown_ = false;
        }
        // The max() pins a balloon wider than the screen to the left edge instead of giving clamp
        // an inverted range.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - width()));
    }
    move(x, y);
    update();
}

void BalloonWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = tailDown_ ? QRectF(1, 1, width() - 2, height() - Tail - 2)
                                  : QRectF(1, Tail + 1, width() - 2, height() - Tail - 2);
    // The tail tip stays under the character's centre but at least 20 px from either end, clear of
    // the 10 px corner radius.
    const double tx = std::clamp<double>(character_.center().x() - x(), 20, width() - 20);
    QPainterPath path;
    path.addRoundedRect(body, 10, 10);
    QPainterPath tail;
    if (tailDown_) {
        tail.moveTo(tx - 8, body.bottom() - 1);
        tail.lineTo(tx, height() - 1);
        tail.lineTo(tx + 8, body.bottom() - 1);
    } else {
        tail.moveTo(tx - 8, body.top() + 1);
        tail.lineTo(tx, 1);
        tail.lineTo(tx + 8, body.top() + 1);
    }
    tail.closeSubpath();
    // Uniting tail and body gives one outline, so no border is drawn across the tail's base.
    path = path.united(tail);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(path);
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    int y = int(body.top()) + Padding + fm.ascent();
    for (const QString& line : lines_) {
        p.drawText(Padding, y, line);
        y += fm.lineSpacing();
    }
}

} // namespace platform::agent
