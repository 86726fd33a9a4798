/*
 * Builds the HTML of a dictionary search page: a search form, then one table block per result,
 * wrapped by PageFrame. Search asks wordnet_ first and asks gcide_ only when that finds nothing;
 * each source is asked again with accents folded when the query holds non-ASCII bytes and nothing
 * matched. Groups from wordnet_ become numbered senses with lists of linked related words. Entries
 * from gcide_ are reflowed from their line layout into paragraphs and block quotes, with braced
 * words turned into links.
 */
#include "DictionaryPages.h"

#include "FormDecoding.h"
#include "Html.h"
#include "Pages.h"

#include <vector>

namespace pvservice {

namespace {

const char* const BlockStart = "<h2 style=\"margin-bottom: 2em;\">";
const char* const BlockEnd = "<td width=\"120\" align=\"center\">";

// Each link starts a new search for that word.
std::string wordLink(const std::string& word) {
    return "<a href=\"?q=" + PercentEncode(word) + "\">" + HtmlEscape(word) + "</a>";
}

std::string linkList(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        // Empty words are skipped, and a comma goes only between two links.
        if (w.empty())
            continue;
        if (!out.empty())
            out += ", ";
        out += wordLink(w);
    }
    return out;
}

// The first block's heading: the shown word, linked so a click has it spoken, then the
// two help links.
std::string heading(std::string_view query, std::string_view shown) {
    return std::string(BlockStart) + "<a href=\"?q=" + HtmlEscape(query) + "%3D\">" +
           HtmlEscape(shown) +
           "</a></h2>\n<p class=\"src\"><a href=\"/help/pronkey.html\">Pronunciation Key</a>"
           " &middot; <a href=\"/help/searchtips.html\">Search Tips</a></p>\n";
}

std::string blockClose(std::string_view source) {
    return "</td>" + std::string(BlockEnd) + "<span class=\"src\">" + HtmlEscape(source) +
           "</span></td></tr></table>\n";
}

std::string wordnetBlock(const WordNet::Group& group) {
    std::string out = "<h3>" + HtmlEscape(group.lemma) + " <i>" + WordNet::PosName(group.pos) +
                      "</i></h3>\n<ol>\n";
    for (const WordNet::Sense& s : group.senses) {
        out += "<li>" + HtmlEscape(s.definition);
        for (const std::string& e : s.examples)
            out += "; <i>&quot;" + HtmlEscape(e) + "&quot;</i>";
        if (!s.synonyms.empty())
            out += "<br><span class=\"src\">Same as:</span> " + linkList(s.synonyms);
        if (!s.similar.empty())
            out += "<br><span class=\"src\">Similar to:</span> " + linkList(s.similar);
        if (!s.broader.empty())
            out += "<br><span class=\"src\">A kind of:</span> " + linkList(s.broader);
        if (!s.opposites.empty())
            out += "<br><span class=\"src\">Opposite:</span> " + linkList(s.opposites);
        out += "</li>\n";
    }
    return out + "</ol>\n";
}

bool editorialLine(std::string_view line) {
    // "[1913 Webster]", "[PJC]", "[Webster 1913 Suppl.]": where a sense came from.
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    // Brackets at both ends, no inner '[', and under 40 characters: "[1913 Webster]" (14) is
    // dropped, while longer bracketed text stays as content.
    return line.size() > 2 && line.front() == '[' && line.back() == ']' &&
           line.find('[', 1) == std::string_view::npos && line.size() < 40;
}

// Text of the older dictionary with its "{Word}" cross-references made into links.
std::string linkedText(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        // A '{' with no '}' after it ends the linking, and the rest is escaped as plain text.
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            out += HtmlEscape(text.substr(i));
            break;
        }
        out += HtmlEscape(text.substr(i, open - i));
        const std::string target(text.substr(open + 1, close - open - 1));
        // Empty braces vanish; "{Cat}" becomes a link that searches for Cat.
        out += target.empty() ? std::string() : wordLink(target);
        i = close + 1;
    }
    return out;
}

