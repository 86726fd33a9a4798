/*
 * Table-driven tests for the request-decoding helpers. They cover percent-decoding with and
 * without plus-as-space, UTF-8 validation, decoding a urlencoded body in its declared charset into
 * UTF-8 fields, and taking the search word out of a request target. Each table pairs an input with
 * its expected result. A std::nullopt, a nullptr text or a false flag marks an input that must be
 * refused as a whole. Every check streams its input, so a failure names the case that broke.
 */
#include "FormDecoding.h"

#include <gtest/gtest.h>

using namespace pvservice;

// A '%' must be followed by two hex digits. "100%" ends on a lone '%', "%4" has one digit, "%G1"
// has a non-hex digit and "%%" has none, and each gives nullopt rather than a partly decoded
// string. With plus false, '+' stays literal; "%2B" gives '+' even when plus is true, so an
// encoded plus survives the space rule. Empty input decodes to an empty string, not a refusal.
TEST(PercentDecode, RefusesMalformedEscapesAndDecodesTheRest) {
    struct Case {
        const char* in;
        bool plus;
        std::optional<std::string> out;
    } cases[] = {
        {"caf%C3%A9", true, "caf\xC3\xA9"},
        {"a+b%2Bc", true, "a b+c"},
        {"a+b", false, "a+b"},
        {"%41%62", true, "Ab"},
        {"", true, ""},
        {"100%", true, std::nullopt},
        {"%4", true, std::nullopt},
        {"%G1", true, std::nullopt},
        {"%%", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecode(c.in, c.plus), c.out) << c.in;
}

TEST(IsValidUtf8, AcceptsUtf8AndRefusesWhatIsNot) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    // The accepted string is split into two literals because "\x9F" directly followed by "e" would
    // read the 'e' as a further hex digit of the escape.
    EXPECT_TRUE(IsValidUtf8("Gr\xC3\xBC\xC3\x9F"
                            "e \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));          // Latin-1
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));         // cut short
}

// A charset parameter in the Content-Type decides how the escaped bytes are read. With an empty
// Content-Type, a "_charset_" field in the body names the charset (the windows-1252 case). With
// neither, the bytes must already be UTF-8, so plain "caf%E9" is refused. An unsupported charset
// and a malformed escape are refused too, while an encoded CR LF is kept.
TEST(DecodeForm, ReadsFieldsInTheDeclaredCharset) {
    struct Case {
        const char* body;
        const char* contentType;
        const char* trtext; // expected UTF-8, or nullptr for a refusal
    } cases[] = {
        {"lp=en_fr&trtext=caf%C3%A9+cr%C3%A8me", "application/x-www-form-urlencoded",
         "caf\xC3\xA9 cr\xC3\xA8me"},
        {"lp=en_fr&trtext=caf%E9", "application/x-www-form-urlencoded; charset=ISO-8859-1",
         "caf\xC3\xA9"},
        {"_charset_=windows-1252&lp=en_fr&trtext=%93hi%94+%80", "",
         "\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x82\xAC"},
        {"lp=en_fr&trtext=line%0D%0Anext", "", "line\r\nnext"},
        {"lp=en_fr&trtext=caf%E9", "application/x-www-form-urlencoded", nullptr},
        {"lp=en_fr&trtext=x", "application/x-www-form-urlencoded; charset=koi8-r", nullptr},
        {"lp=en_fr&trtext=%ZZ", "", nullptr},
    };
    for (const Case& c : cases) {
        const DecodedForm form = DecodeForm(c.body, c.contentType);
        // A nullptr expected text marks a refusal, and a refused form must also carry a non-empty
        // error for the caller to report.
        if (!c.trtext) {
            EXPECT_FALSE(form.ok()) << c.body;
            EXPECT_FALSE(form.error.empty());
            continue;
        }
        // ASSERT keeps value() from being read on a failed form. Checking lp in every accepted
        // case shows that the fields before trtext are decoded as well.
        ASSERT_TRUE(form.ok()) << c.body << ": " << form.error;
        EXPECT_EQ(form.value("lp"), std::optional<std::string>("en_fr"));
        EXPECT_EQ(form.value("trtext"), std::optional<std::string>(c.trtext)) << c.body;
    }
}

