/*
 * Builds the service's HTML pages as strings. Every page goes through PageFrame, which wraps a
 * title and body in a shared head, an inline stylesheet, a navigation bar and the credits footer.
 * The translator page and the result page share the form built by form(), which lists every entry
 * of LanguagePairs() and preselects the requested code. SitePage looks up fixed title/body pairs
 * by exact path in a static map built on first use, and returns an empty string when the path is
 * absent, which callers treat as not found.
 */
#include "Pages.h"

#include "Html.h"
#include "LanguagePairs.h"

#include <map>

namespace pvservice {

namespace {

// Copied into every page's head by PageFrame, so a page needs no separate stylesheet request; the
// .result rule lays the two result text areas side by side.
const char* const Style =
    R"(body{font-family:sans-serif;max-width:52em;margin:1em auto;padding:0 1em;color:#222}
nav a{margin-right:1em}textarea{width:100%;box-sizing:border-box;font:inherit}
.result{display:flex;gap:1em}.result label{flex:1}h2 a{color:inherit}
.entry{width:100%;border-top:1px solid #ccc;margin-top:1em}.entry td{vertical-align:top}
.src{color:#666;font-size:small}blockquote{color:#444;font-style:italic}
footer{margin-top:2em;color:#666;font-size:small})";

// The select holds one option per entry of LanguagePairs(), in that order, and only the option
// whose code equals pairCode is marked selected; if none matches, nothing is marked and the
// browser shows the first option.
std::string form(std::string_view pairCode, std::string_view text) {
    std::string options;
    for (const LanguagePair& pair : LanguagePairs()) {
        options += "<option value=\"";
        options += pair.code;
        options += '"';
        if (pairCode == pair.code)
            options += " selected";
        // The pair's display name is escaped before it goes between the option tags.
        options += '>' + HtmlEscape(pair.name()) + "</option>\n";
    }
    // The hidden "_charset_" field is left empty for the browser to fill with the encoding it
    // used. The text is escaped into the text area after a newline, which HTML parsers drop, so a
    // text that begins with a newline keeps it.
    return "<form name=\"frmTrText\" id=\"frmTrText\" method=\"post\" action=\"/translate\" "
           "accept-charset=\"UTF-8\">\n<input type=\"hidden\" name=\"_charset_\">\n"
           "<p><label>Languages <select name=\"lp\">\n" +
           options +
           "</select></label></p>\n<p><textarea name=\"trtext\" rows=\"8\" cols=\"60\">\n" +
           HtmlEscape(text) +
           "</textarea></p>\n<p><input type=\"submit\" value=\"Translate\"> "
           "<small>Up to 200 words.</small></p>\n</form>\n";
}

// PageFrame appends this after every body, inside the body element.
const char* const Credits =
    "<footer>Machine translation by Apertium; word-by-word glosses from FreeDict; "
    "definitions from WordNet 3.0 and the GNU Collaborative International Dictionary of "
    "English. All of it open data, as shipped by Debian.</footer>\n";

// A fixed page; both pointers refer to string literals, so they stay valid for the program's whole
// run.
struct SiteText {
    const char* title;
    const char* body;
};

// The function-local static is built once, on the first call, with thread-safe initialisation.
// String_view keys over literals let a request's path be looked up without allocating. Keys match
// exactly, so "/parlavox/" with a trailing slash is not found.
const std::map<std::string_view, SiteText>& sitePages() {
    static const std::map<std::string_view, SiteText> pages = {
        {"/parlavox",
         {"Parlavox 1.9",
          "<h1>Parlavox 1.9</h1>\n<p>Parlavox is a desktop translator that speaks. Translate up "
          "to 200 words between 23 language pairs, look up English words and keep every "
          "meaning offline, and have any text read aloud by an animated speaking character. "
          "Edit rich text, print it and save it as HTML, text, RTF or PDF.</p>\n"
          "<p>This server answers the program's translations, dictionary look-ups and update "
          "checks. Version 1.9 is the latest version.</p>\n<ul>\n"
          "<li><a href=\"/\">Translator</a></li>\n<li><a href=\"/search\">Dictionary</a></li>\n"
          "<li><a href=\"/parlavox/characters\">Speaking characters</a></li>\n"
          "<li><a href=\"/parlavox/engines\">Speech engines</a></li>\n</ul>\n"}},
        {"/parlavox/characters",
         {"Speaking characters",
          "<h1>Speaking characters</h1>\n<p>Parlavox ships its characters with the program; "
          "they live in your character folder, <code>~/.local/share/speaking-agent/chars/"
          "</code>. Copy a character file there to add one.</p>\n"}},
        {"/parlavox/engines",
         {"Speech engines",
          "<h1>Speech engines</h1>\n<p>Parlavox speaks through eSpeak NG, which comes with "
          "the program's packages. Every voice it has appears on the Options page.</p>\n"}},
        {"/products",
         {"Products", "<h1>Products</h1>\n<ul><li><a href=\"/parlavox\">Parlavox</a>, the desktop "
                      "translator that speaks.</li></ul>\n"}},
        {"/contact",
         {"Contact",
          "<h1>Contact</h1>\n<p>Questions and suggestions about Parlavox go to the people "
          "who run this server.</p>\n"}},
        {"/help/pronkey.html",
         {"Pronunciation Key",
          "<h1>Pronunciation Key</h1>\n<p>Pronunciations from the Collaborative International "
          "Dictionary stand between backslashes after the headword, syllables split by "
          "<code>*</code> or <code>\"</code>, the stressed one marked with <code>\"</code>. "
          "Marks over vowels are written in brackets: <code>[=a]</code> a long a as in "
          "<i>ale</i>, <code>[a^]</code> a short a as in <i>am</i>, <code>[.a]</code> an "
          "obscure a as in <i>sofa</i>, <code>[=e]</code> as in <i>eve</i>, <code>[e^]</code> "
          "as in <i>end</i>, <code>[=o]</code> as in <i>old</i>, <code>[=u]</code> as in "
          "<i>use</i>.</p>\n"}},
        {"/help/searchtips.html",
         {"Search Tips",
          "<h1>Search Tips</h1>\n<ul><li>Type the word as you would write it; letter case "
          "does not matter.</li>\n<li>Inflected forms find their base word: <i>geese</i> "
          "finds <i>goose</i>, <i>running</i> finds <i>run</i>.</li>\n<li>Phrases are looked "
          "up whole: <i>ice cream</i>, <i>give up</i>.</li>\n<li>Click any linked word in a "
          "definition to look it up.</li></ul>\n"}},
    };
    return pages;
}

} // namespace

// Only the title is escaped. The body is inserted as given, so callers must pass finished HTML and
// escape any user text themselves, as form and ResultPage do.
std::string PageFrame(std::string_view title, std::string_view body) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>";
    page += HtmlEscape(title);
    page += "</title>\n<style>";
    page += Style;
    page += "</style></head>\n<body>\n<nav><a href=\"/\">Translator</a><a href=\"/search\">"
            "Dictionary</a><a href=\"/parlavox\">Parlavox</a></nav>\n";
    page += body;
    page += Credits;
    page += "</body></html>\n";
    return page;
}

std::string TranslatorPage(std::string_view pairCode, std::string_view text) {
    return PageFrame("Parlavox Translator",
                     "<h1>Parlavox Translator</h1>\n" + form(pairCode, text));
}

// Redraws the form with the same pair and text so the user can edit and resubmit, then shows
// source and translation side by side. The label over the translation is the pair's name, or
// "Translation" when FindPair knows no such code.
std::string ResultPage(std::string_view pairCode, std::string_view text,
                       std::string_view translation) {
    const LanguagePair* pair = FindPair(pairCode);
    std::string body = "<h1>Parlavox Translator</h1>\n" + form(pairCode, text);
    body += "<div class=\"result\">\n<label>Your text<textarea name=\"p\" rows=\"8\" "
            "readonly>\n" +
            HtmlEscape(text) + "</textarea></label>\n<label>" +
            HtmlEscape(pair ? pair->name() : std::string("Translation")) +
            "<textarea name=\"p\" rows=\"8\" readonly>\n" + HtmlEscape(translation) +
            "</textarea></label>\n</div>\n";
    return PageFrame("Translation - Parlavox Translator", body);
}

// A found entry always goes through PageFrame and so is never empty, which keeps the empty return
// unambiguous.
std::string SitePage(std::string_view path) {
    const auto& pages = sitePages();
    const auto found = pages.find(path);
    if (found == pages.end())
        return {};
    return PageFrame(found->second.title, found->second.body);
}

// For example, ErrorPage(404, "gone") gives the title "Error 404", a heading "Error 404" and the
// escaped message "gone" in a paragraph.
std::string ErrorPage(int status, std::string_view message) {
    return PageFrame("Error " + std::to_string(status), "<h1>Error " + std::to_string(status) +
                                                            "</h1>\n<p>" + HtmlEscape(message) +
                                                            "</p>\n");
}

} // namespace pvservice
