/*
 * Looks up English words in the WordNet database files and gathers, for each part of speech, the
 * senses a word has: definition, examples, synonyms, broader terms, opposites and similar words.
 * Open must succeed first: it opens the four data files, which are then read by byte offset with
 * pread. pread uses no shared file position. The index and exception files are parsed into maps
 * only at the first Lookup, under a once-flag. Lookup reduces the query to base forms with the
 * exception lists and suffix rules, then follows each base form's synset offsets into the data
 * files and decodes their pointers.
 */
#include "WordNet.h"

#include "DictdDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pvservice {

namespace {

// Parallel arrays in posIndex order: noun, verb, adjective, adverb.
const char* const PosFiles[4] = {"noun", "verb", "adj", "adv"};
const char PosChars[4] = {'n', 'v', 'a', 'r'};

// A run of spaces counts as one separator and no empty field is produced. Example: " a  b " gives
// {"a", "b"}.
std::vector<std::string_view> splitSpaces(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > start)
            parts.push_back(s.substr(start, i - start));
    }
    return parts;
}

// "ice_cream" to "ice cream"; adjective markers such as "(a)" or "(ip)" dropped.
std::string displayWord(std::string_view w) {
    // Without a "(" the whole word is kept. Example: "tall(a)" becomes "tall".
    std::string out(w.substr(0, w.find('(')));
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// Lower-cases ASCII letters only; other bytes pass unchanged. Example: "Ice Cream" becomes
// "ice_cream", the form the index files use.
std::string indexForm(std::string_view query) {
    std::string out;
    for (const char c : query) {
        if (c == ' ')
            out += '_';
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else
            out += c;
    }
    return out;
}

// morphy's detachment rules: ending, replacement.
const std::vector<std::pair<std::string, std::string>> Rules[4] = {
    {{"s", ""},
     {"ses", "s"},
     {"xes", "x"},
     {"zes", "z"},
     {"ches", "ch"},
     {"shes", "sh"},
     {"men", "man"},
     {"ies", "y"}},
    {{"s", ""},
     {"ies", "y"},
     {"es", "e"},
     {"es", ""},
     {"ed", "e"},
     {"ed", ""},
     {"ing", "e"},
     {"ing", ""}},
    {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
    {}};

} // namespace

// Closes only the non-negative descriptors.
WordNet::~WordNet() {
    for (int fd : data_)
        if (fd >= 0)
            close(fd);
}

// Adjective satellites ('s') share the adjective files.
int WordNet::posIndex(char pos) {
    switch (pos) {
    case 'n':
        return 0;
    case 'v':
        return 1;
    case 'a':
    case 's':
        return 2;
    case 'r':
        return 3;
    default:
        return -1;
    }
}

// Returns an empty name for any other letter, 's' included.
const char* WordNet::PosName(char pos) {
    switch (pos) {
    case 'n':
        return "noun";
    case 'v':
        return "verb";
    case 'a':
        return "adjective";
    case 'r':
        return "adverb";
    default:
        return "";
    }
}

// The index files are only checked for reading here, because loadIndexes parses them later. Open
// stops at the first failure and records it in error_.
bool WordNet::Open(const std::string& folder) {
    folder_ = folder;
    for (int p = 0; p < 4; ++p) {
        const std::string indexPath = folder + "/index." + PosFiles[p];
        if (access(indexPath.c_str(), R_OK) != 0) {
            error_ = "cannot open " + indexPath;
            return false;
        }
        const std::string dataPath = folder + "/data." + PosFiles[p];
        data_[p] = open(dataPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (data_[p] < 0) {
            error_ = "cannot open " + dataPath + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

void WordNet::loadIndexes() const {
    // The indexes hold some 20 MiB: read at the first look-up, not for a service that
    // may never be asked. Only this fills them, before any reader sees them.
    std::call_once(indexOnce_, [this] {
        auto* self = const_cast<WordNet*>(this);
        for (int p = 0; p < 4; ++p) {
            std::ifstream in(folder_ + "/index." + PosFiles[p]);
            std::string line;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == ' ')
                    continue; // the licence at the top
                const auto f = splitSpaces(line);
                // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offsets...
                if (f.size() < 6)
                    continue;
                // Index line fields follow the layout below. Example: with p_cnt 5, fields 4 to 8
                // are pointer symbols, 9 and 10 are the two counts, and the offsets start at 4 + 5
                // + 2 = 11.
                const size_t pointerCount = std::strtoul(std::string(f[3]).c_str(), nullptr, 10);
                const size_t first = 4 + pointerCount + 2;
                if (first > f.size())
                    continue;
                std::vector<uint32_t> offsets;
                for (size_t i = first; i < f.size(); ++i)
                    offsets.push_back(static_cast<uint32_t>(
                        std::strtoul(std::string(f[i]).c_str(), nullptr, 10)));
                // emplace keeps the first entry when a lemma repeats.
                self->index_[p].emplace(std::string(f[0]), std::move(offsets));
            }
            // Each exception line is an inflected form followed by its base forms. A form listed
            // again appends further bases.
            std::ifstream exc(folder_ + "/" + PosFiles[p] + ".exc");
            while (std::getline(exc, line)) {
                const auto f = splitSpaces(line);
                if (f.size() < 2)
                    continue;
                auto& bases = self->exceptions_[p][std::string(f[0])];
                for (size_t i = 1; i < f.size(); ++i)
                    bases.emplace_back(f[i]);
            }
        }
    });
}

// Reads 4096-byte chunks from the offset until a newline, giving up once the line reaches 1 MiB. A
// read interrupted by a signal is retried. At end of file the function succeeds only if something
// was read.
bool WordNet::readLine(int posIdx, uint32_t offset, std::string& line) const {
    line.clear();
    char buffer[4096];
    uint64_t at = offset;
    while (line.size() < (1u << 20)) {
        const ssize_t n = pread(data_[posIdx], buffer, sizeof buffer, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return !line.empty();
        const char* nl =
            static_cast<const char*>(std::memchr(buffer, '\n', static_cast<size_t>(n)));
        if (nl) {
            line.append(buffer, static_cast<size_t>(nl - buffer));
            return true;
        }
        line.append(buffer, static_cast<size_t>(n));
        at += static_cast<uint64_t>(n);
    }
    return false;
}

bool WordNet::readSynset(char pos, uint32_t offset, Synset& out) const {
    const int p = posIndex(pos);
    std::string line;
    if (p < 0 || !readLine(p, offset, line))
        return false;
    // Everything before " | " is the fields and everything after is the gloss. Without a bar the
    // gloss is empty.
    const size_t bar = line.find(" | ");
    const std::string_view head = std::string_view(line).substr(0, bar);
    out.gloss = bar == std::string::npos ? std::string() : line.substr(bar + 3);
    while (!out.gloss.empty() && out.gloss.back() == ' ')
        out.gloss.pop_back();
    const auto f = splitSpaces(head);
    // offset lex_filenum ss_type w_cnt (word lex_id)... p_cnt (ptr offset pos s/t)...
    if (f.size() < 4 || std::strtoul(std::string(f[0]).c_str(), nullptr, 10) != offset)
        return false;
    // w_cnt is written in hexadecimal in the data files. Example: "0a" means 10 words.
    const size_t words = std::strtoul(std::string(f[3]).c_str(), nullptr, 16);
    size_t i = 4;
    // Each word is followed by its lex_id, hence the step of two.
    for (size_t w = 0; w < words && i + 1 < f.size(); ++w, i += 2)
        out.words.push_back(displayWord(f[i]));
    if (i >= f.size())
        return true;
    const size_t pointers = std::strtoul(std::string(f[i]).c_str(), nullptr, 10);
    ++i;
    // A pointer is four fields: symbol, offset, part of speech and source/target. The last three
    // are kept together as one target string.
    for (size_t k = 0; k < pointers && i + 3 < f.size(); ++k, i += 4) {
        out.pointers.emplace_back(std::string(f[i]), std::string(f[i + 1]) + ' ' +
                                                         std::string(f[i + 2]) + ' ' +
                                                         std::string(f[i + 3]));
    }
    return true;
}

// The target is "offset pos source/target". Its part-of-speech letter selects which data file to
// read.
std::string WordNet::firstWordOf(const std::string& target) const {
    const auto f = splitSpaces(target);
    if (f.size() < 2 || f[1].empty())
        return {};
    Synset s;
    if (!readSynset(f[1][0],
                    static_cast<uint32_t>(std::strtoul(std::string(f[0]).c_str(), nullptr, 10)),
                    s) ||
        s.words.empty())
        return {};
    return s.words.front();
}

// Tries the word itself, then its exception bases, then each suffix rule, each rule applied once
// to the original word. Only forms found in the index are kept, without duplicates.
std::vector<std::string> WordNet::baseForms(const std::string& word, int p) const {
    std::vector<std::string> forms;
    const auto add = [&](const std::string& w) {
        if (index_[p].count(w) && std::find(forms.begin(), forms.end(), w) == forms.end())
            forms.push_back(w);
    };
    add(word);
    if (const auto e = exceptions_[p].find(word); e != exceptions_[p].end())
        for (const std::string& base : e->second)
            add(base);
    for (const auto& [ending, replacement] : Rules[p])
        if (word.size() > ending.size() &&
            word.compare(word.size() - ending.size(), ending.size(), ending) == 0)
            add(word.substr(0, word.size() - ending.size()) + replacement);
    return forms;
}

std::vector<WordNet::Group> WordNet::Lookup(std::string_view query) const {
    std::vector<Group> groups;
    if (!IsOpen())
        return groups;
    // The indexes must be loaded before baseForms and index_ are used below.
    loadIndexes();
    const std::string word = indexForm(query);
    for (int p = 0; p < 4; ++p) {
        for (const std::string& lemma : baseForms(word, p)) {
            Group group;
            group.pos = PosChars[p];
            group.lemma = displayWord(lemma);
            // at always finds the lemma, since baseForms returns only lemmas present in index_[p].
            for (const uint32_t offset : index_[p].at(lemma)) {
                Synset s;
                if (!readSynset(PosChars[p], offset, s))
                    continue;
                Sense sense;
                // self is the 1-based position of the looked-up lemma among the synset's words, or
                // 0. It matches the source number that lexical pointers carry.
                size_t self = 0;
                for (size_t w = 0; w < s.words.size(); ++w) {
                    if (AsciiLower(s.words[w]) == AsciiLower(group.lemma))
                        self = w + 1;
                    else
                        sense.synonyms.push_back(s.words[w]);
                }
                // The gloss: a definition, then examples in double quotes after "; ".
                const size_t quote = s.gloss.find("; \"");
                sense.definition = s.gloss.substr(0, quote);
                // With no "; \"" the whole gloss is the definition and the loop does not run.
                // Otherwise each pair of double quotes yields one example, and an unmatched quote
                // ends the loop.
                for (size_t at = quote; at != std::string::npos;) {
                    const size_t open = s.gloss.find('"', at);
                    const size_t close =
                        open == std::string::npos ? open : s.gloss.find('"', open + 1);
                    if (close == std::string::npos)
                        break;
                    sense.examples.push_back(s.gloss.substr(open + 1, close - open - 1));
                    at = close + 1;
                }
                for (const auto& [symbol, target] : s.pointers) {
                    // The source/target field is four hex digits: the high byte is the source word
                    // number, the low byte the target word number. Example: "0102" means word 1 to
                    // word 2, and "0000" links whole synsets.
                    const unsigned st = static_cast<unsigned>(
                        std::strtoul(target.substr(target.rfind(' ') + 1).c_str(), nullptr, 16));
                    // Hypernyms and instance hypernyms both count as broader terms, at most three
                    // per sense.
                    if (symbol == "@" || symbol == "@i") {
                        if (sense.broader.size() < 3)
                            sense.broader.push_back(firstWordOf(target));
                    } else if (symbol == "!" && (st >> 8) == self) {
                        // Antonyms are lexical: the target word of this very word.
                        const auto f = splitSpaces(target);
                        Synset t;
                        // which is the 1-based number of the opposite word within the target
                        // synset.
                        const size_t which = st & 0xFF;
                        if (f.size() >= 2 && !f[1].empty() &&
                            readSynset(f[1][0],
                                       static_cast<uint32_t>(
                                           std::strtoul(std::string(f[0]).c_str(), nullptr, 10)),
                                       t) &&
                            which >= 1 && which <= t.words.size())
                            sense.opposites.push_back(t.words[which - 1]);
                    } else if (symbol == "&" && sense.similar.size() < 3) {
                        sense.similar.push_back(firstWordOf(target));
                    }
                }
                group.senses.push_back(std::move(sense));
            }
            // A base form whose synsets could not be read yields no group.
            if (!group.senses.empty())
                groups.push_back(std::move(group));
        }
    }
    return groups;
}

} // namespace pvservice
