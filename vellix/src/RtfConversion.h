#pragma once

#include "RtfCodeList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellix {

// One RTF to HTML conversion: a single left-to-right pass over the lines and tokens of the
// document with a small formatting state; no document tree is built.
class RtfConversion {
public:
    // Reads the options: "+CR" ends each line break and list item with CR LF, "+F=n" names
    // the HTML font size that needs no size attribute.
    explicit RtfConversion(std::string_view options);

    std::string Convert(std::string_view rtf);

    // What follows each line break tag and each closing list item tag.
    const std::string& LineEnd() const { return lineEnd_; }

private:
    void ConvertLines(std::string_view text);
    void ConvertLine(std::string_view line);
    void HandleToken(std::string_view token);
    void Dispatch(std::string_view token);
    bool DispatchWord(std::string_view token);
    void WriteText(std::string_view text);
    void WriteEscapedText(std::string_view text);
    bool PlaceInTable();
    void EndCell();
    void EndRow();
    void OpenRow();
    void EndParagraphForTable();

    void SetColor(long long number);
    void SetSize(long long number);
    // Opens an alignment table; tag is a literal.
    void SetAlignment(std::string_view tag);
    void WriteHexCharacter(std::string_view hex);
    void WriteUnicode(long long number);
    void WriteCodePoint(char32_t codePoint);
    void ResetFontState();
    // The font tag for the colour and size in force, empty for none. Each tag is made once
    // and kept for the whole conversion, so the code list can hold views of it.
    std::string_view FontTag();

    // Options.
    std::string lineEnd_;
    long long defaultSize_ = 0;

    // Document.
    std::vector<std::string> colorTable_;
    bool hasListTable_ = false;

    // Formatting and output state.
    RtfCodeList list_;
    std::string output_;
    std::string pendingClose_;
    std::string pendingBreaks_;
    std::string pendingOpen_;
    std::size_t color_ = 0; // colour number in force (1 is the table's first), 0 for none
    long long size_ = 0;    // HTML size in force, 0 for none or the default
    std::string_view fontTag_;
    std::unordered_map<std::uint64_t, std::string> fontTags_;
    std::int64_t skipDepth_ = 0;
    std::int64_t skipTokens_ = 0;
    bool atParagraphStart_ = true;
    bool paragraphPending_ = false;
    // A "\*" was read: its group is skipped unless the next word is a field result.
    bool starPending_ = false;

    // Tables: what of a table is written (or waits in pendingStructure_ for the next text),
    // and whether the text that follows belongs in a cell (a row definition or a paragraph
    // inside a table was read since the last row end). Every code closes before a table
    // tag and reopens after it, so tags nest properly.
    std::string pendingStructure_;
    bool tableOpen_ = false;
    bool rowOpen_ = false;
    bool cellOpen_ = false;
    bool rowWanted_ = false;

    // Unicode characters: how many fallback characters follow each \u, how many of them
    // are still to skip, and a high surrogate waiting for its low half.
    std::int64_t fallbackCount_ = 1;
    std::int64_t fallbackLeft_ = 0;
    char32_t highSurrogate_ = 0;
};

} // namespace vellix
