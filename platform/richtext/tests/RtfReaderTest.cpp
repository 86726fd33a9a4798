/*
 * Tests for the RTF reader, plus the number formatter and Windows code page helpers it relies on.
 * Each test feeds RTF to ReadRtf, either inline or from fixture files, and checks the resulting
 * document. The helpers flatten a document so the tests can compare strings: PlainText joins
 * paragraphs with '|', and Render draws bullets, line breaks and links in a markdown-like form.
 * Table-driven tests stream the failing input or case name with each expectation.
 */
#include "RtfReader.h"

#include "CodePage.h"
#include "Fixture.h"
#include "RtfLabelsAndFields.h"
#include "RtfWriter.h"

#include <cctype>
#include <gtest/gtest.h>

using namespace platform::richtext;

namespace {

// Concatenates the run texts and drops every style, so a test on this string checks characters
// only.
std::string PlainText(const Paragraph& p) {
    std::string text;
    for (const TextRun& r : p.runs)
        text += r.text;
    return text;
}

// Paragraphs are joined by '|' with no separator at either end, so an empty paragraph in the
// middle shows as "||".
std::string PlainText(const RtfDocument& d) {
    std::string text;
    for (size_t i = 0; i < d.paragraphs.size(); ++i)
        text += (i ? "|" : "") + PlainText(d.paragraphs[i]);
    return text;
}

// The document as a reader sees it: a line per paragraph, "* " before a bulleted one,
// linked text as [text](target).
std::string Render(const RtfDocument& d) {
    // A link is written only when the style's link target changes, so adjacent runs with the same
    // target share one bracket. For example, runs "see " (no link), "the " (L) and "page" (L) give
    // "see [the page](L)".
    std::string out;
    for (size_t i = 0; i < d.paragraphs.size(); ++i) {
        const Paragraph& p = d.paragraphs[i];
        out += i ? "\n" : "";
        out += p.bullet ? "* " : "";
        std::string link;
        for (const TextRun& r : p.runs) {
            // Before a different target starts, or before unlinked text, the open link is closed.
            if (r.style.link != link && !link.empty())
                out += "](" + link + ")";
            if (r.style.link != link && !r.style.link.empty())
                out += "[";
            link = r.style.link;
            out += r.text;
        }
        // A link still open at the end of the paragraph is closed here, so brackets balance on
        // each line.
        if (!link.empty())
            out += "](" + link + ")";
    }
    return out;
}

std::string RenderRtf(const std::string& rtf) {
    return Render(ReadRtf(rtf));
}

// Returns the first run whose text contains the search text, or nullptr. The search text must
// therefore occur only in the intended run.
const TextRun* RunWith(const Paragraph& p, const std::string& text) {
    for (const TextRun& r : p.runs)
        if (r.text.find(text) != std::string::npos)
            return &r;
    return nullptr;
}

} // namespace

