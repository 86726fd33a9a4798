/*
 * Drives the RTF-to-HTML converter through its RTFEx call. Most tests build a fresh converter from
 * the object factory, so no state carries over between cases; two tests reuse one converter on
 * purpose. Table-driven suites feed small documents and compare the exact HTML. The writer-style
 * suites also decode that HTML back into the words a reader sees and compare those words too.
 * Robustness tests feed deep nesting, huge numbers and pseudo-random bytes and check that every
 * opened tag is closed. A seeded generator builds long mixed documents together with their
 * expected text, and fixture tests compare whole files read from disk.
 */
#include "RtfCodeList.h"
#include "vellix/VellixObject.h"
#include "vellix/clsRTFEx.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Creates the converter through the object factory by its ProgId. The static_cast assumes the
// factory returns a clsRTFEx for that ProgId, and the unique_ptr takes ownership so each test
// releases its converter.
std::unique_ptr<vellix::clsRTFEx> NewConverter() {
    return std::unique_ptr<vellix::clsRTFEx>(
        static_cast<vellix::clsRTFEx*>(VellixCreateObject(vellix::clsRTFEx::ProgId)));
}

// A new converter is made per call, so alignment, open formats and the line-end option of one
// conversion cannot reach another. Empty options means no switches such as +CR or +F=3.
std::string Convert(const std::string& rtf, const std::string& options = {}) {
    return NewConverter()->RTFEx(rtf, options);
}

// One table-driven case: input RTF, the exact HTML expected, and optional converter options. The
// name becomes the test's suffix, so each name must be unique and hold only letters, digits and
// underscores, as Google Test requires.
struct Case {
    const char* name;
    const char* rtf;
    const char* expected;
    // Defaults to empty, so most cases give only three fields.
    const char* options = "";
};

// Found by argument-dependent lookup because it sits in the same namespace as Case, so Google Test
// prints the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Supplies the suffix of each generated name, for example
// Tokens/RTFExTest.Converts/TabIsATabCharacter.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class RTFExTest : public testing::TestWithParam<Case> {};

// Runs once for every Case of every suite instantiated with RTFExTest. The match is exact, so an
// extra space, a reordered tag or a stray line end fails.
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

// Tags are expected to nest strictly. In ClosingOuterReopensInner, \b0 arrives while <i> is open
// inside <b>, so </i></b> is written and <i> is reopened for c. A second \b opens no second tag,
// and formats set with no text after them produce no tags.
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

// The break after a paragraph is held until more text follows, so trailing \par\par adds nothing.
// In SpacesAloneAtParagraphStartAreHard, the first space after \par only delimits the word, and
// the other two become &nbsp; ahead of the held <br>. The +CR option appends CR LF after each <br>
// and after </li>.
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

// Colour numbers index the colour table, whose empty first entry is colour 0. So \cf2 picks
// 0,128,255, written as #0080FF, and \cf0 closes the font. Sizes are in half-points: \fs24 is 12
// points and gives size 3, \fs4 is 2 points and gives 1. With +F=3, size 3 is the default and gets
// no attribute. Components are clamped to one byte, so red999, green5, blue17 gives #FF0511.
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
        // The bytes Windows-1252 leaves undefined keep their value, as Windows reads them.
        Case{"UndefinedCodesKeepTheirValue", "{\\rtf1 \\'81\\'8d\\'8F\\'90\\'9d}",
             "&#129;&#141;&#143;&#144;&#157;"},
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

// Checks that both callbacks fire before RTFEx returns, in start-then-complete order, and fire
// again for the second call on the same converter.
TEST(RTFExEvents, StartAndCompleteFrameEachConversion) {
    auto converter = NewConverter();
    std::vector<std::string> events;
    // The lambdas capture events by reference, so the vector must stay alive while conversions
    // run.
    converter->ConversionStart = [&] { events.push_back("start"); };
    converter->ConversionComplete = [&] { events.push_back("complete"); };
    const std::string result = converter->RTFEx("{\\rtf1 a}");
    events.push_back("returned " + result);
    converter->RTFEx("{\\rtf1 b}");
    EXPECT_EQ(events,
              (std::vector<std::string>{"start", "complete", "returned a", "start", "complete"}));
}

// Reuses one converter to show that nothing carries over between calls. The centred alignment and
// bold of the first call do not affect the second. strCR reports the line end chosen by the latest
// call: CR LF after +CR, and empty after a call without options.
TEST(RTFExState, EachCallStartsAfreshAndKeepsItsLineEnd) {
    auto converter = NewConverter();
    // The final \par emits no trailing <br>, because the break waits for text that never comes.
    EXPECT_EQ(converter->RTFEx("{\\rtf1 \\pard\\qc\\b a\\par}", "+CR"),
              "<table width=100%><tr><td align=\"center\"><b>a</b></td></tr></table>");
    EXPECT_EQ(converter->strCR(), "\r\n");
    EXPECT_EQ(converter->RTFEx("{\\rtf1 a\\par b}"), "a<br>b");
    EXPECT_EQ(converter->strCR(), "");
}

