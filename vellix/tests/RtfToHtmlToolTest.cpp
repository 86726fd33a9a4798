#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// A few GiB for the tool, so that a huge allocation fails whatever the machine's overcommit
// policy. The address sanitizer reserves far more address space than any such bound for its
// shadow, so there its own allocation limit bounds the tool instead.
std::string BoundedMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return "ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=4096:detect_leaks=0";
#else
    return {};
#endif
}

// Runs the tool through the shell so that standard input can come from a file.
ToolRun RunTool(const std::string& arguments, const std::string& input = {},
                const std::string& env = {}, bool boundMemory = false) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("rtf-to-html-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;
    std::string limit;
#if !defined(__SANITIZE_ADDRESS__)
    if (boundMemory)
        limit = "ulimit -v 4194304; ";
#else
    (void)boundMemory;
#endif
    const std::string command = limit + "env " + env + " '" + VELLIX_TOOL + "' rtf-to-html " +
                                arguments + " <'" + (dir / "in").string() + "' >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"),
                ReadFile(dir / "err")};
    std::filesystem::remove_all(dir);
    return run;
}

const std::string kFixtures = std::string(VELLIX_FIXTURES) + "/rtf/";

TEST(RtfToHtmlTool, WritesExactlyTheConverterOutput) {
    const ToolRun run = RunTool("'" + kFixtures + "editor-formatting.rtf'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadFile(kFixtures + "editor-formatting.html"));
    EXPECT_EQ(run.err, "");
}

TEST(RtfToHtmlTool, ReadsStandardInputWithOptions) {
    const std::string rtf = "{\\rtf1 \\fs24 a\\par\\fs20 b\\par}";
    for (const char* source : {"-", ""}) {
        const ToolRun run = RunTool(std::string("--options '+CR +F=3' ") + source, rtf);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "a<br>\r\n<font size=2>b</font>");
    }
}

TEST(RtfToHtmlTool, RefusesWhatItCannotDo) {
    struct Bad {
        std::string arguments;
        std::string message;
    };
    for (const Bad& bad : {Bad{"/nonexistent/file.rtf", "/nonexistent/file.rtf"},
                           Bad{"--options", "--options needs a value"},
                           Bad{"--colour red x.rtf", "unknown option '--colour'"},
                           Bad{"a.rtf b.rtf", "only one input file"}}) {
        const ToolRun run = RunTool(bad.arguments);
        EXPECT_NE(run.status, 0) << bad.arguments;
        EXPECT_EQ(run.out, "") << bad.arguments;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
    }
}

TEST(RtfToHtmlTool, AFolderIsAClearError) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const ToolRun run = RunTool("'" + folder + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix rtf-to-html: '" + folder + "' is a folder, not an RTF file\n");
}

TEST(RtfToHtmlTool, OutOfMemoryIsReported) {
    // An input far larger than memory, without taking room on disk.
    const auto huge = std::filesystem::temp_directory_path() /
                      ("rtf-to-html-huge-" + std::to_string(::getpid()) + ".rtf");
    std::ofstream(huge).close();
    std::error_code error;
    std::filesystem::resize_file(huge, std::uintmax_t(1) << 42, error);
    if (error) {
        std::filesystem::remove(huge);
        GTEST_SKIP() << "the file system holds no file that large";
    }
    const ToolRun run = RunTool("'" + huge.string() + "'", {}, BoundedMemory(), true);
    std::filesystem::remove(huge);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's operator new ends the process instead of throwing, so the tool's own
    // words cannot show; the one allocation for the whole file is what failed.
    EXPECT_NE(run.err.find("out of memory trying to allocate 0x4000000000"), std::string::npos)
        << run.err;
#else
    EXPECT_EQ(run.err, "vellix: out of memory\n");
#endif
}

TEST(RtfToHtmlTool, ExplainsItself) {
    const ToolRun run = RunTool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: vellix rtf-to-html"), std::string::npos) << run.out;
}

} // namespace
