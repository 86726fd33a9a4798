/*
 * Checks the character file reader and writer against each other. Every shipped design must
 * survive a write and a read unchanged. Damaged copies of the rodovo file must each be refused
 * with a message naming the fault. Every cut-short file must be refused, and the writer must
 * refuse any model that Validate rejects. The damage helpers rewrite the 20-byte header so that a
 * change reaches the structure checks instead of stopping at the length or checksum test.
 */
#include "CharacterFile.h"

#include "CharacterDesigns.h"
#include "Crc32.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform::agent;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A fresh, valid file to damage; each test case gets its own copy.
Bytes Rodovo() {
    return CharacterFile::Write(CharacterDesigns::Make("rodovo"));
}

CharacterFile::ReadResult ReadBytes(const Bytes& b) {
    return CharacterFile::Read(b.data(), b.size());
}

// Puts a fresh checksum and length on a changed payload, so the damage is found by the
// structure checks rather than by the checksum.
Bytes Reseal(Bytes file) {
    // The payload is everything after the 20-byte header; a 120-byte file gives a length of 100.
    const std::uint32_t length = std::uint32_t(file.size() - 20);
    const std::uint32_t crc = Crc32(file.data() + 20, length);
    // Both values are stored low byte first: the length at bytes 12 to 15 and the checksum at
    // bytes 16 to 19.
    for (int i = 0; i < 4; ++i) {
        file[12 + i] = std::uint8_t(length >> (8 * i));
        file[16 + i] = std::uint8_t(crc >> (8 * i));
    }
    return file;
}

// Offset of the byte after the name, description and voice strings: the figure's width.
std::size_t AfterStrings(const Bytes& f) {
    // Each string is a two-byte little-endian length followed by that many bytes; the loop skips
    // three of them, starting where the payload begins.
    std::size_t pos = 20;
    for (int i = 0; i < 3; ++i)
        pos += 2 + (f[pos] | (f[pos + 1] << 8));
    return pos;
}

TEST(CharacterFile, ShippedCharactersSurviveWriteAndRead) {
    for (const std::string& name : CharacterDesigns::Names()) {
        SCOPED_TRACE(name);
        const CharacterModel model = CharacterDesigns::Make(name);
        const Bytes bytes = CharacterFile::Write(model);
        const auto result = ReadBytes(bytes);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.model, model);
        // Besides matching the model, the read file must offer the animations the character relies
        // on, whatever their case in the design.
        for (const char* required : {"idle", "show", "hide", "read"})
            EXPECT_GE(result.model.FindAnimation(required), 0) << required;
    }
}