// Counts occurrences that may overlap, since each search resumes one past the last match: "aaa"
// contains "aa" twice. An empty part matches at every position up to and including the end.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Hostile input must finish, without a crash, and still give sensible HTML.
TEST(RTFExRobustness, DeepBraces) {
    // Nesting depth of 100000 groups. The three inputs are: bold text inside balanced groups,
    // braces inside a skipped starred group, and closing braces before any are opened. The last
    // one must not stop the following x from being written.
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
    // A huge \fs is expected to clamp to the largest size, 8, and a huge negative one to the
    // smallest, 1.
    EXPECT_NE(html.find("<font size=8>a"), std::string::npos) << html;
    EXPECT_NE(html.find("<font size=1>c"), std::string::npos) << html;
    // Whatever the out-of-range colour does, every <font> opened must also be closed.
    EXPECT_EQ(Count(html, "<font"), Count(html, "</font>")) << html;
}

TEST(RTFExRobustness, NestingIsBounded) {
    std::string rtf = "{\\rtf1 ";
    // Each of the 5000 rounds switches on bold, a list item, superscript and centring without ever
    // switching them off. The test expects every x to survive, at most 200 <b> tags despite 5000
    // \b words, and balanced <li> and <sup> tags.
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
    // A fixed-seed linear congruential generator gives 2^20 bytes that are the same on every run.
    // Shifting by 16 takes the state's higher bits, which vary more than the low ones.
    for (int i = 0; i < 1 << 20; ++i) {
        state = state * 1103515245U + 12345U;
        garbage += static_cast<char>(state >> 16);
    }
    // Keep the interesting bytes frequent too.
    for (std::size_t i = 0; i < garbage.size(); i += 7) {
        garbage[i] = "\\{}'\r\n "[i % 7];
    }
    const std::string html = Convert(garbage);
    // Garbage that does not begin with {\rtf is still expected to produce some output.
    EXPECT_FALSE(html.empty());
    // Whatever the bytes, what comes out is the converter's own markup: every "<" opens one
    // of its tags, and each tag that is opened is closed again.
    std::map<std::string, int> open;
    for (auto at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        // A tag name ends at the first '>' or space, so <font color=...> yields the name "font". A
        // '<' with neither after it fails the assertion.
        const auto end = html.find_first_of("> ", at);
        ASSERT_NE(end, std::string::npos) << html.substr(at, 40);
        std::string name = html.substr(at + 1, end - at - 1);
        const bool closing = !name.empty() && name.front() == '/';
        if (closing)
            name.erase(0, 1);
        static const std::set<std::string> known = {"b",    "i",  "u",  "s",     "sup", "sub",
                                                    "font", "li", "br", "table", "tr",  "td"};
        ASSERT_TRUE(known.count(name)) << html.substr(at, 40);
        // <br> has no closing tag, so it is left out of the balance. Every other name must end at
        // zero.
        if (name != "br")
            open[name] += closing ? -1 : 1;
    }
    for (const auto& [name, balance] : open)
        EXPECT_EQ(balance, 0) << name;
    // Conversion must be deterministic: the same bytes give the same HTML.
    EXPECT_EQ(Convert(garbage), html); // and the same each time
}

TEST(RTFExRobustness, LongDocumentKeepsEveryWord) {
    // Each paragraph has bold, a comma, a red accented word and a \par, with CR LF as a writer
    // saves it. 20000 paragraphs check that nothing is lost over a long run.
    std::string rtf = "{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}\\pard ";
    for (int i = 0; i < 20000; ++i) {
        rtf += "\\b w\\b0 , \\cf1 r\\'e9\\cf0\\par\r\n";
    }
    const std::string html = Convert(rtf + "}");
    // 19999 rather than 20000, because the last \par is not followed by text and so never emits
    // its <br>.
    EXPECT_EQ(Count(html, "<b>w</b>, <font color=\"#FF0000\">r&eacute;</font><br>"), 19999);
    EXPECT_EQ(Count(html, "&eacute;"), 20000);
}

// What a reader of the page sees, as words: tags that start a block (line breaks, table
// cells, list items) part words and other tags do not, entities are decoded, and spaces of
// every width part words.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    // Standard UTF-8 encoding in one to four bytes by code point range. For example, 0xE9 becomes
    // 0xC0 | 3 = C3 followed by 0x80 | 0x29 = A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Built once, as a function-local static, on first use. It maps each entity name VisibleWords may
// meet to its code point.
const std::map<std::string, std::uint32_t>& EntityNames() {
    static const std::map<std::string, std::uint32_t> names = [] {
        // The HTML names of U+00A0 to U+00FF, in order.
        static const char* const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
            "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
            "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
            "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
            "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
            "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
            "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        std::map<std::string, std::uint32_t> map{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}};
        // The 96 names cover U+00A0 to U+00FF in order, so index i maps to 0xA0 + i. For example,
        // "eacute" sits at index 73 and maps to 233.
        for (std::uint32_t i = 0; i < 96; ++i) {
            map[latin1[i]] = 0xA0 + i;
        }
        return map;
    }();
    return names;
}

