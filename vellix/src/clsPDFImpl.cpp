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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vellix {

clsPDF* NewPDF() {
    return new clsPDFImpl();
}

namespace {

constexpr int kOkOnly = 0;
constexpr const char* kTitle = "Parlavox";

// Closes the input on every way out.
class InputFile {
public:
    explicit InputFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads the whole file once to decide how its bytes are taken: as UTF-8 when it is
// valid UTF-8, else one byte per character.
bool IsUtf8File(int fd, const std::string& name) {
    PdfUtf8Validator validator;
    std::vector<char> block(1 << 16);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, block.data(), block.size(), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw PdfError("Cannot read the file '" + name + "': " + std::strerror(errno) + ".");
        }
        if (n == 0) {
            return validator.Finish();
        }
        validator.Feed(block.data(), static_cast<std::size_t>(n));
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
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

} // namespace

void clsPDFImpl::Show(const std::string& message) {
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
        InputFile input(Filename);
        struct stat info {};
        if (input.fd() < 0 || ::fstat(input.fd(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size == 0) {
            Show("File '" + Filename + "' does not exist.");
            return false;
        }
        const std::string problem = PdfMetrics::Check(FontSize, Pwidth, Pheight);
        if (!problem.empty()) {
            Show(problem);
            return false;
        }
        const PdfMetrics metrics = PdfMetrics::Compute(FontName, FontSize, Pwidth, Pheight);
        const bool utf8 = IsUtf8File(input.fd(), Filename);

        PdfOutput out(Outputfile);
        PdfDocumentWriter doc(out, metrics, Rotation);
        doc.WriteHeader();
        doc.WriteInformation(PdfInfo{TextAuthor, TextCreator, TextKeywords, TextSubject, TextTitle,
                                     date_.empty() ? LocalTimeNow() : date_});
        doc.WriteResources(FontName);

        PdfLineReader reader(input.fd(), Filename, utf8, readWindow_);
        PdfTextLayout layout(doc, metrics.LinesPerPage, metrics.CharsPerLine, utf8);
        doc.StartPage();
        layout.Begin();
        PdfLineInfo line;
        while (reader.NextLine(line)) {
            layout.AddLine(reader, line);
        }
        doc.EndPage();
        doc.WriteClosing();
        out.Commit();
        return true;
    } catch (const std::exception& e) {
        Show(e.what());
        return false;
    }
}

} // namespace vellix
