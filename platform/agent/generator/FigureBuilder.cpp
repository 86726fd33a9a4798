/*
 * Turns plain ints into CharacterPart, PartOverride, AnimationFrame and CharacterAnimation values.
 * Each number is narrowed by a cast with no range check, so it must fit its field: -32768..32767
 * for box coordinates and frame offsets, -128..127 for override offsets, 0..255 for part numbers,
 * scale and outline width, 0..65535 for durations. The three box shapes share one helper and
 * differ only in the shape tag. Outlined takes a part by value and returns a changed copy, so
 * calls nest, as in Outlined(Ellipse(...), colour, 2).
 */
#include "FigureBuilder.h"

namespace platform::agent::figure {

namespace {
// Shared by Ellipse, Rect and Rounded; outline and points keep their CharacterPart defaults.
CharacterPart Box(PartShape shape, int x, int y, int w, int h, std::uint32_t fill, PartRole role) {
    CharacterPart p;
    p.shape = shape;
    p.role = role;
    p.fill = fill;
    p.x = std::int16_t(x);
    p.y = std::int16_t(y);
    p.w = std::int16_t(w);
    p.h = std::int16_t(h);
    return p;
}
} // namespace

CharacterPart Ellipse(int x, int y, int w, int h, std::uint32_t fill, PartRole role) {
    return Box(PartShape::Ellipse, x, y, w, h, fill, role);
}

CharacterPart Rect(int x, int y, int w, int h, std::uint32_t fill, PartRole role) {
    return Box(PartShape::Rect, x, y, w, h, fill, role);
}

CharacterPart Rounded(int x, int y, int w, int h, std::uint32_t fill, PartRole role) {
    return Box(PartShape::RoundedRect, x, y, w, h, fill, role);
}

// The box fields keep their defaults here: a polygon's shape is given by its points alone.
CharacterPart Polygon(std::initializer_list<Point16> points, std::uint32_t fill, PartRole role) {
    CharacterPart p;
    p.shape = PartShape::Polygon;
    p.role = role;
    p.fill = fill;
    p.points = points;
    return p;
}

// The argument is taken by value, so a part built inline can be outlined in the same expression.
CharacterPart Outlined(CharacterPart part, std::uint32_t colour, int width) {
    part.outline = colour;
    part.outlineWidth = std::uint8_t(width);
    return part;
}

// Keep leaves the part's visibility as the frame found it; only the offset applies.
PartOverride Move(int part, int dx, int dy) {
    return {std::uint8_t(part), std::int8_t(dx), std::int8_t(dy), PartVisibility::Keep};
}

PartOverride Reveal(int part, int dx, int dy) {
    return {std::uint8_t(part), std::int8_t(dx), std::int8_t(dy), PartVisibility::Show};
}

// A hidden part needs no offset, so both are zero.
PartOverride Conceal(int part) {
    return {std::uint8_t(part), 0, 0, PartVisibility::Hide};
}

// `changes` is moved into the frame rather than copied.
AnimationFrame Frame(int ms, std::vector<PartOverride> changes, int dx, int dy, int scale) {
    AnimationFrame f;
    f.durationMs = std::uint16_t(ms);
    f.dx = std::int16_t(dx);
    f.dy = std::int16_t(dy);
    f.scalePercent = std::uint8_t(scale);
    f.overrides = std::move(changes);
    return f;
}

// Relies on CharacterAnimation having name, loops and frames as its first members, in that order.
CharacterAnimation Animation(const char* name, bool loops,
                             std::initializer_list<AnimationFrame> frames) {
    return {name, loops, frames};
}

} // namespace platform::agent::figure
