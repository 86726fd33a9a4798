/*
 * Implements txt2pdf. ParseArguments fills an Options record, and the creation date comes from
 * --date, otherwise from SOURCE_DATE_EPOCH, otherwise it is passed on empty. A clsPDF object
 * created from its ProgId then does the conversion, and StderrSink prints the library's messages
 * on stderr. Exit status is 0 on success, 1 for a failed conversion and 2 for bad arguments or a
 * bad SOURCE_DATE_EPOCH.
 */
#include "VellixCommands.h"
#include "vellix/MessageSink.h"
#include "vellix/VellixObject.h"
#include "vellix/clsPDF.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void PrintHelp(std::FILE* to) {
    std::fputs(
        "Usage: vellix txt2pdf INPUT OUTPUT [options]\n"
        "\n"
        "Writes the plain text file INPUT as the PDF file OUTPUT: one font, lines cut to\n"
        "fit the page width, a new page after a full page or at a form feed, the page\n"
        "number at the foot of each page. INPUT is read as UTF-8 (as Windows-1252 when it\n"
        "is not valid UTF-8); characters Windows-1252 cannot hold are written as '?'.\n"
        "\n"
        "Options (a value may also follow an '=' sign):\n"
        "  --author S        document author (default empty)\n"
        "  --creator S       creating program (default empty)\n"
        "  --keywords S      keywords (default empty)\n"
        "  --subject S       subject (default empty)\n"
        "  --title S         title (default empty)\n"
        "  --font NAME       standard font name, e.g. Courier, Arial, Times-Roman\n"
        "                    (default Courier)\n"
        "  --size N          font size in points, 1 to 32767 (default 10)\n"
        "  --rotation DEG    page rotation, a multiple of 90 (default 0)\n"
        "  --width INCHES    paper width (default 8.5)\n"
        "  --height INCHES   paper height (default 11)\n"
        "  --date YYYYMMDDHHMMSS\n"
        "                    creation date to record; without it SOURCE_DATE_EPOCH (seconds\n"
        "                    since 1970, UTC) is used when set, else the current local time\n"
        "  -h, --help        show this help\n"
        "\n"
        "Exit status: 0 when the PDF was written, 1 when the conversion failed (the reason\n"
        "is printed on standard error), 2 for bad arguments.\n",
        to);
}

// Prints the library's message boxes for a person at a terminal.
class StderrSink final : public vellix::MessageSink {
public:
    // Prints only the prompt and answers 1 to every message, whatever the buttons or title.
    int MsgBox(const std::string& prompt, int, const std::string&) override {
        std::fprintf(stderr, "vellix txt2pdf: %s\n", prompt.c_str());
        return 1;
    }
};

// The defaults match those given in the help text.
struct Options {
    std::string input;
    std::string output;
    std::string author, creator, keywords, subject, title;
    std::string font = "Courier";
    // size and rotation are 16-bit, so ParseArguments bounds both before narrowing them.
    std::int16_t size = 10;
    std::int16_t rotation = 0;
    float width = 8.5F;
    float height = 11.0F;
    std::string date;
};

std::optional<long> ParseInteger(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    // errno catches overflow (ERANGE), and *end catches trailing text such as "10pt". strtol still
    // accepts leading spaces and a sign.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseInches(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Accepts values above 0 and up to 200. "-8.5" fails the lower bound, "1e9" fails the upper,
    // and an overflowing value fails isfinite.
    if (*end != '\0' || !std::isfinite(value) || value <= 0.0F || value > 200.0F) {
        return std::nullopt;
    }
    return value;
}

bool IsDate(const std::string& text) {
    // Requires exactly 14 digits. The year may be any four digits; month 1–12, day 1–31, hour
    // 0–23, minute and second 0–59. For example, 20241301000000 fails on month 13.
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // stoi cannot throw here, because every character was checked to be a digit.
    auto field = [&text](std::size_t at) { return std::stoi(text.substr(at, 2)); };
    return field(4) >= 1 && field(4) <= 12 && field(6) >= 1 && field(6) <= 31 && field(8) <= 23 &&
           field(10) <= 59 && field(12) <= 59;
}

