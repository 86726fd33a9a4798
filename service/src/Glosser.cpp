#include "Glosser.h"

#include "EnglishCounts.h"
#include "GlossWords.h"
#include "Stemmer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pvservice {

struct Glosser::Source {
    DictdDatabase dictionary;
    bool reversed = false;
    std::once_flag reversedOnce;
    // Reversed: a translation word, lower-cased, and the headword that gives it.
    std::unordered_map<std::string, std::string> reversedWords;
};

namespace {

// A byte that belongs to a word: ASCII letters and digits, apostrophes and hyphens
// inside, and every byte of a multi-byte UTF-8 character (letters in these languages).
bool wordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// Used when a language's Hunspell dictionary is not installed or has no stem for a word:
// a few inflection endings per source language, longest first, with what replaces them.
const std::vector<std::pair<std::string, std::string>>& endingsOf(const std::string& lang) {
    static const std::vector<std::pair<std::string, std::string>> eng = {
        {"ies", "y"}, {"ing", ""}, {"ing", "e"}, {"ied", "y"}, {"es", ""},
        {"ed", ""},   {"ed", "e"}, {"'s", ""},   {"s", ""}};
    static const std::vector<std::pair<std::string, std::string>> fra = {
        {"aux", "al"}, {"es", "e"}, {"es", ""}, {"s", ""}, {"x", ""}, {"e", ""}};
    static const std::vector<std::pair<std::string, std::string>> deu = {
        {"en", ""}, {"er", ""}, {"es", ""}, {"em", ""}, {"e", ""}, {"n", ""}, {"s", ""}};
    static const std::vector<std::pair<std::string, std::string>> nld = {
        {"en", ""}, {"'s", ""}, {"s", ""}, {"e", ""}};
    // Russian: case and plural endings of nouns and adjectives, back to the
    // dictionary's form (most often the bare stem, "-а" or "-ый").
    static const std::vector<std::pair<std::string, std::string>> rus = {
        {"\u0430\u043c\u0438", ""},
        {"\u044f\u043c\u0438", "\u044c"},
        {"\u043e\u0433\u043e", "\u044b\u0439"},
        {"\u043e\u043c\u0443", "\u044b\u0439"},
        {"\u044b\u0445", "\u044b\u0439"},
        {"\u0430\u0445", ""},
        {"\u043e\u0432", ""},
        {"\u043e\u043c", ""},
        {"\u0430\u043c", ""},
        {"\u043e\u0439", "\u0430"},
        {"\u0435\u0439", "\u044c"},
        {"\u044b", ""},
        {"\u044b", "\u0430"},
        {"\u0438", "\u0430"},
        {"\u0438", "\u044c"},
        {"\u0443", "\u0430"},
        {"\u0443", ""},
        {"\u0435", "\u0430"},
        {"\u0435", ""},
        {"\u0430", ""},
        {"\u044e", "\u044f"},
        {"\u044f", "\u044c"}};
    static const std::vector<std::pair<std::string, std::string>> none;
    if (lang == "eng")
        return eng;
    if (lang == "fra")
        return fra;
    if (lang == "deu")
        return deu;
    if (lang == "nld")
        return nld;
    if (lang == "rus")
        return rus;
    return none;
}

// Lower-cases ASCII, Latin-1 and Cyrillic letters; other bytes stay. The typographic
// apostrophe becomes the plain one.
std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        if (a < 0x80) {
            out += static_cast<char>(a >= 'A' && a <= 'Z' ? a + 32 : a);
            continue;
        }
        if (a == 0xE2 && text.substr(i, 3) == "\xE2\x80\x99") {
            out += '\'';
            i += 2;
            continue;
        }
        if (i + 1 >= text.size() || (a != 0xC3 && a != 0xD0 && a != 0xD1)) {
            out += static_cast<char>(a);
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i + 1]);
        unsigned cp = ((a & 0x1Fu) << 6) | (b & 0x3Fu);
        if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x410 && cp <= 0x42F))
            cp += 0x20; // À-Þ, А-Я
        else if (cp >= 0x400 && cp <= 0x40F)
            cp += 0x50; // Ѐ-Џ
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
        ++i;
    }
    return out;
}

