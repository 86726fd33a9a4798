#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// Drawing primitives of the icon set. Every picture is drawn on a 32 x 32 grid; the caller
// scales the painter to the size it renders. Shapes share one outline colour, one line width
// and lit-from-above fills so that the set looks like one family.
namespace pict {

namespace colour {
inline const QColor outline{0x2b, 0x36, 0x45};
inline const QColor paper{0xfd, 0xfd, 0xfb};
inline const QColor ink{0x5b, 0x66, 0x75};
inline const QColor blue{0x2f, 0x6f, 0xd0};
inline const QColor green{0x3a, 0xa6, 0x55};
inline const QColor red{0xd9, 0x41, 0x3a};
inline const QColor yellow{0xf2, 0xc1, 0x2e};
inline const QColor orange{0xec, 0x8a, 0x23};
inline const QColor grey{0x8a, 0x94, 0x9e};
inline const QColor purple{0x7d, 0x4f, 0xc4};
inline const QColor teal{0x1f, 0x9a, 0x9e};
inline const QColor brown{0x9c, 0x6a, 0x3c};
} // namespace colour

// Pen for outlines: the family's line, rounded joins. Never thinner than one device pixel,
// so small renderings keep crisp edges instead of fading out.
QPen outlinePen(const QPainter& p, qreal width = 1.6);
// Vertical gradient from a light tint of the colour to the colour itself.
QBrush shaded(const QColor& base, const QRectF& area);

void page(QPainter& p, const QRectF& r, bool withLines = true);
void textLines(QPainter& p, const QRectF& r, int count, Qt::Alignment align = Qt::AlignJustify);
void book(QPainter& p, const QRectF& r, const QColor& cover);
void speaker(QPainter& p, const QPointF& at, qreal scale, int waves);
void arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& fill,
           qreal width = 6.0);
void curvedArrow(QPainter& p, const QRectF& r, bool clockwise, const QColor& fill);
void magnifier(QPainter& p, const QPointF& centre, qreal radius);
void floppy(QPainter& p, const QRectF& r);
void gear(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill);
void bubble(QPainter& p, const QRectF& r, bool tailLeft, const QColor& fill, const QString& text);
void stopSign(QPainter& p, const QRectF& r);
void clock(QPainter& p, const QPointF& centre, qreal radius);
void folder(QPainter& p, const QRectF& r, bool open);
void printer(QPainter& p, const QRectF& r);
void scissors(QPainter& p, const QRectF& r);
void clipboard(QPainter& p, const QRectF& r);
void keyboard(QPainter& p, const QRectF& r);
void letter(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, bool bold,
            bool italic, bool serif = false);
void globe(QPainter& p, const QPointF& centre, qreal radius);
void house(QPainter& p, const QRectF& r);
void envelope(QPainter& p, const QRectF& r);
void badge(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill, QChar symbol);
void light(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill);
void face(QPainter& p, const QPointF& centre, qreal radius, const QColor& skin);
void eraser(QPainter& p);
void pencil(QPainter& p, const QPointF& tip, qreal length);
void door(QPainter& p, const QRectF& r);
void person(QPainter& p, const QPointF& centre, qreal scale, const QColor& fill);
void wall(QPainter& p, const QRectF& r);
void flame(QPainter& p, const QRectF& r);
void headset(QPainter& p, const QRectF& r);
void bug(QPainter& p, const QPointF& centre, qreal scale);
void calendar(QPainter& p, const QRectF& r);
void alignedLines(QPainter& p, const QRectF& r, Qt::Alignment align);
void bullets(QPainter& p, const QRectF& r);
void crossMark(QPainter& p, const QRectF& r, const QColor& fill);
void boxes(QPainter& p, const QRectF& r);
void waveform(QPainter& p, const QRectF& r, const QColor& colour);

} // namespace pict
