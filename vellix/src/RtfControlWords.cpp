/*
 * Turns whole control-word tokens into RtfWord values and reads the numbers that follow a word.
 * FindRtfWord looks only in the bucket for the letter after the backslash, and compares the whole
 * token there. RtfWordNumber checks that the token starts with the word, takes an optional minus
 * sign and requires digits after it. It then lets LeadingNumber add up those digits, with the
 * total capped at kNumberBound.
 */
#include "RtfControlWords.h"

#include <algorithm>
#include <array>

namespace vellix {

namespace {

// Keeps value * 10 + 9 far below the long long limit, so the sum in LeadingNumber never overflows.
constexpr long long kNumberBound = 1'000'000'000'000LL;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct WordEntry {
    std::string_view word;
    RtfWord meaning;
};

// MakeBuckets files each entry under word[1] - 'a', so every word must be a backslash followed by
// a lower-case letter. Two spellings, "\\pntxta" and "\\pntxtb", share one meaning.
constexpr WordEntry kWords[] = {
    {"\\b", RtfWord::Bold},
    {"\\b0", RtfWord::BoldOff},
    {"\\i", RtfWord::Italic},
    {"\\i0", RtfWord::ItalicOff},
    {"\\ul", RtfWord::Underline},
    {"\\ulnone", RtfWord::UnderlineOff},
    {"\\par", RtfWord::Par},
    {"\\pard", RtfWord::Pard},
    {"\\plain", RtfWord::Plain},
    {"\\strike", RtfWord::Strike},
    {"\\strike0", RtfWord::StrikeOff},
    {"\\super", RtfWord::Super},
    {"\\sub", RtfWord::Sub},
    {"\\nosupersub", RtfWord::NoSuperSub},
    {"\\cf0", RtfWord::ColorOff},
    {"\\qc", RtfWord::Center},
    {"\\qr", RtfWord::Right},
    {"\\bullet", RtfWord::Bullet},
    {"\\pnlvlblt", RtfWord::ListLevelBullet},
    {"\\pntext", RtfWord::ListText},
    {"\\pntxta", RtfWord::ListNumberText},
    {"\\pntxtb", RtfWord::ListNumberText},
    {"\\line", RtfWord::Line},
    {"\\tab", RtfWord::Tab},
    {"\\trowd", RtfWord::RowDefinition},
    {"\\intbl", RtfWord::InTable},
    {"\\cell", RtfWord::Cell},
    {"\\row", RtfWord::Row},
    {"\\nestcell", RtfWord::NestedCell},
    {"\\nestrow", RtfWord::NestedRow},
    {"\\emdash", RtfWord::EmDash},
    {"\\endash", RtfWord::EnDash},
    {"\\lquote", RtfWord::LeftQuote},
    {"\\rquote", RtfWord::RightQuote},
    {"\\ldblquote", RtfWord::LeftDoubleQuote},
    {"\\rdblquote", RtfWord::RightDoubleQuote},
    {"\\enspace", RtfWord::EnSpace},
    {"\\emspace", RtfWord::EmSpace},
    {"\\qmspace", RtfWord::QuarterEmSpace},
};

// The words by their first letter (all are lower case), so a lookup, done once per control
// word of the document, compares with a handful of words at most rather than with all.
constexpr std::size_t kBucketSize = 8;
struct Bucket {
    std::array<WordEntry, kBucketSize> words{};
    std::size_t count = 0;
};

constexpr std::array<Bucket, 26> MakeBuckets() {
    std::array<Bucket, 26> buckets{};
    for (const WordEntry& e : kWords) {
        // For example, "\\qc" goes to bucket 'q' - 'a' = 16.
        Bucket& b = buckets[static_cast<std::size_t>(e.word[1] - 'a')];
        b.words[b.count++] = e; // past kBucketSize this fails to compile
    }
    return buckets;
}

constexpr std::array<Bucket, 26> kBuckets = MakeBuckets();

} // namespace

std::optional<RtfWord> FindRtfWord(std::string_view token) {
    // Tokens such as "{" or "\\'e9" cannot be in the table. Returning early keeps the bucket index
    // within 0..25.
    if (token.size() < 2 || token[1] < 'a' || token[1] > 'z') {
        return std::nullopt;
    }
    const Bucket& bucket = kBuckets[static_cast<std::size_t>(token[1] - 'a')];
    for (std::size_t i = 0; i < bucket.count; ++i) {
        // The whole token must match, so "\\b0" gives BoldOff while "\\b2" gives nothing.
        if (bucket.words[i].word == token) {
            return bucket.words[i].meaning;
        }
    }
    return std::nullopt;
}

std::optional<long long> RtfWordNumber(std::string_view token, std::string_view word) {
    if (token.substr(0, word.size()) != word) {
        return std::nullopt;
    }
    std::string_view text = token.substr(word.size());
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // "\\fs" and "\\fs-" give nothing, and LeadingNumber therefore reads every remaining
    // character.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    const long long value = LeadingNumber(text);
    return negative ? -value : value;
}

long long LeadingNumber(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            break;
        }
        // Once value reaches 10^12, any further digit is clamped back to that bound.
        value = std::min(value * 10 + (c - '0'), kNumberBound);
    }
    return value;
}

} // namespace vellix
