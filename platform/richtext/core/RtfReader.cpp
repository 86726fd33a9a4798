#include "RtfReader.h"

#include "CodePage.h"
#include "RtfLabelsAndFields.h"
#include "RtfWords.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::richtext {
namespace {

// Where the text of a group goes.
enum class Dest : unsigned char {
    Text, // the document
    Skip, // nowhere: pictures, document information, unknown \* destinations
    FontTable,
    ColorTable,
    StyleSheet,
    Pn,        // old-style list description: reads \pnlvlblt, drops its text
    Upr,       // \upr: the ANSI copy is dropped in favour of its \ud part
    FieldInst, // a field's instruction: read for a link's target, never shown
    ListLabel, // a list item's label (\listtext, \pntext): a number is kept as text
    PnBefore,  // text before an old-style list number
    PnAfter,   // and after it
    Shape,     // a shape's properties: only its text (\shptxt) is text
    Object,    // an embedded object: only its result (\result) is text
};

// What a list item's label turned out to be.
enum class Label : unsigned char { None, Blank, Bullet, Number };

struct CharState {
    int font = -1;       // font number; -1: the default font
    int link = -1;       // index of the link's target; -1: no link
    int halfPoints = 24; // RTF's own default, 12 points
    int color = 0;       // colour table index; 0 is the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const CharState&) const = default;
};

// An old-style list description (\pn): how the item's number is made when no label gives it.
struct Numbering {
    bool numbered = false;
    NumberStyle style = NumberStyle::Decimal;
    int level = 0;
    long long start = 1;
    std::string before, after; // \pntxtb, \pntxta
};

struct ParaState {
    Alignment align = Alignment::Left;
    bool bullet = false;
    int leftIndent = 0;
    int firstIndent = 0;
    int rightIndent = 0;
    int list = 0;  // \ls
    int level = 0; // \ilvl
    Numbering pn;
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
        // A document cut short inside a label or an aside still keeps their text.
        FlushBytes();
        if (labelDepth_ != 0)
            FinishLabel();
        if (aside_)
            EndAside();
        EndPendingParagraph();
        if (!para_.runs.empty()) {
            EndParagraph();
            doc_.lastOpen = true;
        }
        // Footnotes follow the text, as at the end of a printed document.
        if (!notes_.empty()) {
            doc_.lastOpen = false;
            for (Paragraph& p : notes_)
                doc_.paragraphs.push_back(std::move(p));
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
        if (groups_.size() == labelDepth_)
            FinishLabel();
        if (aside_ && groups_.size() == aside_->depth)
            EndAside();
        if (!fields_.empty() && groups_.size() == fields_.back().depth)
            fields_.pop_back();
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

        const Word word = FindWord(name);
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
               w == Word::PnText || w == Word::FldInst || w == Word::FldRslt ||
               w == Word::Footnote || w == Word::ShpInst;
    }

