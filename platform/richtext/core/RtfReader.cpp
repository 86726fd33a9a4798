#include "RtfReader.h"

#include "CodePage.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::richtext {
namespace {

// Where the text of a group goes.
enum class Dest : unsigned char {
    Text, // the document
    Skip, // nowhere: pictures, headers, unknown \* destinations, field instructions
    FontTable,
    ColorTable,
    StyleSheet,
    Pn,  // old-style list description: reads \pnlvlblt, drops its text
    Upr, // \upr: the ANSI copy is dropped in favour of its \ud part
};

struct CharState {
    int font = -1;       // font number; -1: the default font
    int halfPoints = 24; // RTF's own default, 12 points
    int color = 0;       // colour table index; 0 is the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Alignment align = Alignment::Left;
    bool bullet = false;
    int leftIndent = 0;
    int firstIndent = 0;
    int rightIndent = 0;
};

struct Group {
    Dest dest = Dest::Text;
    CharState ch;
    int uc = 1;           // fallback characters after \u
    int styleNumber = -1; // inside a style sheet entry
    bool inStyleEntry = false;
};

struct FontInfo {
    std::string name;
    int codePage = 0;
};

struct Style {
    CharState ch;
    ParaState para;
};

enum class Word : unsigned char {
    Unknown,
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Fonttbl,
    Colortbl,
    Stylesheet,
    SkipDest,
    F,
    Fcharset,
    Red,
    Green,
    Blue,
    Fs,
    Cf,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Plain,
    Pard,
    Ql,
    Qr,
    Qc,
    Qj,
    Li,
    Ri,
    Fi,
    S,
    Cs,
    Par,
    Line,
    Page,
    Row,
    Cell,
    Tab,
    Emdash,
    Endash,
    Bullet,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    Emspace,
    Enspace,
    U,
    Uc,
    Bin,
    Pn,
    PnLvlBlt,
    PnText,
    Ls,
    ListText,
    Upr,
    Ud,
};

const std::unordered_map<std::string_view, Word>& WordTable() {
    static const std::unordered_map<std::string_view, Word> table = {
        {"rtf", Word::Rtf},
        {"ansi", Word::Ansi},
        {"mac", Word::Mac},
        {"pc", Word::Pc},
        {"pca", Word::Pca},
        {"ansicpg", Word::AnsiCpg},
        {"deff", Word::Deff},
        {"fonttbl", Word::Fonttbl},
        {"colortbl", Word::Colortbl},
        {"stylesheet", Word::Stylesheet},
        {"f", Word::F},
        {"fcharset", Word::Fcharset},
        {"red", Word::Red},
        {"green", Word::Green},
        {"blue", Word::Blue},
        {"fs", Word::Fs},
        {"cf", Word::Cf},
        {"b", Word::B},
        {"i", Word::I},
        {"ul", Word::Ul},
        {"ulnone", Word::UlNone},
        {"strike", Word::Strike},
        {"striked", Word::Strike},
        {"plain", Word::Plain},
        {"pard", Word::Pard},
        {"ql", Word::Ql},
        {"qr", Word::Qr},
        {"qc", Word::Qc},
        {"qj", Word::Qj},
        {"li", Word::Li},
        {"lin", Word::Li},
        {"ri", Word::Ri},
        {"rin", Word::Ri},
        {"fi", Word::Fi},
        {"s", Word::S},
        {"cs", Word::Cs},
        {"par", Word::Par},
        {"line", Word::Line},
        {"page", Word::Page},
        {"sect", Word::Page},
        {"row", Word::Row},
        {"cell", Word::Cell},
        {"nestcell", Word::Cell},
        {"tab", Word::Tab},
        {"emdash", Word::Emdash},
        {"endash", Word::Endash},
        {"bullet", Word::Bullet},
        {"lquote", Word::Lquote},
        {"rquote", Word::Rquote},
        {"ldblquote", Word::Ldblquote},
        {"rdblquote", Word::Rdblquote},
        {"emspace", Word::Emspace},
        {"enspace", Word::Enspace},
        {"u", Word::U},
        {"uc", Word::Uc},
        {"bin", Word::Bin},
        {"pn", Word::Pn},
        {"pnlvlblt", Word::PnLvlBlt},
        {"pntext", Word::PnText},
        {"ls", Word::Ls},
        {"listtext", Word::ListText},
        {"upr", Word::Upr},
        {"ud", Word::Ud},
        // Destinations whose text is not part of the document.
        {"info", Word::SkipDest},
        {"pict", Word::SkipDest},
        {"object", Word::SkipDest},
        {"header", Word::SkipDest},
        {"headerl", Word::SkipDest},
        {"headerr", Word::SkipDest},
        {"headerf", Word::SkipDest},
        {"footer", Word::SkipDest},
        {"footerl", Word::SkipDest},
        {"footerr", Word::SkipDest},
        {"footerf", Word::SkipDest},
        {"footnote", Word::SkipDest},
        {"annotation", Word::SkipDest},
        {"fldinst", Word::SkipDest},
        {"themedata", Word::SkipDest},
        {"colorschememapping", Word::SkipDest},
        {"datastore", Word::SkipDest},
        {"latentstyles", Word::SkipDest},
        {"listtable", Word::SkipDest},
        {"listoverridetable", Word::SkipDest},
        {"rsidtbl", Word::SkipDest},
        {"generator", Word::SkipDest},
        {"xmlnstbl", Word::SkipDest},
        {"mmathPr", Word::SkipDest},
        {"nonshppict", Word::SkipDest},
        {"shpinst", Word::SkipDest},
        {"pntxtb", Word::SkipDest},
        {"pntxta", Word::SkipDest},
        {"revtbl", Word::SkipDest},
        {"pgdsctbl", Word::SkipDest},
        {"template", Word::SkipDest},
        {"userprops", Word::SkipDest},
        {"docvar", Word::SkipDest},
        {"bkmkstart", Word::SkipDest},
        {"bkmkend", Word::SkipDest},
        {"xe", Word::SkipDest},
        {"tc", Word::SkipDest},
        {"txe", Word::SkipDest},
        {"filetbl", Word::SkipDest},
        {"falt", Word::SkipDest},
        {"panose", Word::SkipDest},
        {"title", Word::SkipDest},
        {"author", Word::SkipDest},
    };
    return table;
}

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    RtfDocument Run() {
        groups_.push_back(Group{});
        while (pos_ < in_.size() && !finished_) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                OpenGroup();
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                ControlWord();
                break;
            case '\r':
            case '\n':
                break;
            case '\t':
                Char(U'\t');
                break;
            default:
                groupStart_ = false;
                if (static_cast<unsigned char>(c) >= 0x20)
                    Byte(static_cast<unsigned char>(c));
            }
        }
        FlushBytes();
        if (!para_.runs.empty()) {
            EndParagraph();
            doc_.lastOpen = true;
        }
        return std::move(doc_);
    }

