#include "RtfPreparedText.h"

#include "ByteScan.h"
#include "RtfCutText.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vellix {

namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The whole text, stripped as a line is, then without the braces of the outermost group.
std::string_view StripDocument(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsLineBreak(text.front())) {
        text.remove_prefix(1);
    }
    if (!text.empty() && IsLineBreak(text.back())) {
        while (!text.empty() && IsLineBreak(text.back())) {
            text.remove_suffix(1);
        }
    } else {
        while (!text.empty() && text.back() == ' ') {
            text.remove_suffix(1);
        }
    }
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// A brace or backslash preceded by an odd number of backslashes is an escaped character.
bool IsEscaped(const RtfCutText& text, std::size_t pos) {
    std::size_t slashes = 0;
    while (pos > slashes && text.at(pos - slashes - 1) == '\\') {
        ++slashes;
    }
    return slashes % 2 == 1;
}

bool IsBrace(const RtfCutText& text, std::size_t pos) {
    const char c = text.at(pos);
    return (c == '{' || c == '}') && !IsEscaped(text, pos);
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ContinuesControlWord(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '-';
}

// Whether the text before pos ends with a control word (a backslash, letters, a number).
bool EndsControlWord(const RtfCutText& text, std::size_t pos) {
    std::size_t i = pos;
    while (i > 0 && ContinuesControlWord(text.at(i - 1)) && !IsLetter(text.at(i - 1))) {
        --i;
    }
    const std::size_t letters = i;
    while (i > 0 && IsLetter(text.at(i - 1))) {
        --i;
    }
    return i < letters && i > 0 && text.at(i - 1) == '\\' && !IsEscaped(text, i - 1);
}

// The first occurrence of a control word, skipping text that merely looks like one.
std::size_t FindWord(const RtfCutText& text, std::string_view word) {
    std::size_t pos = text.Find(word);
    while (pos != std::string_view::npos && IsEscaped(text, pos)) {
        pos = text.Find(word, pos + 1);
    }
    return pos;
}

// Cuts the group enclosing the first occurrence of word out of text and returns it (empty
// when the word is absent or stands in no group). A group left open runs to the end.
std::string CutEnclosingGroup(RtfCutText& text, std::string_view word) {
    const std::size_t pos = FindWord(text, word);
    if (pos == std::string::npos) {
        return {};
    }
    std::size_t start = std::string::npos;
    std::size_t depth = 0;
    for (std::size_t i = pos; i-- > 0;) {
        if (!IsBrace(text, i)) {
            continue;
        }
        if (text.at(i) == '}') {
            ++depth;
        } else if (depth == 0) {
            start = i;
            break;
        } else {
            --depth;
        }
    }
    if (start == std::string::npos) {
        return {};
    }
    std::size_t end = text.size();
    depth = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (!IsBrace(text, i)) {
            continue;
        }
        if (text.at(i) == '{') {
            ++depth;
        } else if (depth == 0) {
            end = i + 1;
            break;
        } else {
            --depth;
        }
    }
    // A control word right before the group must not run on into the letters after it.
    const bool keepApart =
        EndsControlWord(text, start) && end < text.size() && ContinuesControlWord(text.at(end));
    return text.Cut(start, end, keepApart ? " " : "");
}

