/*
 * Builds the built-in character models by name. Each design lays out its parts in a fixed order,
 * then fills a Rig naming which of those indices are eyes, pupils, book and arms.
 * StandardAnimations turns the Rig into the shared set of animations, whose frames refer to parts
 * only by index, so a part's position in the parts list must agree with every index in its Rig.
 * Make returns a freshly built model for one of the names Names lists and throws
 * std::invalid_argument for any other.
 */
#include "CharacterDesigns.h"

#include "FigureBuilder.h"

#include <stdexcept>

namespace platform::agent {

using namespace figure;

namespace {

// Which parts the shared animations move: eyes for blinking, pupils for looking, the book
// for reading, the arms for holding it and for waving.
struct Rig {
    // Each list holds indices into CharacterModel::parts; where the open eyes include the pupils,
    // as for Rodovo and Marla, a blink hides the pupils along with the whites.
    std::vector<int> openEyes, closedEyes, pupils, book;
    int leftArm = -1, rightArm = -1;
    // Pixel offsets: armIn is how far each arm moves toward the middle to hold the book, and armUp
    // is how far the right arm rises when waving.
    int armIn = 12, armUp = 34;
};

// Appends b to a copy of a, so overrides from several helpers combine into one frame, with the
// left operand's overrides first.
std::vector<PartOverride> operator+(std::vector<PartOverride> a,
                                    const std::vector<PartOverride>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For one frame, hides every open-eye part and shows every closed-eye part; with Rodovo's rig,
// parts 8 to 11 vanish and parts 12 and 13 appear.
std::vector<PartOverride> Blink(const Rig& r) {
    std::vector<PartOverride> out;
    for (int p : r.openEyes)
        out.push_back(Conceal(p));
    for (int p : r.closedEyes)
        out.push_back(Reveal(p));
    return out;
}

// Shifts only the pupils, so the rest of each eye stays put; for Bolt the pupils are the eyes
// themselves, so the whole eye moves.
std::vector<PartOverride> Look(const Rig& r, int dx, int dy) {
    std::vector<PartOverride> out;
    for (int p : r.pupils)
        out.push_back(Move(p, dx, dy));
    return out;
}

// Shows the book parts and moves both arms 6 pixels down and armIn toward the centre: with armIn
// 12, the left arm moves by +12 and the right by -12.
std::vector<PartOverride> Reading(const Rig& r) {
    std::vector<PartOverride> out;
    for (int p : r.book)
        out.push_back(Reveal(p));
    out.push_back(Move(r.leftArm, r.armIn, 6));
    out.push_back(Move(r.rightArm, -r.armIn, 6));
    return out;
}

// The same changes half done: parts move half the way and props shown come from below.
std::vector<PartOverride> Halfway(std::vector<PartOverride> changes) {
    for (PartOverride& c : changes) {
        // Integer division rounds toward zero, so 12 becomes 6 and -3 becomes -1; shown props get
        // dy plus 8 instead, so the book starts 8 pixels lower than in the full frame.
        c.dx = std::int8_t(c.dx / 2);
        c.dy = std::int8_t(c.visibility == PartVisibility::Show ? c.dy + 8 : c.dy / 2);
    }
    return changes;
}

// The order matters to Bolt, which takes the first animation as idle. One idle cycle lasts
// 2400+130+1800+130+900+900+600 = 6860 ms and includes two blinks. The read lead-in lasts 90 ms,
// and readaloud's 1600 ms loop then sweeps the pupils from x -4 to 4.
std::vector<CharacterAnimation> StandardAnimations(const Rig& r) {
    return {
        Animation("idle", true,
                  {Frame(2400), Frame(130, Blink(r)), Frame(1800), Frame(130, Blink(r)),
                   Frame(900, Look(r, -3, 0)), Frame(900, Look(r, 3, 0)), Frame(600)}),
        Animation("show", false,
                  {Frame(50, {}, 0, 0, 5), Frame(50, {}, 0, 0, 25), Frame(50, {}, 0, 0, 50),
                   Frame(50, {}, 0, 0, 75), Frame(50, {}, 0, 0, 95), Frame(60, {}, 0, 0, 104),
                   Frame(60)}),
        Animation("hide", false,
                  {Frame(60), Frame(60, {}, 0, 0, 104), Frame(50, {}, 0, 0, 85),
                   Frame(50, {}, 0, 0, 60), Frame(50, {}, 0, 0, 35), Frame(50, {}, 0, 0, 12),
                   Frame(40, {}, 0, 0, 0)}),
        // A short lead-in, the book coming up, so that reading aloud starts at once; the
        // reading itself goes on in "readaloud" while the character speaks.
        Animation("read", false,
                  {Frame(45, Halfway(Reading(r)) + Look(r, -2, 2)),
                   Frame(45, Reading(r) + Look(r, -4, 4))}),
        Animation("readaloud", true,
                  {Frame(400, Reading(r) + Look(r, -4, 4)), Frame(400, Reading(r) + Look(r, -1, 4)),
                   Frame(400, Reading(r) + Look(r, 2, 4)), Frame(400, Reading(r) + Look(r, 4, 4))}),
        Animation("speak", true,
                  {Frame(260), Frame(260, {}, 0, 2), Frame(260), Frame(260, {}, 0, 1)}),
        Animation("greet", false,
                  {Frame(150, {Move(r.rightArm, 4, -r.armUp)}),
                   Frame(150, {Move(r.rightArm, 10, -r.armUp - 4)}),
                   Frame(150, {Move(r.rightArm, 4, -r.armUp)}),
                   Frame(150, {Move(r.rightArm, 10, -r.armUp - 4)}), Frame(150)}),
        Animation(
            "think", false,
            {Frame(300, Look(r, 2, -4)), Frame(900, Look(r, 3, -5)), Frame(300, Look(r, 0, -3))}),
    };
}

// ARGB colours, all fully opaque.
constexpr std::uint32_t White = 0xffffffff, Black = 0xff101010, Ivory = 0xfffffff0,
                        Grey = 0xff9e9e9e;

CharacterModel Rodovo() {
    const std::uint32_t green = 0xff5cb85c, dark = 0xff2d6a2d, light = 0xffb4e6a8;
    CharacterModel m;
    m.name = "Rodovo";
    m.description = "A round green fellow with an antenna, fond of reading aloud.";
    m.defaultVoice = "gmw/en-US";
    m.width = 130;
    m.height = 152;
    // The trailing comments give each part's index, which the Rig below and every override refer
    // to.
    m.parts = {
        Outlined(Ellipse(6, 78, 24, 40, green), dark, 2),      // 0 left arm
        Outlined(Ellipse(100, 78, 24, 40, green), dark, 2),    // 1 right arm
        Rect(63, 8, 4, 26, dark),                              // 2 antenna
        Outlined(Ellipse(57, 1, 16, 16, 0xffe53935), dark, 2), // 3 antenna ball
        Outlined(Ellipse(18, 28, 94, 110, green), dark, 3),    // 4 body
        Ellipse(40, 80, 50, 48, light),                        // 5 belly
        Outlined(Ellipse(30, 128, 30, 18, dark), dark, 1),     // 6 left foot
        Outlined(Ellipse(70, 128, 30, 18, dark), dark, 1),     // 7 right foot
        Outlined(Ellipse(38, 46, 24, 28, White), dark, 2),     // 8 left eye
        Outlined(Ellipse(68, 46, 24, 28, White), dark, 2),     // 9 right eye
        Ellipse(45, 56, 11, 13, Black, PartRole::Eye),         // 10 left pupil
        Ellipse(75, 56, 11, 13, Black, PartRole::Eye),         // 11 right pupil
        Rounded(38, 59, 24, 4, dark, PartRole::ClosedEye),     // 12 left eye shut
        Rounded(68, 59, 24, 4, dark, PartRole::ClosedEye),     // 13 right eye shut
        Outlined(Ellipse(53, 84, 24, 18, 0xff8e2424, PartRole::Mouth), dark, 2),      // 14 mouth
        Outlined(Rounded(26, 98, 78, 40, 0xff8b4513, PartRole::Prop), 0xff4e2508, 2), // 15 book
        Rect(32, 102, 66, 32, Ivory, PartRole::Prop),                                 // 16 pages
        Rect(64, 102, 2, 32, 0xff8b4513, PartRole::Prop),                             // 17 spine
        Rect(37, 110, 22, 2, Grey, PartRole::Prop), // 18 left lines
        Rect(71, 110, 22, 2, Grey, PartRole::Prop), // 19 right lines
    };
    // Open eyes 8 to 11 are the whites and pupils; closed eyes are 12 and 13, pupils 10 and 11,
    // the book 15 to 19 and the arms 0 and 1, with armIn 12 and armUp 34.
    Rig r{{8, 9, 10, 11}, {12, 13}, {10, 11}, {15, 16, 17, 18, 19}, 0, 1, 12, 34};
    m.animations = StandardAnimations(r);
    return m;
}

CharacterModel Marla() {
    const std::uint32_t brown = 0xffa0703c, dark = 0xff5a3a1a, orange = 0xfff0a030;
    CharacterModel m;
    m.name = "Marla";
    m.description = "A wise brown owl with round orange-ringed eyes.";
    m.defaultVoice = "gmw/en-GB-x-rp";
    m.width = 130;
    m.height = 146;
    m.parts = {
        Outlined(Ellipse(4, 60, 30, 60, 0xff7a5228), dark, 2),                  // 0 left wing
        Outlined(Ellipse(96, 60, 30, 60, 0xff7a5228), dark, 2),                 // 1 right wing
        Polygon({{30, 32}, {38, 4}, {54, 26}}, dark),                           // 2 left tuft
        Polygon({{76, 26}, {92, 4}, {100, 32}}, dark),                          // 3 right tuft
        Outlined(Ellipse(20, 16, 90, 120, brown), dark, 3),                     // 4 body
        Ellipse(40, 72, 50, 58, 0xffe8d2a8),                                    // 5 chest
        Ellipse(51, 88, 9, 6, 0xffb08850),                                      // 6 feather
        Ellipse(70, 88, 9, 6, 0xffb08850),                                      // 7 feather
        Ellipse(60, 102, 9, 6, 0xffb08850),                                     // 8 feather
        Ellipse(29, 34, 36, 36, orange),                                        // 9 left ring
        Ellipse(65, 34, 36, 36, orange),                                        // 10 right ring
        Ellipse(35, 40, 24, 24, White),                                         // 11 left eye
        Ellipse(71, 40, 24, 24, White),                                         // 12 right eye
        Ellipse(42, 47, 11, 11, Black, PartRole::Eye),                          // 13 left pupil
        Ellipse(78, 47, 11, 11, Black, PartRole::Eye),                          // 14 right pupil
        Rounded(32, 50, 30, 4, dark, PartRole::ClosedEye),                      // 15 left shut
        Rounded(68, 50, 30, 4, dark, PartRole::ClosedEye),                      // 16 right shut
        Ellipse(58, 74, 14, 12, 0xff9a4a10, PartRole::Mouth),                   // 17 lower beak
        Outlined(Polygon({{56, 66}, {74, 66}, {65, 80}}, 0xffe8a020), dark, 1), // 18 upper beak
        Ellipse(44, 130, 18, 10, orange),                                       // 19 left foot
        Ellipse(68, 130, 18, 10, orange),                                       // 20 right foot
        Outlined(Rounded(28, 96, 74, 38, 0xff1e4a8c, PartRole::Prop), 0xff0e2446, 2), // 21 book
        Rect(34, 100, 62, 30, Ivory, PartRole::Prop),                                 // 22 pages
        Rect(64, 100, 2, 30, 0xff1e4a8c, PartRole::Prop),                             // 23 spine
    };
    // The orange rings 9 and 10 are not in the open-eye list, so they stay visible through a
    // blink; the wings, parts 0 and 1, serve as the arms.
    Rig r{{11, 12, 13, 14}, {15, 16}, {13, 14}, {21, 22, 23}, 0, 1, 14, 30};
    m.animations = StandardAnimations(r);
    return m;
}

CharacterModel Bolt() {
    const std::uint32_t steel = 0xffb0bec5, dark = 0xff455a64, cyan = 0xff00e5ff;
    CharacterModel m;
    m.name = "Bolt";
    m.description = "A tidy little robot with a glowing antenna.";
    m.defaultVoice = "gmw/en";
    m.width = 122;
    m.height = 160;
    m.parts = {
        Rect(59, 6, 4, 16, dark),                               // 0 antenna
        Outlined(Ellipse(54, 1, 14, 12, 0xffff5252), dark, 1),  // 1 antenna light
        Outlined(Rounded(22, 20, 78, 58, steel), dark, 3),      // 2 head
        Rounded(36, 36, 18, 14, cyan, PartRole::Eye),           // 3 left eye
        Rounded(68, 36, 18, 14, cyan, PartRole::Eye),           // 4 right eye
        Rect(36, 42, 18, 3, dark, PartRole::ClosedEye),         // 5 left shut
        Rect(68, 42, 18, 3, dark, PartRole::ClosedEye),         // 6 right shut
        Rounded(42, 56, 38, 14, 0xff263238, PartRole::Mouth),   // 7 mouth
        Rect(53, 78, 16, 8, dark),                              // 8 neck
        Outlined(Rounded(4, 90, 14, 44, steel), dark, 2),       // 9 left arm
        Outlined(Rounded(104, 90, 14, 44, steel), dark, 2),     // 10 right arm
        Outlined(Rounded(18, 86, 86, 56, 0xff90a4ae), dark, 3), // 11 body
        Rounded(40, 98, 42, 26, 0xff607d8b),                    // 12 panel
        Ellipse(47, 105, 9, 9, 0xff69f0ae),                     // 13 green light
        Ellipse(66, 105, 9, 9, 0xffffd740),                     // 14 yellow light
        Rect(33, 142, 16, 16, dark),                            // 15 left leg
        Rect(73, 142, 16, 16, dark),                            // 16 right leg
        Outlined(Rounded(24, 100, 74, 38, 0xff6d4c41, PartRole::Prop), 0xff3e2723, 2), // 17 book
        Rect(30, 104, 62, 30, Ivory, PartRole::Prop),                                  // 18 pages
        Rect(60, 104, 2, 30, 0xff6d4c41, PartRole::Prop),                              // 19 spine
    };
    // The eyes and the pupils are the same parts, 3 and 4, so a look moves the whole eye; the arms
    // are parts 9 and 10.
    Rig r{{3, 4}, {5, 6}, {3, 4}, {17, 18, 19}, 9, 10, 14, 36};
    // The loop below finds the two blink frames by their 130 ms duration, which no other idle
    // frame has, and hides the antenna light, part 1, during each.
    m.animations = StandardAnimations(r);
    // The antenna light blinks while the robot idles.
    for (auto& f : m.animations[0].frames)
        if (f.durationMs == 130)
            f.overrides.push_back(Conceal(1));
    return m;
}

// Keeps the voice and the requests of a character but shows nothing: one clear pixel,
// placed off the screen by the program.
CharacterModel TurnOff() {
    // There are only five animations, with no readaloud, greet or think, so FindAnimation gives -1
    // for those names; the single part is a 1 by 1 rectangle with zero alpha.
    CharacterModel m;
    m.name = "TurnOff";
    m.description = "No figure: speech without a visible character.";
    m.width = 16;
    m.height = 16;
    m.parts = {Rect(0, 0, 1, 1, 0x00000000)};
    m.animations = {
        Animation("idle", true, {Frame(1000)}),  Animation("show", false, {Frame(10)}),
        Animation("hide", false, {Frame(10)}),   Animation("read", false, {Frame(10)}),
        Animation("speak", true, {Frame(1000)}),
    };
    return m;
}

} // namespace

// These are lower-case keys, each accepted by Make; the models' own names are capitalized, as in
// "Rodovo".
std::vector<std::string> CharacterDesigns::Names() {
    return {"rodovo", "turnoff", "marla", "bolt"};
}

// The comparison is exact and case-sensitive, so "Rodovo" throws; each call builds a new model.
CharacterModel CharacterDesigns::Make(const std::string& name) {
    if (name == "rodovo")
        return Rodovo();
    if (name == "marla")
        return Marla();
    if (name == "bolt")
        return Bolt();
    if (name == "turnoff")
        return TurnOff();
    throw std::invalid_argument("no character design named " + name);
}

} // namespace platform::agent
