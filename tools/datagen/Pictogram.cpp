/*
 * Drawing primitives for small pictograms, painted with QPainter in the caller's coordinates. Most
 * functions save and restore the painter, so the pens, brushes and transforms they set stay local.
 * They share one look: a dark outline from outlinePen and fills from shaded, a gradient that is
 * lighter at the top, all drawn from the colour palette. Some take a rectangle to fill, others a
 * centre and radius. A few translate and scale to draw in their own unit coordinates, which is why
 * outlinePen reads the world transform.
 */
#include "Pictogram.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>

namespace pict {

QPen outlinePen(const QPainter& p, qreal width) {
    const QTransform& t = p.worldTransform();
    // The square root of the transform's absolute determinant is its linear scale factor; under
    // scale(2, 2) it is 2.
    const qreal scale = qSqrt(qAbs(t.m11() * t.m22() - t.m12() * t.m21()));
    // The pen is never thinner than one device pixel: at scale 2 the width is at least 0.5 user
    // units. A degenerate transform of scale 0 keeps the requested width and avoids dividing by
    // zero.
    QPen pen(colour::outline, scale > 0 ? qMax(width, 1.0 / scale) : width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QBrush shaded(const QColor& base, const QRectF& area) {
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    // The gradient runs from 35% lighter at the top of area down to base at its bottom. Only
    // area's top and bottom edges matter, so passing a larger rect moves where the light band
    // falls.
    g.setColorAt(0.0, base.lighter(135));
    g.setColorAt(1.0, base);
    return QBrush(g);
}

void textLines(QPainter& p, const QRectF& r, int count, Qt::Alignment align) {
    p.save();
    QPen pen(colour::ink, 1.6);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // The lines spread evenly from r's top to its bottom, so 3 lines in a rect 6 high sit at 0, 3
    // and 6. A single line sits at the top, and a count of 0 draws nothing.
    const qreal step = count > 1 ? r.height() / (count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + i * step;
        // Ragged right edge on every other line so the block reads as text.
        qreal width = r.width();
        // A justified block keeps every line at full width except the last, which drops to 60%.
        if (align != Qt::AlignJustify && i % 2 == 1)
            width *= 0.65;
        else if (align == Qt::AlignJustify && i == count - 1)
            width *= 0.6;
        qreal left = r.left();
        // AlignRight is tested before AlignHCenter; with neither flag set, lines start at the left
        // edge.
        if (align & Qt::AlignRight)
            left = r.right() - width;
        else if (align & Qt::AlignHCenter)
            left = r.center().x() - width / 2;
        p.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
    p.restore();
}

void page(QPainter& p, const QRectF& r, bool withLines) {
    p.save();
    // The dog-ear takes 30% of the width off the top-right corner, and the corner triangle is
    // drawn over it in a darker grey.
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(outlinePen(p));
    p.setBrush(colour::paper);
    p.drawPath(path);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xd8, 0xdd, 0xe3));
    p.drawPath(corner);
    if (withLines) {
        // The lines start below the fold, inset by 3. There is one line per 3.5 units of height
        // plus one, and never fewer than 2: a 20×26 page gives a fold of 6, a height of 14 and 5
        // lines.
        const QRectF lines(r.left() + 3, r.top() + fold + 2, r.width() - 6, r.height() - fold - 6);
        textLines(p, lines, qMax(2, int(lines.height() / 3.5) + 1));
    }
    p.restore();
}

void book(QPainter& p, const QRectF& r, const QColor& cover) {
    p.save();
    p.setPen(outlinePen(p));
    // Pages seen from the bottom edge.
    p.setBrush(colour::paper);
    // The page block, offset by 2, is drawn first so that the cover covers it. The cover is 3
    // narrower and 4 shorter, which leaves page edges showing at the right and bottom.
    p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 2, r.width() - 2, r.height() - 2), 1.5, 1.5);
    p.setBrush(shaded(cover, r));
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() - 3, r.height() - 4), 1.5, 1.5);
    // Spine band and title plate.
    p.setPen(Qt::NoPen);
    p.setBrush(cover.darker(140));
    p.drawRect(QRectF(r.left() + 0.8, r.top() + 0.8, 3, r.height() - 5.6));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRect(QRectF(r.left() + 7, r.top() + r.height() * 0.22, r.width() - 13, 4));
    p.restore();
}

void speaker(QPainter& p, const QPointF& at, qreal scale, int waves) {
    p.save();
    p.translate(at);
    // The body is drawn in unit coordinates, x from 0 to 10 and y from -10 to 10 around at. Pen
    // widths are divided by scale so that they come out in the caller's units.
    p.scale(scale, scale);
    QPainterPath body;
    body.moveTo(0, -4);
    body.lineTo(4, -4);
    body.lineTo(10, -10);
    body.lineTo(10, 10);
    body.lineTo(4, 4);
    body.lineTo(0, 4);
    body.closeSubpath();
    p.setPen(outlinePen(p, 1.6 / scale));
    p.setBrush(shaded(colour::grey, QRectF(0, -10, 10, 20)));
    p.drawPath(body);
    QPen wave(colour::blue, 2.2 / scale);
    wave.setCapStyle(Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < waves; ++i) {
        // Wave radii grow by 4.5 (5, 9.5, 14, and so on) around the point (8, 0). Each arc spans
        // -45° to +45°, in Qt's sixteenths of a degree.
        const qreal radius = 5 + 4.5 * i;
        p.drawArc(QRectF(8 - radius, -radius, 2 * radius, 2 * radius), -45 * 16, 90 * 16);
    }
    p.restore();
}

void arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& fill, qreal width) {
    p.save();
    const QLineF line(from, to);
    const qreal length = line.length();
    p.translate(from);
    // The rotation lays the shaft along the x axis from 0 to length. QLineF::angle counts
    // counter-clockwise with y pointing up, hence the minus sign.
    p.rotate(-line.angle());
    // The head is the smaller of 55% of the length and 1.7 widths; its barbs stand 0.7 widths out
    // from the shaft. For width 6 and length 20 the head is 10.2 long and the barbs reach ±7.2.
    const qreal head = qMin(length * 0.55, width * 1.7);
    const qreal half = width / 2;
    QPainterPath path;
    path.moveTo(0, -half);
    path.lineTo(length - head, -half);
    path.lineTo(length - head, -half - width * 0.7);
    path.lineTo(length, 0);
    path.lineTo(length - head, half + width * 0.7);
    path.lineTo(length - head, half);
    path.lineTo(0, half);
    path.closeSubpath();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(fill, QRectF(0, -width, length, 2 * width)));
    p.drawPath(path);
    p.restore();
}

void curvedArrow(QPainter& p, const QRectF& r, bool clockwise, const QColor& fill) {
    p.save();
    if (!clockwise) {
        // Mirror around the vertical centre line: undo is redo seen in a mirror.
        p.translate(r.center().x() * 2, 0);
        p.scale(-1, 1);
    }
    const qreal thick = r.width() * 0.17;
    const qreal radius = r.width() * 0.33;
    const QPointF centre(r.center().x() - r.width() * 0.06, r.top() + r.height() * 0.62);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // From the left, over the top, down on the right, where the head points downwards.
    const qreal endAngle = 5;
    QPainterPath arc;
    arc.arcMoveTo(circle, 200);
    // A sweep of endAngle - 200 = -195° goes clockwise from 200° to 5°.
    arc.arcTo(circle, 200, endAngle - 200);
    QPainterPathStroker stroker;
    stroker.setWidth(thick);
    stroker.setCapStyle(Qt::FlatCap);
    // The stroker turns the arc into a fillable outline of width thick with flat ends, so the head
    // can be joined to it.
    QPainterPath shape = stroker.createStroke(arc);
    const qreal a = qDegreesToRadians(endAngle);
    const QPointF end = centre + QPointF(qCos(a), -qSin(a)) * radius;
    // along is the clockwise tangent at the end angle in y-down coordinates, and across is
    // perpendicular to it. The head is 2.5 thick wide at its base and reaches 1.6 thick ahead.
    const QPointF along(qSin(a), qCos(a));
    const QPointF across(along.y(), -along.x());
    QPainterPath head;
    head.moveTo(end + across * thick * 1.25);
    head.lineTo(end + along * thick * 1.6);
    head.lineTo(end - across * thick * 1.25);
    head.closeSubpath();
    // Uniting and simplifying gives one outline, so no seam is stroked where the head meets the
    // arc.
    shape = shape.united(head).simplified();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(fill, r));
    p.drawPath(shape);
    p.restore();
}

void magnifier(QPainter& p, const QPointF& centre, qreal radius) {
    p.save();
    const QPointF handleStart = centre + QPointF(radius * 0.7, radius * 0.7);
    const QPointF handleEnd = centre + QPointF(radius * 1.75, radius * 1.75);
    QPen handle(colour::outline, radius * 0.55);
    handle.setCapStyle(Qt::RoundCap);
    p.setPen(handle);
    // The handle is drawn before the lens so that the lens covers its inner end. It runs
    // diagonally from 0.7 to 1.75 radii out, 0.55 radii thick.
    p.drawLine(handleStart, handleEnd);
    QPen rim(colour::outline, 1.6);
    p.setPen(rim);
    QRadialGradient glass(centre - QPointF(radius / 3, radius / 3), radius * 1.2);
    glass.setColorAt(0, QColor(0xe8, 0xf4, 0xff));
    glass.setColorAt(1, QColor(0x9c, 0xc8, 0xf0));
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
    QPen ring(QColor(0x8d, 0x99, 0xa6), 1.2);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius - 1.4, radius - 1.4);
    p.restore();
}

