/*
 * Checks how spoken text with backslash tags is split into what the balloon shows and into
 * segments of text that share the same engine settings. Each segment carries its start in the
 * visible text, counted in code points. It also checks how program values for speed, pitch and
 * volume map onto the engine's ranges. When no tag applies, the engine defaults are rate 175,
 * pitch 50 and volume 100.
 */
#include "SpeechMarkup.h"

#include <gtest/gtest.h>

using namespace platform::agent;

namespace {

struct Expected {
    std::string text;
    // visibleStart is where the segment's text begins in the visible text.
    int rate, pitch, volume, visibleStart;
};

struct MarkupCase {
    const char* name;
    std::string input;
    std::string visible;
    std::vector<Expected> segments;
};

void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeechMarkupCases : public testing::TestWithParam<MarkupCase> {};

TEST_P(SpeechMarkupCases, SplitsTextAndSettings) {
    const MarkupCase& c = GetParam();
    // A segment is compared field by field, so a wrong setting shows which field differs.
    const SpokenText out = ParseSpeechMarkup(c.input);
    EXPECT_EQ(out.visible, c.visible);
    ASSERT_EQ(out.segments.size(), c.segments.size());
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.segments[i].text, c.segments[i].text);
        EXPECT_EQ(out.segments[i].settings.rate, c.segments[i].rate);
        EXPECT_EQ(out.segments[i].settings.pitch, c.segments[i].pitch);
        EXPECT_EQ(out.segments[i].settings.volume, c.segments[i].volume);
        EXPECT_EQ(out.segments[i].visibleStart, c.segments[i].visibleStart);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Markup, SpeechMarkupCases,
    testing::Values(
        MarkupCase{"ProgramDefaults",
                   "\\Spd=150\\\\Pit=85\\\\Vol=65535\\Hello",
                   "Hello",
                   {{"Hello", 150, 50, 100, 0}}},
        MarkupCase{"NoTags", "Hello there", "Hello there", {{"Hello there", 175, 50, 100, 0}}},
        MarkupCase{"TagMidText",
                   "ab\\Spd=300\\cd",
                   "abcd",
                   {{"ab", 175, 50, 100, 0}, {"cd", 300, 50, 100, 2}}},
        MarkupCase{"StartCountsCodePoints",
                   "\xC3\xA9t\xC3\xA9\\Vol=0\\x",
                   "\xC3\xA9t\xC3\xA9x",
                   {{"\xC3\xA9t\xC3\xA9", 175, 50, 100, 0}, {"x", 175, 50, 0, 3}}},
        MarkupCase{"NamesIgnoreCase", "\\sPD=200\\\\vol=32768\\x", "x", {{"x", 200, 50, 50, 0}}},
        MarkupCase{"SlowClamped", "\\Spd=10\\x", "x", {{"x", 80, 50, 100, 0}}},
        MarkupCase{"HugeClamped", "\\Spd=99999999999999999999\\x", "x", {{"x", 450, 50, 100, 0}}},
        MarkupCase{"PitchRange",
                   "\\Pit=50\\a\\Pit=400\\b\\Pit=1000\\c",
                   "abc",
                   {{"a", 175, 0, 100, 0}, {"bc", 175, 100, 100, 1}}},
        MarkupCase{"VolumeOverRange", "\\Vol=70000\\x", "x", {{"x", 175, 50, 100, 0}}},
        MarkupCase{"ResetTag",
                   "\\Spd=300\\a\\Rst\\b",
                   "ab",
                   {{"a", 300, 50, 100, 0}, {"b", 175, 50, 100, 1}}},
        MarkupCase{
            "PauseAndEmphasisUnspoken", "a\\Pau=300\\b\\Emp\\c", "abc", {{"abc", 175, 50, 100, 0}}},
        MarkupCase{"BadValueDropped", "\\Spd=fast\\x", "x", {{"x", 175, 50, 100, 0}}},
        MarkupCase{"NegativeValueDropped", "\\Vol=-5\\x", "x", {{"x", 175, 50, 100, 0}}},
        MarkupCase{"FolderPathIsText",
                   "C:\\new\\files",
                   "C:\\new\\files",
                   {{"C:\\new\\files", 175, 50, 100, 0}}},
        MarkupCase{"UnclosedTagIsText",
                   "\\Spd=150 hello",
                   "\\Spd=150 hello",
                   {{"\\Spd=150 hello", 175, 50, 100, 0}}},
        MarkupCase{"EmptyBackslashes", "a\\\\b", "a\\\\b", {{"a\\\\b", 175, 50, 100, 0}}},
        MarkupCase{"OnlyTags", "\\Spd=150\\\\Pit=85\\", "", {}},
        MarkupCase{"EmptyText", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows trace each mapping. Rate passes through between 80 and 450, so 50 gives 80 and 655
// gives 450. Pitch 85 gives 50, 150 gives 60 and 400 gives 100. Volume scales 65535 to 100, so
// 32768 gives 50 and 655 gives 1.
TEST(SpeechMarkupMapping, ProgramValuesLandOnEngineValues) {
    struct {
        long long in;
        int rate, pitch, volume;
    } const rows[] = {
        {50, 80, 0, 0},        {85, 85, 50, 0},        {150, 150, 60, 0},     {250, 250, 76, 0},
        {400, 400, 100, 1},    {655, 450, 100, 1},     {19660, 450, 100, 30}, {32768, 450, 100, 50},
        {45874, 450, 100, 70}, {65535, 450, 100, 100}, {0, 80, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(EngineRate(r.in), r.rate);
        EXPECT_EQ(EnginePitch(r.in), r.pitch);
        EXPECT_EQ(EngineVolume(r.in), r.volume);
    }
}

} // namespace