std::vector<std::string> Words(std::string text) {
    // Each listed byte sequence is replaced by one plain space, so every kind of space the
    // converter writes separates words the same way. The search resumes at the same position
    // because the single space put in its place can never match again.
    for (const char* space : {"\xC2\xA0", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x85"}) {
        for (auto at = text.find(space); at != std::string::npos; at = text.find(space, at)) {
            text.replace(at, std::string(space).size(), " ");
        }
    }
    std::vector<std::string> words;
    std::string word;
    // The appended space flushes the final word. Runs of separators yield no empty words.
    for (char c : text + " ") {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// Strips tags and decodes entities, in one left-to-right pass. A '<' or '&' with no later '>' or
// ';' is kept as an ordinary character.
std::vector<std::string> VisibleWords(const std::string& html) {
    std::string text;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        // Searched afresh for each character. Only the result for a '<' or '&' is used.
        const std::size_t end = html.find(c == '<' ? '>' : ';', i);
        if (c == '<' && end != std::string::npos) {
            std::string name;
            for (std::size_t j = i + 1; j < end && html[j] != ' '; ++j) {
                if (html[j] != '/') {
                    name += html[j];
                }
            }
            // Block tags become a space so words in neighbouring cells, items or lines stay apart.
            // Inline tags such as <b> add nothing, so "caf<b>e</b>" stays one word.
            if (name == "br" || name == "td" || name == "tr" || name == "table" || name == "li") {
                text += ' ';
            }
            i = end;
        } else if (c == '&' && end != std::string::npos) {
            const std::string entity = html.substr(i + 1, end - i - 1);
            const auto named = EntityNames().find(entity);
            // A numeric entity is read in decimal, matching the &#8364; form the converter writes.
            if (entity.size() > 1 && entity[0] == '#') {
                AppendUtf8(text, static_cast<std::uint32_t>(std::stoul(entity.substr(1))));
            } else if (named != EntityNames().end()) {
                AppendUtf8(text, named->second);
            } else {
                // An entity outside the table fails the test but still moves past its ';', so
                // checking goes on.
                ADD_FAILURE() << "unknown entity &" << entity << ";";
            }
            i = end;
        } else {
            text += c;
        }
    }
    return Words(text);
}

// Small documents in the manner of three common writers, with the words a reader sees.
struct WordsCase {
    // Like Case but with no options. words holds the text a reader should see, compared word by
    // word through VisibleWords.
    const char* name;
    const char* rtf;
    const char* expected;
    const char* words;
};

// Lets Google Test print only the case name in failure messages.
void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << c.name;
}

class RTFExWriterTest : public testing::TestWithParam<WordsCase> {};

// Checks both the exact HTML and the visible words. The second check pinpoints a lost or merged
// word even when the HTML differs in many places.
TEST_P(RTFExWriterTest, KeepsEveryWord) {
    const WordsCase& c = GetParam();
    const std::string html = Convert(c.rtf);
    EXPECT_EQ(html, c.expected);
    EXPECT_EQ(VisibleWords(html), Words(c.words)) << html;
}

std::string WordsCaseName(const testing::TestParamInfo<WordsCase>& info) {
    return info.param.name;
}

// Codes open and close in the right places: a code that never opened is opened with its
// paragraph, not taken for open; tags nest; a switched-off colour does not come back.
INSTANTIATE_TEST_SUITE_P(
    Fonts, RTFExWriterTest,
    testing::Values(WordsCase{
        "UnopenedFontOpensWithItsParagraph", R"({\rtf1\fs20 a\qc b\fs28 c\par d})",
        R"(<font size=2>ab</font>c<br><font size=4><table width=100%><tr><td align="center">d</td></tr></table></font>)",
        "abc d"},
        WordsCase{"CodesOpenedWhileATableWaitedReopenInsideIt", R"({\rtf1 \b a\qc\i b\par c})",
                  "<b>a<i>b</i><br><table width=100%><tr><td align=\"center\"><i>c</i></td></tr>"
                  "</table></b>",
                  "ab c"},
        WordsCase{"ColourSwitchedOffStaysOffInANewTable",
                  R"({\rtf1{\colortbl ;\red255\green0\blue0;}\pard\qc a\cf1 b\cf0\par\qc c})",
                  "<table width=100%><tr><td align=\"center\">a<font color=\"#FF0000\">b</font><br>"
                  "<table width=100%><tr><td align=\"center\">c</td></tr></table></td></tr></table>",
                  "ab c"}),
    WordsCaseName);

// One writer breaks its lines after the control words of every run, before the run's text.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, RTFExWriterTest,
    testing::Values(
        WordsCase{"RunTextAfterALineBreakKeepsItsSpace",
                  R"({\rtf1\ansi\deff4\adeflang1025)"
                  "\r\n"
                  R"(\pard\plain \s0\ql{\rtlch \ltrch\loch\fs24\b\loch)"
                  "\r\n"
                  R"(bold}{\rtlch \ltrch\loch\fs24\loch)"
                  "\r\n"
                  R"( and more}{\rtlch \ltrch\loch\fs24\loch)"
                  "\r\n"
                  R"( caf\u233\'e9  twice}\par })",
                  "<b><font size=3>bold</font></b><font size=3> and more caf&#233;  twice</font>",
                  "bold and more café twice"},
        WordsCase{"DelimiterBeforeALineBreakIsStillDropped",
                  "{\\rtf1 \\b one\\b0 \r\n two\r\nthree \r\n}", "<b>one</b> twothree ",
                  "one twothree"},
        WordsCase{"SpacesAtLineEndsAreText", "{\\rtf1 one  \r\n   two\r\n}", "one     two",
                  "one two"}),
    WordsCaseName);

