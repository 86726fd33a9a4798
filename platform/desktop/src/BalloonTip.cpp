/*
 * Shows a painted callout, a rounded box with a triangular stem, pointing at a field, and keeps at
 * most one on screen through a guarded static pointer. ShowAt closes any earlier balloon, builds
 * the new one, sizes and places it with placeAt, shows it and announces it to assistive
 * technology; paintEvent then draws from the geometry placeAt stored. An event filter on the field
 * and its window lets the balloon close itself on a key in the field or a change to that window,
 * besides a click or its timeout, and it deletes itself when closed.
 */
#include "platform/desktop/BalloonTip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace platform::desktop {

namespace {

constexpr int kStem = 14;
constexpr int kMargin = 10;
constexpr int kMaxTextWidth = 300;
constexpr int kIconSize = 16;

// A QPointer turns null by itself once the balloon is deleted, so Current never hands out a
// dangling pointer.
QPointer<BalloonTip>& current() {
    static QPointer<BalloonTip> tip;
    return tip;
}

QIcon iconFor(int icon, const QStyle* style) {
    switch (icon) {
    case 1:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

// Painted, the balloon has no text a screen reader could find: it is exposed as an alert
// whose name is the title and whose description is the text.
class BalloonTipAccessible : public QAccessibleWidget {
public:
    explicit BalloonTipAccessible(QWidget* tip) : QAccessibleWidget(tip, QAccessible::AlertMessage) {}
};

QAccessibleInterface* balloonTipFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::desktop::BalloonTip") && object &&
        object->isWidgetType())
        return new BalloonTipAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

BalloonTip::BalloonTip(QWidget* field, const QString& title, const QString& text, int icon)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      field_(field), title_(title), text_(text), icon_(icon) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the rounded outline is painted; the corners outside it stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Not taking activation keeps keyboard focus in the field, so its key presses still pass
    // through the filter.
    setAttribute(Qt::WA_ShowWithoutActivating);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(balloonTipFactory);
        return true;
    }();
    (void)factoryInstalled;
    setAccessibleName(title_);
    setAccessibleDescription(text_);
    if (field_) {
        field_->installEventFilter(this);
        if (field_->window())
            field_->window()->installEventFilter(this);
    }
}

BalloonTip* BalloonTip::ShowAt(QWidget* field, const QString& title, const QString& text, int icon,
                               int timeoutMs) {
    HideCurrent();
    auto* tip = new BalloonTip(field, title, text, icon);
    current() = tip;
    const QPoint anchor =
        field ? field->mapToGlobal(QPoint(field->width() / 2, field->height())) : QCursor::pos();
    tip->placeAt(anchor);
    tip->show();
    // Announced as it appears, as a message box would be.
    QAccessibleEvent alert(tip, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, tip, &QWidget::close);
    return tip;
}

BalloonTip* BalloonTip::Current() {
    return current().data();
}

void BalloonTip::HideCurrent() {
    if (current())
        current()->close();
    // Cleared at once so Current returns null even before the closed balloon is deleted.
    current() = nullptr;
}

void BalloonTip::placeAt(const QPoint& tip) {
    tipPoint_ = tip;
    const QFontMetrics plain(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics strong(bold);

    const int textLeft = kMargin + (icon_ ? kIconSize + 6 : 0);
    const QRect titleRect = strong.boundingRect(QRect(0, 0, kMaxTextWidth, 1000), 0, title_);
    const QRect textRect =
        plain.boundingRect(QRect(0, 0, kMaxTextWidth, 1000), Qt::TextWordWrap, text_);
    // Example: with an icon, a 120-pixel title and text wrapped to 200, the body is 32 + 200 + 10
    // = 242 pixels wide.
    const int bodyWidth = textLeft + qMax(titleRect.width(), textRect.width()) + kMargin;
    const int bodyHeight = kMargin + titleRect.height() + 4 + textRect.height() + kMargin;

    // The stem points up at the field; near the bottom of the screen it points down.
    const QScreen* screen = QGuiApplication::screenAt(tip);
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    // The stem points up when the body fits below the tip inside the screen's available area;
    // otherwise the balloon sits above the tip.
    stemUp_ = tip.y() + kStem + bodyHeight <= avail.bottom();
    resize(bodyWidth + 1, bodyHeight + kStem + 1);
    bodyRect_ = QRect(0, stemUp_ ? kStem : 0, bodyWidth, bodyHeight);

    // Moved 24 pixels left so the stem, drawn near the body's left end, meets the tip; the clamp
    // keeps it on screen, and qMax keeps the bounds ordered when the balloon is wider than the
    // screen.
    int x = tip.x() - 24;
    x = qBound(avail.left(), x, qMax(avail.left(), avail.right() - width()));
    const int y = stemUp_ ? tip.y() : tip.y() - height();
    move(x, y);
}

void BalloonTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPoint tipLocal = mapFromGlobal(tipPoint_);
    // Keeps the 18-pixel stem base on the straight edge, clear of the rounded corners; a 242-wide
    // body allows 12 to 213.
    const int stemX = qBound(bodyRect_.left() + 12, tipLocal.x(), bodyRect_.right() - 28);

    QPainterPath path;
    path.addRoundedRect(QRectF(bodyRect_).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QPainterPath stem;
    if (stemUp_) {
        stem.moveTo(stemX, bodyRect_.top() + 1);
        stem.lineTo(stemX, 0.5);
        stem.lineTo(stemX + 18, bodyRect_.top() + 1);
    } else {
        stem.moveTo(stemX, bodyRect_.bottom() - 1);
        stem.lineTo(stemX, height() - 0.5);
        stem.lineTo(stemX + 18, bodyRect_.bottom() - 1);
    }
    stem.closeSubpath();
    // Uniting stem and box gives one outline, so no line is drawn where they join.
    path = path.united(stem);

    p.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(path);

    int textLeft = bodyRect_.left() + kMargin;
    if (icon_) {
        iconFor(icon_, style())
            .paint(&p, QRect(textLeft, bodyRect_.top() + kMargin, kIconSize, kIconSize));
        textLeft += kIconSize + 6;
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics strong(bold);
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(QPoint(textLeft, bodyRect_.top() + kMargin + strong.ascent()), title_);
    p.setFont(font());
    const QRect textRect(textLeft, bodyRect_.top() + kMargin + strong.height() + 4,
                         bodyRect_.right() - kMargin - textLeft,
                         bodyRect_.bottom() - kMargin - (bodyRect_.top() + strong.height()));
    p.drawText(textRect, Qt::TextWordWrap, text_);
}

void BalloonTip::mousePressEvent(QMouseEvent*) {
    close();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == field_)
            close();
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowDeactivate:
        // The balloon holds fixed screen coordinates, so it closes rather than being left behind
        // when the field's window hides, moves, resizes or loses activation.
        if (field_ && watched == field_->window())
            close();
        break;
    default:
        break;
    }
    // The base call lets every watched event go on to its target.
    return QWidget::eventFilter(watched, event);
}

} // namespace platform::desktop
