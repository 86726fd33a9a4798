#pragma once

#include "platform/browser/FormSubmission.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace platform::browser {

class WebBrowser;
class TransferGuard;

// One load of a browser control, from DownloadBegin to DocumentComplete. Every step runs
// from the event loop; abort() ends the load so that none of its later events arrive.
class NavigationJob : public QObject {
    Q_OBJECT

public:
    NavigationJob(WebBrowser& browser, FormSubmission request, int historyTarget);
    ~NavigationJob() override;

    // timeoutMs: how long the server may stay silent; deadlineMs: how long the whole
    // load may take; limit: the largest page taken in.
    void start(int timeoutMs, int deadlineMs, qint64 limit);
    void abort();
    const FormSubmission& request() const { return request_; }
    int historyTarget() const { return historyTarget_; }

private:
    void begin();
    void loadLocal();
    void loadNetwork();
    void onTransferEnded();
    void fail(int statusCode, const QString& reason);
    void deliver(const QByteArray& bytes, const QByteArray& contentType, const QByteArray& charset,
                 const QUrl& finalUrl);

    WebBrowser& browser_;
    FormSubmission request_;
    int historyTarget_;
    int timeoutMs_ = 0;
    int deadlineMs_ = 0;
    qint64 limit_ = 0;
    bool aborted_ = false;
    QPointer<QNetworkReply> reply_;
    TransferGuard* guard_ = nullptr; // a child of this job
};

} // namespace platform::browser
