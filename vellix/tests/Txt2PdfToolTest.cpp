/*
 * Runs the tool's txt2pdf command through the shell, with a fresh temporary folder for each test,
 * and checks its exit status, its standard error and the text of the PDF it writes. SetUp creates
 * the folder and a two-line input, TearDown removes it, and Tool runs each command from inside it.
 * Tool also removes any inherited SOURCE_DATE_EPOCH, so only a case that sets the variable again
 * gets a fixed date from it. Some tests also pass the output to qpdf for a structure check, and
 * parameterised suites cover the date sources and each refused argument.
 */
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the PDF's CR line ends unchanged. A file that cannot be opened gives an empty
// string, which the tests rely on when stdout.txt or out.pdf was never written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    // Stays -1 when the shell did not end through exit, for example when a signal killed it.
    int status = -1;
    std::string out;
    std::string err;
};

class Txt2PdfToolTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable array,
        // and afterwards it holds the new folder's name.
        char pattern[] = "/tmp/vellix-txt2pdf-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The parentheses in the second line let the tests check that they are escaped inside the
        // PDF string.
        std::ofstream(dir_ / "in.txt", std::ios::binary) << "first line\nsecond (line)\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool in the test folder; env is put before the command, as a shell does.
    // shell is run before, as "umask 027 &&".
    ToolRun Tool(const std::string& args, const std::string& env = "",
                 const std::string& shell = "") {
        // Every path is single-quoted for the shell. env -u drops the inherited SOURCE_DATE_EPOCH
        // before adding the caller's assignments. Because env runs whatever follows, the env
        // argument may also start a wrapper command such as timeout or setpriv.
        const std::string command =
            "cd '" + dir_.string() + "' && " + shell + " env -u SOURCE_DATE_EPOCH " + env +
            " '" VELLIX_TOOL "' txt2pdf " + args + " >stdout.txt 2>stderr.txt";
        const int raw = std::system(command.c_str());
        ToolRun run;
        // WEXITSTATUS means something only after a normal exit, hence the WIFEXITED check.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(dir_ / "stdout.txt");
        run.err = ReadFile(dir_ / "stderr.txt");
        return run;
    }
    std::string Output() { return ReadFile(dir_ / "out.pdf"); }
    // qpdf --check exits 0 only when it finds no problem, and its combined output is shown when it
    // does not.
    void ExpectQpdfFindsNothing() {
        const std::string command = "qpdf --check '" + (dir_ / "out.pdf").string() + "' >'" +
                                    (dir_ / "qpdf.txt").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(dir_ / "qpdf.txt");
    }

    fs::path dir_;
};

TEST_F(Txt2PdfToolTest, DefaultsAreThoseOfTheSavePage) {
    const ToolRun run = Tool("in.txt out.pdf --date 20240102030405");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    ExpectQpdfFindsNothing();
    const std::string pdf = Output();
    // 8.5 by 11 inches at 72 points each gives 612 by 792. The first baseline sits 40 points below
    // the top (752), and the leading is 1.2 times the 10-point size (12).
    for (const char* part :
         {"/Author ()\r/CreationDate (D:20240102030405)\r/Creator ()\r/Producer (Parlavox 1.2)\r"
          "/Title ()\r/Subject ()\r/Keywords ()\r",
          "/BaseFont /Courier\r", "/Rotate 0\r", "/MediaBox [ 0 0 612 792 ]",
          "/F1 10 Tf\r1 0 0 1 50 752 Tm\r12 TL\rT* (first line) Tj\rT* (second \\(line\\)) Tj\r"}) {
        EXPECT_NE(pdf.find(part), std::string::npos) << part;
    }
}

// Mixes "--opt value" with "--opt=value". A 5 by 7.5 inch page is 360 by 540 points, so the
// baseline is 540 - 40 = 500 and the leading is 12 * 1.2 = 14.4.
TEST_F(Txt2PdfToolTest, PassesEveryOption) {
    const ToolRun run =
        Tool("--author Ann --creator=Ed --keywords 'k w' --subject S --title 'T (1)' "
             "--font Helvetica --size 12 --rotation 270 --width 5 --height=7.5 "
             "--date 19991231235959 in.txt out.pdf");
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectQpdfFindsNothing();
    const std::string pdf = Output();
    for (const char* part : {"/Author (Ann)\r/CreationDate (D:19991231235959)\r/Creator (Ed)\r",
                             "/Title (T \\(1\\))\r/Subject (S)\r/Keywords (k w)\r",
                             "/BaseFont /Helvetica\r", "/Rotate 270\r", "/MediaBox [ 0 0 360 540 ]",
                             "/F1 12 Tf\r1 0 0 1 50 500 Tm\r14.4 TL\r"}) {
        EXPECT_NE(pdf.find(part), std::string::npos) << part;
    }
}

