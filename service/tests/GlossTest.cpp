/*
 * Tests the word-by-word glossing path. This covers the built-in table of closed-class words and
 * its context rules, the splitting of dictionary entries into candidate translations, the
 * Glosser's choice among those candidates with and without English frequency counts, and the
 * Hunspell stemmer that maps inflected forms to dictionary forms. The fixture writes small
 * FreeDict-style index and data files and a WordNet count list into a temporary folder, so
 * Glosser::Open reads real files. Use hands the glosser those counts before Word or Gloss is
 * called. The stemmer test needs Hunspell dictionaries installed under /usr/share/hunspell.
 */
#include "EnglishCounts.h"
#include "GlossWords.h"
#include "Glosser.h"
#include "Stemmer.h"

#include "DictdFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pvservice;

namespace {

// A folder of small uncompressed FreeDict dictionaries and a WordNet count list.
class GlossFixture : public dictdfiles::FolderTest {
protected:
    GlossFixture() : FolderTest("pv-gloss-") {}

    // Writes "freedict-<name>.index" and ".dict", where name is the pair string later given to
    // Open, such as "deu-eng". A headword may appear in several entries.
    void dictionary(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
        const auto [index, data] = dictdfiles::IndexAndData(entries);
        // Each ofstream is a temporary that is closed at the end of its statement, so the file is
        // flushed before Open reads it.
        std::ofstream((dir_ / ("freedict-" + name + ".index")).string()) << index;
        std::ofstream((dir_ / ("freedict-" + name + ".dict")).string()) << data;
    }

    // Lines of cntlist.rev: "lemma%type:... sense count".
    std::string counts(const std::string& lines) {
        std::ofstream((dir_ / "cntlist.rev").string()) << lines;
        // The folder path is returned so an EnglishCounts can be built from it; the list must be
        // written before that construction.
        return dir_.string();
    }
};

} // namespace

// Find looks a word up in a source language's closed-class table, and Render gives that meaning in
// a target language. An empty rendering means the word is dropped in the target. Find fails for a
// word outside the table and for an unknown language code.
TEST(GlossWords, EveryGlossedPairHasTheClosedClassWordsAndTheirReadingInContext) {
    struct Case {
        const char* source;
        const char* target;
        const char* word;
        const char* gloss;
    };
    const Case cases[] = {
        // The forms the dictionaries miss or get wrong.
        {"deu", "eng", "ist", "is"},      {"deu", "eng", "der", "the"},
        {"deu", "eng", "den", "the"},     {"deu", "eng", "meinem", "my"},
        {"deu", "fra", "einen", "un"},    {"deu", "fra", "kannst", "peux"},
        {"nld", "eng", "mijn", "my"},     {"nld", "eng", "het", "the"},
        {"nld", "fra", "heeft", "a"},     {"nld", "fra", "ga", "aller"},
        {"eng", "deu", "the", "der"},     {"eng", "deu", "and", "und"},
        {"eng", "nld", "and", "en"},      {"eng", "nld", "is", "is"},
        {"fra", "nld", "est", "is"},      {"fra", "nld", "l'", "de"},
        {"fra", "deu", "du", "vom"},      {"fra", "deu", "aux", "zum"},
        {"rus", "eng", "\xD0\xB8", "and"}, // и
        {"rus", "eng", "\xD0\xBC\xD0\xBE\xD1\x8F", "my"}, // моя
        // Dropped in the target: "ne" of "ne ... pas", an English auxiliary "do".
        {"fra", "deu", "ne", ""},         {"eng", "deu", "does", ""},
    };
    for (const Case& c : cases) {
        const GlossWords::Meaning m = GlossWords::Find(c.source, c.word);
        // ASSERT ends the test at the first word the table lacks, before Render is given a meaning
        // that was not found.
        ASSERT_TRUE(m.Found()) << c.source << " " << c.word;
        EXPECT_EQ(GlossWords::Render(m, c.target), c.gloss) << c.source << " " << c.word;
    }
    EXPECT_FALSE(GlossWords::Find("deu", "Haus").Found());
    EXPECT_FALSE(GlossWords::Find("xyz", "der").Found());

    // An article before a verb is a pronoun; "zijn" after a subject is "are".
    const GlossWords::Meaning das = GlossWords::Find("deu", "das");
    // BeforeVerb and AfterSubject return an adjusted meaning. AfterSubject on the article "das"
    // still renders "the", so the rule does not turn every word into "are".
    EXPECT_EQ(GlossWords::Render(GlossWords::BeforeVerb(das), "eng"), "that");
    const GlossWords::Meaning zijn = GlossWords::Find("nld", "zijn");
    EXPECT_EQ(GlossWords::Render(zijn, "eng"), "his");
    EXPECT_EQ(GlossWords::Render(GlossWords::AfterSubject(zijn), "eng"), "are");
    EXPECT_EQ(GlossWords::Render(GlossWords::AfterSubject(das), "eng"), "the");
}

