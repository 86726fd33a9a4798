/*
 * Each recipe draws one picture with the painter it is given, on a 32 by 32 grid, mostly by
 * placing pict shape helpers at fixed coordinates. A few recipes draw directly with pens, brushes
 * and paths. Three private helpers hold layouts that several recipes share: a page with a corner
 * badge, a speaker with a corner badge, and a dashed selection frame. The caller sets the
 * painter's transform to the target size; for example, SplashPicture scales translator by 4. Some
 * recipes save and restore the painter, but underline, strikeThrough, fontColour, handCursor and
 * accessibility leave the pen and brush they set.
 */
#include "Recipes.h"

#include "Pictogram.h"

#include <QPainterPath>

namespace recipe {

using namespace pict;

namespace {

// A small page with a badge in its lower right corner: the editor's document plus an action.
void pageWithBadge(QPainter& p, const QColor& fill, QChar symbol) {
    // The badge centre sits on the page's right edge (4 + 19 = 23), four units above its bottom (2
    // + 25 = 27).
    page(p, QRectF(4, 2, 19, 25));
    badge(p, QPointF(23, 23), 7.5, fill, symbol);
}

// The badge sits at (23.5, 23.5), the same corner position that replace and tellFriend use.
void speakerWithBadge(QPainter& p, const QColor& fill, QChar symbol) {
    speaker(p, QPointF(2, 13), 1.0, 2);
    badge(p, QPointF(23.5, 23.5), 7.5, fill, symbol);
}

// The light fill is inset one unit inside the dashed border (4..28 against 3..29) and is drawn
// first, so the border lies over it.
void selectionFrame(QPainter& p, bool filled) {
    p.save();
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9c, 0xc8, 0xf0));
        p.drawRect(QRectF(4, 6, 24, 20));
    }
    QPen dash(colour::blue, 1.4, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 5, 26, 22));
    // textLines runs after restore, so it starts from the caller's pen and brush rather than the
    // dashed pen.
    p.restore();
    textLines(p, QRectF(7, 10, 18, 12), 4);
}

} // namespace

// productHome, the splash picture and the icon theme PNGs all reuse this recipe.
void translator(QPainter& p) {
    globe(p, QPointF(13, 17), 12);
    bubble(p, QRectF(15, 2, 16, 12), false, colour::orange, QStringLiteral("A"));
}

void dictionary(QPainter& p) {
    book(p, QRectF(4, 2, 24, 28), colour::teal);
    letter(p, QRectF(11, 13, 10, 11), QStringLiteral("A"), Qt::white, true, false, true);
}

void reader(QPainter& p) {
    page(p, QRectF(3, 2, 19, 25));
    speaker(p, QPointF(13, 21), 0.75, 2);
}

void editor(QPainter& p) {
    page(p, QRectF(3, 2, 20, 26));
    pencil(p, QPointF(13, 25), 20);
}

void save(QPainter& p) {
    floppy(p, QRectF(3, 3, 26, 26));
}

void options(QPainter& p) {
    gear(p, QPointF(13, 13), 11, colour::grey);
    gear(p, QPointF(23.5, 23.5), 7, colour::blue);
}

void help(QPainter& p) {
    badge(p, QPointF(16, 16), 14, colour::blue, QLatin1Char('?'));
}

void translate(QPainter& p) {
    bubble(p, QRectF(1, 2, 17, 12), true, colour::blue, QStringLiteral("A"));
    bubble(p, QRectF(14, 15, 17, 12), false, colour::green, QString(QChar(0x042F)));
}

void stop(QPainter& p) {
    stopSign(p, QRectF(3, 3, 26, 26));
}

void clear(QPainter& p) {
    eraser(p);
}

void read(QPainter& p) {
    speaker(p, QPointF(3, 16), 1.15, 2);
}

void startReading(QPainter& p) {
    speakerWithBadge(p, colour::green, QLatin1Char('>'));
}

void stopReading(QPainter& p) {
    speakerWithBadge(p, colour::red, QLatin1Char('x'));
}

// The second page is drawn later, so it lies over the first where their rectangles overlap (x 12
// to 19, y 9 to 23).
void copy(QPainter& p) {
    page(p, QRectF(3, 2, 16, 21));
    page(p, QRectF(12, 9, 17, 21));
}

void cut(QPainter& p) {
    scissors(p, QRectF(5, 2, 22, 28));
}

