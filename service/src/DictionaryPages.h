#pragma once

#include "DictdDatabase.h"
#include "WordNet.h"

#include <string>
#include <string_view>

namespace pvservice {

// The dictionary's search page for one word, as the program cuts it: every part of
// speech (or every entry of the older dictionary) is one block that opens with
// `<h2 style="margin-bottom: 2em;">` and is closed by `<td width="120" align="center">`.
// Inside: links to other words as "?q=WORD", the shown word's own link holding the word
// and "%3D", and the "Pronunciation Key" and search-tips links. A word with no entry gets
// a page without any block.
class DictionaryPages {
public:
    DictionaryPages(const WordNet& wordnet, const DictdDatabase& gcide)
        : wordnet_(wordnet), gcide_(gcide) {}

    struct Page {
        bool found = false;
        std::string html;
    };
    // query: the word as decoded from the address, UTF-8.
    Page Search(std::string_view query) const;

private:
    const WordNet& wordnet_;
    const DictdDatabase& gcide_;
};

// Folds the accented Latin letters to their bare ASCII letter ("café" to "cafe"); other
// text stays.
std::string FoldAccents(std::string_view text);

} // namespace pvservice
