/*
 * Tests DictdDatabase and Glosser against small dictd databases that each test writes into its own
 * folder, plain or dictzip-compressed. writeDictzip builds the compressed form by hand: raw
 * deflate split into independently inflatable chunks, behind a gzip header whose extra field lists
 * each chunk's packed size. The first test checks that case-insensitive look-up and reading across
 * chunks give the same texts in both forms.
 */
#include "DictdDatabase.h"

#include "DictdFiles.h"
#include "Glosser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace pvservice;

namespace {

// Writes a dictzip file of `data` in chunks of `chunk` bytes: gzip with the "RA" table,
// each chunk ended by a full flush so it inflates on its own.
void writeDictzip(const std::string& path, const std::string& data, size_t chunk) {
    z_stream z{};
    // Negative window bits give raw deflate with no zlib or gzip wrapper, because the gzip header
    // is written by hand below.
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string packed;
    std::vector<uint16_t> sizes;
    for (size_t at = 0; at < data.size(); at += chunk) {
        const std::string piece = data.substr(at, chunk);
        // 1024 bytes over the chunk's size leaves room for a chunk that does not shrink.
        std::string out(piece.size() + 1024, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // A full flush ends each chunk on a byte boundary and resets the compressor's history, so
        // a reader can inflate any chunk from its start alone; the last chunk finishes the stream
        // instead.
        deflate(&z, at + chunk >= data.size() ? Z_FINISH : Z_FULL_FLUSH);
        out.resize(out.size() - z.avail_out);
        // Packed chunk sizes are stored as 16-bit numbers, as the table holds them.
        sizes.push_back(static_cast<uint16_t>(out.size()));
        packed += out;
    }
    deflateEnd(&z);
    std::string extra = "RA";
    // The subfield length counts version, chunk length and chunk count (2 bytes each) plus 2 bytes
    // per chunk: 7 chunks give 6 + 14 = 20.
    const uint16_t len = static_cast<uint16_t>(6 + sizes.size() * 2);
    const auto put16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    put16(extra, len);
    put16(extra, 1);
    put16(extra, static_cast<uint16_t>(chunk));
    put16(extra, static_cast<uint16_t>(sizes.size()));
    for (uint16_t s : sizes)
        put16(extra, s);
    // gzip's magic bytes, method 8 (deflate), flags FEXTRA | FNAME, a zero time, no extra flags,
    // and OS 3 (Unix).
    std::string file = {'\x1f', '\x8b', 8, 4 | 8, 0, 0, 0, 0, 0, 3};
    put16(file, static_cast<uint16_t>(extra.size()));
    file += extra;
    file += std::string("fixture.dict") + '\0'; // a file name, as dictzip writes one
    file += packed;
    std::ofstream(path, std::ios::binary) << file;
}

class DictdFixture : public dictdfiles::FolderTest {
protected:
    DictdFixture() : FolderTest("pv-dictd-") {}

    // Entries as (headword, text); writes index and data as dictd has them.
    std::string write(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& entries,
                      bool compressed, size_t chunk = 64) {
        const auto [index, data] = dictdfiles::IndexAndData(entries);
        const std::string base = (dir_ / name).string();
        std::ofstream(base + ".index") << index;
        if (compressed)
            writeDictzip(base + ".dict.dz", data, chunk);
        else
            std::ofstream(base + ".dict") << data;
        return base;
    }
};

} // namespace

TEST_F(DictdFixture, FindsEveryEntryOfAWordIgnoringCaseAndReadsAcrossChunks) {
    const std::string longText = "lantern /l/\n" + std::string(300, 'x') + "\n";
    for (const bool compressed : {true, false}) {
        // Each pass writes to its own base name, so the compressed and plain databases do not
        // overwrite each other.
        const std::string base = write(compressed ? "z" : "plain",
                                       {{"apple", "apple /a/\nApfel\n"},
                                        {"Lantern", longText},
                                        {"lantern", "lantern\nLaterne\n"},
                                        {"zebra", "zebra\nZebra\n"}},
                                       compressed);
        DictdDatabase db;
        ASSERT_TRUE(db.Open(base)) << db.Error();
        // The upper-case query finds both headwords that differ only in case, in index order.
        const auto found = db.Find("LANTERN");
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].headword, "Lantern");
        EXPECT_EQ(db.Text(found[0]), longText); // spans five 64-byte chunks
        EXPECT_EQ(db.Text(found[1]), "lantern\nLaterne\n");
        EXPECT_EQ(db.Text(db.Find("zebra").at(0)), "zebra\nZebra\n");
        // A longer word that merely starts with a headword is not a match, and the empty query
        // finds nothing.
        EXPECT_TRUE(db.Find("lanterns").empty());
        EXPECT_TRUE(db.Find("").empty());
    }
}

