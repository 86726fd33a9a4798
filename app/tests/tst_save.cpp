// The Save page: each format written through the save dialog, cancelling, failures that
// keep the earlier file, the conversion library loaded at its first use, and where the
// temporary text file goes.
#include "core/WritableDataFolder.h"
#include "core/modMain.h"
#include "shell/Form1.h"
#include "platform/desktop/MessageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "editor/EditorDocument.h"
#include "pages/save/SaveDialog.h"
#include "pages/save/SavePage.h"
#include "pages/save/VellixLibrary.h"
#include "shell/clsPages.h"
#include "support/DesktopScript.h"
#include "vellix/clsRTFEx.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::desktop::MessageBox;

namespace {

// Returns an empty array when the file cannot be opened, so a file that was never written compares
// equal to empty content instead of failing inside the helper.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits at most 60 seconds and returns only standard output. When the caller asks for the exit
// code, it gets -1 if the process did not end normally, so a crash never reads as success.
QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Makes a folder that cannot be written. Permission bits do not stop root, so a test run as
// root gives up the capabilities that pass over them meanwhile (this thread's effective
// set; the save runs on it). It stays root, so it still reaches everything its own user
// can, wherever the checkout is.
class ReadOnlyFolder {
public:
    // Takes away every write bit first. If the capability query fails, the permission bits are the
    // only lock. dropped_ becomes true only when one of the two bypass capabilities was really
    // held and the reduced set was accepted. The destructor then restores exactly when something
    // was changed.
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        // Both capability words are copied unchanged. Only the effective set of the first word is
        // edited, so the permitted and inheritable sets stay as they were and can be restored.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32, so they live in the first of the two 32-bit
        // words. That is why only reduced[0] is masked.
        constexpr __u32 bypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~bypass;
        dropped_ =
            (saved_[0].effective & bypass) != 0 && syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Restores the capabilities before the permissions. A failed restore aborts the run, because
    // the tests that follow would otherwise run with fewer rights than they expect. Owner write is
    // given back so the temporary directory that holds this folder can still be removed.
    ~ReadOnlyFolder() {
        if (dropped_ && syscall(SYS_capset, &header_, saved_) != 0)
            qFatal("cannot take back the test's own capabilities");
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString folder_;
    // Version 3 of the capability interface exchanges two data structs per call, which is why
    // saved_ and reduced each hold two entries.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

std::unique_ptr<QTemporaryDir> OpenTempDir() {
    return std::make_unique<QTemporaryDir>();
}

// Three lines joined by a bare LF. The text and PDF checks split on that LF, or turn it into CR
// LF, to build what they expect.
const QString Letter = QStringLiteral("Dear reader,\nthe price is 5 (five) euros.\nKind regards");
// Makes "price" bold and "5" red, so the RTF round trip and the HTML conversion have formatting to
// keep.
const QString FormattedLetter = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\f0\\fs20 Dear reader,\\par the \\b price\\b0  is \\cf1 5\\cf0  (five) "
    "euros.\\par Kind regards\\par}");

} // namespace

class SaveTest : public QObject {
    Q_OBJECT
private slots:
    // Order matters here. XDG_DATA_HOME and SettingsPath are set before Form1 is built and loaded,
    // so its data and settings resolve into the test's folders. The page is shown and the
    // shown-dialog flag and script records are cleared last, so each test's checks see only what
    // the test itself did.
    void init() {
        script_ = std::make_unique<DesktopScript>();
        data_ = std::make_unique<QTemporaryDir>();
        // Anyone may make their folders here, as in a user's own data folder.
        QFile::setPermissions(data_->path(), QFileDevice::Permissions(0x7777));
        qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
        modMain::SettingsPath = script_->configHome() + QStringLiteral("/settings.ini");
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        modMain::SetAgentMessenger({[] { return QStringLiteral("0"); }, {}});
        form_->Editor->RichTextBox2->setPlainText(Letter);
        form_->Pages->ShowPage(5);
        dir_ = OpenTempDir();
        SaveDialog::TakeShown();
        script_->clearRecords();
    }
    // The library file and the next dialog answer are process-wide settings, so they are reset
    // here or they would carry into the next test. The form goes before the script it was built
    // against.
    void cleanup() {
        VellixLibrary::SetLibraryFile({});
        SaveDialog::SetNextFileName(std::nullopt);
        form_.reset();
        script_.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    void choosingAFormatShowsItsOptions_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("pdfOptions");
        QTest::addColumn<QString>("filter");
        QTest::newRow("PDF") << 0 << true << "Adobe Acrobat Document (*.pdf)|*.pdf";
        QTest::newRow("Rich Text") << 1 << false << "RichText Files (*.rtf)|*.rtf";
        QTest::newRow("Text File") << 2 << false << "Text Files (*.txt)|*.txt";
        QTest::newRow("HTML") << 4 << false << "HTML Document (*.htm)|*.htm";
    }
    // The PDF-only labels, text boxes and lists are visible exactly when PDF is chosen. Label1[16]
    // behaves the other way round. SaveFormat is the chosen index and SaveFilter is the filter the
    // dialog receives.
    void choosingAFormatShowsItsOptions() {
        QFETCH(int, index);
        QFETCH(bool, pdfOptions);
        QFETCH(QString, filter);
        form_->Save->Option5[index]->click();
        QCOMPARE(form_->Save->SaveFormat, short(index));
        QCOMPARE(form_->Save->SaveFilter, filter);
        for (int label : {21, 22, 23, 24, 27, 28, 29, 30})
            QCOMPARE(!form_->Save->Label1[label]->isHidden(), pdfOptions);
        for (QLineEdit* box : form_->Save->Text4)
            QCOMPARE(!box->isHidden(), pdfOptions);
        for (QComboBox* list : form_->Save->cmbPDF)
            QCOMPARE(!list->isHidden(), pdfOptions);
        QCOMPARE(!form_->Save->Label1[16]->isHidden(), !pdfOptions);
    }