TEST(RtfReader, ReadsAWordProcessorDocument) {
    // The fixture is one word processor's save of eight paragraphs: a heading, styled body text,
    // two bullets, mixed scripts, then pic, link and next.
    const RtfDocument d = ReadRtf(Slurp("wordprocessor.rtf"));
    // If the count is wrong, the test stops before any indexing below and prints the flattened
    // text to show what was read.
    ASSERT_EQ(d.paragraphs.size(), 8u) << PlainText(d);
    EXPECT_EQ(PlainText(d), "Heading|Plain bold and italic, under, struck, red.|first bullet|"
                            "second bullet|caf\u00e9 \u20ac \u041f\u0440\u0438\u0432\u0435\u0442 "
                            "\u65e5\u672c|pic|link|next");
    // The fixture ends with a closed paragraph, so the last paragraph is not marked as continuing.
    EXPECT_FALSE(d.lastOpen);

    // The style sheet's heading and the explicit words agree: centred, bold, 16 points.
    const Paragraph& heading = d.paragraphs[0];
    EXPECT_EQ(heading.align, Alignment::Center);
    EXPECT_TRUE(heading.runs.at(0).style.bold);
    // Sizes are in half-points: 32 means 16 points.
    EXPECT_EQ(heading.runs.at(0).style.halfPoints, 32);

    const Paragraph& body = d.paragraphs[1];
    EXPECT_EQ(body.align, Alignment::Left);
    EXPECT_EQ(RunWith(body, "Plain")->style.font, "Calibri");
    // 22 half-points is an 11-point body font.
    EXPECT_EQ(RunWith(body, "Plain")->style.halfPoints, 22);
    EXPECT_FALSE(RunWith(body, "Plain")->style.bold);
    EXPECT_TRUE(RunWith(body, "bold")->style.bold);
    EXPECT_TRUE(RunWith(body, "italic")->style.italic);
    EXPECT_TRUE(RunWith(body, "under")->style.underline);
    EXPECT_TRUE(RunWith(body, "struck")->style.strike);
    // Colours are 0xRRGGBB. The period after "red" has -1, meaning no explicit colour, which is
    // distinct from 0 for black.
    EXPECT_EQ(RunWith(body, "red")->style.color, 0xFF0000);
    EXPECT_EQ(RunWith(body, ".")->style.color, -1);

    // Both bullet paragraphs carry a 360-twip left indent and no first-line offset.
    for (int i : {2, 3}) {
        EXPECT_TRUE(d.paragraphs[static_cast<size_t>(i)].bullet) << i;
        EXPECT_EQ(d.paragraphs[static_cast<size_t>(i)].leftIndent, 360);
        EXPECT_EQ(d.paragraphs[static_cast<size_t>(i)].firstIndent, 0);
    }
    EXPECT_FALSE(d.paragraphs[4].bullet);
    EXPECT_EQ(d.paragraphs[4].align, Alignment::Right);
    // The Cyrillic word keeps the font it was written in, not the body's Calibri.
    EXPECT_EQ(RunWith(d.paragraphs[4], "\u041f")->style.font, "Times New Roman Cyr");
}

TEST(RtfReader, UnicodeFallbacksAndSurrogates) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\uc1 a\u233?b})", "a\u00e9b"},
        {R"({\rtf1\uc2 a\u233\'3f\'3fb})", "a\u00e9b"},
        {R"({\rtf1\uc0 a\u233 b})", "a\u00e9b"},
        {R"({\rtf1 {\uc3 x\u-3999???}y})", "x\uf061y"},
        {R"({\rtf1 \u-10179?\u-8704?})", "\U0001F600"},
        {R"({\rtf1 a\u8232?b\u12?c})", "abc"},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "\u041f\u0440\u0438"},
        {R"({\rtf1\ansi \'80\'99\'a0})", "\u20ac\u2122\u00a0"},
        {R"({\rtf1 a\'0ab\'zz})", "abzz"},
        {R"({\rtf1 \{\}\\ \tab x\~y})", "{}\\ \tx\u00a0y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainText(ReadRtf(c.rtf)), c.text) << c.rtf;
}

TEST(RtfReader, SkipsWhatIsNotText) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1 a{\*\unknowndest hidden {nested} text}b})", "ab"},
        {R"({\rtf1 a{\pict\pngblip 89504e47}b})", "ab"},
        {R"({\rtf1 a{\*\annotation a comment}b{\*\bkmkstart mark}c{\*\bkmkend mark}})", "abc"},
        {R"({\rtf1 a\bin5 }}}{{b})", "ab"},
        {R"({\rtf1 a\bin-5 b})", "ab"},
        {R"({\rtf1 a\bin99999999999999999999 b})", "a"},
        {R"({\rtf1 {\upr{ansi copy}{\*\ud{unicode copy}}}})", "unicode copy"},
        {R"({\rtf1 a\unknownword123 b\*c})", "abc"},
        {R"({\rtf1 a}trailing)", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainText(ReadRtf(c.rtf)), c.text) << c.rtf;
}

