// Feeds arbitrary bytes to ConvertToPDF as the input text file and checks that the file
// written is whole: header, trailer, and a cross-reference table whose every offset lands
// on its object. The first byte picks the font size and the second the read window, so
// that narrow pages, page breaks and lines longer than the window are reached.

#include "clsPDFImpl.h"
#include "vellix/MessageSink.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class QuietSink final : public vellix::MessageSink {
public:
    int MsgBox(const std::string&, int, const std::string&) override { return 1; }
};

const std::string& WorkDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/pdf_fuzzer-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        return std::string(pattern);
    }();
    return dir;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckPdf(const std::string& pdf) {
    Require(pdf.rfind("%PDF-1.2\r", 0) == 0);
    Require(pdf.size() > 7 && pdf.compare(pdf.size() - 7, 7, "\r%%EOF\r") == 0);
    const auto tail = pdf.rfind("\rstartxref\r");
    Require(tail != std::string::npos);
    const auto xref = std::strtoull(pdf.c_str() + tail + 11, nullptr, 10);
    Require(xref < pdf.size() && pdf.compare(xref, 7, "xref\r0 ") == 0);
    const auto size = std::strtoull(pdf.c_str() + xref + 7, nullptr, 10);
    std::size_t entry = pdf.find('\r', xref + 7) + 1 + 20;
    for (unsigned long long object = 1; object < size; ++object, entry += 20) {
        Require(entry + 20 <= pdf.size());
        const auto offset = std::strtoull(pdf.c_str() + entry, nullptr, 10);
        const std::string head = std::to_string(object) + " 0 obj\r";
        Require(offset < pdf.size() && pdf.compare(offset, head.size(), head) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const auto fontSize = static_cast<std::int16_t>(1 + data[0] % 40);
    const std::size_t window = 8 + data[1] * 4U;
    const std::string input = WorkDir() + "/in.txt";
    const std::string output = WorkDir() + "/out.pdf";
    {
        std::ofstream file(input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    }
    ::unlink(output.c_str());

    QuietSink sink;
    vellix::clsPDFImpl pdf;
    pdf.SetMessageSink(&sink);
    pdf.SetCreationDate("20240101000000");
    pdf.SetReadWindow(window);
    const bool ok =
        pdf.ConvertToPDF(input, output, "", "", "", "", "", "Courier", fontSize, 0, 3.0F, 4.0F);
    Require(ok == (size > 2));
    if (ok) {
        std::ifstream file(output, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        CheckPdf(bytes.str());
    }
    return 0;
}
