// The Save page: its design, its wiring, the format choice, the PDF options and Save Now!.
#include "pages/save/SavePage.h"

#include "core/Err.h"
#include "core/WritableDataFolder.h"
#include "core/modMain.h"
#include "editor/EditorDocument.h"
#include "host/PageHost.h"
#include "pages/save/SafeFile.h"
#include "pages/save/SaveDialog.h"
#include "pages/save/VellixLibrary.h"
#include "platform/desktop/MessageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "vellix/MessageSink.h"
#include "vellix/clsPDF.h"
#include "vellix/clsRTFEx.h"
#include "widgets/CorvelDesign.h"
#include "widgets/PageDesign.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <corvel/Corvel.h>

using namespace PageDesign;

namespace {

// Line ends of the saved HTML and of the save error message.
const QString CRLF = QStringLiteral("\r\n");

// The save dialog's flags of the design: hide the read-only box, prompt before
// overwriting, the path and the file must exist.
constexpr int kDialogFlags = SaveDialog::HideReadOnly | SaveDialog::OverwritePrompt |
                             SaveDialog::PathMustExist | SaveDialog::FileMustExist;

// The PDF writer's own message boxes, owned by the host's window while it shows.
class WriterMessages : public vellix::MessageSink {
public:
    explicit WriterMessages(QWidget* window) : window_(window) {}
    // The writer's boxes are owned by the host window only while it is visible, and an empty title
    // becomes the product name; the pressed button's result goes back to the writer.
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        return platform::desktop::MessageBox::Show(
            window_ && window_->isVisible() ? window_ : nullptr, QString::fromStdString(prompt),
            buttons, title.empty() ? modMain::ProductName : QString::fromStdString(title));
    }

private:
    QWidget* window_;
};

// QString::toStdString gives UTF-8, so every string passed to the PDF writer is UTF-8.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Where the last PDF choice wrote the text, so the writer reads that very file.
QString& ChosenPdfTempFile() {
    // Empty means no PDF choice has been made yet; PdfTempFile fills it on first use.
    static QString path;
    return path;
}

} // namespace

SavePage::SavePage(PageHost& host, QWidget* page) : Page(page), host_(host) {
    // The controls follow the design's order, which is their tab order, at the design's
    // coordinates.
    Label1[18] = NewLabel(page, QStringLiteral("Save ?"), 0, 0, 3000, 330);
    QFont heading = Label1[18]->font();
    heading.setBold(true);
    // The heading is bold and 1.3 times the label's font size, so 10pt becomes 13pt.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1[18]->setFont(heading);
    Line1[9] = NewLine(page, 360);
    Label1[14] = NewLabel(page, QStringLiteral("Select a file format"), 0, 420, 3000);
    const QVector<QPair<int, QString>> formats = {{0, QStringLiteral("Acrobat &PDF")},
                                                  {1, QStringLiteral("&Rich Text")},
                                                  {2, QStringLiteral("T&ext File")},
                                                  {4, QStringLiteral("HT&ML")}};
    int left = 120;
    // Option5 skips index 3, so its keys match SaveFormat's values; the buttons still sit side by
    // side at left edges 120, 1820, 3520 and 5220.
    for (const auto& [index, caption] : formats) {
        Option5[index] = Place(new QRadioButton(caption, page), left, 690, 1600, 255);
        left += 1700;
    }
    Line1[10] = NewLine(page, 1050);
    Label1[15] = NewLabel(page, QStringLiteral("Save Options"), 0, 1110, 3000);
    // Shown in place of the options for every format but PDF; it starts hidden, and
    // ShowSaveOptions switches it.
    Label1[16] = NewLabel(page,
                          QStringLiteral("No save options are available for this format. Click "
                                         "'Save Now!' to save your work"),
                          120, 1440, kPageWidth - 240, 510);
    Label1[16]->setWordWrap(true);
    Label1[16]->hide();

    const QStringList infoLabels = {QStringLiteral("Author Name:"), QStringLiteral("Keywords:"),
                                    QStringLiteral("Subject:"), QStringLiteral("Title:")};
    // Four document information rows, 360 apart from 1440: Author Name, Keywords, Subject and
    // Title, read by Corvel4_Click as Text4 0 to 3.
    for (int k = 0; k < 4; ++k) {
        Label1[21 + k] = NewLabel(page, infoLabels[k], 120, 1440 + k * 360, 1500);
        auto* box = Place(new QLineEdit(page), 1800, 1410 + k * 360, kPageWidth - 1920, 300);
        box->setObjectName(Indexed("Text4", k));
        Label1[21 + k]->setBuddy(box); // the box's name for screen readers
        Text4.append(box);
    }
    const QStringList pdfLabels = {QStringLiteral("Font:"), QStringLiteral("Font Size:"),
                                   QStringLiteral("Text Angle:"), QStringLiteral("Paper Size:")};
    const QList<QStringList> pdfItems = {
        {QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("Times-Roman")},
        {QStringLiteral("8pt"), QStringLiteral("10pt"), QStringLiteral("12pt"),
         QStringLiteral("14pt"), QStringLiteral("16pt"), QStringLiteral("18pt"),
         QStringLiteral("20pt")},
        {QStringLiteral("0º"), QStringLiteral("90º"), QStringLiteral("180º"),
         QStringLiteral("270º")},
        {QStringLiteral("8.5\" x 11\""), QStringLiteral("8.5\" x 14\""),
         QStringLiteral("14\" x 11\"")}};
    // Four PDF rows from 2900, below the information rows; Corvel4_Click reads them as cmbPDF 0
    // font, 1 size, 2 angle and 3 paper.
    for (int k = 0; k < 4; ++k) {
        Label1[27 + k] = NewLabel(page, pdfLabels[k], 120, 2900 + k * 360, 1500);
        auto* list = Place(new QComboBox(page), 1800, 2870 + k * 360, kPageWidth - 1920, 300);
        list->setObjectName(Indexed("cmbPDF", k));
        list->addItems(pdfItems[k]);
        // Named by its label, not by the item it shows.
        Label1[27 + k]->setBuddy(list);
        list->setAccessibleName(pdfLabels[k]);
        cmbPDF.append(list);
    }
    Line1[11] = NewLine(page, 4380);
    Corvel4 = CorvelDesign::Create(page, QStringLiteral("Corvel4"), 120, 4500, 1560, kButtonHeight);
}

