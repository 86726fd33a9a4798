/*
 * Implements clsPDF. ConvertToPDF checks the input file, the output name and the metrics, then
 * decides from one full read whether the bytes are UTF-8. It then streams lines through
 * PdfLineReader into PdfTextLayout, which writes pages through PdfDocumentWriter onto PdfOutput.
 * Every check that can refuse runs before PdfOutput is created. Each failure, including a thrown
 * exception, becomes one message, shown through the sink set by SetMessageSink or printed to
 * stderr, and false is returned.
 */
#include "clsPDFImpl.h"

#include "PdfDocumentWriter.h"
#include "PdfError.h"
#include "PdfLineReader.h"
#include "PdfMetrics.h"
#include "PdfOutput.h"
#include "PdfTextLayout.h"
#include "PdfUtf8Validator.h"
#include "VellixClasses.h"
#include "vellix/MessageSink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vellix {

// Called by the factory; returns an object created with new.
clsPDF* NewPDF() {
    return new clsPDFImpl();
}

namespace {

// Button code and title passed with every message box.
constexpr int kOkOnly = 0;
constexpr const char* kTitle = "Parlavox";

// Closes the input on every way out.
class InputFile {
public:
    // Non-blocking, so that opening a FIFO does not wait for a writer; only a regular file
    // is read after that.
    explicit InputFile(const std::string& name)
        : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)),
          error_(fd_ < 0 ? errno : 0) {}
    ~InputFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int fd() const { return fd_; }
    int error() const { return error_; }

private:
    int fd_;
    // errno of a failed open, captured in the constructor before another call can change it; 0
    // after a successful open.
    int error_;
};

// Why the input cannot be converted; empty when it can.
std::string InputProblem(const InputFile& input, const std::string& name, struct stat& info) {
    // Checks run in this order and fill info, which ConvertToPDF then passes to IsSameFile.
    if (input.fd() < 0) {
        // A missing file gets its own message; any other open error adds the system's text for it.
        if (input.error() == ENOENT) {
            return "File '" + name + "' does not exist.";
        }
        return "File '" + name + "' cannot be read: " + std::strerror(input.error()) + ".";
    }
    // fstat on the open descriptor rather than stat on the name, so the file checked is the one
    // that will be read.
    if (::fstat(input.fd(), &info) != 0) {
        return "File '" + name + "' cannot be read: " + std::strerror(errno) + ".";
    }
    // FIFOs, devices and directories are refused here, before anything is read from them.
    if (!S_ISREG(info.st_mode)) {
        return "File '" + name + "' is not a regular file.";
    }
    // An empty regular file is reported in the same words as a missing one.
    if (info.st_size == 0) {
        return "File '" + name + "' does not exist.";
    }
    return {};
}

// True when the output names the input itself, by whatever path.
bool IsSameFile(const struct stat& input, const std::string& output) {
    struct stat info {};
    // stat follows symbolic links, so equal device and inode catch the same path spelled
    // differently, a hard link or a symlink. An output that does not exist yet gives false.
    return ::stat(output.c_str(), &info) == 0 && info.st_dev == input.st_dev &&
           info.st_ino == input.st_ino;
}

// Reads the whole file once to decide how its bytes are taken: as UTF-8 when it is
// valid UTF-8, else one byte per character.
bool IsUtf8File(int fd, const std::string& name) {
    PdfUtf8Validator validator;
    // 64 KiB blocks; pread reads at an explicit offset and leaves the descriptor's file position
    // unchanged for the later reader.
    std::vector<char> block(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, block.data(), block.size(), offset);
        // A read interrupted by a signal is retried at the same offset.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw PdfError("Cannot read the file '" + name + "': " + std::strerror(errno) + ".");
        }
        if (n == 0) {
            // Once every byte has been fed, Finish gives the verdict.
            return validator.Finish();
        }
        validator.Feed(block.data(), static_cast<std::size_t>(n));
        // The first failing block ends the read: one bad byte anywhere makes the whole file read
        // one byte per character.
        if (!validator.StillValid()) {
            return false;
        }
        offset += n;
    }
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Fourteen digits, YYYYMMDDHHMMSS, the same form SetCreationDate takes.
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

} // namespace

void clsPDFImpl::Show(const std::string& message) {
    // Without a sink the message goes to stderr, one per line.
    if (sink_ != nullptr) {
        sink_->MsgBox(message, kOkOnly, kTitle);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

bool clsPDFImpl::ConvertToPDF(const std::string& Filename, const std::string& Outputfile,
                              const std::string& TextAuthor, const std::string& TextCreator,
                              const std::string& TextKeywords, const std::string& TextSubject,
                              const std::string& TextTitle, const std::string& FontName,
                              std::int16_t FontSize, std::int16_t Rotation, float Pwidth,
                              float Pheight) {
    try {
        // The descriptor opened here is checked, read by IsUtf8File and PdfLineReader, and closed
        // when input leaves scope on every return or exception.
        InputFile input(Filename);
        struct stat info {};
        const std::string inputProblem = InputProblem(input, Filename, info);
        if (!inputProblem.empty()) {
            Show(inputProblem);
            return false;
        }
        // Replacing the input by its own PDF would lose the text.
        if (IsSameFile(info, Outputfile)) {
            Show("The output file '" + Outputfile + "' is the input file '" + Filename +
                 "'; choose another name.");
            return false;
        }
        // Check refuses bad size or page values with a message before Compute ever sees them.
        const std::string problem = PdfMetrics::Check(FontSize, Pwidth, Pheight);
        if (!problem.empty()) {
            Show(problem);
            return false;
        }
        const PdfMetrics metrics = PdfMetrics::Compute(FontName, FontSize, Pwidth, Pheight);
        // Decided before any output exists, so the reader and the layout treat every line the same
        // way.
        const bool utf8 = IsUtf8File(input.fd(), Filename);

        // Created only after every refusing check, so those refusals leave no file behind.
        PdfOutput out(Outputfile);
        PdfDocumentWriter doc(out, metrics, Rotation);
        doc.WriteHeader();
        // An empty date_ means the local time now; a date set beforehand makes the output
        // repeatable.
        doc.WriteInformation(PdfInfo{TextAuthor, TextCreator, TextKeywords, TextSubject, TextTitle,
                                     date_.empty() ? LocalTimeNow() : date_});
        doc.WriteResources(FontName);

        // readWindow_ bounds how much of a line is read at once.
        PdfLineReader reader(input.fd(), Filename, utf8, readWindow_);
        PdfTextLayout layout(doc, metrics.LinesPerPage, metrics.CharsPerLine, utf8);
        // A page is started before the first line and ended after the last, even when the reader
        // yields no line.
        doc.StartPage();
        layout.Begin();
        PdfLineInfo line;
        while (reader.NextLine(line)) {
            layout.AddLine(reader, line);
        }
        doc.EndPage();
        doc.WriteClosing();
        // Commit is the last step; an exception before it returns false through the handlers
        // below, and the tests expect an earlier output file to survive that.
        out.Commit();
        return true;
    } catch (const std::bad_alloc&) {
        Show("Out of memory while writing the file '" + Outputfile + "'.");
        return false;
    } catch (const std::exception& e) {
        Show(e.what());
        return false;
    }
}

} // namespace vellix