// Candidates splits one entry into translations, each with its text, grammar note, a label flag, a
// zero-based sense index and a zero-based place within that sense. In the first entry, "[zool.]"
// leads the line, so both dog and dawg are labelled. Each takes the "<n>" written after it, and
// the Note line and the quoted example give no candidates.
TEST(GlossCandidates, LabelsNotesNumbersAndWordPartsAreTakenApart) {
    struct Expect {
        const char* text;
        const char* grammar;
        bool labelled;
        int sense;
        int place;
    };
    const auto check = [](const std::string& entry, const std::vector<Expect>& expected) {
        const auto got = Glosser::Candidates(entry);
        ASSERT_EQ(got.size(), expected.size()) << entry;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, expected[i].text) << entry;
            EXPECT_EQ(got[i].grammar, expected[i].grammar) << got[i].text;
            EXPECT_EQ(got[i].labelled, expected[i].labelled) << got[i].text;
            EXPECT_EQ(got[i].sense, expected[i].sense) << got[i].text;
            EXPECT_EQ(got[i].place, expected[i].place) << got[i].text;
        }
    };
    // A leading domain label marks the sense; a trailing one its own translation; the
    // sense's grammar note is every translation's; examples and notes are no senses.
    check("Hund /h/ <masc, n, sg>\n [zool.] dog <n>, dawg <n>\n   Note: used\n"
          "      \"einen Hund\"  - a dog\n",
          {{"dog", "n", true, 0, 0}, {"dawg", "n", true, 0, 1}});
    // The trailing "<adj>" is given to all three translations of the line, and the "see:" line is
    // no sense.
    check("big /b/\ngroß, schwer, wichtig <adj>\n see: {bigger}\n",
          {{"groß", "adj", false, 0, 0}, {"schwer", "adj", false, 0, 1},
           {"wichtig", "adj", false, 0, 2}});
    // The trailing "[agr.]" labels only Hausgarten. "Garten…" with its ellipsis and "der/die" are
    // word parts and give no candidates.
    check("garden /g/\nGarten <masc>, Hausgarten <masc> [agr.], Garten…, der/die\n",
          {{"Garten", "masc", false, 0, 0}, {"Hausgarten", "masc", true, 0, 1}});
    // Numbered senses; the unnumbered lines after the first are definitions.
    check("groot /x/\n1. lanky, tall\n2. big (in size), great\n",
          {{"lanky", "", false, 0, 0}, {"tall", "", false, 0, 1}, {"big", "", false, 1, 0},
           {"great", "", false, 1, 1}});
    // A number standing alone ("2.", " 3.") opens a definition whose text is on the next line, and
    // such lines give no candidates. Only maison and chambre remain, each with the headword's "<n,
    // neut>".
    check("Haus /h/ <n, neut>\n1. maison 2.\nzu einem Zweck erbautes Gebäude\n 3.\n"
          "Gesamtheit der Bewohner\n2. chambre\ngesetzgebende Körperschaft\n",
          {{"maison", "n, neut", false, 0, 0}, {"chambre", "n, neut", false, 1, 0}});
    // An entry that is only a headword gives an empty list.
    check("headword only", {});
}

// With counts in use, the most frequent candidate wins: big (40) over capital (30) and the
// uncounted mainstream, and dog (100) over tub (2) even though dog's sense is labelled. The
// 500-space padding makes the first and third entries the fullest, so picking the first or largest
// entry would fail. Kaffee has only labelled senses and still yields the word, never the label.
TEST_F(GlossFixture, IntoEnglishTheCommonPlainWordWinsAndALabelIsNeverShown) {
    dictionary("deu-eng",
               {{"groß", "groß /g/ <adj>\nmainstream <adj>\n" + std::string(500, ' ') + "\n"},
                {"groß", "groß /g/ <adj>\nbig <adj>\n"},
                {"groß", "groß /g/ <adj>\n [print] capital <adj>\n" + std::string(500, ' ')},
                {"hund", "Hund /h/ <masc, n, sg>\nmine car <n>, tub <n>\n"},
                {"hund", "Hund /h/ <masc, n, sg>\n [zool.] dog <n>\n"},
                {"kaffee", "Kaffee /k/ <masc, n, sg>\n [agr.]  [cook.] coffee <n>\n"}});
    // Each line ends in its count, so big counts 40 and dog counts 100.
    const std::string wordnet = counts("big%3:00:01:: 1 40\ncapital%1:06:00:: 1 30\n"
                                       "dog%1:05:00:: 1 100\ntub%1:06:00:: 1 2\n");
    const EnglishCounts english(wordnet);
    Glosser glosser;
    ASSERT_TRUE(glosser.Open(dir_.string(), "deu-eng")) << glosser.Error();
    // Only the English counts are supplied; the first member is left null.
    glosser.Use({nullptr, &english});
    EXPECT_EQ(glosser.Word("groß"), "big");     // not the first, fullest entry
    EXPECT_EQ(glosser.Word("Hund"), "dog");     // a labelled sense, far the commonest word
    EXPECT_EQ(glosser.Word("Kaffee"), "coffee"); // only labelled senses: the word, not "[agr.]"
    // The source's capital at a sentence's start, the table's words, the rest as written.
    EXPECT_EQ(glosser.Gloss("Der Hund ist groß. Kaffee, xyzzy!"), "The dog is big. Coffee, xyzzy!");
}

