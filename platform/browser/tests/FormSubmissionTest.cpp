/*
 * Checks how HtmlDocument turns a form's submission into the request the browser is asked to load.
 * Each test parses markup against a page address, installs a submit handler that captures the
 * FormSubmission instead of navigating, calls submit() on the form, and compares the method, URL,
 * body or content type with a literal. The cases cover which controls are sent, how the action is
 * resolved, the encodings, multipart bodies, and the error raised when submit() is called on an
 * element that is not a form.
 */
#include "QtPrinters.h"
#include "platform/NumberedError.h"
#include "platform/browser/HtmlDocument.h"

#include <gtest/gtest.h>
#include <optional>

using platform::NumberedError;
using platform::browser::FormSubmission;
using platform::browser::HtmlDocument;

namespace {

// Submits the form named "f" of html and returns what the browser was asked to load.
FormSubmission submit(const QByteArray& html,
                      const char* url = "http://example.test/dir/page.html?old=1") {
    // The handler captures asked by reference, so it must be installed before submit(), and doc
    // must outlive the call.
    const HtmlDocument doc = HtmlDocument::parse(html, QUrl(QString::fromLatin1(url)));
    std::optional<FormSubmission> asked;
    doc.setSubmitHandler([&](const FormSubmission& s) { asked = s; });
    doc.all(QStringLiteral("f")).item(0).submit();
    // EXPECT rather than ASSERT, so a missing submission is recorded and the empty FormSubmission
    // from value_or makes the caller's checks fail instead of crashing.
    EXPECT_TRUE(asked.has_value());
    return asked.value_or(FormSubmission{});
}

} // namespace

// The expected query is built as follows: the space in a's value becomes '+'; dis and everything
// inside the disabled fieldset are dropped; the nameless input is dropped; c1 gives the default
// "on" and unchecked c2 is dropped; only the checked radio r2 is sent; the submit, button, image
// and reset controls are left out because no submitter was used; the multiple select gives s
// twice, with o1 taken from the option text; the textarea newline becomes CRLF, %0D%0A; _charset_
// is filled with UTF-8; the input after </form> is ignored.
TEST(FormSubmission, SuccessfulControlsInTreeOrder) {
    const FormSubmission s =
        submit("<form name=f action=go>"
               "<input name=a value='1 2'>"
               "<input name=dis value=x disabled>"
               "<fieldset disabled><input name=fs value=x></fieldset>"
               "<input value=nameless>"
               "<input type=checkbox name=c1 checked><input type=checkbox name=c2>"
               "<input type=radio name=r value=r1><input type=radio name=r value=r2 checked>"
               "<input type=submit name=go value=Go><button name=b value=v>B</button>"
               "<input type=image name=img><input type=reset name=rs>"
               "<select name=s multiple><option selected>o1<option>o2<option selected value=o3>"
               "</select><textarea name=t>l1\nl2</textarea>"
               "<input type=hidden name=_charset_>"
               "</form><input name=outside value=x>");
    // With no method attribute, GET is used, and action "go" resolves against /dir/page.html to
    // /dir/go, replacing the old query.
    EXPECT_EQ(s.method, QByteArray("GET"));
    EXPECT_EQ(s.url.toString(QUrl::FullyEncoded),
              QStringLiteral("http://example.test/dir/go?a=1+2&c1=on&r=r2&s=o1&s=o3"
                             "&t=l1%0D%0Al2&_charset_=UTF-8"));
}

// Each case gives markup and the expected method, URL and body. With no action, GET replaces the
// page's query "old=1". An action's own query ("x=y") is replaced on GET. A <base> moves
// resolution to another host, and a form with no controls still ends in '?'. POST escapes '&' and
// '=' in the urlencoded body. text/plain sends "name=value" plus CRLF unescaped, to the unchanged
// page address.
TEST(FormSubmission, ActionResolutionAndMethods) {
    struct Case {
        const char* html;
        const char* method;
        const char* url;
        const char* body;
    };
    const Case cases[] = {
        {"<form name=f><input name=a value=1></form>", "GET",
         "http://example.test/dir/page.html?a=1", ""},
        {"<form name=f action='/root?x=y'><input name=a value=1></form>", "GET",
         "http://example.test/root?a=1", ""},
        {"<head><base href='http://other.test/b/'></head><form name=f action=r></form>", "GET",
         "http://other.test/b/r?", ""},
        {"<form name=f method=POST action=post><input name=a value='x&y=z'></form>", "POST",
         "http://example.test/dir/post", "a=x%26y%3Dz"},
        {"<form name=f method=post enctype=text/plain><input name=a value=b></form>", "POST",
         "http://example.test/dir/page.html?old=1", "a=b\r\n"},
    };
    for (const Case& c : cases) {
        const FormSubmission s = submit(QByteArray(c.html));
        EXPECT_EQ(s.method, QByteArray(c.method)) << c.html;
        EXPECT_EQ(s.url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.url)) << c.html;
        EXPECT_EQ(s.body, QByteArray(c.body)) << c.html;
    }
}

// The page declares windows-1252, yet the posted text is UTF-8, percent-encoded. The euro sign
// becomes %E2%82%AC, the newline becomes CRLF and the space becomes '+'.
TEST(FormSubmission, NonAsciiTextIsSentAsUtf8) {
    const HtmlDocument doc = HtmlDocument::parse(
        "<meta charset=windows-1252><form name=f method=post><select name=lp>"
        "<option value=en_fr>E</select><textarea name=trtext></textarea></form>",
        QUrl(QStringLiteral("http://example.test/")));
    std::optional<FormSubmission> asked;
    doc.setSubmitHandler([&](const FormSubmission& s) { asked = s; });
    doc.all(QStringLiteral("trtext"))
        .item(0)
        .setValue(QString::fromUtf8("Caf\u00e9 \u20ac\n\u65e5"));
    doc.all(QStringLiteral("f")).item(0).submit();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->contentType, QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(asked->body, QByteArray("lp=en_fr&trtext=Caf%C3%A9+%E2%82%AC%0D%0A%E6%97%A5"));
}

// The boundary is not fixed, so it is read from the content type after its first '='. The prefix
// before "boundary=" contains no '='. The field's UTF-8 bytes go into the part as they are.
TEST(FormSubmission, MultipartCarriesEachField) {
    const FormSubmission s = submit("<form name=f method=post enctype=multipart/form-data>"
                                    "<input name=a value='caf\xC3\xA9'></form>");
    ASSERT_TRUE(s.contentType.startsWith("multipart/form-data; boundary="));
    const QByteArray boundary = s.contentType.mid(s.contentType.indexOf('=') + 1);
    EXPECT_EQ(s.body,
              "--" + boundary +
                  "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\ncaf\xC3\xA9\r\n--" +
                  boundary + "--\r\n");
}

// Calling submit() on a div must throw NumberedError 438. Reaching the FAIL line means nothing was
// thrown.
TEST(FormSubmission, SubmitOnAnythingButAFormIsRefused) {
    const HtmlDocument doc =
        HtmlDocument::parse("<div id=f></div>", QUrl(QStringLiteral("http://example.test/")));
    try {
        doc.all(QStringLiteral("f")).item(0).submit();
        FAIL() << "no error";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.Number(), 438);
    }
}