// \cellx sets cell boundaries. A row opened by \trowd becomes <table><tr>, and each \cell closes a
// <td>. Outside a row, \cell becomes a tab and \row becomes a break. \nestcell also becomes a tab
// inside the outer cell. Open formats close at each cell and reopen in the next, and a table still
// open at the end is closed.
INSTANTIATE_TEST_SUITE_P(
    Tables, RTFExWriterTest,
    testing::Values(
        WordsCase{"RowOfCells", R"({\rtf1 \trowd\cellx1000\cellx2000 Oct\cell Dec\cell\row})",
                  "<table><tr><td>Oct</td><td>Dec</td></tr></table>", "Oct Dec"},
        WordsCase{"WriterWithRunsPerCell",
                  R"({\rtf1\ansi)"
                  "\r\n"
                  R"(\trowd\trql\trleft-55\ltrrow\trpaddft3\cellx4819\cellx9638\pard\plain \s20\intbl\ql{\rtlch \ltrch\loch)"
                  "\r\n"
                  R"(Oct 2024}\cell\pard\plain \s20\intbl\ql{\rtlch \ltrch\loch)"
                  "\r\n"
                  R"(Dec}\cell\row\pard\pard\plain \s0\ql{\rtlch \ltrch\loch)"
                  "\r\n"
                  R"(After}\par })",
                  "<table><tr><td>Oct 2024</td><td>Dec</td></tr></table>After",
                  "Oct 2024 Dec After"},
        WordsCase{"WriterWithGroupPerCell",
                  "{\\rtf1\\ansi\\deff0\n{\n\\trowd \\trgaph120\n"
                  "\\clbrdrb\\brdrs\\cellx4320\\clbrdrb\\brdrs\\cellx8640\n\\trkeep\\intbl\n{\n"
                  "{\\intbl {\\pard \\ql \\f0 \\sa0 \\li0 \\fi0 \\b Oct\\par}\n\\cell}\n"
                  "{\\intbl {\\pard \\ql \\f0 \\sa0 \\li0 \\fi0 Dec\\par}\n\\cell}\n}\n"
                  "\\intbl\\row}\n{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 After\\par}\n}",
                  "<table><tr><td><b>Oct</b></td><td>Dec</td></tr></table>After", "Oct Dec After"},
        WordsCase{"FormatsCloseAndReopenAtEachCell",
                  R"({\rtf1 \b\trowd\cellx1\cellx2\cellx3 Oct\cell\cell\i Dec\cell\row After})",
                  "<table><tr><td><b>Oct</b></td><td></td><td><b><i>Dec</i></b></td></tr></table>"
                  "<b><i>After</i></b>",
                  "Oct Dec After"},
        WordsCase{"AlignedCellAndParagraphBreaks",
                  R"({\rtf1 Before\par\trowd\cellx1\cellx2\pard\intbl\qc A\par B\par\cell\pard\intbl C\cell\row\pard\par D})",
                  "Before<table><tr><td><table width=100%><tr><td align=\"center\">A<br>B</td></tr>"
                  "</table></td><td>C</td></tr></table><br>D",
                  "Before A B C D"},
        WordsCase{"TableOpenAtTheEndIsClosed", R"({\rtf1 \trowd\cellx1 \intbl A\cell B})",
                  "<table><tr><td>A</td><td>B</td></tr></table>", "A B"},
        WordsCase{"CellsOutsideATableStayApart", R"({\rtf1 Oct\cell Dec\row Nov})",
                  "Oct\tDec<br>Nov", "Oct Dec Nov"},
        WordsCase{"NestedCellsStayInTheOuterCell",
                  R"({\rtf1 \trowd\cellx1 \intbl a\nestcell b\nestcell{\*\nesttableprops\trowd\cellx1\nestrow}\nestrow\cell\row})",
                  "<table><tr><td>a\tb\t</td></tr></table>", "a b"}),
    WordsCaseName);