// args is appended after the file names, env holds shell assignments for the run, and date is the
// 14 digits expected after "D:".
struct DateCase {
    const char* args;
    const char* env;
    const char* date;
};

class Txt2PdfDateTest : public Txt2PdfToolTest, public testing::WithParamInterface<DateCase> {};

TEST_P(Txt2PdfDateTest, RecordsTheCreationDate) {
    const ToolRun run = Tool(std::string("in.txt out.pdf ") + GetParam().args, GetParam().env);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(Output().find(std::string("/CreationDate (D:") + GetParam().date + ")\r"),
              std::string::npos);
}

// 86399 seconds is the last second of 1 January 1970. 1700000000 is 2023-11-14 22:13:20 in UTC,
// and the far-east TZ must not change it. The last case shows that --date wins over
// SOURCE_DATE_EPOCH.
INSTANTIATE_TEST_SUITE_P(
    Cases, Txt2PdfDateTest,
    testing::Values(DateCase{"", "SOURCE_DATE_EPOCH=86399", "19700101235959"},
                    DateCase{"", "SOURCE_DATE_EPOCH=1700000000 TZ=NZDT-13", "20231114221320"},
                    DateCase{"--date 20240229120000", "SOURCE_DATE_EPOCH=0", "20240229120000"}));

TEST_F(Txt2PdfToolTest, WithoutADateUsesTheLocalTime) {
    // A zone written out in full, thirteen hours east of UTC: no zone data is needed.
    const std::time_t before = std::time(nullptr);
    // "NZDT-13" is a POSIX zone string meaning thirteen hours east of UTC.
    const ToolRun run = Tool("in.txt out.pdf", "TZ=NZDT-13");
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = Output();
    // "/CreationDate (D:" is 17 characters long, so the 14 digits start at at + 17 and the closing
    // ")\r" starts at at + 31.
    const auto at = pdf.find("/CreationDate (D:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(pdf.substr(at + 31, 2), ")\r");
    std::tm local{};
    const std::string digits = pdf.substr(at + 17, 14);
    ASSERT_NE(::strptime(digits.c_str(), "%Y%m%d%H%M%S", &local), nullptr) << digits;
    // timegm reads the local wall time as if it were UTC, and subtracting 13 hours gives the real
    // instant. That instant must fall between the two clock readings taken around the run.
    const std::time_t recorded = ::timegm(&local) - 13 * 3600;
    EXPECT_GE(recorded, before) << digits;
    EXPECT_LE(recorded, after) << digits;
}

// The text comes from the library through the tool's message sink; exit status 1 marks a failed
// conversion.
TEST_F(Txt2PdfToolTest, ReportsTheLibrarysMessage) {
    const ToolRun run = Tool("missing.txt out.pdf");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix txt2pdf: File 'missing.txt' does not exist.\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
}

struct BadArgumentsCase {
    const char* args;
    const char* message;
    // Defaults to empty, so most cases list only two fields.
    const char* env = "";
};

class Txt2PdfArgumentsTest : public Txt2PdfToolTest,
                             public testing::WithParamInterface<BadArgumentsCase> {};

TEST_P(Txt2PdfArgumentsTest, RefusesBadArguments) {
    const ToolRun run = Tool(GetParam().args, GetParam().env);
    // Status 2 is the usage error, and no output file may appear.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
}

// 40000 is above 32767, 1e9 inches is above 200, and 20241301000000 has month 13. "--colour red"
// is reported only after its value has been taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, Txt2PdfArgumentsTest,
    testing::Values(
        BadArgumentsCase{"", "give exactly one INPUT and one OUTPUT file."},
        BadArgumentsCase{"in.txt", "give exactly one INPUT and one OUTPUT file."},
        BadArgumentsCase{"in.txt out.pdf extra", "give exactly one INPUT and one OUTPUT file."},
        BadArgumentsCase{"in.txt out.pdf --colour red", "unknown option '--colour'."},
        BadArgumentsCase{"in.txt out.pdf --title", "the option --title needs a value."},
        BadArgumentsCase{"in.txt out.pdf --size 0", "--size must be a whole number"},
        BadArgumentsCase{"in.txt out.pdf --size 10pt", "--size must be a whole number"},
        BadArgumentsCase{"in.txt out.pdf --size 40000", "--size must be a whole number"},
        BadArgumentsCase{"in.txt out.pdf --rotation 45", "--rotation must be a multiple of 90"},
        BadArgumentsCase{"in.txt out.pdf --width -8.5", "--width must be a number of inches"},
        BadArgumentsCase{"in.txt out.pdf --height 1e9", "--height must be a number of inches"},
        BadArgumentsCase{"in.txt out.pdf --date 2024", "--date must be a date and time"},
        BadArgumentsCase{"in.txt out.pdf --date 20241301000000", "--date must be a date"},
        BadArgumentsCase{"in.txt out.pdf --font ''", "--font needs a font name."},
        BadArgumentsCase{"in.txt out.pdf", "SOURCE_DATE_EPOCH must be a number of seconds",
                         "SOURCE_DATE_EPOCH=yesterday"}));