void floppy(QPainter& p, const QRectF& r) {
    p.save();
    QPainterPath body;
    body.moveTo(r.topLeft());
    // The top-right corner is cut by 4 units, whatever the size of r.
    body.lineTo(r.right() - 4, r.top());
    body.lineTo(r.right(), r.top() + 4);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    p.setPen(outlinePen(p));
    p.setBrush(shaded(colour::blue, r));
    p.drawPath(body);
    // Metal shutter at the top, label at the bottom.
    p.setBrush(QColor(0xc9, 0xd1, 0xd9));
    // The shutter spans 25–70% of the width and the top 32%; a dark slot inside it sits at 60% of
    // its width.
    const QRectF shutter(r.left() + r.width() * 0.25, r.top(), r.width() * 0.45, r.height() * 0.32);
    p.drawRect(shutter);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    p.drawRect(QRectF(shutter.left() + shutter.width() * 0.6, shutter.top() + 1.5,
                      shutter.width() * 0.22, shutter.height() - 3));
    p.setPen(outlinePen(p, 1.2));
    p.setBrush(colour::paper);
    const QRectF label(r.left() + r.width() * 0.16, r.top() + r.height() * 0.52, r.width() * 0.68,
                       r.height() * 0.48 - 1);
    p.drawRect(label);
    textLines(p, label.adjusted(2, 2.5, -2, -2.5), 2);
    p.restore();
}

void gear(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill) {
    p.save();
    const int teeth = 8;
    QPainterPath path;
    for (int i = 0; i < teeth * 4; ++i) {
        // The 32 points are π/16 apart, offset by half a step. Points with i % 4 equal to 0 or 1
        // lie on the full radius and the rest on 0.76 of it, so each group of four makes one
        // tooth: 8 teeth.
        const qreal angle = (i - 0.5) * M_PI / (teeth * 2);
        const bool out = (i % 4 == 0) || (i % 4 == 1);
        const qreal rr = out ? radius : radius * 0.76;
        const QPointF pt = centre + QPointF(qCos(angle) * rr, qSin(angle) * rr);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(centre, radius * 0.32, radius * 0.32);
    // With odd-even filling, the inner ellipse becomes a hole through the gear.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(
        shaded(fill, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)));
    p.drawPath(path);
    p.restore();
}

void bubble(QPainter& p, const QRectF& r, bool tailLeft, const QColor& fill, const QString& text) {
    p.save();
    QPainterPath path;
    path.addRoundedRect(r, r.height() * 0.3, r.height() * 0.3);
    QPainterPath tail;
    // The tail sits 22% in from the chosen side and points 38% of the height below the bubble. It
    // starts 1 above the bottom so that the union overlaps and leaves no gap.
    const qreal x = tailLeft ? r.left() + r.width() * 0.22 : r.right() - r.width() * 0.22;
    const qreal dx = tailLeft ? -1 : 1;
    tail.moveTo(x - dx * 2.5, r.bottom() - 1);
    tail.lineTo(x + dx * 3.5, r.bottom() + r.height() * 0.38);
    tail.lineTo(x + dx * 4.0, r.bottom() - 1);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(fill, r));
    p.drawPath(path);
    if (!text.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // The text is bold, white and centred, at 72% of the bubble's height, and raised by half a
        // unit. Empty text leaves only the shape.
        font.setPixelSize(int(r.height() * 0.72));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(r.adjusted(0, -0.5, 0, 0), Qt::AlignCenter, text);
    }
    p.restore();
}

void stopSign(QPainter& p, const QRectF& r) {
    p.save();
    QPolygonF octagon;
    const QPointF c = r.center();
    const qreal radius = qMin(r.width(), r.height()) / 2;
    for (int i = 0; i < 8; ++i) {
        // Vertices at 22.5° + 45°·i put flat edges at the top, bottom and sides. The radius is
        // half the shorter side of r, so the sign stays regular in a non-square rect.
        const qreal a = (22.5 + 45 * i) * M_PI / 180;
        octagon << c + QPointF(qCos(a) * radius, qSin(a) * radius);
    }
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(colour::red, r));
    p.drawPolygon(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal side = radius * 0.85;
    p.drawRoundedRect(QRectF(c.x() - side / 2, c.y() - side / 2, side, side), 1, 1);
    p.restore();
}

void clock(QPainter& p, const QPointF& centre, qreal radius) {
    p.save();
    p.setPen(outlinePen(p));
    QRadialGradient face(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xdc, 0xe6, 0xf0));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(colour::ink, 1.2));
    // Stepping i by 3 draws ticks only at the four quarter hours (0°, 90°, 180° and 270°), between
    // 72% and 88% of the radius.
    for (int i = 0; i < 12; i += 3) {
        const qreal a = i * M_PI / 6;
        const QPointF dir(qCos(a), qSin(a));
        p.drawLine(centre + dir * radius * 0.72, centre + dir * radius * 0.88);
    }
    QPen hand(colour::outline, 2.0);
    hand.setCapStyle(Qt::RoundCap);
    p.setPen(hand);
    // A long hand points up, a short one points right and slightly down, and a thin red hand is
    // drawn last, above both.
    p.drawLine(centre, centre + QPointF(0, -radius * 0.62));
    p.drawLine(centre, centre + QPointF(radius * 0.45, radius * 0.12));
    p.setPen(QPen(colour::red, 1.2));
    p.drawLine(centre, centre + QPointF(-radius * 0.35, radius * 0.55));
    p.restore();
}

