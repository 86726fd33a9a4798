// Printing to a real print queue and the print preview window. The printing cases need the
// PDF queue that scripts/cups-pdf-queue.sh makes the default printer; they skip without it.
#include "core/modMain.h"
#include "editor/modRTBPrint.h"
#include "shell/Form1.h"
#include "editor/frmPreview.h"
#include "platform/desktop/MessageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/Twips.h"
#include "support/DesktopScript.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using platform::desktop::MessageBox;

namespace {

// The folder where the PDF queue writes each printed job.
const QString QueueFolder = QStringLiteral("/var/spool/parlavox-pdf");

// Returns only standard output. A program that cannot start, or runs past a minute, gives an empty
// string.
QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Both the queue's folder and the default destination named by lpstat -d are required.
bool QueueReady() {
    return QFileInfo(QueueFolder).isDir() &&
           Run(QStringLiteral("lpstat"), {QStringLiteral("-d")}).contains(QLatin1String("ParlavoxPDF"));
}

QString LineText(int n) {
    return QStringLiteral("Line %1 of the letter").arg(n, 3, 10, QLatin1Char('0'));
}

// A mark no other print job carries, so the PDF that arrives is known to be this job's.
// Digits only: letter pairs such as "ff" may come back from the PDF as one ligature.
QString JobMark() {
    // 64 random bits written as decimal digits after "job".
    return QStringLiteral("job") + QString::number(QRandomGenerator::system()->generate64());
}

// A document of known lines in a fixed font; the first line ends with `mark` when one is given.
void FillEditor(platform::richtext::RichTextBox* box, int lines, const QString& mark = {}) {
    // With zero lines the text is empty and no mark is added.
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << LineText(i);
    if (!text.isEmpty() && !mark.isEmpty())
        text.first() += QLatin1Char(' ') + mark;
    box->setPlainText(text.join(QLatin1Char('\n')));
    // The whole document gets one family at 12 pt, so the 130-line document fills the three pages
    // the tests expect.
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(12);
    all.mergeCharFormat(format);
}

// Scoped CUPS_SERVER, so a test can play a machine without any printer.
class CupsServer {
public:
    // qgetenv returns a null array when the variable is unset, which the destructor uses to unset
    // rather than set it empty.
    explicit CupsServer(const QByteArray& server) : saved_(qgetenv("CUPS_SERVER")) {
        qputenv("CUPS_SERVER", server);
    }
    ~CupsServer() {
        if (saved_.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", saved_);
    }

private:
    QByteArray saved_;
};

// The complete PDF in the queue's folder whose text carries `mark`, or empty after a minute.
// Files made before `since` belong to other jobs and are not read.
QString AwaitPrintedPdf(const QDateTime& since, const QString& mark) {
    // Keys are path@size, so a file that grows after being read without the mark is read again.
    QSet<QString> readWithoutMark;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        // QDir::Time sorts newest first, so the loop can stop at the first file older than the
        // start.
        const QFileInfoList files = QDir(QueueFolder).entryInfoList(
            {QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QFileInfo& file : files) {
            // One second of slack before `since`, so a file stamped just before the start is still
            // read.
            if (file.lastModified() < since.addSecs(-1))
                break;
            const QString key =
                file.absoluteFilePath() + QLatin1Char('@') + QString::number(file.size());
            if (readWithoutMark.contains(key))
                continue;
            QFile pdf(file.absoluteFilePath());
            // A file counts as complete only when its last 16 bytes contain "%%EOF"; files of 16
            // bytes or fewer are skipped.
            if (!pdf.open(QIODevice::ReadOnly) || pdf.size() <= 16 || !pdf.seek(pdf.size() - 16) ||
                !pdf.readAll().contains("%%EOF"))
                continue; // still being written
            if (Run(QStringLiteral("pdftotext"), {pdf.fileName(), QStringLiteral("-")})
                    .contains(mark))
                return pdf.fileName();
            readWithoutMark.insert(key);
        }
        QTest::qWait(100);
    }
    return {};
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        // After loading, so the form's own setup has run before the messenger is replaced; record
        // clearing follows so only the test's messages remain.
        modMain::SetAgentMessenger({[] { return QStringLiteral("0"); }, {}});
        script_->clearRecords();
    }
    void cleanup() {
        // Any preview left open is deleted before the form it belongs to.
        if (frmPreview* preview = modRTB::CurrentPreview())
            delete preview;
        form_.reset();
        script_.reset();
    }

