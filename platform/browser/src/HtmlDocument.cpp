#include "platform/browser/HtmlDocument.h"

#include "CharsetSniffer.h"
#include "DocumentData.h"
#include "DomNodes.h"
#include "platform/NumberedError.h"

#include <QStringDecoder>
#include <algorithm>
#include <libxml/parser.h>
#include <mutex>

namespace platform::browser {

namespace {

constexpr int kParseOptions =
    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

// The parser takes a NUL character for the end of the page. Each one becomes U+FFFD, as
// browsers show it, so the rest of the page is kept. Returns the bytes to parse and sets
// charset to what they are then encoded in.
QByteArray withoutNul(const QByteArray& bytes, QByteArray& charset) {
    const QByteArray lower = charset.toLower();
    if (lower.startsWith("utf-16") || lower.startsWith("utf-32")) {
        // NUL bytes are part of these encodings: replace the characters, not the bytes.
        QStringDecoder decoder(lower.constData());
        if (decoder.isValid()) {
            QString text = decoder(bytes);
            text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
            charset = "utf-8";
            return text.toUtf8();
        }
    }
    if (!bytes.contains('\0'))
        return bytes;
    QByteArray out = bytes;
    // In the single-byte and multi-byte encodings a page may use, a zero byte is NUL
    // alone; outside UTF-8 the character is written as a reference.
    out.replace(QByteArrayView("\0", 1),
                lower == "utf-8" ? QByteArrayView("\xEF\xBF\xBD") : QByteArrayView("&#xFFFD;"));
    return out;
}

// "<!" followed by anything but a comment, a doctype or a CDATA section opens a bogus
// comment that runs to the next ">", so a marker such as <!ISDEFINITION=TRUE> stays hidden.
// The HTML parser we use would show it as text; such markup becomes a real comment first.
// One pass; real comments are skipped whole so that nothing inside them is rewritten.
QByteArray withBogusCommentsClosed(const QByteArray& bytes) {
    if (!bytes.contains("<!"))
        return bytes;
    const auto startsWith = [&](qsizetype at, QByteArrayView word) {
        return bytes.size() - at >= word.size() &&
               QByteArrayView(bytes).sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
    };
    QByteArray out;
    out.reserve(bytes.size() + 64);
    qsizetype from = 0;
    qsizetype at = bytes.indexOf("<!");
    while (at >= 0) {
        const qsizetype inner = at + 2;
        qsizetype next = inner;
        if (startsWith(inner, "--")) {
            const qsizetype end = bytes.indexOf("-->", inner + 2);
            next = end < 0 ? bytes.size() : end + 3;
        } else if (!startsWith(inner, "doctype") && !startsWith(inner, "[cdata[")) {
            qsizetype end = bytes.indexOf('>', inner);
            if (end < 0)
                end = bytes.size();
            out.append(QByteArrayView(bytes).sliced(from, at - from));
            out.append("<!--");
            out.append(QByteArrayView(bytes).sliced(inner, end - inner));
            out.append("-->");
            from = next = std::min(end + 1, bytes.size());
        }
        at = next < bytes.size() ? bytes.indexOf("<!", next) : -1;
    }
    out.append(QByteArrayView(bytes).sliced(from));
    return out;
}

htmlDocPtr parseBytes(const QByteArray& input, const QByteArray& sniffed) {
    QByteArray charset = sniffed;
    const QByteArray bytes = withBogusCommentsClosed(withoutNul(input, charset));
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    htmlDocPtr doc = nullptr;
    if (!bytes.isEmpty()) {
        doc = htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr,
                             charset.constData(), kParseOptions);
        // An encoding the converter does not know: read the bytes as windows-1252.
        if (!doc)
            doc = htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr,
                                 "windows-1252", kParseOptions);
    }
    if (!doc || !xmlDocGetRootElement(doc)) {
        if (doc)
            xmlFreeDoc(doc);
        static const char empty[] = "<html><head></head><body></body></html>";
        doc = htmlReadMemory(empty, sizeof empty - 1, nullptr, "utf-8", kParseOptions);
    }
    // Every page has a body to read from, unless it is a frameset.
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!dom::firstElementChild(root, "body") && !dom::firstElementChild(root, "frameset"))
        xmlNewChild(root, nullptr, BAD_CAST "body", nullptr);
    return doc;
}

