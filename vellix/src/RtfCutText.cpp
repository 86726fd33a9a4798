/*
 * Treats a caller's text as an owned head that cuts rewrite, followed by an untouched view of the
 * rest. Find searches both parts as one string, including matches that straddle their border. Cut
 * first pulls tail bytes into the head until the cut range lies wholly in it. EndHeadAtLineBreak
 * then extends the head to the tail's next line break.
 */
#include "RtfCutText.h"

#include <algorithm>
#include <cstring>

namespace vellix {

std::size_t FindIn(std::string_view text, std::string_view word, std::size_t from) {
    if (from > text.size()) {
        return std::string_view::npos;
    }
    // memmem compares raw bytes, so backslashes in the word cost nothing extra; a null result
    // becomes npos.
    const void* at = ::memmem(text.data() + from, text.size() - from, word.data(), word.size());
    return at == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
}

std::size_t RtfCutText::Find(std::string_view word, std::size_t from) const {
    const std::size_t headSize = head_.size();
    if (word.empty() || from >= headSize) {
        // When from is at or past the head's end only the tail is searched, and its position is
        // shifted back by the head's size.
        const std::size_t at = FindIn(tail_, word, from - std::min(from, headSize));
        return at == std::string_view::npos ? at : at + headSize;
    }
    if (const std::size_t at = FindIn(head_, word, from); at != std::string_view::npos) {
        return at;
    }
    // An occurrence that starts in the head and ends in the tail.
    const std::size_t joinStart = std::max(from, headSize - std::min(headSize, word.size() - 1));
    const std::string joint =
        head_.substr(joinStart) + std::string(tail_.substr(0, word.size() - 1));
    if (const std::size_t at = FindIn(joint, word); at != std::string_view::npos) {
        return joinStart + at;
    }
    const std::size_t at = FindIn(tail_, word);
    return at == std::string_view::npos ? at : at + headSize;
}

std::string RtfCutText::Cut(std::size_t start, std::size_t end, std::string_view replacement) {
    // Pulls just enough of the tail into the head that [start, end) lies in it. For example, head
    // "ab", tail "cdef" and Cut(1, 4) move "cd", return "bcd" and leave head "a".
    if (end > head_.size()) {
        const std::size_t moved = end - head_.size();
        head_.append(tail_.substr(0, moved));
        tail_.remove_prefix(moved);
    }
    std::string removed = head_.substr(start, end - start);
    head_.replace(start, end - start, replacement);
    return removed;
}

void RtfCutText::EndHeadAtLineBreak() {
    // With nothing cut, the whole text stays in the tail. Otherwise the head takes the tail up to,
    // but not including, its first CR or LF, or all of it when there is none.
    if (head_.empty()) {
        return;
    }
    const auto brk =
        std::find_if(tail_.begin(), tail_.end(), [](char c) { return c == '\r' || c == '\n'; });
    const auto moved = static_cast<std::size_t>(brk - tail_.begin());
    head_.append(tail_.substr(0, moved));
    tail_.remove_prefix(moved);
}

} // namespace vellix
