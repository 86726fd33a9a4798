/*
 * Runs clsPDFImpl end to end on files in a fresh temporary folder. Each test writes in.txt,
 * converts it, then checks the PDF with its own structural parser and with the qpdf, pdftotext and
 * pdfinfo command-line tools. Messages are captured by a recording sink instead of being printed.
 * Table-driven cases cover layout, wrapping, code-page mapping and failures that must leave no
 * file. Forked child processes check that a conversion ended by a signal leaves only the earlier
 * output.
 */
#include "PdfOutput.h"
#include "PdfWinAnsi.h"
#include "clsPDFImpl.h"
#include "vellix/MessageSink.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pages = std::vector<std::vector<std::string>>;

// Binary mode keeps the CR bytes the PDF uses as line ends; a missing file reads as an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is flushed and closed at the end of the statement, before the conversion
// opens the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    // stderr is joined to stdout, so a tool's complaints land in the returned text and in failure
    // messages.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) {
        output.append(block, n);
    }
    const int raw = ::pclose(pipe);
    // The exit code, or -1 when the command did not exit normally, for instance when a signal
    // ended it.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// Defaults are Courier 10 on an 8.5 x 11 inch page. Braced lists fill members in this order, so
// Settings{"Courier", 10, 0, 8.5F, 0.0F} means rotation 0 and a zero height.
struct Settings {
    std::string font = "Courier";
    std::int16_t size = 10;
    std::int16_t rotation = 0;
    float width = 8.5F;
    float height = 11.0F;
    std::string title = {};
};

class RecordingSink final : public vellix::MessageSink {
public:
    // Records each message and checks that it is shown with button code 0 and the converter's
    // title.
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        messages.push_back(prompt);
        EXPECT_EQ(buttons, 0);
        EXPECT_EQ(title, "Parlavox");
        return 1;
    }
    std::vector<std::string> messages;
};

std::int64_t NumberAt(const std::string& pdf, std::size_t at) {
    // Reads the decimal number starting at byte at, stopping at the first non-digit; gives 0 when
    // none starts there.
    return std::strtoll(pdf.c_str() + at, nullptr, 10);
}

