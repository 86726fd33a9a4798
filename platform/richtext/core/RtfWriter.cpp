/*
 * Turns an RtfDocument into RTF text in one pass of a Writer. Run first walks every paragraph to
 * collect into Tables the fonts and colours its runs and paragraph marks use, writes the font and
 * colour tables from them, then writes each paragraph's \pard formatting and runs. Character
 * formatting is written only as changes from the previous run, tracked in current_, currentFont_
 * and currentColor_. A linked run opens a HYPERLINK field; EndLink closes it and restores the
 * formatting StartLink saved. AppendText escapes and encodes the text, and needSpace_ records
 * whether the last control word still needs its delimiting space.
 */
#include "RtfWriter.h"

#include "CodePage.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace platform::richtext {
namespace {

constexpr std::string_view kDefaultFace = "Arial";
constexpr std::string_view kHex = "0123456789abcdef";

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    // The lead byte gives the number of continuation bytes: 0xF0 and up three, 0xE0 two, 0xC0 one;
    // a continuation byte (0x80–0xBF) in lead position gives -1.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || b0 > 0xF4)
        return 0xFFFD;
    // The mask keeps the lead byte's payload bits: with two continuation bytes it is 0x3F >> 2 =
    // 0x0F, so lead 0xE2 contributes 2.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // On a truncated or broken sequence, i stays on the offending byte, so the next call reads
        // that byte again as a lead.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

void AppendNumber(std::string& out, long long n) {
    out += std::to_string(n);
}

void AppendUnicodeEscape(std::string& out, char32_t cp) {
    auto one = [&out](unsigned v) {
        out += "\\u";
        AppendNumber(out, static_cast<short>(static_cast<unsigned short>(v)));
        out += '?';
    };
    // Code points beyond U+FFFF go as a UTF-16 surrogate pair: U+1F600 leaves 0xF600, giving high
    // 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        one(0xD800 + (cp >> 10));
        one(0xDC00 + (cp & 0x3FF));
    } else {
        one(cp);
    }
}

// Text with RTF's special characters escaped. `needSpace`: a control word was written
// last and its delimiting space is still owed.
void AppendText(std::string& out, std::string_view text, bool& needSpace) {
    size_t i = 0;
    while (i < text.size()) {
        // Most text is plain printable ASCII: copied a stretch at a time.
        size_t plain = i;
        while (plain < text.size()) {
            const auto b = static_cast<unsigned char>(text[plain]);
            // A stretch stops at a control character, a non-ASCII byte or one of RTF's three
            // special characters; those are handled one code point at a time below.
            if (b < 0x20 || b >= 0x80 || b == '\\' || b == '{' || b == '}')
                break;
            ++plain;
        }
        if (plain > i) {
            // The owed space keeps text from joining the control word before it: \b followed by
            // "old" would otherwise read as \bold.
            if (needSpace)
                out += ' ';
            needSpace = false;
            out.append(text.substr(i, plain - i));
            i = plain;
            continue;
        }
        const char32_t cp = NextCodePoint(text, i);
        // Escaped specials end a control word by themselves, so no space is needed before or after
        // them.
        if (cp == '\\' || cp == '{' || cp == '}') {
            needSpace = false;
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab";
            needSpace = true;
            continue;
        } else if (cp < 0x20 || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFC) {
            continue;
        } else if (cp < 0x80) {
            if (needSpace)
                out += ' ';
            needSpace = false;
            out += static_cast<char>(cp);
        } else if (const int b = EncodeLatin1Windows(cp); b >= 0) {
            needSpace = false;
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            needSpace = false;
            AppendUnicodeEscape(out, cp);
        }
    }
}

// Fonts and colours in order of first use, with maps from value to index; the index of fonts[i] is
// i, and colour indices start at 1 because entry 0 of \colortbl is the empty automatic colour.
struct Tables {
    std::vector<std::string> fonts;
    std::unordered_map<std::string, int> fontIndex;
    std::vector<std::int32_t> colors;
    std::unordered_map<std::int32_t, int> colorIndex;
    // Set when any paragraph is bulleted; Run then adds a symbol font entry after all collected
    // fonts.
    bool bullets = false;
    // Points into the document's own styles, which outlive the Tables, so comparing against it
    // stays valid during Run.
    const CharStyle* last = nullptr;

