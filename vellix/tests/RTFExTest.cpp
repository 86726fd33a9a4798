#include "vellix/VellixObject.h"
#include "vellix/clsRTFEx.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::unique_ptr<vellix::clsRTFEx> NewConverter() {
    return std::unique_ptr<vellix::clsRTFEx>(
        static_cast<vellix::clsRTFEx*>(VellixCreateObject(vellix::clsRTFEx::ProgId)));
}

std::string Convert(const std::string& rtf, const std::string& options = {}) {
    return NewConverter()->RTFEx(rtf, options);
}

struct Case {
    const char* name;
    const char* rtf;
    const char* expected;
    const char* options = "";
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class RTFExTest : public testing::TestWithParam<Case> {};

TEST_P(RTFExTest, Converts) {
    const Case& c = GetParam();
    EXPECT_EQ(Convert(c.rtf, c.options), c.expected);
}

// How the text is cut into lines, words and text.
INSTANTIATE_TEST_SUITE_P(
    Tokens, RTFExTest,
    testing::Values(
        Case{"OuterGroupAndHeaderWordsLeaveOnlyText", "{\\rtf1\\ansi\\deff0 x}", "x"},
        Case{"WordEatsOneDelimitingSpace", "{\\rtf1 \\b one\\b0 two}", "<b>one</b>two"},
        Case{"SecondSpaceAfterWordStays", "{\\rtf1 \\b one\\b0  two}", "<b>one</b> two"},
        Case{"SpacesAtLineEndsAreDropped", "{\\rtf1 one  \r\n   two\r\n}", "onetwo"},
        Case{"LfAndCrEndLinesLikeCrLf", "{\\rtf1 a\\par\nb\\par\rc\\par\r\n}", "a<br>b<br>c"},
        Case{"UnknownWordsAreIgnored", "{\\rtf1 a\\unknownword42 b\\ltrch c}", "abc"},
        Case{"WordEndsAtFirstNonLetterAfterItsNumber", "{\\rtf1 \\b x\\b0, y}", "<b>x</b>, y"},
        Case{"MarkupCharactersAreEscaped", "{\\rtf1 if a<b && c>d <script>}",
             "if a&lt;b &amp;&amp; c&gt;d &lt;script&gt;"},
        Case{"EscapedBracesAndBackslashAreText", "{\\rtf1 \\{x\\} a\\\\b \\\\}", "{x} a\\b \\"},
        Case{"EscapedBackslashDoesNotStartAWord", "{\\rtf1 C:\\\\bold\\\\x}", "C:\\bold\\x"},
        Case{"TabIsATabCharacter", "{\\rtf1 one\\tab two}", "one\ttwo"},
        Case{"NonBreakingSpaceSymbol", "{\\rtf1 10\\~km}", "10&nbsp;km"},
        Case{"LoneBackslashAndQuoteAtEnd", "{\\rtf1 a\\'}", "a"},
        Case{"StarGroupsLeaveNoTrace", "{\\rtf1 {\\*\\generator Riched20 10.0;}a{\\*\\x{\\y z}}b}",
             "ab"},
        Case{"PictureGroupsLeaveNoTrace", "{\\rtf1 a{\\pict\\wmetafile8\\picw10 0a1b{2c}3d}b}",
             "ab"},
        Case{"StylesheetAndInfoGroupsAreRemoved",
             "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T \\} x}{\\author A}}y}", "y"},
        Case{"RemovedGroupKeepsWordAndTextApart", "{\\rtf1 a\\par{\\info{\\title x}}b}", "a<br>b"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    CharacterFormats, RTFExTest,
    testing::Values(Case{"BoldOutsideItalic", "{\\rtf1 \\b\\i x\\i0\\b0 y}", "<b><i>x</i></b>y"},
                    Case{"ClosingOuterReopensInner", "{\\rtf1 \\b a\\i b\\b0 c\\i0 d}",
                         "<b>a<i>b</i></b><i>c</i>d"},
                    Case{"BoldTwiceOpensOnce", "{\\rtf1 \\b a\\b b\\b0 c}", "<b>ab</b>c"},
                    Case{"Underline", "{\\rtf1 \\ul u\\ulnone v}", "<u>u</u>v"},
                    Case{"Strike", "{\\rtf1 \\strike s\\strike0 t}", "<s>s</s>t"},
                    Case{"SuperAndSub", "{\\rtf1 x\\super 2\\nosupersub y\\sub i\\nosupersub z}",
                         "x<sup>2</sup>y<sub>i</sub>z"},
                    Case{"PlainClosesEverything", "{\\rtf1 \\b\\ul x\\plain y}",
                         "<b><u>x</u></b>y"},
                    Case{"GroupEndClosesFormats", "{\\rtf1 {\\b x} y}", "<b>x</b> y"},
                    Case{"UnclosedFormatsCloseAtEnd", "{\\rtf1 \\b\\i x}", "<b><i>x</i></b>"},
                    Case{"FormatWithoutTextLeavesNoTrace", "{\\rtf1 x\\b\\i}", "x"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, RTFExTest,
    testing::Values(
        Case{"ParagraphEndBreaksBeforeNextText", "{\\rtf1 a\\par b\\par\\par}", "a<br>b"},
        Case{"CrOptionEndsBreaks", "{\\rtf1 a\\par b\\par}", "a<br>\r\nb", "+CR"},
        Case{"SpacesAloneAtParagraphStartAreHard", "{\\rtf1 a\\par   \\b b}",
             "a&nbsp;&nbsp;<br><b>b</b>"},
        Case{"LineBreakKeepsTheParagraph", "{\\rtf1 \\pard\\qc a\\line b\\par\\pard c}",
             "<table width=100%><tr><td align=\"center\">a<br>b</td></tr></table><br>c"},
        Case{"LineBreakInsideListItem", "{\\rtf1 \\bullet a\\line b\\par c}",
             "<li>a<br>\r\nb</li>\r\nc", "+CR"},
        Case{"CentredUntilParagraphReset", "{\\rtf1 \\pard\\qc a\\par\\pard b}",
             "<table width=100%><tr><td align=\"center\">a</td></tr></table><br>b"},
        Case{"RightAligned", "{\\rtf1 \\pard\\qr a}",
             "<table width=100%><tr><td align=\"right\">a</td></tr></table>"},
        Case{"CentredSurvivesGroupEnd", "{\\rtf1 \\pard\\qc{\\b a}b\\par\\pard c}",
             "<table width=100%><tr><td align=\"center\"><b>a</b>b</td></tr></table><br>c"},
        Case{"BulletItemsCloseAtParagraphEnd", "{\\rtf1 \\bullet a\\par\\bullet b\\par c}",
             "<li>a</li><li>b</li>c"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    ColoursAndSizes, RTFExTest,
    testing::Values(Case{"ColourByTableNumber",
                         "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
                         "\\cf2 a\\cf1 b\\cf0 c}",
                         "<font color=\"#0080FF\">a</font><font color=\"#FF0000\">b</font>c"},
                    Case{"ColourAndSizeInOneTag",
                         "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1\\fs24 a}",
                         "<font color=\"#FF0000\" size=3>a</font>"},
                    Case{"ColourOutsideTheTableIsIgnored",
                         "{\\rtf1{\\colortbl ;\\red1\\green2\\blue3;}\\cf7 a}", "a"},
                    Case{"ColourValuesStayWithinAByte",
                         "{\\rtf1{\\colortbl ;\\red999\\green5\\blue17;}\\cf1 a}",
                         "<font color=\"#FF0511\">a</font>"},
                    Case{"Size12PointsIs3", "{\\rtf1 \\fs24 a}", "<font size=3>a</font>"},
                    Case{"Size10PointsIs2", "{\\rtf1 \\fs20 a}", "<font size=2>a</font>"},
                    Case{"Size36PointsIs8", "{\\rtf1 \\fs72 a}", "<font size=8>a</font>"},
                    Case{"Size2PointsIs1", "{\\rtf1 \\fs4 a}", "<font size=1>a</font>"},
                    Case{"DefaultSizeHasNoAttribute", "{\\rtf1 \\fs24 a\\fs20 b}",
                         "a<font size=2>b</font>", "+F=3"},
                    Case{"SizeChangeAppliesAtNextText", "{\\rtf1 \\fs20 a\\fs20 b\\fs28 c}",
                         "<font size=2>ab</font><font size=4>c</font>"},
                    Case{"GroupEndResetsFont",
                         "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}{\\cf1 a} b}",
                         "<font color=\"#FF0000\">a</font> b"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Characters, RTFExTest,
    testing::Values(
        Case{"EntityJoinsTheWord", "{\\rtf1 caf\\'e9s}", "caf&eacute;s"},
        Case{"UpperCaseHexFindsTheSameEntry", "{\\rtf1 caf\\'E9s}", "caf&eacute;s"},
        Case{"TrademarkIsSuperscript", "{\\rtf1 Brand\\'99 x}", "Brand<sup>TM</sup> x"},
        Case{"EllipsisIsThreeStops", "{\\rtf1 wait\\'85}", "wait..."},
        Case{"CodeWithoutEntryIsNumeric", "{\\rtf1 B\\'e4r \\'80 \\'93q\\'94}",
             "B&#228;r &#8364; &#8220;q&#8221;"},
        Case{"NotHexLeavesNothing", "{\\rtf1 a\\'zzb}", "ab"},
        Case{"Unicode", "{\\rtf1 \\u8364?5}", "&#8364;5"},
        Case{"NegativeUnicodeCountsFrom65536", "{\\rtf1 \\u-3913?}", "&#61623;"},
        Case{"UnicodeSkipsHexFallback", "{\\rtf1 \\u228\\'e4 b}", "&#228; b"},
        Case{"UnicodeSkipCountFromUc", "{\\rtf1 \\uc2\\u8364 EUx\\uc0\\u8364 y}",
             "&#8364;x&#8364;y"},
        Case{"UnicodeFallbackEndsAtGroupEnd", "{\\rtf1 {\\uc3\\u8364 E}x}", "&#8364;x"},
        Case{"SurrogatePairIsOneCharacter", "{\\rtf1 \\u-10179?\\u-8704?}", "&#128512;"},
        Case{"LoneSurrogateIsReplaced", "{\\rtf1 \\u-10179?x\\u-8704?}", "&#65533;x&#65533;"}),
    CaseName);

TEST(RTFExEvents, StartAndCompleteFrameEachConversion) {
    auto converter = NewConverter();
    std::vector<std::string> events;
    converter->ConversionStart = [&] { events.push_back("start"); };
    converter->ConversionComplete = [&] { events.push_back("complete"); };
    const std::string result = converter->RTFEx("{\\rtf1 a}");
    events.push_back("returned " + result);
    converter->RTFEx("{\\rtf1 b}");
    EXPECT_EQ(events,
              (std::vector<std::string>{"start", "complete", "returned a", "start", "complete"}));
}

TEST(RTFExState, EachCallStartsAfreshAndKeepsItsLineEnd) {
    auto converter = NewConverter();
    EXPECT_EQ(converter->RTFEx("{\\rtf1 \\pard\\qc\\b a\\par}", "+CR"),
              "<table width=100%><tr><td align=\"center\"><b>a</b></td></tr></table>");
    EXPECT_EQ(converter->strCR(), "\r\n");
    EXPECT_EQ(converter->RTFEx("{\\rtf1 a\\par b}"), "a<br>b");
    EXPECT_EQ(converter->strCR(), "");
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Hostile input must finish, without a crash, and still give sensible HTML.
TEST(RTFExRobustness, DeepBraces) {
    const std::string open(100000, '{');
    const std::string close(100000, '}');
    EXPECT_EQ(Convert("{\\rtf1 " + open + "\\b x" + close + "y}"), "<b>x</b>y");
    EXPECT_EQ(Convert("{\\rtf1 {\\*" + open + close + "}x}"), "x");
    EXPECT_EQ(Convert("{\\rtf1 " + close + open + "x}"), "x");
}

TEST(RTFExRobustness, HugeNumbers) {
    const std::string big = "99999999999999999999999999";
    const std::string html =
        Convert("{\\rtf1{\\colortbl ;\\red" + big + ";}\\fs" + big + " a\\cf" + big + " b\\fs-" +
                    big + " c\\uc" + big + " \\u" + big + "\\u-" + big + " d\\uc1 +F=" + big + "}",
                "+F=" + big);
    EXPECT_NE(html.find("<font size=8>a"), std::string::npos) << html;
    EXPECT_NE(html.find("<font size=1>c"), std::string::npos) << html;
    EXPECT_EQ(Count(html, "<font"), Count(html, "</font>")) << html;
}

TEST(RTFExRobustness, NestingIsBounded) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i) {
        rtf += "\\b\\bullet\\super\\qc x";
    }
    const std::string html = Convert(rtf + "}");
    EXPECT_EQ(Count(html, "x"), 5000);
    EXPECT_LE(Count(html, "<b>"), 200);
    EXPECT_EQ(Count(html, "<li>"), Count(html, "</li>"));
    EXPECT_EQ(Count(html, "<sup>"), Count(html, "</sup>"));
}

TEST(RTFExRobustness, BinaryGarbage) {
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        state = state * 1103515245U + 12345U;
        garbage += static_cast<char>(state >> 16);
    }
    // Keep the interesting bytes frequent too.
    for (std::size_t i = 0; i < garbage.size(); i += 7) {
        garbage[i] = "\\{}'\r\n "[i % 7];
    }
    const std::string html = Convert(garbage);
    EXPECT_FALSE(html.empty());
}

TEST(RTFExRobustness, LongDocumentKeepsEveryWord) {
    std::string rtf = "{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}\\pard ";
    for (int i = 0; i < 20000; ++i) {
        rtf += "\\b w\\b0 , \\cf1 r\\'e9\\cf0\\par\r\n";
    }
    const std::string html = Convert(rtf + "}");
    EXPECT_EQ(Count(html, "<b>w</b>, <font color=\"#FF0000\">r&eacute;</font><br>"), 19999);
    EXPECT_EQ(Count(html, "&eacute;"), 20000);
}

// Documents as a rich-text editor writes them, against reviewed HTML.
class RTFExFixture : public testing::TestWithParam<const char*> {};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(RTFExFixture, MatchesReviewedHtml) {
    const std::string base = std::string(VELLIX_FIXTURES) + "/rtf/" + GetParam();
    const std::string rtf = ReadFile(base + ".rtf");
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(Convert(rtf), ReadFile(base + ".html"));
}

INSTANTIATE_TEST_SUITE_P(EditorDocuments, RTFExFixture,
                         testing::Values("editor-formatting", "editor-bullets", "editor-unicode"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