// Checks what a reader relies on: line ends, cross-reference offsets, stream lengths and
// well-formed text strings. Returns the text strings of each page as written (escaped),
// or sets error.
Pages ParsePdf(const std::string& pdf, std::string& error) {
    Pages pages;
    // Only the first problem is kept, so the report names the earliest check that failed.
    auto fail = [&error](const std::string& what) {
        if (error.empty()) {
            error = what;
        }
    };
    // The version line and the comment line of high bytes must open the file, each ended by CR.
    if (pdf.rfind("%PDF-1.2\r%\xE2\xE3\xCF\xD3\r", 0) != 0) {
        fail("header");
        return pages;
    }
    // CR is the line end throughout; the only LF allowed is the one right after each "\rstream\r".
    for (std::size_t i = pdf.find('\n'); i != std::string::npos; i = pdf.find('\n', i + 1)) {
        if (i < 8 || pdf.compare(i - 8, 8, "\rstream\r") != 0) {
            fail("LF outside a stream keyword line at " + std::to_string(i));
        }
    }
    for (std::size_t i = pdf.find("\rstream\r"); i != std::string::npos;
         i = pdf.find("\rstream\r", i + 1)) {
        if (pdf.compare(i + 8, 1, "\n") != 0) {
            fail("stream keyword line without CR LF");
        }
    }
    // The file must contain a startxref line and end exactly with "\r%%EOF\r".
    const std::size_t tail = pdf.rfind("\rstartxref\r");
    if (tail == std::string::npos || pdf.size() < 7 ||
        pdf.compare(pdf.size() - 7, 7, "\r%%EOF\r") != 0) {
        fail("trailer");
        return pages;
    }
    // Skipping the 11 bytes of "\rstartxref\r" reaches the cross-reference table's byte offset.
    const auto xref = static_cast<std::size_t>(NumberAt(pdf, tail + 11));
    if (pdf.compare(xref, 7, "xref\r0 ") != 0) {
        fail("startxref does not point at the table");
        return pages;
    }
    // The one subsection starts at object 0 and its count follows "0 ". Each entry is 20 bytes: a
    // 10-digit offset, a space, the generation, a space, n or f, a space and CR.
    const auto size = NumberAt(pdf, xref + 7);
    std::size_t entry = pdf.find('\r', xref + 7) + 1;
    if (pdf.compare(entry, 20, "0000000000 65535 f \r") != 0) {
        fail("free entry");
    }
    // Indexed by object number; slot 0, the free entry, stays 0.
    std::vector<std::size_t> offsets(static_cast<std::size_t>(size), 0);
    for (std::int64_t object = 1; object < size; ++object) {
        entry += 20;
        if (pdf.compare(entry + 10, 10, " 00000 n \r") != 0) {
            fail("entry of object " + std::to_string(object));
            return pages;
        }
        offsets[object] = static_cast<std::size_t>(NumberAt(pdf, entry));
        const std::string head = std::to_string(object) + " 0 obj\r";
        // Each in-use entry must point exactly at its "N 0 obj\r" line.
        if (pdf.compare(offsets[object], head.size(), head) != 0) {
            fail("offset of object " + std::to_string(object));
            return pages;
        }
    }
    // The trailer must follow the last entry and give a /Size equal to the count read above.
    if (pdf.compare(entry + 20, 8, "trailer\r") != 0 ||
        pdf.find("/Size " + std::to_string(size) + "\r", entry) == std::string::npos) {
        fail("table size");
    }

    const std::string kidsKey = "/Kids [ ";
    // /Kids is searched from object 3, the /Parent that page objects name in
    // NumbersObjectsAndPagesInOrder.
    std::size_t kid = pdf.find(kidsKey, offsets.size() > 3 ? offsets[3] : 0) + kidsKey.size();
    // Walks the "N 0 R " references until the closing bracket. Each page leads to its /Contents
    // stream, and that stream to its indirect /Length object.
    for (; pdf[kid] != ']'; kid = pdf.find(" 0 R ", kid) + 5) {
        const auto page = static_cast<std::size_t>(NumberAt(pdf, kid));
        const auto contents =
            static_cast<std::size_t>(NumberAt(pdf, pdf.find("/Contents ", offsets.at(page)) + 10));
        const std::size_t start = pdf.find("stream\r\n", offsets.at(contents)) + 8;
        const std::size_t end = pdf.find("endstream\r", start);
        const auto lengthObject =
            static_cast<std::size_t>(NumberAt(pdf, pdf.find("/Length ", offsets[contents]) + 8));
        const std::size_t lengthAt = pdf.find('\r', offsets.at(lengthObject)) + 1;
        // The stored length must equal the bytes from just after "stream\r\n" up to "endstream".
        if (NumberAt(pdf, lengthAt) != static_cast<std::int64_t>(end - start)) {
            fail("length of stream " + std::to_string(contents));
        }
        pages.emplace_back();
        std::istringstream lines(pdf.substr(start, end - start));
        for (std::string line; std::getline(lines, line, '\r');) {
            // Only "T* (...) Tj" lines are body text; the footer's "(n) Tj" has no T* and is
            // skipped.
            if (line.rfind("T* (", 0) != 0) {
                continue;
            }
            if (line.size() < 8 || line.compare(line.size() - 4, 4, ") Tj") != 0) {
                fail("text line " + line);
                continue;
            }
            std::string text = line.substr(4, line.size() - 8);
            // Inside the string each parenthesis must be escaped, and each backslash must escape a
            // backslash or a parenthesis.
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '(' || text[i] == ')') {
                    fail("unescaped parenthesis in " + text);
                } else if (text[i] == '\\') {
                    if (i + 1 == text.size() ||
                        std::string("\\()").find(text[i + 1]) == std::string::npos) {
                        fail("broken escape in " + text);
                    }
                    ++i;
                }
            }
            pages.back().push_back(text);
        }
    }
    return pages;
}