TEST_F(Txt2PdfToolTest, RefusesToWriteOverItsInput) {
    const std::string before = ReadFile(dir_ / "in.txt");
    // "./in.txt" names the input under another spelling, so the refusal cannot rest on comparing
    // the two strings. The input must stay byte for byte the same.
    const ToolRun run = Tool("in.txt ./in.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix txt2pdf: The output file './in.txt' is the input file 'in.txt'; "
                       "choose another name.\n");
    EXPECT_EQ(ReadFile(dir_ / "in.txt"), before);
}

TEST_F(Txt2PdfToolTest, NewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
    auto mode = [this] {
        struct stat info {};
        ::stat((dir_ / "out.pdf").c_str(), &info);
        return info.st_mode & 07777;
    };
    // Under umask 027 a new file is expected to get 0640, which is 0666 with group write and every
    // other bit cleared.
    EXPECT_EQ(Tool("in.txt out.pdf", "", "umask 027 &&").status, 0);
    EXPECT_EQ(mode(), 0640U);
    ::chmod((dir_ / "out.pdf").c_str(), 0600);
    EXPECT_EQ(Tool("in.txt out.pdf").status, 0);
    EXPECT_EQ(mode(), 0600U);
}

TEST_F(Txt2PdfToolTest, InputsItCannotReadAreNamedForWhatTheyAre) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    // Would wait for a writer forever if the FIFO were opened for reading as a file.
    ToolRun run = Tool("pipe out.pdf", "timeout 60");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix txt2pdf: File 'pipe' is not a regular file.\n");

    // Unreadable, to its owner too. Root reads everything, so the tool runs without the
    // capabilities that pass over permissions; it stays root and so still reaches itself and
    // its library wherever the checkout is.
    ::chmod((dir_ / "in.txt").c_str(), 0);
    // setpriv removes CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the bounding and inheritable
    // sets, so root, too, is refused by mode 0.
    run = Tool("in.txt out.pdf", ::geteuid() == 0
                                     ? "setpriv --bounding-set -dac_override,-dac_read_search "
                                       "--inh-caps -dac_override,-dac_read_search"
                                     : "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix txt2pdf: File 'in.txt' cannot be read: Permission denied.\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
}

TEST_F(Txt2PdfToolTest, FileSizeLimitIsAClearErrorAndLeavesNothing) {
    std::string text;
    // 20000 lines of 44 bytes is about 880 KB, far past the 64 KB write limit.
    for (int i = 0; i < 20000; ++i) {
        text += "a line of text that makes the document grow\n";
    }
    std::ofstream(dir_ / "in.txt", std::ios::binary) << text;
    // 64 KB at most: the write past it fails instead of the signal ending the tool.
    const ToolRun run = Tool("in.txt out.pdf", "", "ulimit -f 64 &&");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix txt2pdf: Cannot write the file 'out.pdf': File too large.\n");
    // Only the input and the two captured streams may remain: no out.pdf and no other file left by
    // the tool.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) {
        left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"in.txt", "stderr.txt", "stdout.txt"}));
}

TEST_F(Txt2PdfToolTest, ExplainsItself) {
    const ToolRun run = Tool("--help");
    EXPECT_EQ(run.status, 0);
    // rfind at position 0 returns 0 only when the help begins with the usage line.
    EXPECT_EQ(run.out.rfind("Usage: vellix txt2pdf INPUT OUTPUT [options]\n", 0), 0U);
    for (const char* option :
         {"--author", "--creator", "--keywords", "--subject", "--title", "--font", "--size",
          "--rotation", "--width", "--height", "--date", "SOURCE_DATE_EPOCH"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

} // namespace