std::string gcideBlock(const std::string& entry) {
    // Text that is not valid UTF-8 is converted as ISO-8859-1, where each byte is one character.
    std::string text = IsValidUtf8(entry) ? entry : std::string();
    if (text.empty())
        ToUtf8(entry, "iso-8859-1", text);
    std::string out;
    std::vector<std::string> paragraph;
    bool quote = false;
    const auto flush = [&] {
        if (paragraph.empty())
            return;
        std::string joined;
        for (const std::string& l : paragraph) {
            if (!joined.empty())
                joined += quote ? "<br>" : " ";
            joined += linkedText(l);
        }
        out += quote ? "<blockquote>" + joined + "</blockquote>\n" : "<p>" + joined + "</p>\n";
        paragraph.clear();
    };
    size_t start = 0;
    // The <= lets the last line be handled even with no newline at the end; the loop ends once
    // start has passed the size.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (editorialLine(line))
            continue;
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ')
            ++indent;
        line.remove_prefix(indent);
        // A blank line closes the current paragraph.
        if (line.empty()) {
            flush();
            continue;
        }
        // Quotations stand indented far past the senses.
        const bool isQuote = indent >= 9;
        // A switch between quote and sense lines closes the paragraph, so each one is a single
        // kind: quote lines are joined with <br>, sense lines with spaces.
        if (isQuote != quote)
            flush();
        quote = isQuote;
        paragraph.emplace_back(line);
    }
    flush();
    return out;
}

// True when every byte is below 0x80; such a query has nothing to fold.
bool ascii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::string FoldAccents(std::string_view text) {
    // U+00C0 to U+00FF by their bare letter; '\0' where there is none.
    static const char Latin1[] = "AAAAAAACEEEEIIII"
                                 "DNOOOOO\0OUUUUY\0s"
                                 "aaaaaaaceeeeiiii"
                                 "\0nooooo\0ouuuuy\0y";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only two-byte sequences led by 0xC3 are looked at; the second byte minus 0x80 indexes
        // the 64-entry table, and a zero entry leaves both bytes as they were. Every other byte,
        // other multibyte letters included, is copied.
        if (c == 0xC3 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0xBF) {
                const char bare = Latin1[next - 0x80];
                if (bare != '\0') {
                    out += bare;
                    ++i;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

DictionaryPages::Page DictionaryPages::Search(std::string_view query) const {
    Page page;
    std::string body = "<h1>Parlavox Dictionary</h1>\n<form action=\"/search\" method=\"get\">"
                       "<input name=\"q\" size=\"30\" value=\"" +
                       HtmlEscape(query) + "\"> <input type=\"submit\" value=\"Look up\"></form>\n";
    std::string blocks;
    if (!query.empty()) {
        // The query is looked up as typed first; folding is only a fallback.
        std::vector<WordNet::Group> groups = wordnet_.Lookup(query);
        if (groups.empty() && !ascii(query))
            groups = wordnet_.Lookup(FoldAccents(query));
        for (size_t g = 0; g < groups.size(); ++g) {
            blocks += "<table class=\"entry\"><tr><td>\n";
            // Only the first block carries the heading with the query's link and the help links;
            // later blocks get an empty heading.
            blocks +=
                g == 0 ? heading(query, groups[g].lemma) : std::string(BlockStart) + "</h2>\n";
            blocks += wordnetBlock(groups[g]);
            blocks += blockClose("WordNet 3.0");
        }
        if (groups.empty()) {
            auto entries = gcide_.Find(query);
            if (entries.empty() && !ascii(query))
                entries = gcide_.Find(FoldAccents(query));
            // At most 12 entries are shown.
            for (size_t e = 0; e < entries.size() && e < 12; ++e) {
                blocks += "<table class=\"entry\"><tr><td>\n";
                blocks += e == 0 ? heading(query, entries[e].headword)
                                 : std::string(BlockStart) + "</h2>\n";
                blocks += gcideBlock(gcide_.Text(entries[e]));
                blocks += blockClose("GCIDE");
            }
        }
    }
    // found is true when any block was built; an empty query builds none, and the prompt is shown
    // instead.
    page.found = !blocks.empty();
    if (page.found)
        body += blocks;
    else if (!query.empty())
        body += "<p>No entry was found for &ldquo;" + HtmlEscape(query) +
                "&rdquo;. Check the spelling, or try the word's base form.</p>\n";
    else
        body += "<p>Type an English word or phrase to look it up.</p>\n";
    // The title carries the query when there is one.
    page.html = PageFrame(query.empty() ? std::string("Parlavox Dictionary")
                                        : std::string(query) + " - Parlavox Dictionary",
                          body);
    return page;
}

} // namespace pvservice
