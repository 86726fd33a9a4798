/*
 * Tests for WriteRtf: documents built from styled runs are written, read back with ReadRtf and
 * compared for equality. Fixture documents are checked the same way, and their words are also
 * compared with the HTML that the clsRTFEx converter makes from the written RTF. Other tests pin
 * the exact header, font table and line endings of the output, and the converter's full HTML for a
 * small document. Base and Para build the documents, Converter supplies the converter, and Words
 * and TextOf reduce text and HTML to comparable word lists.
 */
#include "RtfWriter.h"

#include "Fixture.h"
#include "RtfReader.h"
#include "vellix/clsRTFEx.h"

#include <gtest/gtest.h>
#include <memory>

using namespace platform::richtext;

namespace {

// Arial at 10 points (20 half-points), with every other attribute at its default.
CharStyle Base() {
    CharStyle s;
    s.font = "Arial";
    s.halfPoints = 20;
    return s;
}

// The paragraph mark takes the last run's style without its link, or Base() for an empty
// paragraph. Round trips compare equal only if this is what the reader gives back.
Paragraph Para(std::vector<TextRun> runs, Alignment align = Alignment::Left) {
    Paragraph p;
    p.align = align;
    p.runs = std::move(runs);
    p.markStyle = p.runs.empty() ? Base() : p.runs.back().style;
    p.markStyle.link.clear();
    return p;
}

// The converter is made through the factory by class id. The result is null when creation fails,
// which callers check with ASSERT_TRUE.
std::unique_ptr<vellix::clsRTFEx> Converter() {
    return std::unique_ptr<vellix::clsRTFEx>(
        static_cast<vellix::clsRTFEx*>(VellixCreateObject(vellix::clsRTFEx::ClassId)));
}

} // namespace

// Every attribute the box keeps, written and read back: the same document.
TEST(RtfWriter, RoundTripKeepsEveryAttribute) {
    // Copies Base() and applies one change, so each style differs from the plain one by exactly
    // the attributes set.
    auto with = [](auto change) {
        CharStyle s = Base();
        change(s);
        return s;
    };
    const std::vector<std::pair<const char*, CharStyle>> styles = {
        {"plain", Base()},
        {"bold", with([](CharStyle& s) { s.bold = true; })},
        {"italic", with([](CharStyle& s) { s.italic = true; })},
        {"underline", with([](CharStyle& s) { s.underline = true; })},
        {"strike", with([](CharStyle& s) { s.strike = true; })},
        {"all four", with([](CharStyle& s) { s.bold = s.italic = s.underline = s.strike = true; })},
        {"colour", with([](CharStyle& s) { s.color = 0x123456; })},
        {"black", with([](CharStyle& s) { s.color = 0; })},
        {"size", with([](CharStyle& s) { s.halfPoints = 21; })},
        {"font", with([](CharStyle& s) { s.font = "Times New Roman"; })},
        {"odd font", with([](CharStyle& s) { s.font = "F\u00f6nt {x}\\y"; })},
    };
    RtfDocument doc;
    // A styled run is followed by a plain one, so the written RTF must switch each attribute back
    // off. The plain style gets a single run.
    for (const auto& [name, style] : styles)
        doc.paragraphs.push_back(style == Base() ? Para({{name, style}})
                                                 : Para({{name, style}, {" then plain", Base()}}));

    Paragraph centred = Para({{"centred", Base()}}, Alignment::Center);
    Paragraph right = Para({{"right", Base()}}, Alignment::Right);
    Paragraph justified = Para({{"justified", Base()}}, Alignment::Justify);
    Paragraph indented = Para({{"indented", Base()}});
    // Indents are in twips, and the negative first-line value is a hanging indent.
    indented.leftIndent = 737;
    indented.firstIndent = -200;
    indented.rightIndent = 100;
    Paragraph bullet1 = Para({{"bullet one", Base()}});
    bullet1.bullet = true;
    // The copy keeps the bullet but gets its own text and indent, so indent level is checked
    // separately from bullet state.
    Paragraph bullet2 = bullet1;
    bullet2.runs[0].text = "bullet two";
    bullet2.leftIndent = 720;
    // A paragraph with no text still keeps a 24-point bold mark style.
    Paragraph empty = Para({});
    empty.markStyle.halfPoints = 48;
    empty.markStyle.bold = true;
    Paragraph special = Para({{"tab\there, braces {} \\ caf\u00e9 \u20ac \u4e2d \U0001F600 "
                               "\u00a0nbsp",
                               Base()}});
    // Leading spaces must survive, not be consumed as the delimiter after a control word.
    Paragraph spaces = Para({{"  two leading spaces", with([](CharStyle& s) { s.bold = true; })}});
    const CharStyle link = with([](CharStyle& s) { s.link = "https://example.org/a?b=1&c"; });
    const CharStyle boldLink = with([](CharStyle& s) {
        s.link = "https://example.org/a?b=1&c";
        s.bold = true;
    });
    // A link target with backslashes, quotes, braces, non-ASCII text and '#' has to be escaped and
    // read back unchanged.
    const CharStyle odd = with([](CharStyle& s) { s.link = "C:\\docs\\\"q\" {x} caf\u00e9#p"; });
    Paragraph links = Para({{"see ", Base()},
                            {"the ", link},
                            {"page", boldLink},
                            {" and ", Base()},
                            {"another", odd}});
    Paragraph linkFirst = Para({{"first", odd}, {" then", Base()}});
    // A trailing empty paragraph checks that the last paragraph mark is written.
    for (const Paragraph& p : {centred, right, justified, indented, bullet1, bullet2, empty,
                               special, spaces, links, linkFirst, Para({})})
        doc.paragraphs.push_back(p);

    const std::string rtf = WriteRtf(doc);
    const RtfDocument back = ReadRtf(rtf);
    // A count mismatch stops the test before indexing, and prints the RTF.
    ASSERT_EQ(back.paragraphs.size(), doc.paragraphs.size()) << rtf;
    for (size_t i = 0; i < doc.paragraphs.size(); ++i)
        EXPECT_EQ(back.paragraphs[i], doc.paragraphs[i]) << "paragraph " << i << "\n" << rtf;
    EXPECT_EQ(back, doc);

    // A piece of a paragraph (a selection) keeps its open end.
    RtfDocument piece;
    piece.paragraphs.push_back(Para({{"first", Base()}}));
    piece.paragraphs.push_back(Para({{"open end", Base()}}));
    piece.lastOpen = true;
    EXPECT_EQ(ReadRtf(WriteRtf(piece)), piece);
    // Adds a linked run at the open end, so the link must close without a paragraph mark.
    piece.paragraphs.back().runs.push_back({" link", link});
    EXPECT_EQ(ReadRtf(WriteRtf(piece)), piece);
}