QString collapsed(const QString& text) {
    return text.simplified();
}

std::vector<HtmlElement> collect(const std::shared_ptr<DocumentData>& data, const xmlNode* root,
                                 const std::function<bool(const xmlNode*)>& match) {
    std::vector<HtmlElement> out;
    dom::walk(root, [&](xmlNodePtr n) {
        if (n->type == XML_ELEMENT_NODE && match(n))
            out.emplace_back(data, n);
        return true;
    });
    return out;
}

} // namespace

HtmlDocument HtmlDocument::parse(const QByteArray& bytes, const QUrl& url,
                                 const QByteArray& charset) {
    const QByteArray chosen = sniffCharset(bytes, charset);
    auto data = std::make_shared<DocumentData>(parseBytes(bytes, chosen));
    data->url = url;
    data->charset = chosen;
    data->base = url;
    const xmlNodePtr head = dom::firstElementChild(xmlDocGetRootElement(data->doc), "head");
    if (const xmlNodePtr base = dom::firstElementChild(head, "base");
        base && dom::hasAttr(base, "href"))
        data->base = url.resolved(QUrl(dom::attr(base, "href").trimmed()));
    return HtmlDocument(std::move(data));
}

const DocumentData& HtmlDocument::require() const {
    if (!data_)
        throw NumberedError(91, "Object variable or With block variable not set", "HtmlDocument");
    return *data_;
}

QUrl HtmlDocument::URL() const {
    return require().url;
}
QUrl HtmlDocument::baseURL() const {
    return require().base;
}
QByteArray HtmlDocument::charset() const {
    return require().charset;
}

QString HtmlDocument::title() const {
    const xmlNodePtr title = dom::firstDescendant(xmlDocGetRootElement(require().doc), "title");
    return title ? collapsed(dom::textContent(title)) : QString();
}

HtmlElement HtmlDocument::documentElement() const {
    return HtmlElement(data_, xmlDocGetRootElement(require().doc));
}

HtmlElement HtmlDocument::body() const {
    const xmlNodePtr root = xmlDocGetRootElement(require().doc);
    xmlNodePtr body = dom::firstElementChild(root, "body");
    if (!body)
        body = dom::firstElementChild(root, "frameset");
    return body ? HtmlElement(data_, body) : HtmlElement();
}

ElementCollection HtmlDocument::all(const QString& nameOrId) const {
    return documentElement().all(nameOrId);
}

HtmlElement HtmlDocument::getElementById(const QString& id) const {
    auto found = collect(data_, reinterpret_cast<xmlNode*>(require().doc),
                         [&](const xmlNode* n) { return dom::attr(n, "id") == id; });
    return found.empty() ? HtmlElement() : found.front();
}

ElementCollection HtmlDocument::getElementsByName(const QString& name) const {
    return ElementCollection(
        collect(data_, reinterpret_cast<xmlNode*>(require().doc),
                [&](const xmlNode* n) { return dom::attr(n, "name") == name; }));
}

ElementCollection HtmlDocument::getElementsByTagName(const QString& tag) const {
    return documentElement().getElementsByTagName(tag);
}

HtmlElement HtmlDocument::activeElement() const {
    const DocumentData& data = require();
    return data.active ? HtmlElement(data_, data.active) : body();
}

void HtmlDocument::setOnClick(ClickHandler handler) {
    require();
    data_->onClick = std::move(handler);
}

bool HtmlDocument::dispatchClick(const HtmlElement& target) const {
    require();
    DocumentData& data = *data_;
    data.active = target.isNull() ? nullptr : static_cast<xmlNodePtr>(target.nodeHandle());
    if (!data.onClick)
        return true;
    // Keep the page alive while the handler runs: it may navigate away from it.
    const auto keep = data_;
    const ClickHandler handler = data.onClick;
    return handler();
}

void HtmlDocument::setSubmitHandler(SubmitHandler handler) const {
    require();
    data_->onSubmit = std::move(handler);
}

} // namespace platform::browser
