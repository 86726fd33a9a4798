#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellix {

// What the layout needs to know of a line before it reads its characters.
struct PdfLineInfo {
    std::uint64_t FormFeeds = 0; // form-feed characters in the line
};

// Reads a text file line by line through a window of fixed size. A line ends at CR LF, CR
// or LF. Its content comes without leading and trailing spaces, in one piece when the line
// fits the window and in several when it does not, so memory stays the same whatever the
// length of a line. With utf8 set, a piece never ends inside a character and a byte order
// mark at the start of the file is skipped. Read errors throw PdfError.
class PdfLineReader {
public:
    PdfLineReader(int fd, std::string name, bool utf8, std::size_t window = 1 << 20);

    // Moves to the next line; false at the end of the file.
    bool NextLine(PdfLineInfo& info);
    // The next piece of the current line's content; empty when the line is done.
    std::string_view NextChunk();

private:
    bool Refill();
    std::size_t ReadAt(char* to, std::size_t size, std::uint64_t offset);
    void Scan(const char* data, std::size_t size, std::uint64_t offset);
    void SkipTo(std::uint64_t offset);

    int fd_;
    std::string name_;
    bool utf8_;
    std::vector<char> window_;
    std::uint64_t windowStart_ = 0; // file offset of window_[0]
    std::size_t begin_ = 0;         // next unread byte in the window
    std::size_t end_ = 0;           // end of the bytes in the window
    bool atEof_ = false;
    bool skipLf_ = false; // the last line ended with CR: a LF right after belongs to it

    // The line being scanned or read, in file offsets.
    bool terminated_ = false;
    std::uint64_t lineEnd_ = 0; // offset of the terminator, or of the end of the file
    std::uint64_t contentBegin_ = 0;
    std::uint64_t contentEnd_ = 0;
    bool sawContent_ = false;
    std::uint64_t formFeeds_ = 0;
    std::uint64_t next_ = 0; // next content byte to hand out
};

} // namespace vellix
