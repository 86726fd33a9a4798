#pragma once

#include <QByteArray>
#include <libxml/HTMLparser.h>

namespace platform::browser {

// HTML markup of a node (outer) or of its children (inner), UTF-8.
QByteArray outerMarkup(htmlDocPtr doc, xmlNodePtr node);
QByteArray innerMarkup(htmlDocPtr doc, xmlNodePtr node);

} // namespace platform::browser