TEST(RtfReader, SurvivesBadInput) {
    // Each of these must return; what text comes out matters less than that it does.
    std::string deep = "{\\rtf1 ";
    deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
    EXPECT_EQ(PlainText(ReadRtf(deep)), "x");

    // The same depth never closed, yet the text still comes out.
    std::string open = "{\\rtf1 " + std::string(100000, '{') + "y";
    EXPECT_EQ(PlainText(ReadRtf(open)), "y");

    // Extra closing braces end the document, so "b" after them is dropped.
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 a}}}}}b")), "a");
    // Numeric parameters far beyond any integer's range must not stop the text around them.
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 \\fs999999999999999999999 big\\li-99999999999999 x}")),
              "bigx");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1\\uc0 \\u99999999999999999999 z}")), "\uffffz");
    EXPECT_EQ(PlainText(ReadRtf("")), "");
    // A backslash, \' or \' with one hex digit cut off by the end of input is dropped without
    // losing the text before it.
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 tail\\")), "tail");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 tail\\'")), "tail");
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 tail\\'4")), "tail");
    // A font table left open swallows the rest, so no text is read.
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 {\\fonttbl{\\f0 Unclosed")), "");
    // A colour component over 255 and a \cf index past the table must not drop text.
    EXPECT_EQ(PlainText(ReadRtf("{\\rtf1 {\\colortbl;\\red999;}\\cf1 c\\cf77 d}")), "cd");
    // A file cut anywhere still reads; cut right after a paragraph's end, it reads as the
    // whole file's text up to there.
    const std::string whole = Slurp("wordprocessor.rtf");
    const std::string wholeText = PlainText(ReadRtf(whole));
    // Every seventh prefix of the fixture is read only to show it returns. The result is ignored.
    for (size_t cut = 0; cut < whole.size(); cut += 7)
        (void)ReadRtf(std::string_view(whole).substr(0, cut));
    int paragraphEnds = 0;
    // Each "\par" is a candidate cut point just after a paragraph's end.
    for (auto at = whole.find("\\par"); at != std::string::npos; at = whole.find("\\par", at + 1)) {
        const size_t cut = at + 4;
        if (cut < whole.size() && std::isalnum(static_cast<unsigned char>(whole[cut])))
            continue; // a longer control word (\pard, \pararsid ...)
        ++paragraphEnds;
        const std::string text = PlainText(ReadRtf(std::string_view(whole).substr(0, cut)));
        // A prefix ending at a paragraph break must read as the start of the whole text, with
        // nothing lost or added.
        EXPECT_EQ(wholeText.substr(0, text.size()), text) << "cut at " << cut;
    }
    // Guards against a fixture with too few "\par" words, which would leave the prefix check
    // empty.
    EXPECT_GT(paragraphEnds, 3);
}

TEST(RtfReader, AFontNameWithASemicolonReadsAsItIsWritten) {
    // ';' ends a font table entry: the writer can only give it back as ','.
    const RtfDocument doc = ReadRtf("{\\rtf1{\\fonttbl{\\f0 A\\u59?B;}}\\f0 x\\par}");
    ASSERT_FALSE(doc.paragraphs.empty());
    ASSERT_FALSE(doc.paragraphs[0].runs.empty());
    // The reader stores the name with ',' in the semicolon's place, so writing it again cannot end
    // the entry early.
    EXPECT_EQ(doc.paragraphs[0].runs[0].style.font, "A,B");
    // Written and read back, the document compares equal, comma included.
    EXPECT_EQ(ReadRtf(WriteRtf(doc)), doc);
}

TEST(RtfReader, LooksLikeRtf) {
    // Leading whitespace, including CR LF, may come before "{\rtf". Any other text before it, or a
    // cut-off "{\rt", fails.
    EXPECT_TRUE(LooksLikeRtf("{\\rtf1 x}"));
    EXPECT_TRUE(LooksLikeRtf("\r\n  {\\rtf"));
    EXPECT_FALSE(LooksLikeRtf("plain {\\rtf1"));
    EXPECT_FALSE(LooksLikeRtf("{\\rt"));
}

// Fields show their result; a HYPERLINK field's result is a link. Each form is the one a
// word processor writes.
TEST(RtfReader, FieldsKeepTheirResult) {
    // Each case pairs a name shown on failure, an RTF body and the expected Render output.
    struct Case {
        const char* name;
        const char* body;
        const char* text;
    } cases[] = {
        {"office suite",
         R"({\field{\*\fldinst HYPERLINK "https://example.org/sales" }{\fldrslt {\rtlch \ltrch\cf2\ul\ulc0\loch
our sales page}}})",
         "[our sales page](https://example.org/sales)"},
        {"AbiWord, result under \\*, styles inside",
         R"(Next: {\field{\*\fldinst {\f1\fs24{\*\listtag0} HYPERLINK "multiple.html"}}{\*\fldrslt{\s28\f1\fs24{\*\listtag0}Multiple ABIs}}}, Previous: {\field{\*\fldinst {\f1 HYPERLINK "simple.html"}}{\*\fldrslt{\s28\b Simple}{\s28  Example}}})",
         "Next: [Multiple ABIs](multiple.html), Previous: [Simple Example](simple.html)"},
        {"AbiWord, \\fldedit",
         R"({\field\fldedit{\*\fldinst {\lang2057\ltrch HYPERLINK "http://example.org/plan"}}{\*\fldrslt {\cf1\ul\lang2057\ltrch project page}}} now)",
         "[project page](http://example.org/plan) now"},
        {"pandoc",
         "Voir {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/m\"}}{\\fldrslt{\\ul\nla "
         "page\n}}}\n.",
         "Voir [la page](https://example.org/m)."},
        {"locked date",
         R"({\field\fldlock{\*\fldinst DATE \\@ "d MMMM yyyy"}{\fldrslt 5 March 2024}})",
         "5 March 2024"},
        {"page number", R"(Page {\field{\*\fldinst PAGE}{\fldrslt 3}} of 9)", "Page 3 of 9"},
        {"nested",
         R"({\field{\*\fldinst HYPERLINK "a"}{\fldrslt see {\field{\*\fldinst PAGE}{\fldrslt 7}} here}})",
         "[see 7 here](a)"},
        {"inner link",
         R"({\field{\*\fldinst SEQ}{\fldrslt 1 {\field{\*\fldinst HYPERLINK "b"}{\fldrslt in}} out}})",
         "1 [in](b) out"},
        {"place in the document", R"({\field{\*\fldinst HYPERLINK \\l "_Toc1"}{\fldrslt Intro}})",
         "[Intro](#_Toc1)"},
        {"address and place, switches",
         R"({\field{\*\fldinst HYPERLINK "x.html" \\l "p2" \\o "tip" \\t "_blank"}{\fldrslt X}})",
         "[X](x.html#p2)"},
        {"quoted backslashes",
         R"({\field{\*\fldinst HYPERLINK "C:\\\\docs\\\\a.rtf"}{\fldrslt file}})",
         "[file](C:\\docs\\a.rtf)"},
        {"unquoted, non-ASCII",
         R"({\field{\*\fldinst HYPERLINK http://example.org/caf\'e9}{\fldrslt caf\'e9}})",
         "[caf\u00e9](http://example.org/caf\u00e9)"},
        {"lower case, starred instruction only",
         R"({\field{\*\fldinst hyperlink "u"}{\fldrslt u}})", "[u](u)"},
        {"no result", R"(a{\field{\*\fldinst PAGE}}b)", "ab"},
        {"instruction alone", R"(a{\*\fldinst HYPERLINK "x"}b)", "ab"},
        {"HYPERLINKS is another word", R"({\field{\*\fldinst HYPERLINKS "x"}{\fldrslt t}})", "t"},
        {"result over two paragraphs",
         R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt one\par two}} end)",
         "[one](x)\n[two](x) end"},
        {"\\plain inside keeps the link",
         R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt \plain a}}b)", "[a](x)b"},
    };
    // Each body is wrapped in a document whose stylesheet defines \s28, used by the AbiWord cases,
    // and ends with \par so the last paragraph is closed.
    for (const Case& c : cases)
        EXPECT_EQ(RenderRtf(std::string("{\\rtf1{\\stylesheet{\\s28\\fs24 Normal;}}") + c.body +
                            "\\par}"),
                  c.text)
            << c.name;
}

