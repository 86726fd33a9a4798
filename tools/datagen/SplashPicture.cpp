/*
 * Paints the splash image at a fixed 480 by 300, in order, each layer over the last: a diagonal
 * gradient, fading rings, the translator recipe scaled up, a shadowed title, a tagline, the
 * version line, and a dark footer band with two texts. draw is static and keeps no state; the
 * caller's version string follows "Version ".
 */
#include "SplashPicture.h"

#include "Recipes.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QImage SplashPicture::draw(const QString& version) {
    // RGB32 has no alpha channel. The gradient fills every pixel before anything else is drawn.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0.0, QColor(0x17, 0x3d, 0x7a));
    sky.setColorAt(1.0, QColor(0x1f, 0x8a, 0x9e));
    p.fillRect(image.rect(), sky);

    // Soft rings behind the emblem: sound spreading out.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        // Each outer ring is fainter: i = 0 gives alpha 36 at radius 80, and i = 4 gives alpha 12
        // at radius 216.
        p.setPen(QPen(QColor(255, 255, 255, 36 - i * 6), 3));
        const qreal r = 80 + i * 34;
        // The rings share the emblem's centre: the 32-unit grid scaled by 4 and moved to (22, 76)
        // puts its centre (16, 16) at (22 + 64, 76 + 64) = (86, 140).
        p.drawEllipse(QPointF(86, 140), r, r);
    }

    p.save();
    p.translate(22, 76);
    p.scale(4.0, 4.0);
    recipe::translator(p);
    p.restore();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(52);
    p.setFont(title);
    // The translucent shadow is drawn 3 px down and right first, and the white title is drawn over
    // it.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QPointF(181, 133), QStringLiteral("Parlavox"));
    p.setPen(Qt::white);
    p.drawText(QPointF(178, 130), QStringLiteral("Parlavox"));

    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(17);
    p.setFont(body);
    p.setPen(QColor(0xe6, 0xf1, 0xff));
    p.drawText(QPointF(181, 162), QStringLiteral("A desktop translator that speaks"));

    body.setPixelSize(14);
    p.setFont(body);
    p.setPen(QColor(0xb9, 0xd6, 0xf2));
    p.drawText(QPointF(181, 190), QStringLiteral("Version ") + version);

    // Footer band.
    p.fillRect(QRectF(0, height - 34, width, 34), QColor(0, 0, 0, 60));
    body.setPixelSize(12);
    p.setFont(body);
    p.setPen(QColor(0xd8, 0xe6, 0xf4));
    p.drawText(QRectF(16, height - 34, width - 32, 34), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Translate \u00b7 Look up \u00b7 Listen \u00b7 Edit \u00b7 Save"));
    p.drawText(QRectF(16, height - 34, width - 32, 34), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("Loading\u2026"));
    p.end();
    return image;
}
