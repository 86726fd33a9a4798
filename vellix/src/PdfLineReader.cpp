/*
 * Splits a file into lines by scanning a fixed window and, for a line longer than the window, a
 * separate look-ahead read; it records each line's terminator and trimmed content as file offsets.
 * NextLine finds where the current line's content begins and ends and counts its form feeds.
 * NextChunk then hands out that content from the window, refilling it as needed, and the following
 * NextLine skips past the terminator. Every read uses pread at an explicit offset, so bytes that
 * have left the window are simply read again when needed.
 */
#include "PdfLineReader.h"

#include "PdfError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vellix {

namespace {

// How many of the size bytes at p form whole UTF-8 characters.
std::size_t CompleteChars(const char* p, std::size_t size) {
    // Walks back from the end over at most four bytes to the lead byte of the last character, and
    // drops that character if fewer of its bytes are present than its lead announces; a three-byte
    // lead followed by one continuation byte at the end returns size - 2.
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(p[size - back]);
        if ((c & 0xC0) == 0x80) {
            continue; // a continuation byte: look further back for the lead
        }
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        return length > back ? size - back : size;
    }
    // With no lead byte among the last four bytes, the bytes are returned whole.
    return size;
}

} // namespace

PdfLineReader::PdfLineReader(int fd, std::string name, bool utf8, std::size_t window)
    : fd_(fd), name_(std::move(name)), utf8_(utf8), window_(std::max<std::size_t>(window, 8)) {
    // Reads until at least three bytes are loaded or the file ends, which is enough to test for
    // the byte order mark.
    while (end_ < 3 && Refill()) {
    }
    if (utf8_ && end_ >= 3 && std::memcmp(window_.data(), "\xEF\xBB\xBF", 3) == 0) {
        begin_ = 3;
    }
    // With lineEnd_ at begin_ and terminated_ false, the first NextLine starts right after any
    // skipped mark.
    lineEnd_ = begin_;
    terminated_ = false;
}

std::size_t PdfLineReader::ReadAt(char* to, std::size_t size, std::uint64_t offset) {
    for (;;) {
        // pread leaves the file position alone; it returns 0 at the end of the file and may read
        // fewer bytes than asked.
        const ssize_t n = ::pread(fd_, to, size, static_cast<off_t>(offset));
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            throw PdfError("Cannot read the file '" + name_ + "': " + std::strerror(errno) + ".");
        }
    }
}