// The labels of list items: numbers stay as text in front of the item, bullets of any font
// make a bulleted paragraph; a label's own paragraph words do not reach the item.
TEST(RtfReader, ListLabelsAreKept) {
    // Cases cover the Writer-style \listtext label, old \pntext, AbiWord's blank labels numbered
    // from \pn, letter and roman styles, and per-level counters. In the last of these, returning
    // to level one continues at 2 while level two restarts at 1.
    struct Case {
        const char* name;
        const char* body;
        const char* text;
    } cases[] = {
        {"office suite numbers",
         R"(\pard\plain \s0\ilvl0\ls1 \li720\ri0\fi-360{\listtext\pard\plain \rtlch \ltrch\loch 1.\tab}{\rtlch \ltrch\loch First}\par)"
         R"(\pard\plain \s0\ilvl1\ls1 \li1080\fi-360{\listtext\pard\plain a)\tab}Sub\par)",
         "1.\tFirst\na)\tSub"},
        {"office suite bullet",
         R"(\pard\plain\ilvl0\ls2 \li720\fi-360{\listtext\pard\plain \f5 \u8226\'95\tab}Item\par)",
         "* Item"},
        {"Symbol and Wingdings bullets, \"o\"",
         R"({\listtext\pard\plain\f1 \'b7\tab}a\par{\listtext\pard\plain\f2 \'a7\tab}b\par{\listtext\pard\plain o\tab}c\par)",
         "* a\n* b\n* c"},
        {"old style with \\pntext",
         R"({\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}}\fi-360\li720 One\par{\pntext\f0 2.\tab}Two\par)",
         "1.\tOne\n2.\tTwo"},
        {"label without a tab", R"({\listtext iv.}Four\par)", "iv.\tFour"},
        {"AbiWord numbers: blank label, number from \\pn",
         R"({\listtext\pard\fi-431\li720  	}\pard\plain{\ltrpar\ql\fi-431\li720\s28{\*\abilist\abilistid1}{\*\pn\pnql\pnstart1\pnlvlbody\pndec{\pntxtb }{\pntxta .}}\ls1\ilvl0{\s28\f1 First}{\s28\par}})"
         R"({\listtext\pard\fi-431\li720  	}\pard\plain{\ltrpar\ql\fi-431\li720\s28{\*\pn\pnql\pnstart1\pnlvlbody\pndec{\pntxtb }{\pntxta .}}\ls1\ilvl0{\s28 Second}{\s28\par}})",
         "1.\tFirst\n2.\tSecond"},
        {"AbiWord bullets",
         R"({\listtext\pard\fi-431\li720\bullet 	}\pard\plain{\ltrpar\fi-431\li720{\*\pn\pnql\pnstart0\pnlvlblt{\pntxtb\bullet}}\ls2\ilvl0 Item\par})",
         "* Item"},
        {"letters and roman numbers",
         R"(\pard{\*\pn\pnlvlbody\pnlcltr\pnstart1{\pntxta )}}a\par\pard{\*\pn\pnlvlbody\pnlcltr\pnstart1{\pntxta )}}b\par)"
         R"(\pard Between\par\pard{\*\pn\pnlvlbody\pnucrm\pnstart4{\pntxtb (}{\pntxta )}}x\par)",
         "a)\ta\nb)\tb\nBetween\n(IV)\tx"},
        {"levels count on their own",
         R"(\pard\ls3{\*\pn\pnlvl1\pndec{\pntxta .}}A\par\pard\ls3\ilvl1{\*\pn\pnlvl2\pndec{\pntxta .}}A1\par)"
         R"(\pard\ls3\ilvl1{\*\pn\pnlvl2\pndec{\pntxta .}}A2\par\pard\ls3{\*\pn\pnlvl1\pndec{\pntxta .}}B\par)"
         R"(\pard\ls3\ilvl1{\*\pn\pnlvl2\pndec{\pntxta .}}B1\par)",
         "1.\tA\n1.\tA1\n2.\tA2\n2.\tB\n1.\tB1"},
        {"a list with no label given", R"(\pard\ls1\li720 Unlabelled\par)", "* Unlabelled"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderRtf(std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}"
                                        "{\\f2\\fcharset2 Wingdings;}{\\f5 OpenSymbol;}}") +
                            c.body + "}"),
                  c.text)
            << c.name;

    // The label's \pard leaves the item's indents alone.
    const RtfDocument d =
        ReadRtf(R"({\rtf1\pard\ls1\li720\fi-360{\listtext\pard\plain 1.\tab}x\par})");
    ASSERT_EQ(d.paragraphs.size(), 1u);
    EXPECT_EQ(d.paragraphs[0].leftIndent, 720);
    EXPECT_EQ(d.paragraphs[0].firstIndent, -360);
}

