#include "RtfReader.h"

#include "CodePage.h"
#include "RtfWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform::richtext;

namespace {

std::string Slurp(const std::string& name) {
    std::ifstream in(std::string(RICHTEXT_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string PlainText(const Paragraph& p) {
    std::string text;
    for (const TextRun& r : p.runs)
        text += r.text;
    return text;
}

std::string PlainText(const RtfDocument& d) {
    std::string text;
    for (size_t i = 0; i < d.paragraphs.size(); ++i)
        text += (i ? "|" : "") + PlainText(d.paragraphs[i]);
    return text;
}

const TextRun* RunWith(const Paragraph& p, const std::string& text) {
    for (const TextRun& r : p.runs)
        if (r.text.find(text) != std::string::npos)
            return &r;
    return nullptr;
}

} // namespace

TEST(RtfReader, ReadsAWordProcessorDocument) {
    const RtfDocument d = ReadRtf(Slurp("wordprocessor.rtf"));
    ASSERT_EQ(d.paragraphs.size(), 8u) << PlainText(d);
    EXPECT_EQ(PlainText(d), "Heading|Plain bold and italic, under, struck, red.|first bullet|"
                            "second bullet|caf\u00e9 \u20ac \u041f\u0440\u0438\u0432\u0435\u0442 "
                            "\u65e5\u672c|pic|link|next");
    EXPECT_FALSE(d.lastOpen);

    // The style sheet's heading and the explicit words agree: centred, bold, 16 points.
    const Paragraph& heading = d.paragraphs[0];
    EXPECT_EQ(heading.align, Alignment::Center);
    EXPECT_TRUE(heading.runs.at(0).style.bold);
    EXPECT_EQ(heading.runs.at(0).style.halfPoints, 32);

    const Paragraph& body = d.paragraphs[1];
    EXPECT_EQ(body.align, Alignment::Left);
    EXPECT_EQ(RunWith(body, "Plain")->style.font, "Calibri");
    EXPECT_EQ(RunWith(body, "Plain")->style.halfPoints, 22);
    EXPECT_FALSE(RunWith(body, "Plain")->style.bold);
    EXPECT_TRUE(RunWith(body, "bold")->style.bold);
    EXPECT_TRUE(RunWith(body, "italic")->style.italic);
    EXPECT_TRUE(RunWith(body, "under")->style.underline);
    EXPECT_TRUE(RunWith(body, "struck")->style.strike);
    EXPECT_EQ(RunWith(body, "red")->style.color, 0xFF0000);
    EXPECT_EQ(RunWith(body, ".")->style.color, -1);

    for (int i : {2, 3}) {
        EXPECT_TRUE(d.paragraphs[static_cast<size_t>(i)].bullet) << i;
        EXPECT_EQ(d.paragraphs[static_cast<size_t>(i)].leftIndent, 360);
        EXPECT_EQ(d.paragraphs[static_cast<size_t>(i)].firstIndent, 0);
    }
    EXPECT_FALSE(d.paragraphs[4].bullet);
    EXPECT_EQ(d.paragraphs[4].align, Alignment::Right);
    EXPECT_EQ(RunWith(d.paragraphs[4], "\u041f")->style.font, "Times New Roman Cyr");
}

TEST(RtfReader, UnicodeFallbacksAndSurrogates) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\uc1 a\u233?b})", "a\u00e9b"},
        {R"({\rtf1\uc2 a\u233\'3f\'3fb})", "a\u00e9b"},
        {R"({\rtf1\uc0 a\u233 b})", "a\u00e9b"},
        {R"({\rtf1 {\uc3 x\u-3999???}y})", "x\uf061y"},
        {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        {R"({\rtf1 a\u8232?b\u12?c})", "abc"},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "\u041f\u0440\u0438"},
        {R"({\rtf1\ansi \'80\'99\'a0})", "\u20ac\u2122\u00a0"},
        {R"({\rtf1 a\'0ab\'zz})", "abzz"},
        {R"({\rtf1 \{\}\\ \tab x\~y})", "{}\\ \tx\u00a0y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainText(ReadRtf(c.rtf)), c.text) << c.rtf;
}

TEST(RtfReader, SkipsWhatIsNotText) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1 a{\*\unknowndest hidden {nested} text}b})", "ab"},
        {R"({\rtf1 a{\pict\pngblip 89504e47}b})", "ab"},
        {R"({\rtf1 a{\header head}b{\footnote note}c})", "abc"},
        {R"({\rtf1 a\bin5 }}}{{b})", "ab"},
        {R"({\rtf1 a\bin-5 b})", "ab"},
        {R"({\rtf1 a\bin99999999999999999999 b})", "a"},
        {R"({\rtf1 {\upr{ansi copy}{\*\ud{unicode copy}}}})", "unicode copy"},
        {R"({\rtf1 a\unknownword123 b\*c})", "abc"},
        {R"({\rtf1 a}trailing)", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainText(ReadRtf(c.rtf)), c.text) << c.rtf;
}

