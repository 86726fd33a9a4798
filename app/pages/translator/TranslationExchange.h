#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class PageHost;
class QWidget;
class TranslatorPage;
namespace platform::browser {
class WebBrowser;
}

// The Translator page's exchange with the online translation service, driven through the
// browser WB2 as a user would: open the home page, fill and submit the form "frmTrText",
// read the result page's second "p" element into Text2. One per Translator page, owned by it
// and created on its first use (TranslatorPage::Exchange).
class TranslationExchange : public QObject {
    Q_OBJECT

public:
    explicit TranslationExchange(TranslatorPage& page);

    void Translate();
    void FillTranslationForm(const QString& text);
    void ExtractTranslation();
    // "&Stop": cancels a running request.
    void Stop();
    void Corvel1_Click(int Index);

    // The service's home page; read from the service-address file unless set.
    QString HomePage() const { return homePage_; }
    void SetHomePage(const QString& address) { homePage_ = address; }
    platform::browser::WebBrowser& WB2() const { return *wb2_; }

    // How long a request waits for the service the program has just started.
    static constexpr int ServiceWaitMs = 10000;

    QString PairCode;
    QString PendingText;
    bool RequestActive = false;

private:
    void WB2_DownloadBegin();
    void WB2_DocumentComplete(QObject* frame, const QString& url);
    void WB2_ProgressChange(int progress, int progressMax);
    void WB2_NavigateError(QObject* frame, const QString& url, int statusCode, bool* cancel);
    void NavigateToHomePage();
    void StopRequest();
    void FailTranslation(long number);
    void SetInputsEnabled(bool enabled);
    void SetHourglass(bool on);
    void ReadResultAloud();

    TranslatorPage& page_;
    PageHost& host_;
    platform::browser::WebBrowser* wb2_;
    QString homePage_;
    // The status of the running load when it failed (no answer, cut short, an HTTP
    // error), else 0. Its page then completes as the failure it is, not as a result.
    long failedLoad_ = 0;
    // The request waits for the service the program is starting (see NavigateToHomePage).
    bool waitingForService_ = false;
    // The input that had the focus when a request disabled the inputs.
    QPointer<QWidget> focusBeforeBusy_;
};