// Text outside the running text keeps its words: footnotes after the text (their numbers
// in both places), headers, footers and a shape's text where they are written, tables a
// row to a paragraph.
TEST(RtfReader, KeepsTextOutsideTheBody) {
    // Footnotes come after the body with their number kept at both ends, and a note's paragraph
    // words stay in the note. Headers, footers and shape text appear where written, before the
    // paragraph that holds them. Table cells join with tabs, one row per line. Shape text appears
    // once although \shprslt repeats it, and an object shows its \result text.
    struct Case {
        const char* name;
        const char* body;
        const char* text;
    } cases[] = {
        {"pandoc footnote",
         R"({\pard here.{\super\chftn}{\*\footnote\chftn\~\plain\pard {\pard \ql The note.\par}}\par}{\pard Next\par})",
         "here.1\nNext\n1\u00a0The note."},
        {"footnote, mark repeated inside",
         R"(\pard Send{\super\chftn}{\*\footnote\chftn\pard\plain \s21{\cs16\super\chftn} Soon.\par\par Really.}.\par Two{\super\chftn}{\footnote\pard\plain{\super\chftn} Later.}\par)",
         "Send1.\nTwo2\n1 Soon.\nReally.\n2 Later."},
        {"footnote's paragraph words stay in the note",
         R"(\pard\qc Centred{\footnote\pard\ql note} text\par)", "Centred text\nnote"},
        {"header and footer where written",
         R"({\header\pard\plain \s22\qc Quarterly\par}{\footer\pard Page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}\pard Body\par)",
         "Quarterly\nPage 1\nBody"},
        {"a header inside a paragraph", R"(\pard Body {\header Head}more\par)", "Head\nBody more"},
        {"pandoc table",
         "{\n\\trowd \\trgaph120\n\\cellx4320\\cellx8640\n\\trkeep\\intbl\n{\n{{\\pard\\intbl \\ql "
         "A\\par}\n\\cell}\n{{\\pard\\intbl \\ql B\\par}\n\\cell}\n}\n\\intbl\\row}\n{\\pard "
         "after\\par}",
         "A\tB\nafter"},
        {"office suite table",
         R"(\trowd\cellx4819\cellx9638\pard\plain\intbl{Month}\cell\pard\plain\intbl{Units}\cell\row\trowd\cellx4819\cellx9638\pard\plain\intbl October\cell\pard\plain\intbl\qr 12\cell\row\pard\plain after\par)",
         "Month\tUnits\nOctober\t12\nafter"},
        {"two paragraphs in a cell",
         R"(\trowd\cellx100\cellx200\pard\intbl one\par two\cell\pard\intbl three\cell\row)",
         "one\ntwo\tthree"},
        {"shape text, once",
         R"(\pard A box: {\shp{\*\shpinst\shpleft0{\sp{\sn shapeType}{\sv 202}}{\shptxt \pard\plain Framed\par }}{\shprslt{\*\do\dobxcolumn{\dptxbx{\pard Framed\par}}}}}and after.\par)",
         "Framed\nA box: and after."},
        {"an object's result",
         R"(x {\object\objemb{\*\objclass Equation}{\*\objdata 0102}{\result {\pict 00}y = 1}} z\par)",
         "x y = 1 z"},
    };
    // Bodies here bring their own paragraph marks, so only the \rtf1 group is added.
    for (const Case& c : cases)
        EXPECT_EQ(RenderRtf(std::string("{\\rtf1 ") + c.body + "}"), c.text) << c.name;
}

