/*
 * Keeps the Translator page's 23 directions in one static table, built on first use, and maps a
 * shown name back to its service code by a linear scan. Matching is exact and case-sensitive, so
 * the table's spellings must be used as they stand.
 */
#include "translation/LanguagePairs.h"

namespace LanguagePairs {

const std::array<Pair, 23>& All() {
    static const std::array<Pair, 23> pairs = {{
        {"Dutch to English", "nl_en"},     {"Dutch to French", "nl_fr"},
        {"English to Dutch", "en_nl"},     {"English to French", "en_fr"},
        {"English to German", "en_de"},    {"English to Italian", "en_it"},
        {"English to Portugese", "en_pt"}, {"English to Spanish", "en_es"},
        {"French to Dutch", "fr_nl"},      {"French to English", "fr_en"},
        {"French to German", "fr_de"},     {"French to Italian", "fr_it"},
        {"French to Portuguese", "fr_pt"}, {"French to Spanish", "fr_es"},
        {"German to English", "de_en"},    {"German to French", "de_fr"},
        {"Italian to English", "it_en"},   {"Italian to French", "it_fr"},
        {"Portugese to English", "pt_en"}, {"Portuguese to French", "pt_fr"},
        {"Russian to English", "ru_en"},   {"Spanish to English", "es_en"},
        {"Spanish to French", "es_fr"},
    }};
    return pairs;
}

// For example, "English to French" gives "en_fr", while "english to french" gives an empty string.
QString CodeFor(const QString& display) {
    for (const Pair& pair : All())
        if (display == QLatin1String(pair.display))
            return QString::fromLatin1(pair.code);
    return {};
}

} // namespace LanguagePairs
