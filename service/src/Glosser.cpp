#include "Glosser.h"

#include <algorithm>
#include <utility>

namespace pvservice {

namespace {

// A byte that belongs to a word: ASCII letters and digits, apostrophes and hyphens
// inside, and every byte of a multi-byte UTF-8 character (letters in these languages).
bool wordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// A few inflection endings per source language, longest first, with what replaces them.
const std::vector<std::pair<std::string, std::string>>& endingsOf(const std::string& lang) {
    static const std::vector<std::pair<std::string, std::string>> eng = {
        {"ies", "y"}, {"ing", ""}, {"ing", "e"}, {"ied", "y"}, {"es", ""},
        {"ed", ""},   {"ed", "e"}, {"'s", ""},   {"s", ""}};
    static const std::vector<std::pair<std::string, std::string>> fra = {
        {"aux", "al"}, {"es", "e"}, {"es", ""}, {"s", ""}, {"x", ""}, {"e", ""}};
    static const std::vector<std::pair<std::string, std::string>> deu = {
        {"en", ""}, {"er", ""}, {"es", ""}, {"em", ""}, {"e", ""}, {"n", ""}, {"s", ""}};
    static const std::vector<std::pair<std::string, std::string>> nld = {
        {"en", ""}, {"'s", ""}, {"s", ""}, {"e", ""}};
    static const std::vector<std::pair<std::string, std::string>> none;
    if (lang == "eng")
        return eng;
    if (lang == "fra")
        return fra;
    if (lang == "deu")
        return deu;
    if (lang == "nld")
        return nld;
    return none;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The first translation in an entry: the line after the headword line, without a sense
// number, up to the first comma, grammar note "<...>", domain "[...]" or next sense.
std::string firstTranslation(const std::string& entry) {
    size_t start = entry.find('\n');
    while (start != std::string::npos) {
        const size_t end = entry.find('\n', start + 1);
        std::string_view line = trimmed(std::string_view(entry).substr(
            start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
        start = end;
        if (line.empty() || line.substr(0, 5) == "Note:" || line.front() == '"' ||
            line.substr(0, 4) == "see:" || line.substr(0, 8) == "Synonym")
            continue;
        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        if (digits > 0 && digits + 1 < line.size() && line[digits] == '.')
            line = trimmed(line.substr(digits + 1));
        size_t cut = line.size();
        for (const char* stop : {",", ";", " <", " [", " (", " 2."})
            cut = std::min(cut, line.find(stop));
        line = trimmed(line.substr(0, cut));
        if (!line.empty())
            return std::string(line);
    }
    return {};
}

} // namespace

bool Glosser::Open(const std::string& folder, const std::string& name) {
    source_ = name.substr(0, name.find('-'));
    return dictionary_.Open(folder + "/freedict-" + name, true);
}

std::string Glosser::lookup(std::string_view word) const {
    const auto entries = dictionary_.Find(word);
    // Entries filed under the word as another entry's abbreviation ("CAT" for computed
    // axial tomography) do not start with it and are passed over. Among the rest, the
    // translation most entries agree on wins ("and": two say "und", one "sowie", one
    // "wobei"), then the one with the fullest entries, which is the everyday sense far
    // more often than the first.
    struct Vote {
        int count = 0;
        uint64_t size = 0;
    };
    std::vector<std::pair<std::string, Vote>> votes;
    size_t read = 0;
    for (const auto& e : entries) {
        if (++read > 24)
            break;
        const std::string text = dictionary_.Text(e);
        const std::string head = AsciiLower(text.substr(0, e.headword.size()));
        const char after = text.size() > e.headword.size() ? text[e.headword.size()] : '\n';
        if (head != AsciiLower(e.headword) || (after != ' ' && after != '\n' && after != '/'))
            continue;
        const std::string t = firstTranslation(text);
        if (t.empty())
            continue;
        auto it =
            std::find_if(votes.begin(), votes.end(), [&](const auto& v) { return v.first == t; });
        if (it == votes.end()) {
            votes.emplace_back(t, Vote{});
            it = votes.end() - 1;
        }
        it->second.count += e.headword == word ? 2 : 1;
        it->second.size += e.length;
    }
    const auto best =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) {
            return a.second.count != b.second.count ? a.second.count < b.second.count
                                                    : a.second.size < b.second.size;
        });
    return best == votes.end() ? std::string() : best->first;
}

std::string Glosser::Word(std::string_view word) const {
    std::string found = lookup(word);
    if (!found.empty())
        return found;
    const std::string lower = AsciiLower(word);
    for (const auto& [ending, replacement] : endingsOf(source_)) {
        if (lower.size() <= ending.size() + 1 ||
            lower.compare(lower.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        found = lookup(lower.substr(0, lower.size() - ending.size()) + replacement);
        if (!found.empty())
            return found;
    }
    return {};
}

std::string Glosser::Gloss(std::string_view text) const {
    std::string out;
    out.reserve(text.size() * 2);
    size_t i = 0;
    while (i < text.size()) {
        if (!wordByte(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() &&
               (wordByte(static_cast<unsigned char>(text[end])) ||
                ((text[end] == '\'' || text[end] == '-') && end + 1 < text.size() &&
                 wordByte(static_cast<unsigned char>(text[end + 1])))))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        const std::string translated = Word(word);
        out += translated.empty() ? std::string(word) : translated;
        i = end;
    }
    return out;
}

} // namespace pvservice
