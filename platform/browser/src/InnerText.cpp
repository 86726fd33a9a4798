/*
 * Computes the text an element shows, in the manner of a browser's innerText. Hidden elements and
 * controls are skipped, and white space is collapsed except under pre-like tags. Block elements
 * ask for line breaks around them, with CR LF as the line end. innerText walks the tree
 * iteratively with an explicit stack and feeds a TextBuilder. The builder merges break requests
 * and pending spaces, so adjacent requests are written only as their largest, and none appear at
 * the start or end.
 */
#include "InnerText.h"

#include "DomNodes.h"

#include <QSet>

namespace platform::browser {

namespace {

// Hidden when the tag is listed or the hidden attribute is present. A style counts too when,
// lower-cased and with spaces removed, it contains display:none or visibility:hidden, so
// style="Display: None" hides the element.
bool isHidden(const xmlNode* n) {
    static const QSet<QString> never = {"head",   "script", "style",    "template", "title",
                                        "meta",   "link",   "base",     "iframe",   "object",
                                        "embed",  "frame",  "frameset", "noembed",  "datalist",
                                        "select", "input",  "textarea", "img",      "audio",
                                        "video",  "canvas", "map",      "svg",      "math"};
    const QString tag = dom::tagOf(n);
    if (never.contains(tag) || dom::hasAttr(n, "hidden"))
        return true;
    if (!dom::hasAttr(n, "style"))
        return false;
    QString style = dom::attr(n, "style").toLower();
    style.remove(QLatin1Char(' '));
    return style.contains(QLatin1String("display:none")) ||
           style.contains(QLatin1String("visibility:hidden"));
}

// A <p> asks for two breaks, other listed blocks for one, everything else for none. So
// "<p>a</p><p>b</p>" gives "a\r\n\r\nb": the closing and opening requests between the paragraphs
// merge to 2, not 4.
int lineBreaksAround(const QString& tag) {
    static const QSet<QString> blocks = {
        "address", "article", "aside",    "blockquote", "center",  "dd",       "details",
        "dialog",  "dir",     "div",      "dl",         "dt",      "fieldset", "figcaption",
        "figure",  "footer",  "form",     "h1",         "h2",      "h3",       "h4",
        "h5",      "h6",      "header",   "hgroup",     "hr",      "legend",   "li",
        "listing", "main",    "menu",     "nav",        "ol",      "pre",      "section",
        "summary", "table",   "ul",       "xmp",        "caption", "tr",       "noscript",
        "body",    "html",    "plaintext"};
    if (tag == "p")
        return 2;
    return blocks.contains(tag) ? 1 : 0;
}

bool keepsWhiteSpace(const QString& tag) {
    return tag == "pre" || tag == "textarea" || tag == "listing" || tag == "xmp" ||
           tag == "plaintext";
}

// Collects text runs and requests for line breaks, then joins them: a run of requests
// becomes the largest of them, and requests at either end vanish.
class TextBuilder {
public:
    // With preserve set, LF becomes CR LF and CR is dropped, so "a\r\nb" keeps exactly one break.
    // Otherwise runs of white space collapse to one space, written only before the next visible
    // character and never at a line start; a no-break space becomes a plain space.
    void text(const QString& run, bool preserve) {
        if (run.isEmpty())
            return;
        flushBreaks();
        for (const QChar c : run) {
            if (preserve) {
                if (c == QLatin1Char('\n'))
                    out_ += QLatin1String("\r\n");
                else if (c != QLatin1Char('\r'))
                    out_ += c;
                lastSpace_ = false;
                continue;
            }
            const bool space = c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                               c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
                               c == QLatin1Char('\f');
            if (space) {
                // The space is only remembered, so spaces before a break or at the very end are
                // never written.
                if (!lastSpace_ && !atLineStart())
                    pendingSpace_ = true;
                continue;
            }
            if (pendingSpace_) {
                out_ += QLatin1Char(' ');
                pendingSpace_ = false;
            }
            out_ += c == QChar(0xA0) ? QChar(' ') : c;
            lastSpace_ = false;
        }
    }
    // Writes its break at once, even at the start of the output, unlike requested breaks, and
    // drops any pending space.
    void hardBreak() {
        flushBreaks();
        pendingSpace_ = false;
        out_ += QLatin1String("\r\n");
    }
    void tab() {
        flushBreaks();
        pendingSpace_ = false;
        out_ += QLatin1Char('\t');
    }
    // Requests made while the output is empty are ignored. A later request keeps the larger count
    // rather than adding to it. It also cancels a pending space, so no space is left before a
    // block break.
    void requestBreaks(int count) {
        if (count == 0)
            return;
        pendingSpace_ = false;
        if (!out_.isEmpty())
            breaks_ = std::max(breaks_, count);
    }
    // Breaks still pending are not flushed, so requests after the last text vanish.
    QString result() const { return out_; }

private:
    // Testing for '\n' is enough, because every break written ends in CR LF.
    bool atLineStart() const { return out_.isEmpty() || out_.endsWith(QLatin1Char('\n')); }
    void flushBreaks() {
        for (; breaks_ > 0; --breaks_)
            out_ += QLatin1String("\r\n");
    }

    QString out_;
    int breaks_ = 0;
    bool pendingSpace_ = false;
    bool lastSpace_ = false;
};

} // namespace

QString innerText(const xmlNode* element) {
    TextBuilder builder;
    // Iterative walk: on the way down an element opens its block, on the way up it closes.
    struct Frame {
        const xmlNode* node;
        bool preserve;
    };
    std::vector<Frame> stack;
    // The root's own tag counts, so the innerText of a <pre> keeps its white space.
    const bool rootPreserves = keepsWhiteSpace(dom::tagOf(element));
    const xmlNode* n = element->children;
    bool preserve = rootPreserves;
    while (n) {
        bool descend = false;
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            builder.text(dom::fromXml(n->content), preserve);
        } else if (n->type == XML_ELEMENT_NODE && !isHidden(n)) {
            const QString tag = dom::tagOf(n);
            if (tag == "br") {
                builder.hardBreak();
            } else {
                if (tag == "td" || tag == "th") {
                    // A cell preceded by an earlier td or th sibling gets a tab first:
                    // "<tr><td>a<td>b</tr>" gives "a\tb".
                    if (n->prev || (n->parent && n->parent->children != n)) {
                        bool earlierCell = false;
                        for (const xmlNode* s = n->prev; s && !earlierCell; s = s->prev)
                            earlierCell = dom::isElement(s, "td") || dom::isElement(s, "th");
                        if (earlierCell)
                            builder.tab();
                    }
                }
                // Requested on the way down; only elements with children are pushed and request
                // again on the way up, so an empty <hr> requests its break once.
                builder.requestBreaks(lineBreaksAround(tag));
                if (n->children) {
                    stack.push_back({n, preserve});
                    // Whitespace keeping is inherited by everything below a pre-like element and
                    // restored from the frame on the way back up.
                    preserve = preserve || keepsWhiteSpace(tag);
                    descend = true;
                }
            }
        }
        if (descend) {
            n = n->children;
            continue;
        }
        // Climb while there is no next sibling, closing the elements left behind.
        while (n && !n->next) {
            if (stack.empty())
                return builder.result();
            const Frame frame = stack.back();
            stack.pop_back();
            builder.requestBreaks(lineBreaksAround(dom::tagOf(frame.node)));
            preserve = frame.preserve;
            n = frame.node;
        }
        if (n)
            n = n->next;
    }
    // Reached only when the root has no children, giving an empty string.
    return builder.result();
}

} // namespace platform::browser