bool startsUpper(std::string_view word) {
    if (word.empty())
        return false;
    const auto a = static_cast<unsigned char>(word[0]);
    if (a < 0x80)
        return a >= 'A' && a <= 'Z';
    if (word.size() < 2)
        return false;
    const unsigned cp = ((a & 0x1Fu) << 6) | (static_cast<unsigned char>(word[1]) & 0x3Fu);
    return (a == 0xC3 && cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) ||
           ((a == 0xD0 || a == 0xD1) && cp >= 0x400 && cp <= 0x42F);
}

// The text with its first letter upper-cased (ASCII, Latin-1, Cyrillic).
std::string capitalised(const std::string& word) {
    std::string text = word;
    if (text.empty())
        return text;
    const auto a = static_cast<unsigned char>(text[0]);
    if (a < 0x80) {
        if (a >= 'a' && a <= 'z')
            text[0] = static_cast<char>(a - 32);
        return text;
    }
    if (text.size() < 2 || (a != 0xC3 && a != 0xD0 && a != 0xD1))
        return text;
    unsigned cp = ((a & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) || (cp >= 0x430 && cp <= 0x44F))
        cp -= 0x20;
    else if (cp >= 0x450 && cp <= 0x45F)
        cp -= 0x50;
    text[0] = static_cast<char>(0xC0 | (cp >> 6));
    text[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return text;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A line's sense number ("2. big"), -1 when it has none; `line` loses it.
int takeSenseNumber(std::string_view& line) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits == 0 || digits >= line.size() || line[digits] != '.')
        return -1;
    const int n = std::atoi(std::string(line.substr(0, digits)).c_str());
    line = trimmed(line.substr(digits + 1));
    return n;
}

// A translation as a gloss can show it: no grammar notes, labels or remarks, and not a
// word part ("Garten…", "house‐") or a pattern ("der/die/das").
bool cleanPiece(std::string_view piece, Glosser::Candidate& out) {
    std::string text;
    int depth = 0;
    char open = 0;
    size_t noteStart = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (depth == 0 && (c == '<' || c == '[' || c == '(')) {
            depth = 1;
            open = c;
            noteStart = i + 1;
            continue;
        }
        if (depth > 0) {
            const char close = open == '<' ? '>' : open == '[' ? ']' : ')';
            if (c == close) {
                depth = 0;
                if (open == '<' && out.grammar.empty())
                    out.grammar = std::string(trimmed(piece.substr(noteStart, i - noteStart)));
                if (open == '[')
                    out.labelled = true;
            }
            continue;
        }
        text += c;
    }
    std::string_view t = trimmed(text);
    if (t.empty() || t.find_first_of("{}/#=") != std::string_view::npos || t.front() == '-' ||
        t.back() == '-' || endsWith(t, "\xE2\x80\xA6") || endsWith(t, "\xE2\x80\x90") ||
        t.substr(0, 3) == "\xE2\x80\xA6" || std::count(t.begin(), t.end(), ' ') > 3)
        return false;
    out.text = std::string(t);
    return true;
}

} // namespace