void folder(QPainter& p, const QRectF& r, bool open) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    QPainterPath back;
    // The back panel has a tab along the left third that rises 3 units above the rest.
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 2);
    back.lineTo(r.left() + 2, r.top());
    back.lineTo(r.left() + r.width() * 0.35, r.top());
    back.lineTo(r.left() + r.width() * 0.45, r.top() + 3);
    back.lineTo(r.right(), r.top() + 3);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.setBrush(shaded(colour::yellow.darker(115), r));
    p.drawPath(back);
    if (open) {
        p.setBrush(colour::paper);
        p.drawRect(QRectF(r.left() + 3, r.top() + 4.5, r.width() - 7, r.height() * 0.5));
        QPainterPath front;
        front.moveTo(r.left(), r.bottom());
        // The open front slants from the bottom-left up to 40% of the height and overhangs the
        // right edge by 1.5. It is drawn after the sheet, so it hides the sheet's lower part.
        front.lineTo(r.left() + r.width() * 0.14, r.top() + r.height() * 0.4);
        front.lineTo(r.right() + 1.5, r.top() + r.height() * 0.4);
        front.lineTo(r.right(), r.bottom());
        front.closeSubpath();
        p.setBrush(shaded(colour::yellow, r));
        p.drawPath(front);
    } else {
        p.setBrush(shaded(colour::yellow, r));
        p.drawRoundedRect(QRectF(r.left(), r.top() + 6, r.width(), r.height() - 6), 1.5, 1.5);
    }
    p.restore();
}

void printer(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    // Paper in, machine body, paper out.
    p.setBrush(colour::paper);
    // The order matters: the paper going in is drawn first so that the body hides its lower part,
    // and the printed sheet is drawn last, over the body.
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.56, r.height() * 0.4));
    p.setBrush(shaded(colour::grey, r));
    const QRectF body(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.45);
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::green);
    p.drawEllipse(QPointF(body.right() - 3.5, body.top() + 3.5), 1.4, 1.4);
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(colour::paper);
    const QRectF out(r.left() + r.width() * 0.2, r.top() + r.height() * 0.62, r.width() * 0.6,
                     r.height() * 0.38);
    p.drawRect(out);
    textLines(p, out.adjusted(2.5, 3, -2.5, -2.5), 2);
    p.restore();
}

void scissors(QPainter& p, const QRectF& r) {
    p.save();
    const QPointF pivot(r.center().x(), r.top() + r.height() * 0.5);
    QPen blade(colour::outline, 1.4);
    p.setPen(blade);
    p.setBrush(QColor(0xd5, 0xdb, 0xe2));
    QPolygonF left, right;
    // Each blade is a triangle from the top down to just below the pivot. They cross because each
    // tip lies on the opposite side of the pivot from its base.
    left << QPointF(r.left() + r.width() * 0.3, r.top()) << pivot + QPointF(1.8, 1.5)
         << pivot + QPointF(-0.5, 2.5);
    right << QPointF(r.right() - r.width() * 0.3, r.top()) << pivot + QPointF(-1.8, 1.5)
          << pivot + QPointF(0.5, 2.5);
    p.drawPolygon(left);
    p.drawPolygon(right);
    QPen ring(colour::red, 2.2);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // The ring radius is 16% of the width. Handle lines run from the pivot to rings set in the
    // bottom corners, and the pivot dot is drawn last, above everything else.
    const qreal rr = r.width() * 0.16;
    p.drawLine(pivot + QPointF(0.5, 2), QPointF(r.left() + rr + 1.5, r.bottom() - rr - 1.5));
    p.drawLine(pivot + QPointF(-0.5, 2), QPointF(r.right() - rr - 1.5, r.bottom() - rr - 1.5));
    p.drawEllipse(QPointF(r.left() + rr + 0.5, r.bottom() - rr - 0.5), rr, rr);
    p.drawEllipse(QPointF(r.right() - rr - 0.5, r.bottom() - rr - 0.5), rr, rr);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    p.drawEllipse(pivot + QPointF(0, 1.6), 1.1, 1.1);
    p.restore();
}

void clipboard(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(colour::brown, r));
    p.drawRoundedRect(QRectF(r.left(), r.top() + 2, r.width(), r.height() - 2), 2, 2);
    p.setBrush(colour::paper);
    p.drawRect(QRectF(r.left() + 3, r.top() + 5, r.width() - 6, r.height() - 8));
    p.setBrush(shaded(colour::grey, r));
    // The clip is 44% of the width, centred and 5 high, and overlaps the board's top edge.
    p.drawRoundedRect(QRectF(r.center().x() - r.width() * 0.22, r.top(), r.width() * 0.44, 5), 1.5,
                      1.5);
    textLines(p, QRectF(r.left() + 5.5, r.top() + 9, r.width() - 11, r.height() - 15), 3);
    p.restore();
}