    void Add(const CharStyle& s) {
        // Neighbouring runs mostly share a style: no need to look it up again.
        if (last && *last == s)
            return;
        last = &s;
        const std::string& face = s.font;
        if (fontIndex.emplace(face, static_cast<int>(fonts.size())).second)
            fonts.push_back(face);
        // A negative colour is automatic and gets no entry; the first explicit colour gets index
        // 1, the next new one 2.
        if (s.color >= 0 && colorIndex.emplace(s.color, static_cast<int>(colors.size()) + 1).second)
            colors.push_back(s.color);
    }
    // at() needs the style to have been added; Run adds every run and mark style before any Style
    // call looks one up.
    int Font(const CharStyle& s) const { return fontIndex.at(s.font); }
    int Color(const CharStyle& s) const { return s.color < 0 ? 0 : colorIndex.at(s.color); }
};

class Writer {
public:
    explicit Writer(const RtfDocument& doc) : doc_(doc) {}

    // Every paragraph adds its mark style, so the font list is empty only when there are no
    // paragraphs; the default face then keeps \deff0 pointing at a real entry.
    std::string Run() {
        Tables t;
        for (const Paragraph& p : doc_.paragraphs) {
            for (const TextRun& r : p.runs)
                t.Add(r.style);
            t.Add(p.markStyle);
            t.bullets = t.bullets || p.bullet;
        }
        CharStyle defaultFace;
        defaultFace.font = kDefaultFace;
        if (t.fonts.empty())
            t.Add(defaultFace);
        // A reserve hint only: 256 bytes of header, 48 per run for control words and 24 per
        // paragraph for \pard and \par.
        size_t size = 256;
        for (const Paragraph& p : doc_.paragraphs)
            for (const TextRun& r : p.runs)
                size += r.text.size() + 48;
        out_.reserve(size + doc_.paragraphs.size() * 24);

        // Code page 1252 matches the \'hh bytes AppendText writes; \deff0 makes the first
        // collected font the default.
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (size_t i = 0; i < t.fonts.size(); ++i) {
            out_ += "{\\f";
            AppendNumber(out_, static_cast<long long>(i));
            out_ += "\\fnil\\fcharset0 ";
            bool unused = false;
            std::string face = t.fonts[i];
            std::replace(face.begin(), face.end(), ';', ','); // ';' ends the entry
            // The needSpace flag is unused here because "\fcharset0 " already ends in a space.
            AppendText(out_, face, unused);
            out_ += ";}";
        }
        // The symbol font takes the index after the last collected font: with three fonts it is
        // \f3.
        const int symbolFont = static_cast<int>(t.fonts.size());
        if (t.bullets) {
            out_ += "{\\f";
            AppendNumber(out_, symbolFont);
            out_ += "\\fnil\\fcharset2 Symbol;}";
        }
        out_ += "}\r\n";
        // Without explicit colours no table is written, and every \cf0 refers to the automatic
        // colour.
        if (!t.colors.empty()) {
            out_ += "{\\colortbl ;";
            for (std::int32_t c : t.colors) {
                out_ += "\\red";
                // A colour is packed as 0xRRGGBB: 0x336699 gives \red51\green102\blue153.
                AppendNumber(out_, (c >> 16) & 0xFF);
                out_ += "\\green";
                AppendNumber(out_, (c >> 8) & 0xFF);
                out_ += "\\blue";
                AppendNumber(out_, c & 0xFF);
                out_ += ';';
            }
            out_ += "}\r\n";
        }
        out_ += "\\viewkind4\\uc1";

        for (size_t index = 0; index < doc_.paragraphs.size(); ++index) {
            const Paragraph& p = doc_.paragraphs[index];
            out_ += "\\pard";
            // The bullet goes both as the visible \pntext group and as the \*\pn list description,
            // each using the character \'b7 in the symbol font.
            if (p.bullet) {
                const std::string f = std::to_string(symbolFont);
                out_ += "{\\pntext\\f" + f + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f +
                        "\\pnindent0{\\pntxtb\\'b7}}";
            }
            // A bulleted paragraph's text hangs 360 twips right of its bullet.
            const int bulletShift = p.bullet ? 360 : 0;
            // For a bulleted paragraph with zero indents this writes \fi-360\li360.
            if (p.firstIndent - bulletShift != 0) {
                out_ += "\\fi";
                AppendNumber(out_, p.firstIndent - bulletShift);
            }
            if (p.leftIndent + bulletShift != 0) {
                out_ += "\\li";
                AppendNumber(out_, p.leftIndent + bulletShift);
            }
            if (p.rightIndent != 0) {
                out_ += "\\ri";
                AppendNumber(out_, p.rightIndent);
            }
            switch (p.align) {
            case Alignment::Center:
                out_ += "\\qc";
                break;
            case Alignment::Right:
                out_ += "\\qr";
                break;
            case Alignment::Justify:
                out_ += "\\qj";
                break;
            case Alignment::Left:
                break;
            }
            // A delimiting space is owed only after a control word, not after a group.
            needSpace_ = out_.back() != '}';
            const std::string* link = nullptr; // the link whose field is open
            for (const TextRun& r : p.runs) {
                // Empty runs are skipped, so they neither open a link field nor write style
                // changes.
                if (r.text.empty())
                    continue;
                // Targets are compared by value: neighbouring runs with one target share a field,
                // and a new target closes the open field first.
                if (link && *link != r.style.link) {
                    EndLink();
                    link = nullptr;
                }
                if (!link && !r.style.link.empty()) {
                    StartLink(r.style.link);
                    link = &r.style.link;
                }
                // Style is written inside the field group, which is why EndLink must restore the
                // state saved before the group opened.
                Style(t, r.style);
                AppendText(out_, r.text, needSpace_);
            }
            if (link)
                EndLink();
            // An empty paragraph still writes its mark's formatting, so that style appears in the
            // output.
            if (p.runs.empty())
                Style(t, p.markStyle);
            // An open last paragraph gets no \par, so the text read back does not end with a
            // paragraph break.
            if (doc_.lastOpen && index + 1 == doc_.paragraphs.size())
                break;
            out_ += "\\par\r\n";
            // The CR LF after \par delimits it, so no space is owed.
            needSpace_ = false;
        }
        out_ += "}\r\n";
        return std::move(out_);
    }

private:
    // A run of linked text goes in a HYPERLINK field; the field's groups keep the
    // formatting inside them, so what was in force before comes back after.
    void StartLink(const std::string& target) {
        // Backslash and double quote are escaped for the quoted field argument, then AppendText
        // escapes RTF's backslash again: a\b becomes a\\b, written as a\\\\b.
        std::string quoted;
        for (char c : target) {
            if (c == '\\' || c == '"')
                quoted += '\\';
            quoted += c;
        }
        out_ += "{\\field{\\*\\fldinst HYPERLINK \"";
        bool unused = false;
        AppendText(out_, quoted, unused);
        out_ += "\"}{\\fldrslt ";
        needSpace_ = false;
        // The closing braces of the field undo whatever Style writes inside it, so the tracked
        // state is saved here and put back by EndLink.
        beforeLink_ = current_;
        beforeLinkFont_ = currentFont_;
        beforeLinkColor_ = currentColor_;
    }