private:
    Group& Top() { return groups_.back(); }

    void OpenGroup() {
        FlushBytes();
        skipChars_ = 0;
        Group g = Top();
        g.inStyleEntry = g.dest == Dest::StyleSheet && !Top().inStyleEntry;
        if (g.inStyleEntry) {
            g.ch = CharState{};
            g.styleNumber = 0;
            styleParaTemp_ = ParaState{};
        }
        groups_.push_back(g);
        groupStart_ = true;
    }

    void CloseGroup() {
        FlushBytes();
        skipChars_ = 0;
        groupStart_ = false;
        star_ = false;
        Group& g = Top();
        if (g.dest == Dest::FontTable && (!fontName_.empty() || !fontBytes_.empty()))
            CommitFont();
        if (g.inStyleEntry && g.styleNumber >= 0)
            styles_[g.styleNumber] = Style{g.ch, styleParaTemp_};
        if (groups_.size() <= 1)
            return; // an unbalanced closing brace
        groups_.pop_back();
        if (groups_.size() == 1)
            finished_ = true; // the document's own group has closed
    }

    // Reads a number after a control word: optional '-', digits; saturates when huge.
    bool Number(long long& value) {
        bool neg = false;
        size_t p = pos_;
        if (p < in_.size() && in_[p] == '-') {
            neg = true;
            ++p;
        }
        if (p >= in_.size() || in_[p] < '0' || in_[p] > '9')
            return false;
        long long v = 0;
        while (p < in_.size() && in_[p] >= '0' && in_[p] <= '9') {
            if (v < 100000000000LL)
                v = v * 10 + (in_[p] - '0');
            ++p;
        }
        pos_ = p;
        value = neg ? -v : v;
        return true;
    }

    static int Clamp(long long v, int lo, int hi) {
        return static_cast<int>(std::clamp<long long>(v, lo, hi));
    }

    void ControlWord() {
        if (pos_ >= in_.size())
            return;
        // Text read so far keeps the formatting it was read under.
        const char next = in_[pos_];
        if (next != '\'' && next != '\\' && next != '{' && next != '}')
            FlushBytes();
        const char c = in_[pos_];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const size_t start = pos_;
        while (pos_ < in_.size() &&
               ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
            ++pos_;
        const std::string_view name = in_.substr(start, pos_ - start);
        long long param = 0;
        const bool hasParam = Number(param);
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        const bool starred = star_;
        star_ = false;

        auto it = WordTable().find(name);
        const Word word = it == WordTable().end() ? Word::Unknown : it->second;
        if (word == Word::Bin) {
            // Binary data: skipped whatever the destination, never read as RTF.
            const long long n = hasParam && param > 0 ? param : 0;
            pos_ += static_cast<size_t>(
                std::min<long long>(n, static_cast<long long>(in_.size() - pos_)));
            return;
        }
        Group& g = Top();
        if (g.dest == Dest::Skip)
            return;
        if (starred && atGroupStart && !IsKnownStarDestination(word)) {
            g.dest = Dest::Skip;
            return;
        }
        // A control word ends the fallback of \u early rather than being swallowed by it.
        skipChars_ = 0;
        Apply(word, name, hasParam, param, atGroupStart);
    }

    static bool IsKnownStarDestination(Word w) {
        return w == Word::Pn || w == Word::Ud || w == Word::Cs || w == Word::ListText ||
               w == Word::PnText;
    }

    void ControlSymbol(char c) {
        if (c == '*') {
            star_ = true; // the group start stays: the next word names the destination
            return;
        }
        groupStart_ = false;
        switch (c) {
        case '\'': {
            star_ = false;
            int value = 0;
            for (int k = 0; k < 2; ++k) {
                if (pos_ >= in_.size())
                    return;
                const char h = in_[pos_];
                int d;
                if (h >= '0' && h <= '9')
                    d = h - '0';
                else if (h >= 'a' && h <= 'f')
                    d = h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    d = h - 'A' + 10;
                else
                    return;
                ++pos_;
                value = value * 16 + d;
            }
            Byte(static_cast<unsigned char>(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            star_ = false;
            Byte(static_cast<unsigned char>(c));
            return;
        case '~':
            star_ = false;
            Char(0xA0);
            return;
        case '_':
            star_ = false;
            Char(0x2011);
            return;
        case '\r':
        case '\n':
            star_ = false;
            if (Top().dest == Dest::Text)
                EndParagraph();
            return;
        default:
            star_ = false;
            return; // \- optional hyphen, \: index entry, \| formula
        }
    }

    void Apply(Word word, std::string_view name, bool hasParam, long long param,
               bool atGroupStart) {
        Group& g = Top();
        CharState& ch = g.ch;
        ParaState& para = g.inStyleEntry ? styleParaTemp_ : paraState_;
        const bool on = !hasParam || param != 0;
        switch (word) {
        case Word::Unknown:
            // Underline styles (\uld, \ulwave, ...) all underline; \ulc only colours it.
            if (name.size() > 2 && name.substr(0, 2) == "ul" && name != "ulc")
                ch.underline = on;
            return;
        case Word::Ansi:
            docCodePage_ = 1252;
            return;
        case Word::Mac:
            docCodePage_ = 10000;
            return;
        case Word::Pc:
            docCodePage_ = 437;
            return;
        case Word::Pca:
            docCodePage_ = 850;
            return;
        case Word::AnsiCpg:
            if (hasParam && param > 0)
                docCodePage_ = Clamp(param, 1, 65535);
            return;
        case Word::Deff:
            defaultFont_ = Clamp(param, -1, std::numeric_limits<int>::max());
            return;
        case Word::Fonttbl:
            g.dest = Dest::FontTable;
            return;
        case Word::Colortbl:
            g.dest = Dest::ColorTable;
            return;
        case Word::Stylesheet:
            g.dest = Dest::StyleSheet;
            return;
        case Word::SkipDest:
            if (atGroupStart || g.dest != Dest::Text)
                g.dest = Dest::Skip;
            return;
        case Word::Upr:
            g.dest = Dest::Upr;
            return;
        case Word::Ud:
            g.dest = Dest::Text;
            return;
        case Word::Pn:
            g.dest = Dest::Pn;
            return;
        case Word::PnText:
        case Word::ListText:
            paraState_.bullet = true;
            g.dest = Dest::Skip;
            return;
        case Word::PnLvlBlt:
            paraState_.bullet = true;
            return;
        case Word::Ls:
            if (param > 0)
                para.bullet = true;
            return;
        case Word::F:
            if (g.dest == Dest::FontTable) {
                if (!fontName_.empty() || !fontBytes_.empty())
                    CommitFont();
                fontNumber_ = Clamp(param, 0, std::numeric_limits<int>::max());
                fontCharset_ = 0;
            } else {
                ch.font = Clamp(param, 0, std::numeric_limits<int>::max());
            }
            return;
        case Word::Fcharset:
            fontCharset_ = Clamp(param, 0, 255);
            return;
        case Word::Red:
            red_ = Clamp(param, 0, 255);
            colorSeen_ = true;
            return;
        case Word::Green:
            green_ = Clamp(param, 0, 255);
            colorSeen_ = true;
            return;
        case Word::Blue:
            blue_ = Clamp(param, 0, 255);
            colorSeen_ = true;
            return;
        case Word::Fs:
            ch.halfPoints = hasParam && param > 0 ? Clamp(param, 1, 3276) : 24;
            return;
        case Word::Cf:
            ch.color = Clamp(param, 0, std::numeric_limits<int>::max());
            return;
        case Word::B:
            ch.bold = on;
            return;
        case Word::I:
            ch.italic = on;
            return;
        case Word::Ul:
            ch.underline = on;
            return;
        case Word::UlNone:
            ch.underline = false;
            return;
        case Word::Strike:
            ch.strike = on;
            return;
        case Word::Plain: {
            CharState fresh;
            ch = fresh;
            return;
        }
        case Word::Pard:
            para = ParaState{};
            return;
        case Word::Ql:
            para.align = Alignment::Left;
            return;
        case Word::Qr:
            para.align = Alignment::Right;
            return;
        case Word::Qc:
            para.align = Alignment::Center;
            return;
        case Word::Qj:
            para.align = Alignment::Justify;
            return;
        case Word::Li:
            para.leftIndent = Clamp(param, -31680, 31680);
            return;
        case Word::Ri:
            para.rightIndent = Clamp(param, -31680, 31680);
            return;
        case Word::Fi:
            para.firstIndent = Clamp(param, -31680, 31680);
            return;
        case Word::S:
            if (g.inStyleEntry) {
                g.styleNumber = Clamp(param, 0, std::numeric_limits<int>::max());
            } else if (auto it = styles_.find(Clamp(param, 0, std::numeric_limits<int>::max()));
                       it != styles_.end()) {
                const bool bullet = paraState_.bullet;
                paraState_ = it->second.para;
                paraState_.bullet = paraState_.bullet || bullet;
                ch = it->second.ch;
            }
            return;
        case Word::Cs:
            if (g.inStyleEntry) {
                g.styleNumber = Clamp(param, 0, std::numeric_limits<int>::max());
            } else if (auto it = styles_.find(Clamp(param, 0, std::numeric_limits<int>::max()));
                       it != styles_.end()) {
                ch = it->second.ch;
            }
            return;
        case Word::Par:
        case Word::Line:
            if (g.dest == Dest::Text)
                EndParagraph();
            return;
        case Word::Page:
        case Word::Row:
            if (g.dest == Dest::Text && (!para_.runs.empty() || !pending_.empty()))
                EndParagraph();
            return;
        case Word::Cell:
        case Word::Tab:
            Char(U'\t');
            return;
        case Word::Emdash:
            Char(0x2014);
            return;
        case Word::Endash:
            Char(0x2013);
            return;
        case Word::Bullet:
            Char(0x2022);
            return;
        case Word::Lquote:
            Char(0x2018);
            return;
        case Word::Rquote:
            Char(0x2019);
            return;
        case Word::Ldblquote:
            Char(0x201C);
            return;
        case Word::Rdblquote:
            Char(0x201D);
            return;
        case Word::Emspace:
        case Word::Enspace:
            Char(U' ');
            return;
        case Word::U: {
            long long v = param;
            if (v < 0)
                v += 65536;
            UnicodeChar(static_cast<char32_t>(std::clamp<long long>(v, 0, 0xFFFF)));
            skipChars_ = g.uc;
            return;
        }
        case Word::Uc:
            g.uc = Clamp(param, 0, 64);
            return;
        case Word::Rtf:
        case Word::Bin:
            return;
        }
    }

    // A character given as a code point (control words, \u).
    void Char(char32_t cp) {
        if (Top().dest == Dest::FontTable && cp >= 0x20) {
            FlushFontBytes();
            AppendUtf8(fontName_, cp);
            return;
        }
        if (Top().dest != Dest::Text)
            return;
        FlushBytes();
        highSurrogate_ = 0;
        std::string utf8;
        AppendUtf8(utf8, cp);
        AppendText(utf8);
    }

    void UnicodeChar(char32_t cp) {
        if (Top().dest == Dest::FontTable) {
            if (cp >= 0x20 && (cp < 0xD800 || cp > 0xDFFF))
                Char(cp);
            return;
        }
        if (Top().dest != Dest::Text)
            return;
        FlushBytes();
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate_ = cp;
            return;
        }
        if ((cp < 0x20 && cp != U'\t') || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFC)
            return;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            if (highSurrogate_ == 0)
                return;
            cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
        }
        highSurrogate_ = 0;
        std::string utf8;
        AppendUtf8(utf8, cp);
        AppendText(utf8);
    }

    int CurrentCodePage() {
        const Group& g = Top();
        const int number = g.ch.font >= 0 ? g.ch.font : defaultFont_;
        if (auto it = fonts_.find(number); it != fonts_.end() && it->second.codePage > 0)
            return it->second.codePage;
        return docCodePage_;
    }

    // A byte of text in the current code page (plain characters and \'hh).
    void Byte(unsigned char b) {
        Group& g = Top();
        if (g.dest != Dest::Text && g.dest != Dest::FontTable && g.dest != Dest::ColorTable)
            return;
        if (skipChars_ > 0 && g.dest != Dest::ColorTable) {
            --skipChars_;
            return;
        }
        switch (g.dest) {
        case Dest::Text: {
            if (b < 0x20 && b != '\t')
                return; // control characters are no text
            const int cp = CurrentCodePage();
            if (!pending_.empty() && cp != pendingCodePage_)
                FlushBytes();
            pendingCodePage_ = cp;
            pending_ += static_cast<char>(b);
            return;
        }
        case Dest::FontTable:
            if (b == ';')
                CommitFont();
            else if (b >= 0x20)
                fontBytes_ += static_cast<char>(b);
            return;
        case Dest::ColorTable:
            if (b == ';') {
                colors_.push_back(colorSeen_ ? (red_ << 16) | (green_ << 8) | blue_ : -1);
                red_ = green_ = blue_ = 0;
                colorSeen_ = false;
            }
            return;
        default:
            return;
        }
    }

    int FontCodePage() const {
        const int cp = CodePageOfCharset(fontCharset_);
        return cp > 0 ? cp : docCodePage_;
    }

    void FlushFontBytes() {
        if (fontBytes_.empty())
            return;
        fontName_ += DecodeCodePage(FontCodePage(), fontBytes_);
        fontBytes_.clear();
    }

    void CommitFont() {
        FlushFontBytes();
        std::string name;
        name.swap(fontName_);
        Sanitize(name, false);
        // A ';' ends a font table entry, so a name can only be written back with ','.
        std::replace(name.begin(), name.end(), ';', ',');
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        if (first == std::string::npos)
            return;
        fonts_[fontNumber_] =
            FontInfo{name.substr(first, last - first + 1), CodePageOfCharset(fontCharset_)};
    }

    // Drops what no run of text may hold: control characters (tab allowed in text),
    // line and paragraph separators, object placeholders.
    static void Sanitize(std::string& s, bool allowTab) {
        bool clean = true;
        for (unsigned char c : s)
            if ((c < 0x20 && !(allowTab && c == '\t')) || c == 0xE2 || c == 0xEF) {
                clean = false;
                break;
            }
        if (clean)
            return;
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x20 && !(allowTab && c == '\t'))
                continue;
            if (c == 0xE2 && i + 2 < s.size() && s[i + 1] == '\x80' &&
                (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
                i += 2;
                continue;
            }
            if (c == 0xEF && i + 2 < s.size() && s[i + 1] == '\xBF' && s[i + 2] == '\xBC') {
                i += 2;
                continue;
            }
            out += static_cast<char>(c);
        }
        s.swap(out);
    }

    void FlushBytes() {
        if (pending_.empty())
            return;
        std::string text;
        bool ascii = true;
        for (char c : pending_)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            text.swap(pending_);
        } else {
            text = DecodeCodePage(pendingCodePage_, pending_);
            Sanitize(text, true);
        }
        pending_.clear();
        AppendText(text);
    }

    CharStyle Resolve(const CharState& ch) const {
        CharStyle s;
        const int number = ch.font >= 0 ? ch.font : defaultFont_;
        if (auto it = fonts_.find(number); it != fonts_.end())
            s.font = it->second.name;
        s.halfPoints = ch.halfPoints;
        s.bold = ch.bold;
        s.italic = ch.italic;
        s.underline = ch.underline;
        s.strike = ch.strike;
        s.color = ch.color > 0 && static_cast<size_t>(ch.color) < colors_.size()
                      ? colors_[static_cast<size_t>(ch.color)]
                      : -1;
        return s;
    }

    void AppendText(const std::string& text) {
        if (text.empty())
            return;
        const CharState& ch = Top().ch;
        if (para_.runs.empty() || !(ch == runState_)) {
            para_.runs.push_back(TextRun{{}, Resolve(ch)});
            runState_ = ch;
            if (para_.runs.size() > 1 &&
                para_.runs[para_.runs.size() - 2].style == para_.runs.back().style)
                para_.runs.pop_back();
        }
        para_.runs.back().text += text;
    }

    void EndParagraph() {
        FlushBytes();
        para_.align = paraState_.align;
        para_.bullet = paraState_.bullet;
        para_.leftIndent = paraState_.leftIndent;
        para_.firstIndent = paraState_.firstIndent;
        para_.rightIndent = paraState_.rightIndent;
        if (para_.bullet) {
            // The writer's bulleted paragraphs hang their text 360 twips right of the bullet.
            para_.leftIndent -= 360;
            para_.firstIndent += 360;
        }
        para_.markStyle = para_.runs.empty() ? Resolve(Top().ch) : para_.runs.back().style;
        doc_.paragraphs.push_back(std::move(para_));
        para_ = Paragraph{};
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool finished_ = false;
    bool groupStart_ = false;
    bool star_ = false;
    int skipChars_ = 0;
    char32_t highSurrogate_ = 0;
    std::vector<Group> groups_;
    int docCodePage_ = 1252;
    int defaultFont_ = 0;
    std::unordered_map<int, FontInfo> fonts_;
    std::string fontName_;  // decoded part of the font name being read
    std::string fontBytes_; // its bytes not yet decoded
    int fontNumber_ = 0;
    int fontCharset_ = 0;
    std::vector<std::int32_t> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSeen_ = false;
    std::unordered_map<int, Style> styles_;
    ParaState styleParaTemp_;
    ParaState paraState_;
    std::string pending_;
    int pendingCodePage_ = 1252;
    Paragraph para_;
    CharState runState_;
    RtfDocument doc_;
};

} // namespace

RtfDocument ReadRtf(std::string_view rtf) {
    return Reader(rtf).Run();
}

bool LooksLikeRtf(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

} // namespace platform::richtext
