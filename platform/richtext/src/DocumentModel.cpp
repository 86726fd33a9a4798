/*
 * Converts between a QTextDocument and the RtfDocument model, and through ReadRtf and WriteRtf
 * between a document and RTF text. ModelOf walks the blocks and fragments of a range of positions
 * into paragraphs and runs, using SetParagraphFormat and StyleOf, and DocumentToRtf writes that
 * model. InsertRtf goes the other way: RtfBytesOf turns the string into 7-bit bytes, ReadRtf
 * builds a model, and InsertModel puts it at a cursor using BlockFormatOf and FormatOf. Lengths
 * are converted between twips and the document's units through kTwipsPerUnit.
 */
#include "DocumentModel.h"

#include "RtfReader.h"
#include "RtfWriter.h"
#include "platform/richtext/RtfConvert.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform::richtext {
namespace {

int ToTwips(double units) {
    // lround rounds halves away from zero, so a product of 14.5 gives 15 and -14.5 gives -15.
    return static_cast<int>(std::lround(units * kTwipsPerUnit));
}

Alignment AlignmentOf(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return Alignment::Center;
    if (a & Qt::AlignJustify)
        return Alignment::Justify;
    // Leading and left alignment, and any other value, fall through to Left.
    if ((a & Qt::AlignRight) || ((a & Qt::AlignTrailing) && !(a & Qt::AlignAbsolute)))
        return Alignment::Right;
    return Alignment::Left;
}

void SetParagraphFormat(Paragraph& p, const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    p.align = AlignmentOf(f.alignment());
    // Any list membership counts as a bullet, whatever the list's style.
    p.bullet = block.textList() != nullptr;
    p.leftIndent = ToTwips(f.leftMargin());
    p.firstIndent = ToTwips(f.textIndent());
    p.rightIndent = ToTwips(f.rightMargin());
}

// Appends text to the paragraph's runs, joining runs of one style.
void AddRun(Paragraph& p, const QString& text, const CharStyle& style) {
    if (text.isEmpty())
        return;
    // A first scan only detects unwanted characters, so most text is converted without a copy.
    bool dirty = false;
    for (QChar c : text)
        if (c == QChar::ObjectReplacementCharacter || (c.unicode() < 0x20 && c != u'\t')) {
            dirty = true;
            break;
        }
    QString clean;
    if (dirty) {
        clean.reserve(text.size());
        for (QChar c : text)
            if (c != QChar::ObjectReplacementCharacter && (c.unicode() >= 0x20 || c == u'\t'))
                clean += c;
        // A text made only of dropped characters adds no run.
        if (clean.isEmpty())
            return;
    }
    const std::string utf8 = (dirty ? clean : text).toStdString();
    // Equal styles join the previous run, so AddRun never leaves two neighbouring runs with one
    // style.
    if (!p.runs.empty() && p.runs.back().style == style)
        p.runs.back().text += utf8;
    else
        p.runs.push_back(TextRun{utf8, style});
}

} // namespace

CharStyle StyleOf(const QTextCharFormat& f, const QTextDocument& document) {
    CharStyle s;
    const QFont def = document.defaultFont();
    const QStringList families = f.fontFamilies().toStringList();
    s.font = (families.isEmpty() || families.first().isEmpty() ? def.family() : families.first())
                 .toStdString();
    // Missing or non-positive sizes fall back to the document's default font size.
    const double points = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                              ? f.fontPointSize()
                              : def.pointSizeF();
    // Half-points, at least 1: 10.3 points gives lround(20.6) = 21.
    s.halfPoints = std::max(1, static_cast<int>(std::lround(points * 2)));
    // DemiBold and heavier count as bold; FormatOf writes bold back as QFont::Bold, so a DemiBold
    // weight becomes Bold after a round trip.
    s.bold =
        f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : def.bold();
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strike = f.fontStrikeOut();
    // Only an explicit brush sets a colour, kept as 0xRRGGBB with alpha dropped; otherwise s.color
    // keeps the value CharStyle gives it.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.color = static_cast<std::int32_t>(f.foreground().color().rgb() & 0xFFFFFF);
    if (f.isAnchor())
        s.link = f.anchorHref().toStdString();
    return s;
}