TEST(RtfReader, SurvivesBadInput) {
    // Each of these must return; what text comes out matters less than that it does.
    std::string deep = "{\\rtf1 ";
    deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
    EXPECT_EQ(PlainText(ReadRtf(deep)), "x");

    std::string open = "{\\rtf1 " + std::string(100000, '{') + "y";
    EXPECT_EQ(PlainText(ReadRtf(open)), "y");

    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 a}}}}}b")), "a");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 \\fs999999999999999999999 big\\li-99999999999999 x}")),
              "bigx");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1\\uc0 \\u99999999999999999999 z}")), "\uffffz");
    EXPECT_EQ(PlainText(ReadRtf("")), "");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 tail\\")), "tail");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 tail\\'")), "tail");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 tail\\'4")), "tail");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 {\\fonttbl{\\f0 Unclosed")), "");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 {\\colortbl;\\red999;}\\cf1 c\\cf77 d}")), "cd");
    const std::string truncated = Slurp("wordprocessor.rtf");
    for (size_t cut = 0; cut < truncated.size(); cut += 7)
        (void)ReadRtf(std::string_view(truncated).substr(0, cut));
}

TEST(RtfReader, AFontNameWithASemicolonReadsAsItIsWritten) {
    // ';' ends a font table entry: the writer can only give it back as ','.
    const RtfDocument doc = ReadRtf("{\\rtf1{\\fonttbl{\\f0 A\\u59?B;}}\\f0 x\\par}");
    ASSERT_FALSE(doc.paragraphs.empty());
    ASSERT_FALSE(doc.paragraphs[0].runs.empty());
    EXPECT_EQ(doc.paragraphs[0].runs[0].style.font, "A,B");
    EXPECT_EQ(ReadRtf(WriteRtf(doc)), doc);
}

TEST(RtfReader, LooksLikeRtf) {
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
    EXPECT_TRUE(LooksLikeRtf("\r\n  {\\rtf"));
    EXPECT_FALSE(LooksLikeRtf("plain {\\rtf1"));
    EXPECT_FALSE(LooksLikeRtf("{\\rt"));
}

// Windows Latin-1 (also what an unknown code page is read as): the five bytes the code page
// leaves undefined read as U+FFFD, like undecodable bytes of any code page, and no
// character is written as one of them.
TEST(CodePage, Windows1252ReadsUndefinedBytesAsReplacements) {
    const struct {
        int codePage;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {1252, "caf\xE9 \x80 \x93q\x94", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {1252, "\x9F\xA0", "\xC5\xB8\xC2\xA0"},
        {1252, "\x81\x8D\x8F\x90\x9D",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {0, "\x81\x80", "\xEF\xBF\xBD\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCodePage(c.codePage, c.bytes), c.utf8) << c.bytes;

    const struct {
        char32_t codePoint;
        int byte;
    } encoded[] = {{U'A', 'A'}, {0xE9, 0xE9}, {0x20AC, 0x80}, {0x0178, 0x9F},
                   {0x81, -1},  {0x9D, -1},   {0xFFFD, -1},   {0x4E2D, -1}};
    for (const auto& e : encoded)
        EXPECT_EQ(EncodeLatin1Windows(e.codePoint), e.byte) << static_cast<unsigned>(e.codePoint);
}