SavePage::~SavePage() = default;

void SavePage::ConnectHandlers() {
    connect(Corvel4, &corvel::Corvel::Click, this, &SavePage::Corvel4_Click);
    for (auto it = Option5.cbegin(); it != Option5.cend(); ++it)
        connect(it.value(), &QRadioButton::clicked, this,
                [this, i = it.key()] { Option5_Click(i); });
}

// Option5_Click puts the converted body after these lines and closes the page with
// "</body></html>".
QString SavePage::HtmlPageHead() {
    return QStringLiteral("<html>\r\n"
                          "<head>\r\n"
                          "<meta name=\"GENERATOR\" content=\"Parlavox\">\r\n"
                          "<title></title>\r\n"
                          "</head>\r\n"
                          "<body bgcolor=\"#FFFFFF\">\r\n");
}

// Reads the numbers out of the PDF lists' items: "12pt" gives 12, "90º" 90, "8.5\" x 11\"" 8.5,
// and "Arial" 0.
double SavePage::LeadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

QString SavePage::PdfTempFile() {
    // Resolved only when nothing has been chosen, so later calls return the same file until
    // ChoosePdfTempFile clears it.
    if (ChosenPdfTempFile().isEmpty())
        ChosenPdfTempFile() =
            WritableDataFolder::Resolve(QStringLiteral("\\data\\temp\\pdftemp.txt"));
    return ChosenPdfTempFile();
}

QString SavePage::ChoosePdfTempFile() {
    ChosenPdfTempFile().clear();
    return PdfTempFile();
}

void SavePage::ShowSaveOptions(bool visible) {
    // These are the information and PDF labels; Label1[16], the note that there are no options,
    // always shows the opposite way.
    for (int index : {21, 22, 23, 24, 27, 28, 29, 30})
        Label1.value(index)->setVisible(visible);
    for (QLineEdit* box : Text4)
        box->setVisible(visible);
    for (QComboBox* list : cmbPDF)
        list->setVisible(visible);
    Label1.value(16)->setVisible(!visible);
    // When the options are hidden, the page is repainted at once.
    if (!visible)
        Page->update();
}

