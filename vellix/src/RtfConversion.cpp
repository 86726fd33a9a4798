#include "RtfConversion.h"

#include "ByteScan.h"
#include "HugePages.h"
#include "RtfCharTable.h"
#include "RtfControlWords.h"
#include "RtfPreparedText.h"
#include "RtfTokenizer.h"

#include <algorithm>
#include <optional>

namespace vellix {

namespace {

using Status = RtfCodeList::Status;

constexpr std::string_view kBold = "</b>";
constexpr std::string_view kItalic = "</i>";
constexpr std::string_view kUnderline = "</u>";
constexpr std::string_view kStrike = "</s>";
constexpr std::string_view kSuper = "</sup>";
constexpr std::string_view kSub = "</sub>";
constexpr std::string_view kFont = "</font>";
constexpr std::string_view kListItem = "</li>";
constexpr std::string_view kAlignTable = "</td></tr></table>";
constexpr std::string_view kAlignCenter = "<table width=100%><tr><td align=\"center\">";
constexpr std::string_view kAlignRight = "<table width=100%><tr><td align=\"right\">";
constexpr std::string_view kReplacementCharacter = "&#65533;";
constexpr std::string_view kBulletCharacter = "&#8226;";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUnicodeWord(std::string_view token) {
    return token.size() > 2 && token.substr(0, 2) == "\\u" &&
           (IsDigit(token[2]) || token[2] == '-');
}

bool IsControlSymbol(std::string_view token) {
    const char c = token.size() == 2 && token[0] == '\\' ? token[1] : 'a';
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'');
}

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Where a line ends: CR LF, LF or CR.
std::size_t FindLineBreak(std::string_view text) {
    return ByteScan::FindAny<'\r', '\n'>(text);
}

bool OnlySpaces(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

} // namespace

RtfConversion::RtfConversion(std::string_view options) {
    if (options.find("+CR") != std::string_view::npos) {
        lineEnd_ = "\r\n";
    }
    if (const std::size_t at = options.find("+F="); at != std::string_view::npos) {
        defaultSize_ = LeadingNumber(options.substr(at + 3));
    }
}

std::string RtfConversion::Convert(std::string_view rtf) {
    RtfPreparedText prepared = RtfPreparedText::From(rtf);
    colorTable_ = std::move(prepared.ColorTable);
    hasListTable_ = prepared.HasListTable;
    const std::size_t size = prepared.Head.size() + prepared.Tail.size();
    output_.reserve(size + size / 2);
    PreferHugePages(output_.data(), output_.capacity());
    ConvertLines(prepared.Head);
    ConvertLines(prepared.Tail);

    // Breaks after the last text and codes never opened leave no trace; a code merged
    // but never opened (waiting for a paragraph start) is never closed either.
    output_ += pendingClose_;
    for (const RtfCodeList::Entry& e : list_.Codes) {
        if (e.Opened) {
            output_ += e.CloseTag;
        }
    }
    // A table still open ends with the document; the codes above all lie inside its cell.
    output_ += pendingStructure_;
    if (cellOpen_) {
        output_ += "</td>";
    }
    if (rowOpen_) {
        output_ += "</tr>";
    }
    if (tableOpen_) {
        output_ += "</table>";
    }
    return std::move(output_);
}

void RtfConversion::ConvertLines(std::string_view rest) {
    // Lines end at CR LF, LF or CR. Only the line break is dropped: writers break lines
    // before a space that is part of the text.
    while (!rest.empty()) {
        const std::size_t brk = FindLineBreak(rest);
        std::string_view line = rest.substr(0, brk);
        if (brk == std::string_view::npos) {
            rest = {};
        } else {
            const bool crlf = rest[brk] == '\r' && brk + 1 < rest.size() && rest[brk + 1] == '\n';
            rest.remove_prefix(brk + (crlf ? 2 : 1));
        }
        if (!line.empty()) {
            ConvertLine(line);
        }
    }
}

void RtfConversion::ConvertLine(std::string_view line) {
    RtfTokenizer tokens(line);
    std::string_view token;
    while (tokens.Next(token)) {
        HandleToken(token);
    }
}

void RtfConversion::HandleToken(std::string_view token) {
    if (starPending_) {
        starPending_ = false;
        // A field's result is the text the reader sees (a link's words); every other group
        // marked with \* is skipped.
        if (token != "\\fldrslt") {
            skipDepth_ = 1;
        }
    }
    if (skipDepth_ > 0) {
        if (token == "{") {
            ++skipDepth_;
        } else if (token == "}") {
            --skipDepth_;
        }
        return;
    }
    if (token == "\\*") {
        starPending_ = true;
        return;
    }
    // Pictures, and field instructions (a link's address), are never text.
    if (token == "\\pict" || token == "\\fldinst") {
        skipDepth_ = 1;
        return;
    }
    if (token == "\\pntext") {
        skipDepth_ = 1;
    }

    const bool isCode = token.front() == '\\' || token.front() == '{' || token.front() == '}';
    if (fallbackLeft_ > 0) {
        if (token == "{" || token == "}") {
            fallbackLeft_ = 0;
        } else if (isCode) {
            --fallbackLeft_;
            return;
        } else {
            const auto skipped =
                static_cast<std::size_t>(std::min<std::int64_t>(fallbackLeft_, token.size()));
            token.remove_prefix(skipped);
            fallbackLeft_ -= static_cast<std::int64_t>(skipped);
            if (token.empty()) {
                return;
            }
        }
    }
    if (highSurrogate_ != 0 && !IsUnicodeWord(token)) {
        highSurrogate_ = 0;
        WriteText(kReplacementCharacter);
    }
    if (skipTokens_ >= 1) {
        --skipTokens_;
        return;
    }
    if (isCode) {
        Dispatch(token);
    } else {
        WriteEscapedText(token);
    }
}

void RtfConversion::Dispatch(std::string_view token) {
    if (token == "}") {
        list_.KillExcept("*", Status::Paragraph);
        list_.TrimScheduled(kListItem);
        ResetFontState();
        return;
    }
    if (IsControlSymbol(token)) {
        switch (token[1]) {
        case '{':
        case '}':
        case '\\':
            WriteText(token.substr(1));
            break;
        case '~':
            WriteText("&nbsp;");
            break;
        case '_':
            WriteText("&#8209;");
            break;
        default:
            break;
        }
        return;
    }
    if (token.substr(0, 2) == "\\'") {
        WriteHexCharacter(token.substr(2));
        return;
    }
    if (DispatchWord(token)) {
        return;
    }
    if (auto n = RtfWordNumber(token, "\\cf")) {
        SetColor(*n);
    } else if (auto n = RtfWordNumber(token, "\\fs")) {
        SetSize(*n);
    } else if (auto n = RtfWordNumber(token, "\\uc")) {
        fallbackCount_ = std::max(*n, 0LL);
    } else if (auto n = RtfWordNumber(token, "\\u")) {
        WriteUnicode(*n);
    }
}

bool RtfConversion::DispatchWord(std::string_view token) {
    const std::optional<RtfWord> word = FindRtfWord(token);
    if (!word) {
        return false;
    }
    // Character formats switched on unless already open; superscript and the like only
    // look at the outermost code.
    auto switchOn = [this](std::string_view close, std::string_view open) {
        if (!list_.IsOpen(close, true)) {
            list_.ScheduleCode(close, open);
        }
    };
    auto switchOnOuter = [this](std::string_view close, std::string_view open) {
        const auto& codes = list_.Codes;
        if (codes.empty() || !RtfCodeList::SameTag(codes.back().CloseTag, close) ||
            codes.back().OpenTag.empty()) {
            list_.ScheduleCode(close, open);
        }
    };
    switch (*word) {
    case RtfWord::Plain:
        list_.KillExcept("*", Status::Paragraph);
        ResetFontState();
        break;
    case RtfWord::Bold:
        switchOn(kBold, "<b>");
        break;
    case RtfWord::BoldOff:
        list_.TurnOff(kBold);
        break;
    case RtfWord::Italic:
        switchOn(kItalic, "<i>");
        break;
    case RtfWord::ItalicOff:
        list_.TurnOff(kItalic);
        break;
    case RtfWord::Underline:
        switchOn(kUnderline, "<u>");
        break;
    case RtfWord::UnderlineOff:
        list_.TurnOff(kUnderline);
        break;
    case RtfWord::Strike:
        switchOnOuter(kStrike, "<s>");
        break;
    case RtfWord::StrikeOff:
        list_.TurnOff(kStrike);
        break;
    case RtfWord::Super:
        switchOnOuter(kSuper, "<sup>");
        break;
    case RtfWord::Sub:
        switchOnOuter(kSub, "<sub>");
        break;
    case RtfWord::NoSuperSub:
        list_.TurnOff(kSub, true);
        list_.TurnOff(kSuper, true);
        break;
    case RtfWord::ColorOff:
        color_ = 0;
        fontTag_ = FontTag();
        break;
    case RtfWord::Center:
        SetAlignment(kAlignCenter);
        break;
    case RtfWord::Right:
        SetAlignment(kAlignRight);
        break;
    case RtfWord::Par:
        if (list_.IsOpen(kListItem, false)) {
            list_.Kill(kListItem);
            list_.Unschedule(kListItem);
        } else {
            pendingBreaks_ += "<br>";
            pendingBreaks_ += lineEnd_;
        }
        atParagraphStart_ = true;
        paragraphPending_ = true;
        break;
    case RtfWord::Pard:
        list_.KillParagraphCodes();
        if (!hasListTable_ && list_.IsOpen(kListItem, false)) {
            list_.Kill(kListItem);
            list_.Unschedule(kListItem);
        }
        paragraphPending_ = true;
        break;
    case RtfWord::Bullet:
        // A list item's mark at a paragraph start; a bullet character in running text.
        if (atParagraphStart_) {
            list_.ScheduleCode(kListItem, "<li>");
        } else {
            WriteText(kBulletCharacter);
        }
        break;
    case RtfWord::ListLevelBullet:
        if (!list_.IsScheduled(kListItem)) {
            list_.ScheduleCode(kListItem, "<li>");
        }
        break;
    case RtfWord::ListText:
        if (!list_.IsScheduled(kListItem)) {
            list_.ScheduleCode(kListItem, "<li>");
            // No code has this tag, so every live code is reopened inside the item.
            list_.RescheduleInner("</table>");
            list_.Kill("*");
        }
        break;
    case RtfWord::ListNumberText:
        skipTokens_ = 1;
        break;
    case RtfWord::Line:
        pendingBreaks_ += "<br>";
        pendingBreaks_ += lineEnd_;
        break;
    case RtfWord::Tab:
        WriteText("\t");
        break;
    case RtfWord::RowDefinition:
    case RtfWord::InTable:
        rowWanted_ = true;
        break;
    case RtfWord::Cell:
        EndCell();
        break;
    case RtfWord::Row:
        EndRow();
        break;
    case RtfWord::NestedCell:
        WriteText("\t");
        break;
    case RtfWord::NestedRow:
        pendingBreaks_ += "<br>";
        pendingBreaks_ += lineEnd_;
        break;
    case RtfWord::EmDash:
        WriteText("&#8212;");
        break;
    case RtfWord::EnDash:
        WriteText("&#8211;");
        break;
    case RtfWord::LeftQuote:
        WriteText("&#8216;");
        break;
    case RtfWord::RightQuote:
        WriteText("&#8217;");
        break;
    case RtfWord::LeftDoubleQuote:
        WriteText("&#8220;");
        break;
    case RtfWord::RightDoubleQuote:
        WriteText("&#8221;");
        break;
    case RtfWord::EnSpace:
        WriteText("&#8194;");
        break;
    case RtfWord::EmSpace:
        WriteText("&#8195;");
        break;
    case RtfWord::QuarterEmSpace:
        WriteText("&#8197;");
        break;
    }
    return true;
}

void RtfConversion::OpenRow() {
    if (!tableOpen_) {
        // A break before a table adds nothing: the table starts on a line of its own.
        pendingBreaks_.clear();
        pendingStructure_ += "<table>";
        tableOpen_ = true;
    }
    if (!rowOpen_) {
        pendingStructure_ += "<tr>";
        rowOpen_ = true;
    }
}

void RtfConversion::EndCell() {
    if (cellOpen_) {
        pendingStructure_ += "</td>";
        cellOpen_ = false;
    } else if (rowOpen_ || rowWanted_) {
        OpenRow();
        pendingStructure_ += "<td></td>";
    } else {
        // A cell end outside any table still keeps the texts on either side apart.
        WriteText("\t");
        return;
    }
    EndParagraphForTable();
}

void RtfConversion::EndRow() {
    if (!rowOpen_) {
        if (!rowWanted_) {
            // A row end outside any table still ends the line.
            pendingBreaks_ += "<br>";
            pendingBreaks_ += lineEnd_;
        }
        rowWanted_ = false;
        return;
    }
    if (cellOpen_) {
        pendingStructure_ += "</td>";
        cellOpen_ = false;
    }
    pendingStructure_ += "</tr>";
    rowOpen_ = false;
    rowWanted_ = false;
    EndParagraphForTable();
}

void RtfConversion::EndParagraphForTable() {
    // The end of a cell ends its paragraph: a paragraph end just before it adds no break,
    // and a list item closes.
    pendingBreaks_.clear();
    if (list_.IsOpen(kListItem, false)) {
        list_.Kill(kListItem);
        list_.Unschedule(kListItem);
    }
    atParagraphStart_ = true;
    paragraphPending_ = true;
}

bool RtfConversion::PlaceInTable() {
    if (rowWanted_ || rowOpen_) {
        if (!cellOpen_) {
            OpenRow();
            pendingStructure_ += "<td>";
            cellOpen_ = true;
        }
    } else if (tableOpen_) {
        pendingStructure_ += "</table>";
        tableOpen_ = false;
    }
    return !pendingStructure_.empty();
}

void RtfConversion::SetColor(long long number) {
    if (number >= 1 && static_cast<unsigned long long>(number) <= colorTable_.size()) {
        color_ = static_cast<std::size_t>(number);
    }
    fontTag_ = FontTag();
    // A colour number outside the table with no colour or size set would open an empty
    // tag and leave a stray closing tag behind.
    if (fontTag_.empty()) {
        return;
    }
    if (list_.IsScheduled(kFont)) {
        list_.UpdateScheduled(kFont, fontTag_);
    } else if (list_.IsOpen(kFont, false)) {
        list_.ScheduleCode(kFont, fontTag_);
        list_.RescheduleInner(kFont);
        list_.Kill(kFont);
    } else {
        list_.ScheduleCode(kFont, fontTag_);
    }
}

void RtfConversion::SetSize(long long number) {
    // Half-points to the seven HTML sizes, with 8 let through at the top.
    const long long size = std::clamp(number / 7, 1LL, 8LL);
    size_ = size == defaultSize_ ? 0 : size;
    fontTag_ = FontTag();
}

void RtfConversion::SetAlignment(std::string_view tag) {
    if (list_.IsScheduled(kAlignTable)) {
        list_.UpdateScheduled(kAlignTable, tag);
        return;
    }
    list_.ScheduleCode(kAlignTable, tag);
    if (list_.IsOpen(kAlignTable, false)) {
        list_.RescheduleInner(kAlignTable);
    }
}

void RtfConversion::WriteHexCharacter(std::string_view hex) {
    // RTF writers use lower-case digits, but upper case is just as valid.
    if (hex.size() != 2 || HexValue(hex[0]) < 0 || HexValue(hex[1]) < 0) {
        return;
    }
    const auto code = static_cast<unsigned char>(HexValue(hex[0]) * 16 + HexValue(hex[1]));
    const std::string_view replacement = RtfCharTable::Replacement(code);
    if (replacement.substr(0, RtfCharTable::RtfMarker.size()) == RtfCharTable::RtfMarker) {
        ConvertLine(replacement.substr(RtfCharTable::RtfMarker.size()));
    } else if (!replacement.empty()) {
        WriteText(replacement);
    } else {
        WriteCodePoint(RtfCharTable::Windows1252ToUnicode(code));
    }
}

void RtfConversion::WriteUnicode(long long number) {
    // The parameter is a signed 16-bit value; characters beyond 0xFFFF come as a pair of
    // surrogates, which make one character only together.
    const long long value = number < 0 ? 65536 + number : number;
    char32_t cp = value < 0 || value > 0xFFFF ? 0xFFFD : static_cast<char32_t>(value);
    const bool high = cp >= 0xD800 && cp <= 0xDBFF;
    const bool low = cp >= 0xDC00 && cp <= 0xDFFF;
    if (highSurrogate_ != 0) {
        const char32_t pending = highSurrogate_;
        highSurrogate_ = 0;
        if (low) {
            WriteCodePoint(0x10000 + ((pending - 0xD800) << 10) + (cp - 0xDC00));
            fallbackLeft_ = fallbackCount_;
            return;
        }
        WriteText(kReplacementCharacter);
    }
    if (high) {
        highSurrogate_ = cp;
    } else {
        WriteCodePoint(low || cp == 0 ? 0xFFFD : cp);
    }
    fallbackLeft_ = fallbackCount_;
}

void RtfConversion::WriteCodePoint(char32_t codePoint) {
    WriteText("&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";");
}

void RtfConversion::ResetFontState() {
    fontTag_ = {};
    color_ = 0;
    size_ = 0;
}

std::string_view RtfConversion::FontTag() {
    if (color_ == 0 && size_ == 0) {
        return {};
    }
    // Sizes run from 1 to 8, so four bits hold them.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(color_) << 4) | static_cast<std::uint64_t>(size_);
    auto [it, added] = fontTags_.try_emplace(key);
    if (added) {
        std::string& tag = it->second;
        tag = "<font";
        if (color_ != 0) {
            tag += " color=\"#";
            tag += colorTable_[color_ - 1];
            tag += '"';
        }
        if (size_ != 0) {
            tag += " size=";
            tag += std::to_string(size_);
        }
        tag += '>';
    }
    return it->second;
}

void RtfConversion::WriteEscapedText(std::string_view text) {
    if (ByteScan::FindAny<'&', '<', '>'>(text) == std::string_view::npos) {
        WriteText(text);
        return;
    }
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    WriteText(escaped);
}

void RtfConversion::WriteText(std::string_view text) {
    if (OnlySpaces(text)) {
        if (atParagraphStart_) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                output_ += "&nbsp;";
            }
        } else {
            output_ += text;
        }
        return;
    }
    auto& codes = list_.Codes;
    const bool tableBoundary = PlaceInTable();