std::vector<Glosser::Candidate> Glosser::Candidates(std::string_view entry) {
    // The headword line ("groß /ɡɾˈoːs/ <adj>"), then the senses: the first line that is
    // not a note, example or cross-reference, and every numbered line after it; unnumbered
    // lines after the first sense are definitions in the source language.
    std::vector<Candidate> out;
    const size_t headEnd = entry.find('\n');
    if (headEnd == std::string_view::npos)
        return out;
    std::string entryGrammar;
    {
        const std::string_view head = entry.substr(0, headEnd);
        const size_t lt = head.find('<');
        const size_t gt = head.find('>', lt == std::string_view::npos ? head.size() : lt);
        if (lt != std::string_view::npos && gt != std::string_view::npos)
            entryGrammar = std::string(head.substr(lt + 1, gt - lt - 1));
    }
    std::string_view rest = entry.substr(headEnd + 1);
    int sense = 0;
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        line = trimmed(line);
        if (line.empty() || line.front() == '"' || line.front() == '{' ||
            line.substr(0, 5) == "Note:" || line.substr(0, 4) == "see:" ||
            line.substr(0, 7) == "Synonym")
            continue;
        const int number = takeSenseNumber(line);
        if (sense > 0 && number < 0)
            continue;
        // "maison 2.": the next sense's number ends the line when its text is elsewhere.
        while (!line.empty() && line.back() == '.') {
            size_t at = line.size() - 1;
            while (at > 0 && line[at - 1] >= '0' && line[at - 1] <= '9')
                --at;
            if (at == line.size() - 1 || at == 0 || line[at - 1] != ' ')
                break;
            line = trimmed(line.substr(0, at));
        }
        bool labelled = false;
        while (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos)
                break;
            labelled = true;
            line = trimmed(line.substr(close + 1));
        }
        if (line.empty())
            continue;
        int place = 0;
        size_t start = 0;
        int depth = 0;
        const size_t senseStart = out.size();
        for (size_t i = 0; i <= line.size(); ++i) {
            const char c = i < line.size() ? line[i] : ',';
            if (c == '<' || c == '[' || c == '(')
                ++depth;
            else if ((c == '>' || c == ']' || c == ')') && depth > 0)
                --depth;
            if ((c != ',' && c != ';') || (depth > 0 && i < line.size()))
                continue;
            Candidate candidate;
            if (cleanPiece(line.substr(start, i - start), candidate)) {
                candidate.labelled = candidate.labelled || labelled;
                if (candidate.grammar.empty())
                    candidate.grammar = entryGrammar;
                candidate.sense = sense;
                candidate.place = place++;
                out.push_back(std::move(candidate));
            }
            start = i + 1;
        }
        // "groß, schwer, wichtig <adj>": one note for the sense's translations.
        std::string senseGrammar;
        for (size_t c = senseStart; c < out.size() && senseGrammar.empty(); ++c)
            if (out[c].grammar != entryGrammar)
                senseGrammar = out[c].grammar;
        for (size_t c = senseStart; c < out.size(); ++c)
            if (out[c].grammar == entryGrammar && !senseGrammar.empty())
                out[c].grammar = senseGrammar;
        ++sense;
    }
    return out;
}

Glosser::Glosser() = default;
Glosser::~Glosser() = default;

bool Glosser::Open(const std::string& folder, const std::string& name, bool reversed,
                   const std::string& backup) {
    const size_t dash = name.find('-');
    const std::string first = name.substr(0, dash);
    const std::string second = dash == std::string::npos ? std::string() : name.substr(dash + 1);
    source_ = reversed ? second : first;
    target_ = reversed ? first : second;
    main_ = std::make_unique<Source>();
    main_->reversed = reversed;
    if (!main_->dictionary.Open(folder + "/freedict-" + name, !reversed)) {
        error_ = main_->dictionary.Error();
        return false;
    }
    backup_.reset();
    if (!backup.empty()) {
        backup_ = std::make_unique<Source>();
        backup_->reversed = true;
        if (!backup_->dictionary.Open(folder + "/freedict-" + backup))
            backup_.reset(); // the pair still answers from its own dictionary
    }
    return true;
}

bool Glosser::IsOpen() const {
    return main_ && main_->dictionary.IsOpen();
}

