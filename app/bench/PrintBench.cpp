// Print preview and printing of a long document: how long the preview of 100 pages takes to
// build and how much memory its pages hold; how long printing 100 pages keeps the caller,
// and when the PDF queue's file exists. Run: app/bench/print.sh [build] (needs the PDF
// queue of scripts/cups-pdf-queue.sh as the default printer).
#include "editor/modRTBPrint.h"
#include "editor/frmPreview.h"
#include "platform/desktop/MessageBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextCursor>
#include "platform/richtext/RichTextBox.h"
#include <QThread>
#include <cstdio>

namespace {

// Reads the VmRSS line of /proc/self/status, whose figure is in kB: "VmRSS:   51234 kB" gives
// 51234. Returns -1 when the file can't be opened or holds no such line.
long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::desktop::MessageBox::setScripted(true);
    // The page count comes from the first argument and defaults to 100; text that isn't a number
    // gives 0.
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    const QString queue = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                   : QStringLiteral("/var/spool/parlavox-pdf");

    platform::richtext::RichTextBox box;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    box.document()->setDefaultFont(font);
    QStringList lines;
    // Sixty lines are counted as one page, so 100 pages make 6,000 lines.
    for (int i = 1; i <= pages * 60; ++i)
        lines << QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog.").arg(i);
    box.setPlainText(lines.join(QLatin1Char('\n')));

    // Resident memory is sampled just before the preview is built, so the difference printed below
    // is what the preview's pages hold.
    const long before = ResidentKiB();
    QElapsedTimer clock;
    clock.start();
    modRTB::PreviewRTF(&box, 1, 1, 1, 1, 1);
    const qint64 previewMs = clock.elapsed();
    frmPreview* preview = modRTB::CurrentPreview();
    // A null preview means PreviewRTF produced none; the message points at a missing printer.
    if (!preview) {
        std::fprintf(stderr, "no preview: is a printer installed?\n");
        return 1;
    }
    std::printf("preview: %d pages built in %lld ms; memory +%ld KiB (%.1f KiB a page)\n",
                preview->SurfaceCount(), static_cast<long long>(previewMs),
                ResidentKiB() - before, double(ResidentKiB() - before) / preview->SurfaceCount());
    // The preview is freed before printing, so its pages are no longer held while the print is
    // timed.
    delete preview;

    // Files stamped up to one second before this moment still count, so a PDF stamped in the same
    // second as the start is accepted.
    const QDateTime start = QDateTime::currentDateTime();
    clock.restart();
    modRTB::PrintRTF(&box, 720, 720, 720, 720);
    const qint64 returnedMs = clock.elapsed();
    std::printf("print: the call returned after %lld ms\n", static_cast<long long>(returnedMs));
    // With scripted message boxes, messages are recorded instead of shown; any message at all is
    // taken as a failed print, and its prompt is printed.
    if (!platform::desktop::MessageBox::shown().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::desktop::MessageBox::shown().first().prompt));
        return 1;
    }
    // The queue folder is polled every 50 ms for up to 300,000 ms (five minutes), counted from
    // just before PrintRTF.
    while (clock.elapsed() < 300000) {
        const QFileInfoList files =
            QDir(queue).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        // QDir::Time sorts the newest file first, so only the latest PDF is checked.
        if (!files.isEmpty() && files.first().lastModified() >= start.addSecs(-1)) {
            // The file is complete when it ends with its end-of-file marker.
            QFile pdf(files.first().absoluteFilePath());
            // A PDF ends with a %%EOF marker, so its last 16 bytes are read; a file still being
            // written lacks the marker and is looked at again on the next poll.
            if (pdf.open(QIODevice::ReadOnly) && pdf.size() > 16) {
                pdf.seek(pdf.size() - 16);
                if (pdf.readAll().contains("%%EOF")) {
                    std::printf("print: the PDF existed after %lld ms (%s, %lld bytes)\n",
                                static_cast<long long>(clock.elapsed()),
                                qPrintable(files.first().fileName()),
                                static_cast<long long>(files.first().size()));
                    return 0;
                }
            }
        }
        QThread::msleep(50);
    }
    std::fprintf(stderr, "no PDF arrived in %s\n", qPrintable(queue));
    return 1;
}