// Field instructions, starred or not, are never shown, while the field result is shown as ordinary
// text. Bookmarks and an empty {\*} group stay skipped.
INSTANTIATE_TEST_SUITE_P(
    Fields, RTFExWriterTest,
    testing::Values(
        WordsCase{"StarredFieldResultIsText",
                  R"({\rtf1\ansi\ansicpg1252\uc1\deff0{\colortbl;\red0\green0\blue255;})"
                  "\n"
                  R"(\pard\plain\f0\fs24 Visit {\field{\*\fldinst HYPERLINK "http://caf\'e9.example/"}{\*\fldrslt \cf1\ul the caf\'e9 site}} today.\par})",
                  "<font size=3>Visit </font><font color=\"#0000FF\" size=3><u>the caf&eacute; "
                  "site</u></font> today.",
                  "Visit the café site today."},
        WordsCase{"FieldResultGroupIsText",
                  "{\\rtf1\\ansi\n{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 See "
                  "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/\"}}{\\fldrslt{\\ul\nthe "
                  "site\n}}}\n now.\\par}\n}",
                  "See <u>the site</u> now.", "See the site now."},
        WordsCase{"InstructionsWithoutStarAreSkippedToo",
                  R"({\rtf1 a {\field{\fldinst {PAGE }}{\fldrslt 3}} b})", "a 3 b", "a 3 b"},
        WordsCase{"OtherStarredGroupsStaySkipped",
                  R"({\rtf1 a{\*\bkmkstart x}b{\*}c{\*\fldrslt}d})", "abcd", "abcd"}),
    WordsCaseName);

// Typographic control words become numeric entities. \bullet at a paragraph start opens a list
// item, but in running text it becomes &#8226;.
INSTANTIATE_TEST_SUITE_P(
    Characters, RTFExWriterTest,
    testing::Values(
        WordsCase{"TypographicWords",
                  R"({\rtf1 Tom\rquote s \ldblquote list\rdblquote :\tab eggs\emdash milk \endash  \lquote tea\rquote  and\enspace jam\emspace now\qmspace ok})",
                  "Tom&#8217;s &#8220;list&#8221;:\teggs&#8212;milk &#8211; &#8216;tea&#8217; "
                  "and&#8194;jam&#8195;now&#8197;ok",
                  "Tom’s “list”: eggs—milk – ‘tea’ and jam now ok"},
        WordsCase{"BulletInRunningTextIsACharacter",
                  R"({\rtf1 \bullet  first\par eggs \bullet  milk\par \bullet second})",
                  "<li> first</li>eggs &#8226; milk<br><li>second</li>",
                  "first eggs • milk second"},
        WordsCase{"EscapesOfThreeKinds",
                  R"({\rtf1\uc1 na\u239?ve \'93r\'e9sum\'e9\'94 \u8364?5 \u8220"q\u8221"})",
                  "na&#239;ve &#8220;r&eacute;sum&eacute;&#8221; &#8364;5 &#8220;q&#8221;",
                  "naïve “résumé” €5 “q”"},
        WordsCase{"BulletListOfOneWriter",
                  "{\\rtf1\\ansi\n{\\pard \\ql \\f0 \\sa0 \\li360 \\fi-360 \\bullet \\tx360\\tab "
                  "First item\\par}\n{\\pard \\ql \\f0 \\sa0 \\li360 \\fi-360 \\bullet "
                  "\\tx360\\tab Second\\par}\n}",
                  "<li>\tFirst item</li><li>\tSecond</li>", "First item Second"}),
    WordsCaseName);

// Tags nest properly: every closing tag closes the innermost open one. The deepest nesting
// is the result, or -1 when the tags do not nest.
int NestingDepth(const std::string& html) {
    // A stack of open tag names. Each closing tag must match the top, <br> is ignored, and any tag
    // left open at the end also gives -1.
    std::vector<std::string> open;
    std::size_t deepest = 0;
    for (auto at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::size_t end = html.find_first_of(" >", at);
        const bool closing = html[at + 1] == '/';
        const std::string name = html.substr(at + (closing ? 2 : 1), end - at - (closing ? 2 : 1));
        if (name == "br") {
            continue;
        }
        if (!closing) {
            open.push_back(name);
            deepest = std::max(deepest, open.size());
        } else if (open.empty() || open.back() != name) {
            return -1;
        } else {
            open.pop_back();
        }
    }
    // For example, "<b><i>x</i></b>" gives 2 and "<b><i>x</b></i>" gives -1.
    return open.empty() ? static_cast<int>(deepest) : -1;
}

// The first place where two lists of words part, with a few words around it.
std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& want) {
    // i ends at the first index where the lists differ, or at the end of the shorter list.
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) {
        ++i;
    }
    // An empty string means the lists are equal, which the tests compare against "".
    if (i == got.size() && i == want.size()) {
        return {};
    }
    auto around = [i](const std::vector<std::string>& words) {
        std::string text;
        // Shows up to six words before the difference and five after it, with the differing word
        // in brackets. At i = 10 that is words 4 through 15.
        for (std::size_t j = i < 6 ? 0 : i - 6; j < std::min(words.size(), i + 6); ++j) {
            text += (j == i ? "[" : "") + words[j] + (j == i ? "] " : " ");
        }
        return text;
    };
    return "word " + std::to_string(i) + " of " + std::to_string(want.size()) +
           "\n  got:  " + around(got) + "\n  want: " + around(want);
}

