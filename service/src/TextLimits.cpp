/*
 * Counts the words and characters of a request's text and turns an over-limit count into a
 * sentence for the result page. LimitProblem checks words before characters, so a text over both
 * limits reports only its word count.
 */
#include "TextLimits.h"

namespace pvservice {

namespace {

std::string_view trimmedSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Replaces every non-overlapping match of from, scanning left to right and resuming after each
// match.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string_view::npos;
         at = found + from.size()) {
        out.append(text.substr(at, found - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

} // namespace

int WordCount(std::string_view text) {
    // The hyphen before CR LF must be joined first: replacing CR LF alone would leave "- " and
    // count two words. Example: "ice-\r\ncream now" becomes "icecream now", which is 2 words.
    const std::string joined = replaced(text, "-\r\n", "");
    const std::string spaced = replaced(trimmedSpaces(joined), "\r\n", " ");
    const std::string_view words = trimmedSpaces(spaced);
    if (words.empty())
        return 0;
    // The trimmed text starts and ends with a non-space, so each run of spaces adds exactly one
    // word. Example: "a  b c" has two runs, giving 1 + 2 = 3.
    int count = 1;
    bool inRun = false;
    for (const char c : words) {
        const bool space = c == ' ';
        if (space && !inRun)
            ++count;
        inRun = space;
    }
    return count;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string LimitProblem(std::string_view text) {
    const int words = WordCount(text);
    if (words > WordLimit)
        return "You can only translate up to " + std::to_string(WordLimit) +
               " words at a time; this text has " + std::to_string(words) + ". Please remove " +
               std::to_string(words - WordLimit) + " word(s).";
    const size_t characters = CharacterCount(text);
    if (characters > CharacterLimit)
        return "This text is too long to translate: it has " + std::to_string(characters) +
               " characters, and up to " + std::to_string(CharacterLimit) +
               " can be translated at a time. Please shorten it.";
    return {};
}

} // namespace pvservice
