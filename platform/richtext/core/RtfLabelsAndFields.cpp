/*
 * Text helpers for the RTF reader: telling a numbered list label from a bullet, taking the link
 * target out of a field instruction, and writing a list number in decimal, letters or roman
 * numerals. Each result depends only on the arguments.
 */
#include "RtfLabelsAndFields.h"

#include <algorithm>
#include <utility>

namespace platform::richtext {

bool IsNumberLabel(std::string_view label) {
    // Only ASCII is counted, so the bytes of a non-ASCII bullet are neither digits nor letters and
    // give false. "1." and "iv." give true, and a lone "o" gives false.
    int digits = 0, letters = 0, os = 0;
    for (char c : label) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            ++letters, os += c == 'o';
    }
    // "o" is the bullet of a second level in a monospaced font.
    return digits > 0 || (letters > 0 && !(letters == 1 && os == 1));
}

std::string HyperlinkTarget(std::string_view inst) {
    size_t i = inst.find_first_not_of(" \t");
    constexpr std::string_view kWord = "HYPERLINK";
    if (i == std::string_view::npos || inst.size() - i < kWord.size())
        return {};
    for (size_t k = 0; k < kWord.size(); ++k)
        if ((inst[i + k] & ~0x20) != kWord[k])
            return {};
    i += kWord.size();
    // One argument: quoted (\\ and \" stand for \ and "), or up to the next space.
    auto argument = [&inst, &i]() {
        std::string arg;
        i = inst.find_first_not_of(" \t", i);
        if (i == std::string_view::npos) {
            i = inst.size();
            return arg;
        }
        if (inst[i] == '"') {
            for (++i; i < inst.size() && inst[i] != '"'; ++i) {
                if (inst[i] == '\\' && i + 1 < inst.size() &&
                    (inst[i + 1] == '\\' || inst[i + 1] == '"'))
                    ++i;
                arg += inst[i];
            }
            ++i;
        } else {
            while (i < inst.size() && inst[i] != ' ' && inst[i] != '\t')
                arg += inst[i++];
        }
        return arg;
    };
    std::string url, place;
    // The keyword must be followed by a blank or a quote, or end the text.
    if (i < inst.size() && inst[i] != ' ' && inst[i] != '\t' && inst[i] != '"')
        return {}; // a longer word
    while (i < inst.size()) {
        i = inst.find_first_not_of(" \t", i);
        if (i == std::string_view::npos)
            break;
        // A switch: \l keeps its argument as the place, \o and \t drop theirs, and any other
        // switch takes no argument. A doubled backslash is read as an argument instead.
        if (inst[i] == '\\' && i + 1 < inst.size() && inst[i + 1] != '\\') {
            const char sw = inst[i + 1];
            i += 2;
            if (sw == 'l')
                place = argument();
            else if (sw == 'o' || sw == 't')
                (void)argument();
            continue;
        }
        std::string arg = argument();
        // Only the first plain argument becomes the URL; later ones are ignored.
        if (url.empty())
            url = std::move(arg);
    }
    // For HYPERLINK "doc.htm" \l "part" the result is doc.htm#part.
    std::string target = place.empty() ? url : url + "#" + place;
    // Control characters such as tabs and line breaks are removed from the target.
    std::erase_if(target, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return target;
}

std::string FormatNumber(long long n, NumberStyle style) {
    switch (style) {
    case NumberStyle::Decimal:
        break;
    case NumberStyle::UpperLetter:
    case NumberStyle::LowerLetter: {
        // Numbers below 1 have no letter form and are written in decimal.
        if (n < 1)
            break;
        // a..z, then aa, ab, ...
        std::string letters;
        const char a = style == NumberStyle::UpperLetter ? 'A' : 'a';
        // Bijective base 26: 27 takes 'a' for v=27 and 'a' for v=1, giving "aa"; 28 gives "ab".
        for (long long v = n; v > 0; v = (v - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>(a + (v - 1) % 26));
        return letters;
    }
    case NumberStyle::UpperRoman:
    case NumberStyle::LowerRoman: {
        if (n < 1 || n > 3999)
            break;
        static constexpr std::pair<int, std::string_view> kRoman[] = {
            {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
            {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
        std::string roman;
        long long v = n;
        // Greedy from the largest value: 1994 is M, CM, XC, IV, giving MCMXCIV.
        for (const auto& [value, digits] : kRoman)
            for (; v >= value; v -= value)
                roman += digits;
        if (style == NumberStyle::LowerRoman)
            for (char& c : roman)
                c = static_cast<char>(c - 'A' + 'a');
        return roman;
    }
    }
    // Reached for decimal and for letter or roman numbers out of their range.
    return std::to_string(n);
}

} // namespace platform::richtext
