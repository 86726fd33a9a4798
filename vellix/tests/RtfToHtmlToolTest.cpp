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

// Runs the tool through the shell so that standard input can come from a file.
ToolRun RunTool(const std::string& arguments, const std::string& input = {},
              const std::string& env = {}) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("rtf-to-html-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string command = "env " + env + " '" + VELLIX_TOOL + "' rtf-to-html " + arguments +
                                " <'" + (dir / "in").string() + "' >'" + (dir / "out").string() +
                                "' 2>'" + (dir / "err").string() + "'";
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
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer ends the process when operator new fails, before it can throw.
    GTEST_SKIP() << "shown only in a build without the address sanitizer";
#endif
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
    const ToolRun run = RunTool("'" + huge.string() + "'");
    std::filesystem::remove(huge);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellix: out of memory\n");
    EXPECT_EQ(run.out, "");
}

TEST(RtfToHtmlTool, ExplainsItself) {
    const ToolRun run = RunTool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: vellix rtf-to-html"), std::string::npos) << run.out;
}

} // namespace
