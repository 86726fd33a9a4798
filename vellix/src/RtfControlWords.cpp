#include "RtfControlWords.h"

#include <algorithm>

namespace vellix {

namespace {

constexpr long long kNumberBound = 1'000'000'000'000LL;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<RtfWord> FindRtfWord(std::string_view token) {
    struct Entry {
        std::string_view word;
        RtfWord meaning;
    };
    // Looked up once per control word of the document: a short scan that mostly compares
    // lengths beats hashing.
    static constexpr Entry kWords[] = {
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
    for (const Entry& e : kWords) {
        if (e.word == token) {
            return e.meaning;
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
        value = std::min(value * 10 + (c - '0'), kNumberBound);
    }
    return value;
}

} // namespace vellix
