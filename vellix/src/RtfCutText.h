#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellix {

// A text that groups are cut out of, kept as a rebuilt head followed by the untouched rest
// of the caller's text. The groups cut out sit near the start of a document, so only that
// part is ever copied, however long the document is.
class RtfCutText {
public:
    explicit RtfCutText(std::string_view text) : tail_(text) {}

    std::size_t size() const { return head_.size() + tail_.size(); }
    char at(std::size_t i) const { return i < head_.size() ? head_[i] : tail_[i - head_.size()]; }

    // The first occurrence of word at or after from, or npos.
    std::size_t Find(std::string_view word, std::size_t from = 0) const;

    // Replaces [start, end) with replacement and returns what it held.
    std::string Cut(std::size_t start, std::size_t end, std::string_view replacement = {});

    // Moves the head on to the next line break of the rest, so that the two parts can be
    // read as lines each on its own.
    void EndHeadAtLineBreak();

    const std::string& Head() const { return head_; }
    std::string_view Tail() const { return tail_; }

private:
    std::string head_;
    std::string_view tail_;
};

// Finds word in text from a position on, skipping ahead quickly: RTF is full of
// backslashes, so a search led by one would stop everywhere.
std::size_t FindIn(std::string_view text, std::string_view word, std::size_t from = 0);

} // namespace vellix
