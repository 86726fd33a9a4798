#pragma once

#include "DictdDatabase.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pvservice {

class EnglishCounts;
class Stemmer;

// A word-by-word rendering through FreeDict, for pairs no machine translation covers.
// Each word is looked for in our own table of closed-class words first (articles,
// pronouns, prepositions, "to be" and the like), then in the dictionary as written and as
// its dictionary forms (Hunspell's stems: "gehe" -> "gehen"), then in a second dictionary
// of the other direction read back, where a pair has one. Of a word's translations the
// one a reader expects wins: senses with a domain label ("[zool.]") only when no plain one
// is there, into English the word most used (WordNet's counts), into other languages the
// dictionary's own order. Words found nowhere, and everything between words, stay as they
// are. A dictionary read reversed (English to Russian for Russian to English) answers
// each word of its translations with the headword that gives it soonest.
class Glosser {
public:
    // What helps a glosser: the source language's stemmer, English word counts (used
    // when the target is English). Either may be missing; both outlive the glosser.
    struct Aids {
        const Stemmer* stemmer = nullptr;
        const EnglishCounts* english = nullptr;
    };

    Glosser();
    ~Glosser();
    Glosser(const Glosser&) = delete;
    Glosser& operator=(const Glosser&) = delete;

    // name: "eng-deu"; folder: where the freedict-<name> files are; backup: a dictionary
    // of the other direction ("nld-eng" for "eng-nld"), read back for words the first
    // lacks. Nothing is read until the first gloss.
    bool Open(const std::string& folder, const std::string& name, bool reversed = false,
              const std::string& backup = {});
    void Use(Aids aids) { aids_ = aids; }
    bool IsOpen() const;
    const std::string& Error() const { return error_; }

    std::string Gloss(std::string_view text) const;
    // One word's translation out of context, empty when there is none.
    std::string Word(std::string_view word) const;

    // One translation an entry offers, as the dictionary orders them.
    struct Candidate {
        std::string text;
        std::string grammar;  // the grammar note, "n", "adj"
        bool labelled = false; // under a domain or usage label
        int sense = 0;         // the sense's place in its entry
        int place = 0;         // the translation's place in its sense
    };
    // The translations of one dictionary entry (its text as stored).
    static std::vector<Candidate> Candidates(std::string_view entry);

private:
    struct Source;

    // What the words around tell about one: that a German word is not a noun (written
    // small inside a sentence), that it is one (after an article, before a clause's end),
    // that it is a verb (after a subject pronoun).
    struct Hints {
        bool caseMatters = false;
        bool noun = false;
        bool verb = false; // after a subject pronoun
    };
    std::string dictionaryWord(std::string_view word, bool sentenceStart, Hints hints) const;
    std::string hyphenated(std::string_view word) const;
    std::string lookup(const Source& source, const std::string& form, Hints hints) const;
    std::string lookupForward(const Source& source, const std::string& form, Hints hints) const;
    std::string lookupReversed(const Source& source, const std::string& form) const;

    std::string source_; // the source language's code, "eng"
    std::string target_;
    std::string error_;
    std::unique_ptr<Source> main_;
    std::unique_ptr<Source> backup_;
    Aids aids_;
};

} // namespace pvservice