void keyboard(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(colour::grey.lighter(130), r));
    p.drawRoundedRect(r, 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    // A key cell is (width - 4) / 6: for width 28, 4 units, with keys 2.6 square. Two rows of six
    // are drawn, then a space bar four cells wide that starts at the second column.
    const qreal key = (r.width() - 4) / 6;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col)
            p.drawRect(QRectF(r.left() + 2.6 + col * key, r.top() + 2.5 + row * (key + 0.3),
                              key - 1.4, key - 1.4));
    p.drawRect(
        QRectF(r.left() + 2.6 + key, r.top() + 2.5 + 2 * (key + 0.3), key * 4 - 1.4, key - 1.4));
    p.restore();
}

void letter(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, bool bold,
            bool italic, bool serif) {
    p.save();
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    font.setItalic(italic);
    // The pixel size equals r's height. addText places the baseline at y = 0, so the path's ink
    // box, not r, decides the shift.
    font.setPixelSize(int(r.height()));
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // Centre the glyph's ink, not its advance box, so letters sit alike.
    path.translate(r.center() - bounds.center());
    p.setPen(outlinePen(p, 1.0));
    p.setBrush(shaded(fill, r));
    p.drawPath(path);
    p.restore();
}

void globe(QPainter& p, const QPointF& centre, qreal radius) {
    p.save();
    QRadialGradient sea(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    sea.setColorAt(0, colour::blue.lighter(150));
    sea.setColorAt(1, colour::blue);
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(sea);
    p.drawEllipse(centre, radius, radius);
    QPen grid(QColor(255, 255, 255, 200), 1.1);
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.45, radius - 0.6);
    p.drawLine(centre + QPointF(0, -radius + 0.6), centre + QPointF(0, radius - 0.6));
    p.drawLine(centre + QPointF(-radius + 0.6, 0), centre + QPointF(radius - 0.6, 0));
    const qreal y = radius * 0.5;
    // The parallels at ±r/2 end just inside the rim: for r = 10, the half-length is √75 - 0.6 ≈
    // 8.06.
    const qreal x = qSqrt(radius * radius - y * y) - 0.6;
    p.drawLine(centre + QPointF(-x, -y), centre + QPointF(x, -y));
    p.drawLine(centre + QPointF(-x, y), centre + QPointF(x, y));
    p.restore();
}

void house(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    // The walls fill the lower 55%, from 15% to 85% of the width. The roof spans the full width up
    // to the top centre, and the door is 30% of the wall's width and the lower 65% of its height.
    const QRectF walls(r.left() + r.width() * 0.15, r.top() + r.height() * 0.45, r.width() * 0.7,
                       r.height() * 0.55);
    p.setBrush(shaded(colour::paper, walls));
    p.drawRect(walls);
    QPolygonF roof;
    roof << QPointF(r.left(), walls.top() + 1) << QPointF(r.center().x(), r.top())
         << QPointF(r.right(), walls.top() + 1);
    p.setBrush(shaded(colour::red, r));
    p.drawPolygon(roof);
    p.setBrush(shaded(colour::brown, walls));
    p.drawRect(QRectF(walls.center().x() - walls.width() * 0.15,
                      walls.top() + walls.height() * 0.35, walls.width() * 0.3,
                      walls.height() * 0.65));
    p.restore();
}

void envelope(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(colour::paper, r));
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    QPolygonF flap;
    flap << r.topLeft() << QPointF(r.center().x(), r.top() + r.height() * 0.58) << r.topRight();
    // The flap is a polyline, not a filled shape, so only its two edges are stroked, meeting 58%
    // of the way down.
    p.drawPolyline(flap);
    p.restore();
}

void badge(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill, QChar symbol) {
    p.save();
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(
        shaded(fill, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)));
    p.drawEllipse(centre, radius, radius);
    // The marks are stroked 0.42 radii wide with round ends. '+', 'x', 'v' (a down arrow) and '>'
    // (a chevron) are drawn as lines; any other character is drawn as bold text at 1.6 radii.
    QPen mark(Qt::white, radius * 0.42);
    mark.setCapStyle(Qt::RoundCap);
    mark.setJoinStyle(Qt::RoundJoin);
    p.setPen(mark);
    const qreal s = radius * 0.5;
    if (symbol == QLatin1Char('+')) {
        p.drawLine(centre + QPointF(-s, 0), centre + QPointF(s, 0));
        p.drawLine(centre + QPointF(0, -s), centre + QPointF(0, s));
    } else if (symbol == QLatin1Char('x')) {
        p.drawLine(centre + QPointF(-s, -s) * 0.85, centre + QPointF(s, s) * 0.85);
        p.drawLine(centre + QPointF(-s, s) * 0.85, centre + QPointF(s, -s) * 0.85);
    } else if (symbol == QLatin1Char('v')) {
        p.drawLine(centre + QPointF(0, -s), centre + QPointF(0, s * 0.7));
        p.drawLine(centre + QPointF(-s * 0.75, 0), centre + QPointF(0, s * 0.8));
        p.drawLine(centre + QPointF(s * 0.75, 0), centre + QPointF(0, s * 0.8));
    } else if (symbol == QLatin1Char('>')) {
        p.drawLine(centre + QPointF(-s * 0.4, -s), centre + QPointF(s * 0.6, 0));
        p.drawLine(centre + QPointF(s * 0.6, 0), centre + QPointF(-s * 0.4, s));
    } else {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(int(radius * 1.6));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                   Qt::AlignCenter, QString(symbol));
    }
    p.restore();
}

