// The editor on a 1 MB document: a snapshot of the undo engine (time, and the memory of
// 10 and of 1,000 undo steps), a key press with the status bar and the font boxes, and Replace All
// of a word occurring 10,000 times. Run by platform/richtext/bench/run.sh.
#include "editor/clsUndo.h"
#include "pages/editor/frmFind.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <platform/desktop/MessageBox.h>
#include <platform/richtext/RichTextBox.h>

using Clock = std::chrono::steady_clock;

namespace {

template <typename F> double Ms(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// About 1 MB in lines of 100 characters; "target" occurs 10,000 times.
QString MakeText() {
    QStringList lines;
    int size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        QString line =
            QStringLiteral("line %1 of the sample text, ").arg(i, 6, 10, QLatin1Char('0'));
        line += i < 10000 ? QStringLiteral("target ") : QStringLiteral("other ");
        while (line.size() < 98)
            line += QStringLiteral("words ");
        line.truncate(98);
        size += line.size() + 2;
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each figure as soon as it is measured
    QApplication app(argc, argv);
    platform::desktop::MessageBox::setScripted(true);
    QWidget window;
    auto* box = new platform::richtext::RichTextBox(&window);
    box->setObjectName(QStringLiteral("RichTextBox2"));
    box->resize(800, 600);
    box->SetWordWrap(false);
    QComboBox fontName(&window), fontSize(&window);
    QObject::connect(box, &platform::richtext::RichTextBox::SelChange, [&] {
        if (auto n = box->SelFontName())
            fontName.setCurrentText(*n);
        if (auto s = box->SelFontSize())
            fontSize.setCurrentText(QString::number(*s));
    });
    QString status;
    QObject::connect(box, &platform::richtext::RichTextBox::Change, [&] {
        const int start = box->SelStart();
        const int line = box->GetLineFromChar(start);
        status =
            QStringLiteral("Ln %1, Col %2").arg(line + 1).arg(start - box->GetLineIndex(line) + 1);
    });
    window.show();
    const QString text = MakeText();
    box->SetText(text);
    // Some formatting, so the snapshot is not plain text.
    for (int i = 0; i < 200; ++i) {
        box->SetSelStart(i * 5000);
        box->SetSelLength(20);
        box->SetSelBold(true);
    }
    QCoreApplication::processEvents();

    // Names of parts to run ("steps", "keys", "replace"); none: all of them.
    QStringList parts = QCoreApplication::arguments().mid(1);
    auto runs = [&parts](const char* part) {
        return parts.isEmpty() || parts.contains(QLatin1String(part));
    };

    clsUndo undo;
    undo.Create(&window, box, 250);
    undo.Timer()->stop();

    // A snapshot: the whole document as RTF, cut into shared pieces.
    std::string rtf;
    const double rtfMs = Ms([&] { rtf = box->TextRTFBytes(); });
    SnapshotText first;
    const double cutMs = Ms([&] { first = SnapshotText::Make(rtf, nullptr); });
    std::printf("document: %.2f MB text, %.2f MB RTF\n", text.size() / 1048576.0,
                rtf.size() / 1048576.0);
    std::printf("snapshot: %.1f ms (RTF %.1f ms + pieces %.1f ms)\n", rtfMs + cutMs, rtfMs, cutMs);

    // 1,000 undo steps: an edit somewhere, then the engine's own snapshot.
    if (runs("steps")) {
        const size_t one = undo.HeldBytes();
        const auto t0 = Clock::now();
        for (int step = 0; step < 1000; ++step) {
            box->SetSelStart((step * 7919) % (text.size() - 10));
            box->SetSelText(QStringLiteral("x"));
            undo.Timer()->start(0);
            while (undo.Timer()->isActive())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Snapshots share what they have in common: ten edits hold less than two copies.
            if (step == 9 && one > 0)
                std::printf("10 undo steps hold %.2f times the first snapshot (target: under 2)\n",
                            double(undo.HeldBytes()) / double(one));
        }
        // start(0) above changed the engine's delay: give it back.
        undo.Timer()->setInterval(250);
        const double undoMs = Ms([&] { undo.Undo(); });
        const double redoMs = Ms([&] { undo.Redo(); });
        std::printf("Undo: %.1f ms, Redo: %.1f ms\n", undoMs, redoMs);
        const double stepsMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::printf("1,000 undo steps: %d snapshots hold %.1f MB (a full copy each: %.0f MB); "
                    "%.1f ms per step\n",
                    undo.UndoCount(), undo.HeldBytes() / 1048576.0,
                    undo.UndoCount() * rtf.size() / 1048576.0, stepsMs / 1000);
    }

    // A key press in the middle of the document, with lines unwrapped (the editor's start)
    // and wrapped.
    if (runs("keys")) {
        const int presses =
            qEnvironmentVariableIntValue("KEYS") > 0 ? qEnvironmentVariableIntValue("KEYS") : 50;
        for (const bool wrap : {false, true}) {
            box->SetWordWrap(wrap);
            box->SetSelStart(text.size() / 2);
            box->setFocus();
            QCoreApplication::processEvents();
            double worst = 0, total = 0;
            for (int i = 0; i < presses; ++i) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                const double ms = Ms([&] {
                    QApplication::sendEvent(box, &press);
                    QCoreApplication::processEvents();
                });
                worst = std::max(worst, ms);
                total += ms;
            }
            std::printf("key press, word wrap %s: %.2f ms average, %.2f ms worst (%s)\n",
                        wrap ? "on" : "off", total / presses, worst, qPrintable(status));
        }
        box->SetWordWrap(false);
    }

    // Replace All of a word occurring 10,000 times.
    if (runs("replace")) {
        frmFind find(box, &window);
        find.cboFind->setEditText(QStringLiteral("target"));
        find.cmdReplace->click();
        find.cboReplace->setEditText(QStringLiteral("goal"));
        const double replaceMs = Ms([&] { find.cmdReplaceAll->click(); });
        const auto shown = platform::desktop::MessageBox::shown();
        std::printf("Replace All: %.0f ms (%s)\n", replaceMs,
                    shown.isEmpty() ? "no message" : qPrintable(shown.last().prompt.simplified()));
    }
    return 0;
}