std::string Unescape(const std::string& text) {
    std::string out;
    // Drops each backslash and keeps the byte after it, so "a\(b\\" gives "a(b\"; ParsePdf has
    // already checked the escapes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Trimmed(std::string text) {
    // Form feeds are dropped and outer spaces trimmed, so a written piece and a pdftotext line
    // compare alike; an all-space line becomes empty.
    std::erase(text, '\f');
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Windows1252ToUtf8(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Each byte goes through the page code page and is encoded in one to three UTF-8 bytes:
        // 0x80 becomes U+20AC, then E2 82 AC, and 0xE9 becomes C3 A9.
        const std::uint32_t cp = vellix::PdfWinAnsi::ToCodePoint(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// pdftotext must give back every text line of every page, and the page number below.
void ExpectTextExtracts(const fs::path& pdfPath, const Pages& pages) {
    int status = 0;
    // The UTF-8 encoding matches Windows1252ToUtf8, and "-" sends the text to stdout.
    const std::string text =
        RunCommand("pdftotext -enc UTF-8 '" + pdfPath.string() + "' -", status);
    ASSERT_EQ(status, 0) << text;
    std::istringstream byPage(text);
    std::size_t page = 0;
    // pdftotext separates pages with form feeds; reading stops after as many pages as ParsePdf
    // found.
    for (std::string pageText; std::getline(byPage, pageText, '\f') && page < pages.size();
         ++page) {
        std::vector<std::string> got;
        std::istringstream lines(pageText);
        for (std::string line; std::getline(lines, line);) {
            if (!Trimmed(line).empty()) {
                got.push_back(Trimmed(line));
            }
        }
        std::vector<std::string> expected;
        for (const auto& piece : pages[page]) {
            const std::string plain = Trimmed(Windows1252ToUtf8(Unescape(piece)));
            if (!plain.empty()) {
                expected.push_back(plain);
            }
        }
        // The footer's page number is the last text line of each page.
        expected.push_back(std::to_string(page + 1));
        EXPECT_EQ(got, expected) << "page " << page + 1;
    }
    // Fails when pdftotext gave back fewer pages than the content streams hold.
    EXPECT_EQ(page, pages.size());
}

class PdfWriterTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's, giving each test its own folder.
        char pattern[] = "/tmp/vellix-pdf-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        pdf_.SetMessageSink(&sink_);
        // A fixed creation date makes repeated conversions comparable byte for byte.
        pdf_.SetCreationDate("20240229235958");
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool Convert(const std::string& text, const Settings& s = {}) {
        // Every conversion reuses in.txt and out.pdf in the test folder, overwriting the previous
        // pair.
        WriteFile(dir_ / "in.txt", text);
        return ConvertFile(dir_ / "in.txt", dir_ / "out.pdf", s);
    }
    bool ConvertFile(const fs::path& in, const fs::path& out, const Settings& s = {}) {
        // Author, creator, keywords and subject stay empty; only the title comes from the
        // settings.
        return pdf_.ConvertToPDF(in.string(), out.string(), "", "", "", "", s.title, s.font, s.size,
                                 s.rotation, s.width, s.height);
    }
    // The written file, after checking its structure and that qpdf finds nothing wrong.
    std::string CheckedOutput(Pages* pages = nullptr) {
        const std::string pdf = ReadFile(dir_ / "out.pdf");
        std::string error;
        Pages parsed = ParsePdf(pdf, error);
        EXPECT_EQ(error, "");
        int status = 0;
        const std::string report =
            RunCommand("qpdf --check '" + (dir_ / "out.pdf").string() + "'", status);
        // qpdf --check must exit with 0 and report no warning.
        EXPECT_EQ(status, 0) << report;
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
        if (pages != nullptr) {
            *pages = std::move(parsed);
        }
        return pdf;
    }
    // Files in the folder other than the input: an interrupted conversion leaves none.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename() != "in.txt") {
                names.push_back(e.path().filename().string());
            }
        }
        return names;
    }

    fs::path dir_;
    RecordingSink sink_;
    // One converter per test, reused across all of that test's conversions.
    vellix::clsPDFImpl pdf_;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

std::string NumberedLines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

std::vector<std::string> NumberedStrings(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    return lines;
}

