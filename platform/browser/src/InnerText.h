#pragma once

#include <QString>
#include <libxml/tree.h>

namespace platform::browser {

// The text of element as a browser renders it: hidden parts left out, white space
// collapsed, blocks on lines of their own, paragraphs set apart by an empty line, table
// cells separated by tabs; line breaks as CR LF.
QString innerText(const xmlNode* element);

} // namespace platform::browser
