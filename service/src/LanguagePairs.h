#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pvservice {

// How the service answers one of the program's 23 pair codes.
enum class Route {
    Apertium, // one Apertium direction, or two through Spanish
    Gloss,    // word by word from a FreeDict dictionary
    None,     // no open data for this pair yet
};

struct LanguagePair {
    const char* code;   // the program's code, "en_fr"
    const char* source; // "English"
    const char* target; // "French"
    Route route;
    std::vector<std::string> modes; // Apertium modes in order (Route::Apertium)
    const char* glossary;           // FreeDict dictionary name (Route::Gloss)
    bool reversed = false;          // the dictionary read from its translations back
    const char* backup = "";        // the other direction's dictionary, read back for words
                                    // the first lacks (Route::Gloss)

    std::string name() const { return std::string(source) + " to " + target; }
};

// The 23 pairs, in the program's list order.
const std::vector<LanguagePair>& LanguagePairs();

const LanguagePair* FindPair(std::string_view code);

// Every Apertium mode some pair needs, once each.
std::vector<std::string> NeededModes();

struct Glossary {
    std::string name; // "eng-deu"
    bool reversed = false;
    std::string backup;
    std::string source; // "eng"
    std::string target; // "deu"
};

// Every FreeDict dictionary some pair needs, once each way it is read.
std::vector<Glossary> NeededGlossaries();

} // namespace pvservice