std::string Glosser::lookupReversed(const Source& source, const std::string& form) const {
    Source& s = const_cast<Source&>(source);
    std::call_once(s.reversedOnce, [&s] {
        // Each translation word keeps the headword where it comes soonest: in the earliest
        // plain sense, then the nearest the front of its line; ties go to the shorter
        // headword.
        std::unordered_map<std::string, std::pair<size_t, std::string>> best;
        const std::string all = s.dictionary.Contents();
        for (const DictdDatabase::Entry& e : s.dictionary.All()) {
            if (e.offset >= all.size() || e.headword.rfind("00", 0) == 0)
                continue;
            const std::string_view text = std::string_view(all).substr(e.offset, e.length);
            // The headword as written ("Moscow /.../"); the index has it lower-cased.
            std::string_view head = text.substr(0, text.find('\n'));
            head = trimmed(head.substr(0, head.find(" /")));
            if (head.empty() || head.find(' ') != std::string_view::npos)
                continue;
            for (const Candidate& c : Candidates(text)) {
                // Only one-word translations: a gloss asks for single words.
                if (c.text.find(' ') != std::string::npos)
                    continue;
                const std::string key = foldCase(c.text);
                const size_t score =
                    (static_cast<size_t>(c.sense) * 16 + static_cast<size_t>(c.place) +
                     (c.labelled ? 256 : 0)) *
                        64 +
                    head.size();
                const auto found = best.find(key);
                if (found == best.end() || score < found->second.first)
                    best[key] = {score, std::string(head)};
            }
        }
        for (auto& [word, choice] : best)
            s.reversedWords.emplace(word, std::move(choice.second));
    });
    const auto found = source.reversedWords.find(foldCase(form));
    return found == source.reversedWords.end() ? std::string() : found->second;
}

std::string Glosser::lookupForward(const Source& source, const std::string& form,
                                   Hints hints) const {
    auto entries = source.dictionary.Find(form);
    if (entries.size() > 24)
        entries.resize(24);
    const std::vector<std::string> texts = source.dictionary.Texts(entries);
    struct Choice {
        Candidate candidate;
        double weight = 0; // the entry's share: its size, more when it is the exact form
        double say = 1;    // the entry's part of speech is the word's usual one, from 0 to 1
        int entry = 0;     // the entry's place among the word's
    };
    std::vector<Choice> choices;
    int entryNumber = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const DictdDatabase::Entry& e = entries[i];
        const std::string& text = texts[i];
        // Entries filed under the word as another entry's abbreviation ("CAT" for
        // computed axial tomography) do not start with it and are passed over.
        // The French indexes file "aujourd'hui" as "aujourdhui".
        std::string written = text.substr(0, text.find('\n'));
        if (e.headword.find('\'') == std::string::npos)
            written.erase(std::remove(written.begin(), written.end(), '\''), written.end());
        const std::string head = AsciiLower(written.substr(0, e.headword.size()));
        const char after = written.size() > e.headword.size() ? written[e.headword.size()] : '\n';
        if (head != AsciiLower(e.headword) || (after != ' ' && after != '\n' && after != '/'))
            continue;
        if (hints.caseMatters && startsUpper(text) != startsUpper(form))
            continue;
        const bool exact = text.compare(0, form.size(), form) == 0;
        double weight = static_cast<double>(e.length) * (exact ? 2.0 : 1.0);
        std::vector<Candidate> candidates = Candidates(text);
        if (candidates.empty())
            continue;
        // From English, the entries of the part of speech the word is most used as
        // ("cold" the adjective before "cold" the noun); less for an entry that names none.
        double say = 1;
        if (source_ == "eng" && aids_.english) {
            const auto pos = EnglishCounts::PosOf(candidates[0].grammar);
            const double all = aids_.english->Count(form) + 1.0;
            say = pos == EnglishCounts::Any ? 0.3 : (aids_.english->Count(form, pos) + 1.0) / all;
        }
        for (Candidate& c : candidates)
            choices.push_back({std::move(c), weight, say, entryNumber});
        ++entryNumber;
    }
    if (choices.empty())
        return {};
    // A noun or a verb is wanted and the word can be one: its other senses are left out.
    const auto wanted = [&hints](const Choice& c) {
        const auto pos = EnglishCounts::PosOf(c.candidate.grammar);
        return hints.noun ? pos == EnglishCounts::Noun : pos == EnglishCounts::Verb;
    };
    if ((hints.noun || hints.verb) && std::any_of(choices.begin(), choices.end(), wanted))
        choices.erase(std::remove_if(choices.begin(), choices.end(),
                                     [&](const Choice& c) { return !wanted(c); }),
                      choices.end());

    if (target_ == "eng" && aids_.english) {
        // Into English: the word most used, among the senses' first translations above
        // all, then in plain senses, in the fuller and earlier entries (the everyday sense
        // has the most examples).
        const Choice* best = nullptr;
        double bestScore = -1;
        for (const Choice& c : choices) {
            const unsigned count = aids_.english->Count(
                c.candidate.text, EnglishCounts::PosOf(c.candidate.grammar));
            double score = std::sqrt((count + 1.0) * c.weight);
            if (c.candidate.labelled)
                score *= 0.25;
            if (c.candidate.place > 0)
                score *= 0.5;
            if (c.candidate.grammar == "pl") // a plural form's own entry
                score *= 0.5;
            score /= 1.0 + 0.2 * c.entry;
            if (score > bestScore) {
                bestScore = score;
                best = &c;
            }
        }
        return best->candidate.text;
    }

    // Into other languages: every translation the entries offer has a say, the first of
    // a sense a full one, the later ones less, a labelled one less ("and": two entries say
    // "und", one "sowie"); from English, more in the entries of the part of speech the
    // word is most used as. Ties go to the fuller entries, which are the everyday senses
    // far more often than the first.
    struct Vote {
        std::string text;
        double say = 0;
        double weight = 0;
    };
    std::vector<Vote> votes;
    for (const Choice& c : choices) {
        auto it = std::find_if(votes.begin(), votes.end(),
                               [&](const Vote& v) { return v.text == c.candidate.text; });
        if (it == votes.end()) {
            votes.push_back({c.candidate.text});
            it = votes.end() - 1;
        }
        it->say += c.say * (c.candidate.labelled ? 0.7 : 1.0) / (1.0 + c.candidate.place);
        it->weight += c.weight;
    }
    const auto best = std::min_element(votes.begin(), votes.end(), [](const Vote& a, const Vote& b) {
        if (std::abs(a.say - b.say) > 1e-9)
            return a.say > b.say;
        return a.weight > b.weight;
    });
    return best == votes.end() ? std::string() : best->text;
}

