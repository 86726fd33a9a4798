/*
 * Prints the rich-text box's document through a Printer object. It measures the area inside the
 * margins in twips, then lays the text out page by page straight onto the printer, starting a new
 * page until every character is placed. Any failure is caught in one place and shown. The printer
 * error number gets instructions for installing a printer; any other error shows its description
 * and number.
 */
#include "core/Err.h"
#include "core/modMain.h"
#include "editor/modRTBPrint.h"
#include "platform/NumberedError.h"
#include "platform/desktop/MessageBox.h"
#include "platform/printing/PagedTextLayout.h"
#include "platform/printing/Printer.h"
#include "platform/richtext/RichTextBox.h"

namespace modRTB {

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

void PrintRTF(platform::richtext::RichTextBox* RTB, int LeftMarginWidth, int TopMarginHeight,
              int RightMarginWidth, int BottomMarginHeight) {
    using namespace platform::printing;
    try {
        if (!RTB)
            Err::Raise(91, QStringLiteral("Object variable or With block variable not set"));
        Printer printer;
        printer.SetDocumentName(modMain::ProductName);
        printer.Print(QStringLiteral(" "));
        printer.SetScaleMode(vbTwips);
        // The device's unprintable offset is converted from pixels to twips and subtracted, so
        // margins count from the paper edge: a 1440-twip margin with a 360-twip offset places text
        // at 1080.
        const int offsetX =
            int(printer.ScaleX(printer.GetDeviceCaps(PHYSICALOFFSETX), vbPixels, vbTwips));
        const int offsetY =
            int(printer.ScaleY(printer.GetDeviceCaps(PHYSICALOFFSETY), vbPixels, vbTwips));

        FormatRange fr;
        const int left = LeftMarginWidth - offsetX;
        const int top = TopMarginHeight - offsetY;
        const int right = int(printer.Width()) - RightMarginWidth - offsetX;
        const int bottom = int(printer.Height()) - BottomMarginHeight - offsetY;
        fr.rc = QRect(left, top, right - left, bottom - top);
        fr.rcPage = QRect(0, 0, qRound(printer.ScaleWidth()), qRound(printer.ScaleHeight()));
        fr.hdc = &printer;
        fr.hdcTarget = &printer;
        fr.cpMin = 0;
        fr.cpMax = -1;

        RTB->FinishLoading();
        PagedTextLayout layout(RTB->document());
        const int length = layout.Length();
        for (;;) {
            // Renders straight onto the printer and returns the first character not yet placed.
            const int next = layout.FormatRange(true, fr);
            // Stops when every character is placed, or when a page made no progress and would
            // otherwise repeat forever.
            if (next >= length || next <= fr.cpMin)
                break;
            fr.cpMin = next;
            printer.NewPage();
            printer.Print(QStringLiteral(" "));
        }
        printer.EndDoc();
        layout.Free();
    } catch (...) {
        // The caught exception is recorded in Err so that its number can pick the message.
        Err::SetFromCurrentException();
        if (Err::Number() == PrinterErrorNumber) {
            platform::desktop::MessageBox::Show(
                modMain::MessageOwner(),
                QStringLiteral("Before you can print, you need to install a printer") + CRLF +
                    QStringLiteral("To do this, click Start, point to Settings, Click Printers, "
                                   "and double-click Add Printer."),
                48, modMain::ProductName);
        } else {
            platform::desktop::MessageBox::Show(modMain::MessageOwner(),
                                                Err::Description() + QLatin1Char(' ') +
                                                    QString::number(Err::Number()) +
                                                    QStringLiteral(" PrintRTF"),
                                                16, modMain::ProductName);
        }
    }
}

} // namespace modRTB
