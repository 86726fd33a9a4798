/*
 * Loads WordNet's sense counts and exception lists once, on the first call to Count or BaseForms,
 * into two maps that are only read afterwards. Count turns a word into WordNet's lemma form and
 * looks it up, falling back to irregular bases and then to plural endings. BaseForms returns the
 * irregular bases, and PosOf maps a grammar note to a Pos.
 */
#include "EnglishCounts.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace pvservice {

void EnglishCounts::load() const {
    // Lines: "sense_key sense_number tag_count", the key "lemma%type:..." with type
    // 1 noun, 2 verb, 3 adjective, 4 adverb, 5 satellite adjective.
    std::ifstream in(folder_ + "/cntlist.rev");
    // If a file is missing, the failed stream ends getline at once; the maps stay empty and every
    // count is 0.
    std::string line;
    while (std::getline(in, line)) {
        // The lemma runs to the first '%' and the count is the last field: "dog%1:05:00:: 1 42"
        // adds 42 to dog's Noun and Any.
        const size_t percent = line.find('%');
        const size_t space = line.rfind(' ');
        if (percent == std::string::npos || space == std::string::npos || percent + 1 >= line.size())
            continue;
        const char type = line[percent + 1];
        // Types 3 and 5, and any other character, fall to Adjective.
        const Pos pos = type == '1'   ? Noun
                        : type == '2' ? Verb
                        : type == '4' ? Adverb
                                      : Adjective;
        const unsigned count = static_cast<unsigned>(std::strtoul(line.c_str() + space + 1, nullptr, 10));
        // operator[] creates a zeroed array for a new lemma, so the counts of its senses add up.
        auto& slot = counts_[line.substr(0, percent)];
        slot[pos] += count;
        slot[Any] += count;
    }
    // The exception lists: "inflected base [base...]", one per part of speech.
    for (const char* list : {"noun.exc", "verb.exc", "adj.exc"}) {
        std::ifstream exc(folder_ + "/" + list);
        while (std::getline(exc, line)) {
            const size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            // A form listed in more than one file gets all its bases appended under one key.
            auto& bases = irregular_[line.substr(0, space)];
            size_t at = space + 1;
            while (at < line.size()) {
                // Clamping npos to the line size takes the last token and ends the loop; next > at
                // skips empty tokens from repeated spaces.
                const size_t next = std::min(line.find(' ', at), line.size());
                if (next > at)
                    bases.push_back(line.substr(at, next - at));
                at = next + 1;
            }
        }
    }
}

std::vector<std::string> EnglishCounts::BaseForms(std::string_view word) const {
    // call_once makes every thread wait until load has finished, after which the maps are only
    // read.
    std::call_once(loadOnce_, [this] { load(); });
    // Only ASCII letters are lowered, and spaces stay, unlike in Count.
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    const auto found = irregular_.find(lower);
    return found == irregular_.end() ? std::vector<std::string>() : found->second;
}

EnglishCounts::Pos EnglishCounts::PosOf(std::string_view note) {
    // Only the text before the first comma counts: "v, intr" gives Verb; unknown notes give Any.
    note = note.substr(0, note.find(','));
    if (note == "n" || note == "masc" || note == "fem" || note == "neut" || note == "pl" ||
        note == "m" || note == "f" || note == "nm" || note == "nf")
        return Noun;
    if (note == "v")
        return Verb;
    if (note == "adj")
        return Adjective;
    if (note == "adv")
        return Adverb;
    return Any;
}

unsigned EnglishCounts::countOf(const std::string& lemma, Pos pos) const {
    const auto found = counts_.find(lemma);
    return found == counts_.end() ? 0 : found->second[pos];
}

unsigned EnglishCounts::Count(std::string_view word, Pos pos) const {
    std::call_once(loadOnce_, [this] { load(); });
    std::string lemma;
    for (const char c : word)
        lemma += c == ' ' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (const unsigned n = countOf(lemma, pos))
        return n;
    // Tried only when the exact lemma has no count; the first base with a nonzero count wins.
    if (const auto irregular = irregular_.find(lemma); irregular != irregular_.end())
        for (const std::string& base : irregular->second)
            if (const unsigned n = countOf(base, pos))
                return n;
    // "parents", "boxes", "cities": WordNet counts the base form.
    const auto endsWith = [&](std::string_view end) {
        // The ending must leave at least two letters, so "is" or "as" are never cut.
        return lemma.size() > end.size() + 1 &&
               lemma.compare(lemma.size() - end.size(), end.size(), end) == 0;
    };
    const std::string cut = lemma.substr(0, lemma.size() - (lemma.empty() ? 0 : 1));
    // "cities" gives the count of "city", and that answer stands even when it is 0.
    if (endsWith("ies"))
        return countOf(lemma.substr(0, lemma.size() - 3) + "y", pos);
    // "boxes" gives "box"; "horses" finds no "hors", falls to the "s" rule and gives "horse".
    if (endsWith("es") && countOf(lemma.substr(0, lemma.size() - 2), pos))
        return countOf(lemma.substr(0, lemma.size() - 2), pos);
    if (endsWith("s"))
        return countOf(cut, pos);
    return 0;
}

} // namespace pvservice