void light(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill) {
    p.save();
    // The three-stop gradient, centred up and to the left, goes from light through fill to dark;
    // the rim is fill darkened by 220.
    QRadialGradient g(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.3);
    g.setColorAt(0.0, fill.lighter(175));
    g.setColorAt(0.45, fill);
    g.setColorAt(1.0, fill.darker(150));
    p.setPen(QPen(fill.darker(220), 1.2));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    // Highlight: what makes a disc read as a lamp.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(centre - QPointF(radius * 0.32, radius * 0.42), radius * 0.38, radius * 0.24);
    p.restore();
}

void face(QPainter& p, const QPointF& centre, qreal radius, const QColor& skin) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, skin.lighter(130));
    g.setColorAt(1, skin);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    p.drawEllipse(centre + QPointF(-radius * 0.35, -radius * 0.2), radius * 0.12, radius * 0.16);
    p.drawEllipse(centre + QPointF(radius * 0.35, -radius * 0.2), radius * 0.12, radius * 0.16);
    QPen smile(colour::outline, qMax(1.2, radius * 0.12));
    smile.setCapStyle(Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    // Qt counts angles counter-clockwise from 3 o'clock. Starting at -20° and sweeping -140° runs
    // clockwise through the bottom to -160°, so the curve is the lower arc of a smile.
    p.drawArc(QRectF(centre.x() - radius * 0.5, centre.y() - radius * 0.35, radius, radius * 0.9),
              -20 * 16, -140 * 16);
    p.restore();
}

void eraser(QPainter& p) {
    p.save();
    // The block works in fixed coordinates, rotated -35° about (16, 17): a paper-coloured end and
    // a pink body.
    p.translate(16, 17);
    p.rotate(-35);
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(shaded(colour::paper, QRectF(-11, -5, 8, 10)));
    p.drawRoundedRect(QRectF(-11, -5.5, 9, 11), 1.5, 1.5);
    p.setBrush(shaded(QColor(0xe8, 0x6a, 0x8a), QRectF(-2, -5, 13, 10)));
    p.drawRoundedRect(QRectF(-2, -5.5, 13, 11), 1.5, 1.5);
    p.restore();
    // The trace is drawn after restore, outside the rotation, as a level line at y = 29 from x 4
    // to 28.
    QPen trace(colour::ink, 1.4);
    trace.setCapStyle(Qt::RoundCap);
    p.setPen(trace);
    p.drawLine(QPointF(4, 29), QPointF(28, 29));
}

void pencil(QPainter& p, const QPointF& tip, qreal length) {
    p.save();
    p.translate(tip);
    // The tip is at the origin; after rotating -45° the pencil extends up and to the right.
    p.rotate(-45);
    const qreal w = length * 0.22;
    QPolygonF point;
    point << QPointF(0, 0) << QPointF(w * 1.4, -w / 2) << QPointF(w * 1.4, w / 2);
    p.setPen(outlinePen(p, 1.3));
    p.setBrush(QColor(0xf1, 0xd3, 0xa6));
    p.drawPolygon(point);
    p.setBrush(shaded(colour::yellow, QRectF(w * 1.4, -w / 2, length, w)));
    // With w = 22% of the length, the wooden cone is 1.4w long and the body runs for length -
    // 2.4w, so it ends at length - w, where the eraser cap of width w starts.
    p.drawRect(QRectF(w * 1.4, -w / 2, length - w * 2.4, w));
    p.setBrush(QColor(0xe8, 0x6a, 0x8a));
    p.drawRoundedRect(QRectF(length - w, -w / 2, w, w), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(w * 0.5, -w * 0.18)
                              << QPointF(w * 0.5, w * 0.18));
    p.restore();
}

void door(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(QColor(0x4a, 0x55, 0x63));
    p.drawRect(r);
    QPolygonF leaf;
    // The leaf is 70% of the width, its far edge lower and longer so it looks open, reaching 2%
    // below the frame; the knob is drawn over it.
    leaf << r.topLeft() << QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.1)
         << QPointF(r.left() + r.width() * 0.7, r.bottom() + r.height() * 0.02) << r.bottomLeft();
    p.setBrush(shaded(colour::brown, r));
    p.drawPolygon(leaf);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::yellow);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.55, r.center().y()), 1.3, 1.3);
    p.restore();
}

