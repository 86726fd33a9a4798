/*
 * Null-tolerant helpers over libxml2 nodes: case-insensitive name and attribute tests, UTF-8 text
 * conversion and a non-recursive document-order traversal. nextInOrder is the single step that
 * walk, textContent and firstDescendant rely on. It never climbs past the root it is given, so a
 * traversal stays inside one subtree.
 */
#include "DomNodes.h"

#include <cstring>

namespace platform::browser::dom {

// A null pointer gives a null QString, which compares equal to an empty one.
QString fromXml(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString tagOf(const xmlNode* node) {
    if (!node || node->type != XML_ELEMENT_NODE)
        return {};
    return fromXml(node->name).toLower();
}

bool isElement(const xmlNode* node, const char* tag) {
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           qstricmp(reinterpret_cast<const char*>(node->name), tag) == 0;
}

// Returns the first attribute whose name matches regardless of case; non-elements have none.
static xmlAttrPtr findAttr(const xmlNode* node, const char* name) {
    if (!node || node->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->name && qstricmp(reinterpret_cast<const char*>(a->name), name) == 0)
            return a;
    return nullptr;
}

bool hasAttr(const xmlNode* node, const char* name) {
    return findAttr(node, name) != nullptr;
}

// The value is held as child text nodes whose contents are joined. An absent attribute gives an
// empty string, as does one with no child text.
QString attr(const xmlNode* node, const char* name) {
    xmlAttrPtr a = findAttr(node, name);
    if (!a)
        return {};
    QString out;
    for (xmlNodePtr c = a->children; c; c = c->next)
        if (c->content)
            out += fromXml(c->content);
    return out;
}

QString textContent(const xmlNode* node) {
    if (!node)
        return {};
    // A text or CDATA node answers with its own content; any other node joins all descendant text
    // and CDATA in document order.
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
        return fromXml(node->content);
    QString out;
    walk(node, [&](xmlNodePtr n) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE)
            out += fromXml(n->content);
        return true;
    });
    return out;
}

xmlNodePtr firstElementChild(const xmlNode* node, const char* tag) {
    if (!node)
        return nullptr;
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (isElement(c, tag))
            return c;
    return nullptr;
}

xmlNodePtr firstDescendant(const xmlNode* node, const char* tag) {
    xmlNodePtr found = nullptr;
    walk(node, [&](xmlNodePtr n) {
        if (!found && isElement(n, tag))
            found = n;
        // Returning false after a match only skips children: the walk still visits the later
        // nodes, and the !found test ignores them.
        return found == nullptr;
    });
    return found;
}

xmlNodePtr nextInOrder(const xmlNode* root, const xmlNode* node, bool skipChildren) {
    // Entity reference nodes are treated as leaves and never entered.
    if (!skipChildren && node->children && node->type != XML_ENTITY_REF_NODE)
        return node->children;
    // Otherwise climbs until some node below root has a next sibling. Example: from the last child
    // of root's last child, the loop rises to root and returns null.
    for (const xmlNode* n = node; n && n != root; n = n->parent)
        if (n->next)
            return n->next;
    return nullptr;
}

void walk(const xmlNode* root, const std::function<bool(xmlNodePtr)>& visit) {
    if (!root)
        return;
    // root itself is never passed to visit, only its descendants.
    xmlNodePtr n = root->type == XML_ENTITY_REF_NODE ? nullptr : root->children;
    while (n) {
        const bool descend = visit(n);
        n = nextInOrder(root, n, !descend);
    }
}

} // namespace platform::browser::dom
