/*
 * Paints a figure built from simple shapes into a transparent window and lets it be dragged.
 * SetPose stores a frame pointer and mouth opening and repaints only when either changes. Paint
 * applies the frame's offset and its scale about the figure's bottom centre. It then draws the
 * parts in order, each with the frame's visibility and offset for it, and opens the mouth part by
 * the mouth value. Dragging moves the window and emits Moved, so the owner can reposition whatever
 * follows the figure.
 */
#include "CharacterWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace platform::agent {

namespace {

// Splits a 0xAARRGGBB value, with alpha in the top byte.
QColor Argb(std::uint32_t v) {
    return QColor(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), int(v >> 24));
}

bool PartShown(const CharacterPart& part, const PartOverride* change) {
    // An override other than Keep shows the part only when it says Show; without one, closed eyes
    // and props are hidden and every other part is drawn.
    if (change && change->visibility != PartVisibility::Keep)
        return change->visibility == PartVisibility::Show;
    return part.role != PartRole::ClosedEye && part.role != PartRole::Prop;
}

void DrawPart(QPainter& p, const CharacterPart& part, QPointF offset, int mouth) {
    p.setBrush(Argb(part.fill));
    // The outline is drawn only when its alpha is nonzero and its width is above zero.
    if ((part.outline >> 24) != 0 && part.outlineWidth > 0)
        p.setPen(QPen(Argb(part.outline), part.outlineWidth));
    else
        p.setPen(Qt::NoPen);
    // The mouth opens about its middle line: 15 % of its height when closed.
    const double open = part.role == PartRole::Mouth ? (15.0 + 0.85 * mouth) / 100.0 : 1.0;
    if (part.shape == PartShape::Polygon) {
        QPolygonF poly;
        // Polygons squeeze about the mean y of their points, so at full opening every point stays
        // where it is.
        double cy = 0;
        for (const auto& pt : part.points)
            cy += pt.y;
        cy /= double(part.points.size());
        for (const auto& pt : part.points)
            poly << QPointF(pt.x, cy + (pt.y - cy) * open) + offset;
        p.drawPolygon(poly);
        return;
    }
    // Shapes shrink about their vertical centre: with h 20 at mouth 50, open is 0.575, the height
    // is 11.5 and the top moves down 4.25.
    const double h = part.h * open;
    const QRectF r(part.x + offset.x(), part.y + (part.h - h) / 2.0 + offset.y(), part.w, h);
    switch (part.shape) {
    case PartShape::Ellipse:
        p.drawEllipse(r);
        break;
    case PartShape::Rect:
        p.drawRect(r);
        break;
    // Any other shape is a rounded rectangle whose radius is a quarter of its shorter side.
    default:
        p.drawRoundedRect(r, std::min(r.width(), r.height()) / 4.0,
                          std::min(r.width(), r.height()) / 4.0);
        break;
    }
}

} // namespace

CharacterWindow::CharacterWindow(const CharacterModel& model)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::NoDropShadowWindowHint),
      model_(model) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(model.width, model.height);
    setWindowTitle(QString::fromStdString(model.name));
}

void CharacterWindow::SetPose(const AnimationFrame* frame, int mouth) {
    if (frame == frame_ && mouth == mouth_)
        return;
    frame_ = frame;
    mouth_ = mouth;
    update();
}

void CharacterWindow::Paint(QPainter& p, const CharacterModel& model, const AnimationFrame* frame,
                            int mouth) {
    p.setRenderHint(QPainter::Antialiasing);
    // save and restore keep the frame's transform out of the caller's painter.
    p.save();
    if (frame) {
        const double s = frame->scalePercent / 100.0;
        // Scaling is about the bottom centre, so a scaled figure keeps its feet in place; the
        // frame's dx and dy then shift the whole figure.
        p.translate(frame->dx, frame->dy);
        p.translate(model.width / 2.0, model.height);
        p.scale(s, s);
        p.translate(-model.width / 2.0, -double(model.height));
    }
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const PartOverride* change = nullptr;
        if (frame)
            for (const auto& o : frame->overrides)
                if (o.part == i)
                    change = &o;
        if (!PartShown(model.parts[i], change))
            continue;
        const QPointF offset = change ? QPointF(change->dx, change->dy) : QPointF();
        DrawPart(p, model.parts[i], offset, mouth);
    }
    p.restore();
}

void CharacterWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces every pixel with transparent, erasing the previous pose before normal
    // blending resumes.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Paint(p, model_, frame_, mouth_);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - pos();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // Moves only while the left button is held, using the offset from the last left press.
        move(event->globalPosition().toPoint() - dragOffset_);
        emit Moved();
    }
}

} // namespace platform::agent