void person(QPainter& p, const QPointF& centre, qreal scale, const QColor& fill) {
    p.save();
    p.translate(centre);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // In unit coordinates: a head at y = -11, arms across at y = -5, a body down to 3, and legs
    // out to y = 12, all scaled by scale.
    p.drawEllipse(QPointF(0, -11), 3.2, 3.2);
    QPen limb(fill, 3.4);
    limb.setCapStyle(Qt::RoundCap);
    p.setPen(limb);
    p.drawLine(QPointF(-9, -5), QPointF(9, -5));
    p.drawLine(QPointF(0, -5), QPointF(0, 3));
    p.drawLine(QPointF(0, 3), QPointF(-5, 12));
    p.drawLine(QPointF(0, 3), QPointF(5, 12));
    p.restore();
}

void wall(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.2));
    p.setBrush(shaded(QColor(0xc0, 0x4a, 0x2c), r));
    p.drawRect(r);
    p.setPen(QPen(QColor(0xf3, 0xe3, 0xd3), 1.0));
    const int rows = 4;
    // With 4 rows, horizontal joints sit at each quarter of the height. Vertical joints are inset
    // 0.6 from the row lines so that they do not cross them.
    const qreal h = r.height() / rows;
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(r.left() + 0.7, r.top() + i * h),
                   QPointF(r.right() - 0.7, r.top() + i * h));
    for (int i = 0; i < rows; ++i) {
        // Joints of alternate rows are staggered by half a brick.
        const qreal offset = (i % 2) ? r.width() / 4 : r.width() / 2;
        // Even rows have one joint at half the width; odd rows have two, at a quarter and three
        // quarters.
        const int joints = (i % 2) ? 2 : 1;
        for (int k = 0; k < joints; ++k) {
            const qreal x = r.left() + offset + k * r.width() / 2;
            p.drawLine(QPointF(x, r.top() + i * h + 0.6), QPointF(x, r.top() + (i + 1) * h - 0.6));
        }
    }
    p.restore();
}

void flame(QPainter& p, const QRectF& r) {
    p.save();
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    // Two cubic curves run from the top point down the right side to the bottom centre and back up
    // the left. The control points stick out 10% beyond r, giving the bulge.
    path.cubicTo(r.right() + r.width() * 0.1, r.top() + r.height() * 0.45, r.right(), r.bottom(),
                 r.center().x(), r.bottom());
    path.cubicTo(r.left(), r.bottom(), r.left() - r.width() * 0.1, r.top() + r.height() * 0.5,
                 r.center().x(), r.top());
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour::red);
    g.setColorAt(0.6, colour::orange);
    g.setColorAt(1, colour::yellow);
    p.setPen(QPen(colour::red.darker(140), 1.2));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void headset(QPainter& p, const QRectF& r) {
    p.save();
    QPen band(colour::outline, 2.4);
    band.setCapStyle(Qt::RoundCap);
    p.setPen(band);
    p.setBrush(Qt::NoBrush);
    // The band's rect is 1.1 times r's height, so the top half-ellipse (0° to 180°) ends just
    // below r's centre, where the cups sit.
    p.drawArc(QRectF(r.left() + 2, r.top(), r.width() - 4, r.height() * 1.1), 0, 180 * 16);
    p.setPen(outlinePen(p, 1.3));
    p.setBrush(shaded(colour::blue, r));
    p.drawRoundedRect(QRectF(r.left(), r.center().y() - 1, 6, r.height() * 0.42), 2, 2);
    p.drawRoundedRect(QRectF(r.right() - 6, r.center().y() - 1, 6, r.height() * 0.42), 2, 2);
    QPen boom(colour::outline, 1.6);
    boom.setCapStyle(Qt::RoundCap);
    p.setPen(boom);
    QPainterPath mic;
    mic.moveTo(r.left() + 3, r.bottom() - 2);
    // The boom curves from the bottom of the left cup to a mouthpiece just below r's centre
    // bottom.
    mic.quadTo(r.left() + 5, r.bottom() + 1.5, r.center().x(), r.bottom() + 1);
    p.drawPath(mic);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    p.drawEllipse(QPointF(r.center().x() + 1, r.bottom() + 1), 2, 1.6);
    p.restore();
}