QTextCharFormat FormatOf(const CharStyle& s) {
    QTextCharFormat f;
    // An empty font leaves the family unset, so the text takes the document's default family.
    if (!s.font.empty())
        f.setFontFamilies(QStringList{QString::fromStdString(s.font)});
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    // Alpha is forced opaque: 0x336699 becomes 0xFF336699. A negative colour clears the foreground
    // so the automatic colour applies.
    if (s.color >= 0)
        f.setForeground(QColor(QRgb(0xFF000000u | static_cast<unsigned>(s.color))));
    else
        f.clearForeground();
    if (!s.link.empty()) {
        f.setAnchor(true);
        f.setAnchorHref(QString::fromStdString(s.link));
    }
    return f;
}

// Bullets are not part of the block format; InsertModel attaches paragraphs to lists.
QTextBlockFormat BlockFormatOf(const Paragraph& p) {
    QTextBlockFormat f;
    switch (p.align) {
    case Alignment::Left:
        f.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    f.setLeftMargin(p.leftIndent / kTwipsPerUnit);
    f.setTextIndent(p.firstIndent / kTwipsPerUnit);
    f.setRightMargin(p.rightIndent / kTwipsPerUnit);
    return f;
}

QString RunText(const TextRun& run) {
    QString text = QString::fromStdString(run.text);
    // Break characters become spaces so insertText cannot start new blocks or lines; paragraphs
    // come only from the model's paragraph list.
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

RtfDocument ModelOf(const QTextDocument& document, int from, int to) {
    RtfDocument model;
    // characterCount includes the document's final paragraph separator, so end is the last
    // position before it.
    const int end = document.characterCount() - 1;
    if (to < 0 || to > end)
        to = end;
    from = std::clamp(from, 0, end);
    // For the whole document every block is taken and lastOpen is never set.
    const bool whole = from == 0 && to == end;
    // Fragments share a few formats: each is turned into a style once.
    std::unordered_map<int, CharStyle> styles;
    // Keyed by format index; references stay valid because unordered_map does not move its
    // elements when it rehashes.
    auto styleOf = [&styles, &document](const QTextFragment& f) -> const CharStyle& {
        auto it = styles.find(f.charFormatIndex());
        if (it == styles.end())
            it = styles.emplace(f.charFormatIndex(), StyleOf(f.charFormat(), document)).first;
        return it->second;
    };
    QTextBlock block = document.findBlock(from);
    while (block.isValid()) {
        const int blockStart = block.position();
        // Position of the block's separator, just after its text.
        const int separator = blockStart + block.length() - 1;
        // A block starting at or after to ends the range, except an empty range at a block's
        // start: from = to = 10 on a block at 10 still yields one empty paragraph.
        if (!whole && blockStart >= to && !(blockStart == from && from == to))
            break;
        Paragraph p;
        SetParagraphFormat(p, block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const int fs = frag.position();
            const int fe = fs + frag.length();
            // The fragment is clipped to [from, to): a fragment over 5–12 with from 8 and to 20
            // gives its text from offset 3, four characters long.
            const int a = std::max(fs, from);
            const int b = std::min(fe, to);
            if (a >= b)
                continue;
            const CharStyle& style = styleOf(frag);
            QString text = a == fs && b == fe ? frag.text() : frag.text().mid(a - fs, b - a);
            // A line break inside a paragraph becomes a paragraph of its own.
            qsizetype lineBreak;
            while ((lineBreak = text.indexOf(QChar::LineSeparator)) >= 0) {
                AddRun(p, text.left(lineBreak), style);
                p.markStyle = p.runs.empty() ? style : p.runs.back().style;
                // A paragraph mark never carries a link.
                p.markStyle.link.clear();
                Paragraph next;
                SetParagraphFormat(next, block);
                model.paragraphs.push_back(std::move(p));
                p = std::move(next);
                text = text.mid(lineBreak + 1);
            }
            AddRun(p, text, style);
        }
        // A paragraph without runs takes its mark style from the block's character format.
        p.markStyle = p.runs.empty() ? StyleOf(block.charFormat(), document) : p.runs.back().style;
        p.markStyle.link.clear();
        model.paragraphs.push_back(std::move(p));
        // The range ends inside this block, so its last paragraph is left open: a block at 0 of
        // length 6 has its separator at 5, and to = 3 ends here.
        if (!whole && separator >= to) {
            model.lastOpen = true;
            break;
        }
        block = block.next();
    }
    return model;
}

void InsertModel(QTextCursor& cursor, const RtfDocument& model, bool wholeDocument, size_t first,
                 size_t last) {
    const size_t count = model.paragraphs.size();
    // last is clamped to the model's paragraph count, so a too-large value means to the end.
    last = std::min(last, count);
    // Begin and end edit block make the whole insertion one edit of the document.
    cursor.beginEditBlock();
    // Only the slice starting at the model's first paragraph replaces the selection; later slices
    // go on at the cursor.
    if (first == 0)
        cursor.removeSelectedText();
    // A continuation carries on the bullet list the paragraph before it is in.
    QTextList* list = first > 0 && first <= count && model.paragraphs[first - 1].bullet
                          ? cursor.block().textList()
                          : nullptr;
    // Runs mostly repeat a few styles: each is made a format once.
    std::vector<std::pair<CharStyle, QTextCharFormat>> formats;
    // Keeps at most 16 style-format pairs, dropping the oldest; the returned reference is used
    // before the next call can erase it.
    auto formatOf = [&formats](const CharStyle& style) -> const QTextCharFormat& {
        for (const auto& known : formats)
            if (known.first == style)
                return known.second;
        if (formats.size() == 16)
            formats.erase(formats.begin());
        formats.emplace_back(style, FormatOf(style));
        return formats.back().second;
    };
    for (size_t i = first; i < last; ++i) {
        const Paragraph& p = model.paragraphs[i];
        const QTextBlockFormat blockFormat = BlockFormatOf(p);
        const QTextCharFormat markFormat = formatOf(p.markStyle);
        // Each paragraph after the model's first opens a new block with its formats; the first
        // reformats the cursor's block only when it owns it, otherwise it runs on into the text
        // already there.
        if (i > 0) {
            cursor.insertBlock(blockFormat, markFormat);
        } else if (wholeDocument || cursor.atBlockStart()) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(markFormat);
        }
        // Lists are touched only for paragraphs that own their block: a bulleted one joins the
        // open list or creates a disc list, any other ends it.
        if (i > 0 || wholeDocument || cursor.atBlockStart()) {
            if (p.bullet) {
                if (list)
                    list->add(cursor.block());
                else
                    list = cursor.createList(QTextListFormat::ListDisc);
            } else {
                list = nullptr;
            }
        }
        for (const TextRun& r : p.runs)
            cursor.insertText(RunText(r), formatOf(r.style));
    }
    // When inserting into existing text after a closed last paragraph, a new block with the
    // current block format separates the inserted paragraphs from the text after the cursor.
    if (!wholeDocument && last == count && count > 0 && !model.lastOpen) {
        const QTextBlockFormat after = cursor.blockFormat();
        cursor.insertBlock(after);
    }
    cursor.endEditBlock();
}

QString DocumentToRtf(const QTextDocument& document, int from, int to) {
    return QString::fromStdString(WriteRtf(ModelOf(document, from, to)));
}

std::string RtfBytesOf(const QString& rtf) {
    // RTF is 7-bit; characters beyond that in the string are taken as the characters
    // they are, written the way RTF writes them.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(rtf.size()));
    for (const QChar ch : rtf) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += "{\\uc0\\u";
            bytes += std::to_string(static_cast<short>(c));
            bytes += " }";
        }
    }
    return bytes;
}

void InsertRtf(QTextCursor& cursor, const QString& rtf, bool wholeDocument) {
    InsertModel(cursor, ReadRtf(RtfBytesOf(rtf)), wholeDocument);
}

} // namespace platform::richtext
