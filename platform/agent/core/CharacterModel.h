#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::agent {

// A character as its file describes it: a figure drawn from simple shapes and named
// animations made of frames that move the figure and show or hide its parts.
// Kept free of Qt so that the file reader can be fuzzed on its own.

enum class PartShape : std::uint8_t { Ellipse = 0, Rect = 1, RoundedRect = 2, Polygon = 3 };

// What a part is for: the mouth opens while the character speaks; closed eyes (a blink) and
// props (a book to read from) are hidden unless a frame shows them.
enum class PartRole : std::uint8_t { Body = 0, Mouth = 1, Eye = 2, ClosedEye = 3, Prop = 4 };

struct Point16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const Point16&) const = default;
};

struct CharacterPart {
    PartShape shape = PartShape::Ellipse;
    PartRole role = PartRole::Body;
    std::uint32_t fill = 0xff000000;    // ARGB
    std::uint32_t outline = 0x00000000; // ARGB; alpha 0 draws no outline
    std::uint8_t outlineWidth = 0;
    // Ellipse and rectangles: x, y, w, h; polygon: its points.
    std::int16_t x = 0, y = 0, w = 0, h = 0;
    std::vector<Point16> points;
    bool operator==(const CharacterPart&) const = default;
};

// Changes one frame makes to one part.
enum class PartVisibility : std::uint8_t { Hide = 0, Show = 1, Keep = 2 };

struct PartOverride {
    std::uint8_t part = 0;
    std::int8_t dx = 0, dy = 0;
    PartVisibility visibility = PartVisibility::Keep;
    bool operator==(const PartOverride&) const = default;
};

struct AnimationFrame {
    std::uint16_t durationMs = 100;
    std::int16_t dx = 0, dy = 0;     // the whole figure
    std::uint8_t scalePercent = 100; // the whole figure, about its bottom centre; 0 = gone
    std::vector<PartOverride> overrides;
    bool operator==(const AnimationFrame&) const = default;
};

struct CharacterAnimation {
    std::string name; // compared without regard to case
    bool loops = false;
    std::vector<AnimationFrame> frames;
    bool operator==(const CharacterAnimation&) const = default;
};

struct CharacterModel {
    std::string name;
    std::string description;
    std::string defaultVoice; // a voice identifier; empty for the engine's default
    std::uint16_t width = 0, height = 0;
    std::vector<CharacterPart> parts;
    std::vector<CharacterAnimation> animations;

    // Index of the animation named `name` (no regard to ASCII case), or -1.
    int FindAnimation(const std::string& name) const;
    bool operator==(const CharacterModel&) const = default;
};

} // namespace platform::agent