struct LayoutCase {
    const char* name;
    std::string text;
    Pages pages; // text strings as they stand in the content streams
    Settings settings = {};
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfLayoutTest : public PdfWriterTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(PdfLayoutTest, WritesTheLinesOnTheirPages) {
    const auto& c = GetParam();
    ASSERT_TRUE(Convert(c.text, c.settings)) << testing::PrintToString(sink_.messages);
    Pages pages;
    CheckedOutput(&pages);
    EXPECT_EQ(pages, c.pages);
    // Only Courier's characters are narrow enough that every piece stays on the page.
    if (c.settings.font == "Courier") {
        ExpectTextExtracts(dir_ / "out.pdf", pages);
    }
}

// Forty "word " make 200 bytes. With 92 bytes a line, the first two pieces break after the last
// space, at 90, and the rest, trimmed, is "word word word word".
const std::string kWords = Repeat("word ", 18); // 90 characters, ends with a space

// For Courier 10, a piece holds at most 92 bytes of escaped text and never splits an escape: "a"
// plus 100 backslashes gives 1 + 45 x 2, then 46 x 2, then 9 x 2 bytes. A break character counts
// only past the first half of the line, so the comma at byte 41 is passed over and a hard cut
// follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfLayoutTest,
    testing::Values(
        LayoutCase{"ThreeLines", "one\ntwo\nthree\n", {{"one", "two", "three"}}},
        LayoutCase{"LastLineWithoutEnd", "one\ntwo", {{"one", "two"}}},
        LayoutCase{"EveryLineEnd", "a\r\nb\rc\nd\r\n\r\ne\r", {{"a", "b", "c", "d", "", "e"}}},
        LayoutCase{"SpacesTrimmedEmptyLinesKept", "   padded  \n\n \n", {{"padded", "", ""}}},
        LayoutCase{"Escapes", "a(b)c\\d\n", {{"a\\(b\\)c\\\\d"}}},
        LayoutCase{"FormFeedStartsAPage", "a\n\fb\nc\n", {{"a"}, {"\fb", "c"}}},
        LayoutCase{"FormFeedOnTheFirstLine", "\fa\n", {{}, {"\fa"}}},
        LayoutCase{"SixtyFirstLineStartsPageTwo",
                   NumberedLines(1, 61),
                   {NumberedStrings(1, 60), {"line 61"}}},
        LayoutCase{"SmallerFontHoldsMoreLines",
                   NumberedLines(1, 76),
                   {NumberedStrings(1, 75), {"line 76"}},
                   Settings{"Courier", 8}},
        LayoutCase{
            "WrapsAtTheLastSpace", Repeat("word ", 40), {{kWords, kWords, "word word word word"}}},
        LayoutCase{"WrapsWithoutBreakCharacters",
                   std::string(200, 'x'),
                   {{std::string(92, 'x'), std::string(92, 'x'), std::string(16, 'x')}}},
        LayoutCase{"BreakCharacterInTheFirstHalfIsIgnored",
                   std::string(40, 'a') + "," + std::string(100, 'b'),
                   {{std::string(40, 'a') + "," + std::string(51, 'b'), std::string(49, 'b')}}},
        LayoutCase{"BreaksAfterEachBreakCharacter",
                   std::string(80, 'a') + "\"" + std::string(20, 'b') + "}" + std::string(80, 'c'),
                   {{std::string(80, 'a') + "\"", std::string(20, 'b') + "}" + std::string(71, 'c'),
                     std::string(9, 'c')}}},
        LayoutCase{"ArialWidth",
                   std::string(200, 'x'),
                   {{std::string(122, 'x'), std::string(78, 'x')}},
                   Settings{"Arial"}},
        LayoutCase{"OtherFontWidth",
                   std::string(200, 'x'),
                   {{std::string(135, 'x'), std::string(65, 'x')}},
                   Settings{"Times-Roman"}},
        LayoutCase{"PieceNeverEndsInALoneBackslash",
                   "a" + std::string(100, '\\'),
                   {{"a" + std::string(90, '\\'), std::string(92, '\\'), std::string(18, '\\')}}},
        LayoutCase{"PieceStopsBeforeAnEscapedParenthesis",
                   std::string(91, 'a') + "(" + std::string(20, 'b'),
                   {{std::string(91, 'a'), "\\(" + std::string(20, 'b')}}},
        LayoutCase{"ClosingParenthesisIsABreak",
                   std::string(60, 'a') + ")" + std::string(60, 'b'),
                   {{std::string(60, 'a') + "\\)", std::string(60, 'b')}}},
        LayoutCase{"WrappedLineContinuesOnTheNextPage",
                   NumberedLines(1, 59) + std::string(200, 'x'),
                   {[] {
                        auto lines = NumberedStrings(1, 59);
                        lines.push_back(std::string(92, 'x'));
                        return lines;
                    }(),
                    {std::string(92, 'x'), std::string(16, 'x')}}},
        // The form feed starts one page, before its line; the pieces then fill that page.
        LayoutCase{"FormFeedLaterInAWrappedLine",
                   "a\n" + std::string(150, 'x') + "\f" + std::string(40, 'y'),
                   {{"a"},
                    {std::string(92, 'x'), std::string(58, 'x') + "\f" + std::string(33, 'y'),
                     std::string(7, 'y')}}},
        LayoutCase{"TwoFormFeedsInOneLine", "a\n\fb\fc\nd\n", {{"a"}, {"\fb\fc", "d"}}},
        LayoutCase{"Utf8ToWindows1252",
                   "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\n",
                   {{"caf\xE9 \x80 \x93q\x94"}}},
        LayoutCase{"CharactersOutsideWindows1252",
                   "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 "
                   "\xC2\x80 \xC5\x93\n",
                   {{"?? ? ? \x9C"}}},
        LayoutCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFhello\n", {{"hello"}}},
        LayoutCase{"InvalidUtf8ReadByteForByte", "caf\xE9 na\xEFve\n", {{"caf\xE9 na\xEFve"}}},
        LayoutCase{"OneInvalidByteMakesTheWholeFileBytes",
                   "caf\xC3\xA9\nend \xFF\n",
                   {{"caf\xC3\xA9", "end \xFF"}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Text goes into the page's code page; information strings come back out of it. The five
// undefined bytes keep their value coming out, and their C1 controls get '?' going in (the
// font has no glyph there), like every character the code page lacks.
TEST(PdfWinAnsi, MapsBothWaysWithItsRuleForUndefinedBytes) {
    const struct {
        std::uint32_t codePoint;
        unsigned char byte;
    } pairs[] = {{'A', 'A'},     {0xA0, 0xA0},   {0xE9, 0xE9},  {0x20AC, 0x80},
                 {0x201C, 0x93}, {0x2122, 0x99}, {0x0178, 0x9F}};
    // Each pair must map both ways between code point and byte.
    for (const auto& p : pairs) {
        EXPECT_EQ(vellix::PdfWinAnsi::FromCodePoint(p.codePoint), p.byte) << p.codePoint;
        EXPECT_EQ(vellix::PdfWinAnsi::ToCodePoint(p.byte), p.codePoint) << int(p.byte);
    }
    for (const unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(vellix::PdfWinAnsi::ToCodePoint(undefined), undefined);
        EXPECT_EQ(vellix::PdfWinAnsi::FromCodePoint(undefined), '?') << int(undefined);
    }
    for (const std::uint32_t none : {0x80U, 0x9FU, 0x100U, 0x4E2DU, 0x1F600U}) {
        EXPECT_EQ(vellix::PdfWinAnsi::FromCodePoint(none), '?') << none;
    }
}

TEST_F(PdfWriterTest, NumbersObjectsAndPagesInOrder) {
    ASSERT_TRUE(Convert("one\ntwo\nthree\n"));
    std::string pdf = CheckedOutput();
    // The object count is 7 plus 3 per page (page, contents, length), so one page gives "0 10",
    // with those three being objects 7, 8 and 9.
    EXPECT_NE(pdf.find("\rxref\r0 10\r"), std::string::npos);
    EXPECT_NE(pdf.find("\r/Count 1\r/MediaBox [ 0 0 612 792 ]\r/Kids [ 7 0 R ]\r"),
              std::string::npos);
    // Text starts at 50, 752, which is 40 points below the top of the 792-point page, with the
    // leading as TL.
    EXPECT_NE(pdf.find("\r8 0 obj\r<<\r/Length 9 0 R\r>>\rstream\r\nBT\r/F1 10 Tf\r"
                       "1 0 0 1 50 752 Tm\r12 TL\rT* (one) Tj\r"),
              std::string::npos);
    // The footer's page number sits at half of 612, 25 points up.
    EXPECT_NE(pdf.find("1 0 0 1 306 25 Tm\r(1) Tj\r/F1 10 Tf\rET\rendstream\r"), std::string::npos);

    ASSERT_TRUE(Convert(NumberedLines(1, 61)));
    pdf = CheckedOutput();
    // A second page adds objects 10, 11 and 12, so the count is 7 + 3 x 2 = 13.
    EXPECT_NE(pdf.find("\rxref\r0 13\r"), std::string::npos);
    EXPECT_NE(pdf.find("\r10 0 obj\r<<\r/Type /Page\r/Parent 3 0 R\r/Resources 6 0 R\r"
                       "/Contents 11 0 R\r/Rotate 0\r>>\rendobj\r11 0 obj\r<<\r/Length 12 0 R\r"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Kids [ 7 0 R 10 0 R ]"), std::string::npos);
    EXPECT_NE(pdf.find("(2) Tj"), std::string::npos);
}

TEST_F(PdfWriterTest, WritesInformationFontAndRotation) {
    // In member order: the font, size 12, rotation 90, a 4.25 x 5.5 inch page, and a title whose
    // parentheses and backslash need escaping.
    Settings s{"Times New Roman", 12, 90, 4.25F, 5.5F, "Report (draft) \\ 1"};
    ASSERT_TRUE(Convert(NumberedLines(1, 40), s));
    const std::string pdf = CheckedOutput();
    EXPECT_NE(pdf.find("\r1 0 obj\r<<\r/Author ()\r/CreationDate (D:20240229235958)\r/Creator ()\r"
                       "/Producer (Parlavox 1.2)\r/Title (Report \\(draft\\) \\\\ 1)\r"
                       "/Subject ()\r/Keywords ()\r>>\rendobj\r"),
              std::string::npos);
    // The space in the font name is written as #20.
    EXPECT_NE(pdf.find("/BaseFont /Times#20New#20Roman\r"), std::string::npos);
    // 4.25 x 72 = 306 and 5.5 x 72 = 396 points.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 306 396 ]"), std::string::npos);
    EXPECT_NE(pdf.find("/F1 12 Tf\r1 0 0 1 50 356 Tm\r14.4 TL\r"), std::string::npos);
    EXPECT_NE(pdf.find("1 0 0 1 153 25 Tm\r"), std::string::npos);
    // 324 / 14.4 = 22.5 lines, rounded to even: 22 a page, so 40 lines take two pages.
    std::size_t rotations = 0;
    for (auto at = pdf.find("/Rotate 90\r"); at != std::string::npos;
         at = pdf.find("/Rotate 90\r", at + 1)) {
        ++rotations;
    }
    EXPECT_EQ(rotations, 2U);
    EXPECT_NE(pdf.find("/Count 2\r"), std::string::npos);
}

TEST_F(PdfWriterTest, TitleOutsideAsciiIsKeptWhole) {
    Settings s;
    s.title = "Caf\xC3\xA9 \xE2\x82\xAC";
    ASSERT_TRUE(Convert("x\n", s));
    CheckedOutput();
    int status = 0;
    // pdfinfo must print the title back with its é and € intact.
    const std::string info = RunCommand("pdfinfo '" + (dir_ / "out.pdf").string() + "'", status);
    EXPECT_NE(info.find("Title:           Caf\xC3\xA9 \xE2\x82\xAC\n"), std::string::npos) << info;
}

TEST_F(PdfWriterTest, ManyPagesBeyondTheOldTableSize) {
    // Each line starts with a form feed, so page one stays empty and 1800 more follow: 1801 pages
    // and 7 + 3 x 1801 = 5410 cross-reference entries.
    ASSERT_TRUE(Convert(Repeat("\fpage\n", 1800)));
    const std::string pdf = CheckedOutput();
    EXPECT_NE(pdf.find("/Count 1801\r"), std::string::npos);
    EXPECT_NE(pdf.find("\rxref\r0 5410\r"), std::string::npos);
    int status = 0;
    EXPECT_EQ(RunCommand("qpdf --show-npages '" + (dir_ / "out.pdf").string() + "'", status),
              "1801\n");
}

// A line longer than the read window is read in parts; the result must not change.
TEST_F(PdfWriterTest, LinesLongerThanTheReadWindowGiveTheSameFile) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        // Lines mix multi-byte UTF-8, parentheses, backslashes, form feeds, leading and trailing
        // spaces and all three line ends, and grow longer; the last is 10001 bytes with no line
        // end.
        text += std::string(static_cast<std::size_t>(i * 7 % 23), ' ') +
                Repeat("gr\xC3\xBC\xC3\x9F (Gott) \\ \xE2\x82\xAC, ", i * 3) +
                (i % 7 == 3 ? "\f tail" : "") + std::string(static_cast<std::size_t>(i % 4), ' ') +
                (i % 3 == 0   ? "\r\n"
                 : i % 3 == 1 ? "\r"
                              : "\n");
    }
    text += std::string(5000, ' ') + "x" + std::string(5000, ' ');
    ASSERT_TRUE(Convert(text));
    const std::string whole = CheckedOutput();
    // Every window, down to 8 bytes, must give exactly the bytes the default 1 MiB window gave.
    for (const std::size_t window : {8, 13, 64, 1000}) {
        pdf_.SetReadWindow(window);
        ASSERT_TRUE(Convert(text));
        EXPECT_EQ(ReadFile(dir_ / "out.pdf"), whole) << "window " << window;
    }
}

TEST_F(PdfWriterTest, SameObjectConvertsAgainAlike) {
    ASSERT_TRUE(Convert(NumberedLines(1, 70)));
    const std::string first = CheckedOutput();
    // The second conversion by the same object must give the same bytes, so nothing carries over
    // from the first.
    ASSERT_TRUE(Convert(NumberedLines(1, 70)));
    EXPECT_EQ(ReadFile(dir_ / "out.pdf"), first);
}

struct FailureCase {
    const char* name;
    const char* input;  // written to in.txt unless nullptr
    const char* output; // relative to the test folder
    const char* message;
    Settings settings = {};
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfFailureTest : public PdfWriterTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PdfFailureTest, ReportsAndLeavesNoFile) {
    const auto& c = GetParam();
    // A null input leaves in.txt absent, for the missing-input case.
    if (c.input != nullptr) {
        WriteFile(dir_ / "in.txt", c.input);
    }
    // The folder lets a case name a directory as its output; it must still be empty afterwards.
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(ConvertFile(dir_ / "in.txt", dir_ / c.output, c.settings));
    std::string message = c.message;
    // DIR in the expected message is replaced by the test folder's path.
    const auto at = message.find("DIR");
    if (at != std::string::npos) {
        message.replace(at, 3, dir_.string());
    }
    EXPECT_EQ(sink_.messages, std::vector<std::string>{message});
    // A failed conversion must leave neither an output file nor a temporary one.
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// Missing and empty inputs give the same message. The two output cases fail on creating or writing
// the file. The last two are refused by the metric check before any output exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfFailureTest,
    testing::Values(
        FailureCase{"MissingInput", nullptr, "out.pdf", "File 'DIR/in.txt' does not exist."},
        FailureCase{"EmptyInput", "", "out.pdf", "File 'DIR/in.txt' does not exist."},
        FailureCase{"OutputFolderMissing", "text\n", "missing/out.pdf",
                    "Cannot create the file 'DIR/missing/out.pdf': No such file or directory."},
        FailureCase{"OutputIsAFolder", "text\n", "folder",
                    "Cannot write the file 'DIR/folder': Is a directory."},
        FailureCase{"FontSizeZero", "text\n", "out.pdf", "The font size 0 is not valid.",
                    Settings{"Courier", 0}},
        FailureCase{"NoPageHeight", "text\n", "out.pdf",
                    "The page size is not valid: each side must be more than 0 and at most 200 "
                    "inches.",
                    Settings{"Courier", 10, 0, 8.5F, 0.0F}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(PdfWriterTest, FailingWriteKeepsTheEarlierFile) {
    WriteFile(dir_ / "out.pdf", "earlier");
    WriteFile(dir_ / "in.txt", Repeat("a line of text (with parentheses)\n", 20000));
    // The file size limit makes a write fail part way, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ was ignored just before, so a write past 100000 bytes fails with "File too large"
    // instead of ending the process; the 20000-line input's PDF is far larger.
    rlimit small = old;
    small.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = ConvertFile(dir_ / "in.txt", dir_ / "out.pdf");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(sink_.messages,
              std::vector<std::string>{"Cannot write the file '" + (dir_ / "out.pdf").string() +
                                       "': File too large."});
    // The earlier out.pdf keeps its contents and no partial file is left beside it.
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(ReadFile(dir_ / "out.pdf"), "earlier");
}

TEST_F(PdfWriterTest, SpecialFilesAsInputAreRefusedNotWaitedFor) {
    // A FIFO with no writer would block an ordinary open; the converter must refuse it instead.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    for (const char* name : {"pipe", "folder"}) {
        sink_.messages.clear();
        EXPECT_FALSE(ConvertFile(dir_ / name, dir_ / "out.pdf"));
        EXPECT_EQ(sink_.messages, std::vector<std::string>{"File '" + (dir_ / name).string() +
                                                           "' is not a regular file."});
        EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
    }
}

TEST_F(PdfWriterTest, OutputThatIsTheInputIsRefused) {
    WriteFile(dir_ / "in.txt", "precious text\n");
    fs::create_hard_link(dir_ / "in.txt", dir_ / "hard.txt");
    fs::create_symlink("in.txt", dir_ / "soft.txt");
    // The same file, named directly, through ".", through a hard link and through a symbolic link.
    for (const fs::path& output : {dir_ / "in.txt", dir_ / "." / "in.txt", dir_ / "hard.txt",
                                   dir_ / "soft.txt"}) {
        sink_.messages.clear();
        EXPECT_FALSE(ConvertFile(dir_ / "in.txt", output)) << output;
        EXPECT_EQ(sink_.messages,
                  std::vector<std::string>{"The output file '" + output.string() +
                                           "' is the input file '" + (dir_ / "in.txt").string() +
                                           "'; choose another name."});
        // The input must be untouched after each refusal.
        EXPECT_EQ(ReadFile(dir_ / "in.txt"), "precious text\n");
    }
}

TEST_F(PdfWriterTest, ReplacedFileKeepsItsPermissions) {
    // Both of PdfOutput's ways of writing must keep the replaced file's mode 0600.
    for (const bool unnamed : {true, false}) {
        vellix::PdfOutput::AllowUnnamed(unnamed);
        WriteFile(dir_ / "out.pdf", "private");
        ::chmod((dir_ / "out.pdf").c_str(), 0600);
        EXPECT_TRUE(Convert("text\n"));
        struct stat info {};
        ASSERT_EQ(::stat((dir_ / "out.pdf").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600U) << "unnamed: " << unnamed;
        EXPECT_EQ(ReadFile(dir_ / "out.pdf").substr(0, 8), "%PDF-1.2");
    }
    // Set back to true so that later tests in this process do not run with false.
    vellix::PdfOutput::AllowUnnamed(true);
}

// A conversion ended by a signal half way leaves nothing behind: the unnamed file vanishes
// with the process, the hidden one is removed by the signal's handler (SIGKILL cannot be
// handled, which is why the unnamed file comes first).
struct InterruptCase {
    int signal;
    bool unnamed;
};

class PdfInterruptTest : public PdfWriterTest, public testing::WithParamInterface<InterruptCase> {};

TEST_P(PdfInterruptTest, LeavesNothingBehind) {
    const auto [signal, unnamed] = GetParam();
    WriteFile(dir_ / "out.pdf", "earlier");
    // The writing runs in a child, so the signal ends only that process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vellix::PdfOutput::AllowUnnamed(unnamed);
        vellix::PdfOutput out((dir_ / "out.pdf").string());
        // Exit code 3 tells the parent that the requested unnamed mode was not available.
        if (out.Unnamed() != unnamed) {
            ::_exit(3);
        }
        // Enough lines that writing is well under way when the signal arrives; _exit(4) is reached
        // only if the signal did not end the child.
        for (int i = 0; i < 100000; ++i) {
            out.Line("a line of the document being written");
        }
        ::kill(::getpid(), signal);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "this file system makes no unnamed files";
    }
    // The child must have died by the very signal it sent itself, leaving out.pdf as it was and no
    // other file.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(ReadFile(dir_ / "out.pdf"), "earlier");
}

INSTANTIATE_TEST_SUITE_P(Signals, PdfInterruptTest,
                         testing::Values(InterruptCase{SIGTERM, true}, InterruptCase{SIGINT, true},
                                         InterruptCase{SIGHUP, true}, InterruptCase{SIGKILL, true},
                                         InterruptCase{SIGTERM, false}, InterruptCase{SIGINT, false},
                                         InterruptCase{SIGHUP, false}),
                         [](const testing::TestParamInfo<InterruptCase>& info) {
                             // Names join the first four letters of the signal's description, its
                             // number and the mode, so SIGTERM described as "Terminated" gives
                             // "Term15Unnamed".
                             return std::string(strsignal(info.param.signal)).substr(0, 4) +
                                    std::to_string(info.param.signal) +
                                    (info.param.unnamed ? "Unnamed" : "Hidden");
                         });

} // namespace
