#pragma once

class QTextEdit;
class frmPreview;

// Printing and the print preview of a rich-text box. Margins are twips from the paper's
// edges. Both report their own failures (a missing printer among them) and return.
namespace modRTB {

// Prints the box's document on the desktop's default printer, page after page, and hands the
// job to the print service.
void PrintRTF(QTextEdit* RTB, int LeftMarginWidth, int TopMarginHeight, int RightMarginWidth,
              int BottomMarginHeight);

// Lays the document out on one preview page per printed page and shows the preview window
// beside the main window. printerSetting is the printer's orientation (1 portrait, 2
// landscape) used to measure the paper.
void PreviewRTF(QTextEdit* RTB, double LeftMargin, double TopMargin, double RightMargin,
                double BottomMargin, short printerSetting);

// The preview window while it is open (null otherwise).
frmPreview* CurrentPreview();

} // namespace modRTB
