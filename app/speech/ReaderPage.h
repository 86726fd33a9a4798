#pragma once

#include <QString>

class Form1;

namespace speech {

// What the Reader page's "&Read" speaks, cleaned: the preview's text, or for a web page
// the visible text of the page (empty before a page exists); after `lead`, which is
// left as it is (a long document is then copied once).
QString ReaderTextToRead(Form1& form, const QString& lead = {});

} // namespace speech
