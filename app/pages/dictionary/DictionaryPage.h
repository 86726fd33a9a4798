#pragma once

#include <QObject>
#include <QString>

class Form1;
namespace platform::browser {
class InetControl;
class WebBrowser;
} // namespace platform::browser

// The Dictionary page of the main window: the ten buttons, the lookup, the handlers of
// the result browser WB1 and the clicks inside a shown definition. One per main window,
// owned by it; it also holds the download control Inet1.
class DictionaryPage : public QObject {
    Q_OBJECT

public:
    // The window's page, created on first use.
    static DictionaryPage& Of(Form1& form);

    void Corvel3_Click(int Index);
    // "Find &Meaning".
    void Lookup();
    // Cancels a running fetch ("&Stop" and the window's shut-down).
    void CancelTransfer();
    // The handler of clicks in the shown document; false cancels the document's own
    // action. The rest of a dictionary link's lookup runs right after the click.
    bool mdocDocument_onclick();

    // The dictionary's host ("host" or "host:port"); read from the service-address file
    // unless set.
    QString DictionaryHost() const { return host_; }
    void SetDictionaryHost(const QString& host) { host_ = host; }

    platform::browser::WebBrowser& WB1() const { return *wb1_; }
    platform::browser::InetControl& Inet1() const { return *inet1_; }

private:
    explicit DictionaryPage(Form1& form);

    void WB1_BeforeNavigate2();
    void WB1_NavigateComplete2();
    void WB1_DownloadBegin();
    void WB1_DocumentComplete(QObject* frame);
    void WB1_ProgressChange(int progress, int progressMax);
    void LookupLinkedWord(const QString& word);
    void ShowDefinition(const QString& result, bool fromButton);
    void StopFetch();
    void ReadMeaning();
    void SendToEditor(bool append);
    QString BodyText() const;

    Form1& form_;
    platform::browser::WebBrowser* wb1_;
    platform::browser::InetControl* inet1_;
    QString host_;
};

namespace modMain {

// The page's looking-up state: the word box and the buttons that start or move a lookup
// are disabled while busy ("&Stop" never is), with the status and the pointer to match.
void SetLookupBusy(bool busy);

} // namespace modMain
