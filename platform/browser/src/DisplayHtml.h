#pragma once

#include "platform/browser/HtmlDocument.h"

#include <QString>
#include <vector>

namespace platform::browser {

// The page as the view shows it: the document's markup without scripts, embedded
// content or frames, each link's address replaced by a token that leads back to its
// element, so a click in the view reaches the document model.
struct DisplayHtml {
    QString html;
    std::vector<HtmlElement> links; // a link token's number indexes this list

    static DisplayHtml from(const HtmlDocument& document);
    static QString linkToken(int index);
    static int linkIndex(const QUrl& token); // -1 when it is no token of ours
};

} // namespace platform::browser