TEST_F(DictdFixture, RefusesFilesThatAreNotDictdDatabases) {
    DictdDatabase missing;
    // With no index or data file, Open fails and leaves a reason in Error.
    EXPECT_FALSE(missing.Open((dir_ / "nothing").string()));
    EXPECT_FALSE(missing.Error().empty());

    const std::string base = (dir_ / "gz").string();
    std::ofstream(base + ".index") << "a\tA\tB\n";
    // A .dict.dz without the gzip header is refused even when its index is well formed.
    std::ofstream(base + ".dict.dz") << "plain text, no gzip header";
    DictdDatabase notZip;
    EXPECT_FALSE(notZip.Open(base));
}

TEST_F(DictdFixture, GlossTakesTheAgreedTranslationAndKeepsWhatItCannotTranslate) {
    write("freedict-eng-deu",
          {{"and", "and /a/\nsowie <conj>\n"},
           {"and", "and /a/\nund <conj>\n"},
           {"and", "and /a/\nund <conj>\n   Synonym: {then}\n"},
           {"and", "and /a/\nwobei <pron>\n" + std::string(200, ' ') + "\n"},
           {"cat",
            "computed axial tomography (CAT)\nSchichtröntgen <neut>\n" + std::string(400, ' ')},
           {"cat", "cat /k/\nKatze <fem> [zool.]\n"},
           {"dog", "dog /d/\n1. Hund, Köter\n2. Schuft\n"},
           {"house", "house\nGeschlecht <neut>, Familie <fem>\n"},
           {"house", "house\nHaus <neut>\n      \"build a house\"  - ein Haus bauen\n"}},
          true);
    Glosser glosser;
    ASSERT_TRUE(glosser.Open(dir_.string(), "eng-deu")) << glosser.Error();
    // "und" appears in two of the four "and" entries. Plural "Cats" still finds "cat", punctuation
    // and the line break are kept, and the unknown "xyzzy" is passed through unchanged.
    EXPECT_EQ(glosser.Gloss("Cats and dogs, house!\nxyzzy"), "Katze und Hund, Haus!\nxyzzy");
    EXPECT_EQ(glosser.Word("houses"), "Haus");
    // A word with no entry gives the empty string.
    EXPECT_EQ(glosser.Word("unknown"), "");
}

TEST_F(DictdFixture, AReversedDictionaryGlossesFromItsTranslationsBack) {
    // English to Russian read the other way: "дом" is "house" (its first translation)
    // rather than "home" (a later one); case and a few endings are undone.
    write("freedict-eng-rus",
          {{"big", "big /b/\n\xD0\xB1\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x88\xD0\xBE\xD0\xB9\n"},
           {"book", "book /b/\n\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0\n"},
           {"home",
            "home /h/\n1. \xD0\xB6\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x89\xD0\xB5, "
            "\xD0\xB4\xD0\xBE\xD0\xBC\n2. \xD1\x80\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD\xD0\xB0\n"},
           {"house", "house /h/\n\xD0\xB4\xD0\xBE\xD0\xBC\n"},
           {"moscow", "Moscow /m/\n\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n"}},
          true);
    Glosser glosser;
    // The third argument asks Open to read the dictionary from its translations back to its
    // headwords.
    ASSERT_TRUE(glosser.Open(dir_.string(), "eng-rus", true)) << glosser.Error();
    // "Дом большой. Москва, книги, родина?"
    EXPECT_EQ(glosser.Gloss("\xD0\x94\xD0\xBE\xD0\xBC \xD0\xB1\xD0\xBE\xD0\xBB\xD1\x8C"
                            "\xD1\x88\xD0\xBE\xD0\xB9. \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA"
                            "\xD0\xB2\xD0\xB0, \xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8, "
                            "\xD1\x80\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD\xD0\xB0?"),
              "House big. Moscow, book, home?");
    // A word found in no translation gives the empty string.
    EXPECT_EQ(glosser.Word("xyz"), "");
}