void paste(QPainter& p) {
    clipboard(p, QRectF(3, 2, 20, 27));
    // The page is drawn after the clipboard, so it covers the clipboard's lower right part.
    page(p, QRectF(15, 13, 14, 17));
}

void remove(QPainter& p) {
    crossMark(p, QRectF(5, 5, 22, 22), colour::red);
}

void addToEditor(QPainter& p) {
    pageWithBadge(p, colour::green, QLatin1Char('+'));
}

void copyToEditor(QPainter& p) {
    page(p, QRectF(3, 2, 14, 18));
    arrow(p, QPointF(11, 20), QPointF(22, 20), colour::blue, 5);
    // This page is drawn after the arrow, which ends at x = 22, inside this page's span of 17 to
    // 30.
    page(p, QRectF(17, 11, 13, 19), false);
    textLines(p, QRectF(19.5, 19, 8, 8), 3);
}

void specialCharacters(QPainter& p) {
    keyboard(p, QRectF(1, 13, 30, 17));
    letter(p, QRectF(9, 1, 14, 12), QString(QChar(0x03A9)), colour::purple, true, false);
}

void font(QPainter& p) {
    letter(p, QRectF(1, 3, 20, 25), QStringLiteral("A"), colour::blue, false, false, true);
    letter(p, QRectF(19, 13, 12, 15), QStringLiteral("a"), colour::red, false, false, true);
}

void findMeaning(QPainter& p) {
    book(p, QRectF(2, 2, 22, 26), colour::teal);
    magnifier(p, QPointF(20, 19), 6.5);
}

void back(QPainter& p) {
    // back and forward draw the same arrow with its two ends swapped.
    arrow(p, QPointF(28, 16), QPointF(3, 16), colour::blue, 9);
}

void forward(QPainter& p) {
    arrow(p, QPointF(4, 16), QPointF(29, 16), colour::blue, 9);
}

void history(QPainter& p) {
    book(p, QRectF(2, 2, 20, 25), colour::teal);
    clock(p, QPointF(22, 21), 9);
}

void openDocument(QPainter& p) {
    folder(p, QRectF(2, 5, 27, 22), true);
}

void undo(QPainter& p) {
    // undo and redo differ only in the boolean passed to curvedArrow.
    curvedArrow(p, QRectF(2, 4, 28, 24), false, colour::blue);
}

void redo(QPainter& p) {
    curvedArrow(p, QRectF(2, 4, 28, 24), true, colour::blue);
}

void find(QPainter& p) {
    magnifier(p, QPointF(13, 13), 9.5);
}

void replace(QPainter& p) {
    magnifier(p, QPointF(12, 12), 8.5);
    badge(p, QPointF(23.5, 23.5), 7.5, colour::orange, QLatin1Char('>'));
}

void selectAll(QPainter& p) {
    selectionFrame(p, true);
}

void selectNone(QPainter& p) {
    selectionFrame(p, false);
}

void timeDate(QPainter& p) {
    calendar(p, QRectF(2, 3, 22, 22));
    clock(p, QPointF(22, 22), 8.5);
}

void printPreview(QPainter& p) {
    page(p, QRectF(3, 2, 19, 25));
    magnifier(p, QPointF(19, 18), 6.5);
}

void print(QPainter& p) {
    printer(p, QRectF(2, 3, 28, 26));
}

void wordWrap(QPainter& p) {
    p.save();
    QPen line(colour::outline, 2.2);
    // A flat cap ends each line exactly at its end points (x 3 and 29) instead of extending it by
    // half the pen width.
    line.setCapStyle(Qt::FlatCap);
    p.setPen(line);
    p.drawLine(QPointF(3, 6), QPointF(29, 6));
    p.drawLine(QPointF(3, 26), QPointF(11, 26));
    QPainterPath hook;
    hook.moveTo(3, 14);
    hook.lineTo(23, 14);
    // The arc's rectangle is centred on (23, 20). At 90 degrees it starts at its top point (23,
    // 14), where the line ended, so no joining segment is added. A sweep of -180 runs through (28,
    // 20) down to (23, 26).
    hook.arcTo(QRectF(18, 14, 10, 12), 90, -180);
    hook.lineTo(18, 26);
    QPen wrap(colour::blue, 2.4);
    wrap.setCapStyle(Qt::FlatCap);
    p.setPen(wrap);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue);
    // The arrowhead's tip is at (13, 26) and its base is at x = 19, from 21.5 to 30.5, centred on
    // the hook's bottom line y = 26. The hook ends at x = 18, inside the triangle, so its flat end
    // does not show.
    p.drawPolygon(QPolygonF() << QPointF(13, 26) << QPointF(19, 21.5) << QPointF(19, 30.5));
    p.restore();
}

