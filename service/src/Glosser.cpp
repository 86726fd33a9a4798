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
    // Russian: case and plural endings of nouns and adjectives, back to the
    // dictionary's form (most often the bare stem, "-а" or "-ый").
    static const std::vector<std::pair<std::string, std::string>> rus = {
        {"\u0430\u043c\u0438", ""},
        {"\u044f\u043c\u0438", "\u044c"},
        {"\u043e\u0433\u043e", "\u044b\u0439"},
        {"\u043e\u043c\u0443", "\u044b\u0439"},
        {"\u044b\u0445", "\u044b\u0439"},
        {"\u0430\u0445", ""},
        {"\u043e\u0432", ""},
        {"\u043e\u043c", ""},
        {"\u0430\u043c", ""},
        {"\u043e\u0439", "\u0430"},
        {"\u0435\u0439", "\u044c"},
        {"\u044b", ""},
        {"\u044b", "\u0430"},
        {"\u0438", "\u0430"},
        {"\u0438", "\u044c"},
        {"\u0443", "\u0430"},
        {"\u0443", ""},
        {"\u0435", "\u0430"},
        {"\u0435", ""},
        {"\u0430", ""},
        {"\u044e", "\u044f"},
        {"\u044f", "\u044c"}};
    static const std::vector<std::pair<std::string, std::string>> none;
    if (lang == "eng")
        return eng;
    if (lang == "fra")
        return fra;
    if (lang == "deu")
        return deu;
    if (lang == "nld")
        return nld;
    if (lang == "rus")
        return rus;
    return none;
}

// Lower-cases ASCII and Cyrillic letters (the two-byte UTF-8 ones); other bytes stay.
std::string foldCase(std::string_view text) {
    std::string out = AsciiLower(text);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const auto a = static_cast<unsigned char>(out[i]);
        const auto b = static_cast<unsigned char>(out[i + 1]);
        if (a != 0xD0 && a != 0xD1)
            continue;
        unsigned cp = ((a & 0x1Fu) << 6) | (b & 0x3Fu);
        if (cp >= 0x410 && cp <= 0x42F)
            cp += 0x20; // А-Я
        else if (cp >= 0x400 && cp <= 0x40F)
            cp += 0x50; // Ѐ-Џ
        out[i] = static_cast<char>(0xC0 | (cp >> 6));
        out[i + 1] = static_cast<char>(0x80 | (cp & 0x3F));
        ++i;
    }
    return out;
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

bool Glosser::Open(const std::string& folder, const std::string& name, bool reversed) {
    const size_t dash = name.find('-');
    reversed_ = reversed;
    source_ = reversed && dash != std::string::npos ? name.substr(dash + 1) : name.substr(0, dash);
    return dictionary_.Open(folder + "/freedict-" + name, !reversed);
}

void Glosser::buildReversed() const {
    // Each translation word keeps the headword where it comes soonest: in the earliest
    // sense, then the nearest the front of its line; ties go to the shorter headword.
    std::unordered_map<std::string, std::pair<size_t, std::string>> best;
    const std::string all = dictionary_.Contents();
    for (const DictdDatabase::Entry& e : dictionary_.All()) {
        if (e.offset >= all.size() || e.headword.rfind("00", 0) == 0)
            continue;
        const std::string text = all.substr(e.offset, e.length);
        std::string_view rest(text);
        // The headword as written ("Moscow /.../"); the index has it lower-cased.
        std::string_view head = rest.substr(0, rest.find('\n'));
        head = trimmed(head.substr(0, head.find(" /")));
        rest.remove_prefix(std::min(rest.size(), rest.find('\n') + 1));
        if (head.empty())
            continue;
        size_t rank = 0;
        while (!rest.empty()) {
            std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            line = trimmed(line);
            size_t digits = 0;
            while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
                ++digits;
            if (digits > 0 && digits < line.size() && line[digits] == '.')
                line = trimmed(line.substr(digits + 1));
            while (!line.empty()) {
                const size_t cut = line.find_first_of(",;");
                const std::string_view piece = trimmed(line.substr(0, cut));
                line.remove_prefix(cut == std::string_view::npos ? line.size() : cut + 1);
                // Only one-word translations: a gloss asks for single words.
                if (piece.empty() || piece.find(' ') != std::string_view::npos)
                    continue;
                const std::string key = foldCase(piece);
                const size_t score = rank * 64 + head.size();
                const auto found = best.find(key);
                if (found == best.end() || score < found->second.first)
                    best[key] = {score, std::string(head)};
                ++rank;
            }
            rank += 8;
        }
    }
    for (auto& [word, choice] : best)
        reversedWords_.emplace(word, std::move(choice.second));
}

std::string Glosser::lookupReversed(std::string_view word) const {
    std::call_once(reversedOnce_, [this] { buildReversed(); });
    const auto found = reversedWords_.find(foldCase(word));
    return found == reversedWords_.end() ? std::string() : found->second;
}

std::string Glosser::lookup(std::string_view word) const {
    if (reversed_)
        return lookupReversed(word);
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
    const std::string lower = foldCase(word);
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
