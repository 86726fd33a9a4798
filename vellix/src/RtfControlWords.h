#pragma once

#include <optional>
#include <string_view>

namespace vellix {

// The control words the converter acts on, matched on the whole token.
enum class RtfWord {
    Plain,
    Bold,
    BoldOff,
    Italic,
    ItalicOff,
    Underline,
    UnderlineOff,
    Strike,
    StrikeOff,
    Super,
    Sub,
    NoSuperSub,
    ColorOff,
    Center,
    Right,
    Par,
    Pard,
    Bullet,
    ListLevelBullet,
    ListText,
    ListNumberText,
    Line,
    Tab,
};

std::optional<RtfWord> FindRtfWord(std::string_view token);

// The number of a token made of word and a number ("\fs24" with "\fs" gives 24). Numbers
// too large for any purpose are held at a bound far beyond every meaningful value.
std::optional<long long> RtfWordNumber(std::string_view token, std::string_view word);

// The leading decimal digits of text, held at the same bound, or 0 when there are none.
long long LeadingNumber(std::string_view text);

} // namespace vellix