void outdent(QPainter& p) {
    alignedLines(p, QRectF(14, 5, 15, 22), Qt::AlignRight);
    // The lines sit right-aligned in x 14..29, which leaves x 1..12 for the arrow. outdent and
    // indent differ only in the arrow's direction.
    arrow(p, QPointF(12, 16), QPointF(1, 16), colour::blue, 4.5);
}

void indent(QPainter& p) {
    alignedLines(p, QRectF(14, 5, 15, 22), Qt::AlignRight);
    arrow(p, QPointF(1, 16), QPointF(12, 16), colour::blue, 4.5);
}

void bold(QPainter& p) {
    letter(p, QRectF(5, 3, 22, 26), QStringLiteral("B"), colour::outline, true, false);
}

void italic(QPainter& p) {
    letter(p, QRectF(7, 3, 18, 26), QStringLiteral("I"), colour::outline, true, true, true);
}

void underline(QPainter& p) {
    letter(p, QRectF(6, 1, 20, 22), QStringLiteral("U"), colour::outline, true, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue);
    // The bar lies below the letter's box (which ends at y = 23), from y 26 to 29.
    p.drawRect(QRectF(5, 26, 22, 3));
}

void strikeThrough(QPainter& p) {
    letter(p, QRectF(6, 3, 20, 26), QStringLiteral("S"), colour::outline, true, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::red);
    // The bar (y 15 to 18) crosses the middle of the letter's box, which spans y 3 to 29.
    p.drawRect(QRectF(2, 15, 28, 3));
}

void alignLeft(QPainter& p) {
    alignedLines(p, QRectF(3, 5, 26, 22), Qt::AlignLeft);
}

void alignCentre(QPainter& p) {
    alignedLines(p, QRectF(3, 5, 26, 22), Qt::AlignHCenter);
}

void alignRight(QPainter& p) {
    alignedLines(p, QRectF(3, 5, 26, 22), Qt::AlignRight);
}

void setBullets(QPainter& p) {
    bullets(p, QRectF(3, 6, 26, 20));
}

void fontColour(QPainter& p) {
    letter(p, QRectF(5, 1, 22, 22), QStringLiteral("A"), colour::outline, true, false);
    p.setPen(pict::outlinePen(p, 1.0));
    p.setBrush(colour::red);
    // The colour bar runs under the letter's box (which ends at y = 23), from y 25 to 30.
    p.drawRect(QRectF(3, 25, 26, 5));
}

void redLight(QPainter& p) {
    // The three lights differ only in colour.
    light(p, QPointF(16, 16), 13, QColor(0xe0, 0x2b, 0x20));
}

void greenLight(QPainter& p) {
    light(p, QPointF(16, 16), 13, QColor(0x2e, 0xb8, 0x3c));
}

void greyLight(QPainter& p) {
    light(p, QPointF(16, 16), 13, QColor(0x9a, 0xa0, 0xa6));
}

void agent(QPainter& p) {
    face(p, QPointF(13, 19), 11, QColor(0xf6, 0xc8, 0x5f));
    // The bubble gets an empty string, so the two text lines drawn next fill it instead of a
    // letter.
    bubble(p, QRectF(17, 1, 14, 10), true, colour::blue, QString());
    textLines(p, QRectF(20, 4.5, 8, 3), 2);
}

void resetDefaults(QPainter& p) {
    gear(p, QPointF(13, 13), 11, colour::grey);
    badge(p, QPointF(23, 23), 8, colour::orange, QChar(0x21BA));
}

void scrollUp(QPainter& p) {
    arrow(p, QPointF(16, 29), QPointF(16, 3), colour::blue, 9);
}

void scrollDown(QPainter& p) {
    arrow(p, QPointF(16, 3), QPointF(16, 29), colour::blue, 9);
}

