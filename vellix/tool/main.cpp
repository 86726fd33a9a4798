/*
 * Dispatches the vellix tool's command line: main ignores SIGXFSZ, then Run picks a sub-command by
 * the first argument and hands it the remaining arguments, with the command name as its argv[0].
 * Help prints usage to standard output with status 0, while a missing or unknown command prints it
 * to standard error with status 2. Running out of memory anywhere below Run becomes status 1.
 */
#include "VellixCommands.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "Usage: vellix COMMAND [ARGS]\n"
        "\n"
        "Converts documents with the Vellix library.\n"
        "\n"
        "Commands:\n"
        "  rtf-to-html [--options OPTS] [FILE|-]   RTF to an HTML fragment on standard output\n"
        "  txt2pdf INPUT OUTPUT [options]          plain text file to a PDF file\n"
        "\n"
        "Run 'vellix COMMAND --help' for the options of a command.\n",
        to);
}

} // namespace

int Run(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "rtf-to-html") == 0) {
        return RunRtfToHtml(argc - 1, argv + 1);
    }
    if (std::strcmp(argv[1], "txt2pdf") == 0) {
        return RunTxt2Pdf(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "vellix: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with "File too large", which is reported,
    // instead of the signal ending the tool on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only std::bad_alloc is caught here, so any other exception leaves main uncaught.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("vellix: out of memory\n", stderr);
        return 1;
    }
}