struct Damage {
    const char* name;
    std::function<Bytes(Bytes)> apply;
    const char* error;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedFiles : public testing::TestWithParam<Damage> {};

// Each case must both fail and carry its expected phrase in the error text, so a file refused for
// the wrong reason still fails the test.
TEST_P(DamagedFiles, AreRefusedWithAReason) {
    const auto result = ReadBytes(GetParam().apply(Rodovo()));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFiles,
                         testing::Values(Damage{"Empty", [](Bytes) { return Bytes{}; },
                                                "not a character file"},
                                         Damage{"TextFile",
                                                [](Bytes) {
                                                    return Bytes{'h', 'e', 'l', 'l', 'o'};
                                                },
                                                "not a character file"},
                                         Damage{"WrongMagic",
                                                [](Bytes b) {
                                                    // One byte of the signature changed is enough to
                                                    // stop the file being taken for a character file.
                                                    b[1] = 'X';
                                                    return b;
                                                },
                                                "not a character file"},
                                         Damage{"LineEndsConverted",
                                                [](Bytes b) {
                                                    // Dropping one byte early in the header, as a
                                                    // line-end conversion would, fails the signature
                                                    // check before any other check.
                                                    b.erase(b.begin() + 4);
                                                    return b;
                                                },
                                                "not a character file"},
                                         Damage{"NewerVersion",
                                                [](Bytes b) {
                                                    // Byte 8 holds the version; the reader accepts only
                                                    // the version it knows and names the one it found.
                                                    b[8] = 2;
                                                    return b;
                                                },
                                                "unsupported version 2"},
                                         Damage{"UnknownFlags",
                                                [](Bytes b) {
                                                    // Byte 10 holds flags; any bit it does not know
                                                    // makes the file refused.
                                                    b[10] = 1;
                                                    return b;
                                                },
                                                "flags"},
                                         Damage{"Truncated",
                                                [](Bytes b) {
                                                    // Without resealing, one byte fewer or more no
                                                    // longer matches the stored length, so the length
                                                    // check answers first.
                                                    b.pop_back();
                                                    return b;
                                                },
                                                "length"},
                                         Damage{"Appended",
                                                [](Bytes b) {
                                                    b.push_back(0);
                                                    return b;
                                                },
                                                "length"},
                                         Damage{"FlippedByte",
                                                [](Bytes b) {
                                                    // The length still matches here, so only the
                                                    // checksum can catch a changed payload byte.
                                                    b[b.size() / 2] ^= 0x40;
                                                    return b;
                                                },
                                                "checksum"},
                                         Damage{"ZeroWidth",
                                                [](Bytes b) {
                                                    const std::size_t at = AfterStrings(b);
                                                    // Both width bytes cleared give a zero width, which
                                                    // the structure check refuses once the file is
                                                    // resealed.
                                                    b[at] = b[at + 1] = 0;
                                                    return Reseal(b);
                                                },
                                                "figure size"},
                                         Damage{"TooManyParts",
                                                [](Bytes b) {
                                                    // The byte four past the strings is taken here as
                                                    // the part count; 200 parts cannot fit in the
                                                    // payload.
                                                    b[AfterStrings(b) + 4] = 200;
                                                    return Reseal(b);
                                                },
                                                "part count"},
                                         Damage{"UnknownShape",
                                                [](Bytes b) {
                                                    // The byte five past the strings is the first part's
                                                    // shape; 9 is not a shape the reader knows.
                                                    b[AfterStrings(b) + 5] = 9;
                                                    return Reseal(b);
                                                },
                                                "shape"},
                                         Damage{"PayloadCutShort",
                                                [](Bytes b) {
                                                    // Cutting seven bytes and resealing leaves a
                                                    // consistent header over a payload that stops
                                                    // mid-structure.
                                                    b.resize(b.size() > 7 ? b.size() - 7 : 0);
                                                    return Reseal(b);
                                                },
                                                "ends"},
                                         Damage{"TrailingData",
                                                [](Bytes b) {
                                                    // A resealed payload with one extra byte is read in
                                                    // full and then refused for what is left over.
                                                    b.push_back(1);
                                                    return Reseal(b);
                                                },
                                                "data after"},
                                         Damage{"MissingReadAnimation",
                                                [](Bytes b) {
                                                    // The animation name is stored as a length-prefixed
                                                    // string, so this finds "read" with its two-byte
                                                    // length 4; at[5] is its last letter, which turns
                                                    // the name into "reax".
                                                    const Bytes read = {4, 0, 'r', 'e', 'a', 'd'};
                                                    auto at = std::search(b.begin() + 20, b.end(),
                                                                          read.begin(), read.end());
                                                    at[5] = 'x';
                                                    return Reseal(b);
                                                },
                                                "missing animation read"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterFile, EveryShortenedFileIsRefused) {
    const Bytes full = Rodovo();
    // Every prefix, from the empty file up to one byte short, must be refused.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(ReadBytes(cut).ok) << n;
        if (n >= 20) {
            // From 20 bytes on there is a whole header to reseal, so the same prefix is also tried
            // with a matching length and checksum; this reaches the structure checks at every cut
            // point.
            EXPECT_FALSE(ReadBytes(Reseal(cut)).ok) << n;
        }
    }
}

TEST(CharacterFile, WriterRefusesModelsTheReaderWouldRefuse) {
    struct {
        const char* name;
        std::function<void(CharacterModel&)> change;
    } const rows[] = {
        {"no name", [](CharacterModel& m) { m.name.clear(); }},
        {"no parts", [](CharacterModel& m) { m.parts.clear(); }},
        {"change of a missing part",
         [](CharacterModel& m) {
             // Part index 200 is past the model's parts, so this frame changes a part that does
             // not exist.
             m.animations[0].frames[0].overrides.push_back({200, 0, 0, {}});
         }},
        {"frame too short", [](CharacterModel& m) { m.animations[0].frames[0].durationMs = 1; }},
        {"animation twice", [](CharacterModel& m) { m.animations.push_back(m.animations[0]); }},
        {"bad animation name", [](CharacterModel& m) { m.animations[0].name = "two words"; }},
        {"no idle", [](CharacterModel& m) { m.animations.erase(m.animations.begin()); }},
        {"two-point polygon",
         [](CharacterModel& m) {
             m.parts[0].shape = PartShape::Polygon;
             m.parts[0].points = {{0, 0}, {1, 1}};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CharacterModel m = CharacterDesigns::Make("rodovo");
        row.change(m);
        // Validate and Write must agree, so nothing the writer saves could then be refused on
        // reading.
        EXPECT_FALSE(CharacterFile::Validate(m).empty());
        EXPECT_THROW(CharacterFile::Write(m), std::invalid_argument);
    }
}

} // namespace