// Documents in the manner of three word processors: every word a reader of the printed
// page sees is in the box.
TEST(RtfReader, WordProcessorDocumentsKeepEveryWord) {
    // Each file is a fixture in one word processor's manner, paired with the full expected Render
    // output, including blank lines for empty paragraphs.
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"abiword-fields-lists.rtf",
         "Title\n"
         "Next: [Multiple ABIs](multiple.html), Previous: [Simple Example](simple.html), Up: "
         "[Using libfoo](using.html) [[Index](index.html)]\n"
         "1.\tFirst item\n2.\tSecond item\n* [Link item](a.html)\n* Plain item\nx\ty\n\n\n"},
        {"pandoc-notes-table.rtf",
         "Title\nSome text with a [link to the site](https://example.org/a?b=1) here.1\n"
         "1.\tFirst item\n2.\tSecond item\n\u2022\tbullet one\n\u2022\tbullet two\nA\tB\nx\ty\n\n"
         "1\u00a0The note text."},
        {"writer-lists-notes.rtf",
         "Quarterly notes\nPage 1\nSteps\n1.\tOpen the [form](https://example.org/form).\n"
         "a)\tFill in the name.\n2.\tSend it1.\n* Keep a copy\nText in a frame\n"
         "A box: and after it.\n1 By the end of the month."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(ReadRtf(Slurp(c.file))), c.text) << c.file;
}

