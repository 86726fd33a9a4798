/*
 * Keeps the fixed table of pair codes and how each one is served, and derives from it the lookups
 * and the lists of Apertium modes and FreeDict dictionaries the service must load. The table is a
 * function-local static built once on first use, so every pointer FindPair returns stays valid for
 * the rest of the program. NeededModes and NeededGlossaries walk the table in list order and keep
 * each item the first time it appears.
 */
#include "LanguagePairs.h"

#include <algorithm>

namespace pvservice {

namespace {

// Apertium modes as Debian 12's packages name them: apertium-eng-spa, apertium-fr-es,
// apertium-es-pt, apertium-spa-ita.
const char* const EnEs = "eng-spa";
const char* const EsEn = "spa-eng";
const char* const FrEs = "fr-es";
const char* const EsFr = "es-fr";
const char* const EsPt = "es-pt";
const char* const PtEs = "pt-es";
const char* const EsIt = "spa-ita";
const char* const ItEs = "ita-spa";

LanguagePair apertium(const char* code, const char* source, const char* target,
                      std::vector<std::string> modes) {
    // Aggregate initialization: glossary becomes the empty string, while reversed and backup keep
    // their member defaults, false and empty.
    return {code, source, target, Route::Apertium, std::move(modes), ""};
}

LanguagePair gloss(const char* code, const char* source, const char* target, const char* glossary,
                   bool reversed = false, const char* backup = "") {
    // Gloss pairs get an empty mode list; backup stays empty unless a pair names the other
    // direction's dictionary.
    return {code, source, target, Route::Gloss, {}, glossary, reversed, backup};
}

} // namespace

const std::vector<LanguagePair>& LanguagePairs() {
    // Initialized once, thread-safely under C++11 static rules. A pair with two modes runs them in
    // order through Spanish: en_fr runs eng-spa, then es-fr.
    static const std::vector<LanguagePair> pairs = {
        // The Dutch dictionaries are small (English to Dutch lacks "big"); each pair also
        // reads its other direction back. The German ones are large enough alone.
        gloss("nl_en", "Dutch", "English", "nld-eng", false, "eng-nld"),
        gloss("nl_fr", "Dutch", "French", "nld-fra", false, "fra-nld"),
        gloss("en_nl", "English", "Dutch", "eng-nld", false, "nld-eng"),
        apertium("en_fr", "English", "French", {EnEs, EsFr}),
        gloss("en_de", "English", "German", "eng-deu"),
        apertium("en_it", "English", "Italian", {EnEs, EsIt}),
        apertium("en_pt", "English", "Portuguese", {EnEs, EsPt}),
        apertium("en_es", "English", "Spanish", {EnEs}),
        gloss("fr_nl", "French", "Dutch", "fra-nld", false, "nld-fra"),
        apertium("fr_en", "French", "English", {FrEs, EsEn}),
        gloss("fr_de", "French", "German", "fra-deu"),
        apertium("fr_it", "French", "Italian", {FrEs, EsIt}),
        apertium("fr_pt", "French", "Portuguese", {FrEs, EsPt}),
        apertium("fr_es", "French", "Spanish", {FrEs}),
        gloss("de_en", "German", "English", "deu-eng"),
        gloss("de_fr", "German", "French", "deu-fra"),
        apertium("it_en", "Italian", "English", {ItEs, EsEn}),
        apertium("it_fr", "Italian", "French", {ItEs, EsFr}),
        apertium("pt_en", "Portuguese", "English", {PtEs, EsEn}),
        apertium("pt_fr", "Portuguese", "French", {PtEs, EsFr}),
        // Debian has no Russian to English data; the English to Russian dictionary read
        // from its translations back gives word-by-word glosses.
        gloss("ru_en", "Russian", "English", "eng-rus", true),
        apertium("es_en", "Spanish", "English", {EsEn}),
        apertium("es_fr", "Spanish", "French", {EsFr}),
    };
    return pairs;
}

// Linear scan with exact, case-sensitive matching; an unknown or empty code gives nullptr.
const LanguagePair* FindPair(std::string_view code) {
    for (const LanguagePair& pair : LanguagePairs())
        if (code == pair.code)
            return &pair;
    return nullptr;
}

std::vector<std::string> NeededModes() {
    std::vector<std::string> modes;
    // Deduplication by std::find keeps first-seen order: eng-spa enters with en_fr and is not
    // added again for en_it, en_pt or en_es.
    for (const LanguagePair& pair : LanguagePairs())
        for (const std::string& m : pair.modes)
            if (std::find(modes.begin(), modes.end(), m) == modes.end())
                modes.push_back(m);
    return modes;
}

std::vector<Glossary> NeededGlossaries() {
    std::vector<Glossary> needed;
    // A dictionary is keyed by name and reading direction together, so the same name read both
    // ways would give two entries. Only the first pair's backup is kept for a key.
    for (const LanguagePair& pair : LanguagePairs())
        if (pair.route == Route::Gloss &&
            std::none_of(needed.begin(), needed.end(), [&](const Glossary& g) {
                return g.name == pair.glossary && g.reversed == pair.reversed;
            }))
        {
            const std::string name = pair.glossary;
            // Splits at the first dash: "eng-deu" gives "eng" and "deu". With no dash, npos + 1
            // wraps to 0, so both halves are the whole name.
            const size_t dash = name.find('-');
            const std::string first = name.substr(0, dash), second = name.substr(dash + 1);
            // A reversed dictionary swaps the halves: ru_en reads "eng-rus" with source "rus" and
            // target "eng".
            needed.push_back({name, pair.reversed, pair.backup, pair.reversed ? second : first,
                              pair.reversed ? first : second});
        }
    return needed;
}

} // namespace pvservice