std::string Glosser::lookup(const Source& source, const std::string& form, Hints hints) const {
    return source.reversed ? lookupReversed(source, form) : lookupForward(source, form, hints);
}

namespace {

// A Dutch verb's infinitive from the stem Hunspell gives ("lees" -> "lezen", "woon" ->
// "wonen", "schrijf" -> "schrijven", "werk" -> "werken").
std::string dutchInfinitive(std::string stem) {
    if (stem.size() < 2)
        return {};
    char& last = stem.back();
    if (last == 'f')
        last = 'v';
    else if (last == 's')
        last = 'z';
    const size_t n = stem.size();
    if (n >= 3 && stem[n - 2] == stem[n - 3] && std::string_view("aeou").find(stem[n - 2]) !=
                                                    std::string_view::npos)
        stem.erase(n - 2, 1); // a long vowel is written once in an open syllable
    return stem + "en";
}

} // namespace

std::string Glosser::dictionaryWord(std::string_view word, bool sentenceStart, Hints hints) const {
    if (!main_)
        return {};
    // The word's dictionary forms first ("nouvelle" the adjective is "nouveau", not the
    // noun "nouvelle"), then the word as written; a name inside a sentence as written
    // ("Paris" is not "paris", bets), and German words too: the German Hunspell roots
    // are not always headwords ("Katze" has the root "Katz", dialect for a girl).
    std::vector<std::string> forms;
    const auto add = [&forms](std::string form) {
        if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(std::move(form));
    };
    if (source_ == "deu" || (!sentenceStart && startsUpper(word)))
        add(std::string(word));
    if (source_ == "eng" && aids_.english)
        for (std::string& base : aids_.english->BaseForms(word))
            add(std::move(base));
    // Without a usable stem, the few endings below are tried last.
    bool stemmed = false;
    if (aids_.stemmer && aids_.stemmer->Available()) {
        for (std::string& stem : aids_.stemmer->Stems(word)) {
            // A German noun is written with a capital: inside a sentence its lower-case
            // stems are other words ("Gärten" is not "gären").
            if (source_ == "deu" && !sentenceStart && startsUpper(word) && !startsUpper(stem))
                continue;
            // Inflection here is at the end: a stem that does not start as the word does
            // has lost a prefix it never had ("reads" is not "re-" "ad" "-s").
            const std::string foldedStem = foldCase(stem);
            if (foldedStem.empty() || foldCase(word).compare(0, 1, foldedStem, 0, 1) != 0)
                continue;
            // A Dutch verb's stem is its first person ("lees"); the dictionary has its
            // infinitive ("lezen"), first when a verb is wanted.
            if (source_ == "nld" && stem != word) {
                if (hints.verb)
                    forms.insert(forms.begin(), dutchInfinitive(stem));
                else
                    add(dutchInfinitive(stem));
            }
            add(std::move(stem));
            stemmed = true;
        }
    }
    add(std::string(word));
    const std::string folded = foldCase(word);
    add(folded);
    // The French dictionaries file "aujourd'hui" as "aujourdhui".
    if (folded.find('\'') != std::string::npos) {
        std::string bare = folded;
        bare.erase(std::remove(bare.begin(), bare.end(), '\''), bare.end());
        add(std::move(bare));
    }
    hints.caseMatters = source_ == "deu" && !sentenceStart;
    for (const Source* source : {main_.get(), backup_.get()}) {
        if (!source)
            continue;
        for (const std::string& form : forms)
            if (std::string found = lookup(*source, form, hints); !found.empty())
                return found;
    }
    if (stemmed)
        return {};
    for (const auto& [ending, replacement] : endingsOf(source_)) {
        if (folded.size() <= ending.size() + 1 || !endsWith(folded, ending))
            continue;
        const std::string form = folded.substr(0, folded.size() - ending.size()) + replacement;
        if (std::string found = lookup(*main_, form, Hints{}); !found.empty())
            return found;
    }
    return {};
}