    // Close what must close: a font that no longer matches, and every code inside one
    // marked for closing (the survivors among those are scheduled to reopen).
    std::string_view outerFont;
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        if (RtfCodeList::SameTag(it->CloseTag, kFont)) {
            outerFont = it->OpenTag;
            break;
        }
    }
    if (!RtfCodeList::SameTag(outerFont, fontTag_)) {
        list_.Kill(kFont);
        if (fontTag_.empty()) {
            // A font rescheduled (to reopen inside a new alignment table) before its colour
            // or size was switched off is no longer in force.
            list_.UnscheduleAll(kFont);
        } else if (list_.UpdateScheduled(kFont, fontTag_) == 0) {
            list_.ScheduleCode(kFont, fontTag_);
        }
    } else if (!list_.IsScheduled(kListItem)) {
        // Only a font whose tag was written is open again; one that never opened must
        // still open, or its text loses its size or colour.
        for (auto& e : codes) {
            if (RtfCodeList::SameTag(e.CloseTag, kFont) && e.Opened) {
                e.State = Status::Active;
            }
        }
    }
    if (tableBoundary) {
        // Every code closes before a table tag and reopens after it, in a new paragraph.
        list_.RescheduleAll();
        list_.Kill("*");
        paragraphPending_ = true;
    } else if (list_.PastMaxDepth()) {
        // Past the nesting bound everything closes and one code of each kind reopens,
        // so the depth drops and the formats in force stay.
        list_.Flatten();
        paragraphPending_ = true;
    }
    const auto killed = std::find_if(codes.rbegin(), codes.rend(),
                                     [](const auto& e) { return e.State == Status::Killed; });
    std::size_t end = static_cast<std::size_t>(codes.rend() - killed);
    if (paragraphPending_) {
        // A code that waited for the paragraph (an alignment table) opens now: codes inside
        // it that opened while it waited close first and reopen inside it.
        const auto waiting = std::find_if(codes.rbegin(), codes.rend(), [](const auto& e) {
            return !e.Opened && e.State != Status::Killed;
        });
        const auto at = static_cast<std::size_t>(codes.rend() - waiting);
        if (at > end &&
            std::any_of(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(at - 1),
                        [](const auto& e) { return e.Opened; })) {
            end = at - 1;
        }
    }
    if (end > 0) {
        for (std::size_t i = 0; i < end; ++i) {
            if (!codes[i].Opened) {
                continue;
            }
            pendingClose_ += codes[i].CloseTag;
            if (RtfCodeList::SameTag(codes[i].CloseTag, kListItem)) {
                pendingClose_ += lineEnd_;
            }
        }
        for (std::size_t i = end; i-- > 0;) {
            if (codes[i].State != Status::Killed && !list_.IsScheduled(codes[i].CloseTag)) {
                list_.Reschedule(codes[i].CloseTag, codes[i].OpenTag);
            }
        }
        for (std::size_t i = 0; i < end; ++i) {
            codes[i].State = Status::Killed;
        }
    }

    list_.Merge();

    // Open: everything at a paragraph start, otherwise only what lies inside the innermost
    // alignment table, which opens with the next paragraph.
    std::size_t openEnd = codes.size();
    if (!paragraphPending_) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (RtfCodeList::SameTag(codes[i].CloseTag, kAlignTable)) {
                openEnd = i;
                break;
            }
        }
    }
    paragraphPending_ = false;
    for (std::size_t i = openEnd; i-- > 0;) {
        auto& e = codes[i];
        if (e.State == Status::Pending || e.State == Status::PendingParagraph) {
            pendingOpen_ += e.OpenTag;
            e.Opened = true;
            e.State = e.State == Status::Pending ? Status::Active : Status::Paragraph;
        }
    }
    if (end > 0) {
        // Only codes marked above are marked for closing.
        std::erase_if(codes, [](const auto& e) { return e.State == Status::Killed; });
    }

    const auto flush = [this](std::string& pending) {
        if (!pending.empty()) {
            output_ += pending;
            pending.clear();
        }
    };
    flush(pendingClose_);
    flush(pendingStructure_);
    flush(pendingBreaks_);
    flush(pendingOpen_);
    output_ += text;
    atParagraphStart_ = false;
}

} // namespace vellix
