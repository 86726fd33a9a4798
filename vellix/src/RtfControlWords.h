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
    // Tables: a row definition or a paragraph inside a table puts the text that follows in
    // a cell; the ends of cells and rows (nested ones are kept inside the outer cell).
    RowDefinition,
    InTable,
    Cell,
    Row,
    NestedCell,
    NestedRow,
    // Characters written as control words.
    EmDash,
    EnDash,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    EnSpace,
    EmSpace,
    QuarterEmSpace,
};

std::optional<RtfWord> FindRtfWord(std::string_view token);

// The number of a token made of word and a number ("\fs24" with "\fs" gives 24). Numbers
// too large for any purpose are held at a bound far beyond every meaningful value.
std::optional<long long> RtfWordNumber(std::string_view token, std::string_view word);

// The leading decimal digits of text, held at the same bound, or 0 when there are none.
long long LeadingNumber(std::string_view text);

} // namespace vellix