void handCursor(QPainter& p) {
    QPainterPath hand;
    // Each part becomes its own path so the parts can be united into one outline.
    const auto rounded = [](const QRectF& r, qreal radius) {
        QPainterPath part;
        part.addRoundedRect(r, radius, radius);
        return part;
    };
    hand = rounded(QRectF(8, 0.8, 4.6, 17), 2.3);
    hand = hand.united(rounded(QRectF(12.2, 9.5, 4.2, 9), 2.1));
    hand = hand.united(rounded(QRectF(16.1, 10.5, 4.2, 9), 2.1));
    hand = hand.united(rounded(QRectF(20.0, 12, 4.0, 8), 2.0));
    // The union joins the index finger, the three folded fingers and the palm into one shape, so
    // the stroke follows only the outer edge, with no seams where the parts overlap.
    hand = hand.united(rounded(QRectF(8, 15, 16, 12), 3.5));
    QPainterPath thumb;
    thumb.moveTo(8.5, 18.5);
    thumb.lineTo(4.8, 14.6);
    thumb.cubicTo(3.2, 13.2, 1.2, 15.2, 2.6, 17.0);
    thumb.lineTo(8.5, 25.5);
    thumb.closeSubpath();
    // The thumb is a closed path, so the union treats it as an area.
    hand = hand.united(thumb);
    hand = hand.united(rounded(QRectF(9.5, 26, 13.5, 5), 1));
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // Creases between the folded fingers.
    p.setPen(QPen(Qt::black, 0.9));
    // Each crease stands where two neighbouring fingers meet: 8 + 4.6 = 12.6 against 12.2, 16.4
    // against 16.1, and 20.3 against 20.0.
    p.drawLine(QPointF(12.6, 15), QPointF(12.6, 19));
    p.drawLine(QPointF(16.3, 15.5), QPointF(16.3, 20));
    p.drawLine(QPointF(20.2, 16), QPointF(20.2, 20.5));
}

void exitProgram(QPainter& p) {
    door(p, QRectF(3, 2, 14, 28));
    // The arrow starts inside the door (x 3..17) at x = 13 and runs out past it to x = 30.
    arrow(p, QPointF(13, 17), QPointF(30, 17), colour::green, 7);
}

void accessibility(QPainter& p) {
    p.setPen(QPen(colour::blue.darker(140), 1.2));
    p.setBrush(shaded(colour::blue, QRectF(2, 2, 28, 28)));
    // The circle (centre 16, radius 14) covers x and y 2..30, the same rectangle that is passed to
    // shaded.
    p.drawEllipse(QPointF(16, 16), 14, 14);
    person(p, QPointF(16, 17), 1.0, Qt::white);
}

void firewall(QPainter& p) {
    wall(p, QRectF(2, 14, 28, 16));
    flame(p, QRectF(10, 1, 13, 17));
}

void checkUpdates(QPainter& p) {
    globe(p, QPointF(14, 14), 12);
    badge(p, QPointF(23, 23), 8, colour::green, QLatin1Char('v'));
}

void contact(QPainter& p) {
    envelope(p, QRectF(2, 7, 28, 19));
}

void resources(QPainter& p) {
    book(p, QRectF(1, 6, 18, 23), colour::blue);
    globe(p, QPointF(21, 12), 9.5);
}

void tellFriend(QPainter& p) {
    envelope(p, QRectF(2, 5, 26, 18));
    badge(p, QPointF(23.5, 23.5), 7.5, colour::green, QLatin1Char('>'));
}

void about(QPainter& p) {
    badge(p, QPointF(16, 16), 14, colour::blue, QLatin1Char('i'));
}

void reportProblem(QPainter& p) {
    bug(p, QPointF(16, 17), 1.15);
}

void feedback(QPainter& p) {
    bubble(p, QRectF(2, 3, 28, 20), true, colour::yellow, QString());
    textLines(p, QRectF(7, 9, 18, 8), 3);
}

void support(QPainter& p) {
    headset(p, QRectF(4, 3, 24, 23));
}

void makerHome(QPainter& p) {
    house(p, QRectF(2, 2, 28, 27));
}

void moreCharacters(QPainter& p) {
    face(p, QPointF(14, 17), 12, QColor(0xf6, 0xc8, 0x5f));
    badge(p, QPointF(24, 24), 7.5, colour::green, QLatin1Char('+'));
}

void moreVoices(QPainter& p) {
    waveform(p, QRectF(3, 4, 20, 20), colour::purple);
    badge(p, QPointF(24, 24), 7.5, colour::green, QLatin1Char('+'));
}

void productList(QPainter& p) {
    boxes(p, QRectF(3, 3, 26, 26));
}

void productHome(QPainter& p) {
    // This reuses translator, so both uses show the same picture.
    translator(p);
}

// The parameter is unnamed because nothing is drawn.
void nothing(QPainter&) {}

} // namespace recipe
