#pragma once

#include <string>
#include <string_view>

namespace pvservice {

// The translation form "frmTrText" (select "lp" with the 23 pair codes, text area
// "trtext"), with `pairCode` picked and `text` in the box.
std::string TranslatorPage(std::string_view pairCode = "en_fr", std::string_view text = "");

// The form again, then the result: two read-only text areas named "p", the source and
// the translation, so the translation is the page's second element named "p".
std::string ResultPage(std::string_view pairCode, std::string_view text,
                       std::string_view translation);

// A page of the maker's site or of the dictionary's help, by path; empty when there is
// none.
std::string SitePage(std::string_view path);

std::string ErrorPage(int status, std::string_view message);

// The frame every page shares: title, navigation, body.
std::string PageFrame(std::string_view title, std::string_view body);

} // namespace pvservice
