// The paged layout request and the printer's refusal when no printer can be reached.
#include "platform/NumberedError.h"
#include "platform/printing/PagedTextLayout.h"
#include "platform/printing/Printer.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace platform::printing;

namespace {

// Keeps the slices drawn on it, like a preview page.
struct RecordingSurface : DrawingSurface {
    // Holds every slice passed to DrawSlice, in order, one per drawn page.
    std::vector<PageSlice> slices;
    void DrawSlice(const PageSlice& slice) override { slices.push_back(slice); }
};

QString Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1 of the document").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(QLatin1Char('\n'));
}

// Runs the request page after page the way printing does; returns each page's first character.
QList<int> Paginate(PagedTextLayout& layout, QRect rc, RecordingSurface* surface = nullptr) {
    FormatRange fr;
    fr.rc = rc;
    fr.hdc = surface;
    QList<int> starts;
    for (;;) {
        // A page's start is recorded before the page is laid out, so even an empty document yields
        // one start, 0.
        starts << fr.cpMin;
        // Draws when a surface is given; otherwise it only measures.
        const int next = layout.FormatRange(surface != nullptr, fr);
        // Stops at the end of the text, or when the layout fails to advance, which would otherwise
        // loop forever.
        if (next >= layout.Length() || next <= fr.cpMin)
            break;
        fr.cpMin = next;
    }
    return starts;
}

// The height of one line of the document in twips.
double LineHeight(PagedTextLayout& layout) {
    FormatRange fr;
    // A rect 1 twip tall holds only the first line, so the slice's height is the height of one
    // line.
    fr.rc = QRect(0, 0, 10000, 1);
    layout.FormatRange(false, fr);
    return layout.LastSlice().Bottom - layout.LastSlice().Top;
}

} // namespace

class tst_PagedLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A fixed font and size keep line heights the same from run to run.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(12);
        font_ = font;
    }

    void pagesHoldWholeLinesInOrder_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("perPage");
        // For 50 lines at 20 a page, the pages hold 20, 20 and 10 lines; 60 lines fill three pages
        // exactly; with room for less than one line, each line gets its own page.
        QTest::newRow("three pages, last one partial") << 50 << 20;
        QTest::newRow("ends exactly at a page's end") << 60 << 20;
        QTest::newRow("one line") << 1 << 20;
        QTest::newRow("line taller than the page") << 3 << 0;
    }
    void pagesHoldWholeLinesInOrder() {
        QFETCH(int, lines);
        QFETCH(int, perPage);
        QTextDocument doc;
        doc.setDefaultFont(font_);
        doc.setPlainText(Lines(lines));
        PagedTextLayout layout(&doc);
        const double line = LineHeight(layout);
        QVERIFY(line > 0);
        // Room for perPage lines and a little, never for one more.
        const int height = perPage ? int(line * perPage + line / 2) : int(line / 2);
        RecordingSurface surface;
        const QList<int> starts = Paginate(layout, QRect(720, 720, 10800, height), &surface);

        // Ceiling division: (50 + 19) / 20 = 3. With perPage 0, every line is its own page.
        const int expectedPages = perPage ? (lines + perPage - 1) / perPage : lines;
        QCOMPARE(starts.size(), expectedPages);
        QCOMPARE(int(surface.slices.size()), expectedPages);
        for (int p = 0; p < starts.size(); ++p) {
            // Page p begins with line p × perPage, or with line p when each line has a page to
            // itself.
            const int firstLine = p * std::max(perPage, 1);
            QCOMPARE(starts[p], doc.findBlockByNumber(firstLine).position());
            QCOMPARE(surface.slices[size_t(p)].RenderRect, QRect(720, 720, 10800, height));
            // A slice may be taller than the rect only when a single line alone is taller.
            QVERIFY(surface.slices[size_t(p)].Bottom - surface.slices[size_t(p)].Top <=
                    std::max(double(height), line));
        }
    }

    void emptyDocumentIsOnePage() {
        QTextDocument doc;
        PagedTextLayout layout(&doc);
        QCOMPARE(layout.Length(), 0);
        RecordingSurface surface;
        QCOMPARE(Paginate(layout, QRect(0, 0, 10000, 10000), &surface), QList<int>{0});
    }

    void pageBreakBeforeStartsANewPage() {
        QTextDocument doc;
        doc.setDefaultFont(font_);
        doc.setPlainText(Lines(6));
        QTextCursor cursor(doc.findBlockByNumber(2));
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.mergeBlockFormat(format);
        PagedTextLayout layout(&doc);
        // The page is tall enough for all six lines, so only the break before the third block
        // splits them.
        const QList<int> starts = Paginate(layout, QRect(0, 0, 10000, 100000));
        QCOMPARE(starts, (QList<int>{0, doc.findBlockByNumber(2).position()}));
    }

    void measuringDrawsNothing() {
        QTextDocument doc;
        doc.setPlainText(Lines(5));
        PagedTextLayout layout(&doc);
        RecordingSurface surface;
        FormatRange fr;
        fr.rc = QRect(0, 0, 10000, 100000);
        fr.hdc = &surface;
        // Measuring returns where the next page would begin without drawing anything. All five
        // lines fit, so it returns the document's length.
        QCOMPARE(layout.FormatRange(false, fr), layout.Length());
        QVERIFY(surface.slices.empty());
        QCOMPARE(layout.FormatRange(true, fr), layout.Length());
        QCOMPARE(int(surface.slices.size()), 1);
    }

    void editsAfterFreeAreLaidOutAfresh() {
        QTextDocument doc;
        doc.setDefaultFont(font_);
        doc.setPlainText(Lines(10));
        PagedTextLayout layout(&doc);
        const double line = LineHeight(layout);
        const QRect rc(0, 0, 10000, int(line * 4.5));
        // Room for 4.5 lines holds 4 lines, so 10 lines need 3 pages and 20 lines need 5.
        QCOMPARE(Paginate(layout, rc).size(), 3);
        // Free drops the layout of the old text, so the next Paginate lays out the 20 new lines.
        layout.Free();
        doc.setPlainText(Lines(20));
        QCOMPARE(Paginate(layout, rc).size(), 5);
    }

    void noPrinterIsError482_data() {
        QTest::addColumn<QByteArray>("server");
        QTest::newRow("no scheduler at that socket") << QByteArray("/nonexistent/cups.sock");
        QTest::newRow("no scheduler on that port") << QByteArray("127.0.0.1:9");
    }
    void noPrinterIsError482() {
        QFETCH(QByteArray, server);
        const QByteArray saved = qgetenv("CUPS_SERVER");
        // Printer's constructor looks the server up again, so this variable takes effect for it.
        qputenv("CUPS_SERVER", server);
        // Stays 0 when no exception is thrown, which makes the comparison fail.
        long number = 0;
        try {
            Printer printer;
        } catch (const platform::NumberedError& e) {
            number = e.Number();
        }
        // The variable is restored before the comparison, because a failing QCOMPARE returns from
        // the function.
        if (saved.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", saved);
        QCOMPARE(number, PrinterErrorNumber);
    }

private:
    QFont font_;
};

QTEST_MAIN(tst_PagedLayout)
#include "tst_PagedLayout.moc"