bool PdfLineReader::Refill() {
    // Moves the unread bytes to the front and advances windowStart_ by what was dropped, so
    // offsets stay file offsets.
    if (begin_ > 0) {
        std::memmove(window_.data(), window_.data() + begin_, end_ - begin_);
        windowStart_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    // Returns false without reading when the window is full or the end was already seen; callers
    // tell the two cases apart by atEof_.
    if (end_ == window_.size() || atEof_) {
        return false;
    }
    const std::size_t n = ReadAt(window_.data() + end_, window_.size() - end_, windowStart_ + end_);
    if (n == 0) {
        atEof_ = true;
        return false;
    }
    end_ += n;
    return true;
}

void PdfLineReader::SkipTo(std::uint64_t offset) {
    // Drops whole windows until offset lies within the loaded bytes; at the end of the file begin_
    // stops at the last byte read.
    while (offset > windowStart_ + end_) {
        begin_ = end_;
        if (!Refill()) {
            break;
        }
    }
    begin_ = static_cast<std::size_t>(std::min(offset, windowStart_ + end_) - windowStart_);
}

void PdfLineReader::Scan(const char* data, std::size_t size, std::uint64_t offset) {
    std::size_t i = 0;
    std::size_t stop = size; // the terminator, or the end of the block
    while (i < size) {
        // Skip eight bytes at a time while none of them is a control character below 14
        // (the line ends and the form feed are among those).
        while (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            // Nonzero when some byte of the word is below 0x0E; the byte-by-byte step below then
            // finds which one.
            if (((word - 0x0E0E0E0E0E0E0E0EULL) & ~word & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i == size) {
            break;
        }
        const char c = data[i];
        // A CR or LF ends the line; after a CR, NextLine must also swallow an LF that follows it
        // directly.
        if (c == '\r' || c == '\n') {
            terminated_ = true;
            lineEnd_ = offset + i;
            skipLf_ = c == '\r';
            stop = i;
            break;
        }
        if (c == '\f') {
            ++formFeeds_;
        }
        ++i;
    }
    // Leading and trailing spaces do not belong to the content.
    std::size_t first = 0;
    // sawContent_ carries across calls for the same line, so leading spaces are skipped only until
    // the first non-space, even across blocks; only the space character is trimmed.
    if (!sawContent_) {
        while (first < stop && data[first] == ' ') {
            ++first;
        }
        if (first == stop) {
            return;
        }
        sawContent_ = true;
        contentBegin_ = offset + first;
    }
    std::size_t last = stop;
    while (last > first && data[last - 1] == ' ') {
        --last;
    }
    // contentEnd_ moves only when this block holds a non-space byte, so trailing spaces filling a
    // later block stay outside; "  ab  " at offset 100 gives content from 102 to 104.
    if (last > first) {
        contentEnd_ = offset + last;
    }
}

bool PdfLineReader::NextLine(PdfLineInfo& info) {
    // The terminator byte is skipped only when the line had one; a line that ended at the end of
    // the file has none.
    SkipTo(lineEnd_ + (terminated_ ? 1 : 0));
    if (skipLf_) {
        skipLf_ = false;
        // The LF may lie just past the loaded bytes, so the window is refilled first.
        if (begin_ == end_) {
            Refill();
        }
        if (begin_ < end_ && window_[begin_] == '\n') {
            ++begin_;
        }
    }
    if (begin_ == end_ && !Refill()) {
        return false;
    }

    const std::uint64_t lineStart = windowStart_ + begin_;
    terminated_ = false;
    sawContent_ = false;
    formFeeds_ = 0;
    contentBegin_ = contentEnd_ = lineStart;
    std::size_t scanned = begin_; // window index where scanning goes on
    for (;;) {
        Scan(window_.data() + scanned, end_ - scanned, windowStart_ + scanned);
        if (terminated_) {
            break;
        }
        // Counted before Refill shifts the window, so scanning resumes right after what was
        // already scanned.
        const std::size_t done = end_ - begin_; // bytes of the line already scanned
        if (Refill()) {
            scanned = begin_ + done;
            continue;
        }
        // Refill failed without reaching the end, so the window is full of this one line.
        if (atEof_) {
            lineEnd_ = windowStart_ + end_;
            break;
        }
        // The line is longer than the window: look ahead for its end without keeping it.
        std::vector<char> block(1 << 16);
        std::uint64_t offset = windowStart_ + end_;
        for (;;) {
            const std::size_t n = ReadAt(block.data(), block.size(), offset);
            if (n == 0) {
                lineEnd_ = offset;
                break;
            }
            Scan(block.data(), n, offset);
            if (terminated_) {
                break;
            }
            offset += n;
        }
        break;
    }
    // A line of only spaces gets empty content at its start.
    if (!sawContent_) {
        contentBegin_ = contentEnd_ = lineStart;
    }
    next_ = contentBegin_;
    info.FormFeeds = formFeeds_;
    return true;
}

std::string_view PdfLineReader::NextChunk() {
    for (;;) {
        if (next_ >= contentEnd_) {
            return {};
        }
        if (next_ < windowStart_ + end_) {
            // begin_ follows next_, so the next Refill drops the bytes already handed out.
            begin_ = static_cast<std::size_t>(next_ - windowStart_);
            std::size_t available =
                static_cast<std::size_t>(std::min(contentEnd_, windowStart_ + end_) - next_);
            const char* p = window_.data() + begin_;
            // Only a piece that stops short of the content's end is cut back to whole characters;
            // the last piece is handed out as it is.
            if (utf8_ && next_ + available < contentEnd_) {
                available = CompleteChars(p, available);
            }
            if (available > 0) {
                next_ += available;
                begin_ += available;
                // The view points into the window and stays valid only until a later call refills
                // it.
                return {p, available};
            }
        } else {
            // The wanted bytes lie past the window, as after a line longer than the window, so the
            // loaded bytes are dropped and the following ones read.
            begin_ = end_;
        }
        if (!Refill()) {
            // The scan already saw these bytes, so a failed refill means the file got shorter.
            throw PdfError("The file '" + name_ + "' changed while it was read.");
        }
    }
}

} // namespace vellix