    // Words that set the paragraph's properties; a label's or a shape's own are not the
    // paragraph's.
    static bool IsParagraphWord(Word w) {
        switch (w) {
        case Word::Pard:
        case Word::Ql:
        case Word::Qr:
        case Word::Qc:
        case Word::Qj:
        case Word::Li:
        case Word::Ri:
        case Word::Fi:
        case Word::S:
        case Word::Ls:
        case Word::Ilvl:
            return true;
        default:
            return false;
        }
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
        if (g.dest != Dest::Text && !g.inStyleEntry && IsParagraphWord(word))
            return;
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
            // A list description of the text's paragraph; elsewhere (a style) not read.
            if (g.dest == Dest::Text) {
                g.dest = Dest::Pn;
                paraState_.pn = Numbering{};
            } else {
                g.dest = Dest::Skip;
            }
            return;
        case Word::PnLvlBody:
        case Word::PnLvl:
            if (g.dest == Dest::Pn) {
                paraState_.pn.numbered = word == Word::PnLvlBody || (param >= 1 && param <= 9);
                paraState_.pn.level = word == Word::PnLvl ? Clamp(param - 1, 0, 8) : 0;
            }
            return;
        case Word::PnDec:
        case Word::PnUcLtr:
        case Word::PnLcLtr:
        case Word::PnUcRm:
        case Word::PnLcRm:
            if (g.dest != Dest::Pn)
                return;
            paraState_.pn.style = word == Word::PnUcLtr   ? NumberStyle::UpperLetter
                                  : word == Word::PnLcLtr ? NumberStyle::LowerLetter
                                  : word == Word::PnUcRm  ? NumberStyle::UpperRoman
                                  : word == Word::PnLcRm  ? NumberStyle::LowerRoman
                                                          : NumberStyle::Decimal;
            return;
        case Word::PnStart:
            if (g.dest == Dest::Pn)
                paraState_.pn.start = std::clamp<long long>(param, 0, 1000000);
            return;
        case Word::PnTxtB:
        case Word::PnTxtA:
            if (atGroupStart && g.dest == Dest::Pn) {
                g.dest = word == Word::PnTxtB ? Dest::PnBefore : Dest::PnAfter;
                (word == Word::PnTxtB ? paraState_.pn.before : paraState_.pn.after).clear();
            } else if (atGroupStart) {
                g.dest = Dest::Skip;
            }
            return;
        case Word::Ilvl:
            para.level = Clamp(param, 0, 8);
            return;
        case Word::PnText:
        case Word::ListText:
            if (atGroupStart && g.dest == Dest::Text && labelDepth_ == 0) {
                g.dest = Dest::ListLabel;
                labelDepth_ = groups_.size();
                label_.clear();
            } else {
                g.dest = Dest::Skip;
            }
            return;
        case Word::Field:
            fields_.push_back(Field{groups_.size(), {}});
            return;
        case Word::FldInst:
            if (atGroupStart)
                g.dest = g.dest == Dest::Text && !fields_.empty() ? Dest::FieldInst : Dest::Skip;
            return;
        case Word::FldRslt:
            // The result is what the field shows: a link's words, a page number, a date.
            if (atGroupStart && g.dest == Dest::Text && !fields_.empty()) {
                std::string target = HyperlinkTarget(fields_.back().inst);
                if (!target.empty()) {
                    g.ch.link = static_cast<int>(links_.size());
                    links_.push_back(std::move(target));
                }
            }
            return;
        case Word::Footnote:
        case Word::Furniture:
            if (atGroupStart && g.dest == Dest::Text) {
                if (!aside_)
                    StartAside(word == Word::Footnote);
            } else if (atGroupStart) {
                g.dest = Dest::Skip;
            }
            return;
        case Word::ShpInst:
            if (atGroupStart)
                g.dest = g.dest == Dest::Text ? Dest::Shape : Dest::Skip;
            return;
        case Word::ShpTxt:
            if (atGroupStart && g.dest == Dest::Shape) {
                g.dest = Dest::Text;
                if (!aside_)
                    StartAside(false);
            }
            return;
        case Word::Object:
            if (atGroupStart)
                g.dest = g.dest == Dest::Text ? Dest::Object : Dest::Skip;
            return;
        case Word::Result:
            if (atGroupStart && g.dest == Dest::Object)
                g.dest = Dest::Text;
            return;
        case Word::Chftn:
            // The automatic footnote number: counted in the text, repeated once in the note.
            if (g.dest != Dest::Text)
                return;
            if (!aside_ || !aside_->note) {
                ++noteCount_;
                WriteNumber(noteCount_);
            } else if (!aside_->numbered && noteCount_ > 0) {
                aside_->numbered = true;
                WriteNumber(noteCount_);
            }
            return;
        case Word::PnLvlBlt:
            paraState_.bullet = true;
            paraState_.pn.numbered = false;
            return;
        case Word::Ls:
            // A list item whose label is not given (\listtext) shows as a bullet.
            para.list = Clamp(param, 0, std::numeric_limits<int>::max());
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
            // A link is where the text is, not how it looks: formatting resets keep it.
            CharState fresh;
            fresh.link = ch.link;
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
                // A style sets the paragraph's look; the list the paragraph is in stays,
                // as writers repeat the style inside the paragraph's text.
                ParaState before = std::move(paraState_);
                paraState_ = it->second.para;
                paraState_.bullet = paraState_.bullet || before.bullet;
                if (paraState_.list == 0) {
                    paraState_.list = before.list;
                    paraState_.level = before.level;
                }
                if (!paraState_.pn.numbered)
                    paraState_.pn = std::move(before.pn);
                const int link = ch.link;
                ch = it->second.ch;
                ch.link = link;
            }
            return;
        case Word::Cs:
            if (g.inStyleEntry) {
                g.styleNumber = Clamp(param, 0, std::numeric_limits<int>::max());
            } else if (auto it = styles_.find(Clamp(param, 0, std::numeric_limits<int>::max()));
                       it != styles_.end()) {
                const int link = ch.link;
                ch = it->second.ch;
                ch.link = link;
            }
            return;
        case Word::Par:
        case Word::Line:
            if (g.dest != Dest::Text)
                return;
            if (inRow_ && word == Word::Par) {
                // A cell's last paragraph ends with the cell: a row reads as one line.
                FlushBytes();
                EndPendingParagraph();
                parPending_ = true;
                pendingState_ = paraState_;
                return;
            }
            EndParagraph();
            return;
        case Word::Page:
            if (g.dest != Dest::Text)
                return;
            FlushBytes();
            if (parPending_)
                EndPendingParagraph();
            else if (!para_.runs.empty())
                EndParagraph();
            return;
        case Word::RowDef:
            inRow_ = true;
            return;
        case Word::Row:
            if (g.dest != Dest::Text)
                return;
            FlushBytes();
            inRow_ = false;
            parPending_ = false;
            // The tab that ended the last cell.
            if (!para_.runs.empty() && !para_.runs.back().text.empty() &&
                para_.runs.back().text.back() == '\t') {
                para_.runs.back().text.pop_back();
                if (para_.runs.back().text.empty())
                    para_.runs.pop_back();
                runStateValid_ = false;
            }
            if (!para_.runs.empty())
                EndParagraph();
            return;
        case Word::Cell:
            if (g.dest == Dest::Text) {
                FlushBytes();
                parPending_ = false;
            }
            Char(U'\t');
            return;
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
        if (!IsTextLike(Top().dest))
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
        if (!IsTextLike(Top().dest))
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
        if (!IsTextLike(g.dest) && g.dest != Dest::FontTable && g.dest != Dest::ColorTable)
            return;
        if (skipChars_ > 0 && g.dest != Dest::ColorTable) {
            --skipChars_;
            return;
        }
        switch (g.dest) {
        case Dest::Text:
        case Dest::FieldInst:
        case Dest::ListLabel:
        case Dest::PnBefore:
        case Dest::PnAfter: {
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
        if (ch.link >= 0 && static_cast<size_t>(ch.link) < links_.size())
            s.link = links_[static_cast<size_t>(ch.link)];
        s.color = ch.color > 0 && static_cast<size_t>(ch.color) < colors_.size()
                      ? colors_[static_cast<size_t>(ch.color)]
                      : -1;
        return s;
    }

    static bool IsTextLike(Dest d) {
        return d == Dest::Text || d == Dest::FieldInst || d == Dest::ListLabel ||
               d == Dest::PnBefore || d == Dest::PnAfter;
    }

    // Text read in the current group, UTF-8: to the paragraph, a field's instruction or
    // a list label.
    void AppendText(const std::string& text) {
        if (text.empty())
            return;
        const Group& g = Top();
        if (g.dest == Dest::FieldInst) {
            // An instruction only names a target; a huge one is cut rather than kept.
            if (!fields_.empty() && fields_.back().inst.size() < 65536)
                fields_.back().inst += text;
            return;
        }
        if (g.dest == Dest::PnBefore || g.dest == Dest::PnAfter) {
            std::string& affix =
                g.dest == Dest::PnBefore ? paraState_.pn.before : paraState_.pn.after;
            if (affix.size() < 64)
                affix += text;
            return;
        }
        if (g.dest == Dest::ListLabel) {
            if (label_.empty()) {
                labelStyle_ = Resolve(g.ch);
                labelStyle_.link.clear();
            }
            label_ += text;
            return;
        }
        EndPendingParagraph();
        const CharState& ch = g.ch;
        if (para_.runs.empty() || !runStateValid_ || !(ch == runState_)) {
            AddRun(text, Resolve(ch));
            runState_ = ch;
            runStateValid_ = true;
            return;
        }
        para_.runs.back().text += text;
    }

    void AddRun(const std::string& text, const CharStyle& style) {
        if (!para_.runs.empty() && para_.runs.back().style == style)
            para_.runs.back().text += text;
        else
            para_.runs.push_back(TextRun{text, style});
    }

    void WriteNumber(long long n) {
        const std::string digits = std::to_string(n);
        FlushBytes();
        AppendText(digits);
    }

    // A list label read: a number ("1.", "a)", "iv.") stays as the paragraph's first
    // text; anything else (a bullet of any font) makes the paragraph a bulleted one.
    void FinishLabel() {
        FlushBytes();
        labelDepth_ = 0;
        if (!IsNumberLabel(label_)) {
            const bool blank = label_.find_first_not_of(" \t\xC2\xA0") == std::string::npos;
            if (paraLabel_ == Label::None || paraLabel_ == Label::Blank)
                paraLabel_ = blank ? Label::Blank : Label::Bullet;
            return;
        }
        paraLabel_ = Label::Number;
        std::string text;
        text.swap(label_);
        if (text.back() != '\t' && text.back() != ' ')
            text += '\t';
        EndPendingParagraph();
        AddRun(text, labelStyle_);
        runStateValid_ = false;
    }

    // Footnotes, headers and footers, and a shape's text have paragraphs of their own:
    // the paragraph around them is kept aside until they end.
    void StartAside(bool note) {
        FlushBytes();
        EndPendingParagraph();
        aside_ = Aside{groups_.size(), note, false, std::move(para_), paraState_, paraLabel_};
        para_ = Paragraph{};
        paraState_ = ParaState{};
        paraLabel_ = Label::None;
        runStateValid_ = false;
    }

    void EndAside() {
        FlushBytes();
        if (!para_.runs.empty() || parPending_)
            EndParagraph();
        para_ = std::move(aside_->para);
        paraState_ = aside_->paraState;
        paraLabel_ = aside_->label;
        runStateValid_ = false;
        aside_.reset();
    }

    // An item of an old-style numbered list whose label was left blank: its number is
    // counted per list and level, as the writer's numbering would show it.
    void NumberParagraph() {
        const Numbering& pn = paraState_.pn;
        const int level = std::max(pn.level, paraState_.level);
        const long long list = paraState_.list;
        // A list without a list number (\ls) goes on only while its items follow each other.
        if (list == 0 && !lastNumbered_)
            std::erase_if(counters_, [](const auto& c) { return c.first / 16 == 0; });
        const long long key = list * 16 + level;
        auto it = counters_.find(key);
        const long long n = it == counters_.end() ? pn.start : it->second + 1;
        counters_[key] = n;
        for (int deeper = level + 1; deeper < 16; ++deeper)
            counters_.erase(list * 16 + deeper);
        lastNumbered_ = true;

        std::string text = pn.before + FormatNumber(n, pn.style) + pn.after + "\t";
        CharStyle style = para_.runs.empty() ? Resolve(Top().ch) : para_.runs.front().style;
        style.link.clear();
        if (!para_.runs.empty() && para_.runs.front().style == style)
            para_.runs.front().text.insert(0, text);
        else
            para_.runs.insert(para_.runs.begin(), TextRun{std::move(text), style});
    }

    // Ends the paragraph whose end waited for its cell's end, with its own properties.
    void EndPendingParagraph() {
        if (!parPending_)
            return;
        parPending_ = false;
        std::swap(paraState_, pendingState_);
        EndParagraph();
        std::swap(paraState_, pendingState_);
    }

    void EndParagraph() {
        FlushBytes();
        EndPendingParagraph();
        if (aside_ && para_.runs.empty()) {
            // Empty paragraphs of notes and page furniture are layout only.
            paraLabel_ = Label::None;
            return;
        }
        para_.align = paraState_.align;
        const bool unlabelled = paraLabel_ == Label::None || paraLabel_ == Label::Blank;
        if (unlabelled && paraState_.pn.numbered) {
            NumberParagraph();
            para_.bullet = false;
        } else {
            para_.bullet = paraLabel_ == Label::Bullet || paraLabel_ == Label::Blank ||
                           (paraLabel_ == Label::None && paraState_.bullet);
            lastNumbered_ = false;
        }
        paraLabel_ = Label::None;
        para_.leftIndent = paraState_.leftIndent;
        para_.firstIndent = paraState_.firstIndent;
        para_.rightIndent = paraState_.rightIndent;
        if (para_.bullet) {
            // The writer's bulleted paragraphs hang their text 360 twips right of the bullet.
            para_.leftIndent -= 360;
            para_.firstIndent += 360;
        }
        para_.markStyle = para_.runs.empty() ? Resolve(Top().ch) : para_.runs.back().style;
        para_.markStyle.link.clear();
        (aside_ && aside_->note ? notes_ : doc_.paragraphs).push_back(std::move(para_));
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
    bool runStateValid_ = false;
    RtfDocument doc_;
    bool inRow_ = false;      // in a table row (\trowd or \intbl since the last \row)
    bool parPending_ = false; // a paragraph end in a cell, dropped if the cell ends next
    ParaState pendingState_;  // that paragraph's properties

    struct Field {
        size_t depth; // the field's group
        std::string inst;
    };
    std::vector<Field> fields_; // the fields the text is in, innermost last
    std::vector<std::string> links_;

    Label paraLabel_ = Label::None;
    size_t labelDepth_ = 0; // the label's group while one is read
    std::string label_;
    CharStyle labelStyle_;

    struct Aside {
        size_t depth; // the aside's group
        bool note;    // a footnote: its paragraphs go to the end
        bool numbered;
        Paragraph para;
        ParaState paraState;
        Label label;
    };
    std::optional<Aside> aside_;
    std::unordered_map<long long, long long> counters_; // list * 16 + level: last number
    bool lastNumbered_ = false;
    std::vector<Paragraph> notes_;
    long long noteCount_ = 0;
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
