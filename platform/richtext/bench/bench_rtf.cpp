// WriteRtf / ReadRtf throughput beside the conversion library's converter, and the box's
// own TextRTF on the same document.
#include "RtfReader.h"
#include "RtfWriter.h"
#include "platform/richtext/RichTextBox.h"
#include "vellix/clsRTFEx.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace platform::richtext;
using Clock = std::chrono::steady_clock;

namespace {

// Adds paragraphs until their run text reaches bytes. Markup is not counted, so the RTF comes out
// larger. Every 7th paragraph is centred and every 11th bulleted, and paragraph 0 is both.
RtfDocument MakeDocument(size_t bytes) {
    RtfDocument doc;
    CharStyle plain;
    plain.font = "Arial";
    plain.halfPoints = 20;
    CharStyle bold = plain;
    bold.bold = true;
    CharStyle red = plain;
    red.color = 0xCC0000;
    red.italic = true;
    size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        Paragraph p;
        p.align = i % 7 == 0 ? Alignment::Center : Alignment::Left;
        p.bullet = i % 11 == 0;
        p.runs = {
            {"The quick brown fox jumps over the lazy dog, ", plain},
            {"caf\u00e9 na\u00efve r\u00e9sum\u00e9 ", bold},
            {"number " + std::to_string(i) + " of the sample text, with a few more words.", red}};
        p.markStyle = red;
        for (const TextRun& r : p.runs)
            size += r.text.size();
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

template <typename F> double Seconds(F&& f) {
    // Wall-clock seconds of one call of f, measured on the steady clock.
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The size in MB comes from the first argument and defaults to 10; the text is aimed at 70% of
    // it.
    const double mb = argc > 1 ? std::atof(argv[1]) : 10.0;
    const RtfDocument doc = MakeDocument(static_cast<size_t>(mb * 1024 * 1024 * 0.7));
    std::string rtf;
    const double write = Seconds([&] { rtf = WriteRtf(doc); });
    const double rtfMb = static_cast<double>(rtf.size()) / (1024.0 * 1024.0);
    RtfDocument back;
    const double read = Seconds([&] { back = ReadRtf(rtf); });
    // The timings are printed either way; a differing round trip is only reported on stderr.
    if (!(back == doc))
        std::fprintf(stderr, "round trip differs\n");

    // The converter is created through the library's factory by class id and is owned by this
    // pointer.
    std::unique_ptr<vellix::clsRTFEx> converter(
        static_cast<vellix::clsRTFEx*>(VellixCreateObject(vellix::clsRTFEx::ClassId)));
    std::string html;
    const double convert = Seconds([&] { html = converter->RTFEx(rtf, ""); });

    RichTextBox box;
    const QString qrtf = QString::fromStdString(rtf);
    const double set = Seconds([&] { box.SetTextRTF(qrtf); });
    // A fresh box, so this timing does not include replacing the text set just above.
    RichTextBox fromBytes;
    const double setBytes = Seconds([&] { fromBytes.SetTextRTFBytes(rtf); });
    QString again;
    // Reads back from the box that got the QString; the report says whether it equals the input.
    const double get = Seconds([&] { again = box.TextRTF(); });

    std::printf("RTF document: %.1f MB, %zu paragraphs\n", rtfMb, doc.paragraphs.size());
    // Throughput is the RTF text's size in MB divided by each measured time.
    std::printf("  WriteRtf                  %7.3f s  %8.1f MB/s\n", write, rtfMb / write);
    std::printf("  ReadRtf                   %7.3f s  %8.1f MB/s\n", read, rtfMb / read);
    std::printf("  clsRTFEx (RTF to HTML)    %7.3f s  %8.1f MB/s\n", convert, rtfMb / convert);
    std::printf("  box SetTextRTF            %7.3f s  %8.1f MB/s\n", set, rtfMb / set);
    std::printf("  box SetTextRTFBytes       %7.3f s  %8.1f MB/s\n", setBytes, rtfMb / setBytes);
    std::printf("  box TextRTF               %7.3f s  %8.1f MB/s  (same text: %s)\n", get,
                rtfMb / get, again == qrtf ? "yes" : "no");
    return 0;
}
