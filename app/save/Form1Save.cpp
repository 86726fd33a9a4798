// The Save page: the format choice, the PDF options and Save Now!.
#include "core/Err.h"
#include "core/WritableDataFolder.h"
#include "core/modMain.h"
#include "forms/Form1.h"
#include "platform/desktop/MessageBox.h"
#include "save/EditorDocument.h"
#include "save/SafeFile.h"
#include "save/SaveDialog.h"
#include "save/SavePage.h"
#include "save/VellixLibrary.h"
#include "widgets/Twips.h"
#include "shell/clsPages.h"
#include "vellix/MessageSink.h"
#include "vellix/clsPDF.h"
#include "vellix/clsRTFEx.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include "platform/richtext/RichTextBox.h"

namespace {

// The line end of the saved HTML text, also used between the paragraphs of the write-failure
// message.
const QString CRLF = QStringLiteral("\r\n");

// The PDF writer's own message boxes.
class WriterMessages : public vellix::MessageSink {
public:
    // The box gets the main form as parent only while the form is visible. An empty title from the
    // writer falls back to the product name. The code of the pressed button is returned to the
    // writer.
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        Form1* form = modMain::MainForm();
        return platform::desktop::MessageBox::Show(
            form && form->isVisible() ? form : nullptr, QString::fromStdString(prompt), buttons,
            title.empty() ? modMain::ProductName : QString::fromStdString(title));
    }
};

// The PDF writer takes std::string, and QString::toStdString gives UTF-8.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A file that could not be written is said plainly; the earlier file is untouched.
void ReportWriteFailure() {
    // Uses message style 48 with the product name as title. Err::Description is the text of the
    // error that Corvel4_Click caught.
    modMain::ShowMsg(QStringLiteral("The file could not be saved. ") + Err::Description() +
                         CRLF + CRLF +
                         QStringLiteral("Nothing was changed: a file of that name keeps its "
                                        "earlier content. Choose another folder or name."),
                     48, modMain::ProductName);
}

} // namespace

namespace SavePage {

QString HtmlPageHead() {
    return QStringLiteral("<html>\r\n"
                          "<head>\r\n"
                          "<meta name=\"GENERATOR\" content=\"Parlavox\">\r\n"
                          "<title></title>\r\n"
                          "</head>\r\n"
                          "<body bgcolor=\"#FFFFFF\">\r\n");
}

// After leading whitespace, matches an optional sign, digits with an optional point or a leading
// point, and an optional exponent. For example, "12 pt" gives 12, " -.5e2x" gives -50 and "Auto"
// gives 0.
double LeadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

namespace {
// Where the last PDF choice wrote the text, so the writer reads that very file.
QString& ChosenPdfTempFile() {
    // Empty until the first PdfTempFile call, or after ChoosePdfTempFile clears it. Otherwise the
    // resolved path is kept.
    static QString path;
    return path;
}
} // namespace

QString PdfTempFile() {
    if (ChosenPdfTempFile().isEmpty())
        ChosenPdfTempFile() =
            WritableDataFolder::Resolve(QStringLiteral("\\data\\temp\\pdftemp.txt"));
    return ChosenPdfTempFile();
}

// Clearing the stored path makes PdfTempFile resolve the folder again, so each PDF choice picks up
// the data folder as it is at that moment.
QString ChoosePdfTempFile() {
    ChosenPdfTempFile().clear();
    return PdfTempFile();
}

} // namespace SavePage

void Form1::ShowSaveOptions(bool visible) {
    // Sets the visibility of the PDF option labels, fields and lists. Label 16 is shown in their
    // place for the other formats, and the Save page is repainted once they are hidden.
    for (int index : {21, 22, 23, 24, 27, 28, 29, 30})
        Label1.value(index)->setVisible(visible);
    for (QLineEdit* box : Text4)
        box->setVisible(visible);
    for (QComboBox* list : cmbPDF)
        list->setVisible(visible);
    Label1.value(16)->setVisible(!visible);
    if (!visible)
        Picture1.at(4)->update();
}