// No counts are supplied here, so the plain candidate the entries agree on wins. "Haus" appears in
// two senses of the noun entry, and "temps" yields the plain "Zeit" over the labelled "Wetter".
TEST_F(GlossFixture, IntoOtherLanguagesThePlainSenseTheEntriesAgreeOnWins) {
    dictionary("fra-deu",
               {{"maison", "maison /m/ <adj>\nhausgemacht\nFait à la maison\n"},
                {"maison", "maison /m/ <n, fem>\n1. Haus 2.\nBâtiment\n 3.\nFamille\n"
                           "2. Heim, Haus\nFoyer\n"},
                {"temps", "temps /t/ <n, masc>\n [météo] Wetter\n"},
                {"temps", "temps /t/ <n, masc>\nZeit\n"}});
    Glosser glosser;
    ASSERT_TRUE(glosser.Open(dir_.string(), "fra-deu")) << glosser.Error();
    EXPECT_EQ(glosser.Word("maison"), "Haus");
    EXPECT_EQ(glosser.Word("temps"), "Zeit");
    // Elided articles are words of their own; "ne" goes, "pas" says it.
    EXPECT_EQ(glosser.Gloss("L'maison n'est pas la maison."), "Der Haus ist nicht der Haus.");
    EXPECT_EQ(glosser.Gloss("Je ne sais pas."), "Ich wissen nicht.");
}

// eng-nld knows only "house", so "big" and "tall" must come from reading nld-eng backwards: groot
// lists big and lang lists tall. Open's last argument names that reverse pair, and "The", "is" and
// "and" come from the closed-class table.
TEST_F(GlossFixture, ASmallDictionaryIsHelpedByTheOtherDirectionReadBack) {
    dictionary("eng-nld", {{"house", "house /h/\nhuis, pand\n"}});
    dictionary("nld-eng", {{"groot", "groot /x/\n1. lanky, tall\n2. big, great, large\n"},
                           {"lang", "lang /l/\ntall, long\n"}});
    Glosser glosser;
    ASSERT_TRUE(glosser.Open(dir_.string(), "eng-nld", false, "nld-eng")) << glosser.Error();
    EXPECT_EQ(glosser.Gloss("The house is big and tall."), "De huis is groot en lang.");
}

// DictionaryFor maps a language code to a Hunspell dictionary name. Stems may return several
// forms, and the expected stem only has to be among them.
TEST(Stemmer, DebianHunspellDictionariesGiveTheDictionaryForms) {
    struct Case {
        const char* language;
        const char* word;
        const char* stem;
    };
    const Case cases[] = {
        {"deu", "gehe", "gehen"},      {"deu", "trinke", "trinken"},
        {"nld", "honden", "hond"},     {"nld", "grote", "groot"},
        {"fra", "mangeons", "manger"}, {"fra", "chevaux", "cheval"},
        {"eng", "houses", "house"},
        {"rus", "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8", "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0"},
    };
    for (const Case& c : cases) {
        const Stemmer stemmer("/usr/share/hunspell", Stemmer::DictionaryFor(c.language));
        ASSERT_TRUE(stemmer.Available()) << c.language << " (scripts/deps.sh installs it)";
        const auto stems = stemmer.Stems(c.word);
        EXPECT_NE(std::find(stems.begin(), stems.end(), c.stem), stems.end())
            << c.word << " -> " << (stems.empty() ? "" : stems[0]);
    }
    // A missing folder gives Available() false and an empty result rather than an error.
    const Stemmer missing("/nonexistent", "de_DE");
    EXPECT_TRUE(missing.Stems("gehe").empty());
    EXPECT_FALSE(missing.Available());
}
