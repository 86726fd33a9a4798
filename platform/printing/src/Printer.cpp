/*
 * Prints through CUPS: a Printer picks the default destination and that destination's paper when
 * it is constructed, measures the page in twips and in a chosen scale mode, and draws onto a PDF
 * file that is sent to the destination as one job. The first drawing call (hDC, DrawSlice, Print,
 * NewPage) starts the document: it creates a temporary PDF file, a QPrinter writing to it and a
 * QPainter on that device. EndDoc ends the painter and submits the file, while KillDoc and the
 * destructor discard it. layout_ is the shared page geometry; it is copied into the device when
 * the document starts and cannot change afterwards. Failures throw platform::NumberedError.
 */
#include "platform/printing/Printer.h"

#include "platform/NumberedError.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cups/cups.h>

namespace platform::printing {

namespace {

// Twips per inch: 20 twips per point times 72 points per inch. Every scale mode converts through
// this base unit.
constexpr double TwipsPerInch = 1440.0;

// The default destination's name, or the first one's; empty when there is none. The
// server is looked up afresh each time (CUPS_SERVER, client.conf), so a printer installed
// while the program runs is found.
QString DefaultDestination() {
    // Passing nullptr makes CUPS use its default server again, so CUPS_SERVER and client.conf are
    // reread instead of reusing a server cached from an earlier call.
    cupsSetServer(nullptr);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    // Takes the first destination until one marked default turns up. With [A, B(default)], name
    // becomes A, then B, and the loop stops.
    for (int i = 0; i < count; ++i) {
        if (dests[i].is_default || name.isEmpty())
            name = QString::fromUtf8(dests[i].name);
        if (dests[i].is_default)
            break;
    }
    // The array is freed on every path, including when count is 0.
    cupsFreeDests(count, dests);
    return name;
}

// The printer's default paper with its unprintable borders as the margins.
QPageLayout PrinterPageLayout(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // A null info means Qt's printer list does not know the name, so the locale's paper is used
    // instead.
    if (!info.isNull()) {
        // A native QPrinter is made only to read the destination's default page layout and its
        // minimum margins.
        QPrinter native(info, QPrinter::HighResolution);
        QPageLayout layout = native.pageLayout();
        layout.setUnits(QPageLayout::Point);
        layout.setMinimumMargins(layout.minimumMargins());
        // Setting the margins to the unprintable borders makes the paint rect everything the
        // printer can reach.
        layout.setMargins(layout.minimumMargins());
        if (layout.isValid())
            return layout;
    }
    // Locales not on the metric system get Letter and the others get A4, in both cases with no
    // margins.
    const bool letter = QLocale().measurementSystem() != QLocale::MetricSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                       QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

} // namespace

// Fail throws from the constructor when no destination exists, so a constructed Printer always has
// a non-empty name_.
Printer::Printer() : documentName_(QStringLiteral("Document")) {
    name_ = DefaultDestination();
    if (name_.isEmpty()) {
        // A status above IPP_STATUS_OK_EVENTS_COMPLETE is a real error, such as an unreachable
        // scheduler, and its text is reported. Otherwise the destination list was simply empty.
        const QString why = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                                ? QString::fromUtf8(cupsLastErrorString())
                                : QStringLiteral("no printer is installed");
        Fail(why);
    }
    layout_ = PrinterPageLayout(name_);
}

Printer::~Printer() {
    // An unfinished document is discarded and never sent to the printer.
    KillDoc();
}

void Printer::Fail(const QString& why) const {
    throw platform::NumberedError(PrinterErrorNumber, "Printer error: " + why.toStdString(),
                                  "Printer");
}

int Printer::Resolution() const {
    // Returns 1200 before a document is started, so measurements work without a device.
    return device_ ? device_->resolution() : 1200;
}

// Gives how many units of the mode make one twip; twips and unknown modes give 1. At 1200 dpi,
// vbPixels gives 1200 / 1440 ≈ 0.833.
double Printer::UnitsPerTwip(int mode) const {
    switch (mode) {
    case vbPoints:
        return 1.0 / 20.0;
    case vbPixels:
        return Resolution() / TwipsPerInch;
    case vbInches:
        return 1.0 / TwipsPerInch;
    case vbMillimeters:
        return 25.4 / TwipsPerInch;
    default:
        return 1.0;
    }
}

void Printer::SetScaleMode(int mode) {
    switch (mode) {
    case vbTwips:
    case vbPoints:
    case vbPixels:
    case vbInches:
    case vbMillimeters:
        scaleMode_ = mode;
        return;
    default:
        // Only the five listed modes are accepted. Any other mode throws error 380 and leaves
        // scaleMode_ unchanged.
        throw platform::NumberedError(380, "Invalid property value", "Printer");
    }
}

int Printer::Orientation() const {
    return layout_.orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
}

void Printer::SetOrientation(int orientation) {
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        throw platform::NumberedError(380, "Invalid property value", "Printer");
    // The layout is copied into the device when the document starts, so a change now would not
    // reach the pages being drawn.
    if (device_)
        Fail(QStringLiteral("the page setting cannot change while a document is printed"));
    layout_.setOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
}

double Printer::Width() const {
    // This is the full paper size, margins included, in twips: points times 20, so 612 points
    // become 12240.
    return layout_.fullRect(QPageLayout::Point).width() * 20.0;
}

double Printer::Height() const {
    return layout_.fullRect(QPageLayout::Point).height() * 20.0;
}

double Printer::ScaleWidth() const {
    return layout_.paintRect(QPageLayout::Point).width() * 20.0 * UnitsPerTwip(scaleMode_);
}

double Printer::ScaleHeight() const {
    return layout_.paintRect(QPageLayout::Point).height() * 20.0 * UnitsPerTwip(scaleMode_);
}

double Printer::ScaleX(double value, int fromScale, int toScale) const {
    // Converts through twips: the value is divided by the source mode's units per twip and
    // multiplied by the target's. A zero toScale means the current mode, so ScaleX(1440, vbTwips,
    // vbInches) gives 1440 / 1 × 1/1440 = 1.
    return value / UnitsPerTwip(fromScale) * UnitsPerTwip(toScale ? toScale : scaleMode_);
}

double Printer::ScaleY(double value, int fromScale, int toScale) const {
    return ScaleX(value, fromScale, toScale);
}

int Printer::GetDeviceCaps(int index) const {
    const int dpi = Resolution();
    // All measures are in pixels at Resolution(). The offsets are how far the printable area lies
    // inside the paper, and unknown indexes give 0.
    const QRect full = layout_.fullRectPixels(dpi);
    const QRect paint = layout_.paintRectPixels(dpi);
    switch (index) {
    case HORZRES:
        return paint.width();
    case VERTRES:
        return paint.height();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case PHYSICALWIDTH:
        return full.width();
    case PHYSICALHEIGHT:
        return full.height();
    case PHYSICALOFFSETX:
        return paint.left() - full.left();
    case PHYSICALOFFSETY:
        return paint.top() - full.top();
    default:
        return 0;
    }
}

QPainter* Printer::hDC() {
    // Starts the document on the first call and returns the same painter on every later call until
    // EndDoc or KillDoc.
    if (painter_)
        return painter_.get();
    file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                             QStringLiteral("/parlavox-print-XXXXXX.pdf"));
    if (!file_->open())
        Fail(QStringLiteral("cannot write the print file: ") + file_->errorString());
    // The file is opened only to create it under a unique name, then closed so QPrinter can write
    // to that path. The QTemporaryFile keeps the name and removes the file when it is destroyed.
    file_->close();
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_->setOutputFormat(QPrinter::PdfFormat);
    device_->setOutputFileName(file_->fileName());
    device_->setPageLayout(layout_);
    // With full page off, painter coordinates start at the paint rect's corner, inside the
    // margins.
    device_->setFullPage(false);
    device_->setDocName(documentName_);
    device_->setCreator(QStringLiteral("Parlavox"));
    painter_ = std::make_unique<QPainter>();
    // When begin fails, the painter and device are dropped, so the next call starts again from
    // scratch.
    if (!painter_->begin(device_.get())) {
        painter_.reset();
        device_.reset();
        Fail(QStringLiteral("cannot start the document"));
    }
    pages_ = 1;
    return painter_.get();
}

void Printer::DrawSlice(const PageSlice& slice) {
    QPainter* painter = hDC();
    // Slices are measured in twips; this factor turns twips into device pixels.
    slice.Draw(*painter, Resolution() / TwipsPerInch);
}

void Printer::Print(const QString& text) {
    QPainter* painter = hDC();
    // Device pixels per scale unit: with inches at 1200 dpi this is 1200 / 1440 / (1/1440) = 1200.
    const double perUnit = Resolution() / TwipsPerInch / UnitsPerTwip(scaleMode_);
    const QFontMetricsF metrics(painter->font(), device_.get());
    // CurrentY is the top of the line; adding the font's ascent gives the baseline that drawText
    // expects.
    const QPointF at(CurrentX * perUnit, CurrentY * perUnit + metrics.ascent());
    painter->drawText(at, text);
    // Works like a line feed: the next Print starts at the left edge one line lower, measured in
    // scale units.
    CurrentX = 0;
    CurrentY += metrics.lineSpacing() / perUnit;
}

void Printer::NewPage() {
    hDC();
    if (!device_->newPage())
        Fail(QStringLiteral("cannot start a new page"));
    ++pages_;
    CurrentX = 0;
    CurrentY = 0;
}

int Printer::EndDoc() {
    // When nothing was drawn there is no job, and 0 is returned.
    if (!painter_)
        return 0;
    // The painter is ended before submitting, so the PDF has been written out when CUPS reads the
    // path.
    painter_->end();
    painter_.reset();
    device_.reset();
    const QByteArray path = QFile::encodeName(file_->fileName());
    const QByteArray printer = name_.toUtf8();
    const QByteArray title = documentName_.toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), path.constData(),
                                   title.constData(), 0, nullptr);
    // State is reset before any failure is thrown, so the Printer can start a new document either
    // way.
    file_.reset();
    pages_ = 0;
    CurrentX = 0;
    CurrentY = 0;
    // A job number of 0 means CUPS refused the file, and its last error string says why.
    if (job == 0)
        Fail(QString::fromUtf8(cupsLastErrorString()));
    return job;
}

void Printer::KillDoc() {
    // abort is called only while a painter is open. The device and file are dropped either way, so
    // KillDoc does nothing harmful when no document is open.
    if (painter_) {
        device_->abort();
        painter_->end();
    }
    painter_.reset();
    device_.reset();
    file_.reset();
    pages_ = 0;
}

} // namespace platform::printing