TEST(RtfReader, ListNumbersInEveryStyle) {
    struct Case {
        // Letter styles count in bijective base 26: 27 is "aa", 28 is "ab" and 702 = 26 × 27 is
        // "zz". Roman numerals stop at 3999, so 4000 stays decimal, and 0 is decimal in every
        // style.
        long long n;
        NumberStyle style;
        const char* text;
    } cases[] = {
        {12, NumberStyle::Decimal, "12"},      {1, NumberStyle::LowerLetter, "a"},
        {26, NumberStyle::UpperLetter, "Z"},   {28, NumberStyle::LowerLetter, "ab"},
        {702, NumberStyle::LowerLetter, "zz"}, {1994, NumberStyle::UpperRoman, "MCMXCIV"},
        {4, NumberStyle::LowerRoman, "iv"},    {4000, NumberStyle::UpperRoman, "4000"},
        {0, NumberStyle::LowerLetter, "0"},    {0, NumberStyle::UpperRoman, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.n, c.style), c.text) << c.n;
}

// Windows Latin-1 (also what an unknown code page is read as): the five bytes the code page
// leaves undefined read as U+FFFD, like undecodable bytes of any code page, and no
// character is written as one of them.
TEST(CodePage, Windows1252ReadsUndefinedBytesAsReplacements) {
    // Code page 0 stands for an unknown page and is read as 1252. The expected results are given
    // as UTF-8 bytes.
    const struct {
        int codePage;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {1252, "caf\xE9 \x80 \x93q\x94", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {1252, "\x9F\xA0", "\xC5\xB8\xC2\xA0"},
        {1252, "\x81\x8D\x8F\x90\x9D",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {0, "\x81\x80", "\xEF\xBF\xBD\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCodePage(c.codePage, c.bytes), c.utf8) << c.bytes;

    // EncodeLatin1Windows maps a code point to its 1252 byte or -1. 0x81, 0x9D, U+FFFD and CJK
    // have no byte; the euro sign goes to 0x80.
    const struct {
        char32_t codePoint;
        int byte;
    } encoded[] = {{U'A', 'A'}, {0xE9, 0xE9}, {0x20AC, 0x80}, {0x0178, 0x9F},
                   {0x81, -1},  {0x9D, -1},   {0xFFFD, -1},   {0x4E2D, -1}};
    for (const auto& e : encoded)
        EXPECT_EQ(EncodeLatin1Windows(e.codePoint), e.byte) << static_cast<unsigned>(e.codePoint);
}
