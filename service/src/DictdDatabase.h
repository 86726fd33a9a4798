#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pvservice {

// A dictd database as Debian ships it: a sorted index of "headword TAB offset TAB length"
// (numbers in dictd's base 64) and the entries in a dictzip file (gzip cut into chunks
// that inflate on their own, so one entry is read without inflating the whole file).
// The index is read at the first look-up, so a database never asked costs no memory.
// Read-only after Open, so any number of threads may look up at once.
class DictdDatabase {
public:
    struct Entry {
        std::string headword;
        uint64_t offset = 0;
        uint64_t length = 0;
    };

    DictdDatabase() = default;
    ~DictdDatabase();
    DictdDatabase(const DictdDatabase&) = delete;
    DictdDatabase& operator=(const DictdDatabase&) = delete;

    // path: the database without extension, e.g. /usr/share/dictd/gcide. `singleWords`
    // leaves out headwords with a space (a word-by-word gloss never asks for them).
    // Checks that the files are there and readable; the index is read later.
    bool Open(const std::string& path, bool singleWords = false);
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

    // Entries whose headword equals `word` ignoring ASCII case, in index order.
    std::vector<Entry> Find(std::string_view word) const;
    // The text of an entry (UTF-8 as stored); empty when it cannot be read.
    std::string Text(const Entry& entry) const;
    // The texts of several entries, each chunk inflated once (a word's entries are
    // mostly neighbours).
    std::vector<std::string> Texts(const std::vector<Entry>& entries) const;

    size_t Size() const;
    // Every entry, in index order (headword order).
    std::vector<Entry> All() const;
    // The whole text of the database, for reading a small one through.
    std::string Contents() const;

private:
    struct Key {
        uint32_t keyOffset;
        uint32_t keyLength;
        uint32_t lineOffset;
    };

    void loadIndex() const;
    bool readIndex(const std::string& path, bool singleWords);
    bool entryAt(size_t lineOffset, Entry& e) const;
    bool readHeader();
    std::string_view keyOf(const Key& k) const {
        return std::string_view(folded_).substr(k.keyOffset, k.keyLength);
    }
    bool inflateChunk(size_t chunk, std::string& out) const;
    // One entry's text; `chunk` holds chunk number `inflated` from the last call.
    std::string textOf(const Entry& entry, size_t& inflated, std::string& chunk) const;

    std::string error_;
    std::string indexPath_;
    bool singleWords_ = false;
    mutable std::once_flag indexOnce_;
    std::string index_;  // the index file as read
    std::string folded_; // lower-cased headwords, one after another
    std::vector<Key> keys_;

    int fd_ = -1;
    bool compressed_ = false;
    uint32_t chunkLength_ = 0;
    std::vector<uint64_t> chunkOffsets_; // file offset of each chunk, plus the end
};

// Lower-cases ASCII letters, leaves every other byte.
std::string AsciiLower(std::string_view text);

} // namespace pvservice
