#pragma once

#include "platform/printing/PageSlice.h"

#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QTemporaryFile;

namespace platform::printing {

// Raised when the printer reports an error: no printer installed, the print service out
// of reach, a job the service refused.
inline constexpr long PrinterErrorNumber = 482;

// Units of ScaleMode and ScaleX / ScaleY.
enum ScaleModes { vbTwips = 1, vbPoints = 2, vbPixels = 3, vbInches = 5, vbMillimeters = 6 };

// Device queries by the numbers the program asks with.
enum DeviceCaps {
    HORZRES = 8,
    VERTRES = 10,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

// Page settings: 1 portrait, 2 landscape.
enum Orientations { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// The desktop's default printer. A document is drawn page by page at the printer's
// resolution into a PDF file, which EndDoc hands to the print service (CUPS) as one job
// and returns: the printing itself goes on in the service. Drawing starts at the top-left
// corner of the printable area; the unprintable borders are the physical offsets.
class Printer : public DrawingSurface {
public:
    // Opens the default printer (the first one when none is marked default). Raises
    // PrinterErrorNumber when there is no printer or the print service cannot be reached.
    Printer();
    ~Printer() override;

    QString DeviceName() const { return name_; }
    // The job's title in the print queue.
    void SetDocumentName(const QString& name) { documentName_ = name; }

    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);
    int Orientation() const;
    // Changes the page orientation; only before anything is drawn.
    void SetOrientation(int orientation);

    // The paper, in twips.
    double Width() const;
    double Height() const;
    // The printable area, in ScaleMode units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Converts a length between units (ScaleModes); toScale 0 means ScaleMode.
    double ScaleX(double value, int fromScale, int toScale = 0) const;
    double ScaleY(double value, int fromScale, int toScale = 0) const;
    int GetDeviceCaps(int index) const;

    // Text at the current position (CurrentX, CurrentY in ScaleMode units); then the
    // position moves to the start of the next line.
    void Print(const QString& text);
    double CurrentX = 0;
    double CurrentY = 0;

    // The current page's drawing context, in device pixels from the printable area's
    // top-left corner. Starts the document when needed.
    QPainter* hDC();
    // Draws a laid-out page slice on the current page (the surface of a paged layout request).
    void DrawSlice(const PageSlice& slice) override;
    void NewPage();
    // Ends the document and hands it to the print service. Returns the job's number (0 when
    // nothing was drawn). Raises PrinterErrorNumber when the service refuses the job.
    int EndDoc();
    // Drops the document; nothing is printed.
    void KillDoc();

    // The pages drawn so far in the current document.
    int PageCount() const { return pages_; }

private:
    double UnitsPerTwip(int mode) const;
    int Resolution() const;
    [[noreturn]] void Fail(const QString& why) const;

    QString name_;
    QString documentName_;
    QPageLayout layout_;
    int scaleMode_ = vbTwips;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QPrinter> device_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
};

} // namespace platform::printing
