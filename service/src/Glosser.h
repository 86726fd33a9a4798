#pragma once

#include "DictdDatabase.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pvservice {

// A word-by-word rendering through one FreeDict dictionary, for pairs no machine
// translation covers: each word becomes the first translation of its fullest entry
// (trying a few inflection endings of the source language when the word itself is not a
// headword); words the dictionary lacks and everything between words stay as they are.
// A dictionary read reversed (English to Russian for Russian to English) answers each
// word of its translations with the headword that gives it soonest.
class Glosser {
public:
    // name: "eng-deu"; folder: where the freedict-<name> files are. Nothing is read
    // until the first gloss.
    bool Open(const std::string& folder, const std::string& name, bool reversed = false);
    bool IsOpen() const { return dictionary_.IsOpen(); }
    const std::string& Error() const { return dictionary_.Error(); }

    std::string Gloss(std::string_view text) const;
    // One word's translation, empty when the dictionary has none.
    std::string Word(std::string_view word) const;

private:
    std::string lookup(std::string_view word) const;
    std::string lookupReversed(std::string_view word) const;
    void buildReversed() const;

    std::string source_; // the source language's code, "eng"
    bool reversed_ = false;
    DictdDatabase dictionary_;
    mutable std::once_flag reversedOnce_;
    // Reversed: a translation word, lower-cased, and the headword that gives it.
    mutable std::unordered_map<std::string, std::string> reversedWords_;
};

} // namespace pvservice