// The creation date from SOURCE_DATE_EPOCH; empty when it is not set.
std::optional<std::string> DateFromEnvironment(std::string& error) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr || *epoch == '\0') {
        return std::string();
    }
    const auto seconds = ParseInteger(epoch);
    std::tm utc{};
    // value_or(-1) keeps when defined even after a failed parse; the test below rejects that case
    // anyway.
    const auto when = static_cast<std::time_t>(seconds.value_or(-1));
    if (!seconds || *seconds < 0 || gmtime_r(&when, &utc) == nullptr || utc.tm_year + 1900 > 9999) {
        error = std::string("SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '") +
                epoch + "'.";
        return std::nullopt;
    }
    // 14 digits plus the terminator fit easily in 32 bytes.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &utc);
    return std::string(text);
}

// Fills options from the arguments; returns an error message, empty on success.
std::string ParseArguments(int argc, char** argv, Options& o, bool& help) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            help = true;
            // Help returns at once, so later arguments are never checked.
            return {};
        }
        std::string value;
        const auto equals = arg.find('=');
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return "the option " + arg + " needs a value.";
        }
        if (arg == "--author") {
            o.author = value;
        } else if (arg == "--creator") {
            o.creator = value;
        } else if (arg == "--keywords") {
            o.keywords = value;
        } else if (arg == "--subject") {
            o.subject = value;
        } else if (arg == "--title") {
            o.title = value;
        } else if (arg == "--font") {
            if (value.empty()) {
                return "--font needs a font name.";
            }
            o.font = value;
        } else if (arg == "--size") {
            const auto n = ParseInteger(value);
            if (!n || *n < 1 || *n > 32767) {
                return "--size must be a whole number of points from 1 to 32767, not '" + value +
                       "'.";
            }
            o.size = static_cast<std::int16_t>(*n);
        } else if (arg == "--rotation") {
            const auto n = ParseInteger(value);
            // ±32760 is 364 × 90, the largest multiple of 90 that fits in int16.
            if (!n || *n % 90 != 0 || *n < -32760 || *n > 32760) {
                return "--rotation must be a multiple of 90 degrees, not '" + value + "'.";
            }
            o.rotation = static_cast<std::int16_t>(*n);
        } else if (arg == "--width" || arg == "--height") {
            const auto inches = ParseInches(value);
            if (!inches) {
                return arg + " must be a number of inches above 0 and up to 200, not '" + value +
                       "'.";
            }
            (arg == "--width" ? o.width : o.height) = *inches;
        } else if (arg == "--date") {
            if (!IsDate(value)) {
                return "--date must be a date and time as YYYYMMDDHHMMSS, not '" + value + "'.";
            }
            o.date = value;
        } else {
            return "unknown option '" + arg + "'.";
        }
    }
    // The count is checked after every option is read, so options may come before, between or
    // after the two files.
    if (positional.size() != 2) {
        return "give exactly one INPUT and one OUTPUT file.";
    }
    o.input = positional[0];
    o.output = positional[1];
    return {};
}

} // namespace

int RunTxt2Pdf(int argc, char** argv) {
    Options options;
    bool help = false;
    const std::string error = ParseArguments(argc, argv, options, help);
    if (help) {
        PrintHelp(stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "vellix txt2pdf: %s\nRun 'vellix txt2pdf --help' for usage.\n",
                     error.c_str());
        return kExitUsage;
    }
    // The date is settled before the PDF object exists, so a bad SOURCE_DATE_EPOCH exits 2 without
    // touching the output.
    if (options.date.empty()) {
        std::string envError;
        const auto date = DateFromEnvironment(envError);
        if (!date) {
            std::fprintf(stderr, "vellix txt2pdf: %s\n", envError.c_str());
            return kExitUsage;
        }
        options.date = *date;
    }

    std::unique_ptr<vellix::VellixObject> object(VellixCreateObject(vellix::clsPDF::ProgId));
    auto* pdf = dynamic_cast<vellix::clsPDF*>(object.get());
    if (pdf == nullptr) {
        std::fputs("vellix txt2pdf: the library has no PDF writer.\n", stderr);
        return kExitFailed;
    }
    StderrSink sink;
    // The sink is set before the conversion, so every message from it reaches stderr with the
    // tool's prefix.
    pdf->SetMessageSink(&sink);
    pdf->SetCreationDate(options.date);
    const bool ok =
        pdf->ConvertToPDF(options.input, options.output, options.author, options.creator,
                          options.keywords, options.subject, options.title, options.font,
                          options.size, options.rotation, options.width, options.height);
    // Any reason for failure has already been printed by the sink, so only the status is mapped
    // here.
    return ok ? 0 : kExitFailed;
}
