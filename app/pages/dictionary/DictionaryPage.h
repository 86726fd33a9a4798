#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class PageHost;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
namespace corvel {
class Corvel;
}
namespace platform::browser {
class InetControl;
class WebBrowser;
} // namespace platform::browser
namespace platform::richtext {
class RichTextBox;
}

// The Dictionary page (Picture1(2)): the word box Text3, the ten buttons Corvel3, the
// result browser WB1 and its handlers, the clicks inside a shown definition, the download
// control Inet1 and the Word History window it opens. Everything outside the page goes
// through the host.
class DictionaryPage : public QObject {
    Q_OBJECT

public:
    // Builds the page's controls into `page`, in the design's order (their tab order).
    DictionaryPage(PageHost& host, QWidget* page);
    ~DictionaryPage() override;

    // The buttons and the result browser's events, then (later in the window's wiring)
    // the word box's keys.
    void ConnectHandlers();
    void ConnectBoxHandlers();

    // Handlers, by the design's names.
    void Corvel3_Click(int Index);
    void Text3_KeyPress(int KeyAscii);
    // "Find &Meaning".
    void Lookup();
    // Cancels a running fetch ("&Stop" and the window's shut-down).
    void CancelTransfer();
    // The handler of clicks in the shown document; false cancels the document's own
    // action. The rest of a dictionary link's lookup runs right after the click.
    bool mdocDocument_onclick();
    // The looking-up state: the word box and the buttons that start or move a lookup are
    // disabled while busy ("&Stop" never is), with the status and the pointer to match.
    void SetLookupBusy(bool busy);

    // The dictionary's host ("host" or "host:port"); read from the service-address file
    // at first use unless set.
    QString DictionaryHost();
    void SetDictionaryHost(const QString& host) { dictionaryHost_ = host; }

    // The browser in WB1, and the download control (made at first use).
    platform::browser::WebBrowser& Browser() const;
    platform::browser::InetControl& Inet1();

    PageHost& Host() { return host_; }

    QWidget* Page = nullptr;
    QMap<int, QLabel*> Label1;
    QMap<int, QFrame*> Line1;
    QLineEdit* Text3 = nullptr;
    QVector<corvel::Corvel*> Corvel3;
    // Where the result browser sits (the browser component fills it).
    QWidget* WB1 = nullptr;
    // The window's hidden helper box the meaning passes through before it is read.
    platform::richtext::RichTextBox* RTBTemp = nullptr;
    // While true, each document WB1 completes puts its name into the word box Text3.
    bool SyncWordFromPage = false;
    // The Word History window, which the main window unloads when it closes.
    QPointer<QWidget> frmCache;

private:
    // The input that had the focus when a lookup disabled the inputs.
    QPointer<QWidget> focusBeforeBusy_;
    void WB1_BeforeNavigate2();
    void WB1_NavigateComplete2();
    void WB1_DownloadBegin();
    void WB1_DocumentComplete();
    void WB1_ProgressChange(int progress, int progressMax);
    void LookupLinkedWord(const QString& word);
    void ShowDefinition(const QString& result, bool fromButton);
    void StopFetch();
    void ReadMeaning();
    void SendToEditor(bool append);
    QString BodyText() const;
    void SetProgress(int value);

    PageHost& host_;
    platform::browser::InetControl* inet1_ = nullptr;
    QString dictionaryHost_;
};
