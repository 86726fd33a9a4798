#pragma once

#include <string>
#include <string_view>

namespace platform::richtext {

// How the numbers of an old-style numbered list (\pn) are written.
enum class NumberStyle : unsigned char {
    Decimal,
    UpperLetter,
    LowerLetter,
    UpperRoman,
    LowerRoman
};

// True when a list item's label is a number ("1.", "a)", "iv."), false for a bullet of
// any font (including a blank one).
bool IsNumberLabel(std::string_view label);

// The target of a HYPERLINK field's instruction ("url", with \l "place" as "url#place"),
// or nothing for any other field.
std::string HyperlinkTarget(std::string_view instruction);

// A list number in the given style: 1, a, A, i, I (letters go on as aa, ab; roman numbers
// past 3999 are written in digits).
std::string FormatNumber(long long n, NumberStyle style);

} // namespace platform::richtext
