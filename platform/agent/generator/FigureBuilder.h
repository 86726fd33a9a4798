/*
 * Declares the shorthand builders the character designs are written with: shape makers that
 * default the role to Body, an outline wrapper, the three kinds of per-part override, and frame
 * and animation makers.
 */
#pragma once

#include "CharacterModel.h"

#include <initializer_list>
#include <vector>

namespace platform::agent::figure {

// Short spellings for the shapes and frames the character designs are made of.
CharacterPart Ellipse(int x, int y, int w, int h, std::uint32_t fill,
                      PartRole role = PartRole::Body);
CharacterPart Rect(int x, int y, int w, int h, std::uint32_t fill, PartRole role = PartRole::Body);
CharacterPart Rounded(int x, int y, int w, int h, std::uint32_t fill,
                      PartRole role = PartRole::Body);
CharacterPart Polygon(std::initializer_list<Point16> points, std::uint32_t fill,
                      PartRole role = PartRole::Body);
CharacterPart Outlined(CharacterPart part, std::uint32_t colour, int width);

// `part` is narrowed to 8 bits, so only parts 0..255 can be named by an override.
PartOverride Move(int part, int dx, int dy);
PartOverride Reveal(int part, int dx = 0, int dy = 0);
PartOverride Conceal(int part);

// With every default, a frame changes nothing and only lasts `ms`.
AnimationFrame Frame(int ms, std::vector<PartOverride> changes = {}, int dx = 0, int dy = 0,
                     int scale = 100);
CharacterAnimation Animation(const char* name, bool loops,
                             std::initializer_list<AnimationFrame> frames);

} // namespace platform::agent::figure
