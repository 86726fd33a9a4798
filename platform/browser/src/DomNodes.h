#pragma once

#include <QString>
#include <functional>
#include <libxml/tree.h>

namespace platform::browser::dom {

// Small helpers over libxml2's tree; its HTML parser lower-cases element and attribute
// names, so the lower-case forms are compared.
QString fromXml(const xmlChar* text);
QString tagOf(const xmlNode* node); // lower case; "" for non-elements
bool isElement(const xmlNode* node, const char* tag);
bool hasAttr(const xmlNode* node, const char* name);
QString attr(const xmlNode* node, const char* name);
QString textContent(const xmlNode* node);
xmlNodePtr firstElementChild(const xmlNode* node, const char* tag);
xmlNodePtr firstDescendant(const xmlNode* node, const char* tag);

// Visits the descendants of root in document order without recursion; the visitor
// returns false to skip a node's children.
void walk(const xmlNode* root, const std::function<bool(xmlNodePtr)>& visit);

// The next node in document order after node within root, optionally skipping its
// children.
xmlNodePtr nextInOrder(const xmlNode* root, const xmlNode* node, bool skipChildren);

} // namespace platform::browser::dom
