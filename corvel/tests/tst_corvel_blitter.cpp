// The drawing primitives and the picture blitter.

#include "RasterCanvas.h"
#include "corvel/CorvelPicture.h"

#include <QTest>

using namespace corvel;

namespace {

// A 2 x 1 bitmap: one pixel of `first`, one of `second`.
CorvelPicture TwoPixels(QRgb first, QRgb second) {
    // Only pixel (0,0) should ever reach the surface in the 1 × 1 blits of mergesPixels; the
    // second pixel shows up only if a blit copies more than it was asked to.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, first);
    image.setPixel(1, 0, second);
    return CorvelPicture(image, QString(), false);
}

// Every test paints onto a 4 × 2 surface of one colour, so any pixel a blit must leave alone can
// be checked against that colour.
QImage Background(QRgb color) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class tst_corvel_blitter : public QObject {
    Q_OBJECT
private slots:
    void mergesPixels_data();
    void mergesPixels();
    void iconIsDrawnOntoTheMaskColourFirst();
    void sizeZeroDrawsNothingAndNegativeTakesThePictures();
    void linesLeaveOutTheirEndPoint();
    void fillAndFrame();
};

void tst_corvel_blitter::mergesPixels_data() {
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<bool>("useMask");
    QTest::addColumn<qint64>("silhouette");
    QTest::addColumn<bool>("darkOnly");
    QTest::addColumn<bool>("greyscale");
    QTest::addColumn<bool>("fade");
    QTest::addColumn<QRgb>("expected");
    // bg is the colour Background gets in mergesPixels, so a row that expects the picture pixel to
    // be left out expects bg.
    const QRgb bg = qRgb(30, 60, 90);
    const QRgb mask = qRgb(255, 0, 255);
    // -1 in the silhouette column turns the silhouette off; the mask colour is skipped only while
    // useMask is true.
    QTest::newRow("mask colour is not drawn")
        << mask << true << qint64(-1) << false << false << false << bg;
    QTest::newRow("mask colour drawn without UseMaskColor")
        << mask << false << qint64(-1) << false << false << false << mask;
    QTest::newRow("plain copy") << qRgb(1, 2, 3) << true << qint64(-1) << false << false << false
                                << qRgb(1, 2, 3);
    // The expected greys equal 255 × 0.30, 0.59 and 0.11 with the fraction dropped: 76.5 gives 76,
    // 150.45 gives 150, 28.05 gives 28.
    QTest::newRow("greyscale of red")
        << qRgb(255, 0, 0) << true << qint64(-1) << false << true << false << qRgb(76, 76, 76);
    QTest::newRow("greyscale of green")
        << qRgb(0, 255, 0) << true << qint64(-1) << false << true << false << qRgb(150, 150, 150);
    QTest::newRow("greyscale of blue")
        << qRgb(0, 0, 255) << true << qint64(-1) << false << true << false << qRgb(28, 28, 28);
    // Fade mixes two parts picture with one part background: red (2·90 + 30) / 3 = 70, green (0 +
    // 60) / 3 = 20, blue (2·255 + 90) / 3 = 200.
    QTest::newRow("fade two parts picture")
        << qRgb(90, 0, 255) << true << qint64(-1) << false << false << true << qRgb(70, 20, 200);
    // The silhouette holds red in its low byte, so 0x0000FF paints qRgb(255, 0, 0) whatever the
    // picture pixel was.
    QTest::newRow("silhouette") << qRgb(250, 250, 250) << true << qint64(0x0000FF) << false << false
                                << false << qRgb(255, 0, 0);
    // Dark-only draws a pixel only when its channels sum to at most 384: 200 + 100 + 85 = 385
    // leaves the background, while 200 + 100 + 84 = 384 is drawn.
    QTest::newRow("dark-only skips light pixels")
        << qRgb(200, 100, 85) << true << qint64(0x0000FF) << true << false << false << bg;
    QTest::newRow("dark-only takes 384") << qRgb(200, 100, 84) << true << qint64(0x0000FF) << true
                                         << false << false << qRgb(255, 0, 0);
    // With silhouette and greyscale both set, the silhouette colour comes out as given, not turned
    // grey.
    QTest::newRow("silhouette before greyscale")
        << qRgb(1, 1, 1) << true << qint64(0x00FF00) << false << true << false << qRgb(0, 255, 0);
}

void tst_corvel_blitter::mergesPixels() {
    QFETCH(QRgb, pixel);
    QFETCH(bool, useMask);
    QFETCH(qint64, silhouette);
    QFETCH(bool, darkOnly);
    QFETCH(bool, greyscale);
    QFETCH(bool, fade);
    QFETCH(QRgb, expected);
    QImage surface = Background(qRgb(30, 60, 90));
    BlitOptions options;
    // Red and blue are equal here, so this is the same magenta as the rows' mask pixel whatever
    // byte order RGB uses.
    options.mask = RGB(255, 0, 255);
    options.useMask = useMask;
    options.silhouette = silhouette;
    options.darkOnly = darkOnly;
    options.greyscale = greyscale;
    options.fade = fade;
    // Width and height 1 cut the 2 × 1 picture down, so the (9,9,9) pixel must not reach (2,1).
    RasterCanvas(surface).BlitPicture(1, 1, 1, 1, TwoPixels(pixel, qRgb(9, 9, 9)), options);
    // The RGB32 surface reads back with full alpha, so the expected colour gets alpha FF as well.
    QCOMPARE(surface.pixel(1, 1), expected | 0xFF000000);
    QCOMPARE(surface.pixel(2, 1), qRgb(30, 60, 90)); // outside w x h
    QCOMPARE(surface.pixel(1, 0), qRgb(30, 60, 90));
}

// A fully transparent icon pixel becomes the mask colour and is then skipped by the mask; the
// first check shows a default BlitOptions has useMask on.
void tst_corvel_blitter::iconIsDrawnOntoTheMaskColourFirst() {
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
    icon.setPixel(1, 0, qRgba(10, 20, 30, 255));
    QImage surface = Background(qRgb(30, 60, 90));
    BlitOptions options;
    options.mask = RGB(255, 0, 255);
    // -1 for width and height blits the whole 2 × 1 icon.
    RasterCanvas(surface).BlitPicture(0, 0, -1, -1, CorvelPicture(icon), options);
    QCOMPARE(surface.pixel(0, 0), qRgb(30, 60, 90));
    QCOMPARE(surface.pixel(1, 0), qRgb(10, 20, 30));
    // Without the mask the transparent part shows as the mask colour.
    options.useMask = false;
    RasterCanvas(surface).BlitPicture(0, 0, -1, -1, CorvelPicture(icon), options);
    // With useMask off, the transparent pixel arrives as the magenta mask colour.
    QCOMPARE(surface.pixel(0, 0), qRgb(255, 0, 255));
}

void tst_corvel_blitter::sizeZeroDrawsNothingAndNegativeTakesThePictures() {
    QImage surface = Background(qRgb(30, 60, 90));
    const QImage before = surface;
    const CorvelPicture picture = TwoPixels(qRgb(1, 1, 1), qRgb(2, 2, 2));
    // A zero width or a zero height draws nothing, which the compare of the whole image then
    // proves.
    RasterCanvas(surface).BlitPicture(0, 0, 0, 1, picture, {});
    RasterCanvas(surface).BlitPicture(0, 0, 1, 0, picture, {});
    QCOMPARE(surface, before);
    // Negative sizes take the picture's own 2 × 1, so its second pixel lands at (1,0).
    RasterCanvas(surface).BlitPicture(0, 0, -1, -1, picture, {});
    QCOMPARE(surface.pixel(1, 0), qRgb(2, 2, 2));
    // Off the surface: clipped, no harm.
    RasterCanvas(surface).BlitPicture(3, 1, -1, -1, picture, {});
    // (-5,-5) lies wholly off the surface, so (3,1) keeps what the previous blit left there.
    RasterCanvas(surface).BlitPicture(-5, -5, -1, -1, picture, {});
    QCOMPARE(surface.pixel(3, 1), qRgb(1, 1, 1));
}

// Each line covers its start and stops one pixel short of its end, whether horizontal, vertical or
// diagonal.
void tst_corvel_blitter::linesLeaveOutTheirEndPoint() {
    QImage surface(6, 6, QImage::Format_RGB32);
    surface.fill(Qt::white);
    RasterCanvas canvas(surface);
    canvas.DrawLine(0, 0, 4, 0, RGB(255, 0, 0));
    canvas.DrawLine(5, 5, 5, 1, RGB(0, 255, 0));
    canvas.DrawLine(4, 3, 2, 5, RGB(0, 0, 255));
    // (0,0) to (4,0) paints columns 0 to 3, so (4,0) stays white.
    QCOMPARE(surface.pixel(3, 0), qRgb(255, 0, 0));
    QCOMPARE(surface.pixel(4, 0), qRgb(255, 255, 255));
    // (5,5) to (5,1) runs upward and paints rows 5 down to 2, leaving (5,1) white.
    QCOMPARE(surface.pixel(5, 2), qRgb(0, 255, 0));
    QCOMPARE(surface.pixel(5, 1), qRgb(255, 255, 255));
    // The diagonal steps through (4,3) and (3,4) and stops before (2,5).
    QCOMPARE(surface.pixel(4, 3), qRgb(0, 0, 255));
    QCOMPARE(surface.pixel(3, 4), qRgb(0, 0, 255));
    QCOMPARE(surface.pixel(2, 5), qRgb(255, 255, 255));
}

void tst_corvel_blitter::fillAndFrame() {
    QImage surface(6, 6, QImage::Format_RGB32);
    surface.fill(Qt::white);
    RasterCanvas canvas(surface);
    // The arguments act as x, y, width, height: true draws only the edge of a 4 × 3 box from (1,1)
    // to (4,3), so (2,2) inside stays white and (5,3) lies past it.
    canvas.FillOrFrame(1, 1, 4, 3, RGB(255, 0, 0), true);
    QCOMPARE(surface.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(surface.pixel(4, 3), qRgb(255, 0, 0));
    QCOMPARE(surface.pixel(2, 2), qRgb(255, 255, 255));
    QCOMPARE(surface.pixel(5, 3), qRgb(255, 255, 255));
    // A 4 × 4 box at (-2,-2) is clipped and reaches columns and rows up to 1, touching (1,1) but
    // not (2,2).
    canvas.FillOrFrame(-2, -2, 4, 4, RGB(0, 0, 255), false);
    QCOMPARE(surface.pixel(1, 1), qRgb(0, 0, 255));
    QCOMPARE(surface.pixel(2, 2), qRgb(255, 255, 255));
}

QTEST_MAIN(tst_corvel_blitter)
#include "tst_corvel_blitter.moc"