    void threePagesArriveAsAPdfWithEveryLineInOrder() {
        if (!QueueReady())
            QSKIP("no PDF print queue (scripts/cups-pdf-queue.sh makes one)");
        const int lines = 130;
        const QString mark = JobMark();
        FillEditor(form_->Editor->RichTextBox2, lines, mark);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        frmPreview* preview = modRTB::CurrentPreview();
        QVERIFY(preview);
        // 130 lines make three preview pages, which the printed PDF must match.
        QCOMPARE(preview->SurfaceCount(), 3);

        const QDateTime start = QDateTime::currentDateTime();
        modRTB::PrintRTF(form_->Editor->RichTextBox2, 720, 720, 720, 720);
        // Printing must not show any message box.
        QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).prompt));

        const QString pdf = AwaitPrintedPdf(start, mark);
        QVERIFY2(!pdf.isEmpty(), "this job's PDF did not arrive from the print queue");
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        // \b keeps "Pages: 30" from passing as three pages.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))),
                 qPrintable(info));
        const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        qsizetype at = 0;
        // Each line is searched from just after the previous hit, so every line must be present
        // and in order.
        for (int i = 1; i <= lines; ++i) {
            const qsizetype found = text.indexOf(LineText(i), at);
            QVERIFY2(found >= 0, qPrintable(LineText(i) + QStringLiteral(" missing or out of order")));
            at = found + 1;
        }
    }

    void withoutAnyPrinterBothCommandsSayHowToInstallOne() {
        // A socket path that does not exist leaves no printer to find for the rest of the slot.
        CupsServer none("/nonexistent/parlavox/cups.sock");
        FillEditor(form_->Editor->RichTextBox2, 3);
        modRTB::PrintRTF(form_->Editor->RichTextBox2, 720, 720, 720, 720);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        const auto shown = MessageBox::shown();
        // Print's message comes first, then Preview's, and no preview window is made.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].prompt, QStringLiteral("Before you can print, you need to install a printer\r\n"
                                                 "To do this, click Start, point to Settings, Click "
                                                 "Printers, and double-click Add Printer."));
        QCOMPARE(shown[0].code, 48);
        QCOMPARE(shown[0].title, QStringLiteral("Parlavox"));
        QCOMPARE(shown[1].prompt, QStringLiteral("Make sure that you have a printer installed."));
        QCOMPARE(shown[1].code, 0);
        QCOMPARE(shown[1].title, QStringLiteral("Printer Error"));
        QVERIFY(!modRTB::CurrentPreview());
    }

    void previewPagesFollowEachOther_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        // An empty document still gives one page.
        QTest::newRow("empty document") << 0 << 1;
        QTest::newRow("one line") << 1 << 1;
        QTest::newRow("three pages") << 130 << 3;
    }
    void previewPagesFollowEachOther() {
        if (!QueueReady())
            QSKIP("the preview measures the default printer's paper; no printer here");
        QFETCH(int, lines);
        QFETCH(int, pages);
        if (lines)
            FillEditor(form_->Editor->RichTextBox2, lines);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        frmPreview* preview = modRTB::CurrentPreview();
        QVERIFY(preview);
        QCOMPARE(preview->SurfaceCount(), pages);
        QCOMPARE(preview->tabPreview->count(), pages);
        const QTextDocument* doc = form_->Editor->RichTextBox2->document();
        int expectedFirst = 0;
        for (int p = 0; p < pages; ++p) {
            QCOMPARE(preview->tabPreview->tabText(p), QStringLiteral("Page %1").arg(p + 1));
            const PreviewPage& page = preview->Surface(p);
            QCOMPARE(page.FirstCharacter(), expectedFirst);
            // Pages break between lines, never inside one.
            QCOMPARE(doc->findBlock(page.FirstCharacter()).position(), page.FirstCharacter());
            expectedFirst = page.EndCharacter();
        }
        // The last page ends at characterCount() - 1, since the document counts one final
        // separator. An empty document has a count of 1, giving 0.
        QCOMPARE(expectedFirst, std::max(0, doc->characterCount() - 1));
    }

    void zoomStepsAndTheirEnds() {
        if (!QueueReady())
            QSKIP("the preview measures the default printer's paper; no printer here");
        FillEditor(form_->Editor->RichTextBox2, 10);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        frmPreview* preview = modRTB::CurrentPreview();
        QVERIFY(preview);
        QComboBox* list = preview->cboPercent;
        // 18 entries run from 200% down to 30% in steps of 10: (200 − 30) / 10 + 1.
        QCOMPARE(list->count(), 18);
        QCOMPARE(list->itemText(0), QStringLiteral("200%"));
        QCOMPARE(list->itemText(17), QStringLiteral("30%"));
        QCOMPARE(list->currentText(), QStringLiteral("100%"));
        const PreviewPage& paper = preview->Surface(0);
        // At 100% the page surface has the paper's own size in twips; at 50% it is half.
        QCOMPARE(Twips::Width(preview->picChild), paper.Width());
        QCOMPARE(Twips::Height(preview->picChild), paper.Height());

        list->setCurrentIndex(list->findText(QStringLiteral("50%")));
        QCOMPARE(preview->Zoom(), short(50));
        QCOMPARE(Twips::Width(preview->picChild), paper.Width() / 2);
        QCOMPARE(Twips::Height(preview->picChild), paper.Height() / 2);

        list->setCurrentIndex(0);
        // Button 1 zooms in by 10 and button 2 zooms out by 10. The zoom stays within 30 to 200,
        // and the list stays at its end entry.
        QTest::mouseClick(preview->btnPreview[1], Qt::LeftButton);
        QCOMPARE(preview->Zoom(), short(200));
        QCOMPARE(list->currentIndex(), 0);
        QTest::mouseClick(preview->btnPreview[2], Qt::LeftButton);
        QCOMPARE(preview->Zoom(), short(190));
        list->setCurrentIndex(17);
        QTest::mouseClick(preview->btnPreview[2], Qt::LeftButton);
        QCOMPARE(preview->Zoom(), short(30));
        QCOMPARE(list->currentIndex(), 17);
        QTest::mouseClick(preview->btnPreview[1], Qt::LeftButton);
        QCOMPARE(preview->Zoom(), short(40));
    }

    void tabsShowTheirPagesAndActivationShowsPageOne() {
        if (!QueueReady())
            QSKIP("the preview measures the default printer's paper; no printer here");
        FillEditor(form_->Editor->RichTextBox2, 130);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        frmPreview* preview = modRTB::CurrentPreview();
        QVERIFY(preview);
        preview->cboPercent->setCurrentIndex(preview->cboPercent->findText(QStringLiteral("150%")));
        preview->vscPreview->setValue(600);
        preview->tabPreview->setCurrentIndex(2);
        // Selecting tab 2 shows the third page's surface; at 150% the width is 3/2 of the paper's,
        // and the scroll value moves the surface up by 600 twips.
        QCOMPARE(preview->picChild->Picture().FirstCharacter(), preview->Surface(2).FirstCharacter());
        QCOMPARE(Twips::Width(preview->picChild), preview->Surface(0).Width() * 3 / 2);
        QCOMPARE(Twips::Top(preview->picChild), -600);
        // Activation goes back to page one and to the top.
        preview->Form_Activate();
        QCOMPARE(preview->picChild->Picture().FirstCharacter(), 0);
        QCOMPARE(Twips::Top(preview->picChild), 0);
    }

    void closingDiscardsThePagesAndReopeningStartsAfresh() {
        if (!QueueReady())
            QSKIP("the preview measures the default printer's paper; no printer here");
        FillEditor(form_->Editor->RichTextBox2, 130);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        QPointer<frmPreview> first = modRTB::CurrentPreview();
        QVERIFY(first);
        // Close destroys the window itself, so the QPointer becomes null and CurrentPreview is
        // cleared.
        QTest::mouseClick(first->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(!first);
        QVERIFY(!modRTB::CurrentPreview());

        FillEditor(form_->Editor->RichTextBox2, 5);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        frmPreview* second = modRTB::CurrentPreview();
        QVERIFY(second);
        // The new window reflects only the 5-line document: one page, and zoom back at 100%.
        QCOMPARE(second->SurfaceCount(), 1);
        QCOMPARE(second->tabPreview->count(), 1);
        QCOMPARE(second->cboPercent->currentText(), QStringLiteral("100%"));
    }

    void printFromThePreviewSendsTheJobAndCloses() {
        if (!QueueReady())
            QSKIP("no PDF print queue (scripts/cups-pdf-queue.sh makes one)");
        const QString mark = JobMark();
        FillEditor(form_->Editor->RichTextBox2, 3, mark);
        modRTB::PreviewRTF(form_->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        QPointer<frmPreview> preview = modRTB::CurrentPreview();
        QVERIFY(preview);
        const QDateTime start = QDateTime::currentDateTime();
        // Button 0 sends the job and closes the window.
        QTest::mouseClick(preview->btnPreview[0], Qt::LeftButton);
        QTRY_VERIFY(!preview);
        const QString pdf = AwaitPrintedPdf(start, mark);
        QVERIFY2(!pdf.isEmpty(), "this job's PDF did not arrive from the print queue");
        const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // The first and last lines must both be in this job's PDF.
        QVERIFY(text.contains(LineText(1)) && text.contains(LineText(3)));
    }

private:
    // Made in init and reset in cleanup, so every slot starts with a fresh form and fresh records.
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
};

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
