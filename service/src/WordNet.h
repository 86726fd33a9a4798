#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pvservice {

// WordNet 3.0 read straight from its data files (Debian's wordnet-base): the four index
// files held in memory from the first look-up on, synsets read by offset on demand, and the
// base-form rules and exception lists of WordNet's own "morphy". Read-only after Open, so safe from
// many threads (WordNet's C library keeps global state and is not).
class WordNet {
public:
    // One meaning.
    struct Sense {
        std::vector<std::string> synonyms; // the synset's other words
        std::string definition;
        std::vector<std::string> examples;
        std::vector<std::string> broader;   // hypernyms ("a kind of"), their first words
        std::vector<std::string> opposites; // antonyms of this word
        std::vector<std::string> similar;   // the head adjectives of a satellite
    };
    // The meanings of one base form in one part of speech, most frequent first.
    struct Group {
        char pos = 'n'; // n, v, a, r
        std::string lemma;
        std::vector<Sense> senses;
    };

    WordNet() = default;
    ~WordNet();
    WordNet(const WordNet&) = delete;
    WordNet& operator=(const WordNet&) = delete;

    bool Open(const std::string& folder);
    bool IsOpen() const { return data_[0] >= 0; }
    const std::string& Error() const { return error_; }

    // Every group a query reaches, nouns first: the word itself and its base forms.
    std::vector<Group> Lookup(std::string_view query) const;

    static const char* PosName(char pos);

private:
    struct Synset {
        std::vector<std::string> words;
        std::vector<std::pair<std::string, std::string>> pointers; // symbol, "offset pos s/t"
        std::string gloss;
    };

    static int posIndex(char pos);
    bool readLine(int posIdx, uint32_t offset, std::string& line) const;
    bool readSynset(char pos, uint32_t offset, Synset& out) const;
    std::string firstWordOf(const std::string& target) const;
    std::vector<std::string> baseForms(const std::string& word, int posIdx) const;

    void loadIndexes() const;

    std::string error_;
    std::string folder_;
    mutable std::once_flag indexOnce_;
    std::unordered_map<std::string, std::vector<uint32_t>> index_[4];
    std::unordered_map<std::string, std::vector<std::string>> exceptions_[4];
    int data_[4] = {-1, -1, -1, -1};
};

} // namespace pvservice