void Form1::Option5_Click(int Index) {
    // Busy is cleared after the switch whether or not a case threw, and a throw is reported as a
    // missing library. Index 3, and any index without a case, leaves the format as it was.
    modMain::SetBusy(true);
    try {
        switch (Index) {
        case 0:
            SaveFormat = 0;
            SaveFilter = QStringLiteral("Adobe Acrobat Document (*.pdf)|*.pdf");
            ShowSaveOptions(true);
            // The editor text is written now, as UTF-8, to the freshly chosen path. Corvel4_Click
            // later converts that file, so edits made after choosing PDF reach the PDF only once
            // PDF is chosen again.
            SafeFile::Write(SavePage::ChoosePdfTempFile(), EditorDocument::Text(*this).toUtf8());
            break;
        case 1:
            SaveFormat = 1;
            SaveFilter = QStringLiteral("RichText Files (*.rtf)|*.rtf");
            ShowSaveOptions(false);
            break;
        case 2:
            SaveFormat = 2;
            SaveFilter = QStringLiteral("Text Files (*.txt)|*.txt");
            ShowSaveOptions(false);
            break;
        case 4: {
            SaveFormat = 4;
            SaveFilter = QStringLiteral("HTML Document (*.htm)|*.htm");
            auto converter = VellixLibrary::CreateRTFEx();
            ShowSaveOptions(false);
            // The HTML page is built here, at the moment of the choice, from the editor's RTF.
            // Corvel4_Click writes this stored text, so later edits are left out until HTML is
            // chosen again.
            const std::string body = converter->RTFEx(EditorDocument::TextRTF(*this).toStdString(), {});
            HtmlDocument = SavePage::HtmlPageHead() + QString::fromStdString(body) +
                           QStringLiteral("</body></html>");
            break;
        }
        default:
            break;
        }
    } catch (...) {
        Err::SetFromCurrentException();
        modMain::ReportMissingLibrary(QStringLiteral("Option5_Click"));
    }
    modMain::SetBusy(false);
}

void Form1::Corvel4_Click() {
    // With an empty editor there is nothing to save: page 4 is shown and the Editor page's
    // SaveButton runs instead, and busy is never set.
    if (EditorDocument::Text(*this).isEmpty()) {
        Pages->ShowPage(4);
        Editor->SaveButton();
        return;
    }
    modMain::SetBusy(true);
    SaveDialog& dialog = CD();
    try {
        dialog.Flags = CDFlags;
        // Cleared so the dialog does not offer the last saved name.
        dialog.FileName.clear();
        switch (SaveFormat) {
        case 0: {
            dialog.Filter = SaveFilter;
            dialog.ShowSave(this);
            auto writer = VellixLibrary::CreatePDF();
            WriterMessages messages;
            writer->SetMessageSink(&messages);
            const QString paper = cmbPDF.at(3)->currentText();
            // Reads the temp file written by the last PDF choice. Each of the two middle lists
            // gives one whole number. The paper text gives two numbers: for "8.5 x 11", its
            // leading 8.5, and 11 from its last three characters " 11".
            writer->ConvertToPDF(
                QDir::toNativeSeparators(SavePage::PdfTempFile()).toStdString(),
                Utf8(dialog.FileName), Utf8(Text4.at(0)->text()), std::string(),
                Utf8(Text4.at(1)->text()), Utf8(Text4.at(2)->text()), Utf8(Text4.at(3)->text()),
                Utf8(cmbPDF.at(0)->currentText()),
                std::int16_t(SavePage::LeadingNumber(cmbPDF.at(1)->currentText())),
                std::int16_t(SavePage::LeadingNumber(cmbPDF.at(2)->currentText())),
                float(SavePage::LeadingNumber(paper)),
                float(SavePage::LeadingNumber(paper.right(3))));
            // Detached before messages goes out of scope at the end of the case.
            writer->SetMessageSink(nullptr);
            break;
        }
        case 1:
            dialog.Filter = SaveFilter;
            dialog.ShowSave(this);
            SafeFile::Write(dialog.FileName, EditorDocument::TextRTF(*this));
            break;
        case 2:
            dialog.Filter = SaveFilter;
            dialog.ShowSave(this);
            SafeFile::Write(dialog.FileName, EditorDocument::Text(*this).toUtf8());
            break;
        case 4:
            dialog.Filter = SaveFilter;
            dialog.ShowSave(this);
            SafeFile::Write(dialog.FileName, (HtmlDocument + CRLF).toUtf8());
            break;
        default:
            break;
        }
    } catch (...) {
        Err::SetFromCurrentException();
        // Errors are sorted by Err::Number. A file error from SafeFile gets the plain failure
        // message, and any other error is reported as a missing library.
        if (Err::Number() == SaveDialog::CancelError) {
            // Cancel ends the save quietly.
        } else if (SafeFile::IsFileError(Err::Number())) {
            ReportWriteFailure();
        } else {
            modMain::ReportMissingLibrary(QStringLiteral("Corvel4_Click"));
        }
    }
    // Reached on every path past the empty-text check, including errors and a cancelled dialog.
    modMain::SetBusy(false);
}
