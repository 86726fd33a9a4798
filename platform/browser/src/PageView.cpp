/*
 * Shows a page's display markup in a QTextBrowser and supplies the images and style sheets it
 * refers to. Qt asks loadResource() for each resource: local files are read at once, while http(s)
 * resources are fetched in the background by fetchRemote(). When a fetched resource arrives, it is
 * stored in remote_ and the page is laid out or read again. generation_ counts page changes, so
 * replies meant for an earlier page are dropped. Link clicks come back as tokens that index
 * links_, and plain clicks are told apart by their press and release positions; both are reported
 * through pageClicked().
 */
#include "PageView.h"

#include "DisplayHtml.h"
#include "NetworkAccess.h"
#include "TransferGuard.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextDocument>

namespace platform::browser {

namespace {

// A page with hundreds of pictures should not start hundreds of transfers.
constexpr int kMaxRemoteResources = 64;
// How long a resource's server may stay silent before its transfer is dropped.
constexpr int kResourceSilenceMs = 60 * 1000;

} // namespace

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    // The widget never follows links itself; anchorClicked is routed to onLinkActivated instead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QTextBrowser::anchorClicked, this, &PageView::onLinkActivated);
}

void PageView::showPage(const QString& html, const QUrl& base, std::vector<HtmlElement> links,
                        bool offline) {
    // Bumping the generation makes every fetch still running for the previous page discard its
    // result.
    ++generation_;
    base_ = base;
    offline_ = offline;
    links_ = std::move(links);
    remote_.clear();
    requested_.clear();
    document()->clear();
    document()->setBaseUrl(base);
    // Kept so that a style sheet arriving later can have the whole page read again.
    html_ = html;
    setHtml(html);
}

void PageView::clearPage() {
    ++generation_;
    links_.clear();
    remote_.clear();
    requested_.clear();
    html_.clear();
    clear();
}

QVariant PageView::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return {};
    // Relative names resolve against the page's base; for example, 'img/a.png' on a base of
    // /dir/page.html gives /dir/img/a.png.
    const QUrl url = base_.resolved(name);
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        // A file over the limit, or one that cannot be opened, yields an empty variant and is left
        // out of the page.
        if (file.size() > resourceLimit_ || !file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        if (type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(bytes);
        return bytes;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https")
        return {};
    // A remote URL returns only a copy already fetched. The first request gets an empty variant,
    // and the fetch fills remote_ for a later call.
    if (const auto it = remote_.constFind(url); it != remote_.constEnd())
        return type == QTextDocument::StyleSheetResource ? QVariant(QString::fromUtf8(*it))
                                                         : QVariant(*it);
    // An offline page shows no remote resources and starts no transfers.
    if (!offline_)
        fetchRemote(type, url);
    return {};
}

void PageView::fetchRemote(int type, const QUrl& url) {
    // Each URL is requested at most once per shown page, and a page starts at most
    // kMaxRemoteResources transfers; any further resources are simply left out.
    if (requested_.contains(url) || requested_.size() >= kMaxRemoteResources)
        return;
    requested_.insert(url);
    QNetworkReply* reply = networkAccess().get(browserRequest(url));
    // An endless or trickling picture is dropped like an endless page.
    auto* guard = new TransferGuard(reply, kResourceSilenceMs, kTransferDeadlineMs,
                                    resourceLimit_, reply);
    connect(guard, &TransferGuard::ended, reply, &QObject::deleteLater);
    const int generation = generation_;
    connect(guard, &TransferGuard::ended, this,
            [this, reply, guard, type, url, generation](TransferGuard::Ending ending) {
                // The body is kept only for a clean finish on the current page; a reply for an
                // older page, a guarded ending or a network error leaves the resource out.
                if (generation != generation_ || ending != TransferGuard::Ending::Finished ||
                    reply->error() != QNetworkReply::NoError)
                    return;
                remote_.insert(url, guard->takeBody());
                // Style sheets apply while the markup is read, so the page is read again; an
                // image is asked for anew when the page is laid out again.
                if (type == QTextDocument::StyleSheetResource)
                    setHtml(html_);
                else
                    document()->markContentsDirty(0, document()->characterCount());
                viewport()->update();
            });
}

void PageView::onLinkActivated(const QUrl& token) {
    // A negative index, or one past the end of links_, is ignored.
    const int index = DisplayHtml::linkIndex(token);
    if (index < 0 || index >= static_cast<int>(links_.size()))
        return;
    emit pageClicked(links_[static_cast<size_t>(index)]);
}

void PageView::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position().toPoint();
    // True when the press is not on a link, since anchorAt() returns an empty string there.
    pressedOnText_ = anchorAt(pressAt_).isEmpty();
    QTextBrowser::mousePressEvent(event);
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
    // Counts only a left-button press off a link that moved less than the drag distance, so
    // selecting text by dragging is not a click.
    const bool plainClick = pressedOnText_ && event->button() == Qt::LeftButton &&
                            (event->position().toPoint() - pressAt_).manhattanLength() <
                                QApplication::startDragDistance();
    pressedOnText_ = false;
    QTextBrowser::mouseReleaseEvent(event);
    // Clicks on links arrive through anchorClicked; this is a click on the page itself.
    if (plainClick && anchorAt(event->position().toPoint()).isEmpty())
        emit pageClicked(HtmlElement());
}

} // namespace platform::browser
