#pragma once

#include "platform/browser/HtmlElement.h"
#include "platform/browser/TransferLimit.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>
#include <vector>

class QNetworkReply;

namespace platform::browser {

// Shows a page with Qt's rich-text engine: links, images, basic CSS, selectable text.
// Local resources load at once; network images arrive later and are laid out then.
class PageView : public QTextBrowser {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    void showPage(const QString& html, const QUrl& base, std::vector<HtmlElement> links,
                  bool offline);
    // Empties the view and forgets the page's links and resources.
    void clearPage();
    // The largest picture or style sheet taken in (8 MB); a larger one is left out.
    void setResourceLimit(qint64 bytes) { resourceLimit_ = bytes; }

signals:
    // A click in the page: on a link (target is its element) or elsewhere (target null).
    void pageClicked(const HtmlElement& target);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fetchRemote(int type, const QUrl& url);
    void onLinkActivated(const QUrl& token);

    QString html_;
    QUrl base_;
    bool offline_ = false;
    qint64 resourceLimit_ = DefaultTransferLimit / 2;
    int generation_ = 0;
    std::vector<HtmlElement> links_;
    QHash<QUrl, QByteArray> remote_;
    QSet<QUrl> requested_;
    QPoint pressAt_;
    bool pressedOnText_ = false;
};

} // namespace platform::browser
