#pragma once

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pvservice {

// How often English words are met, from WordNet's sense counts (cntlist.rev: how many
// times each sense was tagged in its corpus), summed per word and part of speech. Read at
// the first question. Safe from many threads.
class EnglishCounts {
public:
    enum Pos { Noun, Verb, Adjective, Adverb, Any };

    explicit EnglishCounts(std::string wordnetFolder) : folder_(std::move(wordnetFolder)) {}

    // The count of a word or phrase ("mine car") as that part of speech; plural nouns and
    // inflected verbs are counted as their base form. 0 for a word WordNet never met.
    unsigned Count(std::string_view word, Pos pos = Any) const;
    // The part of speech a FreeDict grammar note names ("n", "adj", "v, intr").
    static Pos PosOf(std::string_view note);
    // The base forms WordNet lists for an irregular form ("children" -> "child", "went"
    // -> "go"); empty for any other word.
    std::vector<std::string> BaseForms(std::string_view word) const;

private:
    void load() const;
    unsigned countOf(const std::string& lemma, Pos pos) const;

    std::string folder_;
    mutable std::once_flag loadOnce_;
    mutable std::unordered_map<std::string, std::array<unsigned, Any + 1>> counts_;
    mutable std::unordered_map<std::string, std::vector<std::string>> irregular_;
};

} // namespace pvservice
