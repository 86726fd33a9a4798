#pragma once

#include <string>
#include <string_view>

namespace pvservice {

// The closed-class words of the glossed languages (articles, pronouns, possessives,
// prepositions, conjunctions, the forms of "to be", "to have", the modal verbs and a few
// very common irregular verbs), one table of meanings with each language's forms, so
// every pair reads its own small source-to-target table from it. They are most of every
// sentence and the dictionaries answer them badly ("der" -> "that", "est" -> "east").
class GlossWords {
public:
    enum class Kind : char {
        Article,
        Subject, // a subject pronoun: what comes after it is a verb
        Verb,
        Drop, // says nothing on its own in the target ("ne" of "ne ... pas")
        Other,
    };

    // One meaning as one language writes it.
    struct Meaning {
        int row = -1;
        Kind kind = Kind::Other;
        bool Found() const { return row >= 0; }
    };

    // language: FreeDict's code, "eng", "deu", "nld", "fra" or "rus"; word: lower-case.
    static Meaning Find(std::string_view language, std::string_view word);
    // How `target` writes a meaning; empty when the word is dropped.
    static std::string Render(const Meaning& meaning, std::string_view target);
    // The meaning a word takes before a verb or at the end of a clause ("das" in "das ist"
    // is "that", not "the"), or after a subject pronoun or a verb ("zijn" in "wij zijn" is
    // "are", not "his"); the meaning itself when it has no such reading.
    static Meaning BeforeVerb(const Meaning& meaning);
    static Meaning AfterSubject(const Meaning& meaning);
};

} // namespace pvservice
