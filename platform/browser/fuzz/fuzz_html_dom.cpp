/*
 * Fuzz entry point that parses arbitrary bytes as an HTML page, then reads its title, body text
 * and markup, submits each form, sets values on inputs, clicks each link, reads paragraphs and
 * builds the display form. A NumberedError thrown by these steps ends the input quietly; any other
 * failure is left to the fuzzer to report.
 */
#include "DisplayHtml.h"
#include "platform/NumberedError.h"
#include "platform/browser/HtmlDocument.h"

#include <cstddef>
#include <cstdint>

using platform::browser::DisplayHtml;
using platform::browser::FormSubmission;
using platform::browser::HtmlDocument;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HtmlDocument doc =
        HtmlDocument::parse(bytes, QUrl(QStringLiteral("http://fuzz.test/a/b.html")));
    try {
        (void)doc.title();
        if (const auto body = doc.body())
            (void)body.innerText(), (void)body.innerHTML();
        int submitted = 0;
        doc.setSubmitHandler([&](const FormSubmission&) { ++submitted; });
        // The "*" tag name returns every element, so each form, field and link in the input is
        // exercised.
        for (auto element : doc.getElementsByTagName(QStringLiteral("*"))) {
            (void)element.value();
            const QString tag = element.tagName();
            if (tag == "FORM")
                element.submit();
            else if (tag == "INPUT" || tag == "TEXTAREA" || tag == "SELECT")
                element.setValue(QStringLiteral("v\u00e9"));
            else if (tag == "A")
                doc.dispatchClick(element);
        }
        for (const auto& p : doc.all(QStringLiteral("p")))
            (void)p.innerText();
        (void)DisplayHtml::from(doc);
    } catch (const platform::NumberedError&) {
        // A refused operation is an answer, not a fault.
    }
    return 0;
}