std::string Glosser::Word(std::string_view word) const {
    const GlossWords::Meaning closed = GlossWords::Find(source_, foldCase(word));
    if (closed.Found())
        return GlossWords::Render(closed, target_);
    return dictionaryWord(word, false, Hints{});
}

namespace {

struct Token {
    size_t begin = 0;
    size_t end = 0;
    bool word = false;
    bool spaceAfter = false; // a word split off the next ("l'" of "l'homme")
};

// French elided words ("l'", "qu'") are words of their own.
bool elided(std::string_view lowerPrefix) {
    static const char* const prefixes[] = {"l", "d", "j", "c", "qu", "n", "s", "m", "t",
                                           "jusqu", "lorsqu", "puisqu"};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* p) { return lowerPrefix == p; });
}

} // namespace

std::string Glosser::hyphenated(std::string_view word) const {
    // "Peux-tu": each part on its own, the hyphens kept.
    std::string out;
    bool any = false;
    while (true) {
        const size_t dash = word.find('-');
        const std::string_view part = word.substr(0, dash);
        std::string gloss = Word(part);
        any = any || !gloss.empty();
        out += gloss.empty() ? std::string(part) : gloss;
        if (dash == std::string_view::npos)
            break;
        out += '-';
        word.remove_prefix(dash + 1);
    }
    return any ? out : std::string();
}

