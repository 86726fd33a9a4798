#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace pvservice {

// A language's Hunspell dictionary (Debian's hunspell-* packages), used only to take a word
// back to its dictionary forms ("gehe" -> "gehen", "honden" -> "hond"). The dictionary is
// read at the first word, not before: the service's idle footprint stays what it was.
// Safe from many threads (Hunspell itself is not, so one stem at a time).
class Stemmer {
public:
    // folder: where the .aff and .dic files are; name: "de_DE".
    Stemmer(std::string folder, std::string name);
    ~Stemmer();
    Stemmer(const Stemmer&) = delete;
    Stemmer& operator=(const Stemmer&) = delete;

    // The Hunspell dictionary name for a FreeDict language code ("deu" -> "de_DE"); empty
    // for a language with none.
    static std::string DictionaryFor(std::string_view language);

    // The word's dictionary forms in Hunspell's order, the word itself among them when it
    // is one ("livre": "livre", "livrer"); empty when the dictionary does not know the
    // word or is not installed.
    std::vector<std::string> Stems(std::string_view word) const;
    // False when the dictionary's files are missing (known after the first Stems).
    bool Available() const;

private:
    void load() const;

    std::string folder_;
    std::string name_;
    mutable std::once_flag loadOnce_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Hunspell> hunspell_;
};

} // namespace pvservice
