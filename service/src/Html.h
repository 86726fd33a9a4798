#pragma once

#include <string>
#include <string_view>

namespace pvservice {

// Text made safe to stand in HTML content or a quoted attribute value; control
// characters other than tab, CR and LF are left out.
std::string HtmlEscape(std::string_view text);

// Percent-encoding of everything but unreserved characters, for a query value.
std::string PercentEncode(std::string_view text);

} // namespace pvservice
