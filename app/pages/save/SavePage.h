#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class PageHost;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
namespace corvel {
class Corvel;
}

// The Save page (Picture1(4)): the format choice Option5 (0 PDF, 1 RTF, 2 text, 4 HTML),
// the PDF options (Text4, cmbPDF) and "&Save Now!" (Corvel4). It saves the host's editor
// box; everything else outside the page goes through the host.
class SavePage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `page`, in the design's order (their tab order).
    SavePage(PageHost& host, QWidget* page);
    ~SavePage() override;

    void ConnectHandlers();

    // The six lines that begin every saved HTML page, each ended by CR LF.
    static QString HtmlPageHead();
    // The longest prefix of the text that reads as a decimal number; 0 when there is none.
    static double LeadingNumber(const QString& text);
    // Where the editor's text is kept for the PDF writer (the per-user data folder when the
    // program folder cannot be written): chosen afresh by each PDF choice, then kept, so
    // the writer reads the file that choice wrote.
    static QString PdfTempFile();
    static QString ChoosePdfTempFile();

    // Handlers, by the design's names.
    void ShowSaveOptions(bool visible);
    void Option5_Click(int Index);
    void Corvel4_Click();

    // The chosen format (0 PDF, 1 RTF, 2 text, 4 HTML), the save dialog's filter for it,
    // and the HTML page made when HTML was chosen.
    short SaveFormat = 0;
    QString SaveFilter;
    QString HtmlDocument;

    QWidget* Page = nullptr;
    QMap<int, QLabel*> Label1;
    QMap<int, QFrame*> Line1;
    QMap<int, QRadioButton*> Option5;
    QVector<QLineEdit*> Text4;
    QVector<QComboBox*> cmbPDF;
    corvel::Corvel* Corvel4 = nullptr;

private:
    PageHost& host_;
};