// The value after a colour word: its first character and up to two digits after it, read
// as a decimal number the way a lenient number parser reads it, kept within a byte.
int ColorComponent(std::string_view body, std::size_t wordEnd) {
    if (wordEnd >= body.size()) {
        return 0;
    }
    std::size_t end = wordEnd + 1;
    while (end < body.size() && end < wordEnd + 3 && body[end] >= '0' && body[end] <= '9') {
        ++end;
    }
    std::string_view digits = body.substr(wordEnd, end - wordEnd);
    while (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return std::min(value, 255);
}

// Finds the first occurrence of a word at or after a position that only ever grows, so that
// a table with many entries is still read in one pass.
class ForwardFinder {
public:
    ForwardFinder(std::string_view text, std::string_view word) : text_(text), word_(word) {}

    std::size_t AtOrAfter(std::size_t from) {
        if (found_ == std::string_view::npos && searched_) {
            return found_;
        }
        if (!searched_ || found_ < from) {
            found_ = FindIn(text_, word_, from);
            searched_ = true;
        }
        return found_;
    }

private:
    std::string_view text_;
    std::string_view word_;
    std::size_t found_ = std::string_view::npos;
    bool searched_ = false;
};

std::vector<std::string> ReadColorTable(std::string_view group) {
    std::vector<std::string> colors;
    const std::size_t automatic = group.find(';');
    if (automatic == std::string_view::npos) {
        return colors;
    }
    std::string_view body = group.substr(automatic + 1);
    body = body.substr(0, body.find(";}"));

    constexpr std::string_view kRed = "\\red";
    constexpr std::string_view kGreen = "\\green";
    constexpr std::string_view kBlue = "\\blue";
    ForwardFinder greens(body, kGreen);
    ForwardFinder blues(body, kBlue);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t red = FindIn(body, kRed); red != std::string_view::npos;
         red = FindIn(body, kRed, red + 1)) {
        const std::size_t green = greens.AtOrAfter(red);
        const std::size_t blue = blues.AtOrAfter(green == std::string_view::npos ? red : green);
        std::string color;
        for (auto [word, at] : {std::pair{kRed, red}, {kGreen, green}, {kBlue, blue}}) {
            const int value =
                at == std::string_view::npos ? 0 : ColorComponent(body, at + word.size());
            color += kHex[value / 16];
            color += kHex[value % 16];
        }
        colors.push_back(std::move(color));
    }
    return colors;
}

// The words looked for in the whole document: the list table's mark, then the groups cut
// out, the colour table first.
constexpr std::array<std::string_view, 7> kWords = {
    "\\list\\", "\\colortbl",  "\\fonttbl",           "\\stylesheet",
    "\\info",   "\\listtable", "\\listoverridetable",
};

// Which of kWords occur anywhere in text, in one pass over its backslashes; the document
// is then searched only for those, not once for each group it lacks. Cutting a group never
// makes an unescaped occurrence (a control word before a cut is kept apart from letters
// after it), so a word absent here stays absent.
std::array<bool, kWords.size()> Occurring(std::string_view text) {
    std::array<bool, kWords.size()> found{};
    std::size_t missing = kWords.size();
    for (std::size_t at = ByteScan::FindAny<'\\'>(text);
         at != std::string_view::npos && missing > 0; at = ByteScan::FindAny<'\\'>(text, at + 1)) {
        if (at + 1 == text.size()) {
            break;
        }
        const char first = text[at + 1];
        for (std::size_t w = 0; w < kWords.size(); ++w) {
            if (!found[w] && kWords[w][1] == first &&
                text.substr(at, kWords[w].size()) == kWords[w]) {
                found[w] = true;
                --missing;
            }
        }
    }
    return found;
}

} // namespace

RtfPreparedText RtfPreparedText::From(std::string_view rtf) {
    RtfPreparedText prepared;
    const std::string_view stripped = StripDocument(rtf);
    const std::array<bool, kWords.size()> occurring = Occurring(stripped);
    prepared.HasListTable = occurring[0];
    RtfCutText text(stripped);
    if (occurring[1]) {
        prepared.ColorTable = ReadColorTable(CutEnclosingGroup(text, kWords[1]));
    }
    for (std::size_t w = 2; w < kWords.size(); ++w) {
        if (occurring[w]) {
            CutEnclosingGroup(text, kWords[w]);
        }
    }
    text.EndHeadAtLineBreak();
    prepared.Head = text.Head();
    prepared.Tail = text.Tail();
    return prepared;
}

} // namespace vellix
