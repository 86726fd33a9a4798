/*
 * Serialises nodes to UTF-8 HTML through libxml2. dumpWith sets up an in-memory output buffer and
 * lets a callback write into it. It then closes the buffer to flush it and copies the bytes out
 * before freeing it.
 */
#include "HtmlSerializer.h"

#include <libxml/HTMLtree.h>

namespace platform::browser {

namespace {

template <typename Dump> QByteArray dumpWith(Dump dump) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlOutputBufferPtr output =
        xmlOutputBufferCreateBuffer(buffer, xmlFindCharEncodingHandler("UTF-8"));
    dump(output);
    // Closing flushes pending output into buffer; reading before this point could miss bytes.
    xmlOutputBufferClose(output);
    QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return out;
}

} // namespace

QByteArray outerMarkup(htmlDocPtr doc, xmlNodePtr node) {
    return dumpWith(
        [&](xmlOutputBufferPtr out) { htmlNodeDumpFormatOutput(out, doc, node, "UTF-8", 0); });
}

QByteArray innerMarkup(htmlDocPtr doc, xmlNodePtr node) {
    return dumpWith([&](xmlOutputBufferPtr out) {
        // Dumps each child in turn, so the element's own start and end tags are left out.
        for (xmlNodePtr child = node->children; child; child = child->next)
            htmlNodeDumpFormatOutput(out, doc, child, "UTF-8", 0);
    });
}

} // namespace platform::browser
