#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class PageHost;
class QFrame;
class QLabel;
class QObject;
class QRadioButton;
class QWidget;
namespace corvel {
class Corvel;
}
namespace platform::richtext {
class RichTextBox;
}

// The Reader page (Picture1(0)): the kind of document Option1 (text file, RTF file, web
// page, clipboard), the actions Corvel6 (Open, Read, Stop, Back, Forward), the preview
// RTB1 and the web preview WB3. Everything outside the page goes through the host.
class ReaderPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `page`, in the design's order (their tab order).
    ReaderPage(PageHost& host, QWidget* page);
    ~ReaderPage() override;

    void ConnectHandlers();

    // What "&Read" speaks, cleaned: the preview's text, or for a web page the visible text
    // of the page (empty before a page exists); after `lead`, which is left as it is (a
    // long document is then copied once).
    QString TextToRead(const QString& lead = {});

    // Handlers, by the design's names.
    void Option1_Click(int Index);
    void Corvel6_Click(int Index);
    void WB3_BeforeNavigate2(const QString& URL);
    void WB3_DownloadBegin();
    void WB3_DocumentComplete(QObject* pDisp, const QString& URL);

    // The document kind (0 none yet, 1 text file, 2 RTF file, 3 web page, 4 clipboard) and
    // the open dialog's filter for it.
    int ReadKind = 0;
    QString OpenFilter;

    QWidget* Page = nullptr;
    QMap<int, QLabel*> Label1;
    QMap<int, QFrame*> Line1;
    QMap<int, QRadioButton*> Option1;
    QVector<corvel::Corvel*> Corvel6;
    platform::richtext::RichTextBox* RTB1 = nullptr;
    // Where the web preview sits (the browser component fills it).
    QWidget* WB3 = nullptr;
    // The window's hidden helper box, which also receives the clipboard's text.
    platform::richtext::RichTextBox* RTBTemp = nullptr;

private:
    PageHost& host_;
};