    void EndLink() {
        // Closes the \fldrslt group, then the \field group.
        out_ += "}}";
        needSpace_ = false;
        current_ = beforeLink_;
        currentFont_ = beforeLinkFont_;
        currentColor_ = beforeLinkColor_;
    }

    void Word(std::string_view w) {
        out_ += w;
        needSpace_ = true;
    }
    void Word(std::string_view w, long long n) {
        out_ += w;
        AppendNumber(out_, n);
        needSpace_ = true;
    }

    // Writes the control words that change the current formatting into `s`.
    void Style(const Tables& t, const CharStyle& s) {
        const int font = t.Font(s);
        const int color = t.Color(s);
        // Before the first Style call nothing is in force, so font, size and colour are always
        // written and the flags only when on.
        const bool all = !current_;
        const CharStyle& c = all ? s : *current_;
        // Font and colour are compared by table index, the other attributes against the previous
        // style.
        if (all || font != currentFont_)
            Word("\\f", font);
        if (all || s.halfPoints != c.halfPoints)
            Word("\\fs", s.halfPoints);
        if (all || color != currentColor_)
            Word("\\cf", color);
        if (all ? s.bold : s.bold != c.bold)
            Word(s.bold ? "\\b" : "\\b0");
        if (all ? s.italic : s.italic != c.italic)
            Word(s.italic ? "\\i" : "\\i0");
        if (all ? s.underline : s.underline != c.underline)
            Word(s.underline ? "\\ul" : "\\ulnone");
        if (all ? s.strike : s.strike != c.strike)
            Word(s.strike ? "\\strike" : "\\strike0");
        current_ = s;
        currentFont_ = font;
        currentColor_ = color;
    }

    // Held by reference: a Writer must not outlive the document it writes.
    const RtfDocument& doc_;
    std::string out_;
    bool needSpace_ = false;
    std::optional<CharStyle> current_;
    int currentFont_ = 0;
    int currentColor_ = 0;
    std::optional<CharStyle> beforeLink_;
    int beforeLinkFont_ = 0;
    int beforeLinkColor_ = 0;
};

} // namespace

std::string WriteRtf(const RtfDocument& doc) {
    return Writer(doc).Run();
}

} // namespace platform::richtext
