/*
 * Reads a dictionary made of a text index and a data file that is either plain or gzip with a
 * table of chunks compressed on their own. Open only checks the index and opens the data file,
 * parsing the chunk table when it is compressed; the index is read once, under indexOnce_, at the
 * first Size, All or Find. readIndex keeps the whole index text, a lower-cased copy of each
 * headword packed end to end, and Key records pointing into both, sorted so that Find can
 * binary-search. An entry's offset and length address uncompressed text; textOf maps them onto
 * chunks, inflates each one and cuts out the bytes.
 */
#include "DictdDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <zlib.h>

namespace pvservice {

namespace {

// dictd's numbers: base 64 with the alphabet of RFC 2045.
bool base64Number(std::string_view digits, uint64_t& value) {
    // Digits are most significant first; at most ten digits of 6 bits make 60 bits, so the value
    // cannot overflow. Example: "Bd" is 1×64 + 29 = 93.
    value = 0;
    if (digits.empty() || digits.size() > 10)
        return false;
    for (const char c : digits) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            return false;
        value = value * 64 + static_cast<uint64_t>(v);
    }
    return true;
}

// pread keeps no file position, so several threads can read the same descriptor at once; reaching
// end of file early counts as failure.
bool preadAll(int fd, void* buffer, size_t size, uint64_t offset) {
    auto* p = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// 4 MiB; longer entries are refused, which bounds what one look-up reads.
constexpr uint64_t MaxEntryLength = 4u << 20;

} // namespace

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

DictdDatabase::~DictdDatabase() {
    if (fd_ >= 0)
        close(fd_);
}

bool DictdDatabase::Open(const std::string& path, bool singleWords) {
    indexPath_ = path + ".index";
    singleWords_ = singleWords;
    if (access(indexPath_.c_str(), R_OK) != 0) {
        error_ = "cannot open " + indexPath_ + ": " + std::strerror(errno);
        return false;
    }
    std::string data = path + ".dict.dz";
    fd_ = open(data.c_str(), O_RDONLY | O_CLOEXEC);
    // The compressed file is tried first, and compressed_ records which file opened; a compressed
    // file needs its header parsed before any read.
    compressed_ = fd_ >= 0;
    if (fd_ < 0) {
        data = path + ".dict";
        fd_ = open(data.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) {
        error_ = "cannot open " + data + ": " + std::strerror(errno);
        return false;
    }
    if (compressed_ && !readHeader()) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

void DictdDatabase::loadIndex() const {
    // Reading the index fills only members no caller sees before this returns.
    std::call_once(indexOnce_, [this] {
        // readIndex is non-const, hence the cast; call_once makes concurrent first look-ups wait
        // until the index is built. Its false result is dropped, which leaves no keys.
        const_cast<DictdDatabase*>(this)->readIndex(indexPath_, singleWords_);
    });
}

size_t DictdDatabase::Size() const {
    loadIndex();
    return keys_.size();
}

bool DictdDatabase::entryAt(size_t lineOffset, Entry& e) const {
    // A row is split at its first three tabs, and any further field is ignored. Example:
    // "cat\tAB\tBd" gives offset 1 and length 93.
    const std::string_view line = std::string_view(index_).substr(lineOffset);
    const std::string_view row = line.substr(0, line.find('\n'));
    const size_t t1 = row.find('\t');
    const size_t t2 = row.find('\t', t1 + 1);
    if (t2 == std::string_view::npos)
        return false;
    size_t t3 = row.find('\t', t2 + 1);
    if (t3 == std::string_view::npos)
        t3 = row.size();
    // The headword keeps its stored case; only keys_ uses the folded form.
    e.headword = std::string(row.substr(0, t1));
    return base64Number(row.substr(t1 + 1, t2 - t1 - 1), e.offset) &&
           base64Number(row.substr(t2 + 1, t3 - t2 - 1), e.length) && e.length <= MaxEntryLength;
}

std::vector<DictdDatabase::Entry> DictdDatabase::All() const {
    loadIndex();
    std::vector<Entry> all;
    all.reserve(keys_.size());
    for (const Key& k : keys_) {
        Entry e;
        // Rows whose numbers do not parse, or whose length is over the limit, are left out.
        if (entryAt(k.lineOffset, e))
            all.push_back(std::move(e));
    }
    return all;
}

std::string DictdDatabase::Contents() const {
    std::string out;
    if (fd_ < 0)
        return out;
    // A plain file is read whole in 64 KiB pieces until end of file.
    if (!compressed_) {
        char buffer[65536];
        for (uint64_t offset = 0;;) {
            const ssize_t n = pread(fd_, buffer, sizeof buffer, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            out.append(buffer, static_cast<size_t>(n));
            offset += static_cast<uint64_t>(n);
        }
        return out;
    }
    std::string chunk;
    // The last offset marks the end, so count + 1 offsets give count chunks; a chunk that fails to
    // inflate stops the read, and the text before it is returned.
    for (size_t c = 0; c + 1 < chunkOffsets_.size(); ++c) {
        if (!inflateChunk(c, chunk))
            break;
        out += chunk;
    }
    return out;
}

bool DictdDatabase::readIndex(const std::string& path, bool singleWords) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot open " + path;
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    index_ = std::move(all).str();
    size_t start = 0;
    // Each line is split at its first tab; a line with no tab or an empty headword is skipped.
    while (start < index_.size()) {
        size_t end = index_.find('\n', start);
        if (end == std::string::npos)
            end = index_.size();
        const std::string_view line(index_.data() + start, end - start);
        const size_t tab = line.find('\t');
        if (tab != std::string_view::npos && tab > 0 &&
            !(singleWords && line.substr(0, tab).find(' ') != std::string_view::npos)) {
            const std::string key = AsciiLower(line.substr(0, tab));
            // Key stores positions instead of strings: where the folded key sits in folded_, and
            // where its line starts in index_.
            keys_.push_back({static_cast<uint32_t>(folded_.size()),
                             static_cast<uint32_t>(key.size()), static_cast<uint32_t>(start)});
            folded_ += key;
        }
        start = end + 1;
    }
    // stable_sort keeps lines with equal folded keys in file order, which gives Find its index
    // order.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [this](const Key& a, const Key& b) { return keyOf(a) < keyOf(b); });
    keys_.shrink_to_fit();
    return true;
}

bool DictdDatabase::readHeader() {
    unsigned char head[12];
    // Bytes 0 and 1 are the gzip magic, byte 2 is deflate, and flag 4 (an extra field) must be set
    // because the chunk table lives there; bytes 10 and 11 give that field's little-endian length.
    if (!preadAll(fd_, head, sizeof head, 0) || head[0] != 0x1f || head[1] != 0x8b ||
        head[2] != 8 || !(head[3] & 4)) {
        error_ = "not a dictzip file";
        return false;
    }
    const unsigned flags = head[3];
    const size_t extraLength = head[10] | (head[11] << 8);
    std::string extra(extraLength, '\0');
    if (!preadAll(fd_, extra.data(), extraLength, 12)) {
        error_ = "truncated dictzip header";
        return false;
    }
    // The "RA" subfield: version, chunk length, chunk count, then each chunk's size.
    bool found = false;
    // Each subfield is two ID bytes, a little-endian length, then that many bytes; any other
    // subfield is skipped by its length.
    for (size_t at = 0; at + 4 <= extra.size();) {
        const size_t len = static_cast<unsigned char>(extra[at + 2]) |
                           (static_cast<unsigned char>(extra[at + 3]) << 8);
        if (extra[at] == 'R' && extra[at + 1] == 'A' && len >= 6 && at + 4 + len <= extra.size()) {
            const auto u16 = [&](size_t k) {
                return static_cast<unsigned>(static_cast<unsigned char>(extra[k]) |
                                             (static_cast<unsigned char>(extra[k + 1]) << 8));
            };
            // at+4 holds the version, at+6 the uncompressed chunk length, at+8 the count, then the
            // compressed sizes from at+10.
            chunkLength_ = u16(at + 6);
            const size_t count = u16(at + 8);
            if (6 + count * 2 > len)
                break;
            uint64_t offset = 12 + extraLength;
            uint64_t skip = offset;
            // Past the optional file name and comment, both NUL-terminated.
            for (unsigned bit : {8u, 16u}) {
                if (!(flags & bit))
                    continue;
                char c = 1;
                while (c != 0 && preadAll(fd_, &c, 1, skip))
                    ++skip;
            }
            // Flag 2 adds a two-byte header CRC before the compressed data.
            if (flags & 2)
                skip += 2;
            offset = skip;
            chunkOffsets_.reserve(count + 1);
            // Each chunk starts after the compressed sizes of all the chunks before it. Example:
            // data at 100 with sizes 50 and 70 gives 100, 150, then 220 as the end.
            for (size_t i = 0; i < count; ++i) {
                chunkOffsets_.push_back(offset);
                offset += u16(at + 10 + i * 2);
            }
            chunkOffsets_.push_back(offset);
            found = chunkLength_ > 0;
            break;
        }
        at += 4 + len;
    }
    if (!found)
        error_ = "the gzip file has no dictzip chunk table";
    return found;
}

bool DictdDatabase::inflateChunk(size_t chunk, std::string& out) const {
    const uint64_t size = chunkOffsets_[chunk + 1] - chunkOffsets_[chunk];
    std::string packed(size, '\0');
    if (!preadAll(fd_, packed.data(), size, chunkOffsets_[chunk]))
        return false;
    z_stream z{};
    // -15 selects raw deflate with no header, as each chunk is a bare deflate piece.
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    out.assign(chunkLength_, '\0');
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // A single call with room for chunkLength_ bytes; Z_BUF_ERROR also counts as success, and out
    // is cut to the bytes actually produced.
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const bool ok = rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR;
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return ok;
}

std::vector<DictdDatabase::Entry> DictdDatabase::Find(std::string_view word) const {
    loadIndex();
    const std::string key = AsciiLower(word);
    // The comparator accepts both argument orders equal_range uses: Key against string, and string
    // against Key.
    const auto [first, last] =
        std::equal_range(keys_.begin(), keys_.end(), key, [this](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Key>)
                return keyOf(a) < std::string_view(b);
            else
                return std::string_view(a) < keyOf(b);
        });
    std::vector<Entry> found;
    for (auto it = first; it != last; ++it) {
        Entry e;
        if (entryAt(it->lineOffset, e))
            found.push_back(std::move(e));
    }
    return found;
}

std::string DictdDatabase::Text(const Entry& entry) const {
    return Texts({entry}).front();
}

std::vector<std::string> DictdDatabase::Texts(const std::vector<Entry>& entries) const {
    std::vector<std::string> texts;
    // SIZE_MAX means no chunk is held yet.
    size_t inflated = SIZE_MAX;
    std::string chunk;
    for (const Entry& entry : entries)
        texts.push_back(textOf(entry, inflated, chunk));
    return texts;
}

std::string DictdDatabase::textOf(const Entry& entry, size_t& inflated, std::string& chunk) const {
    if (fd_ < 0 || entry.length == 0)
        return {};
    std::string out;
    if (!compressed_) {
        out.assign(entry.length, '\0');
        if (!preadAll(fd_, out.data(), entry.length, entry.offset))
            out.clear();
        return out;
    }
    const uint64_t end = entry.offset + entry.length;
    // Example with chunkLength_ 1000: offset 1500 and length 800 end at 2300, so bytes 500 to 999
    // of chunk 1 and 0 to 299 of chunk 2 are joined.
    const size_t firstChunk = entry.offset / chunkLength_;
    const size_t lastChunk = (end - 1) / chunkLength_;
    // An entry reaching past the last chunk gives empty text.
    if (lastChunk + 1 >= chunkOffsets_.size())
        return {};
    for (size_t c = firstChunk; c <= lastChunk; ++c) {
        if (c != inflated) {
            // inflated is cleared before inflating, so a failed inflate leaves no stale chunk
            // number for the next entry.
            inflated = SIZE_MAX;
            if (!inflateChunk(c, chunk))
                return {};
            inflated = c;
        }
        const uint64_t chunkStart = static_cast<uint64_t>(c) * chunkLength_;
        const uint64_t from = std::max(entry.offset, chunkStart) - chunkStart;
        // Clamping to chunk.size() keeps a short last chunk from being read past its end.
        const uint64_t to = std::min<uint64_t>(end, chunkStart + chunk.size()) - chunkStart;
        if (from < to)
            out.append(chunk, from, to - from);
    }
    return out;
}

} // namespace pvservice