// Writes a long document in the manner of several writers at once, with every construct
// that carries words, and keeps the text a reader of it sees. Control words are always
// written with their delimiting space, so every other space is text.
class DocumentMaker {
public:
    // The seed fixes the whole document, so a failure repeats with the same seed.
    explicit DocumentMaker(std::uint32_t seed) : state_(seed) {}

    // The RTF as written, built in step with Text.
    std::string Rtf;
    // The words a reader of Rtf should see. Only what becomes visible is appended, and block ends
    // add a space.
    std::string Text;

    // The header sets a font table, two colours (1 red, 2 blue), a skipped generator group and
    // \fs20. \fs20 is the size the formatted words switch back to.
    void Make(int paragraphs) {
        Rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil "
              "Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
              "{\\*\\generator Maker 1.0;}\\pard\\plain\\fs20 ";
        for (int p = 0; p < paragraphs; ++p) {
            // Cases 5 to 8 also give a formatted paragraph, so four draws in nine are plain
            // formatted paragraphs.
            switch (Next(9)) {
            case 0:
                RunsParagraph();
                break;
            case 1:
                Table();
                break;
            case 2:
                List();
                break;
            case 3:
                // Alignment without a paragraph reset nests deeper each time.
                Rtf += "\\qc ";
                FormattedParagraph();
                break;
            case 4:
                Rtf += "\\pard ";
                FormattedParagraph();
                break;
            default:
                FormattedParagraph();
            }
        }
        Rtf += "}\r\n";
    }

private:
    std::uint32_t state_;

    // A linear congruential step. Shifting by 8 drops the weakest low bits, and the result lies in
    // 0 to n-1.
    unsigned Next(unsigned n) {
        state_ = state_ * 1664525U + 1013904223U;
        return (state_ >> 8) % n;
    }

    // A space in the RTF that is not a control word's delimiter, so it is text, and the reader
    // sees it too.
    void Separate() {
        Rtf += ' ';
        Text += ' ';
    }

    // One word: letters from syllables, letters written as \'xx or \uN escapes, or
    // characters that are markup in HTML.
    void Word() {
        static const char* const syllables[] = {"ka", "lo", "min", "tre", "su", "pha", "ve",
                                                "dor", "bi", "na", "quel", "rus", "ten", "xo"};
        // Draws of 0, 1 or 2 out of 12 pick hex escapes, Unicode escapes or markup characters. The
        // rest give plain syllables. A word has one to three syllables.
        const unsigned kind = Next(12);
        const unsigned length = 1 + Next(3);
        for (unsigned i = 0; i < length; ++i) {
            const std::string syllable = syllables[Next(14)];
            Rtf += syllable;
            Text += syllable;
            if (kind == 0) {
                // A Latin-1 letter as a hex escape.
                const unsigned code = 0xC0 + Next(64);
                static const char hex[] = "0123456789abcdef";
                Rtf += std::string("\\'") + hex[code / 16] + hex[code % 16];
                AppendUtf8(Text, code);
            } else if (kind == 1) {
                // A Greek or Cyrillic letter as a Unicode escape with its fallback.
                const unsigned code = (Next(2) == 0 ? 0x3B1 : 0x430) + Next(24);
                Rtf += "\\u" + std::to_string(code) + "?";
                AppendUtf8(Text, code);
            }
        }
        // Characters that are markup in HTML must arrive escaped and decode back. The braces are
        // escaped in RTF, but the reader sees them bare.
        if (kind == 2) {
            Rtf += "&R<D>\\{x\\}";
            Text += "&R<D>{x}";
        }
    }