namespace {

// The words of a text, as runs of ASCII letters and digits: characters beyond ASCII and
// HTML's tags and entities only part words, so the box's text and the converter's HTML
// compare.
std::vector<std::string> Words(std::string_view text, bool html) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            words.push_back(std::move(word));
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (html && (c == '<' || c == '&')) {
            flush();
            // A tag runs to '>' and an entity to ';'; an unterminated one swallows the rest of the
            // text.
            const size_t end = text.find(c == '<' ? '>' : ';', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += c;
        } else {
            flush();
        }
    }
    flush();
    return words;
}

// Each paragraph ends with a newline, so words from neighbouring paragraphs never merge.
std::string TextOf(const RtfDocument& doc) {
    std::string text;
    for (const Paragraph& p : doc.paragraphs) {
        for (const TextRun& r : p.runs)
            text += r.text;
        text += '\n';
    }
    return text;
}

} // namespace

// What the box makes of other writers' documents, saved and read again, in the box and by
// the converter: the same words.
TEST(RtfWriter, SavedDocumentsReadBackWithTheSameWords) {
    const auto converter = Converter();
    ASSERT_TRUE(converter);
    for (const char* file : {"abiword-fields-lists.rtf", "pandoc-notes-table.rtf",
                             "writer-lists-notes.rtf", "wordprocessor.rtf"}) {
        const RtfDocument doc = ReadRtf(Slurp(file));
        const std::vector<std::string> words = Words(TextOf(doc), false);
        // More than five words shows the fixture was found and read.
        ASSERT_GT(words.size(), 5u) << file;
        const std::string rtf = WriteRtf(doc);
        EXPECT_EQ(ReadRtf(rtf), doc) << file;
        // The converter's HTML of the written RTF must hold the same words in the same order.
        EXPECT_EQ(Words(converter->RTFEx(rtf, ""), true), words) << file;
    }
}

TEST(RtfWriter, WritesTheConverterDialect) {
    RtfDocument doc;
    doc.paragraphs.push_back(Para({{"x", Base()}}));
    const std::string rtf = WriteRtf(doc);
    // Output starts with "{\rtf1\ansi", names each font with \fnil\fcharset0, ends lines with CR
    // LF, and writes each paragraph as \pard, font, size and colour followed by the text and \par.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\f0\\fs20\\cf0 x\\par\r\n"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

// What the editor shows is what the saved HTML page shows.
TEST(RtfWriter, ConverterGivesTheExpectedHtml) {
    CharStyle bold = Base();
    bold.bold = true;
    CharStyle red = Base();
    red.color = 0xFF0000;
    CharStyle big = Base();
    big.halfPoints = 24;
    CharStyle styled = Base();
    styled.italic = styled.underline = styled.strike = true;

    RtfDocument doc;
    doc.paragraphs.push_back(Para({{"Hello ", Base()}, {"bold", bold}, {" world", Base()}}));
    doc.paragraphs.push_back(Para({{"centred", Base()}}, Alignment::Center));
    doc.paragraphs.push_back(Para({{"red", red}, {" and ", Base()}, {"big", big}}));
    doc.paragraphs.push_back(Para({{"styled", styled}}, Alignment::Right));
    Paragraph item = Para({{"item", Base()}});
    item.bullet = true;
    doc.paragraphs.push_back(item);
    doc.paragraphs.push_back(Para({{"caf\u00e9", Base()}}));

    const auto converter = Converter();
    ASSERT_TRUE(converter);
    // The "+F=2" option string is passed through to the converter unchanged.
    const std::string html = converter->RTFEx(WriteRtf(doc), "+F=2");
    // Alignment becomes a full-width table cell and size 24 becomes a <font size=3>. The bullet
    // item becomes <li>, é becomes an entity, and paragraphs are separated by <br> except after
    // the list item.
    EXPECT_EQ(html, "Hello <b>bold</b> world<br>"
                    "<table width=100%><tr><td align=\"center\">centred</td></tr></table><br>"
                    "<font color=\"#FF0000\">red</font> and <font size=3>big</font><br>"
                    "<table width=100%><tr><td "
                    "align=\"right\"><i><u><s>styled</s></u></i></td></tr></table><br>"
                    "<li>item</li>"
                    "caf&eacute;");
}
