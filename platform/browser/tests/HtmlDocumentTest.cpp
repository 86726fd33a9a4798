/*
 * Exercises HtmlDocument's element model over parsed markup: the innerText rendering rules, lookup
 * by name or id through all(), reading and writing control values, markup serialisation, charset
 * choice, bogus comments, NUL characters, click dispatch, and the title and base address. page()
 * parses against a fixed http address. errorNumberOf() turns a thrown NumberedError into its
 * number, so a test can expect errors inline.
 */
#include "platform/browser/HtmlDocument.h"

#include "QtPrinters.h"
#include "platform/NumberedError.h"

#include <gtest/gtest.h>

using platform::NumberedError;
using platform::browser::FormSubmission;
using platform::browser::HtmlDocument;
using platform::browser::HtmlElement;

namespace {

HtmlDocument page(const char* html, const char* url = "http://example.test/dir/page.html") {
    return HtmlDocument::parse(QByteArray(html), QUrl(QString::fromLatin1(url)));
}

// Returns 0 when the action throws nothing. Exceptions other than NumberedError are not caught.
long errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const NumberedError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

// The expected strings show the rendering rules. Paragraphs are separated by a blank line (two
// CRLFs). Runs of whitespace collapse to one space. Each <br> gives CRLF, including a trailing
// one. Script and style are hidden, but noscript text is shown as its own block. display:none and
// hidden elements vanish. Table cells are joined by a tab and rows by CRLF. <pre> keeps its
// spaces. Entities are decoded, with &nbsp; coming out as a plain space. The title is not part of
// the body. An empty page gives an empty string.
TEST(HtmlDocument, InnerTextIsTheVisibleTextWithCrLfBreaks) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<p>one</p><p>two</p>", "one\r\n\r\ntwo"},
        {"<div>  a \n  b  </div><div>c</div>", "a b\r\nc"},
        {"x<br>y<br>", "x\r\ny\r\n"},
        {"<script>var s;</script><style>p{}</style>shown<noscript> too</noscript>", "shown\r\ntoo"},
        {"<span style='display: none'>no</span><span hidden>no</span>yes", "yes"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a\tb\r\nc"},
        {"<pre>  keep\n   this</pre>", "  keep\r\n   this"},
        {"<b>caf&eacute;</b>&nbsp;&amp; <i>tea</i>", "caf\u00e9 & tea"},
        {"<title>t</title><ul><li>x</li><li>y</li></ul>", "x\r\ny"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const HtmlDocument doc = page(c.html);
        EXPECT_EQ(doc.body().innerText(), QString::fromUtf8(c.text)) << c.html;
    }
}

// all() matches either the name or the id, in document order and with case kept, so "P" finds
// nothing. The <b name=q> is not matched. An index past the end gives a null element. Reading from
// that element, or taking body() of a default-constructed document, throws 91.
TEST(HtmlDocument, AllFindsByNameOrIdWithItemNumbers) {
    const HtmlDocument doc = page("<input name=p value=first><div id=p>second</div>"
                                  "<textarea name=p>third</textarea><b name=q>x</b>");
    const auto found = doc.all(QStringLiteral("p"));
    ASSERT_EQ(found.length(), 3);
    EXPECT_EQ(found.item(0).value(), QStringLiteral("first"));
    EXPECT_EQ(found.item(1).innerText(), QStringLiteral("second"));
    EXPECT_EQ(found.item(2).value(), QStringLiteral("third"));
    EXPECT_TRUE(found.item(3).isNull());
    EXPECT_EQ(doc.all(QStringLiteral("P")).length(), 0);
    // A missing element is an unset object to the program.
    EXPECT_EQ(errorNumberOf([&] { (void)found.item(3).value(); }), 91);
    EXPECT_EQ(errorNumberOf([&] { (void)HtmlDocument().body(); }), 91);
}

// innerHTML re-serialises the children: é comes out as a character, while &amp; stays escaped.
// tagName is upper case, and getAttribute accepts the name in any case.
TEST(HtmlDocument, InnerHtmlKeepsMarkupAndText) {
    const HtmlDocument doc = page("<a id=l href='/x?q=1'>caf\xC3\xA9 <b>bold</b> &amp; co</a>");
    const HtmlElement link = doc.getElementById(QStringLiteral("l"));
    EXPECT_EQ(link.innerHTML(), QString::fromUtf8("caf\u00e9 <b>bold</b> &amp; co"));
    EXPECT_EQ(link.tagName(), QStringLiteral("A"));
    EXPECT_EQ(link.getAttribute(QStringLiteral("HREF")), QStringLiteral("/x?q=1"));
}

// A single select with no selected option reports its first option. An option without a value
// attribute uses its text ("Y text"). A checkbox without a value reads "on". The newline right
// after <textarea> is not part of its value.
TEST(HtmlDocument, ControlValuesReadAndWrite) {
    const HtmlDocument doc =
        page("<form><input name=t value=start><textarea name=a>\nfirst line\nsecond</textarea>"
             "<select name=s><option value=x>X<option>Y text</select>"
             "<select name=m><option>1<option selected>2</select>"
             "<input type=checkbox name=c></form>");
    auto get = [&](const char* name) { return doc.all(QString::fromLatin1(name)).item(0); };
    EXPECT_EQ(get("t").value(), QStringLiteral("start"));
    EXPECT_EQ(get("a").value(), QStringLiteral("first line\nsecond"));
    EXPECT_EQ(get("s").value(), QStringLiteral("x")); // a drop-down always has a choice
    EXPECT_EQ(get("m").value(), QStringLiteral("2"));
    EXPECT_EQ(get("c").value(), QStringLiteral("on"));

    get("t").setValue(QStringLiteral("changed"));
    get("a").setValue(QStringLiteral("new\r\ntext"));
    get("s").setValue(QStringLiteral("Y text"));
    EXPECT_EQ(get("t").value(), QStringLiteral("changed"));
    // The CRLF written into the textarea is read back unchanged, not normalised.
    EXPECT_EQ(get("a").value(), QStringLiteral("new\r\ntext"));
    EXPECT_EQ(get("s").value(), QStringLiteral("Y text"));
    get("s").setValue(QStringLiteral("no such option"));
    // Setting a select to a value that matches no option leaves it with no value.
    EXPECT_EQ(get("s").value(), QString());
    // The markup keeps the defaults, as in a browser.
    EXPECT_TRUE(get("t").outerHTML().contains(QLatin1String("value=\"start\"")));
}

// Each case gives raw bytes, an optional transport charset and the expected text. Bytes that are
// not valid UTF-8 fall back to windows-1252. A meta charset overrides valid UTF-8 bytes, so
// \xC3\xA9 reads as two characters. http-equiv works like meta charset. The transport charset
// overrides meta. Byte 0x80 in windows-1252 is the euro sign.
TEST(HtmlDocument, CharsetComesFromTransportThenPageThenContent) {
    struct Case {
        QByteArray bytes;
        QByteArray transport;
        const char* text;
    };
    const Case cases[] = {
        {"<p>caf\xE9</p>", "", "caf\u00e9"},     // not UTF-8: windows-1252
        {"<p>caf\xC3\xA9</p>", "", "caf\u00e9"}, // valid UTF-8
        {"<meta charset=iso-8859-1><p>\xC3\xA9</p>", "", "\u00c3\u00a9"},
        {"<meta http-equiv=Content-Type content='text/html; charset=utf-8'><p>\xC3\xA9</p>", "",
         "\u00e9"},
        {"<meta charset=utf-8><p>\xE9</p>", "windows-1252", "\u00e9"},
        {"<p>\x80</p>", "", "\u20ac"},
    };
    for (const Case& c : cases) {
        const HtmlDocument doc =
            HtmlDocument::parse(c.bytes, QUrl(QStringLiteral("about:blank")), c.transport);
        EXPECT_EQ(doc.body().innerText(), QString::fromUtf8(c.text)) << c.bytes.toStdString();
    }
}

// Declarations starting with "<!" that are not real comments are swallowed as hidden comments.
// "<!y>" inside a real comment does not end it, and an unclosed one at the end of the page hides
// only itself. trimmed() drops the paragraph break lines.
TEST(HtmlDocument, BogusCommentsStayHidden) {
    struct Case {
        const char* page;
        const char* text;
    };
    const Case cases[] = {
        {"<p>meaning</p><!ISDEFINITION=TRUE>", "meaning"},
        {"<p>a<!x>b</p>", "ab"},
        {"<p>a<!-- c <!y> d -->b</p>", "ab"},
        {"<!DOCTYPE html><p>a</p>", "a"},
        {"<p>a</p><!unclosed", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const HtmlDocument doc = HtmlDocument::parse(QByteArray(c.page), QUrl(QStringLiteral("about:blank")), "utf-8");
        EXPECT_EQ(doc.body().innerText().trimmed().toStdString(), c.text);
    }
}

// In every encoding, a NUL in the text or in an attribute becomes U+FFFD, and parsing continues
// past it to the following paragraph.
TEST(HtmlDocument, ANulCharacterDoesNotEndThePage) {
    // Builds little-endian UTF-16 by writing each code unit's low byte and then its high byte,
    // optionally preceded by the FF FE byte order mark.
    const auto utf16 = [](const QString& text, bool bom) {
        QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
        for (QChar c : text) {
            out += static_cast<char>(c.unicode() & 0xFF);
            out += static_cast<char>(c.unicode() >> 8);
        }
        return out;
    };
    const QString withNul = QStringLiteral("<p title='a\u0000b'>before\u0000after</p><p>rest</p>");
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray transport;
    };
    const Case cases[] = {
        {"UTF-8", withNul.toUtf8(), "utf-8"},
        {"UTF-8, sniffed", withNul.toUtf8(), ""},
        {"windows-1252", withNul.toLatin1(), "windows-1252"},
        {"UTF-16 with a byte order mark", utf16(withNul, true), ""},
        {"UTF-16 by transport", utf16(withNul, false), "utf-16le"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HtmlDocument doc =
            HtmlDocument::parse(c.bytes, QUrl(QStringLiteral("about:blank")), c.transport);
        EXPECT_EQ(doc.body().innerText(), QString::fromUtf8("before\uFFFDafter\r\n\r\nrest"));
        EXPECT_EQ(doc.getElementsByTagName("p").item(0).getAttribute("title"), QString::fromUtf8("a\uFFFDb"));
    }
}

// shown is a copy of doc, yet its click handler runs for doc.dispatchClick, so copies share one
// document. The handler returns false, and dispatchClick passes that on.
TEST(HtmlDocument, ClickSetsActiveElementAndHandlerMayCancel) {
    const HtmlDocument doc = page("<a id=l href=x>link</a>");
    const HtmlElement link = doc.getElementById(QStringLiteral("l"));
    QString seen;
    HtmlDocument shown = doc;
    shown.setOnClick([&] {
        seen = doc.activeElement().tagName();
        return false;
    });
    EXPECT_FALSE(doc.dispatchClick(link));
    EXPECT_EQ(seen, QStringLiteral("A"));
    // Dispatching a click on a null element makes BODY the active element.
    EXPECT_FALSE(doc.dispatchClick(HtmlElement()));
    EXPECT_EQ(seen, QStringLiteral("BODY"));
}

// The title's surrounding and inner whitespace collapses to "A title". baseURL resolves '/other/'
// against the page address.
TEST(HtmlDocument, TitleAndBaseAddress) {
    const HtmlDocument doc =
        page("<head><title>  A \n title </title><base href='/other/'></head><body></body>");
    EXPECT_EQ(doc.title(), QStringLiteral("A title"));
    EXPECT_EQ(doc.baseURL(), QUrl(QStringLiteral("http://example.test/other/")));
}