    void Words(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            if (i > 0) {
                Separate();
            }
            Word();
        }
    }

    // Words with character formats, colours, sizes, typographic words, fields, tabs and
    // line breaks between them.
    void FormattedParagraph() {
        // Three to fourteen items per paragraph, separated by spaces.
        const unsigned count = 3 + Next(12);
        for (unsigned i = 0; i < count; ++i) {
            if (i > 0) {
                Separate();
            }
            static const char* const on[] = {"\\b ", "\\i ", "\\ul ", "\\strike ", "\\super ",
                                              "\\sub ", "\\cf1 ", "\\fs28 ", "\\cf2\\fs16 "};
            // Each off entry is paired by index with its on entry. \fs20 restores the size set in
            // the header.
            static const char* const off[] = {"\\b0 ",     "\\i0 ",       "\\ulnone ",
                                              "\\strike0 ", "\\nosupersub ", "\\sub ",
                                              "\\cf0 ",    "\\fs20 ",     "\\cf0\\fs20 "};
            // r is drawn from 30, so draws of 19 and above give plain words. When r is 15 at i ==
            // 0, none of the branches below apply and the item falls through to a plain word.
            const unsigned r = Next(30);
            if (r < 9) {
                Rtf += on[r];
                Word();
                Rtf += off[r];
            } else if (r < 11) {
                Rtf += "\\ldblquote ";
                Text += "\u201C";
                Word();
                Rtf += "\\rdblquote ";
                Text += "\u201D";
            } else if (r == 11) {
                Word();
                Rtf += "\\rquote ";
                Text += "\u2019";
                Word();
            } else if (r == 12) {
                Rtf += "\\lquote ";
                Text += "\u2018";
                Word();
                Rtf += "\\rquote ";
                Text += "\u2019";
            } else if (r == 13) {
                Word();
                const bool em = Next(2) == 0;
                Rtf += em ? "\\emdash " : "\\endash ";
                Text += em ? "\u2014" : "\u2013";
                Word();
            } else if (r == 14) {
                Word();
                // Tabs, line breaks and the wide spaces each part words for a reader, so Text
                // records a single space for any of them.
                Rtf += std::vector<const char*>{"\\enspace ", "\\emspace ", "\\qmspace ",
                                                "\\tab ", "\\line "}[Next(5)];
                Text += ' ';
                Word();
            } else if (r == 15 && i > 0) {
                // In running text (at a paragraph start it marks a list item).
                Rtf += "\\bullet ";
                Text += "\u2022";
            } else if (r == 16) {
                // A link as one writer marks its result, and as another does.
                if (Next(2) == 0) {
                    // Only the words of the field result go into Text. The instruction and its
                    // address are never visible.
                    Rtf += "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/a\"}"
                           "{\\*\\fldrslt \\ul\\cf2 ";
                    Words(1 + Next(3));
                    Rtf += "}}";
                } else {
                    Rtf += "{\\field{\\*\\fldinst{HYPERLINK \"http://example.org/b\"}}"
                           "{\\fldrslt{\\ul\r\n";
                    Words(1 + Next(3));
                    Rtf += "\r\n}}}";
                }
            } else if (r == 17) {
                // Formats nested deeper at each word, past the nesting bound in long runs.
                Rtf += "\\sub ";
                Word();
            } else if (r == 18) {
                // The bookmark and picture groups leave nothing visible, so only the following
                // word reaches Text.
                Rtf += "{\\*\\bkmkstart mark}{\\pict\\wmetafile8 0a0b}";
                Word();
            } else {
                Word();
            }
        }
        Rtf += "\\par\r\n";
        Text += ' ';
    }

    // Runs that each carry their own control words on one line and their text, with its
    // leading space, on the next.
    void RunsParagraph() {
        // \plain here resets character formats, so bold or colour left on by an earlier case 3
        // paragraph does not spill into this one's expected text.
        Rtf += "\\pard\\plain \\s0\\ql";
        const unsigned runs = 1 + Next(6);
        for (unsigned i = 0; i < runs; ++i) {
            // Each run is a group, so its \b ends with the group. The control words sit on one
            // line and the text starts on the next.
            Rtf += "{\\rtlch \\ltrch\\loch\\fs24";
            Rtf += Next(3) == 0 ? "\\b" : "";
            Rtf += "\\loch\r\n";
            if (i > 0) {
                // Written after the CR LF, so the space is the run's leading text and not a
                // delimiter.
                Separate();
            }
            Words(1 + Next(4));
            Rtf += "}";
        }
        // Ends the paragraph. Text gets a space because the paragraph break parts words.
        Rtf += "\r\n\\par ";
        Text += ' ';
    }

    void Table() {
        // One to three rows, each with the same one to four cells.
        const unsigned rows = 1 + Next(3);
        const unsigned cells = 1 + Next(4);
        for (unsigned r = 0; r < rows; ++r) {
            Rtf += "\\trowd\\trgaph108";
            for (unsigned c = 0; c < cells; ++c) {
                Rtf += "\\cellx" + std::to_string(1000 * (c + 1));
            }
            Rtf += "\r\n";
            for (unsigned c = 0; c < cells; ++c) {
                // Half of the cells are centred and bold, which puts an alignment table inside the
                // cell.
                Rtf += Next(2) == 0 ? "\\pard\\intbl " : "\\pard\\intbl\\qc\\b ";
                Words(1 + Next(3));
                // Some cells end their paragraph before \cell and some do not. Both forms must
                // give the same text.
                Rtf += Next(3) == 0 ? "\\par\\cell\r\n" : "\\cell ";
                // Each cell ends a <td>, which parts words.
                Text += ' ';
            }
            Rtf += "\\row\r\n";
        }
        Rtf += "\\pard ";
    }

    void List() {
        // The pntext groups carry the bullet mark and tab some writers put before each item.
        // Nothing is added to Text for them, so the test expects their mark not to be visible.
        Rtf += "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
               "\\fi-360\\li720 ";
        const unsigned items = 2 + Next(3);
        for (unsigned i = 0; i < items; ++i) {
            if (i > 0) {
                // The first item's mark was already written in the list's opening above.
                Rtf += "{\\pntext\\f1\\'b7\\tab}";
            }
            Words(1 + Next(6));
            Rtf += "\\par\r\n";
            Text += ' ';
        }
        Rtf += "\\pard ";
    }
};