void bug(QPainter& p, const QPointF& centre, qreal scale) {
    p.save();
    p.translate(centre);
    p.scale(scale, scale);
    QPen leg(colour::outline, 1.6);
    leg.setCapStyle(Qt::RoundCap);
    p.setPen(leg);
    for (int i = -1; i <= 1; ++i) {
        // Three legs on each side fan out from the body, spaced 4 apart at the body and 5.5 apart
        // at the tips, in unit coordinates scaled by scale.
        p.drawLine(QPointF(-4, i * 4.0), QPointF(-10, i * 5.5 + 1));
        p.drawLine(QPointF(4, i * 4.0), QPointF(10, i * 5.5 + 1));
    }
    p.drawLine(QPointF(-2, -9), QPointF(-5, -13));
    p.drawLine(QPointF(2, -9), QPointF(5, -13));
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(colour::outline);
    p.drawEllipse(QPointF(0, -8), 3.5, 3);
    // The body is drawn after the legs and head so that it covers their inner ends; a centre line
    // splits it into wing cases.
    p.setBrush(shaded(colour::red, QRectF(-7, -7, 14, 18)));
    p.drawEllipse(QPointF(0, 2), 6.5, 8.5);
    p.drawLine(QPointF(0, -6), QPointF(0, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::outline);
    p.drawEllipse(QPointF(-3, 0), 1.3, 1.3);
    p.drawEllipse(QPointF(3, 4), 1.3, 1.3);
    p.restore();
}

void calendar(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.4));
    p.setBrush(colour::paper);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(shaded(colour::red, r));
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.3), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    // A cell is width / 4.5; the 2 × 3 blocks below the red header, which takes the top 30%, are
    // spaced 1.2 cells across and 1.1 down.
    const qreal cell = r.width() / 4.5;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(r.left() + cell * 0.6 + col * cell * 1.2,
                              r.top() + r.height() * 0.42 + row * cell * 1.1, cell * 0.7,
                              cell * 0.6));
    p.restore();
}

void alignedLines(QPainter& p, const QRectF& r, Qt::Alignment align) {
    p.save();
    QPen pen(colour::outline, 2.2);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const int count = 5;
    // There are always 5 lines, a quarter of the height apart, with every odd line at 62%. Unlike
    // textLines there is no justified case and the stroke is thicker.
    const qreal step = r.height() / (count - 1);
    for (int i = 0; i < count; ++i) {
        const qreal width = (i % 2) ? r.width() * 0.62 : r.width();
        qreal left = r.left();
        if (align & Qt::AlignRight)
            left = r.right() - width;
        else if (align & Qt::AlignHCenter)
            left = r.center().x() - width / 2;
        p.drawLine(QPointF(left, r.top() + i * step), QPointF(left + width, r.top() + i * step));
    }
    p.restore();
}

void bullets(QPainter& p, const QRectF& r) {
    p.save();
    // Three rows at the top, middle and bottom of r, each with a dot 2 in from the left and a line
    // from 7 in to the right edge.
    const qreal step = r.height() / 2;
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + i * step;
        p.setPen(Qt::NoPen);
        p.setBrush(colour::blue);
        p.drawEllipse(QPointF(r.left() + 2, y), 2.2, 2.2);
        QPen line(colour::outline, 2.2);
        line.setCapStyle(Qt::FlatCap);
        p.setPen(line);
        p.drawLine(QPointF(r.left() + 7, y), QPointF(r.right(), y));
    }
    p.restore();
}

void crossMark(QPainter& p, const QRectF& r, const QColor& fill) {
    p.save();
    QPainterPath path;
    const qreal t = r.width() * 0.14;
    QPainterPath bar;
    // The bar is 28% of the width thick and 124% of it long, centred on the origin, so the rotated
    // copies reach just past r's corners.
    bar.addRect(QRectF(-t, -r.width() * 0.62, 2 * t, r.width() * 1.24));
    QTransform a;
    a.translate(r.center().x(), r.center().y());
    a.rotate(45);
    QTransform b;
    b.translate(r.center().x(), r.center().y());
    b.rotate(-45);
    // Both copies are rotated about r's centre and united, so the crossing has no inner edges to
    // stroke.
    path = a.map(bar).united(b.map(bar));
    p.setPen(outlinePen(p, 1.3));
    p.setBrush(shaded(fill, r));
    p.drawPath(path);
    p.restore();
}

void boxes(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(outlinePen(p, 1.3));
    const qreal s = r.width() / 2;
    const QColor fills[] = {colour::blue, colour::green, colour::orange};
    // Three squares half the width wide: two side by side at the bottom and one centred above
    // them. Each is 0.5 smaller, leaving a gap between them.
    const QPointF corners[] = {QPointF(r.left(), r.top() + s), QPointF(r.left() + s, r.top() + s),
                               QPointF(r.left() + s / 2, r.top())};
    for (int i = 0; i < 3; ++i) {
        const QRectF box(corners[i], QSizeF(s - 0.5, s - 0.5));
        p.setBrush(shaded(fills[i], box));
        p.drawRoundedRect(box, 1.2, 1.2);
    }
    p.restore();
}

void waveform(QPainter& p, const QRectF& r, const QColor& colour) {
    p.save();
    QPen pen(colour, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const qreal heights[] = {0.3, 0.7, 1.0, 0.55, 0.85, 0.4, 0.2};
    const int n = 7;
    // Seven bars span the width, step = width / 6. Each is centred vertically, and its height is
    // its fraction of r's height, taken from the fixed profile.
    const qreal step = r.width() / (n - 1);
    for (int i = 0; i < n; ++i) {
        const qreal h = r.height() * heights[i] / 2;
        const qreal x = r.left() + i * step;
        p.drawLine(QPointF(x, r.center().y() - h), QPointF(x, r.center().y() + h));
    }
    p.restore();
}

} // namespace pict
