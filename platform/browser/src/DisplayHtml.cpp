/*
 * Builds the markup the view shows without touching the shared document. It deep-copies the
 * libxml2 tree and walks the original and the copy in step. It marks scripts, frames, embedded
 * content, <base> and the doctype for removal. It rewrites each <a href> in the copy to a numbered
 * token and records the matching original element. Removal waits until the walk ends, so both
 * cursors move over trees of the same shape; the copy is then serialized and freed.
 */
#include "DisplayHtml.h"

#include "DocumentData.h"
#include "DomNodes.h"
#include "HtmlSerializer.h"

#include <QUrl>

namespace platform::browser {

namespace {

const QString kScheme = QStringLiteral("parlavox-link");

bool dropped(const xmlNode* n) {
    static const char* const tags[] = {"script", "iframe",   "frame",   "object", "embed",
                                       "applet", "template", "noembed", "base"};
    for (const char* tag : tags)
        if (dom::isElement(n, tag))
            return true;
    return false;
}

} // namespace

// Tokens have the form scheme:N, where N is the link's position in the links list.
QString DisplayHtml::linkToken(int index) {
    return kScheme + QLatin1Char(':') + QString::number(index);
}

// Any other scheme, or a path that is not an integer, gives -1, so ordinary addresses never pass
// as tokens.
int DisplayHtml::linkIndex(const QUrl& token) {
    if (token.scheme() != kScheme)
        return -1;
    bool ok = false;
    const int index = token.path().toInt(&ok);
    return ok ? index : -1;
}

DisplayHtml DisplayHtml::from(const HtmlDocument& document) {
    DisplayHtml out;
    if (document.isNull())
        return out;
    const auto& data = document.documentData();
    htmlDocPtr copy = xmlCopyDoc(data->doc, 1);
    if (!copy)
        return out;
    // The copy has the original's shape, so walking both in step pairs their nodes.
    std::vector<xmlNodePtr> doomed;
    xmlNodePtr original = reinterpret_cast<xmlNodePtr>(data->doc);
    xmlNodePtr mirror = reinterpret_cast<xmlNodePtr>(copy);
    const xmlNode* originalRoot = original;
    const xmlNode* mirrorRoot = mirror;
    original = original->children;
    mirror = mirror->children;
    while (original && mirror) {
        bool skip = false;
        if (mirror->type == XML_ELEMENT_NODE) {
            // Skipping a dropped node's children in both trees keeps the two cursors paired.
            if (dropped(mirror)) {
                doomed.push_back(mirror);
                skip = true;
            } else if (dom::isElement(mirror, "a") && dom::hasAttr(mirror, "href")) {
                // The number is the list size before the push, so the first link gets 0 and the
                // second 1.
                const QString token = linkToken(static_cast<int>(out.links.size()));
                xmlSetProp(mirror, BAD_CAST "href", BAD_CAST token.toUtf8().constData());
                // The handle names the original node, not the copy, so a click reaches the live
                // document and its control state.
                out.links.emplace_back(data, original);
            }
        } else if (mirror->type == XML_DTD_NODE) {
            doomed.push_back(mirror);
            skip = true;
        }
        original = dom::nextInOrder(originalRoot, original, skip);
        mirror = dom::nextInOrder(mirrorRoot, mirror, skip);
    }
    // Freeing only after both cursors have finished keeps the mirror's sibling links intact while
    // it is walked.
    for (xmlNodePtr n : doomed) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
    // A copy without a root element leaves html empty.
    if (xmlNodePtr root = xmlDocGetRootElement(copy))
        out.html = QString::fromUtf8(outerMarkup(copy, root));
    xmlFreeDoc(copy);
    return out;
}

} // namespace platform::browser