TEST(RTFExWords, LongDocumentWithEveryConstructKeepsEveryWord) {
    // Three seeds, each with 3000 paragraphs, mixing every construct the maker can write.
    for (std::uint32_t seed : {1U, 2U, 3U}) {
        DocumentMaker maker(seed);
        maker.Make(3000);
        const std::string html = Convert(maker.Rtf);
        const std::vector<std::string> words = VisibleWords(html);
        const std::vector<std::string> expected = Words(maker.Text);
        // Guards against a generator change that would shrink the document until the check proves
        // little.
        ASSERT_GT(expected.size(), 20000U);
        EXPECT_EQ(FirstDifference(words, expected), "") << "seed " << seed;
        // NestingDepth returns -1 for tags that do not nest, which fails the greater-than-zero
        // check.
        const int depth = NestingDepth(html);
        EXPECT_GT(depth, 0) << "seed " << seed;
        // Each code is at most three tags (an alignment table), inside a table cell.
        EXPECT_LE(depth, 3 * static_cast<int>(vellix::RtfCodeList::MaxDepth) + 3 + 3)
            << "seed " << seed;
    }
}

// Past the nesting bound the list is flattened: no word and no format in force is lost.
TEST(RTFExWords, PastTheNestingBoundFormatsAndWordsStay) {
    // 150 centred paragraphs without \pard, then 150 \sub words that are never switched off. Both
    // go past the nesting bound.
    std::string rtf = "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}";
    std::string text;
    for (int i = 0; i < 150; ++i) {
        rtf += "\\qc w" + std::to_string(i) + "\\par\r\n";
        text += " w" + std::to_string(i);
    }
    for (int i = 0; i < 150; ++i) {
        rtf += "\\sub s" + std::to_string(i) + " ";
        text += " s" + std::to_string(i);
    }
    // After the flattening, the colour, bold and italic set last must still wrap the final word in
    // the usual order.
    const std::string html = Convert(rtf + "\\cf1\\b\\i last}");
    EXPECT_EQ(FirstDifference(VisibleWords(html), Words(text + " last")), "");
    EXPECT_NE(html.find("<font color=\"#FF0000\"><b><i>last</i></b></font>"), std::string::npos)
        << html.substr(html.size() - 300);
    EXPECT_GT(NestingDepth(html), 0);
    // Only one alignment table of headroom here, because no table cells are involved.
    EXPECT_LE(NestingDepth(html), 3 * static_cast<int>(vellix::RtfCodeList::MaxDepth) + 3);
    EXPECT_EQ(Count(html, "<sub>"), Count(html, "</sub>"));
}

// Documents as a rich-text editor writes them, against reviewed HTML.
class RTFExFixture : public testing::TestWithParam<const char*> {};

// Reads in binary mode so CR LF bytes reach the converter unchanged. A file that cannot be opened
// yields an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(RTFExFixture, MatchesReviewedHtml) {
    // VELLIX_FIXTURES is a macro giving the fixtures directory. Each parameter names a .rtf and
    // .html pair under its rtf folder.
    const std::string base = std::string(VELLIX_FIXTURES) + "/rtf/" + GetParam();
    const std::string rtf = ReadFile(base + ".rtf");
    // An empty input means the fixture is missing, which would otherwise hide behind an
    // empty-to-empty match.
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(Convert(rtf), ReadFile(base + ".html"));
}

std::string FixtureName(const testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    // Google Test names allow only letters, digits and underscores, so "editor-formatting" becomes
    // "editorformatting".
    std::erase(name, '-');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EditorDocuments, RTFExFixture,
                         testing::Values("editor-formatting", "editor-bullets", "editor-unicode"),
                         FixtureName);

// Documents in the manner of three other writers, with the text a reader of each sees.
class RTFExWriterFixture : public RTFExFixture {};

TEST_P(RTFExWriterFixture, KeepsEveryWord) {
    // A third file with the .txt extension holds the text a reader sees. It is read first, and an
    // empty one stops the test.
    const std::string base = std::string(VELLIX_FIXTURES) + "/rtf/" + GetParam();
    const std::string text = ReadFile(base + ".txt");
    ASSERT_FALSE(text.empty());
    const std::string html = Convert(ReadFile(base + ".rtf"));
    EXPECT_EQ(html, ReadFile(base + ".html"));
    // Run even when the HTML differs, so a failure also shows the first word that changed.
    EXPECT_EQ(FirstDifference(VisibleWords(html), Words(text)), "");
}

INSTANTIATE_TEST_SUITE_P(WriterDocuments, RTFExWriterFixture,
                         testing::Values("libreoffice-report", "pandoc-manual", "abiword-letter"),
                         FixtureName);

} // namespace
