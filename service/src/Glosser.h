#pragma once

#include "DictdDatabase.h"

#include <string>
#include <string_view>

namespace pvservice {

// A word-by-word rendering through one FreeDict dictionary, for pairs no machine
// translation covers: each word becomes the first translation of its fullest entry
// (trying a few inflection endings of the source language when the word itself is not a
// headword); words the dictionary lacks and everything between words stay as they are.
class Glosser {
public:
    // name: "eng-deu"; folder: where the freedict-<name> files are.
    bool Open(const std::string& folder, const std::string& name);
    bool IsOpen() const { return dictionary_.IsOpen(); }
    const std::string& Error() const { return dictionary_.Error(); }

    std::string Gloss(std::string_view text) const;
    // One word's translation, empty when the dictionary has none.
    std::string Word(std::string_view word) const;

private:
    std::string lookup(std::string_view word) const;

    std::string source_; // the source language's code, "eng"
    DictdDatabase dictionary_;
};

} // namespace pvservice
