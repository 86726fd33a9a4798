/*
 * Builds the hand pointer picture once from the text bitmap kHand and turns pictures into cursors.
 * HandCursorPicture paints a transparent 32x32 image on its first call and then returns copies of
 * that static picture. CursorFromPicture recognises the hand by the image's cache key so it can
 * put the hot spot on the fingertip.
 */
#include "HandCursor.h"

#include <QPixmap>

namespace corvel {

namespace {

// '#' outline, '.' fill, anything else transparent. The fingertip is at (6, 0).
const char* const kHand[] = {
    "      ##          ", "     #..#         ", "     #..#         ", "     #..#         ",
    "     #..#         ", "     #..###       ", "     #..#..###    ", "     #..#..#..##  ",
    " ### #..#..#..#.# ", " #..##........#.# ", " #...#..........# ", "  #.............# ",
    "   #............# ", "   #...........#  ", "    #..........#  ", "     #........#   ",
    "     #........#   ", "     ##########   ",
};

} // namespace

CorvelPicture HandCursorPicture() {
    static const CorvelPicture picture = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < static_cast<int>(std::size(kHand)); ++y) {
            // Rows end at their terminating NUL. Pixels past a row's text, and every row below
            // kHand, stay transparent.
            for (int x = 0; kHand[y][x] != '\0'; ++x) {
                if (kHand[y][x] == '#') {
                    image.setPixel(x, y, qRgb(0, 0, 0));
                } else if (kHand[y][x] == '.') {
                    image.setPixel(x, y, qRgb(255, 255, 255));
                }
            }
        }
        return CorvelPicture(image, QString(), true);
    }();
    return picture;
}

QCursor CursorFromPicture(const CorvelPicture& picture) {
    const QPixmap pixmap = QPixmap::fromImage(picture.Image());
    // Copies of the static picture share its image data and therefore its cache key, which is how
    // the hand is told apart from other pictures.
    if (picture.Image().cacheKey() == HandCursorPicture().Image().cacheKey()) {
        return QCursor(pixmap, 6, 0);
    }
    return QCursor(pixmap);
}

} // namespace corvel