    // The editor's LF line ends come out as CR LF in UTF-8. A successful save shows no message
    // box.
    void textIsTheEditorsTextWithCrLf() {
        form_->Save->Option5[2]->click();
        const QString path = dir_->filePath(QStringLiteral("letter.txt"));
        SaveDialog::SetNextFileName(path);
        form_->Save->Corvel4_Click();
        QCOMPARE(SaveDialog::LastFilter(), QStringLiteral("Text Files (*.txt)|*.txt"));
        QCOMPARE(ReadAll(path), QString(Letter).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Reloads the saved file into a separate box and compares both the plain text and the RTF with
    // the editor. It then selects "price" to check that bold survived the round trip.
    void rtfReopensToTheSameDocument() {
        form_->Editor->RichTextBox2->SetTextRTF(FormattedLetter);
        form_->Save->Option5[1]->click();
        const QString path = dir_->filePath(QStringLiteral("letter.rtf"));
        SaveDialog::SetNextFileName(path);
        form_->Save->Corvel4_Click();
        QVERIFY(MessageBox::shown().isEmpty());
        platform::richtext::RichTextBox reopened;
        reopened.LoadFile(path);
        QCOMPARE(reopened.Text(), form_->Editor->RichTextBox2->Text());
        QCOMPARE(reopened.TextRTF(), form_->Editor->RichTextBox2->TextRTF());
        reopened.SetSelStart(reopened.Text().indexOf(QStringLiteral("price")));
        reopened.SetSelLength(5);
        QCOMPARE(reopened.SelBold(), std::optional<bool>(true));
    }

    // The expected body comes from the same conversion library applied to the editor's RTF. So
    // this checks how the page assembles the file (head, converted body, closing tags with CR LF),
    // not the converter. The prefix and "<b>price</b>" checks pin the head text and confirm that
    // formatting reaches the HTML.
    void htmlIsTheHeadAndTheConvertedRtf() {
        form_->Editor->RichTextBox2->SetTextRTF(FormattedLetter);
        form_->Save->Option5[4]->click();
        const QString path = dir_->filePath(QStringLiteral("letter.htm"));
        SaveDialog::SetNextFileName(path);
        form_->Save->Corvel4_Click();
        QVERIFY(MessageBox::shown().isEmpty());
        const std::string body =
            VellixLibrary::CreateRTFEx()->RTFEx(form_->Editor->RichTextBox2->TextRTF().toStdString(), {});
        const QByteArray expected = (SavePage::HtmlPageHead() + QString::fromStdString(body) +
                                     QStringLiteral("</body></html>\r\n"))
                                        .toUtf8();
        QCOMPARE(ReadAll(path), expected);
        QVERIFY(expected.startsWith("<html>\r\n<head>\r\n<meta name=\"GENERATOR\" "
                                    "content=\"Parlavox\">\r\n<title></title>\r\n</head>\r\n"
                                    "<body bgcolor=\"#FFFFFF\">\r\n"));
        QVERIFY(expected.contains("<b>price</b>"));
    }

    // Sizes are in points at 72 per inch: 8.5 × 72 = 612 and 11 × 72 = 792 for the default paper,
    // and 14 × 72 = 1008 for the wide one.
    void pdfWithDefaultsAndWithWidePaper_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("defaults: 8.5 by 11 inches") << 0 << "612 x 792";
        QTest::newRow("14 by 11 inches") << 2 << "1008 x 792";
    }
    // Paper and title are set before PDF is chosen and saved. qpdf --check must exit with 0,
    // pdfinfo must report the expected page size and title, and the raw file must name Courier at
    // size 10 with no rotation. Each line of the letter must appear in the layout text.
    void pdfWithDefaultsAndWithWidePaper() {
        QFETCH(int, paper);
        QFETCH(QString, size);
        form_->Save->cmbPDF[3]->setCurrentIndex(paper);
        form_->Save->Text4[3]->setText(QStringLiteral("A letter"));
        form_->Save->Option5[0]->click();
        const QString path = dir_->filePath(QStringLiteral("letter.pdf"));
        SaveDialog::SetNextFileName(path);
        form_->Save->Corvel4_Click();
        QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).prompt));
        int code = -1;
        Run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
        QCOMPARE(code, 0);
        const QString info = Run(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + size)),
                 qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+A letter"))));
        // [ \t]+ keeps the match on the Creator line itself. With \s+ an empty Creator field would
        // match across the line break into the next field's text.
        QVERIFY(!info.contains(QRegularExpression(QStringLiteral("Creator:[ \\t]+\\S"))));
        const QByteArray raw = ReadAll(path);
        QVERIFY(raw.contains("/BaseFont /Courier"));
        QVERIFY(raw.contains("/F1 10 Tf"));
        QVERIFY(raw.contains("/Rotate 0"));
        const QString text = Run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
        for (const QString& line : Letter.split(u'\n'))
            QVERIFY2(text.contains(line), qPrintable(text));
    }

    void cancellingWritesNothingAndSaysNothing_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("PDF") << 0;
        QTest::newRow("Rich Text") << 1;
        QTest::newRow("Text File") << 2;
        QTest::newRow("HTML") << 4;
    }
    // An empty file name makes the dialog report Cancel. The dialog must still have been shown, no
    // message must appear and nothing may be written.
    void cancellingWritesNothingAndSaysNothing() {
        QFETCH(int, index);
        form_->Save->Option5[index]->click();
        script_->clearRecords();
        SaveDialog::SetNextFileName(QString());
        form_->Save->Corvel4_Click();
        QVERIFY(SaveDialog::TakeShown());
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(QDir(dir_->path()).isEmpty());
    }

    void aReadOnlyFolderKeepsTheEarlierFile_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("PDF") << 0 << "old.pdf";
        QTest::newRow("Rich Text") << 1 << "old.rtf";
        QTest::newRow("Text File") << 2 << "old.txt";
        QTest::newRow("HTML") << 4 << "old.htm";
    }
    // The earlier file is created before the folder is locked, so the test can check that a failed
    // save leaves it untouched.
    void aReadOnlyFolderKeepsTheEarlierFile() {
        QFETCH(int, index);
        QFETCH(QString, name);
        const QString folder = dir_->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + name;
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier file");
            // Anyone may still write the file itself, so only the locked folder stands in the way.
            // The unchanged content then shows the save did not write into the existing file in
            // place.
            old.setPermissions(old.permissions() | QFile::WriteOther | QFile::ReadOther);
        }
        form_->Save->Option5[index]->click();
        script_->clearRecords();
        SaveDialog::SetNextFileName(path);
        {
            // Scoped so that capabilities and write permission come back before the file is read
            // and before cleanup removes the folder.
            ReadOnlyFolder locked(folder);
            form_->Save->Corvel4_Click();
        }
        QCOMPARE(ReadAll(path), QByteArray("the earlier file"));
        // Counting hidden files too means no partly written or temporary file may be left beside
        // the earlier one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].prompt.contains(QStringLiteral("locked")), qPrintable(shown[0].prompt));
        // The message must name the folder and must not be the missing-library report, which also
        // comes through a message box.
        QVERIFY(!shown[0].prompt.contains(QStringLiteral("DLL")));
    }

    // With an empty editor, Save Now! opens no dialog. It shows Picture1[3] and hides Picture1[4].
    void emptyEditorLeadsToTheEditorWithoutADialog() {
        form_->Editor->RichTextBox2->clear();
        form_->Save->Option5[2]->click();
        form_->Save->Corvel4_Click();
        QVERIFY(!SaveDialog::TakeShown());
        QVERIFY(form_->Picture1[3]->isVisibleTo(form_.get()));
        QVERIFY(!form_->Picture1[4]->isVisibleTo(form_.get()));
    }

    void aMissingLibraryIsReportedWhereItIsNeeded_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("saveNow");
        QTest::addColumn<QString>("source");
        QTest::newRow("choosing HTML") << 4 << false << "Option5_Click";
        QTest::newRow("saving PDF") << 0 << true << "Corvel4_Click";
    }
    // The library file is pointed at a name that does not exist in the fresh folder, so loading
    // fails. HTML reports this as soon as it is chosen, with Option5_Click as the source; PDF
    // reports it on saving, with Corvel4_Click as the source. Either way there is exactly one
    // message with code 16 and error 429, and no output file.
    void aMissingLibraryIsReportedWhereItIsNeeded() {
        QFETCH(int, index);
        QFETCH(bool, saveNow);
        QFETCH(QString, source);
        VellixLibrary::SetLibraryFile(dir_->filePath(QStringLiteral("libvellix.so.1")));
        form_->Save->Option5[index]->click();
        if (saveNow) {
            SaveDialog::SetNextFileName(dir_->filePath(QStringLiteral("out.pdf")));
            form_->Save->Corvel4_Click();
        }
        const auto shown = MessageBox::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("DLL File Not Found/Not Registered Correctly"));
        QCOMPARE(shown[0].code, 16);
        QVERIFY(shown[0].prompt.contains(QStringLiteral("\r\nError ID: 429\r\n")));
        QVERIFY(shown[0].prompt.endsWith(QStringLiteral("Source: ") + source));
        QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("out.pdf"))));
    }

    // objdump -p lists the shared libraries the executable needs at start. Some NEEDED entry must
    // exist, so an empty or failed dump cannot pass, and none of them may be the conversion
    // library.
    void theProgramStartsWithoutTheLibrary() {
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/parlavox");
        if (!QFile::exists(program))
            QSKIP("the program is not built");
        const QString needed = Run(QStringLiteral("objdump"), {QStringLiteral("-p"), program});
        QVERIFY(needed.contains(QStringLiteral("NEEDED")));
        QVERIFY(!needed.contains(QStringLiteral("libvellix")));
    }

    // ResolveIn joins the backslash path to the program folder as forward slashes while that
    // folder is writable. With data/temp locked it falls back to Quillmere/Parlavox under
    // XDG_DATA_HOME, and it creates the missing folders there.
    void theTemporaryTextFileMovesToTheUserFolderWhenNeeded() {
        const QString program = dir_->filePath(QStringLiteral("installed"));
        QVERIFY(QDir().mkpath(program + QStringLiteral("/data/temp")));
        const QString rel = QStringLiteral("\\data\\temp\\pdftemp.txt");
        QCOMPARE(WritableDataFolder::ResolveIn(program, rel),
                 program + QStringLiteral("/data/temp/pdftemp.txt"));
        QString resolved;
        {
            ReadOnlyFolder locked(program + QStringLiteral("/data/temp"));
            resolved = WritableDataFolder::ResolveIn(program, rel);
        }
        QCOMPARE(resolved,
                 data_->path() + QStringLiteral("/Quillmere/Parlavox/data/temp/pdftemp.txt"));
        QVERIFY(QFileInfo(resolved).dir().exists());
    }

    // Choosing PDF writes the editor's text, with CR LF line ends, to the temporary text file at
    // once, before any save.
    void choosingPdfWritesTheEditorsText() {
        form_->Save->Option5[0]->click();
        QCOMPARE(ReadAll(SavePage::PdfTempFile()),
                 QString(Letter).replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    }

    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("font size") << "10pt" << 10.0;
        QTest::newRow("angle") << "270º" << 270.0;
        QTest::newRow("paper width") << "8.5\" x 11\"" << 8.5;
        QTest::newRow("paper height") << "11\"" << 11.0;
        QTest::newRow("none") << "pt" << 0.0;
    }
    // LeadingNumber reads the number at the start of the text and ignores the rest. For example
    // "8.5\" x 11\"" gives 8.5, and "pt" with no digits gives 0.
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(SavePage::LeadingNumber(text), number);
    }

private:
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Form1> form_;
};

QTEST_MAIN(SaveTest)
#include "tst_save.moc"
