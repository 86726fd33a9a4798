/*
 * Turns a form's controls into what submitting the form loads. entryList walks the whole document
 * in tree order and keeps each enabled, named control whose form owner is the given form. It
 * collects name/value pairs from it, with line breaks made CR LF. buildSubmission resolves the
 * action and serialises those entries into one of two places: the query of a GET address, or a
 * POST body that is URL-encoded, multipart or plain text. Values, checked state and selection come
 * from the document's side tables through the form-control functions, not from the markup.
 */
#include "FormEncoder.h"

#include "DomNodes.h"
#include "FormControls.h"

#include <QUuid>

namespace platform::browser::forms {

namespace {

// Turns every lone CR, lone LF and CR LF pair into one CR LF; e.g. "a\rb\nc\r\nd" becomes
// "a\r\nb\r\nc\r\nd".
QString normalizedLineBreaks(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            // Skips the LF that follows a CR, so that a CR LF pair yields one CR LF and not two.
            if (i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

// A control counts only when formOwner returns this exact node.
bool belongsTo(const DocumentData& data, const xmlNode* control, const xmlNode* form) {
    return formOwner(data, control) == form;
}

// Works on the UTF-8 bytes: letters, digits and * - . _ stay, a space becomes '+', and any other
// byte becomes %XX in upper-case hex; e.g. "a b/é" gives "a+b%2F%C3%A9".
QByteArray percentEncoded(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High nibble first, then low nibble: the byte 0xC3 gives 'C' then '3'.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Each entry becomes its own part, opened by "--" and the boundary, carrying the name in a quoted
// Content-Disposition header and the value as UTF-8. A final "--boundary--" line closes the body.
// Two entries with the same name give two parts.
QByteArray multipartBody(const std::vector<Entry>& entries, const QByteArray& boundary) {
    QByteArray out;
    auto escapedName = [](const QString& name) {
        QByteArray n = name.toUtf8();
        // Escapes CR, LF and the double quote in names, so that a name cannot end the quoted
        // parameter or the header line; values are written unchanged.
        n.replace("\r", "%0D").replace("\n", "%0A").replace("\"", "%22");
        return n;
    };
    for (const auto& [name, value] : entries) {
        out += "--" + boundary + "\r\n";
        out += "Content-Disposition: form-data; name=\"" + escapedName(name) + "\"\r\n\r\n";
        out += value.toUtf8() + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace

std::vector<Entry> entryList(const DocumentData& data, const xmlNode* form) {
    std::vector<Entry> entries;
    // Every name and value passes through normalizedLineBreaks, so a textarea holding "a\nb" is
    // entered as "a\r\nb".
    auto add = [&](const QString& name, const QString& value) {
        entries.emplace_back(normalizedLineBreaks(name), normalizedLineBreaks(value));
    };
    dom::walk(reinterpret_cast<xmlNode*>(data.doc), [&](xmlNodePtr n) {
        const QString tag = dom::tagOf(n);
        if (tag != "input" && tag != "select" && tag != "textarea" && tag != "button")
            return true;
        // Controls of another form and disabled controls add nothing, whatever their name.
        if (!belongsTo(data, n, form) || isDisabled(n))
            return true;
        const QString name = dom::attr(n, "name");
        if (name.isEmpty() || tag == "button")
            return true; // buttons count only as the submitter, and submit() has none
        if (tag == "select") {
            // One entry per selected, non-disabled option, each under the select's name: two
            // chosen options give two pairs with the same name, and none chosen gives none.
            for (xmlNodePtr o : optionsOf(n))
                if (isSelected(data, o) && !dom::hasAttr(o, "disabled"))
                    add(name, optionValue(o));
            return false;
        }
        if (tag == "textarea") {
            add(name, controlValue(data, n));
            return false;
        }
        const QString type = inputType(n);
        // Button-like inputs never give an entry, because this submission has no submitter.
        if (type == "submit" || type == "image" || type == "reset" || type == "button")
            return true;
        // An unchecked checkbox or radio adds nothing; a checked one falls through and adds its
        // controlValue.
        if ((type == "checkbox" || type == "radio") && !isChecked(data, n))
            return true;
        if (type == "file") {
            // The entry still appears, under the input's name, with an empty value.
            add(name, QString()); // no file is ever chosen in this browser
            return true;
        }
        // A hidden input named _charset_, in any letter case, sends "UTF-8" instead of its own
        // value, which matches the UTF-8 used by every serialisation here.
        if (type == "hidden" && name.compare("_charset_", Qt::CaseInsensitive) == 0) {
            add(name, QStringLiteral("UTF-8"));
            return true;
        }
        // Text-like inputs and any type not handled above send controlValue.
        add(name, controlValue(data, n));
        return true;
    });
    return entries;
}

// Joins the pairs as name=value with '&' between them; e.g. [("q","a b"), ("n","1")] gives
// "q=a+b&n=1". An empty list gives an empty array.
QByteArray urlEncoded(const std::vector<Entry>& entries) {
    QByteArray out;
    for (const auto& [name, value] : entries) {
        if (!out.isEmpty())
            out += '&';
        out += percentEncoded(name) + '=' + percentEncoded(value);
    }
    return out;
}

FormSubmission buildSubmission(const DocumentData& data, const xmlNode* form) {
    FormSubmission submission;
    const QString action = dom::attr(form, "action").trimmed();
    // A missing or blank action submits to the document's own URL. Otherwise the action is
    // resolved against the base URL, which follows <base href> when the head has one.
    submission.url = action.isEmpty() ? data.url : data.base.resolved(QUrl(action));
    submission.targetFrameName = dom::attr(form, "target");
    const std::vector<Entry> entries = entryList(data, form);
    // Trimmed and lower-cased, so "POST " counts as post; any other value, an absent one included,
    // means GET.
    const QString method = dom::attr(form, "method").trimmed().toLower();
    const QString scheme = submission.url.scheme().toLower();
    // POST aimed at a scheme other than http or https, e.g. file:, is sent as GET as well.
    if (method != "post" || (scheme != "http" && scheme != "https")) {
        // GET, and anything that cannot carry a body, replaces the query.
        submission.method = "GET";
        // An empty query stays: the address then ends in "?", as HTML asks.
        submission.url.setQuery(QLatin1String(urlEncoded(entries)), QUrl::StrictMode);
        return submission;
    }
    submission.method = "POST";
    const QString enctype = dom::attr(form, "enctype").trimmed().toLower();
    if (enctype == "multipart/form-data") {
        // A fresh random UUID goes into the boundary on every submission, so it differs from one
        // submission to the next.
        const QByteArray boundary =
            "----ParlavoxFormBoundary" + QUuid::createUuid().toByteArray(QUuid::Id128);
        submission.body = multipartBody(entries, boundary);
        submission.contentType = "multipart/form-data; boundary=" + boundary;
    } else if (enctype == "text/plain") {
        // Each pair is written as name=value plus CR LF with no escaping, so an '=' or a line
        // break inside a value stays as it is.
        for (const auto& [name, value] : entries)
            submission.body += name.toUtf8() + '=' + value.toUtf8() + "\r\n";
        submission.contentType = "text/plain;charset=UTF-8";
    } else {
        // Any other enctype, or none, falls back to URL encoding.
        submission.body = urlEncoded(entries);
        submission.contentType = "application/x-www-form-urlencoded";
    }
    return submission;
}

} // namespace platform::browser::forms