std::string Glosser::Gloss(std::string_view text) const {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        if (!wordByte(static_cast<unsigned char>(text[i]))) {
            while (end < text.size() && !wordByte(static_cast<unsigned char>(text[end])))
                ++end;
            tokens.push_back({i, end, false});
            i = end;
            continue;
        }
        while (end < text.size() &&
               (wordByte(static_cast<unsigned char>(text[end])) ||
                ((text[end] == '\'' || text[end] == '-') && end + 1 < text.size() &&
                 wordByte(static_cast<unsigned char>(text[end + 1])))))
            ++end;
        if (source_ == "fra") {
            const std::string lower = foldCase(text.substr(i, end - i));
            const size_t apostrophe = lower.find('\'');
            if (apostrophe != std::string::npos && elided(lower.substr(0, apostrophe))) {
                // The typographic apostrophe is three bytes, folded to one.
                const size_t cut = text.substr(i, end - i).find_first_of("'\xE2");
                const size_t after = text[i + cut] == '\'' ? cut + 1 : cut + 3;
                tokens.push_back({i, i + after, true, true});
                i += after;
            }
        }
        tokens.push_back({i, end, true});
        i = end;
    }

    // The closed-class meaning of every word, then what its neighbours make of it.
    std::vector<GlossWords::Meaning> meanings(tokens.size());
    for (size_t t = 0; t < tokens.size(); ++t)
        if (tokens[t].word)
            meanings[t] = GlossWords::Find(
                source_, foldCase(text.substr(tokens[t].begin, tokens[t].end - tokens[t].begin)));
    const auto clauseBreak = [&](const Token& gap) {
        return text.substr(gap.begin, gap.end - gap.begin).find_first_of(".,;:!?\n") !=
               std::string_view::npos;
    };
    // The word next to token t in the same clause, or none.
    const auto neighbour = [&](size_t t, int step) -> const GlossWords::Meaning* {
        for (size_t n = t + step; n < tokens.size(); n += step) {
            if (tokens[n].word)
                return &meanings[n];
            if (clauseBreak(tokens[n]))
                return nullptr;
        }
        return nullptr;
    };
    std::vector<GlossWords::Meaning> chosen = meanings;
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (!meanings[t].Found())
            continue;
        const GlossWords::Meaning* next = neighbour(t, 1);
        const GlossWords::Meaning* previous = neighbour(t, -1);
        if (!next || next->kind == GlossWords::Kind::Verb)
            chosen[t] = GlossWords::BeforeVerb(meanings[t]);
        if (previous && (previous->kind == GlossWords::Kind::Subject ||
                         previous->kind == GlossWords::Kind::Verb))
            chosen[t] = GlossWords::AfterSubject(chosen[t]);
    }

    std::string out;
    out.reserve(text.size() * 2);
    bool sentenceStart = true;
    bool dropSpace = false;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view piece = text.substr(tokens[t].begin, tokens[t].end - tokens[t].begin);
        if (!tokens[t].word) {
            // A dropped word takes one space with it.
            out += dropSpace && piece.front() == ' ' ? piece.substr(1) : piece;
            dropSpace = false;
            if (piece.find_first_of(".!?\n") != std::string_view::npos)
                sentenceStart = true;
            continue;
        }
        std::string gloss;
        bool dropped = false;
        if (chosen[t].Found()) {
            gloss = GlossWords::Render(chosen[t], target_);
            dropped = gloss.empty();
        } else {
            // After an article and at a clause's end or before a small word, a noun.
            const GlossWords::Meaning* next = neighbour(t, 1);
            const GlossWords::Meaning* previous = neighbour(t, -1);
            Hints hints;
            hints.noun = previous && previous->kind == GlossWords::Kind::Article &&
                         (!next || next->Found());
            hints.verb = previous && previous->kind == GlossWords::Kind::Subject;
            gloss = dictionaryWord(piece, sentenceStart, hints);
            if (gloss.empty() && piece.find('-') != std::string_view::npos)
                gloss = hyphenated(piece);
        }
        if (dropped) {
            dropSpace = !tokens[t].spaceAfter;
            continue;
        }
        if (gloss.empty())
            gloss = std::string(piece);
        else if (sentenceStart && startsUpper(piece))
            gloss = capitalised(gloss);
        out += gloss;
        if (tokens[t].spaceAfter)
            out += ' ';
        sentenceStart = false;
        dropSpace = false;
    }
    return out;
}

} // namespace pvservice
