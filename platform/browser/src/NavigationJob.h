#pragma once

#include "platform/browser/FormSubmission.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

namespace platform::browser {

class WebBrowser;

// One load of a browser control, from DownloadBegin to DocumentComplete. Every step runs
// from the event loop; abort() ends the load so that none of its later events arrive.
class NavigationJob : public QObject {
    Q_OBJECT

public:
    NavigationJob(WebBrowser& browser, FormSubmission request, int historyTarget);
    ~NavigationJob() override;

    void start(int timeoutMs);
    void abort();
    const FormSubmission& request() const { return request_; }
    int historyTarget() const { return historyTarget_; }

private:
    void begin();
    void loadLocal();
    void loadNetwork(int timeoutMs);
    void onReplyFinished();
    void fail(int statusCode, const QString& reason);
    void deliver(const QByteArray& bytes, const QByteArray& contentType, const QByteArray& charset,
                 const QUrl& finalUrl);

    WebBrowser& browser_;
    FormSubmission request_;
    int historyTarget_;
    int timeoutMs_ = 0;
    bool aborted_ = false;
    QPointer<QNetworkReply> reply_;
    QTimer silence_;
};

} // namespace platform::browser