// In windows-1252 a byte the code page leaves undefined refuses the form: no browser sends
// one, so the declared charset is wrong. ISO-8859-1 has C1 controls at those bytes.
TEST(DecodeForm, Windows1252RefusesItsUndefinedBytes) {
    // This range holds the bytes where windows-1252 and ISO-8859-1 differ, and exactly five of
    // them are expected to refuse the form.
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        // This builds the escape from the high and low nibble: for 0x9D, 0x9D >> 4 is 9 and 0x9D &
        // 15 is 13, giving "%9D".
        const std::string hex = {'%', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
        const bool undefined =
            byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        const DecodedForm form = DecodeForm("_charset_=windows-1252&trtext=a" + hex, "");
        EXPECT_EQ(form.ok(), !undefined) << hex;
    }
    const DecodedForm latin1 =
        DecodeForm("trtext=%81", "application/x-www-form-urlencoded; charset=ISO-8859-1");
    ASSERT_TRUE(latin1.ok());
    // In ISO-8859-1, byte 0x81 is code point U+0081, whose UTF-8 form is the two bytes C2 81.
    EXPECT_EQ(latin1.value("trtext"), std::optional<std::string>("\xC2\x81"));
}

// A repeated name gives its first value. "empty=" and a bare "flag" with no '=' both yield a
// present empty string, while an absent field yields nullopt, so callers can tell missing from
// empty.
TEST(DecodeForm, FirstOfRepeatedFieldsAndMissingFields) {
    const DecodedForm form = DecodeForm("lp=a&lp=b&empty=&flag", "");
    ASSERT_TRUE(form.ok());
    EXPECT_EQ(form.value("lp"), std::optional<std::string>("a"));
    EXPECT_EQ(form.value("empty"), std::optional<std::string>(""));
    EXPECT_EQ(form.value("flag"), std::optional<std::string>(""));
    EXPECT_EQ(form.value("trtext"), std::nullopt);
}

// Everything after "q=" is the word, '&' and '=' included, so "AT&T" and "salt & pepper" come
// through whole. The word is trimmed of surrounding spaces and a trailing '=' is dropped, which is
// how "dogs%3D" gives "dogs". A target with no query succeeds with an empty word. So does one
// where q is not the first parameter, as in "/search?x=1&q=dog".
TEST(SearchWordOf, TakesEverythingAfterQAsTheWord) {
    struct Case {
        const char* target;
        bool ok;
        const char* word;
    } cases[] = {
        {"/search?q=dog", true, "dog"},
        {"/search?q=salt%20&%20pepper", true, "salt & pepper"},
        {"/search?q=AT&T", true, "AT&T"},
        {"/search?q=ice+cream", true, "ice cream"},
        {"/search?q=caf%C3%A9", true, "caf\xC3\xA9"},
        {"/search?q=%20dog%20", true, "dog"},
        {"/search?q=dogs%3D", true, "dogs"}, // the shown word's own link
        {"/search", true, ""},
        {"/search?x=1&q=dog", true, ""},
        {"/search?q=%zz", false, ""},
        {"/search?q=caf%E9", false, ""},
    };
    for (const Case& c : cases) {
        std::string word, problem;
        EXPECT_EQ(SearchWordOf(c.target, word, problem), c.ok) << c.target;
        // The problem text is filled exactly when the call fails.
        EXPECT_EQ(problem.empty(), c.ok) << c.target;
        if (c.ok) {
            EXPECT_EQ(word, c.word) << c.target;
        }
    }
    std::string word, problem;
    // A word of 300 letters is refused.
    EXPECT_FALSE(SearchWordOf("/search?q=" + std::string(300, 'a'), word, problem));
}
