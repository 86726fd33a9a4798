/*
 * Implements the rtf-to-html command. It parses the arguments, reads the whole RTF from a file or
 * from standard input into one string, converts it with a clsRTFEx object created from its ProgId,
 * and writes the HTML unchanged to standard output. Usage mistakes exit 2 and print the help on
 * stderr. Open, read, converter and write failures exit 1 through Fail, and --help exits 0.
 */
#include "HugePages.h"
#include "VellixCommands.h"
#include "vellix/VellixObject.h"
#include "vellix/clsRTFEx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs("Usage: vellix rtf-to-html [--options OPTS] [FILE|-]\n"
               "\n"
               "Converts an RTF document into an HTML fragment (no page head, no body tags)\n"
               "and writes it to standard output exactly as the converter returns it.\n"
               "Reads standard input when FILE is '-' or missing.\n"
               "\n"
               "Options:\n"
               "  --options OPTS   converter options, looked for anywhere in OPTS:\n"
               "                     +CR    end line breaks and list items with CR LF\n"
               "                     +F=N   HTML font size N is written without a size\n"
               "  -h, --help       show this help\n",
               to);
}

// Reads straight into the string: into its reserved room first, then growing by doubling.
bool ReadAll(std::FILE* from, std::string& into) {
    // Starts at the larger of the reserved capacity and 64 KiB, and doubles whenever the buffer is
    // full. A 200000-byte file reserved as 200001 is read in one fread; the next fread returns 0,
    // so no doubling happens.
    std::size_t used = 0;
    into.resize(std::max<std::size_t>(into.capacity(), 1 << 16));
    for (;;) {
        if (used == into.size()) {
            into.resize(into.size() * 2);
        }
        const std::size_t got = std::fread(into.data() + used, 1, into.size() - used, from);
        used += got;
        // fread returns 0 both at end of file and on error, so ferror afterwards tells the two
        // apart.
        if (got == 0) {
            break;
        }
    }
    // Trims the zero-filled room past the bytes actually read.
    into.resize(used);
    return std::ferror(from) == 0;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vellix rtf-to-html: %s\n", message.c_str());
    return 1;
}

} // namespace

int RunRtfToHtml(int argc, char** argv) {
    std::string options;
    const char* path = nullptr;
    bool endOfOptions = false;
    // "--" stops option handling, after which dash-words count as files. A lone "-" is never an
    // option, because an option needs more than one character.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!endOfOptions && (arg == "-h" || arg == "--help")) {
            PrintUsage(stdout);
            return 0;
        }
        if (!endOfOptions && arg == "--options") {
            if (i + 1 >= argc) {
                std::fputs("vellix rtf-to-html: --options needs a value\n", stderr);
                PrintUsage(stderr);
                return 2;
            }
            options = argv[++i];
        } else if (!endOfOptions && arg.substr(0, 10) == "--options=") {
            options = std::string(arg.substr(10));
        } else if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && arg.size() > 1 && arg.front() == '-') {
            std::fprintf(stderr, "vellix rtf-to-html: unknown option '%s'\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            std::fprintf(stderr, "vellix rtf-to-html: only one input file, got '%s' too\n",
                         argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }

    std::string rtf;
    // A missing path and "-" both mean standard input.
    if (path == nullptr || std::string_view(path) == "-") {
        if (!ReadAll(stdin, rtf)) {
            return Fail(std::string("cannot read standard input: ") + std::strerror(errno));
        }
    } else {
        // The deleter closes the file on every return below.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
        if (!file) {
            return Fail(std::string("cannot open '") + path + "': " + std::strerror(errno));
        }
        struct stat info {};
        // fstat on the opened stream checks the very file that was opened.
        if (::fstat(::fileno(file.get()), &info) != 0) {
            return Fail(std::string("cannot read '") + path + "': " + std::strerror(errno));
        }
        // Opening a folder for reading can succeed, so it is caught here with a clear message
        // before any read.
        if (S_ISDIR(info.st_mode)) {
            return Fail(std::string("'") + path + "' is a folder, not an RTF file");
        }
        // Only a non-empty regular file has a size worth reserving. Pipes and empty files rely on
        // ReadAll's growth.
        if (S_ISREG(info.st_mode) && info.st_size > 0) {
            // One byte more, so that the end of the file is seen without growing.
            rtf.reserve(static_cast<std::size_t>(info.st_size) + 1);
            vellix::PreferHugePages(rtf.data(), rtf.capacity());
        }
        if (!ReadAll(file.get(), rtf)) {
            return Fail(std::string("cannot read '") + path + "': " + std::strerror(errno));
        }
    }

    std::unique_ptr<vellix::VellixObject> object(VellixCreateObject(vellix::clsRTFEx::ProgId));
    // dynamic_cast gives null both when nothing was created and when another class was.
    auto* converter = dynamic_cast<vellix::clsRTFEx*>(object.get());
    if (converter == nullptr) {
        return Fail("the library offers no RTF converter");
    }
    const std::string html = converter->RTFEx(rtf, options);
    // fflush is checked as well, because an error buffered until the flush must still exit 1.
    if (std::fwrite(html.data(), 1, html.size(), stdout) != html.size() ||
        std::fflush(stdout) != 0) {
        return Fail(std::string("cannot write the result: ") + std::strerror(errno));
    }
    return 0;
}
