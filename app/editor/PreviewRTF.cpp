/*
 * Builds the print preview: it sets up a printer for the paper size, opens a preview window, and
 * lays the rich-text document out page by page onto the window's surfaces. Each setup and layout
 * step runs through Step, which shows a failure and lets the preview continue. A missing printer
 * instead unwinds the whole preview and closes any window already created. CurrentPreview and
 * SetCurrentPreview track one preview at a time.
 */
#include "core/Err.h"
#include "core/modMain.h"
#include "editor/modRTBPrint.h"
#include "editor/frmPreview.h"
#include "platform/desktop/MessageBox.h"
#include "platform/printing/PagedTextLayout.h"
#include "platform/printing/Printer.h"
#include "platform/richtext/RichTextBox.h"

#include <QPointer>
#include <optional>

namespace modRTB {

namespace {

// QPointer clears itself when the window is destroyed, so a closed preview reads as none.
QPointer<frmPreview>& OpenPreview() {
    static QPointer<frmPreview> window;
    return window;
}

// Thrown only by Step, to unwind PreviewRTF to its single catch.
struct PrinterMissing {};

// Runs one step of the preview. A missing printer ends the preview; any other failure is
// shown and the preview goes on with the next step. Returns whether the step ran through.
template <typename F> bool Step(F&& step) {
    try {
        std::forward<F>(step)();
        return true;
    } catch (...) {
        Err::SetFromCurrentException();
        if (Err::Number() == platform::printing::PrinterErrorNumber) {
            platform::desktop::MessageBox::Show(
                modMain::MessageOwner(), QStringLiteral("Make sure that you have a printer installed."), 0,
                QStringLiteral("Printer Error"));
            throw PrinterMissing{};
        }
        platform::desktop::MessageBox::Show(
            modMain::MessageOwner(), QString::number(Err::Number()) + QLatin1Char(' ') + Err::Description(),
            0, modMain::ProductName);
        return false;
    }
}

} // namespace

frmPreview* CurrentPreview() {
    return OpenPreview().data();
}

void SetCurrentPreview(frmPreview* window) {
    OpenPreview() = window;
}

void PreviewRTF(platform::richtext::RichTextBox* RTB, double LeftMargin, double TopMargin,
                double RightMargin, double BottomMargin, short printerSetting) {
    using namespace platform::printing;
    std::optional<Printer> printer;
    frmPreview* window = nullptr;
    try {
        Step([&] {
            if (!RTB)
                Err::Raise(91, QStringLiteral("Object variable or With block variable not set"));
            printer.emplace();
        });
        // If the first step failed, no printer exists and nothing further can run.
        if (!printer)
            return;
        Step([&] { printer->SetOrientation(printerSetting); });
        Step([&] { printer->SetScaleMode(vbTwips); });

        FormatRange fr;
        const int paperW = int(printer->Width());
        const int paperH = int(printer->Height());
        // Right and bottom margins count inward from the paper edges. On 12240 by 15840 paper with
        // margins of 1, the text area runs from 1 to 12239 across and from 1 to 15839 down.
        Step([&] {
            const int left = int(LeftMargin);
            const int top = int(TopMargin);
            const int right = paperW - int(RightMargin);
            const int bottom = paperH - int(BottomMargin);
            fr.rc = QRect(left, top, right - left, bottom - top);
            fr.rcPage = QRect(0, 0, qRound(printer->ScaleWidth()), qRound(printer->ScaleHeight()));
        });

        // A second preview replaces the first one.
        if (OpenPreview())
            OpenPreview()->close();
        window = new frmPreview(modMain::MainWindow(), RTB);
        window->Form_Load();
        window->SizePreview(paperW, paperH);

        // The document must be fully loaded before its length and layout are read.
        RTB->FinishLoading();
        PagedTextLayout layout(RTB->document());
        fr.hdc = &window->Surface(0);
        fr.hdcTarget = fr.hdc;
        fr.cpMin = 0;
        fr.cpMax = -1;
        const int length = layout.Length();
        short n = 1;
        for (;;) {
            // Page 1 uses surface 0, created with the window. Each later page first asks the
            // window to add a surface, and the loop stops if the count did not reach n.
            if (n >= 2) {
                window->AddPage(n);
                if (window->SurfaceCount() < n)
                    break;
                fr.hdc = &window->Surface(n - 1);
                fr.hdcTarget = fr.hdc;
            }
            // next starts at cpMin, so a failed step leaves no progress.
            int next = fr.cpMin;
            if (!Step([&] { next = layout.FormatRange(true, fr); }))
                break;
            window->Surface(n - 1).SetCharacters(fr.cpMin, next);
            // A request that made no progress would repeat the same page without end.
            if (next >= length || next <= fr.cpMin || n == 32767)
                break;
            // Each page starts where the previous one stopped: if page 1 returns 2400, page 2
            // begins at character 2400.
            fr.cpMin = next;
            ++n;
        }
        layout.Free();
        window->show();
        window->raise();
        window->activateWindow();
        // If activation did not take, Form_Activate is called directly so its set-up still runs.
        if (!window->isActiveWindow())
            window->Form_Activate();
    } catch (const PrinterMissing&) {
        // A missing printer closes any window already created; Step has already shown its message.
        if (window)
            window->close();
    }
}

} // namespace modRTB
