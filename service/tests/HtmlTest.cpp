/*
 * Tests that HtmlEscape turns markup characters into entities and drops control characters other
 * than tab, CR and LF, including C1 controls. ResultPage must carry that into both text areas, so
 * no raw control byte reaches the page.
 */
#include "Html.h"

#include "Pages.h"

#include <gtest/gtest.h>

using namespace pvservice;

TEST(Html, EscapesMarkupAndLeavesOutControlCharacters) {
    EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    // The explicit length of 8 keeps the embedded NUL and the 'c' after it; without it the string
    // would end at the NUL.
    EXPECT_EQ(HtmlEscape(std::string("a\x01\x07\x1b\x7f"
                                     "b\0c",
                                     8)),
              "abc");
    EXPECT_EQ(HtmlEscape("tab\tCR LF\r\nend"), "tab\tCR LF\r\nend");
    // C1 controls (U+0085, U+009F) go; the letters around them, é included, stay.
    EXPECT_EQ(HtmlEscape("x\xC2\x85y\xC2\x9Fz\xC3\xA9\xC2\xA0"), "xyz\xC3\xA9\xC2\xA0");
}

TEST(Html, TheResultPageHoldsNoRawControlByte) {
    const std::string page = ResultPage("en_es", "in\x02put\r\n", "out\x1bput\x08");
    for (const char c : page) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\n' || c == '\r' || c == '\t') << int(u);
    }
    EXPECT_NE(page.find("input\r\n</textarea>"), std::string::npos);
    EXPECT_NE(page.find("output</textarea>"), std::string::npos);
}
