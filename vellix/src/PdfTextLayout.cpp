#include "PdfTextLayout.h"

#include "ByteScan.h"
#include "PdfDocumentWriter.h"
#include "PdfLineReader.h"
#include "PdfWinAnsi.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace vellix {

namespace {

constexpr std::array<bool, 256> MakeBreakTable() {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("*&^%$#,. ;<=>[])}!\"")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}
constexpr std::array<bool, 256> kBreak = MakeBreakTable();

// Bytes copied as they are: all but the escaped ones and those that start a UTF-8 character.
constexpr std::array<bool, 256> MakePlainTable() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x80; ++c) {
        table[static_cast<std::size_t>(c)] = c != '\\' && c != '(' && c != ')';
    }
    return table;
}
constexpr std::array<bool, 256> kPlain = MakePlainTable();

// Whether the last of the size bytes at p is a backslash that opens an escape, that is
// one whose partner would fall outside. Text starts on a whole escape, so a run of
// backslashes of odd length ends on an opening one.
bool EndsWithLoneBackslash(const char* p, std::size_t size) {
    std::size_t run = 0;
    while (run < size && p[size - 1 - run] == '\\') {
        ++run;
    }
    return run % 2 == 1;
}

} // namespace

PdfTextLayout::PdfTextLayout(PdfDocumentWriter& doc, std::int32_t linesPerPage,
                             std::int32_t charsPerLine, bool utf8)
    : doc_(doc), linesPerPage_(linesPerPage),
      charsPerLine_(static_cast<std::size_t>(std::max(charsPerLine, 2))), utf8_(utf8) {}

void PdfTextLayout::BreakPage() {
    doc_.EndPage();
    lineOnPage_ = 0;
    doc_.StartPage();
}

void PdfTextLayout::AddLine(PdfLineReader& reader, const PdfLineInfo& info) {
    ++lineOnPage_;
    if (lineOnPage_ >= linesPerPage_ || info.FormFeeds > 0) {
        BreakPage();
    }
    cut_ = false;
    pending_.clear();
    head_ = 0;
    for (std::string_view chunk = reader.NextChunk(); !chunk.empty(); chunk = reader.NextChunk()) {
        AppendChunk(chunk);
        WritePieces();
    }
    if (cut_) {
        ++lineOnPage_;
    }
    doc_.WriteTextLine(std::string_view(pending_).substr(head_));
}

void PdfTextLayout::AppendChunk(std::string_view chunk) {
    if (head_ > 0 && head_ >= pending_.size() / 2) {
        pending_.erase(0, head_);
        head_ = 0;
    }
    // Room for the worst case, every character escaped; trimmed to what was written.
    const std::size_t before = pending_.size();
    pending_.resize(before + 2 * chunk.size());
    char* out = pending_.data() + before;
    const auto* p = reinterpret_cast<const unsigned char*>(chunk.data());
    const auto* end = p + chunk.size();
    while (p < end) {
        // Runs of plain ASCII, most of a text, go eight bytes at a time. The room reserved
        // above (two bytes per byte) also holds the whole word copied before a special byte.
        while (end - p >= 8) {
            const std::uint64_t word = ByteScan::Load(reinterpret_cast<const char*>(p));
            const std::uint64_t special =
                (word & ByteScan::kHighBits) | ByteScan::HasByte(word, '\\') |
                ByteScan::HasByte(word, '(') | ByteScan::HasByte(word, ')');
            std::memcpy(out, p, 8);
            if (special != 0) {
                if constexpr (std::endian::native == std::endian::little) {
                    const auto plain = static_cast<std::size_t>(std::countr_zero(special)) / 8;
                    p += plain;
                    out += plain;
                }
                break;
            }
            p += 8;
            out += 8;
        }
        if (p == end) {
            break;
        }
        unsigned char c = *p++;
        if (kPlain[c]) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0x80 && utf8_) {
            // The file was checked beforehand and the reader hands out whole characters;
            // a character cut short all the same (the file changed meanwhile) becomes "?".
            const int more = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
            if (end - p < more) {
                p = end;
                c = '?';
            } else {
                std::uint32_t cp = c & (0x3F >> more);
                for (int k = 0; k < more; ++k) {
                    cp = (cp << 6) | (*p++ & 0x3F);
                }
                c = PdfWinAnsi::FromCodePoint(cp);
            }
        }
        if (c == '\\' || c == '(' || c == ')') {
            *out++ = '\\';
        }
        *out++ = static_cast<char>(c);
    }
    pending_.resize(static_cast<std::size_t>(out - pending_.data()));
}

void PdfTextLayout::WritePieces() {
    const std::size_t width = charsPerLine_;
    while (pending_.size() - head_ > width) {
        const char* text = pending_.data() + head_;
        std::size_t length = width;
        std::size_t found = 0;
        // Look from the piece's last character back to the one at half its length.
        for (std::size_t pos = width; pos >= std::max<std::size_t>(width / 2, 1); --pos) {
            if (kBreak[static_cast<unsigned char>(text[pos - 1])]) {
                found = pos;
                break;
            }
        }
        if (found > 0) {
            length = found;
        } else if (EndsWithLoneBackslash(text, width)) {
            length = width - 1;
        }
        const std::string_view piece(text, length);
        doc_.WriteTextLine(piece);
        head_ += length;
        cut_ = true;
        ++lineOnPage_;
        // A form feed has already started this line's page; the pieces break only when
        // the page is full, so one form feed never gives more than one new page.
        if (lineOnPage_ >= linesPerPage_) {
            BreakPage();
        }
    }
}

} // namespace vellix