void SavePage::Option5_Click(int Index) {
    // The choice also prepares the output: PDF writes the editor's plain text to a freshly chosen
    // temp file, and HTML converts the editor's RTF now, so Save Now! saves the text as it was at
    // this click.
    host_.SetBusy(true);
    try {
        const platform::richtext::RichTextBox& editor = *host_.EditorBox();
        switch (Index) {
        case 0:
            SaveFormat = 0;
            SaveFilter = QStringLiteral("Adobe Acrobat Document (*.pdf)|*.pdf");
            ShowSaveOptions(true);
            SafeFile::Write(ChoosePdfTempFile(), EditorDocument::Text(editor).toUtf8());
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
            const std::string body =
                converter->RTFEx(EditorDocument::TextRTF(editor).toStdString(), {});
            HtmlDocument = HtmlPageHead() + QString::fromStdString(body) +
                           QStringLiteral("</body></html>");
            break;
        }
        default:
            break;
        }
    } catch (...) {
        // Any failure here, the temp file's write included, is reported through
        // ReportMissingLibrary.
        Err::SetFromCurrentException();
        modMain::ReportMissingLibrary(QStringLiteral("Option5_Click"));
    }
    // Reached on both paths, so the busy state never stays on.
    host_.SetBusy(false);
}

void SavePage::Corvel4_Click() {
    const platform::richtext::RichTextBox& editor = *host_.EditorBox();
    // With no text, page 4 is shown and the editor box gets the hint; no dialog opens.
    if (EditorDocument::Text(editor).isEmpty()) {
        host_.ShowPage(4);
        host_.ShowFieldHint(host_.EditorBox(), EditorDocument::NoTextToSave());
        return;
    }
    host_.SetBusy(true);
    SaveDialog& dialog = CD();
    try {
        // The flags include FileMustExist, which SaveDialog does not apply when saving; clearing
        // FileName makes the dialog start in the Documents folder.
        dialog.Flags = kDialogFlags;
        dialog.FileName.clear();
        switch (SaveFormat) {
        case 0: {
            dialog.Filter = SaveFilter;
            dialog.ShowSave(host_.Window());
            // The writer reads the temp file written by the PDF choice and writes to the chosen
            // name; messages routes its boxes to the host window for this call only.
            auto writer = VellixLibrary::CreatePDF();
            WriterMessages messages(host_.Window());
            writer->SetMessageSink(&messages);
            // Paper sizes: "8.5\" x 11\"" gives 8.5 and, from its last three characters "11\"",
            // 11; "14\" x 11\"" gives 14 and 11.
            const QString paper = cmbPDF.at(3)->currentText();
            writer->ConvertToPDF(
                QDir::toNativeSeparators(PdfTempFile()).toStdString(), Utf8(dialog.FileName),
                Utf8(Text4.at(0)->text()), std::string(), Utf8(Text4.at(1)->text()),
                Utf8(Text4.at(2)->text()), Utf8(Text4.at(3)->text()),
                Utf8(cmbPDF.at(0)->currentText()),
                std::int16_t(LeadingNumber(cmbPDF.at(1)->currentText())),
                std::int16_t(LeadingNumber(cmbPDF.at(2)->currentText())),
                float(LeadingNumber(paper)), float(LeadingNumber(paper.right(3))));
            // Unset before messages goes out of scope at the end of this case.
            writer->SetMessageSink(nullptr);
            break;
        }
        case 1:
            dialog.Filter = SaveFilter;
            dialog.ShowSave(host_.Window());
            // Each format writes through SafeFile, so a failed save leaves any file of that name
            // unchanged.
            SafeFile::Write(dialog.FileName, EditorDocument::TextRTF(editor));
            break;
        case 2:
            dialog.Filter = SaveFilter;
            dialog.ShowSave(host_.Window());
            SafeFile::Write(dialog.FileName, EditorDocument::Text(editor).toUtf8());
            break;
        case 4:
            dialog.Filter = SaveFilter;
            dialog.ShowSave(host_.Window());
            // The page made by the HTML choice, ended by one more CR LF.
            SafeFile::Write(dialog.FileName, (HtmlDocument + CRLF).toUtf8());
            break;
        default:
            break;
        }
    } catch (...) {
        Err::SetFromCurrentException();
        // Cancel ends quietly, SafeFile's numbers get a plain message, and anything else is
        // reported as a missing library.
        if (Err::Number() == SaveDialog::CancelError) {
            // Cancel ends the save quietly.
        } else if (SafeFile::IsFileError(Err::Number())) {
            // Said plainly; the earlier file is untouched.
            host_.ShowMsg(QStringLiteral("The file could not be saved. ") + Err::Description() +
                              CRLF + CRLF +
                              QStringLiteral("Nothing was changed: a file of that name keeps its "
                                             "earlier content. Choose another folder or name."),
                          48, modMain::ProductName);
        } else {
            modMain::ReportMissingLibrary(QStringLiteral("Corvel4_Click"));
        }
    }
    host_.SetBusy(false);
}
